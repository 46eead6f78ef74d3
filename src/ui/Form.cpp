#include "ui/Form.h"

#include <algorithm>

#include "ui/Application.h"

namespace nb::ui {

Form::Form(Application& app, std::string name, std::string caption)
    : Control(this, nullptr, std::move(name), Kind::Form), app_(app) {
    text_ = std::move(caption);
    setVisible(false);
    app_.registerForm(this);
}

Form::~Form() {
    active_ = nullptr;
    // Controls go before the form leaves the application, children first.
    while (!controls_.empty()) {
        app_.notifyRemoved(*controls_.back());
        controls_.pop_back();
    }
    app_.unregisterForm(this);
}

void Form::adopt(std::unique_ptr<Control> c) {
    Control* raw = c.get();
    if (!raw->name().empty()) byName_[raw->name()] = raw;
    controls_.push_back(std::move(c));
    app_.notifyAdded(*raw);
}

Control* Form::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

void Form::forgetControl(Control* c) {
    if (active_ == c) active_ = nullptr;
    if (lastBox_ == c) lastBox_ = nullptr;
}

void Form::focusControl(Control* c) {
    if (active_ == c) return;
    Control* old = active_;
    active_ = c;
    if (dynamic_cast<Edit*>(c)) lastBox_ = c;
    // The focus placed since (by the program or the pupil) is where the
    // window is to be found again.
    if (c) boxWhenActivated_ = false;
    if (old) fire(old->onExit);
    if (active_ != c) return;  // an exit handler moved the focus itself
    if (c) fire(c->onEnter);
    app_.notifyFocus(active_);
}

void Form::unfocus() {
    focusControl(nullptr);
    lastBox_ = nullptr;
    boxWhenActivated_ = false;
}

void Form::focusNext(bool backward) {
    std::vector<Control*> order;
    for (auto& c : controls_)
        if (c->canFocus() && c->tabStop && c->showing() && c->enabled()) order.push_back(c.get());
    if (order.empty()) return;
    std::stable_sort(order.begin(), order.end(), [](Control* a, Control* b) { return a->tabOrder < b->tabOrder; });
    auto it = std::find(order.begin(), order.end(), active_);
    std::size_t i = it == order.end() ? 0 : std::size_t(it - order.begin());
    std::size_t n = order.size();
    std::size_t next = it == order.end() ? (backward ? n - 1 : 0) : (backward ? (i + n - 1) % n : (i + 1) % n);
    order[next]->setFocus();
}

void Form::show() {
    bool was = visible();
    if (!was) keepOnScreen();
    setVisible(true);
    if (!was) fire(onShow);
    app_.activate(this);
    if (app_.observer()) app_.observer()->formShown(*this);
}

void Form::keepOnScreen() {
    const Rect area = app_.workArea(*this);
    const Rect& b = bounds();
    if (b.width <= 0 || b.height <= 0) return;
    // Moved in, never shrunk: a window is laid out to fit the least screen,
    // so only its place can put it off the one it opens on.
    auto within = [](int at, int size, int from, int room) { return std::max(from, std::min(at, from + room - size)); };
    const int left = within(b.left, b.width, area.left, area.width);
    const int top = within(b.top, b.height, area.top, area.height);
    if (left != b.left || top != b.top) setBounds(left, top, b.width, b.height);
}

void Form::hide() {
    if (!visible()) return;
    if (app_.activeForm() == this) app_.activate(nullptr);
    setVisible(false);
    fire(onHide);
}

void Form::close() {
    CloseAction a = CloseAction::Hide;
    if (onClose) onClose(a);
    if (a == CloseAction::None) return;
    hide();
    if (app_.mainForm() == this) app_.terminate();  // closing the main window ends the program
}

bool Form::isActive() const { return app_.activeForm() == this; }

void Form::returnToBoxWhenActivated() {
    if (returnFocusToBox && lastBox_ && active_ != lastBox_) boxWhenActivated_ = true;
}

void Form::activated() {
    if (boxWhenActivated_) {
        boxWhenActivated_ = false;
        if (lastBox_->showing() && lastBox_->enabled()) focusControl(lastBox_);
    }
    fire(onActivate);
}
void Form::deactivated() { fire(onDeactivate); }

namespace {
MenuItem* itemWithShortcut(const Control& menu, const KeyStroke& k) {
    for (Control* c : menu.children()) {
        if (c->kind() != Kind::MenuItem) continue;
        auto* item = static_cast<MenuItem*>(c);
        const std::string& s = item->shortcut;
        // Exactly the keys the menu shows: Ctrl+Shift+Z or Ctrl+Alt+Z is not Ctrl+Z.
        if (s.size() == 6 && s.starts_with("Ctrl+") && s[5] >= 'A' && s[5] <= 'Z' && k.ctrl && !k.shift && !k.alt &&
            k.key == s[5])
            return item;
        if (MenuItem* under = itemWithShortcut(*item, k)) return under;
    }
    return nullptr;
}
}  // namespace

MenuItem* Form::menuItemFor(const KeyStroke& k) const {
    return mainMenu && k.ctrl ? itemWithShortcut(*mainMenu, k) : nullptr;
}

}  // namespace nb::ui
