#pragma once
// One key of the pupil's as the window system gives it to Qt: pressed and
// released on the widget that has the keyboard focus.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <map>

#include "Pupil.h"

namespace soak {

// Where the window system sends a key: the widget with the keyboard focus,
// or, where none of the active window has it yet (the program has moved its
// own focus and Qt's follows a turn of the loop later), the active window.
inline QWidget* keyboardTarget() {
    if (QWidget* w = QApplication::focusWidget()) return w;
    return QApplication::activeWindow();
}

// A key press and release by Qt's key code.
inline void sendQtKey(QWidget* target, int code, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    if (!target) return;
    QKeyEvent down(QEvent::KeyPress, code, mods, text);
    QKeyEvent up(QEvent::KeyRelease, code, mods, text);
    QApplication::sendEvent(target, &down);
    QApplication::sendEvent(target, &up);
}

// A character of the pupil's keys ('\b' Backspace, '\r' Return, an exponent key its digit
// with Shift) as a key press and release on `target`; false for a character
// no key of the pupil's makes.
inline bool sendKey(QWidget* target, char key) {
    if (!target) return false;
    const unsigned char ch = static_cast<unsigned char>(key);
    int code = 0;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    QString text = QString(QChar(ch));
    if (isExponentKey(key)) {
        // the exponent digit: its digit-row key with Shift
        const int d = ch - 0x80;
        code = Qt::Key_0 + d;
        mods = Qt::ShiftModifier;
        text = QString(QChar('0' + d));
    } else if (ch >= '0' && ch <= '9') {
        code = Qt::Key_0 + (ch - '0');
    } else if (ch >= 'a' && ch <= 'z') {
        code = Qt::Key_A + (ch - 'a');
    } else {
        static const std::map<char, int> kCodes = {
            {'\b', Qt::Key_Backspace},  {' ', Qt::Key_Space},          {'+', Qt::Key_Plus},
            {'-', Qt::Key_Minus},       {'*', Qt::Key_Asterisk},       {':', Qt::Key_Colon},
            {'/', Qt::Key_Slash},       {'(', Qt::Key_ParenLeft},      {')', Qt::Key_ParenRight},
            {'[', Qt::Key_BracketLeft}, {']', Qt::Key_BracketRight},   {'{', Qt::Key_BraceLeft},
            {'}', Qt::Key_BraceRight},  {'=', Qt::Key_Equal},          {'\r', Qt::Key_Return}};
        auto it = kCodes.find(key);
        if (it == kCodes.end()) return false;
        code = it->second;
    }
    sendQtKey(target, code, mods, text);
    return true;
}

}  // namespace soak
