#pragma once
// The whole program under the scenario driver, for table tests that run
// script lines and read controls back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Driver.h"
#include "app/MainMenu.h"
#include "app/startup/Startup.h"
#include "speech/RecordingSpeech.h"

namespace nb::driver {

// An algebra tutor as the driver reaches it.
struct DrivenTutor {
    const char* open;       // the script lines that open it
    const char* answer;     // "Reponds"
    const char* cells;      // a step cell's name without its row and column
    const char* calc;       // the calculation errors' counter
    const char* copy;       // the copy errors' counter
    const char* worksheet;  // the worksheet
    const char* brackets;   // the bracket errors' counter
};

class ProgramRun {
protected:
    // The program loads its pictures from the folder it starts in, and never
    // reads the user's own settings. For a fixture's SetUpTestSuite.
    static void startInPicturesFolder() {
        std::filesystem::current_path(NUMBREL_PICTURES);
        setenv("XDG_CONFIG_HOME", NUMBREL_TEST_CONFIG, 1);
    }

    ui::Application app;
    speech::RecordingSpeech speech;
    std::ostringstream out;
    Driver driver{app, speech, out};
    std::unique_ptr<app::Program> program = app::startProgram(app, speech);

    // Runs the lines and returns what they printed.
    std::string run(const std::string& script) {
        out.str({});
        std::istringstream in(script);
        EXPECT_EQ(driver.run(in), 0) << out.str();
        return out.str();
    }
    // A counter's value.
    int count(const std::string& counter) { return std::atoi(text(counter).c_str()); }
    // A control's text as the driver prints it (escapes kept).
    std::string text(const std::string& control) {
        const std::string line = run("print " + control + "\n");
        const auto from = line.find("text=\"");
        const auto to = line.find("\" font=");
        if (from == std::string::npos || to == std::string::npos) return line;
        return line.substr(from + 6, to - from - 6);
    }
    // The tutor opened with the task in the editor, and "Reponds" pressed.
    void answerTask(const DrivenTutor& t, const std::string& task) {
        app.setMainForm(program->mainWindow());
        run(std::string(t.open) + "\nsettext MainForm.Memo " + task + "\n" + t.answer + "\n");
    }
    // A time of a report, "HH:MM:SS" after its label, in seconds of the day;
    // -1 when the report shows none.
    static int seconds(const std::string& report, const std::string& label) {
        const auto at = report.find(label);
        if (at == std::string::npos || report.size() < at + label.size() + 8) return -1;
        const std::string t = report.substr(at + label.size(), 8);
        if (t[2] != ':' || t[5] != ':' || t.find_first_not_of("0123456789:") != std::string::npos) return -1;
        return std::stoi(t.substr(0, 2)) * 3600 + std::stoi(t.substr(3, 2)) * 60 + std::stoi(t.substr(6, 2));
    }
    // Whether the control has the focus.
    bool focused(const std::string& control) {
        return run("print " + control + "\n").find(" focus=1") != std::string::npos;
    }
    // A control as the driver names it, "Form.Control" (or a window alone).
    ui::Control& control(const std::string& dotted) {
        const auto dot = dotted.find('.');
        const std::string form = dotted.substr(0, dot);
        for (const auto& w : program->windows()) {
            if (w->name() != form) continue;
            if (dot == std::string::npos) return *w;
            if (ui::Control* c = w->find(dotted.substr(dot + 1))) return *c;
        }
        ADD_FAILURE() << "no control " << dotted;
        return *program->mainWindow();
    }
    // What the pupil can use: shown on its window and enabled.
    bool available(const std::string& dotted) {
        ui::Control& c = control(dotted);
        return c.showing() && c.enabled();
    }
    // Types each key (a character, or a named key in braces as the driver
    // writes it) into whatever has the focus then, as a pupil does.
    std::string typeAtFocus(const std::string& keys) {
        std::string out;
        for (std::size_t i = 0; i < keys.size();) {
            const std::size_t end = keys[i] == '{' && keys.find('}', i + 1) != std::string::npos
                                        ? keys.find('}', i + 1 + (keys[i + 1] == '}')) + 1
                                        : i + 1;
            const std::string key = keys.substr(i, end - i);
            i = end;
            ui::Control* at = app.focused();
            if (!at) {
                ADD_FAILURE() << "no focus for " << key;
                return out;
            }
            out += run("type " + at->form()->name() + "." + at->name() + " " + key + "\n");
        }
        return out;
    }
};

// A number's digits from its units up: the order a pupil types a column result in.
inline std::string digitsFromUnits(long long v) {
    const std::string s = std::to_string(v);
    return std::string(s.rbegin(), s.rend());
}


inline const DrivenTutor kInteger{"show Form7",        "press Form7.RispondiTuAlg", "Form7.Ed",
                                  "Form7.NmErrClc",    "Form7.NmErrCop",            "Form7.RichEspresL",
                                  "Form7.NmErrPar"};
inline const DrivenTutor kPositive{"click Numbrel.PosNumbContr", "press Form8.FRispondiTuAlg", "Form8.FEd",
                                   "Form8.FNmErrClc",            "Form8.FNmErrCop",            "Form8.FRichEspresL",
                                   "Form8.FNmErrPar"};
inline const DrivenTutor kSigned{"click Numbrel.RationalNumb", "click Form8.FRispondiTuAlg", "Form8.REd",
                                 "Form8.FNmErrClc",            "Form8.FNmErrCop",            "Form8.FRichEspresL",
                                 "Form8.FNmErrPar"};
inline const DrivenTutor kPower{"press RationalNumbPot", "press FormPt.FRispondiTuAlg", "FormPt.REd",
                                "FormPt.FNmErrClc",      "FormPt.FNmErrCop",            "FormPt.PtRichEspresL",
                                "FormPt.FNmErrPar"};
inline const DrivenTutor kFraction{"press Numbrel.BitBtn1",     "press FormPotFr.FRispondiTuAlg",
                                   "FormPotFr.REd",             "FormPotFr.FNmErrClc",
                                   "FormPotFr.FNmErrCop",       "FormPotFr.PtFrRichEspresL",
                                   "FormPotFr.FNmErrPar"};

// Cells and keys as script lines: "B1 6q|click B2|B2 12" types 6q into cell
// B1, clicks B2, then types 12 into B2, each cell named `cells` + "B1". The
// last cell typed into is returned in `lastCell`.
inline std::string cellScript(const std::string& cells, const std::string& keys, std::string& lastCell) {
    std::string lines;
    std::size_t from = 0;
    while (from < keys.size()) {
        auto to = keys.find('|', from);
        if (to == std::string::npos) to = keys.size();
        const std::string part = keys.substr(from, to - from);
        from = to + 1;
        if (part.rfind("click ", 0) == 0) {
            lines += "click " + cells + part.substr(6) + "\n";
            continue;
        }
        const auto blank = part.find(' ');
        lastCell = part.substr(0, blank);
        if (blank != std::string::npos) lines += "type " + cells + lastCell + " " + part.substr(blank + 1) + "\n";
    }
    return lines;
}

// The spoken lines of the driver's output that say something.
inline std::vector<std::string> said(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("speech: ", 0) == 0 && line.find("\" \"") == std::string::npos &&
            line.find("ReadAloud \" \"") == std::string::npos)
            lines.push_back(line);
    return lines;
}

}  // namespace nb::driver
