// Real input fed back through the layer: key strokes, clicks, focus,
// activation and closing, and nothing to the program's windows while input
// is blocked or held input waits.
#include "ui/qt/QtFrontEnd.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

#include "ui/qt/QtMirror.h"

namespace nb::ui::qt {

namespace {

bool isUserInput(QEvent::Type t) {
    switch (t) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::InputMethod:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Close:
            return true;
        default:
            return false;
    }
}

// Keys that the layer's boxes do not handle themselves and Qt's do natively:
// paging through a memo and extending the selection. The widget's new caret
// and selection are read back afterwards.
bool nativeEditingKey(const QKeyEvent& e, bool multiLine) {
    const int k = e.key();
    const bool shift = e.modifiers() & Qt::ShiftModifier;
    switch (k) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return multiLine || shift;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
            return shift;
        default:
            return false;
    }
}

// The press as the layer sees it.
MouseDown mouseDownFromQt(const QMouseEvent& me) {
    MouseDown m;
    m.button = me.button() == Qt::RightButton    ? MouseButton::Right
               : me.button() == Qt::MiddleButton ? MouseButton::Middle
                                                 : MouseButton::Left;
    const Qt::MouseButtons held = me.buttons() | me.button();
    m.leftHeld = held & Qt::LeftButton;
    m.rightHeld = held & Qt::RightButton;
    m.middleHeld = held & Qt::MiddleButton;
    m.shift = me.modifiers() & Qt::ShiftModifier;
    m.ctrl = me.modifiers() & Qt::ControlModifier;
    const QPoint at = me.position().toPoint();
    m.x = at.x();
    m.y = at.y();
    return m;
}

// Where the mouse was, in its window's coordinates.
WindowPoint inWindow(QObject* o, const QMouseEvent& me) {
    auto* w = static_cast<QWidget*>(o);
    const QPoint p = w->mapTo(w->window(), me.position().toPoint());
    return {p.x(), p.y()};
}

}  // namespace

KeyStroke strokeFromQt(const QKeyEvent& e) {
    KeyStroke k;
    const int qk = e.key();
    const Qt::KeyboardModifiers m = e.modifiers();
    k.shift = m & Qt::ShiftModifier;
    k.ctrl = m & Qt::ControlModifier;
    k.alt = m & Qt::AltModifier;
    const bool keypad = m & Qt::KeypadModifier;

    // The digit row comes from the physical key where the platform gives it
    // (X keycodes 10..19 are the keys 1..9 and 0 on every layout), so that
    // the AZERTY key of "é" and "2" is the digit-row key 2; else from the key.
    const quint32 sc = e.nativeScanCode();
    const QString platform = QGuiApplication::platformName();
    const bool xkb = platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
    if (xkb && sc >= 10 && sc <= 19) k.digitRow = int(sc - 9) % 10;
    else if (!keypad && qk >= Qt::Key_0 && qk <= Qt::Key_9) k.digitRow = qk - Qt::Key_0;

    if (k.digitRow >= 0) {
        k.key = '0' + k.digitRow;
    } else if (qk >= Qt::Key_A && qk <= Qt::Key_Z) {
        k.key = qk;  // the desktop's letter codes are the upper-case letters too
    } else if (keypad && qk >= Qt::Key_0 && qk <= Qt::Key_9) {
        k.key = 0x60 + (qk - Qt::Key_0);
    } else if (qk >= Qt::Key_F1 && qk <= Qt::Key_F24) {
        k.key = vk::F1 + (qk - Qt::Key_F1);
    } else {
        switch (qk) {
            case Qt::Key_Backspace: k.key = vk::Back; break;
            case Qt::Key_Tab:
            case Qt::Key_Backtab: k.key = vk::Tab; break;
            case Qt::Key_Return:
            case Qt::Key_Enter: k.key = vk::Return; break;
            case Qt::Key_Shift: k.key = vk::Shift; k.shift = true; break;
            case Qt::Key_Control: k.key = vk::Control; break;
            case Qt::Key_Alt: k.key = 0x12; break;
            case Qt::Key_Escape: k.key = vk::Escape; break;
            case Qt::Key_Space: k.key = vk::Space; break;
            case Qt::Key_PageUp: k.key = 0x21; break;
            case Qt::Key_PageDown: k.key = 0x22; break;
            case Qt::Key_End: k.key = vk::End; break;
            case Qt::Key_Home: k.key = vk::Home; break;
            case Qt::Key_Left: k.key = vk::Left; break;
            case Qt::Key_Up: k.key = vk::Up; break;
            case Qt::Key_Right: k.key = vk::Right; break;
            case Qt::Key_Down: k.key = vk::Down; break;
            case Qt::Key_Insert: k.key = 0x2D; break;
            case Qt::Key_Delete: k.key = vk::Delete; break;
            case Qt::Key_Asterisk: if (keypad) k.key = 0x6A; break;
            case Qt::Key_Plus: if (keypad) k.key = 0x6B; break;
            case Qt::Key_Minus: if (keypad) k.key = 0x6D; break;
            case Qt::Key_Period:
            case Qt::Key_Comma: if (keypad) k.key = 0x6E; break;
            case Qt::Key_Slash: if (keypad) k.key = 0x6F; break;
            default: break;
        }
    }

    switch (qk) {
        case Qt::Key_Backspace: k.ch = U'\b'; break;
        case Qt::Key_Return:
        case Qt::Key_Enter: k.ch = U'\r'; break;
        case Qt::Key_Tab: k.ch = U'\t'; break;
        case Qt::Key_Backtab: k.ch = U'\t'; k.shift = true; break;
        case Qt::Key_Escape: k.ch = 0x1B; break;
        default:
            if (k.ctrl && qk >= Qt::Key_A && qk <= Qt::Key_Z) {
                k.ch = char32_t(qk - Qt::Key_A + 1);  // Ctrl+A .. Ctrl+Z as control characters
            } else {
                const QList<uint> cps = e.text().toUcs4();
                if (!cps.isEmpty() && cps.front() >= 0x20 && cps.front() != 0x7F) k.ch = char32_t(cps.front());
            }
    }
    return k;
}

