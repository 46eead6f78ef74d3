/*
 * Does exact fraction arithmetic on 64-bit integers and yields an empty optional instead of a
 * wrapped or undefined value. Sums and products go through the checked helpers, so an overflow in
 * an intermediate step ends the whole calculation. Addition, multiplication and comparison first
 * bring their operands to lowest terms with a positive denominator; subtraction and division
 * rewrite the second operand and hand over to addition and multiplication. Powers are the
 * exception: they multiply the parts as given and leave the result unreduced.
 */
#include "algebra/fractions/Rational.h"

#include <limits>

namespace nb::alg::fractions {

namespace {
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// The smallest 64-bit value has no positive counterpart, so negating it would overflow; it gives
// nothing.
std::optional<std::int64_t> magnitude(std::int64_t v) {
    if (v == kMin) return std::nullopt;
    return v < 0 ? -v : v;
}
}  // namespace

// Euclid's algorithm on the magnitudes, so the result is never negative: -12 and 18 give 6. With
// one zero it is the other magnitude, and 0 for two zeros, which callers must not divide by.
std::optional<std::int64_t> gcd(std::int64_t a, std::int64_t b) {
    auto x = magnitude(a), y = magnitude(b);
    if (!x || !y) return std::nullopt;
    std::int64_t p = *x, q = *y;
    while (q != 0) {
        const std::int64_t r = p % q;
        p = q;
        q = r;
    }
    return p;
}

std::optional<std::int64_t> lcm(std::int64_t a, std::int64_t b) {
    auto g = gcd(a, b);
    if (!g) return std::nullopt;
    if (*g == 0) return 0;
    auto x = magnitude(a), y = magnitude(b);
    if (!x || !y) return std::nullopt;
    if (*x == 0 || *y == 0) return 0;
    // Dividing before multiplying keeps the intermediate small: 4 and 6 give 4 / 2 * 6 = 12.
    return checkedMul(*x / *g, *y);
}

std::optional<std::int64_t> checkedAdd(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    if (__builtin_add_overflow(a, b, &r)) return std::nullopt;
    return r;
}
std::optional<std::int64_t> checkedSub(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    if (__builtin_sub_overflow(a, b, &r)) return std::nullopt;
    return r;
}
std::optional<std::int64_t> checkedMul(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    if (__builtin_mul_overflow(a, b, &r)) return std::nullopt;
    return r;
}

std::string toText(std::int64_t v) { return std::to_string(v); }

std::optional<std::int64_t> valueOf(std::string_view text) {
    std::size_t i = 0;
    bool minus = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        minus = text[0] == '-';
        i = 1;
    }
    const std::size_t digits = text.size() - i;
    // Eighteen digits always fit in 64 bits, so the loop below needs no overflow check. Leading
    // zeros count towards the limit, and a lone sign is refused.
    if (digits == 0 || digits > 18) return std::nullopt;
    std::int64_t v = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return minus ? -v : v;
}

// A minus sign takes up one of the characters.
bool fitsBox(std::int64_t v) { return toText(v).size() <= static_cast<std::size_t>(kMaxTypedChars); }

// Keeps the parts as given, neither reduced nor with the sign moved, so 2/4 stays 2/4.
std::optional<Rational> Rational::make(std::int64_t num, std::int64_t den) {
    if (den == 0) return std::nullopt;
    return Rational{num, den};
}

std::int64_t Rational::commonDivisor() const { return gcd(num, den).value_or(1); }

std::optional<Rational> Rational::reduced() const {
    if (den == 0) return std::nullopt;
    auto g = gcd(num, den);
    if (!g || *g == 0) return std::nullopt;
    std::int64_t n = num / *g, d = den / *g;
    // The sign moves to the numerator: 6/-4 becomes 3/-2, then -3/2.
    if (d < 0) {
        auto nn = checkedMul(n, -1), dd = checkedMul(d, -1);
        if (!nn || !dd) return std::nullopt;
        n = *nn;
        d = *dd;
    }
    return Rational{n, d};
}

std::string Rational::text() const {
    auto r = reduced();
    if (!r) return {};
    return r->den == 1 ? toText(r->num) : toText(r->num) + "/" + toText(r->den);
}

// Compares by value, so 2/4 equals 1/2. A fraction that cannot be reduced equals nothing, not even
// itself.
bool operator==(const Rational& x, const Rational& y) {
    auto a = x.reduced(), b = y.reduced();
    return a && b && a->num == b->num && a->den == b->den;
}

std::optional<Rational> add(const Rational& x, const Rational& y) {
    auto a = x.reduced(), b = y.reduced();
    if (!a || !b) return std::nullopt;
    auto d = lcm(a->den, b->den);
    if (!d) return std::nullopt;
    // The common denominator is a multiple of both, so these divisions are exact: 1/6 + 1/4 gives
    // 2 and 3 over 12, hence 5/12.
    auto p = checkedMul(a->num, *d / a->den), q = checkedMul(b->num, *d / b->den);
    if (!p || !q) return std::nullopt;
    auto n = checkedAdd(*p, *q);
    if (!n) return std::nullopt;
    return Rational{*n, *d}.reduced();
}

std::optional<Rational> sub(const Rational& x, const Rational& y) {
    auto m = checkedMul(y.num, -1);
    if (!m) return std::nullopt;
    return add(x, Rational{*m, y.den});
}

std::optional<Rational> mul(const Rational& x, const Rational& y) {
    auto a = x.reduced(), b = y.reduced();
    if (!a || !b) return std::nullopt;
    // Cross-cancel first, so that products stay as small as the result allows.
    // Reduced operands have positive denominators, so neither divisor is 0.
    const std::int64_t c1 = gcd(a->num, b->den).value_or(1), c2 = gcd(b->num, a->den).value_or(1);
    // For 4/9 * 3/8, c1 is 4 and c2 is 3, leaving 1 * 1 over 3 * 2, or 1/6.
    auto n = checkedMul(a->num / c1, b->num / c2);
    auto d = checkedMul(a->den / c2, b->den / c1);
    if (!n || !d) return std::nullopt;
    return Rational{*n, *d}.reduced();
}

std::optional<Rational> div(const Rational& x, const Rational& y) {
    if (y.num == 0) return std::nullopt;
    // A negative divisor puts its sign in the denominator here; the reduction in mul moves it back
    // up.
    return mul(x, Rational{y.den, y.num});
}

std::optional<Rational> power(const Rational& x, int exponent) {
    if (exponent < 0 || exponent > 9) return std::nullopt;
    if (exponent == 0) {
        // Zero to the power zero has no value here.
        if (x.num == 0) return std::nullopt;
        return Rational{1, 1};
    }
    if (x.den == 0) return std::nullopt;
    Rational r{1, 1};
    for (int i = 0; i < exponent; ++i) {
        auto n = checkedMul(r.num, x.num), d = checkedMul(r.den, x.den);
        if (!n || !d) return std::nullopt;
        r = {*n, *d};
    }
    return r;
}

}  // namespace nb::alg::fractions
