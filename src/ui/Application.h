#pragma once
// The application object: the one event loop, the forms, focus, dialogs,
// printing, the clipboard, input blocking and simulated keystrokes. It runs
// headless; a front end plugs in through Platform and Observer.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/Control.h"
#include "ui/Dialogs.h"
#include "ui/Printer.h"

namespace nb::ui {

class Form;

// Time as the program sees it. Tests replace it so that pauses take no time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double nowMs() = 0;  // monotonic milliseconds
    virtual void sleepMs(int ms) = 0;
    // Local wall-clock date and time as an OLE Automation date (days since 30 Dec 1899).
    virtual double oleNow() = 0;
};

class SystemClock : public Clock {
public:
    double nowMs() override;
    void sleepMs(int ms) override;
    double oleNow() override;
};

// Virtual time: sleeping advances it at once.
class ManualClock : public Clock {
public:
    explicit ManualClock(double oleStart = 46000.5) : ole_(oleStart) {}
    double nowMs() override { return ms_; }
    void sleepMs(int ms) override { advance(ms); }
    double oleNow() override { return ole_ + ms_ / 86400000.0; }
    void advance(double ms) { ms_ += ms; }
    void setOle(double d) { ole_ = d - ms_ / 86400000.0; }

private:
    double ms_ = 0;
    double ole_;
};

// Observer of the controls' state, for a front end mirroring them.
class Observer {
public:
    virtual ~Observer() = default;
    virtual void controlAdded(Control& c) {}
    virtual void controlRemoved(Control& c) {}
    virtual void propertyChanged(Control& c, Prop p) {}
    virtual void focusChanged(Control* c) {}
    virtual void formShown(Form& f) {}
    virtual void timerChanged(Timer& t) {}
    virtual void formAdded(Form& f) {}    // from the form's constructor: only the Form part exists
    virtual void formRemoved(Form& f) {}  // from the form's destructor, after its controls went
    virtual void inputBlockChanged(bool blocked) {}
};

// What only a real desktop can do. The headless default does nothing.
class Platform {
public:
    virtual ~Platform() = default;
    virtual void pumpEvents() {}              // let the real window system run
    virtual void waitForEvents(int ms) {}     // block up to ms for a real event
    virtual bool setCursorPos(int x, int y) { return false; }
    virtual bool screenOrigin(const Form& f, int& x, int& y) { return false; }
    // The part of the screen a window may take (the screen it is on, less
    // panels and docks), frame included; false when unknown.
    virtual bool workArea(const Form& f, Rect& area) { return false; }
    virtual bool openUrl(const std::string& url) { return false; }
    virtual void quit() {}
    // Opens the menu under a title of a window's menu bar, as the window
    // system's own click on the title does.
    virtual void openMenu(Control& title) {}
    // Replays an editing key the desktop's box handles itself, held while
    // input waited, into the box now; false when that box (or the control
    // the key came to instead) does not handle it itself.
    virtual bool nativeKey(Control& box, const KeyStroke& k) { return false; }
    // The same for the press of the left button in a box (placing the caret
    // where it was made), once the layer has handled it.
    virtual void nativePress(Control& box, const MouseDown& m) {}
    // The control shown under a point of the form's window, and the point in
    // its own coordinates; null when unknown.
    virtual Control* controlAt(Form& f, WindowPoint p, int& x, int& y) { return nullptr; }
    // The same for a point of the screen: the control of the program's
    // windows shown in front there; null when none is, or unknown.
    virtual Control* controlAtScreen(int sx, int sy, int& x, int& y) { return nullptr; }
};

enum class Delivery { Queued, Immediate };

class Application {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // ---- forms and focus
    const std::vector<Form*>& forms() const { return forms_; }
    Form* findForm(const std::string& name) const;
    Form* activeForm() const { return activeForm_; }
    // The first form created unless set; closing it ends the program.
    Form* mainForm() const { return mainForm_; }
    void setMainForm(Form* f) { mainForm_ = f; }
    void activate(Form* f);
    Control* focused() const;
    Control* findControl(const std::string& formAndName) const;  // "Form.Control" or a unique control name