bool QtFrontEnd::belongsToMirror(QObject* o) const {
    if (!o->isWidgetType()) return false;
    QWidget* win = static_cast<QWidget*>(o)->window();
    auto it = byWidget_.find(win);
    return it != byWidget_.end() && it.value()->kind() == Kind::Form;
}

Control& QtFrontEnd::keyTarget(Control& receiver) const {
    // Qt's focus and active window follow the layer's a turn of the event
    // loop later, and the window manager later still: a key typed in between
    // belongs to the box the layer has focused meanwhile (a click just
    // handled, the program moving on to the next cell, or a window a click
    // opened, which the window system has not put in front yet).
    if (receiver.kind() == Kind::Form && &receiver == app_.activeForm()) return receiver;
    return app_.keyTarget(receiver);
}

bool QtFrontEnd::handleKey(Control& c, QKeyEvent& ke, QObject* receiver) {
    // An editing key some box handles itself: whether this one does is
    // judged by the box it is for (the layer's focus, which Qt's follows a
    // turn later), once it is delivered.
    if (nativeEditingKey(ke, true)) {
        Control& target = keyTarget(c);
        const bool forBox = isEdit(target.kind()) && nativeEditingKey(ke, isMultiLine(target.kind()));
        if (forBox && &target == &c && !app_.holdingInput()) return false;  // Qt moves; read back by signals
        if (forBox || app_.holdingInput()) {
            KeyStroke k = strokeFromQt(ke);
            k.native = true;
            app_.typeKey(target, k);
            return true;
        }
    }
    if (c.kind() == Kind::Form) {
        // Only keys that reach the window itself: a key that a box let pass
        // up to its parents has been handled already.
        QWidget* fw = QApplication::focusWidget();
        if (fw && fw != receiver && byWidget_.value(fw) != &c) return false;
    }
    const KeyStroke k = strokeFromQt(ke);
    QPointer<QObject> alive(receiver);
    app_.typeKey(keyTarget(c), k);
    if (alive && entry(c)) {
        refresh(c);
    }
    QMetaObject::invokeMethod(this, &QtFrontEnd::poll, Qt::QueuedConnection);
    return true;
}

