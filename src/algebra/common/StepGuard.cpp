#include "algebra/common/StepGuard.h"

#include <algorithm>

#include "algebra/common/steps/StepChecker.h"

namespace nb::alg {

std::optional<std::int64_t> WholeArithmetic::add(Value a, Value b) {
    Value r;
    if (__builtin_add_overflow(a, b, &r)) return std::nullopt;
    return r;
}

std::optional<std::int64_t> WholeArithmetic::sub(Value a, Value b) {
    Value r;
    if (__builtin_sub_overflow(a, b, &r)) return std::nullopt;
    return r;
}

std::optional<std::int64_t> WholeArithmetic::mul(Value a, Value b) {
    Value r;
    if (__builtin_mul_overflow(a, b, &r)) return std::nullopt;
    return r;
}

std::optional<std::int64_t> WholeArithmetic::div(Value a, Value b) {
    if (b == 0 || (a == INT64_MIN && b == -1) || a % b != 0) return std::nullopt;
    return a / b;
}

std::optional<std::int64_t> WholeArithmetic::power(Value base, int exponent) {
    // 0^0 has no value: a row holding it is never taken.
    if (exponent < 0 || (base == 0 && exponent == 0)) return std::nullopt;
    Value r = 1;
    for (int i = 0; i < exponent; ++i)
        if (__builtin_mul_overflow(r, base, &r)) return std::nullopt;
    return r;
}

namespace {
bool calculation(StepVerdict v) { return v == StepVerdict::ValueChanged || v == StepVerdict::MarkedWorkedWrong; }
}  // namespace

namespace detail {
namespace {
bool opener(char c) { return c == '(' || c == '[' || c == '{'; }
bool closer(char c) { return c == ')' || c == ']' || c == '}'; }
bool bracket(char c) { return opener(c) || closer(c); }
// A character of an operand: its digits, its exponent, its denominator.
bool operandChar(char c) { return (c >= '0' && c <= '9') || c == '^' || c == '/'; }
}  // namespace

std::size_t leadingClosers(std::string_view copied) {
    std::size_t n = 0;
    while (n < copied.size() && closer(copied[n])) ++n;
    return n;
}

std::optional<std::size_t> copiedEnd(std::string_view copied, std::string_view after, std::size_t p) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    while (i < copied.size()) {
        if (p < after.size() && after[p] == copied[i]) {
            ++i, ++p;
            continue;
        }
        // A bracket round a lone number without sign may be left out: the
        // signed grid's rows refuse a round bracket in front of such a copy
        // inside a group of another kind, and it holds no operation. So may
        // the round bracket of a negative number that stands first in its
        // group (or the row), where its sign reads alone: [(-9)-7] as [-9-7],
        // as the signed grid takes it; not before an exponent, which would
        // then raise the number without its sign.
        const bool signedNumber = i + 1 < copied.size() && copied[i] == '(' && copied[i + 1] == '-';
        const std::size_t from = signedNumber ? i + 2 : i + 1;
        std::size_t j = from;
        while (j < copied.size() && digit(copied[j])) ++j;
        if (!opener(copied[i]) || j == from || j == copied.size() || !closer(copied[j])) return std::nullopt;
        if (signedNumber && (copied[j] != ')' || (p > 0 && !opener(after[p - 1])) ||
                             (j + 1 < copied.size() && copied[j + 1] == '^')))
            return std::nullopt;
        const std::string_view number = copied.substr(i + 1, j - i - 1);
        if (after.substr(p, number.size()) != number) return std::nullopt;
        p += number.size();
        i = j + 1;
    }
    return p;
}

std::size_t trailingOpeners(std::string_view copied) {
    std::size_t n = 0;
    while (n < copied.size() && opener(copied[copied.size() - 1 - n])) ++n;
    return n;
}

std::vector<MarkedSpan> markedSpans(const MarkedExpression& row) {
    const std::string& t = row.text;
    const std::size_t n = std::min(t.size(), row.marked.size());
    auto marked = [&](std::size_t i) { return i < n && row.marked[i] && t[i] != '='; };
    std::vector<MarkedSpan> spans;
    std::size_t i = 0;
    while (i < n) {
        if (!marked(i)) {
            ++i;
            continue;
        }
        // A run of marked characters, brackets between them included: the
        // marker colours numbers and operators, never the brackets.
        MarkedSpan s{i, i + 1};
        for (std::size_t j = i + 1; j < n; ++j) {
            if (bracket(t[j])) continue;
            if (!marked(j)) break;
            s.to = j + 1;
        }
        // Whole operands, and every bracket the span opens or closes with its
        // partner, until nothing changes.
        for (bool grew = true; grew;) {
            grew = false;
            // An exponent marked without its base takes the group it raises:
            // a power of a bracket whose own exponent is left for later
            // ({[(2/3)]^2}^1, the curly one worked first) is one operation,
            // never a lone "^1" that no reader can judge.
            if (t[s.from] == '^' && s.from > 0 && closer(t[s.from - 1])) {
                std::size_t k = s.from - 1;
                for (int d = 0; k > 0; --k) {
                    d += closer(t[k]) ? 1 : opener(t[k]) ? -1 : 0;
                    if (d == 0) break;
                }
                grew = opener(t[k]);
                if (grew) s.from = k;
            }
            while (s.from > 0 && operandChar(t[s.from - 1]) && operandChar(t[s.from])) --s.from, grew = true;
            while (s.to < t.size() && operandChar(t[s.to]) && operandChar(t[s.to - 1])) ++s.to, grew = true;
            int depth = 0;
            for (std::size_t j = s.from; j < s.to; ++j) {
                if (opener(t[j])) ++depth;
                if (closer(t[j]) && --depth < 0) {
                    // A closer whose opener stands before the span.
                    int d = 0;
                    std::size_t k = s.from;
                    while (k > 0) {
                        --k;
                        if (closer(t[k])) ++d;
                        if (opener(t[k]) && d-- == 0) break;
                    }
                    grew = k < s.from && opener(t[k]) && d < 0;
                    s.from = k;
                    break;
                }
            }
            if (!grew && depth > 0) {
                // An opener whose closer stands after the span.
                int d = 0;
                for (std::size_t j = s.from; j < s.to; ++j) d += opener(t[j]) ? 1 : closer(t[j]) ? -1 : 0;
                const std::size_t to = s.to;
                while (s.to < t.size() && d > 0) d += opener(t[s.to]) ? 1 : closer(t[s.to]) ? -1 : 0, ++s.to;
                grew = s.to > to && d == 0;
            }
        }
        // Spans that meet are one: a widened span takes in those before it it reaches.
        while (!spans.empty() && s.from <= spans.back().to) {
            s.from = std::min(s.from, spans.back().from);
            s.to = std::max(s.to, spans.back().to);
            spans.pop_back();
        }
        spans.push_back(s);
        i = std::max(s.to, i + 1);
    }
    return spans;
}

}  // namespace detail

