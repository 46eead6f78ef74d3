// Text boxes (one line, memo, rich text): text, caret and selection both
// ways, and changes Qt makes itself taken into the layer.
#include "ui/qt/QtFrontEnd.h"

#include <algorithm>
#include <type_traits>

#include <QTextBlock>
#include <QTextCursor>

#include "ui/qt/QtMirror.h"

namespace nb::ui::qt {

void placeLineText(QLineEdit* le, const Edit& e) {
    // A one-digit cell gives its digit the margins inside its frame, and a
    // mark without a frame its text the whole box: a large digit or a
    // two-character mark shows whole rather than scrolled against the edge.
    const int side = e.maxLength == 1 || !e.frame ? -2 : 0;
    int top = 0;
    Qt::Alignment rows = Qt::AlignVCenter;
    if (!e.frame) {
        // A mark without a frame stands in a box as tall as its letters:
        // the letters, from the capitals' top to the descenders' foot, are
        // centred in the box rather than the font's line, whose leading above
        // the capitals would push the descenders ("p1") out at the foot. A
        // line aligned at the top starts a pixel below the top of its room.
        const QFontMetrics fm(le->font());
        const int baseline = (le->height() - fm.capHeight() - fm.descent() + 1) / 2 + fm.capHeight();
        top = baseline - fm.ascent() - 1;
        rows = Qt::AlignTop;
    }
    if (le->textMargins() != QMargins(side, top, side, 0)) le->setTextMargins(side, top, side, 0);
    const Qt::Alignment align = (le->alignment() & Qt::AlignHorizontal_Mask) | rows;
    if (le->alignment() != align) le->setAlignment(align);
}

namespace {

// A memo's position in its widget: its line is the widget's block of that
// number, its column the line's characters before it in the widget's units.
int qtPosInMemo(const Memo& m, const QTextDocument& doc, int pos) {
    const int line = m.lineOf(pos);
    const QTextBlock b = doc.findBlockByNumber(line);
    if (!b.isValid()) return doc.characterCount() - 1;
    const int start = m.lineStart(line);
    const QString before = linesToQ(m.store().range(start, pos - start));
    return b.position() + std::min(int(before.size()), b.length() - 1);
}

// The other way: the line's start, and the characters of the block before
// the widget's position.
int memoPosOfQt(const Memo& m, const QTextDocument& doc, int qtPos) {
    const QTextBlock b = doc.findBlock(qtPos);
    if (!b.isValid()) return m.length();
    const QString before = b.text().left(qtPos - b.position());
    return m.lineStart(b.blockNumber()) + layerPosFromQt(before, int(before.size()), true);
}

// Lines [first, oldEnd) of the widget replaced by the memo's lines
// [first, newEnd): what a key changed, never the whole text. Of those lines
// only the characters between what they begin and end with alike are
// written, in one edit of the document: a letter is one character put in, a
// Return one block cut in two, and the lines around keep their layout (the
// cursor's moves inside the edit lay out no line either). The widget's own
// undo keeps nothing of it, as after a text written whole.
template <class Area>
void showChangedLines(Area* area, const Memo& m, const Memo::LineChange& ch) {
    QTextDocument* doc = area->document();
    QString lines;
    for (int i = ch.first; i < ch.newEnd; ++i) {
        if (i > ch.first) lines += QLatin1Char('\n');
        lines += linesToQ(m.store().line(i));
    }
    const QTextBlock first = doc->findBlockByNumber(ch.first);
    QString shown;
    for (QTextBlock b = first; b.isValid() && b.blockNumber() < ch.oldEnd; b = b.next()) {
        if (b != first) shown += QLatin1Char('\n');
        shown += b.text();
    }
    // Alike at both ends (a surrogate pair cut there is whole again once the
    // middle is written).
    qsizetype head = 0;
    const qsizetype most = std::min(lines.size(), shown.size());
    while (head < most && lines[head] == shown[head]) ++head;
    qsizetype tail = 0;
    while (tail < most - head && lines[lines.size() - 1 - tail] == shown[shown.size() - 1 - tail]) ++tail;
    QTextCursor cur(doc);
    cur.beginEditBlock();
    cur.setPosition(first.position() + int(head));
    cur.setPosition(first.position() + int(shown.size() - tail), QTextCursor::KeepAnchor);
    cur.insertText(lines.mid(head, lines.size() - head - tail));
    cur.endEditBlock();
    doc->clearUndoRedoStacks();
}

}  // namespace

void QtFrontEnd::applyBoxText(Control& c) {
    QWidget* w = widget(c);
    if (c.kind() == Kind::Edit) {
        auto* le = static_cast<QLineEdit*>(w);
        const QString t = toQ(c.text());
        if (le->text() != t) le->setText(t);
        return;
    }
    auto& m = static_cast<Memo&>(c);
    Entry* e = entry(c);
    const Memo::LineChange ch = m.takeLineChange();
    withTextArea(w, [&](auto* area) {
        if (e->linesShown && !ch.any) return;
        if (e->linesShown && !ch.whole) {
            showChangedLines(area, m, ch);
            return;
        }
        const QString lines = linesToQ(c.text());
        if (shownText(area) != lines) area->setPlainText(lines);
        e->linesShown = true;
    });
}

bool QtFrontEnd::showsMemoText(Memo& m, QWidget* w) {
    Entry* e = entry(m);
    if (!e) return false;
    if (!e->linesShown) {
        QString t;
        withTextArea(w, [&t](auto* area) { t = shownText(area); });
        // Changes the memo told before are in the text compared.
        e->linesShown = linesFromQ(t) == m.text();
        if (e->linesShown) (void)m.takeLineChange();
    }
    return e->linesShown;
}

void QtFrontEnd::applyBoxExtras(Control& c) {
    QWidget* w = widget(c);
    if (c.kind() == Kind::Edit) {
        auto& e = static_cast<Edit&>(c);
        auto* le = static_cast<QLineEdit*>(w);
        le->setEchoMode(e.passwordChar ? QLineEdit::Password : QLineEdit::Normal);
        le->setMaxLength(e.maxLength > 0 ? e.maxLength : 32767);
        le->setFrame(e.frame);
        placeLineText(le, e);
        return;
    }
    const bool wrap = static_cast<Memo&>(c).wordWrap;
    withTextArea(w, [wrap](auto* area) {
        using Area = std::remove_pointer_t<decltype(area)>;
        area->setLineWrapMode(wrap ? Area::WidgetWidth : Area::NoWrap);
    });
}

void QtFrontEnd::applySelection(Control& c) {
    auto* e = dynamic_cast<Edit*>(&c);
    QWidget* w = widget(c);
    if (!e || !w) return;
    const bool multi = isMultiLine(c.kind());
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
        const QString t = le->text();
        const int start = qtPosFromLayer(t, e->selStart(), false);
        const int end = qtPosFromLayer(t, e->selStart() + e->selLength(), false);
        const int curStart = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
        const int curEnd = le->hasSelectedText() ? le->selectionEnd() : le->cursorPosition();
        if (curStart == start && curEnd == end) return;
        if (end > start) le->setSelection(start, end - start);
        else le->setCursorPosition(start);
        return;
    }
    if (!multi) return;
    auto& m = static_cast<Memo&>(c);
    if (!showsMemoText(m, w)) return;
    QTextCursor cur;
    QTextDocument* doc = nullptr;
    if (!withTextArea(w, [&](auto* area) { cur = area->textCursor(), doc = area->document(); })) return;
    const int start = qtPosInMemo(m, *doc, e->selStart());
    const int end = qtPosInMemo(m, *doc, e->selStart() + e->selLength());
    if (cur.selectionStart() == start && cur.selectionEnd() == end) return;
    cur.setPosition(start);
    if (end > start) cur.setPosition(end, QTextCursor::KeepAnchor);
    withTextArea(w, [&cur](auto* area) { area->setTextCursor(cur); });
}

