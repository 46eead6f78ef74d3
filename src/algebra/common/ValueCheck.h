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

inline Typed judgeTyped(std::string_view typed, std::string_view expected) {
    const std::size_t n = typed.size();
    if (n == 0) return Typed::Pending;
    if (n > expected.size()) return Typed::TooLong;
    if (typed != expected.substr(0, n)) return Typed::Wrong;
    return n == expected.size() ? Typed::Right : Typed::Pending;
}

}  // namespace nb::alg
