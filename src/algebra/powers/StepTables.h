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

enum class Outcome : std::uint8_t {
    Write,      // the bracket, closer or exponent due is written into its label
    Refuse,     // the message is said and counted, the key dropped
    Say,        // the message is said, not counted, the key dropped
    Pass,       // the key goes on to the later sections
};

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
inline constexpr std::string_view kNoCloseRound = "No, chiuditonda ";

// The opener cases. What an opening-bracket key or the first key of the
// number does in front of the number depends on what the cell begins (its
// setting), on how the key stands to the step (an opener the step keeps, one
// row A has but the step drops, one row A lacks, a key of the number), on the
// kept openers outside the pressed one that row B still lacks, and on how many
// openers row A has in front of the cell. The first row that matches acts.
enum class Setting : std::uint8_t {
    Any,
    Power,      // a power computed now
    PowerGroup, // ... on a number alone in all three brackets, one of which carries an exponent
    NegativePowerGroup,  // ... none of which does, the power negative: one round pair stays round it
    Plain,      // a copy, a run, or a pair or run of two filling its innermost bracket
    RedPair,    // a red pair inside a wider bracket: the openers go in any order
};
enum class OpenerKey : std::uint8_t {
    AfterNumber,  // an opener once the number is begun
    Kept,         // an opener the step keeps
    Dropped,      // an opener row A has in front of the cell that the step drops
    Absent,       // an opener row A lacks
    Number,       // a key that starts the number while kept openers are missing
};
// The kept openers outside the pressed one are missing, or any kept one is.
enum class OuterAre : std::uint8_t { Any, Missing, AnyMissing };
enum class Shape : std::uint8_t { Any, One, Two, Three };  // row A's openers in front of the cell
enum class Extra : std::uint8_t {
    None,
    RoundNamed,             // the key is "(" and the power is the number's own, or
                            // the member names a round bracket closing right after the cell
    MinusBeforeNegative,    // the key is "-" and the power is negative
    Computed,               // the cell begins a result (a power, pair or run), not a copy
    OpenedPastPair,         // the key opens again a bracket row B opens in front of a
                            // negative pair's result that row A does not close after the pair
};
// What the refusal says.
enum class Says : std::uint8_t {
    Nothing,           // no refusal (Write and Pass)
    Without,           // "No, senza<kind> "
    WithoutOpenOuter,  // the same, naming the outer kept openers still missing
    OpenOutermost,     // "Apri<the outermost kept opener missing> " (outside the pressed one)
    OpenMissing,       // "Apri<every kept opener missing> "
    WrongBrackets,     // "Parentesi errate "
    Non,               // "Non "
    NoCloseRound,      // "No, chiuditonda "
};
// A refusal in front of a copy or a result may also empty a number box, so
// that the pupil types the number again behind the openers: the cell's own
// box, or the next cell's.
enum class Empties : std::uint8_t { None, Own, Next };
struct OpenerCase {
    Setting setting;
    OpenerKey key;
    OuterAre outer;
    Shape shape;
    Extra extra;
    Outcome outcome;
    Says says;
    Empties empties = Empties::None;
};
std::span<const OpenerCase> openerCases();

struct OpenerSituation {
    Setting setting = Setting::Plain;
    OpenerKey key = OpenerKey::Number;
    Kind pressed = Round;           // the opener key (not for Number)
    std::uint8_t missingOuter = 0;  // kept openers outside the pressed one that row B lacks
    std::uint8_t missing = 0;       // every kept opener row B lacks
    int openersAbove = 0;           // how many row A has in front of the cell
    bool numberPower = false;       // the power is the number's own exponent
    bool roundClosesNamed = false;  // row A closes "(" right after the cell, and the member names it
    bool minusBeforeNegative = false;
    bool computed = false;
    bool openedPastPair = false;
};
// The case that acts (every situation has one).
const OpenerCase& openerCase(const OpenerSituation& s);
// The message of a refusing case in a situation.
std::string_view openerMessage(const OpenerCase& c, const OpenerSituation& s);

// ---------------------------------------------------------------- after the number

// What the row-B cell lacks next after its openers (see StepRow).
// RoundAroundPower: the ")" of the round pair a negative power keeps where
// all its brackets go (only digits and ")" are taken before it).
// PowerBracketExponent: the exponent of a bracket that stays round a power's
// value, to be copied (a closer that skips it is a bracket error);
// PowerRoundExponentInside: its round one while row B holds open a square
// bracket round it, or a curly one row A closes right after it (then every
// key that skips it is a bracket error).
// NumberInRoundPair: that power's value begun inside its round pair and not
// complete yet (only its digits are taken).
enum class Due : std::uint8_t {
    Number, Exponent, Closer, Operator, Done, RoundAroundPower, PowerBracketExponent, PowerRoundExponentInside,
    NumberInRoundPair
};
// The key, as the earlier sections left it.
// A DroppedCloser is a closer row A has after the operation that the step
// drops with it (a bracket round a power or a result that goes).
// A StrayCloser is a closer typed after a negative pair's result in front of
// which row B opens a bracket that row A does not close after the pair: where
// its table has no row of its own it is any other closer.
enum class KeyClass : std::uint8_t { Closer, Exponent, Operator, Equals, DroppedCloser, StrayCloser };

// Messages that depend on the situation rather than on the row.
inline constexpr std::string_view kCloseDue = "<close due>";   // "Chiuditonda " ... of the closer due
inline constexpr std::string_view kResultDue = "<result due>"; // "Non " for a result, "No, copiasopra " for a copy
inline constexpr std::string_view kWithoutPressed = "<without>";  // "No, senzatonda " ... of the closer typed

struct ClosingRule {
    Due due;
    KeyClass key;
    bool dueKind;     // the closer key is of the kind due (or of the closer whose
                      // exponent is due) / the exponent digit is the one due
    Outcome outcome;
    std::string_view message;
    ErrorKind kind;
};
std::span<const ClosingRule> closingRules();
// The first rule for the situation (every situation has one; a stray closer
// without a row of its own is any closer, and the round exponent inside a
// wider bracket any bracket exponent of a power's, which is any exponent).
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
