#include "algebra/integers/steps/Members.h"

namespace nb::alg::integers {

namespace {

constexpr Act Copy = Act::Copy, Refuse = Act::Refuse;
constexpr std::uint8_t c = kCurlyBit, s = kSquareBit, r = kRoundBit;

constexpr ByColour<Act> tealCellCopies() { return {From::CellAbove, {Copy, Refuse, Refuse}}; }
// The family's digit row for red and blue; a teal cell above wants exactly `tealState`.
constexpr ByColour<DigitRow> tealCellWants(std::uint8_t tealState, DigitRow otherwise) {
    return {From::CellAbove, {only(tealState, Digit::ErrorBrackets), otherwise, otherwise}};
}

constexpr Digit A = Digit::Accept, S = Digit::Silent, OC = Digit::OpenCurly, OS = Digit::OpenSquare,
                OCS = Digit::OpenCurlySquare, EB = Digit::ErrorBrackets;

// Under a teal cell above, whose bracket group is not worked in this step, cell 1
// copies the innermost bracket too, and then wants it standing.
constexpr CaseOverride kFirstCellCases[] = {
    {"1.1", {"1.1", Group::One, c | s | r, {always(Copy), always(Copy), tealCellCopies()},
             tealCellWants(c | s | r, DigitRow{OCS, OCS, OC, OC, OS, OS, A, S})}},
    {"1.3", {"1.3", Group::One, c | s, {always(Copy), tealCellCopies(), always(Refuse)},
             {From::CellAbove, {only(c | s, EB), DigitRow{A, A, A, A, A, A, A, A}, only(c, OC)}}}},
    {"1.4", {"1.4", Group::One, s | r, {always(Refuse), always(Copy), tealCellCopies()},
             tealCellWants(s | r, only(s, EB))}},
    {"1.7", {"1.7", Group::One, r, {always(Refuse), always(Refuse), tealCellCopies()},
             tealCellWants(r, only(0, EB))}},
};

// Cells 3 and 4 let a digit through under curly-and-square only with the curly bracket alone.
constexpr CaseOverride kCurlyAloneCases[] = {
    {"1.3", {"1.3", Group::One, c | s, {always(Copy), always(Refuse), always(Refuse)},
             always(DigitRow{OC, OC, OC, OC, A, S, S, S})}},
};

// What members of a row do otherwise than the family and than what k and the
// width give: row, cells, change.
struct Difference {
    char row;
    int fromCell, toCell;
    void (*apply)(Member&);
};

constexpr Difference kDifferences[] = {
    // Row B (14 cells under row A): cells 1 and 13 also write an operator at the last column.
    {'B', 1, 1, [](Member& m) { m.opTo = m.width; }},
    {'B', 3, 4, [](Member& m) { m.cases = kCurlyAloneCases; }},
    {'B', 13, 13, [](Member& m) { m.opTo = m.width; }},
};

// The last cells of the three widest step rows (B14, C13, D13) take no opening bracket.
constexpr int kWidthWithoutLastOpeners = 13;

Shape shapeOf(int k, int width) {
    if (width == 1) return Shape::Single;
    if (k == 1) return Shape::First;
    if (k < width) return Shape::Full;
    return width >= kWidthWithoutLastOpeners ? Shape::ShortLast : Shape::Last;
}

}  // namespace

const BracketCase& Member::bracketCase(const BracketCase& family) const {
    for (const CaseOverride& o : cases)
        if (o.id == family.id) return o.replacement;
    return family;
}

Member memberFor(char row, int k) {
    Member m;
    m.row = row;
    m.above = static_cast<char>(row - 1);
    m.k = k;
    m.width = rowWidth(row);
    m.shape = shapeOf(k, m.width);
    m.opFrom = k;
    m.opTo = m.width - 1;
    if (k == 1) m.cases = kFirstCellCases;
    // Cell 7 of every row that has one (B..F): one Backspace clears every opener.
    m.backspaceClearsAllOpeners = k == 7;
    m.readBlankAfterCopy = m.shape == Shape::First || m.shape == Shape::Full;
    for (const Difference& d : kDifferences)
        if (d.row == row && k >= d.fromCell && k <= d.toCell) d.apply(m);
    return m;
}

}  // namespace nb::alg::integers
