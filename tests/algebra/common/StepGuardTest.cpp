// The step guard: one table of rows per tutor (complete or not, same value or
// not, progress or none), each judged in that tutor's own arithmetic, and the
// reader's values where the tutors' arithmetics differ.
#include <gtest/gtest.h>

#include "algebra/common/StepGuard.h"
#include "algebra/fractions/Rational.h"

namespace nb::alg::test {
namespace {

using fractions::ExactArithmetic;
using fractions::Rational;
using enum StepVerdict;

// The fields stand in the order the table's braces fill them, so moving one means moving it in
// every row. The name becomes part of a test's name.
struct GuardRow {
    const char* name;
    bool exact;  // the fraction tutor's arithmetic, else whole numbers
    // The two rows are full lines as a tutor shows them, the worked one first and the one written
    // below it second. The reader takes them as text, so brackets and "=" count.
    const char* before;
    const char* after;
    StepVerdict verdict;
};

// The fixture holds no state. Copying a row as the parameter is enough, since its strings are
// literals that last as long as the program.
class StepGuardTable : public ::testing::TestWithParam<GuardRow> {};

TEST_P(StepGuardTable, JudgesTheRowInTheTutorsArithmetic) {
    const GuardRow& r = GetParam();
    // The arithmetic is a template argument, fixed when compiled, so the flag picks between two
    // instantiations instead of being passed on.
    const StepVerdict v =
        r.exact ? judgeStep<ExactArithmetic>(r.before, r.after) : judgeStep<WholeArithmetic>(r.before, r.after);
    EXPECT_EQ(v, r.verdict) << r.before << " -> " << r.after;
}

// Completeness outranks value: "2+3*4=" to "2+12" keeps 14 but lacks its "=", so it is Incomplete.
// Equal values make a step only if the row moved on: 19 to 19 in the first row is Taken, while a
// row laid back as it was is NoProgress. A complete row without a value, on either side, gives
// ValueChanged, as "7:2+1=" does.
const GuardRow kRows[] = {
    // integer tutor and positive grid
    {"IntPairWorked", false, "2+3*4+5=", "2+12+5=", Taken},
    {"IntBracketsKept", false, "{[(2+3)*4]-5}:3=", "{[5*4]-5}:3=", Taken},
    {"IntFinalResult", false, "{15}:3=", "5=", Taken},
    {"IntCellSkippedByClick", false, "2+2*3+4=", "2+4=", ValueChanged},
    {"IntSquareRunCut", false, "2+[(1+2)+3+3]=", "2+3+3=", ValueChanged},
    {"IntColumnsSkipped", false, "2+3*4+5=", "2+5=", ValueChanged},
    {"IntJunkInUsedColumn", false, "2+3*4=", "2+1259=", ValueChanged},
    {"IntFirstRunAsResult", false, "(2+3)*(4+1)=", "5=", ValueChanged},
    {"IntOperatorMissing", false, "2+3*4=", "2+=", Incomplete},
    {"IntBracketLeftOpen", false, "(2+3)*4=", "(5*4=", Incomplete},
    {"IntWrongCloser", false, "(2+3)*4=", "(5]*4=", Incomplete},
    {"IntNoEquals", false, "2+3*4=", "2+12", Incomplete},
    {"IntAfterEquals", false, "2+3*4=", "14=5", Incomplete},
    {"IntLaidBackUnchanged", false, "[8:[2]:2]=", "[8:[2]:2]=", NoProgress},
    {"IntUnevenQuotientHasNoValue", false, "7:2+1=", "3+1=", ValueChanged},
    {"IntUnevenQuotientMadeByAStep", false, "(8-1):2=", "3=", ValueChanged},
    {"IntChainFromTheLeft", false, "48:2:4:2=", "24:4:2=", Taken},
    {"IntTwoPairsOfAChain", false, "48:2:4:2=", "24:2=", ValueChanged},
    {"IntDivisionByZeroMade", false, "8:2:1:6=", "4:0=", ValueChanged},
    // signed grid
    {"SignedNegativePair", false, "5*(-2)+3=", "-10+3=", Taken},
    {"SignedFinalNegative", false, "(-6)+1=", "-5=", Taken},
    {"SignedPlusSign", false, "(+6)-1=", "5=", Taken},
    {"SignedEvenQuotient", false, "(-8):2=", "-4=", Taken},
    {"SignedUnevenQuotientHasNoValue", false, "(-7):2=", "-3=", ValueChanged},
    {"SignedLoneMinus", false, "(-6)+1=", "-=", Incomplete},
    {"SignedLoneSignAfterOperator", false, "5*(-2)=", "5*-=", Incomplete},
    // power tutor
    {"PowerOnNumber", false, "2^3+1=", "8+1=", Taken},
    {"PowerOnGroup", false, "{[2]}^3=", "{8}=", Taken},
    {"PowerOfSignedNumber", false, "(-2)^2+1=", "4+1=", Taken},
    {"PowerFromBaseNotPower", false, "4:[(2^2)]+1=", "4:[(2)]+1=", ValueChanged},
    {"PowerRepeatedBracketsKept", false, "(6*((6)+1))=", "(6*(7))=", Taken},
    // 0^0 has no value: no row holding it, at once or after a step, is taken
    {"PowerZeroToZeroHasNoValue", false, "0^0+2=", "1+2=", ValueChanged},
    {"PowerZeroToZeroMadeByAStep", false, "(2-2)^0+2=", "(0)^0+2=", ValueChanged},
    {"PowerZeroToAPower", false, "0^2+2=", "0+2=", Taken},
    {"PowerExponentMissing", false, "2^3=", "2^=", Incomplete},
    // fraction tutor
    {"FracPowerOfFraction", true, "1/2+5^3/6=", "1/2+125/216=", Taken},
    {"FracFirstDigitsOfDue", true, "1/2+5^3/6=", "1/2+12=", ValueChanged},
    {"FracDivisionAsProduct", true, "1/2:3/4=", "1/2*4/3=", Taken},
    {"FracCrossSimplified", true, "1/2*4/3=", "1/1*2/3=", Taken},
    {"FracFinalReduced", true, "1/2*4/3=", "2/3=", Taken},
    {"FracRestDropped", true, "27/64*9^0/5-(-7/7)=", "27/64*1=", ValueChanged},
    {"FracLoneMinusResult", true, "0/6-3/7=", "-/7=", Incomplete},
    {"FracExactQuotient", true, "7:2=", "7/2=", Taken},
    {"FracWholeQuotientIsWrong", true, "7:2=", "3=", ValueChanged},
    {"FracZeroDenominator", true, "1/2=", "1/0=", ValueChanged},
    {"FracSignedCellAfterOperator", true, "3/4:-5/6=", "3/4*-6/5=", Taken},
};

// GoogleTest takes only letters, digits and underscores in these names and wants each one once, so
// a new row needs a fresh name of that form.
INSTANTIATE_TEST_SUITE_P(Rows, StepGuardTable, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StepGuardReader, ReadsValuesWithTheUsualPrecedence) {
    // The power goes first, 4^2 = 16, then 3*16 = 48 and 6:2 = 3 from the nested brackets, so
    // 2+48-3 = 47.
    EXPECT_EQ(readRowValue<WholeArithmetic>("2+3*4^2-{[6:(1+1)]}=").value, 47);
    EXPECT_EQ(readRowValue<WholeArithmetic>("-8:2=").value, -4);
    // a quotient that is not whole has no whole value, even where the row's
    // value would be whole again
    EXPECT_FALSE(readRowValue<WholeArithmetic>("-7:2=").value);
    // Dropping the remainder would give 3*2 = 6 and exact fractions 7; neither may come back here.
    EXPECT_FALSE(readRowValue<WholeArithmetic>("7:2*2=").value);
    EXPECT_EQ(readRowValue<WholeArithmetic>("(2+3)^2=").value, 25);
    // -4/6+1/6 = -3/6, expected in lowest terms.
    EXPECT_EQ(readRowValue<ExactArithmetic>("-2/3+1/6=").value, (Rational{-1, 2}));
    // The fraction bar binds tighter than ":", so this is 1/4 divided by 1/8. Read strictly from
    // the left it would be 1/32.
    EXPECT_EQ(readRowValue<ExactArithmetic>("(1/2)^2:1/8=").value, (Rational{2, 1}));
}

// A part of a row reads as the row it makes with "=" after it: complete or
// not, with its value or none, in both arithmetics.
TEST(StepGuardReader, APartReadsAsItsRowWithItsEquals) {
    // The list mixes sound parts with broken ones, and "7=" turns into "7==". The loop asks only
    // that both readers agree, whatever they answer.
    for (const char* part : {"3*4", "-6", "(-6)", "2^3", "{[2+3]*4}^2", "5:0", "(1/2)^2:1/8", "5^3/6", "3+", "(2",
                             "2)", "2^", "+", "", "7=", "4=2", "3/", "2/3/4", "9999999999*9999999999"}) {
        const std::string row = std::string(part) + "=";
        const auto whole = readRowValue<WholeArithmetic>(row);
        const auto wholePart = readPartValue<WholeArithmetic>(part);
        EXPECT_EQ(wholePart.complete, whole.complete) << part;
        EXPECT_EQ(wholePart.value, whole.value) << part;
        const auto exact = readRowValue<ExactArithmetic>(row);
        const auto exactPart = readPartValue<ExactArithmetic>(part);
        EXPECT_EQ(exactPart.complete, exact.complete) << part;
        EXPECT_EQ(exactPart.value, exact.value) << part;
    }
    EXPECT_EQ(readPartValue<WholeArithmetic>("{[2+3]*4}^2").value, 400);
    // The exponent typed before the bar raises the whole fraction, (5/6)^3, not the 5 alone, which
    // would give 125/6.
    EXPECT_EQ(readPartValue<ExactArithmetic>("5^3/6").value, (Rational{125, 216}));
}

TEST(StepGuardReader, AWellFormedRowWithoutValueIsCompleteButHasNone) {
    // The zero divisor of the last row appears only once its brackets are worked; the product in
    // the second, near 10^20, is beyond a 64-bit integer.
    for (const char* row : {"5:0=", "9999999999*9999999999=", "(1-1):(2-2)="}) {
        const auto r = readRowValue<WholeArithmetic>(row);
        EXPECT_TRUE(r.complete) << row;
        EXPECT_FALSE(r.value) << row;
    }
}

TEST(StepGuardKeys, ACalculationIsRefusedAsOneAndTheRestAsACopy) {
    // MarkedWorkedWrong here, and UnmarkedChanged and MarkedLeft below, are expected by no row of
    // the table, so these loops alone cover them.
    for (StepVerdict v : {ValueChanged, MarkedWorkedWrong}) {
        // The text is compared, not the pointer, and the space at its end is part of the key.
        EXPECT_STREQ(guardKey(v, kCommonGuardKeys), "Non ");
        EXPECT_EQ(guardErrorKind(v), ErrorKind::Calc);
    }
    for (StepVerdict v : {Incomplete, NoProgress, UnmarkedChanged, MarkedLeft}) {
        EXPECT_STREQ(guardKey(v, kCommonGuardKeys), "No, copy above ");
        EXPECT_EQ(guardErrorKind(v), ErrorKind::Copy);
    }
}

}  // namespace
}  // namespace nb::alg::test
