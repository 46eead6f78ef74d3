// The power tutor's lesson flow: loading, the steps of a task worked through
// key by key, refusals, counters and totals, and row-A entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "algebra/powers/StepPlan.h"
#include "algebra/powers/PowerWindow.h"
#include "RowText.h"

namespace nb::alg::powers {
namespace {

using headless::PowerFixture;

TEST(PowerTutorFlow, WorkedTaskToTheEnd) {
    PowerFixture f;
    f.start("(-2)^3+4*5=\r\n2^2-1=");
    EXPECT_EQ(f.tutor.display.PtIndEspr, "11");
    EXPECT_EQ(f.window.focus, (std::pair<char, int>{'B', 1}));
    f.window.type("-8+4*5 ");
    EXPECT_EQ(f.tutor.worksheet.line(2), "-8+4*5=");
    EXPECT_EQ(test::colours(f.tutor.row('A')), "-8t+t4r*r5r=t");
    f.window.type("-8+20 ");
    f.window.type("12 ");
    // The next expression is laid out.
    EXPECT_EQ(f.tutor.ExprDone, 1);
    EXPECT_EQ(f.tutor.worksheet.line(1), "2^2-1=");
    f.window.type("4-1 ");
    f.window.type("3 ");
    EXPECT_EQ(f.tutor.ExprDone, 2);
    EXPECT_TRUE(f.tutor.taskEnded);
    EXPECT_EQ(f.window.spoken.back(), "Fin ");
    EXPECT_EQ(f.tutor.display.FNmErrTot, "0");
    // Once the task is over, "=" does nothing more.
    f.window.type("3 ");
    EXPECT_EQ(f.tutor.ExprDone, 2);
}

// A task line refused at loading leaves nothing in the task's worksheet:
// every heading there stands over its expression.
TEST(PowerTutorFlow, ARefusedTaskLineLeavesNoBareHeading) {
    PowerFixture f;
    f.start("2+3=\r\n4*a=\r\n2*3=");
    f.window.type("5 ");
    f.tutor.answer();  // "Reponds" takes the next line
    f.window.type("6 ");
    ASSERT_TRUE(f.tutor.taskEnded);
    const auto& lines = f.tutor.worksheet.lines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("pag.") != std::string::npos) {
            ASSERT_LT(i + 1, lines.size()) << f.tutor.worksheet.text();
            EXPECT_NE(lines[i + 1].find('='), std::string::npos) << f.tutor.worksheet.text();
        }
}

// The worksheet at the end of a task shows that task's expressions alone.
TEST(PowerTutorFlow, EachTaskHasItsOwnTranscript) {
    PowerFixture f;
    f.start("2+1=\r\n3+3=");
    f.window.type("3 6 ");
    ASSERT_TRUE(f.tutor.taskEnded);
    f.tutor.loadLesson();
    f.start("4+4=\r\n5+5=");
    f.window.type("8 10 ");
    ASSERT_TRUE(f.tutor.taskEnded);
    const std::string shown = f.tutor.worksheet.text();
    EXPECT_NE(shown.find("4+4="), std::string::npos);
    EXPECT_NE(shown.find("5+5="), std::string::npos);
    EXPECT_EQ(shown.find("2+1="), std::string::npos) << shown;
    EXPECT_EQ(shown.find("3+3="), std::string::npos) << shown;
}

// A task's report reads its own counts and times: errors of an earlier task
// are not carried into the next one loaded, and an expression typed into
// row A after a task's end is one more of that task.
TEST(PowerTutorFlow, EachTaskHasItsOwnCountsAndTimes) {
    PowerFixture f;
    f.window.clock = 100;
    f.start("2*3=");
    f.window.type("7");  // refused
    f.window.type("6 ");
    ASSERT_TRUE(f.tutor.taskEnded);
    EXPECT_EQ(f.tutor.TaskStartTime, 100);
    EXPECT_EQ(f.tutor.TaskEndTime, 100);
    EXPECT_EQ(f.tutor.taskCounts().calculation, 1);
    EXPECT_EQ(f.tutor.taskCounts().done, 1);

    f.window.clock = 200;
    f.tutor.loadLesson();
    f.start("2+2=");
    EXPECT_EQ(f.tutor.TaskStartTime, 200);
    EXPECT_EQ(f.tutor.TaskEndTime, 0);
    EXPECT_EQ(f.tutor.taskCounts().calculation, 0);
    EXPECT_EQ(f.tutor.taskCounts().done, 0);
    f.window.type("4 ");
    EXPECT_EQ(f.tutor.display.FNmErrTot, "0");

    // An expression typed after the task's end, "Efface tous" pressed
    // between, goes on after it, from its begin time.
    f.window.clock = 300;
    f.tutor.clearAll();
    f.window.focus = {'A', 1};
    f.window.type("3e3 ");
    EXPECT_EQ(f.tutor.TaskStartTime, 200);
    EXPECT_EQ(f.tutor.taskCounts().done, 1);
}

// "=" after a number typed into a later cell whose earlier cell lacks its
// operator (the pupil clicked past it) does not take the step.
TEST(PowerTutorFlow, EqualsWithAnOperatorMissingTakesNoStep) {
    PowerFixture f;
    f.start("5+2*3=");
    f.window.type("5");
    f.window.focus = {'B', 2};
    f.window.type("6 ");
    EXPECT_EQ(f.tutor.StepLine, 2);
    f.window.focus = {'B', 1};
    f.window.type("q");
    f.window.focus = {'B', 2};
    f.window.type(" ");
    EXPECT_EQ(f.tutor.worksheet.line(2), "5+6=");
}

TEST(PowerTutorFlow, BracketLevelsWorkedThrough) {
    struct Case {
        const char* task;
        const char* keys;
        std::vector<std::string> lines;  // worksheet lines 2.. as the steps are accepted
    } cases[] = {
        {"{2^3-[(-3)^2+4]}:5=", "{2^3-[9+4]}:5 {2^3-13}:5 {8-13}:5 {-5}:5 -1 ",
         {"{2^3-[9+4]}:5=", "{2^3-13}:5=", "{8-13}:5=", "{-5}:5=", "-1"}},
        {"2*(3+4)^2-[1+1]^2=", "2*(7)^2-[1+1]^2 2*49-[1+1]^2 2*49-[2]^2 2*49-4 98-4 94 ",
         {"2*(7)^2-[1+1]^2=", "2*49-[1+1]^2=", "2*49-[2]^2=", "2*49-4=", "98-4=", "94"}},
        {"3-(2*5)=", "3-10 -7 ", {"3-10=", "-7"}},
        {"1+(2-5)^3=", "1+(-3)^3 1+(-27) -26 ", {"1+(-3)^3=", "1+(-27)=", "-26"}},
        // A round bracket's result keeps its exponent in its own cell, the
        // square bracket's exponent stands after the run's last column.
        {"[(1+1)^2]^2=", "[(2)^2]^2 [4]^2 16 ", {"[(2)^2]^2=", "[4]^2=", "16"}},
        {"[2+(1+1)^2]^1=", "[2+(2)^2]^1 [2+4]^1 [6]^1 6 ", {"[2+(2)^2]^1=", "[2+4]^1=", "[6]^1=", "6"}},
        // A power on a number inside a bracket with its own exponent: the
        // brackets round that bracket stay while it is still to be worked.
        {"[(2^3)^1]=", "[(8)^1] 8 ", {"[(8)^1]=", "8"}},
        {"{(2^3)^1}+1=", "{(8)^1}+1 {8}+1 9 ", {"{(8)^1}+1=", "{8}+1=", "9"}},
        {"[(2^3)^2]-1=", "[(8)^2]-1 [64]-1 63 ", {"[(8)^2]-1=", "[64]-1=", "63"}},
        {"{[2^3]^1}=", "{[8]^1} 8 ", {"{[8]^1}=", "8"}},
        {"{(6^3)^1}=", "{(216)^1} 216 ", {"{(216)^1}=", "216"}},
        // Such a number pairs only once its powers are worked, never by its base.
        {"20:[(10^1)^1]=", "20:[(10)^1] 20:[10] 2 ", {"20:[(10)^1]=", "20:[10]=", "2"}},
        {"3*7*{(5^2)^1}=", "21*{(25)^1} 21*{25} 525 ", {"21*{(25)^1}=", "21*{25}=", "525"}},
        // A pair of bracketed numbers beside a group of their kind goes first.
        {"[4+1]+[2]*[3]=", "[4+1]+6 5+6 11 ", {"[4+1]+6=", "5+6=", "11"}},
        {"{4+1}+{2}*{3}=", "{4+1}+6 5+6 11 ", {"{4+1}+6=", "5+6=", "11"}},
    };
    for (const Case& c : cases) {
        PowerFixture f;
        f.start(c.task);
        f.window.type(c.keys);
        EXPECT_EQ(f.tutor.ExprDone, 1) << c.task;
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(f.tutor.worksheet.line(static_cast<int>(i) + 2), c.lines[i]) << c.task;
        EXPECT_EQ(f.tutor.ErrBrackets + f.tutor.ErrCopy + f.tutor.ErrSign + f.tutor.ErrCalc, 0) << c.task;
    }
}

TEST(PowerTutorFlow, RowBKeepsRowAColumns) {
    PowerFixture f;
    f.start("[1-4]*2+1=");
    // The run's result under its first column; its closer and the operator after its last one.
    f.window.type("[-3]*");
    const Row& b = f.tutor.row('B');
    EXPECT_EQ(b.cell(1).number.text, "-3");
    EXPECT_TRUE(b.cell(1).opens(Square));
    EXPECT_TRUE(b.cell(2).closes(Square));
    EXPECT_EQ(b.cell(2).op.text, "*");
    EXPECT_EQ(f.window.focus, (std::pair<char, int>{'B', 3}));
    // Backspace in the next empty cell takes the operator back, then the closer.
    f.window.type("\b");
    EXPECT_EQ(f.window.focus, (std::pair<char, int>{'B', 1}));
    EXPECT_TRUE(b.cell(2).op.empty());
    f.window.type("\b");
    EXPECT_FALSE(b.cell(2).closes(Square));
    f.window.type("]*2+1 ");
    EXPECT_EQ(f.tutor.worksheet.line(2), "[-3]*2+1=");
}

TEST(PowerTutorFlow, RefusalsAreSaidAndCountedOnce) {
    PowerFixture f;
    f.start("2*(3+4)^2=");
    // (3+4) is worked first; the bracket stays for its power.
    f.window.type("2*(");
    f.window.type("8");  // wrong sum: erased
    EXPECT_EQ(f.tutor.row('B').cell(2).number.text, "");
    EXPECT_EQ(f.tutor.ErrCalc, 1);
    f.window.type("7)^3");  // wrong exponent
    EXPECT_EQ(f.tutor.ErrCopy, 1);
    f.window.type("^2 ");
    EXPECT_EQ(f.tutor.worksheet.line(2), "2*(7)^2=");
    f.window.type("2*49 ");
    f.window.type("98 ");
    EXPECT_EQ(f.tutor.ExprDone, 1);
    // Each refusal was said once.
    EXPECT_EQ(std::count(f.window.spoken.begin(), f.window.spoken.end(), "Non "), 1);
    EXPECT_EQ(std::count(f.window.spoken.begin(), f.window.spoken.end(), "Noncopiesdessus "), 1);
    // The totals over the run, each expression once: a further "Efface tous" adds nothing.
    EXPECT_EQ(f.tutor.TotErrAll, 2);
    f.tutor.clearAll();
    f.tutor.clearAll();
    EXPECT_EQ(f.tutor.TotErrCalc, 1);
    EXPECT_EQ(f.tutor.TotErrCopy, 1);
}

TEST(PowerTutorFlow, BracketsAndOperatorsRefused) {
    PowerFixture f;
    f.start("[1+2]*3-4=");
    f.window.type("(");  // no round bracket here
    EXPECT_EQ(f.tutor.ErrBrackets, 1);
    f.window.type("3");  // the square bracket is dropped with the run
    f.window.type("-");  // the operator is "*"
    EXPECT_EQ(f.tutor.ErrSign, 1);
    f.window.type("*3-4 ");
    EXPECT_EQ(f.tutor.worksheet.line(2), "3*3-4=");
    // "=" in an empty cell does nothing.
    f.window.type(" ");
    EXPECT_EQ(f.tutor.StepLine, 3);
    EXPECT_EQ(f.tutor.ErrBrackets + f.tutor.ErrCopy + f.tutor.ErrCalc, 1);
}

TEST(PowerTutorFlow, LoadingRefusals) {
    for (const char* task : {"12345678+1=", "2^A+1=", "5:(2-2)=", "10^7=", "2^10="}) {
        PowerFixture f;
        f.start(std::string(task) + "\r\n1+1=");
        EXPECT_EQ(f.window.spoken.front(), "Non ") << task;
        // The refusal stays to be read without sound, until the next key or expression.
        EXPECT_NE(f.tutor.display.frameCaption, kRestingTitle) << task;
        EXPECT_TRUE(f.tutor.display.frameRed) << task;
        // The expression is skipped: the next "Reponds" takes the next one.
        EXPECT_EQ(f.tutor.worksheet.line(1), "") << task;
        f.tutor.answer();
        EXPECT_EQ(f.tutor.worksheet.line(1), "1+1=") << task;
        EXPECT_EQ(f.tutor.display.frameCaption, kRestingTitle) << task;
    }
    PowerFixture f;
    f.start("1+2+3+4+5+6+7+8+9+10+11+12+13=");
    EXPECT_EQ(f.window.spoken.front(), kKeyTooLong);
    EXPECT_EQ(f.tutor.display.PtIndEspr, "30");  // skipped, not offered again
}

// A task's later lines are judged when it starts; the key that ends an
// expression lays the next by that verdict. Each check refuses a line there as
// it does at the task's start, and a line the task editor changed since is
// judged as it now reads, never by the verdict of the line it replaced.
TEST(PowerTutorFlow, ALaterLineIsJudgedAsItReads) {
    struct Case {
        const char* started;  // the second line when the task starts
        const char* laid;     // the second line when the key lays it
        bool taken;
    };
    const Case cases[] = {
        {"4*a=", "4*a=", false},                  // not a number
        {"5:(2-2)=", "5:(2-2)=", false},          // division by 0
        {"(2+(3)*4)*2=", "(2+(3)*4)*2=", false},  // the steps cannot finish it
        {"[8:[2]:2]=", "[8:[2]:2]=", false},      // a step the guard refuses (the row laid back)
        {"(6*((6)+1))=", "(6*((6)+1))=", false},  // laid out with another value
        {"2*3=", "2*3=", true},
        {"2*3=", "(2+(3)*4)*2=", false},
        {"(2+(3)*4)*2=", "2*3=", true},
    };
    for (const Case& c : cases) {
        PowerFixture f;
        f.start(std::string("1+1=\r\n") + c.started + "\r\n3+3=");
        f.window.memo = std::string("1+1=\r\n") + c.laid + "\r\n3+3=";
        f.window.type("2 ");
        EXPECT_EQ(f.tutor.ExprDone, 1) << c.laid;
        if (c.taken) {
            EXPECT_EQ(f.tutor.worksheet.line(1), c.laid);
            continue;
        }
        EXPECT_EQ(f.window.spoken.back(), "Non ") << c.laid;
        EXPECT_EQ(f.tutor.worksheet.line(1), "") << c.laid;
        f.tutor.answer();
        EXPECT_EQ(f.tutor.worksheet.line(1), "3+3=") << c.laid;
    }
}

TEST(PowerTutorFlow, OneCellTask) {
    PowerFixture f;
    f.start("(3)^2=");
    for (int k = 2; k <= kWidth; ++k) EXPECT_FALSE(f.tutor.row('B').cell(k).visible) << k;
    f.window.type("9 ");
    EXPECT_EQ(f.tutor.ExprDone, 1);
}

TEST(PowerTutorFlow, LoneNumberIsTheResult) {
    for (const char* task : {"7=", "(7)=", "[(-7)]="}) {
        PowerFixture f;
        f.start(task);
        f.window.type(task[0] == '[' ? "-7 " : "7 ");
        EXPECT_EQ(f.tutor.ExprDone, 1) << task;
    }
}

// 0^0 has no value: a line that holds it, or meets it once earlier steps are
// worked, is said once and skipped at loading, in a lesson and in a test,
// and typed into row A it is refused at its "=". Its neighbours are worked.
TEST(PowerTutorFlow, ZeroToTheZeroIsRefusedAtLoading) {
    struct Case {
        const char* line;
        bool taken;
    } cases[] = {
        {"0^0=", false},          {"0^0+1=", false},     {"2+0^0=", false},        {"(3-3)^0+1=", false},
        {"[0]^0+1=", false},      {"0^0:1=", false},     {"(-0)^0+1=", false},     {"{2-[1+1]}^0*5=", false},
        {"2^0+1=", true},         {"0^2+1=", true},      {"(3-2)^0+1=", true},     {"{2-[1+1]}^1*5=", true},
    };
    for (const Case& c : cases)
        for (const bool test : {false, true}) {
            SCOPED_TRACE(std::string(c.line) + (test ? " in a test" : " in a lesson"));
            PowerFixture f;
            f.flags.TestRunning = test;
            f.start(std::string(c.line) + "\r\n1+1=");
            if (c.taken) {
                EXPECT_EQ(f.tutor.worksheet.line(1), c.line);
                EXPECT_TRUE(f.window.spoken.empty());
                continue;
            }
            // "Attenzione, definizione non coerente " is spoken "Non "
            EXPECT_EQ(f.window.spoken, std::vector<std::string>{"Non "});
            if (!test) {
                EXPECT_EQ(f.tutor.worksheet.line(1), "");
                f.tutor.answer();  // "Reponds" takes the next line
            }
            EXPECT_EQ(f.tutor.worksheet.line(1), "1+1=");
            f.window.type("2 ");
            EXPECT_EQ(f.tutor.ExprDone, 1);
            EXPECT_EQ(f.tutor.ErrCalc + f.tutor.ErrCopy + f.tutor.ErrBrackets, 0);
        }
    for (const char* keys : {"0^0q1 ", "2q0^0 ", "d3w3c^0q1 "}) {
        SCOPED_TRACE(keys);
        PowerFixture f;
        f.window.focus = {'A', 1};
        f.window.type(keys);
        EXPECT_EQ(f.window.spoken, std::vector<std::string>{"Non "}) << rowToString(f.tutor.row('A'));
        EXPECT_EQ(f.window.focus.first, 'A');
    }
}

TEST(PowerRowAEntry, TypedExpressionStartsTheLesson) {
    PowerFixture f;
    f.window.focus = {'A', 1};
    f.window.type("d-2c^3q4e5 ");
    EXPECT_EQ(f.tutor.worksheet.line(1), "(-2)^3+4*5=");
    EXPECT_EQ(f.window.focus, (std::pair<char, int>{'B', 1}));
    EXPECT_FALSE(f.tutor.row('A').cell(4).visible);
    EXPECT_EQ(test::colours(f.tutor.row('A')), "(-2f)^3f+t4t*t5t=t");
    EXPECT_FALSE(f.tutor.display.imageVisible);
    f.window.type("-8+4*5 ");
    EXPECT_EQ(f.tutor.worksheet.line(2), "-8+4*5=");
}

TEST(PowerRowAEntry, KeysOfACell) {
    PowerFixture f;
    f.window.focus = {'A', 1};
    f.window.type("2q");
    // A sign without an opener in front of cell 2 is refused aloud.
    f.window.type("-");
    EXPECT_EQ(f.window.spoken.back(), "Ouvreparenth ");
    // Outermost first: after "(" a "[" is dropped without a word.
    f.window.spoken.clear();
    f.window.type("d[");
    Cell& c = f.tutor.row('A').cell(2);
    EXPECT_TRUE(c.opens(Round));
    EXPECT_FALSE(c.opens(Square));
    EXPECT_EQ(c.open[Round].colour, Colour::Red);
    // four characters at most, a sign included; the fifth dropped
    f.window.type("-1234");
    EXPECT_EQ(c.number.text, "-123");
    EXPECT_EQ(c.fontSize, 5);
    f.window.type("c^2");  // the exponent goes to the bracket just closed
    EXPECT_EQ(c.exp[ExpRound].text, "2");
    EXPECT_EQ(c.open[Round].colour, Colour::Teal);
    f.window.type("\b");  // Backspace takes the bracket and its exponent
    EXPECT_FALSE(c.closes(Round));
    EXPECT_TRUE(c.exp[ExpRound].empty());
    // "=" with a bracket open is dropped.
    f.window.type(" ");
    EXPECT_TRUE(c.op.empty());
    EXPECT_TRUE(f.window.spoken.empty());
    f.window.type("c ");
    EXPECT_EQ(f.tutor.worksheet.line(1), "2+(-123)=");
}

TEST(PowerRowAEntry, UnworkableExpressionKeptForCorrection) {
    PowerFixture f;
    f.window.focus = {'A', 1};
    f.window.type("5r0 ");
    EXPECT_EQ(f.window.spoken.back(), "Non ");
    EXPECT_TRUE(f.tutor.row('A').cell(2).op.empty());
    EXPECT_EQ(f.window.focus, (std::pair<char, int>{'A', 2}));
    // 5:2 does not come out even: refused as the division by 0 was
    f.window.type("\b2 ");
    EXPECT_EQ(f.window.spoken.back(), "Non ");
    EXPECT_TRUE(f.tutor.row('A').cell(2).op.empty());
    f.window.type("\b5 ");
    EXPECT_EQ(f.tutor.worksheet.line(1), "5:5=");
}

TEST(PowerStepPlan, WhatTheStepAsksFor) {
    struct Case {
        const char* row;
        const char* step;  // the items' cells as an expression string
        bool final;
    } cases[] = {
        {"(-2)^3+4*5=", "-8+4*5=", false},
        {"-8+4*5=", "-8+20=", false},
        {"-8+20=", "12=", true},
        {"2*(-3)^3=", "2*(-27)=", false},
        {"2*(3-5)=", "2*(-2)=", false},
        {"(3+4)^2=", "(7)^2=", false},
        {"{2^3-[(-3)^2+4]}:5=", "{2^3-[9+4]}:5=", false},  // the group power first
        {"(2*3*4)=", "(6*4)=", false},
        {"(2)*(3)=", "6=", true},
        {"7=", "7=", true},
        {"[(-7)]=", "-7=", true},
        {"(2-5)*3=", "(-3)*3=", false},          // a negative sum keeps its bracket
        {"[(-2)^3]+1=", "[(-8)]+1=", false},     // and a negative power its round one
        {"{[(1-4)]}*2=", "{[-3]}*2=", false},     // "{" and "[" in front: the sign follows "["
        {"[(1+2)]*2=", "[3]*2=", false},         // only the innermost bracket goes
        {"{[(2^3)]}=", "8=", true},               // a power takes the brackets round it alone
        {"[(2^3)^1]=", "[(8)^1]=", false},         // up to one with an exponent of its own
        {"{[(2^3)]^2}=", "{[8]^2}=", false},
    };
    for (const Case& c : cases) {
        Row a = test::rowOf(c.row);
        markNextOperation(a);
        auto plan = planStep(a);
        ASSERT_TRUE(plan) << c.row;
        Row b;
        for (const StepItem& it : *plan) b.cell(it.column) = it.want;
        EXPECT_EQ(rowToString(b), c.step) << c.row;
        EXPECT_EQ(isFinal(*plan), c.final) << c.row;
    }
}

}  // namespace
}  // namespace nb::alg::powers
