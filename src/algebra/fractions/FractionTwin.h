#pragma once
// The fraction tutor's loading check: the line worked in a twin of the tutor
// (LoadingTwin.h) on its headless window, each step typed as the guide has
// the pupil type it, planned from the row A the twin shows and the colours
// its marker gave it.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "algebra/common/LoadingTwin.h"
#include "algebra/fractions/Rows.h"

namespace nb::alg::fractions {

class FractionTutor;

// The keys of the step row A's marking asks for, term by term, as the
// pupil types them into the box the tutor has focused: each copy, power,
// pair or run of row A with its brackets, its operator ("=" ends the last),
// and for a fraction result the blank (or its bracket) that lays it out,
// then every box its layout opens, in the order the tutor focuses them: a
// product simplified crosswise first, its denominator then its numerator; a
// division's dividend copied, "*", the divisor inverted, the product in the
// result boxes; a sum's common denominator, each numerator over it with its
// operator, their sum in the result box; a result that can be reduced typed
// again reduced. The values are the plan's own exact arithmetic. Where the
// tutor may take a result with or without a bracket of its group, each is a
// way of the term, the guide's first. Nothing when row A holds a value the
// plan cannot reckon.
std::optional<PlannedStep> planFractionStep(const Row& a);

TwinVerdict workInFractionTwin(std::string_view line);
// A fresh twin of the fraction tutor, as the check makes each; and, of a
// twin of it, what it has said so far (sound keys and texts read, in order)
// and its tutor.
std::unique_ptr<TwinTutor> makeFractionTwin();
const std::vector<std::string>& fractionTwinSpoken(const TwinTutor& twin);
const FractionTutor& fractionTwinTutor(const TwinTutor& twin);
// Whether the fraction tutor's loading check lays the line, the verdicts of
// the last lines kept (workedInTwin).
bool fractionTwinWorks(std::string_view line);

}  // namespace nb::alg::fractions