bool QtFrontEnd::nativeKey(Control& box, const KeyStroke& k) {
    QWidget* w = widget(box);
    if (!w || !isEdit(box.kind())) return false;
    int qk = 0;
    switch (k.key) {
        case vk::Home: qk = Qt::Key_Home; break;
        case vk::End: qk = Qt::Key_End; break;
        case vk::Left: qk = Qt::Key_Left; break;
        case vk::Right: qk = Qt::Key_Right; break;
        case vk::Up: qk = Qt::Key_Up; break;
        case vk::Down: qk = Qt::Key_Down; break;
        case 0x21: qk = Qt::Key_PageUp; break;
        case 0x22: qk = Qt::Key_PageDown; break;
        default: return false;
    }
    Qt::KeyboardModifiers m;
    if (k.shift) m |= Qt::ShiftModifier;
    if (k.ctrl) m |= Qt::ControlModifier;
    QKeyEvent press(QEvent::KeyPress, qk, m);
    QKeyEvent release(QEvent::KeyRelease, qk, m);
    if (!nativeEditingKey(press, isMultiLine(box.kind()))) return false;
    replaying_ = true;  // Qt's own handling, as had the key come now
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
    replaying_ = false;
    return true;
}

Control* QtFrontEnd::controlAt(Form& f, WindowPoint p, int& x, int& y) {
    QWidget* win = window(f);
    if (!win || !win->isVisible()) return nullptr;
    const QPoint at(p.x, p.y);
    QWidget* w = win->childAt(at);
    while (w && w != win && !byWidget_.contains(w)) w = w->parentWidget();
    if (!w) w = win;
    auto it = byWidget_.find(w);
    if (it == byWidget_.end()) return nullptr;
    const QPoint local = w->mapFrom(win, at);
    x = local.x();
    y = local.y();
    return it.value();
}

void QtFrontEnd::nativePress(Control& box, const MouseDown& m) {
    QWidget* w = widget(box);
    if (!w) return;
    const QPointF at(m.x, m.y);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    replaying_ = true;
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
    replaying_ = false;
}

QWidget* QtFrontEnd::mirrorWindowOf(QObject* o) const {
    if (o->isWidgetType()) return belongsToMirror(o) ? static_cast<QWidget*>(o)->window() : nullptr;
    if (!o->isWindowType()) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == o && belongsToMirror(w)) return w;
    return nullptr;
}

QWidget* QtFrontEnd::mirrorWidgetAt(QPoint global) const {
    // The active window's first: it stands in front (and a platform without
    // a window manager stacks nothing).
    QWidget* under = nullptr;
    if (Form* f = app_.activeForm())
        if (QWidget* win = window(*f); win && win->isVisible() && win->geometry().contains(global)) {
            under = win->childAt(win->mapFromGlobal(global));
            if (!under) under = win;
        }
    if (!under) under = QApplication::widgetAt(global);
    return under && belongsToMirror(under) ? under : nullptr;
}

Control* QtFrontEnd::controlAtScreen(int sx, int sy, int& x, int& y) {
    QWidget* w = mirrorWidgetAt(QPoint(sx, sy));
    while (w && !byWidget_.contains(w)) w = w->parentWidget();
    if (!w) return nullptr;
    const QPoint local = w->mapFromGlobal(QPoint(sx, sy));
    x = local.x();
    y = local.y();
    return byWidget_.value(w);
}

