// A key in the task editor's memo: what each kind of key costs in a memo
// holding a big task (4 MB of a teacher's mix by default, 557,000 lines)
// against the same key in an empty memo, in the whole program's task editor
// (each edit kept for Undo, its buttons updated at every key), and Edit >
// Undo taking back a letter. Headless, the key goes through the toolkit's
// typing; with --qt, as a Qt key event into the editor's real widget
// (offscreen), mirrored and read back, the events it leaves handled.
//
//   memo-key-bench [--qt] [MB] [ROUNDS]   (default 4 MB, 300 rounds)
//
// Prints, for each kind of key, its median in a memo of a page (40 lines)
// and in the big one, their ratio, and the big one's 99th percentile. Goal:
// every key within 2x of the page's. Then the keys that change an empty memo
// (a letter, Return) against the same key there, with the same goal.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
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
#ifdef NUMBREL_BENCH_QT
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include "ui/qt/QtFrontEnd.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;
namespace vk = nb::ui::vk;

struct KeyKind {
    const char* name;
    int key;      // the toolkit's key code
    char32_t ch;  // the character it types, if any
    bool shift, ctrl;
    // What puts the text back as it was, untimed (a letter typed is taken
    // back); the caret goes back to the middle of the text after every key.
    const KeyKind* undo = nullptr;
    // Not a key: the letter typed untimed, then Edit > Undo timed.
    bool editUndo = false;
};

const KeyKind kBackspace{"Backspace", vk::Back, U'\b', false, false};
const KeyKind kBackspaceBreak{"Backspace (line break)", vk::Back, U'\b', false, false};
const KeyKind kLetterBack{"", 'X', U'x', false, false};
const KeyKind kKinds[] = {
    {"letter", 'X', U'x', false, false, &kBackspace},
    {"Backspace", vk::Back, U'\b', false, false, &kLetterBack},
    {"Return", vk::Return, U'\r', false, false, &kBackspaceBreak},
    {"Home", vk::Home, 0, false, false},
    {"End", vk::End, 0, false, false},
    {"Up", vk::Up, 0, false, false},
    {"Down", vk::Down, 0, false, false},
    {"Left", vk::Left, 0, false, false},
    {"Right", vk::Right, 0, false, false},
    {"Page Up", 0x21, 0, false, false},
    {"Page Down", 0x22, 0, false, false},
    {"Shift+Down", vk::Down, 0, true, false},
    {"Shift+End", vk::End, 0, true, false},
    {"Ctrl+Home", vk::Home, 0, false, true},
    {"Ctrl+End", vk::End, 0, false, true},
    {"Edit > Undo (a letter)", 'X', U'x', false, false, nullptr, true},
};

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

