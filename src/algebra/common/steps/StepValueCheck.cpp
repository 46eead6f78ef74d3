// The value check of the step checker, run after every change of a cell's
// text: the pair's result, the run's sum or the copy, character by character.
#include <algorithm>

#include "algebra/common/steps/StepChecker.h"
#include "algebra/common/ValueCheck.h"

namespace nb::alg {

namespace {

constexpr int kVkEnd = 0x23;

}  // namespace

// ---------------------------------------------------------------- value check

void StepChecker::change(char row, int k) {
    const Member m = family_.member(row, k);
    Cell& cell = t_.row(row).cell(k);
    cell.fontSize = fontSizeFor(cell.number.text);
    if (v_.relaying) return;
    valueCheck(m);
}

// The cell's number judged again, as it stands, for a key that comes from
// another cell: a copy is its own source column again.
void StepChecker::judgeAgain(const Member& m) {
    if (copiedAt(t_.row(m.above), m.k)) v_.sourceColumn = m.k;
    judgingAgain_ = true;
    valueCheck(m);
    judgingAgain_ = false;
}

void StepChecker::valueCheck(const Member& m) {
    v_.judged.judged(m.row, m.k);
    v_.usedColumn.fill(false);
    v_.resultAccepted = false;
    v_.expectedValue = 0;
    pairBranch(m);
    runBranch(m);
    copyBranch(m);
    const Row& W = t_.row(m.above);
    if (!takesNumber(W, m.k) && !t_.row(m.row).cell(m.k).number.text.empty()) refuseInEmptyColumn(host_, v_);
}

// The product or quotient of the red pair of this column and the next. It is
// worked out in 64 bits; a divisor 0 or an operand that is no number leaves no
// expected value, and then nothing is accepted.
void StepChecker::pairBranch(const Member& m) {
    const Row& W = t_.row(m.above);
    if (!workedPairAt(W, m.k)) return;
    const Cell& above = W.cell(m.k);
    const bool times = above.op.holds('*');
    const auto a = parseNumber(above.number.text);
    const auto b = W.has(m.k + 1) ? parseNumber(W.cell(m.k + 1).number.text) : std::nullopt;
    if (!a || !b || (!times && *b == 0))
        v_.expectedValue.reset();
    else
        v_.expectedValue = times ? std::int64_t{*a} * *b : std::int64_t{*a} / *b;
    if (t_.row(m.row).cell(m.k).number.text.empty()) return;
    digitByDigit(m, Branch::Pair);
}

// The sum of the blue run that starts in this column (see runEnd).
void StepChecker::runBranch(const Member& m) {
    const Row& W = t_.row(m.above);
    if (!runStartsAt(W, m.k) || t_.row(m.row).cell(m.k).number.text.empty()) return;
    v_.usedColumn.fill(false);
    const auto end = runEnd(W, m.k);
    if (end) {
        std::fill(v_.usedColumn.begin() + (m.k - 1), v_.usedColumn.begin() + *end, true);
        setSourceColumn(*end);
    }
    PartialLine& line = v_.partial;
    line.clearSigns();
    // the used columns are m.k to the run's end, so the line is signed to it
    copyRunOnPartialLine(line, W, m.k, kMaxWidth,
                         [&](int col) { return col <= W.width() && v_.usedColumn[static_cast<std::size_t>(col - 1)]; });
    const auto first = parseNumber(line.op[static_cast<std::size_t>(m.k - 1)]);
    v_.expectedValue.reset();
    if (first)
        if (auto sum = sumPartialLine(line, *first)) v_.expectedValue = *sum;
    digitByDigit(m, Branch::Run);
}

// A copy of the number above, checked character by character.
void StepChecker::copyBranch(const Member& m) {
    const Row& W = t_.row(m.above);
    if (v_.sourceColumn != m.k || !copiedAt(W, m.k)) return;
    if (!t_.row(m.row).cell(m.k).number.empty() && copyLeavesAGap(W, t_.row(m.row), m.k)) {
        refuseInEmptyColumn(host_, v_);
        return;
    }
    checkCopy(host_, v_, t_.row(m.row), m.k, W.cell(m.k).number.text, kIntegerChars);
    if (m.readBlankAfterCopy && !judgingAgain_) host_.readAloud(" ");
}

void checkCopy(StepHost& host, StepValues& v, Row& X, int k, const std::string& A, std::size_t maxChars) {
    const std::string& C = X.cell(k).number.text;  // read afresh at every test
    auto copyError = [&](const char* key) {
        refuseKey(host, v, key, ErrorKind::Copy);
        v.resultAccepted = false;
        v.usedColumn[static_cast<std::size_t>(k - 1)] = false;
        eraseRefused(host, v);
    };
    auto accept = [&] {
        v.resultAccepted = true;
        v.usedColumn[static_cast<std::size_t>(k - 1)] = true;
    };
    if (!C.empty() && A.size() == 1) {
        if (C == A)
            accept();
        else
            copyError("No, copy above ");
    } else if (A.size() >= 2 && A.size() <= maxChars) {
        const std::size_t n = C.size();
        if (n >= 1 && n <= A.size() && C[n - 1] != A[n - 1])
            copyError("No, copy above ");
        else if (n > A.size())
            copyError("Non ");
    }
    if (C.size() >= 2 && C.size() <= maxChars && C == A) accept();
}

// The pupil's digits against the expected value, as they come: each wrong digit
// is refused and erased at once; the whole number is accepted once complete.
void StepChecker::digitByDigit(const Member& m, Branch b) {
    checkTypedValue(host_, v_, t_.row(m.row), m.k, b == Branch::Pair, kIntegerChars, false);
}

void checkTypedValue(StepHost& host, StepValues& v, Row& X, int k, bool pair, std::size_t maxChars, bool signs) {
    Cell& cell = X.cell(k);
    const std::string& C = cell.number.text;  // read afresh at every test
    auto setSource = [&](int column) {
        v.sourceColumn = column;
        host.showSourceColumn(column);
    };
    auto calcError = [&] {
        refuseKey(host, v, "Non ", ErrorKind::Calc);
        v.resultAccepted = false;
    };
    auto wrongNumber = [&] {
        calcError();
        if (pair) setSource(k);
        eraseRefused(host, v);
    };
    auto wrongDigit = [&] {
        calcError();
        eraseRefused(host, v);
    };
    auto right = [&] {
        if (pair) {
            if (k < kMaxWidth) v.usedColumn[static_cast<std::size_t>(k)] = true;
            setSource(k + 1);
        }
        v.resultAccepted = true;
    };
    if (!v.expectedValue) {
        wrongNumber();
        return;
    }
    const std::int64_t E = *v.expectedValue;
    const std::string T = std::to_string(E);
    v.expectedText = T;
    if (hasLeadingZero(C)) {  // "00" is no way to write 0
        wrongDigit();
        return;
    }
    auto value = [&]() -> std::optional<std::int64_t> {
        if (signs && !C.empty() && (C[0] == '-' || C[0] == '+')) {
            const auto n = parseNumber(std::string_view(C).substr(1));
            if (!n) return std::nullopt;
            return C[0] == '-' ? -std::int64_t{*n} : std::int64_t{*n};
        }
        return parseNumber(C);
    };
    auto equal = [&] {
        const auto n = value();
        return n && *n == E;
    };
    auto wholeNumber = [&] {
        if (!equal()) wrongNumber();
        if (equal()) right();
    };
    // Each character as it comes, against the expected text at its place; the
    // whole number once it has the expected length.
    if (T.size() == 1) wholeNumber();
    for (std::size_t i = 1; i < maxChars; ++i)
        if (C.size() == i && T.size() > i && C[i - 1] != T[i - 1]) wrongDigit();
    for (std::size_t n = 2; n <= maxChars; ++n)
        if (T.size() == n && C.size() >= n) wholeNumber();
    if (C.size() > maxChars) {
        refuseKey(host, v, "Non ", ErrorKind::Calc);
        host.setCellText(X.letter, k, T);
        cell.fontSize = 5;
        host.sendKey(kVkEnd);
    }
}

}  // namespace nb::alg
