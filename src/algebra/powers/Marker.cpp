#include "algebra/powers/Marker.h"

#include <array>
#include <vector>

namespace nb::alg::powers {

namespace {

struct Marker {
    Row& a;
    bool equalsStaysTeal = false;
    MarkerState s;
    bool inRound = false, inSquare = false, inCurly = false;
    int roundDepth = 0;  // round brackets open in the pair pass, a group's and one inside it
    bool roundRunPower = false, squareRunPower = false, curlyRunPower = false;
    // The pairs this call has marked red, by their left cell.
    std::array<bool, kWidth + 1> pairAt{};

    Cell& c(int k) { return a.cell(k); }
    bool inRow(int k) const { return k >= 1 && k <= kWidth; }
    bool mult(int k) { return inRow(k) && (c(k).op.holds('*') || c(k).op.holds(':')); }
    // The opener of a kind in front of cell k (k = 13: none).
    bool openerEmpty(Kind kind, int k) { return !inRow(k) || c(k).open[kind].empty(); }
    bool expEmpty(int k, Exp e) { return !inRow(k) || c(k).exp[e].empty(); }
    bool bare(int k) { return c(k).open[Round].empty() && c(k).close[Round].empty(); }
    bool single(int k, Kind kind) { return inRow(k) && c(k).opens(kind) && c(k).closes(kind); }
    // The pair k, k + 1 lies inside one group level: the left cell closes no
    // group opened before it, the right one opens none that goes on after it.
    bool pairInsideOneLevel(int k) {
        for (Kind kind : {Round, Square, Curly})
            if ((c(k).closes(kind) && !c(k).opens(kind)) || (c(k + 1).opens(kind) && !c(k + 1).closes(kind)))
                return false;
        return true;
    }
    bool roundGroupPower(int k) { return single(k, Round) && !expEmpty(k, ExpRound) && expEmpty(k, ExpNumber); }
    bool squareGroupPower(int k) {
        return single(k, Square) && !expEmpty(k, ExpSquare) && expEmpty(k, ExpNumber) && expEmpty(k, ExpRound);
    }
    bool curlyGroupPower(int k) {
        return single(k, Curly) && !expEmpty(k, ExpCurly) && expEmpty(k, ExpNumber) && expEmpty(k, ExpRound) &&
               expEmpty(k, ExpSquare);
    }
    void markPower(int k, Exp e) {
        c(k).number.colour = Colour::Fuchsia;
        c(k).exp[e].colour = Colour::Fuchsia;
    }
    void markPair(int k) {
        c(k).number.colour = c(k).op.colour = c(k + 1).number.colour = Colour::Red;
        pairAt[static_cast<std::size_t>(k)] = true;
        s.redPairMarked = true;
    }
    bool anyNumberRed() {
        for (Cell& x : a.cells)
            if (x.number.colour == Colour::Red) return true;
        return false;
    }
    // A number power that stops a run: it turns fuchsia, every exponent-less
    // cell up to it goes back to teal (in the curly level cell 12's operator
    // stays). Returns whether such a cell was met: in the square and curly
    // levels only that stops the run.
    bool runPower(int k, bool keepLastOperator) {
        markPower(k, ExpNumber);
        s.powerFound = true;
        bool met = false;
        for (int j = 1; j <= k; ++j)
            if (expEmpty(j, ExpNumber)) {
                c(j).number.colour = Colour::Teal;
                if (!(keepLastOperator && j == kWidth)) c(j).op.colour = Colour::Teal;
                met = true;
            }
        return met;
    }

