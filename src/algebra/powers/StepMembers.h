#pragma once
// The members of the power tutor's step-row family: the key checker and the
// value checker of row-B cell k are one routine each, with what cell k does
// otherwise than the others put in as the data below (derived from k, or an
// entry of the small difference table in StepMembers.cpp), never as a copy.
#include <cstdint>

namespace nb::alg::powers {

struct StepMember {
    int k = 2;
    // The last column the cell's walks reach (runs, closers, operator blocks):
    // a run or pair seen from cells 10 to 12 is cut at column 12.
    int reach = 12;
    // Cell 1: openers in front of the row's start, no cell before it, the run
    // extent of the value checker read from MarkSumRunExtent, and "=" that may
    // end the expression (SumReachesEnd, the final result).
    bool leftEdge = false;
    // Cell 12: no pair, run or operator starts here; "=" closes the step with
    // its own copy checks; no blank is read after a copy.
    bool rightEdge = false;
    // The value checker marks a run's group exponent pending as soon as the
    // run's result is accepted (cell 2); the others leave it to the ")" key.
    bool pendingAtRunResult = false;
    // Source columns whose operator block the cell has: an operator typed
    // while the source column lies outside them is dropped without a word.
    int opFrom = 2, opTo = 11;
    bool readBlankAfterCopy = true;
    // Cell 1: a round opener that a power takes with it and that closes right
    // after the cell is named as not wanted ("No, senzatonda "), not as a
    // wrong bracket.
    bool namesRoundClosingHere = false;

    // The configurations (row A's openers in front of the cell, as a bit set:
    // curly 4, square 2, round 1) in which the refusal of an
    // inner opener typed in front of a copy before the outer one empties the
    // cell's own box rather than the next cell's: cell 3 under "[" with "("
    // leaves the next cell alone.
    std::uint8_t copyRefusalEmptiesOwnUnder = 0;
    bool emptiesOwnInsteadOfNext(std::uint8_t openersAbove) const {
        return copyRefusalEmptiesOwnUnder >> openersAbove & 1u;
    }

    bool takesOperators() const { return opFrom <= opTo; }
};

// The member of row-B cell k (1..12).
StepMember memberFor(int k);

}  // namespace nb::alg::powers
