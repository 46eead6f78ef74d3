// The pupil's own reading of row A's rules: what a line typed into row A
// from its first cell shows, what is said, and whether its "=" ends the row,
// worked out by hand from the rules.
#include "TypedRowA.h"

#include <gtest/gtest.h>

namespace soak {
namespace {

TEST(TypedRowA, TakesWhatTheRulesLetThrough) {
    struct Case {
        const char* tutor;
        const char* line;
        const char* shown;  // row A before the "="
        int said;
        bool ends;
    } cases[] = {
        {"integer", "{[(2+3)*4]-5}:3=", "{[(2+3)*4]-5}:3", 0, true},
        // a bracket inside its kind, a wider one inside a narrower one: dropped, and their closers
        {"integer", "(8+(7+6)-9)=", "(8+7+6)-9", 0, true},
        {"integer", "(2*[5]+1)=", "(2*5+1)", 0, true},
        // the first cell takes its openers in any order, and shows them "{[("
        {"integer", "([2+3])*4=", "[(2+3)*4", 0, false},
        {"integer", "5=", "5", 0, false},
        {"integer", "1234+1=", "123+1", 0, true},
        {"integer", "-3+4=", "3+4", 0, true},
        // the positive grid's first cell closes outermost first
        {"positive", "[(5)]+1=", "[(5)+1", 0, false},
        {"positive", "[5]+1=", "[5+1", 0, false},
        {"positive", "1+[(5)]=", "1+[(5)]", 0, true},
        // a sign after an operator needs an opener of its own
        {"signed", "3*-2=", "3*2", 1, true},
        {"signed", "(1+(-2))=", "(1+2)", 1, true},
        {"signed", "(-12345)=", "(-123)", 0, false},
        {"signed", "-5=", "-5", 0, false},
        {"powers", "(2^3)^2+1=", "(2^3)^2+1", 0, true},
        {"fractions", "1/2+(1/3)=", "1/2+(1/3)", 0, true},
        {"fractions", "1/2+1/3=", "1/2+1/3", 0, true},
        {"fractions", "[1/2+(1/3)]=", "[1/2+(1/3)]", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tutor) + " " + c.line);
        std::mt19937 rng(1);
        const auto t = typeIntoRowA(c.line, rowARulesOf(c.tutor), rng);
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(t->shown, c.shown);
        EXPECT_EQ(t->said, c.said);
        EXPECT_EQ(t->ends, c.ends);
    }
}

TEST(TypedRowA, NoKeysForALineTheRowCannotHold) {
    std::mt19937 rng(1);
    EXPECT_FALSE(typeIntoRowA("2^7+1=", rowARulesOf("powers"), rng));  // the exponent 7 has no key
    EXPECT_FALSE(typeIntoRowA("1+1+1+1+1+1+1+1+1+1+1+1+1=", rowARulesOf("signed"), rng));  // 13 numbers, 12 cells
    EXPECT_FALSE(typeIntoRowA("1/2+1=", rowARulesOf("integer"), rng));  // no fraction's bar
}

// A fraction ending on its denominator is ended by the space there; the
// first cell's openers come in any order.
TEST(TypedRowA, KeysOfTheLine) {
    std::mt19937 rng(7);
    const auto t = typeIntoRowA("1+1/2=", rowARulesOf("fractions"), rng);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->keys.back(), " ");
    bool roundFirst = false, squareFirst = false;
    for (unsigned seed = 0; seed < 40; ++seed) {
        std::mt19937 r(seed);
        const auto u = typeIntoRowA("[(5)+1]=", rowARulesOf("integer"), r);
        ASSERT_TRUE(u.has_value());
        EXPECT_EQ(u->shown, "[(5)+1]");
        const char k = u->keys[0][0];
        roundFirst = roundFirst || k == '(' || k == 'd';
        squareFirst = squareFirst || k == '[' || k == 's';
    }
    EXPECT_TRUE(roundFirst && squareFirst);
}

}  // namespace
}  // namespace soak