    // ---- events
    // Runs a handler as the event loop would: an error raised inside it is
    // shown in a message box, the handler ends there and the program goes on.
    void dispatch(const std::function<void()>& handler);
    void post(std::function<void()> task);  // handled after the current handler returns
    // Handles what is pending: posted tasks, due timers, real window events.
    void processMessages();
    // Sleeps, handling pending messages before and after.
    void sleep(int ms);
    bool idle() const { return queue_.empty(); }
    // When the next running timer is due (clock milliseconds), if any runs.
    std::optional<double> nextTimerDue() const;

    // ---- input from the user (front end, scenario driver)
    // Typing speed never changes what the program does: input is taken only
    // when the program is ready for it, as if the pupil had waited. A key,
    // click, mouse press or window close made while input is blocked, while
    // a handler runs (speaking, pausing, refusing, ending a step, laying the
    // next task) or
    // while work it posted is pending, is held, and so is anything that comes
    // after it; then the held input is delivered in the order it was made,
    // one at a time, each once the work of the one before has finished (by
    // processMessages at the top of the loop). A held click or mouse press
    // goes to what is under its point in the window once delivered, as one made there at rest would (a cell laid
    // out meanwhile; what now stands where a box that moved stood), else to the control it was made on; a held key
    // to the control that has the focus when it is delivered, where the input before it has moved the focus
    // (in the window a click before it opened).
    // Input on a disabled or hidden control is ignored when it is delivered. The one exception is a click on a
    // control that interrupts (Control::interrupts) made while a handler runs until the user stops it (see
    // UserWait): it is taken in that handler's next pause, a sentence it reads with input blocked included.
    //
    // The whole path of one key: key down, key press (which may discard it),
    // the box's own editing, then its change handler, then key up.
    void typeKey(Control& target, const KeyStroke& k);
    // Whether the box takes a paste now: the paste key (Ctrl+V) goes its whole
    // path, the box's editing left out, and reaches that editing undiscarded.
    // A change a desktop box makes itself (a paste from its context menu, a
    // middle click, text dropped on it) is a paste: a box whose handlers
    // discard the paste key (a tutor's row that takes no key) takes none.
    bool takesPaste(Control& box);
    // `at`: where in its window the mouse was, so that a click that waits
    // goes to what is under it once delivered (a cell laid out meanwhile).
    void userClick(Control& c, std::optional<WindowPoint> at = {});  // focuses the control first
    void userDblClick(Control& c, std::optional<WindowPoint> at = {});
    void userMouseDown(Control& c, const MouseDown& m, std::optional<WindowPoint> at = {});
    // The window's close box or the window manager's close (Alt+F4): held
    // like a click while input is held, in its turn among the clicks and
    // keys, so that it takes effect once the program is free; the form's
    // close handler may still refuse it then. It is the window system's,
    // not made where the pointer is: a form holding the pointer does not
    // take it.
    void userClose(Form& f);
    // The control a key the window system gave to `receiver` belongs to:
    // the box with the focus in the active window, where the program may
    // have put another window in front since (a click that waited opening
    // it) before the window system followed; else the receiver.
    Control& keyTarget(Control& receiver) const;
    // A focus move the user makes without a click: ignored while input is
    // blocked or the program is busy (the window system's own moves then are
    // not the pupil's).
    void userFocus(Control& c);
    // Whether input is being held: blocked, the program busy, or held input
    // not yet delivered.
    bool holdingInput() const { return blocked_ || busy() || !held_.empty(); }
    // How many clicks made on the control wait in the held input.
    std::size_t heldClicks(const Control& c) const {
        return static_cast<std::size_t>(std::count_if(held_.begin(), held_.end(), [&c](const UserInput& in) {
            return in.what == UserInput::What::Click && in.target == &c;
        }));
    }
    // Whether the program is at work: a handler runs or posted work is pending.
    bool busy() const { return dispatchDepth_ > 0 || !queue_.empty(); }

