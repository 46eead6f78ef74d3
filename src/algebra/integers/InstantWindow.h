#pragma once
// The integer tutor's window with nothing to wait for: speech returns at once
// (and is recorded), pauses take no time, queued keystrokes are handled when
// messages are processed, and keys go into the focused box as it takes them.
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "algebra/common/TypedBox.h"
#include "algebra/integers/IntegerTutor.h"

namespace nb::alg::integers::headless {

class InstantWindow : public TutorWindow {
public:
    IntegerTutor* tutor = nullptr;
    std::string memo;
    std::pair<char, int> focus{'A', 1};
    std::deque<int> queued;
    std::vector<std::string> spoken;

    void processMessages() override {
        while (!queued.empty()) {
            queued.pop_front();
            typeKey(8);  // only Backspace is queued to be typed
        }
    }
    void sleep(int) override {}
    void blockInput(bool) override {}
    void readAloud(const std::string& text) override { spoken.push_back(text); }
    void speakText(const std::string& text) override { spoken.push_back(text); }
    void focusCell(char row, int k) override { focus = {row, k}; }
    void sendKeyStroke(int vk) override {
        if (vk == 0x08) queued.push_back(vk);
    }
    std::string memoText() override { return memo; }
    void showTaskEditor() override {}
    void setTaskEditorCaption(const std::string&) override {}

    // A key into the focused box, as the box takes it.
    void typeKey(char32_t ch) { nb::alg::headless::typeIntoCell(*tutor, focus.first, focus.second, ch); }
};

}  // namespace nb::alg::integers::headless
