#include "algebra/common/ReadyOperations.h"

#include <memory>
#include <vector>

namespace nb::alg {

namespace {

struct Sum;

// A factor as the step guard's reader reads it: a number (its sign, digits,
// exponent and denominator as written: "n^e/d" is the fraction raised), or a
// group in brackets with its exponent.
struct Factor {
    std::string number;  // a number's text; empty for a group
    char open = 0;       // a group's opening bracket
    std::unique_ptr<Sum> inner;
    int exponent = -1;   // the group's, or the number's
};
struct Product {
    std::vector<Factor> factors;
    std::vector<char> ops;  // between them: "*" or ":"
};
struct Sum {
    std::vector<Product> terms;
    std::vector<char> ops;  // between them: "+" or "-"
};

char closerOf(char c) { return c == '(' ? ')' : c == '[' ? ']' : '}'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

class Reader {
public:
    explicit Reader(std::string_view s) : s_(s) {}

    std::unique_ptr<Sum> row() {
        auto sum = std::make_unique<Sum>(readSum());
        if (!ok_ || at() != '=' || i_ + 1 != s_.size()) return nullptr;
        return sum;
    }

private:
    std::string_view s_;
    std::size_t i_ = 0;
    bool ok_ = true;

    char at() const { return i_ < s_.size() ? s_[i_] : '\0'; }

    Sum readSum() {
        Sum sum;
        sum.terms.push_back(readProduct());
        while (ok_ && (at() == '+' || at() == '-')) {
            sum.ops.push_back(s_[i_++]);
            sum.terms.push_back(readProduct());
        }
        return sum;
    }
    Product readProduct() {
        Product p;
        p.factors.push_back(readFactor());
        while (ok_ && (at() == '*' || at() == ':')) {
            p.ops.push_back(s_[i_++]);
            p.factors.push_back(readFactor());
        }
        return p;
    }
    int readExponent() {
        if (at() != '^') return -1;
        ++i_;
        if (!digit(at())) {
            ok_ = false;
            return -1;
        }
        return s_[i_++] - '0';
    }
    Factor readFactor() {
        Factor f;
        const std::size_t from = i_;
        if ((at() == '-' || at() == '+') && i_ + 1 < s_.size() && digit(s_[i_ + 1])) ++i_;
        if (from == i_ && (at() == '(' || at() == '[' || at() == '{')) {
            f.open = s_[i_++];
            f.inner = std::make_unique<Sum>(readSum());
            if (!ok_ || at() != closerOf(f.open)) {
                ok_ = false;
                return f;
            }
            ++i_;
            f.exponent = readExponent();
            return f;
        }
        const std::size_t digits = i_;
        while (digit(at())) ++i_;
        if (i_ == digits) {
            ok_ = false;
            return f;
        }
        f.exponent = readExponent();
        if (at() == '/') {
            ++i_;
            const std::size_t den = i_;
            while (digit(at())) ++i_;
            if (i_ == den) ok_ = false;
        }
        f.number = std::string(s_.substr(from, i_ - from));
        return f;
    }
};

// ---- what a factor is to the chain it stands in

const Factor* lone(const Sum& s) {
    return s.terms.size() == 1 && s.terms[0].factors.size() == 1 ? &s.terms[0].factors[0] : nullptr;
}
// A number, maybe alone in brackets of its own, with no power on it (but 1,
// which leaves it as it is).
bool isNumber(const Factor& f) {
    if (f.exponent > 1 || f.exponent == 0) return false;
    if (!f.number.empty()) return true;
    const Factor* in = lone(*f.inner);
    return in && isNumber(*in);
}
// A number raised, maybe more than once ((8)^0, [(8)^0]^2).
bool isRaisedNumber(const Factor& f) {
    if (f.exponent < 0) return false;
    if (!f.number.empty()) return true;
    const Factor* in = lone(*f.inner);
    return in && (isNumber(*in) || isRaisedNumber(*in));
}

// ---- brackets that group nothing a chain does not group already go: a
// group of sums in a sum after a "+" or at its start (8+(7+6)-9 is
// 8+7+6-9), a group of products in a product after a "*" or at its start
// ((2*3)*4 is 2*3*4), a group of one product in a sum (1+(2*3) is 1+2*3);
// so the step that works such a group with the chain round it is a step.

void flatten(Sum& s);

void flatten(Product& p) {
    for (Factor& f : p.factors)
        if (f.inner) flatten(*f.inner);
    std::vector<Factor> factors;
    std::vector<char> ops;
    for (std::size_t j = 0; j < p.factors.size(); ++j) {
        Factor& f = p.factors[j];
        const bool free = j == 0 || p.ops[j - 1] == '*';
        const bool group = f.inner && f.exponent < 0 && f.inner->terms.size() == 1 &&
                           f.inner->terms[0].factors.size() > 1;
        if (j > 0) ops.push_back(p.ops[j - 1]);
        if (group && free) {
            Product& in = f.inner->terms[0];
            for (std::size_t k = 0; k < in.factors.size(); ++k) {
                if (k > 0) ops.push_back(in.ops[k - 1]);
                factors.push_back(std::move(in.factors[k]));
            }
        } else {
            factors.push_back(std::move(f));
        }
    }
    p.factors = std::move(factors);
    p.ops = std::move(ops);
}

void flatten(Sum& s) {
    for (Product& p : s.terms) flatten(p);
    std::vector<Product> terms;
    std::vector<char> ops;
    for (std::size_t i = 0; i < s.terms.size(); ++i) {
        Product& p = s.terms[i];
        Factor* f = p.factors.size() == 1 ? &p.factors[0] : nullptr;
        const bool group = f && f->inner && f->exponent < 0;
        const bool sums = group && f->inner->terms.size() > 1 && (i == 0 || s.ops[i - 1] == '+');
        const bool product = group && f->inner->terms.size() == 1 && f->inner->terms[0].factors.size() > 1;
        if (i > 0) ops.push_back(s.ops[i - 1]);
        if (sums) {
            Sum& in = *f->inner;
            for (std::size_t k = 0; k < in.terms.size(); ++k) {
                if (k > 0) ops.push_back(in.ops[k - 1]);
                terms.push_back(std::move(in.terms[k]));
            }
        } else if (product) {
            terms.push_back(std::move(f->inner->terms[0]));
        } else {
            terms.push_back(std::move(p));
        }
    }
    s.terms = std::move(terms);
    s.ops = std::move(ops);
}

// ---- the row written out again, its ready operations marked

class Writer {
public:
    MarkedExpression out;

    void sum(const Sum& s, bool ready) {
        const std::vector<bool> marks = runs(s.terms, s.ops, '+', [](const Product& p) {
            return p.factors.size() == 1 && isNumber(p.factors[0]);
        });
        for (std::size_t i = 0; i < s.terms.size(); ++i) {
            if (i > 0) put(std::string(1, s.ops[i - 1]), ready || (marks[i] && marks[i - 1]));
            product(s.terms[i], ready || marks[i]);
        }
    }

private:
    // Which operands of a chain a ready run covers: numbers one after the
    // other, from the chain's start or after `free`, two at least.
    template <class Operand, class IsNumber>
    static std::vector<bool> runs(const std::vector<Operand>& operands, const std::vector<char>& ops, char free,
                                  IsNumber isNum) {
        std::vector<bool> marked(operands.size(), false);
        std::size_t i = 0;
        while (i < operands.size()) {
            if (!isNum(operands[i])) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j + 1 < operands.size() && isNum(operands[j + 1])) ++j;
            std::size_t start = i;
            if (start > 0 && ops[start - 1] != free) ++start;
            if (j > start)
                for (std::size_t k = start; k <= j; ++k) marked[k] = true;
            i = j + 1;
        }
        return marked;
    }
    void product(const Product& p, bool ready) {
        const std::vector<bool> marks = runs(p.factors, p.ops, '*', [](const Factor& f) { return isNumber(f); });
        for (std::size_t j = 0; j < p.factors.size(); ++j) {
            if (j > 0) put(std::string(1, p.ops[j - 1]), ready || (marks[j] && marks[j - 1]));
            factor(p.factors[j], ready || marks[j]);
        }
    }

    void factor(const Factor& f, bool ready) {
        // A power of a number is ready, and so is a power of such a power as
        // a whole: its exponents may be taken in either order.
        const bool raised = ready || isRaisedNumber(f);
        if (!f.number.empty()) {
            put(f.number, raised);
            return;
        }
        put(std::string(1, f.open), raised);
        sum(*f.inner, raised);
        put(std::string(1, closerOf(f.open)), raised);
        if (f.exponent >= 0) put("^" + std::to_string(f.exponent), raised);
    }

    void put(const std::string& t, bool marked) {
        out.text += t;
        out.marked.insert(out.marked.end(), t.size(), marked);
    }
};

}  // namespace

MarkedExpression readyOperations(std::string_view row) {
    auto sum = Reader(row).row();
    if (!sum) return {std::string(row), std::vector<bool>(row.size(), false)};
    flatten(*sum);
    Writer w;
    w.sum(*sum, false);
    w.out.text += '=';
    w.out.marked.push_back(false);
    return std::move(w.out);
}

std::string withoutRedundantGroups(std::string_view row) { return readyOperations(row).text; }

}  // namespace nb::alg
