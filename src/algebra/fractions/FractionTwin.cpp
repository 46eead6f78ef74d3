#include "algebra/fractions/FractionTwin.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "algebra/fractions/FractionWindow.h"
#include "algebra/fractions/steps/TutorSteps.h"
#include "algebra/powers/StepPlan.h"

namespace nb::alg::fractions {

namespace {

// ---------------------------------------------------------------- the plan's arithmetic

// A term of row A as the plan reads it: its numerator and its denominator
// (1 for a whole number, whose denominator row A never shows).
struct Term {
    std::int64_t num = 0, den = 1;
    bool fraction = false;
};
std::optional<Term> termOf(const Cell& c) {
    const auto n = valueOf(c.number.text);
    if (!n) return std::nullopt;
    Term t{*n, 1, c.isFraction()};
    if (t.fraction) {
        const auto d = valueOf(c.den.text);
        if (!d || *d <= 0) return std::nullopt;
        t.den = *d;
    }
    return t;
}

// The common divisor a result or a cross slot is reduced by (gcd(0, d) is d);
// nothing on overflow.
std::optional<std::int64_t> divisor(std::int64_t n, std::int64_t d) {
    const auto g = gcd(n, d);
    if (!g || *g == 0) return std::nullopt;
    return g;
}

// ---------------------------------------------------------------- keys

using Keys = TwinKeys;

void push(Keys& keys, std::string_view text) {
    for (char c : text) keys.emplace_back(1, c);
}
void push(Keys& keys, std::int64_t v) { push(keys, toText(v)); }
void push(Keys& keys, const Keys& more) { keys.insert(keys.end(), more.begin(), more.end()); }

bool anyOpener(const Cell& c) { return c.opens(Round) || c.opens(Square) || c.opens(Curly); }
bool anyExponent(const Cell& c) {
    for (const Label& e : c.exp)
        if (!e.empty()) return true;
    return false;
}

// The openers of a cell, outermost first, as the pupil types them in front of its number.
Keys openersOf(const Cell& c) {
    Keys keys;
    for (Kind kind : {Curly, Square, Round})
        if (c.opens(kind)) keys.emplace_back(1, openChar(kind));
    return keys;
}
// An exponent the pupil copies: one the marker left teal (a fuchsia one is
// the power the step computes).
bool copied(const Label& e) { return !e.empty() && e.colour != Colour::Fuchsia; }

// Its closers, innermost first, each with the exponent copied after it.
Keys closersOf(const Cell& c) {
    Keys keys;
    for (Kind kind : {Round, Square, Curly}) {
        if (!c.closes(kind)) continue;
        keys.emplace_back(1, closeChar(kind));
        if (const Label& e = c.exp[expOf(kind)]; copied(e)) keys.push_back("^" + e.text);
    }
    return keys;
}

void dropBrackets(Cell& c, Kind kind) {
    c.open[kind].text.clear();
    c.close[kind].text.clear();
    c.exp[expOf(kind)].text.clear();
}
void roundBrackets(Cell& c) {
    c.open[Round].text = "(";
    c.close[Round].text = ")";
}

// ---------------------------------------------------------------- the brackets round a result

// The brackets the guide keeps round a computed value: a group going on past
// the operation stays; the innermost group that holds nothing but the result
// goes, unless it carries an exponent or the value is negative; a power takes
// its own brackets with it up to the first that carries an exponent; a
// group's power takes the brackets inside that group and its exponent, and
// keeps the group's bracket round a negative value or one that held another
// ({[-8]}^2 gives {64}, {-1/2}^3 gives {-1/8}); a negative value after the
// row's start stands in round brackets when nothing else opens in front of it.
void settleBrackets(Cell& want, bool negative, int applied, bool afterStart) {
    if (applied == ExpNumber) {
        const bool round = want.opens(Round) && want.closes(Round) && want.exp[ExpRound].empty();
        for (Kind kind : {Round, Square, Curly}) {
            if (!(want.opens(kind) && want.closes(kind))) continue;
            if (!want.exp[expOf(kind)].empty()) break;
            dropBrackets(want, kind);
        }
        if (negative && round && anyOpener(want)) roundBrackets(want);
    } else if (applied > ExpNumber) {
        const Kind group = applied == ExpRound ? Round : applied == ExpSquare ? Square : Curly;
        bool inner = false;
        // The kinds inside the group's: round inside square, both inside curly.
        // One that carries an exponent of its own keeps it, and its brackets:
        // that power is still to come ({[(3)]^2}^2, its curly power worked
        // first, gives {[9]^2}).
        for (Kind kind : {Round, Square}) {
            if (kind <= group || !(want.opens(kind) && want.closes(kind))) continue;
            if (want.exp[expOf(kind)].empty()) dropBrackets(want, kind);
            inner = true;
        }
        want.exp[applied].text.clear();
        if (!negative && !inner) dropBrackets(want, group);
    } else {
        for (Kind kind : {Round, Square, Curly}) {
            if (!(want.opens(kind) && want.closes(kind))) continue;
            const bool keep = !want.exp[expOf(kind)].empty() || (negative && !(want.opens(Curly) && want.opens(Square)));
            if (!keep) dropBrackets(want, kind);
            break;  // the innermost only
        }
    }
    if (negative && afterStart && !anyOpener(want)) roundBrackets(want);
}

// The brackets a result may be typed with: the guide's first, then with its
// own brackets (those it opens and closes) kept or dropped the other way, the
// own bracket of its first operand kept round it ({[(-8):1]:9} steps to
// {[(-8)]:9}), and a negative value with or without a round bracket of its
// own; one change before two.
std::vector<Cell> bracketWays(const Cell& model, const Cell& before, const Cell& firstOperand, bool negative) {
    std::vector<std::function<void(Cell&)>> changes;
    for (Kind kind : {Round, Square, Curly}) {
        if (!(before.opens(kind) && before.closes(kind))) continue;
        if (model.opens(kind)) {
            changes.push_back([kind](Cell& c) { dropBrackets(c, kind); });
        } else {
            changes.push_back([kind, &before](Cell& c) {
                c.open[kind] = before.open[kind];
                c.close[kind] = before.close[kind];
            });
        }
    }
    for (Kind kind : {Round, Square, Curly})
        if (firstOperand.opens(kind) && firstOperand.closes(kind) && !model.opens(kind) && !before.opens(kind))
            changes.push_back([kind](Cell& c) {
                c.open[kind].text = std::string(1, openChar(kind));
                c.close[kind].text = std::string(1, closeChar(kind));
            });
    if (negative) {
        if (model.opens(Round) && model.closes(Round) && model.exp[ExpRound].empty())
            changes.push_back([](Cell& c) { dropBrackets(c, Round); });
        else if (!model.opens(Round) && !model.closes(Round))
            changes.push_back([](Cell& c) { roundBrackets(c); });
    }
    std::vector<Cell> ways;
    const std::size_t n = changes.size() < 4 ? changes.size() : 4;
    for (std::size_t count = 0; count <= n; ++count)
        for (unsigned set = 0; set < (1u << n); ++set) {
            if (static_cast<std::size_t>(__builtin_popcount(set)) != count) continue;
            Cell w = model;
            for (std::size_t i = 0; i < n; ++i)
                if (set & (1u << i)) changes[i](w);
            bool known = false;
            for (const Cell& c : ways) known = known || (c.open == w.open && c.close == w.close && c.exp == w.exp);
            if (!known) ways.push_back(w);
        }
    return ways;
}

// ---------------------------------------------------------------- the step's items

// An operation of row A's marking, or a copy, with the keys of its value.
struct Item {
    int first = 0, last = 0;
    bool computed = false;
    bool negative = false;
    bool layout = false;  // a fraction result: the blank or its bracket lays it out
    int applied = -1;     // a power: the exponent it computes
    Keys before;          // keys typed in the cell before its brackets (a cross-simplification)
    Keys value;           // the value's keys, in the boxes the tutor focuses
    // A division simplified crosswise in row A lays its product out again:
    // the keys of that product, after the blank (or the brackets) that start it.
    bool restart = false;
    Keys after;
};

// A fraction result as the tutor has it typed: its denominator, its
// numerator, and again both reduced where they can be. Whether it is negative.
std::optional<bool> resultKeys(std::optional<std::int64_t> num, std::optional<std::int64_t> den, Keys& value) {
    if (!num || !den) return std::nullopt;
    push(value, *den);
    push(value, *num);
    const auto g = divisor(*num, *den);
    if (!g) return std::nullopt;
    if (*g != 1) {
        push(value, *den / *g);
        push(value, *num / *g);
    }
    return *num < 0;
}

// A pair's product as the tutor has it typed: simplified crosswise where a
// denominator and the other numerator share a divisor (slot 1 the left
// denominator with the right numerator, then slot 2 the left numerator with
// the right denominator), then as one fraction (resultKeys).
std::optional<bool> productKeys(Term l, Term r, Keys& cross, Keys& value) {
    // A slot shares a divisor: a denominator shown and not 1, and the other numerator.
    auto shares = [](bool shown, std::int64_t den, std::int64_t num) {
        const auto g = divisor(num, den);
        return shown && den != 1 && g && *g != 1;
    };
    // Both reduced, the denominator typed first.
    auto simplify = [&](std::int64_t& den, std::int64_t& num) {
        const std::int64_t g = *divisor(num, den);
        den /= g;
        num /= g;
        push(cross, den);
        push(cross, num);
    };
    const bool slot1 = shares(l.fraction, l.den, r.num), slot2 = shares(r.fraction, r.den, l.num);
    if (slot1 || slot2) {
        push(cross, " ");
        if (slot1) simplify(l.den, r.num);
        if (slot2) simplify(r.den, l.num);
    }
    return resultKeys(checkedMul(l.num, r.num), checkedMul(l.den, r.den), value);
}

// A division laid out: the dividend copied (a whole one over 1), "*" under
// it, the divisor inverted (its sign on the new numerator), both written as
// row A writes their numbers, leading zeros kept (1/2:03 is 1/2*1/03); then
// the product of the two, simplified crosswise first in row A where it can
// be, else typed into the result boxes (resultKeys).
std::optional<bool> divisionKeys(const Cell& dividend, const Cell& divisorCell, const Term& l, const Term& r,
                                 Keys& value, bool& restart, Keys& after) {
    push(value, dividend.number.text);
    push(value, denominatorText(dividend));
    push(value, "*");
    const Term inverted{r.num < 0 ? -r.den : r.den, r.num < 0 ? -r.num : r.num, true};
    push(value, invertedNumerator(divisorCell));
    push(value, invertedDenominator(divisorCell));
    const auto g1 = divisor(inverted.num, l.den), g2 = divisor(l.num, inverted.den);
    if (!g1 || !g2) return std::nullopt;
    if ((l.den != 1 && *g1 != 1) || (inverted.den != 1 && *g2 != 1)) {
        // Up into row A as a product: a denominator 1 there is a whole number.
        restart = true;
        return productKeys({l.num, l.den, l.den != 1}, {inverted.num, inverted.den, inverted.den != 1}, value, after);
    }
    return resultKeys(checkedMul(l.num, inverted.num), checkedMul(l.den, inverted.den), value);
}

// A run with a fraction among its terms, laid out over one bar: the least
// common denominator of its fractions, each numerator over it with the
// operator after it, their sum in the result box, and again reduced.
// Whether the sum is negative.
std::optional<bool> sumKeys(const Row& a, int first, int last, Keys& value) {
    std::int64_t common = 1;
    std::vector<Term> terms;
    for (int j = first; j <= last; ++j) {
        const auto t = termOf(a.cell(j));
        if (!t) return std::nullopt;
        terms.push_back(*t);
        if (!a.cell(j).den.text.empty()) {
            const auto m = lcm(common, t->den);
            if (!m || *m == 0) return std::nullopt;
            common = *m;
        }
    }
    push(value, common);
    std::int64_t sum = 0;
    for (int j = first; j <= last; ++j) {
        const Term& t = terms[static_cast<std::size_t>(j - first)];
        const auto e = checkedMul(t.num, common / t.den);
        if (!e) return std::nullopt;
        if (j > first) push(value, a.cell(j - 1).op.text);
        push(value, *e);
        const auto s = j == first ? e : a.cell(j - 1).op.holds('-') ? checkedSub(sum, *e) : checkedAdd(sum, *e);
        if (!s) return std::nullopt;
        sum = *s;
    }
    push(value, sum);
    const auto g = divisor(sum, common);
    if (!g) return std::nullopt;
    if (*g != 1) {
        push(value, common / *g);
        push(value, sum / *g);
    }
    return sum < 0;
}

// The value of the run or pair from `first` to `last` as whole numbers.
std::optional<Rational> wholeValue(const Row& a, int first, int last) {
    auto v = termOf(a.cell(first));
    if (!v) return std::nullopt;
    Rational r = Rational::whole(v->num);
    for (int j = first + 1; j <= last; ++j) {
        const auto t = termOf(a.cell(j));
        if (!t) return std::nullopt;
        const Rational x = Rational::whole(t->num);
        const Label& op = a.cell(j - 1).op;
        const auto next = op.holds('+')   ? add(r, x)
                          : op.holds('-') ? sub(r, x)
                          : op.holds('*') ? mul(r, x)
                                          : div(r, x);
        if (!next) return std::nullopt;
        r = *next;
    }
    return r;
}

// The item row A's marking starts at cell k: a power (fuchsia), a pair (red),
// a run (blue), or a copy; nothing where a value cannot be reckoned.
std::optional<Item> itemAt(const Row& a, int k) {
    const Cell& c = a.cell(k);
    Item it;
    it.first = it.last = k;
    const auto t = termOf(c);
    if (!t) return std::nullopt;
    const Colour colour = c.number.colour;
    const bool next = k < kWidth && a.cell(k + 1).visible && !a.cell(k + 1).number.empty();
    if (colour == Colour::Fuchsia) {
        for (int e = ExpNumber; e <= ExpCurly; ++e)
            if (!c.exp[e].empty() && c.exp[e].colour == Colour::Fuchsia) it.applied = e;
        if (it.applied < 0) return std::nullopt;
        const auto p = power(Rational{t->num, t->den}, c.exp[it.applied].text[0] - '0');
        if (!p) return std::nullopt;
        it.computed = true;
        it.negative = p->negative();
        push(it.value, p->num);
        if (t->fraction) push(it.value, p->den);
        return it;
    }
    if (colour == Colour::Red && c.op.colour == Colour::Red && next && a.cell(k + 1).number.colour == Colour::Red) {
        it.last = k + 1;
        it.computed = true;
        const auto r = termOf(a.cell(k + 1));
        if (!r) return std::nullopt;
        const bool quotient = c.op.holds(':');
        const auto whole = t->fraction || r->fraction ? std::nullopt : wholeValue(a, k, k + 1);
        if (whole && whole->den == 1) {
            it.negative = whole->num < 0;
            push(it.value, whole->num);
            return it;
        }
        it.layout = true;
        const auto negative = quotient ? divisionKeys(c, a.cell(k + 1), *t, *r, it.value, it.restart, it.after)
                                       : productKeys(*t, *r, it.before, it.value);
        if (!negative) return std::nullopt;
        it.negative = *negative;
        return it;
    }
    if (colour == Colour::Blue) {
        int j = k;
        while (j < kWidth && a.cell(j).op.colour == Colour::Blue && (a.cell(j).op.holds('+') || a.cell(j).op.holds('-')) &&
               a.cell(j + 1).number.colour == Colour::Blue)
            ++j;
        if (j > k) {
            it.last = j;
            it.computed = true;
            bool fraction = false;
            for (int m = k; m <= j; ++m) fraction = fraction || !a.cell(m).den.text.empty();
            if (!fraction) {
                const auto v = wholeValue(a, k, j);
                if (!v) return std::nullopt;
                it.negative = v->num < 0;
                push(it.value, v->num);
                return it;
            }
            it.layout = true;
            const auto negative = sumKeys(a, k, j, it.value);
            if (!negative) return std::nullopt;
            it.negative = *negative;
            return it;
        }
    }
    // A copy: its number with its sign and exponent, and its denominator.
    push(it.value, c.number.text);
    if (copied(c.exp[ExpNumber])) it.value.push_back("^" + c.exp[ExpNumber].text);
    if (t->fraction) push(it.value, c.den.text);
    return it;
}

// The ways of one item's term: its brackets (the guide's first), and for a
// fraction result the blank after its openers or the last opener alone
// laying it out.
std::vector<Keys> waysOf(const Row& a, const Item& it, bool afterStart, bool final) {
    const Cell& first = a.cell(it.first);
    const Cell& last = a.cell(it.last);
    const std::string& op = last.op.text;
    std::vector<Keys> ways;
    if (!it.computed) {
        Keys copy = openersOf(first);
        push(copy, it.value);
        push(copy, closersOf(first));
        push(copy, op);
        // A lone number is the final result: bare, or copied with its brackets.
        Keys bare = it.value;
        push(bare, op);
        if (final && bare != copy) ways.push_back(bare);
        ways.push_back(copy);
        // A signed number in brackets may also be typed sign first: the row
        // writes its openers in front of the sign, the same copy
        // ({[(+6)]} beside a marked pair, whose "{" first the rows refuse).
        if (anyOpener(first) && !it.value.empty() && (it.value[0] == "+" || it.value[0] == "-")) {
            Keys signFirst{it.value[0]};
            push(signFirst, openersOf(first));
            signFirst.insert(signFirst.end(), it.value.begin() + 1, it.value.end());
            push(signFirst, closersOf(first));
            push(signFirst, op);
            ways.push_back(signFirst);
        }
        return ways;
    }
    Cell model = first;  // openers of the first column
    for (Label& e : model.exp) e.text.clear();
    model.close = last.close;
    for (int e = ExpRound; e <= ExpCurly; ++e) model.exp[e] = last.exp[e];
    if (it.applied > ExpNumber) model.exp[it.applied].text.clear();
    if (it.applied == ExpNumber) model.exp[ExpNumber].text.clear();
    powers::dropInnerBrackets(model, a, it.first, it.last);
    const Cell before = model;
    settleBrackets(model, it.negative, it.applied, afterStart);
    std::vector<Cell> brackets =
        bracketWays(model, before, it.last > it.first ? first : Cell{}, it.negative);
    // The expression's last pair or run gives the final result: it stands
    // without brackets. (A power ends the expression with the brackets it
    // keeps: its "=" gives the result.)
    if (final && it.applied < 0 && !anyExponent(model)) {
        Cell bare = model;
        for (Kind kind : {Round, Square, Curly}) dropBrackets(bare, kind);
        brackets = {bare};
    }
    // A layout opens with the blank after the openers, or with the last of
    // them; a division laid out again as a product takes the openers not
    // typed yet in front of that product.
    auto starts = [&](const Keys& openers) {
        std::vector<Keys> out;
        Keys blank = openers;
        push(blank, " ");
        out.push_back(blank);
        if (!openers.empty()) out.push_back(openers);
        return out;
    };
    for (const Cell& w : brackets) {
        const Keys openers = openersOf(w);
        for (std::size_t split = openers.size() + 1; split-- > (it.restart ? 0 : openers.size());) {
            const Keys front(openers.begin(), openers.begin() + static_cast<std::ptrdiff_t>(split));
            const Keys back(openers.begin() + static_cast<std::ptrdiff_t>(split), openers.end());
            for (const Keys& opening : it.layout ? starts(front) : std::vector<Keys>{front})
                for (const Keys& reopening : it.restart ? starts(back) : std::vector<Keys>{Keys{}}) {
                    Keys keys = it.before;
                    push(keys, opening);
                    push(keys, it.value);
                    if (it.restart) {
                        push(keys, reopening);
                        push(keys, it.after);
                    }
                    push(keys, closersOf(w));
                    push(keys, op);
                    ways.push_back(std::move(keys));
                }
        }
    }
    return ways;
}

}  // namespace

std::optional<PlannedStep> planFractionStep(const Row& a) {
    std::vector<Item> items;
    for (int k = 1; k <= kWidth && a.cell(k).visible && !a.cell(k).number.empty();) {
        auto it = itemAt(a, k);
        if (!it) return std::nullopt;
        k = it->last + 1;
        items.push_back(std::move(*it));
    }
    if (items.empty()) return std::nullopt;
    PlannedStep step;
    const bool final = items.size() == 1;
    for (std::size_t i = 0; i < items.size(); ++i) step.terms.push_back(waysOf(a, items[i], i > 0, final));
    return step;
}

namespace {

// The fraction tutor with its step cells on the headless window, laying its
// line without a twin of its own.
class FractionTwin : public TwinTutor {
public:
    FractionTwin() : t_(w_, flags_) {
        w_.tutor = &t_;
        t_.setFocusTarget(w_);
        t_.setStepCells(makeStepCells(t_));
        t_.loadingTwin = true;
        t_.formCreate();
    }