    // ---- pass 1
    void roundPairPass() {
        for (int k = 1; k <= kWidth; ++k) {
            if (k >= 2) {
                if (curlyGroupPower(k) && mult(k - 1)) markPower(k, ExpCurly), s.powerFound = true;
                if (squareGroupPower(k) && mult(k - 1)) markPower(k, ExpSquare), s.powerFound = true;
                if (roundGroupPower(k) && mult(k - 1)) markPower(k, ExpRound), s.powerFound = true;
            } else if (roundGroupPower(1) && mult(1)) {
                markPower(1, ExpRound), s.powerFound = true;
            }
            if (bare(k) && !expEmpty(k, ExpNumber) && (mult(k - 1) || mult(k)))
                markPower(k, ExpNumber), s.powerFound = true;
            if (k >= 2 && inRound) s.hasRound = true;
            if (!(c(k).opens(Round) || inRound)) continue;
            if (c(k).opens(Round)) ++roundDepth;
            inRound = true;
            // A number alone in its round bracket inside a round group,
            // (6:(-2)-5), is one operand of the group's pairs.
            auto ownRound = [&](int j) { return single(j, Round) && expEmpty(j, ExpRound); };
            const bool leftInGroup = c(k).close[Round].empty() || (ownRound(k) && roundDepth >= 2);
            const bool rightInGroup = openerEmpty(Round, k + 1) || ownRound(k + 1);
            // A square or curly exponent inside a round group is a number's
            // own bracket's power ((2*{1}^2*4:8)): the pair waits for it.
            auto unraised = [&](int j) {
                return expEmpty(j, ExpNumber) && !(single(j, Square) && !expEmpty(j, ExpSquare)) &&
                       !(single(j, Curly) && !expEmpty(j, ExpCurly));
            };
            if (mult(k)) {
                if (k == kWidth) {
                    c(k).number.colour = c(k).op.colour = Colour::Red;
                    s.redPairMarked = true;
                } else if (rightInGroup && leftInGroup && unraised(k) && unraised(k + 1)) {
                    markPair(k);
                } else {
                    for (int j : {k, k + 1}) {
                        if (!expEmpty(j, ExpNumber)) {
                            markPower(j, ExpNumber);
                            s.powerFound = true;
                        } else if (roundGroupPower(j)) {
                            markPower(j, ExpRound);
                            s.groupPower = true;
                        }
                    }
                }
            }
            if (c(k).closes(Round)) {
                c(k).op.colour = Colour::Teal;
                // The group goes on past a bracket of its kind closed inside it.
                if (roundDepth > 0) --roundDepth;
                inRound = roundDepth > 0;
            }
        }
        if (inRound) s.hasRound = true;
    }

    // A cell with no exponent left on its number or its brackets.
    bool powerless(int k) {
        for (int e = ExpNumber; e <= ExpCurly; ++e)
            if (!expEmpty(k, static_cast<Exp>(e))) return false;
        return true;
    }

    // ---- passes 2 to 4
    // A number alone in its brackets pairs as a number only once no power is
    // left on it: the pair would take the base of 2:[(10^1)^1] for its value.
    void singlePairPass(Kind right) {
        for (int k = 1; k < kWidth; ++k) {
            if (!single(k + 1, right) || !mult(k) || !pairInsideOneLevel(k)) continue;
            if (!powerless(k) || !powerless(k + 1)) continue;
            bool left = false;
            if (right == Round)
                left = single(k, Round) || bare(k) || single(k, Square) || single(k, Curly);
            else if (right == Square)
                left = single(k, Square) || (c(k).open[Square].empty() && c(k).close[Square].empty()) ||
                       single(k, Curly) || single(k, Round);
            else
                left = single(k, Curly) || (c(k).open[Curly].empty() && c(k).close[Curly].empty()) ||
                       single(k, Square) || single(k, Round);
            if (!left) continue;
            if (right == Round && c(k).op.colour != Colour::Red) continue;
            // The chain mend would take this pair back; left red, it would
            // hold back the runs and powers the step can work meanwhile.
            if (waitsInChain(k)) continue;
            markPair(k);
        }
    }

    // ---- pass 5 and 6
    void roundRunPass() {
        for (int k = 1; k <= kWidth; ++k) {
            Cell& x = c(k);
            if ((x.opens(Round) && !x.closes(Round)) || inRound) {
                if (x.opens(Round)) inRound = true;
                if (x.closes(Round)) inRound = false;
                if (expEmpty(k, ExpNumber) && !roundRunPower) {
                    x.number.colour = Colour::Blue;
                    if (k < kWidth) x.op.colour = x.closes(Round) ? Colour::Teal : Colour::Blue;
                } else {
                    runPower(k, false);
                    roundRunPower = true;
                }
            }
            if (inRound) s.hasRound = true;
        }
    }
    void groupPowerPass(Kind kind) {
        for (int k = 1; k <= kWidth; ++k) {
            const Exp e = expOf(kind);
            bool hit = kind == Round ? roundGroupPower(k)
                                     : single(k, kind) && !expEmpty(k, e) && expEmpty(k, ExpNumber);
            if (!hit) continue;
            s.powerFound = true;
            markPower(k, e);
        }
    }

