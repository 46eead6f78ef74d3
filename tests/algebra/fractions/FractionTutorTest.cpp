// The fraction tutor's window logic, headless: direct entry in row A with
// denominators, task loading and its refusals, "Efface tous" and the task
// totals, the end of a task, and the routing of row B to the step cells.
#include <gtest/gtest.h>

#include "algebra/fractions/FractionWindow.h"
#include "algebra/fractions/steps/TutorSteps.h"

namespace nb::alg::fractions::testing {
namespace {

using headless::FractionFixture;
using headless::FractionWindow;

using ::testing::TestWithParam;

// Records what reaches the step cells; takes every key as it comes.
struct RecordingCells : StepCells {
    std::vector<std::string> calls;
    void numeratorKey(int k, char32_t& key, DigitKey) override {
        calls.push_back("key " + std::to_string(k) + " " + std::string(1, static_cast<char>(key)));
    }
    void numeratorChanged(int k) override { calls.push_back("num " + std::to_string(k)); }
    void denominatorChanged(int k) override { calls.push_back("den " + std::to_string(k)); }
    void denominatorKey(int k, char32_t&) override { calls.push_back("denkey " + std::to_string(k)); }
    void reset() override { calls.push_back("reset"); }
};

bool hidden(const Row& r, int from) {
    for (int k = from; k <= kWidth; ++k)
        if (r.cell(k).visible) return false;
    return true;
}

// ---------------------------------------------------------------- direct entry

TEST(FractionRowA, FractionsTypedWithTheSpaceBarStartALesson) {
    FractionFixture f;
    f.tutor.clearAll();
    // 3, space (opens the denominator), 4, "q" for "+" typed in the
    // denominator, then 1/2 and a space in the denominator for "=".
    f.window.type("3 4q1 2 ");
    const Row& a = f.tutor.board.a;
    EXPECT_EQ(a.cell(1).number.text, "3");
    EXPECT_EQ(a.cell(1).den.text, "4");
    EXPECT_TRUE(a.cell(1).isFraction());
    EXPECT_EQ(a.cell(1).op.text, "+");
    EXPECT_EQ(a.cell(2).den.text, "2");
    EXPECT_EQ(a.cell(2).op.text, "=");
    EXPECT_TRUE(hidden(a, 3));
    EXPECT_TRUE(hidden(f.tutor.board.b, 3));
    EXPECT_EQ(f.tutor.worksheet.line(1), "3/4+1/2=");
    EXPECT_EQ(f.tutor.StepLine, 2);
    EXPECT_EQ(f.window.focus.row, 'B');
    EXPECT_EQ(f.window.focus.k, 1);
    EXPECT_FALSE(f.window.focus.den);
    // The sum is marked blue.
    EXPECT_EQ(a.cell(1).number.colour, Colour::Blue);
}

// Once an expression is laid, by the "=" of direct entry or by "Reponds",
// the pupil works in row B: keys clicked into row A's boxes take nothing
// (a digit there once turned 5/4 into 53 in the middle of a step), and the
// step still goes on. "Efface tous" opens direct entry again.
TEST(FractionRowA, TakesNoKeyOnceAnExpressionIsLaid) {
    struct Case {
        const char* name;
        bool direct;  // typed into row A, else "Reponds" on a task
        Focus into;
        const char* keys;
    } cases[] = {
        {"direct, numerator digit", true, {Focus::RowCell, 'A', 1, false}, "7"},
        {"direct, denominator Backspace", true, {Focus::RowCell, 'A', 1, true}, "\b9"},
        {"task, numerator sign and digit", false, {Focus::RowCell, 'A', 2, false}, "-3"},
        {"task, denominator digit and operator", false, {Focus::RowCell, 'A', 1, true}, "2q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FractionFixture f;
        f.tutor.setStepCells(makeStepCells(f.tutor));
        if (c.direct) {
            f.tutor.clearAll();
            f.window.type("3 4q1 2 ");
        } else {
            f.start("3/4+1/2=");
        }
        const std::string rowA = rowAToString(f.tutor.board.a);
        f.window.focus = c.into;
        f.window.type(c.keys);
        EXPECT_EQ(rowAToString(f.tutor.board.a), rowA);
        f.window.focus = Focus{Focus::RowCell, 'B', 1, false};
        f.window.type(" 453q2");  // the sum over one bar: 4, 3/4 is 3/4, + 2/4, the result box
        EXPECT_EQ(f.window.focus.where, Focus::ResultNum);
        f.tutor.clearAll();
        f.window.type("5");
        EXPECT_EQ(f.tutor.board.a.cell(1).number.text, "5");
    }
}

TEST(FractionRowA, AnOpenedDenominatorLeftEmptyIsUndoneByTheOperator) {
    FractionFixture f;
    f.tutor.clearAll();
    f.window.type("5 ");
    ASSERT_TRUE(f.window.focus.den);
    f.window.type("e");  // "*" typed into the empty denominator
    EXPECT_FALSE(f.tutor.board.a.cell(1).isFraction());
    EXPECT_EQ(f.tutor.board.a.cell(1).op.text, "*");
    EXPECT_EQ(f.window.focus.k, 2);
}

// "=" of an expression that cannot be worked through, or that holds no
// fraction, is refused aloud and the row stays, to be corrected.
TEST(FractionRowA, EqualsRefusesAnExpressionThatCannotBeWorked) {
    struct Case {
        const char* keys;
        const char* then;  // typed after a click into cell 2
        int lastCell;
        const char* key;
    } cases[] = {
        {"1 0q1 2 ", "", 2, kKeyIncoherent},   // a zero denominator
        {"1q3=", "", 2, kKeyNoFractions},      // no fraction
        {"1 2 ", "3 4 ", 2, kKeyIncoherent},   // the "=" of cell 1 in the middle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + "|" + c.then);
        FractionFixture f;
        f.tutor.clearAll();
        f.window.type(c.keys);
        if (*c.then) {
            f.window.focus = Focus{Focus::RowCell, 'A', 2, false};
            f.window.type(c.then);
        }
        EXPECT_EQ(f.tutor.board.a.cell(c.lastCell).op.text, "");
        EXPECT_EQ(f.tutor.FeedbackKey, c.key);
        EXPECT_EQ(f.window.focus.row, 'A');
        EXPECT_EQ(f.tutor.board.a.cell(1).number.colour, Colour::Teal);  // nothing marked
    }
}

// A space in an empty denominator closes the fraction and hands "=" on: in
// cell 1 the "=" only stands after the whole number, from cell 2 on it ends
// the row on it. Backspace there changes nothing.
TEST(FractionRowA, ASpaceInAnEmptyDenominatorClosesIt) {
    FractionFixture f;
    f.tutor.clearAll();
    const Cell& c1 = f.tutor.board.a.cell(1);
    f.window.type("1 \b");
    EXPECT_TRUE(c1.denVisible);
    EXPECT_TRUE(f.window.focus.den);
    f.window.type(" ");
    EXPECT_FALSE(c1.denVisible);
    EXPECT_EQ(c1.op.text, "=");
    EXPECT_FALSE(f.window.focus.den);
    f.window.type("q3 4 ");
    EXPECT_EQ(f.tutor.worksheet.line(1), "1+3/4=");
    EXPECT_EQ(f.window.focus.row, 'B');
    EXPECT_TRUE(f.window.spoken.empty());
}

struct SevenCase {
    const char* name;
    bool den;
};
class FractionRowASeven : public TestWithParam<SevenCase> {};

// At seven characters nothing more enters a box of row A, but Backspace
// always does, so a wrong seventh character can be taken back.
TEST_P(FractionRowASeven, BackspacePassesAtSevenCharacters) {
    FractionFixture f;
    f.tutor.clearAll();
    f.window.type("1234567");
    if (GetParam().den) f.window.type(" 7654321");
    const std::string& box = GetParam().den ? f.tutor.board.a.cell(1).den.text : f.tutor.board.a.cell(1).number.text;
    EXPECT_EQ(box.size(), 7u);
    f.window.type("8");
    EXPECT_EQ(box.size(), 7u);
    f.window.type("\b");
    EXPECT_EQ(box.size(), 6u);
}
INSTANTIATE_TEST_SUITE_P(Boxes, FractionRowASeven,
                         ::testing::Values(SevenCase{"Numerator", false}, SevenCase{"Denominator", true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(FractionRowA, BracketsExponentsAndSigns) {
    FractionFixture f;
    f.tutor.clearAll();
    // "(" "1/2" ")" then the exponent key 2: the round group's exponent.
    f.window.type("d1 2c^2e");
    const Row& a = f.tutor.board.a;
    EXPECT_EQ(a.cell(1).open[Round].text, "(");
    EXPECT_EQ(a.cell(1).close[Round].text, ")");
    EXPECT_EQ(a.cell(1).exp[ExpRound].text, "2");
    EXPECT_EQ(a.cell(1).exp[ExpNumber].text, "");
    EXPECT_EQ(a.cell(1).op.text, "*");
    // After an operator a sign needs an opening bracket of its own.
    f.window.type("w");
    EXPECT_EQ(f.tutor.FeedbackKey, kKeyOpenBrackets);
    EXPECT_EQ(a.cell(2).number.text, "");
    f.window.type("dw3");
    EXPECT_EQ(a.cell(2).number.text, "-3");
    EXPECT_EQ(a.cell(2).open[Round].colour, Colour::Red);
}

// One Backspace in front of cell 7 takes every opener away; elsewhere one at a time.
TEST(FractionRowA, BackspaceTakesOpenersInnermostFirstAndAllOfThemAtCellSeven) {
    for (int cell : {2, 7}) {
        FractionFixture f;
        f.tutor.clearAll();
        for (int k = 1; k < cell; ++k) f.window.type("1q");
        f.window.type("asd");
        const Cell& c = f.tutor.board.a.cell(cell);
        ASSERT_TRUE(c.opens(Curly) && c.opens(Square) && c.opens(Round)) << cell;
        f.window.type("\b");
        EXPECT_FALSE(c.opens(Round)) << cell;
        EXPECT_EQ(c.opens(Square), cell != 7) << cell;
        EXPECT_EQ(c.opens(Curly), cell != 7) << cell;
    }
}

// A cell of row A is a fraction while its denominator holds digits: erasing
// the denominator, or the numerator, makes it a whole number again.
TEST(FractionRowA, ACellTurnsBackIntoAWholeNumber) {
    FractionFixture f;
    f.tutor.clearAll();
    f.window.type("12 5");
    const Cell& c = f.tutor.board.a.cell(1);
    ASSERT_TRUE(c.isFraction());
    EXPECT_TRUE(f.window.focus.den);
    f.window.type("\b");  // the denominator's last digit
    EXPECT_FALSE(c.isFraction());
    EXPECT_FALSE(f.window.focus.den);
    f.window.type(" 5");
    f.tutor.setNumber('A', 1, "");  // the numerator emptied takes the fraction with it
    EXPECT_FALSE(c.isFraction());
    EXPECT_EQ(c.den.text, "");
}

// ---------------------------------------------------------------- task loading

TEST(FractionTask, LoadsEachExpressionInTurn) {
    FractionFixture f;
    f.start("1/2:3/4=\r\n1/2+1/3=");
    const Row& a = f.tutor.board.a;
    EXPECT_EQ(a.cell(1).number.text, "1");
    EXPECT_EQ(a.cell(1).den.text, "2");
    EXPECT_EQ(a.cell(1).op.text, ":");
    EXPECT_EQ(a.cell(2).den.text, "4");
    EXPECT_TRUE(hidden(a, 3));
    EXPECT_TRUE(hidden(f.tutor.board.b, 3));
    EXPECT_EQ(f.tutor.display.PtIndEspr, "8");
    EXPECT_EQ(f.tutor.worksheet.line(0), kHeading);
    EXPECT_EQ(f.tutor.worksheet.line(1), "1/2:3/4=");
    EXPECT_EQ(f.window.focus.row, 'B');
    EXPECT_EQ(a.cell(1).number.colour, Colour::Red);
    f.tutor.answer();
    EXPECT_EQ(f.tutor.worksheet.line(1), "1/2+1/3=");
    EXPECT_EQ(f.tutor.display.PtIndEspr, "18");
    // The worksheet of the first expression is kept for the task's end.
    EXPECT_NE(f.tutor.TaskTranscript.find("1/2:3/4="), std::string::npos);
}

// A task line that cannot be worked is said once and skipped: the next
// "Reponds" takes the line after it, never the same one again.
struct SkipCase {
    const char* name;
    const char* task;
    const char* said;
};
class FractionTaskSkip : public TestWithParam<SkipCase> {};

TEST_P(FractionTaskSkip, TheLineIsSkipped) {
    FractionFixture f;
    f.start(GetParam().task);
    EXPECT_FALSE(f.window.spoken.empty());
    EXPECT_TRUE(f.tutor.FeedbackKey == GetParam().said ||
                (!f.window.spoken.empty() && f.window.spoken.front() == GetParam().said))
        << f.tutor.FeedbackKey;
    EXPECT_EQ(f.tutor.board.a.cell(1).number.text, "");
    f.tutor.answer();
    EXPECT_EQ(f.tutor.worksheet.line(1), "1/2+1/3=");
}
INSTANTIATE_TEST_SUITE_P(
    Refusals, FractionTaskSkip,
    ::testing::Values(SkipCase{"NoFraction", "3+4=\r\n1/2+1/3=", kKeyNoFractions},
                      SkipCase{"ThirteenTerms", "1/2+1+1+1+1+1+1+1+1+1+1+1+1=\r\n1/2+1/3=", kSpokenTooLong},
                      SkipCase{"ZeroDenominator", "1/2+1/0=\r\n1/2+1/3=", kKeyIncoherent},
                      SkipCase{"DivisionByZero", "1/2:0/3=\r\n1/2+1/3=", kKeyIncoherent},
                      SkipCase{"ZeroToTheZero", "(0/2)^0+1/3=\r\n1/2+1/3=", kKeyIncoherent},
                      SkipCase{"Letters", "1/2+A/3=\r\n1/2+1/3=", kKeyIncoherent},
                      SkipCase{"ValueTooLong", "9999999/2*9/1=\r\n1/2+1/3=", kKeyIncoherent}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(FractionTask, ATextEndingInsideAnExpressionEndsTheTask) {
    FractionFixture f;
    f.start("1/2+1/3");
    ASSERT_FALSE(f.window.spoken.empty());
    EXPECT_EQ(f.window.spoken.front(), kSpokenTooLong);
    EXPECT_EQ(f.tutor.TaskPos, 7);
    f.window.spoken.clear();
    f.tutor.answer();  // nothing left: the window is cleared and nothing said
    EXPECT_TRUE(f.window.spoken.empty());
}

// One term: the step row has one cell too; there is no limit of twelve
// worksheet lines either.
TEST(FractionTask, OneTermHidesTheCellsAfterIt) {
    FractionFixture f;
    f.start("12/18=");
    EXPECT_TRUE(f.tutor.board.a.cell(1).visible);
    EXPECT_TRUE(hidden(f.tutor.board.a, 2));
    EXPECT_TRUE(hidden(f.tutor.board.b, 2));
}

TEST(FractionTask, ChargeLeconOpensTheEditorOnTheFractionTasks) {
    FractionFixture f;
    f.flags.SectionFracPow = 1;
    f.tutor.display.answerEnabled = false;
    f.tutor.loadLesson();
    EXPECT_EQ(f.window.editorShown, 1);
    EXPECT_EQ(f.tutor.display.PtIndEspr, "0");
    EXPECT_TRUE(f.tutor.display.answerEnabled);
    EXPECT_EQ(f.tutor.display.LabInfo8, kHintLoad);
    const std::string tail = "/A_EsprAlgebriche/EsprNumRelPotFraz/";
    ASSERT_GE(f.window.editorCaption.size(), tail.size());
    EXPECT_EQ(f.window.editorCaption.substr(f.window.editorCaption.size() - tail.size()), tail);
}

// Every accepted step takes a worksheet line of its own, however many there are.
TEST(FractionLesson, StepsGoOnPastTwelveWorksheetLines) {
    FractionFixture f;
    f.start("1/2+1/3=");
    for (int step = 1; step <= 14; ++step) {
        Row& b = f.tutor.board.b;
        b.cell(1).number.text = std::to_string(step);
        b.cell(1).den.text = "7";
        b.cell(1).denVisible = b.cell(1).barVisible = true;
        b.cell(1).op.text = "=";
        f.tutor.relayStep();
    }
    EXPECT_EQ(f.tutor.worksheet.lines().size(), 16u);
    EXPECT_EQ(f.tutor.worksheet.line(15), "14/7=");
    EXPECT_EQ(f.tutor.board.a.cell(1).number.text, "14");
    EXPECT_EQ(f.tutor.board.a.cell(1).den.text, "7");
    EXPECT_EQ(f.tutor.StepLine, 16);
}

// ---------------------------------------------------------------- totals and the end of a task

TEST(FractionLesson, EffaceTousAddsTheCountersIntoTheTotalsOnce) {
    FractionFixture f;
    f.start("1/2+1/3=\r\n1/2:3/4=");
    f.tutor.countError(ErrorKind::Calc);
    f.tutor.countError(ErrorKind::Brackets);
    f.tutor.clearAll();
    f.tutor.clearAll();
    EXPECT_EQ(f.tutor.TotErrCalc, 1);
    EXPECT_EQ(f.tutor.TotErrBrackets, 1);
    // the line left counts with the task's errors, as the report has them
    EXPECT_EQ(f.tutor.display.FNmErrClc, "1");
    EXPECT_EQ(f.tutor.display.FNmErrTot, "2");
}

TEST(FractionLesson, TheLastFinalResultCountsOnceAndEqualsIsIgnoredAfterIt) {
    FractionFixture f;
    auto cells = std::make_unique<RecordingCells>();
    RecordingCells* seen = cells.get();
    f.tutor.setStepCells(std::move(cells));
    f.start("1/2+1/3=\r\n1/2:3/4=");
    f.tutor.countError(ErrorKind::Sign);
    f.tutor.finishExpression();  // the first: the second is laid out
    EXPECT_EQ(f.tutor.worksheet.line(1), "1/2:3/4=");
    EXPECT_EQ(f.tutor.display.FEsprSvolte, "1");
    f.tutor.countError(ErrorKind::Copy);
    f.tutor.finishExpression();  // the last: totals and "Fine "
    EXPECT_EQ(f.tutor.display.FEsprSvolte, "2");
    EXPECT_EQ(f.tutor.display.FNmErrSgn, "1");
    EXPECT_EQ(f.tutor.display.FNmErrCop, "1");
    EXPECT_EQ(f.tutor.display.FNmErrTot, "2");
    EXPECT_EQ(f.tutor.display.Label7, "Risultati complessivi:");
    EXPECT_EQ(f.window.spoken.back(), "Fine ");
    // The worksheet shows the whole task.
    EXPECT_NE(f.tutor.worksheet.text().find("1/2+1/3="), std::string::npos);
    EXPECT_NE(f.tutor.worksheet.text().find("1/2:3/4="), std::string::npos);
    // "=" in row B reaches no cell now; other keys do.
    seen->calls.clear();
    f.window.focus = Focus{Focus::RowCell, 'B', 1, false};
    f.window.type(" =");
    EXPECT_TRUE(seen->calls.empty());
    f.window.type("1");
    ASSERT_FALSE(seen->calls.empty());
    EXPECT_EQ(seen->calls.front(), "key 1 1");
    // "Efface tous" leaves the totals as they were and lets "=" through again.
    f.tutor.clearAll();
    EXPECT_EQ(f.tutor.TotErrSign + f.tutor.TotErrCopy, 2);
    seen->calls.clear();
    f.window.focus = Focus{Focus::RowCell, 'B', 1, false};
    f.window.type("=");
    EXPECT_EQ(seen->calls.front(), "key 1 =");
}

// ---------------------------------------------------------------- row B routing

TEST(FractionRowB, KeysAndChangesGoToTheStepCellsOfTheirCell) {
    FractionFixture f;
    auto cells = std::make_unique<RecordingCells>();
    RecordingCells* seen = cells.get();
    f.tutor.setStepCells(std::move(cells));
    f.start("1/2+1/3=");
    seen->calls.clear();
    f.window.focus = Focus{Focus::RowCell, 'B', 2, false};
    f.window.type("5");
    f.window.focus = Focus{Focus::RowCell, 'B', 2, true};
    f.window.type("6");
    const std::vector<std::string> want{"key 2 5", "num 2", "denkey 2", "den 2"};
    EXPECT_EQ(seen->calls, want);
}

TEST(FractionRowB, WithoutStepCellsRowBTakesNoKey) {
    FractionFixture f;
    f.start("1/2+1/3=");
    f.window.type("5");
    EXPECT_EQ(f.tutor.board.b.cell(1).number.text, "");
}

}  // namespace
}  // namespace nb::alg::fractions::testing
