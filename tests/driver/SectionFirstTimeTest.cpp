// Each section opens as it does the first time the program opens one,
// whatever was done before in another: a lesson worked to its end, or a
// test ended by the teacher. Its tutor's window and the test set-up (shown
// by its "Modalité Test", the task in the editor) read control by control as
// in a program where nothing was done yet; no end word, message, mode, button
// or counter of the section before stays on show.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "ProgramRun.h"
#include "SectionControls.h"
#include "ui/StateText.h"

namespace nb::driver {
namespace {

// A section's controls, with the keys that work its two-line task to its end.
struct WorkedSection : SectionControls {
    const char* keys;
};

const WorkedSection kWorked[] = {
    {sectionControls("Additions"), "523153"},
    {sectionControls("Subtractions"), "45272"},
    {sectionControls("Multiplications"), "283214129616"},
    {sectionControls("Divisions"), "39904420512040"},
    {sectionControls("AllOperations"), "18{BS}727"},
    {sectionControls("Integer"), "65 20 "},
    {sectionControls("PositiveGrid"), "65 20 "},
    {sectionControls("SignedGrid"), "65 20 "},
    {sectionControls("Power"), "{6}{5}{SPACE}{2}{0}{SPACE}"},
    {sectionControls("Fraction"), "{SPACE}{7}{6}{1}{SPACE}{SPACE}{8}{1}{SPACE}"},
};

// The column tutor's window is one for its five sections. What a section's
// opening puts right there, judged here, is what a test and the end of a
// lesson leave: the mode labels, "Modalité Test", the calculator's judgement,
// the counters. (Its grids, the calculator's operation and operand fields
// and the place-value reader are another matter; the pupil's name stays the
// pupil's.)
const char* const kColumnWindowOwn[] = {"LabModalita",    "LabModalita2", "LabModalita3", "LabModalita4",
                                        "BtImpostaVerif", "Controllo",    "Rimanenza",    "Resto",
                                        "NumErr",         "IndPrzComp",   "LblIndiceCfrTotale"};

using Shown = std::map<std::string, std::string>;

class Program : public ProgramRun {
public:
    Program() { app.setMainForm(program->mainWindow()); }

    // The section opened from the main menu: its window, then the test
    // set-up its "Modalité Test" shows with the section's task in the editor.
    std::pair<Shown, Shown> open(const WorkedSection& s) {
        run(std::string("click Numbrel.") + s.open + "\n");
        Shown window = shown(s.window);
        if (std::string(s.window) == "FormNUM") {
            Shown own;
            for (const char* name : kColumnWindowOwn)
                if (window.count(name)) own[name] = window[name];
            window = own;
        }
        run(std::string("settext MainForm.Memo ") + s.task + "\nclick " + s.window + "." + s.testButton + "\n");
        Shown setUp = shown("ImpostaVerifica");
        run("close ImpostaVerifica\n");
        return {window, setUp};
    }

    // The section's task worked to its end, as a lesson or as a test the
    // teacher starts and ends; then its window closed.
    void work(const WorkedSection& s, bool test) {
        run(std::string("click Numbrel.") + s.open + "\nsettext MainForm.Memo " + s.task + "\n");
        const std::string setUp = std::string("click ") + s.window + "." + s.testButton + "\ntype ImpostaVerifica.Edit1 pluvok\n";
        if (test) run(setUp + "click ImpostaVerifica.xValutareNum\nclick ImpostaVerifica.InizioVer\n");
        else run(std::string("click ") + s.window + "." + s.answer + "\n");
        typeAtFocus(s.keys);
        if (test) run(setUp + "click ImpostaVerifica.AnnulVer\n");
        run(std::string("close ") + s.window + "\nclose ReportForm\n");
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
    bool test;
};
void PrintTo(const Before& b, std::ostream* os) { *os << b.section->name << " after " << b.other->name; }

std::vector<Before> everyOther() {
    std::vector<Before> out;
    for (const auto& s : kWorked)
        for (const auto& o : kWorked)
            if (&s != &o)
                for (bool test : {false, true}) out.push_back({&s, &o, test});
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
    const auto& [s, other, test] = GetParam();
    std::optional<Program> first(std::in_place);
    const auto [window, setUp] = first->open(*s);
    first.reset();
    Program after;
    after.work(*other, test);
    const auto [windowNow, setUpNow] = after.open(*s);
    EXPECT_EQ(differences(window, windowNow), "") << s->window;
    EXPECT_EQ(differences(setUp, setUpNow), "") << "ImpostaVerifica";
}

INSTANTIATE_TEST_SUITE_P(Sections, SectionAsTheFirstTime, ::testing::ValuesIn(everyOther()),
                         [](const ::testing::TestParamInfo<Before>& info) {
                             return std::string(info.param.section->name) + "_After" + info.param.other->name +
                                    (info.param.test ? "_Test" : "_Lesson");
                         });

}  // namespace
}  // namespace nb::driver
