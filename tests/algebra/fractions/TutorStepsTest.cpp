// The step cells in the fraction tutor: a task of a division and a sum worked
// to its end through the tutor's key path, the result box included.
#include <gtest/gtest.h>

#include "algebra/fractions/FractionWindow.h"
#include "algebra/fractions/steps/TutorSteps.h"
#include "algebra/powers/Rows.h"

namespace nb::alg::fractions::testing {
namespace {

using headless::FractionFixture;
using headless::FractionWindow;

// The tutor with its step cells, the task started.
struct StepTutor : FractionFixture {
    explicit StepTutor(const char* task) {
        tutor.setStepCells(makeStepCells(tutor));
        start(task);
    }
};

TEST(TutorSteps, TaskWorkedToItsEnd) {
    FractionFixture f;
    f.tutor.setStepCells(makeStepCells(f.tutor));
    f.start("1/2:3/4=\r\n1/2+1/3=");
    // One wrong key at each sub-step of the division...
    f.window.type("1 2132re344 3 2132 4332 ");
    EXPECT_EQ(f.tutor.ExprDone, 1);
    // ... and of the sum.
    f.window.type("5 5643wq3245 ");
    EXPECT_EQ(f.tutor.ExprDone, 2);
    EXPECT_TRUE(f.tutor.taskEnded);
    EXPECT_EQ(f.window.spoken.back(), "Fine ");
    EXPECT_NE(f.tutor.worksheet.text().find("1/2:3/4=\r\n2/3"), std::string::npos);
    EXPECT_NE(f.tutor.worksheet.text().find("1/2+1/3=\r\n5/6"), std::string::npos);
}

// "=" after a number typed into a later cell whose earlier cell lacks its
// operator (the pupil clicked past it) does not take the step.
TEST(TutorSteps, EqualsWithAnOperatorMissingTakesNoStep) {
    FractionFixture f;
    f.tutor.setStepCells(makeStepCells(f.tutor));
    f.start("1/2+2*3=");
    f.window.type("1 2");
    f.window.focusCell('B', 2);
    f.window.type("6 ");
    EXPECT_EQ(f.tutor.StepLine, 2);
    EXPECT_EQ(f.tutor.worksheet.line(1), "1/2+2*3=");
    EXPECT_EQ(f.tutor.worksheet.line(2), "");
}

// One step worked without an error through the tutor's key path:
// - a product of fractions inside a curly group that goes on: the group's
//   opener first, the product, the rest of the group, its closer;
// - a sum of fractions in its own round group after a copied factor: the
//   bracket goes with the sum, which is typed over one bar and summed in the
//   result box.
TEST(TutorSteps, StepsInsideGroups) {
    struct Case {
        const char* task;
        const char* keys;
        const char* step;  // worksheet line 2
    } cases[] = {
        {"{1/2*3/4+1}=", "a 83q1z ", "{3/8+1}="},
        {"2*(1/2+1/3)=", "2e 63q25 ", "2*5/6="},
        // a sum with a whole number in a group, then a factor: the whole
        // number's expanded numerator goes with the run into the result box
        {"(1/5+4)*4/4=", " 51q2021e44 ", "21/5*4/4="},
        // a division whose dividend is a negative number in its own bracket,
        // after a copied term: "(-" then its digits (the term before it
        // accepted is no accepted number here), the result bracketed
        {"1/3+(-2):5=", "13qd-21e155-2c ", "1/3+(-2/5)="},
        {"9+(-32/99):1=", "9qd-3299e1199-32c ", "9+(-32/99)="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.task);
        StepTutor f(c.task);
        f.window.type(c.keys);
        EXPECT_EQ(f.tutor.worksheet.line(2), c.step);
        EXPECT_EQ(f.tutor.StepLine, 3);
        EXPECT_EQ(f.tutor.ErrBrackets + f.tutor.ErrCopy + f.tutor.ErrSign + f.tutor.ErrCalc, 0);
    }
}

// The last operation of an expression in a square or curly group, whose
// result is negative: the result stands without brackets (an opener is
// refused there), so the blank opens its layout, as in a round group.
TEST(TutorSteps, NegativeFinalResultInAGroupStartsWithTheBlank) {
    const struct {
        const char* task;
        const char* keys;
    } cases[] = {
        {"{5/6-1}=", " 65w6-1 "},
        {"[5/6-1]=", " 65w6-1 "},
        {"{1/2*(-1/3)}=", " 6-1 "},
        {"[1/2*(-1/3)]=", " 6-1 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task);
        StepTutor f(c.task);
        f.window.type(c.keys);
        EXPECT_EQ(f.tutor.ExprDone, 1);
        EXPECT_EQ(f.tutor.ErrBrackets + f.tutor.ErrCopy + f.tutor.ErrSign + f.tutor.ErrCalc, 0);
    }
}

// An exponent digit where no exponent is due, after a copy closed by its
// brackets, is refused without reaching the number; a wrong digit the check
// erases takes back that digit only, never the brackets after it.
TEST(TutorSteps, KeysRefusedAfterAClosedCopyLeaveItWhole) {
    StepTutor f("{(11/9-5/7):(-12/3)}=");
    f.window.type("a6377w4532rd-123c");
    const std::string before = rowBToString(f.tutor.board.b);
    ASSERT_EQ(before, "{32/63:(-12/3)");
    f.window.type("^1");
    EXPECT_EQ(rowBToString(f.tutor.board.b), before);
    EXPECT_EQ(f.tutor.ErrCopy, 1);
    f.window.type("z ");
    EXPECT_EQ(f.tutor.worksheet.line(2), "{32/63:(-12/3)}=");
}

// A "+" in front of a positive result is not written, also where the run's
// first number carries a sign: a row never holds "++1".
TEST(TutorSteps, PlusInFrontOfAPositiveResultIsNotWritten) {
    StepTutor f("(-2/4)+[-2+3]-3/2=");
    f.window.type("d-24cq+");
    EXPECT_EQ(f.tutor.board.b.cell(2).number.text, "");
    f.window.type("1w32 ");
    EXPECT_EQ(f.tutor.worksheet.line(2), "(-2/4)+1-3/2=");
}

// A fraction factor's own round bracket is no group round the pair: "(" typed
// first is not written (the product's layout opens with "[" alone), so the
// step can still be taken.
TEST(TutorSteps, OwnBracketOfAFractionFactorIsNotTypedFirst) {
    StepTutor f("[(-9/1)*0-4]+5/8=");
    f.window.type("d");
    EXPECT_EQ(rowBToString(f.tutor.board.b), "");
    f.window.type("s10w4xq58 ");
    EXPECT_EQ(f.tutor.worksheet.line(2), "[0-4]+5/8=");
}

// The step after an accepted result starts with no result accepted: an
// operator typed after the first digit of a copy (4 of 45/7 laid out for its
// division) is not written, and the copy goes on.
TEST(TutorSteps, OperatorAfterAnUnfinishedCopyInTheNextStep) {
    StepTutor f("9:7/5:4=");
    f.window.type("d91e57745r4 ");  // 9 * 5/7 as one fraction, then ":4" copied
    ASSERT_EQ(f.tutor.worksheet.line(2), "45/7:4=");
    f.window.type(" 4r");
    EXPECT_EQ(f.tutor.board.b.cell(1).op.text, "");
    EXPECT_EQ(f.tutor.board.b.cell(1).number.text, "4");
    f.window.type("5");
    EXPECT_EQ(f.tutor.board.b.cell(1).number.text, "45");
}

// A run of whole numbers a step left is summed from its first operand to its
// end: a lone number in its own round bracket, (-1), closes no group, and a
// first operand 0 is an operand like any other. The first digit of a wrong
// sum (the first two terms alone; 7+7, the 0 passed over) is refused.
TEST(TutorSteps, RunSummedFromItsFirstOperandToItsEnd) {
    struct Case {
        const char* task;
        const char* keys;  // to the run's row, without an error
        const char* run;   // worksheet line 2
        const char* partial;
        const char* result;
    } cases[] = {
        {"(12/6-9/3)+1+5=", "d612w18-61w1cq1q5 ", "(-1)+1+5=", "0", "5"},
        {"(1/2-1/2)+7=", " 21w1010q7 ", "0+7=", "1", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.task);
        StepTutor f(c.task);
        f.window.type(c.keys);
        ASSERT_EQ(f.tutor.worksheet.line(2), c.run);
        f.window.type(c.partial);
        EXPECT_EQ(f.tutor.ErrCalc, 1);
        f.window.type(std::string(c.result) + " ");
        EXPECT_EQ(f.tutor.ExprDone, 1);
        EXPECT_EQ(f.tutor.worksheet.lines().back(), c.result);
    }
}

// A digit refused after a fraction's copy is complete (3/11 copied, then 2)
// leaves the focus in its numerator box: "=" there takes the step.
TEST(TutorSteps, KeyRefusedAfterACopiedFractionKeepsItsNumerator) {
    StepTutor f("9:8:1+3/11=");
    f.window.type(" 91e1889r1q311");  // 9 * 1/8 as 9/8, then ":1+3/11" copied
    f.window.type("2");
    EXPECT_EQ(f.tutor.ErrCopy, 1);
    EXPECT_FALSE(f.tutor.board.focus.den);
    f.window.type(" ");
    EXPECT_EQ(f.tutor.worksheet.line(2), "9/8:1+3/11=");
}

// Row A's whole numbers (no denominator shown) whose hidden denominator box
// holds text, as "k:text".
std::string hiddenDenominators(const Row& a) {
    std::string s;
    for (int k = 1; k <= kWidth; ++k)
        if (!a.cell(k).denVisible && !a.cell(k).den.text.empty()) s += std::to_string(k) + ":" + a.cell(k).den.text + " ";
    return s;
}

// Products and divisions with a whole number worked to the final result
// without an error. A whole number's denominator is 1 by value: the dividend
// is copied over 1 and a whole divisor d is inverted to 1/d, but row A never
// holds a denominator it does not show. "d" opens a round bracket (a
// negative result), "c" closes it, "e" turns ":" into "*".
TEST(TutorSteps, WholeNumbersInProductsAndDivisions) {
    struct Case {
        const char* task;
        const char* keys;
        const char* last;  // the final line of the worksheet
    } cases[] = {
        {"2*1/3=", " 32 ", "2/3"},
        {"1/3*2=", " 32 ", "2/3"},
        {"-2*1/3=", "d3-2c ", "-2/3"},
        // dividend 2 over 1, "*", 1/3 inverted to 3 over 1; 6 over 1 in the result boxes
        {"2:1/3=", " 21e3116 ", "6"},
        // 2 inverted to 1 over 2
        {"1/3:2=", " 13e1261 ", "1/6"},
        // a quotient of whole numbers that does not come out even, among
        // fractions: 7 over 1 times 1 over 2, then the sum over 6
        {"1/3+7:2=", "13q 71e1227  62q2123 ", "23/6"},
        {"-2:1/3=", "d-21e311-6c ", "-6"},
        {"1/3:(-2)=", "d13e-126-1c ", "-1/6"},
        // 2/3 * 1/4 goes up to row A to be simplified: 2 and 4 share 2
        {"2/3:4=", " 23e14 21 61 ", "1/6"},
        // 4 * 3/2: 4 and 2 share 2
        {"4:2/3=", " 41e32 12 16 ", "6"},
        // a whole-number pair among fractions is typed as one number
        {"2*3+1/2=", "6q12  2121q1 13 ", "13/2"},
        {"1/2*(3*4)=", "12e12  16 16 ", "6"},
        // the sum first, then 2 * 5/6 simplified crosswise: 1 * 5/3
        {"2*(1/2+1/3)=", "2e 63q25  31 35 ", "5/3"},
    };
    for (const Case& c : cases) {
        StepTutor f(c.task);
        std::string typed;
        for (const char* k = c.keys; *k; ++k) {
            f.window.type(std::string(1, *k));
            typed += *k;
            ASSERT_EQ(hiddenDenominators(f.tutor.board.a), "") << c.task << " after \"" << typed << "\"";
        }
        EXPECT_EQ(f.tutor.ExprDone, 1) << c.task;
        const auto& lines = f.tutor.worksheet.lines();
        ASSERT_FALSE(lines.empty()) << c.task;
        EXPECT_EQ(lines.back(), c.last) << c.task;
        EXPECT_EQ(f.tutor.ErrBrackets + f.tutor.ErrCopy + f.tutor.ErrSign + f.tutor.ErrCalc, 0) << c.task;
    }
}

// The copy checks of a division read a whole number's denominator as 1: the
// dividend 2 is copied over 1 (an empty or other denominator is a copy error),
// and the divisor 2 inverted is 1 over 2 (2 over 1 is refused).
TEST(TutorSteps, WholeNumberDivisionCopiesReadTheTrueDenominator) {
    FractionFixture f;
    f.tutor.setStepCells(makeStepCells(f.tutor));
    f.start("2:1/3=\r\n1/3:2=");
    f.window.type(" 2e2");  // "*" before the denominator; then 2 under the 2
    EXPECT_EQ(f.tutor.ErrCopy, 2);
    f.window.type("1e3116 ");
    EXPECT_EQ(f.tutor.ExprDone, 1);
    f.window.type(" 13e21");  // 2 is not its own inverse: 1 first, then 2
    EXPECT_EQ(f.tutor.ErrCopy, 1);
    f.window.type("12");
    EXPECT_EQ(f.tutor.ErrCopy, 2);
    f.window.type("61 ");
    EXPECT_EQ(f.tutor.ExprDone, 2);
    EXPECT_EQ(f.tutor.ErrSign + f.tutor.ErrCalc + f.tutor.ErrBrackets, 0);
    EXPECT_NE(f.tutor.worksheet.text().find("2:1/3=\r\n6"), std::string::npos);
    EXPECT_NE(f.tutor.worksheet.text().find("1/3:2=\r\n1/6"), std::string::npos);
}

// The result cell of an irreducible product, once accepted, keeps its value:
// Backspace and digits typed into either of its boxes leave it as it stands,
// unsaid and uncounted, and the operator after it goes on. (Clicking back into
// the denominator, Backspace and the 6 again once left every key refused.)
TEST(TutorSteps, AcceptedIrreducibleResultKeepsItsValue) {
    struct Case {
        bool den;          // the box the pupil goes back into
        const char* keys;  // typed there
    } cases[] = {{true, "\b6"}, {false, "\b1"}, {true, "\b\b5"}, {false, "7"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.den ? "denominator " : "numerator ") + (c.keys[0] == '\b' ? "BS" : c.keys));
        FractionFixture f;
        f.tutor.setStepCells(makeStepCells(f.tutor));
        f.start("1/2*1/3-1/4=");
        f.window.type(" 61");  // the product over one bar, its denominator first
        const Focus num{Focus::RowCell, 'B', 1, false};
        const Focus den{Focus::RowCell, 'B', 1, true};
        ASSERT_EQ(f.window.textOf(num), "1");
        ASSERT_EQ(f.window.textOf(den), "6");
        const std::size_t said = f.window.spoken.size();
        f.window.focus = c.den ? den : num;
        f.window.type(c.keys);
        EXPECT_EQ(f.window.textOf(num), "1");
        EXPECT_EQ(f.window.textOf(den), "6");
        EXPECT_EQ(f.window.spoken.size(), said);
        f.window.focus = num;
        f.window.type("w");
        EXPECT_EQ(f.tutor.worksheet.line(2), "1/6-");
        EXPECT_EQ(f.tutor.ErrCalc + f.tutor.ErrCopy + f.tutor.ErrSign + f.tutor.ErrBrackets, 0);
    }
}

// A round group closed after the power of the last term is scanned at once:
// the first "=" takes the step, in the last cell as in any other.
TEST(TutorSteps, EqualsRightAfterAClosedGroupTakesTheStep) {
    for (int ones : {1, 9, 10}) {  // the power in cell 3, 11 or 12
        std::string task = "1/2", keys = "12q", step = "1/2";
        for (int i = 0; i < ones; ++i) {
            task += "+1";
            keys += "1q";
            step += "+1";
        }
        task += "+(-2)^3=";
        step += "+(-8)=";
        SCOPED_TRACE(task);
        FractionFixture f;
        f.tutor.setStepCells(makeStepCells(f.tutor));
        f.start(task);
        f.window.type(keys + "dw8c ");
        EXPECT_EQ(f.tutor.worksheet.line(2), step);
        EXPECT_EQ(f.tutor.StepLine, 3);
    }
}

// "=" that the copy check takes and the step guard then refuses (here in
// cell 1 after the first digit of 10, the row reading 1/12+...) leaves the
// work under way as it stood: the reduced result later still takes its "-".
TEST(TutorSteps, EqualsRefusedByTheGuardKeepsTheResultSign) {
    for (const char* keys : {"1012q112qd1211w84-73c  121 0q1q-73w626-31 ", "1012q112qd1211w84-73c  1210q1q-73w626-31 "}) {
        SCOPED_TRACE(keys);
        StepTutor f("10/12+1/12+(11/12-7)=");
        f.window.type(keys);
        EXPECT_EQ(f.tutor.ExprDone, 1);
        EXPECT_EQ(f.tutor.ErrSign, 0);
        EXPECT_EQ(f.tutor.worksheet.line(3), "-31/6");
    }
}

// Backspace from a power's cell back over the operator into the power
// before it: the keys there are judged by that power's own value, not by the
// sign of the one after it ((-1)^1 would ask a round bracket of 1, and no
// key would finish the step).
TEST(TutorSteps, BackspaceIntoTheCellOfAnEarlierPower) {
    // (Backspace over a numerator leaves its denominator: -1 is the rest.)
    for (const auto& [keys, rest] : {std::pair{"1w11wa\b\b", "a-12}="}, std::pair{"1w11wa-12\b\b\b\b", "a-1}="}}) {
        SCOPED_TRACE(keys);
        StepTutor f("1-{[(3^0/2)]}-{-1^1/2}=");
        f.window.type(keys);
        const long errors = f.tutor.ErrBrackets + f.tutor.ErrCopy + f.tutor.ErrSign + f.tutor.ErrCalc;
        const std::size_t said = f.window.spoken.size();
        f.window.type("w");
        EXPECT_EQ(f.tutor.board.b.cell(2).op.text, "-");
        EXPECT_EQ(f.window.spoken.size(), said);
        f.window.type(rest);
        EXPECT_EQ(f.tutor.worksheet.line(2), "1-1-{-1/2}=");
        EXPECT_EQ(f.tutor.ErrBrackets + f.tutor.ErrCopy + f.tutor.ErrSign + f.tutor.ErrCalc, errors);
    }
}

// A value typed in cell 1 ends the expression only where the step row A's
// marking coloured gives it: with a first power and a last run marked, the
// product between them is still to work, so 0 (the line's value) is no final
// result there. It is refused as a copy error, and the step goes on.
TEST(TutorSteps, NoFinalResultPastTheOperationsTheMarkingLeaves) {
    StepTutor f("{0}^2*{11}*[1/6-1]=");
    f.window.type(" 0 ");
    EXPECT_EQ(f.tutor.ExprDone, 0);
    EXPECT_EQ(f.tutor.ErrCopy, 1);
    EXPECT_EQ(f.tutor.worksheet.line(2), "");
    f.window.type("\b0*{11}*[61-6-5]=");
    EXPECT_EQ(f.tutor.worksheet.line(2), "0*{11}*[-5/6]=");
    EXPECT_EQ(f.tutor.ErrCopy, 1);
}

// Keys a pupil meets within minutes leave the step to finish: a wrong digit
// refused at the start of a run with a group power, then Backspace back over
// the operator (its erase left the run's group exponent owed, and no
// operator was taken anywhere again); a product in a square group with a
// power, whose "[" must be typed (the lone "{" laid the result out without
// it); a fraction the task wrote unreduced, raised to 1, given in lowest
// terms as its copy is.
TEST(TutorSteps, KeysAfterRefusalsAndPowersStillFinishTheStep) {
    struct Case {
        const char* task;
        const char* keys;
        int line;  // the worksheet line then written
        const char* written;
    } cases[] = {
        {"(1-1/3)*(4+1)^2=", " 33w12ed3\b\bed5c^2 ", 2, "2/3*(5)^2="},
        {"(1-1/3)*(4+1)^2=", " 33w12ed5c^2 ", 2, "2/3*(5)^2="},
        {"{[(-7/6)*(11)]^0-12}-[11]=", "as6-77x^0w12zws11x ", 2, "{[-77/6]^0-12}-[11]="},
        {"6^1/9=", "69 ", 2, "2/3"},
        {"(6^1/9)=", "69 ", 2, "2/3"},
        {"6/9=", "69 ", 2, "2/3"},
        // A power in cell 1 under a "[" that stays: its value waits for the "["
        // (taken first, the row could never be finished).
        {"[6^2/4:(0/6+1/4)+0/11]=", "3s36166rd06qd14cq011x ", 2, "[36/16:(0/6+1/4)+0/11]="},
        // A second division in the step: its product goes into the result
        // boxes the first one's accepted product had turned yellow.
        {"8:11-(-7/10):8=", " 81e111118w d-710e1880-7c ", 2, "8/11-(-7/80)="},
        // A negative sum of fractions after an operator: in its round bracket.
        {"{2^1/5+1/5-4/3}=", "a25q d153-20-17cz ", 2, "{2/5+(-17/15)}="},
        {"{2^1/5+1/5-4/3}=", "a25q  153d153-20-17cz ", 2, "{2/5+(-17/15)}="},
        // A negative product laid out after "(": Backspace in its empty
        // numerator leaves the "(" (taken, nothing typed it again, and the
        // bare "-44/5" was taken as 1--44/5), and its sign is the result's.
        {"1-(-4/5)*11=", "1wd5\b-44c ", 2, "1-(-44/5)="},
        {"{(2/12*1/8)+9/12}=", "a41a48\b1q912z ", 2, "{1/48+9/12}="},
        // ... nor the operator before a reduced result (typed again, the
        // operator after the result was refused: no key went on).
        {"12/5+15*1+(-1)+2:9/6-2/2=", "125q15qd-1cq 21e699123\b4w22 ", 2, "12/5+15+(-1)+4/3-2/2="},
        // A fraction after a power in a curly group: a copy; a whole number
        // there, signed or not, too (it took every digit typed after it).
        {"{2^2/3+1/5}=", "a49q15z ", 2, "{4/9+1/5}="},
        {"{6^1/3+4}=", "a63q41z ", 2, "{6/3+4}="},
        {"{3^0/4+(-1)}^1=", "a11qd-13cz^1 ", 2, "{1+(-1)}^1="},
        // "(" refused after a pair's result closed in its group: the result
        // and its closer stay as they were (the result went, the closer
        // stayed, and no digit was taken in front of it again).
        {"[(-5):(-5)]+1/2=", "s1xdq12 ", 2, "[1]+1/2="},
        {"{(-4):(-4)}^1+1/2=", "a1zd^1q12 ", 2, "{1}^1+1/2="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.task) + " keys " + c.keys);
        StepTutor f(c.task);
        f.window.type(c.keys);
        EXPECT_EQ(f.tutor.worksheet.line(c.line), c.written);
    }
}

// An operator after the row's last number is refused as one sign error,
// the row as it was, in the last of the twelve cells as in any other (there
// "*" and ":" were swallowed without a word).
TEST(TutorSteps, OperatorAfterTheRowsLastNumberIsOneSignError) {
    const struct {
        const char* task;
        const char* keys;
    } cases[] = {
        {"(4/4)^2*(-3)=", "1616ed-3c"},
        {"(4/4)^2+1+1+1+1+1+1+1+1+1+1+(-3)=", "1616q1q1q1q1q1q1q1q1q1q1qd-3c"},
    };
    for (const auto& c : cases)
        for (const char* op : {"e", "r", "q", "w", "*", ":", "+", "-"}) {
            SCOPED_TRACE(std::string(c.task) + " keys " + c.keys + " then " + op);
            StepTutor f(c.task);
            f.window.type(c.keys);
            const std::string row = rowBToString(f.tutor.row('B'));
            const int sign = f.tutor.ErrSign, all = f.tutor.ErrBrackets + f.tutor.ErrCopy + f.tutor.ErrCalc;
            f.window.type(op);
            EXPECT_EQ(f.tutor.ErrSign, sign + 1);
            EXPECT_EQ(f.tutor.ErrBrackets + f.tutor.ErrCopy + f.tutor.ErrCalc, all);
            EXPECT_EQ(f.window.spoken.back(), "Non ");
            EXPECT_EQ(rowBToString(f.tutor.row('B')), row);
        }
}

// A copy the operator already followed, clicked back into: a digit that
// makes it another number is refused as a copy error and erased, whichever
// cell the source column has reached (it was taken: 3 became 30).
TEST(TutorSteps, ACopyClickedBackIntoRefusesAWrongDigit) {
    struct Case {
        const char* task;
        const char* before;  // typed before the click back into cell 1
        const char* digit;
        const char* copy;
    } cases[] = {
        {"3/3+(-9):(-4)=", "33q", "0", "3"},  // the pair still to type
        {"5/7*(1/2+1/3)=", "57ed ", "3", "5"},  // the sum laid out over its bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.task) + " " + c.before);
        StepTutor f(c.task);
        f.window.type(c.before);
        const int copyErrors = f.tutor.ErrCopy;
        f.window.focus = Focus{Focus::RowCell, 'B', 1, false};
        f.window.type(c.digit);
        EXPECT_EQ(f.tutor.board.b.cell(1).number.text, c.copy);
        EXPECT_EQ(f.tutor.ErrCopy, copyErrors + 1);
    }
}

// A product kept in cell 2, the copy before it erased and typed again: the
// operator after the product is taken (none was: no key finished the step).
TEST(TutorSteps, OperatorAfterAKeptResultOnceTheCellsBeforeItAreTypedAgain) {
    StepTutor f("9/9-(-2/5):(-9/7)+3=");
    f.window.type("99w -25e-794514q\b");  // 14/45 kept in cell 2, its "+" taken back
    f.window.focus = Focus{Focus::RowCell, 'B', 1, true};
    f.window.type("\b");
    f.window.focus = Focus{Focus::RowCell, 'B', 1, false};
    f.window.type("\b\b99wq3 ");
    EXPECT_EQ(f.tutor.worksheet.line(2), "9/9-14/45+3=");
}

// Backspace in the empty cell of a product that simplifies crosswise takes
// back the operator before it, as in any cell (it opened the simplification,
// and row A's 11/11 became 11/1 under keys meant for another box).
TEST(TutorSteps, BackspaceBeforeACrossSimplificationGoesBack) {
    StepTutor f("6/4+0/6*11/11-6=");
    f.window.type("64q\b");
    EXPECT_EQ(f.tutor.board.b.cell(1).op.text, "");
    EXPECT_EQ(f.tutor.board.b.cell(2).denBg, Background::Window);
    f.window.type("1");
    EXPECT_EQ(nb::alg::powers::rowToString(f.tutor.row('A'), {}), "6/4+0/6*11/11-6=");
}

// A step of a bracket keyed in a roundabout way: the keys, the errors each
// kind counts on the way, and the step row the worksheet then holds.
struct RoundaboutStep {
    const char* task;
    const char* keys;
    int brackets, copy, calc;
    const char* written;  // worksheet line 2
};
void workRoundabout(const RoundaboutStep& c) {
    SCOPED_TRACE(std::string(c.task) + " keys " + c.keys);
    StepTutor f(c.task);
    f.window.type(c.keys);
    EXPECT_EQ(f.tutor.ErrBrackets, c.brackets);
    EXPECT_EQ(f.tutor.ErrCopy, c.copy);
    EXPECT_EQ(f.tutor.ErrSign, 0);
    EXPECT_EQ(f.tutor.ErrCalc, c.calc);
    EXPECT_EQ(f.tutor.worksheet.line(2), c.written);
}

// Backspace over the ")" that closed a pair's result in its round group
// owes that group's exponent no more: an operator then is reminded of the
// ")" (a bracket error, not a copy), and the result erased is typed again
// and carries the exponent once more (the old wait refused every sign and
// digit, and no key took the step).
TEST(TutorSteps, BackspaceOverAPairsCloserOwesItsExponentNoMore) {
    const RoundaboutStep cases[] = {
        {"(-9*12)^0:6/4=", "d-108c\brc^0r64 ", 1, 0, 0, "(-108)^0:6/4="},
        {"(-9*12)^0:6/4=", "d-108c\b\b\b\b\b\bd-108c^0r64 ", 0, 0, 0, "(-108)^0:6/4="},
        {"(-6:6)^2:(-3/9)=", "d-1c\b\b\b\bd-1c^2rd-39c ", 0, 0, 0, "(-1)^2:(-3/9)="},
        {"1/2*(-6:3)^2*3=", "12ed-2c\bec^2e3 ", 1, 0, 0, "1/2*(-2)^2*3="},
    };
    for (const RoundaboutStep& c : cases) workRoundabout(c);
}

// A run's result closing its round group, gone back to with Backspace over
// a later run typed after it and over its own ")" and exponent: the ")" and
// the exponent are copied again and the step goes on, whatever run came
// after it (the later run's exponent, or its having none, stood in for the
// first one's: the exponent was refused, and no key finished the step).
TEST(TutorSteps, RunsRoundExponentCopiedAgainAfterALaterRun) {
    const RoundaboutStep cases[] = {
        {"(2+3)^2+(4+5)+1/2=", "d5c^2q9\b\b\bc^2q9q12 ", 0, 0, 0, "(5)^2+9+1/2="},
        {"(2+3+4)^2+(4+5)+1/2=", "d9c^2q9\b\b\bc^2q9q12 ", 0, 0, 0, "(9)^2+9+1/2="},
        {"1/2*(2+3)^2+(4+5)=", "12ed5c^2q9\b\b\bc^2q9 ", 0, 0, 0, "1/2*(5)^2+9="},
        {"(2+5-11-4/5)^1+[(-12-12):13824/64]=", "d510q25w55w4-24c^1qsd-24c\b\b\b\b\b\b\b\bc^1qsd-24cr1382464x ", 0,
         0, 0, "(-24/5)^1+[(-24):13824/64]="},
    };
    for (const RoundaboutStep& c : cases) workRoundabout(c);
}

// A pair's or a run's result that closes its round group carries the
// group's exponent right after the ")": a square or curly closer before it
// is one copy error and stays unwritten, in cell 1 as further on (written,
// it left the exponent nowhere, and in cell 2 the right digit was then
// refused as a copy error).
TEST(TutorSteps, ResultsRoundExponentComesBeforeAWiderCloser) {
    const RoundaboutStep cases[] = {
        {"[(-6:6)^2]*1/2=", "sd-1cx^2xe12 ", 0, 1, 0, "[(-1)^2]*1/2="},
        {"{(-6:3)^2}*1/2=", "ad-2cz^2ze12 ", 0, 1, 0, "{(-2)^2}*1/2="},
        {"1/2*[(-6:3)^2]=", "12esd-2cx^2x ", 0, 1, 0, "1/2*[(-2)^2]="},
        {"[(-6+4)^2]*1/2=", "sd-2cx^2xe12 ", 0, 1, 0, "[(-2)^2]*1/2="},
        {"{(-6+4)^2}*1/2=", "ad-2cz^2ze12 ", 0, 1, 0, "{(-2)^2}*1/2="},
        {"{[(-6+4)^2]^3}*1/2=", "asd-2cx^2x^3ze12 ", 0, 1, 0, "{[(-2)^2]^3}*1/2="},
        {"1/2*[(-6+4)^2]=", "12esd-2cx^2x ", 0, 1, 0, "1/2*[(-2)^2]="},
    };
    for (const RoundaboutStep& c : cases) workRoundabout(c);
}

// A power whose round group goes on past it, inside a square or curly group
// (or both), keeps that group's "(" in front of its value, the outer bracket
// typed first, in cell 1 as further on. A digit or sign typed where the "("
// is due is refused by name (one bracket error), the row as it was; the "("
// and the value then take the step. (Taken, the key left no way to write the
// "(" in front of the value, and no key finished the step.)
TEST(TutorSteps, PowerInARoundGroupGoingOnKeepsItsBracket) {
    struct Case {
        const char* task;
        const char* before;  // the keys up to the "(" due
        const char* wrong;   // the key typed instead
        const char* rest;    // the step's keys from the "("
        const char* written;
    } cases[] = {
        {"{(-11^2:11)+17}+[16/9]=", "a", "1", "d121r11cq17zqs169x ", "{(121:11)+17}+[16/9]="},
        {"[(-19^1:19)^1*15]-16/6=", "s", "-", "d-19r19c^1e15xw166 ", "[(-19:19)^1*15]-16/6="},
        {"7/8*[(3^7*10)-6/12]^1=", "78es", "2", "d2187e10cw612x^1 ", "7/8*[(2187*10)-6/12]^1="},
        {"6/10+{(1^2/12+151):70/10*18}=", "610qa", "1", "d1144q151cr7010e18z ", "6/10+{(1/144+151):70/10*18}="},
        {"{[(2^2+1)*3]+1}+1/2=", "as", "4", "d4q1ce3xq1zq12 ", "{[(4+1)*3]+1}+1/2="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.task) + " keys " + c.before + " then " + c.wrong);
        StepTutor f(c.task);
        f.window.type(c.before);
        const std::string row = rowBToString(f.tutor.row('B'));
        f.window.type(c.wrong);
        EXPECT_EQ(f.window.spoken.back(), "Ouvreronde ");
        EXPECT_EQ(f.tutor.ErrBrackets, 1);
        EXPECT_EQ(f.tutor.ErrCopy + f.tutor.ErrSign + f.tutor.ErrCalc, 0);
        EXPECT_EQ(rowBToString(f.tutor.row('B')), row);
        f.window.type(c.rest);
        EXPECT_EQ(f.tutor.ErrBrackets, 1);
        EXPECT_EQ(f.tutor.worksheet.line(2), c.written);
    }
}

// A run whose first number stands alone in its own bracket, [-3] as (-3),
// reaches past that bracket to its group's end: a later number's own
// bracket of that kind does not end it (the run was cut there, and its
// right sum refused as a calculation error).
TEST(TutorSteps, RunReachesPastItsFirstNumbersOwnBracket) {
    const RoundaboutStep cases[] = {
        {"{[-3]+[4]-2}*1/2=", "a-1ze12 ", 0, 0, 0, "{-1}*1/2="},
        {"1/2*{[-3]+[4]-2}=", "12ea-1z ", 0, 0, 0, "1/2*{-1}="},
        {"{[-3]+[4]+2}^2*1/2=", "a3z^2e12 ", 0, 0, 0, "{3}^2*1/2="},
        {"{[5]+[4]-2}*1/2=", "a7ze12 ", 0, 0, 0, "{7}*1/2="},
        {"{[-3]+[4]-[2]}*1/2=", "a-1ze12 ", 0, 0, 0, "{-1}*1/2="},
    };
    for (const RoundaboutStep& c : cases) workRoundabout(c);
}

}  // namespace
}  // namespace nb::alg::fractions::testing