    // A handler that runs on until it is done or the user stops it (the
    // lessons read aloud one after the other until "Stop/Haut") takes, while
    // this lives, the clicks on a control that interrupts in its own pauses,
    // the waits of a sentence read with input blocked included, ahead of the
    // input held before them: the program stops at once. `stopped` tells
    // when it has been stopped (what the interrupting control's handler
    // sets); from then on what the handler waits on ends where it is: the
    // sentence being read falls silent and the reading ends (userStopped).
    // Every other input waits until the handler has returned, and is then
    // delivered in order, as if made then; so does input to a handler run
    // from inside it.
    class UserWait {
    public:
        UserWait(Application& a, std::function<bool()> stopped)
            : a_(a), was_(a.waitDepth_), wasStopped_(std::move(a.stopped_)) {
            a_.waitDepth_ = a_.dispatchDepth_;
            a_.stopped_ = std::move(stopped);
        }
        ~UserWait() {
            a_.waitDepth_ = was_;
            a_.stopped_ = std::move(wasStopped_);
        }
        UserWait(const UserWait&) = delete;
        UserWait& operator=(const UserWait&) = delete;

    private:
        Application& a_;
        int was_;
        std::function<bool()> wasStopped_;
    };
    // Whether the handler that waits for the user (UserWait) has been
    // stopped: speech waits on by it end at once and say nothing more.
    bool userStopped() const { return stopped_ && stopped_(); }

    // ---- simulated keystroke to the focused box, never into the system
    void sendKeyStroke(const KeyStroke& k, Delivery d);

    // ---- input blocking around speech
    void blockInput(bool on);
    bool inputBlocked() const { return blocked_; }
    class InputBlock {
    public:
        explicit InputBlock(Application& a) : a_(a), was_(a.inputBlocked()) { a_.blockInput(true); }
        ~InputBlock() { a_.blockInput(was_); }
        InputBlock(const InputBlock&) = delete;
        InputBlock& operator=(const InputBlock&) = delete;

    private:
        Application& a_;
        bool was_;
    };

    // ---- services
    Clock& clock() { return *clock_; }
    void setClock(std::unique_ptr<Clock> c) { clock_ = std::move(c); }
    Dialogs& dialogs() { return *dialogs_; }
    void setDialogs(std::unique_ptr<Dialogs> d) { dialogs_ = std::move(d); }
    Printer& printer() { return *printer_; }
    void setPrinter(std::unique_ptr<Printer> p) { printer_ = std::move(p); }
    Clipboard& clipboard() { return *clipboard_; }
    void setClipboard(std::unique_ptr<Clipboard> c) { clipboard_ = std::move(c); }
    Platform& platform() { return *platform_; }
    void setPlatform(Platform* p) { platform_ = p ? p : &headless_; }
    void setObserver(Observer* o) { observer_ = o; }
    Observer* observer() const { return observer_; }

    MsgResult messageBox(const std::string& text, const std::string& caption = "Numbrel",
                         MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None);

    // The mouse rests on a control: its hint goes to whoever shows hints
    // (a status bar), as the desktop's application-wide hint event does.
    void showHint(const Control& c) {
        if (!c.hint.empty() && onHint) onHint(c.hint);
    }
    std::function<void(const std::string&)> onHint;

