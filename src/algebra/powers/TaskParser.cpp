/*
 * Turns a line of text into the cells of a row, then works the row to learn whether it has a
 * usable result. parseExpression fills one cell per operator, with its openers, number, exponents
 * and closers, and judges only the shape of the text. checkWorkable reads the cells back as tokens
 * and hands them to a recursive Evaluator, which gives the reason that stops the calculation, or
 * None. The value itself is not passed out; the two functions share nothing but the row.
 */
#include "algebra/powers/TaskParser.h"

#include <optional>
#include <vector>

#include "algebra/powers/Power.h"

namespace nb::alg::powers {

namespace {

bool isOpener(char c) { return c == '{' || c == '[' || c == '('; }
bool isStop(char c) {
    return c == ')' || c == ']' || c == '}' || c == '+' || c == '-' || c == '*' || c == '/' || c == ':' || c == '=' ||
           c == '^';
}
bool isBlank(char c) { return c == '\n' || c == '\r' || c == '\v' || c == ' ' || c == '\0' || c == '\x1f' || c == '\t'; }
Kind kindOf(char c) { return (c == '{' || c == '}') ? Curly : (c == '[' || c == ']') ? Square : Round; }

}  // namespace

// The row is written into but not cleared first, so labels this text does not fill keep what they
// held. A negative pos counts as 0; one past the end gives EndsEarly with pos set to the text's
// length.
ParseResult parseExpression(std::string_view text, int pos, Row& row) {
    ParseResult r;
    std::size_t i = pos < 0 ? 0 : static_cast<std::size_t>(pos);  // 0-based index of the next character
    const std::size_t n = text.size();
    while (i < n && isBlank(text[i])) ++i;
    for (int k = 1; k <= kWidth; ++k) {
        Cell& c = row.cell(k);
        bool afterOpener = false;
        bool done = false;
        while (!done) {
            if (i >= n) {
                r.pos = static_cast<int>(n);
                r.outcome = ParseOutcome::EndsEarly;
                return r;
            }
            char ch = text[i];
            if (isOpener(ch)) {
                // One label per kind: the order and repeats of openers are not kept, so "([2" and
                // "[(2" fill the same labels.
                c.open[kindOf(ch)].text = std::string(1, ch);
                afterOpener = true;
                ++i;
                continue;
            }
            std::string sign;
            // A sign belongs to the number only right before a digit, and only behind an opener or
            // at the start of cell 1. So "-3+5=" begins with -3, while in "4*-2=" the "-" ends
            // cell 2 as its operator, with no number, and checkWorkable answers NotANumber.
            if ((ch == '-' || ch == '+') && (afterOpener || (k == 1 && c.number.empty())) && i + 1 < n &&
                text[i + 1] >= '0' && text[i + 1] <= '9') {
                sign = std::string(1, ch);
                ch = text[++i];
            }
            if (ch >= '0' && ch <= '9') {
                if (!c.number.empty()) r.stray = true;
                // Blanks, letters and openers do not stop the number: "12 +" gives the text "12 ",
                // blank included.
                std::size_t j = i;
                while (j < n && !isStop(text[j])) ++j;
                c.number.text = sign + std::string(text.substr(i, j - i));
                i = j;
                if (i < n && text[i] == '^') {
                    if (i + 1 >= n) {
                        r.pos = static_cast<int>(n);
                        return r;
                    }
                    // One character is taken, unchecked here; power() later refuses anything but a
                    // digit. In "2^10=" the exponent is "1", and the "0" counts as a second
                    // number, which replaces the 2 and sets stray.
                    c.exp[ExpNumber].text = std::string(1, text[i + 1]);
                    i += 2;
                }
                // Innermost first, one of each kind: ")]" fills both labels, while in "])" the ")"
                // is left to the main loop, which passes over it as stray.
                for (char closer : {')', ']', '}'}) {
                    if (i >= n || text[i] != closer) continue;
                    const Kind kind = kindOf(closer);
                    c.close[kind].text = std::string(1, closer);
                    ++i;
                    if (i < n && text[i] == '^') {
                        if (i + 1 >= n) {
                            r.pos = static_cast<int>(n);
                            return r;
                        }
                        c.exp[expOf(kind)].text = std::string(1, text[i + 1]);
                        i += 2;
                    }
                }
                afterOpener = false;
                continue;
            }
            if (ch == '+' || ch == '-' || ch == '*' || ch == ':' || ch == '=') {
                c.op.text = std::string(1, ch);
                ++i;
                done = true;
                continue;
            }
            r.stray = true;  // passed over
            ++i;
        }
        // A cell counts once its operator is read; if the text stops inside it, lastCell is not
        // moved on, though what was read stays in the row.
        r.lastCell = k;
        r.pos = static_cast<int>(i);
        if (c.op.holds('=')) {
            r.outcome = ParseOutcome::Complete;
            return r;
        }
    }
    r.outcome = r.pos < static_cast<int>(n) ? ParseOutcome::TooLong : ParseOutcome::EndsEarly;
    return r;
}

namespace {

struct Token {
    enum Type { Number, Open, Close, Op } type;
    Kind kind = Round;
    std::int64_t value = 0;
    char op = 0;
    std::string exponent;  // of the number or of the closer
};

// Thrown from any depth of the recursion and caught in run(), so the methods between can return
// plain values.
struct Failure {
    Unworkable why;
};

class Evaluator {
public:
    explicit Evaluator(std::vector<Token> t) : t_(std::move(t)) {}
    Unworkable run() {
        try {
            sum(std::nullopt);
            // Tokens left over mean a closer without its opener: "2+3)" stops the outer sum at the
            // ")".
            if (i_ != t_.size()) return Unworkable::Brackets;
        } catch (const Failure& f) {
            return f.why;
        }
        return Unworkable::None;
    }

private:
    static std::int64_t need(std::optional<std::int64_t> v, Unworkable why) {
        if (!v) throw Failure{why};
        return *v;
    }
    static std::int64_t power(std::int64_t base, const std::string& e) {
        // The base carries its own sign: a number -3 with exponent 2 is worked as (-3)^2.
        if (e.empty()) return base;
        if (e.size() != 1 || e[0] < '0' || e[0] > '9') throw Failure{Unworkable::BadExponent};
        // a power of 0 can only lack a value, never leave the cell (0^0)
        return need(IntPower(base, e[0] - '0'), base == 0 ? Unworkable::NoValue : Unworkable::ResultDoesNotFit);
    }
    bool at(Token::Type type) const { return i_ < t_.size() && t_[i_].type == type; }

