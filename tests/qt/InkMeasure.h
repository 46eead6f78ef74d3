// Measuring a text on a window's rendered pixels and in its widget's real
// colours: what a control shows, the colours it is drawn in and on, the
// contrast between two colours, the extent of the ink in a box, and the
// whole ink of each text a widget paints, as if nothing cut it.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <string>
#include <utility>
#include <vector>

class QTextDocument;
class QWidget;

namespace nb::ui {
class Control;
}

namespace layout {

// The text a control shows: a label's, a button's, a box's title, an edit's
// (none when it is masked).
QString shownText(const nb::ui::Control& c, QWidget* w);
// The document of a multi-line box; null for any other control.
QTextDocument* areaDocument(QWidget* w);
// The colours a control's text is drawn in and on: its own background
// where it fills one, else the nearest ancestor's that does.
std::pair<QColor, QColor> inkAndPaper(QWidget* w);

// The lines a multi-line box shows, each with its place in the box's page
// (its viewport); empty for any other control.
struct ShownLine {
    QString text;
    QRect place;
};
std::vector<ShownLine> areaLines(QWidget* w);

double luminance(const QColor& c);
double contrast(const QColor& a, const QColor& b);
// The least contrast a text in this font needs against its paper: 3:1 for
// large text, 18 points and up or 14 points in bold (24 pixels, or 18.7 in
// bold, at 96 to the inch), 4.5:1 below that. Reckoned on the pixel size and
// weight the font really has.
double neededContrast(const QFont& font);
std::string hex(const QColor& c);

// The ink of a text as drawn: its extent (and where it lies in the image),
// the height of its lines' body, and its strongest pixel against the paper
// (the commonest colour of the box).
struct InkBox {
    QRect box;
    int width = 0, height = 0, body = 0;
    QColor ink, paper;
    double contrast = 1;
};
InkBox measureInk(const QImage& shot, const QRect& box);

// A text a widget paints, as its own painting lays it (its style's
// placement, its real font), each with the whole extent of its ink, accents
// and descenders included, as if nothing cut it, and the part of the widget
// its painting lets it show in: the widget within any clip the painting sets.
// In the widget's coordinates.
struct DrawnText {
    QString text;
    QRect ink;
    QRect shown;
};
std::vector<DrawnText> drawnTexts(QWidget* w);

}  // namespace layout
