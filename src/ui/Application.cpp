#include "ui/Application.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <stdexcept>
#include <thread>

#include "ui/Form.h"

namespace nb::ui {

// ---------------------------------------------------------------- clocks

double SystemClock::nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void SystemClock::sleepMs(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

double SystemClock::oleNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // Local time expressed as if it were UTC, so whole days fall on local midnight.
    double secs = double(t + local.tm_gmtoff);
    double frac = duration<double>(now.time_since_epoch()).count() - double(t);
    return 25569.0 + (secs + frac) / 86400.0;
}

// ---------------------------------------------------------------- application

Application::Application()
    : clock_(std::make_unique<SystemClock>()),
      dialogs_(std::make_unique<ScriptedDialogs>()),
      printer_(std::make_unique<RecordingPrinter>()),
      clipboard_(std::make_unique<MemoryClipboard>()) {}

Application::~Application() = default;

void Application::registerForm(Form* f) {
    forms_.push_back(f);
    if (!mainForm_) mainForm_ = f;
    if (observer_) observer_->formAdded(*f);
}

void Application::unregisterForm(Form* f) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), f), forms_.end());
    if (activeForm_ == f) activeForm_ = nullptr;
    if (mainForm_ == f) mainForm_ = nullptr;
    if (holder_ == f) holder_ = nullptr;
    std::erase_if(held_, [f](const UserInput& in) { return in.target == f; });
    if (observer_) observer_->formRemoved(*f);
}

Form* Application::findForm(const std::string& name) const {
    for (Form* f : forms_)
        if (f->name() == name) return f;
    return nullptr;
}

Control* Application::findControl(const std::string& path) const {
    auto dot = path.find('.');
    if (dot != std::string::npos) {
        Form* f = findForm(path.substr(0, dot));
        if (!f) return nullptr;
        std::string rest = path.substr(dot + 1);
        return rest.empty() ? static_cast<Control*>(f) : f->find(rest);
    }
    if (Form* f = findForm(path)) return f;
    Control* found = nullptr;
    for (Form* f : forms_)
        if (Control* c = f->find(path)) {
            if (found) return nullptr;  // ambiguous
            found = c;
        }
    return found;
}

void Application::activate(Form* f) {
    if (activeForm_ == f) return;
    Form* old = activeForm_;
    activeForm_ = f;
    if (old) old->deactivated();
    if (f && activeForm_ == f) f->activated();
    notifyFocus(focused());
}

Control* Application::focused() const { return activeForm_ ? activeForm_->activeControl() : nullptr; }

void Application::dispatch(const std::function<void()>& handler) {
    ++dispatchDepth_;
    try {
        handler();
    } catch (const std::exception& e) {
        messageBox(e.what(), "Erreur", MsgButtons::Ok, MsgIcon::Error);
    } catch (...) {
        messageBox("Erreur inconnue", "Erreur", MsgButtons::Ok, MsgIcon::Error);
    }
    --dispatchDepth_;
}

void Application::post(std::function<void()> task) { queue_.push_back(std::move(task)); }

void Application::processMessages() {
    platform_->pumpEvents();
    runPosted();
    deliverHeld();
    runDueTimers();
}

void Application::runPosted() {
    // Only what is pending now: tasks posted while handling wait for the next call.
    std::size_t n = queue_.size();
    while (n-- > 0 && !queue_.empty()) {
        auto task = std::move(queue_.front());
        queue_.pop_front();
        dispatch(task);
    }
}

void Application::sleep(int ms) {
    processMessages();
    if (ms > 0) clock_->sleepMs(ms);
    processMessages();
}

// ---------------------------------------------------------------- keys

void Application::typeKey(Control& target, const KeyStroke& k) {
    input({UserInput::What::Key, &target, k, {}});
}

