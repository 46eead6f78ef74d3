#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "Rig.h"

namespace nb::arith::test {
namespace {

// "Reponds" reads the memo again only when it has changed since the last
// press: a task gone through task by task is read once, and a task the
// teacher changed meanwhile is read as changed.
TEST(Lesson, RepondsReadsTheMemoAgainOnlyWhenItChanged) {
    Rig rig;
    TFormNUM& f = rig.f();
    rig.open(Section::Mixed);
    rig.shell.memo = "12+7=\r\n30-4=\r\n5+5=";
    rig.shell.changes = 1;
    f.RispondiTu->click();
    rig.type("19");
    EXPECT_EQ(f.state.TaskPosition, 14);
    EXPECT_EQ(rig.shell.memoReads, 1);
    rig.shell.memo = "12+7=\r\n30-4=\r\n6+6=";
    rig.shell.changes = 2;
    rig.type("26");
    EXPECT_EQ(rig.shell.memoReads, 2);
    EXPECT_EQ(f.RichDivMol->text(), "6");  // the changed last task's second operand
}

TEST(Lesson, MixedOperationsSpokenFromStartToEnd) {
    Rig rig;
    TFormNUM& f = rig.f();
    rig.open(Section::Mixed);
    rig.shell.memo = "12+7=\r\n30-4=";
    f.RispondiTu->click();
    EXPECT_EQ(f.state.TaskPosition, 7);
    EXPECT_EQ(f.state.TasksGiven, 1);
    EXPECT_EQ(f.BtAddizione->fontColor(), ui::clRed);
    EXPECT_TRUE(f.RichProdot->focused());
    EXPECT_FALSE(f.RispondiTu->enabled());
    EXPECT_TRUE(f.BtStopLez->enabled());

    rig.type("1");
    EXPECT_EQ(f.Controllo->text(), "   Reponds");
    rig.type("9");  // right: the next task follows by itself
    EXPECT_EQ(f.state.TaskPosition, 14);
    EXPECT_EQ(f.BtSottrazione->fontColor(), ui::clRed);
    rig.type("27");  // a wrong result at full length counts
    EXPECT_EQ(f.Controllo->text(), "    erreur");
    EXPECT_EQ(f.NumErr->text(), "1");
    rig.type("\b");  // the last digit taken back
    EXPECT_EQ(f.RichProdot->text(), "2");
    f.RichProdot->selectAll();
    rig.type("26");

    EXPECT_EQ(rig.spoken(), (Strings{"Reponds ", "#12 ", " plus ", "#7 ", " egal ", "#19 ", "Reponds ", "#30 ",
                                     " moins ", "#4 ", " egal ", "Non ", "#26 ", "Fin "}));
    EXPECT_EQ(f.IndPrzComp->text(), "14");
    EXPECT_EQ(f.state.TasksGiven, 2);
    EXPECT_EQ(f.state.LessonMode, 0);
    EXPECT_EQ(f.state.TaskPosition, 0);  // "Stop/Haut" rewinds
    EXPECT_GT(rig.ctx.LessonEndTime, 0);
    EXPECT_EQ(f.state.TimingStarted, 0);
}

// A wrong ten-digit result selected whole is replaced by the right one: the
// field is full only of what stays beside the selection.
TEST(Lesson, AWrongResultOfTenDigitsIsTypedOverWhenSelected) {
    Rig rig;
    TFormNUM& f = rig.f();
    rig.open(Section::Mixed, "44634542*24=");
    f.RispondiTu->click();
    rig.type("7071229008");
    EXPECT_EQ(f.NumErr->text(), "1");
    rig.type("1");  // full: nothing more is taken
    EXPECT_EQ(f.RichProdot->text(), "7071229008");
    f.RichProdot->selectAll();
    rig.type("1071229008");
    EXPECT_EQ(f.RichProdot->text(), "1071229008");
    EXPECT_EQ(f.NumErr->text(), "1");
    EXPECT_EQ(rig.spoken().back(), "Fin ");
}

TEST(Lesson, AdditionsWorkedColumnByColumnUntilTheReport) {
    Rig rig;
    TFormNUM& f = rig.f();
    rig.open(Section::Addition);
    rig.shell.memo = "  7+5=\r\n\r\n   47+85=\r\n";
    f.RispondiTu->click();
    EXPECT_EQ(rig.row(f.Ad1), "0000000007");
    EXPECT_TRUE(f.Ad3[0]->focused());
    EXPECT_EQ(rig.phrases(), (Strings{"Reponds ", " plus ", " egal ", "7 plus 5 egal "}));
    rig.type("21");
    // The finished sum is read whole, the grid emptied and the next task laid out.
    EXPECT_EQ(rig.row(f.Ad1), "0000000047");
    EXPECT_EQ(rig.row(f.Ad3), "..........");
    EXPECT_EQ(f.state.TasksGiven, 2);
    EXPECT_EQ(rig.phrases().back(), "7 plus 5 egal ");
    rig.speech.clearRequests();
    rig.type("4");  // wrong
    rig.type("231");
    EXPECT_EQ(rig.phrases(), (Strings{"Non ", " retiens-un ", "1 plus 4 plus 8 egal ", " retiens-un ",
                                      "1 plus 0 plus 0 egal ", "un ", "Reponds ", "Fin "}));
    EXPECT_EQ(f.NumErr->text(), "1");
    EXPECT_EQ(f.state.TimingStarted, 0);
    EXPECT_TRUE(f.RispondiTu->enabled());

    f.BtValutazione->click();
    EXPECT_EQ(rig.shell.evaluations, 1);
    EXPECT_EQ(f.tutor().tasksGiven(), 2);
    EXPECT_GT(f.tutor().lessonStartTime(), 0);
}

// "Évaluation" in the middle of a lesson (the set-up's evaluation switch
// enables it) is a look at the work so far: the lesson goes on to its end
// and is not started again from its first task.
TEST(Lesson, EvaluationHalfWayLeavesTheLessonGoingOn) {
    Rig rig;
    TFormNUM& f = rig.f();
    rig.open(Section::Addition);
    rig.shell.memo = "7+5=\r\n47+85=";
    f.RispondiTu->click();
    rig.type("21");
    EXPECT_EQ(rig.row(f.Ad1), "0000000047");
    f.BtValutazione->setEnabled(true);
    f.BtValutazione->click();
    EXPECT_EQ(rig.shell.evaluations, 1);
    rig.type("231");
    EXPECT_EQ(f.state.TasksGiven, 2);
    EXPECT_EQ(rig.spoken().back(), "Fin ");
    EXPECT_TRUE(f.RispondiTu->enabled());
}

// Each lesson (or test) counts its own errors, right answers and time: a
// lesson stopped half-way with an error leaves nothing in the next one.
TEST(Lesson, ANewLessonStartsItsCountsAndTimeAfresh) {
    Rig rig;
    TFormNUM& f = rig.f();
    rig.open(Section::Addition);
    rig.shell.memo = "7+5=";
    f.RispondiTu->click();
    rig.type("3");  // wrong
    EXPECT_EQ(f.NumErr->text(), "1");
    const double firstStart = f.tutor().lessonStartTime();
    f.BtStopLez->click();  // stopped without its end: the timing is still on

    rig.app.clock().sleepMs(60000);
    f.RispondiTu->click();
    EXPECT_GT(f.tutor().lessonStartTime(), firstStart);
    EXPECT_EQ(f.NumErr->text(), "0");
    rig.type("4");  // wrong again: the first error of this lesson
    EXPECT_EQ(f.NumErr->text(), "1");
    rig.type("21");
    EXPECT_EQ(f.tutor().answersRight(), 2);
    EXPECT_EQ(rig.spoken().back(), "Fin ");
}

struct Refusal {
    const char* name;
    Section section;
    const char* task;
    bool listen;
    Strings tail;          // the last words spoken
    const char* message;   // message box shown, or ""
};

class Refusals : public ::testing::TestWithParam<Refusal> {};

// A line that is not a task of the open section is said once, nothing of it
// is laid out, no column starts, and the lesson skips it: the next "Reponds"
// lays the line after it.
TEST_P(Refusals, AreSaidOnceAndSkipped) {
    const Refusal& c = GetParam();
    Rig rig;
    TFormNUM& f = rig.f();
    rig.open(c.section);
    const char op = c.section == Section::Subtraction      ? '-'
                    : c.section == Section::Multiplication ? '*'
                    : c.section == Section::Division       ? '/'
                                                           : '+';
    rig.shell.memo = std::string(c.task) + "\r\n8" + op + "2=";  // a task of the section
    (c.listen ? f.ASCOLTA : f.RispondiTu)->click();
    Strings said = rig.spoken();
    ASSERT_GE(said.size(), c.tail.size());
    EXPECT_EQ(Strings(said.end() - static_cast<long>(c.tail.size()), said.end()), c.tail);
    for (const auto& s : said)
        EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(s[0])) && s.find(" egal") != std::string::npos)
            << "a column was started: " << s;
    EXPECT_EQ(f.state.LessonMode, 0);
    EXPECT_TRUE(f.RispondiTu->enabled());
    if (*c.message) {
        ASSERT_EQ(rig.dialogs->shown().size(), 1u);
        EXPECT_EQ(rig.dialogs->shown()[0].text, c.message);
    } else {
        EXPECT_TRUE(rig.dialogs->shown().empty());  // never an error box
    }
    if (c.listen) return;
    EXPECT_EQ(f.state.TasksGiven, 0);
    if (c.section != Section::Mixed) { EXPECT_EQ(f.RichOperat->text(), ""); }

