#pragma once
// A window for the integer tutor's logic that records what the logic asks of it.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "algebra/integers/IntegerTutor.h"
#include "app/Context.h"

namespace nb::alg::integers::testing {

class FakeTutorWindow : public TutorWindow {
public:
    void processMessages() override { ++pumps; }
    void sleep(int ms) override { slept += ms; }
    void blockInput(bool on) override {
        blocked = on;
        events.push_back(on ? "block" : "release");
    }
    void readAloud(const std::string& text) override {
        spoken.push_back(text);
        events.push_back("read:" + text);
    }
    void speakText(const std::string& text) override {
        spoken.push_back(text);
        events.push_back("speak:" + text);
    }
    void focusCell(char row, int k) override { focus = {row, k}; }
    void sendKeyStroke(int vk) override { strokes.push_back(vk); }
    std::string memoText() override {
        ++memoReads;
        return memo;
    }
    std::optional<unsigned> memoChanges() override { return changes; }
    void showTaskEditor() override { ++editorShown; }
    void setTaskEditorCaption(const std::string& c) override { editorCaption = c; }
    double now() override { return clock; }

    int pumps = 0, slept = 0, editorShown = 0, memoReads = 0;
    std::optional<unsigned> changes;  // none: the memo's changes cannot be told
    double clock = 46000.5;
    bool blocked = false;
    std::vector<std::string> spoken, events;
    std::pair<char, int> focus{'A', 1};
    std::vector<int> strokes;
    std::string memo, editorCaption;
};

// A tutor on a fake window, created as the program creates it.
struct TutorFixture {
    FakeTutorWindow window;
    nb::app::Flags flags;
    IntegerTutor tutor{window, flags};
    TutorFixture() { tutor.formCreate(); }

    // Types keys into the box that has the focus, as the box would apply them:
    // "\b" is Backspace.
    void type(const std::string& keys) {
        for (char ch : keys) {
            auto [r, k] = window.focus;
            char32_t key = static_cast<unsigned char>(ch);
            tutor.keyPress(r, k, key);
            if (key == 0) continue;
            std::string text = tutor.row(r).cell(k).number.text;
            if (key == 8) {
                if (!text.empty()) text.pop_back();
            } else {
                text += static_cast<char>(key);
            }
            tutor.setCellText(r, k, text);
        }
    }
};

}  // namespace nb::alg::integers::testing
