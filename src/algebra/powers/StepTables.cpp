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

constexpr Setting AnyS = Setting::Any, Pw = Setting::Power, PG = Setting::PowerGroup,
                  NPG = Setting::NegativePowerGroup, Pl = Setting::Plain, RP = Setting::RedPair;
constexpr OpenerKey After = OpenerKey::AfterNumber, Kept = OpenerKey::Kept, Drop = OpenerKey::Dropped,
                    Abs = OpenerKey::Absent, Num = OpenerKey::Number;
constexpr OuterAre AnyO = OuterAre::Any, Miss = OuterAre::Missing, SomeMiss = OuterAre::AnyMissing;
constexpr Outcome Say = Outcome::Say;
constexpr Empties Own = Empties::Own, Next = Empties::Next;
constexpr Shape AnyN = Shape::Any, One = Shape::One, Three = Shape::Three;
constexpr Extra Result = Extra::Computed;
constexpr Extra NoX = Extra::None, RoundNum = Extra::RoundNamed, MinusNeg = Extra::MinusBeforeNegative,
                PastPair = Extra::OpenedPastPair;
constexpr Says Nothing = Says::Nothing, Without = Says::Without, WithoutOuter = Says::WithoutOpenOuter,
               OpenFirst = Says::OpenOutermost, OpenAll = Says::OpenMissing, Wrong = Says::WrongBrackets,
               SaysNon = Says::Non, NoClose = Says::NoCloseRound;

// The opener cases, tried in order. Every refusal counts a bracket error.
constexpr OpenerCase kOpeners[] = {
    //  setting key    outer shape  extra     outcome says
    // A negative power alone in three brackets without exponents: the round
    // pair round its value is asked for, said but not counted; a digit goes
    // on to the value checker; after the value only ")" is taken.
    {NPG, After, AnyO, AnyN, NoX, Say, NoClose},
    {NPG, Kept, AnyO, AnyN, NoX, W, Nothing},
    {NPG, Drop, SomeMiss, AnyN, NoX, Say, OpenAll},
    {NPG, Abs, SomeMiss, AnyN, NoX, Say, OpenAll},
    {NPG, Drop, AnyO, AnyN, NoX, X, Without},
    {NPG, Abs, AnyO, AnyN, NoX, X, Without},
    {NPG, Num, AnyO, AnyN, MinusNeg, Say, OpenAll},
    {NPG, Num, AnyO, AnyN, NoX, P, Nothing},
    // After a negative pair's result, the opener of a bracket row B opens in
    // front of it and row A does not close after the pair is not wanted.
    {AnyS, After, AnyO, AnyN, PastPair, X, Without},
    {AnyS, After, AnyO, AnyN, NoX, X, Wrong},  // an opener after the number begun
    // In front of a power on a number alone in three brackets that keep an
    // exponent, or a power on the curly bracket round a square group (the
    // result keeps the curly bracket alone): the outermost missing one is
    // named, for any opener and for a digit too.
    {PG, Kept, Miss, AnyN, NoX, X, OpenFirst},
    {PG, Kept, AnyO, AnyN, NoX, W, Nothing},
    {PG, Drop, Miss, AnyN, NoX, X, OpenFirst},
    {PG, Drop, AnyO, AnyN, NoX, X, Without},
    {PG, Abs, Miss, AnyN, NoX, X, OpenFirst},
    {PG, Abs, AnyO, AnyN, NoX, X, Without},
    {PG, Num, AnyO, AnyN, NoX, X, OpenFirst},
    // In front of a power: of three openers the outer ones go first; of two
    // the inner one may come first, the number then waits for both. A lone
    // opener the power takes with it is a wrong bracket, except "(" round a
    // power on the number alone (and in cell 1 every "(" closing after it). A number key: "Parentesi errate ", but "-"
    // in front of a negative power under its lone opener: "Non ".
    {Pw, Kept, Miss, Three, NoX, X, OpenFirst},
    {Pw, Kept, AnyO, AnyN, NoX, W, Nothing},
    {Pw, Drop, AnyO, One, RoundNum, X, Without},
    {Pw, Drop, AnyO, One, NoX, X, Wrong},
    {Pw, Drop, AnyO, AnyN, NoX, X, Without},
    {Pw, Abs, AnyO, AnyN, NoX, X, Without},
    {Pw, Num, AnyO, One, MinusNeg, X, SaysNon},
    {Pw, Num, AnyO, AnyN, NoX, X, Wrong},
    // In front of a copy, a run, or a pair or run of two filling its bracket:
    // outer ones first, a dropped one too is answered by the outer one missing.
    // A number key: "Parentesi errate ", but where row A's lone opener is kept
    // round a result (a negative one, an exponent on its closer) it is named.
    // Naming an opener still to open empties a number box, so that the number
    // is typed again behind it: the cell's own in front of a result, the next
    // cell's in front of a copy. So does the refusal of the innermost opener
    // that a result drops under a kept outer one; a lone opener it drops, or
    // one row A lacks, empties nothing.
    {Pl, Kept, Miss, AnyN, Result, X, OpenFirst, Own},
    {Pl, Kept, Miss, AnyN, NoX, X, OpenFirst, Next},
    {Pl, Kept, AnyO, AnyN, NoX, W, Nothing},
    {Pl, Drop, Miss, AnyN, NoX, X, OpenFirst, Own},
    {Pl, Drop, AnyO, One, NoX, X, Without},
    {Pl, Drop, AnyO, AnyN, NoX, X, Without, Own},
    {Pl, Abs, AnyO, AnyN, NoX, X, Without},
    {Pl, Num, AnyO, One, Result, X, OpenAll, Own},
    {Pl, Num, AnyO, AnyN, NoX, X, Wrong},
    // In front of a red pair inside a wider bracket: the kept openers go in
    // any order, and the number names every one still missing.
    {RP, Kept, AnyO, AnyN, NoX, W, Nothing},
    {RP, Drop, AnyO, AnyN, NoX, X, WithoutOuter},
    {RP, Abs, AnyO, AnyN, NoX, X, WithoutOuter},
    {RP, Num, AnyO, AnyN, NoX, X, OpenAll},
};

