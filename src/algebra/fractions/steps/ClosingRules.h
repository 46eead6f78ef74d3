#pragma once
// The closing brackets typed right after the number of row-B cell k while
// row B has a bracket open. One ordered list of rules over a view of the two
// rows: the first rule that applies decides the key (write the bracket,
// refuse with one message and one error of its kind, or leave the key to the
// later sections); one key, one answer. The last rules are the common case:
// the innermost due closer is written, any other key that would end the
// number is reminded of it once, and a closer that is not due is refused.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "algebra/common/steps/StepHost.h"
#include "algebra/fractions/steps/OperatorRules.h"

namespace nb::alg::fractions {

enum class CloseKind : std::uint8_t { Round, Square, Curly };
// One bit per kind in a set of brackets: round 1, square 2, curly 4.
constexpr std::uint8_t closeBit(CloseKind k) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(k)); }

// What the rules read of rows A and B at cell k.
struct ClosingView {
    enum class Cell : std::uint8_t { Copy, Power, Pair, Run, Other };
    enum class PowerOn : std::uint8_t { None, Number, Round, Square, Curly };
    Cell cell = Cell::Other;
    std::optional<CloseKind> due;         // the innermost closer row B owes now
    // A copied number: row B holds row A's number whole (a part of it, or a
    // lone sign, owes no bracket yet).
    bool copyComplete = true;
    // Copied numbers: an exponent of row A (teal) still missing below it.
    bool numberExpMissing = false;        // the number's exponent, no closer written yet
    bool roundExpMissing = false;         // ")" written, the round group's exponent not copied
                                          // (a pair's or run's result: the exponent row A shows
                                          // after the pair's second cell or the run's last column)
    bool squareExpMissing = false;        // "]" written, the square group's exponent not copied
    // A red pair: the square group closing after k + 1 has its exponent missing below.
    bool pairSquareExpMissing = false;
    // The pair's result, or the power, is negative.
    bool negative = false;
    // A power: the exponent of row A's cell k that is computed (fuchsia).
    PowerOn power = PowerOn::None;
    Mark roundExp = Mark::Empty, squareExp = Mark::Empty;  // row A's group exponents after cell k
    std::uint8_t frontA = 0;    // row A's openers in front of cell k
    std::uint8_t closesA = 0;   // row A's closers after cell k
    std::uint8_t openB = 0;     // the kinds row B has open
    // A red pair: the openers row B has in front of cell k, and those of them
    // whose group row A does not close after the pair.
    std::uint8_t frontB = 0, keptOpen = 0;
    // "}" typed while a power's "]" is owed inside a curly group is refused
    // for the square group's exponent (cell 1 asks for the "]" instead).
    bool squareExpOwedNamed = true;
};

// The key as the rules see it.
struct ClosingKey {
    std::optional<CloseKind> closer;  // a closing bracket
    std::optional<CloseKind> opener;  // an opening bracket
    bool endsNumber = false;          // an operator, "=" or a digit: the number would end
};

enum class CloseKeyIs : std::uint8_t {
    Any,             // any key still there
    Due,             // the due closer
    Closer,          // any closer
    EndsNumber,      // any bracket, or a key that ends the number
    SquareKey,       // "]"
    CurlyKey,        // "}"
    WiderCloser,     // "]" or "}"
    NotRoundCloser,  // as EndsNumber, but not ")"
    NotSquareCloser, // as EndsNumber, but not "]"
    DroppedCloser,   // a closer of a bracket the power drops
    KeptOpener,      // an opener of a bracket row B keeps open past the pair
    RepeatedOpener,  // an opener of a bracket row B has in front of the pair's result
};
enum class CloseNeeds : std::uint8_t {
    Always,
    CopyIncomplete,
    NumberExpMissing, RoundExpMissing, SquareExpMissing, PairSquareExpMissing,
    RoundExpMissingInGroup,   // ... with a square or curly bracket open around it
    SquareExpOwedInCurly,     // "]" due, its exponent to copy, a curly group opened in front
    CurlyPowerNegative,       // "}" due round a negative power of the curly group
    RoundDueBeforeCurly,      // ")" due, "}" right after it, the power on neither
    Negative,
    CloserDue, NotDue,
};
enum class CloseDoes : std::uint8_t {
    Write,        // the due closer is written
    Remind,       // refused with the due closer's reminder
    Refuse,       // refused with the rule's own message
    RefuseStray,  // refused with the typed closer's "No, senza..." message
    RefuseOpener, // refused with the typed opener's message
    Pass,         // left to the later sections, nothing said
};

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
ClosingDecision judgeClosing(const ClosingView& v, const ClosingKey& key);

std::string_view closeReminder(CloseKind k);   // "Chiuditonda " ...
std::string_view strayCloser(CloseKind k);     // "No, senzatonda " ...
std::string_view repeatedOpener(CloseKind k);  // "No, senzatonda ", "No, senzaquadra ", "No senzagraffa "
// The brackets a power drops (a value that needs no bracket of that kind).
std::uint8_t droppedByPower(const ClosingView& v);

}  // namespace nb::alg::fractions
