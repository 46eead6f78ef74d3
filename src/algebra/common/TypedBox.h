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

// One key into cell k of `row` of a tutor: its key handler, then the box
// takes what the handler left of the key and the change handler runs.
template <class Tutor, class... Digit>
void typeIntoCell(Tutor& tutor, char row, int k, char32_t key, Digit... digit) {
    tutor.keyPress(row, k, key, digit...);
    if (key == 0) return;
    tutor.setCellText(row, k, afterKey(tutor.row(row).cell(k).number.text, key));
}

}  // namespace nb::alg::headless
