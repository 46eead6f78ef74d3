#pragma once
// The decision tables of the step-row family: which message answers a key in
// front of the number (the opening brackets the step keeps), what a key does
// after the number (closers and exponents due), and the operator blocks by
// source column. Each table is data; StepRow runs them over its context.
#include <cstdint>
#include <span>
#include <string_view>

#include "algebra/common/steps/StepHost.h"
#include "algebra/powers/Rows.h"

namespace nb::alg::powers {

using alg::ErrorKind;

// ---------------------------------------------------------------- openers

inline constexpr std::uint8_t kRoundBit = 1, kSquareBit = 2, kCurlyBit = 4;
inline constexpr std::uint8_t bitOf(Kind k) { return k == Curly ? kCurlyBit : k == Square ? kSquareBit : kRoundBit; }
std::uint8_t openerBits(const Cell& c);

// A digit (or, in cell 2, a sign) typed while openers the step keeps are still
// missing in front of the number: the message names the missing ones.
std::string_view missingOpenersMessage(std::uint8_t missing);
// An opener key of a kind the step does not keep: "No, without <kind>", and,
// when outer openers the step keeps are missing too, "open <those>".
std::string_view unwantedOpenerMessage(Kind pressed, std::uint8_t missingOuter);
// Any bracket key in front of a power whose brackets all go with it (the cell
// alone in its brackets, no exponent on them): said, not counted.
inline constexpr std::string_view kNoBrackets = "No, senza parentesi ";

// ---------------------------------------------------------------- after the number

// What the row-B cell lacks next after its openers (see StepRow).
enum class Due : std::uint8_t { Number, Exponent, Closer, Operator, Done };
// The key, as the earlier sections left it.
enum class KeyClass : std::uint8_t { Closer, Exponent, Operator, Equals };

enum class Outcome : std::uint8_t {
    Write,      // the closer or the exponent due is written into its label
    Refuse,     // the message is said and counted, the key dropped
    Pass,       // the key goes on to the later sections
};
// Messages that depend on the situation rather than on the row.
inline constexpr std::string_view kCloseDue = "<close due>";   // "Chiuditonda " ... of the closer due
inline constexpr std::string_view kResultDue = "<result due>"; // "Non " for a result, "No, copiasopra " for a copy

struct ClosingRule {
    Due due;
    KeyClass key;
    bool dueKind;     // the closer key is of the kind due / the exponent digit is the one due
    Outcome outcome;
    std::string_view message;
    ErrorKind kind;
};
std::span<const ClosingRule> closingRules();
// The first rule for the situation (every situation has one).
const ClosingRule& closingRule(Due due, KeyClass key, bool dueKind);
std::string_view closeMessage(Kind k);

// ---------------------------------------------------------------- operator blocks

// Which block an operator typed in cell k falls into, by source column s:
// K (s = k, a copy or a power), P (s = k+1, a pair or a run of two),
// R (s = k+2 to 11, a run of three or more).
enum class Block : std::uint8_t { K, P, R };

// What the cells of the operation must be for a row to apply.
enum class CellsAre : std::uint8_t { Any, NotRed, Red, Blue };
// What the row-A exponent label must be for a row to apply.
enum class ExpIs : std::uint8_t { AllEmptyOrFuchsia, AllEmpty, Teal, Fuchsia };

struct BlockRow {
    Block block;
    Exp exp;          // the bracket exponent after the source column the row looks at
    ExpIs is;
    CellsAre cells;   // of the cells k and k+1 (blocks P and R)
    bool backToK;     // a refusal moves the focus back to cell k first
};
std::span<const BlockRow> blockRows();
Block blockFor(int k, int sourceColumn);
// Whether a block row applies to row A at source column s for cell k.
bool blockRowApplies(const BlockRow& r, const Row& a, int k, int s);

}  // namespace nb::alg::powers
