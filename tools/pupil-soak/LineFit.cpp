#include "LineFit.h"

#include "Marks.h"

#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace soak {

namespace {

bool isOpen(char c) { return c == '(' || c == '[' || c == '{'; }
int rank(char c) { return c == '(' || c == ')' ? 0 : c == '[' || c == ']' ? 1 : 2; }

// Row A's first cell ends with an operator before any number: the first of
// the line's digits and operators is an operator ("=" aside), unless, where
// numbers carry signs, it is the sign of the number right behind it.
bool noFirstNumber(const std::string& line, bool signs) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (std::isdigit(static_cast<unsigned char>(c))) return false;
        if (c == '=') return false;
        if (c != '+' && c != '-' && c != '*' && c != ':') continue;
        const bool signPlace = i == 0 || isOpen(line[i - 1]);
        return !(signs && (c == '+' || c == '-') && signPlace && i + 1 < line.size() &&
                 std::isdigit(static_cast<unsigned char>(line[i + 1])));
    }
    return false;
}

// A number alone in its own bracket, "(-8)", "(3)" or "[2]", no power on it.
bool ownBracketAt(const Toks& t, std::size_t i) {
    return i + 2 < t.size() && t[i].type == Tok::Open && t[i + 1].type == Tok::Num &&
           t[i + 1].exp < 0 && t[i + 2].type == Tok::Close && t[i + 2].exp < 0;
}

// A group of one product or quotient chain of plain numbers, (2*3) or
// [-8:2*3]: worked in one step, its brackets go with it. In a round one the
// first number carries no sign, which would need a round bracket of its own.
bool chainGroupAt(const Toks& t, std::size_t i) {
    if (t[i].type != Tok::Open) return false;
    std::size_t j = i + 1;
    int ops = 0;
    for (;; j += 2) {
        if (j >= t.size() || t[j].type != Tok::Num || t[j].exp >= 0) return false;
        if (j == i + 1 && t[i].ch == '(' && t[j].value < 0) return false;
        if (j + 1 >= t.size()) return false;
        const Tok& after = t[j + 1];
        if (after.type == Tok::Close) {
            if (rank(after.ch) != rank(t[i].ch) || after.exp >= 0) return false;
            break;
        }
        if (after.type != Tok::Op || (after.ch != '*' && after.ch != ':')) return false;
        ++ops;
    }
    return ops > 0;
}

// A group whose own level holds a "+" or "-" between two terms: a sum.
bool sumGroupAt(const Toks& t, std::size_t i) {
    int depth = 0;
    for (std::size_t j = i; j < t.size(); ++j) {
        if (t[j].type == Tok::Open) ++depth;
        if (t[j].type == Tok::Close && --depth == 0) return false;
        if (depth == 1 && t[j].type == Tok::Op && (t[j].ch == '+' || t[j].ch == '-')) return true;
    }
    return false;
}

// Brackets pair up, and each one opened inside another is of a lower kind:
// round inside square inside curly. With signs, a number's own bracket may
// stand inside a group of its kind too: (3+(-8)-36), (2*(3)*4), [8:[2]:2];
// and so may a chain's group, (1+(2*3)*4), [1+[-2*3]*4] (the power tutor's
// marker reads a square or curly group to the first closer of its kind,
// and works [1+[2*3]*4] through [1+6*4]). In the signed grid so may a
// round group and a sum's group of any kind, which its marker works before
// the group round them ((1+(2+3)*4) steps to (1+5*4)): whether its steps
// then finish the line is for the steps to say (stepsShown), not the shape.
bool bracketsInOrder(const Toks& t, bool signs = false, bool powers = false) {
    std::vector<char> open;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const Tok& k = t[i];
        if (k.type == Tok::Open) {
            const bool own = signs && (ownBracketAt(t, i) || chainGroupAt(t, i) ||
                                       (!powers && (k.ch == '(' || sumGroupAt(t, i))));
            if (!open.empty() && rank(k.ch) >= rank(open.back()) && !(own && open.back() == k.ch)) return false;
            open.push_back(k.ch);
        } else if (k.type == Tok::Close) {
            if (open.empty() || rank(open.back()) != rank(k.ch)) return false;
            open.pop_back();
        }
    }
    return open.empty();
}

