#pragma once
// The power tutor's next-operation marker: fourteen passes over row A in a
// fixed order, each gated by what the earlier ones found. Powers beside a "*"
// or ":" go first, anywhere in the row; then the round level (pairs, runs,
// group powers), the square level, the curly level and the level outside all
// brackets. Within a level powers go before pairs and pairs before runs.
// Colours: teal copy, fuchsia the power to compute, red a pair, blue a run.
#include "algebra/powers/Rows.h"

namespace nb::alg::powers {

struct MarkerState {
    bool redPairMarked = false;
    bool powerFound = false;
    bool groupPower = false;
    bool hasRound = false, hasSquare = false, hasCurly = false;
};

// Colours row A (which the caller hands in teal) and returns the flags. Only
// font colours change. A chain of pairs ("2*3*4", "16:4:2") is worked one pair
// at a time from the left: of the pairs the passes colour, one whose left
// number is the right number of a pair worked now, or that follows a ":" of
// its chain, goes back to teal and is copied; a later pair of a chain is
// worked at once only between two "*" (2*3*4*5 gives 6*20, 2*12:4*3 gives 24:4*3).
//
// The fraction tutor runs the same passes; `equalsStaysTeal` keeps the "=" that
// ends the row out of a run outside all brackets (its runs end at the first
// operator that is not blue), and its denominators follow their numbers.
MarkerState markNextOperation(Row& a, bool equalsStaysTeal = false);

}  // namespace nb::alg::powers
