#pragma once
// What a box of the headless windows holds after a key its key handler let
// through: Backspace takes its last character, any other key is appended.
#include <string>

namespace nb::alg::headless {

inline std::string afterKey(std::string text, char32_t key) {
    if (key == 8) {
        if (!text.empty()) text.pop_back();
    } else {
        text += static_cast<char>(key);
    }
    return text;
}

}  // namespace nb::alg::headless
