// What a column of a marked row stands for in the next step: a pair worked,
// a number copied, a run of sums and where it ends, the brackets due after it.
#include "algebra/common/steps/StepChecker.h"

namespace nb::alg {

namespace {

bool redPairAt(const Row& W, int j) {
    const Label& op = W.cell(j).op;
    return op.colour == Colour::Red && (op.holds('*') || op.holds(':'));
}
// A bracket of this kind opens in front of the number and closes right after it.
bool aloneIn(const Cell& c, Kind k) { return c.opens(k) && c.closes(k); }
bool aloneInABracket(const Cell& c) { return aloneIn(c, Curly) || aloneIn(c, Square) || aloneIn(c, Round); }

}  // namespace

// The marker colours every pair of a chain red (2*3*4: both pairs). Only the
// first pair of a chain is worked in a step: the next one needs its result as
// its left number (6:3*2 is 2*2, not 6:6), so a pair whose left number is the
// right number of the pair before it waits for a later step.
bool workedPairAt(const Row& W, int j) { return redPairAt(W, j) && !(j > 1 && redPairAt(W, j - 1)); }

namespace {

// copiedAt and runStartsAt for a column that no run starting before it
// reaches. The runs of a row are found left to right, each from the first
// column past the run before it, so every column the search for runs looks
// at is such a column: asking it whether a run reaches that column again
// would ask the same of every column before it, over and over (a row of
// fourteen numbers in brackets of their own asked it tens of thousands of
// times a key).
bool copiedOutsideARun(const Row& W, int k) {
    const Cell& cell = W.cell(k);
    const Colour c = cell.number.colour;
    if (c == Colour::Teal) return true;
    if (c == Colour::Blue) return cell.op.colour != Colour::Blue && aloneInABracket(cell);
    return c == Colour::Red && !workedPairAt(W, k) && !(k > 1 && workedPairAt(W, k - 1));
}
bool runStartsOutsideARun(const Row& W, int k) {
    const Cell& start = W.cell(k);
    return start.number.colour == Colour::Blue && (start.op.holds('+') || start.op.holds('-')) &&
           !copiedOutsideARun(W, k);
}

}  // namespace

bool laterInARun(const Row& W, int k) {
    for (int j = 1; j < k; ++j) {
        if (!runStartsOutsideARun(W, j)) continue;
        const auto end = runEnd(W, j);
        if (end && *end >= k) return true;
        if (end) j = *end;
    }
    return false;
}

// The number of column k goes into the step unchanged: a teal number, a red
// number of a chain that belongs to no pair worked in this step, or a number
// alone in its bracket that the marker coloured blue on its own, with its
// operator not blue ((7)+2*3): a run of one number is its copy. The last
// number of a longer run may stand alone in its bracket too (the (0) of
// [11+5-(0)]:16): it is summed, not copied.
bool copiedAt(const Row& W, int k) {
    const Cell& cell = W.cell(k);
    if (cell.number.colour == Colour::Blue && laterInARun(W, k)) return false;
    return copiedOutsideARun(W, k);
}

// A later number of a run is no start of its own, even where a "+" follows
// it (the 152 of [(-8)+152]+15): its column is left empty by the step.
bool runStartsAt(const Row& W, int k) { return runStartsOutsideARun(W, k) && !laterInARun(W, k); }

// The run that starts in column k ends where the innermost bracket opening in
// front of the column closes, or, with no round bracket in front of it, at "=".
// A bracket round the first number alone bounds nothing: (7)+2+3 is one run.
std::optional<int> runEnd(const Row& W, int k) {
    const Cell& start = W.cell(k);
    auto bounds = [&](Kind kind) { return start.opens(kind) && !start.closes(kind); };
    for (int j = k + 1; j <= W.width(); ++j) {
        const Cell& end = W.cell(j);
        // ... nor does one round a later number alone ((1+(-2)+3) ends at 3).
        auto closes = [&](Kind kind) { return bounds(kind) && end.closes(kind) && !end.opens(kind); };
        if (closes(Curly) || closes(Square) || closes(Round) || (!bounds(Round) && end.op.holds('=')))
            return j;
    }
    return std::nullopt;
}

bool closingDue(const Cell& above, const Cell* next, const Cell& typed, Kind kind) {
    const bool kept = typed.opens(kind);
    if (!next) return above.closes(kind) && (!above.opens(kind) || kept);
    const bool closesAfterPair = next->closes(kind) && !next->opens(kind);
    return (closesAfterPair && (above.open[kind].empty() || kept)) || (kept && above.closes(kind));
}

bool takesNumber(const Row& W, int k) { return workedPairAt(W, k) || runStartsAt(W, k) || copiedAt(W, k); }

bool copyLeavesAGap(const Row& W, const Row& X, int k) {
    for (int j = k - 1; j >= 1 && redPairAt(W, j); --j)
        if (takesNumber(W, j) && X.cell(j).number.empty()) return true;
    return false;
}

bool pastTheRow(const Row& above, int k) {
    for (int j = k; j <= above.width(); ++j)
        if (!above.cell(j).number.empty()) return false;
    return true;
}

}  // namespace nb::alg
