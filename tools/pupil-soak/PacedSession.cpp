#include "PacedSession.h"

#if NUMBREL_SOAK_REAL_WINDOWS
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenuBar>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>

#include "QtKeys.h"
#include "SpeechDurations.h"
#include "app/MainMenu.h"
#include "app/TaskEditor.h"
#include "app/startup/Startup.h"
#include "speech/RecordingSpeech.h"
#include "ui/Headless.h"
#include "ui/qt/QtFrontEnd.h"

// Qt's own entry for a mouse event that comes from the window system, as its
// test library feeds one: delivered at once, through the window.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

namespace soak::paced {

namespace {

using nb::ui::Application;

// The program's time, virtual: a pause or an utterance passes at once. The
// pupil's actions due meanwhile arrive, in their order, at the window
// system's queue (`arrive`), where they wait for Qt's next look at its events.
class PacedClock : public nb::ui::Clock {
public:
    std::function<void(const PacedAction&)> arrive;

    // Called as time passes, before what falls due: the at-rest player
    // delivers a "Stop/Haut" from there at the point of the work it
    // interrupted at pace.
    std::function<void()> onTime;

    double nowMs() override { return now_; }
    void sleepMs(int ms) override {
        advanceTo(now_ + ms);
    }
    double oleNow() override { return 46000.5 + now_ / 86400000.0; }

    void advanceTo(double t) {
        if (onTime) onTime();
        while (!due_.empty() && due_.front().first <= t) {
            now_ = std::max(now_, due_.front().first);
            const PacedAction* a = due_.front().second;
            due_.pop_front();
            arrive(*a);
        }
        now_ = std::max(now_, t);
    }
    // The action comes at `at` (at once when that has passed).
    void schedule(double at, const PacedAction* a) {
        due_.push_back({at, a});
        advanceTo(now_);
    }
    std::optional<double> nextDue() const {
        return due_.empty() ? std::nullopt : std::optional<double>(due_.front().first);
    }

private:
    double now_ = 0;
    std::deque<std::pair<double, const PacedAction*>> due_;
};

// The pupil's actions in Qt's queue: each is made (its key or click sent
// to the widgets) when Qt takes it. Qt takes the window system's events
// after the work posted within the program (Qt's focus following the
// program's), so the actions come after that work, even work posted after
// they arrived.
class Courier : public QObject {
public:
    Courier(std::function<void(const PacedAction&)> perform, std::function<double()> now)
        : perform_(std::move(perform)), now_(std::move(now)) {}
    void post(const PacedAction& a) {
        ++inQueue_;
        QCoreApplication::postEvent(this, new Arrival(a), Qt::LowEventPriority);
    }
    bool inQueue() const { return inQueue_ > 0; }
    // Whether an action due waits for the next turn of the loop.
    bool waiting() const { return !later_.empty(); }
    // A new turn of the program's loop: the actions that waited for it come.
    void nextTurn() {
        madeAt_.reset();
        for (const PacedAction* a : later_) QCoreApplication::postEvent(this, new Arrival(*a), Qt::LowEventPriority);
        later_.clear();
    }
    bool event(QEvent* e) override {
        if (e->type() != Arrival::kType) return QObject::event(e);
        const PacedAction& a = static_cast<Arrival*>(e)->action;
        // A click goes through the window manager, which has by then done
        // what the program asked of it before (a window it has just opened
        // brought to the front): one due at the very moment of another action
        // made in this turn waits for the window system's events of the turn;
        // so does what comes after it.
        if (!later_.empty() ||
            (madeAt_ == now_() && (a.kind == PacedAction::Click || a.kind == PacedAction::Elsewhere))) {
            later_.push_back(&a);
            return true;
        }
        --inQueue_;
        madeAt_ = now_();
        perform_(a);
        return true;
    }

private:
    struct Arrival : QEvent {
        static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 35);
        explicit Arrival(const PacedAction& a) : QEvent(kType), action(a) {}
        const PacedAction& action;
    };
    std::function<void(const PacedAction&)> perform_;
    std::function<double()> now_;
    int inQueue_ = 0;
    std::optional<double> madeAt_;  // when the last action of this turn was made
    std::vector<const PacedAction*> later_;
};

// The Qt front end as the program's platform, its waits in virtual time.
class PacedPlatform : public nb::ui::Platform {
public:
    PacedPlatform(nb::ui::Platform& inner, PacedClock& clock) : inner_(inner), clock_(clock) {}
    void pumpEvents() override { inner_.pumpEvents(); }
    void waitForEvents(int ms) override {
        clock_.advanceTo(clock_.nowMs() + std::max(ms, 1));
        pumpEvents();
    }
    bool setCursorPos(int x, int y) override {
        if (inner_.setCursorPos(x, y)) return true;
        // Offscreen, Qt keeps a pointer of its own, which the program moves
        // as it moves X's: the column tutor holds it as on a desktop.
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) return false;
        QCursor::setPos(x, y);
        return true;
    }
    bool screenOrigin(const nb::ui::Form& f, int& x, int& y) override { return inner_.screenOrigin(f, x, y); }
    bool workArea(const nb::ui::Form& f, nb::ui::Rect& area) override { return inner_.workArea(f, area); }
    bool openUrl(const std::string&) override { return false; }
    void quit() override {}
    void openMenu(nb::ui::Control& title) override { inner_.openMenu(title); }
    bool nativeKey(nb::ui::Control& box, const nb::ui::KeyStroke& k) override { return inner_.nativeKey(box, k); }
    void nativePress(nb::ui::Control& box, const nb::ui::MouseDown& m) override { inner_.nativePress(box, m); }
    nb::ui::Control* controlAt(nb::ui::Form& f, nb::ui::WindowPoint p, int& x, int& y) override {
        return inner_.controlAt(f, p, x, y);
    }
    nb::ui::Control* controlAtScreen(int sx, int sy, int& x, int& y) override {
        return inner_.controlAtScreen(sx, sy, x, y);
    }

private:
    nb::ui::Platform& inner_;
    PacedClock& clock_;
};

