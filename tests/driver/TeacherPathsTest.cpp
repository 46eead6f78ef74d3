// The teacher's paths through the whole program, judged on what the windows
// show and by the test's own arithmetic: the random task writer confirmed
// into the section of the operation chosen and its tasks worked; the test
// set-up's evaluation box before, during and after a test of every tutor;
// the test's vote over two lessons in a row; the task editor's open, save
// and save-as round trip.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "ProgramRun.h"
#include "StdRegex.h"
#include "ui/StateText.h"

namespace nb::driver {
namespace {

class TeacherPath : protected ProgramRun {
protected:
    TeacherPath() { app.setMainForm(program->mainWindow()); }

    std::string said(const std::string& output) {
        std::string s;
        for (const auto& l : nb::driver::said(output)) s += l + "\n";
        return s;
    }
    std::vector<std::string> memoLines() {
        std::vector<std::string> lines;
        std::istringstream in(control("MainForm.Memo").text());
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            lines.push_back(l);
        }
        return lines;
    }
};

// --------------------------------------------------------------- the random task writer

struct Operation {
    const char* name;
    const char* entry;     // the main menu's entry of its section
    const char* radio;     // its button in the writer
    char sign;
    const char* grid;      // the group box of its grid
    const char* opButton;  // its operation button on the tutor
    int digits1, digits2;  // the operands' digit counts the teacher asks for
};
const Operation kOperations[] = {
    {"Additions", "BtAddiction", "RadioButtonAdd", '+', "GrBAddizioni", "BtAddizione", 3, 2},
    {"Subtractions", "BtSubtraction", "RadioButtonSott", '-', "GrBSottrazioni", "BtSottrazione", 3, 2},
    {"Multiplications", "BtMoltiplication", "RadioButtonMolt", '*', "GrBMoltiplicazioni", "BtMoltiplicazione", 2, 1},
    {"Divisions", "BtDivision", "RadioButtonDiv", '/', "GrBDivisioni", "BtDivisione", 3, 1},
};

// The keys a pupil types to work a task in its grid, from the units: the
// sum, the difference, the product by a one-digit multiplier; a division by
// one digit as each quotient digit, its remainder and the digit brought down
// beside it.
std::string gridKeys(char sign, long long a, long long b) {
    switch (sign) {
        case '+': return digitsFromUnits(a + b);
        case '-': return digitsFromUnits(a - b);
        case '*': return digitsFromUnits(a * b);
        default: break;
    }
    const std::string dividend = std::to_string(a);
    std::size_t used = 1;
    long long partial = dividend[0] - '0';
    if (partial < b) partial = partial * 10 + (dividend[used++] - '0');
    std::string keys;
    for (;;) {
        keys += std::to_string(partial / b) + std::to_string(partial % b);
        if (used >= dividend.size()) return keys;
        keys += dividend[used];
        partial = partial % b * 10 + (dividend[used++] - '0');
    }
}

class RandomWriterPath : public ::testing::TestWithParam<std::tuple<Operation, bool>>, protected TeacherPath {
protected:
    static void SetUpTestSuite() { startInPicturesFolder(); }
};

// The teacher opens a section, writes a task with "Écris  Leçon" (keeping
// the operation the writer offers, or choosing another), confirms it: the
// section of that operation opens with the task, and its tasks are worked
// there to the end, none refused and none counted wrong.
TEST_P(RandomWriterPath, ConfirmationOpensTheSectionOfTheOperationAndItsTasksAreWorked) {
    const auto& [op, chooseAnother] = GetParam();
    // Chosen in the writer: opened from the section before it in the menu.
    std::size_t at = 0;
    while (kOperations[at].sign != op.sign) ++at;
    const Operation& opened = chooseAnother ? kOperations[(at + 3) % 4] : op;
    run(std::string("click Numbrel.") + opened.entry + "\nclick FormNUM.CompRand\n");
    ASSERT_TRUE(control("FormRand").visible());
    EXPECT_TRUE(static_cast<ui::RadioButton&>(control(std::string("FormRand.") + opened.radio)).checked());
    if (chooseAnother) run(std::string("click FormRand.") + op.radio + "\n");
    run("type FormRand.Edit5 " + std::to_string(op.digits1) + "\ntype FormRand.Edit6 " + std::to_string(op.digits2) +
        "\nsettext FormRand.Edit3 3\nclick FormRand.BitBtn1\n");
    const std::string list = control("FormRand.RichCompito").text();

    struct Task { long long a, b; };
    std::vector<Task> tasks;
    std::vector<std::string> lines;
    const std::string number1 = "([1-9][0-9]{" + std::to_string(op.digits1 - 1) + "})";
    const std::string number2 = "([1-9][0-9]{" + std::to_string(op.digits2 - 1) + "})";
    const std::regex line(number1 + "\\" + op.sign + number2 + "=");
    std::istringstream in(list);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        std::smatch m;
        ASSERT_TRUE(std::regex_match(l, m, line)) << "\"" << l << "\" in " << op.name;
        tasks.push_back({std::stoll(m[1]), std::stoll(m[2])});
        lines.push_back(l);
    }
    ASSERT_EQ(tasks.size(), 3u) << list;

