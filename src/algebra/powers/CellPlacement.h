#pragma once
// Where the labels of the power tutor's and the fraction tutor's rows stand
// across the frame. A pupil reads a cell left to right: its openers packed
// against the number box, the box (its exponent over the box's right end),
// then each closer with its own exponent right after it and before the next
// closer, then the operator. Nothing of a cell reaches the next column's
// openers. Rows A and B share their columns: cell k of row B stands under
// cell k of row A.
//
// The columns stand a pitch apart while every label of the widest row fits
// that way; a column whose closers and exponents need more room pushes the
// columns after it on; a line too wide for the frame at that pitch closes the
// columns up, down to each column's own need.
#include <array>

#include "algebra/powers/Rows.h"

namespace nb::alg::powers {

// A label's place along the row: its left and the room it takes (0 when it
// shows nothing).
struct Span {
    int left = 0;
    int width = 0;
    int right() const { return left + width; }
    bool shown() const { return width > 0; }
    bool operator==(const Span&) const = default;
};

// The room of the labels in the window's fonts, from the frame's left. Each
// width is at least what its widest text needs.
struct RowMetrics {
    int firstLeft;      // column 1's box
    int pitch;          // boxes this far apart while the frame has room
    int frameRight;     // no label reaches past this
    int boxWidth;
    int bracketWidth;   // one bracket
    int closerGap;      // between the box and its first closer, whose ink may start at its label's edge
    int exponentDigit;  // each digit of an exponent
    int exponentPad;    // once for each exponent, beside its digits
    int operatorLeft;   // the operator from its box's left, when the closers leave room
    int operatorWidth;
};

struct CellSpans {
    std::array<Span, 3> open;   // by Kind
    Span box;
    std::array<Span, 4> exp;    // by Exp
    std::array<Span, 3> close;  // by Kind
    Span op;
};

struct RowsPlacement {
    std::array<int, kWidth> lefts{};  // each column's box
    std::array<std::array<CellSpans, kWidth>, 2> rows{};
    // Whether every label lies inside the frame: a line whose columns, closed
    // up to their own need, still run past it shows its last labels beyond
    // the frame's edge rather than over each other.
    bool fits = true;

    int left(int k) const { return lefts.at(static_cast<std::size_t>(k - 1)); }
    const CellSpans& cell(char row, int k) const {
        return rows.at(row == 'A' ? 0 : 1).at(static_cast<std::size_t>(k - 1));
    }
};

int exponentWidth(const Label& e, const RowMetrics& m);
// The places of every label of rows A and B.
RowsPlacement placeRows(const Row& a, const Row& b, const RowMetrics& m);

}  // namespace nb::alg::powers
