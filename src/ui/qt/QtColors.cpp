// Backgrounds, and text in a shade readable on what is under it.
#include "ui/qt/QtFrontEnd.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

#include "ui/qt/QtMirror.h"

namespace nb::ui::qt {

namespace {

QPalette withColor(QWidget* w, QPalette::ColorRole role, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(role, c);
    return p;
}

void setRole(QWidget* w, QPalette::ColorRole role, const QColor& c) {
    if (w->palette().color(role) == c && w->palette().isBrushSet(QPalette::Active, role)) return;
    w->setPalette(withColor(w, role, c));
}

// A caption's colour: set for the enabled states only, so that a disabled
// control greys its caption whatever colour it was given, as on the desktop.
void setTextRole(QWidget* w, QPalette::ColorRole role, const QColor& c) {
    QPalette p = w->palette();
    if (p.color(QPalette::Active, role) == c && p.color(QPalette::Inactive, role) == c &&
        p.isBrushSet(QPalette::Active, role) && p.isBrushSet(QPalette::Inactive, role))
        return;
    p.setColor(QPalette::Active, role, c);
    p.setColor(QPalette::Inactive, role, c);
    w->setPalette(p);
}

}  // namespace

QColor QtFrontEnd::textBackground(const Control& c) const {
    for (const Control* p = &c; p; p = p->parent()) {
        const Kind k = p->kind();
        if ((k == Kind::Label && static_cast<const Label*>(p)->transparent) || k == Kind::Image || k == Kind::Bevel)
            continue;  // drawn on its parent's surface
        if (k == Kind::Button || k == Kind::BitButton) {
            const QWidget* w = widget(*p);
            return w ? w->palette().color(QPalette::Button) : QApplication::palette().color(QPalette::Button);
        }
        return toQColor(p->color());
    }
    return QApplication::palette().color(QPalette::Window);
}

void QtFrontEnd::applyInk(Control& c) {
    QWidget* w = widget(c);
    if (!w) return;
    const QColor paper = textBackground(c);
    const QFont face = toScreenFont(c.font());
    const int px = face.pixelSize();
    const TextColours t = readableText(c.fontColor(), paper, px, face.bold());
    const QColor fc = c.kind() == Kind::Edit ? t.ink : readableInk(c.fontColor(), paper, px, face.bold());
    switch (c.kind()) {
        case Kind::Edit:
            // A mark a box's digit is drawn in may become the box's paper.
            setRole(w, QPalette::Base, t.paper);
            setTextRole(w, QPalette::Text, fc);
            break;
        case Kind::Memo:
        case Kind::RichEdit: setTextRole(w, QPalette::Text, fc); break;
        case Kind::Button:
        case Kind::BitButton: setTextRole(w, QPalette::ButtonText, fc); break;
        case Kind::Form: break;
        default: setTextRole(w, QPalette::WindowText, fc); break;
    }
}

void QtFrontEnd::applyColor(Control& c) {
    applyBackground(c);
    // The texts drawn on this background take their shade from it.
    applyInk(c);
    for (Control* child : c.children())
        if (child->kind() == Kind::Label && static_cast<Label*>(child)->transparent && entry(*child)) applyInk(*child);
}

void QtFrontEnd::applyBackground(Control& c) {
    QWidget* w = widget(c);
    const QColor bg = toQColor(c.color());
    switch (c.kind()) {
        case Kind::Form:
            setRole(entry(c)->inner, QPalette::Window, bg);
            break;
        case Kind::Edit:
        case Kind::Memo:
        case Kind::RichEdit:
            setRole(w, QPalette::Base, bg);
            break;
        case Kind::Label: {
            const bool opaque = !static_cast<Label&>(c).transparent;
            w->setAutoFillBackground(opaque);
            if (opaque) setRole(w, w->backgroundRole(), bg);
            break;
        }
        case Kind::Button:
        case Kind::BitButton:
        case Kind::Image:
        case Kind::Bevel:
            break;  // drawn by the system's own colours, as on the desktop
        default:
            // Filled from the widget's own background role: a check box's
            // is the button colour, not the window's.
            w->setAutoFillBackground(true);
            setRole(w, w->backgroundRole(), bg);
            break;
    }
}

}  // namespace nb::ui::qt
