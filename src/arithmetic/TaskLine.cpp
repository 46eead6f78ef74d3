#include "arithmetic/TaskLine.h"

#include <limits>

namespace nb::arith {

namespace {

bool isOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }
bool isDropped(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// Characters are counted from 1; a position past the end reads as 0, which is
// none of the characters the scan looks for.
char at(std::string_view t, std::size_t i) { return i >= 1 && i <= t.size() ? t[i - 1] : '\0'; }

}  // namespace

std::string prepareTaskText(std::string_view memo) {
    std::size_t b = 0, e = memo.size();
    while (b < e && static_cast<unsigned char>(memo[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(memo[e - 1]) <= ' ') --e;
    std::string out(memo.substr(b, e - b));
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

TaskScan scanTask(std::string_view t, std::size_t p) {
    TaskScan s;
    // First operand, up to an operator or "=" (which it keeps).
    for (;;) {
        ++p;
        char c = at(t, p);
        if (c == '\0') break;
        if (isOperator(c)) { s.op = c; break; }
        if (c == '=') { s.operand1 += c; break; }
        if (!isDropped(c)) s.operand1 += c;
    }
    // Second operand, up to the next operator or "=" (not kept).
    for (;;) {
        ++p;
        char c = at(t, p);
        if (c == '\0') break;
        if (isOperator(c) || c == '=') { s.operand2End = c; break; }
        if (!isDropped(c)) s.operand2 += c;
    }
    // "=" ends the task: whatever follows it, on the same line or the next,
    // is the next task once the blanks and line ends are skipped.
    if (s.operand2End == '=') {
        while (isDropped(at(t, p + 1))) ++p;
        if (at(t, p + 1) == '\0') p = t.size() + 2;
        s.next = p;
        return s;
    }
    // After a third operand the rest of the line is ignored.
    if (at(t, p) != '\0' && at(t, p) != '\r' && at(t, p) != '\n') {
        do ++p;
        while (at(t, p) != '\0' && at(t, p) != '\r' && at(t, p) != '\n');
    }
    // Past the line end (CR LF, a lone LF, or the end of the text) and the
    // blanks that follow, to just before the next task.
    if (at(t, p) == '\r' && at(t, p + 1) == '\n') ++p;
    else if (at(t, p) == '\0') p = t.size() + 2;  // the text ended in either operand
    while (at(t, p + 1) == ' ') ++p;
    s.next = p;
    return s;
}

OperandCheck checkOperand(std::string_view text, int maxDigits) {
    if (text.empty()) return OperandCheck::NotANumber;
    for (char c : text)
        if (c < '0' || c > '9') return OperandCheck::NotANumber;
    if (text.size() > static_cast<std::size_t>(maxDigits) || !operandValue(text))
        return OperandCheck::TooLarge;
    return OperandCheck::Ok;
}

std::optional<std::int64_t> operandValue(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
        if (v > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    }
    return v;
}

std::optional<std::int64_t> taskResult(char op, std::int64_t a, std::int64_t b) {
    switch (op) {
        case '+': return a + b;
        case '-': return a - b;
        case '*': return a * b;
        case '/':
            if (b == 0) return std::nullopt;
            return a / b;
        default: return std::nullopt;
    }
}

}  // namespace nb::arith
