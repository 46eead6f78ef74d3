/*
 * Reads texts and colours from Qt widgets and measures glyphs as pixels, by two separate routes.
 * One takes a finished picture and a box, picks the box's paper colour and judges each pixel by
 * its contrast with it. The other has a widget paint itself on a special device that redraws each
 * piece of text alone, so ink beyond the widget's edge still counts. Nothing is kept between
 * calls. Results lie in the picture's coordinates, the viewport's or the widget's, depending on
 * the route, so callers must translate before comparing them.
 */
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
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace layout {

// The widget's class alone decides; the control is not looked at. Multi-line boxes give a null
// string here, so their text has to come through areaDocument or areaLines.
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

// Colours come from palettes, not from pixels. Check boxes, radio buttons, labels and group boxes
// keep the window roles and so take the walk up the parents below.
std::pair<QColor, QColor> inkAndPaper(QWidget* w) {
    QPalette::ColorRole ink = QPalette::WindowText, paper = QPalette::Window;
    if (qobject_cast<QLineEdit*>(w) || areaDocument(w)) ink = QPalette::Text, paper = QPalette::Base;
    else if (qobject_cast<QPushButton*>(w)) ink = QPalette::ButtonText, paper = QPalette::Button;
    const QColor text = w->palette().color(ink);
    if (paper != QPalette::Window) return {text, w->palette().color(paper)};
    // The walk starts at the widget itself and ends at the first one that fills its background or
    // is a window.
    for (QWidget* p = w; p; p = p->parentWidget())
        if (p->autoFillBackground() || p->isWindow()) return {text, p->palette().color(p->backgroundRole())};
    return {text, w->palette().color(QPalette::Window)};
}

// Goes by laid-out lines, not paragraphs: a paragraph wrapped in three gives up to three entries.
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
            // textStart counts from the block, a cursor from the document: a line starting at 35
            // in a block at 120 is at 155.
            at.setPosition(b.position() + line.textStart());
            // The two classes share no base method for this. Both answer in viewport coordinates,
            // so scrolling is already taken in.
            const QRect caret = qobject_cast<QPlainTextEdit*>(w) ? static_cast<QPlainTextEdit*>(w)->cursorRect(at)
                                                                 : static_cast<QTextEdit*>(w)->cursorRect(at);
            const QRect place(page.left(), caret.top(), page.width(), int(std::ceil(line.height())));
            // A line only partly in view is dropped, since its cut glyphs would measure too short:
            // in a page 100 high, a line at 90 that is 18 high is left out.
            if (page.contains(place)) lines.push_back({b.text().mid(line.textStart(), line.textLength()), place});
        }
    }
    return lines;
}

// Relative luminance, from 0 for black to 1 for white: each channel's gamma is undone before
// weighting. Alpha is ignored.
double luminance(const QColor& c) {
    auto lin = [](int v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.red()) + 0.7152 * lin(c.green()) + 0.0722 * lin(c.blue());
}

// The order of the colours does not matter. The 0.05 keeps black from dividing by zero and bounds
// the result: 1 for equal colours, 1.05 / 0.05 = 21 for black on white.
double contrast(const QColor& a, const QColor& b) {
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// Pixel sizes are whole, so with the bold limit at 18.67 a bold font of 19 pixels needs 3.0 and
// one of 18 needs 4.5.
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
    // A box wholly off the picture gives the defaults: no extent, contrast 1 and invalid colours.
    if (r.isEmpty()) return b;
    QHash<QRgb, int> count;
    // The commonest colour is taken for paper, so the box must hold more plain background than
    // solid ink.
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
    // Too faint to count as ink: the colours and contrast are returned, but the extent and body
    // stay zero.
    if (b.contrast < 1.2) return b;
    // The glyphs' extent: pixels a good part of the way from the paper to the ink.
    const double edge = 1 + (b.contrast - 1) * 0.4;
    // The bounds start inside out so that the first match sets them. The strongest pixel always
    // reaches the edge (contrast 21 gives an edge of 9), so at least one pixel is found.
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
    // Each pass starts on a row with ink, which makes `end` move on and the loop finish. An accent
    // of 2 rows, a gap and a letter of 10 rows give runs of 2 and 10, so the body is 10.
    for (int top = 0; top < b.height;) {
        int end = top;  // the run of rows with ink from `top`
        while (end < b.height && row(end) > 0) ++end;
        int dense = 0;
        for (int y = top; y < end; ++y) dense = std::max(dense, row(y));
        // Trims from the bottom the rows with under a tenth of the fullest row's ink: if that has
        // 40 pixels, rows of 3 go and a row of 4 stops the trimming.
        int bottom = end - 1;
        while (bottom > top && row(bottom) * 10 < dense) --bottom;
        b.body = std::max(b.body, bottom - top + 1);
        top = end;
        while (top < b.height && row(top) == 0) ++top;
    }
    return b;
}

