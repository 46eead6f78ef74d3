#include "algebra/common/steps/StepCheckerRules.h"

#include <algorithm>

#include "algebra/common/StepGuard.h"
#include "algebra/common/ValueCheck.h"

namespace nb::alg {

namespace {

constexpr int kVkBack = 0x08;

}  // namespace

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

void refuseInEmptyColumn(StepHost& host, StepValues& v) {
    refuseKey(host, v, "No, copy above ", ErrorKind::Copy);
    v.resultAccepted = false;
    eraseRefused(host, v);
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

}  // namespace nb::alg
