#pragma once
// The fraction pupil's own exact arithmetic: what each box of the fraction
// tutor must hold, worked out from row A as the pupil reads it (its colours,
// the boxes' backgrounds), never from what the tutor takes.
#include <optional>
#include <string>

#include "algebra/fractions/Rows.h"

namespace soak {

// What the box `f` must hold in the tutor's current phase; nothing where the
// pupil does not know.
std::optional<std::string> expected(const nb::alg::fractions::Board& b, const nb::alg::fractions::Focus& f);

// Whether a result said as "n/d" (or a whole number) is in lowest terms.
bool lowestTerms(const std::string& said);

}  // namespace soak