    bool setCursorPos(int x, int y) { return platform_->setCursorPos(x, y); }
    // Puts the pointer at a point of the screen and holds it there (the
    // column tutor's mouse lock: "Mouse n'est pas active"): until released, a
    // press, release or double click the user makes in the program's windows
    // is made where the pointer is held, as on a desktop that keeps putting
    // it back there, never where the user moved it for an instant; so is one
    // that waited while the program worked and is delivered while the
    // pointer is held, wherever and whenever it was made, as one made then
    // would be. Where the program cannot move the pointer nothing is held
    // (false).
    //
    // `by`, the form that holds it, keeps every window of the program from
    // the user meanwhile: a press, release, click or double click made in
    // another window (its menu bar included) lands where the pointer is held,
    // and a key made there goes to the control that has the focus in `by`,
    // as if made on it; a focus move there is none. So nothing in another
    // window changes, and what the pupil types after a stray click still
    // goes where it was going. A holding form that is hidden holds nothing
    // of the others.
    bool holdCursor(int x, int y, Form* by = nullptr) {
        cursorHeld_.reset();
        holder_ = nullptr;
        if (setCursorPos(x, y)) {
            cursorHeld_ = std::pair{x, y};
            holder_ = by;
        }
        return cursorHeld_.has_value();
    }
    void releaseCursor() {
        cursorHeld_.reset();
        holder_ = nullptr;
    }
    const std::optional<std::pair<int, int>>& cursorHeld() const { return cursorHeld_; }
    // The form that holds the pointer now and is shown; null when none.
    Form* pointerHolder() const;
    // Whether input aimed at the control goes to the form that holds the
    // pointer instead: the control lies in another window of the program.
    bool heldByAnother(const Control& c) const;
    // Where the form's window may lie: the platform's work area, else the
    // smallest screen the windows are laid out for, a school laptop's.
    Rect workArea(const Form& f);
    static constexpr Rect kLeastScreen{0, 0, 1366, 768};
    bool openUrl(const std::string& url);  // only mailto:, http: and https:
    void terminate();
    bool terminated() const { return terminated_; }

    // ---- called by forms and controls
    void registerForm(Form* f);
    void unregisterForm(Form* f);
    void notify(Control& c, Prop p);
    void notifyAdded(Control& c);
    void notifyRemoved(Control& c);
    void notifyFocus(Control* c);
    void registerTimer(Timer* t);
    void unregisterTimer(Timer* t);
    void timerChanged(Timer& t);
    void runDueTimers();

private:
    struct UserInput {
        enum class What { Key, Click, DblClick, MouseDown, Focus, Close } what;
        Control* target;
        KeyStroke key{};
        MouseDown mouse{};
        std::optional<WindowPoint> at{};
        bool held = false;  // waited before it was delivered
        // Made with the mouse at a point: taken by what is there once delivered.
        bool pointed() const { return what == What::Click || what == What::DblClick || what == What::MouseDown; }
    };
    // Delivers the input now, or holds it while input is held.
    void input(UserInput in);
    // Input aimed at another window, delivered while a form holds the
    // pointer, made the holding form's (see holdCursor): a key to the box
    // with the focus there, a press or click where the pointer is held, on
    // what is shown there; false when there is nothing to deliver (a focus
    // move, a click on nothing of the program's).
    bool takenByHolder(UserInput& in);
    void deliver(const UserInput& in);
    void deliverHeld();
    void deliverInterrupts();
    void runPosted();
    // Returns whether the key's character reached the box's editing; with
    // `edit` false the box's editing is not done (the key judged only).
    bool keyPath(Control& target, KeyStroke k, bool edit = true);

    std::vector<Form*> forms_;
    Form* activeForm_ = nullptr;
    Form* mainForm_ = nullptr;
    std::deque<std::function<void()>> queue_;
    std::vector<Timer*> timers_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<Dialogs> dialogs_;
    std::unique_ptr<Printer> printer_;
    std::unique_ptr<Clipboard> clipboard_;
    Platform headless_;
    Platform* platform_ = &headless_;
    Observer* observer_ = nullptr;
    bool blocked_ = false;
    std::deque<UserInput> held_;
    bool terminated_ = false;
    int dispatchDepth_ = 0;
    int waitDepth_ = 0;  // the dispatch depth of the handler that waits for the user (UserWait), 0 when none
    std::function<bool()> stopped_;  // whether that handler has been stopped
    std::optional<std::pair<int, int>> cursorHeld_;  // the screen point the pointer is held at
    Form* holder_ = nullptr;                          // the form that holds it there, if given
};

}  // namespace nb::ui
