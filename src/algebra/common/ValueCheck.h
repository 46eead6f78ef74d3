#pragma once
// The test of a number as the pupil types it, character by character, against
// the text it must become: every character is judged as it comes, so a wrong
// one can be refused and erased at once, and the number is right only once
// complete. Signs are characters like the digits ("-12").
#include <string_view>

namespace nb::alg {

enum class Typed {
    Pending,  // right so far, not complete
    Right,    // complete and equal
    Wrong,    // it is no beginning of the expected text
    TooLong,  // more characters than the expected text
};

// A number is written without leading zeros, 0 itself excepted: "0", "-5"
// and "10" are written right, "00", "007" and "-00" are not, whatever their
// value. Every tutor judging a typed number refuses such a text as a wrong
// character, even where its value would be the one expected.
inline bool hasLeadingZero(std::string_view typed) {
    if (!typed.empty() && (typed.front() == '-' || typed.front() == '+')) typed.remove_prefix(1);
    return typed.size() > 1 && typed.front() == '0';
}

inline Typed judgeTyped(std::string_view typed, std::string_view expected) {
    const std::size_t n = typed.size();
    if (n == 0) return Typed::Pending;
    if (hasLeadingZero(typed)) return Typed::Wrong;
    if (n > expected.size()) return Typed::TooLong;
    if (typed != expected.substr(0, n)) return Typed::Wrong;
    return n == expected.size() ? Typed::Right : Typed::Pending;
}

}  // namespace nb::alg
