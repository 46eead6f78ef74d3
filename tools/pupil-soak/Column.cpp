#include "Column.h"

#include <string>
#include <vector>

#include "Oracle.h"
#include "app/MainMenu.h"
#include "app/TaskEditor.h"
#include "app/startup/Startup.h"
#include "arithmetic/FormNUM.h"
#include "speech/RecordingSpeech.h"
#include "ui/Headless.h"

namespace soak {

struct ColumnPupil::Program {
    nb::ui::Application app;
    nb::speech::RecordingSpeech speech;
    std::unique_ptr<nb::app::Program> program;
    nb::arith::TFormNUM* tutor = nullptr;

    // The program started and the main menu's section entry clicked.
    explicit Program(const char* section) {
        app.setClock(std::make_unique<nb::ui::ManualClock>());
        nb::ui::installHeadlessServices(app);
        program = nb::app::startProgram(app, speech);
        tutor = dynamic_cast<nb::arith::TFormNUM*>(program->ctx.arithmetic->form());
        app.userClick(*program->mainWindow()->find(section));
        app.processMessages();
    }
    void start(const std::string& memo) {
        program->shell.MainForm->Memo->setText(memo);
        app.userClick(*tutor->RispondiTu);
        app.processMessages();
    }
    void type(const std::string& keys) {
        for (char c : keys) {
            nb::ui::Control* target = app.focused();
            if (!target) return;
            app.typeKey(*target, nb::ui::strokeForChar(static_cast<char32_t>(c)));
            app.processMessages();
        }
    }
    int errors() const {
        const std::string t = tutor->NumErr->text();
        return t.empty() ? 0 : std::stoi(t);
    }
    std::size_t said() const { return speech.requests().size(); }
    bool saidSince(std::size_t from, const std::string& what) const {
        const auto& r = speech.requests();
        for (std::size_t i = from; i < r.size(); ++i)
            if (r[i].text == what) return true;
        return false;
    }
};

ColumnPupil::ColumnPupil(std::mt19937& rng, Tally& tally)
    : mixed_(std::make_unique<Program>("MathOper")),
      additions_(std::make_unique<Program>("BtAddiction")),
      subtractions_(std::make_unique<Program>("BtSubtraction")),
      rng_(rng),
      tally_(tally) {}
ColumnPupil::~ColumnPupil() = default;

void ColumnPupil::lesson() {
    switch (std::uniform_int_distribution<int>(0, 2)(rng_)) {
        case 0: wholeResults(*mixed_); break;
        case 1: grid(*additions_, '+'); break;
        default: grid(*subtractions_, '-'); break;
    }
}

void ColumnPupil::grid(Program& p, char op) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); };
    std::vector<std::pair<std::string, std::string>> tasks;  // line, result
    const int n = pick(1, 3);
    while (static_cast<int>(tasks.size()) < n) {
        long a = pick(0, pick(0, 1) ? 99 : 999999), b = pick(0, pick(0, 1) ? 99 : 999999);
        if (op == '-' && b > a) std::swap(a, b);
        const std::string line = std::to_string(a) + op + std::to_string(b) + "=";
        bool again = false;
        for (const auto& t : tasks) again = again || t.first == line;
        if (!again) tasks.emplace_back(line, numberText(*evaluate(line)));
    }
    std::string memo, keys;
    for (const auto& t : tasks) memo += (memo.empty() ? "" : "\r\n") + t.first;
    auto repro = [&] { return "lesson \"" + memo + "\" keys \"" + keys + "\""; };
    auto& f = *p.tutor;
    p.start(memo);
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        ++tally_.tasks;
        const int given = f.state.TasksGiven;
        if (given != static_cast<int>(i) + 1) {
            tally_.fault(tally_.lost, "task given out of turn", repro());
            return;
        }
        const std::string& result = tasks[i].second;
        const std::size_t said = p.said();
        // from the units up
        for (auto d = result.rbegin(); d != result.rend(); ++d) {
            if (pick(1, 100) <= 10) {
                const char wrong = static_cast<char>('0' + (*d - '0' + pick(1, 9)) % 10);
                const int errors = p.errors();
                keys += wrong;
                p.type(std::string(1, wrong));
                if (p.errors() == errors) {
                    tally_.fault(tally_.wrong, "wrong digit taken", repro());
                    return;
                }
            }
            const int errors = p.errors();
            keys += *d;
            p.type(std::string(1, *d));
            if (p.errors() != errors) {
                tally_.fault(tally_.stuck, "right digit refused", repro());
                return;
            }
        }
        const bool last = i + 1 == tasks.size();
        const bool moved = last ? p.saidSince(said, "Fin ") : f.state.TasksGiven == given + 1;
        if (!moved) {
            tally_.fault(tally_.stuck, "the last digit did not end the task", repro());
            return;
        }
        ++tally_.right;
    }
}

void ColumnPupil::wholeResults(Program& p) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); };
    struct Task {
        std::string line;
        std::string result;
    };
    std::vector<Task> tasks;
    const int n = pick(1, 3);
    while (static_cast<int>(tasks.size()) < n) {
        const char op = "+-*/"[pick(0, 3)];
        long a = pick(0, pick(0, 1) ? 99 : 99999), b = pick(0, pick(0, 1) ? 9 : 999);
        if (op == '-' && b > a) std::swap(a, b);
        if (op == '/') {
            b = pick(1, 99);
            a = b * pick(0, 999);  // a quotient that comes out even
        }
        const std::string line = std::to_string(a) + op + std::to_string(b) + "=";
        // the oracle's own value: ":" for the division
        std::string text = line;
        if (op == '/') text[text.find('/')] = ':';
        const auto v = evaluate(text);
        bool again = false;
        for (const Task& t : tasks) again = again || t.line == line;
        if (!v || again) continue;
        tasks.push_back({line, numberText(*v)});
    }
    std::string memo, keys;
    for (const Task& t : tasks) memo += (memo.empty() ? "" : "\r\n") + t.line;
    auto repro = [&] { return "lesson \"" + memo + "\" keys \"" + keys + "\""; };
    auto& f = *p.tutor;
    p.start(memo);
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        ++tally_.tasks;
        const int given = f.state.TasksGiven;
        if (given != static_cast<int>(i) + 1) {
            tally_.fault(tally_.lost, "task given out of turn", repro());
            return;
        }
        const std::string& right = tasks[i].result;
        if (pick(1, 100) <= 25) {
            // a wrong result of the same length first: refused and counted
            std::string wrong = right;
            const std::size_t at = static_cast<std::size_t>(pick(0, static_cast<int>(right.size()) - 1));
            wrong[at] = static_cast<char>('0' + (wrong[at] - '0' + pick(1, 9)) % 10);
            if (wrong.size() > 1 && wrong[0] == '0') wrong[0] = '1';
            if (wrong != right) {
                const int errors = p.errors();
                keys += wrong;
                p.type(wrong);
                if (f.state.TasksGiven != given || p.errors() == errors) {
                    tally_.fault(tally_.wrong, "wrong result taken", repro());
                    return;
                }
                f.RichProdot->selectAll();
                keys += "{select all}";
            }
        }
        const int errors = p.errors();
        const std::size_t said = p.said();
        keys += right;
        p.type(right);
        const bool last = i + 1 == tasks.size();
        const bool moved = last ? p.saidSince(said, "Fin ") : f.state.TasksGiven == given + 1;
        if (p.errors() != errors || !moved) {
            tally_.fault(tally_.stuck, "right result not taken", repro());
            return;
        }
        ++tally_.right;
    }
}

}  // namespace soak