bool Application::takesPaste(Control& box) {
    // No window but the one holding the pointer takes anything meanwhile.
    if (heldByAnother(box)) return false;
    bool takes = false;
    dispatch([&] { takes = keyPath(box, KeyStroke{'V', 0x16, -1, false, true}, false); });
    return takes;
}

bool Application::keyPath(Control& target, KeyStroke k, bool editing) {
    Form* form = target.form();
    KeyEvent down{k.key, k.shift, k.ctrl, k.digitRow};
    // A form that previews keys sees them first; a form that is the target itself sees them once.
    Form* preview = form && form != &target && form->keyPreview ? form : nullptr;
    if (preview && preview->onKeyDown && down.key) preview->onKeyDown(down);
    if (target.onKeyDown && down.key) target.onKeyDown(down);
    if (down.key == 0 && k.key != 0) return false;  // swallowed
    auto* edit = dynamic_cast<Edit*>(&target);
    if (editing && down.key && edit && k.ch == 0) edit->applyKeyDown(down.key, down.shift, down.ctrl);

    char32_t ch = k.ch;
    bool reached = false;
    if (ch != 0) {
        if (preview && preview->onKeyPress) preview->onKeyPress(ch);
        if (ch != 0 && target.onKeyPress) target.onKeyPress(ch);
        if (ch != 0) {
            reached = edit != nullptr;
            if (editing) {
                if (edit) {
                    edit->applyChar(ch);
                } else if ((ch == U' ' || ch == U'\r') &&
                           (target.kind() == Kind::Button || target.kind() == Kind::BitButton ||
                            target.kind() == Kind::CheckBox || target.kind() == Kind::RadioButton)) {
                    target.click();
                }
                if (ch == U'\t' && form) form->focusNext(k.shift);
            }
        }
    }
    KeyEvent up{k.key, k.shift, k.ctrl, k.digitRow};
    if (preview && preview->onKeyUp && up.key) preview->onKeyUp(up);
    if (target.onKeyUp && up.key) target.onKeyUp(up);
    return reached;
}

void Application::userClick(Control& c, std::optional<WindowPoint> at) {
    input({UserInput::What::Click, &c, {}, {}, at});
}

void Application::userDblClick(Control& c, std::optional<WindowPoint> at) {
    input({UserInput::What::DblClick, &c, {}, {}, at});
}

void Application::userMouseDown(Control& c, const MouseDown& m, std::optional<WindowPoint> at) {
    input({UserInput::What::MouseDown, &c, {}, m, at});
}

void Application::userClose(Form& f) { input({UserInput::What::Close, &f}); }

Control& Application::keyTarget(Control& receiver) const {
    if (Control* c = focused()) return *c;
    if (activeForm_ && receiver.form() != activeForm_ && activeForm_->visible()) return *activeForm_;
    return receiver;
}

void Application::userFocus(Control& c) {
    if (blocked_ || busy()) return;
    input({UserInput::What::Focus, &c});
}

Form* Application::pointerHolder() const {
    return cursorHeld_ && holder_ && holder_->visible() ? holder_ : nullptr;
}

bool Application::heldByAnother(const Control& c) const {
    const Form* holder = pointerHolder();
    return holder && c.form() != holder;
}

void Application::input(UserInput in) {
    if (holdingInput()) {
        held_.push_back(in);
        held_.back().held = true;
        return;
    }
    // Whatever window it was made in, while a form holds the pointer it is
    // that form's (held input is judged so once delivered: deliverHeld).
    if (heldByAnother(*in.target) && !takenByHolder(in)) return;
    deliver(in);
}

bool Application::takenByHolder(UserInput& in) {
    switch (in.what) {
        case UserInput::What::Focus: return false;
        case UserInput::What::Close: return true;  // the window manager's, wherever the pointer is
        case UserInput::What::Key: {
            Control* c = holder_->activeControl();
            in.target = c && c->enabled() && c->showing() ? c : holder_;
            return true;
        }
        default: {
            int x = 0, y = 0;
            Control* under = platform_->controlAtScreen(cursorHeld_->first, cursorHeld_->second, x, y);
            if (!under) return false;
            in.target = under;
            in.mouse.x = x;
            in.mouse.y = y;
            return true;
        }
    }
}