// The characters a tutor's task lines are written with: digits, brackets,
// "+-*:", "^" where there are powers, "/" in the fraction tutor, and "=".
std::string taskCharacters(bool powers, bool fractions) {
    return std::string("0123456789{[()]}+-*:=") + (powers ? "^" : "") + (fractions ? "/" : "");
}

// Whether the line, its blanks between parts read past, holds only what the
// tutor's task lines are written with. Anything else (a fraction's bar
// outside the fraction tutor, a letter, a point, a blank inside a number)
// has no place in a cell: the tutor cannot show the line as it is written,
// and that is why it cannot be worked, whatever else the line is.
std::optional<std::string> writtenWithTaskCharacters(const std::string& line, bool powers, bool fractions) {
    auto read = readPastBlanks(line);
    if (!read || read->find_first_not_of(taskCharacters(powers, fractions)) != std::string::npos) return std::nullopt;
    return read;
}

// The line's "=" ends it.
bool endsWithEquals(const std::string& line) {
    const std::size_t eq = line.find('=');
    return eq != std::string::npos && eq + 1 == line.size();
}

bool whole(const mpq_class& v) { return v.get_den() == 1; }

// The pupil's own evaluation, noting the values every tutor's order meets
// (numbers, powers, each product chain's value, each run's partial sums,
// each bracket's value) and the operands of every product chain; `uneven`:
// a quotient of whole numbers, in that order, that is not whole.
struct Walk {
    const Toks& t;
    std::size_t i = 0;
    bool failed = false, uneven = false;
    std::vector<mpq_class> sure;
    std::vector<std::vector<std::pair<char, mpq_class>>> chains;

    bool atOp(char a, char b) const { return i < t.size() && t[i].type == Tok::Op && (t[i].ch == a || t[i].ch == b); }
    mpq_class fail() {
        failed = true;
        return 0;
    }
    mpq_class raised(const mpq_class& v, int e) {
        sure.push_back(v);
        auto p = power(v, e);
        if (!p) return fail();
        sure.push_back(*p);
        return *p;
    }
    mpq_class primary() {
        if (i >= t.size()) return fail();
        const Tok& k = t[i++];
        if (k.type == Tok::Num) return raised(k.value, k.exp);
        if (k.type != Tok::Open) return fail();
        const mpq_class v = sum();
        if (failed || i >= t.size() || t[i].type != Tok::Close) return fail();
        return raised(v, t[i++].exp);
    }
    mpq_class product() {
        std::vector<std::pair<char, mpq_class>> operands{{'*', primary()}};
        mpq_class v = operands[0].second;
        while (!failed && atOp('*', ':')) {
            const char op = t[i++].ch;
            const mpq_class r = primary();
            if (failed) break;
            if (op == ':' && r == 0) return fail();
            if (op == ':' && whole(v) && whole(r) && !whole(v / r)) uneven = true;
            v = op == '*' ? mpq_class(v * r) : mpq_class(v / r);
            operands.push_back({op, r});
        }
        if (operands.size() > 1) {
            sure.push_back(v);
            chains.push_back(operands);
        }
        return v;
    }
    mpq_class sum() {
        mpq_class v = product();
        while (!failed && atOp('+', '-')) {
            const char op = t[i++].ch;
            const mpq_class r = product();
            v = op == '+' ? mpq_class(v + r) : mpq_class(v - r);
            sure.push_back(v);
        }
        return v;
    }
};