    // A fresh tutor on a fresh window, wired as the first, standing where
    // `o` stands: the window's record (memo, speech, focus) and everything
    // the tutor and its step cells hold are taken from it.
    FractionTwin(const FractionTwin& o) : flags_(o.flags_), w_(o.w_), t_(w_, flags_) {
        w_.tutor = &t_;
        t_.setFocusTarget(w_);
        t_.setStepCells(makeStepCells(t_));
        copied_ = t_.takeStateOf(o.t_);
    }
    const std::vector<std::string>& spoken() const { return w_.spoken; }
    const FractionTutor& tutor() const { return t_; }
    std::unique_ptr<TwinTutor> copy() override {
        auto c = std::make_unique<FractionTwin>(*this);
        if (!c->copied_) return nullptr;
        return c;
    }

    bool lay(std::string_view line) override {
        w_.memo = std::string(line);
        t_.answer();
        const std::string row = rowAToString(t_.board.a);
        return !row.empty() && row.back() == '=';
    }
    // Row A as the worksheet writes a step: a term over 1 is the whole
    // number it stands for (row B never writes "/1"), so that the step after
    // it copies it as it is.
    std::string rowInWork() override { return rowBToString(t_.board.a); }
    std::optional<PlannedStep> plannedStep() override { return planFractionStep(t_.board.a); }
    void key(const std::string& k) override { w_.type(k); }
    std::string seen() override {
        // Asked after every key typed: the view is gone over twice, once to
        // measure it and once to write it through a pointer into a string of
        // that length, nothing appended piece by piece and nothing written for
        // the many empty labels.
        const std::string where = std::to_string(w_.focus.where), k = std::to_string(w_.focus.k),
                          done = std::to_string(t_.ExprDone);
        std::size_t size = 0;
        view([&size](const std::string& t) { size += t.size(); }, [&size](char) { ++size; }, where, k, done);
        std::string s(size, '\0');
        char* p = s.data();
        view([&p](const std::string& t) { p = std::copy(t.begin(), t.end(), p); }, [&p](char c) { *p++ = c; }, where, k,
             done);
        return s;
    }
    long errors() override { return t_.ErrBrackets + t_.ErrCopy + t_.ErrSign + t_.ErrCalc + t_.TotErrAll; }
    bool finished() override { return t_.ExprDone > 0; }
    // The result as it was read aloud after " Résultats ": "moins ", its
    // numerator, "divisé " and its denominator.
    std::string result() override {
        const auto& said = w_.spoken;
        std::string r;
        for (std::size_t i = said.size(); i-- > 0;) {
            if (said[i] != " Résultats ") continue;
            for (std::size_t j = i + 1; j < said.size(); ++j) {
                if (said[j] == "moins ") r += "-";
                else if (said[j] == "divisé ") r += "/";
                else if (!said[j].empty() && said[j].find_first_not_of("+-0123456789") == std::string::npos) r += said[j];
                else if (said[j] != "(") break;
            }
            break;
        }
        return r;
    }

private:
    // Everything a key may change that the pupil sees, as `text` and `mark`
    // take it: every cell of both rows, the result boxes, the focus, the
    // worksheet and the expressions done.
    template <class Text, class Mark>
    void view(Text text, Mark mark, const std::string& where, const std::string& k, const std::string& done) const {
        const Board& b = t_.board;
        const auto put = [&text](const Label& l) {
            if (!l.text.empty()) text(l.text);
        };
        const auto colour = [](auto v) { return static_cast<char>('0' + static_cast<int>(v)); };
        for (const Row* r : {&b.a, &b.b})
            for (const Cell& c : r->cells) {
                mark(c.visible ? '|' : '~');
                for (const Label& l : c.open) put(l);
                put(c.number);
                for (const Label& l : c.exp) {
                    mark('^');
                    put(l);
                }
                if (c.denVisible) mark('/');
                put(c.den);
                for (const Label& l : c.close) put(l);
                put(c.op);
                mark(colour(c.numberBg));
                mark(colour(c.denBg));
                mark(colour(c.number.colour));
            }
        const ResultBoxes& r = b.result;
        mark('|');
        put(r.num);
        mark('/');
        put(r.den);
        if (r.numVisible) mark('n');
        if (r.denVisible) mark('d');
        mark(colour(r.numBg));
        mark(colour(r.denBg));
        const Focus& f = w_.focus;
        mark('|');
        text(where);
        mark(f.row);
        text(k);
        mark(f.den ? 'd' : 'n');
        mark('|');
        // The worksheet's text: its lines joined by CR LF.
        const std::vector<std::string>& sheet = t_.worksheet.lines();
        for (std::size_t i = 0; i < sheet.size(); ++i) {
            if (i) {
                mark('\r');
                mark('\n');
            }
            text(sheet[i]);
        }
        mark('|');
        text(done);
    }

    app::Flags flags_;  // captions only: the verdict is the line's alone
    headless::FractionWindow w_;
    FractionTutor t_;
    bool copied_ = true;  // a copy took the whole of its original's state
};

}  // namespace

std::unique_ptr<TwinTutor> makeFractionTwin() { return std::make_unique<FractionTwin>(); }

const std::vector<std::string>& fractionTwinSpoken(const TwinTutor& twin) {
    return dynamic_cast<const FractionTwin&>(twin).spoken();
}

const FractionTutor& fractionTwinTutor(const TwinTutor& twin) { return dynamic_cast<const FractionTwin&>(twin).tutor(); }

TwinVerdict workInFractionTwin(std::string_view line) {
    static const TwinArithmetic exact = twinArithmetic<ExactArithmetic>();
    return workInTwin(makeFractionTwin, line, exact);
}

bool fractionTwinWorks(std::string_view line) {
    return workedInTwin(TwinCheck::Fractions, line, [line] { return workInFractionTwin(line); });
}

}  // namespace nb::alg::fractions
