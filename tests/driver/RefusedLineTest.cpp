// A task line that cannot be worked, wherever it stands in a lesson or a
// test of any tutor, judged by the pupil's own reckoning: each such line is
// said once; in a lesson the pupil's next "Reponds" lays the line after it,
// in a test (no "Reponds" for the pupil) it is laid at once; the task ends
// after its last line, refused or not, with one end word and no act of the
// pupil's (a lesson once a line of it was worked, a test always); and the
// evaluation the teacher reads then counts the lines worked, as a whole task.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "ProgramRun.h"

namespace nb::driver {
namespace {

struct Line {
    const char* text;
    const char* keys;  // typed at the focus, they work it to its end
    const char* operand1 = nullptr;  // the column tutor lays the operands
    const char* operand2 = nullptr;
    const char* written = nullptr;  // as the task editor holds it, when not `text` (escapes as settext reads them)
};

struct RefusingTutor {
    const char* name;
    const char* open;        // the script line that opens it
    const char* answer;      // "Reponds"
    const char* testButton;  // "Modalité Test"
    const char* evaluation;  // "Évaluation"
    const char* worksheet;   // an algebra tutor's worksheet (none: the column tutor)
    const char* done;        // its expressions-done counter
    Line good[2];
    const char* bad;       // a line it cannot work
    const char* refusal;   // what it says for it
    const char* endWord;
};

const RefusingTutor kRefusingTutors[] = {
    {"Additions", "click Numbrel.BtAddiction", "FormNUM.RispondiTu", "FormNUM.BtImpostaVerif", "FormNUM.BtValutazione",
     nullptr, nullptr, {{"47+85=", "231", "47", "85"}, {"368+459=", "728", "368", "459"}}, "7*8=", "noloadadd ",
     "Fin "},
    {"Subtractions", "click Numbrel.BtSubtraction", "FormNUM.RispondiTu", "FormNUM.BtImpostaVerif",
     "FormNUM.BtValutazione", nullptr, nullptr, {{"52-27=", "52", "52", "27"}, {"31-4=", "72", "31", "4"}}, "46*23=",
     "noloadsub ", "Fin "},
    {"MixedOperations", "click Numbrel.MathOper", "FormNUM.RispondiTu", "FormNUM.BtImpostaVerif",
     "FormNUM.BtValutazione", nullptr, nullptr, {{"12+5=", "17", "12", "5"}, {"9*3=", "27", "9", "3"}}, "5/0=", "Non ",
     "Fin "},
    {"Integer", "click Numbrel.PosNumbExt", "Form7.RispondiTuAlg", "Form7.BtImpostaVerAl", "Form7.BtValutazioneAl",
     "Form7.RichEspresL", "Form7.EsprSvolte", {{"2+3=", "5 "}, {"4*5=", "20 "}}, "2+*3=", "Attdefpascoher ", "Fin "},
    {"PositiveGrid", "click Numbrel.PosNumbContr", "Form8.FRispondiTuAlg", "Form8.FBtImpostaVerAl",
     "Form8.FBtValutazioneAl", "Form8.FRichEspresL", "Form8.FEsprSvolte", {{"2+3=", "5 "}, {"4*5=", "20 "}}, "2+*3=",
     "Attdefpascoher ", "Fin "},
    {"SignedGrid", "click Numbrel.RationalNumb", "Form8.FRispondiTuAlg", "Form8.FBtImpostaVerAl",
     "Form8.FBtValutazioneAl", "Form8.FRichEspresL", "Form8.FEsprSvolte", {{"2+3=", "5 "}, {"4*5=", "20 "}}, "2+*3=",
     "Attdefpascoher ", "Fin "},
    {"Power", "click Numbrel.RationalNumbPot", "FormPt.FRispondiTuAlg", "FormPt.FBtImpostaVerAl",
     "FormPt.FBtValutazioneAl", "FormPt.PtRichEspresL", "FormPt.FEsprSvolte",
     {{"2+3=", "{5}{SPACE}"}, {"4*5=", "{2}{0}{SPACE}"}}, "2+*3=", "Non ", "Fin "},
    {"Fraction", "click Numbrel.BitBtn1", "FormPotFr.FRispondiTuAlg", "FormPotFr.FBtImpostaVerAl",
     "FormPotFr.FBtValutazioneAl", "FormPotFr.PtFrRichEspresL", "FormPotFr.FEsprSvolte",
     {{"1/2*1/3=", "{SPACE}{6}{1}{SPACE}"}, {"1/2*1/4=", "{SPACE}{8}{1}{SPACE}"}}, "1/2+*1/3=", "Attdefpascoher ",
     "Fine "},
};

// The task's lines: G a line worked (the first, then the second of the
// tutor's), B the line that cannot be worked.
struct Shape {
    const char* name;
    const char* lines;
};
void PrintTo(const RefusingTutor& t, std::ostream* os) { *os << t.name; }
void PrintTo(const Shape& s, std::ostream* os) { *os << s.lines; }

const Shape kShapes[] = {{"First", "BG"},         {"Middle", "GBG"},         {"Last", "GB"},
                         {"SeveralFirst", "BBG"}, {"SeveralMiddle", "GBBG"}, {"SeveralLast", "GBB"},
                         {"Only", "BB"}};

int occurrences(const std::vector<std::string>& said, const std::string& text) {
    int n = 0;
    for (const std::string& s : said) n += s.find("\"" + text + "\"") != std::string::npos;
    return n;
}

class TaskRun : protected ProgramRun {
protected:
    TaskRun() { app.setMainForm(program->mainWindow()); }

