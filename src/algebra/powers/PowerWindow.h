#pragma once
// A headless window for the power tutor's logic: speech is recorded and
// returns at once, the simulated Backspace is handled at once, and keys are
// typed into the focused box as the box takes them.
#include <string>
#include <utility>
#include <vector>

#include "algebra/common/TypedBox.h"
#include "algebra/powers/PowerTutor.h"
#include "algebra/common/RecordingWindow.h"
#include "app/Context.h"

namespace nb::alg::powers::headless {

class PowerWindow : public alg::headless::RecordingWindow {
public:
    PowerTutor* tutor = nullptr;
    std::pair<char, int> focus{'A', 1};
    double clock = 0;

    double now() override { return clock; }
    void focusCell(char row, int k) override { focus = {row, k}; }

    // One key into the focused box.
    void typeKey(char32_t ch, DigitKey digit) override { nb::alg::headless::typeIntoCell(*tutor, focus.first, focus.second, ch, digit); }
};

// A tutor on that window, created as the program creates it.
struct PowerFixture {
    PowerWindow window;
    nb::app::Flags flags;
    PowerTutor tutor{window, flags};
    PowerFixture() {
        window.tutor = &tutor;
        tutor.formCreate();
    }
    void start(const std::string& task) {
        window.memo = task;
        tutor.answer();
    }
};

}  // namespace nb::alg::powers::headless