    run("click FormRand.InizioCompito\n");
    EXPECT_FALSE(control("FormRand").visible());
    EXPECT_EQ(memoLines(), lines);
    // The section of the operation chosen, and no other.
    for (const Operation& o : kOperations) {
        EXPECT_EQ(control(std::string("FormNUM.") + o.grid).showing(), o.sign == op.sign) << o.grid;
        EXPECT_EQ(control(std::string("FormNUM.") + o.opButton).showing(), o.sign == op.sign) << o.opButton;
    }

    std::string out = run("click FormNUM.RispondiTu\n");
    for (const Task& t : tasks) {
        EXPECT_EQ(control("FormNUM.RichOperat").text(), std::to_string(t.a));
        EXPECT_EQ(control("FormNUM.RichDivMol").text(), std::to_string(t.b));
        out += typeAtFocus(gridKeys(op.sign, t.a, t.b));
    }
    EXPECT_EQ(control("FormNUM.NumErr").text(), "0");
    EXPECT_NE(out.find("speech: SpeakText \"Fin \""), std::string::npos) << said(out);
    EXPECT_EQ(out.find("speech: ReadAloud \"noload"), std::string::npos) << said(out);
    EXPECT_EQ(out.find("speech: ReadAloud \"Non \""), std::string::npos) << said(out);
}

INSTANTIATE_TEST_SUITE_P(Operations, RandomWriterPath,
                         ::testing::Combine(::testing::ValuesIn(kOperations), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<Operation, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_Chosen" : "_Offered");
                         });


// --------------------------------------------------------------- the vote

// The vote of a lesson: the share of the pupil's answers (each digit of a
// result) that were right, graded by the report's table.
std::string voteLine(int rightDigits, int errors) {
    const int percent = rightDigits * 100 / (rightDigits + errors);
    const char* grade = percent < 0 || percent > 100 ? ""
                        : percent <= 40              ? "INADEQUATE"
                        : percent <= 59              ? "NOT SUFFICIENT"
                        : percent <= 70              ? "SUFFICIENT"
                        : percent <= 82              ? "GOOD"
                        : percent <= 94              ? "DISTINCT"
                                                     : "EXCELLENT";
    return std::string(" Vote: ") + grade + " (" + std::to_string(percent) + "%).";
}

class VotePath : public ::testing::Test, protected TeacherPath {
protected:
    static void SetUpTestSuite() { startInPicturesFolder(); }
};

