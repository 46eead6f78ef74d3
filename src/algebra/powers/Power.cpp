#include "algebra/powers/Power.h"

namespace nb::alg::powers {

namespace {
std::optional<std::int64_t> inRange(std::int64_t v) {
    if (!fits(v)) return std::nullopt;
    return v;
}
}  // namespace

std::optional<std::int64_t> IntPower(std::int64_t base, int exponent) {
    if (exponent < 0 || exponent > 9) return std::nullopt;
    if (!fits(base)) return std::nullopt;
    std::int64_t r = 1;
    for (int i = 0; i < exponent; ++i) {
        auto p = checkedProduct(r, base);
        if (!p) return std::nullopt;
        r = *p;
    }
    return r;
}

std::optional<std::int64_t> checkedProduct(std::int64_t a, std::int64_t b) {
    // Operands are cell values (at most 7 digits), so the exact product fits 64 bits.
    if (!fits(a) || !fits(b)) return std::nullopt;
    return inRange(a * b);
}

std::optional<std::int64_t> checkedQuotient(std::int64_t a, std::int64_t b) {
    if (b == 0 || !fits(a) || !fits(b)) return std::nullopt;
    return inRange(a / b);
}

std::optional<std::int64_t> checkedSum(std::int64_t a, std::int64_t b) {
    if (!fits(a) || !fits(b)) return std::nullopt;
    return inRange(a + b);
}

}  // namespace nb::alg::powers
