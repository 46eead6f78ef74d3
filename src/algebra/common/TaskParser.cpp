/*
 * Turns the text of an arithmetic expression into the cells of a row and, as a separate step,
 * decides whether a filled row can be calculated within given cell limits. parseExpression() walks
 * the text once with a 1-based position and reports where and why it stopped. checkWorkable()
 * flattens the cells into a token list and hands it to Evaluator, a recursive descent that moves
 * one shared index through the list. The first fault met is kept, stops the calculation loops and
 * becomes the answer.
 */
#include "algebra/common/TaskParser.h"

#include <optional>
#include <vector>

namespace nb::alg {

namespace {
int openKindOf(char c) { return c == '{' ? Curly : c == '[' ? Square : c == '(' ? Round : -1; }
int closeKindOf(char c) { return c == '}' ? Curly : c == ']' ? Square : c == ')' ? Round : -1; }
bool isOp(char c) { return c == '+' || c == '-' || c == '*' || c == ':' || c == '='; }
bool endsNumber(char c) { return closeKindOf(c) >= 0 || isOp(c) || c == '/'; }
}  // namespace

// Reading "12+3=" from position 0 puts "12" and "+" into cell 1, "3" and "=" into cell 2, and
// returns Complete with pos 5 and lastCell 2.
ParseResult parseExpression(std::string_view text, int pos, Row& row, bool signedNumbers) {
    ParseResult r;
    const int len = static_cast<int>(text.size());
    auto at = [&](int p) { return text[static_cast<std::size_t>(p - 1)]; };
    if (signedNumbers)
        while (pos < len && static_cast<unsigned char>(at(pos + 1)) <= ' ') ++pos;
    auto isDigitAt = [&](int p) { return p >= 1 && p <= len && at(p) >= '0' && at(p) <= '9'; };
    for (int k = 1; k <= row.width(); ++k) {
        Cell& cell = row.cell(k);
        char op = 0;
        bool afterOpener = false;
        while (!op) {
            if (pos >= len) {
                r.outcome = ParseOutcome::EndsEarly;
                r.pos = pos;
                return r;
            }
            char c = at(++pos);
            if (int o = openKindOf(c); o >= 0) {
                cell.open[o].text = std::string(1, c);
                afterOpener = true;
                continue;
            }
            // A sign can start a number only while the cell has none, so this relies on the row
            // coming in empty. Behind a bracket any character in between clears afterOpener: "(-2"
            // gives the number "-2", but in "( -2" the "-" becomes the operator and ends the cell.
            const bool sign = signedNumbers && (c == '-' || c == '+') && cell.number.text.empty() &&
                              (afterOpener || (k == 1 && cell.open[Curly].empty() && cell.open[Square].empty() &&
                                               cell.open[Round].empty())) &&
                              isDigitAt(pos + 1);
            afterOpener = false;
            if ((c >= '0' && c <= '9') || sign) {
                // The number runs on to the next closing bracket, operator or "/", so blanks and
                // letters on the way stay in its text: "12 +" stores "12 " with the blank.
                std::string number(1, c);
                while (pos < len && !endsNumber(at(pos + 1))) number += at(++pos);
                cell.number.text = number;
                cell.fontSize = fontSizeFor(number);
                if (pos >= len) continue;  // ends early at the next read
                // The character that stopped the number is consumed here and falls through to the
                // two tests below, which may take it as a closing bracket or as the operator.
                c = at(++pos);
            }
            if (int o = closeKindOf(c); o >= 0) cell.close[o].text = std::string(1, c);
            if (isOp(c)) op = c;
        }
        cell.op.text = std::string(1, op);
        r.lastCell = k;
        r.pos = pos;
        if (op == '=') {
            r.outcome = ParseOutcome::Complete;
            return r;
        }
        if (k == 1 && cell.number.text.empty()) {
            r.outcome = ParseOutcome::NoNumber;
            return r;
        }
    }
    // The last cell ended with an operator other than "=".
    if (pos < len) {
        // Counts the character after the last operator as read, so here pos ends one further than
        // the row's own text.
        ++pos;
        r.outcome = ParseOutcome::TooLong;
    } else {
        r.outcome = ParseOutcome::EndsEarly;
    }
    r.pos = pos;
    return r;
}

namespace {

struct Token {
    // The type decides which field counts: kind for brackets, value for numbers, op for operators.
    // The others stay 0.
    enum Type { Open, Close, Number, Op } type;
    int kind = 0;
    std::int64_t value = 0;
    char op = 0;
};

// Precedence comes from the nesting of the calls: expression() adds what term() multiplies, and
// term() takes its operands from factor(), so 2+3*4 is 2+12=14. An instance serves one run(), as
// the index and the fault are not reset.
class Evaluator {
public:
    Evaluator(std::vector<Token> t, CellLimits limits) : t_(std::move(t)), limits_(limits) {}
    Unworkable run() {
        std::int64_t v = expression();
        if (fault_ != Unworkable::None) return fault_;
        // Tokens left over mean that the row went on where the expression could not, as at the ")"
        // of 3+4).
        if (i_ != t_.size()) return Unworkable::Brackets;
        fits(v);
        return fault_;
    }

private:
    bool more() const { return i_ < t_.size(); }
    const Token& peek() const { return t_[i_]; }
    void fail(Unworkable u) {
        if (fault_ == Unworkable::None) fault_ = u;
    }
    void fits(std::int64_t v) {
        if (v < limits_.min || v > limits_.max) fail(Unworkable::ResultDoesNotFit);
    }
    std::int64_t factor() {
        if (!more()) {
            fail(Unworkable::NotANumber);
            return 0;
        }
        Token tk = t_[i_++];
        if (tk.type == Token::Number) return tk.value;
        if (tk.type == Token::Open) {
            std::int64_t v = expression();
            // The closing bracket must be of the same kind as the opening one, so (2] is a bracket
            // fault.
            if (!more() || peek().type != Token::Close || peek().kind != tk.kind) {
                fail(Unworkable::Brackets);
                return 0;
            }
            ++i_;
            fits(v);
            return v;
        }
        fail(tk.type == Token::Close ? Unworkable::Brackets : Unworkable::NotANumber);
        return 0;
    }
    std::int64_t term() {
        std::int64_t v = factor();
        while (fault_ == Unworkable::None && more() && peek().type == Token::Op && (peek().op == '*' || peek().op == ':')) {
            char op = t_[i_++].op;
            std::int64_t w = factor();
            // A failed factor() also returns 0, so this keeps the division from running after a
            // fault as well. For 6:(2 the fault stays Brackets, because fail() does not replace an
            // earlier one.
            if (op == ':' && w == 0) {
                fail(Unworkable::DivisionByZero);
                return 0;
            }
            v = op == '*' ? v * w : v / w;
            // Each intermediate value is checked: with a maximum of 999, 500*4:4 fails at 2000
            // although it would end at 500. The fault also ends the loop before the value can grow
            // further.
            fits(v);
        }
        return v;
    }
    std::int64_t expression() {
        std::int64_t v = term();
        while (fault_ == Unworkable::None && more() && peek().type == Token::Op && (peek().op == '+' || peek().op == '-')) {
            char op = t_[i_++].op;
            std::int64_t w = term();
            // Running sums are not checked here, only the finished value by the caller:
            // 900+200-300 passes through 1100 and is accepted as 800 under a maximum of 999.
            v = op == '+' ? v + w : v - w;
        }
        return v;
    }

