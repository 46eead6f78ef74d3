#pragma once
// The column tutor driven as a pupil, the whole program headless, in each of
// its five sections: "Toutes les opérations" (+ - * : on whole numbers, each
// result typed whole), the addition and subtraction grids (the result digit
// by digit from the units), the multiplication grid (each partial product,
// then the product, digit by digit) and the division grid (each quotient
// digit, the step's remainder and the digit brought down). Operands run from
// 1 to 9 digits, divisors from 1 to 5, divisions leave remainders, and some
// lessons come from the random task writer. The pupil's keys come from its own
// arithmetic; it mixes in wrong digits, each of which must be refused (said,
// counted, not taken) in the cell its own arithmetic puts the digit in (the
// row that tells what the digit is, and its place), the same one typed again
// too; in "Toutes les opérations" wrong whole results taken back with
// Backspace and results ended with Return; keys and clicks into cells that
// are not awaited, which must be refused or do nothing, and lines the
// section must refuse (another section's task, an expression, a line that
// is no task, a number too long for the grid), each of which must be said
// once and skipped, the next "Reponds" laying the line after it, now and
// then in a lesson or test of such lines only.
#include <memory>
#include <random>

#include "Paced.h"
#include "Tally.h"

namespace soak {

class ColumnPupil {
public:
    ColumnPupil(std::mt19937& rng, Tally& tally);
    ~ColumnPupil();
    // One lesson of random lines, worked to its end; with `test`, taken as a
    // test (begun and ended by the teacher). Its report is judged at its end.
    void lesson(bool test = false);
    // What the pupil does in the next lesson is kept in `to`, to be played again at pace.
    void recordNextLesson(PacedScript* to) { record_ = to; }

private:
    struct Program;
    std::unique_ptr<Program> programs_[5];  // one per section
    std::mt19937& rng_;
    Tally& tally_;
    PacedScript* record_ = nullptr;
};

}  // namespace soak
