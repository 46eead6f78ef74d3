#pragma once
// A headless stand-in for the integer tutor's window around the step-row
// checker: row A laid out from an expression string and marked, keys typed into
// the focused cell as the box would take them, simulated keys queued until the
// running handler returns (or a pause or a spoken message processes them).
#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "algebra/common/Rows.h"
#include "algebra/common/steps/StepChecker.h"

namespace nb::alg::integers::test {

class StepBench : public StepHost {
public:
    Table table;
    StepValues values;
    StepChecker checker{table, values, *this};

    std::vector<std::string> said;  // message keys, in order
    std::vector<std::string> read;  // texts read aloud
    std::array<int, 4> errors{};    // by ErrorKind
    char focusRow = 'B';
    int focusCellK = 1;
    std::vector<std::string> sheet;
    int shownSource = 0;
    bool pictureHidden = false;
    int expressionsDone = 0;
    int runningTotal = 0;
    bool moreExpressions = false;
    int nextExpressionStarts = 0;
    bool taskClosed = false;

    // Row A holds the expression, its empty cells hidden, marked for row B.
    explicit StepBench(std::string_view expression) {
        Row& a = table.row('A');
        layOutRow(a, expression);
        hideEmptyCells(a);
        values.redPairMarked = markNextOperation(a).redPairMarked;
        sheet = {"Express. N°", std::string(expression)};
    }

    // The expression laid out and marked in the row above `row`, as that row's
    // step leaves it, and the focus in cell 1 of `row`.
    void under(char row, std::string_view expression) {
        Row& w = table.row(static_cast<char>(row - 1));
        clearRow(w);
        layOutRow(w, expression);
        hideEmptyCells(w);
        values.redPairMarked = markNextOperation(w).redPairMarked;
        values.rowTextOf(w.letter) = std::string(expression);
        setWorksheetLine(alg::worksheetLine(w.letter), std::string(expression));
        focus(row, 1);
    }

    Row& row(char r) { return table.row(r); }
    Cell& cell(char r, int k) { return table.row(r).cell(k); }
    int errorsOf(ErrorKind k) const { return errors[static_cast<std::size_t>(k)]; }
    int totalErrors() const { return errors[0] + errors[1] + errors[2] + errors[3]; }

    void focus(char r, int k) { focusRow = r, focusCellK = k; }

    // Types each character into the focused cell; "\b" is Backspace.
    void type(std::u32string_view keys) {
        for (char32_t ch : keys) {
            typeOne(ch);
            processQueue();
        }
    }
    void type(std::string_view keys) {
        for (char ch : keys) {
            typeOne(static_cast<unsigned char>(ch));
            processQueue();
        }
    }

    // Only the key handler of the focused cell; returns the key as it leaves it.
    char32_t press(char32_t key) {
        checker.keyPress(focusRow, focusCellK, key);
        return key;
    }

    // ---- StepHost
    void sayFeedback(const std::string& key) override {
        said.push_back(key);
        processQueue();
    }
    void readAloud(const std::string& text) override {
        read.push_back(text);
        processQueue();
    }
    void countError(ErrorKind kind) override { ++errors[static_cast<std::size_t>(kind)]; }
    void focusCell(char r, int k) override { focus(r, k); }
    void sendKey(int virtualKey) override { queue_.push_back(virtualKey); }
    void setCellText(char r, int k, const std::string& text) override {
        std::string& t = cell(r, k).number.text;
        if (t == text) return;
        t = text;
        checker.change(r, k);
    }
    void pause() override { processQueue(); }
    std::string worksheetLine(int line) override {
        return line >= 0 && line < static_cast<int>(sheet.size()) ? sheet[static_cast<std::size_t>(line)] : "";
    }
    void setWorksheetLine(int line, const std::string& text) override {
        if (line < 0) return;
        if (static_cast<std::size_t>(line) >= sheet.size()) sheet.resize(static_cast<std::size_t>(line) + 1);
        sheet[static_cast<std::size_t>(line)] = text;
    }
    void showSourceColumn(int column) override { shownSource = column; }
    void hidePicture() override { pictureHidden = true; }
    void processMessages() override { processQueue(); }
    void addExpressionToRunningTotal() override { runningTotal += totalErrors(); }
    void countExpressionDone() override { ++expressionsDone; }
    bool taskHasMoreExpressions() override { return moreExpressions; }
    void startNextExpression() override { ++nextExpressionStarts; }
    void closeTask() override { taskClosed = true; }

private:
    // The box's own part of a key its handler let through: a digit goes to the
    // end of the text, Backspace takes the last character; a change of the text
    // runs the value check.
    void typeOne(char32_t ch) {
        const char r = focusRow;
        const int k = focusCellK;
        char32_t key = ch;
        checker.keyPress(r, k, key);
        std::string& text = cell(r, k).number.text;
        const std::string before = text;
        if (key >= U'0' && key <= U'9') text += static_cast<char>(key);
        if (key == 8 && !text.empty()) text.pop_back();
        if (text != before) checker.change(r, k);
    }
    void processQueue() {
        while (!queue_.empty()) {
            const int vk = queue_.front();
            queue_.pop_front();
            if (vk == 0x08) typeOne(8);  // End only moves the caret, which stays at the end here
        }
    }
    std::deque<int> queue_;
};

}  // namespace nb::alg::integers::test
