// The column tutor's task reader and the rules of its columns: a task text is
// read task after task to its end, each operand checked and worked out, and
// the addition and subtraction column rules are asked about the digits met.
#include <string>

#include "arithmetic/Columns.h"
#include "arithmetic/TaskLine.h"
#include "common/Input.h"
#include "common/Target.h"

using namespace nb::arith;

namespace {

// Walks ten columns from the units leftward and asks the column rules about each. Operands shorter
// than ten digits give empty strings for the columns past their left end, so the rules also meet
// half-empty and empty columns.
void columnRules(const std::string& a, const std::string& b) {
    // Counts from the right: for "482", i = 0 gives "2", i = 2 gives "4" and i = 3 gives "".
    auto digit = [](const std::string& s, std::size_t i) { return i < s.size() ? std::string(1, s[s.size() - 1 - i]) : ""; };
    for (std::size_t i = 0; i < 10; ++i) {
        const std::string m = digit(a, i), s = digit(b, i), left = digit(a, i + 1);
        const int k = int(i) + 1;
        (void)subtractionStep(k, m, s, "", left);
        (void)subtractionStep(k, m, s, "1" + m, left);
        (void)subtractionStep(k, m, s, "-1", left);
        // The operands may hold characters other than digits, so the subtraction of '0' below is
        // meaningful only after this test.
        if (m.size() == 1 && s.size() == 1 && m[0] >= '0' && m[0] <= '9' && s[0] >= '0' && s[0] <= '9') {
            for (int carry = 0; carry <= 1; ++carry) {
                const AdditionDigit d = additionDigit(k, m[0] - '0', s[0] - '0', carry);
                if (d.judged) FUZZ_CHECK(d.expected >= 0 && d.expected <= 9, "addition digit " + m + "+" + s);
            }
        }
        (void)additionPhrase(digit(a, i + 2), m, s);
    }
    if (auto split = splitPlaceDigits(a))
        for (int d : *split) FUZZ_CHECK(d >= 0 && d <= 9, "place digit of " + a);
    (void)transcriptCaption(a + " plus " + b + " egal");
}

}  // namespace

FUZZ_TARGET(column_tasks) {
    nb::fuzz::Input in(data, size);
    const std::string memo = in.rest();
    const std::string text = prepareTaskText(memo);
    std::size_t position = 0;
    for (int tasks = 0; position < text.size(); ++tasks) {
        // Each round moves position on by at least one character, so a count above the text's
        // length means the loop is stuck.
        FUZZ_CHECK(tasks <= int(text.size()), "more tasks than characters");
        const TaskScan s = scanTask(text, position);
        FUZZ_CHECK(s.next > position, "the reader does not move on");
        // The reader may stop up to two places past the end; the loop condition then ends the run
        // before position is used again.
        FUZZ_CHECK(s.next <= text.size() + 2, "the reader runs past the text");
        const auto v1 = operandValue(s.operand1), v2 = operandValue(s.operand2);
        // Checked one way only: an accepted operand must have a value, but a value on a refused
        // operand is let through and still worked out below.
        if (checkOperand(s.operand1) == OperandCheck::Ok) FUZZ_CHECK(v1.has_value(), "a checked operand has no value");
        if (checkOperand(s.operand2) == OperandCheck::Ok) FUZZ_CHECK(v2.has_value(), "a checked operand has no value");
        if (v1 && v2) (void)taskResult(s.op, *v1, *v2);
        columnRules(s.operand1, s.operand2);
        position = s.next;
    }
    // Each result is fed into the next call, up to 64 times. The lowest bit of the character picks
    // the direction: 'a' (97) asks for +50, 'b' (98) for -50.
    unsigned pause = 100;
    for (char c : memo.substr(0, 64)) pause = nextSpeechPause(pause, c & 1 ? 50 : -50);
}