// Two arithmetic tests in a row, each voted on its own tasks and errors: the
// first test's do not count in the second's vote.
TEST_F(VotePath, EachTestIsVotedOnItsOwnTasks) {
    struct Lesson { std::vector<std::pair<int, int>> tasks; int wrongDigits; };
    const Lesson lessons[] = {{{{1, 2}, {3, 4}, {5, 1}}, 1}, {{{2, 2}, {6, 7}, {9, 9}}, 1}};
    run("click Numbrel.BtAddiction\n");
    for (const Lesson& l : lessons) {
        std::string memo;
        for (const auto& [a, b] : l.tasks) memo += (memo.empty() ? "" : "\\r\\n") + std::to_string(a) + "+" + std::to_string(b) + "=";
        run("settext MainForm.Memo " + memo + "\nclick FormNUM.BtImpostaVerif\ntype ImpostaVerifica.Edit1 pluvok\n");
        if (!static_cast<ui::CheckBox&>(control("ImpostaVerifica.xValutareNum")).checked())
            run("click ImpostaVerifica.xValutareNum\n");
        run("click ImpostaVerifica.InizioVer\n");
        int wrong = l.wrongDigits, rightDigits = 0;
        std::string out;
        for (const auto& [a, b] : l.tasks) {
            const std::string sum = digitsFromUnits(a + b);
            if (wrong-- > 0) out += typeAtFocus(std::string(1, sum[0] == '9' ? '0' : sum[0] + 1));
            out += typeAtFocus(sum);
            rightDigits += static_cast<int>(sum.size());
        }
        EXPECT_NE(out.find("speech: SpeakText \"Fin \""), std::string::npos) << said(out);
        run("click FormNUM.BtImpostaVerif\ntype ImpostaVerifica.Edit1 pluvok\nclick ImpostaVerifica.AnnulVer\n"
            "click FormNUM.BtValutazione\n");
        const std::string report = control("ReportForm.ReportMemo").text();
        const int given = static_cast<int>(l.tasks.size());
        EXPECT_NE(report.find(" Errors: " + std::to_string(l.wrongDigits) +
                              ", on total number complete operations developed " + std::to_string(given)),
                  std::string::npos)
            << report;
        EXPECT_NE(report.find(voteLine(rightDigits, l.wrongDigits)), std::string::npos) << report;
        run("close ReportForm\n");
    }
}

// --------------------------------------------------------------- the task editor

class TaskEditorPath : public ::testing::Test, protected TeacherPath {
protected:
    static void SetUpTestSuite() { startInPicturesFolder(); }
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("numbrel-editor-" + std::to_string(std::random_device{}()));
    TaskEditorPath() { std::filesystem::create_directories(dir); }
    ~TaskEditorPath() override { std::filesystem::remove_all(dir); }
    std::string slurp(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The teacher's lines in the memo, marked modified as typing does.
    static std::string edit(const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& l : lines) text += (text.empty() ? "" : "\\r\\n") + l;
        return "settext MainForm.Memo " + text + "\ntype MainForm.Memo {END}\n";
    }
    // A task file as the editor writes it: UTF-8 with its mark, each line ended by CR LF.
    static std::string file(const std::vector<std::string>& lines) {
        std::string s = "\xEF\xBB\xBF";
        for (const auto& l : lines) s += l + "\r\n";
        return s;
    }
};

