#include "ui/qt/QtCaptionStyle.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleFactory>

namespace nb::ui::qt {

namespace {

// The text as drawn: a single "&" marks the next letter as the shortcut and
// draws nothing of its own, "&&" draws one.
QString drawnText(const QString& text, int flags) {
    if (!(flags & (Qt::TextShowMnemonic | Qt::TextHideMnemonic))) return text;
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size()) ++i;
        shown += text.at(i);
    }
    return shown;
}

}  // namespace

CaptionStyle::CaptionStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

void CaptionStyle::drawItemText(QPainter* painter, const QRect& room, int flags, const QPalette& palette,
                                bool enabled, const QString& text, QPalette::ColorRole textRole) const {
    const QFontMetrics fm(painter->font());
    const bool oneLine = !text.contains(QLatin1Char('\n')) && !(flags & Qt::TextWordWrap);
    if (!oneLine || text.isEmpty() || fm.height() <= room.height()) {
        QProxyStyle::drawItemText(painter, room, flags, palette, enabled, text, textRole);
        return;
    }
    // The glyphs' own extent about the baseline, accents and descenders
    // included, centred in the room: the line laid from the top of a box
    // one line tall whose baseline falls there, nothing of it clipped.
    const QRect ink = fm.tightBoundingRect(drawnText(text, flags));
    const int baseline = room.top() + (room.height() - ink.height()) / 2 - ink.top();
    const QRect line(room.left(), baseline - fm.ascent(), room.width(), fm.height());
    const int placed = (flags & ~Qt::AlignVertical_Mask) | Qt::AlignTop | Qt::TextDontClip;
    QProxyStyle::drawItemText(painter, line, placed, palette, enabled, text, textRole);
}

void useCaptionStyle() {
    if (!qobject_cast<CaptionStyle*>(QApplication::style())) QApplication::setStyle(new CaptionStyle);
}

}  // namespace nb::ui::qt
