// What the report holds once a lesson or a test has ended and the pupil goes
// on. A lesson's report keeps its work whatever follows its end ("Reponds",
// "Efface tous", a line typed into row A) until a new task is loaded: a line
// typed after its end is one more expression of the lesson. A test's
// report holds the test alone: what the pupil does after its last line or
// after the teacher's "Fin Test" (a line typed into row A, the rest of the
// task worked) is not in it, and its end time stays the test's, until a new
// lesson or test begins. Each is read by the task editor's "Evaluation",
// through the whole program, in the five algebra tutors and in a test of the
// column tutor.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ProgramRun.h"
#include "SectionControls.h"

namespace nb::driver {
namespace {

// A tutor with the keys of its lines: a first line worked with one wrong key,
// and a second one (the task's second line, or the same typed into row A)
// worked with or without one.
struct KeyedTutor {
    const SectionControls* section;
    const char* prefix;  // of its buttons and counters' names
    const char* rowA;    // row A's first cell
    const char* line;    // the first line
    const char* lead;    // its first keys in the step row, before a wrong key
    const char* wrong;   // a wrong key of it, counted once
    const char* keys;    // the rest of its keys, to its result
    const char* typed;   // the second line's keys into row A, "=" last
    const char* lead2;   // its first keys in the step row, before a wrong key
    const char* wrong2;  // a wrong key of it
    const char* keys2;   // the rest of its keys, to its result
    const char* line2;   // the second line as the worksheet writes it
    const char* worksheet;
};

const KeyedTutor kTutors[] = {
    {&sectionControls("Integer"), "", "Form7.EdA1", "2+3=", "", "6", "5 ", "4e5 ", "", "6", "20 ", "4*5=", "Form7.RichEspresL"},
    {&sectionControls("PositiveGrid"), "F", "Form8.FEdA1", "2+3=", "", "6", "5 ", "4e5 ", "", "6", "20 ", "4*5=",
     "Form8.FRichEspresL"},
    {&sectionControls("SignedGrid"), "F", "Form8.REdA1", "2+3=", "", "6", "5 ", "4e5 ", "", "6", "20 ", "4*5=",
     "Form8.FRichEspresL"},
    {&sectionControls("Power"), "F", "FormPt.REdA1", "2+3=", "", "{6}", "{5}{SPACE}", "{4}e{5}{SPACE}", "", "{6}",
     "{2}{0}{SPACE}", "4*5=", "FormPt.PtRichEspresL"},
    // 1/2 * 1/3 = 1/6 and 1/2 * 1/4 = 1/8, each denominator typed first.
    {&sectionControls("Fraction"), "F", "FormPotFr.REdA1", "1/2*1/3=", "{SPACE}", "{7}", "{6}{1}{SPACE}",
     "{1}{SPACE}{2}e{1}{SPACE}{4}{SPACE}", "{SPACE}", "{7}", "{8}{1}{SPACE}", "1/2*1/4=",
     "FormPotFr.PtFrRichEspresL"},
};

// How the lesson or test ends, what follows, and what its report then holds.
struct AfterTheEnd {
    const char* name;
    // A lesson, or a test ended by "Fin Test" before the pupil goes on, or after.
    enum Run { Lesson, Test, TestEndedLater } run;
    // The task: its first line and one no tutor works (the task ends at it),
    // or the first line alone (ended on its result), or the first line and
    // the second, which a test stopped by "Fin Test" after the first has laid.
    enum Task { ThenRefused, Alone, ThenSecond } task;
    // Pressed after the end ("Reponds", "Efface tous", "Charge  Leçon", the
    // task editor it opens then closed), or none.
    const char* button;
    bool typed;          // the second line typed into row A (else: the laid line worked)
    bool wrong2;         // with its wrong key
    int done, errors;    // what the report holds
};

const AfterTheEnd kAfterTheEnd[] = {
    // A lesson: the line typed after its end is one more expression of it.
    {"LessonThenReponds", AfterTheEnd::Lesson, AfterTheEnd::ThenRefused, "RispondiTuAlg", true, false, 2, 1},
    {"LessonThenEffaceTous", AfterTheEnd::Lesson, AfterTheEnd::ThenRefused, "BitCancellaAlg", true, false, 2, 1},
    {"LessonOnItsResultThenEffaceTous", AfterTheEnd::Lesson, AfterTheEnd::Alone, "BitCancellaAlg", true, false, 2, 1},
    {"LessonOnItsResultThenReponds", AfterTheEnd::Lesson, AfterTheEnd::Alone, "RispondiTuAlg", true, false, 2, 1},
    {"LessonOnItsResultThenChargeLecon", AfterTheEnd::Lesson, AfterTheEnd::Alone, "CaricaLezAlg", true, false, 2, 1},
    // A test ended by its last line, and "Fin Test": the practice after its end is not the test's.
    {"TestThenTyped", AfterTheEnd::Test, AfterTheEnd::ThenRefused, nullptr, true, true, 1, 1},
    {"TestThenTypedThenFinTest", AfterTheEnd::TestEndedLater, AfterTheEnd::ThenRefused, nullptr, true, true, 1, 1},
    {"TestThenReponds", AfterTheEnd::Test, AfterTheEnd::ThenRefused, "RispondiTuAlg", true, true, 1, 1},
    {"TestOnItsResultThenEffaceTous", AfterTheEnd::Test, AfterTheEnd::Alone, "BitCancellaAlg", true, true, 1, 1},
    {"TestOnItsResultThenChargeLecon", AfterTheEnd::Test, AfterTheEnd::Alone, "CaricaLezAlg", true, true, 1, 1},
    // A test stopped by "Fin Test" after its first line, its second laid.
    {"TestStoppedThenItsLineWorked", AfterTheEnd::Test, AfterTheEnd::ThenSecond, nullptr, false, true, 1, 1},
    {"TestStoppedThenEffaceTous", AfterTheEnd::Test, AfterTheEnd::ThenSecond, "BitCancellaAlg", true, true, 1, 1},
};

void PrintTo(const KeyedTutor& t, std::ostream* os) { *os << t.section->name; }
void PrintTo(const AfterTheEnd& a, std::ostream* os) { *os << a.name; }

// The whole program, and the teacher's and the report's part in it.
class AfterTheEndRun : protected ProgramRun {
protected:
    AfterTheEndRun() { app.setMainForm(program->mainWindow()); }

