/*
 * Moves expressions between the worksheet's text and the cells of rows A and B, and resets those
 * cells between steps. A line is read into row A, the pupil's work in row B is turned back into a
 * line, and that line is loaded as the next row A. ClearRowA has to run first, because
 * LoadStepIntoRowA counts on an emptied row.
 */
#include "algebra/fractions/Rows.h"

namespace nb::alg::fractions {

void ClearRowA(Row& a) {
    for (Cell& c : a.cells) {
        c.visible = true;
        c.number.text.clear();
        c.den.text.clear();
        c.barVisible = c.denVisible = false;
        // The closers' exponents keep their text here; LoadStepIntoRowA empties them.
        c.exp[ExpNumber].text.clear();
        c.op.text.clear();
        for (Label& l : c.open) l.text.clear();
        for (Label& l : c.close) l.text.clear();
        c.number.colour = c.den.colour = c.op.colour = Colour::Teal;
        for (Label& l : c.open) l.colour = Colour::Teal;
        for (Label& l : c.close) l.colour = Colour::Teal;
        for (Label& l : c.exp) l.colour = Colour::Teal;
        c.fontSize = powers::fontSizeFor("");
    }
}

std::string denominatorText(const Cell& c) { return c.isFraction() ? c.den.text : "1"; }

namespace {
bool negative(const Cell& c) { return !c.number.text.empty() && c.number.text[0] == '-'; }
}  // namespace

// For the divisor -3/4 this gives -4 and invertedDenominator gives 3; for the whole number -3 they
// give -1 and 3.
std::string invertedNumerator(const Cell& divisor) {
    return (negative(divisor) ? "-" : "") + denominatorText(divisor);
}
std::string invertedDenominator(const Cell& divisor) {
    return negative(divisor) ? divisor.number.text.substr(1) : divisor.number.text;
}

std::string rowAToString(const Row& a) { return powers::rowToString(a, powers::FractionWriting{}); }

namespace {
// Shared by both writers below, so that a term over 1 reads 5 in either string; different settings
// would make correct copies compare as unequal.
constexpr powers::FractionWriting kRowBWriting{.skipHiddenNumbers = true, .dropDenominatorOne = true};
}  // namespace

std::string rowBToString(const Row& b) { return powers::rowToString(b, kRowBWriting); }

MarkedExpression markedRowAAsRowB(const Row& a) { return powers::markedRowString(a, kRowBWriting); }

void readExpression(Row& a, std::string_view line) { powers::layOutStep(a, line, true); }

void LoadStepIntoRowA(Board& board, std::string_view line) {
    for (Cell& c : board.b.cells) {
        c = Cell{};
    }
    for (Cell& c : board.a.cells) {
        for (Label& l : c.exp) {
            l.text.clear();
            l.colour = Colour::Teal;
        }
        c.op.colour = Colour::Teal;
    }
    board.flags.BlueFraction.fill(false);
    board.result.numVisible = false;
    board.result.captionVisible = false;
    board.result.numBg = board.result.denBg = Background::Window;
    board.flags.ResultIrreducible = false;
    // The result of the step just taken was accepted in that step only: left
    // set, it would let an operator end a number of the next step's work
    // before its digits are all typed.
    board.flags.ResultAccepted = false;
    // Read last, since the loop over row A above would wipe the exponents this line lays out.
    readExpression(board.a, line);
}

void HideEmptyCells(Row& a, Row& b) {
    // Cells are only hidden here, never shown again, so row A must already hold the new
    // expression.
    for (int k = 2; k <= kWidth; ++k)
        if (a.cell(k).number.empty()) a.cell(k).visible = b.cell(k).visible = false;
    for (Cell& c : b.cells) {
        c.denVisible = c.barVisible = false;
        c.barCaption = kBar;
        c.denShift = 0;
    }
}

std::string WriteRowBToWorksheet(Worksheet& sheet, const Row& b, int line) {
    std::string s = rowBToString(b);
    // A line number below 1 leaves the worksheet's text alone, yet the caret is still reset and
    // the string returned.
    if (line >= 1) sheet.replaceLine(line, s);
    sheet.caret = 0;
    return s;
}

std::string WriteRowAToWorksheet(Worksheet& sheet, const Row& a) {
    std::string s = rowAToString(a);
    sheet.replaceLine(1, s);
    sheet.caret = 0;
    return s;
}

}  // namespace nb::alg::fractions
