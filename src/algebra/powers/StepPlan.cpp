#include "algebra/powers/StepPlan.h"

#include <array>
#include <utility>

#include "algebra/common/StepGuard.h"
#include "algebra/powers/Marker.h"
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

bool opensAny(const Cell& c) { return c.opens(Round) || c.opens(Square) || c.opens(Curly); }

// The brackets round a computed result. A power's bracket goes with its
// exponent, but a negative value keeps a round one where a sign needs it
// (after the line's start, or inside another bracket: [(-2)^3] gives [(-8)]).
// Of a pair's or run's brackets the innermost one that encloses nothing but the
// result goes, unless it carries an exponent or the value is negative (where
// "{" and "[" both stand in front, the sign may follow "[" and it goes).
// A power on the number takes with it the brackets round its cell alone,
// innermost first, up to the first that carries an exponent ({[(2^3)]} gives
// 8): that one stays, and so does every bracket round it, which holds a power
// still to work, not the number alone ([(2^3)^1] gives [(8)^1]). A power on
// the curly bracket of a square group keeps the curly bracket and drops the
// group ({[(2)]}^3 gives {8}).
// A negative pair's or run's result with no bracket at all gets round ones,
// at the line's start too ((-2)*3+1 gives (-6)+1, as a negative result is
// typed in the other tutors): only the final result, the plan's one item,
// stands bare.
void settleBrackets(Cell& want, std::int64_t value, int consumed, bool powerOnNumber, bool afterStart) {
    if (powerOnNumber) {
        const bool round = want.opens(Round) && want.closes(Round) && want.exp[ExpRound].empty();
        for (Kind kind : {Round, Square, Curly}) {
            if (!(want.opens(kind) && want.closes(kind))) continue;
            if (!want.exp[expOf(kind)].empty()) break;
            want.open[kind].text.clear();
            want.close[kind].text.clear();
        }
        // Inside another bracket a negative value keeps its round one for the sign.
        if (value < 0 && round && opensAny(want)) {
            want.open[Round].text = "(";
            want.close[Round].text = ")";
        }
    } else if (consumed == ExpCurly && want.opens(Square) && want.closes(Square)) {
        // A power on the curly bracket round a square group: the group goes
        // and the value keeps the curly bracket alone ({[2]}^3 gives {8}).
        for (Kind kind : {Round, Square})
            if (want.opens(kind) && want.closes(kind)) {
                want.open[kind].text.clear();
                want.close[kind].text.clear();
            }
    } else if (consumed >= 0) {
        const Kind kind = kindOfExp(consumed);
        want.open[kind].text.clear();
        want.close[kind].text.clear();
        if (value < 0 && kind == Round && (afterStart || opensAny(want))) {
            want.open[Round].text = "(";
            want.close[Round].text = ")";
        }
    } else {
        for (Kind kind : {Round, Square, Curly}) {
            if (!(want.opens(kind) && want.closes(kind))) continue;
            const bool keep = !want.exp[expOf(kind)].empty() ||
                              (value < 0 && !(want.opens(Curly) && want.opens(Square)));
            if (!keep) {
                want.open[kind].text.clear();
                want.close[kind].text.clear();
            }
            break;  // the innermost only
        }
    }
    const bool pairOrRun = consumed < 0 && !powerOnNumber;
    if (value < 0 && (afterStart || pairOrRun) && !opensAny(want)) {
        want.open[Round].text = "(";
        want.close[Round].text = ")";
    }
}

}  // namespace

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

std::optional<std::vector<StepItem>> planStep(const Row& a) {
    std::vector<StepItem> plan;
    plan.reserve(kWidth);  // an item a cell at most: the items are never moved
    int k = 1;
    while (k <= kWidth && !a.cell(k).number.empty()) {
        const Cell& c = a.cell(k);
        StepItem it;
        it.column = it.lastColumn = k;
        it.want = c;
        std::optional<std::int64_t> value;
        int consumed = -1;  // the bracket exponent a power takes
        bool powerOnNumber = false;
        const auto base = numberValue(c.number.text);
        if (!base) return std::nullopt;
        if (c.number.colour == Colour::Fuchsia) {
            int applied = -1;
            for (int e = 0; e < 4; ++e)
                if (!c.exp[e].empty() && c.exp[e].colour == Colour::Fuchsia) applied = e;
            if (applied < 0) return std::nullopt;
            const int exponent = c.exp[applied].text[0] - '0';
            value = IntPower(*base, exponent);
            it.want.exp[applied].text.clear();
            consumed = applied == ExpNumber ? -1 : applied;
            powerOnNumber = applied == ExpNumber;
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
            const alg::RunSides subtracted = alg::subtractedInRun(a, k, kWidth);
            while (j < kWidth && a.cell(j).op.colour == Colour::Blue &&
                   (a.cell(j).op.holds('+') || a.cell(j).op.holds('-')) && a.cell(j + 1).number.colour == Colour::Blue) {
                const auto v = numberValue(a.cell(j + 1).number.text);
                if (!v) return std::nullopt;
                sum = subtracted[static_cast<std::size_t>(j + 1)] ? sum - *v : sum + *v;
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
            settleBrackets(it.want, *value, consumed, powerOnNumber, !plan.empty());
        }
        for (Label& l : it.want.open) l.colour = Colour::Teal;
        for (Label& l : it.want.close) l.colour = Colour::Teal;
        for (Label& l : it.want.exp) l.colour = Colour::Teal;
        it.want.number.colour = it.want.op.colour = Colour::Teal;
        plan.push_back(std::move(it));
    }
    // A lone number left in brackets has nothing more to work but them: the
    // step writes it bare, as the final result.
    if (plan.size() == 1) {
        Cell& w = plan.front().want;
        bool exponent = false;
        for (const Label& e : w.exp) exponent = exponent || !e.empty();
        if (!exponent)
            for (Kind kind : {Round, Square, Curly}) {
                w.open[kind].text.clear();
                w.close[kind].text.clear();
            }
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
    return true;
}

}  // namespace nb::alg::powers
