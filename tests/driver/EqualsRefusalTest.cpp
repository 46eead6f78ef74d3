// "=" typed after a number in a step row, where the row's own checks take no
// step, over every algebra tutor through the whole program: it is refused
// aloud and counted as the step guard counts (a row of another value is a
// calculation error, the rest a copy error), and the pupil goes on from the
// row as typed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "ProgramRun.h"

namespace nb::driver {
namespace {

enum class Counted { Calculation, Copy };

struct Case {
    const char* name;
    const DrivenTutor* tutor;
    const char* task;
    // Cell and keys, "|" between them: "B1 6q|B3 4" types 6q into cell B1,
    // then 4 into B3 ("click B2" clicks a cell). The "=" (the space bar)
    // follows in the last cell named.
    const char* keys;
    const char* said;  // the refusal spoken
    Counted counted;
    const char* goOn;   // keys that then take the step, in the same form
    const char* taken;  // what the worksheet then shows
};

const Case kCases[] = {
    // The integer tutor: rows B to I.
    {"IntegerResultBegun", &kInteger, "2*3+4=", "B1 6q|B3 4{SPACE}|C1 1", "Non ", Counted::Calculation,
     "C1 0{SPACE}", "\\r\\n6+4=\\r\\n10"},
    {"IntegerLaterNumberBegun", &kInteger, "2+3*4=", "B1 2q|B2 1", "Non ", Counted::Calculation, "B2 2{SPACE}",
     "\\r\\n2+12="},
    {"IntegerShortOfTheRowsEnd", &kInteger, "2*3+4+5=", "B1 6q|B3 4", "Non ", Counted::Calculation,
     "B3 q|B4 5{SPACE}", "\\r\\n6+4+5="},
    {"IntegerFirstCellEndsNothing", &kInteger, "2*3+4=", "B1 6", "Non ", Counted::Calculation, "B1 q|B3 4{SPACE}",
     "\\r\\n6+4="},
    {"IntegerOperatorMissing", &kInteger, "2+3*4=", "B1 2|click B2|B2 12", "Non ", Counted::Calculation, "", ""},
    {"IntegerBracketOpen", &kInteger, "[(2+3)*4]+1=", "B1 [5", "Noncopiesdessus ", Counted::Copy, "", ""},
    // The round pair worked, the rest not copied: a row of the expression's
    // own value, yet a step skipped.
    {"IntegerStepSkippedToTheSameValue", &kInteger, "(0-0)*(5)=", "B1 0", "Noncopiesdessus ", Counted::Copy, "B1 e|B3 5{SPACE}",
     "\\r\\n0*5="},
    {"PositiveStepSkippedToTheSameValue", &kPositive, "(0-0)*(5)=", "B1 0", "Noncopiesdessus ", Counted::Copy,
     "B1 e|B3 5{SPACE}", "\\r\\n0*5="},
    // The signed grid: each step laid back into row A.
    {"SignedResultBegun", &kSigned, "2*3+4=", "B1 6q|B3 4{SPACE}|B1 1", "Non ", Counted::Calculation,
     "B1 0{SPACE}", "\\r\\n6+4=\\r\\n10"},
    {"SignedLaterNumberBegun", &kSigned, "2+3*4=", "B1 2q|B2 1", "Non ", Counted::Calculation, "B2 2{SPACE}",
     "\\r\\n2+12="},
    {"SignedShortOfTheRowsEnd", &kSigned, "2*3+4+5=", "B1 6q|B3 4", "Non ", Counted::Calculation,
     "B3 q|B4 5{SPACE}", "\\r\\n6+4+5="},
    {"SignedFirstCellEndsNothing", &kSigned, "2*3+4=", "B1 6", "Non ", Counted::Calculation, "B1 q|B3 4{SPACE}",
     "\\r\\n6+4="},
    // The power tutor: number digits without Shift.
    {"PowerResultBegun", &kPower, "2*3+4=", "B1 {6}q|B3 {4}{SPACE}|B1 {1}", "Non ", Counted::Calculation,
     "B1 {0}{SPACE}", "\\r\\n6+4=\\r\\n10"},
    {"PowerLaterNumberBegun", &kPower, "2+3*4=", "B1 {2}q|B2 {1}", "Non ", Counted::Calculation,
     "B2 {2}{SPACE}", "\\r\\n2+12="},
    {"PowerOperatorTypedAlready", &kPower, "2+3*4=", "B1 {2}q", "Noncopiesdessus ", Counted::Copy,
     "B2 {1}{2}{SPACE}", "\\r\\n2+12="},
    {"PowerBracketOpen", &kPower, "[(2+3)*4]+1=", "B1 [{5}", "Noncopiesdessus ", Counted::Copy, "", ""},
    // The fraction tutor.
    {"FractionShortOfTheRowsEnd", &kFraction, "2*3+1/2+1=", "B1 {6}q|B3 {1}|B3D {2}|B3", "Non ",
     Counted::Calculation, "", ""},
    {"FractionFirstCellEndsNothing", &kFraction, "2*3+1/2=", "B1 {6}", "Non ", Counted::Calculation, "", ""},
    // "=" in a denominator box while the fraction is still due.
    {"FractionDenominatorDue", &kFraction, "2*3+1/2=", "B1 {6}q|B3 {1}|B3D", "Noncopiesdessus ", Counted::Copy,
     "B3D {2}|B3 {SPACE}", "\\r\\n6+1/2="},
};

class EqualsRefusal : public ::testing::TestWithParam<Case>, protected ProgramRun {
protected:
    static void SetUpTestSuite() { startInPicturesFolder(); }
};

TEST_P(EqualsRefusal, IsSaidCountedAsTheGuardCountsAndThePupilGoesOn) {
    const Case& c = GetParam();
    const DrivenTutor& t = *c.tutor;
    answerTask(t, c.task);
    std::string cell;
    run(cellScript(t.cells, c.keys, cell) + "wait\n");
    const int calc = count(t.calc), copy = count(t.copy);
    const std::string sheet = text(t.worksheet);

    const std::string output = run(std::string("type ") + t.cells + cell + " {SPACE}\nprint " + t.calc + "\n");
    EXPECT_EQ(said(output), std::vector<std::string>{std::string("speech: ReadAloud \"") + c.said + "\""}) << output;
    const bool calculation = c.counted == Counted::Calculation;
    EXPECT_EQ(count(t.calc), calc + (calculation ? 1 : 0));
    EXPECT_EQ(count(t.copy), copy + (calculation ? 0 : 1));
    EXPECT_EQ(text(t.worksheet), sheet) << "no step is taken";

    if (std::string(c.goOn).empty()) return;
    run(cellScript(t.cells, c.goOn, cell));
    EXPECT_NE(text(t.worksheet).find(c.taken), std::string::npos) << text(t.worksheet);
}

INSTANTIATE_TEST_SUITE_P(Tutors, EqualsRefusal, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Once the task's last result is given, "=" in its cell does nothing until
// "Efface tous": the result is neither said nor counted a second time.
TEST_F(EqualsRefusal, AfterTheTasksLastResultDoesNothing) {
    struct Done {
        const DrivenTutor* tutor;
        const char* result;  // typed into B1, "=" last
        const char* done;    // the counter of expressions worked
    };
    for (const Done& d : {Done{&kInteger, "5{SPACE}", "Form7.EsprSvolte"},
                          Done{&kSigned, "5{SPACE}", "Form8.FEsprSvolte"},
                          Done{&kPower, "{5}{SPACE}", "FormPt.FEsprSvolte"}}) {
        const DrivenTutor& t = *d.tutor;
        app.setMainForm(program->mainWindow());
        run(std::string(t.open) + "\nsettext MainForm.Memo 2+3=\n" + t.answer + "\n");
        run(std::string("type ") + t.cells + "B1 " + d.result + "\n");
        ASSERT_EQ(text(d.done), "1") << t.open;
        const std::string sheet = text(t.worksheet);
        const std::string output = run(std::string("type ") + t.cells + "B1 {SPACE}\nprint " + d.done + "\n");
        EXPECT_TRUE(said(output).empty()) << output;
        EXPECT_EQ(text(d.done), "1") << t.open;
        EXPECT_EQ(text(t.worksheet), sheet) << t.open;
    }
}

}  // namespace
}  // namespace nb::driver
