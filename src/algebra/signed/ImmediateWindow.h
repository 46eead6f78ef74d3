#pragma once
// A window for the signed tutor's logic without a display: keys go into the
// focused cell as its box would take them, and the simulated keys are handled
// at once, as the real window does (the key and change handlers run before
// sendKey returns). Speech is recorded and returns at once.
#include <string>
#include <utility>
#include <vector>

#include "algebra/common/TypedBox.h"
#include "algebra/signed/SignedTutor.h"

namespace nb::alg::sgn::headless {

class ImmediateWindow : public alg::TutorWindow {
public:
    SignedTutor* tutor = nullptr;
    std::pair<char, int> focus{'A', 1};
    std::vector<std::string> spoken;
    std::string memo;
    double clock = 0;  // what now() says

    void processMessages() override {}
    void sleep(int) override {}
    void blockInput(bool) override {}
    void readAloud(const std::string& text) override { spoken.push_back(text); }
    void speakText(const std::string& text) override { spoken.push_back(text); }
    void focusCell(char row, int k) override { focus = {row, k}; }
    void sendKeyStroke(int vk) override {
        if (vk == 8) key(U'\b');
    }
    std::string memoText() override { return memo; }
    void showTaskEditor() override {}
    void setTaskEditorCaption(const std::string&) override {}
    double now() override { return clock; }

    // One key into the focused box, as the box applies it.
    void key(char32_t k) { nb::alg::headless::typeIntoCell(*tutor, focus.first, focus.second, k); }
};

}  // namespace nb::alg::sgn::headless