void Application::deliver(const UserInput& in) {
    Control& c = *in.target;
    if (!c.enabled() || !c.showing()) return;
    // A press or click that waited, taken on a window other than the active
    // one, brings that window in front, as the window manager does with one
    // made there at rest: one made while the pointer was held was kept from
    // the window manager (the holding window grabbed it) and is taken there
    // only now that the pointer is free.
    if (in.held && in.pointed())
        if (Form* f = c.form(); f && f != activeForm_ && f->visible()) dispatch([&] { activate(f); });
    switch (in.what) {
        case UserInput::What::Key:
            // A shortcut of the window's menu is the menu's, whatever box has
            // the focus: its item runs as when chosen there, and only where it
            // could be chosen (a greyed one does nothing). No box sees the key.
            if (MenuItem* item = c.form() ? c.form()->menuItemFor(in.key) : nullptr) {
                if (item->enabled() && item->showing()) dispatch([item] { item->click(); });
                break;
            }
            // Native or not, by the control the key comes to now: the focus
            // may have moved since the key was made.
            if (!in.key.native || !platform_->nativeKey(c, in.key)) dispatch([&] { keyPath(c, in.key); });
            break;
        case UserInput::What::Click:
            dispatch([&] {
                if (c.takesFocusOnClick()) c.setFocus();
                c.click();
            });
            // A click held on a menu's title: its menu opens now.
            if (c.kind() == Kind::MenuItem && !c.children().empty()) platform_->openMenu(c);
            break;
        case UserInput::What::DblClick:
            if (c.onDblClick) dispatch(c.onDblClick);
            break;
        case UserInput::What::MouseDown:
            if (c.onMouseDown) dispatch([&] { c.onMouseDown(in.mouse); });
            // The left button puts the focus in a box, as the desktop does on
            // the press, whether the press waited or not.
            if (in.mouse.button == MouseButton::Left && dynamic_cast<Edit*>(&c) && c.canFocus() && c.enabled() &&
                c.showing()) {
                if (focused() != &c) dispatch([&] { c.setFocus(); });
                // A press that waited places the caret as one made at rest.
                if (in.held && focused() == &c) platform_->nativePress(c, in.mouse);
            }
            break;
        case UserInput::What::Focus: dispatch([&] { c.setFocus(); }); break;
        case UserInput::What::Close: dispatch([&] { static_cast<Form&>(c).close(); }); break;
    }
}

void Application::deliverHeld() {
    deliverInterrupts();
    // Never from inside a handler's own pauses and speech: the input waits
    // until the handler is done, as the pupil would have. Each input's
    // posted work (a refused digit wiped) runs before the next is delivered.
    while (!held_.empty() && !blocked_ && dispatchDepth_ == 0) {
        runPosted();
        if (busy() || blocked_) return;  // posted work may itself block or post more
        UserInput in = held_.front();
        held_.pop_front();
        // A key goes where the input before it has put the focus, in the
        // window it left in front (one a click opened).
        if (in.what == UserInput::What::Key) in.target = &keyTarget(*in.target);
        // Whatever window it was made in or the focus is in now, the form
        // holding the pointer now takes what is aimed at another.
        if (heldByAnother(*in.target) && !takenByHolder(in)) continue;
        // A click goes to what is under the mouse now, as one made at rest
        // would have: the cell the pupil aimed at may have been laid out
        // while it waited.
        Form* form = in.target->kind() == Kind::Form ? static_cast<Form*>(in.target) : in.target->form();
        int x = 0, y = 0;
        if (in.pointed() && cursorHeld_) {
            // The pointer held now takes it where it is held; on nothing of
            // the program's, nowhere.
            Control* under = platform_->controlAtScreen(cursorHeld_->first, cursorHeld_->second, x, y);
            if (!under) continue;
            in.target = under;
            in.mouse.x = x;
            in.mouse.y = y;
        } else if (in.at && form)
            if (Control* under = platform_->controlAt(*form, *in.at, x, y)) {
                in.target = under;
                in.mouse.x = x;
                in.mouse.y = y;
            }
        deliver(in);
    }
}

