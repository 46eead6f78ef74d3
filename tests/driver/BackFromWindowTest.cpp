// A window a tutor's button opened (the report of "Évaluation", the guide)
// and the pupil back in the tutor, by its title bar or by closing that
// window: the pupil's next keys go to the task cell typed in before, as they
// do when the section is resumed, and the tutor's "=" key (the space bar)
// takes the step instead of pressing the button again.
#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "SectionControls.h"

namespace nb::driver {
namespace {

// A tutor's controls, with its guide and the keys of its task around the
// button.
struct BackTutor : SectionControls {
    const char* guide;      // "Guide"
    const char* guideForm;  // the guide's window
    // The keys of the first line before the button (one of them wrong), the
    // rest of it after: the second line is laid then.
    const char* before;
    const char* after;
    const char* laidBox;  // a box that shows the second line once laid
    const char* laid;     // what it shows then (part of its text, escaped as the driver prints it)
};

// The column tutor's "Évaluation" is not there during a task: no report to
// open from it, so no "Modalité Test" to start one with.
constexpr SectionControls withoutReport(SectionControls s) {
    s.testButton = nullptr;
    return s;
}

// The column tutor lays the operands (47 + 85 = 132 from the units; 12 + 5 =
// 17, then 9 x 3); an algebra tutor's worksheet shows the line it lays.
const BackTutor kBackTutors[] = {
    {withoutReport(sectionControls("Additions")), "BitBtn1", "GuidaOpMat", "52", "31", "RichOperat", "31"},
    {withoutReport(sectionControls("AllOperations")), "BitBtn1", "GuidaOpMat", "18{BS}", "7", "RichOperat", "9"},
    {sectionControls("Integer"), "BtnGuidaAlg", "GuidaAlg", "6", "5 ", "RichEspresL", "\\r\\n4*5="},
    {sectionControls("PositiveGrid"), "FBtnGuidaAlg", "GuidaAlg", "6", "5 ", "FRichEspresL", "\\r\\n4*5="},
    {sectionControls("SignedGrid"), "FBtnGuidaAlg", "GuidaAlg", "6", "5 ", "FRichEspresL", "\\r\\n4*5="},
    {sectionControls("Power"), "FBtnGuidaAlg", "GuidaAlg", "{6}", "{5}{SPACE}", "PtRichEspresL", "\\r\\n4*5="},
    {sectionControls("Fraction"), "FBtnGuidaAlg", "GuidaAlg", "{SPACE}{7}", "{6}{1}{SPACE}", "PtFrRichEspresL",
     "\\r\\n1/2*1/4="},
};

// The report is there for the pupil in a test the teacher set with its
// evaluation; the guide in a lesson (a test hides it).
enum class Opened { Report, Guide };
enum class Back { TitleBar, Closed };

struct Row {
    BackTutor tutor;
    Opened opened;
    Back back;
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.tutor.name; }

std::vector<Row> rows() {
    std::vector<Row> out;
    for (const BackTutor& t : kBackTutors)
        for (Opened o : {Opened::Report, Opened::Guide})
            if (o == Opened::Guide || t.testButton)
                for (Back b : {Back::TitleBar, Back::Closed}) out.push_back({t, o, b});
    return out;
}

class BackFromAWindow : protected ProgramRun {
protected:
    BackFromAWindow() { app.setMainForm(program->mainWindow()); }
    std::string in(const BackTutor& t, const char* control) { return std::string(t.window) + "." + control; }

