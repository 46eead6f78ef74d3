// Each section opens as it does the first time the program opens one,
// whatever was done before in another: a lesson worked to its end, a test
// ended by the teacher, or a lesson stopped half way and the number reader
// used after it. Its tutor's window and the test set-up (shown by its
// "Modalité Test", the task in the editor) read control by control as in a
// program where nothing was done yet: no end word, message, mode, button,
// counter, digit, colour or focus of the section before stays on show. The
// column tutor's window is one for its five sections, its grids, calculator
// and place-value reader, so each of them opens on the whole window as made.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "ProgramRun.h"
#include "SectionControls.h"
#include "ui/StateText.h"

namespace nb::driver {
namespace {

// A section's controls, with the keys that work its two-line task to its
// end, and those of its first line as far as one wrong key.
struct WorkedSection : SectionControls {
    const char* keys;
    const char* halfWay;
};

const WorkedSection kWorked[] = {
    {sectionControls("Additions"), "523153", "52"},
    {sectionControls("Subtractions"), "45272", "45"},
    {sectionControls("Multiplications"), "283214129616", "2832"},
    {sectionControls("Divisions"), "39904420512040", "3990"},
    {sectionControls("AllOperations"), "18{BS}727", "18{BS}"},
    {sectionControls("Integer"), "65 20 ", "6"},
    {sectionControls("PositiveGrid"), "65 20 ", "6"},
    {sectionControls("SignedGrid"), "65 20 ", "6"},
    {sectionControls("Power"), "{6}{5}{SPACE}{2}{0}{SPACE}", "{6}"},
    {sectionControls("Fraction"), "{SPACE}{7}{6}{1}{SPACE}{SPACE}{8}{1}{SPACE}", "{SPACE}{7}"},
};

// How the section before was worked.
enum class Work { Lesson, Test, Stopped };

using Shown = std::map<std::string, std::string>;

class Program : public ProgramRun {
public:
    Program() { app.setMainForm(program->mainWindow()); }

    // The section opened from the main menu: its window, then the test
    // set-up its "Modalité Test" shows with the section's task in the editor.
    std::pair<Shown, Shown> open(const WorkedSection& s) {
        run(std::string("click Numbrel.") + s.open + "\n");
        Shown window = shown(s.window);
        run(std::string("settext MainForm.Memo ") + s.task + "\nclick " + s.window + "." + s.testButton + "\n");
        Shown setUp = shown("ImpostaVerifica");
        run("close ImpostaVerifica\n");
        return {window, setUp};
    }

    // The section's task worked to its end, as a lesson or as a test the
    // teacher starts and ends, or (a column section) its lesson stopped half
    // way, a wrong key typed, by "Stop/Haut", then a number of the pupil's
    // own typed in its reader; then its window closed.
    void work(const WorkedSection& s, Work how) {
        run(std::string("click Numbrel.") + s.open + "\nsettext MainForm.Memo " + s.task + "\n");
        const std::string setUp = std::string("click ") + s.window + "." + s.testButton + "\ntype ImpostaVerifica.Edit1 pluvok\n";
        if (how == Work::Test) run(setUp + "click ImpostaVerifica.xValutareNum\nclick ImpostaVerifica.InizioVer\n");
        else run(std::string("click ") + s.window + "." + s.answer + "\n");
        typeAtFocus(how == Work::Stopped ? s.halfWay : s.keys);
        if (how == Work::Test) run(setUp + "click ImpostaVerifica.AnnulVer\n");
        if (how == Work::Stopped)
            run("click FormNUM.BtStopLez\ntype FormNUM.RichEdit1 4072\n");
        run(std::string("close ") + s.window + "\nclose ReportForm\n");
        // Another tutor's section between, so that the column section opened
        // next, this one too, opens afresh on what was stopped.
        if (how == Work::Stopped) run("click Numbrel.PosNumbExt\nclose Form7\n");
    }

private:
    // Every named control the window shows, as the driver prints it.
    Shown shown(const std::string& window) {
        Shown out;
        for (const auto& w : program->windows())
            if (w->name() == window)
                for (const auto& c : w->controls())
                    if (!c->name().empty() && c->showing()) out[c->name()] = ui::controlState(c->name(), *c);
        return out;
    }
};

// What differs between two readings of a window, control by control.
std::string differences(const Shown& first, const Shown& now) {
    std::map<std::string, std::pair<std::string, std::string>> both;
    for (const auto& [name, state] : first) both[name].first = state;
    for (const auto& [name, state] : now) both[name].second = state;
    std::string out;
    for (const auto& [name, states] : both)
        if (states.first != states.second)
            out += "first: " + (states.first.empty() ? name + " not shown" : states.first) + "\n  now: " +
                   (states.second.empty() ? name + " not shown" : states.second) + "\n";
    return out;
}

struct Before {
    const WorkedSection* section;  // opened
    const WorkedSection* other;    // worked before it
    Work how;
};
void PrintTo(const Before& b, std::ostream* os) { *os << b.section->name << " after " << b.other->name; }

bool ofColumnTutor(const WorkedSection& s) { return std::string(s.window) == "FormNUM"; }

std::vector<Before> everyOther() {
    std::vector<Before> out;
    for (const auto& s : kWorked)
        for (const auto& o : kWorked) {
            if (&s != &o)
                for (Work how : {Work::Lesson, Work::Test}) out.push_back({&s, &o, how});
            // A lesson stopped half way is the column tutor's matter: its
            // window is the one its sections share, the section itself
            // opened again among them.
            if (ofColumnTutor(s) && ofColumnTutor(o)) out.push_back({&s, &o, Work::Stopped});
        }
    return out;
}

class SectionAsTheFirstTime : public ::testing::TestWithParam<Before> {
protected:
    static void SetUpTestSuite() {
        std::filesystem::current_path(NUMBREL_PICTURES);
        setenv("XDG_CONFIG_HOME", NUMBREL_TEST_CONFIG, 1);
    }
};

TEST_P(SectionAsTheFirstTime, ShowsNothingOfTheSectionBefore) {
    const auto& [s, other, how] = GetParam();
    std::optional<Program> first(std::in_place);
    const auto [window, setUp] = first->open(*s);
    first.reset();
    Program after;
    after.work(*other, how);
    const auto [windowNow, setUpNow] = after.open(*s);
    EXPECT_EQ(differences(window, windowNow), "") << s->window;
    EXPECT_EQ(differences(setUp, setUpNow), "") << "ImpostaVerifica";
}

INSTANTIATE_TEST_SUITE_P(Sections, SectionAsTheFirstTime, ::testing::ValuesIn(everyOther()),
                         [](const ::testing::TestParamInfo<Before>& info) {
                             return std::string(info.param.section->name) + "_After" + info.param.other->name +
                                    (info.param.how == Work::Test      ? "_Test"
                                     : info.param.how == Work::Stopped ? "_Stopped"
                                                                       : "_Lesson");
                         });

}  // namespace
}  // namespace nb::driver