// Open, save, save as and open again: each save goes to the file last
// named, the one before it kept as it was, and what is opened is what was
// saved, handed to the tutor in use.
TEST_F(TaskEditorPath, OpenSaveAndSaveAsRoundTrip) {
    const auto first = dir / "first.txt", second = dir / "second.txt";
    std::ofstream(first, std::ios::binary) << "12+3=\r\n4*5=\r\n";
    run("click Numbrel.PosNumbExt\nshow MainForm\nanswer file " + first.string() + "\nclick MainForm.FileOpen\n");
    EXPECT_EQ(memoLines(), (std::vector<std::string>{"12+3=", "4*5="}));
    EXPECT_FALSE(available("MainForm.FileSave"));

    std::vector<std::string> lines{"12+3=", "4*5=", "6+1="};
    std::string out = run(edit(lines) + "click MainForm.FileSave\nprint MainForm.Memo\n");
    EXPECT_EQ(out.find("dialog:"), std::string::npos) << out;
    EXPECT_EQ(slurp(first), file(lines));

    lines.push_back("7-2=");
    run(edit(lines) + "answer file " + second.string() + "\nclick MainForm.FileSaveAs\n");
    EXPECT_EQ(slurp(second), file(lines));
    EXPECT_EQ(slurp(first), file({"12+3=", "4*5=", "6+1="}));

    lines.push_back("8:4=");
    out = run(edit(lines) + "click MainForm.FileSave\nprint MainForm.Memo\n");
    EXPECT_EQ(out.find("dialog:"), std::string::npos) << out;
    EXPECT_EQ(slurp(second), file(lines));
    EXPECT_EQ(slurp(first), file({"12+3=", "4*5=", "6+1="}));

    run("click MainForm.FileNew\nanswer file " + second.string() + "\nclick MainForm.FileOpen\n");
    EXPECT_EQ(memoLines(), lines);
    run("click MainForm.InizioLez\nclick Form7.RispondiTuAlg\n");
    EXPECT_EQ(control("Form7.EdA1").text(), "12");
    EXPECT_EQ(control("Form7.EdA2").text(), "3");
}

// A colleague's task file, opened and left as it is, saved under a name of
// one's own: the file this account may not write stays as it was, the new
// one holds the task, and the next save goes to it.
TEST_F(TaskEditorPath, AnUnchangedFileIsSavedUnderANameOfOnesOwn) {
    const auto colleague = dir / "colleague.txt", own = dir / "mine.txt";
    std::ofstream(colleague, std::ios::binary) << "12+3=\r\n4*5=\r\n";
    std::filesystem::permissions(colleague, std::filesystem::perms(0444));
    run("show MainForm\nanswer file " + colleague.string() + "\nclick MainForm.FileOpen\n");
    const std::string out = run("answer file " + own.string() + "\nclick MainForm.FileSaveAs\n");
    EXPECT_EQ(out.find("ignored"), std::string::npos) << out;
    EXPECT_EQ(slurp(own), file({"12+3=", "4*5="}));
    EXPECT_EQ(slurp(colleague), "12+3=\r\n4*5=\r\n");
    run(edit({"12+3=", "4*5=", "6+1="}) + "click MainForm.FileSave\n");
    EXPECT_EQ(slurp(own), file({"12+3=", "4*5=", "6+1="}));
    EXPECT_EQ(slurp(colleague), "12+3=\r\n4*5=\r\n");
}

// A save by any of the editor's ways, taken or refused (the file read-only),
// leaves the keys in the text where the teacher was typing: the next letter
// goes on there, and a Return is a line break in the task, never a second
// save, nor the refused save's message a second time.
struct SaveWay {
    const char* name;
    const char* click;
    bool readOnly;         // the file opened cannot be written: the save is refused
    bool chooses = false;  // a save dialog asks for the name
};
const SaveWay kSaveWays[] = {
    {"SaveButton", "MainForm.SaveButton", false},
    {"SaveButtonRefused", "MainForm.SaveButton", true},
    {"SaveFileButton", "MainForm.Button1", false, true},
    {"FileSave", "MainForm.FileSave", false},
    {"FileSaveRefused", "MainForm.FileSave", true},
    {"FileSaveAs", "MainForm.FileSaveAs", false, true},
};

class CaretAfterSave : public TaskEditorPath, public ::testing::WithParamInterface<SaveWay> {};