bool shapeIs(Shape shape, int openers) {
    return shape == Shape::Any || static_cast<int>(shape) == openers;
}
bool extraHolds(Extra e, const OpenerSituation& s) {
    switch (e) {
        case Extra::None: return true;
        case Extra::RoundNamed: return s.pressed == Round && (s.numberPower || s.roundClosesNamed);
        case Extra::MinusBeforeNegative: return s.minusBeforeNegative;
        case Extra::Computed: return s.computed;
        case Extra::OpenedPastPair: return s.openedPastPair;
    }
    return false;
}
std::uint8_t outermost(std::uint8_t bits) {
    for (std::uint8_t b : {kCurlyBit, kSquareBit, kRoundBit})
        if (bits & b) return b;
    return 0;
}
constexpr ErrorKind Br = ErrorKind::Brackets, Cp = ErrorKind::Copy, Cl = ErrorKind::Calc;
constexpr std::string_view kCopy = "No, copiasopra ", kWrong = "Parentesi errate ";

// Keys after the number. Rows are tried in order; the first that matches acts.
constexpr ClosingRule kClosing[] = {
    // The number is not complete yet: a result's value is wrong, a copy's copy.
    {Due::Number, KeyClass::Closer, false, X, kResultDue, Cl},
    {Due::Number, KeyClass::DroppedCloser, false, X, kResultDue, Cl},
    // Once it is, a closer that goes with the operation is named as not wanted,
    // whatever else is due.
    {Due::Exponent, KeyClass::DroppedCloser, false, X, kWithoutPressed, Br},
    {Due::Closer, KeyClass::DroppedCloser, false, X, kWithoutPressed, Br},
    {Due::Operator, KeyClass::DroppedCloser, false, X, kWithoutPressed, Br},
    {Due::Done, KeyClass::DroppedCloser, false, X, kWithoutPressed, Br},
    {Due::Number, KeyClass::Exponent, false, X, kCopy, Cp},
    {Due::Number, KeyClass::Operator, false, P, "", Cl},  // a sign goes on to the sign rules
    {Due::Number, KeyClass::Equals, false, P, "", Cl},
    // An exponent of row A is to be copied: the digit due is written.
    {Due::Exponent, KeyClass::Exponent, true, W, "", Cp},
    {Due::Exponent, KeyClass::Exponent, false, X, kCopy, Cp},
    {Due::Exponent, KeyClass::Closer, false, X, kCopy, Cp},
    {Due::Exponent, KeyClass::Operator, false, X, kCopy, Cp},
    {Due::Exponent, KeyClass::Equals, false, X, kCopy, Cp},
    // The same round a power's value: a closer that skips it asks for the
    // exponent to be copied; other keys as for any exponent. The closer that
    // stands already, typed again, is a wrong bracket, not a skipped exponent.
    {Due::PowerBracketExponent, KeyClass::Closer, true, X, kWrong, Br},
    {Due::PowerBracketExponent, KeyClass::Closer, false, X, kCopy, Cp},
    // Inside a wider bracket an operator or "=" that skips its round one the same.
    {Due::PowerRoundExponentInside, KeyClass::Operator, false, X, kCopy, Cp},
    {Due::PowerRoundExponentInside, KeyClass::Equals, false, X, kCopy, Cp},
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
    // The round pair a negative power keeps: its ")" only, other keys said, not counted.
    {Due::RoundAroundPower, KeyClass::Closer, true, W, "", Br},
    {Due::RoundAroundPower, KeyClass::Closer, false, Say, kNoCloseRound, Br},
    {Due::RoundAroundPower, KeyClass::DroppedCloser, false, Say, kNoCloseRound, Br},
    {Due::RoundAroundPower, KeyClass::Operator, false, Say, kNoCloseRound, Br},
    {Due::RoundAroundPower, KeyClass::Exponent, false, X, kCopy, Cp},
    {Due::RoundAroundPower, KeyClass::Equals, false, P, "", Br},
    // The value in that round pair: the same, but ")" and an exponent wait
    // for the value as after any number not yet complete.
    {Due::NumberInRoundPair, KeyClass::Closer, false, X, kResultDue, Cl},
    {Due::NumberInRoundPair, KeyClass::DroppedCloser, false, Say, kNoCloseRound, Br},
    {Due::NumberInRoundPair, KeyClass::Operator, false, Say, kNoCloseRound, Br},
    {Due::NumberInRoundPair, KeyClass::Exponent, false, X, kCopy, Cp},
    {Due::NumberInRoundPair, KeyClass::Equals, false, P, "", Br},
    // Round a negative pair's result the pupil opened a bracket that row A
    // does not close after the pair: once nothing closes, a closer is not wanted.
    {Due::Operator, KeyClass::StrayCloser, false, X, kWithoutPressed, Br},
    {Due::Done, KeyClass::StrayCloser, false, X, kWithoutPressed, Br},
    // The cell is complete.
    {Due::Done, KeyClass::Closer, false, X, kWrong, Br},
    {Due::Done, KeyClass::Exponent, false, X, kCopy, Cp},
    {Due::Done, KeyClass::Operator, false, P, "", Br},
    {Due::Done, KeyClass::Equals, false, P, "", Br},
};

