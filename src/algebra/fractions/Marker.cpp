#include "algebra/fractions/Marker.h"

namespace nb::alg::fractions {

MarkerState MarkNextOperation(Board& board) {
    Flags& f = board.flags;
    f.RedPairMarked = false;
    f.BlueFraction.fill(false);
    f.ExponentCopied = f.PowerNegative = f.GroupExponentPending = false;
    f.RoundExponentToCopy.clear();
    MarkerState s = powers::markNextOperation(board.a, true);
    // A number left blue alone (the rest of its level waits behind a power,
    // {2^2/3+1/5}, {6^1/3+4}) is no run to lay over one bar nor to sum: it is
    // copied, and the cell takes its digits as any copy does (blue, a
    // fraction took none and a whole number every digit typed).
    for (int k = 1; k <= kWidth; ++k) {
        Cell& c = board.a.cell(k);
        if (c.number.colour != Colour::Blue) continue;
        const bool left = k > 1 && board.a.cell(k - 1).number.colour == Colour::Blue &&
                          board.a.cell(k - 1).op.colour == Colour::Blue;
        const bool right = k < kWidth && c.op.colour == Colour::Blue && board.a.cell(k + 1).number.colour == Colour::Blue;
        if (left || right) continue;
        c.number.colour = Colour::Teal;
        if (c.op.colour == Colour::Blue) c.op.colour = Colour::Teal;
    }
    // The denominators follow their numbers.
    for (int k = 1; k <= kWidth; ++k) {
        Cell& c = board.a.cell(k);
        const Colour mark = c.number.colour;
        if (mark == Colour::Blue) {
            if (!c.den.empty()) {
                c.den.colour = mark;
                f.BlueFraction[k] = true;
            }
        } else if (c.denVisible) {
            c.den.colour = mark;
        }
    }
    f.RedPairMarked = s.redPairMarked;
    return s;
}

}  // namespace nb::alg::fractions