    // One operand: a number with its power, or a bracket with its power.
    std::int64_t factor() {
        if (at(Token::Number)) {
            const Token& tk = t_[i_++];
            return power(tk.value, tk.exponent);
        }
        if (at(Token::Open)) {
            const Kind kind = t_[i_++].kind;
            const std::int64_t v = sum(kind);
            if (!at(Token::Close) || t_[i_].kind != kind) throw Failure{Unworkable::Brackets};
            const Token& close = t_[i_++];
            return power(v, close.exponent);
        }
        throw Failure{Unworkable::Brackets};
    }

    // A chain of "*" and ":", worked as the marker colours it: one pair at a
    // time from the left, a later pair at once only between two "*".
    std::int64_t product() {
        // v holds one operand more than ops: ops[j] stands between v[j] and v[j + 1].
        std::vector<std::int64_t> v{factor()};
        std::vector<char> ops;
        while (at(Token::Op) && (t_[i_].op == '*' || t_[i_].op == ':')) {
            ops.push_back(t_[i_++].op);
            v.push_back(factor());
        }
        while (!ops.empty()) {
            std::vector<std::int64_t> nv{};
            std::vector<char> nops;
            bool prevWorked = false;
            std::size_t j = 0;
            nv.push_back(v[0]);
            for (j = 0; j < ops.size(); ++j) {
                // In 2*3*4*5 one round works 2*3 and 4*5, the next 6*20. In 24*1:3*2 the last pair
                // must wait, since it follows a ":": working 3*2 first would give 24:6 instead of
                // 8*2. The first pair is worked in each round, so the loop ends.
                const bool worked = j == 0 || (!prevWorked && ops[j - 1] == '*' && ops[j] == '*');
                if (worked) {
                    const std::int64_t r = ops[j] == '*'
                                               ? need(checkedProduct(nv.back(), v[j + 1]), Unworkable::ResultDoesNotFit)
                                               : quotient(nv.back(), v[j + 1]);
                    nv.back() = r;
                } else {
                    nops.push_back(ops[j]);
                    nv.push_back(v[j + 1]);
                }
                prevWorked = worked;
            }
            v = std::move(nv);
            ops = std::move(nops);
        }
        return v[0];
    }
    static std::int64_t quotient(std::int64_t a, std::int64_t b) {
        // Tested first so that a zero divisor gets its own reason, not ResultDoesNotFit.
        if (b == 0) throw Failure{Unworkable::DivisionByZero};
        return need(checkedQuotient(a, b), Unworkable::ResultDoesNotFit);
    }