namespace {

// A paint device that keeps nothing of what is painted on it but the texts:
// each one drawn again alone, in black, on a sheet reaching well past the
// widget on every side and with no clip, where the whole of its ink shows.
class TextSheet : public QPaintDevice {
public:
    TextSheet(QWidget* w, std::vector<DrawnText>& out) : w_(w), engine_(*this, out) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    QSize size() const { return w_->size(); }
    // The longer side, but at least 40: a 300×20 widget gets a 900×620 sheet.
    int margin() const { return std::max(40, std::max(w_->width(), w_->height())); }

protected:
    // The widget's own size and resolution, so that text is laid out as on the widget. A pixel
    // ratio of 1 keeps one sheet pixel to one widget unit.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth: return w_->width();
            case PdmHeight: return w_->height();
            case PdmWidthMM: return w_->widthMM();
            case PdmHeightMM: return w_->heightMM();
            case PdmNumColors: return 0x7fffffff;
            case PdmDepth: return 32;
            case PdmDpiX: return w_->logicalDpiX();
            case PdmDpiY: return w_->logicalDpiY();
            case PdmPhysicalDpiX: return w_->physicalDpiX();
            case PdmPhysicalDpiY: return w_->physicalDpiY();
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        Engine(TextSheet& sheet, std::vector<DrawnText>& out) : QPaintEngine(AllFeatures), sheet_(sheet), out_(out) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        // Nothing is stored here: drawTextItem asks the painter for its state at the moment of
        // drawing.
        void updateState(const QPaintEngineState&) override {}
        // Everything but text is left out (the defaults would turn one
        // primitive into another, polygons into each other without end).
        void drawRects(const QRect*, int) override {}
        void drawRects(const QRectF*, int) override {}
        void drawLines(const QLine*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawEllipse(const QRect&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPoints(const QPointF*, int) override {}
        void drawPoints(const QPoint*, int) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        Type type() const override { return User; }
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            QPainter* from = painter();
            const int m = sheet_.margin();
            const QSize size = sheet_.size();
            QImage page(size.width() + 2 * m, size.height() + 2 * m, QImage::Format_RGB32);
            page.fill(Qt::white);
            {
                QPainter to(&page);
                to.setRenderHints(from->renderHints());
                // The painter's own transform comes first, then the shift by the margin; the other
                // order would scale or turn the margin too.
                to.setTransform(from->deviceTransform() * QTransform::fromTranslate(m, m));
                to.setPen(Qt::black);
                to.drawTextItem(p, item);
            }
            // Ink: pixels at least 40 % of the way to black, as the glyphs'
            // extent is told on the screen (measureInk).
            int x0 = page.width(), y0 = page.height(), x1 = -1, y1 = -1;
            for (int y = 0; y < page.height(); ++y) {
                // Format_RGB32 holds one QRgb per pixel, which this cast relies on. The limit of
                // 153 is 255 less 40 %.
                const auto* row = reinterpret_cast<const QRgb*>(page.constScanLine(y));
                for (int x = 0; x < page.width(); ++x)
                    if (qGray(row[x]) <= 153) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
            // Spaces leave no ink and get no entry.
            if (x1 < 0) return;
            QRect shown(QPoint(0, 0), size);
            // The clip is in the painter's logical coordinates and is mapped to the widget's. Only
            // its bounding rectangle counts, rounded outwards.
            if (from->hasClipping())
                shown &= from->deviceTransform().mapRect(from->clipBoundingRect()).toAlignedRect();
            // Taking the margin off can give negative places: with a margin of 40, ink from column
            // 38 starts at -2, two pixels left of the widget.
            out_.push_back({item.text(), QRect(QPoint(x0 - m, y0 - m), QPoint(x1 - m, y1 - m)), shown});
        }

    private:
        TextSheet& sheet_;
        std::vector<DrawnText>& out_;
    };
    QWidget* w_;
    // Mutable because paintEngine() is const yet must hand out a pointer that can be painted
    // through.
    mutable Engine engine_;
};

}  // namespace

std::vector<DrawnText> drawnTexts(QWidget* w) {
    std::vector<DrawnText> texts;
    if (w->width() <= 0 || w->height() <= 0) return texts;
    TextSheet sheet(w, texts);
    // Empty flags leave out child widgets and the window background, so a child's text needs a
    // call of its own.
    w->render(&sheet, QPoint(), QRegion(), QWidget::RenderFlags());
    return texts;
}

}  // namespace layout
