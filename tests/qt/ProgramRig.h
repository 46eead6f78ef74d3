#pragma once
// The whole program in real widgets under the offscreen platform, with a
// speech stand-in that takes real time, and a pupil acting at a pace of its
// own while the program runs: shared by the front end's program tests.
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/startup/Startup.h"
#include "arithmetic/FormNUM.h"
#include "speech/RecordingSpeech.h"
#include "ui/Headless.h"
#include "ui/UI.h"
#include "ui/qt/QtFrontEnd.h"

namespace nb::rig {

// Speaks as the real engine does: reads aloud for readingMs of real time
// with input blocked while Qt runs on, noting whether the pointer showed busy
// then; says a short phrase for speakingMs, input not blocked.
class PacedSpeech : public speech::RecordingSpeech {
public:
    explicit PacedSpeech(ui::Application& app) : app_(app) {}
    int readingMs = 0;
    int speakingMs = 0;
    int readings = 0;
    int busyReadings = 0;

protected:
    void speakText(std::string_view) override { wait(speakingMs); }
    void readAloud(std::string_view) override {
        if (readingMs <= 0) return;
        ui::Application::InputBlock block(app_);
        ++readings;
        const QCursor* shown = QGuiApplication::overrideCursor();
        if (shown && shown->shape() == Qt::BusyCursor) ++busyReadings;
        wait(readingMs);
    }
    // Ends at once, as the engine's, in a reading the user has stopped.
    void wait(int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms && !app_.userStopped()) app_.sleep(5);
    }

private:
    ui::Application& app_;
};

struct Program {
    ui::Application app;
    ui::qt::QtFrontEnd frontEnd{app};
    PacedSpeech speech{app};
    std::unique_ptr<app::Program> program;

    Program() {
        ui::installHeadlessServices(app);  // no modal desktop dialog in a test
        program = app::startProgram(app, speech);
        app.setMainForm(program->mainWindow());
        settle();
    }
    ~Program() {
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    arith::TFormNUM& tutor() { return *static_cast<arith::TFormNUM*>(program->ctx.arithmetic->form()); }
    // Runs Qt's loop (and with it the layer's) until done() or timeoutMs.
    static bool runUntil(const std::function<bool()>& done, int timeoutMs) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    }
    QWidget* mirror(const ui::Control& c) { return frontEnd.widget(c); }
};

// A real press and release of a mouse button at a point of the widget.
inline void mouseClick(QWidget* w, QPoint at, Qt::MouseButton button) {
    const QPointF p(at);
    QMouseEvent press(QEvent::MouseButtonPress, p, w->mapToGlobal(p), button, button, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// A left click at the middle of where `w` sits in its window, landing as the
// window system lands it: on what the window shows there now (what lies
// under `w` while it is not shown yet).
inline void clickWhere(QWidget* w) {
    QWidget* win = w->window();
    const QPoint inWindow = w->mapTo(win, w->rect().center());
    QWidget* under = win->childAt(inWindow);
    if (!under) under = win;
    mouseClick(under, under->mapFrom(win, inWindow), Qt::LeftButton);
}

// A real key stroke, to the widget that has Qt's focus as the window system
// sends it: a digit, a lower-case letter or the space bar.
inline void typeChar(char ch) {
    QWidget* to = QApplication::focusWidget();
    if (!to) return;
    const auto key = ch == ' '                 ? Qt::Key_Space
                     : ch >= 'a' && ch <= 'z' ? Qt::Key(Qt::Key_A + (ch - 'a'))
                                              : Qt::Key(Qt::Key_0 + (ch - '0'));
    const QString text(QChar::fromLatin1(ch));
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(to, &press);
    QApplication::sendEvent(to, &release);
}

// An editing key the desktop's box handles itself, to the focused widget.
inline void editingKey(Qt::Key key, Qt::KeyboardModifiers m) {
    QWidget* to = QApplication::focusWidget();
    if (!to) return;
    QKeyEvent press(QEvent::KeyPress, key, m);
    QKeyEvent release(QEvent::KeyRelease, key, m);
    QApplication::sendEvent(to, &press);
    QApplication::sendEvent(to, &release);
}

// What the pupil does, one action every paceMs, in the order written. Each
// action's timer is set when the one before it comes, and before that one
// runs, so the next comes even while the tutor reads; timers set seconds
// ahead from the start would not keep their order, since the timer service
// may round a far deadline past its neighbour's.
class PupilAtPace {
public:
    explicit PupilAtPace(int paceMs) : paceMs_(paceMs) {}
    void then(std::function<void()> act) { acts_.push_back(std::move(act)); }
    void start() { schedule(); }
    bool allMade() const { return made_ == acts_.size(); }

private:
    void schedule() {
        if (next_ < acts_.size()) QTimer::singleShot(paceMs_, Qt::PreciseTimer, &context_, [this] { act(); });
    }
    void act() {
        const std::size_t i = next_++;
        schedule();
        acts_[i]();
        ++made_;
    }
    int paceMs_;
    std::vector<std::function<void()>> acts_;
    std::size_t next_ = 0, made_ = 0;
    QObject context_;  // pending timers go with the pupil
};


}  // namespace nb::rig
