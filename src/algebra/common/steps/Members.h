#pragma once
// The members of the step-row checker: the handler of cell k of step row X is
// one routine with (X, the row above, k, the width of X) put in. What a member
// does differently from the family is derived here from k and the width, or is
// an entry of the small table in Members.cpp, never a copy of the handler.
#include <span>

#include "algebra/common/steps/BracketCases.h"

namespace nb::alg {

enum class Shape {
    First,      // cell 1: its own closing rule, ends the expression on "=", no cell before it
    Full,       // the whole family
    Last,       // a row's last cell: no operator, no blank step, no blank read after its copy
    ShortLast,  // the same in rows B, C, D, with no opening-bracket cases either
    Single,     // row I's one cell, without labels: value check, digit filter, end of the expression
};

// A bracket case that a member has in another form than the family's table.
// It changes what the case does, never when it applies: its group and the
// opening brackets above are the family case's.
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
    // Source columns at which an operator typed in this cell is written and compared;
    // beyond them only "=" is right and an operator is dropped without a word.
    int opFrom = 1, opTo = 13;
    bool backspaceClearsAllOpeners = false;  // one Backspace in the empty cell removes every opener
    bool readBlankAfterCopy = true;          // the copy check ends by reading a blank aloud
    std::span<const CaseOverride> cases;     // differences from the family's bracket cases

    // The bracket case with this member's overrides applied.
    const BracketCase& bracketCase(const BracketCase& family) const;
    // The member's form of a family case when that case applies in `st`, else
    // null. Every key tests every case: the family's conditions are tested
    // first, and only a case that applies is looked up among the overrides.
    const BracketCase* applying(const BracketCase& family, const CaseSituation& st) const {
        return caseApplies(family, st) ? &bracketCase(family) : nullptr;
    }
    bool takesOpeners() const { return shape == Shape::First || shape == Shape::Full || shape == Shape::Last; }
    bool takesOperators() const { return shape == Shape::First || shape == Shape::Full; }
};

// The member for cell k of step row `row` (B..I); k within the row's width.
Member memberFor(char row, int k);

}  // namespace nb::alg