TEST_P(CaretAfterSave, TheKeysGoOnInTheTextWhereTheyWere) {
    const SaveWay& w = GetParam();
    const auto task = dir / "task.txt";
    std::ofstream(task, std::ios::binary) << "12+3=\r\n";
    if (w.readOnly) std::filesystem::permissions(task, std::filesystem::perms(0444));
    run("show MainForm\nanswer file " + task.string() + "\nclick MainForm.FileOpen\n");
    // The teacher clicks into the text, ends its second line and goes back
    // to the end of the first.
    run("settext MainForm.Memo 12+3=\\r\\n4*5\nclick MainForm.Memo\ntype MainForm.Memo {DOWN}{END}={UP}{END}\n");
    std::string out = run((w.chooses ? "answer file " + task.string() + "\n" : std::string()) + "click " + w.click + "\n");
    out += typeAtFocus("7{RET}");
    EXPECT_EQ(control("MainForm.Memo").text(), "12+3=7\r\n\r\n4*5=") << out;
    std::size_t boxes = 0;
    for (auto at = out.find("dialog: message"); at != std::string::npos; at = out.find("dialog: message", at + 1)) ++boxes;
    EXPECT_EQ(boxes, w.readOnly ? 1u : 0u) << out;
    EXPECT_EQ(slurp(task), w.readOnly ? "12+3=\r\n" : file({"12+3=", "4*5="}));
}

INSTANTIATE_TEST_SUITE_P(Ways, CaretAfterSave, ::testing::ValuesIn(kSaveWays),
                         [](const ::testing::TestParamInfo<SaveWay>& info) { return std::string(info.param.name); });

// --------------------------------------------------------------- printouts

// Each printout is titled after its own document, and the PDF written for it
// where no printer is installed is named after that title: a worksheet after
// the tutor's window as it was made (whatever its caption says since), the
// editor's task after the file opened or, typed and never opened, after the
// editor's window, the report after its window. None is titled with the bare
// "RivozudEdi - ", which named every such PDF alike.
struct Printout {
    const char* name;
    const char* script;  // opens the document and presses its print command
    const char* title;
};
const Printout kPrintouts[] = {
    {"IntegerWorksheet", "click Numbrel.PosNumbExt\npress Form7.BtnStampaAlg\n",
     "RivozudEdi - Quillora Numbrel - Table pour les expressions algébriques avec des nombres entiers positifs "
     "(extended)"},
    {"SignedWorksheetAfterDebutLecon",
     "click Numbrel.RationalNumb\nsettext MainForm.Memo 2+3=\nshow MainForm\nclick MainForm.InizioLez\n"
     "press Form8.FBtnStampaAlg\n",
     "RivozudEdi - Quillora Numbrel -  Expressions algébriques avec des nombres positifs et rationnels relatifs "},
    {"PowerWorksheet", "click Numbrel.RationalNumbPot\npress FormPt.FBtnStampaAlg\n",
     "RivozudEdi - Quillora Numbrel -  Expressions algébriques avec nombres positifs, rationnels relatifs et "
     "pouvoirs  "},
    {"FractionWorksheet", "click Numbrel.BitBtn1\npress FormPotFr.FBtnStampaAlg\n",
     "RivozudEdi - Quillora Numbrel -  Expressions algébriques avec fractions, nombres rationnels relatifs et "
     "pouvoirs  "},
    {"TypedTask", "show MainForm\nsettext MainForm.Memo 2+3=\nclick MainForm.FilePrint\n",
     "RivozudEdi - Quillora Numbrel - Pour écrire, charger, sauvegarder, et d'évaluer les tâches"},
    {"Report", "click Numbrel.PosNumbExt\nshow MainForm\nclick MainForm.ValutaLez\nclick ReportForm.BtPrintReport\n",
     "RivozudEdi - Quillora Numbrel - Évaluation"},
};

class PrintoutTitle : public ::testing::TestWithParam<Printout>, protected TeacherPath {
protected:
    static void SetUpTestSuite() { startInPicturesFolder(); }
};