// Every value a chain's pairs can make in whatever order they are worked
// (a quotient that is not whole among them); false when there are too many
// to list.
bool chainValues(const std::vector<std::pair<char, mpq_class>>& c, std::vector<mpq_class>& out) {
    const std::size_t n = c.size();
    std::vector<std::vector<std::set<mpq_class>>> v(n, std::vector<std::set<mpq_class>>(n));
    for (std::size_t i = 0; i < n; ++i) v[i][i].insert(c[i].second);
    for (std::size_t len = 2; len <= n; ++len)
        for (std::size_t i = 0; i + len <= n; ++i) {
            const std::size_t j = i + len - 1;
            for (std::size_t m = i; m < j; ++m)
                for (const mpq_class& a : v[i][m])
                    for (const mpq_class& b : v[m + 1][j]) {
                        if (c[m + 1].first == ':' && b == 0) continue;
                        v[i][j].insert(c[m + 1].first == '*' ? mpq_class(a * b) : mpq_class(a / b));
                    }
            if (v[i][j].size() > 256) return false;
            out.insert(out.end(), v[i][j].begin(), v[i][j].end());
        }
    return true;
}

// The integer tutor's rows B to I and the cells of each.
constexpr int kStepRowCells[] = {14, 13, 13, 12, 8, 6, 4, 1};

// The integer tutor's steps, each marked by the pupil's own marker and worked
// by its own arithmetic: whether each row fits its cells (numbers and every
// partial sum of a run within the cell's range) and the result comes by row I.
bool stepsFit(Toks row, const TaskShape& shape) {
    auto inCell = [&](const mpq_class& v) { return v >= shape.cellMin && v <= shape.cellMax; };
    for (int step = 0;; ++step) {
        int numbers = 0;
        for (const Tok& k : row) {
            if (k.type != Tok::Num) continue;
            ++numbers;
            if (!inCell(k.value)) return false;
        }
        if (numbers == 1) return true;
        if (step == static_cast<int>(std::size(kStepRowCells))) return false;
        if (step > 0 && numbers > kStepRowCells[step - 1]) return false;
        for (Tok& k : row) k.colour = 'T';
        markAsTheIntegerTutor(row);
        // the partial sums of each blue run, left to right
        std::optional<mpq_class> sum;
        char pending = 0;
        for (const Tok& k : row) {
            if (k.type == Tok::Num) {
                if (k.colour != 'B') {
                    sum.reset();
                } else if (sum && pending) {
                    sum = pending == '+' ? mpq_class(*sum + k.value) : mpq_class(*sum - k.value);
                    if (!inCell(*sum)) return false;
                } else {
                    sum = k.value;
                }
                pending = 0;
            } else if (k.type == Tok::Op) {
                if (k.colour == 'B' && sum && (k.ch == '+' || k.ch == '-')) pending = k.ch;
                else sum.reset(), pending = 0;
            }
        }
        // The step row keeps the columns of the row above: each copy under
        // its number, each result under its operation's first number. It
        // needs cells up to its last one, which the row then closes up.
        std::vector<const Tok*> nums;
        std::vector<char> opBefore{0};  // the colour of the operator before each number
        for (const Tok& k : row) {
            if (k.type == Tok::Num) nums.push_back(&k);
            if (k.type == Tok::Op) opBefore.push_back(k.colour);
        }
        std::size_t last = nums.size() - 1, from = last;
        const char c = nums[last]->colour;
        if ((c == 'B' || c == 'R') && opBefore[last] == c) {
            while (from > 0 && opBefore[from] == c) --from;
            // a red chain works its first pair only: a later number is copied
            if (c == 'R' && last != from + 1) from = last;
        }
        if (static_cast<int>(from) + 1 > kStepRowCells[step]) return false;
        const auto next = nextRows(row, false);
        if (next.empty()) return false;
        auto parsed = parse(next[0]);
        if (!parsed) return false;
        row = *parsed;
        if (step + 1 > static_cast<int>(std::size(kStepRowCells))) return false;
        int left = 0;
        for (const Tok& k : row) left += k.type == Tok::Num;
        if (left > kStepRowCells[step]) return false;
    }
}