    // ---- passes 7 to 11: the square and curly levels
    bool& stateOf(Kind kind) { return kind == Square ? inSquare : inCurly; }
    bool& levelFlag(Kind kind) { return kind == Square ? s.hasSquare : s.hasCurly; }
    bool& runPowerOf(Kind kind) { return kind == Square ? squareRunPower : curlyRunPower; }

    void levelPairPass(Kind kind) {
        bool& state = stateOf(kind);
        for (int k = 1; k < kWidth; ++k) {
            Cell& x = c(k);
            if (x.opens(kind) || state) {
                if (x.opens(kind)) state = true;
                if (mult(k)) {
                    if (openerEmpty(kind, k + 1) && x.close[kind].empty() && expEmpty(k, ExpNumber) &&
                        expEmpty(k + 1, ExpNumber)) {
                        markPair(k);
                    } else {
                        for (int j : {k, k + 1})
                            if (!expEmpty(j, ExpNumber)) markPower(j, ExpNumber), s.powerFound = true;
                        if (x.close[kind].empty()) s.redPairMarked = true;
                    }
                }
                if (x.closes(kind)) {
                    // A closer ends the level's scan and its operator goes
                    // teal, unless this call has just marked it as a pair of
                    // two bracketed numbers ([2]*[3]): its numbers stay red,
                    // and a pair without its operator could not be worked.
                    if (!pairAt[static_cast<std::size_t>(k)]) x.op.colour = Colour::Teal;
                    state = false;
                }
            }
            if (state) levelFlag(kind) = true;
        }
        Cell& last = c(kWidth);
        if (last.opens(kind) || state) {
            if (last.opens(kind)) state = true;
            if (kind == Square) {
                if (last.close[Square].empty()) {
                    last.number.colour = last.op.colour = Colour::Red;
                    s.redPairMarked = true;
                }
                return;
            }
            if (mult(kWidth)) {
                last.number.colour = Colour::Red;
                s.redPairMarked = true;
            }
            if (last.closes(Curly)) state = false;
        }
        if (state) levelFlag(kind) = true;
    }

    void levelRunPass(Kind kind) {
        if (s.redPairMarked || s.powerFound || anyNumberRed()) return;
        bool& state = stateOf(kind);
        if (kind == Square) state = false;
        bool& rp = runPowerOf(kind);
        for (int k = 1; k <= kWidth; ++k) {
            Cell& x = c(k);
            if (state || (x.opens(kind) && !x.closes(kind))) {
                if (x.opens(kind)) state = true;
                if (x.closes(kind)) state = false;
                const bool blue = expEmpty(k, ExpNumber) && !rp && (kind == Curly || !s.powerFound);
                if (blue) {
                    x.number.colour = Colour::Blue;
                    if (k < kWidth) x.op.colour = Colour::Blue;
                    if (x.closes(kind)) {
                        if (k < kWidth) x.op.colour = Colour::Teal;
                        state = false;
                    }
                } else {
                    // A run after a power it is subtracted from would be summed
                    // on its own and then taken away whole ({1^2-2+3} is not
                    // 1-(2+3)): the power goes alone, the run waits.
                    if (runPower(k, kind == Curly) || x.op.holds('-')) rp = true;
                }
            }
            if (state) levelFlag(kind) = true;
        }
    }

