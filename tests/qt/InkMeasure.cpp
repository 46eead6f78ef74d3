#include "qt/InkMeasure.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QAbstractScrollArea>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace layout {

QString shownText(const nb::ui::Control&, QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->echoMode() == QLineEdit::Normal ? e->text() : QString();
    return {};
}

QTextDocument* areaDocument(QWidget* w) {
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->document();
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->document();
    return nullptr;
}

std::pair<QColor, QColor> inkAndPaper(QWidget* w) {
    QPalette::ColorRole ink = QPalette::WindowText, paper = QPalette::Window;
    if (qobject_cast<QLineEdit*>(w) || areaDocument(w)) ink = QPalette::Text, paper = QPalette::Base;
    else if (qobject_cast<QPushButton*>(w)) ink = QPalette::ButtonText, paper = QPalette::Button;
    const QColor text = w->palette().color(ink);
    if (paper != QPalette::Window) return {text, w->palette().color(paper)};
    for (QWidget* p = w; p; p = p->parentWidget())
        if (p->autoFillBackground() || p->isWindow()) return {text, p->palette().color(p->backgroundRole())};
    return {text, w->palette().color(QPalette::Window)};
}

std::vector<ShownLine> areaLines(QWidget* w) {
    std::vector<ShownLine> lines;
    QTextDocument* doc = areaDocument(w);
    if (!doc) return lines;
    auto* area = static_cast<QAbstractScrollArea*>(w);
    const QRect page = area->viewport()->rect();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            QTextCursor at(b);
            at.setPosition(b.position() + line.textStart());
            const QRect caret = qobject_cast<QPlainTextEdit*>(w) ? static_cast<QPlainTextEdit*>(w)->cursorRect(at)
                                                                 : static_cast<QTextEdit*>(w)->cursorRect(at);
            const QRect place(page.left(), caret.top(), page.width(), int(std::ceil(line.height())));
            if (page.contains(place)) lines.push_back({b.text().mid(line.textStart(), line.textLength()), place});
        }
    }
    return lines;
}

double luminance(const QColor& c) {
    auto lin = [](int v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.red()) + 0.7152 * lin(c.green()) + 0.0722 * lin(c.blue());
}

double contrast(const QColor& a, const QColor& b) {
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

double neededContrast(const QFont& font) {
    const QFontInfo real(font);
    const double px = real.pixelSize();
    const bool bold = real.weight() >= QFont::Bold;
    return px >= 24 || (bold && px >= 14 * 96 / 72.0) ? 3.0 : 4.5;
}

std::string hex(const QColor& c) { return c.name().toStdString(); }

InkBox measureInk(const QImage& shot, const QRect& box) {
    InkBox b;
    const QRect r = box.intersected(shot.rect());
    if (r.isEmpty()) return b;
    QHash<QRgb, int> count;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) ++count[shot.pixel(x, y)];
    QRgb paper = 0;
    int most = -1;
    for (auto it = count.begin(); it != count.end(); ++it)
        if (it.value() > most) most = it.value(), paper = it.key();
    b.paper = QColor(paper);
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (const double k = contrast(QColor(shot.pixel(x, y)), b.paper); k > b.contrast)
                b.contrast = k, b.ink = QColor(shot.pixel(x, y));
    if (b.contrast < 1.2) return b;
    // The glyphs' extent: pixels a good part of the way from the paper to the ink.
    const double edge = 1 + (b.contrast - 1) * 0.4;
    int x0 = r.right(), x1 = r.left() - 1, y0 = r.bottom(), y1 = r.top() - 1;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (contrast(QColor(shot.pixel(x, y)), b.paper) >= edge)
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    b.width = std::max(0, x1 - x0 + 1);
    b.height = std::max(0, y1 - y0 + 1);
    b.box = QRect(x0, y0, b.width, b.height);
    // The body of a line of text: without the accents standing apart above
    // it and the sparse rows of descenders below, which would pass small
    // capitals for tall ones; of several lines, the tallest.
    std::vector<int> rows(static_cast<std::size_t>(b.height), 0);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (contrast(QColor(shot.pixel(x, y)), b.paper) >= edge) ++rows[static_cast<std::size_t>(y - y0)];
    auto row = [&](int y) { return rows[static_cast<std::size_t>(y)]; };
    for (int top = 0; top < b.height;) {
        int end = top;  // the run of rows with ink from `top`
        while (end < b.height && row(end) > 0) ++end;
        int dense = 0;
        for (int y = top; y < end; ++y) dense = std::max(dense, row(y));
        int bottom = end - 1;
        while (bottom > top && row(bottom) * 10 < dense) --bottom;
        b.body = std::max(b.body, bottom - top + 1);
        top = end;
        while (top < b.height && row(top) == 0) ++top;
    }
    return b;
}

}  // namespace layout