// The speech engine's stand-in: says nothing and records what it is asked,
// each utterance lasting as long as the engine takes to say it. It waits as
// the engine does: a short phrase with input free, its wait looking at the
// events; a reading with input blocked, a short pause before it. In a
// handler the pupil has stopped ("Stop/Haut" in "Ecoute") the utterance
// under way ends at once and nothing more is played.
class TimedSpeech : public nb::speech::RecordingSpeech {
public:
    TimedSpeech(Application& app, PacedClock& clock) : app_(app), clock_(clock) {}
    bool speaking() const { return speaking_ > 0; }

protected:
    void speakText(std::string_view text) override {
        app_.processMessages();
        if (app_.userStopped()) return;
        play(spokenMs(Call::SpeakText, text));
        if (!app_.userStopped()) app_.sleep(SpeechPause);
    }
    void readAloud(std::string_view text) override {
        Application::InputBlock block(app_);
        if (text.empty() || app_.userStopped()) return;
        app_.sleep(SpeechPause / 2);
        if (app_.userStopped()) return;
        play(spokenMs(Call::ReadAloud, text));
    }

private:
    void play(double ms) {
        const double until = app_.clock().nowMs() + ms;
        struct Speaking {
            int& n;
            explicit Speaking(int& c) : n(++c) {}
            ~Speaking() { --n; }
        } speaking(speaking_);
        while (clock_.nowMs() < until && !app_.userStopped()) {
            app_.processMessages();
            if (clock_.nowMs() >= until || app_.userStopped()) break;
            // the wait for the end of play, looking at the events in steps
            // of 5 ms; with nothing to look at (no action due, no timer) the
            // steps between pass at once
            double next = std::min(until, clock_.nowMs() + 5);
            const std::optional<double> due = clock_.nextDue(), timer = app_.nextTimerDue();
            if ((!due || *due > next) && (!timer || *timer > next)) {
                next = until;
                if (due) next = std::min(next, *due);
                if (timer) next = std::min(next, std::max(*timer, clock_.nowMs()));
            }
            clock_.advanceTo(next);
            app_.platform().pumpEvents();
        }
    }
    Application& app_;
    PacedClock& clock_;
    int speaking_ = 0;
};

