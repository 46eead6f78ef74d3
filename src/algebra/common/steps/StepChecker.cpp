#include "algebra/common/steps/StepChecker.h"

#include <algorithm>
#include <span>

#include "algebra/common/StepGuard.h"
#include "algebra/common/ValueCheck.h"

namespace nb::alg {

namespace {

constexpr char32_t kBackspace = 8;
constexpr int kVkBack = 0x08, kVkEnd = 0x23;

bool isDigit(char32_t k) { return k >= U'0' && k <= U'9'; }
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

bool redPairAt(const Row& W, int j) {
    const Label& op = W.cell(j).op;
    return op.colour == Colour::Red && (op.holds('*') || op.holds(':'));
}
// A bracket of this kind opens in front of the number and closes right after it.
bool aloneIn(const Cell& c, Kind k) { return c.opens(k) && c.closes(k); }
bool aloneInABracket(const Cell& c) { return aloneIn(c, Curly) || aloneIn(c, Square) || aloneIn(c, Round); }

}  // namespace

// The marker colours every pair of a chain red (2*3*4: both pairs). Only the
// first pair of a chain is worked in a step: the next one needs its result as
// its left number (6:3*2 is 2*2, not 6:6), so a pair whose left number is the
// right number of the pair before it waits for a later step.
bool workedPairAt(const Row& W, int j) { return redPairAt(W, j) && !(j > 1 && redPairAt(W, j - 1)); }

namespace {
bool blueSumAt(const Row& W, int k) {
    const Cell& start = W.cell(k);
    return start.number.colour == Colour::Blue && (start.op.holds('+') || start.op.holds('-')) && !copiedAt(W, k);
}

}  // namespace

bool laterInARun(const Row& W, int k) {
    for (int j = 1; j < k; ++j) {
        if (!blueSumAt(W, j)) continue;
        const auto end = runEnd(W, j);
        if (end && *end >= k) return true;
        if (end) j = *end;
    }
    return false;
}

// The number of column k goes into the step unchanged: a teal number, a red
// number of a chain that belongs to no pair worked in this step, or a number
// alone in its bracket that the marker coloured blue on its own, with its
// operator not blue ((7)+2*3): a run of one number is its copy. The last
// number of a longer run may stand alone in its bracket too (the (0) of
// [11+5-(0)]:16): it is summed, not copied.
bool copiedAt(const Row& W, int k) {
    const Cell& cell = W.cell(k);
    const Colour c = cell.number.colour;
    if (c == Colour::Teal) return true;
    if (c == Colour::Blue) return cell.op.colour != Colour::Blue && aloneInABracket(cell) && !laterInARun(W, k);
    return c == Colour::Red && !workedPairAt(W, k) && !(k > 1 && workedPairAt(W, k - 1));
}

// A later number of a run is no start of its own, even where a "+" follows
// it (the 152 of [(-8)+152]+15): its column is left empty by the step.
bool runStartsAt(const Row& W, int k) { return blueSumAt(W, k) && !laterInARun(W, k); }

// The run that starts in column k ends where the innermost bracket opening in
// front of the column closes, or, with no round bracket in front of it, at "=".
// A bracket round the first number alone bounds nothing: (7)+2+3 is one run.
std::optional<int> runEnd(const Row& W, int k) {
    const Cell& start = W.cell(k);
    auto bounds = [&](Kind kind) { return start.opens(kind) && !start.closes(kind); };
    for (int j = k + 1; j <= W.width(); ++j) {
        const Cell& end = W.cell(j);
        // ... nor does one round a later number alone ((1+(-2)+3) ends at 3).
        auto closes = [&](Kind kind) { return bounds(kind) && end.closes(kind) && !end.opens(kind); };
        if (closes(Curly) || closes(Square) || closes(Round) || (!bounds(Round) && end.op.holds('=')))
            return j;
    }
    return std::nullopt;
}

bool closingDue(const Cell& above, const Cell* next, const Cell& typed, Kind kind) {
    const bool kept = typed.opens(kind);
    if (!next) return above.closes(kind) && (!above.opens(kind) || kept);
    const bool closesAfterPair = next->closes(kind) && !next->opens(kind);
    return (closesAfterPair && (above.open[kind].empty() || kept)) || (kept && above.closes(kind));
}

// Everything one keystroke's rules look at.
struct StepChecker::KeyCtx {
    Member m;
    Row& X;        // the step row typed in
    const Row& W;  // the row above, its brackets as the step reads them
    char32_t& key;
    bool erasing = false;  // the program's Backspace erasing a refused character

