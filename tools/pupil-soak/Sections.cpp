/*
 * Drives a Desk through the main menu to leave one section, open another and come back, checking
 * that both then report no work. A fixed table of doors ties each menu button to its window and
 * teacher's buttons, and the lookups hand out references into it. Steps answer with text: empty
 * means go on, anything else stops that step and travels up as the reason. Reasons for a section
 * not coming up and reports of leftover work stay in separate fields.
 */
#include "Sections.h"

#include "ReportCheck.h"

namespace soak {
namespace {

constexpr const char* kMenu = "Numbrel";
constexpr const char* kReport = "ReportForm.ReportMemo";
constexpr const char* kCloseReport = "ReportForm.BtCloseReport";
constexpr const char* kEditorEvaluation = "MainForm.ValutaLez";

std::string press(Desk& desk, const std::string& control) {
    if (!desk.usable(control)) return control + " cannot be pressed";
    desk.click(control);
    return {};
}

// The section opened from the main menu: its window up, its report fresh by
// both buttons.
SectionLeft openedAfresh(Desk& desk, const SectionDoor& d, const std::string& pupil) {
    if (std::string why = press(desk, std::string(kMenu) + "." + d.entry); !why.empty()) return {why, {}};
    if (!desk.shows(d.window)) return {d.entry + " did not bring its window " + d.window, {}};
    for (bool own : {true, false}) {
        std::vector<std::string> report;
        if (std::string why = sectionReport(desk, d.buttons, own, report); !why.empty()) return {d.entry + ": " + why, {}};
        // No lines means the tutor's own button could not be pressed, so this reading is passed
        // over and the other one still made.
        if (report.empty()) continue;
        if (std::string differs = freshReportDiffers(report, d.column, pupil); !differs.empty())
            return {{}, d.entry + " opened afresh reports work: " + differs + " (by " +
                            (own ? "its own \"\xC3\x89valuation\")" : "the task editor's \"Evaluation\")")};
    }
    return {};
}

}  // namespace

const std::vector<SectionDoor>& sectionDoors() {
    // Built once, on the first call, and kept until the program ends, so the references and
    // pointers the functions below take into it stay valid.
    static const std::vector<SectionDoor> doors = [] {
        std::vector<SectionDoor> d;
        for (const char* e : {"MathOper", "BtAddiction", "BtSubtraction", "BtMoltiplication", "BtDivision"})
            d.push_back({e, "FormNUM", columnButtons(), true});
        d.push_back({"PosNumbExt", "Form7", algebraButtons("Form7", ""), false});
        // This entry and the next share Form8, so a window name alone does not tell which section
        // is open.
        d.push_back({"PosNumbContr", "Form8", algebraButtons("Form8", "F"), false});
        d.push_back({"RationalNumb", "Form8", algebraButtons("Form8", "F"), false});
        d.push_back({"RationalNumbPot", "FormPt", algebraButtons("FormPt", "F"), false});
        d.push_back({"BitBtn1", "FormPotFr", algebraButtons("FormPotFr", "F"), false});
        return d;
    }();
    return doors;
}

const SectionDoor& doorOf(const std::string& entry) {
    for (const SectionDoor& d : sectionDoors())
        if (d.entry == entry) return d;
    // An unknown entry gets the first door, MathOper, so the reference is valid whatever the name.
    return sectionDoors().front();
}

std::string stopTest(Desk& desk, const TestButtons& b) {
    if (std::string why = press(desk, b.testMode); !why.empty()) return why;
    if (std::string why = press(desk, "ImpostaVerifica.Edit1"); !why.empty()) return why;
    desk.type("pluvok");
    return press(desk, "ImpostaVerifica.AnnulVer");
}

std::string sectionReport(Desk& desk, const TestButtons& b, bool byOwnButton, std::vector<std::string>& report) {
    report.clear();
    if (byOwnButton) {
        // Not being able to press the tutor's own button is no failure here: the answer is empty
        // and so is the report, cleared above.
        if (!desk.usable(b.evaluation)) return {};
        desk.click(b.evaluation);
    } else {
        if (std::string why = press(desk, b.load); !why.empty()) return why;
        if (std::string why = press(desk, kEditorEvaluation); !why.empty()) return why;
    }
    if (!desk.usable(kReport)) return "no report shown";
    report = desk.lines(kReport);
    desk.click(kCloseReport);
    return {};
}

const std::string& anotherEntry(const std::string& own, long n) {
    std::vector<const SectionDoor*> others;
    for (const SectionDoor& d : sectionDoors())
        if (d.entry != own) others.push_back(&d);
    // The remainder keeps the index in range: with ten doors and a known `own` there are nine
    // others, so n = 10 picks index 1.
    return others[static_cast<std::size_t>(n) % others.size()]->entry;
}

SectionLeft leaveForAnotherSection(Desk& desk, const std::string& own, const std::string& other, bool test,
                                   const std::string& pupil) {
    const SectionDoor& left = doorOf(own);
    const SectionDoor& next = doorOf(other);
    // The test must end while the tutor's window is still up, since the buttons pressed for it
    // belong to that window.
    if (test)
        if (std::string why = stopTest(desk, left.buttons); !why.empty()) return {"the test not ended: " + why, {}};
    desk.closeWindow(left.window);
    if (desk.shows(left.window)) return {"the window " + left.window + " not closed", {}};
    const SectionLeft there = openedAfresh(desk, next, pupil);
    // Where both sections use one window it is left open, and the menu button is pressed again
    // over it.
    if (next.window != left.window) desk.closeWindow(next.window);
    // back in its own section whatever the other showed, so that the next
    // lesson is the pupil's own again
    const SectionLeft back = openedAfresh(desk, left, pupil);
    // Trouble in the other section comes first; what the return found is told only when the other
    // section had none.
    return there.stuck.empty() && there.report.empty() ? back : there;
}

}  // namespace soak
