// The step guard's progress rule: the new row takes the step the marking
// coloured. Each row is marked by the tutor's own marker (or, for the fraction
// tutor's sub-steps, by the characters its marker colours), then the rule
// judges a right step, a wrong result of the marked operation, a change
// outside the marking and a marking left unworked.
#include <gtest/gtest.h>

#include <cstring>

#include "algebra/common/StepGuard.h"
#include "algebra/fractions/Rational.h"
#include "algebra/powers/Marker.h"
#include "algebra/signed/SignedRows.h"

namespace nb::alg::test {
namespace {

using fractions::ExactArithmetic;
using enum StepVerdict;

// Hand: a whole-number row marked by hand, as a marker would colour a layout
// the rows cannot hold.
enum class Tutor { Integer, Signed, Power, Fraction, Hand };

struct ProgressRow {
    const char* name;
    Tutor tutor;
    const char* before;
    const char* after;
    StepVerdict verdict;
    const char* marks = "";  // fraction and hand rows: 'x' under each marked character
};

MarkedExpression marked(const ProgressRow& r) {
    switch (r.tutor) {
        case Tutor::Integer: {
            Row w = makeRow('B');
            layOutRow(w, r.before);
            markNextOperation(w);
            return markedRowString(w);
        }
        case Tutor::Signed: {
            Row w = makeRow('A');
            layOutRow(w, r.before, true);
            sgn::markSignedOperation(w);
            return markedRowString(w);
        }
        case Tutor::Power: {
            powers::Row a;
            powers::layOutStep(a, r.before);
            powers::markNextOperation(a);
            return powers::markedRowString(a);
        }
        case Tutor::Fraction:
        case Tutor::Hand: break;
    }
    MarkedExpression m{r.before, {}};
    for (std::size_t i = 0; i < m.text.size(); ++i) m.marked.push_back(i < std::strlen(r.marks) && r.marks[i] == 'x');
    return m;
}

class StepProgressTable : public ::testing::TestWithParam<ProgressRow> {};

TEST_P(StepProgressTable, TakesOnlyTheMarkedStep) {
    const ProgressRow& r = GetParam();
    const MarkedExpression before = marked(r);
    ASSERT_EQ(before.text, r.before);
    const StepVerdict v = r.tutor == Tutor::Fraction ? judgeMarkedStep<ExactArithmetic>(before, r.after)
                                                     : judgeMarkedStep<WholeArithmetic>(before, r.after);
    EXPECT_EQ(v, r.verdict) << r.before << " -> " << r.after;
}

const ProgressRow kRows[] = {
    // integer tutor
    {"IntPair", Tutor::Integer, "2+3*4+5=", "2+12+5=", Taken},
    {"IntRunOutOfItsBrackets", Tutor::Integer, "{[(2+3)*4]-5}:3=", "{[5*4]-5}:3=", Taken},
    {"IntChainFirstPair", Tutor::Integer, "2*3*4=", "6*4=", Taken},
    {"IntTwoPairs", Tutor::Integer, "2*3+4*5=", "6+20=", Taken},
    {"IntWholeRowRun", Tutor::Integer, "2+3-3=", "2=", Taken},
    {"IntWrongSumKeepsValue", Tutor::Integer, "(2+3)*0=", "7*0=", MarkedWorkedWrong},
    {"IntUnmarkedReordered", Tutor::Integer, "2*3+4+1=", "6+1+4=", UnmarkedChanged},
    {"IntUnmarkedWorkedInstead", Tutor::Integer, "(2+3)*4+1*0=", "(2+3)*4+0=", UnmarkedChanged},
    {"IntMarkedPairLeft", Tutor::Integer, "(4)+2*3=", "4+2*3=", MarkedLeft},
    // signed grid
    {"SignedNegativePair", Tutor::Signed, "5*(-2)+3=", "-10+3=", Taken},
    {"SignedNegativeRunInItsBracket", Tutor::Signed, "(3-8)*2=", "(-5)*2=", Taken},
    {"SignedNegativeResultBracketed", Tutor::Signed, "4-2*(-3)=", "4-(-6)=", Taken},
    {"SignedWrongPairKeepsValue", Tutor::Signed, "(-2)*3*0+1=", "(-5)*0+1=", MarkedWorkedWrong},
    {"SignedOperatorChanged", Tutor::Signed, "3*2-(-1)=", "6+1=", UnmarkedChanged},
    // a bracket round a lone number without sign may go; a signed one's only
    // where the number stands first in its group or the row
    {"SignedLoneNumberLosesItsBracket", Tutor::Signed, "[(9)*(4+3)+1]=", "[9*7+1]=", Taken},
    {"SignedLoneNumberKeepsItsBracket", Tutor::Signed, "[(9)*(4+3)+1]=", "[(9)*7+1]=", Taken},
    {"SignedNegativeFirstInGroupLosesItsBracket", Tutor::Signed, "[(-9)*(4+3)+1]=", "[-9*7+1]=", Taken},
    {"SignedNegativeFirstInRowLosesItsBracket", Tutor::Signed, "(1+2)+[(-9)-7]=", "3+[-9-7]=", Taken},
    {"SignedNegativeAfterAnOperatorKeepsItsBracket", Tutor::Signed, "[2*(-9)+(4+3)]=", "[2*-9+7]=",
     UnmarkedChanged},
    {"SignedLoneNumberChanged", Tutor::Signed, "[(9)*(4+3)+1]=", "[(8+1)*7+1]=", UnmarkedChanged},
    // power tutor
    {"PowerOnNumber", Tutor::Power, "2^3+1=", "8+1=", Taken},
    {"PowerOnGroup", Tutor::Power, "{[2]}^3=", "{8}=", Taken},
    {"PowerWrongKeepsValue", Tutor::Power, "2^3*0+1=", "9*0+1=", MarkedWorkedWrong},
    {"HandBracketKeptRoundResult", Tutor::Hand, "(6*((6)+1))=", "(6*(7))=", Taken, "     x xx"},
    // -2^3 has the value of (-2)^3, but a negative base keeps its bracket
    {"HandNegativeBaseKeepsItsBracket", Tutor::Hand, "[(-2)^3+(1+1)]=", "[-2^3+2]=", UnmarkedChanged,
     "         xxx"},
    {"PowerGroupRunBeforeItsPower", Tutor::Power, "(2+3)^2=", "5^2=", Taken},
    {"PowerRestDroppedKeepsValue", Tutor::Power, "2^2*0+5:5*0=", "4*0=", UnmarkedChanged},
    {"PowerDivisorDropped", Tutor::Power, "3^2:(3)*0=", "9*0=", UnmarkedChanged},
    // fraction tutor: the power marked, then the sub-steps of a product and a
    // division
    {"FracDivisorDropped", Tutor::Fraction, "9^2/3:(-4/2)*0=", "81/9*0=", UnmarkedChanged, "xxxxx"},
    {"FracPower", Tutor::Fraction, "9^2/3:(-4/2)*0=", "81/9:(-4/2)*0=", Taken, "xxxxx"},
    {"FracDivisionAsProduct", Tutor::Fraction, "1/2:3/4+1=", "1/2*4/3+1=", Taken, "xxxxxxx"},
    {"FracCrossSimplified", Tutor::Fraction, "1/2*4/3+1=", "1/1*2/3+1=", Taken, "xxxxxxx"},
    {"FracProduct", Tutor::Fraction, "1/2*4/3+1=", "2/3+1=", Taken, "xxxxxxx"},
    {"FracSumOverOneBar", Tutor::Fraction, "(1/2+1/3)*6=", "(5/6)*6=", Taken, " xxxxxxx"},
    {"FracWrongProductKeepsValue", Tutor::Fraction, "1/2*4/3*0=", "1/3*0=", MarkedWorkedWrong, "xxxxxxx"},
    {"FracUnmarkedSumWorked", Tutor::Fraction, "1/2*4/3+1/4+1/4=", "1/2*4/3+1/2=", UnmarkedChanged, "xxxxxxx"},
};

INSTANTIATE_TEST_SUITE_P(Rows, StepProgressTable, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Nothing marked (a planner's own rows, a row whose marking the reader
// cannot take alone): the rule leaves the step to the other two.
TEST(StepProgress, NoReadableMarkingLeavesTheStepTaken) {
    EXPECT_EQ(judgeProgress<WholeArithmetic>({"2+3*4=", {}}, "2+12="), Taken);
    const MarkedExpression half{"2+3*4=", {false, false, false, true, false, false}};
    EXPECT_EQ(judgeProgress<WholeArithmetic>(half, "14="), Taken);
}

TEST(StepProgress, MarkedSpansTakeWholeOperationsAndTheirBrackets) {
    struct Case {
        const char* row;
        std::vector<std::size_t> marked;  // the characters coloured
        std::vector<std::string> spans;
    };
    const Case cases[] = {
        {"(12)*3+[(4)+5]=", {2, 4, 5}, {"(12)*3"}},  // the "2" of 12, "*", "3"
        // A number and the exponent of a bracket round it, the exponent of
        // the bracket between them left for later: one power, as a whole.
        {"{[(3)^2]}^2-1=", {3, 9, 10}, {"{[(3)^2]}^2"}},
        {"(2*1)+{[(2/3)]^2}^1=", {1, 2, 3, 9, 10, 11, 17, 18}, {"2*1", "{[(2/3)]^2}^1"}},
        {"{[(3)^2]}^2*{[5]}^3=", {3, 9, 10, 14, 17, 18}, {"{[(3)^2]}^2", "{[5]}^3"}},
    };
    for (const Case& c : cases) {
        MarkedExpression m{c.row, std::vector<bool>(std::string(c.row).size(), false)};
        for (std::size_t i : c.marked) m.marked[i] = true;
        std::vector<std::string> got;
        for (const auto& s : detail::markedSpans(m)) got.push_back(m.text.substr(s.from, s.to - s.from));
        EXPECT_EQ(got, c.spans) << c.row;
    }
}

}  // namespace
}  // namespace nb::alg::test