    // The button clicked, its window shown, and the pupil back in the tutor.
    void openAndComeBack(const BackTutor& t, const char* button, const std::string& other, Back back) {
        ASSERT_TRUE(available(in(t, button))) << button;
        const std::string out = run("click " + in(t, button) + "\n");
        ASSERT_TRUE(control(other).visible()) << out;
        if (back == Back::Closed) run("close " + other + "\n");
        run(std::string("activate ") + t.window + "\n");
    }
    std::string focusName() { return app.focused() ? app.focused()->name() : "nothing"; }
};

class BackFromAWindowItOpened : public ::testing::TestWithParam<Row>, protected BackFromAWindow {
protected:
    static void SetUpTestSuite() { startInPicturesFolder(); }
};

TEST_P(BackFromAWindowItOpened, TheNextKeysGoToTheTaskCell) {
    const auto& [t, opened, back] = GetParam();
    run(std::string("click Numbrel.") + t.open + "\nsettext MainForm.Memo " + t.task + "\n");
    if (std::string(t.window) == "FormNUM") run("settext FormNUM.AlunnoNum Lina\n");
    if (opened == Opened::Report)
        run("click " + in(t, t.testButton) + "\ntype ImpostaVerifica.Edit1 pluvok\n"
            "click ImpostaVerifica.xValutareNum\nclick ImpostaVerifica.InizioVer\n");
    else
        run("click " + in(t, t.answer) + "\n");
    std::string out = typeAtFocus(t.before);
    ASSERT_EQ(count(in(t, t.errors)), 1) << out;
    ui::Control* cell = app.focused();
    ASSERT_TRUE(cell && cell->form() == &control(t.window)) << out;

    const std::string other = opened == Opened::Report ? "ReportForm" : t.guideForm;
    openAndComeBack(t, opened == Opened::Report ? t.evaluation : t.guide, other, back);
    EXPECT_EQ(app.focused(), cell) << "the focus is on " << focusName();
    out += typeAtFocus(t.after);
    // The step taken, the second line laid, the window not opened again.
    EXPECT_NE(text(in(t, t.laidBox)).find(t.laid), std::string::npos) << out;
    EXPECT_EQ(app.activeForm(), &control(t.window)) << out;
    if (back == Back::Closed) {
        EXPECT_FALSE(control(other).visible()) << out;
    }
}

std::string rowName(const ::testing::TestParamInfo<Row>& info) {
    return std::string(info.param.tutor.name) + (info.param.opened == Opened::Report ? "_Report" : "_Guide") +
           (info.param.back == Back::TitleBar ? "_TitleBar" : "_Closed");
}

INSTANTIATE_TEST_SUITE_P(Tutors, BackFromAWindowItOpened, ::testing::ValuesIn(rows()), rowName);

// The column tutor's "Évaluation", there once a lesson is over: back from its
// report, the caret is where the lesson left it, and the space bar does not
// open the report again.
class BackFromTheColumnReport : public ::testing::TestWithParam<Back>, protected BackFromAWindow {
protected:
    static void SetUpTestSuite() { startInPicturesFolder(); }
};

TEST_P(BackFromTheColumnReport, TheCaretIsWhereTheLessonLeftIt) {
    const BackTutor& t = kBackTutors[0];
    run("click Numbrel.BtAddiction\nsettext MainForm.Memo 47+85=\nsettext FormNUM.AlunnoNum Lina\n"
        "click FormNUM.RispondiTu\n");
    std::string out = typeAtFocus("231");
    ui::Control* cell = app.focused();
    ASSERT_TRUE(cell && cell->form() == &control("FormNUM")) << out;
    openAndComeBack(t, t.evaluation, "ReportForm", GetParam());
    EXPECT_EQ(app.focused(), cell) << "the focus is on " << focusName();
    out = typeAtFocus("{SPACE}");
    EXPECT_EQ(app.activeForm(), &control("FormNUM")) << out;
    if (GetParam() == Back::Closed) {
        EXPECT_FALSE(control("ReportForm").visible()) << out;
    }
}

INSTANTIATE_TEST_SUITE_P(Column, BackFromTheColumnReport, ::testing::Values(Back::TitleBar, Back::Closed),
                         [](const ::testing::TestParamInfo<Back>& info) {
                             return std::string(info.param == Back::TitleBar ? "TitleBar" : "Closed");
                         });

}  // namespace
}  // namespace nb::driver