// A refusal is counted under the kind its message names: the copy message
// as a copy error, a bracket message as a bracket error.
constexpr bool kindsFollowMessages() {
    for (const ClosingRule& r : kClosing) {
        if (r.outcome != X) continue;
        if (r.message == kCopy && r.kind != Cp) return false;
        if ((r.message == kWrong || r.message == kCloseDue || r.message == kWithoutPressed) && r.kind != Br)
            return false;
    }
    return true;
}
static_assert(kindsFollowMessages(), "a closing rule counts its refusal under a kind its message does not name");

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

std::span<const OpenerCase> openerCases() { return kOpeners; }

const OpenerCase& openerCase(const OpenerSituation& s) {
    for (const OpenerCase& c : kOpeners)
        if ((c.setting == Setting::Any || c.setting == s.setting) && c.key == s.key &&
            (c.outer == OuterAre::Any || (c.outer == OuterAre::Missing ? s.missingOuter : s.missing) != 0) &&
            shapeIs(c.shape, s.openersAbove) &&
            extraHolds(c.extra, s))
            return c;
    return kOpeners[0];
}

std::string_view openerMessage(const OpenerCase& c, const OpenerSituation& s) {
    switch (c.says) {
        case Says::Nothing: return "";
        case Says::Without: return unwantedOpenerMessage(s.pressed, 0);
        case Says::WithoutOpenOuter: return unwantedOpenerMessage(s.pressed, s.missingOuter);
        case Says::OpenOutermost: return missingOpenersMessage(outermost(s.key == OpenerKey::Number ? s.missing : s.missingOuter));
        case Says::OpenMissing: return missingOpenersMessage(s.missing);
        case Says::WrongBrackets: return "Parentesi errate ";
        case Says::Non: return "Non ";
        case Says::NoCloseRound: return kNoCloseRound;
    }
    return "";
}

std::span<const ClosingRule> closingRules() { return kClosing; }

const ClosingRule& closingRule(Due due, KeyClass key, bool dueKind) {
    // The row for the key due first, then the one for any other key.
    for (const ClosingRule& r : kClosing)
        if (r.due == due && r.key == key && r.dueKind == dueKind) return r;
    for (const ClosingRule& r : kClosing)
        if (r.due == due && r.key == key && !r.dueKind) return r;
    if (key == KeyClass::StrayCloser) return closingRule(due, KeyClass::Closer, dueKind);
    if (due == Due::PowerRoundExponentInside) return closingRule(Due::PowerBracketExponent, key, dueKind);
    if (due == Due::PowerBracketExponent) return closingRule(Due::Exponent, key, dueKind);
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
