// The task-flow rule over every algebra tutor, through the whole program: a
// task line that cannot be worked is said once and skipped, and the next
// "Reponds" lays the line after it; the task never goes back to its first
// line and a bad line never takes the next one along.
#include <gtest/gtest.h>

#include "ProgramRun.h"

namespace nb::driver {
namespace {

struct TutorWindow {
    const char* name;
    const char* open;       // the script line that opens it
    const char* answer;     // "Reponds"
    const char* position;   // where the next expression starts
    const char* worksheet;  // the worksheet
    const char* good;       // a line it works
    const char* tooLong;    // a line longer than its grid
};

const TutorWindow kTutors[] = {
    {"Integer", "show Form7", "press Form7.RispondiTuAlg", "Form7.IndEspr", "Form7.RichEspresL", "2+3=",
     "1+2+3+4+5+6+7+8+9+1+2+3+4+5+6="},
    {"PositiveGrid", "click Numbrel.PosNumbContr", "press Form8.FRispondiTuAlg", "Form8.FIndEspr",
     "Form8.FRichEspresL", "2+3=", "1+2+3+4+5+6+7+8+9+1+2+3+4+5+6="},
    {"SignedGrid", "click Numbrel.RationalNumb", "press Form8.FRispondiTuAlg", "Form8.FIndEspr",
     "Form8.FRichEspresL", "2+3=", "1+2+3+4+5+6+7+8+9+1+2+3+4="},
    {"Power", "press RationalNumbPot", "press FormPt.FRispondiTuAlg", "FormPt.PtIndEspr", "FormPt.PtRichEspresL",
     "2+3=", "1+2+3+4+5+6+7+8+9+1+2+3+4="},
    {"Fraction", "press Numbrel.BitBtn1", "press FormPotFr.FRispondiTuAlg", "FormPotFr.PtIndEspr",
     "FormPotFr.PtFrRichEspresL", "1/2+1/3=", "1/2+1/2+1/2+1/2+1/2+1/2+1/2+1/2+1/2+1/2+1/2+1/2+1/2="},
};

enum class Bad { TooLong, Letter, NoEquals, Unworkable, ExponentMissing };
const Bad kBad[] = {Bad::TooLong, Bad::Letter, Bad::NoEquals, Bad::Unworkable, Bad::ExponentMissing};

std::string badLine(const TutorWindow& t, Bad b) {
    const bool fraction = std::string(t.name) == "Fraction";
    switch (b) {
        case Bad::TooLong: return t.tooLong;
        case Bad::Letter: return fraction ? "1/2+A=" : "2+A=";
        case Bad::NoEquals: return fraction ? "1/2+1/3" : "2+3";
        case Bad::Unworkable: return fraction ? "1/2:0=" : "7:0=";
        case Bad::ExponentMissing: return fraction ? "1/2^=" : "2^=";
    }
    return {};
}

class TaskFlowRule : public ::testing::TestWithParam<std::tuple<TutorWindow, Bad>>, protected ProgramRun {
protected:
    static void SetUpTestSuite() { startInPicturesFolder(); }
};

TEST_P(TaskFlowRule, ABadLineIsSaidOnceAndTheNextReplyLaysTheLineAfterIt) {
    const auto& [t, b] = GetParam();
    const std::string bad = badLine(t, b);
    app.setMainForm(program->mainWindow());
    run(std::string(t.open) + "\nsettext MainForm.Memo " + bad + "\\r\\n" + t.good + "\\r\\n" + bad + "\n");
    const std::string said = run(std::string(t.answer) + "\nprint " + t.position + "\n");
    // Said, and the task goes on right after the bad line, never at line 1.
    EXPECT_NE(said.find("speech:"), std::string::npos) << said;
    EXPECT_EQ(text(t.position), std::to_string(bad.size())) << bad;
    EXPECT_EQ(text(t.worksheet).find(t.good), std::string::npos) << "the bad line took the next one along";
    // The next "Reponds" lays the next line, whole.
    run(std::string(t.answer) + "\n");
    const std::string sheet = text(t.worksheet);
    EXPECT_NE(sheet.find(std::string("\\r\\n") + t.good), std::string::npos) << sheet;
    EXPECT_EQ(text(t.position), std::to_string(bad.size() + 2 + std::string(t.good).size()));
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<TutorWindow, Bad>>& info) {
    static const char* const kNames[] = {"TooLong", "Letter", "NoEquals", "Unworkable", "ExponentMissing"};
    return std::string(std::get<0>(info.param).name) + "_" + kNames[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Tutors, TaskFlowRule,
                         ::testing::Combine(::testing::ValuesIn(kTutors), ::testing::ValuesIn(kBad)), caseName);

// A task whose last line cannot be worked still ends, once the line before
// it is worked: the bad line is said, then the end word, once.
struct LastLineBad {
    const char* name;
    const DrivenTutor* tutor;
    const char* keys;  // the result of "2+3=" and "="
};
class TaskEndsOnABadLine : public ::testing::TestWithParam<LastLineBad>, protected ProgramRun {
protected:
    static void SetUpTestSuite() { startInPicturesFolder(); }
};

TEST_P(TaskEndsOnABadLine, TheEndWordFollowsTheBadLine) {
    const DrivenTutor& t = *GetParam().tutor;
    answerTask(t, "2+3=\\r\\n7:0=");
    std::string last;
    const std::vector<std::string> lines = said(run(cellScript(t.cells, GetParam().keys, last)));
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("\"Fin \""), std::string::npos) << lines.back();
    int ends = 0, refusal = -1, end = -1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("\"Fin \"") != std::string::npos) ++ends, end = static_cast<int>(i);
        if (lines[i].find("Attdefpascoher") != std::string::npos || lines[i].find("\"Non \"") != std::string::npos)
            refusal = static_cast<int>(i);
    }
    EXPECT_EQ(ends, 1);
    EXPECT_LT(refusal, end) << "the bad line is said before the task ends";
    // Nothing more is due: "Reponds" again neither lays a line nor ends the task twice.
    const std::vector<std::string> again = said(run(std::string(t.answer) + "\n"));
    for (const std::string& l : again) EXPECT_EQ(l.find("\"Fin \""), std::string::npos) << l;
}

INSTANTIATE_TEST_SUITE_P(Tutors, TaskEndsOnABadLine,
                         ::testing::Values(LastLineBad{"Integer", &kInteger, "B1 5{SPACE}"},
                                           LastLineBad{"PositiveGrid", &kPositive, "B1 5{SPACE}"},
                                           LastLineBad{"SignedGrid", &kSigned, "B1 5{SPACE}"},
                                           LastLineBad{"Power", &kPower, "B1 {5}{SPACE}"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nb::driver
