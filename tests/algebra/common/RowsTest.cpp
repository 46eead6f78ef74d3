#include "algebra/common/BracketPairs.h"
#include "algebra/common/Rows.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace nb::alg::integers {
namespace {

char code(Colour c) { return c == Colour::Red ? 'R' : c == Colour::Blue ? 'B' : 'T'; }

// Colours of the cells that hold a number or an operator, "<number><operator>"
// per cell, and the colour of the first empty cell after them ('-' when the
// expression fills the row).
std::string colours(const Row& row, char* tail) {
    std::string out;
    *tail = '-';
    for (const Cell& c : row.cells) {
        if (c.number.empty() && c.op.empty()) {
            *tail = code(c.number.colour);
            break;
        }
        if (!out.empty()) out += ' ';
        out += code(c.number.colour);
        out += code(c.op.colour);
    }
    return out;
}

struct MarkerCase {
    char row;
    const char* expr;
    const char* colours;
    char tail;
    bool red, round, square, curly;
};

class Marker : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(Marker, ColoursTheNextOperation) {
    const MarkerCase& c = GetParam();
    Row row = makeRow(c.row);
    layOutRow(row, c.expr);
    ASSERT_EQ(rowToString(row), c.expr);
    MarkerFlags f = markNextOperation(row);
    char tail;
    EXPECT_EQ(colours(row, &tail), c.colours);
    EXPECT_EQ(tail, c.tail);
    EXPECT_EQ(f.redPairMarked, c.red);
    EXPECT_EQ(f.hasRound, c.round);
    EXPECT_EQ(f.hasSquare, c.square);
    EXPECT_EQ(f.hasCurly, c.curly);
    for (const Cell& cell : row.cells) {
        for (const Label& l : cell.open) EXPECT_EQ(l.colour, Colour::Teal);
        for (const Label& l : cell.close) EXPECT_EQ(l.colour, Colour::Teal);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, Marker, ::testing::Values(
    // row A
    MarkerCase{'A', "2*3+4*5=", "RR RT RR RT", 'T', 1, 0, 0, 0},
    MarkerCase{'A', "2*3*4=", "RR RR RT", 'T', 1, 0, 0, 0},
    MarkerCase{'A', "2+3-4=", "BB BB BB", 'B', 0, 0, 0, 0},
    MarkerCase{'A', "(2+3)*4=", "BB BT TT", 'T', 0, 1, 0, 0},
    MarkerCase{'A', "(2*3)+(4+5)=", "RR RT TT TT", 'T', 1, 1, 0, 0},
    MarkerCase{'A', "(2+3)*[4*5]=", "BB BT TT TT", 'T', 0, 1, 0, 0},
    MarkerCase{'A', "{[2+3]*4}=", "BB BT TT", 'T', 0, 0, 1, 0},
    MarkerCase{'A', "(5)+3=", "BB BB", 'B', 0, 0, 0, 0},
    MarkerCase{'A', "(5)+3*4=", "BT RR RT", 'T', 1, 0, 0, 0},
    // a number alone in a bracket inside a group of that kind is one of its numbers
    MarkerCase{'A', "(2*(3)*4)=", "RR RR RT", 'T', 1, 1, 0, 0},
    MarkerCase{'A', "(2+(3)+4)*5=", "BB BB BT TT", 'T', 0, 1, 0, 0},
    MarkerCase{'A', "(3)*(2+4)=", "BT BB BT", 'T', 0, 1, 0, 0},
    MarkerCase{'A', "(1+2+3+4+5+6+7+8+9+1+2+3+4+5)=", "BB BB BB BB BB BB BB BB BB BB BB BB BB BT", '-', 0, 1, 0, 0},
    MarkerCase{'A', "{1+2}+3+4+5+6+7+8+9+1+2+3+4*{7}=", "BB BT TT TT TT TT TT TT TT TT TT TT TT BT", '-', 0, 0, 0, 1},
    // a bracket left open: row A colours round and curly groups from the row's start
    MarkerCase{'A', "1+(2+3=", "BB BB BB", 'B', 0, 1, 0, 0},
    MarkerCase{'A', "1+{2+3=", "BB BB BB", 'B', 0, 0, 0, 1},
    MarkerCase{'A', "1+[2+3=", "TT BB BB", 'B', 0, 0, 1, 0},
    // row B
    MarkerCase{'B', "[2*7]-5=", "RR RT TT", 'T', 1, 0, 1, 0},
    MarkerCase{'B', "[14-5]=", "BB BT", 'T', 0, 0, 1, 0},
    MarkerCase{'B', "{3+[4*2]}=", "TT RR RT", 'T', 1, 0, 1, 0},
    MarkerCase{'B', "9-4+2=", "BB BB BB", 'B', 0, 0, 0, 0},
    MarkerCase{'B', "6:3*2=", "RR RR RT", 'T', 1, 0, 0, 0},
    MarkerCase{'B', "(7)+2*3=", "BT RR RT", 'T', 1, 0, 0, 0},
    MarkerCase{'B', "(2+3)*[4+1]=", "BB BT TT TT", 'T', 0, 1, 0, 0},
    MarkerCase{'B', "[2*(3)]=", "RR RT", 'T', 1, 0, 1, 0},
    MarkerCase{'B', "1+(2+3=", "TT BB BB", 'B', 0, 1, 0, 0},
    // row C (13 cells)
    MarkerCase{'C', "2*3*4+5=", "RR RR RT TT", 'T', 1, 0, 0, 0},
    MarkerCase{'C', "2:2*3=", "RR RR RT", 'T', 1, 0, 0, 0},
    MarkerCase{'C', "2+3-4=", "BB BB BB", 'B', 0, 0, 0, 0},
    MarkerCase{'C', "(2*3+4)-(5+6)=", "RR RT TT TT TT", 'T', 1, 1, 0, 0},
    MarkerCase{'C', "(2*3)+(4*5)=", "RR RT RR RT", 'T', 1, 1, 0, 0},
    MarkerCase{'C', "(2+3)*(4+5)=", "BB BT BB BT", 'T', 0, 1, 0, 0},
    MarkerCase{'C', "5*[9-(4+2)]=", "TT TT BB BT", 'T', 0, 1, 0, 0},
    MarkerCase{'C', "[2*3-1]+(4+5)=", "TT TT TT BB BT", 'T', 0, 1, 0, 0},
    MarkerCase{'C', "{8-[2+3]}:5=", "TT BB BT TT", 'T', 0, 0, 1, 0},
    MarkerCase{'C', "{8-[2*3]}:5=", "TT RR RT TT", 'T', 1, 0, 1, 0},
    MarkerCase{'C', "2+{8-3}*5=", "TT BB BT TT", 'T', 0, 0, 0, 1},
    MarkerCase{'C', "2*(3)+1=", "RR RT TT", 'T', 1, 0, 0, 0},
    MarkerCase{'C', "2*3+(5)=", "RR RT BT", 'T', 1, 0, 0, 0},
    MarkerCase{'C', "[2]+(3+4)=", "TT BB BT", 'T', 0, 1, 0, 0}));

TEST(Marker, AllBlueCoversEveryCellOfTheRowWidth) {
    for (char letter : {'A', 'C', 'H'}) {
        Row row = makeRow(letter);
        layOutRow(row, "1+2=");
        markNextOperation(row);
        for (const Cell& c : row.cells) {
            EXPECT_EQ(c.number.colour, Colour::Blue) << letter;
            EXPECT_EQ(c.op.colour, Colour::Blue) << letter;
        }
    }
}

struct LayoutCase {
    char row;
    const char* line;
    const char* written;  // the row read back
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, LaysOutWithinTheRow) {
    const LayoutCase& c = GetParam();
    Row row = makeRow(c.row);
    layOutRow(row, c.line);
    EXPECT_EQ(rowToString(row), c.written);
}

INSTANTIATE_TEST_SUITE_P(Rows, Layout, ::testing::Values(
    LayoutCase{'A', "{2+[3*(4+5)]}:3=", "{2+[3*(4+5)]}:3="},
    LayoutCase{'B', "12=", "12="},
    LayoutCase{'B', "2+3=4+5=", "2+3="},                 // "=" ends the layout
    LayoutCase{'B', "2+ x3=", "2+3="},                   // other characters passed over
    LayoutCase{'B', "1 2+3=", "1 2+3="},                 // a number runs up to its operator
    LayoutCase{'B', "2+3", "2+3"},                        // no "=": laid out to the end
    LayoutCase{'B', "", ""},
    // an edited worksheet line with more numbers than the row has cells stops at the last cell
    LayoutCase{'H', "1+2+3+4+5+6=", "1+2+3+4+"},
    LayoutCase{'C', "1+2+3+4+5+6+7+8+9+1+2+3+4+5=", "1+2+3+4+5+6+7+8+9+1+2+3+4+"},
    LayoutCase{'I', "7+8=", "7+"}));

TEST(Layout, PutsNumbersInConsecutiveCellsWithTheirLabels) {
    Row row = makeRow('B');
    layOutRow(row, "[2*7]-5=");
    EXPECT_TRUE(row.cell(1).opens(Square));
    EXPECT_EQ(row.cell(1).number.text, "2");
    EXPECT_EQ(row.cell(1).op.text, "*");
    EXPECT_EQ(row.cell(2).number.text, "7");
    EXPECT_TRUE(row.cell(2).closes(Square));
    EXPECT_EQ(row.cell(2).op.text, "-");
    EXPECT_EQ(row.cell(3).number.text, "5");
    EXPECT_EQ(row.cell(3).op.text, "=");
    EXPECT_TRUE(row.cell(4).number.empty());
    hideEmptyCells(row);
    EXPECT_TRUE(row.cell(3).visible);
    EXPECT_FALSE(row.cell(4).visible);
    EXPECT_FALSE(row.cell(14).visible);
}

TEST(Layout, ReLayEmptiesOldTextsButKeepsColours) {
    Row row = makeRow('B');
    layOutRow(row, "(2+3)*4=");
    row.cell(1).number.colour = Colour::Red;
    layOutRow(row, "5*4=");
    EXPECT_EQ(rowToString(row), "5*4=");
    EXPECT_EQ(row.cell(1).number.colour, Colour::Red);
}

TEST(ExpressionString, IgnoresWrongBracketTextAndEmptyCells) {
    Row row = makeRow('A');
    row.cell(1).open[Round].text = ")";  // not its own bracket
    row.cell(1).number.text = "2";
    row.cell(1).op.text = "+";
    row.cell(3).number.text = "3";  // cell 2 empty
    row.cell(3).close[Round].text = ")";
    row.cell(3).op.text = "=";
    EXPECT_EQ(rowToString(row), "2+3)=");
}

// A bracket round a lone number inside a group of its own kind is read as
// none; the check for one agrees with what is taken away, so a row with one
// is never read with it.
TEST(EnclosedSingles, TakenAwayOnlyInsideAGroupOfTheirKind) {
    const struct {
        const char* line;
        const char* read;
    } cases[] = {
        {"(2*(3)*4)=", "(2*3*4)="},
        {"[2*[3]+4]:2=", "[2*3+4]:2="},
        {"{[2]+(3)}*2=", "{[2]+(3)}*2="},  // other kinds stay
        {"(2*3)+(4)=", "(2*3)+(4)="},      // not inside a group
        {"2+3=", "2+3="},
        {"(2*(3)+(4)+1)=", "(2*3+4+1)="},        // every one of them, not the first alone
        {"[(2*[3]+(4)+1)]=", "[(2*3+4+1)]="},    // two kinds open over the same cells
        {"(2)+(3*(4)+1)=", "(2)+(3*4+1)="},      // a group closed before another opens
        {"{2*[3+{4}+1]}=", "{2*[3+4+1]}="},      // inside a group of another kind inside its own
    };
    for (const auto& c : cases) {
        Row row = makeRow('A');
        layOutRow(row, c.line);
        ASSERT_EQ(rowToString(row), c.line);
        EXPECT_EQ(rowToString(withoutEnclosedSingles(row)), c.read) << c.line;
        EXPECT_EQ(hasEnclosedSingles(row), std::string(c.read) != c.line) << c.line;
    }
}

TEST(Names, FollowTheWindowPattern) {
    EXPECT_EQ(controlName('B', Part::Number, 2), "EdB2");
    EXPECT_EQ(controlName('B', Part::OpenCurly, 2), "Bga1");
    EXPECT_EQ(controlName('A', Part::CloseSquare, 3), "Aqc3");
    EXPECT_EQ(controlName('A', Part::Operator, 3), "As3");
    EXPECT_EQ(controlName('B', Part::Operator, 7), "bs7");
    EXPECT_EQ(controlName('C', Part::Operator, 7), "Cs7");
    EXPECT_EQ(rowWidth('A') + rowWidth('B') + rowWidth('C') + rowWidth('D') + rowWidth('E') + rowWidth('F') +
                  rowWidth('G') + rowWidth('H') + rowWidth('I'),
              14 + 14 + 13 + 13 + 12 + 8 + 6 + 4 + 1);
}

struct ScanCase {
    const char* line;  // laid into row B
    int lastCell;
    bool lastOpening;
    const char* open;  // the kinds open, "csr" letters
};

class Scan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(Scan, TellsWhichKindsAreOpen) {
    const ScanCase& c = GetParam();
    Row row = makeRow('B');
    layOutRow(row, c.line);
    OpenFlags f = scanOpenBrackets(row, c.lastCell, c.lastOpening);
    std::string got = std::string(f.curly ? "c" : "") + (f.square ? "s" : "") + (f.round ? "r" : "");
    EXPECT_EQ(got, c.open);
}

INSTANTIATE_TEST_SUITE_P(Rows, Scan, ::testing::Values(
    ScanCase{"[1+(2+", 14, true, "sr"},
    ScanCase{"[1+(2)+", 14, true, "s"},
    ScanCase{"(1)+(2+", 14, true, "r"},           // the last bracket of a kind decides
    ScanCase{"{[(1+2)]}+(3+", 2, true, ""},       // only cells 1..lastCell
    ScanCase{"1+2+3+4+5+6+7+8+9+1+2+3+4+(5", 14, true, "r"},
    ScanCase{"1+2+3+4+5+6+7+8+9+1+2+3+4+(5", 14, false, ""}));

// The innermost bracket a typed row holds open, by the row's own order: a
// cell's openers outermost first, then its closers innermost first; a
// bracket of its kind further out is no innermost one.
// The innermost bracket open, and the order the row closes its kinds in:
// those it holds open innermost first, then the others round, square, curly.
TEST(Scan, TheInnermostBracketOpen) {
    struct Case {
        const char* row;
        const char* open;   // its kind and cell, "" for none
        const char* order;  // the closers in the order due
    } cases[] = {
        {"(1+2+{-4", "{3", "})]"},      // the curly one, not the round group round it
        {"(1+2+{(-4", "(3", ")}]"},
        {"(1+2+{(-4)", "{3", "})]"},    // its own round one closed
        {"{[(5)", "[1", "]})"},
        {"(6:(-2)-5", "(1", ")]}"},     // a negative number's own inside a round group
        {"(-13+(-9)+15", "(1", ")]}"},
        {"[(5]", "(1", ")]}"},          // a closer closes the innermost of its kind
        {"(1+[4", "[2", "])}"},         // a wider bracket inside a narrower group closes first
        {"[6-{4", "{2", "}])"},
        {"{(7)}+16", "", ")]}"},
        {"3+4", "", ")]}"},
    };
    for (const Case& c : cases) {
        Row row = makeRow('B');
        layOutRow(row, c.row, /*signs=*/true);
        const auto open = innermostOpen(row);
        const std::string got = open ? std::string(1, openChar(open->kind)) + std::to_string(open->cell) : "";
        EXPECT_EQ(got, c.open) << c.row;
        std::string order;
        for (Kind k : closingOrder(row)) order += closeChar(k);
        EXPECT_EQ(order, c.order) << c.row;
    }
}

TEST(Scan, ColoursOpeningLabelsOfAnOpenKindRed) {
    Row row = makeRow('A');
    layOutRow(row, "(1+2)+(3+");
    colourBracketLabels(row, scanOpenBrackets(row, 3), 3);
    EXPECT_EQ(row.cell(1).open[Round].colour, Colour::Red);  // closed earlier, still red
    EXPECT_EQ(row.cell(3).open[Round].colour, Colour::Red);
    row.cell(3).close[Round].text = ")";
    colourBracketLabels(row, scanOpenBrackets(row, 3), 3);
    EXPECT_EQ(row.cell(1).open[Round].colour, Colour::Teal);
    EXPECT_EQ(row.cell(3).open[Round].colour, Colour::Teal);
    EXPECT_EQ(row.cell(3).close[Round].colour, Colour::Teal);
}

struct SumCase {
    std::int32_t start;
    std::vector<std::pair<std::string, std::string>> signAndOperand;  // se j, op j+1 from j = 1
    std::optional<std::int32_t> sum;
};

class PartialSum : public ::testing::TestWithParam<SumCase> {};

TEST_P(PartialSum, AddsTheSignedRun) {
    const SumCase& c = GetParam();
    PartialLine line;
    line.op.fill("0");
    line.result = "old";
    for (std::size_t j = 0; j < c.signAndOperand.size(); ++j) {
        line.se[j] = c.signAndOperand[j].first;
        line.op[j + 1] = c.signAndOperand[j].second;
    }
    EXPECT_EQ(sumPartialLine(line, c.start), c.sum);
    EXPECT_EQ(line.result, c.sum ? std::to_string(*c.sum) : "old");
}

INSTANTIATE_TEST_SUITE_P(Rows, PartialSum, ::testing::Values(
    SumCase{5, {{"+", "3"}, {"-", "4"}}, 4},
    SumCase{7, {{"", "9"}, {"", "9"}, {"+", "2"}}, 9},        // a run starting further right
    SumCase{7, {{"*", "9"}, {":", "x"}, {"=", "1"}}, 7},      // other signs skip their operand
    SumCase{3, {{"-", "10"}}, -7},
    SumCase{3, {}, 3},
    SumCase{3, {{"+", ""}}, std::nullopt},                    // operand that is not a number
    SumCase{3, {{"+", "1a"}}, std::nullopt},
    SumCase{2147483647, {{"+", "1"}}, std::nullopt}));        // leaves the 32-bit range

// A step row is taken only when an operator stands between every two of its
// numbers; the operator of a result spanning two columns stands in the
// second, empty cell.
TEST(Layout, OperatorsStandBetweenNumbers) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> cells;  // number, operator
        int k;
        bool ok;
    } cases[] = {
        {{{"5", "+"}, {"6", ""}}, 2, true},
        {{{"5", ""}, {"6", ""}}, 2, false},
        {{{"5", ""}, {"", "*"}, {"4", ""}}, 3, true},
        {{{"5", ""}, {"", ""}, {"4", ""}}, 3, false},
        {{{"5", "+"}, {"6", ""}, {"7", ""}}, 2, true},  // cells after k are not read
        {{{"7", ""}}, 1, true},
    };
    for (const Case& c : cases) {
        Row row = makeRow('B');
        for (std::size_t j = 0; j < c.cells.size(); ++j) {
            row.cell(static_cast<int>(j) + 1).number.text = c.cells[j].first;
            row.cell(static_cast<int>(j) + 1).op.text = c.cells[j].second;
        }
        EXPECT_EQ(operatorsStandBetween(row, c.k), c.ok) << rowToString(row);
    }
}

}  // namespace
}  // namespace nb::alg::integers
