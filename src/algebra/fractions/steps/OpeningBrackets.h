#pragma once
// Opening brackets in front of a row-B cell, as decision tables.
//
// The brackets that row A opens in front of cell k (its front set) select a
// block of rules; a block also needs a bracket of that kind not to close
// after cell k + 1 (or, for the bare cell, no multiply/divide pair marked).
// A rule names the key it judges, the atoms of the situation it needs and
// those it must not find, and what it does: write the opener into row B (the
// key goes on, or is swallowed), or refuse the key with a message as a
// bracket error (some refusals also empty cell k or cell k + 1). The rules of
// a block run in order on the key as the earlier ones left it; a refused key
// is judged by no later rule, so one key draws one message.
//
// The design behind the tables: the brackets that go on past the operation
// stay and are typed first, outermost first; the bracket of the operation's
// own group goes away with it unless its group carries an exponent or the
// result is negative; a copied cell keeps every bracket.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "algebra/common/steps/StepHost.h"
#include "algebra/fractions/Rows.h"

namespace nb::alg::fractions {

inline constexpr std::uint8_t kRoundBit = 1, kSquareBit = 2, kCurlyBit = 4;
std::uint8_t openerBits(const Cell& c);  // the openers a cell holds
std::uint8_t closerBits(const Cell& c);  // the closers after it

// The situation a key of cell k is judged in.
struct OpeningSituation {
    std::uint8_t frontA = 0;          // row A's openers in front of cell k
    std::uint8_t frontB = 0;          // row B's, as typed so far
    std::uint8_t closesAfterK = 0;    // row A's closers after cell k
    std::uint8_t closesAfterNext = 0; // ... after cell k + 1
    bool copied = false;              // row A's cell k is teal
    bool tealOp = false, blueOp = false;
    bool resultNegative = false;
    struct { bool round = false, square = false, curly = false; } groupPower;
    bool sumHasFraction = false;
    bool redPairMarked = false;
    // A power to compute at cell k: its exponent labels (number, round,
    // square, curly), each set or not and fuchsia (computed here) or not.
    struct Exponent {
        bool set = false, fuchsia = false;
    } number, round, square, curly;
    bool powerNegative = false;
    bool nextSquareB = false;  // row B has "[" in front of cell k + 1
    // Group exponents after cell k + 1 in row A: round, square, curly.
    bool expNextRound = false, expNextSquare = false, expNextCurly = false;
    // Cell k is a number alone in "{[(" ... ")]}" with an exponent (a power group).
    bool groupPowerCell = false;
    std::uint8_t closeB = 0;   // row B's closers after cell k, as typed so far
    bool typed = false;        // row B's cell k holds something
    bool accepted = false;     // ... the whole expected value
    // The round and square groups' exponents: copied below where row A shows
    // them teal (or nothing to copy).
    bool roundExpCopied = true, squareExpCopied = true;
    // The cell starts row B (cell 1): its own rows (edge blocks) are tried
    // before the family's; where none of them speaks, the family's decide.
    bool leftEdge = false;
};

struct OpeningDecision {
    std::optional<Kind> write;   // the opener written into row B
    bool swallow = false;        // the key is taken
    std::string_view message;    // a refusal (a bracket error)
    int emptyCell = 0;           // 1: cell k emptied, 2: cell k + 1 emptied
    std::optional<Kind> close;   // the closer written after cell k
    bool counted = true;         // the refusal counts an error (else it is only said)
    ErrorKind kind = ErrorKind::Brackets;
};

// The opening-bracket rules in front of a copied cell or a run. `key` is the
// key with its bracket letters already turned into "{", "[", "(".
OpeningDecision decideOpening(const OpeningSituation& s, char32_t key, bool exponentKey);
// The same in front of a power to compute: a bracket that encloses nothing
// but the power and has no exponent of its own goes away with it; a bracket
// with its own exponent, or going on past the cell, is copied; a negative
// power keeps the bracket standing alone in front of it.
// A power group (a number alone in all three kinds) is judged by one block
// of its own, its closers too: a bracket whose group exponent is computed
// goes with the power and so do the brackets inside it; a bracket outside it
// stays, the round one only with an exponent of its own to copy; the number's
// power alone takes every bracket with it, but a negative value stands in
// round brackets; the curly group's power keeps "{" alone round the value
// (as the power tutor does). A closer follows the accepted value, innermost
// first, once the exponent of the group inside it is copied.
OpeningDecision decidePowerOpening(const OpeningSituation& s, char32_t key);
// The openers of the group that the marked operation (or a copied cell) and
// the next cell fill: the innermost of row A's openers in front of cell k
// closes after cell k + 1. The outer ones are typed again; the innermost
// goes with the operation unless its group has an exponent or the result is
// negative; a copy keeps them all. Nothing when no such group stands there.
OpeningDecision decideOwnGroup(const OpeningSituation& s, char32_t key);

// While a multiply/divide pair is marked, the openers of a group that
// encloses more than the pair stay in front of cell k: the bracket keys of
// the group are written, the others refused, and the first digit or sign
// names what is missing or too much in one message. `dissolved`: cell k is
// alone in all three groups with no exponent after it, so they go away and
// the first digit asks for nothing. `signChecked` false: a sign passes and
// the first digit is judged.
struct EnclosingDecision {
    std::optional<Kind> write;
    bool swallow = false;
    std::string_view message;
    bool dissolved = false;
};
EnclosingDecision decideEnclosing(std::uint8_t frontA, std::uint8_t frontB, std::uint8_t closesAfterK,
                                  bool groupExponentAfterK, bool resultNegative, char32_t key,
                                  bool signChecked = true);

// The rows of the block tables, for tests and the record.
enum class KeyClass : std::uint8_t {
    Curly, Square, Round, Digit, Minus, AnyButBackspace, AnyButCurly,
    CloseRound, CloseSquare, CloseCurly,
    AnyBracket,                // the six brackets
    BracketButOpenRound,       // "{", "[", ")", "]", "}", and "-"
    BracketButCloseRound,      // "{", "[", "(", "]", "}", and the four operators
    DigitOrOperator,           // a digit, ":", "*", "-", "+"
};
struct OpeningRule {
    KeyClass key;
    std::uint64_t need, avoid;  // atoms (OpeningBrackets.cpp)
    std::optional<Kind> write;
    bool swallow;
    std::string_view message;
    int emptyCell;
    bool skipNext = false;  // a written bracket that goes on passes the next rule by
    // A rule that neither writes nor refuses lets the key go on untouched:
    // no later rule of the block, nor the family's, judges it.
    std::optional<Kind> close = std::nullopt;  // a closer written after cell k (the key taken)
    bool counted = true;                        // a refusal counts an error
    ErrorKind kind = ErrorKind::Brackets;
};
struct OpeningBlock {
    std::string_view id;
    std::uint8_t front;        // row A's front set
    std::uint8_t notAfterNext; // this closer must not follow cell k + 1 (0: no pair may be marked)
    std::span<const OpeningRule> rules;
    bool groupPower = false;   // the block of a power group, chosen before the front set
};
std::span<const OpeningBlock> openingBlocks();
std::span<const OpeningBlock> powerOpeningBlocks();
std::span<const OpeningBlock> ownGroupBlocks();


}  // namespace nb::alg::fractions
