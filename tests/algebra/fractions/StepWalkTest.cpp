// Whole expressions worked through the step cells on the real step
// evaluation: a division (inversion, cross-simplification, product) and a sum
// (common denominator, expanded numerators, the result box opening).
#include <gtest/gtest.h>

#include "StepFixture.h"

namespace nb::alg::fractions::test {
namespace {

TEST(StepWalk, DivisionToItsFinalResult) {
    StepFixture t;
    t.load("1/2:3/4=");
    t.focusNum(1);
    t.type("1");  // a digit first: the result is a fraction
    EXPECT_EQ(t.board.result.caption, "Press-espace, ou ouvre parenthèse ");
    EXPECT_TRUE(t.said.empty());
    t.type(" ");  // the division's layout: both operands copied, the pair maroon
    EXPECT_EQ(t.board.a.cell(1).number.colour, Colour::Maroon);
    EXPECT_EQ(t.board.result.caption, "Copies dessus");
    t.type("2");  // wrong dividend
    EXPECT_EQ(t.lastSaid(), "No, copiasopra ");
    t.type("1");
    ASSERT_TRUE(t.board.focus.den);
    t.type("2");
    EXPECT_EQ(t.board.result.caption, "Change signe");
    t.type("r");  // ":" where "*" turns the division into a product
    EXPECT_EQ(t.lastSaid(), "No, cambia segno ");
    t.type("e");
    EXPECT_EQ(t.board.b.cell(1).op.text, "*");
    EXPECT_EQ(t.board.focus.k, 2);
    t.type("3");  // not inverted
    EXPECT_EQ(t.lastSaid(), "No, inverti operandi ");
    t.type("4");
    t.type("3");
    // 2 and 4 share 2: 1/2 * 4/3 goes up into row A to be simplified crosswise.
    EXPECT_EQ(t.board.a.cell(2).number.text, "4");
    EXPECT_EQ(t.board.a.cell(1).op.text, "*");
    EXPECT_EQ(t.board.focus.k, 1);
    t.type(" ");  // the cross-simplification opens at slot 1: 2 over 4
    EXPECT_EQ(t.board.b.cell(1).denBg, Background::Lime);
    EXPECT_EQ(t.board.a.cell(1).denBg, Background::Lime);
    ASSERT_TRUE(t.board.focus.den);
    t.type("2");  // 2/2 is 1
    EXPECT_EQ(t.lastSaid(), "No ");
    t.type("1");
    EXPECT_EQ(t.board.focus.k, 2);
    t.type("2");  // 4/2
    EXPECT_EQ(t.board.a.cell(1).den.text, "1");
    EXPECT_EQ(t.board.a.cell(2).number.text, "2");
    EXPECT_EQ(t.board.focus.k, 1);
    t.type(" ");  // the product 1/1 * 2/3 as one fraction, denominator first
    EXPECT_EQ(t.board.a.cell(1).number.colour, Colour::Maroon);
    ASSERT_TRUE(t.board.focus.den);
    t.type("4");
    EXPECT_EQ(t.lastSaid(), "No");
    t.type("3");
    EXPECT_FALSE(t.board.focus.den);
    t.type("3");
    EXPECT_EQ(t.lastSaid(), "No");
    t.type("2");
    EXPECT_TRUE(t.board.flags.ResultAccepted);
    t.type(" ");
    EXPECT_EQ(t.finished, 1);
    EXPECT_EQ(t.finalLine, "2/3");
    EXPECT_EQ(t.spoken, (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(t.count(ErrorKind::Copy), 2);
    EXPECT_EQ(t.count(ErrorKind::Sign), 1);
    EXPECT_EQ(t.count(ErrorKind::Calc), 3);
}

// Both slots of 3/5 * 10/9 simplify, one after the other: each shows lime in
// row A, where its numbers come from, as in row B, where they are typed.
TEST(StepWalk, CrossSlotsShownInBothRows) {
    StepFixture t;
    t.load("3/5*10/9=");
    t.focusNum(1);
    auto lime = [&](char row, int k, bool den) {
        const Cell& c = (row == 'A' ? t.board.a : t.board.b).cell(k);
        return (den ? c.denBg : c.numberBg) == Background::Lime;
    };
    auto limeBoxes = [&] {
        std::string s;
        for (char row : {'A', 'B'})
            for (int k : {1, 2})
                for (bool den : {false, true})
                    if (lime(row, k, den)) s += std::string(1, row) + std::to_string(k) + (den ? "D " : " ");
        return s;
    };
    t.type(" ");  // slot 1: 5 with 10
    EXPECT_EQ(limeBoxes(), "A1D A2 B1D B2 ");
    t.type("12");  // 5/5 and 10/5
    EXPECT_EQ(limeBoxes(), "A1 A2D B1 B2D ");  // slot 2: 9 with 3
    t.type("31");
    EXPECT_EQ(limeBoxes(), "");
    EXPECT_EQ(t.board.a.cell(1).number.text + "/" + t.board.a.cell(1).den.text + "*" + t.board.a.cell(2).number.text +
                  "/" + t.board.a.cell(2).den.text,
              "1/1*2/3");
    EXPECT_EQ(t.count(ErrorKind::Calc), 0);
}

TEST(StepWalk, SumToItsResultBox) {
    StepFixture t;
    t.load("1/2+1/3=");
    t.focusNum(1);
    t.type("5");
    EXPECT_EQ(t.board.result.caption, " Press-espace, ou ouvre parenthèse ");
    t.type(" ");  // one long bar, the common denominator first
    EXPECT_TRUE(t.board.b.cell(1).denVisible);
    EXPECT_TRUE(t.board.b.cell(2).barVisible);
    ASSERT_TRUE(t.board.focus.den);
    t.type("5");
    EXPECT_EQ(t.lastSaid(), "No ");
    t.type("6");
    EXPECT_EQ(t.board.a.cell(1).number.colour, Colour::Navy);
    EXPECT_FALSE(t.board.focus.den);
    t.type("4");  // 1/2 is 3/6
    EXPECT_EQ(t.lastSaid(), "No ");
    t.type("3");
    t.type("w");  // "-" where row A has "+"
    EXPECT_EQ(t.lastSaid(), "No ");
    t.type("q");
    EXPECT_EQ(t.board.focus.k, 2);
    t.type("2");  // 1/3 is 2/6: the sum's result box opens
    EXPECT_EQ(t.board.focus.where, Focus::ResultNum);
    EXPECT_EQ(t.count(ErrorKind::Calc), 2);
    EXPECT_EQ(t.count(ErrorKind::Sign), 1);
}

}  // namespace
}  // namespace nb::alg::fractions::test