TEST_P(PrintoutTitle, NamesItsOwnDocument) {
    const Printout& p = GetParam();
    run(std::string("answer print ok\n") + p.script);
    const std::string printed = run("printed\n");
    EXPECT_EQ(printed.substr(0, printed.find(" pages=")), "document: " + ui::quoteText(p.title)) << printed;
}

INSTANTIATE_TEST_SUITE_P(Documents, PrintoutTitle, ::testing::ValuesIn(kPrintouts),
                         [](const ::testing::TestParamInfo<Printout>& info) { return std::string(info.param.name); });

// --------------------------------------------------------------- the test set-up

struct TestedTutor {
    const char* name;
    const char* open;        // the script line that opens it
    const char* task;        // the task in the editor
    const char* testButton;  // its "Modalité Test"
    const char* evaluation;  // its "Évaluation"
    const char* mode;        // its mode label
    std::vector<std::string> lessonButtons;  // what the pupil may not use in a test
    std::vector<std::pair<std::string, std::string>> laid;  // the first task's cells as laid in the test
    const char* work = "";  // the keys that work the whole task, where the test types them
};

std::vector<std::string> algebraButtons(const std::string& form, const std::string& p) {
    std::vector<std::string> b;
    for (const char* n : {"RispondiTuAlg", "BtnSalvaAlg", "CaricaLezAlg", "BtnGuidaAlg", "BtnStampaAlg", "BitCancellaAlg", "UDidAlg"})
        b.push_back(form + "." + p + n);
    return b;
}

const TestedTutor kTestedTutors[] = {
    {"Arithmetic", "click Numbrel.BtAddiction", "12+34=\\r\\n5+6=", "FormNUM.BtImpostaVerif", "FormNUM.BtValutazione",
     "FormNUM.LabModalita",
     {"FormNUM.CarLez", "FormNUM.ASCOLTA", "FormNUM.RispondiTu", "FormNUM.RISPONDI", "FormNUM.BtStopLez",
      "FormNUM.LogosLog", "FormNUM.BtCancella", "FormNUM.CompRand"},
     {{"FormNUM.RichOperat", "12"}, {"FormNUM.RichDivMol", "34"}},
     "6411"},
    {"Integer", "click Numbrel.PosNumbExt", "2+3=\\r\\n4*5=", "Form7.BtImpostaVerAl", "Form7.BtValutazioneAl",
     "Form7.AlgModalita", algebraButtons("Form7", ""), {{"Form7.EdA1", "2"}, {"Form7.EdA2", "3"}}, "5 20 "},
    {"PositiveGrid", "click Numbrel.PosNumbContr", "2+3=\\r\\n4*5=", "Form8.FBtImpostaVerAl", "Form8.FBtValutazioneAl",
     "Form8.FAlgModalita", algebraButtons("Form8", "F"), {{"Form8.FEdA1", "2"}, {"Form8.FEdA2", "3"}}, "5 20 "},
    {"SignedGrid", "click Numbrel.RationalNumb", "-2+3=\\r\\n4*5=", "Form8.FBtImpostaVerAl", "Form8.FBtValutazioneAl",
     "Form8.FAlgModalita", algebraButtons("Form8", "F"), {{"Form8.REdA1", "-2"}, {"Form8.REdA2", "3"}}, "1 20 "},
    {"Power", "click Numbrel.RationalNumbPot", "2^2+3=\\r\\n4*5=", "FormPt.FBtImpostaVerAl", "FormPt.FBtValutazioneAl",
     "FormPt.FAlgModalita", algebraButtons("FormPt", "F"), {{"FormPt.REdA1", "2"}, {"FormPt.REdA2", "3"}}},
    {"Fraction", "click Numbrel.BitBtn1", "1/2+1/3=\\r\\n3/4=", "FormPotFr.FBtImpostaVerAl",
     "FormPotFr.FBtValutazioneAl", "FormPotFr.FAlgModalita", algebraButtons("FormPotFr", "F"),
     {{"FormPotFr.REdA1", "1"}, {"FormPotFr.REdA1D", "2"}, {"FormPotFr.REdA2", "1"}, {"FormPotFr.REdA2D", "3"}}},
};

