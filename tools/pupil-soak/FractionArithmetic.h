#pragma once
// The fraction pupil's own exact arithmetic: what each box of the fraction
// tutor must hold, worked out from row A as the pupil reads it (its colours,
// the boxes' backgrounds), never from what the tutor takes.
#include <optional>
#include <string>

#include "Pupil.h"
#include "algebra/fractions/Rows.h"

namespace soak {

// What the box `f` must hold in the tutor's current phase; nothing where the
// pupil does not know.
std::optional<std::string> expected(const nb::alg::fractions::Board& b, const nb::alg::fractions::Focus& f);

// The kind a wrong digit in box `f` is counted under, as the pupil reads
// the box: a copy error in a copy of row A (a number carried over, a
// division's dividend, its divisor inverted), a calculation error in what
// the step computes (a power, a run's common denominator, each numerator
// over it and their sum, a product, a cross-simplified number, a pair's
// value, a result reduced); nothing where the pupil does not know the box.
std::optional<Counted> digitKind(const nb::alg::fractions::Board& b, const nb::alg::fractions::Focus& f);

// The operator due next in box `f`: the numerator box of a copy of row A
// written whole (its brackets, number, exponents and denominator as row A
// shows them) whose operator row A copies too, "=" where the row ends; 0
// where the pupil does not know what comes next.
char operatorDue(const nb::alg::fractions::Board& b, const nb::alg::fractions::Focus& f);

// Whether a result said as "n/d" (or a whole number) is in lowest terms.
bool lowestTerms(const std::string& said);

}  // namespace soak
