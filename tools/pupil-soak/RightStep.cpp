#include "RightStep.h"

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace soak {
namespace {

// A row as a tree: a number, a power of a part, or a chain of parts joined by
// "+" and "-" (a sum) or by "*" and ":" (a product), each part with the
// operator in front of it (the first one's "+" or "*").
struct Node {
    enum Kind { Number, Power, Chain } kind = Number;
    mpq_class value;  // Number
    int exponent = -1;  // Power
    bool sum = false;  // Chain
    std::vector<char> ops;
    std::vector<Node> parts;  // Power: its base alone
};

struct Reader {
    const Toks& t;
    std::size_t i = 0;

    bool atOp(bool sum) const {
        if (i >= t.size() || t[i].type != Tok::Op) return false;
        const char c = t[i].ch;
        return sum ? c == '+' || c == '-' : c == '*' || c == ':';
    }
    static Node raised(Node base, int e) {
        if (e < 0) return base;
        Node p;
        p.kind = Node::Power;
        p.exponent = e;
        p.parts.push_back(std::move(base));
        return p;
    }
    std::optional<Node> primary() {
        if (i >= t.size()) return std::nullopt;
        const Tok& k = t[i++];
        if (k.type == Tok::Num) {
            Node n;
            n.value = k.value;
            return raised(std::move(n), k.exp);
        }
        if (k.type != Tok::Open) return std::nullopt;
        auto inner = chain(true);
        if (!inner || i >= t.size() || t[i].type != Tok::Close) return std::nullopt;
        return raised(std::move(*inner), t[i++].exp);
    }
    std::optional<Node> chain(bool sum) {
        auto first = sum ? chain(false) : primary();
        if (!first) return std::nullopt;
        if (!atOp(sum)) return first;
        Node c;
        c.kind = Node::Chain;
        c.sum = sum;
        c.ops.push_back(sum ? '+' : '*');
        c.parts.push_back(std::move(*first));
        while (atOp(sum)) {
            c.ops.push_back(t[i++].ch);
            auto next = sum ? chain(false) : primary();
            if (!next) return std::nullopt;
            c.parts.push_back(std::move(*next));
        }
        return c;
    }
};

std::optional<mpq_class> apply(const mpq_class& a, char op, const mpq_class& b) {
    switch (op) {
        case '+': return a + b;
        case '-': return a - b;
        case '*': return a * b;
        default: break;
    }
    if (b == 0) return std::nullopt;
    return a / b;
}

std::optional<mpq_class> valueOf(const Node& n) {
    switch (n.kind) {
        case Node::Number: return n.value;
        case Node::Power: {
            auto b = valueOf(n.parts[0]);
            if (!b) return std::nullopt;
            return power(*b, n.exponent);
        }
        case Node::Chain: break;
    }
    auto v = valueOf(n.parts[0]);
    for (std::size_t k = 1; v && k < n.parts.size(); ++k) {
        auto w = valueOf(n.parts[k]);
        v = w ? apply(*v, n.ops[k], *w) : std::nullopt;
    }
    return v;
}

bool reduces(const Node& a, const Node& b, bool swapped);

// A number, or a number raised to 1, which leaves it as it is.
bool isNumber(const Node& n) {
    return n.kind == Node::Number || (n.kind == Node::Power && n.exponent == 1 && isNumber(n.parts[0]));
}
bool workedWhole(const Node& n);
// Whether part k of chain `c` stands in it as a number of a run: a number,
// or a group of the chain's own kind, which groups nothing the chain does
// not, worked whole: in a sum anywhere, after a "+" (8+(7+6)-9 to 21-9) or a
// "-", the whole group subtracted (5-{1+1}+1 to 4); in a product at its
// start or after a "*".
bool runOperand(const Node& c, std::size_t k) {
    const Node& part = c.parts[k];
    if (isNumber(part)) return true;
    const bool free = c.sum || k == 0 || c.ops[k] == '*';
    return free && part.kind == Node::Chain && part.sum == c.sum && workedWhole(part);
}
// Whether a part may become one number in one step: a number; a power of a
// number, or of a power of one, its exponents at once; a chain of numbers
// worked whole. A part whose operands are not numbers yet may not: (2+3)*4
// steps to 5*4 first, 2+3*4 to 2+12, (1+(2+3)*1) to (1+5*1).
bool workedWhole(const Node& n) {
    switch (n.kind) {
        case Node::Number: return true;
        case Node::Power: {
            const Node& base = n.parts[0];
            return base.kind == Node::Number || (base.kind == Node::Power && workedWhole(base));
        }
        case Node::Chain: break;
    }
    for (std::size_t k = 0; k < n.parts.size(); ++k)
        if (!runOperand(n, k)) return false;
    return true;
}

// The parts of chain `b` from `j` up to `end` stand for the parts of chain
// `a` from `i` on: each part as itself, some of its operations worked, or a
// run of neighbours worked into one number.
struct Runs {
    const Node& a;
    const Node& b;
    std::size_t end;
    std::map<std::pair<std::size_t, std::size_t>, bool> known;

    bool from(std::size_t i, std::size_t j) {
        if (i == a.parts.size() || j == end) return i == a.parts.size() && j == end;
        const auto key = std::make_pair(i, j);
        if (auto it = known.find(key); it != known.end()) return it->second;
        bool ok = false;
        const Node& part = b.parts[j];
        const char opA = a.ops[i], opB = b.ops[j];
        // the part as itself, or a division turned into the product by the inverse
        if (opA == opB) {
            ok = reduces(a.parts[i], part, false) && from(i + 1, j + 1);
        } else if (opA == ':' && opB == '*' && part.kind == Node::Number) {
            const auto v = valueOf(a.parts[i]);
            ok = v && *v != 0 && part.value == 1 / *v && from(i + 1, j + 1);
        }
        // a run of numbers worked at once: the chain's beginning, or after a
        // "+" or a "*", which the run's value keeps in front of it
        if (!ok && opA == opB && part.kind == Node::Number && (i == 0 || opA == '+' || opA == '*') && runOperand(a, i)) {
            auto v = valueOf(a.parts[i]);
            for (std::size_t last = i + 1; !ok && v && last < a.parts.size() && runOperand(a, last); ++last) {
                const auto w = valueOf(a.parts[last]);
                v = w ? apply(*v, a.ops[last], *w) : std::nullopt;
                ok = v && *v == part.value && from(last + 1, j + 1);
            }
        }
        // a group of the chain's own kind whose brackets went with the step:
        // its parts stand in the chain ((a:b)*c is a:b*c, x+(a-b) is x+a-b),
        // worked among themselves only: a group is worked before what stands
        // round it takes part of it ({2+3+4}+1 steps to 9+1, never to 2+8)
        const Node& inner = a.parts[i];
        if (!ok && inner.kind == Node::Chain && inner.sum == a.sum && (i == 0 || opA == '+' || opA == '*')) {
            Node group = inner;
            group.ops[0] = opA;
            for (std::size_t to = j + 1; !ok && to <= end; ++to)
                ok = Runs{group, b, to, {}}.from(0, j) && from(i + 1, to);
        }
        return known[key] = ok;
    }
};

// Whether `b` is `a` with some of its operations worked (`swapped`: a power
// of a power whose two exponents were swapped already).
bool reduces(const Node& a, const Node& b, bool swapped = false) {
    if (b.kind == Node::Number) {
        const auto v = workedWhole(a) ? valueOf(a) : std::nullopt;
        return v && *v == b.value;
    }
    if (a.kind != b.kind) return false;
    if (a.kind == Node::Power) {
        if (a.exponent == b.exponent && reduces(a.parts[0], b.parts[0])) return true;
        // a power of a power, its outer exponent worked first: {(9)^2}^0 to (1)^2
        const Node& inner = a.parts[0];
        if (swapped || inner.kind != Node::Power) return false;
        Node first;
        first.kind = Node::Power;
        first.exponent = a.exponent;
        first.parts = {inner.parts[0]};
        Node outer;
        outer.kind = Node::Power;
        outer.exponent = inner.exponent;
        outer.parts = {first};
        return reduces(outer, b, true);
    }
    if (a.sum != b.sum) return false;
    return Runs{a, b, b.parts.size(), {}}.from(0, 0);
}

}  // namespace

bool rightStep(const Toks& from, const Toks& to) {
    Reader ra{from}, rb{to};
    const auto a = ra.chain(true), b = rb.chain(true);
    if (!a || !b || ra.i != from.size() || rb.i != to.size()) return false;
    return reduces(*a, *b);
}

}  // namespace soak