    rig.speech.clearRequests();
    f.RispondiTu->click();
    EXPECT_EQ(f.state.TasksGiven, 1);
    EXPECT_EQ(f.RichOperat->text(), "8");
    EXPECT_EQ(f.RichDivMol->text(), "2");
    for (const auto& s : rig.spoken()) EXPECT_EQ(s.rfind("noload", 0), std::string::npos) << "said again: " << s;
}

INSTANTIATE_TEST_SUITE_P(
    Tasks, Refusals,
    ::testing::Values(
        Refusal{"TimesInAdditions", Section::Addition, "7*8=", false, {"Reponds ", "noloadadd "}, ""},
        Refusal{"MinusInAdditions", Section::Addition, "30-4=", false, {" moins ", "noloadadd "}, ""},
        Refusal{"TimesInSubtractionsListening", Section::Subtraction, "7*8=", true, {" multiplie ", "noloadsub "}, ""},
        Refusal{"LettersInAnOperand", Section::Addition, "1A+2=", false, {"Reponds ", "noloadadd "}, ""},
        Refusal{"NoOperator", Section::Subtraction, "12=", false, {"noloadsub "}, ""},
        Refusal{"EmptySecondOperand", Section::Addition, "12+=", false, {"Reponds ", "noloadadd "}, ""},
        Refusal{"NoEquals", Section::Subtraction, "12-3", false, {"Reponds ", "noloadsub "}, ""},
        Refusal{"ThreeOperands", Section::Addition, "1+2+3=", false, {"Reponds ", "noloadadd "}, ""},
        Refusal{"AlgebraLineInDivisions", Section::Division, "{[(2+3)*4]-5}:3=", false, {"Reponds ", "noloaddiv "},
                ""},
        Refusal{"ProductWithBracketsInDivisions", Section::Division, "2*(3+4)=", false, {"Reponds ", "noloaddiv "},
                ""},
        Refusal{"SumInMultiplications", Section::Multiplication, "12+3=", false, {" plus ", "noloadmul "}, ""},
        Refusal{"WordsInMixed", Section::Mixed, "bonjour", false, {"Reponds ", "Non "}, ""},
        Refusal{"BeyondThirtyTwoBits", Section::Addition, "2147483648+1=", false, {"Reponds "},
                "    Le nombre est trop grand"},
        Refusal{"DivisionByZero", Section::Mixed, "5/0=", false, {"Reponds ", "Non "}, ""},
        // A difference below zero could never be finished: no column can lend.
        Refusal{"NegativeDifference", Section::Subtraction, "3-5=", false, {"Reponds "}, kNegativeDifference},
        Refusal{"NegativeDifferenceListening", Section::Mixed, "30-45=", true, {"Reponds "}, kNegativeDifference}),
    [](const auto& info) { return std::string(info.param.name); });