    // A run of "+" and "-" up to the closer of `inside` (or the end).
    std::int64_t sum(std::optional<Kind> inside) {
        std::int64_t total = product();
        bool run = false;
        while (at(Token::Op) && (t_[i_].op == '+' || t_[i_].op == '-')) {
            const char op = t_[i_++].op;
            const std::int64_t v = product();
            total = op == '+' ? total + v : total - v;  // operands are in range: no overflow in 64 bits
            run = true;
        }
        // Only the end of a run is checked, so a partial total may leave the range and come back.
        if (run && !fits(total)) throw Failure{Unworkable::ResultDoesNotFit};
        if (inside && !at(Token::Close)) throw Failure{Unworkable::Brackets};
        return total;
    }

    std::vector<Token> t_;
    std::size_t i_ = 0;
};

}  // namespace

Unworkable checkWorkable(const Row& row) {
    std::vector<Token> tokens;
    bool ended = false;
    for (const Cell& c : row.cells) {
        if (ended) break;
        // Openers go outermost first and closers innermost first, so the brackets of a single cell
        // nest properly whatever order they were typed in.
        for (Kind k : {Curly, Square, Round})
            if (c.opens(k)) tokens.push_back({Token::Open, k, 0, 0, {}});
        const std::string& t = c.number.text;
        if (t.empty()) return Unworkable::NotANumber;
        auto v = numberValue(t);
        // The length includes the sign. An overlong text is NumberTooLarge only if digits alone
        // follow the optional sign.
        if (static_cast<int>(t.size()) > kMaxNumberChars) {
            const std::size_t from = (t[0] == '-' || t[0] == '+') ? 1 : 0;
            const bool digits = t.size() > from && t.find_first_not_of("0123456789", from) == std::string::npos;
            return digits ? Unworkable::NumberTooLarge : Unworkable::NotANumber;
        }
        if (!v) return Unworkable::NotANumber;
        tokens.push_back({Token::Number, Round, *v, 0, c.exp[ExpNumber].text});
        for (Kind k : {Round, Square, Curly})
            if (c.closes(k)) tokens.push_back({Token::Close, k, 0, 0, c.exp[expOf(k)].text});
        // The "=" becomes no token, and cells after it are not looked at; a cell before it without
        // an operator makes the row NotANumber.
        if (c.op.holds('=')) ended = true;
        else if (!c.op.empty()) tokens.push_back({Token::Op, Round, 0, c.op.text[0], {}});
        else return Unworkable::NotANumber;
    }
    if (!ended) return Unworkable::NotANumber;
    return Evaluator(std::move(tokens)).run();
}

}  // namespace nb::alg::powers
