/*
 * Plays the teacher at the Desk: loads a task, starts and ends a test behind the password, and
 * reads the evaluation report. Starting and ending both go through the same password step, and
 * reports are read by one helper that closes the report window again. Functions answer with an
 * empty string when done, else with the reason they stopped. A replay is a start, the pupil's
 * recorded actions and an end, in that order.
 */
#include "Teacher.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "ui/FileWrites.h"

namespace soak {
namespace {

constexpr const char* kPassword = "pluvok";  // the program's own, without a password file
constexpr const char* kPasswordBox = "ImpostaVerifica.Edit1";
constexpr const char* kBegin = "ImpostaVerifica.InizioVer";  // "Commencer le test"
constexpr const char* kEnd = "ImpostaVerifica.AnnulVer";     // "Fin Test"
constexpr const char* kBox = "ImpostaVerifica.xValutareNum";  // "évaluation"
constexpr const char* kReport = "ReportForm.ReportMemo";
constexpr const char* kCloseReport = "ReportForm.BtCloseReport";
constexpr const char* kEditorEvaluation = "MainForm.ValutaLez";  // the task editor's "Evaluation"

// "Modalité Test" and the password: "Commencer le test" and "Fin Test" can be pressed then.
std::string password(Desk& desk, const TestButtons& b) {
    if (!desk.usable(b.testMode)) return "\"Modalité Test\" cannot be pressed";
    desk.click(b.testMode);
    // The box being usable is the sign that the press above brought up the password window; typing
    // without it would go elsewhere.
    if (!desk.usable(kPasswordBox)) return "no box for the password";
    desk.click(kPasswordBox);
    desk.type(kPassword);
    return {};
}

// The button that shows the report, pressed; its lines read and its window closed.
std::string read(Desk& desk, const std::string& button, std::vector<std::string>& report) {
    // On either failure `report` keeps what the caller had in it, so the lines count only when the
    // answer is empty.
    if (!desk.usable(button)) return button + " cannot be pressed";
    desk.click(button);
    if (!desk.usable(kReport)) return button + " showed no report";
    report = desk.lines(kReport);
    desk.click(kCloseReport);
    return {};
}

}  // namespace

TestButtons algebraButtons(const std::string& form, const std::string& prefix) {
    // The prefix goes between the form and the button name: "Form8" with "F" gives
    // "Form8.FCaricaLezAlg". The closing true says the report may be read during a test; the
    // column tutor has false.
    return {form + "." + prefix + "CaricaLezAlg", form + "." + prefix + "BtImpostaVerAl",
            form + "." + prefix + "BtValutazioneAl", true};
}
TestButtons columnButtons() { return {"FormNUM.CarLez", "FormNUM.BtImpostaVerif", "FormNUM.BtValutazione", false}; }

const std::string& teacherConfigFolder() {
    // A new folder of this process's own, left empty: no password file is
    // ever in it, nor can another account put one there.
    static const std::string folder = [] {
        namespace fs = std::filesystem;
        std::error_code ec;
        const nb::ui::OwnFolder made =
            nb::ui::freshPrivateFolder((fs::temp_directory_path(ec) / "numbrel-soak-teacher-").string());
        // Static, so the folder is removed at program exit. It holds its own copy of the path and
        // does not depend on the string returned, and after a failed creation the path is empty
        // and nothing is removed.
        static struct Cleanup {
            fs::path p;
            ~Cleanup() {
                std::error_code e;
                if (!p.empty()) fs::remove_all(p, e);
            }
        } cleanup{made.error ? fs::path() : made.path};
        return made.path.string();
    }();
    return folder;
}

std::string beginTest(Desk& desk, const TestButtons& b, const std::string& memo, bool box) {
    if (!desk.usable(b.load)) return "\"Charge  Leçon\" cannot be pressed";
    desk.click(b.load);
    desk.writeTask(memo);
    if (std::string why = password(desk, b); !why.empty()) return why;
    if (!desk.usable(kBegin)) return "\"Commencer le test\" cannot be pressed after the password";
    // A click is made only when the box differs from what is wanted, since clicking a box that
    // already agrees would turn it over.
    if (desk.ticked(kBox) != box) {
        if (!desk.usable(kBox)) return "the box \"évaluation\" cannot be ticked after the password";
        desk.click(kBox);
    }
    desk.click(kBegin);
    return {};
}

std::string endTest(Desk& desk, const TestButtons& b, bool box, std::vector<std::string>& report) {
    std::string why;
    // With the box ticked and a tutor that allows it, the report is read while the test runs. In
    // the other cases the button must be out of reach until the test has ended.
    if (box && b.evaluationInTest) why = read(desk, b.evaluation, report);
    else if (desk.usable(b.evaluation)) why = "\"Évaluation\" can be pressed in a test the box does not allow it in";
    // the teacher ends the test whatever the report was
    if (std::string failed = password(desk, b); !failed.empty()) return failed;
    if (!desk.usable(kEnd)) return "\"Fin Test\" cannot be pressed after the password";
    desk.click(kEnd);
    // A fault seen during the test is told only now, and a failure to end the test goes before it.
    if (!why.empty()) return why;
    // A ticked box leaves the report to be read here only for the tutor that does not give it
    // during the test.
    if (box) return b.evaluationInTest ? std::string() : read(desk, b.evaluation, report);
    if (desk.usable(b.evaluation)) return "\"Évaluation\" can be pressed after a test the box did not allow it in";
    // Without the box the tutor's own button stays barred after the test too, so the task editor's
    // one gives the report.
    return read(desk, kEditorEvaluation, report);
}

std::string replayTest(Desk& desk, const TestButtons& b, const std::string& memo, bool box, const PacedScript& acts,
                       std::vector<std::string>& report) {
    if (std::string why = beginTest(desk, b, memo, box); !why.empty()) return why;
    // Clicks and keys are replayed in their recorded order, one character per key; an action of
    // another kind does nothing here.
    for (const PacedAction& a : acts.actions) {
        if (a.kind == PacedAction::Click) desk.click(a.control);
        if (a.kind == PacedAction::Key) desk.type(std::string(1, a.key));
    }
    return endTest(desk, b, box, report);
}

std::string lessonReport(Desk& desk, const TestButtons& b, std::vector<std::string>& report) {
    return read(desk, b.evaluation, report);
}

}  // namespace soak
