#pragma once
// The running checks of a number being typed in a row-B box of the fraction
// tutor: after every change the text typed so far is compared, position by
// position, with what the marked operation calls for. A check never acts on
// the window itself; it says what the caller must do: refuse the last
// character (one message, one error, a simulated Backspace), withdraw the
// cell, accept it, or put the right value in a box that was overfilled.
//
// One check refuses at most once per change: the first wrong position wins,
// so a key never draws two messages.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "algebra/common/steps/StepHost.h"

namespace nb::alg::fractions {

using alg::ErrorKind;

struct Refusal {
    std::string key;  // the feedback key ("No ", "No, copiasopra ", ...)
    ErrorKind kind = ErrorKind::Calc;
};

struct CheckOutcome {
    std::optional<Refusal> refusal;        // erase the last character after saying it
    bool withdraw = false;                 // the cell stops standing for the pair or power
    bool accept = false;                   // the value is complete and right
    std::optional<std::string> replaceBy;  // more than 7 characters: the right value replaces them

    bool refused() const { return refusal.has_value(); }
};

// The signed integer a text spells: an optional sign then one to 18 digits.
std::optional<std::int64_t> textValue(std::string_view text);
inline bool isLoneSign(std::string_view t) { return t == "-" || t == "+"; }

// What the number stands for.
enum class Variant {
    Pair,     // a multiply/divide pair of whole numbers: a one-character slip says "No"
    Product,  // the numerators or denominators of a fraction product: compared as text
    Power,    // a power: accepted as its exact text from four characters on
    Run,      // the signed sum of a run: never withdrawn
};

// The typed text `b` against the expected integer `e`. A value of four to
// seven characters refuses a character typed past its length at once, like
// the shorter ones do, so a wrong digit never waits for the eighth.
CheckOutcome checkRunningValue(std::string_view b, std::int64_t e, Variant v);

// The typed text against an expected text (an expanded numerator, a common or
// reduced denominator, a reduced numerator): every wrong position and every
// character past the end is "No ", a calculation error.
CheckOutcome checkRunningText(std::string_view b, std::string_view t);

// A number copied unchanged from row A (`s`): a wrong position is
// "No, copiasopra ", a character past the end "No ", both copy errors.
CheckOutcome checkRunningCopy(std::string_view b, std::string_view s);

// The operands of a division: the dividend copied, the divisor written inverted.
enum class OperandUse { DividendCopy, DivisorInversion };
struct OperandOutcome {
    std::optional<Refusal> refusal;
    bool complete = false;
    std::string caption;  // the hint shown beside the cell
};
OperandOutcome checkOperandCopy(std::string_view b, std::string_view s, OperandUse use);

}  // namespace nb::alg::fractions
