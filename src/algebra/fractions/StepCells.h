#pragma once
// The hook through which the fraction tutor's window hands row B to its step
// cells. A cell k of row B (1..12) has four handlers, written once for every
// cell: the key checker of its numerator box, the change handlers of its
// numerator and denominator boxes, and the key filter of its denominator box.
// The window calls them with the key or the change as the pupil made it; the
// cells read and write the tutor's rows and state (FractionTutor) and ask the
// tutor for feedback, counters, focus, simulated keys, the worksheet, the
// re-lay of a finished step and the end of an expression.
#include <memory>

#include "algebra/common/KeyMap.h"

namespace nb::alg::fractions {

class FractionTutor;

class StepCells {
public:
    virtual ~StepCells() = default;
    // A key typed into the numerator box of row-B cell k; the handler may
    // replace the key or drop it (key := 0). `digit` tells a digit of the
    // number from an exponent digit (Shift with a digit-row key, or "O").
    virtual void numeratorKey(int k, char32_t& key, DigitKey digit) = 0;
    // The text of the numerator box of row-B cell k changed (typed, erased by
    // a simulated Backspace, or written by the program).
    virtual void numeratorChanged(int k) = 0;
    // The same for the denominator box of row-B cell k.
    virtual void denominatorChanged(int k) = 0;
    // A key typed into the denominator box of row-B cell k.
    virtual void denominatorKey(int k, char32_t& key) = 0;
    // A new expression starts ("Efface tous", "Reponds"), or a finished step
    // has been laid out again into row A: every cell's own state is dropped.
    virtual void reset() = 0;
    // Every cell's own state taken from other cells of the same kind (a copy
    // of the tutor at a point of its work); false, and nothing taken, where
    // they are of another kind or cannot be copied.
    virtual bool takeStateOf(const StepCells&) { return false; }
};

// Makes the step cells of a tutor. The tutor holds the one it is given
// (FractionTutor::setStepCells); without one, row B takes no key.
using StepCellsFactory = std::unique_ptr<StepCells> (*)(FractionTutor&);

}  // namespace nb::alg::fractions