class TestSetupPath : public ::testing::TestWithParam<std::tuple<TestedTutor, bool>>, protected TeacherPath {
protected:
    static void SetUpTestSuite() { startInPicturesFolder(); }
    // The teacher opens the set-up from the tutor and gives the password.
    void teacher(const TestedTutor& t) {
        run(std::string("click ") + t.testButton + "\ntype ImpostaVerifica.Edit1 pluvok\n");
    }
    // Whether every lesson button is available as `want` says.
    bool lessonButtons(const TestedTutor& t, bool want) {
        bool as = true;
        for (const auto& b : t.lessonButtons)
            if (available(b) != want) {
                ADD_FAILURE() << b << (want ? " not available" : " available");
                as = false;
            }
        return as;
    }
};

// The set-up's "évaluation" box, ticked or not, gives the pupil the
// tutor's "Évaluation" exactly as the teacher allowed it: before the test,
// during it (where the tutor shows it at all) and after it; the test itself
// takes the lesson buttons away, lays the task's first expression, and
// gives them back only at the teacher's "Fin Test".
TEST_P(TestSetupPath, TheEvaluationBoxGivesThePupilWhatTheTeacherAllowed) {
    const auto& [t, ticked] = GetParam();
    const bool arithmetic = std::string(t.name) == "Arithmetic";
    run(std::string(t.open) + "\nsettext MainForm.Memo " + t.task + "\n");

    teacher(t);
    if (ticked) run("click ImpostaVerifica.xValutareNum\n");
    EXPECT_EQ(available(t.evaluation), ticked) << "before the test";

    run("click ImpostaVerifica.InizioVer\n");
    EXPECT_FALSE(control("ImpostaVerifica").visible());
    EXPECT_TRUE(lessonButtons(t, false)) << "during the test";
    // The arithmetic tutor hides "Évaluation" from the pupil for the whole test.
    EXPECT_EQ(available(t.evaluation), ticked && !arithmetic) << "during the test";
    for (const auto& [cell, text] : t.laid) EXPECT_EQ(control(cell).text(), text) << cell;
    // Worked to its end, the test is still the test.
    if (*t.work) {
        const std::string out = typeAtFocus(t.work);
        EXPECT_NE(out.find(" \"Fin \""), std::string::npos) << said(out);
        EXPECT_TRUE(lessonButtons(t, false)) << "at the test's end";
        EXPECT_EQ(available(t.evaluation), ticked && !arithmetic) << "at the test's end";
    }

    // The pupil cannot end it: "Fin Test" and "OK" without the password.
    run(std::string("click ") + t.testButton + "\nclick ImpostaVerifica.AnnulVer\n");
    run(std::string("click ") + t.testButton + "\nclick ImpostaVerifica.BitBtn1\n");
    EXPECT_TRUE(lessonButtons(t, false)) << "after the pupil's \"Fin Test\"";
    EXPECT_EQ(available(t.evaluation), ticked && !arithmetic) << "after the pupil's \"Fin Test\"";

    teacher(t);
    run("click ImpostaVerifica.AnnulVer\n");
    EXPECT_FALSE(control("ImpostaVerifica").visible());
    EXPECT_TRUE(lessonButtons(t, true)) << "after the test";
    EXPECT_EQ(available(t.evaluation), ticked) << "after the test";
    EXPECT_EQ(control(t.mode).text(), "Lesson Modality");
}

INSTANTIATE_TEST_SUITE_P(Tutors, TestSetupPath, ::testing::Combine(::testing::ValuesIn(kTestedTutors), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<TestedTutor, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_Ticked" : "_Unticked");
                         });

}  // namespace
}  // namespace nb::driver
