/*
 * Checks how a task text becomes tasks, with no window involved. The text is first normalised,
 * then read one task per scan, each scan giving the position where the next one starts. Operands
 * come back as text, so they are checked on their own before a result is worked out.
 */
#include <gtest/gtest.h>

#include "arithmetic/TaskLine.h"

namespace nb::arith {
namespace {

TEST(TaskText, TrimsControlCharactersAndUpperCases) {
    // Only the two ends lose their blanks and control characters; the break between the tasks
    // stays.
    EXPECT_EQ(prepareTaskText("  \r\n12+7=\r\n30-4= \r\n\t"), "12+7=\r\n30-4=");
    EXPECT_EQ(prepareTaskText("a1b"), "A1B");
    EXPECT_EQ(prepareTaskText(" \r\n "), "");
}

struct ScanCase {
    const char* name;
    const char* text;
    std::size_t from;
    const char* op1;
    // 0 when no operator was met; the first operand then keeps its "=", as in "12=", which
    // checkOperand refuses as not a number.
    char op;
    const char* op2;
    // What stopped the second operand: "=", the operator before a third operand, or 0 at the end
    // of the text.
    char op2End;
    std::size_t next;
};

class ScanTable : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanTable, ReadsOneTask) {
    const ScanCase& c = GetParam();
    TaskScan s = scanTask(c.text, c.from);
    EXPECT_EQ(s.operand1, c.op1);
    EXPECT_EQ(s.op, c.op);
    EXPECT_EQ(s.operand2, c.op2);
    EXPECT_EQ(s.operand2End, c.op2End);
    EXPECT_EQ(s.next, c.next);
}

// An "=" closes a task even in mid-line: in "12+3=45+6=" it stands at index 4, so the next scan
// starts at 5. After a third operand the rest of the line is dropped instead: "7-2-1 ABC" and its
// break take 11 characters, so next is 11.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScanTable,
    ::testing::Values(
        // The next task starts just before "3"; after the last line the
        // position is the length plus two.
        ScanCase{"FirstOfTwo", "12+7=\r\n30-4=", 0, "12", '+', "7", '=', 7},
        ScanCase{"LastLine", "12+7=\r\n30-4=", 7, "30", '-', "4", '=', 14},
        ScanCase{"BlanksInsideOperandsDropped", "1 2 * 3 4 =", 0, "12", '*', "34", '=', 13},
        ScanCase{"LeadingBlanksOfNextLineSkipped", "1+2=\r\n   5/3=", 0, "1", '+', "2", '=', 9},
        ScanCase{"BlankLineDroppedInsideFirstOperand", "1+2=\r\n\r\n5-3=", 4 + 2, "5", '-', "3", '=', 14},
        ScanCase{"ThreeOperandsKeepTwo", "12+3+4=\r\n9-1=", 0, "12", '+', "3", '+', 9},
        ScanCase{"NoOperatorKeepsEquals", "12=", 0, "12=", 0, "", 0, 5},
        ScanCase{"TextEndsInTheFirstOperand", "1", 0, "1", 0, "", 0, 3},
        ScanCase{"TextEndsInTheSecondOperand", "1+2", 0, "1", '+', "2", 0, 5},
        ScanCase{"LoneLineFeeds", "1+2=\n3+4=", 0, "1", '+', "2", '=', 5},
        ScanCase{"RestOfLineIsTheNextTask", "7-2= ABC\r\n1+1=", 0, "7", '-', "2", '=', 5},
        ScanCase{"TwoTasksOnOneLine", "12+3=45+6=", 0, "12", '+', "3", '=', 5},
        ScanCase{"SecondTaskOfALine", "12+3=45+6=", 5, "45", '+', "6", '=', 12},
        ScanCase{"RestOfLineIgnoredAfterAThirdOperand", "7-2-1 ABC\r\n1+1=", 0, "7", '-', "2", '-', 11}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TaskScanWalk, VisitsEveryTaskOnce) {
    const std::string text = prepareTaskText("12+7=\r\n  30-4=\r\n\r\n5+5=8*2= \r\n");
    std::vector<std::string> seen;
    std::size_t p = 0;
    while (p < text.size()) {
        TaskScan s = scanTask(text, p);
        seen.push_back(s.operand1 + s.op + s.operand2);
        // A scan that did not advance would read the same task forever, so the test stops here.
        ASSERT_GT(s.next, p);
        p = s.next;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"12+7", "30-4", "5+5", "8*2"}));
    EXPECT_EQ(p, text.size() + 2);
}

struct OperandCase {
    const char* text;
    int maxDigits;
    OperandCheck expected;
};

TEST(Operands, CheckedAgainstDigitsGridAndThirtyTwoBits) {
    const OperandCase cases[] = {
        {"0", 10, OperandCheck::Ok},
        {"2147483647", 10, OperandCheck::Ok},
        {"2147483648", 10, OperandCheck::TooLarge},
        {"99999999999", 10, OperandCheck::TooLarge},
        {"123456", 5, OperandCheck::TooLarge},
        {"12345", 5, OperandCheck::Ok},
        {"", 10, OperandCheck::NotANumber},
        {"12=", 10, OperandCheck::NotANumber},
        {"1A", 10, OperandCheck::NotANumber},
        {"-5", 10, OperandCheck::NotANumber},
    };
    for (const auto& c : cases) EXPECT_EQ(checkOperand(c.text, c.maxDigits), c.expected) << c.text;
}

// The sum and the product both exceed a signed 32-bit integer. Division drops the remainder, and a
// zero divisor or an unknown operator gives no result.
TEST(Results, FourOperationsWithoutWrapping) {
    EXPECT_EQ(taskResult('+', 2147483647, 2147483647), 4294967294LL);
    EXPECT_EQ(taskResult('-', 30, 4), 26);
    EXPECT_EQ(taskResult('*', 99999, 99999), 9999800001LL);
    EXPECT_EQ(taskResult('/', 15, 4), 3);
    EXPECT_EQ(taskResult('/', 15, 0), std::nullopt);
    EXPECT_EQ(taskResult('?', 1, 1), std::nullopt);
}

}  // namespace
}  // namespace nb::arith
