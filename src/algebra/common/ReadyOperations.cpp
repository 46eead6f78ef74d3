#include "algebra/common/ReadyOperations.h"

#include <vector>

namespace nb::alg {

namespace {

// Reads a row's expression string as the step guard's reader does (a sign
// only in front of digits, "^" and one digit, "n^e/d" a fraction raised) and
// marks the operations that are ready.
class ReadyReader {
public:
    explicit ReadyReader(std::string_view s) : s_(s) {
        out_.text = std::string(s);
        out_.marked.assign(s.size(), false);
    }

    MarkedExpression run() {
        sum();
        if (!ok_ || at() != '=' || i_ + 1 != s_.size()) out_.marked.assign(s_.size(), false);
        return std::move(out_);
    }

private:
    // An operand as a chain sees it: where it stands, and whether it is a
    // number (a lone number, maybe in brackets of its own, with no power on it).
    struct Operand {
        std::size_t from = 0, to = 0;
        bool number = false;
        bool raisedNumber = false;  // a number raised, maybe more than once ((8)^0, [(8)^0]^2)
    };

    std::string_view s_;
    std::size_t i_ = 0;
    bool ok_ = true;
    MarkedExpression out_;

    char at() const { return i_ < s_.size() ? s_[i_] : '\0'; }
    static bool digit(char c) { return c >= '0' && c <= '9'; }
    static bool opener(char c) { return c == '(' || c == '[' || c == '{'; }
    static char closerOf(char c) { return c == '(' ? ')' : c == '[' ? ']' : '}'; }

    void mark(std::size_t from, std::size_t to) {
        for (std::size_t j = from; j < to && j < out_.marked.size(); ++j) out_.marked[j] = true;
    }

    // The ready runs of a chain: numbers one after the other, from the chain's
    // start or after `free` (the operator whose right side may be worked first).
    void markRuns(const std::vector<Operand>& operands, const std::vector<char>& ops, char free) {
        std::size_t i = 0;
        while (i < operands.size()) {
            if (!operands[i].number) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j + 1 < operands.size() && operands[j + 1].number) ++j;
            std::size_t start = i;
            if (start > 0 && ops[start - 1] != free) ++start;
            if (j > start) mark(operands[start].from, operands[j].to);
            i = j + 1;
        }
    }

    Operand sum() {
        std::vector<Operand> terms{product()};
        std::vector<char> ops;
        while (ok_ && (at() == '+' || at() == '-')) {
            ops.push_back(s_[i_++]);
            terms.push_back(product());
        }
        if (!ok_) return {};
        markRuns(terms, ops, '+');
        return terms.size() == 1 ? terms.front() : Operand{terms.front().from, terms.back().to, false, false};
    }

    Operand product() {
        std::vector<Operand> factors{factor()};
        std::vector<char> ops;
        while (ok_ && (at() == '*' || at() == ':')) {
            ops.push_back(s_[i_++]);
            factors.push_back(factor());
        }
        if (!ok_) return {};
        markRuns(factors, ops, '*');
        return factors.size() == 1 ? factors.front() : Operand{factors.front().from, factors.back().to, false, false};
    }

    // "^" and a digit after a base: a ready power when the base is a number.
    bool exponent() {
        if (at() != '^') return false;
        ++i_;
        if (!digit(at())) {
            ok_ = false;
            return false;
        }
        ++i_;
        return true;
    }

    Operand factor() {
        Operand f{i_, i_, false};
        if ((at() == '-' || at() == '+') && i_ + 1 < s_.size() && digit(s_[i_ + 1])) ++i_;
        if (opener(at())) {
            const char open = s_[i_++];
            const Operand inner = sum();
            if (!ok_ || at() != closerOf(open)) {
                ok_ = false;
                return f;
            }
            ++i_;
            const bool raised = exponent();
            f.to = i_;
            // A power of a number is ready, and so is a power of such a
            // power as a whole: its exponents may be taken in either order
            // ([(8)^0]^2 steps to (8^2)^0 or to [1]^2).
            if (raised && (inner.number || inner.raisedNumber)) {
                mark(f.from, f.to);
                f.raisedNumber = true;
            }
            f.number = inner.number && !raised;
            return f;
        }
        const std::size_t digits = i_;
        while (digit(at())) ++i_;
        if (i_ == digits) {
            ok_ = false;
            return f;
        }
        const bool raised = exponent();
        if (at() == '/') {
            ++i_;
            const std::size_t den = i_;
            while (digit(at())) ++i_;
            if (i_ == den) {
                ok_ = false;
                return f;
            }
        }
        f.to = i_;
        if (raised) mark(f.from, f.to);
        f.number = !raised;
        f.raisedNumber = raised;
        return f;
    }
};

}  // namespace

MarkedExpression readyOperations(std::string_view row) { return ReadyReader(row).run(); }

}  // namespace nb::alg
