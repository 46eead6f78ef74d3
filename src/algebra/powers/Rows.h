#pragma once
// Rows and cells of the power tutor.
//
// Rows A (the current expression) and B (the next step) have twelve cells.
// A cell holds, left to right:
//
//     open[Curly] open[Square] open[Round]  number^exp[Num]  close[Round]^exp[Rnd]
//     close[Square]^exp[Sqr]  close[Curly]^exp[Crl]  op
//
// The number carries its sign ("-2"); every exponent is one digit. Each part is
// a label with a text and a font colour: the marker colours row A (teal copy,
// fuchsia a power, red a pair, blue a run); bracket labels are red while open.
// Only the number boxes are ever hidden. A finished step is written as an
// expression string and laid out again into row A: there is no third row.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "algebra/common/Rows.h"
#include "ui/Color.h"

namespace nb::alg::powers {

using alg::Curly;
using alg::Kind;
using alg::OpenFlags;
using alg::Round;
using alg::Square;

// Font colours of the rows. The power tutor uses the first four; the fraction
// tutor adds navy (a run brought to its common denominator), maroon (a pair
// whose result goes into the result boxes) and olive (a pair being
// cross-simplified, and a row-B box's font while it is).
enum class Colour { Teal, Red, Blue, Fuchsia, Navy, Maroon, Olive };

// Background of a number or denominator box (fraction tutor): the window's
// own, aqua (a numerator taken into a sum, a result still to simplify), the
// hint colour (a cell waiting for a result), lime (the cross-simplification
// slot being worked), yellow (a maroon pair's cells and its right result).
enum class Background { Window, Aqua, Hint, Lime, Yellow };

// The toolkit colour of a font colour and of a background.
inline nb::ui::Color uiColour(Colour c) {
    switch (c) {
        case Colour::Red: return nb::ui::clRed;
        case Colour::Blue: return nb::ui::clBlue;
        case Colour::Fuchsia: return nb::ui::clFuchsia;
        case Colour::Navy: return nb::ui::clNavy;
        case Colour::Maroon: return nb::ui::clMaroon;
        case Colour::Olive: return nb::ui::clOlive;
        case Colour::Teal: break;
    }
    return nb::ui::clTeal;
}
inline nb::ui::Color uiBackground(Background b) {
    switch (b) {
        case Background::Aqua: return nb::ui::clAqua;
        case Background::Hint: return nb::ui::clInfoBk;
        case Background::Lime: return nb::ui::clLime;
        case Background::Yellow: return nb::ui::clYellow;
        case Background::Window: break;
    }
    return nb::ui::clWindow;
}

struct Label {
    std::string text;
    Colour colour = Colour::Teal;
    bool holds(char c) const { return text.size() == 1 && text[0] == c; }
    bool empty() const { return text.empty(); }
    bool operator==(const Label&) const = default;
};

// Exponent labels of a cell: the number's, then those of the round, square and
// curly brackets closed after it.
enum Exp : int { ExpNumber = 0, ExpRound = 1, ExpSquare = 2, ExpCurly = 3 };
inline Exp expOf(Kind k) { return k == Round ? ExpRound : k == Square ? ExpSquare : ExpCurly; }

struct Cell {
    std::array<Label, 3> open;   // by Kind, in front of the number
    Label number;
    bool visible = true;
    int fontSize = 8;            // 8 below four characters, 5 from four on
    std::array<Label, 4> exp;    // by Exp
    std::array<Label, 3> close;  // by Kind, after the number
    Label op;

    // The fraction tutor's cell is a fraction when its bar and denominator box
    // show: the number box is then the numerator and the number's exponent
    // raises the whole fraction. The power tutor leaves these alone.
    Label den;                   // denominator digits, no sign
    bool denVisible = false;
    bool barVisible = false;     // the fraction bar
    std::string barCaption = "___";  // widened while a common denominator spans a run
    Background numberBg = Background::Window;
    Background denBg = Background::Window;
    int denShift = 0;            // pixels a check moved the denominator box sideways
    bool isFraction() const { return barVisible && denVisible; }
    bool operator==(const Cell&) const = default;

    bool opens(Kind k) const { return open[k].holds(alg::openChar(k)); }
    bool closes(Kind k) const { return close[k].holds(alg::closeChar(k)); }
    // Any of the number and its four exponents is written.
    bool holdsSomething() const;
};

inline constexpr int kWidth = 12;

struct Row {
    char letter = 'A';
    std::array<Cell, kWidth> cells;
    Cell& cell(int k) { return cells.at(static_cast<std::size_t>(k - 1)); }
    const Cell& cell(int k) const { return cells.at(static_cast<std::size_t>(k - 1)); }
    static bool has(int k) { return k >= 1 && k <= kWidth; }
};

// The expression string of a row: per cell its openers, the number, "^" and
// its exponent, each closer with "^" and its exponent, the operator.
std::string rowToString(const Row& row);
// The same string with the marker's colours: a label that is not teal is
// marked as part of the operation to work.
MarkedExpression markedRowString(const Row& row);

// How the fraction tutor writes a row: "/" and the denominator after the
// number's exponent while the bar shows; row B leaves out hidden numbers and a
// denominator "1"; each closer's exponent is written even without its closer.
struct FractionWriting {
    bool skipHiddenNumbers = false;
    bool dropDenominatorOne = false;
};
std::string rowToString(const Row& row, const FractionWriting& rules);
MarkedExpression markedRowString(const Row& row, const FractionWriting& rules);

// Lays a step's expression string out into an emptied row: a sign belongs to a
// number at the start of the line or right after an opener; "^" takes the one
// character after it as the exponent; a closer counts only where an operator,
// a later closer or "^" follows; "=" ends the reading, as does the line's end.
// With `fractions`, "/" after the number (and its exponent) makes the cell a
// fraction (bar and denominator shown) whose denominator is the digits after it.
void layOutStep(Row& row, std::string_view line, bool fractions = false);

// Every text emptied, every colour teal, every number box visible: each
// field back to a default cell's (a field added to Cell is reset there too).
void clearCell(Cell& c);
void clearRow(Row& row);
// Cells 2..12 whose row-A number is empty are hidden in both rows; cell 1 never.
void hideEmptyCells(Row& a, Row& b);
int fontSizeFor(std::string_view text);
// The change rule of a number box: exponents without their base emptied, the font size.
void tidyCell(Cell& c);

// Which bracket kinds are open at the end of a row, its bracket labels coloured
// after them: openers red while their kind is open, else teal; closers teal when
// their kind is not open.
OpenFlags scanRowBrackets(Row& row);

// A number with its optional sign; nothing for any other text.
std::optional<std::int64_t> numberValue(std::string_view text);

}  // namespace nb::alg::powers
