#pragma once
// A headless window for the power tutor's logic: speech is recorded and
// returns at once, the simulated Backspace is handled at once, and keys are
// typed into the focused box as the box takes them.
#include <string>
#include <utility>
#include <vector>

#include "algebra/powers/PowerTutor.h"
#include "app/Context.h"

namespace nb::alg::powers::testing {

class PowerWindow : public TutorWindow {
public:
    PowerTutor* tutor = nullptr;
    std::string memo;
    std::pair<char, int> focus{'A', 1};
    std::vector<std::string> spoken;  // sound keys and texts read, in order
    int editorShown = 0;
    std::string editorCaption;

    void processMessages() override {}
    void sleep(int) override {}
    void blockInput(bool) override {}
    void readAloud(const std::string& text) override { spoken.push_back(text); }
    void speakText(const std::string& text) override { spoken.push_back(text); }
    void focusCell(char row, int k) override { focus = {row, k}; }
    void sendKeyStroke(int vk) override {
        if (vk == 0x08) typeKey(U'\b', {});
    }
    std::string memoText() override { return memo; }
    void showTaskEditor() override { ++editorShown; }
    void setTaskEditorCaption(const std::string& c) override { editorCaption = c; }

    // One key into the focused box.
    void typeKey(char32_t ch, DigitKey digit) {
        const auto [r, k] = focus;
        char32_t key = ch;
        tutor->keyPress(r, k, key, digit);
        if (key == 0) return;
        std::string text = tutor->row(r).cell(k).number.text;
        if (key == 8) {
            if (!text.empty()) text.pop_back();
        } else {
            text += static_cast<char>(key);
        }
        tutor->setCellText(r, k, text);
    }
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

}  // namespace nb::alg::powers::testing
