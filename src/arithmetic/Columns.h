#pragma once
// The column family of the addition and subtraction grids and the small
// pure rules around it, as data and functions over plain values so that they
// can be checked without a window.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Color.h"

namespace nb::arith {

inline constexpr int kPlaces = 10;  // units (1) to billions (10)

// One place value of the grids. Names are the suffixes that follow a row's
// prefix; empty where the place has no such control.
struct Place {
    int k;                      // 1 = units ... 10 = billions
    const char* operandSuffix;  // rows 1 and 2
    const char* resultSuffix;   // result row
    const char* carryLabel;     // addition carry written over this column
    const char* borrowLabel;    // subtraction borrowed value over this column
    const char* borrowButton;   // the button that makes this column lend
    const char* placeCell;      // the place-value panel's cell
    ui::Color colour;           // font colour of the place
    const char* productCarry;   // multiplication grid: carry label over this column
    ui::Color productColour;    // multiplication grid: font colour of the place
};

// places()[k-1] is place k.
const std::array<Place, kPlaces>& places();
const Place& place(int k);

// " zero " .. " neuf " for 0..9; nullopt for anything else (the caller then
// keeps the word it had).
std::optional<std::string> digitWord(int digit);

// The caption shown while a phrase is spoken: the words as given, with one
// blank inserted after every run of digits that some other character follows.
std::string transcriptCaption(std::string_view words);

// "-" (delta -50) and "+" (+50) on the speech pause: outside 60..8000 the
// pause starts again from 100.
unsigned nextSpeechPause(unsigned current, int delta);

// The ten place digits of a number text, index 0 = billions ... 9 = units,
// the places above the text's length 0. nullopt for texts longer than ten
// characters (the panel then keeps what it showed) or holding a non-digit.
std::optional<std::array<int, kPlaces>> splitPlaceDigits(std::string_view text);

// Height of a thousands or millions bar for the group value v (1..999); the
// bar is hidden for 0, and never shorter than its caption.
inline constexpr int kBarCaptionHeight = 16;
int groupBarHeight(int v);

// ---- addition -----------------------------------------------------------

// The phrase of an addition column: with a carry "c plus a plus b egal",
// else "a plus b egal".
std::string additionPhrase(std::string_view carry, std::string_view a, std::string_view b);

struct AdditionDigit {
    bool judged = false;          // false: the billions column overflowed, nothing happens
    bool carryOut = false;        // write "1" over the next column
    int expected = 0;             // the digit to type
    int columnSum = 0;            // a + b + carry, read aloud after a right digit with a carry
};
AdditionDigit additionDigit(int k, int a, int b, int carry);

// ---- subtraction --------------------------------------------------------

inline constexpr const char* kCannotBorrow = " on-ne-peut-pas  emprunter-un  ";

// What clicking a difference cell does next, worked out from the column as
// it stands: its minuend and subtrahend cells, its borrow label and the
// minuend cell of the column to its left. A click applies steps until one
// speaks the column: a borrow or a lending 0 rewrites the labels, after which
// the column is worked out again from them.
struct SubtractionStep {
    enum class Kind {
        None,            // a cell holds no digit: nothing is said or judged
        Say,             // "m moins s egal" (m = the label's value when it has one)
        Borrow,          // "m moins s" and the refusal, then column k+1 must lend
        ResolveMinusOne, // a 0 that lent becomes 9 by borrowing in turn, silently
        Refuse,          // billions column: the refusal, and no column to lend
    };
    Kind kind = Kind::None;
    bool fromLabel = false;        // the label's value stands for the minuend
    std::string phrase;
    std::string borrowedValue;     // Borrow: "1" followed by this column's value
    int lenderValue = 0;           // Borrow: the lender's digit minus one
    std::string leftLabel;         // ResolveMinusOne: the new label of column k+1
};
SubtractionStep subtractionStep(int k, std::string_view minuend, std::string_view subtrahend,
                                std::string_view label, std::string_view leftMinuend);

// Expected digit of a difference column: (label value or minuend) - subtrahend.
// Negative until a needed borrow is made; above 9 it is not judged.
int subtractionExpected(int minuend, int subtrahend, std::optional<int> label);

// ---- whether a task can be worked in its grid ---------------------------

// A task the grids cannot finish is refused when it is loaded: a difference
// below zero (no column could ever lend), a product or quotient beyond the
// grid's rows, a divisor of 0 or above the dividend. The limits count the
// digits of the values, so leading zeros never add a row or a step.
enum class TaskFit { Fits, NegativeDifference, TooLarge, Impossible };
inline constexpr int kMaxMultiplicandDigits = 9, kMaxMultiplierDigits = 6;
inline constexpr int kMaxDividendDigits = 9, kMaxDivisorDigits = 5, kMaxQuotientDigits = 6;
TaskFit taskFit(char op, std::int64_t a, std::int64_t b);

// Number of decimal digits of a value (0 has one).
int digitCount(std::int64_t v);
// Digit of place `place` (0 = units) of a value.
int digitAt(std::int64_t v, int place);

// ---- multiplication -----------------------------------------------------

// What a column's value (a product of two digits plus a carry, or the sum of
// a product column) asks for: its units digit, and the carry its tens give
// the next column.
struct ColumnDigit {
    int expected = 0;
    int carry = 0;
};
ColumnDigit columnDigit(int value);
// A partial-product column: the multiplicand digit times the multiplier
// digit plus the carry that came into the column.
inline ColumnDigit productColumn(int multiplicandDigit, int multiplierDigit, int carryIn) {
    return columnDigit(multiplicandDigit * multiplierDigit + carryIn);
}

// A product-row column: the carry caption and the partial-product digits
// standing in it (empty texts add nothing). `digits` is how many were found:
// a column with none has nothing to say or judge.
struct ColumnSum {
    int sum = 0;
    int digits = 0;
};
ColumnSum productColumnSum(const std::vector<std::string>& texts);

// ---- division -----------------------------------------------------------

// The loan a digit takes so that the product of the column can be taken
// from it: the smallest number of tens that lifts the digit to at least the
// product (the product's tens, one more when that is not enough; 1 for a
// one-digit product), and the raised number it makes.
struct Raise {
    int loan = 0;
    int raised = 0;
};
Raise raiseDigit(int digit, int product);

// The first partial dividend: the leading digits of the dividend, as many as
// the divisor has, one more when they are still smaller than the divisor.
// `digits` is how many dividend digits it takes; 0 when the dividend is
// smaller than the divisor (or the divisor is 0).
struct FirstPartial {
    std::int64_t value = 0;
    int digits = 0;
};
FirstPartial firstPartial(std::int64_t dividend, std::int64_t divisor);
// Steps of a long division (one per quotient digit); 0 when it cannot start.
int stepCount(std::int64_t dividend, std::int64_t divisor);

}  // namespace nb::arith
