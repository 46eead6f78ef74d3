#include "algebra/common/steps/Members.h"

namespace nb::alg {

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

// Under a teal cell above, whose bracket group is not worked in this step, the
// cell copies every bracket in front of it, the innermost one too, and then
// wants them standing (the family's table drops the innermost one, and with it
// a bracket that closes later in the row). Blue and red as in the family.
constexpr CaseOverride kTeal11 = {"1.1", {"1.1", Group::One, c | s | r, {always(Copy), always(Copy), tealCellCopies()},
                                          tealCellWants(c | s | r, DigitRow{OCS, OCS, OC, OC, OS, OS, A, S})}};
constexpr CaseOverride kTeal14 = {"1.4", {"1.4", Group::One, s | r, {always(Refuse), always(Copy), tealCellCopies()},
                                          tealCellWants(s | r, only(s, EB))}};
constexpr CaseOverride kTeal17 = {"1.7", {"1.7", Group::One, r, {always(Refuse), always(Refuse), tealCellCopies()},
                                          tealCellWants(r, only(0, EB))}};
// Curly and square in front: the teal cell copies both; a blue one keeps the
// curly bracket: in any state holding it (the family), alone (row B's cells 3
// and 4), or alone with every other state answered (cell 1).
constexpr CaseOverride teal13(DigitRow blue, DigitRow red) {
    return {"1.3", {"1.3", Group::One, c | s, {always(Copy), tealCellCopies(), always(Refuse)},
                    {From::CellAbove, {only(c | s, EB), red, blue}}}};
}
constexpr CaseOverride kTeal13 = teal13(holding(c, OC), holding(c, OC));
constexpr CaseOverride kFirst13 = teal13(only(c, OC), DigitRow{A, A, A, A, A, A, A, A});
constexpr CaseOverride kCurlyAlone13 = teal13(DigitRow{OC, OC, OC, OC, A, S, S, S}, DigitRow{OC, OC, OC, OC, A, S, S, S});

constexpr CaseOverride kFirstCellCases[] = {kTeal11, kFirst13, kTeal14, kTeal17};
constexpr CaseOverride kTealCopyCases[] = {kTeal11, kTeal13, kTeal14, kTeal17};
constexpr CaseOverride kCurlyAloneCases[] = {kTeal11, kCurlyAlone13, kTeal14, kTeal17};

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
    // Every key looks up every case of the family: the ids, a few characters
    // each, are compared in line.
    auto same = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return false;
        return true;
    };
    for (const CaseOverride& o : cases)
        if (same(o.id, family.id)) return o.replacement;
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
    m.cases = k == 1 ? std::span<const CaseOverride>(kFirstCellCases) : std::span<const CaseOverride>(kTealCopyCases);
    // Cell 7 of every row that has one (B..F): one Backspace clears every opener.
    m.backspaceClearsAllOpeners = k == 7;
    m.readBlankAfterCopy = m.shape == Shape::First || m.shape == Shape::Full;
    for (const Difference& d : kDifferences)
        if (d.row == row && k >= d.fromCell && k <= d.toCell) d.apply(m);
    return m;
}

}  // namespace nb::alg