    static std::string in(const KeyedTutor& t, const std::string& control) {
        return std::string(t.section->window) + "." + control;
    }
    void teacher(const KeyedTutor& t) {
        run("click " + in(t, t.section->testButton) + "\ntype ImpostaVerifica.Edit1 pluvok\n");
    }
    // The tutor's task line opened and begun, as a lesson or as a test.
    void begin(const KeyedTutor& t, const std::string& task, bool test) {
        run(std::string("click Numbrel.") + t.section->open + "\nsettext MainForm.Memo " + task + "\n");
        if (test) {
            teacher(t);
            run("click ImpostaVerifica.InizioVer\n");
        } else {
            run("click " + in(t, t.section->answer) + "\n");
        }
    }
    void finTest(const KeyedTutor& t) {
        teacher(t);
        run("click ImpostaVerifica.AnnulVer\nactivate " + std::string(t.section->window) + "\n");
        ASSERT_EQ(text(in(t, std::string(t.prefix) + "AlgModalita")), "Lesson Modality") << "the test not ended";
    }
    std::string report() {
        run("show MainForm\nclose ReportForm\nclick MainForm.ValutaLez\n");
        const std::string r = control("ReportForm.ReportMemo").text();
        run("close ReportForm\n");
        return r;
    }
    static constexpr int at(int minute) { return 9 * 3600 + minute * 60; }  // 09:MM:00
    // Brackets, copy, signs, calculation, the total and the expressions done,
    // as the window shows them.
    std::vector<int> shown(const SectionControls& s, const char* prefix) {
        std::vector<int> v;
        for (const char* c : {"NmErrPar", "NmErrCop", "NmErrSgn", "NmErrClc", "NmErrTot", "EsprSvolte"})
            v.push_back(count(std::string(s.window) + "." + prefix + c));
        return v;
    }
    std::vector<int> shown(const KeyedTutor& t) { return shown(*t.section, t.prefix); }
    // The same as the report prints them.
    std::vector<int> reported() {
        const std::string r = report();
        std::vector<int> v;
        for (const char* label : {"Errori parentesi:", "Errori copiatura:", "Errori operatori:", "Errori calcolo:",
                                  "TOTALE ERRORI  N°:", "Espressioni svolte N°:"}) {
            const auto at = r.find(label);
            v.push_back(at == std::string::npos ? -1 : std::atoi(r.c_str() + at + std::strlen(label)));
        }
        return v;
    }
};

class ReportAfterTheEnd : public ::testing::TestWithParam<std::tuple<KeyedTutor, AfterTheEnd>>, protected AfterTheEndRun {
protected:
    static void SetUpTestSuite() { startInPicturesFolder(); }
};

TEST_P(ReportAfterTheEnd, HoldsTheLessonWithWhatFollowsOrTheTestAlone) {
    const auto& [t, a] = GetParam();
    const SectionControls& s = *t.section;
    const std::string task = std::string(t.line) + (a.task == AfterTheEnd::ThenRefused ? "\\r\\n7:2="
                                                    : a.task == AfterTheEnd::ThenSecond  ? std::string("\\r\\n") + t.line2
                                                                                         : "");
    const bool test = a.run != AfterTheEnd::Lesson;
    run("date 2026-12-16 09:30:00\n");
    begin(t, task, test);
    std::string out = typeAtFocus(t.lead);
    out += typeAtFocus(t.wrong);
    ASSERT_EQ(count(in(t, s.errors)), 1) << "the wrong key\n" << out;
    out += typeAtFocus(t.keys);
    if (a.task != AfterTheEnd::ThenSecond) {
        ASSERT_NE(out.find("\"Fin"), std::string::npos) << "the end\n" << out;
    }

    run("date 2026-12-16 09:35:00\n");
    if (a.run == AfterTheEnd::Test) finTest(t);
    if (a.button) run("click " + in(t, std::string(t.prefix) + a.button) + "\nclose MainForm\n");

    run("date 2026-12-16 09:40:00\n");
    if (a.typed) {
        run("click " + std::string(t.rowA) + "\n");
        out += typeAtFocus(t.typed);
        ASSERT_NE(app.focused(), &control(t.rowA)) << "row A not ended\n" << out;
    }
    run("advance 60000\n");
    out += typeAtFocus(t.lead2);
    if (a.wrong2) out += typeAtFocus(t.wrong2);
    out += typeAtFocus(t.keys2);
    if (a.run == AfterTheEnd::TestEndedLater) finTest(t);
    // On the window the counters go on with it (the report's, after a test, do not).
    EXPECT_EQ(count(in(t, std::string(t.prefix) + "EsprSvolte")), 2) << "expressions done on the window\n" << out;
    const std::string sheet = text(t.worksheet);
    const std::string r = report();
    SCOPED_TRACE(out + "\n" + sheet + "\n" + r);
    EXPECT_NE(r.find("Espressioni svolte N°:" + std::to_string(a.done) + "\r"), std::string::npos);
    EXPECT_NE(r.find("TOTALE ERRORI  N°:" + std::to_string(a.errors)), std::string::npos);
    EXPECT_EQ(seconds(r, " Begin times: "), at(30));
    const int end = seconds(r, " Finisced times: ");
    if (test) {
        // the test's last line (09:30), or "Fin Test" where it stopped the
        // test before its last line (09:35); never a "Fin Test" after its end
        const int minute = a.task == AfterTheEnd::ThenSecond ? 35 : 30;
        EXPECT_GE(end, at(minute));
        EXPECT_LT(end, at(minute + 1));
    } else {
        // the line typed after the lesson's end, a minute on
        EXPECT_GE(end, at(41));
        EXPECT_LT(end, at(42));
        // its worksheet: the lesson's line, then the line typed
        const std::size_t lesson = sheet.find(t.line), typed = sheet.find(t.line2);
        EXPECT_NE(lesson, std::string::npos);
        EXPECT_NE(typed, std::string::npos);
        EXPECT_LT(lesson, typed);
    }
}

INSTANTIATE_TEST_SUITE_P(Tutors, ReportAfterTheEnd,
                         ::testing::Combine(::testing::ValuesIn(kTutors), ::testing::ValuesIn(kAfterTheEnd)),
                         [](const ::testing::TestParamInfo<std::tuple<KeyedTutor, AfterTheEnd>>& info) {
                             return std::string(std::get<0>(info.param).section->name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// The window's counters once a lesson or a test has ended: "Reponds" or
// "Efface tous" pressed after a lesson's end, or the teacher's "Fin Test"
// after a test's (and "Efface tous", so that the pupil may type a line of
// his own), leave the errors by kind and their total as the report has them,
// each kind summed to the total; and so does a line typed into row A after
// them and worked right.
struct ButtonsAfterTheEnd {
    const char* name;
    bool test;                    // the task run as a test, else as a lesson
    std::vector<const char*> buttons;  // pressed in turn after its end (none: "Fin Test")
};
const ButtonsAfterTheEnd kButtonsAfterTheEnd[] = {
    {"LessonThenReponds", false, {"RispondiTuAlg"}},
    {"LessonThenEffaceTous", false, {"BitCancellaAlg"}},
    {"TestThenFinTest", true, {nullptr, "BitCancellaAlg"}},
};
void PrintTo(const ButtonsAfterTheEnd& b, std::ostream* os) { *os << b.name; }

class CountersAfterTheEnd : public ::testing::TestWithParam<std::tuple<KeyedTutor, ButtonsAfterTheEnd>>,
                            protected AfterTheEndRun {
protected:
    static void SetUpTestSuite() { startInPicturesFolder(); }

    // The window agrees with the report, its kinds with its total: the one
    // calculation error of the task, its one expression done.
    void agree(const KeyedTutor& t, const std::string& when) {
        const std::vector<int> w = shown(t);
        EXPECT_EQ(w, reported()) << when << ": the window against the report";
        EXPECT_EQ(w, (std::vector<int>{0, 0, 0, 1, 1, 1})) << when;
    }
};

TEST_P(CountersAfterTheEnd, ShowTheErrorsByKindAsTheirTotal) {
    const auto& [t, b] = GetParam();
    begin(t, t.line, b.test);
    std::string out = typeAtFocus(t.lead);
    out += typeAtFocus(t.wrong);
    out += typeAtFocus(t.keys);
    ASSERT_NE(out.find("\"Fin"), std::string::npos) << "the end\n" << out;
    agree(t, "at the end");
    for (const char* button : b.buttons) {
        if (button) run("click " + in(t, std::string(t.prefix) + button) + "\nclose MainForm\n");
        else finTest(t);
        agree(t, std::string("after ") + (button ? button : "Fin Test"));
    }
    run("click " + std::string(t.rowA) + "\n");
    out += typeAtFocus(t.typed);
    ASSERT_NE(app.focused(), &control(t.rowA)) << "row A not ended\n" << out;
    // The line typed shows its own errors by kind beside the task's total,
    // never the ended task's kinds.
    EXPECT_EQ(shown(t), (std::vector<int>{0, 0, 0, 0, 1, 1})) << "the line typed taken\n" << out;
    out += typeAtFocus(t.lead2);
    out += typeAtFocus(t.wrong2);
    EXPECT_EQ(shown(t), (std::vector<int>{0, 0, 0, 1, 1, 1})) << "its wrong key\n" << out;
    out += typeAtFocus(t.keys2);
    ASSERT_EQ(count(in(t, std::string(t.prefix) + "EsprSvolte")), 2) << "the line typed not worked\n" << out;
    // At its end the task's totals, the report's after a lesson; a test's
    // report keeps the test alone.
    const std::vector<int> w = shown(t);
    EXPECT_EQ(w, (std::vector<int>{0, 0, 0, 2, 2, 2})) << "after the line typed\n" << out;
    EXPECT_EQ(reported(), (b.test ? std::vector<int>{0, 0, 0, 1, 1, 1} : w)) << "after the line typed\n" << out;
}

// An end in the middle of a line: the task's second line half worked, a
// wrong key in it, when "Efface tous" or "Reponds" is pressed in a lesson,
// or the teacher's "Fin Test" in a test (then "Efface tous"). The window
// shows what the report prints: each kind's errors, the line left among
// them, beside their sum, and the expressions done. "Reponds" that lays a
// third line shows that line's own (none yet) beside the task's total.
struct MidLineTask {
    const KeyedTutor* tutor;
    std::string task;  // as the editor's memo holds it
    std::string keys;  // the first line to its result, then the second's before the end
    std::vector<int> counted;  // by kind, their sum, the expressions done: the keys' own count
    std::string again;         // the second line's wrong key, typed once more
    std::vector<int> line;     // then: its own errors by kind beside those before it, the expressions done
};
std::vector<MidLineTask> midLineTasks() {
    std::vector<MidLineTask> v;
    for (const KeyedTutor& t : kTutors)
        v.push_back({&t, std::string(t.line) + "\\r\\n" + t.line2, std::string(t.lead) + t.wrong + t.keys + t.lead2 + t.wrong2,
                     {0, 0, 0, 2, 2, 1}, t.wrong2, {0, 0, 0, 2, 1, 1}});
    // A wrong key of each kind: "(" kept round 5 (a bracket), 6 for 5, "+"
    // for "*" (a sign), 3 for the copied 4; then 6 for 2+3.
    v.push_back({&kTutors[0], "(2+3)*4+5=\\r\\n2+3=", "d65qe34q5 20q5 25 6", {1, 1, 1, 2, 5, 1}, "6", {0, 0, 0, 2, 4, 1}});
    return v;
}
void PrintTo(const MidLineTask& m, std::ostream* os) { *os << m.tutor->section->name << " " << m.task; }

struct EndMidLine {
    const char* name;
    bool test;
    std::vector<const char*> buttons;  // pressed in turn (none: "Fin Test")
    bool next = false;                 // the task has a third line, which the button lays
    bool goesOn = false;               // then the pupil goes on with the line left: a wrong key again
};
const EndMidLine kEndsMidLine[] = {
    {"LessonThenEffaceTous", false, {"BitCancellaAlg"}},
    {"LessonThenReponds", false, {"RispondiTuAlg"}},
    {"LessonThenRepondsLaysTheNext", false, {"RispondiTuAlg"}, true},
    {"TestThenFinTestThenEffaceTous", true, {nullptr, "BitCancellaAlg"}},
    {"TestThenFinTestThenTheLineGoesOn", true, {nullptr}, false, true},
};
void PrintTo(const EndMidLine& e, std::ostream* os) { *os << e.name; }

class CountersMidLine : public ::testing::TestWithParam<std::tuple<MidLineTask, EndMidLine>>, protected AfterTheEndRun {
protected:
    static void SetUpTestSuite() { startInPicturesFolder(); }
};

TEST_P(CountersMidLine, ShowWhatTheReportPrints) {
    const auto& [m, e] = GetParam();
    const KeyedTutor& t = *m.tutor;
    begin(t, m.task + (e.next ? std::string("\\r\\n") + t.line : ""), e.test);
    const std::string out = typeAtFocus(m.keys);
    ASSERT_EQ(count(in(t, std::string(t.prefix) + "EsprSvolte")), 1) << "the first line worked\n" << out;
    for (const char* button : e.buttons) {
        const std::string when = std::string("after ") + (button ? button : "Fin Test");
        if (button) run("click " + in(t, std::string(t.prefix) + button) + "\nclose MainForm\n");
        else finTest(t);
        const std::vector<int> w = shown(t), r = reported();
        EXPECT_EQ(r, m.counted) << when << ": the report\n" << out;
        if (e.next) {
            EXPECT_EQ(w, (std::vector<int>{0, 0, 0, 0, m.counted[4], m.counted[5]})) << when << "\n" << out;
        } else {
            EXPECT_EQ(w, r) << when << ": the window against the report\n" << out;
        }
    }
    if (!e.goesOn) return;
    // The practice after the test's end: the line's own counters again, all
    // four, beside the errors before it; the report keeps the test.
    run("activate " + std::string(t.section->window) + "\n");
    const std::string more = typeAtFocus(m.again);
    EXPECT_EQ(shown(t), m.line) << "the line gone on with\n" << out << more;
    EXPECT_EQ(reported(), m.counted) << "the report after the test\n" << out << more;
}

INSTANTIATE_TEST_SUITE_P(Tutors, CountersMidLine,
                         ::testing::Combine(::testing::ValuesIn(midLineTasks()), ::testing::ValuesIn(kEndsMidLine)),
                         [](const ::testing::TestParamInfo<std::tuple<MidLineTask, EndMidLine>>& info) {
                             const MidLineTask& m = std::get<0>(info.param);
                             const bool kinds = m.counted[0] != 0;
                             return std::string(m.tutor->section->name) + (kinds ? "EachKind" : "") + "_" +
                                    std::get<1>(info.param).name;
                         });

INSTANTIATE_TEST_SUITE_P(Tutors, CountersAfterTheEnd,
                         ::testing::Combine(::testing::ValuesIn(kTutors), ::testing::ValuesIn(kButtonsAfterTheEnd)),
                         [](const ::testing::TestParamInfo<std::tuple<KeyedTutor, ButtonsAfterTheEnd>>& info) {
                             return std::string(std::get<0>(info.param).section->name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// What ended is let go when a new task comes: after a test and its "Fin
// Test", "Charge  Leçon" and "Reponds" start a lesson whose report is its
// own; after a lesson, "Début leçon" loads a new task, and a line the pupil
// types before its "Reponds" is a record of its own, not one more expression
// of the lesson before. Either report is the new work's alone, from its own
// begin time.
struct NewTask {
    const char* name;
    bool test;  // what ended: a test (then "Reponds"), or a lesson (then a line typed)
};
const NewTask kNewTasks[] = {{"TestThenANewLesson", true}, {"LessonThenANewTaskLoadedAndALineTyped", false}};
void PrintTo(const NewTask& n, std::ostream* os) { *os << n.name; }

class ANewTaskAfterTheEnd : public ::testing::TestWithParam<std::tuple<KeyedTutor, NewTask>>, protected AfterTheEndRun {
protected:
    static void SetUpTestSuite() { startInPicturesFolder(); }
};

TEST_P(ANewTaskAfterTheEnd, ReportsTheNewWorkAlone) {
    const auto& [t, n] = GetParam();
    run("date 2026-12-16 09:30:00\n");
    begin(t, n.test ? std::string(t.line) + "\\r\\n7:2=" : std::string(t.line), n.test);
    std::string out = typeAtFocus(t.lead);
    out += typeAtFocus(t.wrong);
    out += typeAtFocus(t.keys);
    ASSERT_NE(out.find("\"Fin"), std::string::npos) << "the end\n" << out;
    const std::string load = "date 2026-12-16 09:40:00\nclick " + in(t, std::string(t.prefix) + "CaricaLezAlg") + "\n";
    if (n.test) {
        finTest(t);
        run(load + "close MainForm\nclick " + in(t, t.section->answer) + "\n");
        out += typeAtFocus(t.lead);
        out += typeAtFocus(t.keys);
        ASSERT_NE(out.rfind("\"Fin"), out.find("\"Fin")) << "the lesson's end\n" << out;
    } else {
        run(load + "settext MainForm.Memo " + t.line + "\nclick MainForm.InizioLez\nclick " + t.rowA + "\n");
        out += typeAtFocus(t.typed);
        ASSERT_NE(app.focused(), &control(t.rowA)) << "row A not ended\n" << out;
        out += typeAtFocus(t.lead2);
        out += typeAtFocus(t.keys2);
    }
    const std::string r = report();
    SCOPED_TRACE(out + "\n" + r);
    EXPECT_NE(r.find("Espressioni svolte N°:1\r\nTOTALE ERRORI  N°:0"), std::string::npos);
    EXPECT_EQ(seconds(r, " Begin times: "), at(40));
}

INSTANTIATE_TEST_SUITE_P(Tutors, ANewTaskAfterTheEnd,
                         ::testing::Combine(::testing::ValuesIn(kTutors), ::testing::ValuesIn(kNewTasks)),
                         [](const ::testing::TestParamInfo<std::tuple<KeyedTutor, NewTask>>& info) {
                             return std::string(std::get<0>(info.param).section->name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// The column tutor's test alike: an addition typed into the grid after the
// test (one wrong digit in it), or the rest of a test stopped by "Fin Test"
// worked, takes nothing from the test's report: its errors, its vote and its
// end time stay the test's.
struct ColumnAfterTheEnd {
    const char* name;
    bool stopped;  // "Fin Test" after the first task, the second laid
};
const ColumnAfterTheEnd kColumnAfterTheEnd[] = {{"TestThenAnAdditionTypedIn", false}, {"TestStoppedThenItsTaskWorked", true}};
void PrintTo(const ColumnAfterTheEnd& c, std::ostream* os) { *os << c.name; }

class ColumnReportAfterTheTest : public ::testing::TestWithParam<ColumnAfterTheEnd>, protected ProgramRun {
protected:
    static void SetUpTestSuite() { startInPicturesFolder(); }
    ColumnReportAfterTheTest() { app.setMainForm(program->mainWindow()); }
    void teacher() { run("click FormNUM.BtImpostaVerif\ntype ImpostaVerifica.Edit1 pluvok\n"); }
};

TEST_P(ColumnReportAfterTheTest, HoldsTheTestAlone) {
    const ColumnAfterTheEnd& c = GetParam();
    // 47 + 85 = 132 and 31 + 4 = 35, typed from the units
    run("date 2026-12-16 09:30:00\nclick Numbrel.BtAddiction\nsettext MainForm.Memo 47+85=\\r\\n31+4=\n"
        "settext FormNUM.AlunnoNum Lina\n");
    teacher();
    run("click ImpostaVerifica.InizioVer\n");
    std::string out = typeAtFocus("3");
    ASSERT_EQ(count("FormNUM.NumErr"), 1) << out;
    out += typeAtFocus("231");
    if (!c.stopped) out += typeAtFocus("53");
    run("date 2026-12-16 09:35:00\n");
    teacher();
    run("click ImpostaVerifica.AnnulVer\nactivate FormNUM\n");
    ASSERT_EQ(text("FormNUM.LabModalita"), "Lesson Modality");
    run("date 2026-12-16 09:40:00\n");
    if (c.stopped) {
        out += typeAtFocus("653");
    } else {
        out += run("click FormNUM.BtCancella\ntype FormNUM.Ad1unit 4\ntype FormNUM.Ad2unit 3\nclick FormNUM.Ad3unit\n"
                   "type FormNUM.Ad3unit 8\ntype FormNUM.Ad3unit 7\n");
    }
    EXPECT_EQ(count("FormNUM.NumErr"), 2) << "the wrong digit after the test, on the window\n" << out;
    run("show MainForm\nclose ReportForm\nclick MainForm.ValutaLez\n");
    // the report, and its times (the report of a test not worked whole gives none of them)
    const std::string r = control("ReportForm.ReportMemo").text(), times = control("MainForm.Edit2").text();
    SCOPED_TRACE(out + "\n" + r + "\n" + times);
    EXPECT_NE(r.find(c.stopped ? "   Errors committed: 1" : " Errors: 1, on total number complete operations developed 2\r"),
              std::string::npos);
    EXPECT_NE(times.find(" Begin times: 09:30:00"), std::string::npos);
    EXPECT_NE(times.find(c.stopped ? " Finisced times: 09:35:00" : " Finisced times: 09:30:0"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Additions, ColumnReportAfterTheTest, ::testing::ValuesIn(kColumnAfterTheEnd),
                         [](const ::testing::TestParamInfo<ColumnAfterTheEnd>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nb::driver
