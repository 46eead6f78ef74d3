// Exact values of the fraction tutor: reduction, least common multiples and
// checked arithmetic that reports overflow instead of wrapping.
#include <gtest/gtest.h>

#include <limits>

#include "algebra/fractions/Rational.h"

namespace nb::alg::fractions {
namespace {

// The sign ends up on the numerator and the denominator comes out positive, so 12/-18 gives -2/3
// and -12/-18 gives 2/3. The common divisor stays positive, and zero reduces to 0/1.
TEST(FractionRational, ReductionTable) {
    struct Case {
        std::int64_t num, den;
        std::int64_t wantNum, wantDen, wantGcd;
    } cases[] = {
        {99, 99, 1, 1, 99},        // Euclid: not 3/3
        {4000, 6000, 2, 3, 2000},  // a divisor past any trial bound
        {-12, 18, -2, 3, 6},       {12, -18, -2, 3, 6},   {-12, -18, 2, 3, 6},
        {+4, 6, 2, 3, 2},          {0, 5, 0, 1, 5},       {7, 1, 7, 1, 1},
        {98, 1000, 49, 500, 2},    {9999999, 3, 3333333, 1, 3}, {5, 6, 5, 6, 1},
    };
    for (const Case& c : cases) {
        auto r = Rational{c.num, c.den}.reduced();
        // Stops the test here on an empty result, since the next lines dereference r.
        ASSERT_TRUE(r) << c.num << "/" << c.den;
        EXPECT_EQ(r->num, c.wantNum) << c.num << "/" << c.den;
        EXPECT_EQ(r->den, c.wantDen) << c.num << "/" << c.den;
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        EXPECT_EQ((Rational{c.num, c.den}.commonDivisor()), c.wantGcd) << c.num << "/" << c.den;
    }
}

TEST(FractionRational, GcdAndLcm) {
    EXPECT_EQ(gcd(0, 0), 0);
    EXPECT_EQ(gcd(0, -7), 7);
    EXPECT_EQ(gcd(-48, 18), 6);
    EXPECT_EQ(lcm(4, 6), 12);
    EXPECT_EQ(lcm(2, 3), 6);
    EXPECT_EQ(lcm(-4, 6), 12);
    EXPECT_EQ(lcm(0, 6), 0);
    // Large denominators: found at once, and an lcm past 64 bits is reported.
    EXPECT_EQ(lcm(999983, 999979), 999983LL * 999979LL);
    const std::int64_t big = std::int64_t{1} << 62;
    // 3 * 2^62 is above the largest value, 2^63 - 1.
    EXPECT_EQ(lcm(big, 3), std::nullopt);
    // The divisor 2 would fit, but the magnitude of the minimum, 2^63, has no positive 64-bit
    // counterpart.
    EXPECT_EQ(gcd(std::numeric_limits<std::int64_t>::min(), 2), std::nullopt);
}

TEST(FractionRational, CheckedArithmeticNeverWraps) {
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(checkedAdd(max, 1), std::nullopt);
    // -max - 1 is still the minimum, so 2 is the smallest step that overflows.
    EXPECT_EQ(checkedSub(-max, 2), std::nullopt);
    EXPECT_EQ(checkedMul(std::int64_t{1} << 32, std::int64_t{1} << 31), std::nullopt);
    // The smallest whole number whose square passes 2^63 - 1.
    EXPECT_EQ(checkedMul(3037000500, 3037000500), std::nullopt);
    // What wrapped in 32 bits is exact here.
    EXPECT_EQ(checkedMul(65536, 65536), 4294967296);
    auto p = power(Rational{65536, 1}, 2);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->num, 4294967296);
    EXPECT_EQ(power(Rational{std::int64_t{1} << 32, 1}, 3), std::nullopt);
}

TEST(FractionRational, Operations) {
    auto r = [](std::int64_t n, std::int64_t d) { return Rational{n, d}; };
    EXPECT_EQ(add(r(1, 2), r(1, 3)), r(5, 6));
    EXPECT_EQ(sub(r(1, 4), r(3, 4)), r(-1, 2));
    EXPECT_EQ(mul(r(2, 3), r(4, 5)), r(8, 15));
    EXPECT_EQ(div(r(1, 2), r(3, 4)), r(2, 3));
    // 0/4 is a valid value but not a valid divisor.
    EXPECT_EQ(div(r(1, 2), r(0, 4)), std::nullopt);
    EXPECT_EQ(power(r(-2, 3), 3), r(-8, 27));
    // Zero to the power zero has no value, whatever the denominator; any other base gives 1.
    EXPECT_EQ(power(r(0, 3), 0), std::nullopt);
    EXPECT_EQ(power(r(5, 3), 0), r(1, 1));
    // A power is left unreduced: 2/4 squared is 4/16, not 1/4, so the fields are compared one by
    // one.
    auto raw = power(r(2, 4), 2);
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->num, 4);
    EXPECT_EQ(raw->den, 16);
    EXPECT_EQ(Rational::make(1, 0), std::nullopt);
    EXPECT_EQ(r(10, 12).text(), "5/6");
    EXPECT_EQ(r(-6, 3).text(), "-2");
}

TEST(FractionRational, TextsAndBoxes) {
    EXPECT_EQ(valueOf("-12"), -12);
    EXPECT_EQ(valueOf("+4"), 4);
    EXPECT_EQ(valueOf("007"), 7);
    // The last text would fit in 64 bits, yet its 19 digits are refused.
    for (const char* bad : {"", "-", "1a", " 1", "1 ", "1.5", "1234567890123456789"})
        EXPECT_EQ(valueOf(bad), std::nullopt) << bad;
    // The limit is seven characters with the minus sign counted, so a negative number has one
    // digit less.
    EXPECT_TRUE(fitsBox(9999999));
    EXPECT_TRUE(fitsBox(-999999));
    EXPECT_FALSE(fitsBox(10000000));
    EXPECT_FALSE(fitsBox(-1000000));
}

}  // namespace
}  // namespace nb::alg::fractions
