#pragma once
// Conversions between the toolkit layer's values and Qt's: colours, fonts
// (desktop font names mapped to installed fonts of similar metrics) and texts.
#include <QColor>
#include <QFont>
#include <QString>

#include <string>

#include "ui/Color.h"

namespace nb::ui::qt {

inline QColor toQColor(Color c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

// Where a colour name becomes the shade a text is drawn in: the named colour
// itself where it stands out from its background by at least 3:1 (the figure
// for large text), else the same hue darkened on a light background, or
// lightened on a dark one, just enough to reach it. A yellow digit on aqua
// stays yellow, in a shade a pupil can read.
QColor readableInk(Color ink, const QColor& background);
// The contrast of two colours as the accessibility guidelines reckon it, 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);
inline constexpr double kMinTextContrast = 3.0;

// The installed family that stands in for a desktop font name.
QString familyFor(const std::string& name);
// For paper: sized in points, so the printer's resolution decides the pixels.
QFont toQFont(const Font& f);
// For windows: sized in pixels at 96 to the inch, the grid the layer's
// positions and sizes are laid out on, whatever resolution the screen reports,
// so that captions fit the places made for them.
QFont toScreenFont(const Font& f);

inline QString toQ(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
inline std::string fromQ(const QString& s) { return s.toUtf8().toStdString(); }

// Multi-line boxes hold their lines joined by CR LF; Qt's text widgets use LF.
QString linesToQ(const std::string& s);
std::string linesFromQ(const QString& s);

// Caret positions: the layer counts code points of its own text (CR LF as two),
// Qt counts UTF-16 units of the widget's text (LF as one).
int layerPosFromQt(const QString& widgetText, int qtPos, bool multiLine);
int qtPosFromLayer(const QString& widgetText, int layerPos, bool multiLine);

}  // namespace nb::ui::qt
