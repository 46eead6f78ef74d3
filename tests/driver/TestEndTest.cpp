// A test ends by the teacher's "Fin Test" with the password, and by nothing
// else the test set-up window does: opened from the tutor's "Modalité Test"
// in the middle of a test and left without it (closed, "OK" or "Fin Test"
// with no password, a wrong password, the password typed and the window
// closed), it leaves the test as it was: the buttons it takes from the
// pupil, its mode label, its hold on the main menu's sections, its times and
// its counts. The times and counts are read from the report, by the test's
// own clock: begun at 09:00:00 and its last line worked twelve minutes later.
// Below, the lines an algebra test lays after the set-up window was opened
// and closed, and the report's times at fractions of a second.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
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

// A test run by the teacher and the pupil, through the whole program.
class TestRun : protected ProgramRun {
protected:
    TestRun() { app.setMainForm(program->mainWindow()); }

    static std::string in(const TestedSection& s, const char* control) { return std::string(s.window) + "." + control; }
    void teacher(const TestedSection& s) { run("click " + in(s, s.testButton) + "\ntype ImpostaVerifica.Edit1 pluvok\n"); }
    // The second line of the section's task, whose keys are `second`.
    static std::string secondLine(const TestedSection& s) {
        const std::string task = s.task;
        return task.substr(task.find("\\r\\n") + 4);
    }
    // The section opened on the task and its test begun.
    void beginTest(const TestedSection& s, const std::string& task) {
        run(std::string("click Numbrel.") + s.open + "\nsettext MainForm.Memo " + task + "\n");
        teacher(s);
        run("click ImpostaVerifica.InizioVer\n");
    }

    // The test as the pupil has it: no lesson button, the mode label the test's.
    void expectTheTest(const TestedSection& s, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_FALSE(control("ImpostaVerifica").visible());
        EXPECT_EQ(text(in(s, s.mode)), s.testMode);
        for (const auto& b : s.lessonButtons) EXPECT_FALSE(available(in(s, b.c_str()))) << b;
    }
    // The task editor's "Evaluation": the report of the test so far.
    std::string editorReport() {
        run("show MainForm\nclick MainForm.ValutaLez\n");
        const std::string r = control("ReportForm.ReportMemo").text();
        run("close ReportForm\n");
        return r;
    }
};

class TestEndedByFinTestAlone : public ::testing::TestWithParam<Row>, protected TestRun {
protected:
    static void SetUpTestSuite() { startInPicturesFolder(); }
};

