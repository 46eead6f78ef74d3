// The layouts of a fraction result: a product of fractions over its own
// bar (and its cross-simplification first), a sum of a run over one long bar;
// and the openers in front of either that open the layout.

#include "algebra/fractions/Evaluation.h"
#include "algebra/fractions/steps/ResultStart.h"
#include "algebra/fractions/steps/StepKeys.h"

namespace nb::alg::fractions {

using namespace stepkeys;

// A product of two fractions whose denominator and the other numerator share
// a divisor: both are reduced first, in boxes marked lime.
bool StepFamily::crossStart(int k, char32_t& key) {
    if (!Member{k}.hasRight() || st_.crossDone) return false;
    Cell& a = A(k);
    Cell& n = A(k + 1);
    if (!a.op.holds('*') || a.op.colour != Colour::Red || a.number.colour != Colour::Red ||
        n.number.colour != Colour::Red)
        return false;
    Flags& f = b_.flags;
    f.CrossReducible1 = f.CrossReducible2 = false;
    const auto num1 = textValue(n.number.text), den1 = textValue(a.den.text);
    if (a.denVisible && !oneOrNone(a.den.text) && num1 && den1) ReduceCrossSlot1(b_, *num1, *den1);
    const auto num2 = textValue(a.number.text), den2 = textValue(n.den.text);
    if (n.denVisible && !oneOrNone(n.den.text) && num2 && den2) ReduceCrossSlot2(b_, *num2, *den2);
    if (!f.CrossReducible1 && !f.CrossReducible2) return false;
    for (Label* l : {&a.number, &n.number, &a.op, &a.den, &n.den, &B(k).number, &B(k + 1).number, &B(k).den,
                     &B(k + 1).den})
        l->colour = Colour::Olive;
    key = 0;
    st_.crossSlot1Active = true;
    // The slot's two boxes turn lime: a denominator of one cell, the
    // numerator of the other. (The numerator box above a lime denominator
    // stays shown, empty: the window shows a denominator only under its number.)
    if (f.CrossReducible1) {
        slotBackground(k, 1, Background::Lime);
        B(k).denVisible = true;
        B(k + 1).visible = true;
        focusDen(k);
    } else {
        slotBackground(k, 2, Background::Lime);
        B(k).visible = true;
        B(k + 1).denVisible = true;
        focusDen(k + 1);
    }
    hint(k, " Simplifier", nb::ui::clOlive);
    return true;
}

void StepFamily::slotBackground(int left, int slot, Background bg) {
    for (Row* r : {&b_.a, &b_.b}) {
        Cell& l = r->cell(left);
        Cell& n = r->cell(left + 1);
        (slot == 1 ? l.denBg : l.numberBg) = bg;
        (slot == 1 ? n.numberBg : n.denBg) = bg;
    }
}

// States in which the opening brackets in front of a product's result are
// complete: from here on the result is laid out as a fraction.
void StepFamily::productStart(Ctx& c) {
    const int k = c.k();
    Cell& a = A(k);
    Cell& b = B(k);
    const Flags& f = b_.flags;
    if (!productOfFractions(k) || f.ResultIrreducible || a.number.colour != Colour::Red ||
        b.numberBg != Background::Window || c.key == kBackspace)
        return;
    if (!resultOpeners(c)) return;
    Cell& n = A(k + 1);
    if (a.op.colour != Colour::Red || n.number.colour != Colour::Red) return;
    for (Label* l : {&a.number, &a.den, &a.op, &n.number, &n.den}) l->colour = Colour::Maroon;
    b.denVisible = true;
    b.barVisible = true;
    b.den.text.clear();
    if (a.op.holds(':')) {
        B(k + 1).barVisible = B(k + 1).denVisible = true;
        focusNum(k);
        hint(k, "Copies dessus", nb::ui::clRed);
    } else {
        B(k + 1).visible = false;
        B(k + 1).denVisible = B(k + 1).barVisible = false;
        focusDen(k);
        hint(k, " Résultats", nb::ui::clRed);
    }
    c.key = 0;
    c.ended = true;
}

// A run with fraction terms: one long bar under the run and one denominator box.
void StepFamily::sumStart(Ctx& c) {
    const int k = c.k();
    Cell& a = A(k);
    Cell& b = B(k);
    const Flags& f = b_.flags;
    if (!c.m.hasRight() || !f.SumHasFraction || f.ResultIrreducible || a.number.colour != Colour::Blue ||
        b.numberBg != Background::Window || c.key == kBackspace)
        return;
    if (!resultOpeners(c)) return;
    if (a.op.colour != Colour::Blue || A(k + 1).number.colour != Colour::Blue) return;
    layOutSumBar(k);
    c.key = 0;
    c.ended = true;
}

// The openers in front of a fraction result: when they meet a start state
// of the product's or the sum's table the layout may open (true); a key the
// earlier sections swallowed, or the space, may first draw a hint.
bool StepFamily::resultOpeners(Ctx& c) {
    const int k = c.k();
    Cell& a = A(k);
    Cell& b = B(k);
    StartSituation s;
    for (Kind kind : {Curly, Square, Round}) {
        s.a[kind] = a.opens(kind);
        s.b[kind] = b.opens(kind);
        s.closeK[kind] = a.closes(kind);
        s.closeNext[kind] = c.m.hasRight() && A(k + 1).closes(kind);
    }
    s.groupPower = {st_.curlyGroupPower, st_.squareGroupPower, st_.roundGroupPower};
    s.negative = b_.flags.ResultNegative;
    s.finalStep = finalStepFree(c);
    s.afterOperator = !c.m.first() && a.number.colour == Colour::Blue;
    const bool product = a.number.colour == Colour::Red;
    if (product)
        for (Kind kind : {Curly, Square, Round}) {
            const Cell& closing = s.closeK[kind] || !c.m.hasRight() ? a : A(k + 1);
            const bool closes = s.closeK[kind] || s.closeNext[kind];
            s.kept[kind] = s.a[kind] && (!closes || !closing.exp[expOf(kind)].empty());
        }
    // A bracket kept round the result keeps every wider one in front of it:
    // {[(-3)*4/16]^2} keeps "{" round the square group and its exponent.
    if (product) {
        s.kept[Square] = s.kept[Square] || (s.a[Square] && s.kept[Round]);
        s.kept[Curly] = s.kept[Curly] || (s.a[Curly] && (s.kept[Square] || s.kept[Round]));
    }
    const bool own = c.m.ownResultHints();
    const std::optional<Kind> opener = c.key == U'{'   ? std::optional<Kind>(Curly)
                                       : c.key == U'[' ? std::optional<Kind>(Square)
                                       : c.key == U'(' ? std::optional<Kind>(Round)
                                                       : std::nullopt;
    const auto rows = product ? (own ? edgeProductStartRows() : productStartRows()) : sumStartRows();
    const auto hints = product ? (own ? edgeProductStartHints() : productStartHints())
                               : (own ? edgeSumStartHints() : sumStartHints());
    const StartDecision d =
        decideResultStart(rows, hints, s, opener ? &*opener : nullptr, c.key == 0, c.key == kSpace);
    if (!d.hint.empty()) {
        hint(k, std::string(d.hint), nb::ui::clRed);
        c.key = 0;
        c.ended = true;
        return false;
    }
    // In cell 1's last step an opener the result does not take is named,
    // rather than opening the layout without it.
    if (opener && !d.write && s.finalStep) {
        refuse(c.key, std::string(strayCloser(toClose(*opener))), ErrorKind::Brackets);
        return false;
    }
    if (d.write) b.open[*opener].text = std::string(1, openChar(*opener));
    return d.layOut;
}

void StepFamily::layOutSumBar(int k) {
    B(k).denVisible = true;
    B(k).barVisible = true;
    B(k).barCaption = kWideBar;
    B(k).den.text.clear();
    B(k + 1).barVisible = true;
    B(k + 1).denVisible = false;
    focusDen(k);
    // The bar grows over the run, to its last blue cell.
    for (int j = k + 1; j <= kWidth; ++j) {
        if (j == kWidth) {
            setSource(kWidth);
            b_.flags.UsedColumn[kWidth] = true;
            break;
        }
        if (A(j).op.colour != Colour::Blue) {
            // The run ends at cell j: its operator and closers follow there.
            if (A(j).number.colour == Colour::Blue) {
                setSource(j);
                b_.flags.UsedColumn[static_cast<std::size_t>(j)] = true;
            }
            return;
        }
        if (A(j + 1).number.colour == Colour::Blue) {
            B(j).barVisible = B(j + 1).barVisible = true;
            B(j).barCaption = kWideBar;
            B(j + 1).denVisible = false;
        } else if (A(j).number.colour == Colour::Blue) {
            setSource(j);
            b_.flags.UsedColumn[static_cast<std::size_t>(j)] = true;
        }
    }
    b_.result.captionVisible = false;
    b_.result.caption.clear();
}

}  // namespace nb::alg::fractions
