/*
 * Applies exponent digits and Backspace to row A's cells and judges signs, reading from the labels
 * already present which bracket or operator a key concerns. Colouring is a separate pass up to a
 * given cell, so it has to run again after brackets change.
 */
#include "algebra/powers/ExponentEntry.h"

#include "algebra/common/RowAEntry.h"

namespace nb::alg::powers {

void typeExponent(Cell& c, int digit) {
    Exp e = ExpNumber;
    if (c.closes(Curly)) e = ExpCurly;
    else if (c.closes(Square)) e = ExpSquare;
    else if (c.closes(Round)) e = ExpRound;
    // Replaces the old exponent, so it stays one digit; digit must be 0 to 9 for the character sum
    // to hold.
    c.exp[e].text = std::string(1, static_cast<char>('0' + digit));
}

SignKey judgeSign(const Cell& c, bool first) {
    const bool anyOpener = c.opens(Curly) || c.opens(Square) || c.opens(Round);
    // After the digits (the last cell, which takes no operator) a sign stands
    // nowhere: asked for its bracket as a sign after an operator is, unless
    // one stands in front.
    if (holdsNumber(c.number.text)) return first || anyOpener ? SignKey::Dropped : SignKey::NeedsBracket;
    if (!c.number.empty()) return SignKey::Dropped;  // a second sign
    return first || anyOpener ? SignKey::Taken : SignKey::NeedsBracket;
}

bool eraseBracket(Row& a, int k, char32_t& key, bool allOpeners) {
    Cell& c = a.cell(k);
    if (c.number.empty()) {
        if (allOpeners && (c.opens(Curly) || c.opens(Square) || c.opens(Round)))
            for (Label& l : c.open) l.text.clear();
        else if (c.opens(Round)) c.open[Round].text.clear();
        else if (c.opens(Square)) c.open[Square].text.clear();
        else if (c.opens(Curly)) c.open[Curly].text.clear();
        else if (k > 1) a.cell(k - 1).op.text.clear();
        // Also true when an opener was just erased and the operator before was already empty.
        return k > 1 && a.cell(k - 1).op.empty();
    }
    // After "2)]" the first Backspace takes the "]" and its exponent, the next one the ")". With
    // no closer left, key stays as it is.
    for (Kind kind : {Curly, Square, Round})
        if (c.closes(kind)) {
            c.close[kind].text.clear();
            c.exp[expOf(kind)].text.clear();
            key = 0;
            break;
        }
    return false;
}

OpenFlags colourOpenBrackets(Row& a, int k) {
    const OpenFlags open = openFlagsAfter(a, k);
    for (int j = 1; j <= k; ++j)
        for (Kind kind : {Curly, Square, Round}) {
            a.cell(j).open[kind].colour = open[kind] ? Colour::Red : Colour::Teal;
            // A closer whose kind is still open keeps the colour it had.
            if (!open[kind]) a.cell(j).close[kind].colour = Colour::Teal;
        }
    return open;
}

}  // namespace nb::alg::powers
