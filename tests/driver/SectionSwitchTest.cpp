// A section opened afresh reports that section's work alone: the work of the
// section left (a lesson, or a test the teacher ended) and the section's own
// earlier work count for nothing in its report, read by the task editor's
// "Evaluation" or by the tutor's own "Évaluation". The column tutor's
// "UnitéDidactique" lets the section go, so that its button opens it afresh.
#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "SectionControls.h"

namespace nb::driver {
namespace {

// A section's controls, with the keys of its task's first line and the unit
// its report names.
struct SwitchedSection : SectionControls {
    const char* keys;  // the first line's keys as far as one wrong key, counted once
    const char* unit;  // the column tutor's unit in its report (none: an algebra tutor)
};

const SwitchedSection kSections[] = {
    {sectionControls("Additions"), "52", "Additions"},
    {sectionControls("Subtractions"), "45", "Subtractions"},
    {sectionControls("Multiplications"), "2832", "Multiplications"},
    {sectionControls("Divisions"), "3990", "Divisions"},
    {sectionControls("AllOperations"), "18{BS}", "Mathematical operations"},
    {sectionControls("Integer"), "6", nullptr},
    {sectionControls("PositiveGrid"), "6", nullptr},
    {sectionControls("SignedGrid"), "6", nullptr},
    {sectionControls("Power"), "{6}", nullptr},
    {sectionControls("Fraction"), "{SPACE}{7}", nullptr},
};

class Sections : protected ProgramRun {
protected:
    Sections() { app.setMainForm(program->mainWindow()); }

    static std::string in(const SwitchedSection& s, const char* control) {
        return std::string(s.window) + "." + control;
    }
    void teacher(const SwitchedSection& s) { run("click " + in(s, s.testButton) + "\ntype ImpostaVerifica.Edit1 pluvok\n"); }

    // The section opened, its task started as a lesson or a test and worked
    // as far as one wrong key; a test ended by the teacher; the window closed.
    void workAndLeave(const SwitchedSection& s, bool test) {
        run(std::string("click Numbrel.") + s.open + "\nsettext MainForm.Memo " + s.task + "\n");
        if (s.unit) run("settext FormNUM.AlunnoNum Lina\n");
        if (test) {
            teacher(s);
            run("click ImpostaVerifica.xValutareNum\nclick ImpostaVerifica.InizioVer\n");
        } else {
            run("click " + in(s, s.answer) + "\n");
        }
        const std::string out = typeAtFocus(s.keys);
        ASSERT_EQ(count(in(s, s.errors)), 1) << s.name << ": the wrong key\n" << out;
        if (test) {
            teacher(s);
            run("click ImpostaVerifica.AnnulVer\n");
        }
        run(std::string("close ") + s.window + "\nclose ReportForm\n");
    }

    // The report a click on `button` opens; empty when none opens.
    std::string reportBy(const std::string& button) {
        run("close ReportForm\nclick " + button + "\n");
        if (!control("ReportForm").visible()) return {};
        return control("ReportForm.ReportMemo").text();
    }