void QtFrontEnd::pushTextBack(Control& c) {
    if (syncing_) return;
    auto* e = dynamic_cast<Edit*>(&c);
    QWidget* w = widget(c);
    if (!e || !w) return;
    // Qt changed the text itself: what it shows is read whole.
    if (Entry* en = entry(c)) en->linesShown = false;
    QString wt;
    int caret = 0;
    const bool multi = isMultiLine(c.kind());
    if (auto* le = qobject_cast<QLineEdit*>(w)) wt = le->text(), caret = le->cursorPosition();
    else withTextArea(w, [&](auto* area) { wt = shownText(area), caret = area->textCursor().position(); });
    const std::string t = multi ? linesFromQ(wt) : fromQ(wt);
    if (t == e->text()) return;
    // A change Qt made itself (paste from the context menu, drag and drop,
    // middle-click) is a paste: where the box's handlers would discard the
    // paste key (a tutor's row that takes no key), it takes none of these
    // either; elsewhere the layer takes the new text and runs the change
    // handler.
    if (app_.inputBlocked() || e->readOnly() || !e->enabled() || !app_.takesPaste(c)) {
        refresh(c);  // the box refuses the change
        return;
    }
    app_.dispatch([&] {
        e->setText(t);
        e->modified = true;
        e->setSelection(layerPosFromQt(wt, caret, multi), 0);
    });
    if (entry(c) && e->text() != t) {
        Control* ptr = &c;
        QMetaObject::invokeMethod(
            this, [this, ptr] { if (entry(*ptr)) refresh(*ptr); }, Qt::QueuedConnection);
    }
    QMetaObject::invokeMethod(this, &QtFrontEnd::poll, Qt::QueuedConnection);
}

void QtFrontEnd::pushSelectionBack(Control& c) {
    if (syncing_) return;
    auto* e = dynamic_cast<Edit*>(&c);
    QWidget* w = widget(c);
    if (!e || !w) return;
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
        const QString t = le->text();
        const int start = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
        const int end = le->hasSelectedText() ? le->selectionEnd() : start;
        if (fromQ(t) != e->text()) return;  // the text change that follows carries the caret
        Flag guard(syncing_);
        const int ls = layerPosFromQt(t, start, false);
        e->setSelection(ls, layerPosFromQt(t, end, false) - ls);
        return;
    }
    // A memo: read by the lines of the selection's ends, where the widget
    // shows the memo's text.
    auto& m = static_cast<Memo&>(c);
    if (!showsMemoText(m, w)) return;  // the text change that follows carries the caret
    QTextCursor cur;
    QTextDocument* doc = nullptr;
    withTextArea(w, [&](auto* area) { cur = area->textCursor(), doc = area->document(); });
    Flag guard(syncing_);
    const int ls = memoPosOfQt(m, *doc, cur.selectionStart());
    e->setSelection(ls, memoPosOfQt(m, *doc, cur.selectionEnd()) - ls);
}

}  // namespace nb::ui::qt
