// The pupil's own judgement of a step a tutor took: some operations worked,
// each to its value, in an order arithmetic allows; never an order that only
// happens to keep the value.
#include <gtest/gtest.h>

#include "Oracle.h"
#include "RightStep.h"

namespace soak {
namespace {

TEST(RightStep, WorksOperationsInAnOrderArithmeticAllows) {
    struct Case {
        const char* from;
        const char* to;
        bool right;
    } cases[] = {
        // a product before the sum round it, never the sum first
        {"(1+(2+3)*1)", "(1+5*1)", true},
        {"(1+(2+3)*1)", "(1+5)", false},
        {"(1+(2+3)*1)", "(6*1)", false},
        {"2+3*4", "2+12", true},
        {"2+3*4", "5*4", false},
        {"8-3+0", "8-3", false},
        // a chain from the left; a run after "*" or "+" at once
        {"12:2:3", "6:3", true},
        {"12:2:3", "12:6", false},
        {"2*3*4*5", "6*20", true},
        {"2*3*4*5", "2*12*5", true},
        {"2*6:3", "2*2", true},
        {"24:2*3", "24:6", false},
        {"8+(7+6)-9", "21-9", true},
        {"10-2+3", "10-5", false},
        // a group of the chain's kind, its brackets gone with the step
        {"(2^3:4^0)*5", "8:1*5", true},
        {"7+(3-1)", "7+3-1", true},
        {"7-(3-1)", "7-3-1", false},
        {"6:(3*2)", "6:3*2", false},
        // a group worked before what stands round it takes part of it:
        // whole with its neighbours, or among its own parts
        {"1+{2+3+4}", "1+9", true},
        {"1+{2+3+4}", "10", true},
        {"1+{2+3+4}", "6+4", false},
        {"{2+3+4}+1", "9+1", true},
        {"{2+3+4}+1", "5+4+1", true},
        {"{2+3+4}+1", "2+8", false},
        {"{2*3*4}*5", "2*60", false},
        {"{2*3*4}*5", "6*4*5", true},
        // brackets only group: their kind and a lone number's are other rules
        {"[2+[3]*4]", "[2+12]", true},
        {"[2+[-3]*4]", "[2+(-12)]", true},
        {"{12*{-7}-38+9}", "{-84-38+9}", true},
        // powers first, a power of a power either way round
        {"(2+3)^2*1", "(5)^2*1", true},
        {"(2+3)^2*1", "2+9*1", false},
        {"{(9)^2}^0", "(1)^2", true},
        {"{(9)^2}^0", "(81)^0", true},
        {"{(9)^2}^0", "(1)^3", false},
        // a division by the product with the inverse, fractions as numbers
        {"1/2:3/4", "1/2*4/3", true},
        {"1/2:3/4", "1/2*3/4", false},
        {"1/2+1/3", "5/6", true},
        // another value is never a right step
        {"2+3*4", "15", false},
        // a part becomes one number only once its operands are numbers: the
        // last step too, never the row straight to its value
        {"2+3*4", "14", false},
        {"2+12", "14", true},
        {"(2+3)*4", "20", false},
        {"2^2*3", "12", false},
        {"[(8)^0]^2", "1", true},
        {"(16-[-20]+972)", "1008", true},
        // a group of a sum in a sum is one of its run's numbers after a "-"
        // too, the whole group subtracted: never its first number alone
        {"(5-{1+1}+1)", "4", true},
        {"(5-{1+1}+1)", "(5-2+1)", true},
        {"(16-[-20+0]+972)", "1008", true},
        {"(16-[-20+0]+972)", "(16-[-20]+972)", true},
        {"10-{2+3}+4", "10-1", false},
        {"2*3-{4+1}", "1", false},
        {"-4*{-8}^1*3", "32*3", true},
    };
    for (const Case& c : cases) {
        const auto from = parse(c.from), to = parse(c.to);
        ASSERT_TRUE(from && to) << c.from << " " << c.to;
        EXPECT_EQ(rightStep(*from, *to), c.right) << c.from << " to " << c.to;
    }
}

}  // namespace
}  // namespace soak
