#pragma once
// Row-and-cell model of the integer tutor's table.
//
// The window shows nine rows A..I. A row is a sequence of cells; cell k (1-based)
// stands in column k of every row, so a step row is typed column-aligned under
// the row above. Each cell holds, left to right:
//
//     open[Curly] open[Square] open[Round]  number  close[Round] close[Square] close[Curly]  op
//       "{"          "["          "("       digits      ")"          "]"           "}"      "+-*:="
//
// Every part is a Label: its text and its font colour (the marker colours
// numbers and operators red/blue/teal; the bracket scan colours bracket labels).
// The number box also has a visibility and a font size. A label normally holds its
// own character or nothing; any other text is kept (the model mirrors the
// window) but is never taken for a bracket.
//
// The window's controls (EdB2, Bga1, As3, bs7, ...) mirror this model one to one;
// the logic reads and writes the model only, so it runs without any window.
//
// API in short (all functions take the row as a parameter, so rows B..I reuse them):
//   Row / Table           the data; Table::row('A'..'I'); rowWidth('C') == 13
//   controlName(...)      the window's name of a cell part ("EdB2", "Bga1", "bs7")
//   rowToString(row)      the expression string ("{2+[3*(4+5)]}:3=")
//   layOutRow(row, line)  empties the row's texts and lays an expression string out
//                         from cell 1 without gaps (the re-lay of a finished step);
//                         never writes past the row's last cell
//   markNextOperation(row)   colours the next operation, returns the marker flags
//   scanOpenBrackets(row, lastCell, ...)  which bracket kinds are open after cell lastCell
//   colourBracketLabels(row, flags, lastCell)  red while its kind is open, else teal
//   backspaceCleanUp(row, k, ...)  what Backspace takes away round cell k
//   clearRow(row)         texts emptied, everything teal and visible
//   hideEmptyCells(row)   hides every empty number box but the first
//   PartialLine / sumPartialLine   the hidden partial-result line and its signed sum
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "algebra/common/ExpressionString.h"

namespace nb::alg {

enum class Colour { Teal, Red, Blue };

// Bracket kinds, index into Cell::open / Cell::close. Ordered outermost first.
enum Kind : int { Curly = 0, Square = 1, Round = 2 };
inline constexpr std::array<Kind, 3> kKindsInnermostFirst{Round, Square, Curly};
// Asked several times of every cell at each key: inline.
constexpr char openChar(Kind k) { return k == Curly ? '{' : k == Square ? '[' : '('; }
constexpr char closeChar(Kind k) { return k == Curly ? '}' : k == Square ? ']' : ')'; }

struct Label {
    std::string text;
    Colour colour = Colour::Teal;
    bool holds(char c) const { return text.size() == 1 && text[0] == c; }
    bool empty() const { return text.empty(); }
};

struct Cell {
    std::array<Label, 3> open;   // indexed by Kind: in front of the number
    Label number;                // the number box (EdXk)
    bool visible = true;         // visibility of the number box
    int fontSize = 8;            // 8 below three characters, 5 from three on
    std::array<Label, 3> close;  // indexed by Kind: after the number
    Label op;                    // operator label (Xsk)

    bool opens(Kind k) const { return open[k].holds(openChar(k)); }
    bool closes(Kind k) const { return close[k].holds(closeChar(k)); }
};

struct Row {
    char letter = 'A';
    std::vector<Cell> cells;  // cells[0] is cell 1

