#pragma once
// What the step-row checker needs of the integer tutor's window, and the values
// it shares with it. The checker reads and writes the row model; everything it
// asks of the window goes through StepHost, so it runs headless in the tests.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "algebra/common/KeyMap.h"
#include "algebra/common/Rows.h"

namespace nb::alg {

enum class ErrorKind { Brackets, Copy, Sign, Calc };

class StepHost {
public:
    virtual ~StepHost() = default;
    // Shows and speaks a message key through the window's feedback table; returns
    // once it has been heard (pending messages are processed meanwhile).
    virtual void sayFeedback(const std::string& key) = 0;
    virtual void readAloud(const std::string& text) = 0;
    // One more error of that kind in the expression, shown at once.
    virtual void countError(ErrorKind kind) = 0;
    virtual void focusCell(char row, int k) = 0;
    // Queues one simulated key-down (Backspace or End) for the focused cell; it is
    // handled after the running handler returns, or in a pause before that.
    virtual void sendKey(int virtualKey) = 0;
    // Writes a cell's text as the program would, running its change handler at once.
    virtual void setCellText(char row, int k, const std::string& text) = 0;
    // Processes pending window messages, then sleeps 10 ms.
    virtual void pause() = 0;
    virtual std::string worksheetLine(int line) = 0;
    // Replaces the line (or appends it when it would follow the last line).
    virtual void setWorksheetLine(int line, const std::string& text) = 0;
    virtual void showSourceColumn(int column) = 0;  // the label that shows SourceColumn
    virtual void hidePicture() = 0;
    // The worksheet line that a step row writes: by default the row's own line;
    // a tutor that re-lays every step into row A writes the line of the step in work.
    virtual int stepLineOf(char row) { return alg::worksheetLine(row); }
    // A finished step, just written to the worksheet. A tutor that re-lays the
    // step into row A does so here and returns true; by default the step stays
    // where it is and the next row takes the pupil on.
    virtual bool relayStep(char row) { return false; }

    // The end of an expression, in the window's lesson flow.
    virtual void processMessages() = 0;
    // ExprErrors := the four counters' sum, added to the running total and shown.
    virtual void addExpressionToRunningTotal() = 0;
    virtual void countExpressionDone() = 0;
    virtual bool taskHasMoreExpressions() = 0;
    // Presses "Efface tous", processes messages, presses "Reponds".
    virtual void startNextExpression() = 0;
    // The worksheet shows the whole task, "Résultat global:", the task totals shown.
    virtual void closeTask() = 0;
};

// The value check of a step cell leaves what it found in values the keys
// read afterwards (the number accepted, the source column the operator goes
// after, the columns worked in): they belong to the cell it judged last. A key
// into another cell that already holds a number or its sign (the pupil typed
// elsewhere, even a key refused in an empty cell to copy, and came back) would
// read that other cell's values: its own number is judged again first. Every
// character of it was judged as it came, so that says nothing.
class JudgedCell {
public:
    void judged(char row, int k) {
        row_ = row;
        k_ = k;
    }
    void forget() { row_ = 0; }
    // The key about to go into cell k of `row` must have the cell judged again.
    bool staleFor(char row, int k, const std::string& typed) const {
        return !typed.empty() && (row != row_ || k != k_);
    }

private:
    char row_ = 0;
    int k_ = 0;
};

// The Backspaces a tutor sent to erase a refused character that have not
// arrived yet. Unlike the pupil's, each takes back that character only: not
// an exponent, the operator or the brackets after the cell.
class PendingErase {
public:
    void sent() { ++pending_; }
    void clear() { pending_ = 0; }
    // Whether `key` is such a Backspace arriving. A key that is not Backspace
    // finds none pending.
    bool arriving(char32_t key) {
        if (key != 8) {
            pending_ = 0;
            return false;
        }
        if (pending_ == 0) return false;
        --pending_;
        return true;
    }

private:
    int pending_ = 0;
};

// Values shared by the handlers of every step-row cell and the window.
struct StepValues {
    KeyMap keys;
    int sourceColumn = 1;         // column of the row above whose operator must follow the number
    bool redPairMarked = false;   // the last marking coloured a multiply or divide pair red
    bool relaying = false;        // a finished row is being laid out again
    std::string feedbackKey;      // the message key last handed to the feedback
    bool resultAccepted = false;  // the number in the cell being typed is complete and right
    std::optional<std::int64_t> expectedValue;  // none when it cannot be worked out
    std::string expectedText;
    std::array<bool, kMaxWidth> usedColumn{};   // columns of the row above worked into the cell
    std::array<OpenFlags, 9> open{};            // brackets open in each row A..I
    bool closingBracketMissing = false;
    bool keyRefused = false;      // the key in hand was refused already: it is answered once
    bool rowComplete = false;
    std::array<std::string, 9> rowText{};       // the expression string last written for each row
    PartialLine partial;
    JudgedCell judged;                          // the cell the values above were worked out for
    PendingErase erasing;

    // What a new expression starts from ("Efface tous"): nothing typed, nothing open.
    void clearSteps() {
        judged.forget();
        erasing.clear();
        sourceColumn = 1;
        redPairMarked = relaying = resultAccepted = closingBracketMissing = rowComplete = false;
        expectedValue = 0;
        expectedText.clear();
        usedColumn.fill(false);
        open.fill({});
        rowText.fill({});
    }

    OpenFlags& openIn(char row) { return open.at(static_cast<std::size_t>(row - 'A')); }
    std::string& rowTextOf(char row) { return rowText.at(static_cast<std::size_t>(row - 'A')); }
};

}  // namespace nb::alg
