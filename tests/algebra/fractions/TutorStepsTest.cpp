// The step cells in the fraction tutor: a task of a division and a sum worked
// to its end through the tutor's key path, the result box included.
#include <gtest/gtest.h>

#include "FractionWindow.h"
#include "algebra/fractions/steps/TutorSteps.h"

namespace nb::alg::fractions::testing {
namespace {

TEST(TutorSteps, TaskWorkedToItsEnd) {
    FractionFixture f;
    f.tutor.setStepCells(makeStepCells(f.tutor));
    f.start("1/2:3/4=\r\n1/2+1/3=");
    // One wrong key at each sub-step of the division...
    f.window.type("1 2132re344 3 2132 4332 ");
    EXPECT_EQ(f.tutor.ExprDone, 1);
    // ... and of the sum.
    f.window.type("5 5643wq3245 ");
    EXPECT_EQ(f.tutor.ExprDone, 2);
    EXPECT_TRUE(f.tutor.taskEnded);
    EXPECT_EQ(f.window.spoken.back(), "Fine ");
    EXPECT_NE(f.tutor.worksheet.text().find("1/2:3/4=\r\n2/3"), std::string::npos);
    EXPECT_NE(f.tutor.worksheet.text().find("1/2+1/3=\r\n5/6"), std::string::npos);
}

// A product of fractions inside a curly group that goes on: the group's
// opener first, the product, the rest of the group, its closer.
TEST(TutorSteps, ProductInsideACurlyGroup) {
    FractionFixture f;
    f.tutor.setStepCells(makeStepCells(f.tutor));
    f.start("{1/2*3/4+1}=");
    f.window.type("a 83q1z ");
    EXPECT_EQ(f.tutor.worksheet.line(2), "{3/8+1}=");
    EXPECT_EQ(f.tutor.StepLine, 3);
    EXPECT_EQ(f.tutor.ErrBrackets + f.tutor.ErrCopy + f.tutor.ErrSign + f.tutor.ErrCalc, 0);
}

// A sum of fractions in its own round group after a copied factor: the
// bracket goes with the sum, which is typed over one bar and summed in the
// result box.
TEST(TutorSteps, SumInItsOwnGroup) {
    FractionFixture f;
    f.tutor.setStepCells(makeStepCells(f.tutor));
    f.start("2*(1/2+1/3)=");
    f.window.type("2e 63q25 ");
    EXPECT_EQ(f.tutor.worksheet.line(2), "2*5/6=");
    EXPECT_EQ(f.tutor.ErrBrackets + f.tutor.ErrCopy + f.tutor.ErrSign + f.tutor.ErrCalc, 0);
}

}  // namespace
}  // namespace nb::alg::fractions::testing
