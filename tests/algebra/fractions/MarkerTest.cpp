// The fraction tutor's next-operation marker: the power tutor's passes with
// denominators following their numbers, BlueFraction and the "=" kept out of runs.
#include <gtest/gtest.h>

#include "FractionBoard.h"

namespace nb::alg::fractions {
namespace {

using test::boardOf;
using test::cellsOf;
using test::colours;

struct Case {
    const char* row;
    const char* want;
    bool redPair;
    const char* blueFractions;
};

void expectMarks(const Case& c) {
    Board b = boardOf(c.row);
    EXPECT_EQ(colours(b.a), c.want) << c.row;
    EXPECT_EQ(b.flags.RedPairMarked, c.redPair) << c.row;
    EXPECT_EQ(cellsOf(b.flags.BlueFraction), c.blueFractions) << c.row;
}

TEST(FractionMarker, WorkedExamples) {
    // Each line is the row after the work marked on the line before.
    const Case cases[] = {
        {"{2*[3+(4-1)*2]}:5=", "{2t*t[3t+t(4b-b1b)*t2t]}:t5t=t", false, ""},
        {"{2*[3+3*2]}:5=", "{2t*t[3t+t3r*r2r]}:t5t=t", true, ""},
        {"{2*[3+6]}:5=", "{2t*t[3b+b6b]}:t5t=t", false, ""},
        {"{2*9}:5=", "{2r*r9r}:t5t=t", true, ""},
        {"18:5=", "18r:r5r=t", true, ""},
        {"(1/2+1/3)^2*6=", "(1b/2b+b1b/3b)^2t*t6t=t", false, "1 2"},
        {"(5/6)^2*6=", "(5f/6f)^2f*t6t=t", false, ""},
        {"25/36*6=", "25r/36r*r6r=t", true, ""},
    };
    for (const Case& c : cases) expectMarks(c);
}

TEST(FractionMarker, FirstSweepAndLoneGroups) {
    const Case cases[] = {
        {"(1+2)*3^2=", "(1t+t2t)*t3f^2f=t", false, ""},
        {"(2*3+4*5)=", "(2r*r3r+t4r*r5r)=t", true, ""},
        {"[1+2]+(-3)=", "[1b+b2b]+t(-3t)=t", false, ""},
        {"(1/2*3/4)=", "(1r/2r*r3r/4r)=t", true, ""},
        {"4:(3)^2=", "4t:t(3f)^2f=t", false, ""},
        {"5*2^3+1=", "5t*t2f^3f+t1t=t", false, ""},
        {"2*[3/4]+1=", "2r*r[3r/4r]+t1t=t", true, ""},
        {"{5}:{2}=", "{5r}:r{2r}=t", true, ""},
        {"(-3)*[2]=", "(-3r)*r[2r]=t", true, ""},
        {"(2*3)+4*[5]=", "(2r*r3r)+t4r*r[5r]=t", true, ""},
        // A lone bracketed number after a group is no pair with the group's
        // last term: the group is worked first.
        {"(1+2)*[3]=", "(1b+b2b)*t[3t]=t", false, ""},
        {"[1+2]*(3)=", "[1b+b2b]*t(3t)=t", false, ""},
        {"2*{[3]+1}=", "2t*t{[3b]+b1b}=t", false, ""},
    };
    for (const Case& c : cases) expectMarks(c);
}

TEST(FractionMarker, BracketLevels) {
    const Case cases[] = {
        {"(1/2+1/3)+4=", "(1b/2b+b1b/3b)+t4t=t", false, "1 2"},
        {"(1+2)+(3+4)=", "(1b+b2b)+t(3b+b4b)=t", false, ""},
        // A power in a later group sends the earlier run back to teal, denominators too.
        {"(1/2+1/3)+(3^2+1)=", "(1t/2t+t1t/3t)+t(3f^2f+t1t)=t", false, ""},
        {"(2/3)^2+(1+2)=", "(2f/3f)^2f+t(1b+b2b)=t", false, ""},
        {"[1/2+1/3]:4=", "[1b/2b+b1b/3b]:t4t=t", false, "1 2"},
        {"[2*3+1]-4=", "[2r*r3r+t1t]-t4t=t", true, ""},
        {"[2*3]+[1/2]^2=", "[2r*r3r]+t[1f/2f]^2f=t", true, ""},
        {"{5/6+3^2}=", "{5t/6t+t3f^2f}=t", false, ""},
        // A number left alone so is copied: blue, it was no run to lay out,
        // and a whole number took every digit typed.
        {"{3^2+5}=", "{3f^2f+t5t}=t", false, ""},
        {"{3^2+5/6}=", "{3f^2f+t5t/6t}=t", false, ""},
        {"{3+4}^2+5=", "{3b+b4b}^2t+t5t=t", false, ""},
        {"{2}^2+3=", "{2f}^2f+t3t=t", false, ""},
    };
    for (const Case& c : cases) expectMarks(c);
}

TEST(FractionMarker, OutsideAllBrackets) {
    const Case cases[] = {
        {"3*4+5=", "3r*r4r+t5t=t", true, ""},
        {"3/4*5/6=", "3r/4r*r5r/6r=t", true, ""},
        {"3+4^2+5=", "3t+t4f^2f+t5t=t", false, ""},
        // The "=" that ends the row stays teal: a run ends at its last term.
        {"3+4-5=", "3b+b4b-b5b=t", false, ""},
        {"3/4+5/6=", "3b/4b+b5b/6b=t", false, "1 2"},
        {"7=", "7t=t", false, ""},
        {"7/8=", "7t/8t=t", false, ""},
        {"(3)+6-(3)-5/9-6=", "(3b)+b6b-b(3b)-b5b/9b-b6b=t", false, "4"},
        // A chain is worked one pair at a time.
        {"3*4*5*6=", "3r*r4r*t5r*r6r=t", true, ""},
        {"16/3:4:2=", "16r/3r:r4r:t2t=t", true, ""},
        // A fraction alone in its brackets is one operand of the chain.
        {"9/2*8/6:(7/3):9/7=", "9r/2r*r8r/6r:t(7t/3t):t9t/7t=t", true, ""},
        {"6:(7/3):9/7=", "6r:r(7r/3r):t9t/7t=t", true, ""},
    };
    for (const Case& c : cases) expectMarks(c);
}

TEST(FractionMarker, ResetsTheStepFlags) {
    Board b = boardOf("1/2+1/3=", false);
    b.flags.ExponentCopied = b.flags.PowerNegative = b.flags.GroupExponentPending = true;
    b.flags.RoundExponentToCopy = "2";
    b.flags.RedPairMarked = true;
    b.flags.BlueFraction[7] = true;
    MarkNextOperation(b);
    EXPECT_FALSE(b.flags.ExponentCopied);
    EXPECT_FALSE(b.flags.PowerNegative);
    EXPECT_FALSE(b.flags.GroupExponentPending);
    EXPECT_EQ(b.flags.RoundExponentToCopy, "");
    EXPECT_FALSE(b.flags.RedPairMarked);
    EXPECT_EQ(cellsOf(b.flags.BlueFraction), "1 2");
}

}  // namespace
}  // namespace nb::alg::fractions
