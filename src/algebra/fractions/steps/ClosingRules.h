#pragma once
// The closing brackets typed right after the number of row-B cell k while
// row B has a bracket open. One ordered list of rules over a view of the two
// rows: the first rule that applies decides the key (write the bracket, or
// refuse with one message and one error of its kind); one key, one answer.
// The last rules are the common case: the innermost due closer is written,
// any other key that would end the number is reminded of it once, and a
// closer that is not due is refused.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "algebra/common/steps/StepHost.h"

namespace nb::alg::fractions {

enum class CloseKind : std::uint8_t { Round, Square, Curly };

// What the rules read of rows A and B at cell k.
struct ClosingView {
    enum class Cell : std::uint8_t { Copy, Power, Pair, Run, Other };
    Cell cell = Cell::Other;
    std::optional<CloseKind> due;         // the innermost closer row B owes now
    // Copied numbers: an exponent of row A (teal) still missing below it.
    bool numberExpMissing = false;        // the number's exponent, no closer written yet
    bool roundExpMissing = false;         // ")" written, the round group's exponent not copied
    bool squareExpMissing = false;        // "]" written, the square group's exponent not copied
    // A red pair: the square group closing after k + 1 has its exponent missing below.
    bool pairSquareExpMissing = false;
};

enum class CloseKeyIs : std::uint8_t { Due, Closer, EndsNumber, SquareKey };
enum class CloseNeeds : std::uint8_t {
    NumberExpMissing, RoundExpMissing, SquareExpMissing, PairSquareExpMissing, CloserDue, NotDue,
};
enum class CloseDoes : std::uint8_t { Write, Remind, RefuseCopy, RefuseStray };

struct ClosingRule {
    std::string_view id;
    ClosingView::Cell cell;  // Other: any cell
    CloseNeeds needs;
    CloseKeyIs key;
    CloseDoes does;
    std::string_view message;  // empty: the due or typed bracket's own message
    ErrorKind kind;
};

std::span<const ClosingRule> closingRules();

struct ClosingDecision {
    std::optional<CloseKind> write;
    std::string_view message;  // a refusal when not empty
    ErrorKind kind = ErrorKind::Brackets;
    std::string_view rule;
};
// `closer`: the key as a closing bracket, if it is one; `endsNumber`: the key
// would end the number (operator, "=", a digit, a closer).
ClosingDecision judgeClosing(const ClosingView& v, std::optional<CloseKind> closer, bool endsNumber);

std::string_view closeReminder(CloseKind k);  // "Chiuditonda " ...
std::string_view strayCloser(CloseKind k);    // "No, senzatonda " ...

}  // namespace nb::alg::fractions
