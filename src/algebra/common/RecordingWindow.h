#pragma once
// What the tutors' headless windows share (the loading check's twins, the
// tests, the simulated pupil): speech is recorded and returns at once, the
// task editor is a plain memo, the simulated Backspace is handled at once
// (a window may queue it instead), and keys typed as a pupil types them go,
// one by one, to the focused box as the window's typeKey has it.
#include <string>
#include <vector>

#include "algebra/common/KeyMap.h"
#include "algebra/common/LessonFlow.h"

namespace nb::alg::headless {

class RecordingWindow : public TutorWindow {
public:
    std::string memo;
    std::vector<std::string> spoken;  // sound keys and texts read, in order
    int editorShown = 0;
    std::string editorCaption;

    void processMessages() override {}
    void sleep(int) override {}
    void blockInput(bool) override {}
    void readAloud(const std::string& text) override { spoken.push_back(text); }
    void speakText(const std::string& text) override { spoken.push_back(text); }
    void sendKeyStroke(int vk) override {
        if (vk == 0x08) typeKey(U'\b', {});
    }
    std::string memoText() override { return memo; }
    void showTaskEditor() override { ++editorShown; }
    void setTaskEditorCaption(const std::string& c) override { editorCaption = c; }

    // One key into the focused box: its key handler, then the box takes what
    // is left of the key and its change handler runs.
    virtual void typeKey(char32_t ch, DigitKey digit) = 0;

    // Keys as a pupil types them: a digit is a number digit, "^" and a digit
    // the exponent key (Shift and that digit), "\b" Backspace.
    void type(const std::string& keys) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const char ch = keys[i];
            if (ch == '^' && i + 1 < keys.size()) {
                const int v = keys[++i] - '0';
                typeKey(static_cast<char32_t>('0' + v), {DigitKey::Exponent, v});
            } else if (ch >= '0' && ch <= '9') {
                typeKey(static_cast<char32_t>(ch), {DigitKey::Digit, ch - '0'});
            } else {
                typeKey(static_cast<char32_t>(static_cast<unsigned char>(ch)), {});
            }
        }
    }
};

}  // namespace nb::alg::headless
