#include "algebra/powers/StepPlan.h"

#include "algebra/powers/Power.h"

namespace nb::alg::powers {

namespace {

Kind kindOfExp(int e) { return e == ExpRound ? Round : e == ExpSquare ? Square : Curly; }

// A cell's closers with their exponents and its operator, taken from `from`.
void takeEnd(Cell& to, const Cell& from) {
    to.close = from.close;
    for (int e = ExpRound; e <= ExpCurly; ++e) to.exp[e] = from.exp[e];
    to.op = from.op;
}

// Brackets opened and closed inside an operation's columns go with it: of the
// first column's openers and the last column's closers only those stay whose
// partner lies outside.
void dropInnerBrackets(Cell& want, const Row& a, int first, int last) {
    for (Kind kind : {Round, Square, Curly}) {
        for (int j = first + 1; j <= last; ++j)
            if (a.cell(j).opens(kind) && want.closes(kind)) {
                want.close[kind].text.clear();
                want.exp[expOf(kind)].text.clear();
            }
        for (int j = first; j < last; ++j)
            if (a.cell(j).closes(kind) && want.opens(kind)) want.open[kind].text.clear();
    }
}

}  // namespace

std::optional<std::vector<StepItem>> planStep(const Row& a) {
    std::vector<StepItem> plan;
    int k = 1;
    while (k <= kWidth && !a.cell(k).number.empty()) {
        const Cell& c = a.cell(k);
        StepItem it;
        it.column = it.lastColumn = k;
        it.want = c;
        std::optional<std::int64_t> value;
        const auto base = numberValue(c.number.text);
        if (!base) return std::nullopt;
        if (c.number.colour == Colour::Fuchsia) {
            int applied = -1;
            for (int e = 0; e < 4; ++e)
                if (!c.exp[e].empty() && c.exp[e].colour == Colour::Fuchsia) applied = e;
            if (applied < 0) return std::nullopt;
            const int exponent = c.exp[applied].text[0] - '0';
            value = IntPower(*base, exponent);
            it.zeroToZero = *base == 0 && exponent == 0;
            it.want.exp[applied].text.clear();
            if (applied != ExpNumber) {
                // The bracket whose power is taken goes with it.
                const Kind kind = kindOfExp(applied);
                it.want.open[kind].text.clear();
                it.want.close[kind].text.clear();
            }
            ++k;
        } else if (c.number.colour == Colour::Red && c.op.colour == Colour::Red && k < kWidth) {
            const Cell& right = a.cell(k + 1);
            const auto r = numberValue(right.number.text);
            if (!r) return std::nullopt;
            value = c.op.holds('*') ? checkedProduct(*base, *r) : checkedQuotient(*base, *r);
            takeEnd(it.want, right);
            it.want.exp[ExpNumber] = right.exp[ExpNumber];
            it.lastColumn = k + 1;
            k += 2;
        } else if (c.number.colour == Colour::Blue) {
            std::int64_t sum = *base;
            int j = k;
            while (j < kWidth && a.cell(j).op.colour == Colour::Blue &&
                   (a.cell(j).op.holds('+') || a.cell(j).op.holds('-')) && a.cell(j + 1).number.colour == Colour::Blue) {
                const auto v = numberValue(a.cell(j + 1).number.text);
                if (!v) return std::nullopt;
                sum = a.cell(j).op.holds('+') ? sum + *v : sum - *v;
                ++j;
            }
            if (j > k) {
                value = sum;
                takeEnd(it.want, a.cell(j));
                it.lastColumn = j;
            }
            k = j + 1;
        } else {
            ++k;
        }
        if (it.lastColumn > it.column || c.number.colour == Colour::Fuchsia) {
            if (!value || !fits(*value)) return std::nullopt;
            dropInnerBrackets(it.want, a, it.column, it.lastColumn);
            it.computed = true;
            it.want.number.text = std::to_string(*value);
            for (Kind kind : {Round, Square, Curly})
                if (it.want.opens(kind) && it.want.closes(kind) && it.want.exp[expOf(kind)].empty()) {
                    it.want.open[kind].text.clear();
                    it.want.close[kind].text.clear();
                }
            const bool opened = it.want.opens(Round) || it.want.opens(Square) || it.want.opens(Curly);
            if (*value < 0 && !plan.empty() && !opened) {
                it.want.open[Round].text = "(";
                it.want.close[Round].text = ")";
            }
        }
        for (Label& l : it.want.open) l.colour = Colour::Teal;
        for (Label& l : it.want.close) l.colour = Colour::Teal;
        for (Label& l : it.want.exp) l.colour = Colour::Teal;
        it.want.number.colour = it.want.op.colour = Colour::Teal;
        plan.push_back(it);
    }
    return plan;
}

bool isFinal(const std::vector<StepItem>& plan) {
    if (plan.size() != 1) return false;
    const Cell& w = plan.front().want;
    for (Kind kind : {Round, Square, Curly})
        if (!w.open[kind].empty() || !w.close[kind].empty()) return false;
    for (const Label& e : w.exp)
        if (!e.empty()) return false;
    return plan.front().computed;
}

}  // namespace nb::alg::powers