    int width() const { return static_cast<int>(cells.size()); }
    // 1-based access; precondition 1 <= k <= width().
    Cell& cell(int k) { return cells.at(static_cast<std::size_t>(k - 1)); }
    const Cell& cell(int k) const { return cells.at(static_cast<std::size_t>(k - 1)); }
    bool has(int k) const { return k >= 1 && k <= width(); }
};

inline constexpr int kMaxWidth = 14;
// Widths of rows A..I: 14 14 13 13 12 8 6 4 1. Returns 0 for any other letter.
int rowWidth(char letter);
// Worksheet line of a row: A = 1 .. I = 9.
inline int worksheetLine(char letter) { return letter - 'A' + 1; }

Row makeRow(char letter);

// Rows A..I of the tutor. Row I is one cell whose labels the window does not show.
struct Table {
    std::array<Row, 9> rows;
    // Rows A up to `last` laid out to their widths; the rows after it keep
    // their letters and no cells, for a tutor that shows only its first rows
    // (its twins, copied at many keys of a check, then build no others).
    explicit Table(char last = 'I');
    Row& row(char letter) { return rows.at(static_cast<std::size_t>(letter - 'A')); }
    const Row& row(char letter) const { return rows.at(static_cast<std::size_t>(letter - 'A')); }
};

// Names of the window's controls for one part of cell k of a row.
enum class Part { Number, OpenCurly, OpenSquare, OpenRound, CloseRound, CloseSquare, CloseCurly, Operator };
std::string controlName(char letter, Part part, int k);  // e.g. ('B', Operator, 7) -> "bs7"

// The expression string of a row: per cell the opening brackets, the number,
// the closing brackets, the operator; empty texts add nothing.
std::string rowToString(const Row& row);
// The same appended to `out`.
void appendRowString(std::string& out, const Row& row);
// The same string with the marker's colours: a number or operator that is not
// teal is marked as part of the operation to work.
MarkedExpression markedRowString(const Row& row);

// Empties every text of the row (colours, sizes and visibility untouched) and lays
// the expression string out from cell 1: a number runs from a digit up to the
// first of ")]}+-*:=" or the end; "=" ends the layout; an operator moves to the
// next column; the layout stops after the operator of the row's last cell.
// Characters that are not digits, brackets or operators are passed over.
// With `signs`, a "-" or "+" met where a cell has no number yet and followed by
// a digit is the number's sign ((-6)+1=, -5=).
void layOutRow(Row& row, std::string_view line, bool signs = false);

struct MarkerFlags {
    bool redPairMarked = false;
    bool hasRound = false, hasSquare = false, hasCurly = false;
};
// Colours the next operation of a complete row: the innermost bracket kind that
// has a group of two or more cells (round, else square, else curly, else the row
// without brackets); within it every "*" or ":" pair red, or, when it holds none,
// every group's numbers and inner operators blue with the operator after its
// closing bracket teal; without such groups every pair red, else the whole row
// blue. Only colours of numbers and operators change; the caller hands a teal row.
// A bracket left open keeps the scan inside to the last cell; in row A the
// blue colouring of round and curly groups then starts inside as well.
// A bracket round a single number inside a group of its own kind counts as
// no bracket: the number is one of the group's ((2*(3)*4) is marked as
// (2*3*4)).
MarkerFlags markNextOperation(Row& row);

// The row with every bracket round a single number inside a group of its own
// kind left out: how the marker and the step rows read the brackets of a row
// above ((2*(3)+4)*5 steps to (6+4)*5, the bracket round 3 going with its pair).
Row withoutEnclosedSingles(const Row& row);
// Whether withoutEnclosedSingles would take any bracket away.
bool hasEnclosedSingles(const Row& row);

struct OpenFlags {
    bool curly = false, square = false, round = false;
    bool any() const { return curly || square || round; }
    bool operator[](Kind k) const { return k == Curly ? curly : k == Square ? square : round; }
};
// Scans cells 1..lastCell left to right, each cell's opening labels then its
// closing labels; a flag ends 1 while a bracket of its kind opened there is
// not closed yet (a closer with none of its kind open counts for none). With openingOfLastCell false the opening labels in front of
// lastCell are skipped (step row B does not scan those of its last cell).
OpenFlags scanOpenBrackets(const Row& row, int lastCell, bool openingOfLastCell = true);
// partnerOf, innermostOpen and closerFits, shared with the power and fraction
// tutors' rows, are in BracketPairs.h.

// Over cells 1..lastCell: opening labels red when their kind is open, teal when
// not; closing labels teal when their kind is not open, unchanged otherwise.
void colourBracketLabels(Row& row, OpenFlags flags, int lastCell);

// Backspace typed into cell k, before the box applies it. In an empty cell it
// takes one opening bracket away, innermost first (all of them when
// `allOpeners`), and once none is left the operator of the cell before; in any
// case the closing brackets and operator after the cell (also those written in
// the empty cells that follow it) and the opening brackets of the next cell go. Returns whether the focus goes back to cell
// k - 1, which it does when that cell's operator is empty and this Backspace
// leaves cell k without a number.
bool backspaceCleanUp(Row& row, int k, bool allOpeners);
// Where the focus goes back to from cell k: the nearest cell before it that
// holds what the pupil typed (a number or an opening bracket), cell 1 at the
// least. A pair's second column stays empty in the step row, so Backspace over
// the operator written after it goes back to the pair's result, not into that
// empty column, where the next keys would be lost.
int backspaceTarget(const Row& row, int k);

// Over cells 1..k, an operator stands between every two numbers (a number's
// operator may stand in a later empty cell, as where a result spans two
// columns). A step row whose pupil clicked past a cell before typing its
// operator must not be taken as a step: laid into the next row, it would join
// two numbers without an operator.
template <class AnyRow>
bool operatorsStandBetween(const AnyRow& row, int k) {
    bool waiting = false;  // a number met and no operator after it yet
    for (int j = 1; j <= k; ++j) {
        const auto& cell = row.cell(j);
        if (!cell.number.empty()) {
            if (waiting) return false;
            waiting = true;
        }
        if (!cell.op.empty()) waiting = false;
    }
    return true;
}

// Empties every text, makes every colour teal and every number box visible.
void clearRow(Row& row);
// Hides every empty number box but the first.
void hideEmptyCells(Row& row);
// Number box font size for a text: 8 below three characters, 5 from three on.
int fontSizeFor(std::string_view text);

// The hidden partial-result line: operands op1..op14, signs se1..se13, result RisOp.
struct PartialLine {
    std::array<std::string, kMaxWidth> op;       // op[0] is op1
    std::array<std::string, kMaxWidth - 1> se;   // se[0] is se1
    std::string result;                           // RisOp
    void clearSigns() { se.fill({}); }
};
// Adds to start, for j = 1..13, op(j+1) when se j is "+" and subtracts it when
// "-" (an operand may carry its own sign, "-3"); writes the sum into result and returns it. When an operand that is read is
// not a whole number, or the sum leaves the 32-bit range, the result is left
// unchanged and nothing is returned.
std::optional<std::int32_t> sumPartialLine(PartialLine& line, std::int32_t start);

// How each number of a run of "+" and "-" over columns from..to of a row
// enters its sum: subtracted[j] for column j. A "-" in front of a group that
// opens inside the run subtracts the whole group, so every number in it
// changes sides: 5-{1+1}+1 is 5-1-1+1, never 5-1+1+1. A bracket that opened
// before the run groups nothing of it. The integer tutor, both grids and the
// power tutor read a run's sum so, their planners and step rows alike.
using RunSides = std::array<bool, kMaxWidth + 1>;
template <class AnyRow>
RunSides subtractedInRun(const AnyRow& row, int from, int to) {
    RunSides subtracted{};
    std::array<bool, 3 * kMaxWidth> group{};  // whether each group open inside the run is subtracted, innermost last
    std::size_t depth = 0;
    for (int j = from; j <= to; ++j) {
        const auto& c = row.cell(j);
        const bool inSubtracted = depth > 0 && group[depth - 1];
        subtracted[static_cast<std::size_t>(j)] = inSubtracted != (j > from && row.cell(j - 1).op.holds('-'));
        for (Kind k : {Curly, Square, Round})
            if (c.opens(k)) group[depth++] = subtracted[static_cast<std::size_t>(j)];
        for (Kind k : kKindsInnermostFirst)
            if (c.closes(k) && depth > 0) --depth;
    }
    return subtracted;
}
// The partial-result line of a run over columns from..to, its numbers and
// the operators after them copied from the row: each sign between two of its
// numbers made the side the number after it enters the sum on, so that the
// line's flat sum is the run's value.
template <class AnyRow>
void signRunOnPartialLine(PartialLine& line, const AnyRow& row, int from, int to) {
    const RunSides subtracted = subtractedInRun(row, from, to);
    for (int j = from; j < to && j < kMaxWidth; ++j) {
        std::string& se = line.se[static_cast<std::size_t>(j - 1)];
        if (se == "+" || se == "-") se = subtracted[static_cast<std::size_t>(j + 1)] ? "-" : "+";
    }
}

// The partial-result line of a run from column `from`: columns 1..columns of
// the row, each a number of the run where used(j) says so, else "0", the
// operator after a used column copied with it; then signed as
// signRunOnPartialLine does, over the used columns that follow `from` without
// a gap. Returns the last of those.
template <class AnyRow, class Used>
int copyRunOnPartialLine(PartialLine& line, const AnyRow& row, int from, int columns, Used&& used) {
    int last = from;
    for (int j = 1; j <= columns; ++j) {
        const auto i = static_cast<std::size_t>(j - 1);
        const bool in = used(j);
        line.op[i] = in ? row.cell(j).number.text : "0";
        if (in && j < columns) line.se[i] = row.cell(j).op.text;
        if (in && j == last + 1) last = j;
    }
    signRunOnPartialLine(line, row, from, last);
    return last;
}

// Whole number of a cell text: decimal digits only (no sign, no blanks), within
// the 32-bit range; otherwise nothing. Used wherever a typed text is read as a number.
std::optional<std::int32_t> parseNumber(std::string_view text);

}  // namespace nb::alg