TEST_P(TestEndedByFinTestAlone, TheSetUpLeftWithoutItKeepsTheTest) {
    const TestedSection& s = *GetParam().section;
    const Leaving& l = *GetParam().leaving;
    run("date 2026-12-16 09:00:00\n");
    beginTest(s, s.task);
    run("advance 300000\n");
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

// The set-up window opened and closed in the middle of an algebra test takes
// nothing from the lines laid after it: the next line laid still shows the
// test's mode label and the test goes on to its last line.
class SetUpLeftMidTest : public ::testing::TestWithParam<const TestedSection*>, protected TestRun {
protected:
    static void SetUpTestSuite() { startInPicturesFolder(); }
};

TEST_P(SetUpLeftMidTest, TheNextLineLaidShowsTheTestsMode) {
    const TestedSection& s = *GetParam();
    // Three lines alike.
    const std::string line = secondLine(s);
    beginTest(s, line + "\\r\\n" + line + "\\r\\n" + line);
    typeAtFocus(s.second);
    run("click " + in(s, s.testButton) + "\nclose ImpostaVerifica\nactivate " + s.window + "\n");
    std::string out = typeAtFocus(s.second);
    EXPECT_EQ(out.find(" \"Fin"), std::string::npos) << "the test ended at its second line: " << out;
    expectTheTest(s, "the line after the set-up's laid");
    out = typeAtFocus(s.second);
    EXPECT_NE(out.find(" \"Fin"), std::string::npos) << "the third line was not worked: " << out;
}

std::vector<const TestedSection*> algebraSections() {
    std::vector<const TestedSection*> out;
    for (const auto& s : kSections)
        if (std::string(s.window) != "FormNUM") out.push_back(&s);
    return out;
}

INSTANTIATE_TEST_SUITE_P(AlgebraTutors, SetUpLeftMidTest, ::testing::ValuesIn(algebraSections()),
                         [](const ::testing::TestParamInfo<const TestedSection*>& info) {
                             return std::string(info.param->name);
                         });

// The report prints each time cut to the second, and the time employed is
// the printed end less the printed begin, whatever the fractions of a second
// the test began and ended at: a test of one line, begun at one instant and
// its last key typed at another.
struct Instants {
    const char* name;
    const char* begin;  // "YYYY-MM-DD HH:MM:SS" and the milliseconds past it
    int beginMs;
    const char* end;
    int endMs;
    const char* employed;
};
const Instants kInstants[] = {
    {"EndsEarlierInItsSecond", "2026-12-16 09:00:00", 950, "2026-12-16 09:02:00", 300, "00:02:00"},
    {"LessThanASecondAcrossOne", "2026-12-16 09:00:00", 950, "2026-12-16 09:00:01", 0, "00:00:01"},
    {"AcrossAMinute", "2026-12-16 09:00:59", 900, "2026-12-16 09:01:00", 0, "00:00:01"},
    {"AcrossAnHour", "2026-12-16 09:59:30", 900, "2026-12-16 10:00:30", 200, "00:01:00"},
    {"AcrossMidnight", "2026-12-16 23:59:59", 900, "2026-12-17 00:00:00", 100, "00:00:01"},
};

struct TimedRow {
    const TestedSection* section;
    const Instants* instants;
};
void PrintTo(const TimedRow& r, std::ostream* os) { *os << r.section->name << " " << r.instants->name; }

class ReportTimes : public ::testing::TestWithParam<TimedRow>, protected TestRun {
protected:
    static void SetUpTestSuite() { startInPicturesFolder(); }
    // The millisecond of the day of an OLE date, and the second of the day of a row's instant.
    static long long msOfDay(double ole) { return std::llround((ole - std::floor(ole)) * 86400000.0) % 86400000; }
    static long long secondOfDay(const char* when) {
        return (std::atoi(when + 11) * 60LL + std::atoi(when + 14)) * 60 + std::atoi(when + 17);
    }
};

TEST_P(ReportTimes, EmployedIsThePrintedEndLessThePrintedBegin) {
    const TestedSection& s = *GetParam().section;
    const Instants& t = *GetParam().instants;
    // One line; its keys but the last before the end instant.
    const std::string keys = s.second;
    const std::size_t last = keys.back() == '}' ? keys.rfind('{') : keys.size() - 1;
    run(std::string("date ") + t.begin + "\nadvance " + std::to_string(t.beginMs) + "\n");
    beginTest(s, secondLine(s));
    typeAtFocus(keys.substr(0, last));
    run(std::string("date ") + t.end + "\nadvance " + std::to_string(t.endMs) + "\n");
    const std::string out = typeAtFocus(keys.substr(last));
    ASSERT_NE(out.find(" \"Fin"), std::string::npos) << "the test did not end: " << out;
    // The tutor took its times in the rows' seconds, a moment after each
    // instant (what it does before it looks at the clock), the end's fraction
    // of a second still below the begin's.
    app::AppContext& ctx = program->ctx;
    const app::TutorKind k = ctx.registry.inUse();
    const app::Tutor* tutor = ctx.tutor(k);
    ASSERT_NE(tutor, nullptr);
    const long long began = msOfDay(tutor->lessonStartTime());
    const long long ended = msOfDay(k == app::TutorKind::Arithmetic ? ctx.LessonEndTime : tutor->lessonEndTime());
    ASSERT_TRUE(began / 1000 == secondOfDay(t.begin) && ended / 1000 == secondOfDay(t.end) &&
                ended % 1000 < began % 1000)
        << "begun at " << began << " ms of the day, ended at " << ended;
    const std::string r = editorReport();
    const std::string day(t.begin + 8, 2), month(t.begin + 5, 2), year(t.begin, 4);
    const std::string want = " Date: " + day + "/" + month + "/" + year + "\r\n Begin times: " +
                             std::string(t.begin + 11) + "\r\n Finisced times: " + std::string(t.end + 11) +
                             "\r\n Employed time: " + t.employed + "\r";
    EXPECT_NE(r.find(want), std::string::npos) << "want:\n" << want << "\nthe report:\n" << r;
}

std::vector<TimedRow> timedRows() {
    std::vector<TimedRow> out;
    for (const auto& s : kSections)
        for (const auto& t : kInstants) out.push_back({&s, &t});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Sections, ReportTimes, ::testing::ValuesIn(timedRows()),
                         [](const ::testing::TestParamInfo<TimedRow>& info) {
                             return std::string(info.param.section->name) + "_" + info.param.instants->name;
                         });

}  // namespace
}  // namespace nb::driver