bool QtFrontEnd::madeWhereHeld(QObject* o, QEvent* e) {
    const QEvent::Type type = e->type();
    const auto& held = app_.cursorHeld();
    if (!held || (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
                  type != QEvent::MouseButtonDblClick))
        return false;
    // Taken at the window, before Qt hands the press to a widget: Qt gives
    // the widget under the pointer the focus before any filter of the
    // widget's own sees the press, so that a click let through that far
    // (at rest, when nothing holds the focus move back) would put the caret
    // where the pupil's hand was. A pointer moved there any way (a mouse, a
    // touch or a pen, another program's warp) and clicked at once, before
    // the hold puts it back, is caught here as any other.
    QWidget* win = mirrorWindowOf(o);
    if (!win) return false;
    const auto& me = static_cast<const QMouseEvent&>(*e);
    // While the program holds input, the click waits with the point it was
    // made at, and lands where the pointer is held only if it still is once
    // delivered, as one made then would (Application::deliverHeld). One made
    // off the window that grabs the pointer, which the window system reports
    // to that window, waits as made on the program's window under it, as
    // without the grab; on none of them, it is no click of the program's.
    if (app_.holdingInput()) {
        if (!o->isWindowType()) return false;
        const QPoint global = me.globalPosition().toPoint();
        QWidget* under = QApplication::widgetAt(global);
        if (under ? under->window() == win : win->rect().contains(win->mapFromGlobal(global))) return false;
        if (under && belongsToMirror(under)) {
            QMouseEvent there(type, under->mapFromGlobal(me.globalPosition()), me.globalPosition(), me.button(),
                              me.buttons(), me.modifiers());
            QApplication::sendEvent(under, &there);
        }
        return true;
    }
    const QPointF at(held->first, held->second);
    if (me.globalPosition() == at) return false;
    // Where the pointer is held, on what the program shows there; on nothing
    // of the program's, nowhere.
    if (QWidget* under = mirrorWidgetAt(at.toPoint())) {
        QMouseEvent there(type, under->mapFromGlobal(at), at, me.button(), me.buttons(), me.modifiers());
        QApplication::sendEvent(under, &there);
    }
    return true;
}

bool QtFrontEnd::eventFilter(QObject* o, QEvent* e) {
    const QEvent::Type type = e->type();
    if (replaying_) return false;
    if (type == QEvent::Expose && !mapping_.isEmpty() && o->isWindowType() && static_cast<QWindow*>(o)->isExposed())
        exposed(o);
    // The pointer the program holds takes the user's clicks where it stands.
    if (madeWhereHeld(o, e)) return true;
    if (!isUserInput(type) && type != QEvent::FocusIn && type != QEvent::WindowActivate && type != QEvent::Enter)
        return false;
    // Input blocked around speech: Qt's own handling of it does not run in
    // the program's windows; the keys, clicks and presses go to the layer,
    // which holds them until input is free. So too while held input waits to
    // be delivered once the speech has ended: Qt's own handling (a press
    // placing the caret, Shift+Home selecting) would run ahead of it.
    const bool blocked = app_.holdingInput() && isUserInput(type) && belongsToMirror(o);
    if (blocked && type == QEvent::Close) e->ignore();
    if (blocked && holdMenuBarClick(o, e)) return true;
    auto it = byWidget_.find(o);
    if (it == byWidget_.end()) return blocked;
    const bool fed = feedInput(*it.value(), o, e, blocked);
    return fed || blocked;
}

