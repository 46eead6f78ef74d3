#pragma once
// What direct entry in row A does alike in the power tutor and the fraction
// tutor, whose rows carry exponents: the exponent digit, Backspace over
// brackets and operators, the sign rule and the colours of the brackets still
// open. The brackets a key opens or closes are every tutor's
// (typeRowABracket, RowAEntry.h). Each tutor keeps its own keys around them
// (operators, "=", the fraction's denominator) and its length of a number.
#include "algebra/common/KeyMap.h"
#include "algebra/powers/Rows.h"

namespace nb::alg::powers {

// An exponent digit after the number: on the last bracket closed after it, or
// on the number.
void typeExponent(Cell& c, int digit);

// A sign typed into cell k: taken into an empty number, which after an
// operator needs an opener of its own in front (3*(-2)); else dropped
// silently (a second sign), or after the digits of the last cell asked for
// that opener where none stands.
enum class SignKey { Taken, Dropped, NeedsBracket };
SignKey judgeSign(const Cell& c, bool first);

// Backspace in cell k: in an empty cell the innermost opener goes (every
// opener at once where `allOpeners`) or, with none, the operator of the cell
// before; after a number the outermost closer (the last one typed) goes with
// its exponent and the key is spent (key := 0). True when the focus goes back
// to the cell before, whose operator is gone.
bool eraseBracket(Row& a, int k, char32_t& key, bool allOpeners);

// The open brackets after cell k, and the bracket labels up to it coloured
// after them: an opener red while its kind is open, a closer teal once it is not.
OpenFlags colourOpenBrackets(Row& a, int k);

}  // namespace nb::alg::powers
