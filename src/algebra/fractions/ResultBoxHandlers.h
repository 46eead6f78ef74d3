#pragma once
// The handlers of the two result boxes (numerator over denominator) that stand
// by row B while the pupil types the result of a sum of fractions brought to a
// common denominator, or of the product of a pair. Every character is compared
// at once with the expected text of the scratch record; a wrong one is refused
// ("No ", one calculation error) and erased. A right result collapses the run
// or the pair into one cell of row B, reduced first where it can be.
#include <string>

#include "algebra/common/KeyMap.h"
#include "algebra/fractions/Rows.h"

namespace nb::alg::fractions {

inline constexpr int kResultBoxChars = 7;

// The key filter of either box: the key-map letters for minus and plus type
// "-" and "+"; only digits, signs and Backspace pass, and at 7 characters
// only Backspace, so the box can always be shortened. Returns the key the box
// receives, 0 when it is refused (silently: no error).
char32_t resultBoxKey(const KeyMap& keys, const std::string& text, char32_t key);

// A box takes keys only while its value is awaited: the numerator while a
// sum or a product is, the denominator while a product is. Once accepted (a
// product's right result turns yellow) the value stays as it is while the
// pupil reduces it in row B, and the denominator of a sum is the tutor's.
bool resultBoxOpen(const Board& board, bool denominator);

// The text holds a character that cannot lead to the expected text: the last
// character typed differs from the expected one at its place, or the text is
// longer than the expected one.
bool wrongCharacter(const std::string& text, const std::string& expected);

// What the handlers ask of the tutor.
class ResultBoxHost {
public:
    virtual ~ResultBoxHost() = default;
    // "No " with one calculation error, then a Backspace into the box with the
    // focus, whose change handler runs again before this returns.
    virtual void refuseCharacter() = 0;
};

// The change handler of the numerator box: a sum, then a product, as awaited.
void ResultNumeratorChanged(Board& board, ResultBoxHost& host);
// The change handler of the denominator box: a product's denominator; right,
// the focus moves to the numerator box.
void ResultDenominatorChanged(Board& board, ResultBoxHost& host);

// "Efface tous" and "Reponds": both boxes and their label hidden and emptied,
// their backgrounds the window's, nothing awaited.
void CloseResultBoxes(Board& board);

}  // namespace nb::alg::fractions