    Cell& cell() { return X.cell(m.k); }
    const Cell& above() const { return W.cell(m.k); }
    // The cell of the row above after this column, when the row above has one.
    const Cell* nextAbove() const { return W.has(m.k + 1) ? &W.cell(m.k + 1) : nullptr; }
    bool hasNumber() { return !cell().number.text.empty(); }
    bool backspace() const { return key == kBackspace; }
};

// ---------------------------------------------------------------- key handler

void StepChecker::keyPress(char row, int k, char32_t& key) {
    if (keyPastTheRow(host_, v_, t_.row(static_cast<char>(row - 1)), k, key)) return;
    // A bracket round a single number inside a group of its kind is read as
    // the marker reads it: as none, the number one of the group's. A row without such a bracket is read as
    // it stands, not copied for each key.
    const Row& rowAbove = t_.row(static_cast<char>(row - 1));
    std::optional<Row> stripped;
    if (hasEnclosedSingles(rowAbove)) stripped = withoutEnclosedSingles(rowAbove);
    KeyCtx c{family_.member(row, k), t_.row(row), stripped ? *stripped : rowAbove, key};
    c.erasing = erasingBackspace(v_, key);
    if (v_.judged.staleFor(row, k, c.cell().number.text)) judgeAgain(c.m);
    v_.keyRefused = false;

    // Every rule in the order it runs, with the shapes of cell it runs in.
    constexpr unsigned First = 1u << static_cast<int>(Shape::First), Full = 1u << static_cast<int>(Shape::Full),
                       Last = 1u << static_cast<int>(Shape::Last),
                       ShortLast = 1u << static_cast<int>(Shape::ShortLast),
                       Single = 1u << static_cast<int>(Shape::Single);
    constexpr unsigned All = First | Full | Last | ShortLast | Single, Later = Full | Last | ShortLast;
    struct Step {
        Rule rule;
        unsigned shapes;
    };
    static constexpr Step kRules[] = {
        {&StepChecker::sourceColumnOfCopy, All},
        {&StepChecker::openingBrackets, First | Full | Last},
        {&StepChecker::closingAfterPair, Later},
        {&StepChecker::closingAfterCopy, Later},
        {&StepChecker::closingAfterRun, Later},
        {&StepChecker::closingOfFirstCell, First},
        {&StepChecker::operatorRule, First | Full},
        {&StepChecker::equalsRule, Later},
        {&StepChecker::endOfExpression, First | Single},
        {&StepChecker::spaceRule, First | Full},
        {&StepChecker::keyFilter, All},
        {&StepChecker::backspaceCleanUp, First | Later},
        {&StepChecker::bracketState, All},
    };
    const unsigned shape = 1u << static_cast<int>(c.m.shape);
    for (const Step& r : kRules)
        if (r.shapes & shape) (this->*r.rule)(c);
}

// A key typed into the empty cell under a number to copy starts the copy:
// the source column is this cell's now, even when the key is refused.
void StepChecker::sourceColumnOfCopy(KeyCtx& c) {
    // Backspace in an empty cell takes back what stands before it: the column
    // whose operator it takes stays the source.
    if (c.hasNumber() || c.backspace() || !copiedAt(c.W, c.m.k)) return;
    v_.sourceColumn = c.m.k;
    v_.judged.judged(c.m.row, c.m.k);
}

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
// Round first, then square, then curly. A bracket that held exactly the pair
// goes with it, unless the step keeps it in front of the result ([(2*3)] gives
// [6]): then it must be closed after the result too, also when it held the
// pair's first number alone ((15):3 gives (5)). A bracket round one number
// alone is closed only where the step kept it: 3*(1) gives 3, and a copy of
// (7) without its "(" takes no ")".
void StepChecker::closingBrackets(KeyCtx& c, bool afterPair) {
    if (!(afterPair ? c.nextAbove() : &c.above())) return;
    for (Kind kind : kKindsInnermostFirst) {
        const bool due = closingDue(c.above(), afterPair ? c.nextAbove() : nullptr, c.cell(), kind) &&
                         c.cell().close[kind].empty();
        if (!due) continue;
        if (v_.keys.means(closeSym(kind), c.key)) {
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

bool runCloserDue(const Row& X, const Row& W, int from, int end, Kind kind, OpenFlags open) {
    const Cell& closer = X.cell(std::min(end, X.width()));
    if (!open[kind] || !closer.close[kind].empty()) return false;
    if (W.cell(end).closes(kind)) return true;
    if (!X.has(from) || !X.cell(from).opens(kind)) return false;
    for (int j = from; j < end; ++j)
        if (W.cell(j).closes(kind)) return true;
    return false;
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
    bool squareWritten = false;
    if (due(Square)) {
        if (squarePressed) {
            closer.close[Square].text = "]";
            squareWritten = true;
        } else {
            refuseKey(host, v, "Close square ", ErrorKind::Brackets);
            v.closingBracketMissing = true;
        }
    }
    // A "]" just written comes before the "}" of the same column: that one is
    // typed with the next key, so it is not an error yet. A "}" typed while
    // the "]" is still due is answered by that refusal alone and not written.
    if (due(Curly)) {
        if (curlyPressed) {
            if (!v.closingBracketMissing) closer.close[Curly].text = "}";
        } else if (!squareWritten) {
            refuseKey(host, v, "Close curly ", ErrorKind::Brackets);
            v.closingBracketMissing = true;
        }
    }
    return v.closingBracketMissing;
}

// Cell 1 refuses no closing bracket, and writes one only where it belongs: a
// bracket open in the row that the row above closes within the columns the
// accepted number stands for (up to its source column), as [6] from [(2*3)],
// {15} from {[20-5]} or (7) copied. Any other closing key is dropped without a
// word, so (2*3+1)*2 can no longer be stepped to (6)+1*2.
void StepChecker::closingOfFirstCell(KeyCtx& c) {
    if (!c.hasNumber() || !v_.resultAccepted) return;
    const OpenFlags open = v_.openIn(c.m.row);
    auto closesWithinNumber = [&](Kind kind) {
        for (int j = 1; j <= v_.sourceColumn && c.W.has(j); ++j)
            if (c.W.cell(j).closes(kind)) return true;
        return false;
    };
    for (Kind kind : kKindsInnermostFirst) {
        if (!open[kind] || !closesWithinNumber(kind) || !v_.keys.means(closeSym(kind), c.key)) continue;
        c.key = static_cast<char32_t>(closeChar(kind));
        c.cell().close[kind].text = std::string(1, closeChar(kind));
        return;
    }
    // An operator or "=" while such a bracket is still to be closed would
    // leave a row no "=" can take ({9+7= from {[9]-0}+7=): the bracket is asked for.
    const bool opOrEquals = v_.keys.means(Sym::Plus, c.key) || v_.keys.means(Sym::Minus, c.key) ||
                            v_.keys.means(Sym::Times, c.key) || v_.keys.means(Sym::Divide, c.key) ||
                            v_.keys.means(Sym::Equals, c.key) || c.key == U'/';
    if (!opOrEquals) return;
    for (Kind kind : kKindsInnermostFirst)
        if (open[kind] && closesWithinNumber(kind) && !c.cell().closes(kind)) {
            refuse(closeMessage(kind), ErrorKind::Brackets);
            c.key = 0;
            return;
        }
}

// The operator goes after the source column, which after a pair or a run is
// further right than the cell, so that the step keeps the columns of the row above.
void StepChecker::operatorRule(KeyCtx& c) {
    if (typeOperator(host_, v_, c.X, c.W, c.m.opFrom, c.m.opTo, c.key, c.hasNumber())) writeRowToWorksheet(c.m.row);
}

bool typeOperator(StepHost& host, StepValues& v, Row& X, const Row& W, int opFrom, int opTo, char32_t& key,
                  bool hasNumber) {
    if (v.keys.means(Sym::Divide, key)) key = U':';
    if (v.keys.means(Sym::Times, key)) key = U'*';
    if (v.keys.means(Sym::Minus, key)) key = U'-';
    if (v.keys.means(Sym::Plus, key)) key = U'+';
    if (key == U'/') key = U':';
    const bool op = key == U'+' || key == U'-' || key == U'*' || key == U':';
    if (!op || !hasNumber || !v.resultAccepted) return false;
    const int col = v.sourceColumn;
    if (col >= opFrom && col <= opTo) {
        Label& label = X.cell(col).op;
        label.text = std::string(1, static_cast<char>(key));
        if (label.text == W.cell(col).op.text) {
            host.focusCell(X.letter, std::min(col + 1, X.width()));
        } else {
            v.feedbackKey = "Non ";
            host.sayFeedback(v.feedbackKey);
            label.text.clear();
            host.countError(ErrorKind::Sign);
        }
    }
    return true;
}

// "=" closes the step when the number is accepted, no bracket is open in the
// row, and the row above ends with "=" right after the source column. After a
// number, any other "=" is refused; in an empty cell it does nothing.
void StepChecker::equalsRule(KeyCtx& c) {
    if (v_.keys.means(Sym::Equals, c.key)) c.key = U'=';
    if (c.key != U'=' || !c.hasNumber()) return;
    if (v_.openIn(c.m.row).any() || !v_.resultAccepted || !operatorsStandBetween(t_.row(c.m.row), c.m.k))
        refuseEquals(host_, v_, t_.row(c.m.above), rowToString(t_.row(c.m.row)));
    else if (takeStepWithEquals(host_, v_, t_.row(c.m.row), t_.row(c.m.above)))
        completeRow(c.m);
    else
        refuseEquals(host_, v_, t_.row(c.m.above), rowToString(t_.row(c.m.row)));
}

bool StepChecker::copyEqualsFromAbove(const Member& m) {
    return alg::copyEqualsFromAbove(v_, t_.row(m.row), t_.row(m.above));
}

bool copyEqualsFromAbove(StepValues& v, Row& X, const Row& W) {
    const int col = v.sourceColumn;
    v.rowComplete = false;
    if (col < 1 || col > W.width() || !W.cell(col).op.holds('=')) return false;
    if (col < W.width() && W.cell(col + 1).visible) return false;
    X.cell(std::min(col, X.width())).op.text = "=";
    v.rowComplete = true;
    return true;
}

// The finished step becomes the compact current expression, coloured for the
// next step, and the pupil goes on in the next row.
void StepChecker::completeRow(const Member& m) {
    Row& X = t_.row(m.row);
    host_.pause();
    writeRowToWorksheet(m.row);
    if (host_.relayStep(m.row)) return;
    host_.pause();
    loadRowFromWorksheet(m.row);
    host_.pause();
    v_.feedbackKey.clear();
    v_.redPairMarked = markNextOperation(X).redPairMarked;
    host_.pause();
    v_.relaying = false;
    host_.pause();
    host_.pause();
    hideEmptyCells(X);
    host_.pause();
    host_.focusCell(static_cast<char>(m.row + 1), 1);
}

// "=" in cell 1 ends the whole expression when the row above was one last
// operation whose result the cell now holds; after any other number it is refused.
void StepChecker::endOfExpression(KeyCtx& c) {
    if (v_.keys.means(Sym::Equals, c.key)) c.key = U'=';
    if (c.key != U'=' || !c.hasNumber()) return;
    if (v_.openIn(c.m.row).any() || !v_.resultAccepted)
        refuseEquals(host_, v_, t_.row(c.m.above), rowToString(t_.row(c.m.row)));
    else
        endExpression(host_, v_, c.m.row, c.W, c.cell().number.text);
}

bool endExpression(StepHost& host, StepValues& v, char row, const Row& W, const std::string& result) {
    bool lastCellBlue = false;
    int lastVisible = 1;
    for (int j = 2; j <= W.width(); ++j)
        if (W.cell(j).visible) lastCellBlue = W.cell(j).number.colour == Colour::Blue, lastVisible = j;
    const Colour first = W.cell(1).number.colour;
    const bool onePair = first == Colour::Red && !(W.has(3) && W.cell(3).visible);
    // A number the marker coloured blue alone in its bracket is copied, not
    // summed: (3)*(2+4) is not over once 3 is typed. Nor is a run that a
    // bracket closes before the last number, though that number is blue too
    // (the 5 of (0-0)*(5), its bracket to drop): 0 is that row's value, yet
    // a step short.
    const std::optional<int> runTo = runEnd(W, 1);
    const bool oneRun = first == Colour::Blue && !copiedAt(W, 1) && lastCellBlue && (!runTo || *runTo >= lastVisible);
    if (!onePair && !oneRun) {
        refuseEquals(host, v, W, result);
        return false;
    }
    // The result must be the value of the row it ends.
    if (!guardVerdict(host, v, judgeResult<WholeArithmetic>(rowToString(W), result))) return false;

    v.rowTextOf(row) = result;
    host.setWorksheetLine(host.stepLineOf(row), result);
    host.addExpressionToRunningTotal();
    v.feedbackKey = "Resultats ";
    host.sayFeedback(v.feedbackKey);
    if (!result.empty() && result[0] == '-') {
        v.feedbackKey = "moins ";
        host.sayFeedback(v.feedbackKey);
    }
    host.readAloud(result);
    host.countExpressionDone();
    v.feedbackKey.clear();
    host.processMessages();
    if (host.taskHasMoreExpressions()) {
        host.startNextExpression();
    } else {
        host.closeTask();
        v.feedbackKey = "Fin ";
        host.sayFeedback(v.feedbackKey);
    }
    return true;
}

// A blank that does not stand for "=" moves on once the cell has its operator.
void StepChecker::spaceRule(KeyCtx& c) {
    if (c.key == U' ' && c.hasNumber() && !c.cell().op.empty() && c.m.k < c.m.width)
        host_.focusCell(c.m.row, c.m.k + 1);
}

// Only digits (three at most) and Backspace reach the cell.
void StepChecker::keyFilter(KeyCtx& c) {
    if (!isDigit(c.key) && !c.backspace()) {
        c.key = 0;
        return;
    }
    Cell& cell = c.cell();
    const std::size_t len = cell.number.text.size();
    cell.number.colour = Colour::Teal;
    cell.fontSize = len >= 2 ? 5 : 8;
    if (c.backspace() && len <= 3) cell.fontSize = 8;
    if (isDigit(c.key) && len >= 3) {
        cell.fontSize = 5;
        c.key = 0;
    }
}

// Backspace takes back what follows the cell; in an empty cell it removes one
// opening bracket, innermost first, then the operator before the cell. The
// Backspace that erases a refused character takes back that character only.
void StepChecker::backspaceCleanUp(KeyCtx& c) {
    if (c.backspace() && !c.erasing && alg::backspaceCleanUp(c.X, c.m.k, c.m.backspaceClearsAllOpeners))
        host_.focusCell(c.m.row, backspaceTarget(c.X, c.m.k));
}

void StepChecker::bracketState(KeyCtx& c) { scanBrackets(c.m.row); }

// ---------------------------------------------------------------- row routines

OpenFlags openInStepRow(const Row& X) {
    return scanOpenBrackets(X, X.width(), /*openingOfLastCell=*/X.letter != 'B');
}

void StepChecker::scanBrackets(char row) {
    Row& X = t_.row(row);
    const OpenFlags flags = openInStepRow(X);
    colourBracketLabels(X, flags, X.width());
    v_.openIn(row) = flags;
}

void StepChecker::writeRowToWorksheet(char row) {
    std::string& text = v_.rowTextOf(row);
    text = rowToString(t_.row(row));
    host_.setWorksheetLine(host_.stepLineOf(row), text);
}

// The row is laid out again from the text just written, not from the
// worksheet, which the pupil may have edited meanwhile.
void StepChecker::loadRowFromWorksheet(char row) {
    v_.feedbackKey.clear();
    v_.relaying = true;
    const std::string line = v_.rowTextOf(row);
    layOutRow(t_.row(row), line);
    host_.hidePicture();
    v_.sourceColumn = 1;
}

// ---------------------------------------------------------------- value check

void StepChecker::change(char row, int k) {
    const Member m = family_.member(row, k);
    Cell& cell = t_.row(row).cell(k);
    cell.fontSize = fontSizeFor(cell.number.text);
    if (v_.relaying) return;
    valueCheck(m);
}

// The cell's number judged again, as it stands, for a key that comes from
// another cell: a copy is its own source column again.
void StepChecker::judgeAgain(const Member& m) {
    if (copiedAt(t_.row(m.above), m.k)) v_.sourceColumn = m.k;
    judgingAgain_ = true;
    valueCheck(m);
    judgingAgain_ = false;
}

void StepChecker::valueCheck(const Member& m) {
    v_.judged.judged(m.row, m.k);
    v_.usedColumn.fill(false);
    v_.resultAccepted = false;
    v_.expectedValue = 0;
    pairBranch(m);
    runBranch(m);
    copyBranch(m);
    const Row& W = t_.row(m.above);
    if (!takesNumber(W, m.k) && !t_.row(m.row).cell(m.k).number.text.empty()) refuseInEmptyColumn(host_, v_);
}

bool takesNumber(const Row& W, int k) { return workedPairAt(W, k) || runStartsAt(W, k) || copiedAt(W, k); }

bool copyLeavesAGap(const Row& W, const Row& X, int k) {
    for (int j = k - 1; j >= 1 && redPairAt(W, j); --j)
        if (takesNumber(W, j) && X.cell(j).number.empty()) return true;
    return false;
}

void refuseInEmptyColumn(StepHost& host, StepValues& v) {
    refuseKey(host, v, "No, copy above ", ErrorKind::Copy);
    v.resultAccepted = false;
    eraseRefused(host, v);
}

bool pastTheRow(const Row& above, int k) {
    for (int j = k; j <= above.width(); ++j)
        if (!above.cell(j).number.empty()) return false;
    return true;
}

void refuseStrayKey(StepHost& host, StepValues& v, char32_t& key) {
    if (isDigit(key)) refuseKey(host, v, "No, copy above ", ErrorKind::Copy);
    key = 0;
}

bool keyPastTheRow(StepHost& host, StepValues& v, const Row& above, int k, char32_t& key) {
    if (!pastTheRow(above, k)) return false;
    // With no expression above there is no step to count a fault in.
    if (pastTheRow(above, 1)) key = 0;
    else refuseStrayKey(host, v, key);
    return true;
}

void StepChecker::refuse(const std::string& key, ErrorKind kind) { refuseKey(host_, v_, key, kind); }

void eraseRefused(StepHost& host, StepValues& v) {
    v.erasing.sent();
    host.sendKey(kVkBack);
}

bool erasingBackspace(StepValues& v, char32_t key) { return v.erasing.arriving(key); }

void refuseKey(StepHost& host, StepValues& v, const std::string& key, ErrorKind kind) {
    v.keyRefused = true;
    v.feedbackKey = key;
    host.sayFeedback(key);
    host.countError(kind);
}

void StepChecker::setSourceColumn(int column) {
    v_.sourceColumn = column;
    host_.showSourceColumn(column);
}

// The product or quotient of the red pair of this column and the next. It is
// worked out in 64 bits; a divisor 0 or an operand that is no number leaves no
// expected value, and then nothing is accepted.
void StepChecker::pairBranch(const Member& m) {
    const Row& W = t_.row(m.above);
    if (!workedPairAt(W, m.k)) return;
    const Cell& above = W.cell(m.k);
    const bool times = above.op.holds('*');
    const auto a = parseNumber(above.number.text);
    const auto b = W.has(m.k + 1) ? parseNumber(W.cell(m.k + 1).number.text) : std::nullopt;
    if (!a || !b || (!times && *b == 0))
        v_.expectedValue.reset();
    else
        v_.expectedValue = times ? std::int64_t{*a} * *b : std::int64_t{*a} / *b;
    if (t_.row(m.row).cell(m.k).number.text.empty()) return;
    digitByDigit(m, Branch::Pair);
}

// The sum of the blue run that starts in this column (see runEnd).
void StepChecker::runBranch(const Member& m) {
    const Row& W = t_.row(m.above);
    if (!runStartsAt(W, m.k) || t_.row(m.row).cell(m.k).number.text.empty()) return;
    v_.usedColumn.fill(false);
    if (const auto end = runEnd(W, m.k)) {
        std::fill(v_.usedColumn.begin() + (m.k - 1), v_.usedColumn.begin() + *end, true);
        setSourceColumn(*end);
    }
    PartialLine& line = v_.partial;
    line.clearSigns();
    for (int col = 1; col <= kMaxWidth; ++col) {
        const auto i = static_cast<std::size_t>(col - 1);
        const bool used = col <= W.width() && v_.usedColumn[i];
        line.op[i] = used ? W.cell(col).number.text : "0";
        if (used && col < kMaxWidth) line.se[i] = W.cell(col).op.text;
    }
    const auto first = parseNumber(line.op[static_cast<std::size_t>(m.k - 1)]);
    v_.expectedValue.reset();
    if (first)
        if (auto sum = sumPartialLine(line, *first)) v_.expectedValue = *sum;
    digitByDigit(m, Branch::Run);
}

// A copy of the number above, checked character by character.
void StepChecker::copyBranch(const Member& m) {
    const Row& W = t_.row(m.above);
    if (v_.sourceColumn != m.k || !copiedAt(W, m.k)) return;
    if (!t_.row(m.row).cell(m.k).number.empty() && copyLeavesAGap(W, t_.row(m.row), m.k)) {
        refuseInEmptyColumn(host_, v_);
        return;
    }
    checkCopy(host_, v_, t_.row(m.row), m.k, W.cell(m.k).number.text, kIntegerChars);
    if (m.readBlankAfterCopy && !judgingAgain_) host_.readAloud(" ");
}

void checkCopy(StepHost& host, StepValues& v, Row& X, int k, const std::string& A, std::size_t maxChars) {
    const std::string& C = X.cell(k).number.text;  // read afresh at every test
    auto copyError = [&](const char* key) {
        refuseKey(host, v, key, ErrorKind::Copy);
        v.resultAccepted = false;
        v.usedColumn[static_cast<std::size_t>(k - 1)] = false;
        eraseRefused(host, v);
    };
    auto accept = [&] {
        v.resultAccepted = true;
        v.usedColumn[static_cast<std::size_t>(k - 1)] = true;
    };
    if (!C.empty() && A.size() == 1) {
        if (C == A)
            accept();
        else
            copyError("No, copy above ");
    } else if (A.size() >= 2 && A.size() <= maxChars) {
        const std::size_t n = C.size();
        if (n >= 1 && n <= A.size() && C[n - 1] != A[n - 1])
            copyError("No, copy above ");
        else if (n > A.size())
            copyError("Non ");
    }
    if (C.size() >= 2 && C.size() <= maxChars && C == A) accept();
}

// The pupil's digits against the expected value, as they come: each wrong digit
// is refused and erased at once; the whole number is accepted once complete.
void StepChecker::digitByDigit(const Member& m, Branch b) {
    checkTypedValue(host_, v_, t_.row(m.row), m.k, b == Branch::Pair, kIntegerChars, false);
}

void checkTypedValue(StepHost& host, StepValues& v, Row& X, int k, bool pair, std::size_t maxChars, bool signs) {
    Cell& cell = X.cell(k);
    const std::string& C = cell.number.text;  // read afresh at every test
    auto setSource = [&](int column) {
        v.sourceColumn = column;
        host.showSourceColumn(column);
    };
    auto calcError = [&] {
        refuseKey(host, v, "Non ", ErrorKind::Calc);
        v.resultAccepted = false;
    };
    auto wrongNumber = [&] {
        calcError();
        if (pair) setSource(k);
        eraseRefused(host, v);
    };
    auto wrongDigit = [&] {
        calcError();
        eraseRefused(host, v);
    };
    auto right = [&] {
        if (pair) {
            if (k < kMaxWidth) v.usedColumn[static_cast<std::size_t>(k)] = true;
            setSource(k + 1);
        }
        v.resultAccepted = true;
    };
    if (!v.expectedValue) {
        wrongNumber();
        return;
    }
    const std::int64_t E = *v.expectedValue;
    const std::string T = std::to_string(E);
    v.expectedText = T;
    if (hasLeadingZero(C)) {  // "00" is no way to write 0
        wrongDigit();
        return;
    }
    auto value = [&]() -> std::optional<std::int64_t> {
        if (signs && !C.empty() && (C[0] == '-' || C[0] == '+')) {
            const auto n = parseNumber(std::string_view(C).substr(1));
            if (!n) return std::nullopt;
            return C[0] == '-' ? -std::int64_t{*n} : std::int64_t{*n};
        }
        return parseNumber(C);
    };
    auto equal = [&] {
        const auto n = value();
        return n && *n == E;
    };
    auto wholeNumber = [&] {
        if (!equal()) wrongNumber();
        if (equal()) right();
    };
    // Each character as it comes, against the expected text at its place; the
    // whole number once it has the expected length.
    if (T.size() == 1) wholeNumber();
    for (std::size_t i = 1; i < maxChars; ++i)
        if (C.size() == i && T.size() > i && C[i - 1] != T[i - 1]) wrongDigit();
    for (std::size_t n = 2; n <= maxChars; ++n)
        if (T.size() == n && C.size() >= n) wholeNumber();
    if (C.size() > maxChars) {
        refuseKey(host, v, "Non ", ErrorKind::Calc);
        host.setCellText(X.letter, k, T);
        cell.fontSize = 5;
        host.sendKey(kVkEnd);
    }
}

}  // namespace nb::alg