// The power tutor's steps (or the signed grid's, by `rule`), each marked by
// the pupil's own marker and worked by its own arithmetic, up to the result:
// whether every number a step row shows fits a cell, and every row fits the
// cells' brackets. Its order meets values the line's own evaluation does
// not: a power of a power, [(8)^0]^8, is worked as (8^8)^0 and shows 8^8.
// Each way of writing a step (a lone number's bracket kept or not) may be
// the one the tutor takes, and the rows after it may be marked otherwise
// (`3*1+[(8)^0]^8` works 8^0 first, `3*[1]+[(8)^0]^8` shows 8^8), so every
// way is followed: true when each fits, false when none does, nothing when
// the ways disagree, are too many to follow or never come to a result.
// A cell holds one bracket of each kind in front of its number and one after
// it: a row whose number would need two of a kind, "(-6))" or "((-2)", is
// one no step row shows. Only a number's own bracket inside a group of its
// kind meets it.
bool showable(const Toks& row) {
    for (std::size_t i = 0; i + 1 < row.size(); ++i)
        if (row[i].type == row[i + 1].type && (row[i].type == Tok::Open || row[i].type == Tok::Close) &&
            row[i].ch == row[i + 1].ch)
            return false;
    return true;
}

// A bracket opened while one of its kind is open: (3+(-8)-36), [2+[3]*4].
bool ownInItsKind(const Toks& t) {
    int open[3] = {};  // by rank
    for (const Tok& k : t) {
        if (k.type == Tok::Open && open[rank(k.ch)]++ > 0) return true;
        if (k.type == Tok::Close) --open[rank(k.ch)];
    }
    return false;
}

std::optional<bool> stepsShown(const Toks& line, const TaskShape& shape, Rule rule) {
    auto inCell = [&](const mpq_class& v) { return v >= shape.cellMin && v <= shape.cellMax; };
    std::set<std::string> rows{write(line)};
    bool fits = false, outside = false, unshown = false;
    // every step takes an operation or a bracket away: far fewer than this
    for (int step = 0; step < 64 && !rows.empty(); ++step) {
        std::set<std::string> next;
        for (const std::string& text : rows) {
            const auto row = parse(text);
            if (!row) return std::nullopt;
            // a way no row shows is none the tutor takes ((-3-5), never ((-3)-5))
            if (!showable(*row)) {
                unshown = true;
                continue;
            }
            bool shown = true;
            for (const Tok& k : *row) shown = shown && (k.type != Tok::Num || inCell(k.value));
            if (!shown) {
                outside = true;
                continue;
            }
            if (row->size() == 1) {
                fits = true;
                continue;
            }
            // a way the pupil's marker cannot read or finds nothing marked
            // in is none the tutor lays: the pupil's own work would stop there
            const auto marked = markOwn(seenOf(*row), rule);
            if (!marked) continue;
            for (std::string& w : nextRows(marked->toks, true)) next.insert(std::move(w));
            if (next.size() > 256) return std::nullopt;
        }
        rows = std::move(next);
    }
    if (!rows.empty() || (fits && outside)) return std::nullopt;
    if (!fits && !outside && !unshown) return std::nullopt;
    return fits;
}

// The fraction tutor's steps as the pupil types them, each value it types
// checked against a box. A fraction is worked as written (9999999/9 is no
// 1111111 to multiply), a result reduced once computed.
struct FractionWalk {
    struct Raw {
        mpz_class n, d;
        mpq_class value() const {
            mpq_class q(n, d);
            q.canonicalize();
            return q;
        }
    };
    const Toks& t;
    std::size_t i = 0;
    bool failed = false, tooWide = false;

