#pragma once
// The step guard of every algebra tutor. Whatever the cells of a step row
// accepted key by key, "=" takes a step (or ends the expression) only when the
// new row, read as an expression, is
//   complete:  it reads to its "=" without a gap: a number on each side of
//              every operator, every bracket closed by its own kind, nothing
//              after the "=";
//   the same:  its value is the value of the row before it, in the tutor's
//              own arithmetic;
//   progress:  it is not the row before laid back unchanged, and, where the
//              tutor hands the row before with its marking, it takes the
//              step the marking coloured: everything outside the marked
//              operations is copied as it stood (a bracket round a marked
//              operation may be dissolved), and each marked operation became
//              something of its own value (a number, or a form on the way to
//              it such as a division turned into the product by the inverse).
// A row the cells let through by a click past a cell, junk left in a used-up
// column or "=" typed on the first digits of a due number fails one of these,
// so a wrong result can never be announced. The loading check runs the same
// guard over every step its planner works, so a task whose planned steps
// would change the value (or stand still) is refused before the pupil starts.
//
// The reader is written once over an arithmetic: whole numbers (the integer,
// signed and power tutors: 64 bits checked, a division that does not come out
// even and 0^0 without a value, so that a row holding one, at once or only
// after a step, is never taken and a task holding one is refused at loading) or the
// fraction tutor's exact fractions, where "n^e/d" is the fraction n/d raised
// to e, as its rows write it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <vector>

#include "algebra/common/ExpressionString.h"
#include "algebra/common/steps/StepHost.h"

namespace nb::alg {

// Whole-number arithmetic, every operation checked: nothing on overflow, a
// divisor 0, a quotient that is not whole (7:2 is no 3 for a pupil) or 0^0.
struct WholeArithmetic {
    using Value = std::int64_t;
    static constexpr bool fractionBars = false;
    static std::optional<Value> number(std::int64_t n) { return n; }
    static std::optional<Value> fraction(std::int64_t, std::int64_t) { return std::nullopt; }
    static std::optional<Value> add(Value a, Value b);
    static std::optional<Value> sub(Value a, Value b);
    static std::optional<Value> mul(Value a, Value b);
    static std::optional<Value> div(Value a, Value b);  // only where it comes out even
    static std::optional<Value> power(Value base, int exponent);
};

// What reading a row's expression string gives.
template <class Value>
struct RowReading {
    bool complete = false;       // well formed, from the first character to its final "="
    std::optional<Value> value;  // none when incomplete, or when a step of it has no value
};

namespace detail {

template <class Arith>
class ExpressionReader {
public:
    using Value = typename Arith::Value;
    explicit ExpressionReader(std::string_view s) : s_(s) {}

    // The whole row, to its final "=".
    RowReading<Value> read() {
        const Value v = sum();
        return reading(v, at() == '=' && i_ + 1 == s_.size());
    }
    // A part of a row read as the row its "=" would end, to the part's last
    // character: the guard tries many parts, and none is copied to add "=".
    RowReading<Value> readPart() {
        const Value v = sum();
        return reading(v, i_ == s_.size());
    }

private:
    std::string_view s_;
    std::size_t i_ = 0;
    bool ok_ = true;       // the text is well formed so far
    bool failed_ = false;  // an operation had no value

    RowReading<Value> reading(const Value& v, bool atEnd) const {
        RowReading<Value> out;
        if (!ok_ || !atEnd) return out;
        out.complete = true;
        if (!failed_) out.value = v;
        return out;
    }

    char at() const { return i_ < s_.size() ? s_[i_] : '\0'; }
    static bool digit(char c) { return c >= '0' && c <= '9'; }
    static bool opener(char c) { return c == '(' || c == '[' || c == '{'; }
    static char closerOf(char c) { return c == '(' ? ')' : c == '[' ? ']' : '}'; }

    Value bad() {
        ok_ = false;
        return Value{};
    }
    Value checked(std::optional<Value> v) {
        if (!v) failed_ = true;
        return v ? *v : Value{};
    }

