/*
 * Reads row A's colours, operators and visibility, never changing the row, to tell how far marked
 * work reaches. The two run walks go cell by cell from the left, while the end test lets the last
 * filled cell decide. The final-result test builds on that end test and adds where the operation
 * starts. Nothing is kept between calls except the flags the caller passes in, which should be
 * cleared first because the walk may stop early.
 */
#include "algebra/powers/RunExtent.h"

namespace nb::alg::powers {

namespace {

bool blue(const Label& l) { return l.colour == Colour::Blue; }
bool red(const Label& l) { return l.colour == Colour::Red; }
bool noBracketExponent(const Cell& c) {
    return c.exp[ExpRound].empty() && c.exp[ExpSquare].empty() && c.exp[ExpCurly].empty();
}
// A cell after the end of the expression: hidden, or past the row.
bool ended(const Row& a, int k) { return k > kWidth || !a.cell(k).visible; }

}  // namespace

void MarkSumRunExtent(const Row& a, UsedColumns& used) {
    used[0] = true;
    used[1] = blue(a.cell(1).number) && blue(a.cell(2).number) && blue(a.cell(1).op) && a.cell(2).visible;
    bool allBlue = blue(a.cell(1).number) && blue(a.cell(2).number);
    for (int k = 3; k <= kWidth; ++k) {
        if (!blue(a.cell(k - 1).op)) return;
        // Once one number is not blue this stays false, so later blue cells cannot rejoin the run;
        // a hidden cell clears only its own flag.
        allBlue = allBlue && blue(a.cell(k).number);
        used[static_cast<std::size_t>(k - 1)] = allBlue && a.cell(k).visible;
    }
}

bool DetectLastOperation(const Row& a, std::initializer_list<Colour> pairColours) {
    const Cell& c1 = a.cell(1);
    const Cell& c2 = a.cell(2);
    for (Colour pair : pairColours)
        if (c1.number.colour == pair && c1.op.colour == pair && c2.number.colour == pair && c2.op.holds('=') &&
            noBracketExponent(c2) && ended(a, 3))
            return true;
    bool runSoFar = blue(c1.number);
    for (int k = 2; k <= kWidth && runSoFar; ++k) {
        const Cell& c = a.cell(k);
        runSoFar = blue(c.number) && blue(a.cell(k - 1).op);
        // At k = kWidth, ended() is true before it would read a cell past the row.
        if (runSoFar && c.op.holds('=') && noBracketExponent(c) && ended(a, k + 1)) return true;
    }
    return false;
}

bool SumReachesEnd(const Row& a) {
    bool reaches = false;
    for (int k = 2; k <= kWidth; ++k) {
        const Cell& c = a.cell(k);
        if (!c.visible || c.number.empty()) continue;
        // Each filled cell overwrites the answer, so the last one decides: with 2*3 red in 2*3+4,
        // cell 2 gives true, then the unmarked 4 gives false.
        reaches = (blue(c.number) || (k == 2 && red(c.number))) && noBracketExponent(c);
    }
    const Cell& c1 = a.cell(1);
    if (ended(a, 2) || a.cell(2).number.empty()) {
        reaches = false;
        if (c1.number.colour == Colour::Fuchsia) {
            reaches = true;
            // A bracket exponent in another colour is a power still to work: (2^3)^2 with only the
            // 3 fuchsia does not reach the end.
            for (int e = ExpRound; e <= ExpCurly; ++e)
                if (!c1.exp[e].empty() && c1.exp[e].colour != Colour::Fuchsia) reaches = false;
        }
    }
    return reaches;
}

bool FinalResultInCell1(const Row& a) {
    if (!SumReachesEnd(a)) return false;
    const Colour first = a.cell(1).number.colour;
    // The end test ignores middle cells, so a red pair must also have nothing in cell 3.
    const bool pairOfTwo = first == Colour::Red && (ended(a, 3) || a.cell(3).number.empty());
    return pairOfTwo || first == Colour::Blue || first == Colour::Fuchsia;
}

}  // namespace nb::alg::powers
