#pragma once
// Rows, cells and working state of the fraction tutor.
//
// Rows A (the current expression) and B (the pupil's next step) have twelve
// cells each. The cell is the power tutor's cell (one row model for both
// tutors) with the fraction's bar and denominator:
//
//     open[Curly] open[Square] open[Round]  number^exp[ExpNumber]  close[Round]^exp[ExpRound]
//                                           ------ (bar)           close[Square]^exp[ExpSquare]
//                                           den                    close[Curly]^exp[ExpCurly]   op
//
// `number` is the whole number or the numerator, with its sign ("-3"); `den`
// holds digits only. A cell is a fraction while `barVisible` and `denVisible`
// hold; the number's exponent raises the whole fraction. Openers stand in front
// of the cell (cell 1's are the labels of index 0), closers and `op` after it.
//
// Font colours (Label::colour, also of `den`): teal copy, fuchsia a power to
// compute, red a "*"/":" pair, blue a run of "+"/"-" to sum (set by the
// marker); navy a run being converted to its common denominator, maroon a pair
// whose result goes into the result boxes, olive a pair being cross-simplified
// (set by the step evaluation and the row-B handlers). Backgrounds
// (`numberBg`, `denBg`) are row B's working marks, see powers::Background.
//
// `Board` is everything the fraction tutor's logic works on besides the window
// itself: both rows, the result boxes, the scratch record of expected values,
// the focus and the flags the marker, the step evaluation and the row-B handlers
// share. The window (and its tests) own one Board; the front end mirrors it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "algebra/common/Rows.h"
#include "algebra/common/Worksheet.h"
#include "algebra/fractions/Rational.h"
#include "algebra/powers/Rows.h"

namespace nb::alg::fractions {

using alg::Curly;
using alg::Kind;
using alg::OpenFlags;
using alg::Round;
using alg::Square;
using powers::Background;
using powers::Cell;
using powers::Colour;
using powers::Exp;
using powers::ExpCurly;
using powers::ExpNumber;
using powers::ExpRound;
using powers::ExpSquare;
using powers::expOf;
using powers::kWidth;
using powers::Label;
using powers::Row;

// The fraction bar's caption; widened under a sum's numerators while its
// common denominator is laid out, so that it reaches the next cell's bar.
inline constexpr const char* kBar = "___";
inline constexpr const char* kWideBar = "________";

// Per-cell one-byte flags, indexed by cell 1..12 (index 0 unused).
using CellFlags = std::array<bool, kWidth + 1>;
// Per-cell typed values of the scratch record, indexed by cell 1..12 (index 0 unused).
using CellValues = std::array<std::optional<std::int64_t>, kWidth + 1>;

// The scratch record of expected values (the hidden form TFrazFunz): the
// operands of the marked operation and what the pupil must type, as values.
// Nothing clears it as a whole: each writer overwrites its own fields, so a
// reader may see what an earlier step left (see each field's writer).
// `text(field)` gives the decimal text a handler compares typed digits with.
struct Scratch {
    // EdCfrDenom: the least common denominator of the blue run (1 without fractions).
    std::optional<std::int64_t> commonDenominator;
    // StrRisFrA1..12: numerator of row-A cell k expanded over the common denominator.
    CellValues expandedNumerator;
    // RisAddSottAq: the numerator of the sum of the converted terms.
    std::optional<std::int64_t> sumNumerator;
    // EdSmplNmr/EdSmplDnm: slot 1, the reduced result or the first cross slot (last written wins).
    std::optional<std::int64_t> simpleNum, simpleDen;
    // EdSmplNmr2/EdSmplDnm2: the second cross slot, reduced.
    std::optional<std::int64_t> simpleNum2, simpleDen2;
    // XRAs0..12: the operator after row-A cell k while it has the mark's colour.
    std::array<std::string, kWidth + 1> op;
    // XREdA1..12 / XREdA1D..12D: the operands of the marked run or pair (the
    // run's numerators are replaced by the expanded ones).
    CellValues num, den;
    // XEdCfrNmr/XEdCfrDenom: the marked operation's result before reduction.
    std::optional<std::int64_t> resultNum, resultDen;
    // RisMoltNmr/RisMoltDnm: what the result boxes must receive for a pair.
    std::optional<std::int64_t> productNum, productDen;

    // Decimal text of a field, empty when it holds nothing.
    static std::string text(const std::optional<std::int64_t>& v) { return v ? toText(*v) : std::string(); }
};

// The result boxes beside row B (EdRisNmr over EdRisDnm) and their label LbRisOpr.
struct ResultBoxes {
    Label num, den;  // texts as typed
    bool numVisible = false, denVisible = false;
    Background numBg = Background::Window, denBg = Background::Window;
    std::string caption = "risultato...";  // LbRisOpr
    nb::ui::Color captionColour = nb::ui::clRed;
    bool captionVisible = false;
    // The row-B cell the boxes (`cell`) and the label (`captionCell`) stand
    // beside, 25 and 1 pixels left of its number box; 0: their home place.
    int cell = 0;
    int captionCell = 0;
};

// Where the keyboard focus goes: a number or denominator box of a row, or a result box.
struct Focus {
    enum Where { RowCell, ResultNum, ResultDen } where = RowCell;
    char row = 'B';
    int k = 1;
    bool den = false;
};

// The flags of the marker, the step evaluation and the row-B handlers.
struct Flags {
    // Marker output (reset at every marking).
    bool RedPairMarked = false;
    CellFlags BlueFraction{};  // cell k of the blue run holds a denominator
    // Row-B handler flags the marker resets.
    bool ExponentCopied = false, PowerNegative = false, GroupExponentPending = false;
    // The round exponent still to copy onto the group being written; emptied
    // when copied, at every marking and at "Efface tous".
    std::string RoundExponentToCopy;