    std::optional<std::int64_t> digits() {
        const std::size_t from = i_;
        std::int64_t n = 0;
        while (digit(at())) {
            if (n > (INT64_MAX - 9) / 10) failed_ = true;
            else n = n * 10 + (at() - '0');
            ++i_;
        }
        if (i_ == from) return std::nullopt;
        return n;
    }

    // "^" and one digit, or none (-1).
    int exponent() {
        if (at() != '^') return -1;
        ++i_;
        if (!digit(at())) {
            ok_ = false;
            return -1;
        }
        return s_[i_++] - '0';
    }

    Value sum() {
        Value acc = product();
        while (ok_ && (at() == '+' || at() == '-')) {
            const char op = s_[i_++];
            const Value r = product();
            if (!ok_) break;
            if (!failed_) acc = checked(op == '+' ? Arith::add(acc, r) : Arith::sub(acc, r));
        }
        return acc;
    }

    Value product() {
        Value acc = factor();
        while (ok_ && (at() == '*' || at() == ':')) {
            const char op = s_[i_++];
            const Value r = factor();
            if (!ok_) break;
            if (!failed_) acc = checked(op == '*' ? Arith::mul(acc, r) : Arith::div(acc, r));
        }
        return acc;
    }

    // A number with its sign (a cell's number carries it: "-5" may follow an
    // operator in a fraction row), a fraction, or a bracket group, with its
    // exponent.
    Value factor() {
        bool minus = false;
        if ((at() == '-' || at() == '+') && digit(i_ + 1 < s_.size() ? s_[i_ + 1] : '\0')) {
            minus = at() == '-';
            ++i_;
        }
        if (opener(at())) {
            const char open = s_[i_++];
            Value inner = sum();
            if (!ok_) return inner;
            if (at() != closerOf(open)) return bad();
            ++i_;
            const int e = exponent();
            if (!ok_) return inner;
            if (e >= 0 && !failed_) inner = checked(Arith::power(inner, e));
            return inner;
        }
        auto n = digits();
        if (!n) return bad();
        const int e = exponent();
        if (!ok_) return Value{};
        std::int64_t num = minus ? -*n : *n;
        Value v{};
        if (Arith::fractionBars && at() == '/') {
            ++i_;
            auto d = digits();
            if (!d) return bad();
            v = checked(Arith::fraction(num, *d));
        } else {
            v = checked(Arith::number(num));
        }
        if (e >= 0 && !failed_) v = checked(Arith::power(v, e));
        return v;
    }
};

}  // namespace detail

// Reads a row's expression string ("{2+[3*(4+5)]}:3=", "(-6)+1=", "5^3/6=").
template <class Arith>
RowReading<typename Arith::Value> readRowValue(std::string_view text) {
    return detail::ExpressionReader<Arith>(text).read();
}
// Reads a part of a row ("3*4", "(-6)") as readRowValue reads it with "="
// after it.
template <class Arith>
RowReading<typename Arith::Value> readPartValue(std::string_view part) {
    return detail::ExpressionReader<Arith>(part).readPart();
}

enum class StepVerdict {
    Taken,
    Incomplete,
    ValueChanged,
    NoProgress,
    MarkedWorkedWrong,  // a marked operation became another value (a calculation)
    UnmarkedChanged,    // a part outside the marking was not copied as it stood
    MarkedLeft,         // the marked operations were all copied unworked
};

// The new row `after` under the row `before`, both with their "=".
template <class Arith>
StepVerdict judgeStep(std::string_view before, std::string_view after) {
    const auto b = readRowValue<Arith>(before);
    const auto a = readRowValue<Arith>(after);
    if (!a.complete) return StepVerdict::Incomplete;
    if (!a.value || !b.value || !(*a.value == *b.value)) return StepVerdict::ValueChanged;
    if (after == before) return StepVerdict::NoProgress;
    return StepVerdict::Taken;
}

namespace detail {

// A marked operation of the row before: characters [from, to) of its text,
// widened to whole numbers and to the brackets it opens or closes.
struct MarkedSpan {
    std::size_t from = 0, to = 0;
};
// The marked operations of a row, left to right, none overlapping. Empty when
// nothing is marked.
std::vector<MarkedSpan> markedSpans(const MarkedExpression& row);
// The brackets a step may dissolve round a marked operation: how many closers
// `copied` starts with, and how many openers it ends with.
std::size_t leadingClosers(std::string_view copied);
std::size_t trailingOpeners(std::string_view copied);
// Where copied part `copied` ends when laid in the new row `after` from
// position p, as it stood, with the bracket round a lone number without
// sign left out, or with the round bracket of a negative number first in its
// group left out; nothing when it is not there.
std::optional<std::size_t> copiedEnd(std::string_view copied, std::string_view after, std::size_t p);

// Matches the new row against the copied parts and marked operations of the
// row before, each marked operation by something whose value is `values[i]`
// (any value when `values` is empty).
template <class Arith>
class ProgressMatcher {
public:
    using Value = typename Arith::Value;
    // The parts are only looked at: the matcher, made twice for each step
    // judged, copies none of them.
    ProgressMatcher(std::span<const std::string_view> copied, std::span<const std::string_view> marked,
                    std::span<const Value> values, std::string_view after)
        : copied_(copied), marked_(marked), values_(values), after_(after) {}

