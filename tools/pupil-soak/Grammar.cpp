#include "Grammar.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "Oracle.h"

namespace soak {

GrammarShape grammarOf(const std::string& tutor) {
    GrammarShape g;
    // the lowest laid shares measured, 3,000 lines on each of sixteen seeds
    // (1 to 12, 99, 31337, 424242, 20260301): integer 40.9%, positive 41.1%,
    // signed 46.0%, powers 46.6%, fractions 39.3%; one point less
    g.laidAtLeast = tutor == "integer" ? 0.399 : tutor == "positive" ? 0.401 : 0;
    if (tutor == "signed") {
        g.signs = true;
        g.cells = 12;
        g.cellMin = -999;
        g.cellMax = 9999;
        g.maxChars = 4;
        g.laidAtLeast = 0.450;
    } else if (tutor == "powers" || tutor == "fractions") {
        g.signs = g.powers = true;
        g.fractions = tutor == "fractions";
        g.cells = 12;
        g.cellMin = -999999;
        g.cellMax = 9999999;
        g.maxChars = 7;
        g.laidAtLeast = g.fractions ? 0.383 : 0.456;
    }
    return g;
}

namespace {

// Groups nest no deeper than this: past the three kinds a row holds.
constexpr int kMaxDepth = 4;

int rankOf(char open) { return open == '(' ? 0 : open == '[' ? 1 : 2; }
char opener(int rank) { return "([{"[rank]; }
char closerOf(char open) { return open == '(' ? ')' : open == '[' ? ']' : '}'; }
bool isOpener(char c) { return c == '(' || c == '[' || c == '{'; }

class Writer {
public:
    Writer(std::mt19937& rng, const GrammarShape& shape) : rng_(rng), g_(shape) {}

    // A line of `numbers` numbers, "=" not yet written.
    std::string line(int numbers) {
        out_.clear();
        open_.clear();
        sum(numbers, false);
        return out_;
    }

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(int percent) { return pick(1, 100) <= percent; }

    // `total` split into `parts` positive parts, at random.
    std::vector<int> split(int total, int parts) {
        std::vector<int> cut(static_cast<std::size_t>(parts), 1);
        for (int left = total - parts; left > 0; --left) ++cut[static_cast<std::size_t>(pick(0, parts - 1))];
        return cut;
    }

    // A bracket kind for a group or a number's own bracket inside the
    // innermost one open: most often a narrower one, as brackets nest
    // (curly, square, round), else the same kind or a wider one.
    // Now and then a kind the cell opens already, which the row cannot show;
    // most often another.
    char kind() {
        std::string cell;  // the openers the cell in writing holds
        for (std::size_t i = out_.size(); i > 0 && isOpener(out_[i - 1]); --i) cell += out_[i - 1];
        const bool again = chance(10);
        for (int tries = 0;; ++tries) {
            const char k = nestedKind();
            if (again || tries == 10 || cell.find(k) == std::string::npos) return k;
        }
    }
    char nestedKind() {
        if (open_.empty()) return opener(pick(0, 9) < 4 ? 0 : pick(1, 2));
        const int outer = rankOf(open_.back());
        const int roll = pick(1, 100);
        if (outer > 0 && roll <= 55) return opener(pick(0, outer - 1));
        if (roll <= (outer > 0 ? 80 : 55)) return opener(outer);
        return outer < 2 ? opener(pick(outer + 1, 2)) : opener(pick(0, 2));
    }
    void openBracket(char c) {
        out_ += c;
        open_.push_back(c);
    }
    // The closer of the innermost group open, now and then with an exponent:
    // the group's value `v` raised to it.
    std::optional<mpq_class> closeBracket(const std::optional<mpq_class>& v) {
        out_ += closerOf(open_.back());
        open_.pop_back();
        return raised(v, exponent());
    }
    // Now and then an exponent on the number or closer just written: the
    // exponent, -1 for none.
    int exponent() {
        if (!g_.powers || !chance(15)) return -1;
        const int e = chance(85) ? pick(0, 3) : pick(4, 9);
        out_ += "^" + std::to_string(e);
        return e;
    }
    static std::optional<mpq_class> raised(const std::optional<mpq_class>& v, int e) {
        if (!v || e < 0) return v;
        return power(*v, e);
    }
    // A sign may stand at the line's start and right after an opener.
    bool signReadHere() const { return out_.empty() || isOpener(out_.back()); }

    // A run of "+" and "-" holding `numbers` numbers; `split`: of two terms
    // or more, or one term of two factors or more (a group's content).
    std::optional<mpq_class> sum(int numbers, bool splitIt) {
        int terms = 1;
        if (numbers > 1 && (splitIt ? chance(60) : chance(65))) terms = pick(2, std::min(numbers, 6));
        const std::vector<int> each = split(numbers, terms);
        std::optional<mpq_class> v;
        for (int k = 0; k < terms; ++k) {
            // the operator in front of the term, once the term is written: a
            // "-" where it keeps the run from going below the cells' least
            const std::size_t at = out_.size();
            const auto t = product(each[static_cast<std::size_t>(k)], splitIt && terms == 1);
            char op = chance(40) ? '-' : '+';
            if (op == '-' && v && t && *v - *t < g_.cellMin && chance(80)) op = '+';
            if (k > 0) out_.insert(at, 1, op);
            if (k == 0) v = t;
            else if (v && t) v = op == '+' ? mpq_class(*v + *t) : mpq_class(*v - *t);
            else v.reset();
        }
        return v;
    }

