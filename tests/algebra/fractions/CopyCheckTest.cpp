// The gate of "=" in the fraction tutor's row B: the exponents that must be
// copied, where the step is accepted, and what a refusal leaves.
#include <gtest/gtest.h>

#include "FractionBoard.h"

namespace nb::alg::fractions {
namespace {

using test::boardOf;
using test::Log;

struct Case {
    const char* a;        // row A, left teal
    int source;           // SourceColumn
    const char* b;        // row B as typed before "="
    int acceptedAt;       // the row-B cell whose operator gets "=", 0 for none
    int copyErrors;
    void (*tweak)(Board&) = nullptr;
};

void fuchsiaExp3(Board& b) { b.a.cell(3).exp[ExpNumber].colour = Colour::Fuchsia; }
void red3(Board& b) { b.a.cell(3).number.colour = Colour::Red; }
void red3StrayExponent(Board& b) {
    red3(b);
    b.b.cell(3).exp[ExpNumber].text = "2";
}
// The run of cells 1 to 3 collapsed into cell 1: cells 2 and 3 hidden, their texts kept.
void mergedRun(Board& b) {
    for (int k : {2, 3}) {
        b.b.cell(k).visible = false;
        b.b.cell(k).number.text = "7";
    }
}

TEST(FractionCopiedExponents, Cases) {
    const Case cases[] = {
        // The number's teal exponent is copied on its own column.
        {"1+2+3^2=", 3, "1+2+3^2", 3, 0},
        {"1+2+3^2=", 3, "1+2+3", 0, 1},
        // A fuchsia exponent is worked in this step: anything may stand there.
        {"1+2+3^2=", 3, "1+2+9", 3, 0, fuchsiaExp3},
        // A group closed after the last column: its exponent goes with the cell the group became.
        {"(1+2)^2=", 2, "(3)^2", 1, 0},
        {"(1+2)^2=", 2, "(3)", 0, 1},
        {"(1+2)=", 2, "(3)", 1, 0},
        {"[1+2]=", 2, "[3]", 2, 0},
        // Cells hidden by a collapse keep their texts but are passed over.
        {"(1/2+1/3+1/4)^2=", 3, "(13/12)^2", 1, 0, mergedRun},
        // The red-pair gate accepts a pair's result; a refused step stays refused.
        {"1+2*3=", 3, "1+6", 3, 0, red3},
        {"1+2*3=", 3, "1+6", 0, 1, red3StrayExponent},
        // Far columns follow the same rule: the group's cell found leftwards, past empty cells.
        {"1+1+1+1+(1+1+1+1)^2=", 8, "1+1+1+1+(4)^2", 5, 0},
        {"1+1+1+1+[1+1+1+1]^3=", 8, "1+1+1+1+[4]^3", 8, 0},
        {"1+1+1+1+[1+1+1+1]^3=", 8, "1+1+1+1+[4]", 0, 1},
        {"1+1+1+1+1+1+1+1+1+1+1+1^2=", 12, "1+1+1+1+1+1+1+1+1+1+1+1^2", 12, 0},
        {"1+1+1+1+1+1+1+1+1+1+1+1^2=", 12, "1+1+1+1+1+1+1+1+1+1+1+1", 0, 1},
        {"1+1+1+1+1+1+1+1+1+1+1+1=", 11, "1+1+1+1+1+1+1+1+1+1+2", 0, 0},
        // Row A goes on after the column, or the column is no cell: no answer.
        {"1+2+3=", 2, "1+5", 0, 0},
        {"1+2=", 0, "3", 0, 0},
        {"1+2=", 13, "3", 0, 0},
        {"7=", 1, "", 0, 0},
    };
    for (const Case& c : cases) {
        Board b = boardOf(c.a, false);
        readExpression(b.b, c.b);
        if (c.tweak) c.tweak(b);
        b.flags.ResultNegative = true;
        b.b.cell(1).barCaption = "________";
        b.result.num.text = "5";
        Log log;
        const bool accepted = CheckCopiedExponents(b, c.source, log);
        int at = 0;
        for (int k = 1; k <= kWidth; ++k)
            if (b.b.cell(k).op.holds('=')) at = k;
        EXPECT_EQ(accepted, c.acceptedAt != 0) << c.a << " / " << c.b;
        EXPECT_EQ(at, c.acceptedAt) << c.a << " / " << c.b;
        EXPECT_EQ(log.copies, c.copyErrors) << c.a << " / " << c.b;
        EXPECT_EQ(log.keys.size(), static_cast<std::size_t>(c.copyErrors)) << c.a;
        // Only a step taken resets the bars, the result boxes and the sign of
        // the result; any other "=" leaves the work under way as it stands.
        EXPECT_EQ(b.flags.ResultNegative, !accepted) << c.a << " / " << c.b;
        EXPECT_EQ(b.b.cell(1).barCaption, accepted ? "___" : "________") << c.a << " / " << c.b;
        EXPECT_EQ(b.result.num.text, accepted ? "" : "5") << c.a << " / " << c.b;
    }
}

TEST(FractionClosingBracket, DemandedBeforeAnythingElse) {
    Board b = boardOf("[1+2]-4=");
    readExpression(b.b, "[3");
    ScanRowBBrackets(b);
    ASSERT_TRUE(b.flags.openB.square);
    Log log;
    ClosingCheck r = CheckClosingBracket(b, 2, '\0', log);
    EXPECT_TRUE(r.missing);
    EXPECT_EQ(log.brackets, 1);
    EXPECT_EQ(log.keys.front(), "Chiudiquadra ");
    r = CheckClosingBracket(b, 2, ']', log);
    EXPECT_FALSE(r.missing);
    EXPECT_TRUE(r.squareClosed);
    EXPECT_TRUE(b.b.cell(2).closes(Square));
    EXPECT_EQ(log.brackets, 1);
}

}  // namespace
}  // namespace nb::alg::fractions
