/*
 * Holds, as one constant table, how a cell's bracket keys and first digits are judged against the
 * brackets in the row above, and turns the verdicts into message texts. Each case gives its group,
 * the mask of brackets above, an action for each bracket key, and rows of digit verdicts with one
 * column per set of brackets the cell already holds. Actions and rows may be fixed or chosen by
 * the colour of the cell or the operator above. Callers search the table through familyCases and
 * get the words from digitMessage and withoutMessage.
 */
#include "algebra/common/steps/BracketCases.h"

namespace nb::alg {

namespace {

using namespace digit_names;

// Lower case letters are bracket masks, joined with |. The capitals in the digit rows, such as S
// and A, are verdicts, so the case of a letter matters here.
constexpr std::uint8_t c = kCurlyBit, s = kSquareBit, r = kRoundBit;

constexpr DigitRow kAllAccepted = holding(0, EB);

// The order is teal, red, blue. All three have the same type, so a swapped pair would still
// compile and judge the wrong colour.
constexpr ByColour<Act> byCell(Act teal, Act red, Act blue) { return {From::CellAbove, {teal, red, blue}}; }
// Teal copies, red and blue refuse: the colour of the operator above.
constexpr ByColour<Act> tealOpCopies() { return {From::OperatorAbove, {Act::Copy, Act::Refuse, Act::Refuse}}; }

constexpr ByColour<DigitRow> digitsByCell(DigitRow teal, DigitRow red, DigitRow blue) {
    return {From::CellAbove, {teal, red, blue}};
}
// Red and blue share one row. It has to agree with the key actions of the same case: in 2.1 the
// round key copies only under a teal operator, so the red or blue row accepts curly and square
// without round. Changing one side alone could demand a bracket whose key is refused.
constexpr ByColour<DigitRow> digitsByOp(DigitRow teal, DigitRow redOrBlue) {
    return {From::OperatorAbove, {teal, redOrBlue, redOrBlue}};
}

// The capitalised names are single acts, for use inside byCell; the lower case ones ignore colour
// and fill a key's place in a case directly.
constexpr Act Copy = Act::Copy, Refuse = Act::Refuse, Drop = Act::RefuseDrop;
constexpr auto copy = always(Copy), refuse = always(Refuse);

//                                        none round square sq-rd curly cu-rd cu-sq  all
constexpr DigitRow kCurlySquareMissing = {OCS,  OCS,   OC,    OC,  OS,   OS,   A,     S};

// Keys are listed curly, square, round.
constexpr BracketCase kCases[] = {
    // Group 1: an empty cell, nothing red in the row above, the operator above teal or blue.
    {"1.1", Group::One, c | s | r, {copy, copy, refuse}, always(kCurlySquareMissing)},
    {"1.2", Group::One, c | r, {copy, always(Drop), byCell(Copy, Act::None, Drop)}, always(holdingAnyOf(c | r, OC))},
    {"1.3", Group::One, c | s, {copy, refuse, refuse}, always(holding(c, OC))},
    {"1.4", Group::One, s | r, {refuse, copy, refuse}, always(only(s, EB))},
    {"1.5", Group::One, c, {byCell(Copy, Refuse, Refuse), refuse, refuse},
     digitsByCell(only(c, EB), kAllAccepted, only(0, EB))},
    {"1.6", Group::One, s, {refuse, byCell(Copy, Refuse, Refuse), refuse},
     digitsByCell(only(s, EB), kAllAccepted, only(0, EB))},
    {"1.7", Group::One, r, {refuse, refuse, refuse}, always(only(0, EB))},
    {"1.8", Group::OneBare, 0, {refuse, refuse, refuse}, always(only(0, EB))},
    // Group 2: the innermost bracket above holds exactly the two columns worked here.
    {"2.1", Group::Two, c | s | r, {copy, copy, tealOpCopies()}, digitsByOp(only(c | s | r, EB), kCurlySquareMissing)},
    {"2.2", Group::Two, c | r, {copy, always(Drop), byCell(Copy, Drop, Drop)},
     //                                  none round square sq-rd curly cu-rd cu-sq all
     digitsByOp(holding(c | r, EB), DigitRow{OC,  S,     OC,    S,    A,    S,    S,    S})},
    {"2.3", Group::Two, c | s, {copy, tealOpCopies(), refuse},
     digitsByOp(holding(c | s, EB), DigitRow{OC, OC, OC, OC, A, S, S, S})},
    {"2.4", Group::Two, s | r, {refuse, copy, tealOpCopies()}, digitsByOp(holding(s | r, EB), only(s, EB))},
    {"2.5", Group::Two, c, {tealOpCopies(), refuse, refuse}, digitsByOp(holding(c, EB), only(0, EB))},
    {"2.6", Group::Two, s, {refuse, tealOpCopies(), refuse}, digitsByOp(holding(s, EB), only(0, EB))},
    {"2.7", Group::Two, r, {refuse, refuse, tealOpCopies()}, digitsByOp(holding(r, EB), only(0, EB))},
    {"2.8", Group::TwoBare, 0, {refuse, refuse, refuse}, always(only(0, EB))},
    // Group 3: a multiply or divide pair is worked; the brackets above stay exactly.
    //                                                   none  round  square sq-rd curly cu-rd cu-sq  all
    {"3.1", Group::Three, c | s | r, {copy, copy, copy}, always(DigitRow{EB,   OCS,   OCR,   OC,   OSR,  OS,   OR,    A})},
    {"3.2", Group::Three, c | r, {copy, refuse, copy}, always(DigitRow{OCR,  OC,    EB,    S,    OR,   A,    S,     S}), true},
    {"3.3", Group::Three, c | s, {copy, copy, refuse}, always(DigitRow{OCS,  EB,    OC,    NRoC, OS,   NRoS, A,     NR})},
    {"3.4", Group::Three, s | r, {refuse, copy, copy}, always(DigitRow{OSR,  OS,    OR,    A,    EB,   NCoS, NCoR,  NC})},
    {"3.5", Group::Three, c, {copy, refuse, refuse}, always(DigitRow{OC,   NRoC,  NSoC,  EB,   A,    NR,   NS,    NSR})},
    {"3.6", Group::Three, s, {refuse, copy, refuse}, always(DigitRow{OS,   NRoS,  A,     NR,   NCoS, EB,   NC,    NCR})},
    {"3.7", Group::Three, r, {refuse, refuse, copy}, always(DigitRow{OR,   A,     NSoR,  NS,   NC,   NC,   EB,    NCS})},
};

}  // namespace

// To read a row, take the column of the brackets held: in case 3.4, with square and round above,
// no bracket gives OSR, round alone gives OS, and both together give A. The span views a static
// array, so it stays valid for the whole run.
std::span<const BracketCase> familyCases() { return kCases; }

std::string_view withoutMessage(Kind k) {
    return k == Curly ? "No, without curly " : k == Square ? "No, without square " : "No, without round ";
}

// Accept and Silent both give an empty text, so a caller that must tell them apart has to look at
// the verdict itself.
std::string_view digitMessage(Digit d) {
    switch (d) {
        case Digit::Accept:
        case Digit::Silent: return "";
        case Digit::OpenCurly: return "Open curly ";
        case Digit::OpenSquare: return "Open square ";
        case Digit::OpenRound: return "Open round ";
        case Digit::OpenCurlySquare: return "Open curly and square ";
        case Digit::OpenCurlyRound: return "Open curly and round ";
        case Digit::OpenSquareRound: return "Open square and round ";
        case Digit::NoCurly: return "No, without curly ";
        case Digit::NoSquare: return "No, without square ";
        case Digit::NoRound: return "No, without round ";
        case Digit::NoCurlySquare: return "No, without curly and square ";
        case Digit::NoCurlyRound: return "No, without curly and round ";
        case Digit::NoSquareRound: return "No, without square and round ";
        // In the mixed verdicts the bracket to remove is named before the one to open: in case
        // 3.5, only curly above, a cell holding only round gets this one.
        case Digit::NoRoundOpenCurly: return "No, without round, open curly ";
        case Digit::NoRoundOpenSquare: return "No, without round, open square ";
        case Digit::NoCurlyOpenSquare: return "No, without curly, open square ";
        case Digit::NoCurlyOpenRound: return "No, without curly, open round ";
        case Digit::NoSquareOpenCurly: return "No, without square, open curly ";
        case Digit::NoSquareOpenRound: return "No, without square, open round ";
        // In group 3 this is for a cell that differs from the row above in all three kinds, such
        // as square and round held where only curly is above.
        case Digit::ErrorBrackets: return "Error brackets ";
    }
    return "";
}

}  // namespace nb::alg