    // Whether the tutor has laid the line for the pupil to work.
    bool laid(const RefusingTutor& t, const Line& l) {
        if (!t.worksheet) return control("FormNUM.RichOperat").text() == l.operand1 &&
                                 control("FormNUM.RichDivMol").text() == l.operand2;
        const std::string sheet = control(t.worksheet).text();
        const auto from = sheet.find('\n');
        return from != std::string::npos && sheet.substr(from + 1, sheet.find('\r', from) - from - 1) == l.text;
    }
    void teacher(const RefusingTutor& t) {
        run(std::string("click ") + t.testButton + "\ntype ImpostaVerifica.Edit1 pluvok\n");
    }

    // Works the task of `lines` (shape letters, B the line `bad`) as a
    // lesson or a test and judges it.
    void workTask(const RefusingTutor& t, const char* bad, const std::string& lines, bool test) {
        std::string memo;
        for (std::size_t i = 0, worked = 0; i < lines.size(); ++i) {
            const Line* good = lines[i] == 'B' ? nullptr : &t.good[worked++];
            memo += std::string(i ? "\\r\\n" : "") + (!good ? bad : good->written ? good->written : good->text);
        }
        run(std::string(t.open) + "\nsettext MainForm.Memo " + memo + "\n");
        if (!t.worksheet) run("settext FormNUM.AlunnoNum Lina\n");
        std::string out;
        if (test) {
            teacher(t);
            out += run("click ImpostaVerifica.xValutareNum\nclick ImpostaVerifica.InizioVer\n");
        } else {
            out += run(std::string("click ") + t.answer + "\n");
        }

        // The pupil works each line laid, and after a line that cannot be
        // worked asks for the next with "Reponds" where there is one.
        std::size_t worked = 0, endAt = std::string::npos;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE("line " + std::to_string(i + 1) + " of " + lines);
            if (lines[i] == 'B') {
                if (i + 1 < lines.size()) out += run(std::string("click ") + t.answer + "\n");
                continue;
            }
            const Line& l = t.good[worked++];
            ASSERT_TRUE(laid(t, l)) << l.text << " never laid; said:\n" << out;
            out += typeAtFocus(l.keys);
        }
        const std::vector<std::string> said = nb::driver::said(out);
        for (std::size_t i = 0; i < said.size(); ++i)
            if (said[i].find("\"" + std::string(t.endWord) + "\"") != std::string::npos) endAt = i;
        EXPECT_EQ(occurrences(said, t.refusal), static_cast<int>(lines.size() - worked)) << out;
        // The end word once, after everything else the task said; a lesson
        // none of whose lines could be worked leaves its last refusal standing,
        // its report as whole as any other's.
        const bool ends = test || worked > 0;
        EXPECT_EQ(occurrences(said, t.endWord), ends ? 1 : 0) << out;
        if (ends) {
            ASSERT_NE(endAt, std::string::npos);
            for (std::size_t i = endAt + 1; i < said.size(); ++i)
                EXPECT_EQ(said[i].find(t.refusal), std::string::npos) << "said after the end: " << said[i];
        }
        if (t.done) {
            EXPECT_EQ(count(t.done), static_cast<int>(worked));
        }

