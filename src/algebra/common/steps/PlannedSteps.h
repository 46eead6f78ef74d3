#pragma once
// The steps the guide leads the pupil through, as the loading check's twin
// types them (LoadingTwin.h): what the pupil types in a step row under the
// marked row above. They are plans, not judges: the tutor's own checker, in
// its twin, takes or refuses every key of them.
//
// nextStep(above, row) is the integer tutor's step in `row` under the marked
// row above: per column of the row above, the first pair of a red chain worked,
// a blue run summed, or the number copied; the opening brackets the bracket
// cases let through, the closing brackets the closing rules ask for, each
// operator at the column it belongs to. It has no value when there is no such
// step: a term or an operator past what the row can hold, a divisor 0, a
// value outside 0..999, brackets the pupil could not type.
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

// The step of a tutor that lays every step back into row A (both grids of
// the signed tutor) under its marked row W, term by term (a pair's result, a
// run's sum or a copy, with its brackets and operator; "=" after the last):
// each red pair worked, each blue run summed, every other number copied.
// Each term comes with every way a tutor may write it, the guide's first: the
// brackets that held nothing but the operation's columns gone, a copy keeping
// its own, a negative result that is not the last in its own round bracket;
// then any of those brackets kept (a product's first number standing alone in
// its brackets keeps them round its result), a copy's own bracket left out, a
// negative result with or without its round bracket. None when a column has
// no rule or a value none.
using StepTerms = std::vector<std::vector<std::string>>;
std::optional<StepTerms> stepTermsByValues(const Row& W);

}  // namespace nb::alg
