#pragma once
// The members of the fraction tutor's row-B family: cell k's key checker,
// numerator and denominator checkers and denominator key filter are one
// routine each over the cell's context; what a cell does differently is
// derived here from k or read from the member's few flags, never a copy.
//
// Where the cells once disagreed by accident, every member does what the
// majority does: a round group's exponent found at the end of a run is
// pending until copied; a dissolved group never blocks the next digit; a
// fuchsia square exponent in the cell's own column lets the right operator
// move on.
namespace nb::alg::fractions {

inline constexpr int kCells = 12;

struct Member {
    int k = 1;

    bool first() const { return k == 1; }
    bool last() const { return k == kCells; }
    // A left neighbour: the divisor of a division and the right element of
    // a cross-simplification need it.
    bool hasLeft() const { return k > 1; }
    // A right neighbour: pairs, runs, a product, the slot-2 start of a
    // cross-simplification, the operator section and the hints need it.
    bool hasRight() const { return k < kCells; }
    // The walks over the later cells (run and chain scans, exponents of a
    // run's closers, the common bar's growth): k + 1 .. 12, empty for cell 12.
    int walkFrom() const { return k + 1; }
    int walkTo() const { return kCells; }
    // Source columns whose operator this cell writes: k .. 11; none in cell 12.
    int opFrom() const { return k; }
    int opTo() const { return last() ? k - 1 : kCells - 1; }

    // Cell 1: the final result of the expression, the marking refreshed at
    // every key (run extent, last operation), signs free in the final step,
    // the hints written with their blanks.
    bool endsExpression() const { return first(); }
    // One Backspace in the empty cell clears every opener in front of it.
    bool backspaceClearsAllOpeners() const { return k == 7; }
    // In an empty cell 1 Backspace takes back openers only: nothing to its left.
    bool backspaceLeavesCell() const { return !first(); }
    // Cell 12's denominator box takes digits and Backspace only.
    bool denominatorDigitsOnly() const { return last(); }
    // Cell 12: a closer written after the number swallows its key.
    bool closerSwallowsKey() const { return last(); }
    // Pauses in the speech while a number is typed: cell 1's copy takes two.
    int pausesPerCopy() const { return first() ? 2 : 1; }

    // Cell 1's bracket rules, where they are its own. It starts row B:
    // - its own opener rows come first (a power with "[" or a closing "("
    //   alone in front, a copy or run with "(" alone in front);
    bool ownOpeningRows() const { return first(); }
    // - in the expression's last step the final result stands alone: the
    //   rules asking for the openers of a copy, a run, a group or a pair are
    //   not run, and an opener no rule took is named as not wanted;
    bool openersFreeInFinalStep() const { return first(); }
    // Under a pair's enclosing group a sign starts the opener check only
    // under "{(" (bits: curly 4, round 1); elsewhere the first digit does,
    // and the sign rules judge the sign. The same in every member.
    static bool signStartsEnclosingCheck(unsigned frontA) { return frontA == (4u | 1u); }
    // - the result hints of its own tables (captions with their blanks);
    bool ownResultHints() const { return first(); }
    // - a run's square or curly closer is checked while a group exponent
    //   still waits, so the pupil is never held by a wait row B cannot meet;
    bool closingCheckWhilePending() const { return first(); }
    // - "}" typed while its power's "]" is still owed inside a curly group
    //   is reminded of the "]" (the others name the "]"'s exponent at once).
    bool asksOwedSquareFirst() const { return first(); }
};

inline Member memberFor(int k) { return Member{k}; }

}  // namespace nb::alg::fractions
