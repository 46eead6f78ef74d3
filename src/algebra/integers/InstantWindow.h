#pragma once
// The integer tutor's window with nothing to wait for: speech returns at once
// (and is recorded), pauses take no time, queued keystrokes are handled when
// messages are processed, and keys go into the focused box as it takes them.
#include <deque>
#include <utility>

#include "algebra/common/RecordingWindow.h"
#include "algebra/common/TypedBox.h"
#include "algebra/integers/IntegerTutor.h"

namespace nb::alg::integers::headless {

class InstantWindow : public alg::headless::RecordingWindow {
public:
    IntegerTutor* tutor = nullptr;
    std::pair<char, int> focus{'A', 1};
    std::deque<int> queued;

    void processMessages() override {
        while (!queued.empty()) {
            queued.pop_front();
            typeKey(8);  // only Backspace is queued to be typed
        }
    }
    void focusCell(char row, int k) override { focus = {row, k}; }
    // The simulated Backspace waits for the running handler to return.
    void sendKeyStroke(int vk) override {
        if (vk == 0x08) queued.push_back(vk);
    }

    // A key into the focused box, as the box takes it.
    void typeKey(char32_t ch) { nb::alg::headless::typeIntoCell(*tutor, focus.first, focus.second, ch); }
    void typeKey(char32_t ch, DigitKey) override { typeKey(ch); }
};

}  // namespace nb::alg::integers::headless
