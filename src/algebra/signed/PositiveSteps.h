#pragma once
// The positive grid's step row as data for the shared step checker: one row B
// of 14 cells under row A. Its members and bracket cases differ from the
// integer tutor's row B only where listed in PositiveSteps.cpp, which also
// gives the signed grid's bracket cases.
#include <span>

#include "algebra/common/steps/StepChecker.h"

namespace nb::alg::sgn {

alg::Member positiveMember(char row, int k);
std::span<const alg::BracketCase> positiveCases();
// The signed grid's opening-bracket cases, run, enclosed and pair rules on the
// same table; what a negative result changes is the checker's.
std::span<const alg::BracketCase> signedCases();
inline alg::StepFamily positiveFamily() { return {positiveMember, positiveCases}; }

}  // namespace nb::alg::sgn
