// A test ends by the teacher's "Fin Test" with the password, and by nothing
// else the test set-up window does: opened from the tutor's "Modalité Test"
// in the middle of a test and left without it (closed, "OK" or "Fin Test"
// with no password, a wrong password, the password typed and the window
// closed), it leaves the test as it was: the buttons it takes from the
// pupil, its mode label, its hold on the main menu's sections, its times and
// its counts. The times and counts are read from the report, by the test's
// own clock: begun at 09:00:00 and its last line worked twelve minutes later.
#include <gtest/gtest.h>

#include <vector>

#include "ProgramRun.h"
#include "SectionControls.h"

namespace nb::driver {
namespace {

struct TestedSection : SectionControls {
    const char* mode;      // the mode label
    const char* testMode;  // what it reads during a test
    const char* other;     // another section's button on the main menu
    std::vector<std::string> lessonButtons;  // what the test takes from the pupil
    // A wrong key of the first line, counted once; the rest of that line; the second line.
    const char* wrong;
    const char* first;
    const char* second;
};

// An algebra tutor's seven lesson buttons, named with its prefix.
std::vector<std::string> algebraButtons(const char* p) {
    std::vector<std::string> out;
    for (const char* b : {"RispondiTuAlg", "BtnSalvaAlg", "CaricaLezAlg", "BtnGuidaAlg", "BtnStampaAlg",
                          "BitCancellaAlg", "UDidAlg"})
        out.push_back(std::string(p) + b);
    return out;
}

// 47 + 85 = 132 and 31 + 4 = 35, typed from the units; 2 + 3 and 4 * 5;
// 1/2 * 1/3 = 1/6 and 1/2 * 1/4 = 1/8, each denominator typed first.
const TestedSection kSections[] = {
    {sectionControls("Additions"), "LabModalita", "Test Modality", "PosNumbExt",
     {"CarLez", "ASCOLTA", "RispondiTu", "RISPONDI", "BtStopLez", "BtValutazione", "LogosLog", "BtCancella", "CompRand"},
     "3", "231", "53"},
    {sectionControls("Integer"), "AlgModalita", "Test Modality", "BtAddiction", algebraButtons(""), "6", "5 ", "20 "},
    {sectionControls("PositiveGrid"), "FAlgModalita", "Test Modality", "BtAddiction", algebraButtons("F"), "6", "5 ", "20 "},
    {sectionControls("SignedGrid"), "FAlgModalita", "Test Modality", "BtAddiction", algebraButtons("F"), "6", "5 ", "20 "},
    {sectionControls("Power"), "FAlgModalita", "Modalità verifica", "BtAddiction", algebraButtons("F"), "{6}", "{5}{SPACE}",
     "{2}{0}{SPACE}"},
    {sectionControls("Fraction"), "FAlgModalita", "Test Modality", "BtAddiction", algebraButtons("F"),
     "{SPACE}{7}", "{6}{1}{SPACE}", "{SPACE}{8}{1}{SPACE}"},
};

// What the set-up window is made to do without ending the test.
struct Leaving {
    const char* name;
    const char* lines;
};
const Leaving kLeavings[] = {
    {"Closed", "close ImpostaVerifica\n"},
    {"OkWithoutPassword", "click ImpostaVerifica.BitBtn1\n"},
    {"FinTestWithoutPassword", "click ImpostaVerifica.AnnulVer\n"},
    {"WrongPassword", "type ImpostaVerifica.Edit1 pluvox{RET}\nclick ImpostaVerifica.AnnulVer\n"},
    {"PasswordTypedThenClosed", "type ImpostaVerifica.Edit1 pluvok\nclose ImpostaVerifica\n"},
};

struct Row {
    const TestedSection* section;
    const Leaving* leaving;
};
void PrintTo(const Row& r, std::ostream* os) { *os << r.section->name << " " << r.leaving->name; }

std::vector<Row> rows() {
    std::vector<Row> out;
    for (const auto& s : kSections)
        for (const auto& l : kLeavings) out.push_back({&s, &l});
    return out;
}

class TestEndedByFinTestAlone : public ::testing::TestWithParam<Row>, protected ProgramRun {
protected:
    static void SetUpTestSuite() { startInPicturesFolder(); }
    TestEndedByFinTestAlone() { app.setMainForm(program->mainWindow()); }

