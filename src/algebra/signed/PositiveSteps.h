#pragma once
// The positive grid's step row as data for the shared step checker: one row B
// of 14 cells under row A. Its members and bracket cases differ from the
// integer tutor's row B only where listed in PositiveSteps.cpp.
#include <span>

#include "algebra/common/steps/StepChecker.h"

namespace nb::alg::sgn {

alg::Member positiveMember(char row, int k);
std::span<const alg::BracketCase> positiveCases();
inline alg::StepFamily positiveFamily() { return {positiveMember, positiveCases}; }

}  // namespace nb::alg::sgn
