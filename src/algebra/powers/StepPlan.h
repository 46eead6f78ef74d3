#pragma once
// The step that row A's marking asks for, cell by cell: what row B must hold
// once the pupil has typed it. Row B keeps row A's columns: a power, a pair's
// product or quotient, or a run's sum is typed under the operation's first
// column, every teal cell is copied in its own column, and the columns an
// operation used up stay empty.
#include <optional>
#include <vector>

#include "algebra/powers/Rows.h"

namespace nb::alg::powers {

struct StepItem {
    int column = 0;      // the row-B cell it is typed in
    int lastColumn = 0;  // the last row-A column it stands for (its operator's source column)
    Cell want;           // openers, number, exponents, closers and operator as row B must show them
    bool computed = false;  // a power, pair or run result; else a copy
};

// Brackets opened and closed inside an operation's columns (first..last) go
// with it: of the first column's openers and the last column's closers in
// `want` only those stay whose partner lies outside (a factor's own bracket,
// (-3), goes with its pair).
void dropInnerBrackets(Cell& want, const Row& a, int first, int last);

// The items of the next step, left to right; nothing when row A's marking
// asks for a value that cannot be computed (the loading check prevents it).
// A bracket that encloses nothing but a computed result, with no exponent,
// is dropped; a negative result after the first cell keeps round brackets.
std::optional<std::vector<StepItem>> planStep(const Row& a);

// The step is the final result: one number, without brackets or exponents
// (a lone number in brackets without an exponent is written bare).
bool isFinal(const std::vector<StepItem>& plan);

}  // namespace nb::alg::powers
