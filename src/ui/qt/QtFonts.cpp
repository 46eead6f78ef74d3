#include "ui/qt/QtFonts.h"

#include <algorithm>
#include <cmath>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QStringList>

namespace nb::ui::qt {

namespace {
// Stand-ins in order of preference: metric-compatible fonts first.
QStringList candidatesFor(const QString& lower) {
    static const QStringList sans{"Liberation Sans", "Arimo", "Nimbus Sans", "DejaVu Sans"};
    static const QStringList wide{"DejaVu Sans", "Bitstream Vera Sans", "Liberation Sans", "Nimbus Sans"};
    static const QStringList mono{"Liberation Mono", "Cousine", "Nimbus Mono PS", "DejaVu Sans Mono"};
    static const QStringList serif{"Liberation Serif", "Tinos", "Nimbus Roman", "DejaVu Serif"};
    if (lower == "verdana" || lower == "tahoma") return wide;
    if (lower.contains("courier") || lower.contains("mono") || lower == "fixedsys" || lower == "terminal") return mono;
    if (lower.contains("times") || (lower.contains("serif") && !lower.contains("sans")) || lower == "georgia") return serif;
    return sans;
}
}  // namespace

QString familyFor(const std::string& name) {
    static QHash<QString, QString> cache;
    QString wanted = toQ(name);
    auto it = cache.find(wanted);
    if (it != cache.end()) return *it;
    const QStringList installed = QFontDatabase::families();
    auto has = [&](const QString& f) { return installed.contains(f, Qt::CaseInsensitive); };
    QString chosen;
    // A desktop name that is really installed is used as it is.
    if (!wanted.isEmpty() && has(wanted)) chosen = wanted;
    if (chosen.isEmpty())
        for (const QString& c : candidatesFor(wanted.toLower()))
            if (has(c)) { chosen = c; break; }
    if (chosen.isEmpty()) chosen = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    cache.insert(wanted, chosen);
    return chosen;
}

namespace {
QFont styled(const Font& f) {
    QFont q(familyFor(f.name));
    q.setBold(f.style.bold);
    q.setItalic(f.style.italic);
    q.setUnderline(f.style.underline);
    q.setStrikeOut(f.style.strikeOut);
    return q;
}
int pointsOf(const Font& f) { return f.size > 0 ? f.size : 8; }

// The least pixel size at which the face's capitals are kMinCapitalPixels
// tall: the desktop's small faces (8 points, 10 or 11 pixels) draw them 7 or
// 8 pixels tall, too small for a pupil to read on a laptop's screen.
int readablePixels(const QFont& face) {
    static QHash<QString, int> cache;
    const QString key = face.family() + QLatin1Char(face.bold() ? 'b' : '-') + QLatin1Char(face.italic() ? 'i' : '-');
    if (auto it = cache.find(key); it != cache.end()) return *it;
    QFont q(face);
    auto tallEnough = [&q](int px) {
        q.setPixelSize(px);
        return QFontMetrics(q).tightBoundingRect(QStringLiteral("H")).height() >= kMinCapitalPixels;
    };
    // Each size measured loads the face at that size, a good part of the
    // first window's start-up when done for every size from the smallest. A
    // capital is about 0.72 of the pixel size in the common faces, so the
    // walk starts there and goes down, or up, to the least size tall enough
    // (capitals never shrink as the size grows), within 6 .. 40.
    constexpr int kLeast = 6, kMost = 40;
    int px = std::clamp(int(std::lround(kMinCapitalPixels / 0.72)), kLeast, kMost);
    if (tallEnough(px)) {
        while (px > kLeast && tallEnough(px - 1)) --px;
    } else {
        while (++px < kMost && !tallEnough(px)) {
        }
    }
    cache.insert(key, px);
    return px;
}
}  // namespace

QFont toQFont(const Font& f) {
    QFont q = styled(f);
    q.setPointSize(pointsOf(f));
    return q;
}

QFont toScreenFont(const Font& f) {
    QFont q = styled(f);
    double pixels = pointsOf(f) * 96.0 / 72.0;
    // The desktop's default face is a bitmap one, narrower than every
    // installed stand-in at the same size: a pixel in eleven less keeps its
    // captions inside the widths laid out for them.
    if (QString::compare(toQ(f.name), QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0) pixels *= 10.0 / 11.0;
    q.setPixelSize(std::max(readablePixels(q), int(std::lround(pixels))));
    return q;
}

namespace {
double linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(const QColor& c) {
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}
// The colour moved toward black (t = 0: itself, 1: black) or toward white.
QColor shaded(const QColor& c, double t, bool darker) {
    auto mix = [&](int v) { return int(std::lround(darker ? v * (1 - t) : v + (255 - v) * t)); };
    return QColor(mix(c.red()), mix(c.green()), mix(c.blue()));
}
}  // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableInk(Color ink, const QColor& background, int pixelSize, bool bold) {
    const QColor named = toQColor(ink);
    // A little above the goal, so that rounding to whole channels and the
    // style's shading of a frame's inside keep it.
    const double goal = minContrastFor(pixelSize, bold) * 1.05;
    if (contrastRatio(named, background) >= goal) return named;
    const bool lighter = luminance(named) > luminance(background);
    const QColor end = lighter ? QColor(Qt::white) : QColor(Qt::black);
    // The side the colour lies on, unless even white or black there falls short.
    const bool darker = contrastRatio(end, background) >= goal ? !lighter : lighter;
    double lo = 0, hi = 1;
    for (int i = 0; i < 24; ++i) {
        const double mid = (lo + hi) / 2;
        (contrastRatio(shaded(named, mid, darker), background) >= goal ? hi : lo) = mid;
    }
    return shaded(named, hi, darker);
}

bool keepsHue(const QColor& shown, Color named) {
    const QColor n = toQColor(named);
    const int dh = std::abs(shown.hsvHue() - n.hsvHue());
    return std::min(dh, 360 - dh) <= 25 && shown.valueF() >= 0.6 && shown.hsvSaturationF() >= 0.15;
}

bool isMarkColour(Color c) { return c == clYellow || c == clAqua || c == clLime || c == clFuchsia; }

TextColours readableText(Color ink, const QColor& background, int pixelSize, bool bold) {
    const QColor shown = readableInk(ink, background, pixelSize, bold);
    if (!isMarkColour(ink) || keepsHue(shown, ink)) return {shown, background, false};
    const QColor mark = toQColor(ink);
    return {readableInk(clBlack, mark, pixelSize, bold), mark, true};
}

QString linesToQ(const std::string& s) {
    QString q = toQ(s);
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    q.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Number words carry vertical tabs after "mille", "million" ...: shown as
    // the line break they stand for, and given back unchanged.
    q.replace(QLatin1Char('\v'), QChar(0x2028));
    return q;
}

std::string linesFromQ(const QString& s) {
    QString q = s;
    q.replace(QChar(0x2029), QLatin1Char('\n'));  // paragraph separators of a rich text box
    q.replace(QChar(0x2028), QLatin1Char('\v'));
    q.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return fromQ(q);
}

int layerPosFromQt(const QString& text, int qtPos, bool multiLine) {
    qtPos = std::clamp(qtPos, 0, int(text.size()));
    int pos = 0;
    for (int i = 0; i < qtPos; ++i) {
        QChar c = text.at(i);
        if (c.isLowSurrogate()) continue;  // counted with its high half
        pos += (multiLine && (c == QLatin1Char('\n') || c == QChar(0x2029))) ? 2 : 1;
    }
    return pos;
}

int qtPosFromLayer(const QString& text, int layerPos, bool multiLine) {
    int pos = 0;
    int i = 0;
    while (i < int(text.size()) && pos < layerPos) {
        QChar c = text.at(i);
        pos += (multiLine && (c == QLatin1Char('\n') || c == QChar(0x2029))) ? 2 : 1;
        i += (c.isHighSurrogate() && i + 1 < int(text.size())) ? 2 : 1;
    }
    return i;
}

}  // namespace nb::ui::qt
