#include "algebra/common/StepGuard.h"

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
    if (b == 0 || (a == INT64_MIN && b == -1)) return std::nullopt;
    return a / b;
}

std::optional<std::int64_t> WholeArithmetic::power(Value base, int exponent) {
    // 0^0 is 1 here: the power tutor says it is undefined, then asks for 1.
    if (exponent < 0) return std::nullopt;
    Value r = 1;
    for (int i = 0; i < exponent; ++i)
        if (__builtin_mul_overflow(r, base, &r)) return std::nullopt;
    return r;
}

const char* guardKey(StepVerdict v, const GuardKeys& keys) {
    return v == StepVerdict::ValueChanged ? keys.calculation : keys.copy;
}

ErrorKind guardErrorKind(StepVerdict v) { return v == StepVerdict::ValueChanged ? ErrorKind::Calc : ErrorKind::Copy; }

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
    if (guardVerdict(host, values, judgeStep<WholeArithmetic>(rowToString(W), rowToString(X)))) return true;
    equals->text = before;
    values.rowComplete = false;
    return false;
}

}  // namespace nb::alg
