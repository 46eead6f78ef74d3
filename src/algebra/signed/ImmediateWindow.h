#pragma once
// A window for the signed tutor's logic without a display: keys go into the
// focused cell as its box would take them, and the simulated keys are handled
// at once, as the real window does (the key and change handlers run before
// sendKey returns). Speech is recorded and returns at once.
#include <utility>

#include "algebra/common/RecordingWindow.h"
#include "algebra/common/TypedBox.h"
#include "algebra/signed/SignedTutor.h"

namespace nb::alg::sgn::headless {

class ImmediateWindow : public alg::headless::RecordingWindow {
public:
    SignedTutor* tutor = nullptr;
    std::pair<char, int> focus{'A', 1};
    double clock = 0;  // what now() says

    void focusCell(char row, int k) override { focus = {row, k}; }
    double now() override { return clock; }

    // One key into the focused box, as the box applies it.
    void key(char32_t k) { nb::alg::headless::typeIntoCell(*tutor, focus.first, focus.second, k); }
    void typeKey(char32_t ch, DigitKey) override { key(ch); }
};

}  // namespace nb::alg::sgn::headless
