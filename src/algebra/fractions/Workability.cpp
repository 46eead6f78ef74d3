// The work-through of a whole expression before a lesson starts on it: every
// step the tutor will ask for is worked out exactly, and the expression is
// refused when a step is impossible or asks for a value that no box can hold.
#include <algorithm>
#include <string>
#include <vector>

#include "algebra/fractions/Feedback.h"
#include "algebra/fractions/Rows.h"

namespace nb::alg::fractions {

namespace {

class WorkThrough {
public:
    explicit WorkThrough(std::string_view line) : s_(line) {}

    Workability run() {
        auto v = sum();
        if (ok_ && v && at() != '=') fail("the expression does not end with \"=\"");
        if (ok_ && v && i_ + 1 < s_.size()) fail("an \"=\" before the end of the expression");
        if (ok_ && !v) fail("no value");
        Workability w;
        w.ok = ok_;
        if (!ok_) {
            w.key = kKeyIncoherent;
            w.why = why_;
        }
        return w;
    }

private:
    std::string_view s_;
    std::size_t i_ = 0;
    bool ok_ = true;
    std::string why_;
    int terms_ = 0;           // numbers read: one cell each
    std::vector<char> open_;  // the brackets open around the reading point

    // Blanks are refused like any character the grammar does not know: the
    // rows would keep them inside a number.
    char at() const { return i_ < s_.size() ? s_[i_] : '\0'; }
    char next() const { return at(); }
    std::optional<Rational> fail(std::string why) {
        if (ok_) why_ = std::move(why);
        ok_ = false;
        return std::nullopt;
    }
    // A value the pupil types: it must fit a box.
    bool typed(std::int64_t v, const char* what) {
        if (fitsBox(v)) return true;
        fail(std::string(what) + " " + toText(v) + " is longer than seven characters");
        return false;
    }
    bool typed(const Rational& r, const char* what) { return typed(r.num, what) && typed(r.den, what); }

    static char closerOf(char open) { return open == '(' ? ')' : open == '[' ? ']' : '}'; }
    static int rank(char open) { return open == '(' ? 0 : open == '[' ? 1 : 2; }
    static bool isOpener(char c) { return c == '(' || c == '[' || c == '{'; }
    static bool isCloser(char c) { return c == ')' || c == ']' || c == '}'; }
    static char openerOf(char close) { return close == ')' ? '(' : close == ']' ? '[' : '{'; }

    // A run of "+" and "-" at one bracket level: its terms are brought to their
    // least common denominator, expanded, and their numerators summed.
    std::optional<Rational> sum() {
        std::vector<Rational> terms;
        std::vector<char> ops;
        auto first = product(true);
        if (!first) return std::nullopt;
        terms.push_back(*first);
        while (next() == '+' || next() == '-') {
            ops.push_back(at());
            ++i_;
            auto t = product(false);
            if (!t) return std::nullopt;
            terms.push_back(*t);
        }
        if (terms.size() == 1) return terms[0];
        std::int64_t common = 1;
        bool fractions = false;
        for (const Rational& t : terms) {
            if (t.den == 1) continue;
            fractions = true;
            auto m = lcm(common, t.den);
            if (!m) return fail("the common denominator overflows");
            common = *m;
        }
        if (fractions && !typed(common, "the common denominator")) return std::nullopt;
        std::int64_t total = 0;
        for (std::size_t j = 0; j < terms.size(); ++j) {
            auto e = checkedMul(terms[j].num, common / terms[j].den);
            if (!e) return fail("an expanded numerator overflows");
            if (fractions && !typed(*e, "an expanded numerator")) return std::nullopt;
            auto t = j == 0 ? std::optional<std::int64_t>(*e) : ops[j - 1] == '+' ? checkedAdd(total, *e) : checkedSub(total, *e);
            if (!t) return fail("a sum overflows");
            total = *t;
        }
        if (!typed(total, "a sum")) return std::nullopt;
        return reducedResult(Rational{total, common});
    }

    // A result is typed as it comes and then in lowest terms.
    std::optional<Rational> reducedResult(const Rational& r) {
        auto red = r.reduced();
        if (!red) return fail("a result overflows");
        if (!typed(*red, "a reduced result")) return std::nullopt;
        return red;
    }

