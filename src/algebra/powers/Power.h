#pragma once
// Whole-number arithmetic of the power tutor, in 64 bits and checked: every
// value the pupil may be asked to type must fit a row-B cell of seven
// characters with its sign, -999999 to 9999999.
#include <cstdint>
#include <optional>

namespace nb::alg::powers {

inline constexpr std::int64_t kMinValue = -999999;
inline constexpr std::int64_t kMaxValue = 9999999;
inline constexpr int kMaxNumberChars = 7;  // a number's characters, its sign included

inline bool fits(std::int64_t v) { return v >= kMinValue && v <= kMaxValue; }

// base raised to a one-digit exponent; exponent 0 gives 1 for every base but
// 0: 0^0 has no value, so a line that holds it, or meets it once earlier steps
// are worked, is refused by every check that reckons its powers. Nothing too
// when the exponent is not 0..9 or a product leaves the cell's range.
std::optional<std::int64_t> IntPower(std::int64_t base, int exponent);

// a*b, a:b (truncated toward zero; nothing for b = 0), a+b and a-b, each
// nothing outside the cell's range. A quotient that does not come out even
// is no step value: the step guard has none for it, and the loading check
// refuses a task that meets one.
std::optional<std::int64_t> checkedProduct(std::int64_t a, std::int64_t b);
std::optional<std::int64_t> checkedQuotient(std::int64_t a, std::int64_t b);
std::optional<std::int64_t> checkedSum(std::int64_t a, std::int64_t b);

}  // namespace nb::alg::powers
