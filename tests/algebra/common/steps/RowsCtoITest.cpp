// Step rows B to I on the one step-row checker: the members it is built of,
// the faults it mends in every row, and the marker on the later rows.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>

#include "algebra/common/steps/Members.h"
#include "algebra/integers/FakeTutorWindow.h"
#include "algebra/common/steps/Bench.h"

namespace nb::alg::integers::test {
namespace {

// ---------------------------------------------------------------- members

struct RowTraits {
    char row;
    int width;
    Shape lastShape;
};
const RowTraits kRows[] = {
    {'B', 14, Shape::ShortLast}, {'C', 13, Shape::ShortLast}, {'D', 13, Shape::ShortLast}, {'E', 12, Shape::Last},
    {'F', 8, Shape::Last},       {'G', 6, Shape::Last},       {'H', 4, Shape::Last},       {'I', 1, Shape::Single},
};

TEST(Members, EveryCellOfEveryStepRow) {
    for (const RowTraits& r : kRows) {
        for (int k = 1; k <= r.width; ++k) {
            const Member m = memberFor(r.row, k);
            SCOPED_TRACE(std::string(1, r.row) + std::to_string(k));
            EXPECT_EQ(m.width, r.width);
            EXPECT_EQ(m.above, r.row - 1);
            const Shape shape = r.width == 1 ? Shape::Single : k == 1 ? Shape::First : k == r.width ? r.lastShape : Shape::Full;
            EXPECT_EQ(m.shape, shape);
            // operators from the cell's own column to the row's last but one;
            // row B's cells 1 and 13 reach its last column as well
            EXPECT_EQ(m.opFrom, k);
            EXPECT_EQ(m.opTo, r.row == 'B' && (k == 1 || k == 13) ? 14 : r.width - 1);
            EXPECT_EQ(m.backspaceClearsAllOpeners, k == 7) << "rows B to F have a cell 7";
            EXPECT_EQ(m.readBlankAfterCopy, shape == Shape::First || shape == Shape::Full);
            EXPECT_EQ(m.takesOpeners(), shape != Shape::ShortLast && shape != Shape::Single);
            EXPECT_EQ(m.takesOperators(), shape == Shape::First || shape == Shape::Full);
        }
    }
}

// The last cell of every step row: an operator or a bracket it cannot take is
// dropped without a word, no blank is read after its copy, "=" closes the row.
TEST(Members, LastCellOfEveryRow) {
    for (const RowTraits& r : kRows) {
        if (r.row == 'B' || r.width == 1) continue;
        std::string above = "2*3", keys = "6+";
        for (int k = 3; k < r.width; ++k) above += "+1", keys += "1+";
        above += "+47=";
        StepBench b("1=");
        b.under(r.row, above);
        b.type(keys);
        ASSERT_EQ(b.focusCellK, r.width) << r.row;
        const std::size_t read = b.read.size();
        b.type("(47+");
        EXPECT_EQ(b.read.size(), read) << r.row;
        EXPECT_TRUE(b.cell(r.row, r.width).op.empty()) << r.row;
        EXPECT_TRUE(b.cell(r.row, r.width).open[Round].empty()) << r.row;
        b.type(" ");
        EXPECT_EQ(b.focusRow, r.row + 1) << r.row;
        EXPECT_TRUE(b.said.empty()) << r.row;
        EXPECT_EQ(b.totalErrors(), 0) << r.row;
    }
}

// Cell 7 of rows B to F: one Backspace in the empty cell removes every opener.
TEST(Members, CellSevenClearsEveryOpener) {
    for (char row : {'B', 'C', 'D', 'E', 'F'}) {
        StepBench b("1=");
        b.under(row, "1+1+1+1+1+1+{[(2*3)+1]}=");
        b.focus(row, 7);
        for (Kind k : {Curly, Square, Round}) b.cell(row, 7).open[k].text = std::string(1, openChar(k));
        b.cell(row, 6).op.text = "+";
        b.type("\b");
        for (Kind k : {Curly, Square, Round}) EXPECT_TRUE(b.cell(row, 7).open[k].empty()) << row;
        EXPECT_EQ(b.cell(row, 6).op.text, "+") << row;
    }
}

// ---------------------------------------------------------------- faults, in every row

// One case: the row above laid out as `above`, keys typed from cell 1 of `row`.
struct Typed {
    const char* name;
    char row;
    const char* above;
    const char* keys;
    const char* line;       // the row's worksheet line afterwards
    bool completes;         // the focus went on to the next row
    const char* said = "";  // every message, joined by "|"
};

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : "|") + x;
    return s;
}

