#pragma once
// Row services of the signed grid: rows of 12 cells whose numbers may carry a
// sign ("-3", "+7"), on the shared row model.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "algebra/common/Rows.h"
#include "algebra/common/steps/StepHost.h"

namespace nb::alg::sgn {

inline constexpr int kSignedWidth = 12;

// One grid: its rows A and B and the step state its checker shares with the tutor.
struct GridState {
    alg::Table table{'B'};  // rows A and B are used
    alg::StepValues v;
    bool finalStep = false;  // the signed grid's cell 1 types the final result
    alg::Row& a() { return table.row('A'); }
    alg::Row& b() { return table.row('B'); }
};

// A cell's text as a signed number: an optional "-" or "+" and digits; else nothing.
std::optional<std::int64_t> signedValue(std::string_view text);

// Colours the next operation of the signed grid's row A; returns whether a
// multiply or divide pair was coloured red.
//
// The level worked is the first bracket kind (round, square, curly) that
// encloses two or more cells, else the row without brackets. Within it every
// pair is red, or, with none, every group of the kind blue (the operator after
// its closing bracket teal). A bracket around a single number is transparent,
// and a pair whose right number stands alone in square or curly brackets
// (2*[-4]) is red whatever the level; not where its left number closes, or its
// right one opens, a bracket that holds more than that number: (1+2)*[-4] works
// the round sum first. Of a chain of pairs only those are red that share no
// number with a red pair, and a later pair only between two "*" (16:4:2:2 and
// 2*3*[-4] are worked from the left; 2*3*4*5 gives 6*20).
bool markSignedOperation(alg::Row& row);

// Which columns of row A the blue run that begins at cell 1 covers: column 1
// always, then each visible column whose numbers from 1 on are blue, up to the
// first operator that is not blue.
void markSumRunExtent(const alg::Row& row, std::array<bool, alg::kMaxWidth>& used);

// The operation marked in row A starts at cell 1 and reaches the "=" that ends
// the expression: a single red pair of two cells, or a blue run from cell 1.
bool detectLastOperation(const alg::Row& row);

}  // namespace nb::alg::sgn
