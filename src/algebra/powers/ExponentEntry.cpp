#include "algebra/powers/ExponentEntry.h"

namespace nb::alg::powers {

OpenFlags openAfter(const Row& a, int k) {
    OpenFlags f;
    for (int j = 1; j <= k; ++j) {
        const Cell& c = a.cell(j);
        if (c.opens(Curly)) f.curly = true;
        if (c.opens(Square)) f.square = true;
        if (c.opens(Round)) f.round = true;
        if (c.closes(Round)) f.round = false;
        if (c.closes(Square)) f.square = false;
        if (c.closes(Curly)) f.curly = false;
    }
    return f;
}

void typeBracket(Cell& c, const KeyMap& keys, char32_t& key, const OpenFlags& open, bool first) {
    if (c.number.empty()) {
        if (keys.means(Sym::OpenCurly, key) && (first || !open.any())) key = U'{', c.open[Curly].text = "{";
        else if (keys.means(Sym::OpenSquare, key) && (first || (!open.square && !open.round)))
            key = U'[', c.open[Square].text = "[";
        else if (keys.means(Sym::OpenRound, key) && (first || !open.round)) key = U'(', c.open[Round].text = "(";
    } else {
        if (keys.means(Sym::CloseRound, key) && open.round) key = U')', c.close[Round].text = ")";
        else if (keys.means(Sym::CloseSquare, key) && open.square && !open.round)
            key = U']', c.close[Square].text = "]";
        else if (keys.means(Sym::CloseCurly, key) && open.curly && !open.square && !open.round)
            key = U'}', c.close[Curly].text = "}";
    }
}

void typeExponent(Cell& c, int digit) {
    Exp e = ExpNumber;
    if (c.closes(Curly)) e = ExpCurly;
    else if (c.closes(Square)) e = ExpSquare;
    else if (c.closes(Round)) e = ExpRound;
    c.exp[e].text = std::string(1, static_cast<char>('0' + digit));
}

SignKey judgeSign(const Cell& c, bool first) {
    if (!c.number.empty()) return SignKey::Dropped;
    const bool anyOpener = c.opens(Curly) || c.opens(Square) || c.opens(Round);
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
        return k > 1 && a.cell(k - 1).op.empty();
    }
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
    const OpenFlags open = openAfter(a, k);
    for (int j = 1; j <= k; ++j)
        for (Kind kind : {Curly, Square, Round}) {
            a.cell(j).open[kind].colour = open[kind] ? Colour::Red : Colour::Teal;
            if (!open[kind]) a.cell(j).close[kind].colour = Colour::Teal;
        }
    return open;
}

}  // namespace nb::alg::powers
