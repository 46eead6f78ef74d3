#include "algebra/common/TaskParser.h"

#include <gtest/gtest.h>

#include "algebra/common/TaskFlow.h"

namespace nb::alg::integers {
namespace {

std::string ones(int n) {  // "1+1+...+1=" with n numbers
    std::string s;
    for (int i = 0; i < n; ++i) s += i + 1 < n ? "1+" : "1=";
    return s;
}

struct ParseCase {
    std::string text;
    int from;
    ParseOutcome outcome;
    std::string row;  // row A read back
    int pos;
};

class Parse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Parse, LaysTheExpressionIntoRowA) {
    const ParseCase& c = GetParam();
    Row a = makeRow('A');
    ParseResult r = parseExpression(c.text, c.from, a);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(rowToString(a), c.row);
    EXPECT_EQ(r.pos, c.pos);
}

INSTANTIATE_TEST_SUITE_P(Tasks, Parse, ::testing::Values(
    ParseCase{"2+3=", 0, ParseOutcome::Complete, "2+3=", 4},
    ParseCase{"{2*[3+(4-1)]}=", 0, ParseOutcome::Complete, "{2*[3+(4-1)]}=", 14},
    ParseCase{"((2+3)*4)=", 0, ParseOutcome::Complete, "(2+3)*4)=", 10},  // one "(" per place
    ParseCase{"5=", 0, ParseOutcome::Complete, "5=", 2},
    ParseCase{"2 + 3 =", 0, ParseOutcome::Complete, "2 +3 =", 7},         // a blank after a digit belongs to the number
    ParseCase{"1 2+3=", 0, ParseOutcome::Complete, "1 2+3=", 6},
    ParseCase{"6/2=", 0, ParseOutcome::Complete, "2=", 4},                 // "/" ends a number, the next replaces it
    ParseCase{"2+-3=", 0, ParseOutcome::Complete, "2+-3=", 5},
    ParseCase{"-5+3=", 0, ParseOutcome::NoNumber, "-", 1},
    ParseCase{ones(14), 0, ParseOutcome::Complete, ones(14), 28},
    ParseCase{ones(15), 0, ParseOutcome::TooLong, ones(14).substr(0, 27) + "+", 29},
    ParseCase{"2+3", 0, ParseOutcome::EndsEarly, "2+3", 3},
    ParseCase{"2+3\r\n4*5=", 0, ParseOutcome::Complete, "2+3\r\n4*5=", 9},  // a missing "=" joins the next line
    ParseCase{"2+3=\r\n4*5=", 6, ParseOutcome::Complete, "4*5=", 10},      // the next line, after the line break
    ParseCase{"2+3=", 4, ParseOutcome::EndsEarly, "", 4},
    ParseCase{ones(14).substr(0, 27) + "+", 0, ParseOutcome::EndsEarly, ones(14).substr(0, 27) + "+", 28}));

// What every algebra tutor reads of the expression [from, to) of a task
// text: the blanks and tabs between its parts passed over, a run of them
// between two digits kept (inside a number), the text around it as it is.
struct BlanksCase {
    const char* name;
    std::string text;
    int from, to;
    std::string read;
};

void PrintTo(const BlanksCase& c, std::ostream* os) { *os << c.name; }

class BlanksBetweenParts : public ::testing::TestWithParam<BlanksCase> {};

TEST_P(BlanksBetweenParts, ArePassedOverButNotInsideANumber) {
    const BlanksCase& c = GetParam();
    EXPECT_EQ(withoutBlanksBetweenParts(c.text, c.from, c.to), c.read);
}

INSTANTIATE_TEST_SUITE_P(Lines, BlanksBetweenParts, ::testing::Values(
    BlanksCase{"Brackets", "(2 + 3) * 4 =", 0, 13, "(2+3)*4="},
    BlanksCase{"Fractions", "1/2 + 1/3=", 0, 10, "1/2+1/3="},
    BlanksCase{"Tabs", "2\t+\t 3=", 0, 7, "2+3="},
    BlanksCase{"SignAndPower", "- 3 ^ 2 + 4 =", 0, 13, "-3^2+4="},
    BlanksCase{"InsideANumber", "1 2+3=", 0, 6, "1 2+3="},
    BlanksCase{"InsideANumberTabAndBlanks", "45 \t 6 + 1=", 0, 11, "45 \t 6+1="},
    BlanksCase{"AfterADigitBeforeTheNext", "12 +3 4=", 0, 8, "12+3 4="},
    // the expression alone: the text before and after it is left as it is,
    // and a blank it starts with is no number's even after a digit before it
    BlanksCase{"OnlyTheExpression", "1 + 1=2 + 2= 3 + 3=", 6, 12, "1 + 1=2+2= 3 + 3="},
    BlanksCase{"StartsAfterADigit", "7= 8 =", 2, 6, "7=8="}),
    [](const auto& info) { return std::string(info.param.name); });

struct WorkCase {
    const char* expr;
    Unworkable expected;
};

class Workable : public ::testing::TestWithParam<WorkCase> {};

TEST_P(Workable, RefusesWhatThePupilCannotType) {
    Row a = makeRow('A');
    ASSERT_EQ(parseExpression(GetParam().expr, 0, a).outcome, ParseOutcome::Complete);
    EXPECT_EQ(checkWorkable(a), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Tasks, Workable, ::testing::Values(
    WorkCase{"2+3=", Unworkable::None},
    WorkCase{"{2*[3+(4-1)]}:3=", Unworkable::None},
    WorkCase{"9:4=", Unworkable::None},
    WorkCase{"999*1-0=", Unworkable::None},
    WorkCase{"3-5+4=", Unworkable::None},          // only the run's sum is typed
    WorkCase{"7:0=", Unworkable::DivisionByZero},
    WorkCase{"6:(3-3)=", Unworkable::DivisionByZero},
    WorkCase{"25*48=", Unworkable::ResultDoesNotFit},
    WorkCase{"3-5=", Unworkable::ResultDoesNotFit},
    WorkCase{"8-(2-5)=", Unworkable::ResultDoesNotFit},
    WorkCase{"1000+1=", Unworkable::NumberTooLarge},
    WorkCase{"2+-3=", Unworkable::NotANumber},
    WorkCase{"12(3+4)=", Unworkable::NotANumber},
    WorkCase{"(2+3=", Unworkable::Brackets},
    WorkCase{"((2+3)*4)=", Unworkable::Brackets},
    WorkCase{"[2+3)=", Unworkable::Brackets}));

}  // namespace
}  // namespace nb::alg::integers
