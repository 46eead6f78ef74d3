#pragma once
// The step family wired into the fraction tutor: the tutor routes row B's
// keys and changes here, and the family asks the tutor for what its window
// and lesson flow do.
#include <memory>

#include "algebra/fractions/StepCells.h"

namespace nb::alg::fractions {

std::unique_ptr<StepCells> makeStepCells(FractionTutor& tutor);

}  // namespace nb::alg::fractions