bool QtFrontEnd::feedInput(Control& c, QObject* o, QEvent* e, bool blocked) {
    const QEvent::Type type = e->type();
    QWidget* w = widget(c);
    switch (type) {
        case QEvent::KeyPress: {
            if (!isEdit(c.kind()) && !isButton(c.kind()) && c.kind() != Kind::Form) return false;
            return handleKey(c, static_cast<QKeyEvent&>(*e), o);
        }
        case QEvent::ShortcutOverride: {
            // A shortcut of the window's menu comes to the layer as a key,
            // greyed or not: the layer's one rule gives it to the menu item in
            // its turn among the keys (held ones too). Neither Qt's own
            // shortcut of the item nor the box's editing key (Ctrl+Z undoing
            // inside the widget) runs beside it.
            if (!menuShortcut(c, static_cast<QKeyEvent&>(*e))) return false;
            e->accept();
            return true;
        }
        case QEvent::KeyRelease: {
            // The layer ran key up with key down; Qt's own release handling
            // (a button clicking on Space) must not run again.
            if (isEdit(c.kind())) return !nativeEditingKey(static_cast<QKeyEvent&>(*e), isMultiLine(c.kind()));
            return isButton(c.kind());
        }
        case QEvent::InputMethod: {
            auto& im = static_cast<QInputMethodEvent&>(*e);
            if (!isEdit(c.kind()) || im.commitString().isEmpty()) return false;
            for (uint cp : im.commitString().toUcs4()) {
                KeyStroke k;
                k.ch = char32_t(cp);
                app_.typeKey(keyTarget(c), k);
            }
            if (entry(c)) refresh(c);
            return true;
        }
        case QEvent::FocusIn: {
            if (syncing_ || !c.canFocus()) return false;
            // A window coming to the front gives the focus back to the box
            // that had it there, as the layer knows it: Qt's own memory of it
            // may lag behind clicks that waited while the program spoke.
            if (static_cast<QFocusEvent&>(*e).reason() == Qt::ActiveWindowFocusReason) return false;
            if (app_.focused() != &c) {
                app_.userFocus(c);
                QMetaObject::invokeMethod(this, &QtFrontEnd::applyFocus, Qt::QueuedConnection);
            }
            return false;
        }
        case QEvent::Enter: {
            app_.showHint(c);  // the mouse came to rest on the control
            return false;
        }
        case QEvent::WindowActivate: {
            if (c.kind() != Kind::Form || o != w) return false;
            // The answer to the layer's own bringing of a window to the front
            // is no choice of the user's: where the layer has put another
            // window in front since (a click that waited while the program
            // spoke, made in the window behind the one a click before it
            // opened), that window stays the active one and comes back.
            Form* active = app_.activeForm();
            if (answersRequest(w) && active && active != &c && active->visible()) {
                QMetaObject::invokeMethod(this, &QtFrontEnd::applyFocus, Qt::QueuedConnection);
                return false;
            }
            // While the active window holds the pointer no other becomes
            // active: where the window system let one come (its grab not
            // granted yet), the holder comes back in front.
            if (app_.heldByAnother(c) && active == app_.pointerHolder()) {
                QMetaObject::invokeMethod(this, &QtFrontEnd::applyFocus, Qt::QueuedConnection);
                return false;
            }
            if (c.visible() && active != &c) {
                Form* f = static_cast<Form*>(&c);
                app_.dispatch([&] { app_.activate(f); });
            }
            return false;
        }
        case QEvent::Close: {
            if (c.kind() != Kind::Form || o != w) return false;
            // The layer hides the window itself, now or, while the program
            // works, once the close's turn comes.
            e->ignore();
            app_.userClose(static_cast<Form&>(c));
            return true;
        }
        case QEvent::MouseButtonDblClick: {
            auto& me = static_cast<QMouseEvent&>(*e);
            if (me.button() != Qt::LeftButton || isButton(c.kind())) return false;
            suppressRelease_ = o;
            app_.userDblClick(c, inWindow(o, me));
            return !isEdit(c.kind());
        }
        case QEvent::MouseButtonPress: {
            auto& me = static_cast<QMouseEvent&>(*e);
            app_.userMouseDown(c, mouseDownFromQt(me), inWindow(o, me));
            QMetaObject::invokeMethod(this, &QtFrontEnd::poll, Qt::QueuedConnection);
            // The layer focused the box on the press; where the program sent
            // the focus elsewhere, Qt's own press must not take it back, as a
            // press that waited could not.
            if (isEdit(c.kind()) && me.button() == Qt::LeftButton && app_.focused() != &c) return true;
            return !isEdit(c.kind()) && !isButton(c.kind()) && c.kind() != Kind::StatusBar &&
                   me.button() == Qt::LeftButton;
        }
        case QEvent::MouseButtonRelease: {
            auto& me = static_cast<QMouseEvent&>(*e);
            // A button clicks by Qt's own press and release, unless input is
            // blocked: then its press did not reach it.
            if ((isButton(c.kind()) && !blocked) || me.button() != Qt::LeftButton) return false;
            if (suppressRelease_ == o) {
                suppressRelease_ = nullptr;
                return !isEdit(c.kind());
            }
            auto* ow = static_cast<QWidget*>(o);
            // While the pointer is held the release is made where it is
            // held, wherever the hand was (the window grabbing the pointer
            // is told of one made off it): a click.
            if (app_.cursorHeld() || ow->rect().contains(me.position().toPoint())) {
                app_.userClick(c, inWindow(o, me));
                QMetaObject::invokeMethod(this, &QtFrontEnd::poll, Qt::QueuedConnection);
            }
            return !isEdit(c.kind());
        }
        default:
            return false;
    }
}

}  // namespace nb::ui::qt
