#pragma once
// The fraction tutor's next-operation marker. It runs the power tutor's
// fourteen passes over row A (one implementation for both tutors: powers
// beside "*" or ":" first, then the round, square and curly levels and the
// level outside all brackets; within a level powers before pairs, pairs
// before runs) and adds what fractions need: a marked number's denominator
// box takes its colour (a power's and a pair's when visible, a run's when it
// holds text), and BlueFraction[k] records each blue cell with a denominator.
//
// It starts every step with no exponent copied, no negative power pending, no
// group exponent waiting and no round exponent to copy (the row-B handlers'
// flags in Board::flags).
#include "algebra/fractions/Rows.h"
#include "algebra/powers/Marker.h"

namespace nb::alg::fractions {

using powers::MarkerState;

// Colours row A of the board and sets flags.RedPairMarked and
// flags.BlueFraction; returns the passes' flags. Only font colours and flags
// change. The row keeps the colours it had where no pass touches it.
MarkerState MarkNextOperation(Board& board);

}  // namespace nb::alg::fractions
