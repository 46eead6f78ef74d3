// "Reponds" through a big task: a task of about 4 MB of long lines is put in
// the task editor's memo and gone through line by line, each press of
// "Reponds" laying the next line, in the column tutor (its addition section:
// seven-digit sums), in the integer tutor (bracketed expressions) and in the
// power tutor (powers in brackets), which judges every line of a task when
// its first is laid. The
// whole program runs headless, the speech recorded, its pauses on a manual
// clock: what is timed is the tutors' own work.
//
//   reponds-bench [MB] [FRACTION]   (default 4 MB, the whole task: 1)
//
// FRACTION goes through that share of the task only (16: a sixteenth).
// Prints, for each tutor, the lines gone through and their seconds, the
// first press (which reads the task), and one press at the task's start,
// middle and end (the median of the 9 presses around each). Goal: a press costs the same at the end of the task as at its
// start, whatever the task's size.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/MainMenu.h"
#include "app/TaskEditor.h"
#include "app/startup/Startup.h"
#include "bench-task-lines.h"
#include "speech/RecordingSpeech.h"
#include "ui/Headless.h"
#include "ui/UI.h"

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Run {
    const char* tutor;
    const char* opens;     // the main menu's button of its section
    const char* answer;    // its "Reponds"
    const char* position;  // where it shows the next line starts
    // Line i of its task, its CR LF included.
    std::string (*line)(unsigned i);
};

std::string sum(unsigned i) { return nb::bench::taskLine(i, nb::bench::TaskLines::Long); }

// An integer tutor's line: a bracketed expression, 40 bytes.
std::string expression(unsigned i) {
    char line[64];
    const int n = std::snprintf(line, sizeof line, "{[(%u+%u)*%u]-%u}+(%u+%u)*%u-%u=\r\n", 1 + i % 9, 1 + i / 9 % 9,
                                2 + i % 3, 1 + i % 5, 1 + i % 7, 2 + i % 4, 1 + i % 2, 1 + i % 3);
    return std::string(line, std::size_t(n));
}

// A power tutor's line: powers in brackets, 24 bytes.
std::string powers(unsigned i) {
    char line[64];
    const int n = std::snprintf(line, sizeof line, "(%u^2+%u)*%u^%u-%u=\r\n", 1 + i % 4, 1 + i / 4 % 9, 2 + i % 2,
                                1 + i % 3, 1 + i % 5);
    return std::string(line, std::size_t(n));
}

std::string taskOf(std::string (*line)(unsigned), std::size_t bytes) {
    std::string t;
    for (unsigned i = 0;; ++i) {
        const std::string l = line(i);
        if (t.size() + l.size() > bytes) break;
        t += l;
    }
    return t;
}

void run(const Run& r, std::size_t bytes, int fraction) {
    nb::ui::Application app;
    nb::ui::installHeadlessServices(app);
    nb::speech::RecordingSpeech speech;
    auto program = nb::app::startProgram(app, speech);
    app.setMainForm(program->mainWindow());
    app.processMessages();
    app.findControl(r.opens)->click();
    app.processMessages();
    const std::string task = taskOf(r.line, bytes);
    program->shell.MainForm->setTaskText(std::string(task));
    const int lines = program->shell.MainForm->Memo->lineCount();
    const int goal = lines / fraction;
    nb::ui::Control* answer = app.findControl(r.answer);
    nb::ui::Control* position = app.findControl(r.position);
    std::vector<double> times;
    times.reserve(std::size_t(goal));
    const auto start = Clock::now();
    for (int i = 0; i < goal; ++i) {
        const auto t0 = Clock::now();
        answer->click();
        app.processMessages();
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    auto around = [&](std::size_t at) {
        at = std::min(std::max<std::size_t>(at, 4), times.size() - 5);
        return median(std::vector<double>(times.begin() + std::ptrdiff_t(at - 4), times.begin() + std::ptrdiff_t(at + 5)));
    };
    std::printf("%-14s %6d of %6d lines (%.1f MB) in %7.2f s; the first press %9.1f us; a press at the start %7.1f "
                "us, the middle %7.1f us, the end %7.1f us; the next line at %s\n",
                r.tutor, goal, lines, double(task.size()) / (1 << 20), seconds, times.front(), around(4),
                around(times.size() / 2), around(times.size() - 5), position ? position->text().c_str() : "?");
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t mb = argc > 1 ? std::size_t(std::max(1L, std::strtol(argv[1], nullptr, 10))) : 4;
    const int fraction = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    const Run runs[] = {
        {"column tutor", "Numbrel.BtAddiction", "FormNUM.RispondiTu", "FormNUM.IndPrzComp", sum},
        {"integer tutor", "Numbrel.PosNumbExt", "Form7.RispondiTuAlg", "Form7.IndEspr", expression},
        {"power tutor", "Numbrel.RationalNumbPot", "FormPt.FRispondiTuAlg", "FormPt.PtIndEspr", powers},
    };
    std::printf("reponds-bench: %zu MB of long lines, 1/%d of the task gone through\n", mb, fraction);
    for (const Run& r : runs) run(r, mb << 20, fraction);
    return 0;
}
