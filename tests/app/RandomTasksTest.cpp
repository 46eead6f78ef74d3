/*
 * Generates arithmetic tasks from a Random and checks the text of the lines against the digit
 * counts asked for. Each line goes through parse, which fixes the grammar and yields the operands,
 * and the numeric rules are then checked on those values. The remaining tests cover repeatability
 * by seed, nine-digit operands, digit counts that cannot work and a count of zero.
 */
#include <gtest/gtest.h>

#include "StdRegex.h"

#include "app/RandomTasks.h"

namespace nb::app {
namespace {

struct Parsed { long long a, b; char sign; };

// A task line as the arithmetic tutor reads it: operand, sign, operand, "=",
// decimal without leading zeros or blanks.
bool parse(const std::string& line, Parsed& p) {
    // The minus stands first in the bracket so that it is a literal sign, not a range.
    static const std::regex re("([1-9][0-9]*)([-+*/])([1-9][0-9]*)=");
    std::smatch m;
    if (!std::regex_match(line, m, re)) return false;
    p = {std::stoll(m[1]), std::stoll(m[3]), m[2].str()[0]};
    return true;
}

TEST(RandomTasks, SeededLinesFollowTheTaskGrammarAndDigitRules) {
    struct Case { Operation op; int d1, d2, count; };
    const Case cases[] = {
        {Operation::Add, 4, 3, 12}, {Operation::Add, 1, 1, 30}, {Operation::Sub, 3, 3, 20},
        {Operation::Mul, 5, 6, 10}, {Operation::Div, 1, 1, 30}, {Operation::Div, 9, 5, 10},
        {Operation::Add, 9, 9, 10},
    };
    for (const auto& c : cases) {
        Random r;
        r.seed(1234);
        auto res = generateTasks(r, c.op, c.d1, c.d2, c.count);
        ASSERT_FALSE(res.impossible);
        ASSERT_EQ(res.lines.size(), static_cast<std::size_t>(c.count));
        for (const auto& line : res.lines) {
            Parsed p{};
            // Stops the test on a line that does not parse, since p would still hold zeros.
            ASSERT_TRUE(parse(line, p)) << line;
            EXPECT_EQ(p.sign, operationSign(c.op));
            EXPECT_EQ(std::to_string(p.a).size(), static_cast<std::size_t>(c.d1)) << line;
            EXPECT_EQ(std::to_string(p.b).size(), static_cast<std::size_t>(c.d2)) << line;
            EXPECT_GE(p.b, 2) << line;
            // Operands of equal length are the telling case: with one digit each and a second
            // operand of at least 2, the first must be 3 to 9.
            if (c.op == Operation::Sub || c.op == Operation::Div) {
                EXPECT_GT(p.a, p.b) << line;
            }
        }
        EXPECT_EQ(res.lines.back(), res.lastFirst + operationSign(c.op) + res.lastSecond + "=");
    }
}

TEST(RandomTasks, TheSameSeedGivesTheSameTask) {
    Random r1, r2;
    r1.seed(77);
    r2.seed(77);
    EXPECT_EQ(generateTasks(r1, Operation::Mul, 3, 2, 8).lines, generateTasks(r2, Operation::Mul, 3, 2, 8).lines);
}

TEST(RandomTasks, NineDigitOperandsNeverWrap) {
    // Three draws below 999999999 sum past the 32-bit range; such a sum has ten
    // digits and is drawn again, never wrapped into a wrong nine-digit value.
    Random r;
    r.seed(5);
    for (int i = 0; i < 200; ++i) {
        long long v = drawOperand(r, 9, 1);
        EXPECT_GE(v, 100000000);
        EXPECT_LE(v, 999999999);
    }
}

TEST(RandomTasks, ShortFirstOperandForSubtractionOrDivisionGivesTheMessage) {
    for (Operation op : {Operation::Sub, Operation::Div}) {
        Random r;
        auto res = generateTasks(r, op, 2, 3, 12);
        EXPECT_TRUE(res.impossible);
        // Twelve tasks are asked for, yet the message is the single line returned.
        EXPECT_EQ(res.lines, std::vector<std::string>{kImpossibleDigits});
    }
    Random r;
    // Multiplication accepts the same 2 and 3 digits, so a shorter first operand is refused by
    // operation, not in general.
    EXPECT_FALSE(generateTasks(r, Operation::Mul, 2, 3, 3).impossible);
}

TEST(RandomTasks, CountZeroStillMakesOnePass) {
    Random r;
    r.seed(9);
    EXPECT_EQ(generateTasks(r, Operation::Add, 2, 2, 0).lines.size(), 1u);
}

}  // namespace
}  // namespace nb::app
