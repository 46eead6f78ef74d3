/*
 * Works out from the board alone what a box of row B or the result numerator must hold, in GMP
 * whole numbers and fractions so that no size overflows. The decision sits in boxDue: the colour
 * of the row A cell picks the step, the background of the box and the result box pick the stage
 * within it. expected and digitKind each run it afresh and hand out its text or its kind, while
 * operatorDue and lowestTerms answer on their own. Nothing is remembered between calls, so an
 * answer holds only for the board it was asked about.
 */
#include "FractionArithmetic.h"

#include <gmpxx.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "algebra/fractions/steps/TutorSteps.h"
#include "algebra/powers/Rows.h"

namespace soak {

namespace fr = nb::alg::fractions;
using fr::Background;
using fr::Colour;
using fr::Focus;

namespace {

// ---------------------------------------------------------------- the pupil's arithmetic

std::optional<mpz_class> wholeOf(const std::string& t) {
    // A lone sign, an empty text or any character other than a digit gives nothing. The sign is
    // cut off before GMP parses the digits, because its parser rejects a leading '+'; "+7" gives 7
    // and "-7" gives -7.
    if (t.empty()) return std::nullopt;
    std::size_t i = t[0] == '-' || t[0] == '+' ? 1 : 0;
    if (i == t.size() || t.find_first_not_of("0123456789", i) != std::string::npos) return std::nullopt;
    mpz_class v(t.substr(i), 10);
    return t[0] == '-' ? mpz_class(-v) : v;
}

// A cell of row A as the pupil reads it: its signed numerator and its
// denominator (1 where it shows none).
struct Term {
    // Kept as written, not reduced: a cell showing 2/4 must bring 4, not 2, into a common
    // denominator. Only value() reduces, since GMP's rational arithmetic requires canonical
    // operands.
    mpz_class num, den;
    mpq_class value() const {
        mpq_class q(num, den);
        q.canonicalize();
        return q;
    }
};
// Exponents and brackets are not looked at here. A zero denominator gives nothing, so whoever
// holds a Term may divide by its den.
std::optional<Term> termOf(const fr::Cell& c) {
    auto n = wholeOf(c.number.text);
    if (!n) return std::nullopt;
    mpz_class d = 1;
    if (c.denVisible && !c.den.text.empty()) {
        auto dd = wholeOf(c.den.text);
        if (!dd || *dd == 0) return std::nullopt;
        d = *dd;
    }
    return Term{*n, d};
}

std::string text(const mpz_class& v) { return v.get_str(); }

// A box as the pupil's arithmetic knows it: what it must hold, and the kind
// a wrong digit in it is counted under.
struct Due {
    // Empty means that no digit may come first, which differs from having no Due at all.
    std::string text;
    Counted kind;
};

// What the pupil's arithmetic says the box `f` must hold, in the tutor's
// current phase as row A's colours and the boxes' backgrounds show it, and
// whether the box copies row A or holds what the step computes; nothing
// where the pupil does not know.
std::optional<Due> boxDue(const fr::Board& b, const Focus& f) {
    const auto copy = [](std::string t) { return Due{std::move(t), Counted::Copy}; };
    const auto computed = [](std::string t) { return Due{std::move(t), Counted::Calc}; };
    auto A = [&](int k) -> const fr::Cell& { return b.a.cell(k); };
    auto has = [](int k) { return k >= 1 && k <= fr::kWidth; };
    // Widens from k while both the neighbour and the operator joining it are navy, so an operator
    // of another colour keeps two navy runs apart. The colour of cell k itself is not tested;
    // callers do that first.
    auto navyRun = [&](int k, int& left, int& right) {
        left = right = k;
        while (has(left - 1) && A(left - 1).number.colour == Colour::Navy && A(left - 1).op.colour == Colour::Navy)
            --left;
        while (has(right + 1) && A(right).op.colour == Colour::Navy && A(right + 1).number.colour == Colour::Navy)
            ++right;
    };
    // The run's common denominator, each numerator over it, and their sum.
    struct Run {
        mpz_class common = 1, sum = 0;
        // Keyed by column of row A. A minus in front of a term is left out here and enters only
        // the sum.
        std::map<int, mpz_class> over;
    };
    // Two passes, because no numerator can be scaled before every denominator is in the common
    // one. For 1/4 - 1/6 the common denominator is 12, the numerators over it are 3 and 2, and the
    // sum is 1. One unreadable cell voids the whole run.
    auto runOf = [&](int left, int right) -> std::optional<Run> {
        Run r;
        for (int j = left; j <= right; ++j) {
            auto t = termOf(A(j));
            if (!t) return std::nullopt;
            mpz_lcm(r.common.get_mpz_t(), r.common.get_mpz_t(), t->den.get_mpz_t());
        }
        for (int j = left; j <= right; ++j) {
            auto t = termOf(A(j));
            r.over[j] = t->num * (r.common / t->den);
            // The operator before the first cell lies outside the run and must not turn its sign.
            const bool minus = j > left && A(j - 1).op.text == "-";
            r.sum += minus ? mpz_class(-r.over[j]) : r.over[j];
        }
        return r;
    };
    // d must not be zero. Canonical form puts the sign on the numerator and makes zero 0/1, so
    // -6/4 gives "-3" and "2".
    auto reduced = [](const mpz_class& n, const mpz_class& d, bool den) {
        mpq_class q(n, d);
        q.canonicalize();
        return text(den ? q.get_den() : q.get_num());
    };
    // A filled result numerator moves navy runs and maroon products on to their last stage, where
    // row B takes the reduced result.
    const bool resultHeld = b.result.numVisible && !b.result.num.text.empty();

    if (f.where == Focus::ResultDen) return std::nullopt;
    if (f.where == Focus::ResultNum) {
        // The focus names no column used here, so the first visible navy cell finds the run. The
        // sum is due unreduced: 1/2 + 1/6 asks for 4 here, over 6, and the reduced 2/3 comes later
        // in row B.
        for (int k = 1; k <= fr::kWidth; ++k)
            if (A(k).visible && A(k).number.colour == Colour::Navy) {
                int left, right;
                navyRun(k, left, right);
                auto r = runOf(left, right);
                if (!r) return std::nullopt;
                return computed(text(r->sum));
            }
        return std::nullopt;
    }
    if (f.row != 'B' || !has(f.k)) return std::nullopt;
    const int k = f.k;
    const fr::Cell& a = A(k);
    const fr::Cell& bk = b.b.cell(k);
    const Background bg = f.den ? bk.denBg : bk.numberBg;
    auto t = termOf(a);
    if (!t) return std::nullopt;
    switch (a.number.colour) {
        case Colour::Teal:
            if (bg != Background::Window) return std::nullopt;
            // The text goes over as it stands, not parsed and printed again, because operatorDue
            // compares the two rows character by character.
            if (!f.den) return copy(a.number.text);
            if (a.denVisible && !a.den.text.empty()) return copy(a.den.text);
            return std::nullopt;
        case Colour::Fuchsia: {
            if (bg != Background::Window) return std::nullopt;
            // -1 stands for no usable exponent; only a single fuchsia digit counts. Zero to the
            // power 0 has no value and gets no answer, while any other numerator to the power 0
            // gives 1.
            int e = -1;
            for (const fr::Label& l : a.exp)
                if (!l.text.empty() && l.colour == Colour::Fuchsia && l.text.size() == 1 && l.text[0] >= '0' &&
                    l.text[0] <= '9')
                    e = l.text[0] - '0';
            if (e < 0 || (t->num == 0 && e == 0)) return std::nullopt;
            mpz_class r;
            if (f.den) {
                if (!a.denVisible) return std::nullopt;
                mpz_pow_ui(r.get_mpz_t(), t->den.get_mpz_t(), static_cast<unsigned long>(e));
            } else {
                // The sign is raised along with the number: (-2/3)^3 gives -8 over 27.
                mpz_pow_ui(r.get_mpz_t(), t->num.get_mpz_t(), static_cast<unsigned long>(e));
            }
            return computed(text(r));
        }
        case Colour::Navy: {
            int left, right;
            navyRun(k, left, right);
            auto r = runOf(left, right);
            if (!r) return std::nullopt;
            // Tested before the background, which does not matter at this stage. The reduced
            // result goes into the first cell of the run only.
            if (resultHeld) {
                if (k != left) return std::nullopt;
                return computed(reduced(r->sum, r->common, f.den));
            }
            if (bg != Background::Window) return std::nullopt;
            // The run shares one denominator box, under its first cell, while each cell has a
            // numerator of its own.
            if (f.den) return k == left ? std::optional<Due>(computed(text(r->common))) : std::nullopt;
            return computed(text(r->over[k]));
        }
        case Colour::Maroon: {
            const bool left = has(k + 1) && a.op.colour == Colour::Maroon && A(k + 1).number.colour == Colour::Maroon;
            const bool right = has(k - 1) && A(k - 1).op.colour == Colour::Maroon && A(k - 1).number.colour == Colour::Maroon;
            // A product is written into the left cell of its pair; the right cell gets no answer.
            // 2/3 * 3/4 asks for 6 over 12 first, then for 1 over 2 once the result is held.
            if (left && a.op.text == "*") {
                auto u = termOf(A(k + 1));
                if (!u) return std::nullopt;
                if (resultHeld) return computed(reduced(t->num * u->num, t->den * u->den, f.den));
                if (bg != Background::Window) return std::nullopt;
                return computed(text(f.den ? mpz_class(t->den * u->den) : mpz_class(t->num * u->num)));
            }
            if (resultHeld || bg != Background::Window) return std::nullopt;
            // A division: the dividend copied, its denominator 1 when it shows none ...
            if (left && a.op.text == ":") return copy(f.den ? text(t->den) : a.number.text);
            // ... and the divisor inverted, its sign on the new numerator.
            if (right && A(k - 1).op.text == ":") {
                // Zero has no inverse. Otherwise a divisor of -2/3 becomes "-3" over "2": the
                // absolute value below keeps the sign from appearing twice.
                if (t->num == 0) return std::nullopt;
                if (f.den) return copy(text(abs(t->num)));
                return copy((t->num < 0 ? "-" : "") + text(t->den));
            }
            return std::nullopt;
        }
        case Colour::Olive: {
            // Cross-simplification: slot 1 the left denominator with the right
            // numerator, slot 2 the left numerator with the right denominator.
            if (bg != Background::Lime) return std::nullopt;
            const bool isLeft = has(k + 1) && a.op.colour == Colour::Olive && A(k + 1).number.colour == Colour::Olive;
            // A cell that does not start the pair is taken as its right half, so l is the left
            // column either way.
            const int l = isLeft ? k : k - 1;
            if (!has(l) || !has(l + 1)) return std::nullopt;
            auto L = termOf(A(l)), R = termOf(A(l + 1));
            if (!L || !R) return std::nullopt;
            const bool slot1 = (f.den && k == l) || (!f.den && k == l + 1);
            const mpz_class& x = slot1 ? L->den : L->num;
            const mpz_class& y = slot1 ? R->num : R->den;
            mpz_class g;
            mpz_gcd(g.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
            if (g == 0) return std::nullopt;
            // The gcd is never negative, so signs survive the division. In 3/4 * 8/9, slot 1
            // divides 4 and 8 by 4, leaving 1 and 2, and slot 2 divides 3 and 9 by 3, leaving 1
            // and 3.
            const mpz_class& mine = k == l ? x : y;
            return computed(text(mpz_class(mine / g)));
        }
        case Colour::Red:
        case Colour::Blue: {
            // A pair or a run not laid out yet, from its first cell: whole
            // numbers give their value as one number; with a fraction among
            // them, or a fraction for a value, the blank or a bracket lays it
            // out first and no digit comes before ("" here).
            if (f.den || bg != Background::Window) return std::nullopt;
            const Colour c = a.number.colour;
            // Only the first cell of the pair or run answers; a cell joined to one on its left
            // does not.
            if (has(k - 1) && A(k - 1).op.colour == c && A(k - 1).number.colour == c) return std::nullopt;
            int right = k;
            // Blue runs on as far as the colour does, whereas red stops after one neighbour, as a
            // pair.
            while (has(right + 1) && A(right).op.colour == c && A(right + 1).number.colour == c &&
                   (c == Colour::Blue || right == k))
                ++right;
            if (right == k) return std::nullopt;
            mpq_class v = t->value();
            auto shown = [&](int j) { return A(j).denVisible && !A(j).den.text.empty(); };  // 4/1 is a fraction too
            bool fraction = shown(k);
            for (int j = k + 1; j <= right; ++j) {
                auto u = termOf(A(j));
                if (!u) return std::nullopt;
                fraction = fraction || shown(j);
                const std::string& op = A(j - 1).op.text;
                // GMP raises a division by zero as a fatal error, so it has to be caught before
                // the division.
                if (op == ":" && u->num == 0) return std::nullopt;
                v = op == "+" ? mpq_class(v + u->value())
                    : op == "-" ? mpq_class(v - u->value())
                    : op == "*" ? mpq_class(v * u->value())
                                : mpq_class(v / u->value());
            }
            // 2 - 5 gives "-3" and 6 : 3 gives "2", but 6 : 4 is 3/2 and gives the empty text.
            if (fraction || v.get_den() != 1) return computed("");
            return computed(text(v.get_num()));
        }
        default: return std::nullopt;
    }
}

}  // namespace

// Callers must tell nothing (the box is not known) from an empty string (a digit typed now is
// wrong).
std::optional<std::string> expected(const fr::Board& b, const Focus& f) {
    const auto due = boxDue(b, f);
    return due ? std::optional<std::string>(due->text) : std::nullopt;
}

std::optional<Counted> digitKind(const fr::Board& b, const Focus& f) {
    const auto due = boxDue(b, f);
    return due ? std::optional<Counted>(due->kind) : std::nullopt;
}

// Gives 0 unless the cell is a plain teal copy, its operator box is still empty and everything
// before the operator has been copied.
char operatorDue(const fr::Board& b, const Focus& f) {
    if (f.where != Focus::RowCell || f.row != 'B' || f.den || f.k < 1 || f.k > fr::kWidth) return 0;
    const fr::Cell& a = b.a.cell(f.k);
    const fr::Cell& c = b.b.cell(f.k);
    if (a.number.colour != Colour::Teal || a.op.colour != Colour::Teal || a.op.text.size() != 1 ||
        std::string("+-*:=").find(a.op.text[0]) == std::string::npos || !c.op.text.empty())
        return 0;
    // Runs over the length of x, so y must be at least as long.
    auto same = [](const auto& x, const auto& y) {
        for (std::size_t i = 0; i < x.size(); ++i)
            if (x[i].text != y[i].text) return false;
        return true;
    };
    // The denominator counts only where row A shows one.
    const bool whole = same(a.open, c.open) && a.number.text == c.number.text && same(a.exp, c.exp) &&
                       same(a.close, c.close) && (!a.denVisible || a.den.text == c.den.text);
    return whole ? a.op.text[0] : 0;
}

// A whole number passes as it is, but "3/1" fails, as do "2/4" and "0/5", whose gcd is 5.
bool lowestTerms(const std::string& said) {
    const auto bar = said.find('/');
    if (bar == std::string::npos) return true;
    auto n = wholeOf(said.substr(0, bar)), d = wholeOf(said.substr(bar + 1));
    if (!n || !d) return true;  // not a number: the value check reports it
    mpz_class g;
    mpz_gcd(g.get_mpz_t(), n->get_mpz_t(), d->get_mpz_t());
    return g == 1 && *d != 1;
}

}  // namespace soak