    static bool box(const mpz_class& v) { return v >= -999999 && v <= 9999999; }
    void typed(const mpz_class& n, const mpz_class& d) {
        if (!box(n) || !box(d)) tooWide = true;
    }
    static Raw reduced(const Raw& r) {
        const mpq_class q = r.value();
        return {q.get_num(), q.get_den()};
    }
    bool atOp(char a, char b) const { return i < t.size() && t[i].type == Tok::Op && (t[i].ch == a || t[i].ch == b); }
    Raw fail() {
        failed = true;
        return {0, 1};
    }
    Raw raised(const Raw& r, int e) {
        if (e < 0) return r;
        if (e == 0 && r.n == 0) return fail();
        Raw p{1, 1};
        for (int k = 0; k < e; ++k) p = {p.n * r.n, p.d * r.d};
        typed(p.n, p.d);
        return p;
    }
    Raw primary() {
        if (i >= t.size()) return fail();
        const Tok& k = t[i++];
        if (k.type == Tok::Num) {
            typed(k.num, k.den);
            return raised({k.num, k.den}, k.exp);
        }
        if (k.type != Tok::Open) return fail();
        const Raw v = sum();
        if (failed || i >= t.size() || t[i].type != Tok::Close) return fail();
        return raised(v, t[i++].exp);
    }
    // A step may work several pairs of a chain at once, so every pair of
    // neighbouring parts it can meet is typed: a part is one factor, factors
    // with a "*" before and between them, or the chain's beginning (a ":"
    // divides all that stands before it by the one factor after it).
    Raw product() {
        std::vector<Raw> factors{primary()};
        std::vector<char> ops{'*'};
        while (!failed && atOp('*', ':')) {
            const char op = t[i++].ch;
            const Raw r = primary();
            if (failed) break;
            if (op == ':' && r.n == 0) return fail();
            factors.push_back(r);
            ops.push_back(op);
        }
        if (failed) return {0, 1};
        const std::size_t n = factors.size();
        auto part = [&](std::size_t a, std::size_t b) {
            if (a == 0 || a == b) return true;
            for (std::size_t k = a; k <= b; ++k)
                if (ops[k] == ':') return false;
            return true;
        };
        std::vector<std::vector<Raw>> v(n, std::vector<Raw>(n, Raw{0, 1}));
        for (std::size_t k = 0; k < n; ++k) v[k][k] = factors[k];
        for (std::size_t len = 2; len <= n; ++len)
            for (std::size_t a = 0; a + len <= n; ++a) {
                const std::size_t b = a + len - 1;
                if (!part(a, b)) continue;
                for (std::size_t m = a; m < b; ++m) {
                    if (!part(a, m) || !part(m + 1, b)) continue;
                    Raw r = v[m + 1][b];
                    if (ops[m + 1] == ':') r = r.n < 0 ? Raw{-r.d, -r.n} : Raw{r.d, r.n};
                    // the product as it comes, then in lowest terms
                    typed(v[a][m].n * r.n, v[a][m].d * r.d);
                    v[a][b] = reduced({v[a][m].n * r.n, v[a][m].d * r.d});
                    typed(v[a][b].n, v[a][b].d);
                }
            }
        return v[0][n - 1];
    }
    Raw sum() {
        std::vector<Raw> terms{product()};
        std::vector<char> ops;
        while (!failed && atOp('+', '-')) {
            ops.push_back(t[i++].ch);
            terms.push_back(product());
        }
        if (failed || terms.size() == 1) return terms[0];
        // over the least common denominator, each numerator, then their sum
        mpz_class common = 1;
        for (const Raw& r : terms) mpz_lcm(common.get_mpz_t(), common.get_mpz_t(), r.d.get_mpz_t());
        if (common != 1 && !box(common)) tooWide = true;
        mpz_class total = 0;
        for (std::size_t j = 0; j < terms.size(); ++j) {
            const mpz_class n = terms[j].n * (common / terms[j].d);
            if (common != 1 && !box(n)) tooWide = true;
            total = j == 0 || ops[j - 1] == '+' ? mpz_class(total + n) : mpz_class(total - n);
        }
        if (!box(total)) tooWide = true;
        const Raw v = reduced({total, common});
        typed(v.n, v.d);
        return v;
    }
};

}  // namespace

