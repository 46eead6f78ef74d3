#pragma once
// Acting on another window's controls by name. A window or control that does
// not exist (a tutor not built yet) is skipped, so the shell never depends on
// a tutor's class.
#include <string>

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

// Window placement: the top of the screen, or its bottom edge, on the
// smallest screen the windows are laid out for (1280×1024): a window put at
// the bottom of a taller one would reach below a 1024-line screen.
inline constexpr int kScreenHeight = 1024;
inline void alignTop(ui::Form* f) {
    if (f) f->setBounds(f->left(), 0, f->width(), f->height());
}
inline void alignBottom(ui::Form* f) {
    if (f) f->setBounds(f->left(), f->height() < kScreenHeight ? kScreenHeight - f->height() : 0, f->width(), f->height());
}

}  // namespace nb::app::ctl
