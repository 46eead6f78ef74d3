#pragma once
// The loading check of each algebra tutor: the line worked in a twin of the
// tutor (LoadingTwin.h), each step typed as the tutor's guide plans it on the
// row the twin shows, marked by the tutor's own marker:
//   - the integer tutor's rows B to I, each step as nextStep plans it
//     (steps/PlannedSteps.h), row after row;
//   - either grid of the signed tutor, each step as stepTermsByValues plans
//     it and laid back into row A;
//   - the power tutor, each step as planStep plans it (powers/StepPlan.h).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "algebra/common/LoadingTwin.h"

namespace nb::alg {
namespace sgn {
enum class Grid;
class SignedTutor;
}

TwinVerdict workInIntegerTwin(std::string_view line);
TwinVerdict workInSignedTwin(sgn::Grid grid, std::string_view line);
// Either grid's twin, and what its tutor holds and said (for the tests that
// hold a copy of it to its original).
std::unique_ptr<TwinTutor> makeSignedTwin(sgn::Grid grid);
const sgn::SignedTutor& signedTwinTutor(const TwinTutor& twin);
const std::vector<std::string>& signedTwinSpoken(const TwinTutor& twin);
TwinVerdict workInPowerTwin(std::string_view line);

// Whether the tutor's loading check lays the line: worked in its twin, the
// verdicts of the last lines kept (workedInTwin).
bool integerTwinWorks(std::string_view line);
bool signedTwinWorks(sgn::Grid grid, std::string_view line);
bool powerTwinWorks(std::string_view line);

}  // namespace nb::alg
