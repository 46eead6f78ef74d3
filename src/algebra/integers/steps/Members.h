#pragma once
// The members of the step-row checker: the handler of cell k of step row X is
// one routine with (X, the row above, k, the width of X) put in. What a member
// does differently from the family is an entry of the small table in
// Members.cpp, never a copy of the handler. A later step row plugs in by adding
// its entries there.
#include <span>

#include "algebra/integers/steps/BracketCases.h"

namespace nb::alg::integers {

enum class Shape {
    First,      // cell 1: its own closing rule, ends the expression on "=", no cell before it
    Full,       // the whole family
    ShortLast,  // last cell of rows B, C, D: no opening-bracket cases, no operator keys
};

// A bracket case that a member has in another form than the family's table.
struct CaseOverride {
    std::string_view id;
    BracketCase replacement;
};

struct Member {
    char row = 'B';
    char above = 'A';
    int k = 1;
    int width = 14;
    Shape shape = Shape::Full;
    // Source columns at which an operator typed in this cell is written and compared.
    int opFrom = 1, opTo = 13;
    bool backspaceClearsAllOpeners = false;  // one Backspace in the empty cell removes every opener
    bool readBlankAfterCopy = true;          // the copy check ends by reading a blank aloud
    std::span<const CaseOverride> cases;     // differences from the family's bracket cases

    // The bracket case with this member's overrides applied.
    const BracketCase& bracketCase(const BracketCase& family) const;
};

// The member for cell k of step row `row` (B..H); k within the row's width.
Member memberFor(char row, int k);

}  // namespace nb::alg::integers
