#pragma once
// Two questions that cell 1 of row B asks of row A's marking: how far the
// blue run that starts at cell 1 reaches, and whether the marked operation is
// the last one of the expression, so that the number typed in cell 1 is the
// final result.
#include <array>
#include <initializer_list>

#include "algebra/powers/Rows.h"

namespace nb::alg::powers {

using UsedColumns = std::array<bool, kWidth>;  // index k-1

// The columns covered by the blue run that starts at cell 1. Column 1 is
// always set; the walk stops at the first operator that is not blue, leaving
// the flags of the columns after it as `used` held them; a hidden cell or one
// that is not blue gives false for its column.
void MarkSumRunExtent(const Row& a, UsedColumns& used);

// The marked operation covers the whole expression: a pair of the only two
// numbers, or a run over every visible cell, ended by "=" with no bracket
// exponent after the last cell. A lone number or a power never is.
//
// The fraction tutor also takes a pair of cells 1 and 2 that the row-B
// handlers have turned maroon (its result goes through the result boxes) or
// navy (a two-term run being converted): `pairColours` lists the colours a
// pair may have.
bool DetectLastOperation(const Row& a, std::initializer_list<Colour> pairColours = {Colour::Red});

// What "=" in cell 1 needs to end the expression: the marked operation
// reaches the end of row A (the last visible cell blue, or red in cell 2,
// with no bracket exponent after it; or a lone power whose bracket exponents
// are all the power's own). Worked out afresh at every key, from row A as it
// stands, so that nothing of an earlier expression survives in it.
bool SumReachesEnd(const Row& a);

// The number in cell 1 is the final result: the operation reaches the end
// and it starts at cell 1 as a pair of the only two numbers, a run or a power.
bool FinalResultInCell1(const Row& a);

}  // namespace nb::alg::powers
