// The fraction tutor's step evaluation: what a step must receive, worked out
// from the marked row A, and the moves of a sum and a product.
#include <gtest/gtest.h>

#include "FractionBoard.h"

namespace nb::alg::fractions {
namespace {

using test::boardOf;
using test::cellsOf;
using test::colours;
using test::Log;

// An empty value gives empty text, which is why a whole number in a sum reads "6/" and a result
// that was never set reads "/".
std::string text(const std::optional<std::int64_t>& v) { return Scratch::text(v); }

// The scratch copies of cells 1..12 as "k:num/den" with the operator after.
std::string copies(const Scratch& x) {
    std::string s;
    for (int k = 1; k <= kWidth; ++k) {
        // A cell is listed as soon as its numerator, denominator or operator is set, so a value
        // left over outside the run shows up as extra text and fails the comparison.
        if (!x.num[k] && !x.den[k] && x.op[k].empty()) continue;
        s += std::to_string(k) + ":" + text(x.num[k]) + "/" + text(x.den[k]) + x.op[k] + " ";
    }
    return s;
}

// The sum is not reduced: 1/4-3/4 expands to 1 and 3 over 4 and stays -2/4. A minus before the
// first term belongs to its numerator, so -1/2+1/3 gives -3 and 2 over 6, hence -1/6.
TEST(FractionSum, ExpectedValuesOfABlueRun) {
    struct Case {
        const char* row;
        int start;
        int last;            // FlagSumTerms
        // Only cells with a denominator are listed, so 2+1/3 runs to cell 2 but flags just that
        // cell.
        const char* terms;   // SumFractionTerm
        const char* lcd;     // EdCfrDenom
        // The numerator is already expanded while the denominator is still the term's own: 1/2
        // over 6 reads "3/2", from 6 / 2 * 1. A whole 2 over 3 becomes 6 with nothing after the
        // slash.
        const char* copies;  // expanded numerators over the lcd
        const char* sum;     // XEdCfrNmr / XEdCfrDenom
        bool negative;
    } cases[] = {
        {"1/2+1/3=", 1, 2, "1 2", "6", "1:3/2+ 2:2/3 ", "5/6", false},
        {"1/4+1/6=", 1, 2, "1 2", "12", "1:3/4+ 2:2/6 ", "5/12", false},
        {"1/4-3/4=", 1, 2, "1 2", "4", "1:1/4- 2:3/4 ", "-2/4", true},
        {"2+1/3=", 1, 2, "2", "3", "1:6/+ 2:1/3 ", "7/3", false},
        {"-1/2+1/3=", 1, 2, "1 2", "6", "1:-3/2+ 2:2/3 ", "-1/6", true},
        // A run after a pair outside brackets starts from its own first term.
        {"2*3+(1/2+1/3+1/4)=", 3, 5, "3 4 5", "12", "3:6/2+ 4:4/3+ 5:3/4 ", "13/12", false},
        // Denominators whose least common multiple leaves 32 bits: exact, not wrapped.
        {"1/99991+1/99989=", 1, 2, "1 2", "9998000099", "1:99989/99991+ 2:99991/99989 ", "199980/9998000099", false},
    };
    for (const Case& c : cases) {
        Board b = boardOf(c.row);
        // The order matters, as the steps share the board: the run's terms are flagged first, the
        // common denominator is formed from them, and the sum then expands the terms over it.
        EXPECT_EQ(FlagSumTerms(b, c.start), c.last) << c.row;
        EXPECT_EQ(cellsOf(b.flags.SumFractionTerm), c.terms) << c.row;
        EXPECT_TRUE(b.flags.SumHasFraction) << c.row;
        ExpectedCommonDenominator(b);
        EXPECT_EQ(text(b.scratch.commonDenominator), c.lcd) << c.row;
        ExpectedSum(b, c.start);
        EXPECT_EQ(copies(b.scratch), c.copies) << c.row;
        EXPECT_EQ(text(b.scratch.resultNum) + "/" + text(b.scratch.resultDen), c.sum) << c.row;
        EXPECT_TRUE(b.flags.SumHasDenominator) << c.row;
        EXPECT_EQ(b.flags.SumNegative, c.negative) << c.row;
        EXPECT_EQ(b.flags.ResultNegative, c.negative) << c.row;
    }
}

// A run without fractions is no work for this sum: the least common denominator is 1 and
// ExpectedSum records neither terms nor a result.
TEST(FractionSum, WholeNumbersOnlyLeaveTheRecordEmpty) {
    Board b = boardOf("2+3=");
    // Both signs start as true so that the checks at the end can tell "left alone" from "reset to
    // false".
    b.flags.ResultNegative = b.flags.SumNegative = true;
    // A stale value from an earlier step. Starting from an empty one, the check below would pass
    // even if ExpectedSum cleared nothing.
    b.scratch.resultNum = 99;
    EXPECT_EQ(FlagSumTerms(b, 1), 2);
    EXPECT_FALSE(b.flags.SumHasFraction);
    ExpectedCommonDenominator(b);
    EXPECT_EQ(text(b.scratch.commonDenominator), "1");
    ExpectedSum(b, 1);
    EXPECT_FALSE(b.flags.SumHasDenominator);
    EXPECT_EQ(copies(b.scratch), "");
    EXPECT_FALSE(b.scratch.resultNum);
    EXPECT_TRUE(b.flags.SumNegative);  // unchanged
    EXPECT_TRUE(b.flags.ResultNegative);
}

// With every number and operator blue, the last "=" included, nothing ends the run inside the row.
// The answer is then 13, one past the last cell, so callers cannot take the return value for a
// valid cell without checking it.
TEST(FractionSum, RunPastTheLastCell) {
    Board b = boardOf("1+1+1+1+1+1+1+1+1+1+1+1=", false);
    for (Cell& c : b.a.cells) c.number.colour = c.op.colour = Colour::Blue;
    EXPECT_EQ(FlagSumTerms(b, 1), 13);
}

// Row A's denominators as "k:text" for every cell holding one or showing one
// ("h" after a hidden one).
std::string denominators(const Row& a) {
    // A cell whose denominator is empty and hidden is left out. Were a hidden 1 written under the
    // 2 of 2*1/3, the text would gain "1:1h " and the comparison would fail.
    std::string s;
    for (int k = 1; k <= kWidth; ++k) {
        const Cell& c = a.cell(k);
        if (c.den.text.empty() && !c.denVisible) continue;
        s += std::to_string(k) + ":" + c.den.text + (c.denVisible ? " " : "h ");
    }
    return s;
}

// A division multiplies crosswise and is left unreduced: 2/3:4/5 gives 2*5 over 3*4, so 10/12. The
// sign ends up in the numerator, so 1/3:(-2) is -1/6 and two negatives cancel. Two whole numbers
// give no result here unless they divide with a remainder: 6:(-3) stays "/", while 7:9 becomes
// 7/9.
TEST(FractionProduct, ExpectedValuesOfARedPair) {
    struct Case {
        const char* row;
        int start;
        const char* copies;  // a whole number's denominator is 1 by value
        const char* result;  // XEdCfrNmr / XEdCfrDenom; a division's quotient
        bool fraction;       // ProductHasDenominator: the pair has a fraction
        bool negative;
        // Each part of row A is followed by the letter of its colour, such as t for teal and r for
        // red; later tests also use n for navy, m for maroon and b for blue.
        const char* marks;
    } cases[] = {
        {"2/3*4/5=", 1, "1:2/3* 2:4/5 ", "8/15", true, false, "2r/3r*r4r/5r=t"},
        {"2/3:4/5=", 1, "1:2/3: 2:4/5 ", "10/12", true, false, "2r/3r:r4r/5r=t"},
        {"-2/3*4/5=", 1, "1:-2/3* 2:4/5 ", "-8/15", true, true, "-2r/3r*r4r/5r=t"},
        {"-2/3:(-4/5)=", 1, "1:-2/3: 2:-4/5 ", "10/12", true, false, "-2r/3r:r(-4r/5r)=t"},
        {"1+2-3+4/5*6/7=", 4, "4:4/5* 5:6/7 ", "24/35", true, false, "1t+t2t-t3t+t4r/5r*r6r/7r=t"},
        // Whole numbers with a fraction: over 1 by value, never written.
        {"2*1/3=", 1, "1:2/1* 2:1/3 ", "2/3", true, false, "2r*r1r/3r=t"},
        {"1/3*2=", 1, "1:1/3* 2:2/1 ", "2/3", true, false, "1r/3r*r2r=t"},
        {"2:1/3=", 1, "1:2/1: 2:1/3 ", "6/1", true, false, "2r:r1r/3r=t"},
        {"1/3:2=", 1, "1:1/3: 2:2/1 ", "1/6", true, false, "1r/3r:r2r=t"},
        {"-2*1/3=", 1, "1:-2/1* 2:1/3 ", "-2/3", true, true, "-2r*r1r/3r=t"},
        {"1/3:(-2)=", 1, "1:1/3: 2:-2/1 ", "-1/6", true, true, "1r/3r:r(-2r)=t"},
        {"1/2+3*(-4/5)=", 2, "2:3/1* 3:-4/5 ", "-12/5", true, true, "1t/2t+t3r*r(-4r/5r)=t"},
        // Two whole numbers, also among fractions: a whole-number pair.
        {"3*4=", 1, "1:3/1* 2:4/1 ", "/", false, false, "3r*r4r=t"},
        {"2*3+1/2=", 1, "1:2/1* 2:3/1 ", "/", false, false, "2r*r3r+t1t/2t=t"},
        {"1/2+6:(-3)=", 2, "2:6/1: 3:-3/1 ", "/", false, false, "1t/2t+t6r:r(-3r)=t"},
        // A quotient of whole numbers that does not come out even is a fraction.
        {"1/2+7:9=", 2, "2:7/1: 3:9/1 ", "7/9", true, false, "1t/2t+t7r:r9r=t"},
        {"1/2+(-7):2=", 2, "2:-7/1: 3:2/1 ", "-7/2", true, true, "1t/2t+t(-7r):r2r=t"},
    };
    for (const Case& c : cases) {
        Board b = boardOf(c.row);
        // Taken before the call so that it can be compared with row A afterwards.
        const std::string before = denominators(b.a);
        ExpectedProduct(b, c.start);
        EXPECT_EQ(copies(b.scratch), c.copies) << c.row;
        EXPECT_EQ(text(b.scratch.resultNum) + "/" + text(b.scratch.resultDen), c.result) << c.row;
        EXPECT_EQ(b.flags.ProductHasDenominator, c.fraction) << c.row;
        // For a fraction both cells of the pair must be flagged, even when one is a whole number.
        // For a whole-number pair this only asks that they are not both flagged.
        EXPECT_EQ(b.flags.RedFraction[c.start] && b.flags.RedFraction[c.start + 1], c.fraction) << c.row;
        EXPECT_EQ(b.flags.ProductNegative, c.negative) << c.row;
        EXPECT_EQ(colours(b.a), c.marks) << c.row;
        // Row A is read only: a whole number keeps its empty, hidden denominator.
        EXPECT_EQ(denominators(b.a), before) << c.row;
    }
}

// A product at the point where its result has been typed: the pair in cells 2 and 3 is maroon, row
// B still shows both factors, and the result boxes hold 2*4 over 3*5.
Board maroonPair() {
    Board b = boardOf("1+2/3*4/5=");
    for (int k : {2, 3}) b.a.cell(k).number.colour = b.a.cell(k).den.colour = Colour::Maroon;
    // Only the operator between the factors belongs to the pair; the "=" after cell 3 keeps its
    // colour.
    b.a.cell(2).op.colour = Colour::Maroon;
    readExpression(b.b, "1+2/3*4/5");
    b.result.num.text = "8";
    b.result.den.text = "15";
    b.result.numVisible = b.result.denVisible = b.result.captionVisible = true;
    return b;
}

// The result moves into the pair's first cell, the second cell is emptied and hidden, and the
// result boxes disappear. Row A goes back from maroon to red and the focus returns to the
// numerator of cell 2.
TEST(FractionProduct, CollapseOfAnIrreducibleResult) {
    Board b = maroonPair();
    b.flags.ResultReducible = false;
    CollapseProductPair(b);
    const Cell& first = b.b.cell(2);
    EXPECT_EQ(first.number.text + "/" + first.den.text, "8/15");
    EXPECT_EQ(first.numberBg, Background::Hint);
    EXPECT_EQ(first.denBg, Background::Hint);
    // The two factors are now one number, so the sign between them has to go; the operator after
    // the merged cell is still to be typed.
    EXPECT_EQ(first.op.text, "");
    EXPECT_FALSE(b.b.cell(3).visible);
    EXPECT_FALSE(b.b.cell(3).denVisible);
    EXPECT_FALSE(b.b.cell(3).barVisible);
    EXPECT_EQ(b.b.cell(3).number.text, "");
    EXPECT_FALSE(b.result.numVisible || b.result.denVisible || b.result.captionVisible);
    EXPECT_EQ(colours(b.a), "1t+t2r/3r*r4r/5r=t");
    EXPECT_EQ(b.focus.k, 2);
    EXPECT_FALSE(b.focus.den);
}

// The result stays in its boxes on an aqua ground while cell 2 is emptied to take the reduced
// form. Row A stays maroon because the pair is not finished, and typing starts at the denominator.
TEST(FractionProduct, CollapseOfAReducibleResult) {
    Board b = maroonPair();
    // This flag alone selects the branch. 8/15 has no common factor, so CollapseProductPair
    // evidently does not work that out for itself.
    b.flags.ResultReducible = true;
    CollapseProductPair(b);
    const Cell& first = b.b.cell(2);
    EXPECT_EQ(first.number.text + "/" + first.den.text, "/");
    EXPECT_TRUE(first.denVisible);
    EXPECT_EQ(first.numberBg, Background::Hint);
    EXPECT_EQ(b.result.numBg, Background::Aqua);
    EXPECT_EQ(b.result.denBg, Background::Aqua);
    EXPECT_TRUE(b.result.numVisible && b.result.denVisible);
    EXPECT_EQ(b.result.num.text + "/" + b.result.den.text, "8/15");
    EXPECT_FALSE(b.result.captionVisible);
    // The caption is prepared but stays hidden at this point.
    EXPECT_EQ(b.result.caption, " Simplifier");
    EXPECT_FALSE(b.b.cell(3).visible);
    EXPECT_EQ(colours(b.a), "1t+t2m/3m*m4m/5m=t");
    EXPECT_TRUE(b.focus.den);
}

// A blue run whose common denominator was typed under its first term.
Board convertedRun(const char* row, const char* typedDen) {
    Board b = boardOf(row);
    FlagSumTerms(b, 1);
    b.b.cell(1).den.text = typedDen;
    MarkRunConverting(b, 1);
    ExpectedExpandedNumerators(b, 1);
    return b;
}

// The numerators come out without the operator before them: 2-3/4 over 4 gives 8 and 3, not -3.
// The operator between the terms turns navy with them, the closing "=" stays teal, and ConvertTerm
// marks only the cell where the run starts.
TEST(FractionConversion, RunTurnsNavyAndExpandsItsNumerators) {
    struct Case {
        const char* row;
        const char* typed;
        const char* marks;
        const char* expanded;  // StrRisFrA1, StrRisFrA2
    } cases[] = {
        {"1/2+1/3=", "6", "1n/2n+n1n/3n=t", "3 2"},
        {"2-3/4=", "4", "2n-n3n/4n=t", "8 3"},
        {"3/4-1/2=", "4", "3n/4n-n1n/2n=t", "3 2"},
    };
    for (const Case& c : cases) {
        Board b = convertedRun(c.row, c.typed);
        EXPECT_EQ(colours(b.a), c.marks) << c.row;
        EXPECT_EQ(text(b.scratch.expandedNumerator[1]) + " " + text(b.scratch.expandedNumerator[2]), c.expanded);
        EXPECT_EQ(cellsOf(b.flags.ConvertTerm), "1") << c.row;
    }
}

TEST(FractionConversion, LaterRunKeepsEarlierExpectations) {
    Board b = convertedRun("1/2+1/3+1/4=", "12");
    // 12 / 4 * 1, the value that has to survive the shorter run below.
    EXPECT_EQ(text(b.scratch.expandedNumerator[3]), "3");
    // A second conversion over cells 1 and 2 only leaves cell 3's value.
    ClearRowA(b.a);
    readExpression(b.a, "1/2+1/5=");
    // FlagSumTerms follows the coloured run, so the newly read row must be marked first.
    MarkNextOperation(b);
    FlagSumTerms(b, 1);
    b.b.cell(1).den.text = "10";
    MarkRunConverting(b, 1);
    ExpectedExpandedNumerators(b, 1);
    // 1/2 and 1/5 over 10.
    EXPECT_EQ(text(b.scratch.expandedNumerator[1]) + " " + text(b.scratch.expandedNumerator[2]), "5 2");
    EXPECT_EQ(text(b.scratch.expandedNumerator[3]), "3");
    // Already navy: nothing changes.
    MarkRunConverting(b, 1);
    EXPECT_EQ(colours(b.a), "1n/2n+n1n/5n=t");
}

// Row B after the pupil typed the expanded numerators of a converted run.
Board typedTerms(const char* row, const char* lcd, const char* rowB) {
    Board b = convertedRun(row, lcd);
    readExpression(b.b, rowB);
    b.b.cell(1).den.text = lcd;
    b.b.cell(1).denVisible = b.b.cell(1).barVisible = true;
    return b;
}

// Row A is the same in the three cases, so the sum must come from the numerators and the operator
// in row B: 2-3 gives -1 although row A has a plus.
TEST(FractionConversion, SumOfTheConvertedTerms) {
    struct Case {
        const char* rowB;
        const char* sum;
    } cases[] = {{"3+2", "5"}, {"3-2", "1"}, {"2-3", "-1"}};
    for (const Case& c : cases) {
        Board b = typedTerms("1/2+1/3=", "6", c.rowB);
        SumConvertedTerms(b);
        EXPECT_EQ(text(b.scratch.sumNumerator), c.sum) << c.rowB;
        EXPECT_EQ(b.b.cell(1).numberBg, Background::Aqua);
        EXPECT_EQ(b.b.cell(2).numberBg, Background::Aqua);
        // From here the result box waits for the sum of the numerators and not for a product, and
        // the focus moves there.
        EXPECT_TRUE(b.flags.ResultAwaitsSum);
        EXPECT_FALSE(b.flags.ResultAwaitsProduct);
        EXPECT_TRUE(b.result.numVisible);
        EXPECT_EQ(b.result.numBg, Background::Hint);
        EXPECT_EQ(b.result.cell, 1);
        EXPECT_EQ(b.focus.where, Focus::ResultNum);
    }
    // Without a converted run the numerator is set to 0, but no result box opens and nothing is
    // awaited.
    Board none = boardOf("1/2+1/3=");
    SumConvertedTerms(none);
    EXPECT_EQ(text(none.scratch.sumNumerator), "0");
    EXPECT_FALSE(none.result.numVisible);
    EXPECT_FALSE(none.flags.ResultAwaitsSum);
}

// Takes a converted run to its end: the typed 5/6 replaces the two terms in cell 1, cell 2 is
// hidden, and the result boxes are emptied as well as hidden.
TEST(FractionSummedRun, IrreducibleSumMovesIntoRowB) {
    Board b = typedTerms("1/2+1/3=", "6", "3+2");
    SumConvertedTerms(b);
    b.result.num.text = "5";
    b.result.den.text = "6";
    // Stands for the pupil's sum having been accepted before the result is reduced.
    b.flags.ResultAwaitsSum = false;
    ReduceResult(b);
    // The checks below hold only on the irreducible path, so the test stops here if that
    // assumption fails.
    ASSERT_FALSE(b.flags.ResultReducible);
    CollapseSumRun(b);
    EXPECT_EQ(b.b.cell(1).number.text + "/" + b.b.cell(1).den.text, "5/6");
    EXPECT_EQ(b.b.cell(1).numberBg, Background::Hint);
    EXPECT_FALSE(b.b.cell(2).visible);
    EXPECT_FALSE(b.b.cell(2).barVisible);
    EXPECT_EQ(b.b.cell(1).op.text + b.b.cell(2).op.text, "");
    EXPECT_FALSE(b.result.numVisible || b.result.denVisible);
    EXPECT_EQ(b.result.num.text + b.result.den.text, "");
    EXPECT_EQ(b.result.caption, "");
    // Collapsing leaves the colours to this separate call, which turns the navy run blue again.
    RestoreSumRun(b);
    EXPECT_EQ(colours(b.a), "1b/2b+b1b/3b=t");
    EXPECT_FALSE(b.flags.ResultAwaitsSum);
    // The step is written with the merged cell's term only.
    b.b.cell(1).op.text = "=";
    // The hidden second cell adds nothing to the written step.
    EXPECT_EQ(rowBToString(b.b), "5/6=");
}

// 4/6 can still be divided by 2, so it stays in the result boxes and cell 1 waits empty, with the
// focus on its denominator. The run remains navy, as the step is not over.
TEST(FractionSummedRun, ReducibleSumWaitsForItsReducedForm) {
    Board b = typedTerms("3/6+1/6=", "6", "3+1");
    SumConvertedTerms(b);
    b.result.num.text = "4";
    b.result.den.text = "6";
    ReduceResult(b);
    ASSERT_TRUE(b.flags.ResultReducible);
    CollapseSumRun(b);
    EXPECT_EQ(b.result.caption, " Simplifier");
    EXPECT_EQ(b.result.num.text + "/" + b.result.den.text, "4/6");
    EXPECT_TRUE(b.result.numVisible && b.result.denVisible);
    EXPECT_EQ(b.result.numBg, Background::Aqua);
    EXPECT_EQ(b.result.denBg, Background::Aqua);
    EXPECT_EQ(b.b.cell(1).number.text + b.b.cell(1).den.text, "");
    EXPECT_EQ(b.b.cell(1).denBg, Background::Hint);
    EXPECT_TRUE(b.focus.den);
    EXPECT_FALSE(b.b.cell(2).visible);
    EXPECT_EQ(colours(b.a), "3n/6n+n1n/6n=t");
    // The reduced form to be typed next, worked out by ReduceResult before the collapse.
    EXPECT_EQ(text(b.scratch.simpleNum) + "/" + text(b.scratch.simpleDen), "2/3");
}

// Both parts are divided by their greatest common divisor and the minus stays in the numerator:
// -12/18 over 6 gives -2/3. A leading plus is dropped, and a zero numerator takes the denominator
// as divisor, so 0/5 becomes 0/1 and counts as reducible.
TEST(FractionReduction, ResultTable) {
    struct Case {
        const char* num;
        const char* den;
        const char* reduced;
        std::int64_t gcd;
        bool reducible;
    } cases[] = {
        {"12", "18", "2/3", 6, true},  {"-12", "18", "-2/3", 6, true}, {"+4", "6", "2/3", 2, true},
        {"7", "9", "7/9", 1, false},   {"99", "99", "1/1", 99, true},  {"4000", "6000", "2/3", 2000, true},
        {"0", "5", "0/1", 5, true},    {"98", "1000", "49/500", 2, true},
    };
    for (const Case& c : cases) {
        // A fresh board per row, so no flag or scratch value carries over from the row before.
        Board b;
        b.result.num.text = c.num;
        b.result.den.text = c.den;
        ReduceResult(b);
        EXPECT_EQ(text(b.scratch.simpleNum) + "/" + text(b.scratch.simpleDen), c.reduced) << c.num << "/" << c.den;
        EXPECT_EQ(b.flags.ResultGcd, c.gcd) << c.num << "/" << c.den;
        EXPECT_EQ(b.flags.ResultReducible, c.reducible) << c.num << "/" << c.den;
        EXPECT_EQ(b.flags.ResultIrreducible, !c.reducible) << c.num << "/" << c.den;
        EXPECT_EQ(b.flags.ResultAccepted, !c.reducible) << c.num << "/" << c.den;
    }
}

// With the result boxes empty, ReduceResult works on the expected result and writes to productNum
// and productDen; the simple slots, which serve a typed result, keep their content.
TEST(FractionReduction, ExpectedResultAndCrossSlots) {
    Board b;
    b.scratch.resultNum = 6;
    b.scratch.resultDen = 8;
    b.scratch.simpleNum = 11;
    ReduceResult(b);
    EXPECT_EQ(text(b.scratch.productNum) + "/" + text(b.scratch.productDen), "3/4");
    EXPECT_TRUE(b.flags.ResultReducible);
    EXPECT_EQ(text(b.scratch.simpleNum), "11");  // untouched
    b.scratch.resultNum = 3;
    b.scratch.resultDen = 4;
    ReduceResult(b);
    EXPECT_TRUE(b.flags.ResultIrreducible);
    // 3/4 is irreducible, yet nothing was typed, so there is no answer to accept.
    EXPECT_FALSE(b.flags.ResultAccepted);

    // With neither a typed nor an expected result the divisor stays 0 and no reduced value
    // appears.
    Board empty;
    ReduceResult(empty);
    EXPECT_FALSE(empty.flags.ResultReducible);
    EXPECT_EQ(empty.flags.ResultGcd, 0);
    EXPECT_FALSE(empty.scratch.simpleNum || empty.scratch.productNum);

    Board x;
    ReduceCrossSlot1(x, -6, 9);
    EXPECT_EQ(text(x.scratch.simpleNum) + "/" + text(x.scratch.simpleDen), "-2/3");
    EXPECT_TRUE(x.flags.CrossReducible1);
    ReduceCrossSlot2(x, 5, 7);
    EXPECT_EQ(text(x.scratch.simpleNum2) + "/" + text(x.scratch.simpleDen2), "5/7");
    EXPECT_FALSE(x.flags.CrossReducible2);
    // Both slots report their divisor here, so it now holds the 1 of 5/7 and no longer the 3 of
    // -6/9.
    EXPECT_EQ(x.flags.CrossGcd, 1);
}

// The text is judged as it grows: "1" may still become 12, and "-" may become -2, so neither is
// refused or counted as a match. "13", "123" and "2" for -2 can no longer lead there, and each
// costs exactly one refusal.
TEST(FractionCrossSimplification, OneRefusalPerKey) {
    struct Case {
        std::int64_t expected;
        const char* typed;
        int refusals;
        bool match;
    } cases[] = {
        {12, "1", 0, false}, {12, "13", 1, false}, {12, "12", 0, true}, {12, "123", 1, false},
        {-2, "-", 0, false}, {-2, "2", 1, false},  {3, "4", 1, false},  {3, "33", 1, false},
        {3, "3", 0, true},
    };
    for (const Case& c : cases) {
        Board b;
        // The first part is compared with simpleDen and the second with simpleNum2. Giving both
        // the same value lets one table serve the two parts.
        b.scratch.simpleDen = c.expected;
        b.scratch.simpleNum2 = c.expected;
        for (CrossPart part : {CrossPart::Den1, CrossPart::Num2}) {
            // Counts start at zero for each part, so refusals of the first do not add to the
            // second.
            Log log;
            CheckSimplified(b, part, c.typed, log);
            EXPECT_EQ(log.calc, c.refusals) << c.expected << " " << c.typed;
            EXPECT_EQ(b.flags.SimplifyMismatch, c.refusals > 0) << c.typed;
            const bool flag = part == CrossPart::Den1 ? b.flags.SimplifiedDenOk : b.flags.SimplifiedNumOk;
            EXPECT_EQ(flag, c.match) << c.typed;
            if (c.refusals) {
                EXPECT_EQ(log.keys.front(), "No ");
            }
        }
    }
}

// Ending the simplification restores more than the colours: the lime grounds go back to the window
// colour, row B's numbers turn teal, its hidden cell reappears and its denominators are hidden.
TEST(FractionCrossSimplification, EndTurnsTheOlivePairRedAgain) {
    Board b = boardOf("2/3*9/4=");
    for (int k : {1, 2}) {
        b.a.cell(k).number.colour = b.a.cell(k).den.colour = Colour::Olive;
        b.b.cell(k).number.colour = Colour::Olive;
        b.b.cell(k).numberBg = b.b.cell(k).denBg = Background::Lime;
        b.b.cell(k).denVisible = true;
    }
    b.a.cell(1).op.colour = Colour::Olive;
    // The crosswise pair being simplified, the 3 under the first fraction and the 9 over the
    // second.
    b.a.cell(1).denBg = b.a.cell(2).numberBg = Background::Lime;
    b.b.cell(1).visible = false;
    b.flags.SimplifiedNumOk = true;
    EndCrossSimplification(b);
    EXPECT_EQ(colours(b.a), "2r/3r*r9r/4r=t");
    EXPECT_TRUE(b.b.cell(1).visible);
    for (int k : {1, 2}) {
        EXPECT_EQ(b.a.cell(k).numberBg, Background::Window);
        EXPECT_EQ(b.b.cell(k).numberBg, Background::Window);
        EXPECT_EQ(b.b.cell(k).number.colour, Colour::Teal);
        EXPECT_FALSE(b.b.cell(k).denVisible);
    }
    // Without an olive pair the call must leave row A's colours alone.
    Board plain = boardOf("2/3*9/4=");
    const std::string before = colours(plain.a);
    EndCrossSimplification(plain);
    EXPECT_EQ(colours(plain.a), before);
}

// A sum marks each column of its run, while the product rows mark just column 1, even when the
// pair starts at cell 2. A step is final only if nothing else is left: a further term or a power
// on the group makes it false.
TEST(FractionRunExtent, ColumnsAndLastOperation) {
    struct Case {
        const char* row;
        const char* used;
        bool final;
    } cases[] = {
        {"1/2+1/3-1/4=", "1 2 3 9", true},
        {"1/2*3/4=", "1 9", true},
        {"1/2*3/4+1=", "1 9", false},
        {"1+1/2*3/4=", "1 9", false},
        {"(1/2+1/3+1/4)^2=", "1 2 3 9", false},
        {"1+1+1+1+1+1+1+1+1+1+1+1=", "1 2 3 4 5 6 7 8 9 10 11 12", true},
    };
    for (const Case& c : cases) {
        Board b = boardOf(c.row);
        b.flags.UsedColumn[9] = true;  // beyond the run: kept
        MarkSumRunExtent(b);
        DetectLastOperation(b);
        EXPECT_EQ(cellsOf(b.flags.UsedColumn), c.used) << c.row;
        EXPECT_EQ(b.flags.FinalStep, c.final) << c.row;
    }
}

// A pair that has turned maroon or navy is still the operation in hand, so it must count as the
// last one just as a red pair does.
TEST(FractionRunExtent, PairsUnderWayStillEndTheExpression) {
    for (Colour under : {Colour::Maroon, Colour::Navy}) {
        Board b = boardOf("1/2*3/4=");
        for (Label* l : {&b.a.cell(1).number, &b.a.cell(1).op, &b.a.cell(2).number}) l->colour = under;
        DetectLastOperation(b);
        EXPECT_TRUE(b.flags.FinalStep);
        b.a.cell(2).exp[ExpRound].text = "2";  // a power still to work
        // The second call on the same board shows that FinalStep is also taken back, not only set.
        DetectLastOperation(b);
        EXPECT_FALSE(b.flags.FinalStep);
    }
}

}  // namespace
}  // namespace nb::alg::fractions