    // Whether some reading of the new row fits; `worked` tells whether one that
    // fits changed a marked operation.
    bool fits(bool& worked) {
        worked_ = false;
        matched_ = false;
        part(0, 0, false);
        // A row too tangled to search through is not held against the pupil.
        if (budget_ < 0) matched_ = worked_ = true;
        worked = worked_;
        return matched_;
    }

private:
    std::span<const std::string_view> copied_;  // n + 1 copied parts round n marked ones
    std::span<const std::string_view> marked_;
    std::span<const Value> values_;
    std::string_view after_;
    bool matched_ = false, worked_ = false;
    int budget_ = 20000;  // rows are short; a bound keeps a pathological one cheap

    // Copied part i laid from position p of the new row, something written
    // for marked operation i - 1 ending there.
    void part(std::size_t i, std::size_t p, bool changed) {
        if (worked_ || --budget_ < 0) return;
        const std::string_view c = copied_[i];
        const bool last = i + 1 == copied_.size();
        const std::size_t lead = i > 0 ? leadingClosers(c) : 0;
        const std::size_t trail = last ? 0 : trailingOpeners(c);
        for (std::size_t dl = 0; dl <= lead; ++dl)
            for (std::size_t dt = 0; dt <= trail && dl + dt <= c.size(); ++dt) {
                const std::string_view core = c.substr(dl, c.size() - dl - dt);
                const auto end = copiedEnd(core, after_, p);
                if (!end) continue;
                const std::size_t q = *end;
                if (last) {
                    if (q != after_.size()) continue;
                    matched_ = true;
                    worked_ = worked_ || changed;
                } else {
                    result(i, q, changed);
                }
                if (worked_) return;
            }
    }

