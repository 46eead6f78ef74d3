#include "algebra/fractions/Marker.h"

namespace nb::alg::fractions {

MarkerState MarkNextOperation(Board& board) {
    Flags& f = board.flags;
    f.RedPairMarked = false;
    f.BlueFraction.fill(false);
    f.ExponentCopied = f.PowerNegative = f.GroupExponentPending = false;
    f.RoundExponentToCopy.clear();
    MarkerState s = powers::markNextOperation(board.a, true);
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