    // ---- passes 13 and 14
    void outerPairPass() {
        for (int k = 1; k < kWidth; ++k) {
            if (!mult(k)) continue;
            if (expEmpty(k, ExpNumber) && expEmpty(k + 1, ExpNumber) && !(k >= 2 && c(k - 1).op.colour == Colour::Red)) {
                c(k).number.colour = c(k).op.colour = c(k + 1).number.colour = Colour::Red;
            } else {
                for (int j : {k, k + 1})
                    if (!expEmpty(j, ExpNumber)) markPower(j, ExpNumber), s.powerFound = true;
            }
            s.redPairMarked = true;
        }
    }
    void outerPass() {
        if (s.redPairMarked || s.powerFound || anyNumberRed() || s.hasCurly || s.hasSquare || s.hasRound) return;
        std::array<bool, 4> has{};
        for (Cell& x : a.cells)
            for (int e = 0; e < 4; ++e)
                if (!x.exp[e].empty()) has[e] = true;
        auto colourAll = [&](Exp e) {
            for (int k = 1; k <= kWidth; ++k)
                if (!expEmpty(k, e)) markPower(k, e), s.powerFound = true;
        };
        if (!has[ExpNumber] && !has[ExpSquare] && has[ExpCurly]) colourAll(ExpCurly);
        if (!has[ExpNumber] && !has[ExpRound] && has[ExpSquare]) colourAll(ExpSquare);
        if (!has[ExpNumber] && has[ExpRound]) colourAll(ExpRound);
        if (has[ExpNumber]) colourAll(ExpNumber);
        if (has[0] || has[1] || has[2] || has[3]) return;
        auto paint = [&](int k) {
            c(k).number.colour = Colour::Blue;
            if (!(equalsStaysTeal && c(k).op.holds('='))) c(k).op.colour = Colour::Blue;
        };
        if (!c(1).number.empty() && !c(2).number.empty()) paint(1);
        for (int k = 2; k < kWidth; ++k)
            if (!c(k).number.empty()) paint(k);
        if (!c(kWidth).number.empty()) c(kWidth).number.colour = Colour::Blue;
    }

    // ---- the chain mend
    bool redPair(int k) { return k < kWidth && mult(k) && c(k).op.colour == Colour::Red; }
    // Pair k continues the chain of pair k-1: both operators are "*" or ":" and
    // cell k opens no group. A number alone in its brackets ("(7/3)", "(-2)")
    // is one operand of the chain: 6:(7/3):9/7 divides left to right. So is a
    // group closed in cell k-1: {...}*3:[-8] divides the group's product, and
    // 3:[-8] worked first would change a quotient that does not come out even.
    bool chained(int k) {
        if (k < 2 || !mult(k - 1)) return false;
        for (Kind kind : {Round, Square, Curly})
            if (c(k).opens(kind) && !single(k, kind)) return false;
        return true;
    }
    // A pair of a chain that waits for the pairs before it: after a ":", or
    // after a pair worked now (only a "*" between two "*" goes at once).
    bool waitsInChain(int k) {
        return chained(k) && (redPair(k - 1) || !(c(k - 1).op.holds('*') && c(k).op.holds('*')));
    }
    void mendChains() {
        std::array<bool, kWidth + 1> worked{};
        bool any = false;
        for (int k = 1; k < kWidth; ++k) {
            if (!redPair(k)) continue;
            bool ok = true;
            if (chained(k)) {
                if (worked[k - 1]) ok = false;
                else if (!(c(k - 1).op.holds('*') && c(k).op.holds('*'))) ok = false;
            }
            worked[k] = ok;
            any = true;
        }
        if (!any) return;
        for (int k = 1; k < kWidth; ++k) {
            if (!redPair(k) || worked[k]) continue;
            c(k).op.colour = Colour::Teal;
            if (!(k >= 2 && worked[k - 1])) c(k).number.colour = Colour::Teal;
            if (!worked[k + 1]) c(k + 1).number.colour = Colour::Teal;
        }
    }

    void run() {
        roundPairPass();
        if (!s.groupPower && !s.powerFound) {
            singlePairPass(Round);
            singlePairPass(Square);
            singlePairPass(Curly);
        }
        if (!s.redPairMarked && !s.powerFound) {
            roundRunPass();
            if (!s.powerFound) groupPowerPass(Round);
        }
        if (!s.hasRound && !s.powerFound) {
            levelPairPass(Square);
            levelRunPass(Square);
            if (!s.powerFound) groupPowerPass(Square);
        }
        if (!s.hasSquare && !s.hasRound && !s.powerFound) {
            levelPairPass(Curly);
            levelRunPass(Curly);
        }
        if (!s.powerFound) groupPowerPass(Curly);
        if (!s.groupPower && !s.powerFound) {
            if (!s.hasCurly && !s.hasSquare && !s.hasRound) outerPairPass();
            outerPass();
        }
        mendChains();
    }
};

}  // namespace

MarkerState markNextOperation(Row& a, bool equalsStaysTeal) {
    Marker m{a, equalsStaysTeal, {}};
    m.run();
    return m.s;
}

}  // namespace nb::alg::powers