    // Something written from position p for marked operation i, then copied
    // part i + 1.
    void result(std::size_t i, std::size_t p, bool changed) {
        for (std::size_t q = p + 1; q <= after_.size() && !worked_; ++q) {
            const std::string_view r = after_.substr(p, q - p);
            if (r.find('=') != std::string_view::npos) return;
            const auto reading = readPartValue<Arith>(r);
            if (!reading.complete || !reading.value) continue;
            if (!values_.empty() && !(*reading.value == values_[i])) continue;
            part(i + 1, q, changed || r != marked_[i]);
        }
    }
};

}  // namespace detail

// The progress rule alone, for a new row `after` already complete and of the
// value of `before`: Taken when it takes the step the marking coloured (or
// when nothing readable is marked, as in a planner's own rows).
template <class Arith>
StepVerdict judgeProgress(const MarkedExpression& before, std::string_view after) {
    const auto spans = detail::markedSpans(before);
    if (spans.empty()) return StepVerdict::Taken;
    const std::string_view text = before.text;
    std::vector<std::string_view> copied, marked;
    std::vector<typename Arith::Value> values;
    std::size_t at = 0;
    for (const auto& s : spans) {
        copied.push_back(text.substr(at, s.from - at));
        marked.push_back(text.substr(s.from, s.to - s.from));
        const auto v = readPartValue<Arith>(marked.back());
        // A marking the reader cannot take alone is left to the tutor's cells.
        if (!v.complete || !v.value) return StepVerdict::Taken;
        values.push_back(*v.value);
        at = s.to;
    }
    copied.push_back(text.substr(at));
    bool worked = false;
    if (detail::ProgressMatcher<Arith>(copied, marked, values, after).fits(worked))
        return worked ? StepVerdict::Taken : StepVerdict::MarkedLeft;
    if (detail::ProgressMatcher<Arith>(copied, marked, {}, after).fits(worked)) return StepVerdict::MarkedWorkedWrong;
    return StepVerdict::UnmarkedChanged;
}

// The new row `after` under the marked row `before`: the guard's three rules.
template <class Arith>
StepVerdict judgeMarkedStep(const MarkedExpression& before, std::string_view after) {
    const StepVerdict v = judgeStep<Arith>(before.text, after);
    return v == StepVerdict::Taken ? judgeProgress<Arith>(before, after) : v;
}

// The final result `result` (the number or fraction alone) of the row
// `before`. It lays no row back, so a lone number's result may repeat it.
template <class Arith>
StepVerdict judgeResult(std::string_view before, const std::string& result) {
    const StepVerdict v = judgeStep<Arith>(before, result + "=");
    return v == StepVerdict::NoProgress ? StepVerdict::Taken : v;
}

// "=" typed after a number of a step row where the row's own checks take no
// step: the number not yet complete or accepted, a bracket still open, a
// number without its operator, "=" short of the row's end, a first cell that
// ends nothing. It is never dropped without a word: the row as typed, read to
// this "=", is refused as the guard refuses a step, a calculation error when
// its value is another than the row before's, a copy error otherwise (a row
// the reader takes is still no step the cells took). Never Taken.
template <class Arith>
StepVerdict equalsTakesNoStep(std::string_view before, std::string typed) {
    if (typed.empty() || typed.back() != '=') typed += '=';
    return judgeStep<Arith>(before, typed) == StepVerdict::ValueChanged ? StepVerdict::ValueChanged
                                                                         : StepVerdict::Incomplete;
}

// The row a task line was laid out into has the line's value: a layout that
// dropped or merged brackets ("(6*((6)+1))" read as "(6*(6)+1)") would have
// the pupil work another expression. A line the reader cannot read is left to
// the tutor's own parser.
template <class Arith>
bool laidOutAsWritten(std::string_view line, std::string_view row) {
    const auto l = readRowValue<Arith>(line);
    if (!l.complete || !l.value) return true;
    const auto r = readRowValue<Arith>(row);
    return r.value && *r.value == *l.value;
}

// The tutor's own feedback keys for a refused step.
struct GuardKeys {
    const char* copy;         // an incomplete row, one laid back unchanged, or one that
                              // did not copy what lies outside the marking
    const char* calculation;  // a row whose value is not the row's before, or
                              // whose marked operation became another value
};
inline constexpr GuardKeys kCommonGuardKeys{"No, copy above ", "Non "};

// The key said and the kind counted for a refused step.
const char* guardKey(StepVerdict v, const GuardKeys& keys);
ErrorKind guardErrorKind(StepVerdict v);

// A verdict of the guard on the common step machinery: a refusal is said,
// shown and counted. Returns whether the step is taken.
bool guardVerdict(StepHost& host, StepValues& values, StepVerdict v, const GuardKeys& keys = kCommonGuardKeys);

// equalsTakesNoStep on the common row model: the row typed under W (its text),
// refused unless a rule has refused the key already (after takeStepWithEquals,
// the guard's refusal; else "=" stood short of the row's end).
void refuseEquals(StepHost& host, StepValues& values, const Row& W, const std::string& typed);

// "=" in step row X under W on the common row model: the "=" copied after the
// source column (copyEqualsFromAbove) and the step guarded; a refused step
// leaves the row as it was typed. Returns whether the step is taken.
// The step is judged against W's marking.
bool takeStepWithEquals(StepHost& host, StepValues& values, Row& X, const Row& W);

}  // namespace nb::alg
