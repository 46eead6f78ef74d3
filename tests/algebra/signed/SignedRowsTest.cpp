#include "algebra/signed/SignedRows.h"

#include <gtest/gtest.h>

#include "algebra/common/TaskParser.h"

namespace nb::alg::sgn {
namespace {


Row signedRow() {
    Row r;
    r.letter = 'A';
    r.cells.resize(kSignedWidth);
    return r;
}

// Cells as "<number><operator>" colour codes, up to the last cell with a number.
std::string colours(const Row& row) {
    auto code = [](Colour c) { return c == Colour::Red ? 'R' : c == Colour::Blue ? 'B' : 'T'; };
    std::string out;
    for (const Cell& c : row.cells) {
        if (c.number.empty()) break;
        if (!out.empty()) out += ' ';
        out += code(c.number.colour);
        out += code(c.op.colour);
    }
    return out;
}

struct MarkerCase {
    const char* expr;
    const char* colours;
    bool red;
};

class SignedMarker : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(SignedMarker, ColoursTheNextOperation) {
    const MarkerCase& c = GetParam();
    Row row = signedRow();
    layOutRow(row, c.expr, /*signs=*/true);
    ASSERT_EQ(rowToString(row), c.expr);
    EXPECT_EQ(markSignedOperation(row), c.red);
    EXPECT_EQ(colours(row), c.colours);
}

INSTANTIATE_TEST_SUITE_P(Rows, SignedMarker, ::testing::Values(
    MarkerCase{"5=", "BB", false},
    MarkerCase{"(-5)=", "BB", false},
    MarkerCase{"12-(-3)=", "BB BB", false},
    MarkerCase{"2+3*4-5:5=", "TT RR RT RR RT", true},
    MarkerCase{"2*3*4*5=", "RR RT RR RT", true},
    MarkerCase{"10:2:5=", "RR RT TT", true},
    MarkerCase{"(2*3*4)=", "RR RT TT", true},
    MarkerCase{"3*(-2)=", "RR RT", true},
    MarkerCase{"[2*(-3)+1]=", "RR RT TT", true},
    MarkerCase{"(2+3)*(4+5)=", "BB BT BB BT", false},
    MarkerCase{"(2*3)*(4*5)=", "RR RT RR RT", true},
    MarkerCase{"[(2+3)*4]+[5+6]=", "BB BT TT TT TT", false},
    MarkerCase{"{[2+3]*(4-1)}=", "TT TT BB BT", false},
    MarkerCase{"{[6*3]+4*5}=", "RR RT TT TT", true},
    MarkerCase{"(1+2)+3*4=", "BB BT TT TT", false},
    MarkerCase{"2*[-4]=", "RR RT", true},
    MarkerCase{"1+2+3+4+5+6+7+8+9+10+{11+12}=", "TT TT TT TT TT TT TT TT TT TT BB BT", false},
    // Chains: only the pairs that can be worked now. [2*3*4] is worked from the
    // left, and so is 2*3*[-4] although its last number stands alone in its
    // bracket; 16:4:2:2 is not 16:4 and 2:2 at once (that would give 4:1).
    MarkerCase{"[2*3*4]=", "RR RT TT", true},
    MarkerCase{"{2*3*4}=", "RR RT TT", true},
    MarkerCase{"2*3*[-4]=", "RR RT TT", true},
    MarkerCase{"{2*3*[-4]}=", "RR RT TT", true},
    MarkerCase{"1+2*3*[-4]=", "TT RR RT TT", true},
    MarkerCase{"2*3*[-4]*[-5]=", "RR RT RR RT", true},
    MarkerCase{"16:4:2:2=", "RR RT TT TT", true},
    // ... but an operator in front of a group links no chain inside it
    MarkerCase{"2*[(-8):2-6]=", "TT RR RT TT", true},
    MarkerCase{"(2*3)*(8:4)=", "RR RT RR RT", true},
    MarkerCase{"(8:4):(2*3)=", "RR RT RR RT", true},
    // ... while a group before the operator is an operand of the chain
    MarkerCase{"{-3+3}*16:[5]*(-3)=", "BB BT TT TT TT", false},
    // ... and so is a group of another kind inside the round one: its pair
    // first, none of its numbers paired with one outside it
    MarkerCase{"(-8*{-17*0}*2)*[8*20]=", "TT RR RT TT TT TT", true},
    MarkerCase{"(+15*[4*0]*552*(7)*18)=", "TT RR RT RR RT TT", true},
    // A single number in brackets next to a bracket that holds more: the sum first.
    MarkerCase{"(1+2)*[-4]=", "BB BT TT", false},
    MarkerCase{"[1+2]*{-4}=", "BB BT TT", false},
    // A signed number in round brackets inside a round group is one number of it.
    MarkerCase{"(1+(-2)*3)=", "TT RR RT", true},
    MarkerCase{"(1+(-2)+3)*2=", "BB BB BT TT", false}));

TEST(SignedLayout, ReadsASignOnlyWhereANumberBegins) {
    Row row = signedRow();
    layOutRow(row, "{-2*[(-4+3):2]}=", true);
    EXPECT_EQ(row.cell(1).number.text, "-2");
    EXPECT_EQ(row.cell(2).number.text, "-4");
    EXPECT_TRUE(row.cell(2).opens(Square) && row.cell(2).opens(Round));
    EXPECT_EQ(row.cell(3).number.text, "3");
    EXPECT_EQ(row.cell(2).op.text, "+");
    EXPECT_EQ(rowToString(row), "{-2*[(-4+3):2]}=");
    layOutRow(row, "+7-5=", true);
    EXPECT_EQ(row.cell(1).number.text, "+7");
    EXPECT_EQ(row.cell(2).number.text, "5");
    // Without the option a sign is an operator, as in the positive rows.
    layOutRow(row, "-5+1=");
    EXPECT_EQ(row.cell(1).number.text, "");
    EXPECT_EQ(row.cell(1).op.text, "-");
}

TEST(SignedValue, ReadsTheSign) {
    EXPECT_EQ(signedValue("-12"), -12);
    EXPECT_EQ(signedValue("+7"), 7);
    EXPECT_EQ(signedValue("9999"), 9999);
    EXPECT_FALSE(signedValue("-"));
    EXPECT_FALSE(signedValue("1-2"));
    EXPECT_FALSE(signedValue(""));
}

TEST(SumRunAndLastOperation, FollowTheMarkedRun) {
    struct Case {
        const char* expr;
        std::vector<int> used;  // columns flagged
        bool last;
    };
    const Case cases[] = {{"2+3=", {1, 2}, true},      {"(2+3)+4=", {1, 2}, false}, {"(2+3)=", {1, 2}, true},
                          {"2*3=", {1}, true},         {"2*3*4=", {1}, false},      {"(-6)+1=", {1, 2}, true},
                          {"5=", {1, 2}, false}};  // cell 2 is never hidden
    for (const Case& c : cases) {
        Row row = signedRow();
        layOutRow(row, c.expr, true);
        int n = 0;
        while (n < row.width() && !row.cell(n + 1).number.empty()) ++n;
        for (int k = std::max(n + 1, 2); k <= row.width(); ++k) row.cell(k).visible = k <= 2;
        markSignedOperation(row);
        std::array<bool, kMaxWidth> used{};
        markSumRunExtent(row, used);
        std::vector<int> flagged;
        for (int j = 1; j <= kSignedWidth; ++j)
            if (used[static_cast<std::size_t>(j - 1)]) flagged.push_back(j);
        EXPECT_EQ(flagged, c.used) << c.expr;
        EXPECT_EQ(detectLastOperation(row), c.last) << c.expr;
    }
}

struct ParseCase {
    const char* text;
    ParseOutcome outcome;
    const char* row;  // the row read back as a string
    Unworkable workable;
};

class SignedParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SignedParse, ReadsOneExpressionWithItsSigns) {
    const ParseCase& c = GetParam();
    Row row = signedRow();
    const ParseResult r = parseExpression(c.text, 0, row, /*signedNumbers=*/true);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(rowToString(row), c.row);
    if (r.outcome == ParseOutcome::Complete) { EXPECT_EQ(checkWorkable(row, {4, -999, 9999, true}), c.workable); }
}

INSTANTIATE_TEST_SUITE_P(Parser, SignedParse, ::testing::Values(
    ParseCase{"(-3)*[2+(-1)]=", ParseOutcome::Complete, "(-3)*[2+(-1)]=", Unworkable::None},
    ParseCase{"-3+4=", ParseOutcome::Complete, "-3+4=", Unworkable::None},
    ParseCase{" \r\n 5=", ParseOutcome::Complete, "5=", Unworkable::None},
    ParseCase{"-2*3+1=", ParseOutcome::Complete, "-2*3+1=", Unworkable::None},
    ParseCase{"1+2+3+4+5+6+7+8+9+10+11+12+13=", ParseOutcome::TooLong, "1+2+3+4+5+6+7+8+9+10+11+12+", Unworkable::None},
    ParseCase{"2+3", ParseOutcome::EndsEarly, "2+3", Unworkable::None},
    // Refused at "Reponds": a sign after cell 1 without its bracket, a
    // division by 0, a number longer than a cell, a value the pupil cannot type.
    ParseCase{"3*-2=", ParseOutcome::Complete, "3*-2=", Unworkable::NotANumber},
    ParseCase{"4:(2-2)=", ParseOutcome::Complete, "4:(2-2)=", Unworkable::DivisionByZero},
    ParseCase{"12345+1=", ParseOutcome::Complete, "12345+1=", Unworkable::NumberTooLarge},
    ParseCase{"-500*3=", ParseOutcome::Complete, "-500*3=", Unworkable::ResultDoesNotFit},
    ParseCase{"999*99=", ParseOutcome::Complete, "999*99=", Unworkable::ResultDoesNotFit},
    ParseCase{"99*99=", ParseOutcome::Complete, "99*99=", Unworkable::None}));

TEST(PositiveParse, RefusesASignedFirstNumber) {
    Row row = makeRow('A');
    const ParseResult r = parseExpression("-3+4=", 0, row);
    EXPECT_EQ(r.outcome, ParseOutcome::NoNumber);
    EXPECT_EQ(r.pos, 1);
}

}  // namespace
}  // namespace nb::alg::sgn