// The program with its task editor shown, the memo focused.
class Editor {
public:
    explicit Editor(bool qt) : qt_(qt) {
#ifdef NUMBREL_BENCH_QT
        if (qt) frontEnd_ = std::make_unique<nb::ui::qt::QtFrontEnd>(app_);
#endif
        nb::ui::installHeadlessServices(app_);
        program_ = nb::app::startProgram(app_, speech_);
        app_.setMainForm(program_->mainWindow());
        editor_ = program_->shell.MainForm;
        editor_->show();
        memo()->setFocus();
        settle();
    }
    nb::ui::Memo* memo() { return editor_->Memo; }
    void load(std::string text) {
        editor_->setTaskText(std::move(text));
        settle();
    }
    void settle() {
        app_.processMessages();
#ifdef NUMBREL_BENCH_QT
        if (qt_)
            for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
#endif
    }
    // One key, as the teacher types it; what it leaves to do is done.
    void type(const KeyKind& k) {
#ifdef NUMBREL_BENCH_QT
        if (qt_) {
            QWidget* w = frontEnd_->widget(*memo());
            const int qk = k.ch == U'x'         ? Qt::Key_X
                           : k.key == vk::Back   ? Qt::Key_Backspace
                           : k.key == vk::Return ? Qt::Key_Return
                           : k.key == vk::Home   ? Qt::Key_Home
                           : k.key == vk::End    ? Qt::Key_End
                           : k.key == vk::Up     ? Qt::Key_Up
                           : k.key == vk::Down   ? Qt::Key_Down
                           : k.key == vk::Left   ? Qt::Key_Left
                           : k.key == vk::Right  ? Qt::Key_Right
                           : k.key == 0x21       ? Qt::Key_PageUp
                                                 : Qt::Key_PageDown;
            Qt::KeyboardModifiers m;
            if (k.shift) m |= Qt::ShiftModifier;
            if (k.ctrl) m |= Qt::ControlModifier;
            const QString text = k.ch == U'x' ? QStringLiteral("x") : k.ch == U'\r' ? QStringLiteral("\r") : QString();
            QKeyEvent press(QEvent::KeyPress, qk, m, text), release(QEvent::KeyRelease, qk, m, text);
            QApplication::sendEvent(w, &press);
            QApplication::sendEvent(w, &release);
            QCoreApplication::processEvents();
            return;
        }
#endif
        app_.typeKey(*memo(), nb::ui::KeyStroke{k.key, k.ch, -1, k.shift, k.ctrl});
        app_.processMessages();
    }
    // Edit > Undo, as a click on the menu item; what it leaves to do is done.
    void undo() {
        app_.userClick(*editor_->EditUndo);
        settle();
    }

private:
    bool qt_;
    nb::ui::Application app_;
#ifdef NUMBREL_BENCH_QT
    std::unique_ptr<nb::ui::qt::QtFrontEnd> frontEnd_;
#endif
    nb::speech::RecordingSpeech speech_;
    std::unique_ptr<nb::app::Program> program_;
    nb::app::TMainForm* editor_ = nullptr;
};

// One key of kind K typed with the caret at CARET, its time added to TIMES
// (none while warming up), then taken back untimed.
void timeKey(Editor& e, std::size_t k, int caret, std::vector<double>* times) {
    e.memo()->setSelection(caret, 0);
    e.settle();
    if (kKinds[k].editUndo) {
        e.type(kKinds[k]);
        const auto start = Clock::now();
        e.undo();
        if (times) times->push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        return;
    }
    const auto start = Clock::now();
    e.type(kKinds[k]);
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    if (times) times->push_back(us);
    if (kKinds[k].undo) e.type(*kKinds[k].undo);
}

// Each kind's times, the caret put back before every key at the fourth
// character of one of 16 lines around the middle of the text (a key costs
// what the caret's place in its chunk of the text asks).
std::vector<std::vector<double>> timeKeys(Editor& e, int rounds) {
    nb::ui::Memo& m = *e.memo();
    std::vector<int> carets;
    {
        const std::string& t = m.text();
        std::size_t at = t.size() / 2;
        for (int i = 0; i < 8; ++i) at = t.rfind("\r\n", at - 1);
        for (int i = 0; i < 16; ++i, at = t.find("\r\n", at + 2))
            carets.push_back(nb::ui::utf8::length(t.substr(0, at + 2)) + 3);
    }
    std::vector<std::vector<double>> times(std::size(kKinds));
    for (int r = -rounds / 10; r < rounds; ++r) {  // the first tenth warms up
        const int caret = carets[std::size_t(r + rounds) % carets.size()];
        for (std::size_t k = 0; k < std::size(kKinds); ++k) timeKey(e, k, caret, r >= 0 ? &times[k] : nullptr);
    }
    return times;
}