std::string pathOf(const nb::ui::Control& c) { return (c.form() ? c.form()->name() : "") + "." + c.name(); }

// A fresh program in its real windows, its tutor opened from the main menu.
class Session {
public:
    explicit Session(const std::string& entry, const std::function<void(Application&)>& plant = {}) {
        dialogs_ = nb::ui::installHeadlessServices(app_).dialogs;
        auto clock = std::make_unique<PacedClock>();
        clock_ = clock.get();
        app_.setClock(std::move(clock));
        speech_ = std::make_unique<TimedSpeech>(app_, *clock_);
        frontEnd_ = std::make_unique<nb::ui::qt::QtFrontEnd>(app_);
        clock_->arrive = [this](const PacedAction& a) { courier_.post(a); };
        clock_->onTime = [this] { onTime(); };
        platform_ = std::make_unique<PacedPlatform>(*frontEnd_, *clock_);
        app_.setPlatform(platform_.get());
        program_ = nb::app::startProgram(app_, *speech_);
        app_.setMainForm(program_->mainWindow());
        // Nothing is read from pixels: the windows need not be painted.
        for (nb::ui::Form* f : app_.forms())
            if (QWidget* w = frontEnd_->window(*f)) w->setUpdatesEnabled(false);
        rest(100);
        if (nb::ui::Control* c = program_->mainWindow()->find(entry)) click(*c);
        rest(1000);
        tutor_ = app_.activeForm();
        activate();
        if (plant) plant(app_);
        said_ = speech_->requests().size();
        boxes_ = dialogs_->shown().size();
    }
    ~Session() {
        clock_->onTime = nullptr;
        program_.reset();
        frontEnd_.reset();
        app_.setPlatform(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Each action `gaps[i]` ms after the one before it, whatever the program
    // does meanwhile. But a window brought to the front: that goes through
    // the window manager, not to the program, so the pupil does it looking at
    // the screen, with the program at rest (a window it is about to open
    // cannot be put behind another yet).
    void atPace(const std::vector<PacedAction>& actions, const std::vector<int>& gaps) {
        base_ = actions.data();
        pace_ = true;
        watchReadings(actions);
        double at = clock_->nowMs();
        for (std::size_t i = 0; i < actions.size(); ++i) {
            if (actions[i].kind == PacedAction::Activate) {
                played();
                rest(1000);
                at = clock_->nowMs();
            }
            clock_->schedule(at += gaps[i], &actions[i]);
        }
        played();
        rest(1000);
    }
    // Runs until every action scheduled has been made.
    void played() {
        for (int guard = 0; (clock_->nextDue() || courier_.inQueue() || !typing_.empty()) && guard < 1000000; ++guard) {
            // the program's timers run as time passes until the next action
            const std::optional<double> next = clock_->nextDue(), timer = app_.nextTimerDue();
            if (next && !courier_.waiting()) clock_->advanceTo(timer && *timer < *next ? *timer : *next);
            else if (!next && !courier_.inQueue()) rest(100);  // the task written waits for the program's rest
            settle();
        }
    }
    // Each action with the program idle before it. But a "Stop/Haut" that
    // acted at once at pace on a reading of "Ecoute" (see StopPoint): at rest
    // it is made during the work of that "Ecoute", at its point, its handler
    // run at that moment; the actions the program still held then come after
    // it. A point the work does not reach, the stop is made once it is done.
    // Each click is made at the point of its window where it was made at pace
    // (`clickedAt`), so that both runs do the same action: at pace the pupil
    // aims at where the control stood then, which the work still held may
    // move or cover.
    void atRest(const std::vector<PacedAction>& actions, const std::vector<StopPoint>& stops,
                const std::vector<std::optional<QPoint>>& clickedAt, const std::vector<bool>& elsewhereMade) {
        base_ = actions.data();
        pace_ = false;
        clickedAt_ = clickedAt;
        clickedAt_.resize(actions.size());
        elsewhereMade_ = elsewhereMade;
        elsewhereMade_.resize(actions.size());
        std::vector<std::vector<const StopPoint*>> during(actions.size());
        std::vector<bool> moved(actions.size(), false);
        for (const StopPoint& p : stops) {
            if (!p.busy || p.taken == 0) continue;
            // after a stop that is itself made in another's work: in that work too
            std::size_t after = p.taken - 1;
            while (after > 0 && moved[after]) --after;
            if (moved[after]) continue;
            during[after].push_back(&p);
            moved[p.index] = true;
        }
        for (std::size_t k = 0; k < actions.size(); ++k) {
            if (moved[k]) continue;
            rest(1000);
            armAfter_ = during[k].empty() ? std::nullopt : std::optional<std::size_t>(k);
            armed_.assign(during[k].begin(), during[k].end());
            clock_->schedule(clock_->nowMs(), &actions[k]);
            settle();
            if (actions[k].kind == PacedAction::Key) keyAfterElsewhere();
            if (!armed_.empty()) rest(1000);
            // a stop whose point the work did not reach is made when it is done
            for (const StopPoint* p : armed_) {
                clock_->schedule(clock_->nowMs(), &actions[p->index]);
                settle();
            }
            armed_.clear();
            armAfter_.reset();
            armedLive_ = false;
        }
        rest(1000);
    }

    long performed = 0, duringSpeech = 0;  // actions made, and made while the program spoke
    // The "Stop/Haut"s made at pace, and where the program was in its work.
    std::vector<StopPoint> stops;
    // At pace, where in its window each click was made (by the action's place).
    std::vector<std::optional<QPoint>> clickedAt;
    // At pace, which clicks on another window were made (by the action's place).
    std::vector<bool> elsewhereMade;

    Outcome outcome() {
        Outcome o;
        for (nb::ui::Form* f : app_.forms()) {
            if (!f->showing()) continue;
            for (const auto& c : f->controls()) {
                if (!c->showing()) continue;
                std::string v;
                // a button as the pupil can press it or not
                if (!c->enabled()) v = "disabled ";
                switch (c->kind()) {
                    case nb::ui::Kind::Button:
                    case nb::ui::Kind::BitButton:
                        o.push_back({pathOf(*c), v + "\"" + c->text() + "\""});
                        break;
                    case nb::ui::Kind::CheckBox:
                    case nb::ui::Kind::RadioButton:
                        v += static_cast<nb::ui::CheckBox&>(*c).checked() ? "checked " : "unchecked ";
                        [[fallthrough]];
                    case nb::ui::Kind::Edit:
                    case nb::ui::Kind::Memo:
                    case nb::ui::Kind::RichEdit:
                    case nb::ui::Kind::Label:
                        // and where it stands: a number raised over a bar is another sight
                        v += "\"" + c->text() + "\" in " + colour(c->fontColor()) + " on " + colour(c->color()) +
                             " at " + std::to_string(c->left()) + "," + std::to_string(c->top());
                        o.push_back({pathOf(*c), v});
                        break;
                    default: break;
                }
            }
        }
        nb::ui::Control* focus = app_.focused();
        o.push_back({"the caret", focus ? pathOf(*focus) : "nowhere"});
        // a program left at rest that still holds the pupil's input takes no more
        o.push_back({"input", app_.holdingInput() ? "held" : "taken"});
        const auto& r = speech_->requests();
        for (std::size_t i = said_; i < r.size(); ++i) o.push_back({"said #" + std::to_string(i - said_ + 1), r[i].text});
        o.push_back({"said", std::to_string(r.size() - said_) + " utterances"});
        const auto& b = dialogs_->shown();
        for (std::size_t i = boxes_; i < b.size(); ++i)
            o.push_back({"message box #" + std::to_string(i - boxes_ + 1), b[i].text});
        o.push_back({"message boxes", std::to_string(b.size() - boxes_)});
        if (!elsewhereFault_.empty()) o.push_back({kElsewhereField, elsewhereFault_});
        return o;
    }

private:
    static std::string colour(nb::ui::Color c) {
        char s[16];
        std::snprintf(s, sizeof s, "%06x", static_cast<unsigned>(c));
        return s;
    }
    // The program's look at its events, as its loop makes it when idle.
    void look() {
        app_.processMessages();
        QCoreApplication::processEvents();
        app_.processMessages();
        courier_.nextTurn();
        forgetListensTaken(0);
        if (app_.holdingInput()) return;
        // what was written in the task editor while the program held input
        // is written now, and what the pupil did after it comes after it
        while (!typing_.empty() && !app_.holdingInput()) {
            const PacedAction* a = typing_.front();
            typing_.pop_front();
            make(*a);
            app_.processMessages();
        }
    }
    // The idle loop's turns at one moment.
    void settle() {
        for (int i = 0; i < 2; ++i) look();
    }
    // The program left alone for ms: its timers run, what it holds is delivered.
    void rest(double ms) {
        const double end = clock_->nowMs() + ms;
        settle();
        for (int guard = 0; guard < 10000; ++guard) {
            const std::optional<double> timer = app_.nextTimerDue();
            if (!timer || *timer > end) break;
            clock_->advanceTo(std::max(*timer, clock_->nowMs()));
            look();
        }
        clock_->advanceTo(end);
        settle();
    }
    void activate() {
        QWidget* win = tutor_ ? frontEnd_->window(*tutor_) : nullptr;
        if (win && !win->isActiveWindow()) {
            win->activateWindow();
            QCoreApplication::processEvents();
        }
    }
    // A window brought to the front by the pupil, at once, as the window
    // manager does it before the next key or click reaches the program.
    static void bringToFront(QWidget* win) {
        if (!win || win->isActiveWindow()) return;
        win->raise();
        QApplication::setActiveWindow(win);
    }
    // A left click: in a box right of what it holds, as a pupil going on
    // with the number clicks, elsewhere in the middle; or, given, at that
    // point of the control's window. It lands on what the window shows there
    // now: where the control is not shown yet (the program still at work on
    // the keys before), on what lies under it. Returns the point clicked.
    std::optional<QPoint> click(nb::ui::Control& c, std::optional<QPoint> point = {}, bool touch = false) {
        QWidget* w = frontEnd_->widget(c);
        if (!w || !w->window()->isVisible()) return std::nullopt;
        QWidget* win = w->window();
        bringToFront(win);  // a click on a window behind brings it to the front first
        const bool box = c.kind() == nb::ui::Kind::Edit;
        const QPoint inWindow =
            point ? *point : w->mapTo(win, box ? QPoint(w->width() - 2, w->height() / 2) : w->rect().center());
        if (touch && win->windowHandle()) {
            // Through the window, as the window system delivers it: Qt hands
            // it to the widget under it, which it focuses first.
            const QPointF local(inWindow), global(win->mapToGlobal(inWindow));
            stamp_ += 1000;  // far from the click before: never a double click
            qt_handleMouseEvent(win->windowHandle(), local, global, Qt::LeftButton, Qt::LeftButton,
                                QEvent::MouseButtonPress, Qt::NoModifier, stamp_);
            qt_handleMouseEvent(win->windowHandle(), local, global, Qt::NoButton, Qt::LeftButton,
                                QEvent::MouseButtonRelease, Qt::NoModifier, stamp_ + 50);
            return inWindow;
        }
        QWidget* under = win->childAt(inWindow);
        if (!under) under = win;
        const QPointF at = under->mapFrom(win, inWindow);
        const QPointF global = under->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(under, &press);
        QApplication::sendEvent(under, &release);
        return inWindow;
    }
    // The task editor's text, as the teacher left it.
    std::string editorText() const { return program_->shell.MainForm->Memo->text(); }
    void sawElsewhere(const std::string& what) {
        if (elsewhereFault_.empty()) elsewhereFault_ = what;
    }
    // A click on a control of another window of the program, through the
    // window system: reported to the window that grabs the pointer where one
    // does, else to the window under it, which the window manager brings to
    // the front first. The pupil makes it at pace only while the tutor holds
    // the pointer and where that window alone shows (no other window of the
    // program over the point), and at rest where it made it at pace: there
    // it comes once the work of the actions before it is done, as the click
    // held at pace is delivered. Where the pointer is held then, right after
    // it the same window is in front and the tutor's window has the caret.
    void clickElsewhere(const PacedAction& a, std::size_t index) {
        if (!pace_ && (index >= elsewhereMade_.size() || !elsewhereMade_[index])) return;
        nb::ui::Control* c = app_.findControl(a.control);
        nb::ui::Form* form = c ? c->form() : nullptr;
        QWidget* win = form && form != tutor_ ? frontEnd_->window(*form) : nullptr;
        std::optional<QPoint> global;
        if (!win || !win->isVisible() || !win->windowHandle()) return;
        if (c->kind() == nb::ui::Kind::MenuItem) {
            // a title of the window's menu bar, where the bar shows it
            if (QAction* act = frontEnd_->action(*c))
                for (QObject* o : act->associatedObjects())
                    if (auto* bar = qobject_cast<QMenuBar*>(o); bar && bar->isVisible())
                        global = bar->mapToGlobal(bar->actionGeometry(act).center());
        } else if (QWidget* w = frontEnd_->widget(*c); w && w->isVisible()) {
            global = w->mapToGlobal(w->rect().center());
        }
        if (!global) return;
        if (pace_) {
            // where the window shows: the tutor's window not over the point,
            // and that window the one the toolkit finds there
            QWidget* tutorWin = frontEnd_->window(*tutor_);
            QWidget* there = QApplication::widgetAt(*global);
            const bool shows =
                there && there->window() == win && !(tutorWin && tutorWin->frameGeometry().contains(*global));
            if (elsewhereMade.size() <= index) elsewhereMade.resize(index + 1);
            elsewhereMade[index] = shows && app_.cursorHeld().has_value();
            if (!elsewhereMade[index]) return;
        }
        const bool judged = app_.cursorHeld().has_value();
        QWidget* front = QApplication::activeWindow();
        const std::string text = editorText();
        QWindow* to = frontEnd_->pointerGrab();
        if (!to) {
            bringToFront(win);
            to = win->windowHandle();
        }
        const QPointF local = to->mapFromGlobal(QPointF(*global)), at(*global);
        stamp_ += 1000;
        qt_handleMouseEvent(to, local, at, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, Qt::NoModifier,
                            stamp_);
        qt_handleMouseEvent(to, local, at, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, Qt::NoModifier,
                            stamp_ + 50);
        if (!judged) return;
        if (QApplication::activeWindow() != front) sawElsewhere("the click on " + a.control + " brought its window in front");
        if (editorText() != text) sawElsewhere("the click on " + a.control + " changed the task editor's text");
        if (!pace_) {
            settle();
            const nb::ui::Control* caret = app_.focused();
            if (caret && caret->form() != tutor_)
                sawElsewhere("the click on " + a.control + " took the caret to " + pathOf(*caret));
            editorBefore_ = text;
        }
    }
    // At rest, the key after a click on another window goes into the tutor's
    // grid, not into the task editor's box.
    void keyAfterElsewhere() {
        if (!editorBefore_) return;
        if (editorText() != *editorBefore_) sawElsewhere("a key typed after it went into the task editor");
        editorBefore_.reset();
    }
    // Called as the program's time passes: at rest, a "Stop/Haut" made when
    // the work reaches its point.
    void onTime() {
        if (pace_ || armed_.empty() || !armedLive_ || firing_) return;
        // While the pointer is held no reading has begun (its click landed
        // where the pointer is held): the stop is made once the work is
        // done, as any click, and lands there too.
        if (app_.cursorHeld()) return;
        const StopPoint& p = *armed_.front();
        const std::size_t said = speech_->requests().size();
        // one made while its "Ecoute" was held acts at that reading's first
        // look at the events, a sentence read with input blocked included
        if (!p.first && (said < p.said || (said == p.said && p.speaking != speech_->speaking()))) return;
        armed_.erase(armed_.begin());
        // Its handler runs now, in the middle of the work, as a control whose
        // job is to interrupt acts: on the control as the program would
        // deliver the click (focused first; nothing when it is disabled or
        // hidden).
        nb::ui::Control* c = app_.findControl(base_[p.index].control);
        if (!c || !c->enabled() || !c->showing()) return;
        firing_ = true;
        ++performed;
        if (speech_->speaking()) ++duringSpeech;
        app_.dispatch([c] {
            if (c->canFocus()) c->setFocus();
            c->click();
        });
        firing_ = false;
    }
    static bool clicks(const PacedAction& a, std::string_view name) {
        return a.kind == PacedAction::Click && a.control.size() > name.size() &&
               a.control.compare(a.control.size() - name.size(), name.size(), name) == 0;
    }
    static bool interrupts(const PacedAction& a) { return clicks(a, ".BtStopLez"); }
    static bool reads(const PacedAction& a) { return clicks(a, ".ASCOLTA"); }
    // At pace, which of the pupil's "Ecoute"s reads now and which wait to
    // (seen as its work starts and ends), for the "Stop/Haut"s made meanwhile.
    void watchReadings(const std::vector<PacedAction>& actions) {
        for (const PacedAction& a : actions) {
            if (!reads(a)) continue;
            nb::ui::Control* c = app_.findControl(a.control);
            if (!c || watched_ == c) continue;
            watched_ = c;
            c->onClick = [this, inner = c->onClick] {
                forgetListensTaken(1);
                const bool pupils = !listenHeld_.empty();
                if (pupils) {
                    listening_.push_back(listenHeld_.front());
                    listenHeld_.pop_front();
                }
                if (inner) inner();
                if (pupils) listening_.pop_back();
            };
        }
    }
    // The "Ecoute"s held and taken since without reading (their click landed
    // elsewhere: on the grid where the pointer is held; or dropped) wait no
    // more: only the last as many as the program still holds wait, besides
    // `running` (the one whose click is being taken). A "Stop/Haut" made
    // while one of them waited stops the next still waiting that was made
    // before it, at its first look; with none, it stopped no reading and
    // waited its turn as any click.
    void forgetListensTaken(std::size_t running) {
        const std::size_t waiting = (watched_ ? app_.heldClicks(*watched_) : 0) + running;
        while (listenHeld_.size() > waiting) {
            const std::size_t gone = listenHeld_.front();
            listenHeld_.pop_front();
            std::erase_if(stops, [&](StopPoint& p) {
                if (!p.first || p.taken != gone + 1) return false;
                if (listenHeld_.empty() || listenHeld_.front() > p.index) return true;
                p.taken = listenHeld_.front() + 1;
                return false;
            });
        }
    }
    void perform(const PacedAction& a) {
        // The task editor is the teacher's, its typing held as any input
        // while the program works: what is written there, and all that
        // comes after it, waits until the program holds no input.
        if (pace_ && (!typing_.empty() || (a.kind == PacedAction::Memo && app_.holdingInput()))) {
            typing_.push_back(&a);
            return;
        }
        make(a);
    }
    void make(const PacedAction& a) {
        const std::size_t index = static_cast<std::size_t>(&a - base_);
        // "Stop/Haut" acts at once on a reading ("Ecoute") under way, even in
        // the middle of a sentence, or on the one still held before it at its
        // first pause; else it waits its turn as any input.
        if (pace_ && interrupts(a)) {
            forgetListensTaken(0);
            const std::size_t said = speech_->requests().size();
            if (!listening_.empty()) stops.push_back({index, true, listening_.back() + 1, said, speech_->speaking()});
            else if (!listenHeld_.empty()) stops.push_back({index, true, listenHeld_.front() + 1, said, false, true});
        }
        if (pace_ && reads(a)) listenHeld_.push_back(index);
        // at rest, the stops due in this action's work wait for it to be made
        if (!pace_ && armAfter_ && *armAfter_ == index) armedLive_ = true;
        ++performed;
        if (speech_->speaking()) ++duringSpeech;
        switch (a.kind) {
            case PacedAction::Key: sendKey(keyboardTarget(), a.key); break;
            case PacedAction::Click: {
                nb::ui::Control* c = app_.findControl(a.control);
                if (!c) break;
                if (pace_) {
                    if (clickedAt.size() <= index) clickedAt.resize(index + 1);
                    clickedAt[index] = click(*c, std::nullopt, a.touch);
                } else {
                    click(*c, index < clickedAt_.size() ? clickedAt_[index] : std::nullopt, a.touch);
                }
                break;
            }
            case PacedAction::Activate:
                if (nb::ui::Form* f = app_.findForm(a.control)) bringToFront(frontEnd_->window(*f));
                break;
            case PacedAction::Memo: program_->shell.MainForm->Memo->setText(a.control); break;
            case PacedAction::Elsewhere: clickElsewhere(a, index); break;
            case PacedAction::SelectAll:
                // as a pupil selects what it typed: End, then Shift+Home
                sendQtKey(keyboardTarget(), Qt::Key_End);
                sendQtKey(keyboardTarget(), Qt::Key_Home, Qt::ShiftModifier);
                break;
        }
    }

    Application app_;
    nb::ui::ScriptedDialogs* dialogs_ = nullptr;
    PacedClock* clock_ = nullptr;
    std::unique_ptr<TimedSpeech> speech_;
    std::unique_ptr<nb::ui::qt::QtFrontEnd> frontEnd_;
    std::unique_ptr<PacedPlatform> platform_;
    std::unique_ptr<nb::app::Program> program_;
    Courier courier_{[this](const PacedAction& a) { perform(a); }, [this] { return clock_->nowMs(); }};
    nb::ui::Form* tutor_ = nullptr;
    std::size_t said_ = 0, boxes_ = 0;
    const PacedAction* base_ = nullptr;  // the actions played: an action's place among them
    bool pace_ = false;
    std::deque<const PacedAction*> typing_;  // at pace, the task editor's typing and what follows it, held
    nb::ui::Control* watched_ = nullptr;      // the "Ecoute" button watched
    std::deque<std::size_t> listenHeld_;      // at pace, the pupil's "Ecoute"s made and not yet taken
    std::vector<std::size_t> listening_;      // and those whose reading runs
    // At rest, the stops due during the work of action *armAfter_, once it is made.
    std::optional<std::size_t> armAfter_;
    std::vector<const StopPoint*> armed_;
    bool armedLive_ = false, firing_ = false;
    std::vector<std::optional<QPoint>> clickedAt_;  // at rest, the points clicked at pace
    std::vector<bool> elsewhereMade_;               // at rest, the clicks on another window made at pace
    std::optional<std::string> editorBefore_;       // at rest, the task editor's text before such a click
    std::string elsewhereFault_;                    // what the pupil saw another window do, if anything
    int stamp_ = 0;  // the window system's time of the last click made through it
};

}  // namespace

PacedRun playAtPace(const std::string& entry, const std::vector<PacedAction>& actions, const std::vector<int>& gaps,
                    const Plant& plant) {
    Session s(entry, plant);
    s.atPace(actions, gaps);
    return {s.outcome(), s.stops, s.clickedAt, s.elsewhereMade, s.performed, s.duringSpeech};
}

Outcome playAtRest(const std::string& entry, const std::vector<PacedAction>& actions, const PacedRun& paced,
                   const Plant& plant) {
    Session s(entry, plant);
    s.atRest(actions, paced.stops, paced.clickedAt, paced.elsewhereMade);
    return s.outcome();
}

}  // namespace soak::paced

#endif
