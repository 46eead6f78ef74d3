#pragma once
// Acting on another window's controls by name. A window or control that does
// not exist (a tutor not built yet) is skipped, so the shell never depends on
// a tutor's class.
#include <algorithm>
#include <string>

#include "ui/Application.h"
#include "ui/Form.h"

namespace nb::app::ctl {

inline ui::Control* find(ui::Form* f, const std::string& name) { return f ? f->find(name) : nullptr; }

template <class T>
T* as(ui::Form* f, const std::string& name) {
    return dynamic_cast<T*>(find(f, name));
}

inline void setText(ui::Form* f, const std::string& name, const std::string& t) {
    if (auto* c = find(f, name)) c->setText(t);
}
inline std::string text(ui::Form* f, const std::string& name) {
    auto* c = find(f, name);
    return c ? c->text() : std::string();
}
inline void setEnabled(ui::Form* f, const std::string& name, bool on) {
    if (auto* c = find(f, name)) c->setEnabled(on);
}
inline void setVisible(ui::Form* f, const std::string& name, bool on) {
    if (auto* c = find(f, name)) c->setVisible(on);
}
inline bool visible(ui::Form* f, const std::string& name) {
    auto* c = find(f, name);
    return c && c->visible();
}
inline void setFontColor(ui::Form* f, const std::string& name, ui::Color col) {
    if (auto* c = find(f, name)) c->setFontColor(col);
}
// Pressing from code: the click handler runs as a click would, also while
// the button is disabled.
inline void press(ui::Form* f, const std::string& name) {
    if (auto* c = find(f, name)) c->click();
}
inline void setChecked(ui::Form* f, const std::string& name, bool on) {
    if (auto* c = as<ui::CheckBox>(f, name)) c->setChecked(on);
}

// Window placement: the top of the work area of the window's screen, or its
// bottom edge; a window taller than the area starts at its top.
inline void alignTop(ui::Form* f) {
    if (!f) return;
    const ui::Rect a = f->application().workArea(*f);
    f->setBounds(f->left(), a.top, f->width(), f->height());
    f->keepOnScreen();
}
inline void alignBottom(ui::Form* f) {
    if (!f) return;
    const ui::Rect a = f->application().workArea(*f);
    f->setBounds(f->left(), a.top + std::max(0, a.height - f->height()), f->width(), f->height());
    f->keepOnScreen();
}

}  // namespace nb::app::ctl
