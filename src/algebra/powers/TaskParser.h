#pragma once
// Reading one expression of a task text into row A, and the check that it can
// be worked through: the power tutor's expression string ("(-2)^3+4*5=").
#include <string_view>

#include "algebra/powers/Rows.h"

namespace nb::alg::powers {

enum class ParseOutcome {
    Complete,   // the expression ended with "="
    TooLong,    // an operator after cell 12 and more text behind it
    EndsEarly,  // the text ends before the expression's "="
};

struct ParseResult {
    ParseOutcome outcome = ParseOutcome::EndsEarly;
    int pos = 0;           // 1-based index of the last character read (the "=")
    int lastCell = 0;      // the cell whose operator ended the reading
    bool stray = false;    // a character the grammar has no place for was passed over
};

// Reads the expression that follows 1-based position `pos` into the emptied
// row: blanks and line breaks before it are passed over; per cell the openers
// "{[(", a sign only at the start or right after an opener, the number up to
// the first of ")]}+-*:/^=", "^" and one exponent character, the closers ")",
// "]", "}" in this order, each with an optional "^" and exponent, and the
// operator "+-*:" or "=" (which ends the reading). Never reads past the text.
ParseResult parseExpression(std::string_view text, int pos, Row& row);

// Why a complete expression cannot be worked through, or None. Numbers are a
// sign and digits of at most seven characters, exponents one digit; brackets
// pair up kind by kind; no divisor is 0; every power has a value (no 0^0, nor
// a bracket worth 0 raised to 0); every power, product, quotient and bracket
// or run value the pupil types, in the order the marker asks for them, lies
// within -999999..9999999.
enum class Unworkable {
    None,
    NotANumber,
    NumberTooLarge,
    BadExponent,
    Brackets,
    DivisionByZero,
    NoValue,
    ResultDoesNotFit
};
Unworkable checkWorkable(const Row& row);

}  // namespace nb::alg::powers
