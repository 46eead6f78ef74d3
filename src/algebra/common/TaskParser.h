#pragma once
// Reading one expression of a task text into row A, and the check that an
// expression can be worked through in the table.
#include <cstdint>
#include <string>
#include <string_view>

#include "algebra/common/Rows.h"

namespace nb::alg {

enum class ParseOutcome {
    Complete,   // the expression ended with "="
    NoNumber,   // cell 1 ended with an operator other than "=" and no number
    TooLong,    // a fifteenth cell would be needed
    EndsEarly,  // the text ends before the expression's "="
};

struct ParseResult {
    ParseOutcome outcome = ParseOutcome::EndsEarly;
    int pos = 0;        // 1-based index of the character read last
    int lastCell = 0;   // the cell whose operator ended the reading (0 when none)
};

// Lays the expression that follows 1-based position `pos` of `text` into `row`
// (which the caller has emptied): per cell "{[(" into the opening labels, a
// number from a digit up to the first of ")]}+-*:/=", ")]}" into the closing
// labels, "+-*:=" into the operator label, which ends the cell; everything else
// is passed over. A bracket repeated at one place is kept once. Never reads past
// the end of the text or writes past the row's last cell.
// With `signedNumbers`, blanks and control characters before the first cell are
// skipped, and a "-" or "+" right before the digits belongs to the number when
// it opens cell 1 or follows an opening bracket (-3+4=, 5*(-2)=).
ParseResult parseExpression(std::string_view text, int pos, Row& row, bool signedNumbers = false);

// Why a complete expression cannot be worked through, or nothing. Every number
// must be a whole number that fits a cell (at most three digits), brackets must
// pair up, no divisor may be 0, and every product, quotient and bracket or row
// value the pupil has to type must fit a cell (0 to 999).
enum class Unworkable { None, NotANumber, NumberTooLarge, Brackets, DivisionByZero, ResultDoesNotFit };
// What a cell can hold: the characters of a number and the values the pupil
// may have to type. The default is the positive rows'; a signed row holds a
// sign and three digits or four digits, -999 to 9999, and reads numbers with
// their sign (a sign after cell 1 only right behind an opening bracket).
struct CellLimits {
    int maxChars = 3;
    std::int64_t min = 0, max = 999;
    bool signedNumbers = false;
};
Unworkable checkWorkable(const Row& row, CellLimits limits = {});

}  // namespace nb::alg
