#pragma once
// Exact values of the fraction tutor.
//
// Every value is a whole number or a fraction of two whole numbers held in 64
// bits. Each operation is checked: a result that leaves the 64-bit range is
// reported as nothing, never wrapped. Greatest common divisors are found by
// Euclid's algorithm and least common multiples from them, so even large
// denominators cost a handful of steps.
//
// What the pupil types must also fit a row-B box of seven characters, sign
// included: `fitsBox` says so, and `checkWorkable` refuses an expression any of
// whose values does not.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nb::alg::fractions {

// The characters a typed value may have, its sign included.
inline constexpr int kMaxTypedChars = 7;

// |a|, |b| by Euclid; gcd(0, 0) = 0, gcd(a, 0) = |a|. Nothing only for a
// magnitude of INT64_MIN that does not fit.
std::optional<std::int64_t> gcd(std::int64_t a, std::int64_t b);
// Least common multiple of |a| and |b| as |a| / gcd * |b|; lcm(0, x) = 0.
// Nothing when it leaves the 64-bit range.
std::optional<std::int64_t> lcm(std::int64_t a, std::int64_t b);

std::optional<std::int64_t> checkedAdd(std::int64_t a, std::int64_t b);
std::optional<std::int64_t> checkedSub(std::int64_t a, std::int64_t b);
std::optional<std::int64_t> checkedMul(std::int64_t a, std::int64_t b);

// A whole number's decimal text: "-" for a negative value, no "+", no leading zeros.
std::string toText(std::int64_t v);
// The value of a box's text: an optional sign ("-" or "+") and 1..18 digits,
// nothing else (no blanks). Nothing for any other text.
std::optional<std::int64_t> valueOf(std::string_view text);
// The decimal text fits a typed box (at most seven characters with its sign).
bool fitsBox(std::int64_t v);

// A fraction num/den with den != 0. The sign stays where it was written
// (reduced() moves it to the numerator); equality compares values.
struct Rational {
    std::int64_t num = 0;
    std::int64_t den = 1;

    // Nothing for a zero denominator.
    static std::optional<Rational> make(std::int64_t num, std::int64_t den);
    static Rational whole(std::int64_t n) { return {n, 1}; }

    bool negative() const { return (num < 0) != (den < 0) && num != 0; }
    bool isWhole() const { return den == 1; }

    // Lowest terms, denominator positive: 99/99 -> 1/1, 4000/6000 -> 2/3,
    // -12/18 -> -2/3, 0/5 -> 0/1. Nothing only when a sign change overflows.
    std::optional<Rational> reduced() const;
    // The greatest common divisor of numerator and denominator (> 1: reducible).
    std::int64_t commonDivisor() const;

    // "5/6", "-2/3", or the whole number "4" when the denominator is 1.
    std::string text() const;
};

bool operator==(const Rational& x, const Rational& y);

// Exact arithmetic; the results are reduced. Nothing on overflow and, for
// division, on a zero divisor.
std::optional<Rational> add(const Rational& x, const Rational& y);
std::optional<Rational> sub(const Rational& x, const Rational& y);
std::optional<Rational> mul(const Rational& x, const Rational& y);
std::optional<Rational> div(const Rational& x, const Rational& y);
// x raised to a whole exponent 0..9 as it is written: numerator and
// denominator each raised, not reduced ((2/4)^2 is 4/16, as the pupil types
// it). x^0 = 1; 0^0 is nothing: it has no value.
std::optional<Rational> power(const Rational& x, int exponent);

// The fraction tutor's arithmetic for the step guard: exact, "n^e/d" the
// fraction n/d raised to e.
struct ExactArithmetic {
    using Value = Rational;
    static constexpr bool fractionBars = true;
    static std::optional<Value> number(std::int64_t n) { return Rational::whole(n); }
    static std::optional<Value> fraction(std::int64_t n, std::int64_t d) { return Rational::make(n, d); }
    static std::optional<Value> add(const Value& x, const Value& y) { return fractions::add(x, y); }
    static std::optional<Value> sub(const Value& x, const Value& y) { return fractions::sub(x, y); }
    static std::optional<Value> mul(const Value& x, const Value& y) { return fractions::mul(x, y); }
    static std::optional<Value> div(const Value& x, const Value& y) { return fractions::div(x, y); }
    static std::optional<Value> power(const Value& x, int e) { return fractions::power(x, e); }
};

}  // namespace nb::alg::fractions