// The keys that change an empty memo (a letter, Return), each taken back
// untimed: what the same key costs where there is no text at all.
std::vector<std::vector<double>> timeKeysInAnEmptyMemo(bool qt, int rounds) {
    Editor e(qt);
    std::vector<std::vector<double>> times(std::size(kKinds));
    for (int r = -rounds / 10; r < rounds; ++r) {
        for (std::size_t k = 0; k < std::size(kKinds); ++k) {
            if (!kKinds[k].ch || kKinds[k].ch == U'\b') continue;
            timeKey(e, k, 0, r >= 0 ? &times[k] : nullptr);
        }
    }
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    bool qt = false;
    std::vector<long> numbers;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--qt") == 0) qt = true;
        else numbers.push_back(std::strtol(argv[i], nullptr, 10));
    }
    const std::size_t mb = numbers.size() > 0 ? std::size_t(numbers[0]) : 4;
    const int rounds = numbers.size() > 1 ? int(std::max(10L, numbers[1])) : 300;
#ifdef NUMBREL_BENCH_QT
    static int qtArgc = 1;
    static char name[] = "memo-key-bench";
    static char* qtArgv[] = {name, nullptr};
    std::unique_ptr<QApplication> qapp;
    if (qt) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        qapp = std::make_unique<QApplication>(qtArgc, qtArgv);
    }
#else
    if (qt) {
        std::fprintf(stderr, "memo-key-bench: built without the Qt front end\n");
        return 2;
    }
#endif
    // The short memo's key: a page of lines (as many as the editor shows),
    // so that the caret keys have somewhere to go and the widget as much to
    // paint as in the big memo.
    std::vector<std::vector<double>> small, big;
    long lines = 0, shortLines = 0;
    // Each measured in a program of its own, the short memo both before and
    // after the big one: the slower of its two medians is the one compared
    // (the first program of a process runs colder).
    auto page = [&] {
        Editor e(qt);
        e.load(nb::bench::taskText(480, nb::bench::TaskLines::Mix));
        shortLines = e.memo()->lineCount();
        return timeKeys(e, rounds);
    };
    const auto before = page();
    {
        Editor e(qt);
        e.load(nb::bench::taskText(mb << 20, nb::bench::TaskLines::Mix));
        lines = e.memo()->lineCount();
        big = timeKeys(e, rounds);
    }
    const auto after = page();
    for (std::size_t k = 0; k < before.size(); ++k)
        small.push_back(percentile(before[k], 0.5) > percentile(after[k], 0.5) ? before[k] : after[k]);
    std::printf("memo-key-bench%s: %zu MB (%ld lines) against a page (%ld lines), %d rounds; microseconds\n",
                qt ? " --qt" : "", mb, lines, shortLines, rounds);
    std::printf("%-24s %12s %12s %7s %12s\n", "key", "a page", "big memo", "ratio", "big p99");
    bool within = true;
    for (std::size_t k = 0; k < std::size(kKinds); ++k) {
        const double a = percentile(small[k], 0.5), b = percentile(big[k], 0.5);
        within = within && b <= 2 * a;
        std::printf("%-24s %12.2f %12.2f %7.2f %12.2f\n", kKinds[k].name, a, b, b / a, percentile(big[k], 0.99));
    }
    std::printf("goal (each key's median within 2x of a page's): %s\n", within ? "met" : "NOT met");
    // The keys that change an empty memo, against the same key there.
    const auto empty = timeKeysInAnEmptyMemo(qt, rounds);
    bool withinEmpty = true;
    std::printf("%-24s %12s %12s %7s\n", "key", "empty memo", "big memo", "ratio");
    for (std::size_t k = 0; k < std::size(kKinds); ++k) {
        if (empty[k].empty()) continue;
        const double a = percentile(empty[k], 0.5), b = percentile(big[k], 0.5);
        withinEmpty = withinEmpty && b <= 2 * a;
        std::printf("%-24s %12.2f %12.2f %7.2f\n", kKinds[k].name, a, b, b / a);
    }
    std::printf("goal (a letter and Return within 2x of the same key in an empty memo): %s\n",
                withinEmpty ? "met" : "NOT met");
    return 0;
}
