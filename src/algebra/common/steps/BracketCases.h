#pragma once
// Which opening brackets a step-row cell must carry, as a decision table.
//
// A case is picked by the opening brackets in front of the cell above, by
// whether the innermost of them closes right after the next column of the row
// above (that bracket then holds exactly the two columns worked in this step),
// by the marker colours of the cell above and of its operator, and by whether a
// multiply or divide pair is marked anywhere in the row above. A case says what
// each opening-bracket key does and which opening states of the cell let a
// digit through. Every case whose conditions hold acts, in table order.
//
// Opening states are bit sets: curly 4, square 2, round 1 (0 none ... 7 all
// three); the digit rows below list the outcome for the states in that order:
//     none  round  square  square-round  curly  curly-round  curly-square  all
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "algebra/common/Rows.h"

namespace nb::alg {

inline constexpr std::uint8_t kRoundBit = 1, kSquareBit = 2, kCurlyBit = 4;
inline constexpr std::uint8_t bitOf(Kind k) { return k == Curly ? kCurlyBit : k == Square ? kSquareBit : kRoundBit; }

// What a bracket key does in a case.
enum class Act : std::uint8_t {
    None,        // nothing
    Copy,        // written into the cell's label of its kind
    Refuse,      // "No, without <kind> ", a bracket error; the key goes on
    RefuseDrop,  // the same, and the key is dropped at once
};

// Outcome of a digit in one opening state.
enum class Digit : std::uint8_t {
    Accept, Silent,
    OpenCurly, OpenSquare, OpenRound, OpenCurlySquare, OpenCurlyRound, OpenSquareRound,
    NoCurly, NoSquare, NoRound, NoCurlySquare, NoCurlyRound, NoSquareRound,
    NoRoundOpenCurly, NoRoundOpenSquare, NoCurlyOpenSquare, NoCurlyOpenRound, NoSquareOpenCurly, NoSquareOpenRound,
    ErrorBrackets,
};
// Short names of the outcomes, for writing digit rows of case tables.
namespace digit_names {
inline constexpr Digit A = Digit::Accept, S = Digit::Silent, EB = Digit::ErrorBrackets;
inline constexpr Digit OC = Digit::OpenCurly, OS = Digit::OpenSquare, OR = Digit::OpenRound;
inline constexpr Digit OCS = Digit::OpenCurlySquare, OCR = Digit::OpenCurlyRound, OSR = Digit::OpenSquareRound;
inline constexpr Digit NC = Digit::NoCurly, NS = Digit::NoSquare, NR = Digit::NoRound;
inline constexpr Digit NCS = Digit::NoCurlySquare, NCR = Digit::NoCurlyRound, NSR = Digit::NoSquareRound;
inline constexpr Digit NRoC = Digit::NoRoundOpenCurly, NRoS = Digit::NoRoundOpenSquare;
inline constexpr Digit NCoS = Digit::NoCurlyOpenSquare, NCoR = Digit::NoCurlyOpenRound;
inline constexpr Digit NSoC = Digit::NoSquareOpenCurly, NSoR = Digit::NoSquareOpenRound;
}  // namespace digit_names

// The message key of a refusing outcome ("" for Accept and Silent).
std::string_view digitMessage(Digit d);
// The message that refuses an opening bracket of this kind.
std::string_view withoutMessage(Kind k);

using DigitRow = std::array<Digit, 8>;  // indexed by opening state

// A digit is accepted in exactly one state, else `other`.
constexpr DigitRow only(std::uint8_t state, Digit other) {
    DigitRow row{};
    for (std::uint8_t i = 0; i < 8; ++i) row[i] = i == state ? Digit::Accept : other;
    return row;
}
// ... in every state holding all of `bits`.
constexpr DigitRow holding(std::uint8_t bits, Digit other) {
    DigitRow row{};
    for (std::uint8_t i = 0; i < 8; ++i) row[i] = (i & bits) == bits ? Digit::Accept : other;
    return row;
}
// ... in every state holding one of `bits` at least.
constexpr DigitRow holdingAnyOf(std::uint8_t bits, Digit other) {
    DigitRow row{};
    for (std::uint8_t i = 0; i < 8; ++i) row[i] = (i & bits) ? Digit::Accept : other;
    return row;
}

// Where a colour-dependent entry takes its colour from.
enum class From : std::uint8_t { Nothing, CellAbove, OperatorAbove };

// An entry whose value may depend on a marker colour, indexed teal, red, blue.
template <class T>
struct ByColour {
    From from = From::Nothing;
    std::array<T, 3> v{};
    T at(Colour cellAbove, Colour opAbove) const {
        const Colour c = from == From::CellAbove ? cellAbove : from == From::OperatorAbove ? opAbove : Colour::Teal;
        return v[static_cast<std::size_t>(c)];
    }
};

constexpr ByColour<Act> always(Act a) { return {From::Nothing, {a, a, a}}; }
constexpr ByColour<DigitRow> always(const DigitRow& r) { return {From::Nothing, {r, r, r}}; }

enum class Group : std::uint8_t {
    One,      // empty cell, no red pair, operator above teal or blue; innermost not closing after the next column
    OneBare,  // the same guard, no opening bracket above, no closing label looked at
    OneBareUnlessRoundCloses,  // OneBare, but not where a ")" follows the next column above
    Two,      // innermost closes after the next column, any colours
    TwoBare,  // no opening bracket above and a round bracket closes after the next column, any colours
    Three,    // operator above red or a red pair marked; innermost not closing after the next column
    BareRed,  // no opening bracket above and the cell above red, anything typed
    Alone,    // exactly these opening brackets above, anything typed, any colours
};

struct BracketCase {
    std::string_view id;  // "1.1" ... "3.7", for the record and the tests
    Group group;
    std::uint8_t above;   // opening brackets in front of the cell above
    std::array<ByColour<Act>, 3> keys;  // indexed by Kind
    ByColour<DigitRow> digit;
    bool signsAsDigits = false;  // "+" and "-" are judged like digits
};

// The family's 23 cases, in the order they are tried.
std::span<const BracketCase> familyCases();

// What the row above says about the cell being typed.
struct CaseSituation {
    bool cellEmpty = true;
    bool redPairMarked = false;
    Colour cellAbove = Colour::Teal;
    Colour opAbove = Colour::Teal;
    std::uint8_t above = 0;             // opening brackets in front of the cell above
    bool innermostClosesNext = false;   // ... its innermost one closes after the next column above
    bool roundClosesNext = false;       // a ")" stands after the next column above
    bool roundGroupAbove = false;       // the "(" in front of the cell above opens a group, not its own bracket
};

// Tested for every case at every key of a step cell, hence inline.
inline bool caseApplies(const BracketCase& bc, const CaseSituation& st) {
    const bool quietAbove = !st.redPairMarked && (st.opAbove == Colour::Teal || st.opAbove == Colour::Blue);
    switch (bc.group) {
        case Group::One: return st.cellEmpty && quietAbove && st.above == bc.above && !st.innermostClosesNext;
        case Group::OneBare: return st.cellEmpty && quietAbove && st.above == 0;
        case Group::OneBareUnlessRoundCloses:
            return st.cellEmpty && quietAbove && st.above == 0 && !st.roundClosesNext;
        case Group::Two: return st.above == bc.above && st.innermostClosesNext;
        case Group::TwoBare: return st.above == 0 && st.roundClosesNext;
        case Group::Three:
            return (st.opAbove == Colour::Red || st.redPairMarked) && st.above == bc.above && !st.innermostClosesNext;
        case Group::BareRed: return st.above == 0 && st.cellAbove == Colour::Red;
        case Group::Alone: return st.above == bc.above;
    }
    return false;
}

}  // namespace nb::alg
