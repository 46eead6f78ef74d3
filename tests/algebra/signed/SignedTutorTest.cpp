#include "algebra/signed/SignedTutor.h"

#include <gtest/gtest.h>

#include "algebra/common/steps/QuietStepHost.h"
#include "algebra/signed/ImmediateWindow.h"
#include "algebra/signed/PositiveSteps.h"
#include "app/Context.h"

namespace nb::alg::sgn {
namespace {

using headless::ImmediateWindow;

struct Fixture : ::testing::Test {
    ImmediateWindow window;
    nb::app::Flags flags;
    SignedTutor tutor{window, flags};
    void SetUp() override {
        window.tutor = &tutor;
        tutor.formCreate();
    }
    void start(Grid g, const std::string& task) {
        tutor.grid = g;
        window.memo = task;
        tutor.display.FIndEspr = "0";
        tutor.answer();
        window.spoken.clear();
    }
    void type(const std::string& keys) {
        for (char c : keys) window.key(static_cast<unsigned char>(c));
    }
    std::string said() {
        std::string s;
        for (auto& t : window.spoken) s += "[" + t + "]";
        window.spoken.clear();
        return s;
    }
};

// A wrong digit after an accepted number is refused and erased at once; the
// erasing Backspace runs the check again, so the number stands accepted again
// with the source column after the pair.
// "=" after a number typed into a later cell whose earlier cell lacks its
// operator (the pupil clicked past it) does not take the step.
// A pair first in a round group whose second number stands alone in a wider
// bracket: the "(" in front of the result is the group's, which goes on after
// it; the result, first in the group, has no round bracket of its own. A ")"
// after it is refused, the operator taken, and the group closed at its end.
TEST_F(Fixture, APairsResultFirstInItsRoundGroupClosesNothing) {
    struct Case {
        const char* task;
        const char* result;   // the pair's result, as typed after "("
        const char* rest;     // the rest of the step
        const char* step;     // the row laid back
        const char* end;      // the result and "="
        const char* said;
    };
    const Case cases[] = {
        {"(1*{-7}+11)=", "-7", "+11)", "(-7+11)=", "4 ", "[Resultats ][4][Fin ]"},
        {"(10*[-9]+4)=", "-90", "+4)", "(-90+4)=", "w86 ", "[Resultats ][moins ][-86][Fin ]"},
        {"(1*[-7]+11)=", "-7", "+11)", "(-7+11)=", "4 ", "[Resultats ][4][Fin ]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.task);
        start(Grid::Signed, c.task);
        type(std::string("d") + c.result);
        said();
        type("c");
        EXPECT_EQ(said(), "[Nonsansron ]");
        EXPECT_EQ(tutor.ErrBrackets, 1);
        EXPECT_EQ(rowToString(tutor.row('B')), std::string("(") + c.result);
        type(c.rest);
        type(" ");
        EXPECT_EQ(tutor.worksheet.line(2), c.step);
        said();
        type(c.end);
        EXPECT_EQ(said(), c.said);
        EXPECT_EQ(tutor.ErrBrackets + tutor.ErrCopy + tutor.ErrSign + tutor.ErrCalc + tutor.TotErrAll, 1);
        tutor.clearAll();
    }
}

TEST_F(Fixture, EqualsWithAnOperatorMissingTakesNoStep) {
    start(Grid::Signed, "5+2*3=");
    type("5");
    window.focus = {'B', 2};
    type("6 ");
    EXPECT_EQ(tutor.worksheet.text().find("56"), std::string::npos) << tutor.worksheet.text();
    EXPECT_EQ(rowToString(tutor.row('A')), "5+2*3=");
}

TEST_F(Fixture, AWrongDigitIsErasedAndTheNumberAcceptedAgain) {
    for (Grid g : {Grid::Positive, Grid::Signed}) {
        start(g, "2*3+1=");
        type("6");
        EXPECT_TRUE(tutor.values().resultAccepted);
        EXPECT_EQ(tutor.values().sourceColumn, 2);
        type("5");
        EXPECT_EQ(tutor.row('B').cell(1).number.text, "6");
        EXPECT_TRUE(tutor.values().resultAccepted);
        EXPECT_EQ(tutor.values().sourceColumn, 2);
        EXPECT_EQ(tutor.ErrCalc, 1);
        EXPECT_EQ(said(), "[Non ]");
        // The operator goes after the pair, the copy and "=" close the step.
        type("q1 ");
        EXPECT_EQ(tutor.worksheet.line(2), "6+1=");
        EXPECT_EQ(tutor.StepLine, 3);
        EXPECT_EQ(rowToString(tutor.row('A')), "6+1=");
        EXPECT_EQ(tutor.row('B').cell(1).number.text, "");
        EXPECT_EQ(window.focus, std::make_pair('B', 1));
        tutor.clearAll();
    }
}

TEST_F(Fixture, ACopyIsCheckedCharacterByCharacter) {
    start(Grid::Signed, "(-12)+3*2=");
    // Cell 1 is a teal copy of (-12): its bracket is copied without a word.
    type("d-2");
    EXPECT_EQ(tutor.row('B').cell(1).number.text, "-");
    EXPECT_EQ(tutor.ErrCopy, 1);
    EXPECT_EQ(said(), "[Noncopiesdessus ][ ]");  // a copy's check ends on a blank
    type("12");
    EXPECT_TRUE(tutor.values().resultAccepted);
    said();
    // After the copy its bracket must be closed before anything else.
    type("5");
    EXPECT_EQ(tutor.row('B').cell(1).number.text, "-12");
    EXPECT_EQ(said(), "[Fermerronde ]");
    type("c");
    EXPECT_EQ(rowToString(tutor.row('B')), "(-12)");
}

// "=" closes a step only after an accepted number: in an empty cell, or
// after a wrong one, nothing is written and the step line stays.
TEST_F(Fixture, EqualsNeedsAnAcceptedNumber) {
    for (Grid g : {Grid::Positive, Grid::Signed}) {
        start(g, "2+3=");
        const std::string sheet = tutor.worksheet.text();
        const int done = tutor.ExprDone;
        type(" ");
        EXPECT_EQ(tutor.worksheet.text(), sheet);
        EXPECT_EQ(tutor.StepLine, 2);
        EXPECT_EQ(tutor.ExprDone, done);
        type("4 ");  // refused, erased
        EXPECT_EQ(tutor.ExprDone, done);
        type("5 ");
        EXPECT_EQ(tutor.ExprDone, done + 1);
        EXPECT_EQ(tutor.worksheet.lines().back(), "5");
        // The task is over: "=" again counts nothing until "Efface tous".
        type(" ");
        EXPECT_EQ(tutor.ExprDone, done + 1);
        tutor.clearAll();
        EXPECT_FALSE(tutor.taskEnded);
    }
}

// "Efface tous" adds the counters to the task totals once: a second press adds
// nothing and keeps no bare heading in the transcript.
TEST_F(Fixture, ClearingTwiceAddsNothingTheSecondTime) {
    start(Grid::Positive, "2*3+1=\r\n4+4=");
    type("5");  // wrong
    type("d");  // "(" refused under a bare red cell
    EXPECT_EQ(tutor.ErrCalc, 1);
    const int brackets = tutor.ErrBrackets;
    tutor.clearAll();
    EXPECT_EQ(tutor.TotErrCalc, 1);
    EXPECT_EQ(tutor.TotErrBrackets, brackets);
    EXPECT_EQ(tutor.display.FNmErrClc, "1");  // the task's, the line left among them
    const std::string transcript = tutor.TaskTranscript;
    EXPECT_NE(transcript.find("2*3+1="), std::string::npos);
    tutor.clearAll();
    EXPECT_EQ(tutor.TotErrCalc, 1);
    EXPECT_EQ(tutor.TaskTranscript, transcript);
    EXPECT_EQ(tutor.worksheet.text(), kClearedHeading);
}

// Each task has its own counts and times, for the evaluation report.
TEST_F(Fixture, EachTaskHasItsOwnCountsAndTimes) {
    window.clock = 100;
    start(Grid::Signed, "2*3=");
    type("7");  // refused
    type("6 ");
    EXPECT_EQ(tutor.TaskStartTime, 100);
    EXPECT_EQ(tutor.TaskEndTime, 100);
    EXPECT_EQ(tutor.taskCounts().calculation, 1);
    EXPECT_EQ(tutor.taskCounts().done, 1);
    window.clock = 200;
    start(Grid::Positive, "2+2=");
    EXPECT_EQ(tutor.TaskStartTime, 200);
    EXPECT_EQ(tutor.TaskEndTime, 0);
    EXPECT_EQ(tutor.taskCounts().calculation, 0);
    EXPECT_EQ(tutor.taskCounts().done, 0);
    EXPECT_EQ(tutor.display.FNmErrTot, "0");
}

// The worksheet at the end of a task shows that task's expressions, none of
// an earlier task's.
TEST_F(Fixture, EachTaskHasItsOwnTranscript) {
    const std::pair<const char*, const char*> tasks[] = {{"2*3=\r\n1+1=", "6 2 "}, {"4+4=\r\n3*3=", "8 9 "}};
    for (const auto& [task, work] : tasks) {
        start(Grid::Signed, task);
        type(work);
        ASSERT_TRUE(tutor.taskEnded) << task;
    }
    const std::string shown = tutor.worksheet.text();
    EXPECT_NE(shown.find("4+4="), std::string::npos);
    EXPECT_NE(shown.find("3*3="), std::string::npos);
    EXPECT_EQ(shown.find("2*3="), std::string::npos) << shown;
    EXPECT_EQ(shown.find("1+1="), std::string::npos) << shown;
}

TEST_F(Fixture, ASignedResultTakesItsOwnBracket) {
    start(Grid::Signed, "-2*3+1=");
    type("-");
    EXPECT_EQ(said(), "[Ouvreparenth ]");
    type("d-6");
    EXPECT_EQ(rowToString(tutor.row('B')), "(-6");
    // One key, one refusal: the sign rule does not speak after the head.
    type("+");
    EXPECT_EQ(said(), "[Fermerronde ]");
    type("cq1 ");
    EXPECT_EQ(tutor.worksheet.line(2), "(-6)+1=");
    said();
    // "+" cannot begin the negative sum; the final result needs no bracket.
    type("+");
    EXPECT_EQ(said(), "[Non ]");
    type("-5 ");
    EXPECT_EQ(said(), "[Resultats ][moins ][-5][Fin ]");
    EXPECT_EQ(tutor.display.Label7, "Résultat global:");
}

// A number alone in its bracket leaves a step that can be completed, each
// bracket the pupil was made to open closed, none awaited that was refused:
//   a pair's first number keeps row A's bracket round the result, whatever its
//   sign (the closers are taken after the result);
//   a copy inside another kind's group loses the round bracket the opening
//   rules refuse, and nothing waits for its ")" (a signed one keeps both);
//   the positive grid copies it as the integer rows do: the round bracket
//   holds that one column, so the digit after "{" is taken.
TEST_F(Fixture, ALoneBracketedNumberLeavesAStepThatCanBeCompleted) {
    struct Case {
        Grid grid;
        const char* task;
        const char* step;  // typed in row B
        const char* line;  // the step it writes
    };
    const Grid S = Grid::Signed, P = Grid::Positive;
    const Case cases[] = {{S, "(2)*1*5=", "d2ce5 ", "(2)*5="},
                          {S, "4+(7)*0=", "4qd0c ", "4+(0)="},
                          {S, "(2):1-3=", "d2cw3 ", "(2)-3="},
                          {S, "[2]*3+1=", "s6xq1 ", "[6]+1="},
                          {S, "[(2)*3]+1=", "sd6cxq1 ", "[(6)]+1="},
                          {S, "(-2)*1*5=", "d-2ce5 ", "(-2)*5="},
                          // both numbers alone in their brackets: the brackets go with the pair
                          {S, "(7)*(0)-3=", "0w3 ", "0-3="},
                          // ... inside a curly group: the round bracket closes before the curly one
                          {S, "{5+(8)*(-12)}=", "a5qd-96cz ", "{5+(-96)}="},
                          // ... and so does the square one
                          {S, "{5+[17]*[-4]}*(9)=", "a5qs-68xzed9c ", "{5+[-68]}*(9)="},
                          {S, "[(9)*(4+3)+1]=", "s9e7q1x ", "[9*7+1]="},
                          {S, "[(-9)*(4+3)+1]=", "sd-9ce7q1x ", "[(-9)*7+1]="},
                          {P, "{(6)*[(3)+5]+4}*4-6=", "a6es8xq4ze4w6 ", "{6*[8]+4}*4-6="}};
    for (const Case& c : cases) {
        start(c.grid, c.task);
        type(c.step);
        EXPECT_EQ(tutor.worksheet.line(2), c.line) << c.task;
        EXPECT_EQ(tutor.ErrBrackets + tutor.ErrCopy + tutor.ErrSign + tutor.ErrCalc, 0) << c.task << " " << said();
        tutor.clearAll();
    }
}

// A copy of a positive number alone in its round bracket, outside the blue run
// worked, keeps its bracket: the bracket is copied under a teal operator, and a
// digit typed without it is refused at once with the bracket to open, not taken
// to be refused by "=" as a copy error once the row is complete.
TEST_F(Fixture, ATealBracketedCopyAsksForItsRoundBracketAtTheDigit) {
    struct Case {
        const char* task;
        const char* head;   // the row typed up to the copy
        const char* digit;  // the copy's first digit, without its bracket
        const char* rest;   // the copy with its bracket and the rest of the row
        const char* line;   // the step it writes
    };
    const Case cases[] = {{"-1*(15)+0*[(-4)-96]=", "-1e", "1", "d15cq0es-100x ", "-1*(15)+0*[-100]="},
                          {"(8):(1)-(8)-(1+17)-(-5)=", "d8cr", "1", "d1cwd8cw18wd-5c ", "(8):(1)-(8)-18-(-5)="}};
    for (const Case& c : cases) {
        start(Grid::Signed, c.task);
        type(c.head);
        said();
        const std::string before = rowToString(tutor.row('B'));
        type(c.digit);
        EXPECT_EQ(said(), "[Ouvreronde ]") << c.task;
        EXPECT_EQ(rowToString(tutor.row('B')), before) << c.task;
        type(c.rest);
        EXPECT_EQ(tutor.worksheet.line(2), c.line) << c.task << " " << said();
        tutor.clearAll();
    }
}

// A negative number first in its group, copied, may leave its round bracket
// out, as the rows take it key by key: "=" takes the step, not a copy error.
TEST_F(Fixture, ANegativeCopyFirstInItsGroupMayLeaveItsRoundBracket) {
    struct Case {
        const char* task;
        const char* keys;
        const char* line;
    };
    const Case cases[] = {{"(1+2)+[(-9)-7]=", "3qs-9w7x ", "3+[-9-7]="},
                          {"[(-9)*(4+3)+1]=", "s-9e7q1x ", "[-9*7+1]="}};
    for (const Case& c : cases) {
        start(Grid::Signed, c.task);
        type(c.keys);
        EXPECT_EQ(tutor.worksheet.line(2), c.line) << c.task << " " << said();
        tutor.clearAll();
    }
}

// Backspace over the operator typed after a pair's result goes back to the
// result's cell, past the pair's empty second column, in both grids; the
// operator typed again there is taken.
TEST_F(Fixture, BackspaceOverAPairsOperatorGoesBackToItsResult) {
    for (Grid g : {Grid::Positive, Grid::Signed}) {
        start(g, "2*3+4=");
        type("6q\bq4 ");
        EXPECT_EQ(tutor.worksheet.line(2), "6+4=");
        EXPECT_EQ(tutor.ErrBrackets + tutor.ErrCopy + tutor.ErrSign + tutor.ErrCalc, 0) << said();
        tutor.clearAll();
    }
}

// A task line refused at loading leaves nothing in the task's worksheet:
// every heading there stands over its expression.
TEST_F(Fixture, ARefusedTaskLineLeavesNoBareHeading) {
    start(Grid::Signed, "2+3=\r\n4*a=\r\n-3*(-2)=");
    type("5 ");
    EXPECT_NE(said().find("Attdefpascoher"), std::string::npos);
    tutor.answer();  // "Reponds" takes the next line
    type("6 ");
    ASSERT_TRUE(tutor.taskEnded);
    const auto& lines = tutor.worksheet.lines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("pag.") != std::string::npos) {
            ASSERT_LT(i + 1, lines.size()) << tutor.worksheet.text();
            EXPECT_NE(lines[i + 1].find('='), std::string::npos) << tutor.worksheet.text();
        }
}

// A sign refused in front of a copy is counted as the kind its message names:
// before an unsigned number a copy error, before a bracketed negative one a
// bracket error naming the bracket due.
TEST_F(Fixture, ASignRefusedBeforeACopyCountsAsItsMessage) {
    start(Grid::Signed, "2+3*4=");
    type("-");
    EXPECT_EQ(said(), "[Noncopiesdessus ]");
    EXPECT_EQ(tutor.ErrCopy, 1);
    EXPECT_EQ(tutor.ErrSign, 0);
    tutor.clearAll();
    start(Grid::Signed, "(-12)+3*2=");
    type("-");
    EXPECT_EQ(said(), "[Ouvreronde ]");  // the sign waits for the round bracket due before it
    EXPECT_EQ(tutor.ErrBrackets, 1);
    EXPECT_EQ(tutor.ErrSign, 0);
}

// A "+" where a number of row B begins is never written: before a number
// that is not negative it is dropped without a word, before a negative one
// (where "-" is due) it is answered "Non" and counted once as a sign error;
// before a copy of an unsigned number it is the copy's error it always was.
// The keys after it then go on as if it had not been typed, so a right
// digit or sign is never refused for it.
TEST_F(Fixture, APlusWhereANumberBeginsIsNeverWritten) {
    struct Case {
        const char* name;
        const char* task;
        const char* before;  // the row typed up to the number
        const char* plus;    // "q" or "+"
        const char* said;    // the answer to it
        int sign, copy;      // counted for it
        const char* rest;    // the right keys that take the step
        const char* line;    // the worksheet line they write
    };
    const Case cases[] = {
        {"a final sum", "2+7=", "", "q", "", 0, 0, "9 ", "9"},
        {"a final product", "4*3=", "", "+", "", 0, 0, "12 ", "12"},
        {"a final negative sum", "2-7=", "", "q", "[Non ]", 1, 0, "-5 ", "-5"},
        // the group subtracted whole: 0, never the -12 of its signs as written
        {"a final sum with a group subtracted", "(-1+15-{8-6}-12)=", "", "q", "", 0, 0, "0 ", "0"},
        {"a final negative product", "(-4)*3=", "", "q", "[Non ]", 1, 0, "-12 ", "-12"},
        {"a pair first in a step", "2*3+1=", "", "q", "", 0, 0, "6q1 ", "6+1="},
        {"a pair after an operator", "1+2*3=", "1q", "q", "", 0, 0, "6 ", "1+6="},
        {"a pair before its square bracket", "[2]*3+1=", "", "q", "", 0, 0, "s6xq1 ", "[6]+1="},
        {"a pair after its square bracket", "[2]*3+1=", "s", "+", "", 0, 0, "6xq1 ", "[6]+1="},
        {"a negative pair after an operator", "1+(-2)*3=", "1q", "q", "[Non ]", 1, 0, "d-6c ", "1+(-6)="},
        {"a copy of a negative number", "(-12)+3*2=", "", "q", "[Non ]", 1, 0, "d-12cq6 ", "(-12)+6="},
        {"a copy of an unsigned number", "2+3*4=", "", "q", "[Noncopiesdessus ]", 0, 1, "2q12 ", "2+12="},
    };
    for (const Case& c : cases) {
        start(Grid::Signed, c.task);
        type(c.before);
        said();
        const std::string row = rowToString(tutor.row('B'));
        type(c.plus);
        EXPECT_EQ(said(), c.said) << c.name;
        EXPECT_EQ(rowToString(tutor.row('B')), row) << c.name;
        EXPECT_EQ(tutor.ErrSign, c.sign) << c.name;
        EXPECT_EQ(tutor.ErrCopy, c.copy) << c.name;
        type(c.rest);
        EXPECT_EQ(tutor.worksheet.line(2), c.line) << c.name << " " << said();
        const auto n = tutor.taskCounts();
        EXPECT_EQ(n.brackets + n.copy + n.signs + n.calculation, c.sign + c.copy) << c.name;
        tutor.clearAll();
    }
    // A copy of a number that row A writes with its "+" keeps it.
    start(Grid::Signed, "+7-2*3=");
    type("q7w6 ");
    EXPECT_EQ(tutor.worksheet.line(2), "+7-6=") << said();
    tutor.clearAll();
}

// The line of the step in work never shows what the pupil took back: an
// operator taken by Backspace (in its cell, or from the empty cell after it)
// leaves the line at once, and only what is taken back does; a worksheet the
// pupil shortened keeps no stray partial line.
TEST_F(Fixture, TheStepLineFollowsWhatIsTakenBack) {
    for (Grid g : {Grid::Positive, Grid::Signed}) {
        start(g, "2*3+4=");
        type("6q");
        EXPECT_EQ(tutor.worksheet.line(2), "6+");
        type("\b");  // in the empty cell after the operator
        EXPECT_EQ(tutor.worksheet.line(2), "6");
        window.focus = {'B', 1};
        type("\b");  // the number
        EXPECT_EQ(tutor.worksheet.line(2), rowToString(tutor.row('B')));
        EXPECT_EQ(tutor.worksheet.line(2).find('6'), std::string::npos);
        type("6q4 ");
        EXPECT_EQ(tutor.worksheet.line(2), "6+4=");
        tutor.clearAll();

        start(g, "2*3+4=");
        tutor.worksheet.setText("x");
        type("6q4 ");
        EXPECT_EQ(tutor.worksheet.text(), "x\r\n\r\n6+4=") << static_cast<int>(g);
        tutor.clearAll();

        // Digits added to a cell a click went back to take nothing back: the
        // line waits for the next operator key; a Backspace over a digit it
        // shows rewrites it.
        start(g, "2+3*4+5=");
        window.focus = {'B', 4};
        type("5");
        window.focus = {'B', 1};
        type("2q");
        EXPECT_EQ(tutor.worksheet.line(2), "2+5");
        window.focus = {'B', 2};
        type("12");
        EXPECT_EQ(tutor.worksheet.line(2), "2+5");
        window.focus = {'B', 4};
        type("\b");
        EXPECT_EQ(tutor.worksheet.line(2), rowToString(tutor.row('B')));
        tutor.clearAll();
    }
}

// Opening a grid from the main menu starts it clean, whatever either grid was
// left with: a task finished in the positive grid no longer holds the signed
// grid's "=", and the positive grid reopened holds none of its old digits.
TEST_F(Fixture, OpeningAGridStartsItClean) {
    start(Grid::Positive, "2*3+4=");
    type("6q4 10 ");
    ASSERT_TRUE(tutor.taskEnded);
    tutor.grid = Grid::Signed;
    tutor.sectionOpened();
    EXPECT_FALSE(tutor.taskEnded);
    EXPECT_EQ(tutor.worksheet.lines().size(), 1u);
    window.focus = {'A', 1};
    type("5edw2cq3 ");
    EXPECT_EQ(rowToString(tutor.row('A')), "5*(-2)+3=");
    type("dw10cq3 ");
    said();
    type("w7 ");
    EXPECT_EQ(said(), "[Resultats ][moins ][-7][Fin ]");
    EXPECT_EQ(tutor.worksheet.text().find("10\r\n"), std::string::npos) << tutor.worksheet.text();
    tutor.grid = Grid::Positive;
    tutor.sectionOpened();
    for (GridState* grid : {&tutor.state(Grid::Positive), &tutor.state(Grid::Signed)})
        for (char l : {'A', 'B'}) EXPECT_EQ(rowToString(grid->table.row(l)), "") << l;
}

// A chain whose last number stands alone in its bracket is worked from the
// left: the first pair, then the bracketed number with the product.
TEST_F(Fixture, AChainEndingInABracketedNumberIsWorkedFromTheLeft) {
    start(Grid::Signed, "2*3*[-4]=");
    type("6esw4x ");
    EXPECT_EQ(tutor.worksheet.line(2), "6*[-4]=");
    said();
    type("w24 ");
    EXPECT_EQ(said(), "[Resultats ][moins ][-24][Fin ]");
    EXPECT_EQ(tutor.ErrBrackets + tutor.ErrCopy + tutor.ErrSign + tutor.ErrCalc, 0);
}

// Under a teal cell that holds curly and square, a key before the brackets is
// told the one that is missing, curly first.
TEST_F(Fixture, TealCurlyAndSquareArePromptedFirst) {
    start(Grid::Signed, "{[5*2+(1+1)]}:3=");
    type("5");
    EXPECT_EQ(said(), "[Ouvreaccolade ]");
    type("a5");
    EXPECT_EQ(said(), "[Ouvrecrochet ]");
    type("s5");
    EXPECT_EQ(rowToString(tutor.row('B')), "{[5");
    EXPECT_EQ(tutor.ErrBrackets, 2);
}

// The second expression of a task starts right after the line end, "\r\n"
// or "\n" alone, in either grid.
TEST_F(Fixture, TheNextExpressionStartsAfterTheLineEnd) {
    for (Grid g : {Grid::Positive, Grid::Signed})
        for (const char* task : {"2+3=\r\n14+1=", "2+3=\n14+1="}) {
            start(g, task);
            type("5 ");
            EXPECT_EQ(rowToString(tutor.row('A')), "14+1=") << task;
            tutor.clearAll();
            tutor.TaskText.clear();
        }
}

TEST_F(Fixture, LoadingRefusesWhatCannotBeWorked) {
    struct Case {
        Grid grid;
        const char* task;
        const char* said;
    };
    const Case cases[] = {
        {Grid::Positive, "-3+4=", "[Nonchargenomposit ]"},
        {Grid::Positive, "8:(2-2)=", "[Attdefpascoher ]"},
        {Grid::Positive, "1000+1=", "[Attdefpascoher ]"},
        {Grid::Positive, "2-3=", "[Attdefpascoher ]"},
        {Grid::Signed, "3*-2=", "[Attdefpascoher ]"},
        {Grid::Signed, "500*30=", "[Attdefpascoher ]"},
        {Grid::Signed, "2-3+", "[Attexpreserrlong ]"},
        {Grid::Signed, "2-3=", ""},
    };
    for (const Case& c : cases) {
        tutor.grid = c.grid;
        window.memo = c.task;
        tutor.display.FIndEspr = "0";
        window.spoken.clear();
        tutor.answer();
        std::string refusals;
        for (const std::string& t : window.spoken)
            if (t != " ") refusals += "[" + t + "]";
        EXPECT_EQ(refusals, c.said) << c.task;
    }
}

TEST_F(Fixture, RowAEntryTakesASignOnlyAtTheStartOfANumber) {
    tutor.grid = Grid::Signed;
    type("-");
    type("-");  // a second sign: dropped
    EXPECT_EQ(said(), "");
    type("3e");
    EXPECT_EQ(tutor.row('A').cell(1).number.text, "-3");
    EXPECT_EQ(window.focus, std::make_pair('A', 2));
    type("-");
    EXPECT_EQ(said(), "[Ouvreparenth ]");
    type("d-2");
    type("=");  // a bracket is open: dropped
    EXPECT_EQ(tutor.row('A').cell(2).op.text, "");
    EXPECT_EQ(said(), "");
    type("c ");
    EXPECT_EQ(rowToString(tutor.row('A')), "-3*(-2)=");
    EXPECT_EQ(tutor.StepLine, 2);
    EXPECT_EQ(window.focus, std::make_pair('B', 1));
    EXPECT_EQ(tutor.row('A').cell(1).number.colour, Colour::Red);
}

// The positive grid's bracket cases: under a teal cell that holds curly and
// square, the square bracket is copied too and a digit wants both; a refused
// bracket never reaches the cell.
TEST(PositiveCases, DifferFromTheIntegerFamilyAsData) {
    const auto cases = positiveCases();
    const auto family = familyCases();
    ASSERT_EQ(cases.size(), family.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const BracketCase& bc = cases[i];
        for (const auto& key : bc.keys)
            for (Act a : key.v) EXPECT_NE(a, Act::Refuse) << bc.id;
        if (bc.id == "1.3") {
            EXPECT_EQ(bc.keys[Square].at(Colour::Teal, Colour::Teal), Act::Copy);
            EXPECT_EQ(bc.keys[Square].at(Colour::Blue, Colour::Blue), Act::RefuseDrop);
            const DigitRow teal = bc.digit.at(Colour::Teal, Colour::Teal);
            EXPECT_EQ(teal[kCurlyBit | kSquareBit], Digit::Accept);
            EXPECT_EQ(teal[kCurlyBit], Digit::ErrorBrackets);
            EXPECT_EQ(bc.digit.at(Colour::Blue, Colour::Blue)[kCurlyBit], Digit::Accept);
        }
        if (bc.id == "1.8") {
            EXPECT_EQ(bc.group, Group::OneBareUnlessRoundCloses);
        }
        if (bc.id == "3.2") {
            EXPECT_FALSE(bc.signsAsDigits);
        }
    }
    CaseSituation st;
    st.roundClosesNext = true;
    EXPECT_FALSE(caseApplies(cases[7], st));
    st.roundClosesNext = false;
    EXPECT_TRUE(caseApplies(cases[7], st));
}

// The positive grid marks row A as the integer tutor does; a few rows of its
// table, laid in by "Reponds": red numbers, blue numbers, red pair flag.
TEST_F(Fixture, PositiveGridMarksTheNextOperation) {
    struct Case {
        const char* task;
        const char* red;   // cells whose numbers are red
        const char* blue;  // cells whose numbers are blue
        bool pair;
    };
    const Case cases[] = {{"2+3*4=", "23", "", true},         {"2*3*4=", "123", "", true},
                          {"2+3-4=", "", "123", false},        {"(2+3)*4=", "", "12", false},
                          {"(2+3)*(4*5)=", "34", "", true},    {"{2+[3*4]}:2=", "23", "", true},
                          {"(5)+[2*3]=", "23", "1", true},     {"(2)*3=", "12", "", true},
                          {"[(2+3)*4-1]:19=", "", "12", false}, {"{2*[3]+1}=", "12", "", true}};
    for (const Case& c : cases) {
        start(Grid::Positive, c.task);
        std::string red, blue;
        const Row& a = tutor.row('A');
        for (int k = 1; k <= a.width() && !a.cell(k).number.empty(); ++k) {
            if (a.cell(k).number.colour == Colour::Red) red += static_cast<char>('0' + k);
            if (a.cell(k).number.colour == Colour::Blue) blue += static_cast<char>('0' + k);
        }
        EXPECT_EQ(red, c.red) << c.task;
        EXPECT_EQ(blue, c.blue) << c.task;
        EXPECT_EQ(tutor.values().redPairMarked, c.pair) << c.task;
    }
}

// A number alone in its brackets is one number of the expression in the
// positive grid: beside a run it is copied (an "=" after it ends nothing and
// is refused, as every "=" that takes no step); inside a
// group of its own kind it is one of the group's numbers, its bracket going
// with the pair or run that takes it while the group's stays.
TEST_F(Fixture, PositiveGridWorksALoneBracketedNumberAsANumber) {
    struct Case {
        const char* task;
        const char* step;  // typed in row B
        const char* line;  // the step it writes
        const char* rest;  // the steps after it, typed
        const char* result;
    };
    const Case cases[] = {{"(3)*(2+4)=", "3e6 ", "3*6=", "", "18"},
                          {"(2*(3)*4)=", "d6e4c ", "(6*4)=", "", "24"},
                          {"(2*(3)+4)*5=", "d6q4ce5 ", "(6+4)*5=", "10e5 ", "50"},
                          {"(1+(3)*2)=", "d1q6c ", "(1+6)=", "", "7"},
                          {"(2+(3)+4)*5=", "9e5 ", "9*5=", "", "45"}};
    for (const Case& c : cases) {
        start(Grid::Positive, c.task);
        type(c.step);
        EXPECT_EQ(tutor.worksheet.line(2), c.line) << c.task;
        EXPECT_EQ(said().find("Resultats"), std::string::npos) << c.task;
        type(c.rest);
        EXPECT_EQ(tutor.ErrBrackets + tutor.ErrCopy + tutor.ErrSign + tutor.ErrCalc, 0) << c.task;
        said();
        type(std::string(c.result) + " ");
        EXPECT_EQ(said(), "[Resultats ][" + std::string(c.result) + "][Fin ]") << c.task;
        tutor.clearAll();
    }
}

// The positive grid's case 1.3 through the shared engine: under a teal cell
// that holds curly and square both are copied and a digit wants both; under a
// blue one the square bracket is refused once and never reaches the cell, and
// the curly alone lets the digit through.
TEST(PositiveCases, CurlyAndSquareUnderATealOrABlueCell) {
    struct Host : alg::test::QuietStepHost {
        std::vector<std::string> said;
        void sayFeedback(const std::string& key) override { said.push_back(key); }
    } host;
    StepValues v;
    for (Colour above : {Colour::Teal, Colour::Blue}) {
        Row a = makeRow('A');
        layOutRow(a, "{[5+(1+1)]}=");
        a.cell(1).number.colour = a.cell(1).op.colour = above;
        Cell typed;
        const CaseSituation st = caseSituation(a, 1, true, false);
        const Member m = positiveMember('B', 1);
        host.said.clear();
        for (char32_t key : {U'a', U's', U'5'}) {
            char32_t k = key;
            applyBracketCases(positiveCases(), m, st, typed, k, host, v);
            // The digit goes through: under teal after both brackets, under blue
            // after the curly one alone.
            EXPECT_EQ(k, key == U'5' ? U'5' : U'\0');
        }
        EXPECT_EQ(typed.open[Curly].text, "{");
        EXPECT_EQ(typed.open[Square].text, above == Colour::Teal ? "[" : "");
        EXPECT_EQ(host.said.size(), above == Colour::Teal ? 0u : 1u);
    }
}

// Both grids close the round bracket a positive result keeps ([(2)*3] gives
// [(6)]) before the square one: "]" typed first is refused by the round
// bracket's name at once, and the step then goes on with ")" and "]".
TEST_F(Fixture, TheKeptRoundBracketClosesBeforeTheSquareOneInBothGrids) {
    for (Grid g : {Grid::Positive, Grid::Signed}) {
        SCOPED_TRACE(g == Grid::Positive ? "positive grid" : "signed grid");
        start(g, "[(2)*3]+1=");
        type("sd6");
        EXPECT_EQ(said(), "");
        type("x");
        EXPECT_EQ(said(), "[Fermerronde ]");
        EXPECT_EQ(tutor.ErrBrackets, 1);
        EXPECT_EQ(rowToString(tutor.row('B')), "[(6");
        type("cxq1 ");
        EXPECT_EQ(said().find("Fermer"), std::string::npos);
        EXPECT_EQ(tutor.worksheet.line(2), "[(6)]+1=");
        tutor.clearAll();
    }
    // The pair alone in the task: the positive grid asks for both brackets
    // in front of the result, and "]" is refused at once, not at "=".
    start(Grid::Positive, "[(2)*3]=");
    type("6");
    EXPECT_EQ(said(), "[Ouvrecrocronde ]");
    type("sd6x");
    EXPECT_EQ(said(), "[Fermerronde ]");
    EXPECT_EQ(rowToString(tutor.row('B')), "[(6");
    type("cx ");
    EXPECT_EQ(said(), "[Resultats ][6][Fin ]");
    EXPECT_EQ(tutor.TotErrBrackets, 2);
}

TEST_F(Fixture, PositiveGridRefusesABracketOnceAndDropsIt) {
    start(Grid::Positive, "(2+3)*4+1=");
    type("d");
    EXPECT_EQ(said(), "[Nonsansron ]");
    EXPECT_EQ(tutor.ErrBrackets, 1);
    EXPECT_EQ(tutor.row('B').cell(1).open[Round].text, "");
    type("5e4q1 ");
    EXPECT_EQ(tutor.worksheet.line(2), "5*4+1=");
    EXPECT_EQ(rowToString(tutor.row('A')), "5*4+1=");
}

TEST_F(Fixture, FeedbackShowsOnBothTitlesAndRestsOnEach) {
    start(Grid::Positive, "2+3=");
    tutor.sayFeedback("No, copy above ");
    EXPECT_EQ(window.spoken.back(), "Noncopiesdessus ");
    // The message stands on both titles after it was spoken, to be read
    // without sound, until the pupil's next key.
    const std::string shown = lookupFeedback(kFeedbackTable, "No, copy above ").caption;
    EXPECT_EQ(tutor.display.positiveCaption, shown);
    EXPECT_EQ(tutor.display.signedCaption, shown);
    EXPECT_TRUE(tutor.display.captionsRed);
    type("5");
    EXPECT_EQ(tutor.display.positiveCaption, kPositiveResting);
    EXPECT_EQ(tutor.display.signedCaption, kSignedResting);
    EXPECT_FALSE(tutor.display.captionsRed);
    for (const char* key : {"No, Open curly ", " opensquare ", "No, without curly andround "}) {
        tutor.sayFeedback(key);
        EXPECT_NE(window.spoken.back(), key) << key;
    }
    tutor.sayFeedback("Resultats ");
    EXPECT_EQ(window.spoken.back(), "Resultats ");
}

}  // namespace
}  // namespace nb::alg::sgn
