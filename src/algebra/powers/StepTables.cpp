#include "algebra/powers/StepTables.h"

#include "algebra/powers/PowerFeedback.h"

namespace nb::alg::powers {

std::uint8_t openerBits(const Cell& c) {
    std::uint8_t s = 0;
    for (Kind k : {Curly, Square, Round})
        if (c.opens(k)) s |= bitOf(k);
    return s;
}

namespace {

constexpr std::uint8_t c = kCurlyBit, s = kSquareBit, r = kRoundBit;

struct Missing {
    std::uint8_t bits;
    std::string_view message;
};
//                                missing openers     message
constexpr Missing kMissing[] = {
    {r, "Apritonda "},
    {s, "Apriquadra "},
    {s | r, "Apriquadra etonda "},
    {c, "Apri graffa "},
    {c | r, "Apri graffa etonda "},
    {c | s, "Apri graffa e quadra "},
    {c | s | r, "Apriparentesi "},
};

struct Unwanted {
    Kind pressed;
    std::uint8_t missingOuter;
    std::string_view message;
};
// An opener the step does not keep; where outer ones it keeps are still
// missing, the message also names the first of those to open.
constexpr Unwanted kUnwanted[] = {
    {Round, 0, "No, senzatonda "},
    {Round, c, "No, senzatonda, apri graffa "},
    {Round, s, "No, senzatonda, apriquadra "},
    {Round, c | s, "No, senzatonda, apri graffa "},
    {Square, 0, "No, senzaquadra "},
    {Square, c, "No, senzaquadra, apri graffa "},
    {Curly, 0, "No, senza graffa "},
};

constexpr Outcome W = Outcome::Write, X = Outcome::Refuse, P = Outcome::Pass;
constexpr ErrorKind Br = ErrorKind::Brackets, Cp = ErrorKind::Copy, Cl = ErrorKind::Calc;
constexpr std::string_view kCopy = "No, copiasopra ", kWrong = "Parentesi errate ";

// Keys after the number. Rows are tried in order; the first that matches acts.
constexpr ClosingRule kClosing[] = {
    // The number is not complete yet: a result's value is wrong, a copy's copy.
    {Due::Number, KeyClass::Closer, false, X, kResultDue, Cl},
    {Due::Number, KeyClass::Exponent, false, X, kCopy, Cp},
    {Due::Number, KeyClass::Operator, false, P, "", Cl},  // a sign goes on to the sign rules
    {Due::Number, KeyClass::Equals, false, P, "", Cl},
    // An exponent of row A is to be copied: the digit due is written.
    {Due::Exponent, KeyClass::Exponent, true, W, "", Cp},
    {Due::Exponent, KeyClass::Exponent, false, X, kCopy, Cp},
    {Due::Exponent, KeyClass::Closer, false, X, kCopy, Cp},
    {Due::Exponent, KeyClass::Operator, false, X, kCopy, Cp},
    {Due::Exponent, KeyClass::Equals, false, X, kCopy, Cp},
    // A closer is due: its key is written; any other key asks for it.
    {Due::Closer, KeyClass::Closer, true, W, "", Br},
    {Due::Closer, KeyClass::Closer, false, X, kCloseDue, Br},
    {Due::Closer, KeyClass::Exponent, false, X, kCloseDue, Br},
    {Due::Closer, KeyClass::Operator, false, X, kCloseDue, Br},
    {Due::Closer, KeyClass::Equals, false, X, kCloseDue, Br},
    // Only the operator is left: a bracket or an exponent row A does not have.
    {Due::Operator, KeyClass::Closer, false, X, kWrong, Br},
    {Due::Operator, KeyClass::Exponent, false, X, kCopy, Cp},
    {Due::Operator, KeyClass::Operator, false, P, "", Br},
    {Due::Operator, KeyClass::Equals, false, P, "", Br},
    // The cell is complete.
    {Due::Done, KeyClass::Closer, false, X, kWrong, Br},
    {Due::Done, KeyClass::Exponent, false, X, kCopy, Cp},
    {Due::Done, KeyClass::Operator, false, P, "", Br},
    {Due::Done, KeyClass::Equals, false, P, "", Br},
};

constexpr ExpIs AllEF = ExpIs::AllEmptyOrFuchsia, AllE = ExpIs::AllEmpty, T = ExpIs::Teal, F = ExpIs::Fuchsia;
constexpr CellsAre Any = CellsAre::Any, NotRed = CellsAre::NotRed, Red = CellsAre::Red, Blue = CellsAre::Blue;

// The operator blocks. Every row that applies is a condition of acceptance:
// the operator must be row A's at the source column, a teal exponent there
// must have been copied and a fuchsia one (the power just computed) must not.
constexpr BlockRow kBlocks[] = {
    // K: the number of cell k copied, or its power computed.
    {Block::K, ExpNumber, AllEF, Any, false},
    {Block::K, ExpCurly, T, Any, false},
    {Block::K, ExpCurly, F, Any, false},
    {Block::K, ExpSquare, T, Any, false},
    {Block::K, ExpSquare, F, Any, false},
    {Block::K, ExpRound, T, Any, false},
    // P: a pair, or a run of two; the exponent of a bracket closed after it belongs to the result.
    {Block::P, ExpNumber, AllE, Any, false},
    {Block::P, ExpCurly, T, NotRed, false},
    {Block::P, ExpCurly, F, Any, false},
    {Block::P, ExpSquare, T, NotRed, false},
    {Block::P, ExpSquare, F, Any, false},
    {Block::P, ExpRound, T, Red, true},
    {Block::P, ExpRound, T, Blue, true},
    {Block::P, ExpSquare, T, Red, true},
    {Block::P, ExpCurly, T, Red, true},
    // R: a run of three or more.
    {Block::R, ExpNumber, AllE, Any, false},
    {Block::R, ExpCurly, T, Any, false},
    {Block::R, ExpCurly, F, Any, false},
    {Block::R, ExpSquare, T, Any, false},
    {Block::R, ExpSquare, F, Any, false},
    {Block::R, ExpRound, T, Blue, true},
};

}  // namespace

std::string_view missingOpenersMessage(std::uint8_t missing) {
    for (const Missing& m : kMissing)
        if (m.bits == missing) return m.message;
    return "";
}

std::string_view unwantedOpenerMessage(Kind pressed, std::uint8_t missingOuter) {
    for (const Unwanted& u : kUnwanted)
        if (u.pressed == pressed && u.missingOuter == missingOuter) return u.message;
    for (const Unwanted& u : kUnwanted)
        if (u.pressed == pressed && u.missingOuter == 0) return u.message;
    return "";
}

std::span<const ClosingRule> closingRules() { return kClosing; }

const ClosingRule& closingRule(Due due, KeyClass key, bool dueKind) {
    // The row for the key due first, then the one for any other key.
    for (const ClosingRule& r : kClosing)
        if (r.due == due && r.key == key && r.dueKind == dueKind) return r;
    for (const ClosingRule& r : kClosing)
        if (r.due == due && r.key == key && !r.dueKind) return r;
    return kClosing[0];
}

std::string_view closeMessage(Kind k) {
    return k == Round ? "Chiuditonda " : k == Square ? kKeyCloseSquare : kKeyCloseCurly;
}

std::span<const BlockRow> blockRows() { return kBlocks; }

Block blockFor(int k, int sourceColumn) {
    if (sourceColumn <= k) return Block::K;
    if (sourceColumn == k + 1) return Block::P;
    return Block::R;
}

bool blockRowApplies(const BlockRow& r, const Row& a, int k, int s) {
    const Cell& at = a.cell(s);
    auto colourOf = [](const Label& l) { return l.colour; };
    switch (r.is) {
        case ExpIs::AllEmptyOrFuchsia:
            for (int e = ExpRound; e <= ExpCurly; ++e)
                if (!at.exp[e].empty() && colourOf(at.exp[e]) != Colour::Fuchsia) return false;
            break;
        case ExpIs::AllEmpty:
            for (int e = ExpRound; e <= ExpCurly; ++e)
                if (!at.exp[e].empty()) return false;
            break;
        case ExpIs::Teal:
            if (at.exp[r.exp].empty() || at.exp[r.exp].colour != Colour::Teal) return false;
            break;
        case ExpIs::Fuchsia:
            if (at.exp[r.exp].empty() || at.exp[r.exp].colour != Colour::Fuchsia) return false;
            break;
    }
    const int second = r.block == Block::R ? k + 1 : s;
    const Colour ck = a.cell(k).number.colour;
    const Colour cs = Row::has(second) ? a.cell(second).number.colour : Colour::Teal;
    switch (r.cells) {
        case CellsAre::Any: return true;
        case CellsAre::NotRed: return ck != Colour::Red && cs != Colour::Red;
        case CellsAre::Red: return ck == Colour::Red && cs == Colour::Red;
        case CellsAre::Blue: return ck == Colour::Blue && cs == Colour::Blue;
    }
    return false;
}

}  // namespace nb::alg::powers