    // Blue run (sum).
    CellFlags SumFractionTerm{};
    int SumLastCell = 0;  // the run's last cell as FlagSumTerms found it (13: past cell 12)
    bool SumHasFraction = false, SumHasDenominator = false, SumNegative = false;
    // Red pair (product).
    CellFlags RedFraction{};
    bool ProductHasDenominator = false, ProductNegative = false;
    // Conversion and sum of the converted terms.
    CellFlags ConvertTerm{};
    CellFlags ExpandPending{};
    std::optional<std::int64_t> ConvertedSum;
    // Results.
    bool ResultNegative = false, ResultAccepted = false, ResultIrreducible = false;
    bool ResultReducible = false, ResultAwaitsSum = false, ResultAwaitsProduct = false;
    std::int64_t ResultGcd = 1;
    // Cross-simplification.
    bool CrossReducible1 = false, CrossReducible2 = false;
    std::int64_t CrossGcd = 1;
    bool SimplifyMismatch = false, SimplifiedNumOk = false, SimplifiedDenOk = false;
    // Row B's open brackets after the last scan.
    OpenFlags openB;
    // Run extent of cell 1 and the last operation.
    CellFlags UsedColumn{};
    bool FinalStep = false;
};

struct Board {
    Row a{'A', {}};
    Row b{'B', {}};
    ResultBoxes result;
    Scratch scratch;
    Flags flags;
    Focus focus;
    alg::PartialLine partial;  // the hidden partial-result line (Fop/Fse/FRisOp)
};

// ---- rows

// The denominator of a cell as a step reads it: a fraction's box, or "1" for a
// whole number, whose denominator is 1 by value but never shown (its box stays
// empty and hidden through every step).
std::string denominatorText(const Cell& c);
// A division's divisor written inverted, as row A writes its numbers (a
// leading zero kept): the numerator is the divisor's denominator with the
// divisor's sign, the denominator its numerator without it.
std::string invertedNumerator(const Cell& divisor);
std::string invertedDenominator(const Cell& divisor);

// Row A emptied for a new expression: every number box visible, every text
// but the closers' exponents emptied, each emptied cell a whole-number cell
// (bar and denominator hidden, number exponent emptied), all teal. Row B untouched.
void ClearRowA(Row& a);

// The expression string of row A: per cell its openers, the number (visible
// or not), "^" and its exponent, "/" and the denominator when the bar shows
// (even an empty one), each closer with "^" and its exponent, the operator.
std::string rowAToString(const Row& a);
// The expression string of row B: as row A's, but a number only when its box
// is visible and not empty, and no "/1" (a term over 1 is a whole number).
std::string rowBToString(const Row& b);
// Row A written as row B writes it, with the marker's colours: the copied parts
// of a step compare with row B character for character.
MarkedExpression markedRowAAsRowB(const Row& a);

// Lays an expression string with fractions out into a row that ClearRowA
// emptied: a sign belongs to a number at the start of the line or after an
// opener; "^" takes one character as the exponent; "/" makes the cell a
// fraction and takes the digits after it; a closer counts only where an
// operator, "^" or a later closer follows; "=" ends the reading. A thirteenth
// term is not read.
void readExpression(Row& a, std::string_view line);

// The re-lay of an accepted step: row B emptied to its starting layout (all
// boxes visible and white, no denominators shown, exponents emptied), the
// result boxes' numerator and caption hidden, the per-step flags cleared
// (BlueFraction, ResultIrreducible, ResultAccepted), then `line` read into row A (which
// ClearRowA emptied). Every worksheet line can be loaded: there is no
// twelve-line limit. The window drops a pending feedback key and hides its
// picture itself.
void LoadStepIntoRowA(Board& board, std::string_view line);

// Cells 2..12 whose row-A number is empty are hidden in both rows (cell 1
// never); every row-B denominator and bar hidden, the bar's caption "___".
void HideEmptyCells(Row& a, Row& b);

// Row B written as line `line` of the worksheet (replacing it, or appended
// when the worksheet ends just before it). One worksheet line per step and no
// cap on the number of steps. Returns the string written.
std::string WriteRowBToWorksheet(Worksheet& sheet, const Row& b, int line);
// Row A written as line 1. Returns the string written.
std::string WriteRowAToWorksheet(Worksheet& sheet, const Row& a);

// ---- checking an expression before it is worked

struct Workability {
    bool ok = true;
    std::string key;  // the message key of the refusal ("Attenzione, definizione non coerente ")
    std::string why;  // for tests and logs: which value broke it
};
// Works the whole expression of `line` through, exactly and in the order the
// tutor marks it, and refuses it when any step would be impossible or
// unworkable: a zero denominator, a division by 0 (also one a step makes), 0^0,
// a letter or any character the grammar does not know, an exponent that is no
// digit, or any value the pupil would have to type (operands, products,
// common denominators, expanded numerators, sums, powers, reduced results)
// longer than seven characters. Called at "Reponds" and at row A's "=".
Workability checkWorkable(std::string_view line);

}  // namespace nb::alg::fractions
