#pragma once
// What the front end's files share: the kinds of controls, the guard that
// keeps the layer's own changes from being fed back, and the calls common to
// the one-line and multi-line text boxes.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>

#include "ui/Form.h"
#include "ui/qt/QtFonts.h"

namespace nb::ui::qt {

class Flag {
public:
    explicit Flag(bool& f) : f_(f), old_(f) { f_ = true; }
    ~Flag() { f_ = old_; }

private:
    bool& f_;
    bool old_;
};

// The text a box shows, with its line breaks as "\n" and the line
// separators that stand for vertical tabs kept (plain text turns them into
// line breaks too).
template <class Area>
inline QString shownText(Area* area) {
    QString t = area->document()->toRawText();
    t.replace(QChar(0x2029), QLatin1Char('\n'));
    return t;
}

// The size of a label that sizes itself to its caption: none across while it
// has no caption (Qt would keep one character's width, lying over its neighbours).
inline QSize autoSized(const QLabel* l) {
    const QSize hint = l->sizeHint();
    return {l->text().isEmpty() ? 0 : hint.width(), hint.height()};
}

// Where a one-line box draws its text: the margins and the alignment of its
// line, for its frame, its length, its font and its height.
void placeLineText(QLineEdit* le, const Edit& e);

inline bool isMultiLine(Kind k) { return k == Kind::Memo || k == Kind::RichEdit; }
inline bool isEdit(Kind k) { return k == Kind::Edit || isMultiLine(k); }
// Controls the desktop paints on their parent's own surface rather than in a
// window of their own: they always lie beneath their windowed siblings.
inline bool isGraphic(Kind k) { return k == Kind::Label || k == Kind::Image || k == Kind::Bevel; }
inline bool isButton(Kind k) {
    return k == Kind::Button || k == Kind::BitButton || k == Kind::CheckBox || k == Kind::RadioButton;
}

// Runs f on the multi-line text widget w is (plain or rich text); false when
// it is neither. The two have the same calls under no common base class.
template <class F>
inline bool withTextArea(QWidget* w, F&& f) {
    if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) f(pe);
    else if (auto* te = qobject_cast<QTextEdit*>(w)) f(te);
    else return false;
    return true;
}

// The same for any text box, the one-line one included.
template <class F>
inline bool withTextBox(QWidget* w, F&& f) {
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
        f(le);
        return true;
    }
    return withTextArea(w, f);
}

}  // namespace nb::ui::qt
