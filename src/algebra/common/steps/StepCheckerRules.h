#pragma once
// What every file of the step checker shares: the context of one keystroke's
// rules and the small key tests they make.
#include "algebra/common/steps/StepChecker.h"

namespace nb::alg {

inline constexpr char32_t kBackspace = 8;

inline bool isDigit(char32_t k) { return k >= U'0' && k <= U'9'; }

// Everything one keystroke's rules look at.
struct StepChecker::KeyCtx {
    Member m;
    Row& X;        // the step row typed in
    const Row& W;  // the row above, its brackets as the step reads them
    char32_t& key;
    bool erasing = false;  // the program's Backspace erasing a refused character

    Cell& cell() { return X.cell(m.k); }
    const Cell& above() const { return W.cell(m.k); }
    // The cell of the row above after this column, when the row above has one.
    const Cell* nextAbove() const { return W.has(m.k + 1) ? &W.cell(m.k + 1) : nullptr; }
    bool hasNumber() { return !cell().number.text.empty(); }
    bool backspace() const { return key == kBackspace; }
};

}  // namespace nb::alg