class Faults : public ::testing::TestWithParam<Typed> {};

TEST_P(Faults, TypedUnderTheRowAbove) {
    const Typed& t = GetParam();
    StepBench b("1=");
    b.under(t.row, t.above);
    b.type(t.keys);
    EXPECT_EQ(b.worksheetLine(alg::worksheetLine(t.row)), t.line);
    EXPECT_EQ(b.focusRow == t.row + 1, t.completes);
    EXPECT_EQ(joined(b.said), t.said);
    EXPECT_EQ(b.totalErrors(), static_cast<int>(b.said.size()));
}

const Typed kFaults[] = {
    // 2: a "]" due after a run that ends beyond the row's last column goes after its last cell
    {"RunEndsBeyondF", 'F', "[2*1+(1+1+1+1+1+1+1)]=", "[2*1+7]=", "[2*1+7]=", true},
    {"RunEndsBeyondG", 'G', "[2*1+(1+1+1+1+1)]=", "[2*1+5]=", "[2*1+5]=", true},
    {"RunEndsBeyondH", 'H', "{2+(1+1+1+1)}=", "{2+4}=", "{2+4}=", true},
    {"CurlyAfterSquareBeyondG", 'G', "{2*[1+(1+1+1+1+1)]}=", "{2*[1+5]}=", "{2*[1+5]}=", true},
    // 5: ")" where ")" and "}" are due is right; "}" follows with the next key
    {"RoundThenCurlyB", 'B', "1+{(15):3}=", "1+{(5)}=", "1+{(5)}=", true},
    {"RoundThenCurlyD", 'D', "1+{(15):3}=", "1+{(5)}=", "1+{(5)}=", true},
    {"RoundThenCurlyH", 'H', "1+{(15):3}=", "1+{(5)}=", "1+{(5)}=", true},
    // 7: "=" before the number is accepted closes nothing and is refused (10+1
    // is another value); in an empty cell it does nothing
    {"EqualsTooEarlyC", 'C', "5*2+12=", "10+1=", "10+", false, "Non "},
    {"EqualsInEmptyCellE", 'E', "5*2+12=", "10+=", "10+", false},
    {"EqualsTooEarlyH", 'H', "5*2+12=", "10+1=2=", "10+12=", true, "Non "},
    // a number alone in a round bracket inside a curly group, its next column
    // in a bracket of its own: the bracket holds one column, the copy drops it
    {"LoneNumberInACurlyGroupB", 'B', "{(6)*[(3)+5]+4}*4-6=", "{6*[8]+4}*4-6=", "{6*[8]+4}*4-6=", true},
    {"LoneNumberInACurlyGroupE", 'E', "{(6)*[(3)+5]+4}*4-6=", "{6*[8]+4}*4-6=", "{6*[8]+4}*4-6=", true},
    // Backspace over the operator written after a pair's empty second column
    // goes back to the pair's result, which keeps its source column: the
    // operator typed there is taken
    {"BackspaceOverAPairsOperatorB", 'B', "2*3+4=", "6+\b+4=", "6+4=", true},
    {"BackspaceOverAPairsOperatorF", 'F', "2*3+4=", "6+\b+4=", "6+4=", true},
    // an operator before the closer the pair's result keeps is refused, the
    // closer named; then both are taken
    {"OperatorBeforeAPairsCloserB", 'B', "(9)*19+0=", "(171+)+0=", "(171)+0=", true, "Close round "},
    // 8: the "{(" cases in every later row
    {"CurlyRoundC", 'C', "{(2+3)*4}:2=", "{5*4}:2=", "{5*4}:2=", true},
    {"CurlyRoundF", 'F', "{(2+3)*4}:2=", "{5*4}:2=", "{5*4}:2=", true},
    {"CurlyRoundH", 'H', "{(2+3)*4}:2=", "{5*4}:2=", "{5*4}:2=", true},
    {"CurlyRoundDropped", 'G', "{(2+3)*4}:2=", "{(", "", false, "No, without round "},
    // 9: a "]" pressed for one run does not stand in for a later one
    {"EarlierBracketNotReusedD", 'D', "[1+(2+3)]*[4+(5+6)]=", "[1+5]*[4+11=", "[1+5]*[4+", false, "Close square "},
    {"EarlierBracketNotReusedF", 'F', "[1+(2+3)]*[4+(5+6)]=", "[1+5]*[4+11]=", "[1+5]*[4+11]=", true, ""},
    // 10: cell 1 closes only where the row above closes within its number
    {"FirstCellNoRoundC", 'C', "(2*3+1)*2=", "(6)+1)*2=", "(6+1)*2=", true},
    {"FirstCellNoRoundG", 'G', "(2*3+1)*2=", "(6)+1)*2=", "(6+1)*2=", true},
    // 12: row E's cells 5 to 9 take a right operator at source column 10
    {"RowEColumnTen", 'E', "1+1+1+1+(1+1+1+1+1+1)*2+1=", "1+1+1+1+6*2+1=", "1+1+1+1+6*2+1=", true},
    // brackets round one number, and the brackets of a group not worked in the step
    {"PairWithABracketRoundItsSecondNumber", 'C', "[3*(1)*5+1]=", "[3*5+1]=", "[3*5+1]=", true},
    {"CopyWithoutTheBracketRoundIt", 'E', "1+(7)+(2+3)=", "1+7+5=", "1+7+5=", true},
    {"TealCopyKeepsCurlyAndSquare", 'D', "2+{[3+4]*(5+6)}=", "2+{[3+4]*11}=", "2+{[3+4]*11}=", true},
    {"TwoRoundRunsInOneStep", 'G', "2+[(3+4)*5]*(1+1)=", "2+[7*5]*2=", "2+[7*5]*2=", true},
    // a number alone in its bracket copied into the last cell of rows E to H:
    // the bracket typed in front of it is open until its closer comes
    {"LoneBracketInTheLastCellE", 'E', "2*3+1+1+1+1+1+1+1+1+1+[4]=", "6+1+1+1+1+1+1+1+1+1+[4]=",
     "6+1+1+1+1+1+1+1+1+1+[4]=", true},
    {"LoneBracketInTheLastCellF", 'F', "2*3+1+1+1+1+1+(4)=", "6+1+1+1+1+1+(4)=", "6+1+1+1+1+1+(4)=", true},
    {"LoneBracketInTheLastCellG", 'G', "2*3+1+1+1+{4}=", "6+1+1+1+{4}=", "6+1+1+1+{4}=", true},
    {"LoneBracketInTheLastCellH", 'H', "2*3+1+[4]=", "6+1+[4]=", "6+1+[4]=", true},
    // 14: no value the pupil can reach: refused, never accepted
    {"DivisorZeroD", 'D', "6:0+1=", "1=", "", false, "Non "},
    {"DivisorZeroH", 'H', "6:0+1=", "0=", "", false, "Non "},
    {"NegativeRunG", 'G', "2-5+1=", "2=", "", false, "Non "},
    {"OverNineHundredNinetyNineE", 'E', "99*99+1=", "980=", "", false, "Non "},
};
INSTANTIATE_TEST_SUITE_P(Table, Faults, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// 3: the finished step is laid out again from the text just written, whatever
// the pupil did to the worksheet meanwhile.
TEST(Relay, FromTheTextJustWrittenNotTheWorksheet) {
    for (char row : {'B', 'C', 'H'}) {
        StepBench b("1=");
        b.under(row, "3+4*2-1=");
        b.sheet = {"Express. N°"};  // the pupil deleted the lines
        b.type("3+8-1=");
        const Row& x = b.row(row);
        EXPECT_EQ(rowToString(x), "3+8-1=") << row;
        EXPECT_EQ(x.cell(3).number.text, "1") << row << ": laid out without the gap";
        EXPECT_FALSE(x.cell(4).visible) << row;
        EXPECT_EQ(x.cell(1).number.colour, Colour::Blue) << row;
        EXPECT_EQ(b.focusRow, row + 1);
    }
}

// A step row written as typed, column by column, and laid out again from its text.
struct RowTextRow {
    const char* name;
    char row;
    // Cell by cell, blank-separated: opening brackets, number, closing brackets,
    // operator; "_" is an empty cell.
    const char* cells;
    const char* line;       // the row's text, worksheet line
    const char* numbers;    // the numbers of cells 1, 2, ... after the re-lay, blank-separated
};
class RowText : public ::testing::TestWithParam<RowTextRow> {};

TEST_P(RowText, WrittenAndLaidOutAgain) {
    const RowTextRow& r = GetParam();
    StepBench b("1=");
    Row& x = b.row(r.row);
    std::istringstream in(r.cells);
    int k = 1;
    for (std::string cell; in >> cell; ++k) {
        Cell& c = x.cell(k);
        for (char ch : cell) {
            if (ch == '_') continue;
            if (std::isdigit(static_cast<unsigned char>(ch))) c.number.text += ch;
            for (Kind kind : {Curly, Square, Round}) {
                if (ch == openChar(kind)) c.open[kind].text = std::string(1, ch);
                if (ch == closeChar(kind)) c.close[kind].text = std::string(1, ch);
            }
            if (std::string_view("+-*:=").find(ch) != std::string_view::npos) c.op.text = std::string(1, ch);
        }
    }
    b.checker.writeRowToWorksheet(r.row);
    EXPECT_EQ(b.worksheetLine(alg::worksheetLine(r.row)), r.line);
    b.checker.loadRowFromWorksheet(r.row);
    hideEmptyCells(x);
    EXPECT_EQ(rowToString(x), r.line);
    EXPECT_EQ(b.values.sourceColumn, 1);
    std::string numbers;
    for (int j = 1; j <= x.width() && !x.cell(j).number.empty(); ++j)
        numbers += (j > 1 ? " " : "") + x.cell(j).number.text;
    EXPECT_EQ(numbers, r.numbers);
    for (int j = 2; j <= x.width(); ++j) EXPECT_EQ(x.cell(j).visible, !x.cell(j).number.empty()) << j;
}

const RowTextRow kRowTexts[] = {
    {"GapClosedC", 'C', "3+ 8 _- 1=", "3+8-1=", "3 8 1"},
    {"GapClosedD", 'D', "6 _+ 4=", "6+4=", "6 4"},
    {"CloserAfterAnEmptyColumnD", 'D', "{[12: (7 _)]- 5}=", "{[12:(7)]-5}=", "12 7 5"},
    {"AllBracketsD", 'D', "{[12: (3+ 4)]- 5}=", "{[12:(3+4)]-5}=", "12 3 4 5"},
    {"GapClosedE", 'E', "8+ 12 _- 5=", "8+12-5=", "8 12 5"},
    {"AllBracketsE", 'E', "{[(3+ 4)* 2]- 1}=", "{[(3+4)*2]-1}=", "3 4 2 1"},
    {"TenCharactersF", 'F', "{[2* 3]+ 4}=", "{[2*3]+4}=", "2 3 4"},
    {"GapClosedF", 'F', "6 + 4=", "6+4=", "6 4"},
    {"GapClosedH", 'H', "2 _+ 12=", "2+12=", "2 12"},
};
INSTANTIATE_TEST_SUITE_P(Table, RowText, ::testing::ValuesIn(kRowTexts),
                         [](const auto& info) { return std::string(info.param.name); });

// 6: row F has the one marker: in 2+[(1+2)+3] only the round group is blue.
TEST(Marker, RowFWorksTheInnermostGroupOnly) {
    StepBench b("1=");
    b.under('G', "2+[(1+2)+3]=");
    const Row& f = b.row('F');
    EXPECT_EQ(f.cell(2).number.colour, Colour::Blue);
    EXPECT_EQ(f.cell(3).number.colour, Colour::Blue);
    EXPECT_EQ(f.cell(4).number.colour, Colour::Teal);
    b.type("2+[3+3]=");
    EXPECT_EQ(b.worksheetLine(7), "2+[3+3]=");
    EXPECT_EQ(b.totalErrors(), 0);
}

// 11: a right 0 after a check that expected a longer value.
TEST(ValueCheck, ZeroAfterALongerExpectedValueInEveryRow) {
    for (char row : {'C', 'E', 'G'}) {
        StepBench b("1=");
        b.under(row, "7*8+5-5=");
        Row& w = b.row(static_cast<char>(row - 1));
        for (int k = 3; k <= 4; ++k) w.cell(k).number.colour = w.cell(k).op.colour = Colour::Blue;
        b.type("56+0");
        EXPECT_TRUE(b.values.resultAccepted) << row;
        EXPECT_EQ(b.totalErrors(), 0) << row;
    }
}

// 13: "Efface tous" shows every cell again, row I's included.
TEST(ClearAll, ShowsEveryCell) {
    integers::testing::TutorFixture f;
    for (char r = 'A'; r <= 'I'; ++r)
        for (Cell& c : f.tutor.row(r).cells) c.visible = false;
    f.tutor.clearAll();
    for (char r = 'A'; r <= 'I'; ++r)
        for (int k = 1; k <= rowWidth(r); ++k) EXPECT_TRUE(f.tutor.row(r).cell(k).visible) << r << k;
}

// ---------------------------------------------------------------- row I

struct RowIRow {
    const char* name;
    const char* rowH;
    const char* keys;
    const char* cell;  // EdI1 afterwards
    bool ends;
    const char* said;
};
class RowI : public ::testing::TestWithParam<RowIRow> {};

TEST_P(RowI, OneCellValueFilterAndEnd) {
    const RowIRow& r = GetParam();
    StepBench b("1=");
    b.under('I', r.rowH);
    b.type(r.keys);
    EXPECT_EQ(b.cell('I', 1).number.text, r.cell);
    EXPECT_EQ(b.expressionsDone, r.ends ? 1 : 0);
    EXPECT_EQ(joined(b.said), r.said);
    if (r.ends) {
        EXPECT_EQ(b.worksheetLine(9), r.cell);
        EXPECT_EQ(b.read.back(), r.cell);
    }
    for (Kind k : {Curly, Square, Round}) {
        EXPECT_TRUE(b.cell('I', 1).open[k].empty());
        EXPECT_TRUE(b.cell('I', 1).close[k].empty());
    }
    EXPECT_TRUE(b.cell('I', 1).op.empty());
}

const RowIRow kRowI[] = {
    {"Pair", "6*7=", "42=", "42", true, "Resultats |Fin "},
    {"PairByTheEqualsLetter", "6*7=", "42 ", "42", true, "Resultats |Fin "},
    {"WrongDigit", "6*7=", "5", "", false, "Non "},
    {"Run", "12+5-3=", "14=", "14", true, "Resultats |Fin "},
    {"Quotient", "8:2=", "4=", "4", true, "Resultats |Fin "},
    {"Zero", "5-5=", "0=", "0", true, "Resultats |Fin "},
    {"LettersBracketsAndOperatorsDropped", "6*7=", "a(q+42", "42", false, ""},
    {"EqualsBeforeTheResult", "6*7=", "4=", "4", false, "Non "},
    {"FourthDigitDropped", "12*12=", "1444", "144", false, ""},
    // the loading check keeps this from happening: the value is taken, "=" ends
    // nothing and is refused
    {"NotTheLastOperation", "2*3+1=", "6=", "6", false, "Non "},
};
INSTANTIATE_TEST_SUITE_P(Table, RowI, ::testing::ValuesIn(kRowI),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the marker on rows C to H

// Colours of each laid cell: its number, then its operator (R red, B blue, T teal).
struct MarkRow {
    const char* text;
    const char* colours;
};
const MarkRow kMarks[] = {
    {"2*3*4+5=", "RRRRRTTT"},       {"2:2*3=", "RRRRRT"},         {"2+3-4=", "BBBBBB"},
    {"(2+3)*4=", "BBBTTT"},         {"(2*3+4)-(5+6)=", "RRRTTTTTTT"}, {"(2*3)+(4*5)=", "RRRTRRRT"},
    {"(2+3)*(4+5)=", "BBBTBBBT"},   {"5*[9-(4+2)]=", "TTTTBBBT"},   {"[2*3-1]+(4+5)=", "TTTTTTBBBT"},
    {"{8-[2+3]}:5=", "TTBBBTTT"},   {"{8-[2*3]}:5=", "TTRRRTTT"},   {"2+{8-3}*5=", "TTBBBTTT"},
    {"2*(3)+1=", "RRRTTT"},         {"2*3+(5)=", "RRRTBT"},         {"[2]+(3+4)=", "TTBBBT"},
    {"(5)*3=", "RRRT"},             {"{[2+3]*4}+1=", "BBBTTTTT"},   {"[2*(3+4)]=", "TTBBBT"},
};

TEST(Marker, TheOneMarkerOnRowsCToH) {
    for (char row = 'C'; row <= 'H'; ++row) {
        for (const MarkRow& m : kMarks) {
            Row x = makeRow(row);
            layOutRow(x, m.text);
            hideEmptyCells(x);
            const std::string want = m.colours;
            if (static_cast<int>(want.size()) / 2 > x.width()) continue;
            markNextOperation(x);
            std::string got;
            auto letter = [](Colour c) { return c == Colour::Red ? 'R' : c == Colour::Blue ? 'B' : 'T'; };
            for (std::size_t k = 1; k <= want.size() / 2; ++k) {
                got += letter(x.cell(static_cast<int>(k)).number.colour);
                got += letter(x.cell(static_cast<int>(k)).op.colour);
            }
            EXPECT_EQ(got, want) << row << " " << m.text;
        }
    }
}

}  // namespace
}  // namespace nb::alg::integers::test
