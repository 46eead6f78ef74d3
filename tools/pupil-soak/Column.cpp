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
    auto pick = [&](long lo, long hi) { return std::uniform_int_distribution<long>(lo, hi)(rng_); };
    const int section = static_cast<int>(pick(0, 2));
    // one to three tasks, none twice
    std::vector<std::pair<std::string, std::string>> tasks;  // line, result
    const long n = pick(1, 3);
    while (static_cast<long>(tasks.size()) < n) {
        char op = section == 1 ? '+' : section == 2 ? '-' : "+-*/"[pick(0, 3)];
        long a = pick(0, pick(0, 1) ? 99 : 999999), b = pick(0, pick(0, 1) ? 99 : 999999);
        if (op == '*') b = pick(0, 999), a = pick(0, 99999);
        if (op == '-' && b > a) std::swap(a, b);
        if (op == '/') {
            b = pick(1, 99);
            a = b * pick(0, 999);  // a quotient that comes out even
        }
        const std::string line = std::to_string(a) + op + std::to_string(b) + "=";
        std::string text = line;  // the oracle reads the division as ":"
        if (op == '/') text[text.find('/')] = ':';
        bool again = false;
        for (const auto& t : tasks) again = again || t.first == line;
        if (!again) tasks.emplace_back(line, numberText(*evaluate(text)));
    }
    Program& p = section == 1 ? *additions_ : section == 2 ? *subtractions_ : *mixed_;
    std::string memo, keys;
    for (const auto& t : tasks) memo += (memo.empty() ? "" : "\r\n") + t.first;
    auto repro = [&] { return "lesson \"" + memo + "\" keys \"" + keys + "\""; };
    // One key or a whole number typed: false when the tutor took a wrong one or refused the right one.
    auto wrongThenRight = [&](const std::string& wrong, const std::string& right, bool selectAfterWrong) {
        if (!wrong.empty() && wrong != right) {
            const int errors = p.errors();
            keys += wrong;
            p.type(wrong);
            if (p.errors() == errors) {
                tally_.fault(tally_.wrong, "wrong result taken", repro());
                return false;
            }
            if (selectAfterWrong) {
                p.tutor->RichProdot->selectAll();
                keys += "{select all}";
            }
        }
        const int errors = p.errors();
        keys += right;
        p.type(right);
        if (p.errors() != errors) {
            tally_.fault(tally_.stuck, "right result refused", repro());
            return false;
        }
        return true;
    };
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
        if (section == 0) {
            // the whole result, now and then a wrong one of the same length first
            std::string wrong;
            if (pick(1, 100) <= 25) {
                wrong = result;
                const auto at = static_cast<std::size_t>(pick(0, static_cast<long>(result.size()) - 1));
                wrong[at] = static_cast<char>('0' + (wrong[at] - '0' + pick(1, 9)) % 10);
                if (wrong.size() > 1 && wrong[0] == '0') wrong[0] = '1';
            }
            if (!wrongThenRight(wrong, result, true)) return;
        } else {
            // digit by digit from the units, now and then a wrong digit first
            for (auto d = result.rbegin(); d != result.rend(); ++d) {
                const std::string wrong =
                    pick(1, 100) <= 10 ? std::string(1, static_cast<char>('0' + (*d - '0' + pick(1, 9)) % 10)) : "";
                if (!wrongThenRight(wrong, std::string(1, *d), false)) return;
            }
        }
        const bool last = i + 1 == tasks.size();
        const bool moved = last ? p.saidSince(said, "Fin ") : f.state.TasksGiven == given + 1;
        if (!moved) {
            tally_.fault(tally_.stuck, "the result did not end the task", repro());
            return;
        }
        ++tally_.right;
    }
}

}  // namespace soak