Unfit fractionUnfit(const std::string& written) {
    const auto read = writtenWithTaskCharacters(written, true, true);
    if (!read) return Unfit::Incoherent;
    const std::string& line = *read;
    const auto toks = parse(line);
    if (toks) {
        int terms = 0;
        for (const Tok& k : *toks) terms += k.type == Tok::Num;
        if (terms > 12) return Unfit::TooLong;
    }
    const std::size_t eq = line.find('=');
    if (line.substr(0, eq).find('/') == std::string::npos) return Unfit::NoFraction;
    if (!toks || !bracketsInOrder(*toks)) return Unfit::Incoherent;
    FractionWalk w{*toks};
    w.sum();
    if (w.failed || w.i != toks->size() || w.tooWide) return Unfit::Incoherent;
    return Unfit::None;
}

void markAsTheIntegerTutor(Toks& t) {
    const auto m = markOwn(seenOf(t), Rule::Integer);
    if (!m || m->toks.size() != t.size()) return;
    for (std::size_t i = 0; i < t.size(); ++i) t[i].colour = m->toks[i].colour;
}

Unfit ownUnfit(const std::string& written, const TaskShape& shape) {
    const auto read = writtenWithTaskCharacters(written, shape.powers, false);
    if (!read) return Unfit::Incoherent;
    const std::string& line = *read;
    if (noFirstNumber(line, shape.signs)) return Unfit::NoNumber;
    const auto toks = parse(line);
    if (!toks) return Unfit::Incoherent;
    int numbers = 0, ops = 0;  // a power is an operation too
    for (const Tok& k : *toks) {
        numbers += k.type == Tok::Num;
        ops += k.type == Tok::Op || k.exp >= 0;
        if (k.type == Tok::Num && k.value < 0 && !shape.signs) return Unfit::NoNumber;
        if (k.exp >= 0 && !shape.powers) return Unfit::Incoherent;
    }
    if (numbers > shape.cells) return Unfit::TooLong;
    if (!endsWithEquals(line) || !bracketsInOrder(*toks, shape.signs, shape.powers) || ops == 0)
        return Unfit::Incoherent;
    Walk w{*toks, 0, false, false, {}, {}};
    w.sum();
    // a quotient that is not whole, met at once or once steps are worked:
    // the pupil would have no whole number to type
    if (w.failed || w.i != toks->size() || w.uneven) return Unfit::Incoherent;
    auto inCell = [&](const mpq_class& v) { return v >= shape.cellMin && v <= shape.cellMax; };
    for (const mpq_class& v : w.sure)
        if (!inCell(v)) return Unfit::Incoherent;
    // The signed grid's steps are followed where a number's own bracket
    // stands in a group of its kind: a later step may need two brackets of
    // a kind round one number, (5-(-3)*2) giving (5-(-6)), [2*3+[-4]] giving
    // [6+[-4]].
    if (shape.powers || (shape.signs && ownInItsKind(*toks))) {
        const auto fit = stepsShown(*toks, shape, shape.powers ? Rule::Powers : Rule::Signed);
        if (!fit) return Unfit::Unknown;
        if (!*fit) return Unfit::Incoherent;
    }
    if (shape.stepRows) return stepsFit(*toks, shape) ? Unfit::None : Unfit::Incoherent;
    std::vector<mpq_class> maybe;
    for (const auto& c : w.chains)
        if (c.size() > 2 && !chainValues(c, maybe)) return Unfit::Unknown;
    // an order of a chain's pairs that meets a value no cell shows, or a
    // quotient that is not whole, where the pupil's own order meets none
    for (const mpq_class& v : maybe)
        if (!inCell(v) || !whole(v)) return Unfit::Unknown;
    return Unfit::None;
}

}  // namespace soak