        // The teacher ends the test and reads the evaluation of the task as done.
        if (test) {
            teacher(t);
            run("click ImpostaVerifica.AnnulVer\n");
            EXPECT_TRUE(available(t.evaluation)) << "the evaluation box was ticked";
        }
        if (available(t.evaluation)) run(std::string("click ") + t.evaluation + "\n");
        else run("show MainForm\nclick MainForm.ValutaLez\n");
        const std::string report = control("ReportForm.ReportMemo").text();
        EXPECT_EQ(report.find("not been developed in full"), std::string::npos) << report;
        if (t.done) {
            EXPECT_NE(report.find("Espressioni svolte N°:" + std::to_string(worked) + "\r"), std::string::npos) << report;
        } else {
            // the pupil, the date and the times, the count; a vote only where an operation was worked
            EXPECT_EQ(report.rfind("Mathematic ", 0), 0u) << report;
            EXPECT_NE(report.find("\nPupil Lina\r"), std::string::npos) << report;
            EXPECT_NE(report.find(" Date: "), std::string::npos) << report;
            EXPECT_NE(report.find(" Errors: 0, on total number complete operations developed " + std::to_string(worked)),
                      std::string::npos)
                << report;
            if (worked) {
                EXPECT_NE(report.find(" Vote: EXCELLENT (100%)."), std::string::npos) << report;
            } else {
                EXPECT_EQ(report.find(" Vote: "), std::string::npos) << report;
                EXPECT_NE(report.find("No operation has been developed"), std::string::npos) << report;
            }
            // "Sauver" writes what the window shows
            std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            for (char& ch : name) ch = ch == '/' ? '-' : ch;
            const std::string path = ::testing::TempDir() + name + "-report.txt";
            std::remove(path.c_str());
            run("answer file " + path + "\nclick ReportForm.BtSaveReport\n");
            std::ifstream in(path, std::ios::binary);
            const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_NE(saved.find("Pupil Lina"), std::string::npos) << saved;
            std::remove(path.c_str());
        }
    }
};

class RefusedLine : public ::testing::TestWithParam<std::tuple<RefusingTutor, Shape, bool>>, protected TaskRun {
protected:
    static void SetUpTestSuite() { startInPicturesFolder(); }
};

TEST_P(RefusedLine, IsSaidOnceAndTheTaskGoesOnToItsEnd) {
    const auto& [t, shape, test] = GetParam();
    workTask(t, t.bad, shape.lines, test);
}

INSTANTIATE_TEST_SUITE_P(Tasks, RefusedLine,
                         ::testing::Combine(::testing::ValuesIn(kRefusingTutors), ::testing::ValuesIn(kShapes),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<RefusingTutor, Shape, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name +
                                    (std::get<2>(info.param) ? "_Test" : "_Lesson");
                         });

// Lines a whole-number tutor could read only by passing over a character or
// changing the order of its brackets, and lines with a division that does not
// come out even, met at once or only once earlier steps are worked: each is
// refused when its turn comes, never worked as another task.
struct LineCase {
    const RefusingTutor* tutor;
    const char* line;
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.tutor->name << " " << c.line; }

const RefusingTutor& kIntegerTutor = kRefusingTutors[3];
const RefusingTutor& kPositiveGrid = kRefusingTutors[4];
const RefusingTutor& kSignedGrid = kRefusingTutors[5];
const RefusingTutor& kPowerTutor = kRefusingTutors[6];
const RefusingTutor& kFractionTutor = kRefusingTutors[7];

const LineCase kUnworkableLines[] = {
    // a fraction, a character no task line holds, brackets read in another order
    {&kIntegerTutor, "1/2+1/3="},      {&kPositiveGrid, "1/2+1/3="},    {&kSignedGrid, "1/2+1/3="},
    {&kIntegerTutor, "2+x3="},         {&kPositiveGrid, "#2+3="},       {&kSignedGrid, "2+3:4/2="},
    {&kIntegerTutor, "[(2+3])*4="},    {&kPositiveGrid, "([2+3)]*4="},  {&kSignedGrid, "((2))+3="},
    {&kPowerTutor, "([2+3)]*4="},
    // a division that does not come out even
    {&kIntegerTutor, "7:2="},          {&kIntegerTutor, "(8-1):2="},    {&kPositiveGrid, "7:2="},
    {&kPositiveGrid, "(8-1):2="},      {&kSignedGrid, "7:2="},          {&kSignedGrid, "(-7):2="},
    {&kSignedGrid, "(8-1):2="},        {&kPowerTutor, "9-1:(-7)="},     {&kPowerTutor, "7:2="},
    {&kPowerTutor, "(8-1):2="},
    // a blank or a tab inside a number
    {&kIntegerTutor, "1 2+3="},        {&kPositiveGrid, "4*1\\t0="},   {&kSignedGrid, "2+3 4="},
    {&kPowerTutor, "2^3+1 0="},        {&kFractionTutor, "1/2 3+1/3="},
    // a character no line holds is the reason, not the length of a line too long besides ...
    {&kIntegerTutor, "1+1+1+1+1+1+1+1+1+1+1+1+1+1+1#="},  {&kPositiveGrid, "1+1+1+1+1+1+1+1+1+1+1+1+1+1+1.="},
    {&kSignedGrid, "1+1+1+1+1+1+1+1+1+1+1+1+x1="},        {&kPowerTutor, "1+1+1+1+1+1+1+1+1+1+1+1+1/2="},
    {&kFractionTutor, "1/2+1+1+1+1+1+1+1+1+1+1+1+1,="},
    // ... nor the missing "=" of a line that ends without one
    {&kSignedGrid, "2+x3"},                               {&kFractionTutor, "1/2+1/3#"},
    // "=" last and once: a second "=", or anything after the first, is of the
    // same line, which is refused whole
    {&kIntegerTutor, "(2+3)*4=="},     {&kPositiveGrid, "(2+3)*4=="},   {&kSignedGrid, "(2+3)*4=="},
    {&kPowerTutor, "(2+3)*4=="},       {&kFractionTutor, "1/2*1/3=="},  {&kIntegerTutor, "2+3=5"},
    {&kSignedGrid, "2+3=4+5="},        {&kFractionTutor, "1/2*1/3=1/6"},
};

class UnworkableLine : public ::testing::TestWithParam<std::tuple<LineCase, bool>>, protected TaskRun {
protected:
    static void SetUpTestSuite() { startInPicturesFolder(); }
};

TEST_P(UnworkableLine, IsRefusedAndTheNextLineLaid) {
    const auto& [c, test] = GetParam();
    workTask(*c.tutor, c.line, "BG", test);
}

INSTANTIATE_TEST_SUITE_P(Lines, UnworkableLine,
                         ::testing::Combine(::testing::ValuesIn(kUnworkableLines), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<LineCase, bool>>& info) {
                             std::string name = std::string(std::get<0>(info.param).tutor->name) + "_" +
                                                std::to_string(info.index / 2);
                             return name + (std::get<1>(info.param) ? "_Test" : "_Lesson");
                         });

// A line a teacher spaces, blanks and tabs between its parts: laid as it
// reads without them and worked to its end, in a lesson as in a test, and the
// line after it laid in its turn.
struct SpacedCase {
    const RefusingTutor* tutor;
    Line line;
};
void PrintTo(const SpacedCase& c, std::ostream* os) { *os << c.tutor->name << " " << c.line.written; }

const SpacedCase kSpacedLines[] = {
    {&kIntegerTutor, {"(2+3)*4=", "5e4 20 ", nullptr, nullptr, "(2 + 3) * 4 ="}},
    {&kIntegerTutor, {"2+3=", "5 ", nullptr, nullptr, "2\\t+ 3 ="}},
    {&kPositiveGrid, {"(2+3)*4=", "5e4 20 ", nullptr, nullptr, "( 2 + 3 )\\t*\\t4="}},
    {&kSignedGrid, {"5*(-2)+3=", "dw10cq3 w7 ", nullptr, nullptr, "5 * ( - 2 ) + 3 ="}},
    {&kPowerTutor, {"2^3-5=", "{8}w{5}{SPACE}{3}{SPACE}", nullptr, nullptr, "2 ^ 3 - 5 ="}},
    {&kFractionTutor, {"1/2+1/3=", "{SPACE}{6}{3}q{2}{5}{SPACE}", nullptr, nullptr, "1/2 + 1/3="}},
    {&kFractionTutor, {"1/2*1/3=", "{SPACE}{6}{1}{SPACE}", nullptr, nullptr, "1 / 2\\t*\\t1 / 3 ="}},
};

class SpacedLine : public ::testing::TestWithParam<std::tuple<SpacedCase, bool>>, protected TaskRun {
protected:
    static void SetUpTestSuite() { startInPicturesFolder(); }
};

TEST_P(SpacedLine, IsLaidWithoutItsBlanksAndWorked) {
    const auto& [c, test] = GetParam();
    RefusingTutor t = *c.tutor;
    t.good[0] = c.line;
    workTask(t, t.bad, "GG", test);
}

INSTANTIATE_TEST_SUITE_P(Lines, SpacedLine, ::testing::Combine(::testing::ValuesIn(kSpacedLines), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<SpacedCase, bool>>& info) {
                             return std::string(std::get<0>(info.param).tutor->name) + "_" +
                                    std::to_string(info.index / 2) + (std::get<1>(info.param) ? "_Test" : "_Lesson");
                         });

}  // namespace
}  // namespace nb::driver
