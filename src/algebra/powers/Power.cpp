#include "algebra/powers/Power.h"

#include "algebra/common/StepGuard.h"

namespace nb::alg::powers {

namespace {
std::optional<std::int64_t> inRange(std::int64_t v) {
    if (!fits(v)) return std::nullopt;
    return v;
}
}  // namespace

std::optional<std::int64_t> IntPower(std::int64_t base, int exponent) {
    if (exponent < 0 || exponent > 9 || !fits(base)) return std::nullopt;
    // The whole-number power of every tutor, 0^0 without a value. The powers
    // of a cell value on the way to it are no larger in size, and up to the
    // ninth none leaves the cell where the last one fits.
    const auto p = WholeArithmetic::power(base, exponent);
    if (!p || !fits(*p)) return std::nullopt;
    return p;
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