    static std::string in(const TestedSection& s, const char* control) { return std::string(s.window) + "." + control; }
    void teacher(const TestedSection& s) { run("click " + in(s, s.testButton) + "\ntype ImpostaVerifica.Edit1 pluvok\n"); }

    // The test as the pupil has it: no lesson button, the mode label the test's.
    void expectTheTest(const TestedSection& s, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_FALSE(control("ImpostaVerifica").visible());
        EXPECT_EQ(text(in(s, s.mode)), s.testMode);
        for (const auto& b : s.lessonButtons) EXPECT_FALSE(available(in(s, b.c_str()))) << b;
    }
    // A time of the report, "HH:MM:SS" after its label, in seconds; -1 when
    // the report shows none.
    static int seconds(const std::string& report, const std::string& label) {
        const auto at = report.find(label);
        if (at == std::string::npos || report.size() < at + label.size() + 8) return -1;
        const std::string t = report.substr(at + label.size(), 8);
        if (t[2] != ':' || t[5] != ':' || t.find_first_not_of("0123456789:") != std::string::npos) return -1;
        return std::stoi(t.substr(0, 2)) * 3600 + std::stoi(t.substr(3, 2)) * 60 + std::stoi(t.substr(6, 2));
    }
    // The task editor's "Evaluation": the report of the test so far.
    std::string editorReport() {
        run("show MainForm\nclick MainForm.ValutaLez\n");
        const std::string r = control("ReportForm.ReportMemo").text();
        run("close ReportForm\n");
        return r;
    }
};

TEST_P(TestEndedByFinTestAlone, TheSetUpLeftWithoutItKeepsTheTest) {
    const TestedSection& s = *GetParam().section;
    const Leaving& l = *GetParam().leaving;
    run(std::string("date 2026-12-16 09:00:00\nclick Numbrel.") + s.open + "\nsettext MainForm.Memo " + s.task + "\n");
    teacher(s);
    run("click ImpostaVerifica.InizioVer\nadvance 300000\n");
    std::string out = typeAtFocus(s.wrong);
    ASSERT_EQ(count(in(s, s.errors)), 1) << out;
    out += typeAtFocus(s.first);
    run("advance 300000\n");

    run("click " + in(s, s.testButton) + "\n");
    ASSERT_TRUE(control("ImpostaVerifica").visible());
    run(l.lines);
    if (control("ImpostaVerifica").visible()) run("close ImpostaVerifica\n");
    expectTheTest(s, "the set-up left");
    editorReport();

    // Every section's button brings the test back.
    run(std::string("close ") + s.window + "\nclick Numbrel." + s.other + "\n");
    ASSERT_TRUE(control(s.window).visible()) << "another section opened during the test";
    expectTheTest(s, "the test's window back");
    run("advance 120000\n");
    out = typeAtFocus(s.second);
    EXPECT_NE(out.find(" \"Fin"), std::string::npos) << out;
    expectTheTest(s, "the test's last line worked");

    teacher(s);
    run("click ImpostaVerifica.AnnulVer\n");
    EXPECT_EQ(text(in(s, s.mode)), "Lesson Modality");
    const std::string r = editorReport();
    SCOPED_TRACE(r);
    // Begun with the test; ended with its last line, twelve minutes on (and
    // the moment the tutor takes over its last key); employed all of it.
    const int begin = seconds(r, " Begin times: "), end = seconds(r, " Finisced times: ");
    EXPECT_EQ(begin, 9 * 3600);
    EXPECT_GE(end, begin + 12 * 60);
    EXPECT_LT(end, begin + 12 * 60 + 5);
    EXPECT_EQ(seconds(r, " Employed time: "), end - begin);
    if (std::string(s.window) == "FormNUM") {
        EXPECT_NE(r.find(" Errors: 1, on total number complete operations developed 2\r"), std::string::npos);
    } else {
        EXPECT_NE(r.find("Espressioni svolte N°:2\r\nTOTALE ERRORI  N°:1"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Sections, TestEndedByFinTestAlone, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.section->name) + "_" + info.param.leaving->name;
                         });

}  // namespace
}  // namespace nb::driver
