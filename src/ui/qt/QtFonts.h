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
// itself where it stands out from its background as much as a text of its
// size needs (minContrastFor), else the same hue
// moved just enough toward white or black to reach it: toward the side the
// colour already lies on against its background (a yellow digit on fuchsia
// is lightened, so that it stays yellow, not darkened to a brown that reads
// as black), toward the other side when that side cannot reach it.
QColor readableInk(Color ink, const QColor& background, int pixelSize, bool bold = false);
// A shade that is still seen as the colour it stands for: its hue, neither
// near black nor washed out to grey.
bool keepsHue(const QColor& shown, Color named);
// The light colours the tutors mark a digit with (yellow, aqua, lime, fuchsia).
bool isMarkColour(Color c);
// The ink and paper of a text: readableInk on the background, except a mark
// whose readable shade would lose its hue (a yellow digit on a light cell,
// which only an olive brown reads on): the mark is then drawn as the paper
// under the text, and the text in the shade of black that reads on it.
struct TextColours {
    QColor ink, paper;
    bool marked = false;
};
TextColours readableText(Color ink, const QColor& background, int pixelSize, bool bold = false);
// The contrast of two colours as the accessibility guidelines reckon it, 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);
// Large text, which reads at a lower contrast, is 18 points and up, or 14
// points and up in bold: 24 pixels, or 18.7 in bold, at 96 to the inch.
// Anything smaller, digits of 14 pixels of ink in a 20-pixel face among
// them, needs 4.5:1.
inline constexpr double kMinTextContrast = 4.5;
inline constexpr double kMinLargeTextContrast = 3.0;
inline constexpr int kLargeTextPixels = 24;
inline constexpr double kLargeBoldTextPixels = 14 * 96 / 72.0;
inline double minContrastFor(int pixelSize, bool bold = false) {
    const bool large = pixelSize >= kLargeTextPixels || (bold && pixelSize >= kLargeBoldTextPixels);
    return large ? kMinLargeTextContrast : kMinTextContrast;
}

// The installed family that stands in for a desktop font name.
QString familyFor(const std::string& name);
// For paper: sized in points, so the printer's resolution decides the pixels.
QFont toQFont(const Font& f);
// For windows: sized in pixels at 96 to the inch, the grid the layer's
// positions and sizes are laid out on, whatever resolution the screen reports,
// so that captions fit the places made for them; never so small that a
// capital or a digit is less than kMinCapitalPixels tall.
inline constexpr int kMinCapitalPixels = 10;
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