const char* guardKey(StepVerdict v, const GuardKeys& keys) { return calculation(v) ? keys.calculation : keys.copy; }

ErrorKind guardErrorKind(StepVerdict v) { return calculation(v) ? ErrorKind::Calc : ErrorKind::Copy; }

bool guardVerdict(StepHost& host, StepValues& values, StepVerdict v, const GuardKeys& keys) {
    if (v == StepVerdict::Taken) return true;
    values.keyRefused = true;
    values.feedbackKey = guardKey(v, keys);
    host.sayFeedback(values.feedbackKey);
    host.countError(guardErrorKind(v));
    return false;
}

void refuseEquals(StepHost& host, StepValues& values, const Row& W, const std::string& typed) {
    if (values.keyRefused) return;  // a bracket rule has answered this "=" already
    guardVerdict(host, values, equalsTakesNoStep<WholeArithmetic>(rowToString(W), typed));
}

bool takeStepWithEquals(StepHost& host, StepValues& values, Row& X, const Row& W) {
    const int col = values.sourceColumn;
    const bool inRow = col >= 1 && col <= W.width();
    Label* equals = inRow ? &X.cell(std::min(col, X.width())).op : nullptr;
    const std::string before = equals ? equals->text : std::string();
    if (!copyEqualsFromAbove(values, X, W)) return false;
    if (guardVerdict(host, values, judgeMarkedStep<WholeArithmetic>(markedRowString(W), rowToString(X)))) return true;
    equals->text = before;
    values.rowComplete = false;
    return false;
}

}  // namespace nb::alg
