#pragma once
// A headless window for the fraction tutor's logic: speech is recorded and
// returns at once, the simulated Backspace is handled at once, and keys are
// typed into the focused box (a numerator, a denominator or a result box) as
// the box takes them.
#include <string>
#include <vector>

#include "algebra/common/TypedBox.h"
#include "algebra/fractions/FractionTutor.h"
#include "algebra/common/RecordingWindow.h"
#include "app/Context.h"

namespace nb::alg::fractions::headless {

class FractionWindow : public alg::headless::RecordingWindow, public FocusTarget {
public:
    FractionTutor* tutor = nullptr;
    Focus focus;

    void focusCell(char row, int k) override { focus = Focus{Focus::RowCell, row, k, false}; }
    void applyFocus(const Focus& f) override { focus = f; }

    // The text of a box.
    std::string& textOf(const Focus& f) {
        Board& b = tutor->board;
        switch (f.where) {
            case Focus::ResultNum: return b.result.num.text;
            case Focus::ResultDen: return b.result.den.text;
            case Focus::RowCell: break;
        }
        Cell& c = tutor->row(f.row).cell(f.k);
        return f.den ? c.den.text : c.number.text;
    }

    // One key into the focused box: its key handler, then the box that had
    // the focus takes what is left of the key and its change handler runs.
    void typeKey(char32_t ch, DigitKey digit) override {
        const Focus f = focus;
        // A denominator or a result box takes no exponent: an exponent key
        // types nothing there, as in the program's window.
        if ((f.den || f.where != Focus::RowCell) && digit.role == DigitKey::Exponent) return;
        char32_t key = ch;
        if (f.where == Focus::RowCell) {
            if (f.den) tutor->denominatorKey(f.row, f.k, key);
            else tutor->numeratorKey(f.row, f.k, key, digit);
        } else {
            tutor->resultKey(f.where == Focus::ResultDen, key);
        }
        if (key == 0) return;
        const std::string text = nb::alg::headless::afterKey(textOf(f), key);
        if (f.where == Focus::RowCell) {
            if (f.den) tutor->setDenominator(f.row, f.k, text);
            else tutor->setNumber(f.row, f.k, text);
        } else {
            tutor->setResult(f.where == Focus::ResultDen, text);
        }
    }
};

// A tutor on that window, created as the program creates it.
struct FractionFixture {
    FractionWindow window;
    nb::app::Flags flags;
    FractionTutor tutor{window, flags};
    FractionFixture() {
        window.tutor = &tutor;
        tutor.setFocusTarget(window);
        tutor.formCreate();
    }
    void start(const std::string& task) {
        window.memo = task;
        tutor.answer();
    }
};

}  // namespace nb::alg::fractions::headless