    // What a report of a section where nothing was done yet says.
    static void expectNothingDone(const SwitchedSection& s, const std::string& r, const char* by) {
        SCOPED_TRACE(std::string("read by ") + by + "\n" + r);
        EXPECT_NE(r.find(" Begin times: --:--:--"), std::string::npos);
        if (s.unit) {
            EXPECT_NE(r.find(std::string(" Unity didactic developed: \"") + s.unit + "\""), std::string::npos);
            EXPECT_NE(r.find(" Errors: 0, on total number complete operations developed 0\r"), std::string::npos);
            EXPECT_NE(r.find(" No operation has been developed: no vote."), std::string::npos);
        } else {
            for (const char* line : {"Errori parentesi:0\r", "Errori copiatura:0\r", "Errori operatori:0\r",
                                     "Errori calcolo:    0\r", "Espressioni svolte N°:0\r", "TOTALE ERRORI  N°:0"})
                EXPECT_NE(r.find(line), std::string::npos) << line;
        }
    }
};

struct Switch {
    const SwitchedSection* section;  // worked first, left, and opened afresh at the end
    const SwitchedSection* other;    // worked between
    bool test;
};

std::vector<Switch> everySwitch() {
    std::vector<Switch> out;
    for (const auto& s : kSections)
        for (const auto& o : kSections)
            if (&s != &o)
                for (bool test : {false, true}) out.push_back({&s, &o, test});
    return out;
}

void PrintTo(const Switch& w, std::ostream* os) { *os << w.section->name << " after " << w.other->name; }

class SectionOpenedAfresh : public ::testing::TestWithParam<Switch>, protected Sections {
protected:
    static void SetUpTestSuite() { startInPicturesFolder(); }
};

TEST_P(SectionOpenedAfresh, ReportsNothingOfTheWorkBefore) {
    const auto& [s, o, test] = GetParam();
    workAndLeave(*s, test);
    workAndLeave(*o, test);
    run(std::string("click Numbrel.") + s->open + "\n");
    ASSERT_TRUE(control(s->window).visible());
    EXPECT_EQ(text(in(*s, s->errors)), s->unit ? "" : "0");

    run("show MainForm\n");
    expectNothingDone(*s, reportBy("MainForm.ValutaLez"), "the editor's \"Evaluation\"");
    run(std::string("show ") + s->window + "\n");
    // An algebra tutor's own "Évaluation" waits for work of the section.
    if (!s->unit) {
        EXPECT_FALSE(available(in(*s, s->evaluation)));
    }
    if (available(in(*s, s->evaluation))) expectNothingDone(*s, reportBy(in(*s, s->evaluation)), "\"Évaluation\"");
}

INSTANTIATE_TEST_SUITE_P(Sections, SectionOpenedAfresh, ::testing::ValuesIn(everySwitch()),
                         [](const ::testing::TestParamInfo<Switch>& info) {
                             return std::string(info.param.section->name) + "_After" + info.param.other->name +
                                    (info.param.test ? "_Test" : "_Lesson");
                         });

// "UnitéDidactique" lets the column tutor's section go: its button opens it
// afresh, the pupil's boxes ticked again and the grid's invitation back.
class UnitLeft : public ::testing::TestWithParam<SwitchedSection>, protected Sections {
protected:
    static void SetUpTestSuite() { startInPicturesFolder(); }
};

TEST_P(UnitLeft, TheSameSectionOpensAfresh) {
    const SwitchedSection& s = GetParam();
    run(std::string("click Numbrel.") + s.open + "\n");
    const std::string grid = s.unit == std::string("Additions")         ? "GrBAddizioni"
                             : s.unit == std::string("Subtractions")    ? "GrBSottrazioni"
                             : s.unit == std::string("Multiplications") ? "GrBMoltiplicazioni"
                             : s.unit == std::string("Divisions")       ? "GrBDivisioni"
                                                                        : "";
    const std::string invitation = grid.empty() ? "" : text("FormNUM." + grid);
    run("click FormNUM.ChMostraOper\nclick FormNUM.ChLeggiNumeri\n");
    run("click FormNUM.RispondiTu\n");  // no task: the grid's caption says "Reponds" all the same
    if (!grid.empty()) {
        EXPECT_NE(text("FormNUM." + grid), invitation);
    }
    run("click FormNUM.LogosLog\n");
    ASSERT_FALSE(control("FormNUM").visible());
    run(std::string("click Numbrel.") + s.open + "\n");
    for (const char* box : {"FormNUM.ChMostraOper", "FormNUM.ChLeggiNumeri"})
        EXPECT_NE(run(std::string("print ") + box + "\n").find("checked=1"), std::string::npos) << box;
    EXPECT_EQ(text("FormNUM.ChLeggiNumeri"), "Avec la voix");
    if (!grid.empty()) {
        EXPECT_NE(invitation.find("Ecrire directement"), std::string::npos) << invitation;
        EXPECT_EQ(text("FormNUM." + grid), invitation);
    }
}

INSTANTIATE_TEST_SUITE_P(Sections, UnitLeft, ::testing::ValuesIn(kSections, kSections + 5),
                         [](const ::testing::TestParamInfo<SwitchedSection>& info) {
                             return std::string(info.param.name);
                         });

// The errors of an addition lesson left are not those of a division typed
// straight into the grid: its wrong digit is its first.
TEST_F(SectionOpenedAfresh, ADivisionTypedInCountsItsOwnErrorsAfterAnAdditionLeft) {
    workAndLeave(kSections[0], false);
    const std::string out = run(
        "click Numbrel.BtDivision\ntype FormNUM.DvdUnit 5304\ntype FormNUM.DvsUnit 68\nclick FormNUM.QznUnit\n"
        "type FormNUM.QznUnit 7\ntype FormNUM.Dv1Decn 3\n");
    EXPECT_EQ(count("FormNUM.NumErr"), 1) << out;
}

// An expression typed straight into row A is a task of its own, begun when
// its "=" is typed. One typed and left (the pupil goes to "Additions") is
// over with its section: the section opened afresh starts the record of the
// next one typed there, and the report times it.
struct TypedIn {
    const SwitchedSection* section;
    const char* rowA;    // row A's first cell
    const char* left;    // the keys of the expression typed and left
    const char* typed;   // the keys of the expression typed after the section is opened afresh
    const char* worked;  // its step, to the result
};

const TypedIn kTypedIn[] = {
    {&kSections[5], "Form7.EdA1", "2q3 ", "4e5 ", "20 "},
    {&kSections[6], "Form8.FEdA1", "2q3 ", "4e5 ", "20 "},
    {&kSections[7], "Form8.REdA1", "2q3 ", "4e5 ", "20 "},
    {&kSections[8], "FormPt.REdA1", "{2}q{3}{SPACE}", "{4}e{5}{SPACE}", "{2}{0}{SPACE}"},
    // 1/2 + 1/3, then 1/2 * 1/4 = 1/8, its denominator typed first.
    {&kSections[9], "FormPotFr.REdA1", "{1}{SPACE}{2}q{1}{SPACE}{3}{SPACE}", "{1}{SPACE}{2}e{1}{SPACE}{4}{SPACE}",
     "{SPACE}{8}{1}{SPACE}"},
};

void PrintTo(const TypedIn& t, std::ostream* os) { *os << t.section->name; }

class TypedInAfresh : public ::testing::TestWithParam<TypedIn>, protected Sections {
protected:
    static void SetUpTestSuite() { startInPicturesFolder(); }
};

TEST_P(TypedInAfresh, TheReportTimesTheExpressionTypedAfterTheSectionIsOpenedAgain) {
    const TypedIn& t = GetParam();
    const SwitchedSection& s = *t.section;
    run(std::string("date 2026-12-16 09:30:00\nclick Numbrel.") + s.open + "\nclick " + t.rowA + "\n");
    std::string out = typeAtFocus(t.left);
    ASSERT_NE(app.focused(), &control(t.rowA)) << "row A not ended\n" << out;
    run(std::string("close ") + s.window + "\nclick Numbrel.BtAddiction\nclose FormNUM\n");

    run(std::string("date 2026-12-16 10:00:00\nclick Numbrel.") + s.open + "\nclick " + t.rowA + "\n");
    out = typeAtFocus(t.typed);
    run("advance 60000\n");
    out += typeAtFocus(t.worked);
    run("show MainForm\n");
    const std::string r = reportBy("MainForm.ValutaLez");
    SCOPED_TRACE(out + "\n" + r);
    EXPECT_NE(r.find(" Begin times: 10:00:00\r\n Finisced times: 10:01:0"), std::string::npos);
    EXPECT_NE(r.find(" Employed time: 00:01:0"), std::string::npos);
    EXPECT_NE(r.find("Espressioni svolte N°:1\r"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Tutors, TypedInAfresh, ::testing::ValuesIn(kTypedIn),
                         [](const ::testing::TestParamInfo<TypedIn>& info) {
                             return std::string(info.param.section->name);
                         });

// A line typed into row A after a lesson has ended (its last line could not
// be worked, the rows left empty) is a new expression after the lesson's: the
// worksheet shows it after them, its "=" ends it, and the report counts the
// lesson's work and it, from the lesson's begin time. So whether the last
// line was laid by the pupil's "Reponds" or by the key that ended the
// expression before it.
struct AfterTheEnd {
    const TypedIn* typed;  // the section and the keys of the line typed after the end
    const char* line;      // the lesson's line worked
    const char* keys;      // its step, to the result
    const char* worksheet;
    const char* typedLine;  // the line typed after the end, as the worksheet writes it
};

const AfterTheEnd kAfterTheEnd[] = {
    {&kTypedIn[0], "2+3=", "5 ", "Form7.RichEspresL", "4*5="},
    {&kTypedIn[1], "2+3=", "5 ", "Form8.FRichEspresL", "4*5="},
    {&kTypedIn[2], "2+3=", "5 ", "Form8.FRichEspresL", "4*5="},
    {&kTypedIn[3], "2+3=", "{5}{SPACE}", "FormPt.PtRichEspresL", "4*5="},
    {&kTypedIn[4], "1/2*1/3=", "{SPACE}{6}{1}{SPACE}", "FormPotFr.PtFrRichEspresL", "1/2*1/4="},
};

void PrintTo(const AfterTheEnd& a, std::ostream* os) { *os << a.typed->section->name; }

class TypedAfterTheEnd : public ::testing::TestWithParam<std::tuple<AfterTheEnd, bool>>, protected Sections {
protected:
    static void SetUpTestSuite() { startInPicturesFolder(); }
};

TEST_P(TypedAfterTheEnd, IsANewExpressionAfterTheLessonsAndTheReportKeepsTheLesson) {
    const auto& [a, byReponds] = GetParam();
    const TypedIn& t = *a.typed;
    const SwitchedSection& s = *t.section;
    // Two lines no tutor works after the first: "Reponds" lays the last one;
    // one: the key that ends the first line lays it.
    const std::string refused = byReponds ? "\\r\\n7:2=\\r\\n8:3=" : "\\r\\n7:2=";
    run(std::string("date 2026-12-16 09:30:00\nclick Numbrel.") + s.open + "\nsettext MainForm.Memo " + a.line +
        refused + "\nclick " + s.window + "." + s.answer + "\n");
    std::string out = typeAtFocus(a.keys);
    if (byReponds) out += run(std::string("click ") + s.window + "." + s.answer + "\n");
    ASSERT_NE(out.find("\"Fin"), std::string::npos) << "the lesson ended\n" << out;
    run("date 2026-12-16 09:40:00\nclick " + std::string(t.rowA) + "\n");
    out += typeAtFocus(t.typed);
    ASSERT_NE(app.focused(), &control(t.rowA)) << "row A not ended\n" << out;
    run("advance 60000\n");
    out += typeAtFocus(t.worked);
    const std::string sheet = text(a.worksheet);
    run("show MainForm\n");
    const std::string r = reportBy("MainForm.ValutaLez");
    SCOPED_TRACE(out + "\n" + sheet + "\n" + r);
    EXPECT_NE(r.find("Espressioni svolte N°:2\r"), std::string::npos);
    EXPECT_NE(r.find(" Begin times: 09:30:00\r\n Finisced times: 09:41:0"), std::string::npos);
    // the lesson's line first, then the line typed
    const std::size_t lesson = sheet.find(a.line), typed = sheet.find(a.typedLine);
    EXPECT_NE(lesson, std::string::npos);
    EXPECT_NE(typed, std::string::npos);
    EXPECT_LT(lesson, typed);
}

INSTANTIATE_TEST_SUITE_P(Tutors, TypedAfterTheEnd, ::testing::Combine(::testing::ValuesIn(kAfterTheEnd), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<AfterTheEnd, bool>>& info) {
                             return std::string(std::get<0>(info.param).typed->section->name) +
                                    (std::get<1>(info.param) ? "_LastLineByReponds" : "_LastLineByTheKey");
                         });

}  // namespace
}  // namespace nb::driver
