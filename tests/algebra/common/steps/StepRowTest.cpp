// Step row B typed key by key under a row A laid out from an expression string
// and marked as the window marks it.
#include <gtest/gtest.h>

#include "algebra/common/steps/Bench.h"

namespace nb::alg::integers::test {
namespace {

constexpr auto kByName = [](const auto& info) { return std::string(info.param.name); };

// ---------------------------------------------------------------- value check

struct ValueRow {
    const char* name;
    const char* rowA;
    int k;             // cell typed in (earlier cells are left empty)
    const char* keys;
    const char* text;  // the cell's text afterwards
    bool accepted;
    int sourceColumn;
    int calcErrors, copyErrors;
    const char* lastSaid;
};

class ValueCheck : public ::testing::TestWithParam<ValueRow> {};

TEST_P(ValueCheck, DigitsAgainstTheRowAbove) {
    const ValueRow& r = GetParam();
    StepBench b(r.rowA);
    b.focus('B', r.k);
    b.type(r.keys);
    EXPECT_EQ(b.cell('B', r.k).number.text, r.text);
    EXPECT_EQ(b.values.resultAccepted, r.accepted);
    EXPECT_EQ(b.values.sourceColumn, r.sourceColumn);
    EXPECT_EQ(b.errorsOf(ErrorKind::Calc), r.calcErrors);
    EXPECT_EQ(b.errorsOf(ErrorKind::Copy), r.copyErrors);
    EXPECT_EQ(b.said.empty() ? "" : b.said.back(), std::string(r.lastSaid));
}

const ValueRow kValues[] = {
    {"PairRight", "7*8+2=", 1, "56", "56", true, 2, 0, 0, ""},
    {"PairWrongFirstDigit", "7*8+2=", 1, "4", "", false, 1, 1, 0, "Non "},
    {"PairWrongThenRight", "7*8+2=", 1, "456", "56", true, 2, 1, 0, "Non "},
    {"PairWrongWholeNumber", "7*8+2=", 1, "57", "5", false, 1, 1, 0, "Non "},
    {"PairQuotient", "8:4+1=", 1, "2", "2", true, 2, 0, 0, ""},
    {"PairZero", "3*0+1=", 1, "0", "0", true, 2, 0, 0, ""},
    // A number is written without leading zeros: 0 is "0", never "00".
    {"PairZeroWithLeadingZeros", "3*0+1=", 1, "000", "0", true, 2, 2, 0, "Non "},
    {"RunZeroWithLeadingZero", "5-5=", 1, "00", "0", true, 2, 1, 0, "Non "},
    {"PairThreeDigits", "12*10+1=", 1, "120", "120", true, 2, 0, 0, ""},
    {"PairSecondDigitWrong", "12*10+1=", 1, "13", "1", false, 1, 1, 0, "Non "},
    {"PairThirdDigitWrong", "12*10+1=", 1, "121", "12", false, 1, 1, 0, "Non "},
    {"PairExtraDigitAfterOneDigitResult", "9:3+1=", 1, "33", "3", true, 2, 1, 0, "Non "},
    {"PairInLaterCell", "1+6*9=", 2, "54", "54", true, 3, 0, 0, ""},
    {"RunWholeRow", "12+5-3=", 1, "14", "14", true, 3, 0, 0, ""},
    {"RunSourceColumnAtFirstDigit", "12+5-3=", 1, "1", "1", false, 3, 0, 0, ""},
    {"RunEndsAtRoundBracket", "(4+5)*2=", 1, "9", "9", true, 2, 0, 0, ""},
    {"RunInsideLaterBracket", "6*(4+5)=", 2, "9", "9", true, 3, 0, 0, ""},
    {"RunWrongSum", "12+5-3=", 1, "15", "1", false, 3, 1, 0, "Non "},
    // A bracket round one number: no bound of a run, and on its own a copy.
    {"RunPastABracketRoundItsFirstNumber", "(7)+2+3=", 1, "12", "12", true, 3, 0, 0, ""},
    {"NumberAloneInABracketIsCopied", "(7)+2*3=", 1, "(7", "7", true, 1, 0, 0, ""},
    {"CopyTwoDigits", "2*3+35=", 3, "35", "35", true, 3, 0, 0, ""},
    {"CopyWrongSecondDigit", "2*3+35=", 3, "36", "3", false, 3, 0, 1, "No, copy above "},
    {"CopyTooLong", "2*3+35=", 3, "357", "35", true, 3, 0, 1, "Non "},
    {"CopyOneDigitWrong", "2*3+7=", 3, "8", "", false, 3, 0, 1, "No, copy above "},
    // A later number of a red chain waits for the cells of the chain before
    // it: typed first, it is refused as a copy, or the row would read as the
    // whole chain worked at once (12 is the value of (8)*(18):12).
    {"ChainCopyBeforeThePairResult", "(8)*(18):12=", 3, "12", "", false, 3, 0, 2, "No, copy above "},
    {"ChainCopyPastAnEmptyCopy", "9*4:18:1=", 4, "1", "", false, 4, 0, 1, "No, copy above "},
    // Nothing can be worked out: refused, never accepted, and no failure.
    {"DivisorZero", "6:0+1=", 1, "1", "", false, 1, 1, 0, "Non "},
    {"ResultTooLarge", "99*99+1=", 1, "980", "980", false, 1, 0, 0, ""},
};
INSTANTIATE_TEST_SUITE_P(Table, ValueCheck, ::testing::ValuesIn(kValues), kByName);

TEST(ValueCheck, CopyReadsABlankAfterEveryCheck) {
    StepBench b("2*3+35=");
    b.focus('B', 3);
    b.type("36");  // "3", "36", then the erasing Backspace back to "3"
    EXPECT_EQ(b.read, (std::vector<std::string>{" ", " ", " "}));
}

TEST(ValueCheck, RunFillsThePartialLine) {
    StepBench b("1+(5-2+4)*3=");
    b.focus('B', 2);
    b.type("7");
    EXPECT_TRUE(b.values.resultAccepted);
    EXPECT_EQ(b.values.sourceColumn, 4);
    const PartialLine& line = b.values.partial;
    EXPECT_EQ(line.op[0], "0");
    EXPECT_EQ((std::vector<std::string>{line.op[1], line.op[2], line.op[3], line.op[4]}),
              (std::vector<std::string>{"5", "2", "4", "0"}));
    EXPECT_EQ((std::vector<std::string>{line.se[0], line.se[1], line.se[2], line.se[3]}),
              (std::vector<std::string>{"", "-", "+", "*"}));
}

// A run whose sum is 0 after a check that expected more digits: "0" is right.
TEST(ValueCheck, ZeroAfterALongerExpectedValue) {
    StepBench b("7*8+5-5=");
    Row& a = b.row('A');
    for (int k = 1; k <= 4; ++k) a.cell(k).number.colour = a.cell(k).op.colour = k <= 2 ? Colour::Red : Colour::Blue;
    a.cell(2).op.colour = Colour::Teal;
    b.type("56+");
    ASSERT_EQ(b.focusCellK, 3);
    b.type("0");
    EXPECT_TRUE(b.values.resultAccepted);
    EXPECT_EQ(b.errorsOf(ErrorKind::Calc), 0);
}

TEST(ValueCheck, RelayingOnlySizesTheCell) {
    StepBench b("7*8+2=");
    b.values.relaying = true;
    b.setCellText('B', 1, "999");
    EXPECT_EQ(b.cell('B', 1).fontSize, 5);
    EXPECT_TRUE(b.said.empty());
    EXPECT_FALSE(b.values.resultAccepted);
}

// ---------------------------------------------------------------- operators

struct OperatorRow {
    const char* name;
    const char* rowA;
    const char* keys;     // typed from cell 1
    int labelColumn;      // operator label of row B looked at
    const char* label;    // its text afterwards
    int focus;            // focused cell of row B afterwards
    int signErrors;
    const char* line2;    // worksheet line of row B
};

class Operators : public ::testing::TestWithParam<OperatorRow> {};

TEST_P(Operators, LandAtTheSourceColumn) {
    const OperatorRow& r = GetParam();
    StepBench b(r.rowA);
    b.type(r.keys);
    EXPECT_EQ(b.cell('B', r.labelColumn).op.text, r.label);
    EXPECT_EQ(b.focusRow, 'B');
    EXPECT_EQ(b.focusCellK, r.focus);
    EXPECT_EQ(b.errorsOf(ErrorKind::Sign), r.signErrors);
    EXPECT_EQ(b.worksheetLine(2), r.line2);
}

const OperatorRow kOperators[] = {
    {"AfterPair", "7*8+2=", "56+", 2, "+", 3, 0, "56+"},
    {"AfterPairByLetter", "7*8+2=", "56Q", 2, "+", 3, 0, "56+"},
    {"AfterRunInBrackets", "(4+5)*2=", "9*", 2, "*", 3, 0, "9*"},
    {"AfterCopy", "2+3*4=", "2+", 1, "+", 2, 0, "2+"},
    {"SlashIsDivide", "(6+2):2=", "8/", 2, ":", 3, 0, "8:"},
    {"WrongOperator", "7*8+2=", "56-", 2, "", 1, 1, "56"},
    {"BeforeTheNumberIsAccepted", "7*8+2=", "5+", 2, "", 1, 0, ""},
    {"InEmptyCell", "7*8+2=", "+", 1, "", 1, 0, ""},
};
INSTANTIATE_TEST_SUITE_P(Table, Operators, ::testing::ValuesIn(kOperators), kByName);

TEST(Operators, WrongOperatorIsAnsweredNon) {
    StepBench b("7*8+2=");
    b.type("56-");
    EXPECT_EQ(b.said, (std::vector<std::string>{"Non "}));
}

// Which source columns a cell's operator serves is the member's own: cell 13
// reaches the last column, cell 12 does not.
struct RangeRow {
    const char* name;
    const char* rowA;
    int k;
    const char* keys;
    int signErrors;
};
class OperatorRange : public ::testing::TestWithParam<RangeRow> {};

TEST_P(OperatorRange, AtTheLastColumn) {
    const RangeRow& r = GetParam();
    StepBench b(r.rowA);
    b.focus('B', r.k);
    b.type(r.keys);
    ASSERT_EQ(b.values.sourceColumn, 14);
    EXPECT_EQ(b.errorsOf(ErrorKind::Sign), r.signErrors);
    EXPECT_TRUE(b.cell('B', 14).op.empty());
    EXPECT_EQ(b.focusCellK, r.k);
}

const RangeRow kRanges[] = {
    {"Cell13Answers", "1+1+1+1+1+1+1+1+1+1+1+1+2*3=", 13, "6+", 1},
    {"Cell12IsSilent", "1+1+1+1+1+1+1+1+1+1+1+(1+2+3)=", 12, "6+", 0},
};
INSTANTIATE_TEST_SUITE_P(Table, OperatorRange, ::testing::ValuesIn(kRanges), kByName);

// ---------------------------------------------------------------- "=" and the end of a step

TEST(CompleteStep, RelaysMarksHidesAndMovesOn) {
    StepBench b("2+3*4-1=");
    b.type("2+12-1 ");
    EXPECT_EQ(b.worksheetLine(2), "2+12-1=");
    EXPECT_EQ(rowToString(b.row('B')), "2+12-1=");
    EXPECT_EQ(b.cell('B', 3).number.text, "1") << "laid out again without the gap";
    EXPECT_FALSE(b.cell('B', 4).visible);
    EXPECT_TRUE(b.cell('B', 3).visible);
    EXPECT_EQ(b.cell('B', 1).number.colour, Colour::Blue) << "marked for the next step";
    EXPECT_FALSE(b.values.relaying);
    EXPECT_EQ(b.values.sourceColumn, 1);
    EXPECT_TRUE(b.pictureHidden);
    EXPECT_EQ(b.focusRow, 'C');
    EXPECT_EQ(b.focusCellK, 1);
    EXPECT_EQ(b.totalErrors(), 0);
}

struct EqualsRow {
    const char* name;
    const char* rowA;
    const char* keys;  // the last one is "=" (a blank by default)
    bool completes;
    const char* said = "";  // the message heard, if any
};

class Equals : public ::testing::TestWithParam<EqualsRow> {};

TEST_P(Equals, ClosesTheStepOnlyWhenComplete) {
    const EqualsRow& r = GetParam();
    StepBench b(r.rowA);
    b.type(r.keys);
    EXPECT_EQ(b.focusRow == 'C', r.completes);
    EXPECT_EQ(b.said.empty() ? "" : b.said.back(), std::string(r.said));
}

const EqualsRow kEquals[] = {
    {"AfterTheLastCopy", "5*2+12=", "10+12 ", true},
    {"ByTheEqualsCharacter", "5*2+12=", "10+12=", true},
    // "=" that takes no step is refused as another value
    {"BeforeTheCopyIsAccepted", "5*2+12=", "10+1 ", false, "Non "},
    {"RowAboveGoesOn", "5*2+12-1=", "10+12 ", false, "Non "},
    {"BracketStillOpen", "[2*3+1]*2=", "[6+1 ", false, "Close square "},
    {"AfterTheClosingBracket", "[2*3+1]*2=", "[6+1]*2 ", true},
    // A bracket kept round a pair's result alone is closed after it.
    {"PairKeepsItsOuterBracket", "1+[(2*3)]+1=", "1+[6]+1 ", true},
    {"FirstCellPairKeepsItsOuterBracket", "[(2*3)]+1=", "[6]+1 ", true},
    {"FirstCellRunKeepsItsCurly", "{[20-5]}:3=", "{15}:3 ", true},
    {"PairAcrossABracketRoundItsFirstNumber", "1+(15):3=", "1+(5) ", true},
    {"NumberAloneInABracketBesideAPair", "1+(7)+2*3=", "1+(7)+6 ", true},
    {"NumberAloneInABracketLast", "2*3+(7)=", "6+(7) ", true},
    {"FirstCellNoRoundWhereTheRowAboveGoesOn", "(2*3+1)*2=", "(6)+1*2 ", false, "Close round "},
};
INSTANTIATE_TEST_SUITE_P(Table, Equals, ::testing::ValuesIn(kEquals), kByName);

// ---------------------------------------------------------------- chains of red pairs

// Every pair of a chain is red, but only its first pair is worked in the step;
// the numbers after it are copied, so each step keeps the left-to-right order.
struct ChainRow {
    const char* name;
    const char* rowA;
    const char* keys;   // typed from cell 1, "=" (a blank) last
    const char* line2;  // worksheet line of row B afterwards
    bool completes;
    int copyErrors;
};

class Chains : public ::testing::TestWithParam<ChainRow> {};

TEST_P(Chains, FirstPairWorkedTheRestCopied) {
    const ChainRow& r = GetParam();
    StepBench b(r.rowA);
    b.type(r.keys);
    EXPECT_EQ(b.worksheetLine(2), r.line2);
    EXPECT_EQ(b.focusRow == 'C', r.completes);
    EXPECT_EQ(b.errorsOf(ErrorKind::Copy), r.copyErrors);
    EXPECT_EQ(b.totalErrors(), r.copyErrors);
}

const ChainRow kChains[] = {
    {"ThreeFactors", "2*3*4=", "6*4 ", "6*4=", true, 0},
    {"QuotientThenProduct", "6:3*2=", "2*2 ", "2*2=", true, 0},
    {"ChainThenCopy", "2*3*4+1=", "6*4+1 ", "6*4+1=", true, 0},
    {"FourFactors", "2*3*4*5=", "6*4*5 ", "6*4*5=", true, 0},
    {"QuotientsLeftToRight", "48:4:2:2=", "12:2:2 ", "12:2:2=", true, 0},
    {"InBrackets", "[2*3*4]-1=", "[6*4]-1 ", "[6*4]-1=", true, 0},
    {"BesideAnotherGroup", "(2*3*4)+(5*6)=", "(6*4)+30 ", "(6*4)+30=", true, 0},
    // 4*5 waits for 6*4: its product in cell 3 is refused digit by digit as a copy.
    {"LaterPairNotWorked", "2*3*4*5=", "6*20 ", "6*", false, 2},
};
INSTANTIATE_TEST_SUITE_P(Table, Chains, ::testing::ValuesIn(kChains), kByName);

TEST(Chains, NextStepWorksTheNextPair) {
    StepBench b("6:3*2=");
    b.type("2*2 ");
    ASSERT_EQ(b.focusRow, 'C');
    b.type("4 ");
    EXPECT_EQ(b.expressionsDone, 1);
    EXPECT_EQ(b.worksheetLine(3), "4");
    EXPECT_EQ(b.totalErrors(), 0);
}

// ---------------------------------------------------------------- closing brackets

TEST(ClosingBrackets, AfterACopyNothingElseUntilTyped) {
    StepBench b("[2*3+1]*2=");
    b.type("[6+1*");
    EXPECT_EQ(b.said, (std::vector<std::string>{"Close square "}));
    EXPECT_EQ(b.errorsOf(ErrorKind::Brackets), 1);
    b.type("X");  // the key-map letter of "]"
    EXPECT_EQ(b.cell('B', 3).close[Square].text, "]");
}

TEST(ClosingBrackets, AfterAPairBothDueOneWrongKeyTwoMessages) {
    StepBench b("{[1+3*4]}=");
    b.type("{[1+12+");
    EXPECT_EQ(b.said, (std::vector<std::string>{"Close square ", "Close curly "}));
    EXPECT_EQ(b.errorsOf(ErrorKind::Brackets), 2);
    b.type("]} ");
    EXPECT_EQ(b.worksheetLine(2), "{[1+12]}=");
}

// After a run two brackets close at once: "]" then "}" is right, with no error.
TEST(ClosingBrackets, SquareThenCurlyAfterARun) {
    StepBench b("{[1+(2+3)]}*2=");
    b.type("{[1+5]}*2 ");
    EXPECT_EQ(b.totalErrors(), 0);
    EXPECT_EQ(b.worksheetLine(2), "{[1+5]}*2=");
    EXPECT_EQ(b.focusRow, 'C');
}

// A "]" pressed for one run does not stand in for the "]" of a later run.
TEST(ClosingBrackets, EarlierBracketIsNotReused) {
    StepBench b("[1+(2+3)]*[4+(5+6)]=");
    b.type("[1+5]*[4+11 ");
    EXPECT_EQ(b.said, (std::vector<std::string>{"Close square "}));
    EXPECT_TRUE(b.cell('B', 6).close[Square].empty());
    b.type("] ");
    EXPECT_EQ(b.worksheetLine(2), "[1+5]*[4+11]=");
}

// The brackets a run's last column closes are typed innermost first: a
// closing key before the one due is refused with the bracket due and leaves
// nothing written.
struct RunCloserRow {
    const char* name;
    const char* rowA;
    const char* keys;     // typed from cell 1
    int column;           // where the run ends
    const char* closers;  // that column's closing labels afterwards, ")" "]" "}"
    std::vector<std::string> said;
};
class RunClosers : public ::testing::TestWithParam<RunCloserRow> {};

TEST_P(RunClosers, InnermostFirst) {
    const RunCloserRow& r = GetParam();
    StepBench b(r.rowA);
    b.type(r.keys);
    const Cell& cell = b.cell('B', r.column);
    EXPECT_EQ(cell.close[Round].text + cell.close[Square].text + cell.close[Curly].text, r.closers);
    EXPECT_EQ(b.said, r.said);
}

const RunCloserRow kRunClosers[] = {
    {"SquareThenCurly", "5-{1+[(3)-2]}+2=", "5-{1+[1]}", 4, "]}", {}},
    {"CurlyWhileTheSquareIsDue", "5-{1+[(3)-2]}+2=", "5-{1+[1}", 4, "", {"Close square "}},
    {"OperatorWhileBothAreDue", "5-{1+[(3)-2]}+2=", "5-{1+[1+", 4, "", {"Close square ", "Close curly "}},
};
INSTANTIATE_TEST_SUITE_P(Table, RunClosers, ::testing::ValuesIn(kRunClosers), kByName);

// Cell 1 closes a bracket only where the row above closes it within the columns
// its accepted number stands for, innermost first: a closing key while one is
// due is refused by the name of the one due (one bracket error); where none
// is due any closing key is dropped silently.
struct FirstCellRow {
    const char* name;
    const char* rowA;
    const char* keys;     // typed from cell 1
    const char* closers;  // cell 1's closing labels afterwards, ")" "]" "}"
    const char* said = "";  // the one refusal, if any
};
class FirstCellClosing : public ::testing::TestWithParam<FirstCellRow> {};

TEST_P(FirstCellClosing, WhereTheRowAboveClosesAfterTheNumber) {
    const FirstCellRow& r = GetParam();
    StepBench b(r.rowA);
    b.type(r.keys);
    const Cell& cell = b.cell('B', 1);
    EXPECT_EQ(cell.close[Round].text + cell.close[Square].text + cell.close[Curly].text, r.closers);
    const bool refused = *r.said != '\0';
    EXPECT_EQ(b.said, refused ? std::vector<std::string>{r.said} : std::vector<std::string>{});
    EXPECT_EQ(b.errorsOf(ErrorKind::Brackets), refused ? 1 : 0);
}

const FirstCellRow kFirstCellClosing[] = {
    {"AfterAPair", "[(2*3)]+1=", "[6]", "]"},
    {"AfterARun", "{[20-5]}:3=", "{15}", "}"},
    {"AfterACopy", "[5]+(2*3)=", "[5]", "]"},
    {"RoundAfterACopyAloneInIt", "(7)+2*3=", "(7)", ")"},
    {"NotWhereTheRowAboveGoesOn", "[(2*3)+1]*2=", "[6]", ""},
    {"NotARoundThatClosesLater", "(2*3+1)*2=", "(6)]", ""},
    {"NotBeforeTheResultIsAccepted", "{[20-5]}:3=", "{1}", ""},
    {"AfterAPairAcrossTheBracket", "{15}:3=", "{5}", "}"},
    // A positive result keeps the round bracket of its first number ([(2)*3]
    // gives [(6)]): ")" comes before "]", and "}" after both.
    {"RoundKeptThenSquare", "[(2)*3]+1=", "[(6)]", ")]"},
    {"SquareWhileTheKeptRoundIsDue", "[(2)*3]+1=", "[(6]", "", "Close round "},
    {"CurlyWhileTheKeptRoundIsDue", "{[(2)*3]}+1=", "{[(6}", "", "Close round "},
    {"CurlyWhileTheSquareIsDue", "{[(2)*3]}+1=", "{[(6)}", ")", "Close square "},
};
INSTANTIATE_TEST_SUITE_P(Table, FirstCellClosing, ::testing::ValuesIn(kFirstCellClosing), kByName);

// A closer is written only where it closes the innermost bracket row B holds
// open: with none of those due, the closer row A has after the pair is
// dropped without a word while a round bracket row B opened goes on inside it
// (a line whose brackets cross, which the loading check never lays).
TEST(ClosingBrackets, OverABracketStillOpenInsideItDroppedWithoutAWord) {
    StepBench b("[1+(2*3]+4)=");
    b.type("[1+(6");
    b.type("X");  // the key-map letter of "]"
    EXPECT_TRUE(b.cell('B', 2).close[Square].empty());
    EXPECT_EQ(b.said, std::vector<std::string>{});
    EXPECT_EQ(b.totalErrors(), 0);
}

// ---------------------------------------------------------------- Backspace

TEST(Backspace, EmptyCellTakesOneOpenerAtATimeThenGoesBack) {
    StepBench b("1+{[(2*3)+1]}=");
    b.focus('B', 2);
    for (Kind k : {Curly, Square, Round}) b.cell('B', 2).open[k].text = std::string(1, openChar(k));
    b.cell('B', 1).op.text = "+";
    b.type("\b");
    EXPECT_TRUE(b.cell('B', 2).open[Round].empty());
    EXPECT_FALSE(b.cell('B', 2).open[Square].empty());
    b.type("\b\b");
    EXPECT_TRUE(b.cell('B', 2).open[Curly].empty());
    EXPECT_EQ(b.focusCellK, 2);
    b.type("\b");
    EXPECT_TRUE(b.cell('B', 1).op.empty());
    EXPECT_EQ(b.focusCellK, 1);
}

TEST(Backspace, CellSevenTakesAllOpenersAtOnce) {
    StepBench b("1+1+1+1+1+1+{[(2*3)+1]}=");
    b.focus('B', 7);
    for (Kind k : {Curly, Square, Round}) b.cell('B', 7).open[k].text = std::string(1, openChar(k));
    b.cell('B', 6).op.text = "+";
    b.type("\b");
    for (Kind k : {Curly, Square, Round}) EXPECT_TRUE(b.cell('B', 7).open[k].empty());
    EXPECT_EQ(b.cell('B', 6).op.text, "+");
}

TEST(Backspace, CellWithDigitsClearsWhatFollows) {
    StepBench b("2+3*4=");
    b.type("2+");
    b.focus('B', 1);
    b.type("\b");
    EXPECT_EQ(b.cell('B', 1).number.text, "");
    EXPECT_TRUE(b.cell('B', 1).op.empty());
    EXPECT_EQ(b.focusCellK, 1) << "cell 1 has no cell before it";
}

TEST(KeyFilter, FourthDigitRefusedAndSizes) {
    StepBench b("2*3+123=");
    b.focus('B', 3);
    b.type("1234");
    EXPECT_EQ(b.cell('B', 3).number.text, "123");
    EXPECT_EQ(b.cell('B', 3).fontSize, 5);
    EXPECT_TRUE(b.said.empty());
    b.type("\b");
    EXPECT_EQ(b.cell('B', 3).fontSize, 8);
}

// ---------------------------------------------------------------- cell 1: the end of an expression

struct EndRow {
    const char* name;
    const char* rowA;
    const char* keys;
    bool more;  // the task holds another expression
    bool ends;
};

class EndOfExpression : public ::testing::TestWithParam<EndRow> {};

TEST_P(EndOfExpression, InCellOne) {
    const EndRow& r = GetParam();
    StepBench b(r.rowA);
    b.moreExpressions = r.more;
    b.type(r.keys);
    const std::string result = b.cell('B', 1).number.text;
    EXPECT_EQ(b.expressionsDone, r.ends ? 1 : 0);
    if (!r.ends) {
        // the number is not the row's value: refused, nothing ends
        EXPECT_EQ(b.said, std::vector<std::string>{"Non "});
        return;
    }
    EXPECT_EQ(b.worksheetLine(2), result);
    EXPECT_EQ(b.read.back(), result);
    EXPECT_EQ(b.said.front(), "Resultats ");
    EXPECT_EQ(b.nextExpressionStarts, r.more ? 1 : 0);
    EXPECT_EQ(b.taskClosed, !r.more);
    EXPECT_EQ(b.said.back(), r.more ? "Resultats " : "Fin ");
}

const EndRow kEnds[] = {
    {"RunNextExpression", "3+4=", "7 ", true, true},
    {"RunEndOfTask", "3+4=", "7 ", false, true},
    {"Pair", "6*7=", "42=", false, true},
    {"PairWithMoreAfterIt", "6*7+1=", "42 ", false, false},
    {"NotYetAccepted", "6*7=", "4 ", false, false},
    {"RunInBrackets", "(3+4)=", "7 ", false, true},
    {"PairAcrossABracketKept", "{15}:3=", "{5} ", false, true},
};
INSTANTIATE_TEST_SUITE_P(Table, EndOfExpression, ::testing::ValuesIn(kEnds), kByName);

TEST(EndOfExpression, CountsIntoTheRunningTotal) {
    StepBench b("3+4=");
    b.type("8");  // one calculation error
    b.type("7 ");
    EXPECT_EQ(b.runningTotal, 1);
}

// ---------------------------------------------------------------- the short last cell

constexpr const char* kFourteen = "2*3+1+1+1+1+1+1+1+1+1+1+1+47=";

TEST(ShortLastCell, CopyThenEqualsClosesTheRow) {
    StepBench b(kFourteen);
    b.type("6+1+1+1+1+1+1+1+1+1+1+1+");
    ASSERT_EQ(b.focusCellK, 14);
    b.type("47 ");
    EXPECT_EQ(b.worksheetLine(2), "6+1+1+1+1+1+1+1+1+1+1+1+47=");
    EXPECT_EQ(b.focusRow, 'C');
    EXPECT_EQ(b.totalErrors(), 0);
}

TEST(ShortLastCell, OperatorsAndOpenersSwallowedSilently) {
    StepBench b(kFourteen);
    b.type("6+1+1+1+1+1+1+1+1+1+1+1+");
    b.type("{(+a");
    EXPECT_TRUE(b.said.empty());
    for (Kind k : {Curly, Square, Round}) EXPECT_TRUE(b.cell('B', 14).open[k].empty());
    b.type("47+");
    EXPECT_TRUE(b.cell('B', 14).op.empty());
    EXPECT_TRUE(b.said.empty());
}

TEST(ShortLastCell, EqualsInTheEmptyCellDoesNothing) {
    StepBench b(kFourteen);
    b.type("6+1+1+1+1+1+1+1+1+1+1+1+ ");
    EXPECT_EQ(b.focusRow, 'B');
    EXPECT_TRUE(b.cell('B', 14).op.empty());
}

TEST(ShortLastCell, NoBlankReadAfterItsCopy) {
    StepBench b(kFourteen);
    b.type("6+1+1+1+1+1+1+1+1+1+1+1+");
    const std::size_t before = b.read.size();
    b.type("5");
    EXPECT_EQ(b.said.back(), "No, copy above ");
    EXPECT_EQ(b.read.size(), before);
}

}  // namespace
}  // namespace nb::alg::integers::test