void Application::deliverInterrupts() {
    // In the pauses of a handler that waits for the user, and only there:
    // a click meant to stop it is taken now, out of its turn, also while a
    // sentence is read with input blocked (its job is to end that reading).
    // It stops the work; the input before it waits for the handler's end as
    // any.
    while (waitDepth_ > 0 && dispatchDepth_ == waitDepth_) {
        auto it = std::find_if(held_.begin(), held_.end(), [](const UserInput& in) {
            return in.what == UserInput::What::Click && in.target->interrupts;
        });
        if (it == held_.end()) return;
        UserInput in = *it;
        held_.erase(it);
        deliver(in);
    }
}

void Application::sendKeyStroke(const KeyStroke& k, Delivery d) {
    auto deliver = [this, k] {
        Control* c = focused();
        if (!c || !c->enabled() || !c->showing()) return;
        keyPath(*c, k);
    };
    if (d == Delivery::Immediate) deliver();
    else post(deliver);
}

void Application::blockInput(bool on) {
    if (on == blocked_) return;
    blocked_ = on;
    if (observer_) observer_->inputBlockChanged(on);
}

// ---------------------------------------------------------------- services

MsgResult Application::messageBox(const std::string& text, const std::string& caption, MsgButtons b, MsgIcon i) {
    return dialogs_->messageBox(text, caption, b, i);
}

Rect Application::workArea(const Form& f) {
    Rect r;
    if (platform_->workArea(f, r) && r.width > 0 && r.height > 0) return r;
    return kLeastScreen;
}

bool Application::openUrl(const std::string& url) {
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    if (!(starts("mailto:") || starts("http://") || starts("https://"))) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20) return false;
    return platform_->openUrl(url);
}

void Application::terminate() {
    terminated_ = true;
    platform_->quit();
}

void Application::notify(Control& c, Prop p) {
    if (c.kind() == Kind::Timer && p == Prop::Enabled) timerChanged(static_cast<Timer&>(c));
    if (observer_) observer_->propertyChanged(c, p);
}

void Application::notifyAdded(Control& c) {
    if (observer_) observer_->controlAdded(c);
}

void Application::notifyRemoved(Control& c) {
    std::erase_if(held_, [&c](const UserInput& in) { return in.target == &c; });
    if (c.form()) c.form()->forgetControl(&c);
    if (observer_) observer_->controlRemoved(c);
}

void Application::notifyFocus(Control* c) {
    if (observer_) observer_->focusChanged(c);
}

void Application::registerTimer(Timer* t) { timers_.push_back(t); }

void Application::unregisterTimer(Timer* t) { timers_.erase(std::remove(timers_.begin(), timers_.end(), t), timers_.end()); }

void Application::timerChanged(Timer& t) {
    t.nextDue = clock_->nowMs() + t.interval();
    if (observer_) observer_->timerChanged(t);
}

std::optional<double> Application::nextTimerDue() const {
    std::optional<double> next;
    for (const Timer* t : timers_)
        if (t->running() && (!next || t->nextDue < *next)) next = t->nextDue;
    return next;
}

void Application::runDueTimers() {
    double now = clock_->nowMs();
    auto due = timers_;
    for (Timer* t : due) {
        if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) continue;
        if (!t->running() || t->nextDue > now) continue;
        t->nextDue = now + t->interval();
        if (t->onTimer) dispatch(t->onTimer);
    }
}

}  // namespace nb::ui
