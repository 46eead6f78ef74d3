// The bracket rules of the step checker: the opening brackets typed in front
// of a number, by the decision table, and the closing ones due after it.
#include <algorithm>
#include <span>

#include "algebra/common/BracketPairs.h"
#include "algebra/common/steps/StepCheckerRules.h"

namespace nb::alg {

namespace {

Sym openSym(Kind k) { return k == Curly ? Sym::OpenCurly : k == Square ? Sym::OpenSquare : Sym::OpenRound; }
Sym closeSym(Kind k) { return k == Curly ? Sym::CloseCurly : k == Square ? Sym::CloseSquare : Sym::CloseRound; }
std::string closeMessage(Kind k) {
    return k == Curly ? "Close curly " : k == Square ? "Close square " : "Close round ";
}
std::uint8_t openingState(const Cell& c) {
    std::uint8_t s = 0;
    for (Kind k : {Curly, Square, Round})
        if (c.opens(k)) s |= bitOf(k);
    return s;
}

}  // namespace

void StepChecker::openingBrackets(KeyCtx& c) {
    const CaseSituation st = caseSituation(c.W, c.m.k, !c.hasNumber(), v_.redPairMarked);
    applyBracketCases(family_.cases(), c.m, st, c.cell(), c.key, host_, v_);
}

CaseSituation caseSituation(const Row& W, int k, bool cellEmpty, bool redPairMarked) {
    const Cell& above = W.cell(k);
    CaseSituation st;
    st.cellEmpty = cellEmpty;
    st.redPairMarked = redPairMarked;
    st.cellAbove = above.number.colour;
    st.opAbove = above.op.colour;
    st.above = openingState(above);
    const Kind innermost = (st.above & kRoundBit) ? Round : (st.above & kSquareBit) ? Square : Curly;
    // A "(" that does not close round the number itself holds more of the row.
    st.roundGroupAbove = above.opens(Round) && !above.closes(Round);
    if (W.has(k + 1)) {
        const Cell& next = W.cell(k + 1);
        // A copy's bracket that closes round its own number holds that one
        // column, not two, whatever the next cell closes ({(6)*[(3)+5]}).
        const bool ownColumnOnly = above.closes(innermost) && copiedAt(W, k);
        st.innermostClosesNext = st.above != 0 && !ownColumnOnly && next.closes(innermost);
        st.roundClosesNext = next.closes(Round);
    }
    return st;
}

void applyBracketCases(std::span<const BracketCase> cases, const Member& m, const CaseSituation& st, Cell& cell,
                       char32_t& key, StepHost& host, StepValues& v) {
    // A key is answered once: when two cases apply (a cell with no opener
    // above, in a bracket that closes after the next column) the second one
    // does not refuse the key again.
    bool refused = false;
    for (const BracketCase& family : cases)
        if (const BracketCase* bc = m.applying(family, st))
            refused = applyBracketCase(*bc, st, cell, key, host, v, refused);
}

bool applyBracketCase(const BracketCase& bc, const CaseSituation& st, Cell& cell, char32_t& key, StepHost& host,
                      StepValues& v, bool refused) {
    for (Kind kind : {Curly, Square, Round}) {
        if (!v.keys.means(openSym(kind), key)) continue;
        const Act act = bc.keys[kind].at(st.cellAbove, st.opAbove);
        const char bracket = openChar(kind);
        if (act == Act::Copy) {
            cell.open[kind].text = std::string(1, bracket);
            key = 0;
        } else if ((act == Act::Refuse || act == Act::RefuseDrop) && !refused) {
            refuseKey(host, v, std::string(withoutMessage(kind)), ErrorKind::Brackets);
            refused = true;
            if (act == Act::RefuseDrop) key = 0;
        }
    }
    if (bc.signsAsDigits) {
        if (v.keys.means(Sym::Minus, key)) key = U'-';
        if (v.keys.means(Sym::Plus, key)) key = U'+';
    }
    if (isDigit(key) || (bc.signsAsDigits && (key == U'-' || key == U'+'))) {
        const Digit d = bc.digit.at(st.cellAbove, st.opAbove)[openingState(cell)];
        if (d == Digit::Accept) return refused;
        if (d != Digit::Silent) refuseKey(host, v, std::string(digitMessage(d)), ErrorKind::Brackets);
        key = 0;
    }
    return refused;
}

// The closing brackets due after the number: those that close, in the row
// above, right after the pair worked here, or right after the copied number.
// The innermost bracket row B holds open first (round, then square, then
// curly where the brackets nest so), and only the very bracket row A closes
// there (closerFits). A bracket that held exactly the pair
// goes with it, unless the step keeps it in front of the result ([(2*3)] gives
// [6]): then it must be closed after the result too, also when it held the
// pair's first number alone ((15):3 gives (5)). A bracket round one number
// alone is closed only where the step kept it: 3*(1) gives 3, and a copy of
// (7) without its "(" takes no ")".
void StepChecker::closingBrackets(KeyCtx& c, bool afterPair) {
    if (afterPair && !c.nextAbove()) return;
    const int last = afterPair ? c.m.k + 1 : c.m.k;
    for (Kind kind : closingOrder(c.X)) {
        const bool due = closingDue(c.above(), afterPair ? c.nextAbove() : nullptr, c.cell(), kind) &&
                         c.cell().close[kind].empty();
        if (!due) continue;
        const bool pressed = v_.keys.means(closeSym(kind), c.key);
        // Its key while a narrower bracket is open inside it is not its
        // bracket's: the next one due asks for itself, or with none the key
        // is dropped.
        if (pressed && !closerFits(c.W, c.X, kind, c.m.k, last)) continue;
        if (pressed) {
            // The brackets due after it are typed with the next keys: ")" where
            // ")" and "}" are due is right, and "}" is not asked for yet.
            c.key = static_cast<char32_t>(closeChar(kind));
            c.cell().close[kind].text = std::string(1, closeChar(kind));
            return;
        } else {
            refuse(closeMessage(kind), ErrorKind::Brackets);
            c.key = 0;
        }
    }
}

void StepChecker::closingAfterPair(KeyCtx& c) {
    if (c.hasNumber() && workedPairAt(c.W, c.m.k) && !c.backspace() && v_.openIn(c.m.row).any() &&
        v_.resultAccepted)
        closingBrackets(c, /*afterPair=*/true);
}

void StepChecker::closingAfterCopy(KeyCtx& c) {
    if (c.hasNumber() && copiedAt(c.W, c.m.k) && !c.backspace() && v_.openIn(c.m.row).any() &&
        c.cell().number.text == c.above().number.text)
        closingBrackets(c, /*afterPair=*/false);
}

// After the sum of a run, the square and curly brackets that the row above
// closes where the run ends must be typed; the key pressed is the only one that
// counts, so a bracket pressed once never fills a later one by itself.
void StepChecker::closingAfterRun(KeyCtx& c) {
    if (!c.hasNumber() || c.above().number.colour != Colour::Blue || copiedAt(c.W, c.m.k) || c.backspace() ||
        !v_.resultAccepted || !v_.openIn(c.m.row).any())
        return;
    const bool square = v_.keys.means(Sym::CloseSquare, c.key);
    const bool curly = v_.keys.means(Sym::CloseCurly, c.key);
    if (alg::checkClosingBracket(host_, v_, c.X, c.W, c.m.k, square, curly)) c.key = 0;
}

// A closer of the row above within the run is due where the bracket it
// closes opened before the run, or where the step kept the run's own opener
// in front of the sum ([-7], [7] from [(3)+4]). A group the run works whole
// takes both its brackets with it: in [2+[3+4]-1] the inner "]" ends the run,
// and the "]" still open in [2+7 is the outer group's, due only where it ends.
bool runCloserDue(const Row& X, const Row& W, int from, int end, Kind kind, OpenFlags open) {
    const Cell& closer = X.cell(std::min(end, X.width()));
    if (!open[kind] || !closer.close[kind].empty()) return false;
    int unmatched = 0;  // closers in the run whose opener stands before it
    bool closes = false;
    for (int j = from; j <= end && W.has(j); ++j) {
        if (W.cell(j).opens(kind)) --unmatched;
        if (W.cell(j).closes(kind)) {
            ++unmatched;
            closes = true;
        }
    }
    if (unmatched > 0) return true;
    return closes && X.has(from) && X.cell(from).opens(kind);
}

bool checkClosingBracket(StepHost& host, StepValues& v, Row& X, const Row& W, int from, bool squarePressed,
                         bool curlyPressed) {
    v.closingBracketMissing = false;
    const int col = v.sourceColumn;
    if (col < 2 || col > W.width()) return false;
    // A run that ends beyond the row's last column has its brackets after the last cell.
    Cell& closer = X.cell(std::min(col, X.width()));
    const OpenFlags open = v.openIn(X.letter);
    auto due = [&](Kind kind) { return runCloserDue(X, W, from, col, kind, open); };
    // Innermost first: the "]" just written comes before the "}" of the same
    // column, which is typed with the next key, so it is not an error yet. A
    // "}" typed while the "]" is still due is answered by that refusal alone
    // and not written; a closer that does not close the innermost bracket
    // open (closerFits) is never written.
    bool written = false;
    for (Kind kind : closingOrder(X)) {
        if (kind == Round || !due(kind)) continue;
        if (kind == Square ? squarePressed : curlyPressed) {
            if (!v.closingBracketMissing && !written && closerFits(W, X, kind, from, col)) {
                closer.close[kind].text = std::string(1, closeChar(kind));
                written = true;
            }
        } else if (!written) {
            refuseKey(host, v, kind == Square ? "Close square " : "Close curly ", ErrorKind::Brackets);
            v.closingBracketMissing = true;
        }
    }
    return v.closingBracketMissing;
}

// Cell 1 writes a closing bracket only where it belongs: a bracket open in
// the row that the row above closes within the columns the accepted number
// stands for (up to its source column), as [6] from [(2*3)], {15} from
// {[20-5]} or (7) copied; the innermost of them first, as after any other
// cell: a closing key while it is due is refused by its name ("]" after
// [(6, which must read [(6)]). Where none is due a closing key is dropped
// without a word, so (2*3+1)*2 can no longer be stepped to (6)+1*2.
void StepChecker::closingOfFirstCell(KeyCtx& c) {
    if (!c.hasNumber() || !v_.resultAccepted) return;
    const OpenFlags open = v_.openIn(c.m.row);
    auto closesWithinNumber = [&](Kind kind) {
        for (int j = 1; j <= v_.sourceColumn && c.W.has(j); ++j)
            if (c.W.cell(j).closes(kind)) return true;
        return false;
    };
    const bool closer = v_.keys.means(Sym::CloseRound, c.key) || v_.keys.means(Sym::CloseSquare, c.key) ||
                        v_.keys.means(Sym::CloseCurly, c.key);
    for (Kind kind : closingOrder(c.X)) {
        if (!open[kind] || !closesWithinNumber(kind)) continue;
        if (!closer) break;
        const bool pressed = v_.keys.means(closeSym(kind), c.key);
        if (pressed && !closerFits(c.W, c.X, kind, 1, v_.sourceColumn)) continue;
        if (pressed) {
            c.key = static_cast<char32_t>(closeChar(kind));
            c.cell().close[kind].text = std::string(1, closeChar(kind));
        } else {
            refuse(closeMessage(kind), ErrorKind::Brackets);
            c.key = 0;
        }
        return;
    }
    // An operator or "=" while such a bracket is still to be closed would
    // leave a row no "=" can take ({9+7= from {[9]-0}+7=): the bracket is asked for.
    const bool opOrEquals = v_.keys.means(Sym::Plus, c.key) || v_.keys.means(Sym::Minus, c.key) ||
                            v_.keys.means(Sym::Times, c.key) || v_.keys.means(Sym::Divide, c.key) ||
                            v_.keys.means(Sym::Equals, c.key) || c.key == U'/';
    if (!opOrEquals) return;
    for (Kind kind : closingOrder(c.X))
        if (open[kind] && closesWithinNumber(kind) && !c.cell().closes(kind)) {
            refuse(closeMessage(kind), ErrorKind::Brackets);
            c.key = 0;
            return;
        }
}

}  // namespace nb::alg
