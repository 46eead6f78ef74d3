#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "FakeTutorWindow.h"

namespace nb::alg::integers {
namespace {

using testing::TutorFixture;

TEST(Creation, StartsWithZeroCountersUnderThePicture) {
    TutorFixture f;
    const Display& d = f.tutor.display;
    for (const std::string* l : {&d.NmErrPar, &d.NmErrCop, &d.NmErrSgn, &d.NmErrClc, &d.EsprSvolte, &d.NmErrTot})
        EXPECT_EQ(*l, "0");
    EXPECT_EQ(d.Label7, "Réalisations:");
    EXPECT_TRUE(d.imageVisible);
    EXPECT_EQ(d.gridCaption, kDesignTitle);
    EXPECT_EQ(f.tutor.keyBox(Sym::Equals), " ");
}

// "Reponds" reads the memo again only when it has changed since the last
// press: a task gone through line by line is read once, not at each line,
// and a line the teacher changed meanwhile is read as changed.
TEST(Answer, ReadsTheMemoAgainOnlyWhenItChanged) {
    TutorFixture f;
    f.window.memo = "2+3=\r\n4*5=\r\n6-1=";
    f.window.changes = 1;
    f.tutor.display.IndEspr = "0";
    f.tutor.answer();
    f.tutor.answer();
    EXPECT_EQ(rowToString(f.tutor.row('A')), "4*5=");
    EXPECT_EQ(f.window.memoReads, 1);
    f.window.memo = "2+3=\r\n4*5=\r\n9-1=";
    f.window.changes = 2;
    f.tutor.answer();
    EXPECT_EQ(rowToString(f.tutor.row('A')), "9-1=");
    EXPECT_EQ(f.window.memoReads, 2);
    EXPECT_EQ(f.tutor.TaskText, "2+3=\r\n4*5=\r\n9-1=");
}

TEST(Answer, WalksThroughTheTaskLineByLine) {
    TutorFixture f;
    f.window.memo = " 2+3=\r\n4*5= \r\n";
    f.tutor.display.IndEspr = "0";
    IntegerTutor& t = f.tutor;

    t.answer();
    EXPECT_EQ(t.TaskText, "2+3=\r\n4*5=");
    EXPECT_EQ(rowToString(t.row('A')), "2+3=");
    EXPECT_EQ(t.display.IndEspr, "4");
    EXPECT_EQ(t.worksheet.lines(), (std::vector<std::string>{kLongHeading, "2+3="}));
    EXPECT_EQ(t.row('A').cell(1).number.colour, Colour::Blue);
    EXPECT_FALSE(t.row('A').cell(3).visible);
    EXPECT_EQ(f.window.focus, std::make_pair('B', 1));
    EXPECT_EQ(t.display.EAlgModalita7, "Lesson modality");
    EXPECT_FALSE(t.display.imageVisible);

    t.answer();
    EXPECT_EQ(rowToString(t.row('A')), "4*5=");
    EXPECT_EQ(t.display.IndEspr, "10");
    EXPECT_EQ(t.worksheet.lines(), (std::vector<std::string>{kShortHeading, "4*5="}));
    EXPECT_TRUE(t.v.redPairMarked);
    EXPECT_TRUE(t.row('A').cell(3).visible == false);

    t.answer();  // nothing left: only clears
    EXPECT_EQ(rowToString(t.row('A')), "");
    EXPECT_EQ(t.display.IndEspr, "10");
    EXPECT_TRUE(f.window.spoken.empty());
}

// Whatever line ends and blanks follow an "=", the next expression starts after
// them; one written on the same line follows at once.
struct NextCase {
    const char* name;
    const char* memo;
    const char* second;
};
class NextExpression : public ::testing::TestWithParam<NextCase> {};

TEST_P(NextExpression, StartsAfterTheEqualsAndTheLineEnds) {
    TutorFixture f;
    f.window.memo = GetParam().memo;
    f.tutor.display.IndEspr = "0";
    f.tutor.answer();
    EXPECT_EQ(rowToString(f.tutor.row('A')), "12+3=");
    f.tutor.answer();
    EXPECT_EQ(rowToString(f.tutor.row('A')), GetParam().second);
    EXPECT_TRUE(f.window.spoken.empty());
}

INSTANTIATE_TEST_SUITE_P(Tasks, NextExpression, ::testing::Values(
    NextCase{"LinuxLineEnd", "12+3=\n45+6=", "45+6="},
    NextCase{"WindowsLineEnd", "12+3=\r\n45+6=", "45+6="},
    NextCase{"BlanksAndEmptyLines", "12+3=  \r\n\r\n\t 45+6=", "45+6="}),
    [](const auto& info) { return std::string(info.param.name); });

// An expression of fifteen numbers is refused once: the next "Reponds" takes
// the expression after it, and does not repeat the message.
TEST(Answer, FifteenNumbersSkippedOnce) {
    TutorFixture f;
    f.window.memo = "1+2+3+4+5+6+7+8+9+1+2+3+4+5+6=\r\n2+3=";
    f.tutor.display.IndEspr = "0";
    f.tutor.answer();
    EXPECT_EQ(f.window.spoken, std::vector<std::string>{"Attexpreserrlong "});
    f.tutor.answer();
    EXPECT_EQ(rowToString(f.tutor.row('A')), "2+3=");
    EXPECT_EQ(f.window.spoken.size(), 1u);
}

// A refusal stays on the caption until the next expression is loaded.
TEST(Answer, RefusalReadUntilTheNextExpression) {
    TutorFixture f;
    f.window.memo = "7:0=\r\n1+1=";
    f.tutor.display.IndEspr = "0";
    f.tutor.answer();
    EXPECT_TRUE(f.tutor.display.gridCaptionRed);
    f.tutor.answer();
    EXPECT_EQ(rowToString(f.tutor.row('A')), "1+1=");
    EXPECT_EQ(f.tutor.display.gridCaption, kRestingTitle);
    EXPECT_FALSE(f.tutor.display.gridCaptionRed);
}

struct RefusalCase {
    std::string memo;
    std::string spoken;   // what the pupil hears
    std::string indEspr;  // where the next "Reponds" starts
};

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, ClearsTheTableAndSaysWhy) {
    const RefusalCase& c = GetParam();
    TutorFixture f;
    f.window.memo = c.memo;
    f.tutor.display.IndEspr = "0";
    f.tutor.answer();
    EXPECT_EQ(f.window.spoken, std::vector<std::string>{c.spoken});
    EXPECT_EQ(f.tutor.display.IndEspr, c.indEspr);
    EXPECT_EQ(rowToString(f.tutor.row('A')), "");
    EXPECT_FALSE(f.window.blocked);
    // the too-long warning is spoken by the flow itself, the others come
    // through the feedback; the red caption of each stays to be read until
    // the next key
    if (c.spoken == "Attexpreserrlong ") {
        EXPECT_EQ(f.tutor.display.gridCaption, kUnreadLineCaption);
        EXPECT_TRUE(f.tutor.display.gridCaptionRed);
    } else {
        const auto row = std::find_if(kFeedbackTable.begin(), kFeedbackTable.end(),
                                      [&](const FeedbackRow& r) { return r.sound == c.spoken; });
        ASSERT_NE(row, kFeedbackTable.end());
        EXPECT_EQ(f.tutor.display.gridCaption, row->caption);
        EXPECT_TRUE(f.tutor.display.gridCaptionRed);
    }
}

INSTANTIATE_TEST_SUITE_P(Tasks, Refusal, ::testing::Values(
    // every refused line is skipped whole: the next "Reponds" goes on after it
    RefusalCase{"-5+3=", "Nonchargenomposit ", "5"},
    // fifteen numbers: said once, the next "Reponds" goes on after its "="
    RefusalCase{"1+2+3+4+5+6+7+8+9+1+2+3+4+5+6=", "Attexpreserrlong ", "30"},
    RefusalCase{"1+2+3+4+5+6+7+8+9+1+2+3+4+5+6=\r\n1+1=", "Attexpreserrlong ", "30"},
    // a step that does not fit its row, or a ninth step
    RefusalCase{"1*1*1*1*1*1*1*1*1*2=", "Attdefpascoher ", "20"},
    RefusalCase{"1*1*1*1*1*2+1+1+1+1+1+1+1=", "Attdefpascoher ", "26"},
    RefusalCase{"2+3", "Attexpreserrlong ", "3"},
    RefusalCase{"7:0=\r\n1+1=", "Attdefpascoher ", "4"},  // skipped, the next line follows
    RefusalCase{"25*48=", "Attdefpascoher ", "6"},
    RefusalCase{"3-5=", "Attdefpascoher ", "4"},
    RefusalCase{"2+-3=", "Attdefpascoher ", "5"},
    RefusalCase{"1000+1=", "Attdefpascoher ", "7"},
    // "=" last and once: what follows the first "=" is of the same line, refused whole
    RefusalCase{"12+3=45+6=\r\n1+1=", "Attdefpascoher ", "10"},
    RefusalCase{"(2+3)*4==", "Attdefpascoher ", "9"}));

TEST(Answer, EmptyMemoOnlyClears) {
    TutorFixture f;
    f.tutor.display.IndEspr = "0";
    f.window.memo = "   ";
    f.tutor.answer();
    EXPECT_TRUE(f.window.spoken.empty());
    EXPECT_EQ(f.tutor.worksheet.text(), kShortHeading);
}

TEST(Answer, ReadsAPositionThatIsNotANumberAsTheStart) {
    TutorFixture f;
    f.window.memo = "2+3=";
    f.tutor.display.IndEspr = "IndEspr";  // the design text, before the main menu sets "0"
    f.tutor.answer();
    EXPECT_EQ(rowToString(f.tutor.row('A')), "2+3=");
}

// "Efface tous" pressed twice adds the counters once, and leaves the rows
// empty: the counters show the task's errors by kind, the line left among
// them, beside their sum.
TEST(Clearing, AddsTheCountsToTheTotalsOnce) {
    TutorFixture f;
    IntegerTutor& t = f.tutor;
    t.countError(ErrorKind::Brackets);
    t.countError(ErrorKind::Brackets);
    t.countError(ErrorKind::Calc);
    EXPECT_EQ(t.display.NmErrPar, "2");
    t.clearAll();
    t.clearAll();
    EXPECT_EQ(t.TotErrBrackets, 2);
    EXPECT_EQ(t.TotErrCalc, 1);
    EXPECT_EQ(t.TotErrCopy + t.TotErrSign, 0);
    const std::vector<std::string> shown{t.display.NmErrPar, t.display.NmErrCop, t.display.NmErrSgn,
                                         t.display.NmErrClc, t.display.NmErrTot};
    EXPECT_EQ(shown, (std::vector<std::string>{"2", "0", "0", "1", "3"}));
}

TEST(Clearing, EndOfTaskThenClearingDoesNotCountTwice) {
    TutorFixture f;
    IntegerTutor& t = f.tutor;
    t.countError(ErrorKind::Copy);
    t.addExpressionToRunningTotal();
    t.closeTask();
    EXPECT_EQ(t.TotErrAll, 1);
    EXPECT_EQ(t.display.NmErrCop, "1");
    EXPECT_EQ(t.display.Label7, "Résultat global:");
    t.clearAll();
    EXPECT_EQ(t.TotErrCopy, 1);
    EXPECT_EQ(t.ErrRunningTotal, 1);
}

// Every count and time belongs to its own task: a task answered from its
// first expression (a new lesson, a test) starts from nothing, so neither
// an earlier task nor an error made before a test shows in its totals.
TEST(Counts, EachTaskHasItsOwnCountsAndTimes) {
    TutorFixture f;
    IntegerTutor& t = f.tutor;
    auto finishExpression = [&](ErrorKind k) {
        t.countError(k);
        t.addExpressionToRunningTotal();
        t.countExpressionDone();
    };
    f.window.memo = "2+3=\r\n4*5=";
    t.display.IndEspr = "0";
    t.answer();
    EXPECT_EQ(t.TaskStartTime, 46000.5);
    finishExpression(ErrorKind::Copy);
    f.window.clock = 46000.6;
    t.answer();  // the next expression of the same task: nothing starts again
    EXPECT_EQ(t.TaskStartTime, 46000.5);
    finishExpression(ErrorKind::Copy);
    t.closeTask();
    EXPECT_EQ(t.display.NmErrTot, "2");
    EXPECT_EQ(t.TaskEndTime, 46000.6);
    EXPECT_FALSE(t.TaskUnderWay);

    // The same task again (a test): the first expression starts it afresh.
    f.window.clock = 46001.5;
    t.display.IndEspr = "0";
    t.answer();
    for (const std::string* l : {&t.display.NmErrCop, &t.display.EsprSvolte, &t.display.NmErrTot}) EXPECT_EQ(*l, "0");
    EXPECT_EQ(t.TaskStartTime, 46001.5);
    EXPECT_EQ(t.TaskEndTime, 0);
    finishExpression(ErrorKind::Calc);
    EXPECT_EQ(t.display.NmErrTot, "1");
    EXPECT_EQ(t.display.EsprSvolte, "1");
    t.answer();
    finishExpression(ErrorKind::Calc);
    t.closeTask();
    EXPECT_EQ(t.display.NmErrTot, "2");
    EXPECT_EQ(t.display.NmErrCop, "0");
    EXPECT_EQ(t.display.NmErrClc, "2");
    EXPECT_EQ(t.ExprDone, 2);

    // An expression typed directly after that, "Efface tous" pressed
    // between, goes on after the task's: its counts and begin time stay.
    f.window.clock = 46002.5;
    f.window.memo.clear();
    t.clearAll();
    f.window.focus = {'A', 1};
    f.type("2q3 ");
    EXPECT_TRUE(t.TaskUnderWay);
    EXPECT_EQ(t.TaskStartTime, 46001.5);
    EXPECT_EQ(t.TotErrCalc, 2);
    EXPECT_EQ(t.ExprDone, 2);
}

// "=" after a number typed into a later cell whose earlier cell lacks its
// operator (the pupil clicked past it) does not take the step.
TEST(Answer, EqualsWithAnOperatorMissingTakesNoStep) {
    TutorFixture f;
    f.window.memo = "5+2*3=";
    f.tutor.display.IndEspr = "0";
    f.tutor.answer();
    f.type("5");
    f.window.focus = {'B', 2};
    f.type("6 ");
    EXPECT_EQ(f.tutor.worksheet.text().find("56"), std::string::npos) << f.tutor.worksheet.text();
    EXPECT_EQ(rowToString(f.tutor.row('B')), "56");  // left for the pupil to mend
}

TEST(Clearing, EmptiesShowsAndRecoloursEveryRow) {
    TutorFixture f;
    IntegerTutor& t = f.tutor;
    f.window.memo = "{2*[3+(4-1)]}:3=\r\n1+1=";
    t.display.IndEspr = "0";
    t.answer();
    f.type("{2");  // a row left half typed: "{" open in row B, the copy accepted
    ASSERT_TRUE(t.v.openIn('B').curly && t.v.resultAccepted);
    t.row('E').cell(12).visible = false;
    t.row('B').cell(1).open[Square].colour = Colour::Red;
    t.setCellText('I', 1, "7");
    t.clearAll();
    for (char l = 'A'; l <= 'H'; ++l)
        for (const Cell& c : t.row(l).cells) {
            EXPECT_TRUE(c.visible);
            EXPECT_TRUE(c.number.empty() && c.op.empty());
            EXPECT_EQ(c.number.colour, Colour::Teal);
            for (const Label& lb : c.open) EXPECT_TRUE(lb.empty() && lb.colour == Colour::Teal);
        }
    EXPECT_TRUE(t.row('I').cell(1).number.empty());
    EXPECT_FALSE(t.v.redPairMarked);
    EXPECT_FALSE(t.v.openIn('B').any()) << "no flag of the interrupted row carries over";
    EXPECT_FALSE(t.v.resultAccepted);
    EXPECT_EQ(t.worksheet.text(), kShortHeading);
    // the task goes on after this expression: its worksheet is kept
    EXPECT_EQ(t.TaskTranscript, std::string(kLongHeading) + "\r\n{2*[3+(4-1)]}:3=");
}

TEST(Clearing, KeepsNoTranscriptAfterTheLastExpression) {
    TutorFixture f;
    f.window.memo = "1+1=";
    f.tutor.display.IndEspr = "0";
    f.tutor.answer();
    f.tutor.clearAll();
    EXPECT_EQ(f.tutor.TaskTranscript, "");
}

TEST(LoadLesson, RestartsTheTaskAndOpensTheEditor) {
    TutorFixture f;
    f.flags.SectionIntExt = 1;
    f.tutor.display.IndEspr = "12";
    f.tutor.display.answerEnabled = false;
    f.tutor.loadLesson();
    EXPECT_EQ(f.tutor.display.IndEspr, "0");
    EXPECT_TRUE(f.tutor.display.answerEnabled);
    EXPECT_EQ(f.window.editorShown, 1);
    EXPECT_EQ(f.window.editorCaption.rfind("Ecrire une tâche, ou le télécharger sur: ", 0), 0u);
    EXPECT_NE(f.window.editorCaption.find("A_EsprAlgebriche/EsprNumPositivi/"), std::string::npos);
}

TEST(Worksheet, ChangesEnableSavingOutsideTests) {
    TutorFixture f;
    f.tutor.display.saveEnabled = false;
    f.flags.TestRunning = 1;
    f.tutor.replaceWorksheetLine(1, "2+3=");
    EXPECT_FALSE(f.tutor.display.saveEnabled);
    EXPECT_TRUE(f.tutor.worksheet.modified);
    f.flags.TestRunning = 0;
    f.tutor.replaceWorksheetLine(2, "5=");
    EXPECT_TRUE(f.tutor.display.saveEnabled);
    EXPECT_EQ(f.tutor.worksheet.lines(), (std::vector<std::string>{kLongHeading, "2+3=", "5="}));
    f.tutor.replaceWorksheetLine(1, "4+1=");
    EXPECT_EQ(f.tutor.worksheet.line(1), "4+1=");
    EXPECT_EQ(f.tutor.worksheet.line(2), "5=");
    EXPECT_EQ(f.tutor.worksheet.line(9), "");
}

struct WorksheetTextCase {
    std::string text;
    std::size_t lines;
};

class WorksheetText : public ::testing::TestWithParam<WorksheetTextCase> {};

// What the pupil types into the worksheet comes back unchanged, a line break
// at the end (Return pressed on the last line) included.
TEST_P(WorksheetText, RoundTrips) {
    Worksheet w;
    w.setText(GetParam().text);
    EXPECT_EQ(w.text(), GetParam().text);
    EXPECT_EQ(w.lines().size(), GetParam().lines);
}

// A step's line written past the end of a worksheet the pupil shortened is
// that line: written again, it is replaced, and no earlier version stays.
TEST(Worksheet, ALinePastTheEndIsThatLine) {
    Worksheet w;
    w.setText("x");
    w.replaceLine(3, "6+");
    w.replaceLine(3, "6+4=");
    EXPECT_EQ(w.text(), "x\r\n\r\n\r\n6+4=");
    w.replaceLine(1, "2*3+4=");
    EXPECT_EQ(w.line(1), "2*3+4=");
    EXPECT_EQ(w.lines().size(), 4u);
}

struct ReplaceLineCase {
    std::string text;  // the worksheet before
    int line;
    std::string with;
};

class WorksheetReplaceLine : public ::testing::TestWithParam<ReplaceLineCase> {};

// A line replaced says whether the worksheet's text changed (the modified
// mark and "Sauver" follow it), as joining the text before and after would.
TEST_P(WorksheetReplaceLine, SaysWhetherTheTextChanged) {
    const ReplaceLineCase& c = GetParam();
    Worksheet w;
    w.setText(c.text);
    const std::string before = w.text();
    const bool changed = w.replaceLine(c.line, c.with);
    EXPECT_EQ(changed, w.text() != before) << "\"" << c.text << "\" line " << c.line << " \"" << c.with << "\"";
}

INSTANTIATE_TEST_SUITE_P(Lines, WorksheetReplaceLine, ::testing::Values(
    ReplaceLineCase{"2+3=\r\n5=", 1, "5="},        // the same text
    ReplaceLineCase{"2+3=\r\n5=", 1, "6="},        // another text
    ReplaceLineCase{"2+3=\r\n5=", 1, ""},          // emptied
    ReplaceLineCase{"2+3=\r\n", 1, ""},            // an empty line left empty
    ReplaceLineCase{"2+3=", 1, ""},                // an empty line past the end
    ReplaceLineCase{"2+3=", 3, "4="},              // past the end, a gap filled
    ReplaceLineCase{"", 0, ""},                    // nothing into an empty worksheet
    ReplaceLineCase{"", 0, "4="},
    ReplaceLineCase{"", 2, ""},
    ReplaceLineCase{"2+3=", -1, "4="}));           // no such line

INSTANTIATE_TEST_SUITE_P(Texts, WorksheetText, ::testing::Values(
    WorksheetTextCase{"", 0},
    WorksheetTextCase{"2+3=", 1},
    WorksheetTextCase{"2+3=\r\n5", 2},
    WorksheetTextCase{"2+3=\r\n", 2},
    WorksheetTextCase{"2+3=\r\n\r\n5\r\n", 4}));

}  // namespace
}  // namespace nb::alg::integers