    // A chain of "*" and ":". A step works several of its pairs at once and
    // their results pair in later steps, so the pairs met depend on the
    // order: every pair of neighbouring runs that a step can take is checked.
    // A run is one factor, factors with a "*" before and between them, or a
    // run from the chain's first factor (divisions go left to right: a ":"
    // takes one factor on its right, once all before it is one value). A factor is
    // multiplied as written, a run's value in lowest terms; a division
    // multiplies by the inverted second operand.
    std::optional<Rational> product(bool first) {
        auto f0 = power(first);
        if (!f0) return std::nullopt;
        std::vector<Rational> factor{*f0};
        std::vector<char> before{'*'};  // the operator in front of each factor
        while (next() == '*' || next() == ':') {
            const char op = at();
            ++i_;
            auto f = power(false);
            if (!f) return std::nullopt;
            if (op == ':' && f->num == 0) return fail("a division by 0");
            factor.push_back(*f);
            before.push_back(op);
        }
        const std::size_t n = factor.size();
        if (n == 1) return factor[0];
        // run(i, j): whether factors i..j can become one value.
        auto run = [&](std::size_t i, std::size_t j) {
            if (i == j || i == 0) return true;
            for (std::size_t k = i; k <= j; ++k)
                if (before[k] != '*') return false;
            return true;
        };
        std::vector<std::vector<Rational>> value(n, std::vector<Rational>(n));
        for (std::size_t i = 0; i < n; ++i) value[i][i] = factor[i];
        for (std::size_t len = 2; len <= n; ++len)
            for (std::size_t i = 0; i + len <= n; ++i) {
                const std::size_t j = i + len - 1;
                if (!run(i, j)) continue;
                for (std::size_t m = i; m < j; ++m) {
                    if (!run(i, m) || !run(m + 1, j)) continue;
                    const Rational& left = value[i][m];
                    Rational right = value[m + 1][j];
                    if (before[m + 1] == ':') right = Rational{right.den, right.num};
                    auto num = checkedMul(left.num, right.num), den = checkedMul(left.den, right.den);
                    if (!num || !den) return fail("a product overflows");
                    Rational raw{*num, *den};
                    if (raw.den < 0) raw = Rational{-raw.num, -raw.den};
                    if (!typed(raw, "a product")) return std::nullopt;
                    auto red = reducedResult(raw);
                    if (!red) return std::nullopt;
                    value[i][j] = *red;
                }
            }
        return value[0][n - 1];
    }

    std::optional<Rational> raise(const Rational& base, int exponent) {
        if (exponent == 0 && base.num == 0) return fail("0^0");
        auto p = fractions::power(base, exponent);
        if (!p) return fail("a power overflows");
        if (!typed(*p, "a power")) return std::nullopt;
        return p;
    }

    std::optional<int> exponent() {
        if (at() != '^') return -1;
        ++i_;
        const char e = at();
        if (e < '0' || e > '9') {
            fail("an exponent that is no digit");
            return std::nullopt;
        }
        ++i_;
        return e - '0';
    }

    std::optional<std::int64_t> digits(const char* what) {
        const std::size_t from = i_;
        while (at() >= '0' && at() <= '9') ++i_;
        if (i_ == from) {
            fail(std::string("a missing ") + what);
            return std::nullopt;
        }
        auto v = valueOf(s_.substr(from, i_ - from));
        if (!v || !fitsBox(*v)) {
            fail(std::string("a ") + what + " longer than seven characters");
            return std::nullopt;
        }
        return v;
    }

    // A number, a fraction or a bracket group, with its sign where a sign may
    // stand (the start of the line or after an opener) and its exponent.
    std::optional<Rational> power(bool first) {
        char c = next();
        bool minus = false;
        if ((c == '-' || c == '+') && first) {
            minus = c == '-';
            ++i_;
            c = at();
            // A sign belongs to a number: before anything else it would stand alone in a cell.
            if (c < '0' || c > '9') return fail("a sign that no number follows");
        }
        if (c == '(' || c == '[' || c == '{') {
            // A cell has one label of each kind on either side, and shows its
            // openers "{[(" in that order and its closers ")]}": no bracket
            // stands inside a group of its own kind, and a wider one inside a
            // narrower group keeps a number between their openers and
            // between their closers ((2*[5]+1) is laid, ([5]+1) and (1+[5])
            // would show "[(" and ")]").
            if (std::find(open_.begin(), open_.end(), c) != open_.end())
                return fail(std::string("a bracket \"") + c + "\" inside a group of its kind");
            if (i_ > 0 && isOpener(s_[i_ - 1]) && rank(c) > rank(s_[i_ - 1]))
                return fail(std::string("a bracket \"") + c + "\" after \"" + s_[i_ - 1] + "\" in one cell");
            open_.push_back(c);
            ++i_;
            auto inner = sum();
            if (!inner) return std::nullopt;
            if (next() != closerOf(c)) return fail(std::string("a bracket \"") + c + "\" that does not close");
            open_.pop_back();
            ++i_;
            auto e = exponent();
            if (!e) return std::nullopt;
            if (isCloser(next()) && rank(openerOf(next())) < rank(c))
                return fail(std::string("a bracket \"") + next() + "\" after \"" + closerOf(c) + "\" in one cell");
            Rational r = *inner;
            if (*e >= 0) {
                auto p = raise(r, *e);
                if (!p) return std::nullopt;
                r = *p;
            }
            if (minus) r.num = -r.num;
            return r;
        }
        if (c < '0' || c > '9') {
            if (c == '\0') return fail("an expression that ends too early");
            return fail(std::string("the character \"") + c + "\"");
        }
        if (++terms_ > kWidth) return fail("more terms than the row has cells");
        auto num = digits("number");
        if (!num) return std::nullopt;
        if (minus) *num = -*num;
        auto e = exponent();
        if (!e) return std::nullopt;
        std::int64_t den = 1;
        if (at() == '/') {
            ++i_;
            auto d = digits("denominator");
            if (!d) return std::nullopt;
            if (*d == 0) return fail("a zero denominator");
            den = *d;
        }
        Rational r{*num, den};
        if (*e >= 0) {
            auto p = raise(r, *e);
            if (!p) return std::nullopt;
            r = *p;
        }
        return r;
    }
};

}  // namespace

Workability checkWorkable(std::string_view line) { return WorkThrough(line).run(); }

}  // namespace nb::alg::fractions
