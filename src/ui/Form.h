#pragma once
// A window: owns its controls, finds them by name, tracks the focused one.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/Control.h"

namespace nb::ui {

enum class CloseAction { None, Hide, Free, Minimize };

class Form : public Control {
public:
    Form(Application& app, std::string name, std::string caption = {});
    ~Form() override;

    Application& application() const { return app_; }

    // Creates a control owned by this form, under parent (the form itself when null).
    template <class T, class... Args>
    T* add(std::string name, Control* parent = nullptr, Args&&... args) {
        auto c = std::make_unique<T>(this, parent ? parent : this, std::move(name), std::forward<Args>(args)...);
        T* raw = c.get();
        adopt(std::move(c));
        return raw;
    }

    // Creates a control as add does, with its caption and its place.
    template <class T>
    T* addCaptioned(std::string name, Control* parent, const std::string& caption, int x, int y, int w, int h) {
        T* c = add<T>(std::move(name), parent);
        c->setText(caption);
        c->setBounds(x, y, w, h);
        return c;
    }

    Control* find(const std::string& name) const;
    template <class T>
    T* get(const std::string& name) const {
        T* c = dynamic_cast<T*>(find(name));
        if (!c) throw std::logic_error("no control " + name + " in " + this->name());
        return c;
    }
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

    Control* activeControl() const { return active_; }
    void focusControl(Control* c);  // runs exit/enter handlers when focus moves
    // No control in the focus and no box to go back to, as a window is made.
    void unfocus();
    // Next control in tab order that can take focus (Tab key).
    void focusNext(bool backward = false);

    void show();     // visible, brought to front, shown and activated
    // Moves the window wholly into the work area of its screen (done by
    // show for a window that was hidden).
    void keepOnScreen();
    void hide();
    void close();    // asks onClose, then hides
    bool isActive() const;

    std::function<void()> onCreate;
    std::function<void()> onShow;
    std::function<void()> onActivate;
    std::function<void()> onDeactivate;
    std::function<void()> onHide;
    std::function<void(CloseAction&)> onClose;

    bool keyPreview = false;  // the form's key handlers see keys before the focused box
    // A window the pupil types in (a tutor's): where a click on one of its
    // buttons opened another window (a report, a guide), the focus goes
    // back to the box last typed in once this window is active again, as
    // the pupil leaves the other window, so the next key goes on with the
    // work instead of pressing that button again.
    bool returnFocusToBox = false;
    // Called by a button whose click opened another window.
    void returnToBoxWhenActivated();
    MenuItem* mainMenu = nullptr;
    // The item of the window's menu whose shortcut the stroke is (a shortcut
    // written "Ctrl+Z": Ctrl and a letter, no Shift), greyed or not; none
    // when the stroke is no shortcut of this window's.
    MenuItem* menuItemFor(const KeyStroke& k) const;
    int modalResult = 0;

    // Raised by the application when focus moves between forms.
    void activated();
    void deactivated();
    void forgetControl(Control* c);

private:
    void adopt(std::unique_ptr<Control> c);
    Application& app_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::map<std::string, Control*> byName_;
    Control* active_ = nullptr;
    Control* lastBox_ = nullptr;  // the box (an edit) that last had the focus here
    bool boxWhenActivated_ = false;
};

}  // namespace nb::ui
