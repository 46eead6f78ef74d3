#include "algebra/common/ReadyOperations.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <utility>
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
    std::size_t from = 0, to = 0;  // where it stands in the row, brackets and exponent included
};
struct Product {
    std::vector<Factor> factors;
    std::vector<char> ops;  // between them: "*" or ":"
    std::size_t from = 0, to = 0;
};
struct Sum {
    std::vector<Product> terms;
    std::vector<char> ops;  // between them: "+" or "-"
    std::size_t from = 0, to = 0;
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
        sum.from = i_;
        sum.terms.push_back(readProduct());
        while (ok_ && (at() == '+' || at() == '-')) {
            sum.ops.push_back(s_[i_++]);
            sum.terms.push_back(readProduct());
        }
        sum.to = i_;
        return sum;
    }
    Product readProduct() {
        Product p;
        p.from = i_;
        p.factors.push_back(readFactor());
        while (ok_ && (at() == '*' || at() == ':')) {
            p.ops.push_back(s_[i_++]);
            p.factors.push_back(readFactor());
        }
        p.to = i_;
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
        Factor f = readBareFactor();
        f.to = i_;
        return f;
    }
    Factor readBareFactor() {
        Factor f;
        const std::size_t from = i_;
        f.from = from;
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
// A part a run of "+" and "-" may take whole: a number, or a group that
// holds nothing but such a run (its brackets only say what a "-" in front
// of it subtracts, 12-{10-0}+3 being 12-10+0+3: a step that sums the group
// with the run round it, to 5, is a step of the row).
bool isRunOperand(const Product& p) {
    if (p.factors.size() != 1) return false;
    const Factor& f = p.factors[0];
    if (isNumber(f)) return true;
    if (!f.inner || f.exponent >= 0 || f.inner->terms.size() < 2) return false;
    return std::all_of(f.inner->terms.begin(), f.inner->terms.end(), isRunOperand);
}
// A number raised, maybe more than once ((8)^0, [(8)^0]^2); a bracket
// without an exponent between two powers groups nothing ({[(3)^2]}^2 is
// ((3)^2)^2, whichever exponent a tutor has worked first).
bool isRaisedNumber(const Factor& f) {
    if (f.exponent < 0) return false;
    if (!f.number.empty()) return true;
    const Factor* in = lone(*f.inner);
    while (in && in->inner && in->exponent < 0) in = lone(*in->inner);
    return in && (isNumber(*in) || isRaisedNumber(*in));
}

// ---- brackets that group nothing a chain does not group already go: a
// group of sums in a sum after a "+" or at its start (8+(7+6)-9 is
// 8+7+6-9), a group of products in a product after a "*" or at its start
// ((2*3)*4 is 2*3*4), a group of one product in a sum (1+(2*3) is 1+2*3);
// so the step that works such a group with the chain round it is a step.

void flatten(Sum& s);

// A number without sign alone in brackets of its own holds no operation in
// them, however many there are and whichever of them a tutor's row keeps:
// [(2)], {[2]} and (2) are all 2 (a number with its sign keeps them: [(-2)]).
void ownBracketsGone(Factor& f) {
    const Factor* in = &f;
    while (in->inner && in->exponent < 0 && lone(*in->inner)) in = lone(*in->inner);
    if (in == &f || in->inner || in->exponent >= 0 || in->number.empty() || !digit(in->number[0])) return;
    Factor number;
    number.number = in->number;
    f = std::move(number);
}

void flatten(Product& p) {
    for (Factor& f : p.factors) {
        ownBracketsGone(f);
        if (f.inner) flatten(*f.inner);
    }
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

// A signed number's own brackets first in its chain, nothing in front of it
// but the chain's start, group nothing either: {[-5]*2} is {-5*2}, whether
// a tutor's copy keeps them ({[-5]*...} in the signed grid) or leaves them
// out ([(-9)-7] copied [-9-7]). (After an operator they are the number's:
// 3*[-5] keeps them.)
void leadingSignGone(Sum& s) {
    Factor& f = s.terms[0].factors[0];
    const Factor* in = &f;
    while (in->inner && in->exponent < 0 && lone(*in->inner)) in = lone(*in->inner);
    if (in != &f && !in->inner && in->exponent < 0 && !in->number.empty() && !digit(in->number[0])) {
        Factor number;
        number.number = in->number;
        f = std::move(number);
    }
    for (Product& p : s.terms)
        for (Factor& g : p.factors)
            if (g.inner) leadingSignGone(*g.inner);
}

// ---- the row written out again, its ready operations marked

class Writer {
public:
    MarkedExpression out;

    void sum(const Sum& s, bool ready) {
        const std::vector<bool> marks = runs(s.terms, s.ops, '+', isRunOperand);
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

// ---- the group rule: a row as a tree of parts, each read by its text

// A number, a power of a part (a number's own exponent among them), or a
// chain of parts joined by "+" and "-" (a sum) or by "*" and ":" (a
// product). Brackets only group: a group is the part it holds.
struct Node {
    enum Kind { Number, Power, Chain } kind = Number;
    std::string text;  // as it reads alone: a chain or a group with brackets round it
    int exponent = -1;        // Power
    bool sum = false;         // Chain
    std::vector<char> ops;    // Chain: the operator in front of each part, the first one's "+" or "*"
    std::vector<Node> parts;  // Chain: its parts; Power: its base alone
};

std::string bracketed(const std::string& t) { return "(" + t + ")"; }

Node raised(Node base, int exponent, std::string text) {
    Node p;
    p.kind = Node::Power;
    p.exponent = exponent;
    p.text = std::move(text);
    p.parts.push_back(std::move(base));
    return p;
}

Node nodeOf(const Sum& s, std::string_view row);

Node nodeOf(const Factor& f, std::string_view row) {
    const std::string text(row.substr(f.from, f.to - f.from));
    if (!f.inner) {
        Node n;
        n.text = text;
        if (f.exponent < 0) return n;
        // "n^e" or "n^e/d": the number (or the fraction n/d) raised to e
        const std::size_t caret = n.text.find('^');
        n.text.erase(caret, 2);
        return raised(std::move(n), f.exponent, text);
    }
    Node inner = nodeOf(*f.inner, row);
    if (f.exponent >= 0) return raised(std::move(inner), f.exponent, text);
    inner.text = text;
    return inner;
}

template <class Operand, class Of>
Node chainOf(const std::vector<Operand>& operands, const std::vector<char>& ops, bool sum, std::size_t from,
             std::size_t to, std::string_view row, Of of) {
    if (operands.size() == 1) return of(operands[0]);
    Node c;
    c.kind = Node::Chain;
    c.sum = sum;
    c.text = bracketed(std::string(row.substr(from, to - from)));
    for (std::size_t k = 0; k < operands.size(); ++k) {
        c.ops.push_back(k == 0 ? (sum ? '+' : '*') : ops[k - 1]);
        c.parts.push_back(of(operands[k]));
    }
    return c;
}

Node nodeOf(const Product& p, std::string_view row) {
    return chainOf(p.factors, p.ops, false, p.from, p.to, row, [&](const Factor& f) { return nodeOf(f, row); });
}

Node nodeOf(const Sum& s, std::string_view row) {
    return chainOf(s.terms, s.ops, true, s.from, s.to, row, [&](const Product& p) { return nodeOf(p, row); });
}

class GroupRule {
public:
    explicit GroupRule(const PartValues& v) : v_(v) {}

    // Whether `b` is `a` with some of its operations worked (`swapped`: a
    // power of a power whose two exponents were swapped already).
    bool reduces(const Node& a, const Node& b, bool swapped = false) const {
        if (b.kind == Node::Number) return v_.same(a.text, b.text);
        if (a.kind != b.kind) return false;
        if (a.kind == Node::Power) {
            if (a.exponent == b.exponent && reduces(a.parts[0], b.parts[0])) return true;
            // a power of a power, its outer exponent worked first: [(8)^0]^2 to (8^2)^0
            const Node& inner = a.parts[0];
            if (swapped || inner.kind != Node::Power) return false;
            const Node& base = inner.parts[0];
            Node first = raised(base, a.exponent, bracketed(base.text) + "^" + std::to_string(a.exponent));
            const std::string text = bracketed(first.text) + "^" + std::to_string(inner.exponent);
            return reduces(raised(std::move(first), inner.exponent, text), b, true);
        }
        return a.sum == b.sum && Runs(*this, a, b, b.parts.size()).from(0, 0);
    }

private:
    const PartValues& v_;

    // The parts of chain `a` from `i` on stand for the parts of chain `b`
    // from `j` up to `end`.
    class Runs {
    public:
        Runs(const GroupRule& rule, const Node& a, const Node& b, std::size_t end)
            : rule_(rule), a_(a), b_(b), end_(end) {}

        bool from(std::size_t i, std::size_t j) {
            if (i == a_.parts.size() || j == end_) return i == a_.parts.size() && j == end_;
            const auto key = std::make_pair(i, j);
            if (auto it = known_.find(key); it != known_.end()) return it->second;
            known_[key] = false;
            const Node& part = b_.parts[j];
            const char opA = a_.ops[i], opB = b_.ops[j];
            const bool free = i == 0 || opA == '+' || opA == '*';
            bool ok = false;
            // the part as itself, some of its operations worked, or a division
            // turned into the product by the inverse
            if (opA == opB) ok = rule_.reduces(a_.parts[i], part) && from(i + 1, j + 1);
            else if (opA == ':' && opB == '*' && part.kind == Node::Number)
                ok = rule_.v_.inverse(a_.parts[i].text, part.text) && from(i + 1, j + 1);
            // whole parts worked with their neighbours into one number
            if (!ok && opA == opB && free && part.kind == Node::Number) {
                std::string run = a_.parts[i].text;
                for (std::size_t last = i + 1; !ok && last < a_.parts.size(); ++last) {
                    run += a_.ops[last];
                    run += a_.parts[last].text;
                    ok = rule_.v_.same(run, part.text) && from(last + 1, j + 1);
                }
            }
            // a group of the chain's own kind without its brackets: its parts
            // stand for parts of `b` among themselves, none with a part after it
            const Node& group = a_.parts[i];
            if (!ok && free && group.kind == Node::Chain && group.sum == a_.sum) {
                Node spliced = group;
                spliced.ops[0] = opA;
                for (std::size_t to = j + 1; !ok && to <= end_; ++to)
                    ok = Runs(rule_, spliced, b_, to).from(0, j) && from(i + 1, to);
            }
            return known_[key] = ok;
        }

    private:
        const GroupRule& rule_;
        const Node& a_;
        const Node& b_;
        std::size_t end_;
        std::map<std::pair<std::size_t, std::size_t>, bool> known_;
    };
};

// A row read as its parts; none where it does not read as an expression.
// The loading check reads each row as the row a step leads to and again as
// the row the next step works from: the last rows read are kept.
std::shared_ptr<const Node> rowNode(std::string_view row) {
    struct Read {
        std::string row;
        std::shared_ptr<const Node> node;
    };
    static thread_local std::array<Read, 4> last;
    static thread_local std::size_t next = 0;
    for (const Read& r : last)
        if (r.node && r.row == row) return r.node;
    const auto sum = Reader(row).row();
    if (!sum) return nullptr;
    Read& r = last[next];
    next = (next + 1) % last.size();
    r.row = std::string(row);
    r.node = std::make_shared<const Node>(nodeOf(*sum, row));
    return r.node;
}

}  // namespace

bool groupsWorkedWhole(std::string_view before, std::string_view after, const PartValues& values) {
    const auto a = rowNode(before);
    const auto b = rowNode(after);
    if (!a || !b) return true;
    return GroupRule(values).reduces(*a, *b);
}

namespace {
MarkedExpression readyOperationsOf(std::string_view row) {
    auto sum = Reader(row).row();
    if (!sum) return {std::string(row), std::vector<bool>(row.size(), false)};
    flatten(*sum);
    leadingSignGone(*sum);
    Writer w;
    w.sum(*sum, false);
    w.out.text += '=';
    w.out.marked.push_back(false);
    return std::move(w.out);
}
}  // namespace

MarkedExpression readyOperations(std::string_view row) {
    // The loading check reads each row twice, as the row a step leads to and
    // as the row the next step works from: the last rows read are kept.
    struct Read {
        std::string row;
        MarkedExpression ready;
    };
    static thread_local std::array<Read, 4> last;
    static thread_local std::size_t next = 0;
    for (const Read& r : last)
        if (r.row == row && !r.ready.text.empty()) return r.ready;
    Read& r = last[next];
    next = (next + 1) % last.size();
    r.row = std::string(row);
    r.ready = readyOperationsOf(row);
    return r.ready;
}

std::string withoutRedundantGroups(std::string_view row) { return readyOperations(row).text; }

}  // namespace nb::alg
