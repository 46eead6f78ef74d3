#pragma once
// The step row: the key and change handlers of row B's twelve cells, written
// once over the cell's column. Every key is judged against the step that row
// A's marking asks for (StepPlan): the brackets in front of the cell, the
// number (a copy, or the value of the power, pair or run typed at the
// operation's first column), the exponents, the closers, and the operator or
// "=" of the row-A column the cell stands for. A wrong key is refused, said and
// counted once; a right bracket, exponent or operator is written into the
// cell's labels. "=" at the end of the step has CheckCopiedExponents close it,
// and the step is laid out again into row A; the final result ends the
// expression.
#include <optional>
#include <vector>

#include "algebra/common/KeyMap.h"
#include "algebra/powers/EndOfStep.h"
#include "algebra/powers/StepPlan.h"

namespace nb::alg::powers {

class PowerTutor;

class StepRow {
public:
    explicit StepRow(PowerTutor& t) : t_(t) {}

    void key(int k, char32_t& key, DigitKey digit);
    void change(int k);
    // Row A changed: the plan is made again at the next key.
    void reset() { planned_ = false; }

private:
    const StepItem* itemAt(int k);
    void refuse(char32_t& key, const char* message, ErrorKind kind);
    void equals(int k, const StepItem& it, char32_t& key);
    void finalResult(const StepItem& it);
    void backspace(int k, char32_t& key);
    void moveOn(const StepItem& it);

    PowerTutor& t_;
    std::optional<std::vector<StepItem>> plan_;
    bool planned_ = false;
};

}  // namespace nb::alg::powers