    std::vector<Token> t_;
    CellLimits limits_;
    std::size_t i_ = 0;
    Unworkable fault_ = Unworkable::None;
};

}  // namespace

namespace {
// A cell's number, with its sign where the row is signed: a sign in cell 1, or
// right behind an opening bracket of the cell.
std::optional<std::int64_t> cellValue(const Cell& c, bool first, const CellLimits& limits) {
    std::string_view t = c.number.text;
    bool negative = false;
    // Without signedNumbers a sign stays in the text and is left for parseNumber() to judge.
    if (limits.signedNumbers && !t.empty() && (t[0] == '-' || t[0] == '+')) {
        const bool opened = c.opens(Curly) || c.opens(Square) || c.opens(Round);
        if (!first && !opened) return std::nullopt;
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    auto n = parseNumber(t);
    if (!n) return std::nullopt;
    return negative ? -std::int64_t{*n} : std::int64_t{*n};
}
}  // namespace

Unworkable checkWorkable(const Row& row, CellLimits limits) {
    std::vector<Token> tokens;
    bool ended = false;
    bool first = true;
    for (const Cell& c : row.cells) {
        if (ended) break;
        // Opening brackets go in outermost first and closing ones innermost first, the order in
        // which factor() can pair them.
        for (Kind k : {Curly, Square, Round})
            if (c.opens(k)) tokens.push_back({Token::Open, k});
        // A cell with neither number nor operator ends the expression. Its opening brackets are
        // already in the list, so "3+(" still ends in a fault.
        if (c.number.text.empty() && c.op.text.empty()) break;
        auto n = cellValue(c, first, limits);
        first = false;
        // The length includes the sign: with maxChars 4, "-999" passes and "-1000" is too large.
        if (n && static_cast<int>(c.number.text.size()) > limits.maxChars) return Unworkable::NumberTooLarge;
        if (!n) return Unworkable::NotANumber;
        tokens.push_back({Token::Number, 0, *n});
        for (Kind k : kKindsInnermostFirst)
            if (c.closes(k)) tokens.push_back({Token::Close, k});
        // "=" gets no token of its own; it only makes the loop pass over the cells behind it.
        if (c.op.holds('=')) ended = true;
        else if (!c.op.empty()) tokens.push_back({Token::Op, 0, 0, c.op.text[0]});
    }
    return Evaluator(std::move(tokens), limits).run();
}

}  // namespace nb::alg
