#include "algebra/powers/StepMembers.h"

#include <algorithm>

#include "algebra/powers/Rows.h"

namespace nb::alg::powers {

namespace {

// What members do otherwise than k gives them. Differences that were only
// accidents between the cells (a dissolved group's number check, the refusal
// of "(" under a positive red cell without opener, emptying the round
// exponent once copied, the curly demand while a square bracket is open, the
// unsaid-and-uncounted "No, senza parentesi ") are built once in the family
// and have no entry here.
struct Difference {
    int fromCell, toCell;
    void (*apply)(StepMember&);
};

constexpr Difference kDifferences[] = {
    {1, 1, [](StepMember& m) {
         m.leftEdge = true;
         m.namesRoundClosingHere = true;
     }},
    {2, 2, [](StepMember& m) {
         m.pendingAtRunResult = true;
     }},
    {3, 3, [](StepMember& m) { m.copyRefusalEmptiesOwnUnder = 1u << (2 | 1); }},
    {12, 12, [](StepMember& m) {
         m.rightEdge = true;
         m.readBlankAfterCopy = false;
     }},
};

}  // namespace

StepMember memberFor(int k) {
    StepMember m;
    m.k = k;
    m.reach = kWidth;
    // Operator blocks from the cell's own column to column 11; cell 12 has none.
    m.opFrom = k;
    m.opTo = std::min(kWidth - 1, m.reach);
    for (const Difference& d : kDifferences)
        if (k >= d.fromCell && k <= d.toCell) d.apply(m);
    return m;
}

}  // namespace nb::alg::powers