// A refused line in the middle of a lesson: the task before it is worked,
// the refusal said once when the lesson reaches it, and "Reponds" lays the
// task after it; a refused last line ends the lesson at once with "Fin ".
TEST(Lesson, ARefusedLineBetweenTasksIsSkipped) {
    Rig rig;
    TFormNUM& f = rig.f();
    rig.open(Section::Addition, "7+5=\r\n7*8=\r\n47+85=\r\n(2+3)=");
    f.RispondiTu->click();
    rig.type("21");
    EXPECT_EQ(rig.spoken().back(), "noloadadd ");
    EXPECT_EQ(rig.row(f.Ad1), "..........");
    f.RispondiTu->click();
    EXPECT_EQ(rig.row(f.Ad1), "0000000047");
    EXPECT_EQ(f.state.TasksGiven, 2);
    rig.speech.clearRequests();
    rig.type("231");
    const Strings said = rig.spoken();
    EXPECT_EQ(std::count(said.begin(), said.end(), "noloadadd "), 1);
    ASSERT_GE(said.size(), 2u);
    EXPECT_EQ(Strings(said.end() - 2, said.end()), (Strings{"noloadadd ", "Fin "}));
    EXPECT_EQ(f.state.LessonStarted, 0);
    EXPECT_EQ(f.state.TasksGiven, 2);
    EXPECT_EQ(f.tutor().answersRight(), 5);
}

