#include "algebra/signed/SignedCases.h"

#include <algorithm>
#include <array>

#include "algebra/common/BracketPairs.h"
#include "algebra/signed/SignedRows.h"

namespace nb::alg::sgn {

namespace {

constexpr char32_t kBackspace = 8;

using namespace digit_names;

constexpr std::uint8_t c = kCurlyBit, s = kSquareBit, r = kRoundBit;

constexpr Act Copy = Act::Copy, Refuse = Act::Refuse, Drop = Act::RefuseDrop, None = Act::None;
constexpr auto copy = always(Copy), refuse = always(Refuse), drop = always(Drop);

constexpr ByColour<Act> byCell(Act teal, Act red, Act blue) { return {From::CellAbove, {teal, red, blue}}; }
constexpr ByColour<Act> byOp(Act teal, Act redOrBlue) { return {From::OperatorAbove, {teal, redOrBlue, redOrBlue}}; }
constexpr ByColour<DigitRow> digitsByCell(DigitRow teal, DigitRow redOrBlue) {
    return {From::CellAbove, {teal, redOrBlue, redOrBlue}};
}
constexpr ByColour<DigitRow> digitsByOp(DigitRow teal, DigitRow redOrBlue) {
    return {From::OperatorAbove, {teal, redOrBlue, redOrBlue}};
}

constexpr ResultSign Any = ResultSign::Any, NotNeg = ResultSign::NotNegative, Neg = ResultSign::Negative;

// Digit rows are indexed by the openers typed:
//                                      none round square sq-rd curly cu-rd cu-sq all
constexpr DigitRow kCurlySquareMissing = {OCS, OCS, OC, OC, OS, OS, A, S};
constexpr DigitRow kNoneOrRound = {A, A, EB, EB, EB, EB, EB, EB};
// A teal copy whose round bracket is copied keeps it: the step guard takes a copy
// only as it stood, so a digit typed without the bracket is asked for it at once.
constexpr DigitRow kRoundDue = {OR, A, EB, EB, EB, EB, EB, EB};
constexpr DigitRow kNoOpener = only(0, EB);

// A teal copy's round bracket that is a group's, under a wider one: every bracket due.
constexpr DigitRow kCurlySquareRoundDue = {OCS, OCS, OC, OC, OS, OS, OR, A};
constexpr DigitRow kCurlyRoundDue = {OC, OC, EB, EB, OR, A, EB, EB};
constexpr DigitRow kSquareRoundDue = {OSR, OS, OR, A, EB, EB, EB, EB};
constexpr RoundAbove Own = RoundAbove::Own, InGroup = RoundAbove::Group;

// The run: an empty cell, nothing red. Keys are listed curly, square, round.
// A copy's round bracket under a wider one is read by whose it is: the
// number's own may be left out ({(7)} is copied {(7)} or {7}, [(7)] as [7]);
// a group's, while a group inside it is worked, stays ({(1+(1+1)+1)} gives
// {(1+2+1)}), or no key could finish the row. Under a blue cell that group
// is the run summed, and its "(" goes.
constexpr SignedCase kRun[] = {
    {.rule = {"run {[(", Group::One, c | s | r, {copy, copy, refuse}, always(kCurlySquareMissing)}, .round = Own},
    {.rule = {"run {[( group", Group::One, c | s | r, {copy, copy, byCell(Copy, Refuse, Refuse)},
              digitsByCell(kCurlySquareRoundDue, kCurlySquareMissing)}, .round = InGroup},
    // Its round bracket may come first or be left out, never its curly one:
    // a digit after "(" alone waits for the "{".
    {.rule = {"run {(", Group::One, c | r, {copy, drop, byCell(Copy, None, Drop)}, always(holding(c, OC))},
     .round = Own},
    {.rule = {"run {( group", Group::One, c | r, {copy, drop, byCell(Copy, None, Drop)},
              digitsByCell(kCurlyRoundDue, holding(c, OC))}, .round = InGroup},
    {{"run {[", Group::One, c | s, {copy, byCell(Copy, Refuse, Refuse), refuse},
      digitsByCell(only(c | s, EB), only(c, OC))},
     Any, Prompt::TealCurlySquare},
    {.rule = {"run [(", Group::One, s | r, {refuse, copy, refuse}, always(only(s, EB))}, .round = Own},
    {.rule = {"run [( group", Group::One, s | r, {refuse, copy, byCell(Copy, Refuse, Refuse)},
              digitsByCell(kSquareRoundDue, only(s, EB))}, .round = InGroup},
    {{"run {", Group::One, c, {byCell(Copy, Refuse, Refuse), refuse, refuse}, digitsByCell(only(c, EB), kNoOpener)},
     NotNeg},
    {{"run {", Group::One, c, {copy, refuse, refuse}, always(holding(c, EB))}, Neg, Prompt::OwnBracket},
    {{"run [", Group::One, s, {refuse, byCell(Copy, Refuse, Refuse), refuse}, digitsByCell(only(s, EB), kNoOpener)},
     NotNeg},
    {{"run [", Group::One, s, {refuse, copy, refuse}, always(holding(s, EB))}, Neg, Prompt::OwnBracket},
    // The round key is judged on the operator above: a teal one copies it
    // also over a blue number.
    {{"run (", Group::One, r, {refuse, refuse, byOp(Copy, Refuse)}, digitsByCell(kRoundDue, kNoOpener)}, NotNeg},
    {{"run (", Group::One, r, {refuse, refuse, copy}, always(only(r, EB))}, Neg, Prompt::OwnBracket},
    // A cell inside a round bracket that closes after the next column is the
    // enclosed table's alone.
    {{"run", Group::OneBareUnlessRoundCloses, 0, {refuse, refuse, refuse}, always(kNoOpener)}},
};

// The innermost bracket holds the two columns worked here: done now (red or
// blue) it goes, copied (teal) it stays; a negative result keeps a single one.
constexpr SignedCase kEnclosed[] = {
    {{"enclosed {[(", Group::Two, c | s | r, {copy, copy, byOp(Copy, Refuse)},
      digitsByOp(only(c | s | r, EB), kCurlySquareMissing)}},
    // A teal number's round bracket holds it and the next column, neither
    // worked: it stays, and the number's first character waits for it.
    {{"enclosed {(", Group::Two, c | r, {copy, drop, byCell(Copy, Drop, Drop)},
      //           none round square sq-rd curly cu-rd cu-sq all
      digitsByCell({OC, S, OC, S, OR, A, S, S}, {OC, S, OC, S, A, S, S, S})}},
    {{"enclosed {[", Group::Two, c | s, {copy, byOp(Copy, Refuse), refuse},
      digitsByOp(holding(c | s, EB), {OC, OC, OC, OC, A, S, S, S})}},
    {{"enclosed [(", Group::Two, s | r, {refuse, copy, byOp(Copy, Refuse)},
      digitsByOp(holding(s | r, EB), only(s, EB))}},
    {{"enclosed {", Group::Two, c, {byOp(Copy, Refuse), refuse, refuse}, digitsByOp(holding(c, EB), kNoOpener)},
     NotNeg},
    {{"enclosed {", Group::Two, c, {copy, refuse, refuse}, always(holding(c, EB))}, Neg, Prompt::OwnBracket},
    {{"enclosed [", Group::Two, s, {refuse, byOp(Copy, Refuse), refuse}, digitsByOp(holding(s, EB), kNoOpener)},
     NotNeg},
    {{"enclosed [", Group::Two, s, {refuse, copy, refuse}, always(holding(s, EB))}, Neg, Prompt::OwnBracket},
    {{"enclosed (", Group::Two, r, {refuse, refuse, byOp(Copy, Refuse)}, digitsByOp(holding(r, EB), kNoOpener)},
     NotNeg, Prompt::None, /*minusRefused=*/true},
    {{"enclosed (", Group::Two, r, {refuse, refuse, copy}, always(holding(r, EB))}, Neg, Prompt::OwnBracket},
    // No bracket above, a ")" after the next column: the cell is inside it.
    {{"inside )", Group::TwoBare, 0, {refuse, refuse, drop}, always(kNoOpener)}, NotNeg},
    {{"inside )", Group::TwoBare, 0, {refuse, refuse, byCell(None, Copy, None)}, always(kNoneOrRound)}, Neg,
     Prompt::OwnRoundUnderRed},
    // No bracket above a red cell.
    {{"red", Group::BareRed, 0, {always(None), always(None), drop}, always(kNoOpener)}, NotNeg},
    {{"red", Group::BareRed, 0, {always(None), always(None), copy}, always(kNoneOrRound)}, Neg,
     Prompt::OwnRoundUnderRed},
};

// A pair is worked: its brackets stay, and exactly they are typed. A sign
// begins a negative number: it is judged like the number's first digit, so it
// waits for the brackets due in front of it.
//                                                         none  round square sq-rd curly cu-rd cu-sq  all
constexpr SignedCase kPair[] = {
    {{"pair {[(", Group::Three, c | s | r, {copy, copy, copy}, always(DigitRow{EB, OCS, OCR, OC, OSR, OS, OR, A}), true}},
    {{"pair {(", Group::Three, c | r, {copy, refuse, copy}, always(DigitRow{OCR, OC, EB, S, OR, A, S, S}), true}},
    {{"pair {[", Group::Three, c | s, {copy, copy, refuse}, always(DigitRow{OCS, EB, OC, NRoC, OS, NRoS, A, NR}), true}},
    {{"pair [(", Group::Three, s | r, {refuse, copy, copy}, always(DigitRow{OSR, OS, OR, A, EB, NCoS, NCoR, NC}), true}},
    {{"pair {", Group::Three, c, {copy, refuse, refuse}, always(DigitRow{OC, NRoC, NSoC, EB, A, NR, NS, NSR}), true}},
    {{"pair [", Group::Three, s, {refuse, copy, refuse}, always(DigitRow{OS, NRoS, A, NR, NCoS, EB, NC, NCR}), true}},
    {{"pair (", Group::Three, r, {refuse, refuse, copy}, always(DigitRow{OR, A, NSoR, NS, NC, NC, EB, NCS}), true}},
};

// Cell 12 copies a number alone in its bracket. Its square or curly bracket
// is taken, so that a negative copy's sign can follow it (...+3*[-4]; the
// sign without it is asked for it); a positive copy may stand bare, as it
// always could.
constexpr DigitRow bareOr(std::uint8_t state) {
    DigitRow row = only(state, EB);
    row[0] = A;
    return row;
}
constexpr SignedCase kLastCell[] = {
    {{"last {", Group::Alone, c, {byCell(Copy, Refuse, Refuse), refuse, refuse}, digitsByCell(bareOr(c), kNoOpener)},
     NotNeg},
    {{"last [", Group::Alone, s, {refuse, byCell(Copy, Refuse, Refuse), refuse}, digitsByCell(bareOr(s), kNoOpener)},
     NotNeg},
    {{"last (", Group::Alone, r, {refuse, refuse, byCell(Copy, Refuse, Refuse)}, digitsByCell(kRoundDue, kNoOpener)},
     NotNeg},
    {{"last (", Group::Alone, r, {refuse, refuse, copy}, always(kNoneOrRound)}, Neg, Prompt::OwnBracket},
};

constexpr std::span<const SignedCase> kRowTables[] = {kRun, kEnclosed, kPair};
constexpr std::span<const SignedCase> kLastTables[] = {kLastCell};

Sym openSym(Kind k) { return k == Curly ? Sym::OpenCurly : k == Square ? Sym::OpenSquare : Sym::OpenRound; }
std::uint8_t openingState(const Cell& cell) {
    std::uint8_t st = 0;
    for (Kind k : {Curly, Square, Round})
        if (cell.opens(k)) st |= bitOf(k);
    return st;
}
Kind onlyKind(std::uint8_t bits) { return bits == kCurlyBit ? Curly : bits == kSquareBit ? Square : Round; }

// A prompting case holds every other key until the brackets it wants stand.
// Returns whether it refused the key.
bool prompt(const SignedCase& sc, const CaseSituation& st, int k, Cell& cell, char32_t& key, StepHost& host,
            StepValues& v, bool refused) {
    if (sc.prompt == Prompt::None || key == 0 || key == kBackspace) return false;
    std::uint8_t wanted = 0;
    std::string_view message;
    bool empties = true;
    switch (sc.prompt) {
        case Prompt::None: return false;
        case Prompt::TealCurlySquare:
            if (st.cellAbove != Colour::Teal) return false;
            wanted = kCurlyBit | kSquareBit;
            message = !cell.opens(Curly) ? "No, Open curly " : " opensquare ";
            empties = false;
            break;
        case Prompt::OwnBracket:
            wanted = sc.rule.above;
            message = digitMessage(onlyKind(wanted) == Curly    ? Digit::OpenCurly
                                   : onlyKind(wanted) == Square ? Digit::OpenSquare
                                                                : Digit::OpenRound);
            break;
        case Prompt::OwnRoundUnderRed:
            if (st.cellAbove != Colour::Red) return false;
            wanted = kRoundBit;
            message = "Open brackets ";
            break;
    }
    if ((openingState(cell) & wanted) == wanted) return false;
    for (Kind kind : {Curly, Square, Round})
        if ((wanted & bitOf(kind)) && v.keys.means(openSym(kind), key)) return false;
    if (!refused) refuseKey(host, v, std::string(message), ErrorKind::Brackets);
    if (empties && !cell.number.empty()) host.setCellText('B', k, "");
    key = 0;
    return true;
}

}  // namespace

std::span<const SignedCase> runCases() { return kRun; }
std::span<const SignedCase> enclosedCases() { return kEnclosed; }
std::span<const SignedCase> pairCases() { return kPair; }
std::span<const SignedCase> lastCellCases() { return kLastCell; }

SignedMember signedMember(int k) {
    SignedMember m;
    m.k = k;
    m.first = k == 1;
    m.last = k == kSignedWidth;
    m.opFrom = k;
    m.opTo = kSignedWidth - 1;
    m.backspaceClearsAllOpeners = k == 7;
    m.readBlankAfterCopy = !m.last;
    m.tables = m.last ? std::span<const std::span<const SignedCase>>(kLastTables)
                      : std::span<const std::span<const SignedCase>>(kRowTables);
    return m;
}

void applySignedCases(const SignedMember& m, const CaseSituation& st, bool negative, bool signWaits, Cell& cell,
                      char32_t& key, StepHost& host, StepValues& v) {
    bool refused = false;
    for (std::span<const SignedCase> table : m.tables)
        for (const SignedCase& sc : table) {
            if (!caseApplies(sc.rule, st)) continue;
            if ((sc.sign == Neg && !negative) || (sc.sign == NotNeg && negative)) continue;
            if ((sc.round == Own && st.roundGroupAbove) || (sc.round == InGroup && !st.roundGroupAbove)) continue;
            refused = prompt(sc, st, m.k, cell, key, host, v, refused) || refused;
            // A sign begins a number as its first digit does: it waits for
            // the brackets due in front of it, or a "-" could stand where a
            // bracket is still due ("{-" under a copied "{[-4").
            BracketCase rule = sc.rule;
            if (signWaits && rule.above != 0) rule.signsAsDigits = true;
            refused = applyBracketCase(rule, st, cell, key, host, v, refused);
            if (sc.minusRefused && st.cellEmpty && st.cellAbove != Colour::Teal && key != 0 &&
                v.keys.means(Sym::Minus, key)) {
                if (!refused) refuseKey(host, v, "Non ", ErrorKind::Sign);
                refused = true;
                key = 0;
            }
        }
}

// ---------------------------------------------------------------- closing rules

namespace {

using C = CloseCtx;

Sym closeSym(Kind k) { return k == Curly ? Sym::CloseCurly : k == Square ? Sym::CloseSquare : Sym::CloseRound; }
// Row A or B opens (o) or closes (c) a bracket of this kind round cell j.
bool ao(const C& x, Kind kd, int j) { return x.A.has(j) && x.A.cell(j).opens(kd); }
bool ac(const C& x, Kind kd, int j) { return x.A.has(j) && x.A.cell(j).closes(kd); }
bool bo(const C& x, Kind kd, int j) { return x.B.has(j) && x.B.cell(j).opens(kd); }
bool bc(const C& x, Kind kd, int j) { return x.B.has(j) && x.B.cell(j).closes(kd); }
// The key-map letter of the closer becomes the closer.
void map(C& x, Kind kd) {
    if (x.v.keys.isLetter(closeSym(kd), x.key)) x.key = static_cast<char32_t>(closeChar(kd));
}
bool is(const C& x, Kind kd) { return x.key == static_cast<char32_t>(closeChar(kd)); }
bool isOpener(const C& x, Kind kd) { return x.key == static_cast<char32_t>(openChar(kd)); }
// Names a due closer for the key, once: several rules may find the same
// closer missing, and the pupil hears and is counted for it once.
void tell(C& x, std::string_view message) {
    const auto end = x.said.begin() + x.saidCount;
    if (std::find(x.said.begin(), end, message) != end) return;
    if (x.saidCount < x.said.size()) x.said[x.saidCount++] = message;
    refuseKey(x.host, x.v, std::string(message), ErrorKind::Brackets);
}
void deny(C& x, std::string_view message) {
    tell(x, message);
    x.key = 0;
}
void refuseNow(C& x, std::string_view message) {
    deny(x, message);
    x.roundClosedNow = true;
}
// Row B holds a bracket of this kind that no closer has closed yet.
bool openInB(const C& x, Kind kd) {
    int depth = 0;
    for (int j = 1; j <= x.B.width(); ++j) {
        if (x.B.cell(j).opens(kd)) ++depth;
        if (x.B.cell(j).closes(kd)) --depth;
    }
    return depth > 0;
}
// The last column of row A the cell's number stands for: a pair's second, a
// run's last, a copy's own.
int lastColumnOf(const C& x) {
    if (x.k < x.A.width() && workedPairAt(x.A, x.k)) return x.k + 1;
    if (runStartsAt(x.A, x.k))
        if (const auto end = runEnd(x.A, x.k)) return *end;
    return x.k;
}
// The closer written after cell j; the key goes on. A closer closes only the
// innermost bracket row B has open, and only where row A closes that very
// bracket after the number: where row A's closer after the pair is that of
// the second number's own bracket, gone with the pair ({2+(-8)*[-7]} gives
// {2+(56)}), where the copy left out the bracket it would close ({-4 of
// {(-4)}), or where the bracket of its kind open in row B is a group's that
// closed before, the key is refused by its kind and the later refusals stay
// silent.
void put(C& x, Kind kd, int j) {
    if (!x.B.has(j) || x.B.cell(j).closes(kd)) return;
    if (!closerFits(x.A, x.B, kd, x.k, lastColumnOf(x))) {
        refuseNow(x, withoutMessage(kd));
        return;
    }
    x.B.cell(j).close[kd].text = std::string(1, closeChar(kd));
}
// The closer written after cell j and the key dropped.
void take(C& x, Kind kd, int j) {
    put(x, kd, j);
    x.key = 0;
    x.roundClosedNow = true;
}
const char* closeMessage(Kind kd) {
    return kd == Curly ? "Close curly " : kd == Square ? "Close square " : "Close round ";
}
// A closer typed where its bracket has no place: named by the key.
void refuseStray(C& x) {
    for (Kind kd : kKindsInnermostFirst)
        if (is(x, kd)) {
            deny(x, withoutMessage(kd));
            return;
        }
}
// A negative result's own bracket that row A does not close after the pair:
// no bracket of its kind has a place after the number, opening or closing.
void noPlaceAfter(C& x, Kind kd) {
    if (!(bo(x, kd, x.k) && !ac(x, kd, x.k + 1) && !bc(x, kd, x.k + 1))) return;
    if (isOpener(x, kd)) deny(x, withoutMessage(kd));
    refuseStray(x);
}
bool roundAlone(const C& x, int j) { return ao(x, Round, j) && ac(x, Round, j); }
// Row B holds open, in front of cell k, a round bracket of the pair's own
// rather than only those of the groups round it: (1+(2*3)*4) steps to
// (1+6*4), the pair's brackets gone with it and the outer group still open.
bool ownRoundOpenInB(const C& x, int k) {
    int outer = 0, inB = 0;
    for (int j = 1; j < k; ++j) {
        outer += int(ao(x, Round, j)) - int(ac(x, Round, j));
        inB += int(bo(x, Round, j)) - int(bc(x, Round, j));
    }
    return inB + int(bo(x, Round, k)) > outer;
}
bool squareAlone(const C& x, int j) { return ao(x, Square, j) && ac(x, Square, j); }
// Row A's cell j opens a round group that goes on past the pair of cells j
// and j + 1: the "(" row B has in front of the pair's result is that group's,
// and the result, first in it, has no round bracket of its own to close
// ((1*{-7}+11) gives (-7+11), (10*[-9]+4) gives (-90+4)).
bool roundGroupGoesOnAt(const C& x, int j) { return ao(x, Round, j) && partnerOf(x.A, j, Round) > j + 1; }
bool curlyAlone(const C& x, int j) { return ao(x, Curly, j) && ac(x, Curly, j); }

// One bracket of row A round cell k closes right there, none opens in front of
// the next cell: the bracket row B opened in front of the result closes after
// it. A negative result keeps it as its own; a positive one was made to copy it
// (the pair's brackets stay), so its closer must be taken too, or the row could
// never be completed.
void ownCloser(C& x, Kind kd) {
    const int k = x.k;
    map(x, kd);
    // The next number alone in a bracket of the kind ([(4)]*[13], [18]:[(-18)])
    // leaves the result its own: row A's bracket after the next cell is that
    // number's, gone with the pair.
    const bool nextAlone = ao(x, kd, k + 1) && ac(x, kd, k + 1);
    if (!(ao(x, kd, k) && ac(x, kd, k) && (!ao(x, kd, k + 1) || nextAlone) && !bc(x, kd, k + 1))) return;
    if (is(x, kd) && bo(x, kd, k)) take(x, kd, k);
    else if (!x.roundClosedNow && bo(x, kd, k) && !bc(x, kd, k)) refuseNow(x, closeMessage(kd));
}

// The result alone in its own bracket inside an outer one that closes after
// the pair: the outer closer follows it, whatever the result's sign (as its
// own closer does). Once row B has closed a square own bracket, another key is
// told the curly one. A square bracket between them that row A closes there
// too, still open in row B, comes first ({[9-(-40)*1]}): the rules after
// this one ask for it.
void outerAfterOwn(C& x, Kind own, Kind outer, bool refuseOnceOwnClosed) {
    const int k = x.k;
    map(x, outer);
    if (!(ao(x, own, k) && ac(x, own, k) && !ao(x, own, k + 1) && !bc(x, own, k + 1) && ac(x, outer, k + 1)))
        return;
    const bool squareBetween = own == Round && outer == Curly && ac(x, Square, k + 1) && !bc(x, Square, k) &&
                               openInB(x, Square);
    if (squareBetween) return;
    if (is(x, outer)) take(x, outer, k);
    else if (refuseOnceOwnClosed && !x.roundClosedNow && bo(x, own, k) && bc(x, own, k))
        refuseNow(x, closeMessage(outer));
}

// A bracket row A opens before the pair and closes after its second number.
void closerAfterPair(C& x, Kind kd, bool aloneNext) {
    const int k = x.k;
    if (is(x, kd)) {
        take(x, kd, k);
        return;
    }
    if (aloneNext) x.roundClosedNow = true;
    if (!x.roundClosedNow && !x.squareCloseNext) refuseNow(x, closeMessage(kd));
}

// The key needs no word from the rules after a positive result: a rule
// before them took it as a closer or refused it, or it is already dropped;
// or the round bracket row B opened in front of the result ({[(3)*2]} gives
// {[(6)]}) is still open, which the rules before them ask for first.
bool answered(const C& x) {
    return x.key == 0 || x.v.keyRefused || (bo(x, Round, x.k) && !bc(x, Round, x.k));
}

// Row A's cell k opens and closes a bracket of the kind round its number
// alone (one cell holds one closer of a kind), and the copy left that
// bracket out: its closer goes with it. A bracket of the kind still open in
// row B is an outer group's, whose closer is due where that group ends:
// (1*{(9)+11}:5) copied (1*{9 goes on +11}.
bool ownBracketLeftOut(const C& x, Kind kd) { return ao(x, kd, x.k) && !bo(x, kd, x.k); }

// After a copy, innermost kind first: the closer row A has after the cell,
// while one of its kind is open in row B, is taken or asked for; a closer of
// an inner kind in hand is that kind's rule's.
void copyCloser(C& x, Kind kd) {
    for (Kind inner : kKindsInnermostFirst) {
        if (inner == kd) break;
        if (is(x, inner)) return;
    }
    map(x, kd);
    // a closer refused for the key already ({-4 and ")") is its one answer
    if (x.roundClosedNow) return;
    if (!(ac(x, kd, x.k) && !bc(x, kd, x.k) && x.open[kd]) || ownBracketLeftOut(x, kd)) return;
    if (is(x, kd)) put(x, kd, x.k);
    else deny(x, closeMessage(kd));
}

constexpr CloseRule kCloseRules[] = {
    // A signed number copied in its round brackets takes them as row A has them.
    {"S", CloseRule::Signed,
     [](C& x) {
         if (x.v.keys.isLetter(Sym::OpenRound, x.key)) x.key = U'(';
         // in front of the copy while it is still open: a copy closed by a
         // bracket ("[-12]" under "[(-12)]") has no place for it
         const bool closed = bc(x, Round, x.k) || bc(x, Square, x.k) || bc(x, Curly, x.k);
         if (x.key == U'(' && ao(x, Round, x.k) && !closed) x.B.cell(x.k).open[Round].text = "(";
         map(x, Round);
         // only round the whole copy: not after its sign alone, nor after part of its digits
         if (is(x, Round) && ac(x, Round, x.k) && x.open.round &&
             x.B.cell(x.k).number.text == x.A.cell(x.k).number.text)
             put(x, Round, x.k);
     }},
    // After a pair's accepted result.
    // A negative one's own round bracket where row A has none round the cell
    // (cell 1's product -2*3, 2*[-3], or [2+[-3]*4] whose number's own square
    // bracket goes with the pair): ")" and nothing else, before any closer
    // the rules after it would take or ask for.
    {"R29", CloseRule::AfterNegativePair,
     [](C& x) {
         map(x, Round);
         const int k = x.k;
         if (!(bo(x, Round, k) && !bc(x, Round, k) && !ao(x, Round, k) && !ac(x, Round, k) && !x.roundClosedNow))
             return;
         if (is(x, Round)) take(x, Round, k);
         else refuseNow(x, "Close round ");
     }},
    {"R1", CloseRule::AfterPair, [](C& x) { ownCloser(x, Round); }},
    {"R2", CloseRule::AfterPair, [](C& x) { ownCloser(x, Square); }},
    {"R3", CloseRule::AfterPair, [](C& x) { ownCloser(x, Curly); }},
    {"R4", CloseRule::AfterPair, [](C& x) { outerAfterOwn(x, Round, Curly, false); }},
    {"R5", CloseRule::AfterPair, [](C& x) { outerAfterOwn(x, Square, Curly, true); }},
    {"R6", CloseRule::AfterPair, [](C& x) { outerAfterOwn(x, Round, Square, false); }},
    // The second number alone in round brackets.
    {"R7", CloseRule::AfterPair,
     [](C& x) {
         map(x, Round);
         const int k = x.k;
         if (!(!ao(x, Round, k) && roundAlone(x, k + 1) && !bc(x, Round, k) && x.negative)) return;
         if (is(x, Round) && bo(x, Round, k)) take(x, Round, k);
         else if (!x.roundClosedNow && bo(x, Round, k)) refuseNow(x, "Close round ");
     }},
    // A square bracket that closes after the second number, which stands alone
    // in round brackets; its refusal waits where the round bracket is still to
    // be closed by the rules after it.
    {"R8", CloseRule::AfterPair,
     [](C& x) {
         map(x, Square);
         const int k = x.k;
         if (!(!ao(x, Square, k) && !ao(x, Square, k + 1) && ac(x, Square, k + 1) && !bo(x, Square, k + 1) &&
               x.negative))
             return;
         // the round brackets before it closed: the second number's own, or
         // the result's own where row A has none round the cell
         const bool roundsFit = bo(x, Round, k) && bc(x, Round, k) && (roundAlone(x, k + 1) || !ao(x, Round, k));
         const bool roundRoundPair = ao(x, Round, k) && !ac(x, Round, k) && !ao(x, Round, k + 1) &&
                                     ac(x, Round, k + 1);
         const bool bothAlone = roundAlone(x, k) && roundAlone(x, k + 1) && bo(x, Round, k) && !bc(x, Round, k);
         if (is(x, Square) && roundsFit && !x.roundClosedNow) take(x, Square, k);
         else if (!bc(x, Square, k) && !x.roundClosedNow && !roundRoundPair && !bothAlone)
             refuseNow(x, "Close square ");
     }},
    // A square bracket that opens in front of the pair and closes after it,
    // kept by row B round the result, whatever the shape of the pair's
    // numbers ([-1*(2)], [(-1)*2], [-1*2]): once the result's own round
    // bracket, if it has one, is closed, "]" comes next and nothing else.
    // Where row B left the bracket out ({[6*(-2)]+1} gives {-12+1}) there is
    // none to close.
    {"R9", CloseRule::AfterPair,
     [](C& x) {
         map(x, Square);
         const int k = x.k;
         if (!(ao(x, Square, k) && !ao(x, Square, k + 1) && ac(x, Square, k + 1) && !bo(x, Square, k + 1) &&
               x.negative))
             return;
         if (!bo(x, Square, k) || bc(x, Square, k) || x.roundClosedNow || x.key == 0) return;
         if (bo(x, Round, k) && !bc(x, Round, k)) {
             if (!is(x, Round)) refuseNow(x, "Close round ");
             return;
         }
         if (is(x, Square)) take(x, Square, k);
         else refuseNow(x, "Close square ");
     }},
    // A curly bracket that closes after the pair, opened before it: after the
    // result's own round bracket, whatever the second number's shape, "}"
    // once no square bracket is open inside it.
    {"R10", CloseRule::AfterPair,
     [](C& x) {
         map(x, Curly);
         const int k = x.k;
         if (!(!ao(x, Curly, k) && !ao(x, Curly, k + 1) && ac(x, Curly, k + 1) && !bc(x, Curly, k) && x.negative &&
               !x.open.square))
             return;
         const bool ownClosed = bo(x, Round, k) && bc(x, Round, k);
         if (is(x, Curly) && ownClosed && !x.roundClosedNow) take(x, Curly, k);
         else if (!x.roundClosedNow && ownClosed) refuseNow(x, "Close curly ");
     }},
    // Whatever the sign: a bracket row A closes after the pair. Its round one
    // closes only a "(" row B has open.
    {"R11", CloseRule::AfterPair,
     [](C& x) {
         map(x, Round);
         const int k = x.k;
         if (!(ao(x, Round, k) && !ao(x, Round, k + 1) && ac(x, Round, k + 1) && !bc(x, Round, k) && x.open.round &&
               ownRoundOpenInB(x, k)))
             return;
         const bool squareNext = is(x, Round) && bo(x, Round, k) && ac(x, Square, k + 1);
         closerAfterPair(x, Round, false);
         if (squareNext) x.squareCloseNext = true;
     }},
    {"R12", CloseRule::AfterPair,
     [](C& x) {
         map(x, Round);
         const int k = x.k;
         if (!ao(x, Round, k) && !ao(x, Round, k + 1) && ac(x, Round, k + 1) && !bc(x, Round, k) && x.open.round)
             closerAfterPair(x, Round, false);
     }},
    {"R13", CloseRule::AfterPair,
     [](C& x) {
         map(x, Square);
         const int k = x.k;
         if (!(!ao(x, Square, k) && !ao(x, Square, k + 1) && ac(x, Square, k + 1) && !bc(x, Square, k))) return;
         // The result's own round bracket, still open, closes first, whatever
         // the shape of the pair: any other key waits, or the row would keep
         // "(-16]" or "(-16+".
         const bool ownRoundOpen = bo(x, Round, k) && !bc(x, Round, k);
         if (ownRoundOpen && !is(x, Round)) {
             if (!x.roundClosedNow) refuseNow(x, "Close round ");
             return;
         }
         closerAfterPair(x, Square, ownRoundOpen);
     }},
    {"R14", CloseRule::AfterPair,
     [](C& x) {
         map(x, Curly);
         const int k = x.k;
         if (!(!ao(x, Curly, k) && !ao(x, Curly, k + 1) && ac(x, Curly, k + 1) && !bc(x, Curly, k))) return;
         // A square bracket still open in row B, the result's own where the
         // pair's numbers stand alone in square brackets ({5+[17]*[-4]}) or
         // the pair's own that the result kept ({2*[(3)*(1)]} gives {2*[3]}),
         // closes first: the curly key waits for it, and the rules after this
         // one ask for "]". Written after the pair's second column, the curly
         // bracket follows a "]" written there.
         const bool ownSquareOpen = x.open.square;
         // So does the result's own round bracket, still open, whatever the
         // shape of the pair: any other key waits for it.
         const bool ownRoundOpen = bo(x, Round, k) && !bc(x, Round, k);
         if (ownRoundOpen && !is(x, Round)) {
             if (!x.roundClosedNow) refuseNow(x, "Close round ");
             return;
         }
         if (is(x, Curly) && !ownSquareOpen) {
             put(x, Curly, bc(x, Square, k + 1) ? k + 1 : k);
             return;
         }
         // The curly bracket waits: no word for it now, and the rules after
         // this one name the closer inside it. That is no closer taken or
         // refused, so they must not read it as one.
         if (!x.roundClosedNow && (ownRoundOpen || (bo(x, Round, k + 1) && bc(x, Round, k + 1)) || ownSquareOpen)) {
             x.roundClosedNow = true;
             x.innerCloserDue = true;
         }
         if (!x.roundClosedNow) refuseNow(x, "Close curly ");
     }},
    // A negative result: the bracket row B opened in front of it.
    {"R15", CloseRule::AfterNegativePair,
     [](C& x) {
         if (bo(x, Curly, x.k) && !bc(x, Curly, x.k) && curlyAlone(x, x.k) && is(x, Curly)) take(x, Curly, x.k);
     }},
    {"R16", CloseRule::AfterNegativePair,
     [](C& x) {
         if (bo(x, Square, x.k) && !bc(x, Square, x.k) && squareAlone(x, x.k) && is(x, Square))
             take(x, Square, x.k);
     }},
    {"R17", CloseRule::AfterNegativePair,
     [](C& x) {
         if (bo(x, Round, x.k) && !bc(x, Round, x.k) && roundAlone(x, x.k) && is(x, Round)) take(x, Round, x.k);
     }},
    {"R18", CloseRule::AfterNegativePair,
     [](C& x) {
         if (bo(x, Curly, x.k) && ac(x, Curly, x.k + 1) && is(x, Curly)) {
             put(x, Curly, x.k);
             x.skip = 1;
         }
     }},
    // (once written by the rule before, the curly bracket is no longer missing;
    // nor is it while the key just closed or was refused for the result's own
    // round bracket, which comes first: {(-6):6} gives {(-1)})
    {"R19", CloseRule::AfterNegativePair,
     [](C& x) {
         if (bo(x, Curly, x.k) && ac(x, Curly, x.k + 1) && !bc(x, Curly, x.k + 1) && !bc(x, Curly, x.k) &&
             !x.roundClosedNow)
             deny(x, "Close curly ");
     }},
    {"R20", CloseRule::AfterNegativePair, [](C& x) { noPlaceAfter(x, Curly); }},
    {"R21", CloseRule::AfterNegativePair,
     [](C& x) {
         const int k = x.k;
         if (bo(x, Square, k) && ac(x, Square, k + 1) && !ac(x, Round, k + 1) && !ao(x, Round, k + 1) &&
             !ac(x, Round, k) && !ao(x, Round, k) && is(x, Square)) {
             put(x, Square, k);
             x.skip = 1;
         }
     }},
    {"R22", CloseRule::AfterNegativePair,
     [](C& x) {
         const int k = x.k;
         if (bo(x, Square, k) && ac(x, Square, k + 1) && !ac(x, Round, k + 1) && !ao(x, Round, k + 1) &&
             !ac(x, Round, k) && !ao(x, Round, k) && !bc(x, Square, k + 1) && !bc(x, Square, k))
             deny(x, "Close square ");
     }},
    {"R23", CloseRule::AfterNegativePair, [](C& x) { noPlaceAfter(x, Square); }},
    {"R24", CloseRule::AfterNegativePair,
     [](C& x) {
         if (bo(x, Round, x.k) && !bc(x, Round, x.k) && curlyAlone(x, x.k + 1) && !roundGroupGoesOnAt(x, x.k) &&
             is(x, Round))
             take(x, Round, x.k);
     }},
    {"R25", CloseRule::AfterNegativePair,
     [](C& x) {
         if (!(bo(x, Round, x.k) && !bc(x, Round, x.k) && squareAlone(x, x.k + 1) && !roundGroupGoesOnAt(x, x.k)))
             return;
         if (is(x, Round)) take(x, Round, x.k);
         else deny(x, "Close round ");
     }},
    {"R26", CloseRule::AfterNegativePair,
     [](C& x) {
         if (bo(x, Round, x.k) && ac(x, Round, x.k + 1) && is(x, Round)) {
             take(x, Round, x.k);
             x.skip = 1;
         }
     }},
    {"R27", CloseRule::AfterNegativePair,
     [](C& x) {
         if (bo(x, Round, x.k) && ac(x, Round, x.k + 1) && !bc(x, Round, x.k + 1) && !bc(x, Round, x.k) &&
             !x.roundClosedNow)
             deny(x, "Close round ");
     }},
    {"R28", CloseRule::AfterNegativePair, [](C& x) { noPlaceAfter(x, Round); }},
    // A result that is not negative, in two brackets round the pair: the outer
    // one is written after the pair's second column; another key is refused,
    // as everywhere, and leaves no trace. Where the pair's numbers stand alone
    // in their round brackets ({[(6):(2)]}), the square bracket stays round
    // the result ({[3]}): it is closed first, so its "]" is no error and the
    // curly key waits for it.
    {"N1", CloseRule::AfterPositivePair,
     [](C& x) {
         map(x, Curly);
         map(x, Square);
         const int k = x.k;
         if (!(ao(x, Curly, k) && ao(x, Square, k) && ac(x, Curly, k + 1) && ac(x, Square, k + 1))) return;
         if (bc(x, Curly, k) || bc(x, Curly, k + 1)) return;  // written already
         if (answered(x)) return;
         if (bo(x, Square, k) && !bc(x, Square, k) && !bc(x, Square, k + 1)) {
             if (is(x, Square)) put(x, Square, k + 1);
             else deny(x, "Close square ");
             return;
         }
         if (is(x, Curly)) put(x, Curly, k + 1);
         else deny(x, "Close curly ");
     }},
    {"N2", CloseRule::AfterPositivePair,
     [](C& x) {
         map(x, Square);
         const int k = x.k;
         if (!(ao(x, Square, k) && ao(x, Round, k) && ac(x, Round, k + 1) && ac(x, Square, k + 1))) return;
         if (bc(x, Square, k) || bc(x, Square, k + 1)) return;  // written already
         if (answered(x)) return;
         if (is(x, Square)) put(x, Square, k + 1);
         else deny(x, "Close square ");
     }},
    // A result that is not negative, under a pair whose first number opens a
    // square or curly bracket that closes after its second ({(9)*(1)} gives
    // {9}, {(2*3)} gives {6}): the bracket row B kept in front of the result
    // is closed after it, once the brackets inside it are; another key is
    // refused, as the row could not be completed without it.
    {"N3", CloseRule::AfterPositivePair,
     [](C& x) {
         const int k = x.k;
         for (Kind kd : {Square, Curly}) {
             map(x, kd);
             if (!(ao(x, kd, k) && !ac(x, kd, k) && ac(x, kd, k + 1) && !ao(x, kd, k + 1) && bo(x, kd, k) &&
                   !bc(x, kd, k) && !bc(x, kd, k + 1)))
                 continue;
             const bool innerOpen = kd == Curly && bo(x, Square, k) && !bc(x, Square, k);
             if (innerOpen || answered(x) || (x.roundClosedNow && !x.innerCloserDue)) return;
             if (is(x, kd)) take(x, kd, k);
             else refuseNow(x, closeMessage(kd));
             return;
         }
     }},
    // After a complete copy, innermost first, each missing closer named: only
    // of a bracket row B has open (a lone number's bracket the opening rules
    // refused in front of the copy has no closer to wait for).
    {"C1", CloseRule::AfterCopy, [](C& x) { copyCloser(x, Round); }},
    {"C2", CloseRule::AfterCopy, [](C& x) { copyCloser(x, Square); }},
    {"C3", CloseRule::AfterCopy, [](C& x) { copyCloser(x, Curly); }},
    // After a run's accepted sum: a negative one closes its own round bracket;
    // the brackets row A closes after the run's last column are checked there.
    {"B1", CloseRule::AfterRun,
     [](C& x) {
         map(x, Round);
         const std::string& t = x.B.cell(x.k).number.text;
         if (is(x, Round) && !t.empty() && t[0] == '-' && x.negative && x.open.round) {
             put(x, Round, x.k);
             x.skip = 4;
         }
     }},
    {"B2", CloseRule::AfterRun,
     [](C& x) {
         if (!bc(x, Round, x.k) && x.negative && x.open.round) deny(x, "Close round ");
     }},
    {"B3", CloseRule::AfterRun,
     [](C& x) {
         map(x, Square);
         if (bc(x, Square, x.k) || bc(x, Round, x.k) || !x.negative || !x.open.square || is(x, Square) || x.key == 0)
             return;
         x.closingChecked = true;
         if (checkClosingBracket(x.host, x.v, x.B, x.A, x.k, false, is(x, Curly))) x.key = 0;
     }},
    {"B4", CloseRule::AfterRun,
     [](C& x) {
         map(x, Curly);
         if (bc(x, Curly, x.k) || bc(x, Square, x.k) || bc(x, Round, x.k) || !x.negative || !x.open.curly ||
             is(x, Curly) || x.key == 0 || bo(x, Square, x.k))
             return;
         x.closingChecked = true;
         if (checkClosingBracket(x.host, x.v, x.B, x.A, x.k, is(x, Square), false)) x.key = 0;
     }},
    // Only the key just typed counts as the bracket to write.
    {"B5", CloseRule::AfterRun,
     [](C& x) {
         if (is(x, Round) || x.open.round || !(x.open.curly || x.open.square)) return;
         map(x, Square);
         map(x, Curly);
         if (!x.closingChecked) checkClosingBracket(x.host, x.v, x.B, x.A, x.k, is(x, Square), is(x, Curly));
         if (x.v.closingBracketMissing) x.key = 0;
     }},
};

bool groupApplies(const CloseRule& r, const C& x) {
    const Cell& above = x.A.cell(x.k);
    const Cell& cell = x.B.cell(x.k);
    const bool typed = !cell.number.empty() && x.key != kBackspace;
    const Colour colour = above.number.colour;
    switch (r.group) {
        case CloseRule::Signed: {
            const std::string& t = above.number.text;
            const bool opens = above.opens(Curly) || above.opens(Square) || above.opens(Round);
            const bool closes = above.closes(Curly) || above.closes(Square) || above.closes(Round);
            return colour == Colour::Teal && opens && closes && !t.empty() && (t[0] == '-' || t[0] == '+');
        }
        case CloseRule::AfterPair:
            return typed && colour == Colour::Red && x.open.any() && x.accepted;
        case CloseRule::AfterNegativePair:
            return typed && colour == Colour::Red && x.open.any() && x.accepted && x.negative;
        // A complaint while the number is still typed would answer a right digit.
        case CloseRule::AfterPositivePair:
            return typed && colour == Colour::Red && x.open.any() && x.accepted && !x.negative;
        case CloseRule::AfterCopy:
            return typed && colour == Colour::Teal && x.open.any() && cell.number.text == above.number.text;
        case CloseRule::AfterRun: return typed && colour == Colour::Blue && x.accepted;
    }
    return false;
}

}  // namespace

std::span<const CloseRule> closeRules() { return kCloseRules; }

void applyCloseRules(CloseCtx& x) {
    for (const CloseRule& r : kCloseRules) {
        if (x.skip > 0) {
            --x.skip;
            continue;
        }
        if (groupApplies(r, x)) r.apply(x);
    }
}

}  // namespace nb::alg::sgn