    // A chain of "*" and ":" holding `numbers` numbers (`splitIt`: of two
    // factors or more); a quotient of whole numbers is whole where the
    // divisor is a number the chain writes itself.
    std::optional<mpq_class> product(int numbers, bool splitIt) {
        int factors = 1;
        if (numbers > 1 && (splitIt || open_.size() >= kMaxDepth || chance(45)))
            factors = open_.size() >= kMaxDepth ? numbers : pick(2, std::min(numbers, 5));
        const std::vector<int> each = split(numbers, factors);
        std::optional<mpq_class> v;
        for (int k = 0; k < factors; ++k) {
            const bool divides = k > 0 && chance(35);
            if (k > 0) out_ += divides ? ':' : '*';
            const auto f = factor(each[static_cast<std::size_t>(k)], divides ? v : std::nullopt, divides);
            if (k == 0) v = f;
            else if (v && f && (!divides || *f != 0)) v = divides ? mpq_class(*v / *f) : mpq_class(*v * *f);
            else v.reset();
        }
        return v;
    }

    // A number, a number in its own brackets, or a group of `numbers`.
    std::optional<mpq_class> factor(int numbers, const std::optional<mpq_class>& dividend, bool divisor) {
        if (numbers > 1) {
            openBracket(kind());
            return closeBracket(sum(numbers, true));
        }
        // its own brackets: one, now and then two or three, in any order
        int own = 0;
        if (chance(22)) own = chance(70) ? 1 : chance(70) ? 2 : 3;
        for (int k = 0; k < own; ++k) openBracket(kind());
        std::optional<mpq_class> v = number(dividend, divisor);
        for (int k = 0; k < own; ++k) v = closeBracket(v);
        return v;
    }

    // A whole number or, in the fraction tutor, a fraction, with its sign
    // where one is read; a divisor of the dividend where it is whole.
    std::optional<mpq_class> number(const std::optional<mpq_class>& dividend, bool divisor) {
        const bool signHere = g_.signs && signReadHere();
        const bool negative = signHere && chance(35);
        if (signHere && !negative && chance(6)) out_ += '+';
        if (negative) out_ += '-';
        // a number the cell holds: its digits and sign within its characters
        const int digits = g_.maxChars - (negative ? 1 : 0);
        const long widest = digits >= 3 ? 999 : digits == 2 ? 99 : 9;
        long n = chance(88) ? pick(0, 20) : pick(0, static_cast<int>(std::min(widest, 999L)));
        if (divisor && dividend && dividend->get_den() == 1 && chance(90)) {
            // a divisor of the dividend, 1 now and then
            const long a = std::labs(dividend->get_num().get_si());
            std::vector<long> divisors;
            for (long d = 2; d <= std::min(a, widest); ++d)
                if (a % d == 0) divisors.push_back(d);
            n = divisors.empty() || chance(10) ? (a == 0 ? pick(1, 9) : 1)
                                              : divisors[static_cast<std::size_t>(pick(0, static_cast<int>(divisors.size()) - 1))];
        }
        out_ += std::to_string(n);
        // its exponent raises the number with its sign (a fraction's stands
        // between its numerator and its bar: 3^2/4 is (3/4)^2)
        mpq_class v(negative ? -n : n);
        const bool fraction = g_.fractions && chance(45);
        const int e = exponent();
        if (fraction) {
            const long d = chance(90) ? pick(1, 12) : pick(13, 99);
            out_ += "/" + std::to_string(d);
            v /= d;
        }
        return raised(v, e);
    }

    std::mt19937& rng_;
    const GrammarShape& g_;
    std::string out_;
    std::vector<char> open_;  // the openers of the groups open, innermost last
};

// Whether every value the pupil's own order of working meets lies within the
// cells, every quotient whole where the tutor takes whole numbers, and
// (fraction tutor) a fraction in it.
bool withinTheCells(const std::string& line, const GrammarShape& g) {
    Trace t;
    t.smallest = 0;
    const auto v = evaluate(line, &t);
    if (!v) return false;
    if (!g.fractions && t.inexactDivision) return false;
    if (g.fractions && line.find('/') == std::string::npos) return false;
    return t.smallest >= g.cellMin && t.largest <= g.cellMax && t.maxDen <= g.cellMax;
}

}  // namespace

std::string grammarLine(std::mt19937& rng, const GrammarShape& shape) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // how many numbers: most lines short or middling, one in 12 filling the
    // row to its last cell, one in 12 past it
    const int roll = pick(1, 12);
    const int numbers = roll == 1   ? shape.cells
                        : roll == 2 ? shape.cells + pick(1, 2)
                        : roll <= 5 ? pick(shape.cells / 2, shape.cells)
                                    : pick(2, std::max(3, shape.cells / 2));
    // most lines within the cells' limits; one in seven as it comes
    const bool within = pick(1, 7) > 1;
    Writer w(rng, shape);
    std::string line;
    for (int tries = 0; tries < 200; ++tries) {
        line = w.line(numbers);
        if (!within || withinTheCells(line, shape)) break;
    }
    // now and then a sign where the tutor reads none: first in a line of
    // unsigned numbers, or after an operator
    if (pick(1, 40) == 1) {
        if (!shape.signs) {
            line.insert(0, "-");
        } else if (const std::size_t op = line.find_first_of("+-*:", 1); op != std::string::npos) {
            line.insert(op + 1, "-");
        }
    }
    return line + "=";
}

}  // namespace soak