// Short lessons: buttons pressed and keys typed, each step followed by what
// must hold then (an empty field is not checked).
struct Expect {
    std::optional<std::string> row1{};  // first operand row of the open grid
    std::optional<std::string> lastPhrase{};
    std::optional<Strings> spoken{};
    std::optional<int> taskPosition{}, tasksGiven{}, lessonMode{};
    std::optional<std::string> errors{};  // "N° fautes:"
    const char* enabled = nullptr;        // a button that must be enabled
    const char* advance = nullptr;        // caption of the open grid's advance button
};

struct Step {
    const char* press;  // a button's name, or null
    const char* keys;   // typed into the focused box, or null
    Expect then;
};

struct LessonCase {
    const char* name;
    Section section;
    const char* memo;
    std::vector<Step> steps;
};

class LessonSteps : public ::testing::TestWithParam<LessonCase> {};

TEST_P(LessonSteps, LeaveTheWindowAsExpected) {
    const LessonCase& c = GetParam();
    Rig rig;
    TFormNUM& f = rig.f();
    rig.open(c.section);
    rig.shell.memo = c.memo;
    const auto& row1 = c.section == Section::Subtraction ? f.St1 : f.Ad1;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        SCOPED_TRACE("step " + std::to_string(i + 1));
        if (s.press) f.get<ui::Control>(s.press)->click();
        if (s.keys) rig.type(s.keys);
        const Expect& e = s.then;
        if (e.row1) {
            EXPECT_EQ(rig.row(row1), *e.row1);
        }
        if (e.lastPhrase) {
            ASSERT_FALSE(rig.phrases().empty());
            EXPECT_EQ(rig.phrases().back(), *e.lastPhrase);
        }
        if (e.spoken) {
            EXPECT_EQ(rig.spoken(), *e.spoken);
        }
        if (e.taskPosition) {
            EXPECT_EQ(f.state.TaskPosition, *e.taskPosition);
        }
        if (e.tasksGiven) {
            EXPECT_EQ(f.state.TasksGiven, *e.tasksGiven);
        }
        if (e.lessonMode) {
            EXPECT_EQ(f.state.LessonMode, *e.lessonMode);
        }
        if (e.errors) {
            EXPECT_EQ(f.NumErr->text(), *e.errors);
        }
        if (e.enabled) {
            EXPECT_TRUE(f.get<ui::Control>(e.enabled)->enabled()) << e.enabled;
        }
        if (e.advance) {
            const bool sub = c.section == Section::Subtraction;
            EXPECT_EQ((sub ? f.BbAutomSt : f.BbAutomAd)->text(), e.advance);
            EXPECT_EQ(sub ? f.state.ManualAdvanceSub : f.state.ManualAdvance,
                      std::string(e.advance) == "Avancement manuel" ? 1 : 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lessons, LessonSteps,
    ::testing::Values(
        LessonCase{"SubtractionFinishedLeadsToTheNextTask", Section::Subtraction, "52-27=\r\n9-9=",
                   {{"RispondiTu", nullptr, {}},
                    {nullptr, "52", {.row1 = "0000000009", .lastPhrase = "9 moins 9 egal "}},
                    {nullptr, "0", {.lastPhrase = "Fin "}}}},
        // Each "=" ends a task, also when the next one follows on the same line.
        LessonCase{"TwoTasksOnOneLine", Section::Addition, "12+3=45+6=",
                   {{"RispondiTu", nullptr, {.row1 = "0000000012", .taskPosition = 5}},
                    {nullptr, "51", {.row1 = "0000000045", .tasksGiven = 2}},
                    {nullptr, "15", {.lastPhrase = "Fin ", .errors = "0"}}}},
        // After the lesson's last sum the grid waits for the pupil, and its
        // button says so.
        LessonCase{"AdvanceButtonShowsTheStateAfterTheLesson", Section::Addition, "7+5=",
                   {{"RispondiTu", nullptr, {.advance = "Avancement automatique"}},
                    {nullptr, "21", {.lastPhrase = "Fin ", .advance = "Avancement manuel"}}}},
        LessonCase{"SubtractionAdvanceButtonAfterTheLesson", Section::Subtraction, "52-27=",
                   {{"RispondiTu", nullptr, {.advance = "Avancement automatique"}},
                    {nullptr, "52", {.lastPhrase = "Fin ", .advance = "Avancement automatique"}}}},
        LessonCase{"StopBetweenTasksStartsTheNextLessonFromTheFirstTask", Section::Addition, "12+7=\r\n5+3=",
                   {{"RispondiTu", nullptr, {}},
                    {"BtStopLez", nullptr, {}},
                    {"RispondiTu", nullptr, {.row1 = "0000000012", .taskPosition = 7}}}},
        LessonCase{"HelpShowsTheResultCountsAndMovesOn", Section::Addition, "12+7=\r\n5+3=",
                   {{"RispondiTu", nullptr, {.enabled = "BtAiuto"}},
                    {"BtAiuto", nullptr, {.row1 = "0000000005", .lessonMode = 1, .errors = "1"}}}},
        LessonCase{"ListeningPlaysEveryTaskWithItsResult", Section::Addition, "12+7=\r\n5+3=",
                   {{"ASCOLTA", nullptr,
                     {.spoken = Strings{"Reponds ", "#12 ", " plus ", "#7 ", " egal ", "#19 ", "#5 ", " plus ", "#3 ",
                                        " egal ", "#8 ", "Fin "},
                      .tasksGiven = 0,
                      .enabled = "ASCOLTA"}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Wrong keys in the cell awaited, the same one again among them: each is
// answered "Non" and counted, the cell still awaiting the right one, and the
// task then ends with its right keys. In "Toutes les opérations" Backspace
// takes the result's last digit back, and Return judges a result of another
// length, not one judged already nor an empty field.
struct WrongAgain {
    const char* name;
    Section section;
    const char* memo;
    const char* before;  // right keys first
    const char* wrong;   // the wrong keys
    int errors;          // each answered "Non" and counted
    const char* after;   // the keys that finish the lesson
};

class WrongKeysAgain : public ::testing::TestWithParam<WrongAgain> {};

TEST_P(WrongKeysAgain, AreEachAnsweredAndCounted) {
    const WrongAgain& c = GetParam();
    Rig rig;
    TFormNUM& f = rig.f();
    rig.open(c.section, c.memo);
    f.RispondiTu->click();
    rig.type(c.before);
    EXPECT_EQ(f.NumErr->text(), "0");
    rig.speech.clearRequests();
    rig.type(c.wrong);
    const Strings said = rig.spoken();
    EXPECT_EQ(f.NumErr->text(), std::to_string(c.errors));
    EXPECT_EQ(std::count(said.begin(), said.end(), "Non "), c.errors);
    rig.type(c.after);
    EXPECT_EQ(f.NumErr->text(), std::to_string(c.errors));
    ASSERT_FALSE(rig.spoken().empty());
    EXPECT_EQ(rig.spoken().back(), "Fin ");
    EXPECT_EQ(f.state.LessonMode, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, WrongKeysAgain,
    ::testing::Values(
        WrongAgain{"SumDigit", Section::Addition, "12+5=", "", "99", 2, "71"},
        WrongAgain{"SumDigitAfterACarry", Section::Addition, "47+85=", "2", "44", 2, "31"},
        WrongAgain{"DifferenceDigit", Section::Subtraction, "58-23=", "", "99", 2, "53"},
        WrongAgain{"PartialProductDigit", Section::Multiplication, "55*11=", "", "99", 2, "5555506"},
        WrongAgain{"ProductDigit", Section::Multiplication, "55*11=", "5555", "33", 2, "506"},
        WrongAgain{"QuotientDigit", Section::Division, "84/4=", "", "99", 2, "20410"},
        WrongAgain{"RemainderDigit", Section::Division, "84/4=", "2", "77", 2, "0410"},
        WrongAgain{"DigitBroughtDown", Section::Division, "84/4=", "20", "77", 2, "410"},
        WrongAgain{"WholeResultTypedAgain", Section::Mixed, "12+5=", "", "18\b8", 2, "\b7"},
        WrongAgain{"WholeResultTakenBackAfterReturn", Section::Mixed, "482+367=\r\n918/53=\r\n34*12=", "849\r",
                   "18\r", 1, "\b7408"},
        WrongAgain{"LongerResultJudgedAtReturn", Section::Mixed, "12+5=", "", "18" "17\r", 2, "\b\b\b7"},
        WrongAgain{"ShorterResultJudgedAtReturn", Section::Mixed, "482+367=", "", "84\r", 1, "9"},
        WrongAgain{"ReturnOnAnEmptyResult", Section::Mixed, "12+5=", "", "\r", 0, "17"}),
    [](const auto& info) { return std::string(info.param.name); });

// In "Toutes les opérations" an answer is judged once: Return in the result
// field, or "Rispondi" (clicked, or pressed with Return or the space bar while
// it has the focus), on the answer just judged, right or wrong, adds no right
// answer and no error, says nothing more, and a lesson's "Fin " is said once.
// The same in a lesson's last task and in the calculator the pupil fills in.
// "Toutes les opérations" with a lesson of `memo`, or, `memo` empty, the
// pupil's own sum 12+5 in the calculator, the caret in its result field.
void startCalculator(Rig& rig, const char* memo) {
    TFormNUM& f = rig.f();
    if (*memo) {
        rig.open(Section::Mixed, memo);
        f.RispondiTu->click();
    } else {
        rig.open(Section::Mixed);
        f.BtAddizione->click();
        rig.operands("12", "5");
        rig.app.userFocus(*f.RichProdot);
    }
}

struct JudgedOnce {
    const char* name;
    const char* memo;    // a lesson of this task; empty: the pupil's own sum 12+5
    const char* answer;  // judged at its last digit
    const char* again;   // "\r" in the field; "click", "\r" or " " on "Rispondi"
    bool onButton;
    int right, errors;   // counted for the answer, once
};

class AnswerJudgedOnce : public ::testing::TestWithParam<JudgedOnce> {};

TEST_P(AnswerJudgedOnce, AddsNothingWhenJudgedAgain) {
    const JudgedOnce& c = GetParam();
    Rig rig;
    TFormNUM& f = rig.f();
    startCalculator(rig, c.memo);
    rig.type(c.answer);
    ASSERT_EQ(f.Controllo->text(), c.right ? "   correct" : "    erreur");
    const int right = f.tutor().answersRight();
    const std::string errors = f.NumErr->text();
    const std::size_t said = rig.spoken().size();
    for (int twice = 0; twice < 2; ++twice) {
        if (!c.onButton) {
            rig.typeInto(*f.RichProdot, c.again);
        } else if (std::string(c.again) == "click") {
            rig.app.userClick(*f.RISPONDI);
            rig.app.processMessages();
        } else {
            rig.typeInto(*f.RISPONDI, c.again);
        }
    }
    EXPECT_EQ(right, c.right);
    EXPECT_EQ(f.tutor().answersRight(), right);
    EXPECT_EQ(f.NumErr->text(), errors);
    EXPECT_EQ(errors.empty() ? 0 : std::stoi(errors), c.errors);
    const Strings spoken = rig.spoken();
    EXPECT_EQ(Strings(spoken.begin() + static_cast<long>(said), spoken.end()), Strings{}) << c.name;
    EXPECT_EQ(f.RichProdot->text(), c.answer);
}

INSTANTIATE_TEST_SUITE_P(
    Calculator, AnswerJudgedOnce,
    ::testing::Values(
        JudgedOnce{"RightLastTaskReturn", "12+5=", "17", "\r", false, 1, 0},
        JudgedOnce{"WrongResultReturn", "12+5=", "18", "\r", false, 0, 1},
        JudgedOnce{"RightOwnSumReturn", "", "17", "\r", false, 1, 0},
        JudgedOnce{"WrongOwnSumReturn", "", "18", "\r", false, 0, 1},
        JudgedOnce{"RightLastTaskRispondi", "12+5=", "17", "click", true, 1, 0},
        JudgedOnce{"RightOwnSumRispondi", "", "17", "click", true, 1, 0},
        JudgedOnce{"WrongOwnSumRispondi", "", "18", "click", true, 0, 1},
        JudgedOnce{"RightOwnSumReturnOnRispondi", "", "17", "\r", true, 1, 0},
        JudgedOnce{"RightOwnSumSpaceOnRispondi", "", "17", " ", true, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// "Rispondi" judges only a result as long as the right one: a result of
// another length, or one shortened by Backspace, is left as it stands, said
// nothing of and counted nowhere; Return judges it, and so does typing on
// to the result's length.
struct NotJudgedYet {
    const char* name;
    const char* typed;   // the result field's keys for 12+5 before "Rispondi"
    int errors;          // counted before "Rispondi", and still after it
    const char* after;   // the keys that judge the result after all
    int errorsAfter;
};

class RispondiOnAnotherLength : public ::testing::TestWithParam<NotJudgedYet> {};

TEST_P(RispondiOnAnotherLength, JudgesNothing) {
    const NotJudgedYet& c = GetParam();
    Rig rig;
    TFormNUM& f = rig.f();
    startCalculator(rig, "");
    // Outside a lesson the counter may be empty: no error yet.
    auto errors = [&] { return f.NumErr->text().empty() ? 0 : std::stoi(f.NumErr->text()); };
    rig.type(c.typed);
    const std::string field = f.RichProdot->text();
    const std::size_t said = rig.spoken().size();
    ASSERT_TRUE(f.RISPONDI->enabled());
    rig.app.userClick(*f.RISPONDI);
    rig.app.processMessages();
    const Strings spoken = rig.spoken();
    EXPECT_EQ(Strings(spoken.begin() + static_cast<long>(said), spoken.end()), Strings{});
    EXPECT_EQ(errors(), c.errors);
    EXPECT_EQ(f.RichProdot->text(), field);
    rig.typeInto(*f.RichProdot, c.after);
    EXPECT_EQ(errors(), c.errorsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Calculator, RispondiOnAnotherLength,
    ::testing::Values(NotJudgedYet{"RightResultShortened", "17\b", 0, "\r", 1},
                      NotJudgedYet{"WrongResultShortened", "18\b", 1, "7", 1},
                      NotJudgedYet{"Shorter", "1", 0, "\r", 1},
                      NotJudgedYet{"Longer", "183", 1, "\r", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A lesson's task in a grid, a click into a cell that is not awaited and a
// digit typed there: nothing is judged, counted or written, what the cell
// held stays, the operands stay as laid, and the task goes on to its end
// with the keys it awaited.
struct OutOfTurn {
    const char* name;
    Section section;
    const char* memo;
    const char* before;  // right keys before the stray one
    const char* cell;    // clicked, then a digit typed (a box) or nothing more (a button)
    const char* after;   // the right keys that finish the task
};

class OutOfTurnKeys : public ::testing::TestWithParam<OutOfTurn> {};

TEST_P(OutOfTurnKeys, AreNeitherTakenNorCountedAndTheTaskGoesOn) {
    const OutOfTurn& c = GetParam();
    Rig rig;
    TFormNUM& f = rig.f();
    rig.open(c.section, c.memo);
    f.RispondiTu->click();
    rig.type(c.before);
    ui::Control& target = *f.get<ui::Control>(c.cell);
    auto* box = dynamic_cast<ui::Edit*>(&target);  // a box, or a lending button
    const std::string held = box ? box->text() : std::string();
    const std::string a = f.RichOperat->text(), b = f.RichDivMol->text();
    ui::Control* awaited = rig.app.focused();
    ASSERT_NE(awaited, nullptr);
    rig.app.userClick(target);
    rig.app.processMessages();
    if (box) {
        rig.app.typeKey(*box, ui::strokeForChar(U'7'));
        rig.app.processMessages();
        EXPECT_EQ(box->text(), held);
    }
    rig.app.userClick(*awaited);  // back where the task waits
    rig.app.processMessages();
    EXPECT_EQ(f.RichOperat->text(), a);
    EXPECT_EQ(f.RichDivMol->text(), b);
    EXPECT_EQ(f.NumErr->text(), "0");
    rig.type(c.after);
    EXPECT_EQ(f.NumErr->text(), "0");
    EXPECT_EQ(rig.spoken().back(), "Fin ");
}

INSTANTIATE_TEST_SUITE_P(
    Grids, OutOfTurnKeys,
    ::testing::Values(
        OutOfTurn{"AdditionColumnAhead", Section::Addition, "47+85=", "2", "Ad3cent", "31"},
        OutOfTurn{"AdditionColumnDone", Section::Addition, "47+85=", "2", "Ad3unit", "31"},
        OutOfTurn{"AdditionOperand", Section::Addition, "47+85=", "2", "Ad1unit", "31"},
        OutOfTurn{"SubtractionColumnAhead", Section::Subtraction, "352-27=", "5", "St3cent", "23"},
        OutOfTurn{"SubtractionColumnDone", Section::Subtraction, "352-27=", "5", "St3unit", "23"},
        OutOfTurn{"LendingButtonNotAwaited", Section::Subtraction, "352-27=", "5", "PrestCent", "23"},
        OutOfTurn{"PartialProductRowBelow", Section::Multiplication, "55*11=", "5", "Mo4decn", "5" "55" "506"},
        OutOfTurn{"PartialProductDone", Section::Multiplication, "55*11=", "55", "Mo3unit", "55" "506"},
        OutOfTurn{"ProductColumnAhead", Section::Multiplication, "55*11=", "55" "55" "5", "RSMo9cent", "06"},
        OutOfTurn{"MultiplierOperand", Section::Multiplication, "55*11=", "55", "Mo2unit", "55" "506"},
        OutOfTurn{"RemainderDone", Section::Division, "84/4=", "20", "Dv1Decn", "410"},
        OutOfTurn{"DividendOperand", Section::Division, "84/4=", "20", "DvdUnit", "410"},
        OutOfTurn{"CalculatorResultInDivisions", Section::Division, "14/2=", "", "RichProdot", "70"},
        OutOfTurn{"CalculatorResultInAdditions", Section::Addition, "3+4=", "", "RichProdot", "7"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Listening, DivisionRemainderShownOnlyWhenListening) {
    Rig rig;
    TFormNUM& f = rig.f();
    rig.open(Section::Mixed);
    rig.ctx.flags.MixedOperations = 0;
    rig.ctx.flags.DivisionArea = 1;
    rig.shell.memo = "15/4=";
    Strings shown;
    f.Rimanenza->onChange = [&] { shown.push_back(f.Rimanenza->text()); };
    f.RispondiTu->click();
    EXPECT_EQ(f.state.ExpectedResult, 3);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "3"), 0);
    f.BtStopLez->click();
    f.ASCOLTA->click();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "3"), 1);
}

// "Stop/Haut" clicked while "Ecoute" reads 47+85= and 12+5=, in the middle
// of each utterance of the reading in turn (the numbers among them read
// with input blocked): from the click the sound ends at the next look at
// the events, 5 ms, and nothing more is laid out, shown or said; the window
// is left as "Stop/Haut" leaves it at rest, the caret on the button.
TEST(Listening, AStopCutsTheReadingWhereItIs) {
    struct Run {
        Strings said;
        Strings shownAfterStop;  // what the calculator fields took after the click
        double stopToEnd = -1;   // ms from the click to the end of "Ecoute"
        std::string caret;
        bool buttonsFree = false;
    };
    // Stopped 100 ms into utterance `stopIn` (none: left alone).
    auto run = [](std::optional<std::size_t> stopIn) {
        Rig rig;
        TFormNUM& f = rig.f();
        rig.speech.app = &rig.app;
        rig.speech.lasts = [](std::string_view t) { return 200.0 + 50.0 * static_cast<double>(t.size()); };
        rig.open(Section::Addition, "47+85=\r\n12+5=");
        Run out;
        std::optional<double> clickedAt;
        for (ui::Edit* e : {static_cast<ui::Edit*>(f.RichOperat), static_cast<ui::Edit*>(f.RichDivMol),
                            static_cast<ui::Edit*>(f.RichEdit1)})
            e->onChange = [&, e, inner = e->onChange] {
                if (clickedAt && !e->text().empty()) out.shownAfterStop.push_back(e->name() + " " + e->text());
                if (inner) inner();
            };
        double began = 0;
        std::size_t heard = 0;
        rig.speech.onLook = [&] {
            const double now = rig.app.clock().nowMs();
            if (rig.speech.requests().size() != heard) {
                heard = rig.speech.requests().size();
                began = now;
            }
            if (stopIn && !clickedAt && heard == *stopIn + 1 && now - began >= 100) {
                clickedAt = now;
                rig.app.userClick(*f.BtStopLez);
            }
        };
        rig.app.userClick(*f.ASCOLTA);
        rig.app.processMessages();
        out.said = rig.spoken();
        if (clickedAt) out.stopToEnd = rig.app.clock().nowMs() - *clickedAt;
        out.caret = rig.app.focused() ? rig.app.focused()->name() : "";
        out.buttonsFree = f.ASCOLTA->enabled() && f.RispondiTu->enabled() && f.BtCancella->enabled() &&
                          !rig.app.holdingInput();
        return out;
    };
    const Run whole = run(std::nullopt);
    ASSERT_GE(whole.said.size(), 8u);
    EXPECT_EQ(whole.said.back(), "Fin ");
    for (std::size_t k = 0; k + 2 < whole.said.size(); ++k) {
        SCOPED_TRACE("stopped in \"" + whole.said[k] + "\", utterance " + std::to_string(k + 1));
        const Run stopped = run(k);
        ASSERT_GE(stopped.stopToEnd, 0) << "never clicked";
        EXPECT_LE(stopped.stopToEnd, 5);
        EXPECT_EQ(stopped.said, Strings(whole.said.begin(), whole.said.begin() + static_cast<long>(k) + 1));
        EXPECT_EQ(stopped.shownAfterStop, Strings{});
        EXPECT_EQ(stopped.caret, "BtStopLez");
        EXPECT_TRUE(stopped.buttonsFree);
    }
}

}  // namespace
}  // namespace nb::arith::test
