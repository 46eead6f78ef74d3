#pragma once
// The loading check: an expression is worked through the tutor's own steps
// before the pupil starts, the way the step-row checker will accept them, so
// that a task the table cannot finish is refused when it is loaded or typed,
// not when the pupil is stuck in it.
//
// nextStep(above, row) is the step the checker wants in `row` under the marked
// row above: per column of the row above, the first pair of a red chain worked,
// a blue run summed, or the number copied; the opening brackets the bracket
// cases let through, the closing brackets the closing rules ask for, each
// operator at the column it belongs to. It has no value when the checker could
// not take that step: a term or an operator past what the row can hold, a
// divisor 0, a value outside 0..999, brackets the pupil could not type.
#include <optional>
#include <string>
#include <vector>

#include "algebra/common/Rows.h"
#include "algebra/common/TaskParser.h"

namespace nb::alg {

struct Step {
    std::string keys;  // what the pupil types from cell 1, "=" last
    std::string line;  // the worksheet line it leaves: the row, or the result alone
    bool last = false; // the step gives the expression's result
};

std::optional<Step> nextStep(const Row& above, bool redPairMarked, char row);

struct WorkedThrough {
    bool workable = false;    // every step fits its row and the result comes by row I
    std::vector<Step> steps;  // the steps of rows B, C, ... as far as they go
};

// Works the complete expression of row A (its "=" in place) through rows B to I.
WorkedThrough workThrough(const Row& rowA);

// The loading check of a tutor that lays every step back into row A (both
// grids of the signed tutor): the row marked by `mark` and worked step by step
// as its step row takes them, each red pair worked, each blue run summed,
// every other number copied, the brackets that held nothing but an operation's
// columns gone; each step laid back and marked again, until one number is
// left. False when a step has nothing to work (a copy loop), when the step
// guard would refuse one (a division by 0 a step makes, two pairs of a chain
// worked at once), or when the task is one number already: its step row
// could never end it, or when a number a step makes does not fit a cell of
// `limits` (the marker may pair factors the task's own order never multiplies:
// 0:(-4)*8*[-351] pairs 8*[-351], -2808, which no signed cell holds).
bool workableStepByStep(const Row& rowA, bool signs, bool (*mark)(Row&), CellLimits limits = {});

// The next row of a marked row W as an expression string, its "=" last: each
// red pair worked, each blue run summed, every other number copied, the
// brackets that held nothing but an operation's columns gone, a negative
// result after an operator in its own round bracket. None when a column has
// no rule or a value none.
std::optional<std::string> stepByValues(const Row& W);
// The same step term by term (a pair's result, a run's sum or a copy, with
// its brackets and operator), each with every way a tutor may write it, the
// guide's first: a product's first number standing alone in its brackets
// keeps them round the result or not, a copy of a number alone in its bracket
// keeps it or not, a negative result takes its own round bracket or not.
using StepTerms = std::vector<std::vector<std::string>>;
std::optional<StepTerms> stepTermsByValues(const Row& W);

}  // namespace nb::alg
