// Every window of the program as a pupil sees it, in its real fonts under the
// offscreen platform on a 1366×768 screen: each visible caption fits its
// control, every text is large enough to read and stands out from its
// background, the texts a pupil works with (digits, operators, exponents,
// marks, loans, counters, row letters) measured on the window's rendered
// pixels, a fixed text shows its lines as written, no two visible controls
// lie on each other unless the layout means it, values kept for the program
// stay out of sight, and each window opens wholly on the screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "algebra/fractions/TFormPotFr.h"
#include "algebra/powers/TFormPt.h"
#include "arithmetic/FormNUM.h"
#include "app/MainMenu.h"
#include "app/Guides.h"
#include "app/Shell.h"
#include "app/startup/Startup.h"
#include "speech/RecordingSpeech.h"
#include "ui/UI.h"
#include "ui/qt/QtFonts.h"
#include "ui/qt/QtFrontEnd.h"

using namespace nb::ui;
using namespace nb::ui::qt;

namespace {

constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;
constexpr int kMinDigitPixels = 14;
constexpr int kMinExponentPixels = 10;  // digits
constexpr int kMinTextPixels = 10;      // the font's size
constexpr int kMinInkPixels = 10;       // a digit's or a capital's ink, measured
constexpr double kMinOperatorShare = 0.6;  // of the digits' ink beside it
// A fixed text's line as written is at most this many characters long; a
// longer one is a paragraph, wrapped at a width of at least so many.
constexpr int kLongestWrittenLine = 60;
constexpr int kReadableLine = 35;

// Pairs of sibling controls that the layout lays on each other on purpose.
// A frame holds the other wholly inside it; a cover may lie over any part.
enum class Meant { Frame, Cover };
struct MeantOverlap {
    const char* form;    // patterns of names
    const char* first;
    const char* second;
    Meant how;
};
const MeantOverlap kMeantOverlaps[] = {
    {".*", "Bevel.*", ".*", Meant::Frame},               // a bevel frames the controls it surrounds
    {"MainForm", "MainToolBar", "Edit2", Meant::Frame},  // the times box sits on the task editor's tool bar
    {"Form7", "ImageAlg", ".*", Meant::Cover},           // hides the counters until work on an expression starts
    {"FormPt", "ImageAlg", ".*", Meant::Cover},          // the same in the power tutor
    {"Form8", "ImageAlg", ".*", Meant::Cover},           // the same in the signed tutor
    {"FormPotFr", "ImageAlg", ".*", Meant::Cover},       // the same in the fraction tutor
    {"FormNUM", "GrB.*", "GrB.*", Meant::Cover},         // the sections' grids share one place, one shows at a time
    {"FormNUM", "GrBSottrazioni", "Ad.*|Ripor.*|Lab.*Ad|LabPiu|BbAutomAd|LabModalita2", Meant::Cover},
    // an operator's label reaches into the bracket slots beside it, whose glyphs stand clear of its sign
    {"Form7|Form8|FormPt|FormPotFr", "([FR]?[A-I]|b|R[AB])s[0-9]+", "([FR]?[A-I]|R[AB])(ga|qa|ta|tc|qc|gc)[0-9]+", Meant::Cover},
    // values kept for the program, hidden under a box
    {"Form7", "GroupBox1", "IndEspr|LabFatto", Meant::Cover},
    {"Form7", "RichEdit1", "EAlgModalita7", Meant::Cover},
    {"FormPt|FormPotFr", "PtRichEspresL|PtFrRichEspresL", "PtIndEspr|FLabFatto", Meant::Cover},
};

// Number cells and exponents whose digits a pupil reads, with the least
// height of their digits: the tutors' cells, the column tutor's digit cells
// and the power and fraction tutors' exponents.
struct NumberCells {
    const char* form;
    const char* pattern;
    int minDigitPixels = kMinDigitPixels;
    Kind kind = Kind::Edit;
};
const NumberCells kNumberCells[] = {
    {"Form7", "Ed[A-I][0-9]+"},
    {"FormPt", "REd[AB][0-9]+"},
    {"Form8", "[FR]Ed[AB][0-9]+"},
    {"FormPotFr", "REd[AB][0-9]+D?|EdRis(Nmr|Dnm)"},
    {"FormNUM", "(Ad|St)[123].*"},
    {"FormNUM", "(Mo[1-8]|RSMo9|Dvd|Dvs|Qzn|Dv[1-6]).*"},
    {"FormPt|FormPotFr", "[AB]Pt[NTQG][0-9]+", kMinExponentPixels, Kind::Label},
};

// Labels that keep values for the program (the task position, the source
// column, a mode label the window never shows): a pupil never sees them.
struct Hidden {
    const char* form;
    const char* pattern;
};
const Hidden kHidden[] = {
    {"Form7", "IndEspr|LabFatto|EAlgModalita7"},
    {"Form8|FormPt|FormPotFr", "F?IndEspr|PtIndEspr|FLabFatto"},
};

// Texts measured on the window's rendered pixels, by what they are: the digits
// of the number cells, the operators between them (as tall as most of those
// digits), and the other small texts a pupil reads while working
// (exponents, loans, raised digits, carries, counters, row letters).
enum class Ink { Digits, Operator, Text };
struct Measured {
    const char* form;
    const char* pattern;
    Ink what;
};
const Measured kMeasured[] = {
    {"Form7|Form8", "[FR]?Ed[A-I][0-9]+", Ink::Digits},
    {"FormPt|FormPotFr", "REd[AB][0-9]+D?", Ink::Digits},
    {"FormNUM", "(Ad|St)[123].*|(Mo[1-8]|RSMo9|Dvd|Dvs|Qzn|Dv[1-6]).*", Ink::Digits},
    {"Form7|Form8|FormPt|FormPotFr", "([FR]?[A-I]|b|R[AB])s[0-9]+", Ink::Operator},
    {"FormPt|FormPotFr", "[AB]Pt[NTQG][0-9]+", Ink::Text},
    {"FormNUM", "Pr[Dd]v.*|RiporSt.*|MRipor.*|Ripor.*", Ink::Text},
    {"FormNUM", "NumErr|LblIndiceCfrTotale|IndPrzComp|AErrori|Label46|StaticText1", Ink::Text},
    {"FormNUM", "milrd|[CDU]miln|[CDU]mill|cent|decn|unta", Ink::Text},  // the place-value panel
    {"FormNUM", "Label4[0-5]", Ink::Text},                                // the mouse lock's notice
    {"FormNUM", "GrB(Addizioni|Sottrazioni|Moltiplicazioni|Divisioni)(Titre)?", Ink::Text},  // invitation, transcript
    {"Form7|Form8", "[FR]?Lettre[A-I]", Ink::Text},
    {"Form8|FormPt|FormPotFr", "Label7|CapF.*|FNmErr.*|FEsprSvolte", Ink::Text},  // the counters
    {"Form7", "Label7|Label1[5-9]|Label20|NmErr.*|EsprSvolte", Ink::Text},
    {"Form7|Form8|FormPt|FormPotFr", "LabInfo[78]|F?AlgModalita", Ink::Text},       // the message lines
};

bool matches(const char* pattern, const std::string& name) {
    return QRegularExpression(QRegularExpression::anchoredPattern(QString::fromUtf8(pattern)))
        .match(QString::fromStdString(name))
        .hasMatch();
}

bool meantOverlap(const Form& f, const Control& a, const QRect& ra, const Control& b, const QRect& rb) {
    for (const MeantOverlap& m : kMeantOverlaps) {
        if (!matches(m.form, f.name())) continue;
        const bool ab = matches(m.first, a.name()) && matches(m.second, b.name());
        const bool ba = matches(m.first, b.name()) && matches(m.second, a.name());
        if (!ab && !ba) continue;
        if (m.how == Meant::Cover) return true;
        if ((ab && ra.contains(rb)) || (ba && rb.contains(ra))) return true;
    }
    return false;
}

// The least height of the control's digits; 0 when it shows no number.
int minDigitPixels(const Form& f, const Control& c) {
    for (const NumberCells& n : kNumberCells)
        if (c.kind() == n.kind && matches(n.form, f.name()) && matches(n.pattern, c.name())) return n.minDigitPixels;
    return 0;
}

// Whether a shown control lies wholly under a sibling drawn over it.
bool covered(QWidget* w) {
    QWidget* p = w->parentWidget();
    if (!p) return false;
    const QObjectList& order = p->children();  // bottom to top
    for (qsizetype i = order.indexOf(w) + 1; i < order.size(); ++i) {
        auto* s = qobject_cast<QWidget*>(order[i]);
        if (s && s->isVisible() && s->geometry().contains(w->geometry())) return true;
    }
    return false;
}

bool keptHidden(const Form& f, const Control& c) {
    for (const Hidden& h : kHidden)
        if (matches(h.form, f.name()) && matches(h.pattern, c.name())) return true;
    return false;
}

std::filesystem::path picturesDir() {
    const char* src = std::getenv("NUMBREL_SOURCE_DIR");
    const std::filesystem::path root =
        src ? std::filesystem::path(src) : std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    return root / "src/app/pictures";
}

// The whole program with the front end, started in a folder that holds the
// main menu's pictures.
struct ProgramRig {
    Application app;
    QtFrontEnd frontEnd{app};
    nb::speech::RecordingSpeech speech;
    std::unique_ptr<nb::app::Program> program;

    ProgramRig() {
        app.setClock(std::make_unique<ManualClock>());
        const auto old = std::filesystem::current_path();
        std::filesystem::current_path(picturesDir());
        program = nb::app::startProgram(app, speech);
        std::filesystem::current_path(old);
        settle();
    }
    ~ProgramRig() {
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
};

QString shownText(const Control& c, QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->echoMode() == QLineEdit::Normal ? e->text() : QString();
    return {};
}

// The document of a multi-line box; null for any other control.
QTextDocument* areaDocument(QWidget* w) {
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->document();
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->document();
    return nullptr;
}

// The colours a control's text is drawn in and on: its own background
// where it fills one, else the nearest ancestor's that does.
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

bool wraps(QWidget* w) {
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->lineWrapMode() != QPlainTextEdit::NoWrap;
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->lineWrapMode() != QTextEdit::NoWrap;
    return false;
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

std::string hex(const QColor& c) { return c.name().toStdString(); }

// Why the control's text (or the given one) does not fit its box in its real
// font; empty when it fits.
std::string textFault(const Control& c, QWidget* w, QString text = {}) {
    if (text.isNull()) text = shownText(c, w);
    if (text.trimmed().isEmpty()) return {};
    const QFontMetrics fm(w->font());
    const QStringList lines = text.split(QLatin1Char('\n'));
    int wide = 0;
    for (const QString& l : lines) wide = std::max(wide, fm.horizontalAdvance(l));
    const int inkHigh = fm.tightBoundingRect(text).height();
    int roomW = w->width(), roomH = w->height();
    int needW = wide, needH = int(lines.size()) * fm.height();
    if (auto* l = qobject_cast<QLabel*>(w)) {
        const QRect r = l->contentsRect();
        roomW = r.width();
        roomH = r.height();
        if (l->wordWrap()) {
            const QRect b = fm.boundingRect(QRect(0, 0, roomW, 100000), int(Qt::TextWordWrap | l->alignment()), text);
            needW = b.width();
            needH = b.height();
        }
        needH = std::min(needH, fm.height() * int(lines.size()) - 1);  // the last line's gap below the letters may go
    } else if (auto* b = qobject_cast<QPushButton*>(w)) {
        QStyleOptionButton o;
        o.initFrom(b);
        roomW = w->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b).width();
        if (!b->icon().isNull()) needW += b->iconSize().width() + 4;
        needH = inkHigh;  // the frame may run through the space above and below the letters
    } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        const bool check = qobject_cast<QCheckBox*>(w);
        needW += w->style()->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth) +
                 w->style()->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing);
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        needW += 2 * 8;  // the title is inset from both ends of the frame
        needH = 0;
        (void)g;
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        const QMargins tm = e->textMargins();
        const int frame = e->hasFrame() ? w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
        roomW = w->width() - 2 * frame - 2 * 2 - tm.left() - tm.right() - 1;  // two-pixel margins, the caret
        roomH = w->height() - 2 * frame;
        needH = inkHigh;
    }
    if (needW <= roomW && needH <= roomH) return {};
    return "\"" + text.toStdString() + "\" needs " + std::to_string(needW) + "×" + std::to_string(needH) + ", has " +
           std::to_string(roomW) + "×" + std::to_string(roomH);
}

bool inside(const Control& c, const Control* within) {
    for (const Control* p = c.parent(); p; p = p->parent())
        if (p == within) return true;
    return false;
}

std::vector<std::string> inkFaults(ProgramRig& r, Form& f, const Control* within);

// The faults of one shown window, one line each; only those of the controls
// inside `within` when it is given.
std::vector<std::string> layoutFaults(ProgramRig& r, Form& f, const Control* within = nullptr) {
    std::vector<std::string> faults;
    auto say = [&](const std::string& s) { faults.push_back(f.name() + ": " + s); };
    // The window, frame and title bar included, on the screen it opened on.
    const Rect& b = f.bounds();
    QWidget* win = r.frontEnd.window(f);
    const QRect screen = win && win->screen() ? win->screen()->availableGeometry() : QRect();
    if (!within && b.width > 0 && b.height > 0 && !screen.contains(QRect(b.left, b.top, b.width, b.height)))
        say("window " + std::to_string(b.width) + "×" + std::to_string(b.height) + " at " + std::to_string(b.left) +
            "," + std::to_string(b.top) + " leaves the screen " + std::to_string(screen.width()) + "×" +
            std::to_string(screen.height()));
    std::vector<const Control*> shown;
    for (const auto& c : f.controls()) {
        QWidget* w = r.frontEnd.widget(*c);
        if (!w || w == win || c->kind() == Kind::MenuItem || !w->isVisibleTo(win)) continue;
        if (within && !inside(*c, within)) continue;
        if (w->width() > 0 && w->height() > 0) shown.push_back(c.get());  // an empty caption takes no room
        if (QWidget* p = w->parentWidget(); p && !p->rect().contains(w->geometry()))
            say(c->name() + " reaches out of " + (c->parent() ? c->parent()->name() : std::string("its window")));
        if (const std::string t = textFault(*c, w); !t.empty()) say(c->name() + " " + t);
        if (keptHidden(f, *c) && !covered(w))
            say(c->name() + " shows \"" + shownText(*c, w).toStdString() + "\", a value kept for the program");
        QTextDocument* doc = areaDocument(w);
        const QString text = doc ? doc->toPlainText() : shownText(*c, w);
        if (!text.trimmed().isEmpty() && w->isEnabled()) {
            const int px = QFontInfo(w->font()).pixelSize();
            if (px < kMinTextPixels) say(c->name() + " text " + std::to_string(px) + " px");
            const auto [ink, paper] = inkAndPaper(w);
            if (const double k = contrast(ink, paper); k < minContrastFor(px))
                say(c->name() + " " + hex(ink) + " on " + hex(paper) + ": contrast " + std::to_string(k));
        }
        if (doc && static_cast<const Edit&>(*c).readOnly() && wraps(w)) {
            // A fixed text keeps the lines it is written in whole; one written
            // in paragraphs wraps them at a readable width.
            const int room = static_cast<QAbstractScrollArea*>(w)->viewport()->width() - 2 * int(doc->documentMargin());
            const QFontMetrics fm(w->font());
            bool lines = true;
            for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
                const QString line = b.text().trimmed();
                const int need = fm.horizontalAdvance(line);
                const bool paragraph = line.size() > kLongestWrittenLine;
                lines = lines && !paragraph;
                if (paragraph ? room < kReadableLine * fm.averageCharWidth() : need > room) {
                    say(c->name() + " breaks \"" + line.toStdString() + "\" in " + std::to_string(room) + " px");
                    break;
                }
            }
            // Lines as written show whole, without scrolling.
            if (lines && static_cast<QAbstractScrollArea*>(w)->verticalScrollBar()->maximum() > 0)
                say(c->name() + " hides lines of its text");
        }
        if (const int least = minDigitPixels(f, *c)) {
            const int high = QFontMetrics(w->font()).tightBoundingRect(QStringLiteral("0123456789")).height();
            if (high < least) say(c->name() + " digits " + std::to_string(high) + " px high");
            // A one-digit cell has room for each digit, empty as it may be now.
            if (c->kind() == Kind::Edit && static_cast<const Edit&>(*c).maxLength == 1)
                for (char d = '0'; d <= '9'; ++d)
                    if (const std::string t = textFault(*c, w, QString(QLatin1Char(d))); !t.empty()) {
                        say(c->name() + " " + t);
                        break;
                    }
        }
        if (c->kind() == Kind::Image && static_cast<const Image&>(*c).picture().empty())
            say(c->name() + " is an empty picture");
    }
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            QWidget* a = r.frontEnd.widget(*shown[i]);
            QWidget* c = r.frontEnd.widget(*shown[j]);
            if (a->parentWidget() != c->parentWidget()) continue;
            if (!a->geometry().intersects(c->geometry()) ||
                meantOverlap(f, *shown[i], a->geometry(), *shown[j], c->geometry()))
                continue;
            auto at = [](QWidget* w) {
                const QRect g = w->geometry();
                return std::to_string(g.x()) + "," + std::to_string(g.y()) + " " + std::to_string(g.width()) + "×" +
                       std::to_string(g.height());
            };
            say(shown[i]->name() + " (" + at(a) + ") and " + shown[j]->name() + " (" + at(c) + ") overlap");
        }
    for (std::string& s : inkFaults(r, f, within)) faults.push_back(std::move(s));
    return faults;
}

// The ink of a text as drawn: its extent, and its strongest pixel against the
// paper (the commonest colour of the box).
struct InkBox {
    int width = 0, height = 0, body = 0;
    QColor ink, paper;
    double contrast = 1;
};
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
    // The body of a line of text: without the accents standing apart above
    // it and the sparse rows of descenders below, which would pass small
    // capitals for tall ones.
    std::vector<int> rows(static_cast<std::size_t>(b.height), 0);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (contrast(QColor(shot.pixel(x, y)), b.paper) >= edge) ++rows[static_cast<std::size_t>(y - y0)];
    const int dense = rows.empty() ? 0 : *std::max_element(rows.begin(), rows.end());
    int top = 0, bottom = b.height - 1;
    for (int y = 1; y < std::min(4, b.height); ++y)
        if (rows[static_cast<std::size_t>(y)] == 0) top = y + 1;
    while (bottom > top && rows[static_cast<std::size_t>(bottom)] * 10 < dense) --bottom;
    b.body = b.height ? bottom - top + 1 : 0;
    return b;
}

// The faults of the texts measured on the rendered window.
std::vector<std::string> inkFaults(ProgramRig& r, Form& f, const Control* within) {
    std::vector<std::string> faults;
    QWidget* win = r.frontEnd.window(f);
    if (!win || !win->isVisible()) return faults;
    const QImage shot = win->grab().toImage().convertToFormat(QImage::Format_RGB32);
    struct Seen {
        const Control* c;
        QWidget* w;
        Ink what;
        InkBox ink;
    };
    std::vector<Seen> seen;
    for (const auto& c : f.controls()) {
        if (within && !inside(*c, within)) continue;
        const Measured* m = nullptr;
        for (const Measured& k : kMeasured)
            if (matches(k.form, f.name()) && matches(k.pattern, c->name())) m = &k;
        QWidget* w = r.frontEnd.widget(*c);
        if (!m || !w || !w->isVisibleTo(win) || covered(w)) continue;
        const QString text = shownText(*c, w).trimmed();
        if (text.isEmpty()) continue;
        // Inside a box's frame; an operator without the bracket slots its label reaches into.
        QRect box(w->mapTo(win, QPoint(0, 0)), w->size());
        if (auto* e = qobject_cast<QLineEdit*>(w); e && e->hasFrame()) box.adjust(2, 2, -2, -2);
        if (m->what == Ink::Operator) box.adjust(3, 0, -3, 0);
        // A box's title: the strip at its top, within the frame's sides.
        if (qobject_cast<QGroupBox*>(w)) box = QRect(box.x() + 3, box.y(), box.width() - 6, QFontMetrics(w->font()).height() + 2);
        seen.push_back({c.get(), w, m->what, measureInk(shot, box)});
    }
    for (const Seen& s : seen) {
        const std::string name = s.c->name() + " \"" + shownText(*s.c, s.w).toStdString() + "\"";
        const int px = QFontInfo(s.w->font()).pixelSize();
        if (s.ink.contrast < minContrastFor(px))
            faults.push_back(f.name() + ": " + name + " drawn " + hex(s.ink.ink) + " on " + hex(s.ink.paper) +
                             ": contrast " + std::to_string(s.ink.contrast));
        // A mark is seen in its colour, in the digit's ink or in the paper under it.
        if (isMarkColour(s.c->fontColor()) && !keepsHue(s.ink.ink, s.c->fontColor()) &&
            !keepsHue(s.ink.paper, s.c->fontColor()))
            faults.push_back(f.name() + ": " + name + " " + colorName(s.c->fontColor()) + " drawn " + hex(s.ink.ink));
        const QString text = shownText(*s.c, s.w);
        const bool tall = text.contains(QRegularExpression(QStringLiteral("[0-9A-Z]")));
        if (s.what != Ink::Operator && tall && s.ink.body < kMinInkPixels)
            faults.push_back(f.name() + ": " + name + " " + std::to_string(s.ink.body) + " px of ink");
        if (s.what != Ink::Operator) continue;
        // The digits beside it: the tallest of the number cells of its row.
        int digits = 0;
        for (const Seen& d : seen)
            if (d.what == Ink::Digits && d.w->parentWidget() == s.w->parentWidget() &&
                std::abs(d.w->y() - s.w->y()) < 20)
                digits = std::max(digits, d.ink.height);
        if (std::max(s.ink.width, s.ink.height) < kMinOperatorShare * digits)
            faults.push_back(f.name() + ": " + name + " " + std::to_string(s.ink.width) + "×" +
                             std::to_string(s.ink.height) + " px beside digits of " + std::to_string(digits));
    }
    return faults;
}

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& l : v) s += l + "\n";
    return s;
}

// Types keys into a box as a pupil does, through the layer.
void typeInto(Application& app, Control& box, const std::string& keys) {
    box.setFocus();
    for (char ch : keys) {
        KeyStroke k;
        k.ch = static_cast<unsigned char>(ch);
        if (ch >= '0' && ch <= '9') k.key = ch, k.digitRow = ch - '0';
        else if (ch >= 'a' && ch <= 'z') k.key = ch - 'a' + 'A';
        else if (ch == ' ') k.key = vk::Space;
        app.typeKey(box, k);
        app.processMessages();
    }
}

}  // namespace

TEST(Layout, EveryWindowIsLegibleAndFitsTheScreen) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, kScreenWidth, kScreenHeight));
    ProgramRig r;
    std::vector<std::string> faults;
    // Each section as the main menu opens it, in the place it puts its windows.
    auto* menu = r.program->mainWindow();
    for (const Control* column : {static_cast<Control*>(menu->find("BoxMath")), static_cast<Control*>(menu->find("BoxAlgebra"))})
        for (Control* button : column->children()) {
            button->click();
            ProgramRig::settle();
            for (const auto& w : r.program->windows()) {
                if (w.get() == menu || !w->visible()) continue;
                for (const std::string& s : layoutFaults(r, *w)) faults.push_back(button->name() + " → " + s);
                if (auto* num = dynamic_cast<nb::arith::TFormNUM*>(w.get());
                    num && (button->name() == "BtMoltiplication" || button->name() == "BtDivision")) {
                    // The grid locks the mouse while the pupil works: its notice shows.
                    num->startMouseLock();
                    ProgramRig::settle();
                    for (const std::string& s : layoutFaults(r, *w))
                        faults.push_back(button->name() + " mouse locked → " + s);
                    num->endMouseLock();
                }
                w->hide();
            }
            ProgramRig::settle();
        }
    // Then every window by itself.
    for (const auto& w : r.program->windows()) {
        Form& f = *w;
        f.show();
        ProgramRig::settle();
        if (f.name() == "Form7") {
            // An expression with three-digit numbers and brackets in row A.
            typeInto(r.app, *f.find("EdA1"), "ad123q456ce7z ");
            ProgramRig::settle();
        }
        if (f.name() == "FormPt") {
            // Powers of a number and of each bracket, two-digit exponents among them.
            auto& w = static_cast<nb::alg::powers::TFormPt&>(f);
            w.handle([&] {
                for (char row : {'A', 'B'}) {
                    auto& a = w.tutor().row(row);
                    a.cell(1).open[nb::alg::Curly].text = "{";
                    a.cell(1).open[nb::alg::Square].text = "[";
                    a.cell(1).open[nb::alg::Round].text = "(";
                    a.cell(1).number.text = "-123";
                    a.cell(1).exp[0].text = "12";
                    a.cell(1).op.text = "*";
                    a.cell(2).number.text = "45";
                    a.cell(2).close[nb::alg::Round].text = ")";
                    a.cell(2).exp[1].text = "2";
                    a.cell(2).close[nb::alg::Square].text = "]";
                    a.cell(2).close[nb::alg::Curly].text = "}";
                    a.cell(2).exp[3].text = "3";
                    a.cell(2).op.text = "=";
                    for (int k : {1, 2}) a.cell(k).number.colour = nb::alg::powers::Colour::Fuchsia;
                }
            });
            ProgramRig::settle();
        }
        if (f.name() == "FormPotFr") {
            // Fractions with brackets and exponents in both rows, and the
            // result boxes open under row B with their label.
            auto& w = static_cast<nb::alg::fractions::TFormPotFr&>(f);
            w.handle([&] {
                auto& b = w.tutor().board;
                nb::alg::fractions::readExpression(b.a, "(123/45)^2+{[6/7]-1}:8/9=");
                nb::alg::fractions::readExpression(b.b, "1234/2025+{[6/7]-1}:8/9=");
                b.result.num.text = "-123";
                b.result.den.text = "4567";
                b.result.numVisible = b.result.denVisible = b.result.captionVisible = true;
                b.result.caption = " Simplifier";
                b.result.cell = b.result.captionCell = 2;
            });
            ProgramRig::settle();
        }
        // The counters as they show once work on an expression starts.
        if (Control* cover = f.find("ImageAlg")) {
            cover->hide();
            ProgramRig::settle();
        }
        for (const std::string& s : layoutFaults(r, f)) faults.push_back(s);
        f.hide();
        ProgramRig::settle();
    }
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

// Marks that show only while a column is worked (the division's loans and
// raised digits, the subtraction's borrows, the multiplication's carries):
// each task typed into its grid as a pupil does, the window checked after
// every key.
TEST(Layout, MarksOfAColumnInWorkAreLegible) {
    struct Typed {
        const char* cell;
        const char* keys;  // null: the cell is clicked
    };
    struct Task {
        const char* section;  // the main menu's button
        const char* grid;     // its group box
        std::vector<Typed> typed;
    };
    const Task tasks[] = {
        // 5304 : 68, loans "p6" and "p5" under raised 60 and 53; 544 : 68.
        {"BtDivision", "GrBDivisioni",
         {{"DvdUnit", "5304"}, {"DvsUnit", "68"}, {"QznUnit", nullptr}, {"QznUnit", "7"}, {"Dv1Decn", "4"},
          {"Dv1Cent", "5"}, {"Dv1Unit", "4"}, {"QznUnit", "8"}, {"Dv2Unit", "0"}, {"Dv2Decn", "0"}}},
        // 98765 : 989, 9876 : 989 = 9: the units 6 raised to 86, its loan "p8".
        {"BtDivision", "GrBDivisioni",
         {{"DvdUnit", "98765"}, {"DvsUnit", "989"}, {"QznUnit", nullptr}, {"QznUnit", "9"}}},
        // 502 - 487: a borrow through the 0, labels "12", "-1", then "9" and "4".
        {"BtSubtraction", "GrBSottrazioni", {{"St1unit", "502"}, {"St2unit", "487"}, {"St3unit", nullptr}, {"St3unit", "5"},
                           {"St3decn", "1"}, {"St3cent", "0"}}},
        // 98 x 97: carries of 5 and 6.
        {"BtMoltiplication", "GrBMoltiplicazioni", {{"Mo1unit", "98"}, {"Mo2unit", "97"}, {"Mo3unit", nullptr}, {"Mo3unit", "6"},
                              {"Mo3decn", "8"}, {"Mo3cent", "6"}}},
    };
    ProgramRig r;
    auto* menu = r.program->mainWindow();
    std::vector<std::string> faults;
    std::set<std::string> seen;  // the marks shown on the way
    for (const Task& t : tasks) {
        menu->find(t.section)->click();
        ProgramRig::settle();
        Form* f = nullptr;
        for (const auto& w : r.program->windows())
            if (w->name() == "FormNUM") f = w.get();
        ASSERT_NE(f, nullptr);
        for (const Typed& k : t.typed) {
            Control& c = *f->find(k.cell);
            if (k.keys) typeInto(r.app, c, k.keys);
            else r.app.userClick(c);
            r.app.processMessages();
            ProgramRig::settle();
            for (const std::string& s : layoutFaults(r, *f, f->find(t.grid)))
                faults.push_back(std::string(t.section) + " " + k.cell + " " + (k.keys ? k.keys : "click") + " → " + s);
            for (const auto& c : f->controls())
                if (QWidget* w = r.frontEnd.widget(*c); w && w->isVisible() && matches("Pr[Dd]v.*|RiporSt.*|MRipor.*", c->name()))
                    if (const QString text = shownText(*c, w); !text.isEmpty()) seen.insert(text.toStdString());
        }
        static_cast<nb::arith::TFormNUM*>(f)->BtCancella->click();
        static_cast<nb::arith::TFormNUM*>(f)->endMouseLock();
        f->hide();
        ProgramRig::settle();
    }
    EXPECT_TRUE(faults.empty()) << joined(faults);
    const std::set<std::string> marks{"p6", "p5", "60", "53", "54", "64", "p8", "86", "12", "-1", "9", "4", "5", "6"};
    EXPECT_TRUE(std::includes(seen.begin(), seen.end(), marks.begin(), marks.end()));
}

// The place-value panel as the reader shows a number in each section: every
// block shown is drawn (a cube, a rod or a flat, seen on the window), the
// bars' captions fit them, and nothing of the panel lies under a grid box.
TEST(Layout, ThePlaceValuePanelStandsClearOfTheGrids) {
    ProgramRig r;
    auto* menu = r.program->mainWindow();
    std::vector<std::string> faults;
    const QRegularExpression panel(QStringLiteral("^(U[0-9]|D0|d[1-9]|C0|c[1-9]|BitBMl.*|milrd|[CDU]miln|[CDU]mill|cent|decn|unta)$"));
    for (const char* section : {"BtAddiction", "BtDivision", "BtMoltiplication", "MathOper"}) {
        menu->find(section)->click();
        ProgramRig::settle();
        Form* f = nullptr;
        for (const auto& w : r.program->windows())
            if (w->name() == "FormNUM") f = w.get();
        ASSERT_NE(f, nullptr);
        for (const char* number : {"1234305", "987654321", "40"}) {
            Control& reader = *f->find("RichEdit1");
            reader.setText("");
            typeInto(r.app, reader, number);
            r.app.processMessages();
            ProgramRig::settle();
            QWidget* win = r.frontEnd.window(*f);
            const QImage shot = win->grab().toImage().convertToFormat(QImage::Format_RGB32);
            int blocks = 0;
            for (const auto& c : f->controls()) {
                QWidget* w = r.frontEnd.widget(*c);
                if (!w || !w->isVisibleTo(win) || !panel.match(QString::fromStdString(c->name())).hasMatch()) continue;
                const std::string at = std::string(section) + " " + number + " → " + c->name();
                for (const auto& g : f->controls())
                    if (QWidget* gw = r.frontEnd.widget(*g); g->name().rfind("GrB", 0) == 0 && gw && gw->isVisibleTo(win) &&
                                                             gw->geometry().intersects(w->geometry()))
                        faults.push_back(at + " lies under " + g->name());
                if (const std::string t = textFault(*c, w); !t.empty()) faults.push_back(at + " " + t);
                if (c->kind() != Kind::Image) continue;
                ++blocks;
                const InkBox ink = measureInk(shot, QRect(w->mapTo(win, QPoint(0, 0)), w->size()));
                if (ink.contrast < 3 || ink.width < w->width() / 3)
                    faults.push_back(at + " shows no block (" + std::to_string(ink.width) + "×" +
                                     std::to_string(ink.height) + ")");
            }
            // "40": four ten rods and the empty outline of the units; "1234305": 3 hundreds, the 0 tens, 5 units.
            const int want = std::string(number) == "40" ? 4 + 1 + 1 : std::string(number) == "1234305" ? 3 + 1 + 5 : 3 + 2 + 1;
            if (blocks != want)
                faults.push_back(std::string(section) + " " + number + " → " + std::to_string(blocks) + " blocks shown");
        }
        f->hide();
        ProgramRig::settle();
    }
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST(Startup, TheMainMenuShowsFirstAndTheOtherWindowsFollowBeforeAnyInput) {
    Application app;
    app.setClock(std::make_unique<ManualClock>());
    nb::speech::RecordingSpeech speech;
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(picturesDir());
    // The wait for the menu's first frame comes before the busy pointer that
    // holding input shows, and before the rest of start-up.
    int waits = 0;
    auto program = nb::app::startProgramMenuFirst(app, speech, [&](Form& menu) {
        ++waits;
        EXPECT_EQ(menu.name(), "Numbrel");
        EXPECT_TRUE(menu.visible());
        EXPECT_FALSE(app.inputBlocked());
        EXPECT_EQ(app.forms().size(), 1u);
    });
    std::filesystem::current_path(old);
    EXPECT_EQ(waits, 1);
    ASSERT_EQ(program->windows().size(), 1u);
    EXPECT_TRUE(program->mainWindow()->visible());
    EXPECT_TRUE(app.inputBlocked());
    app.processMessages();
    // The same windows, in the same order, as when all are made before the menu shows.
    ProgramRig all;
    std::vector<std::string> names, want;
    for (const auto& w : program->windows()) names.push_back(w->name());
    for (const auto& w : all.program->windows()) want.push_back(w->name());
    EXPECT_EQ(names.size(), 15u);
    EXPECT_EQ(names, want);
    EXPECT_FALSE(app.inputBlocked());
    EXPECT_EQ(program->shell.AboutBox->ProgramIcon->picture().width, program->mainWindow()->Image1->picture().width);
}

TEST(Layout, EveryNamedColourIsReadableOnEveryNamedBackground) {
    // Each colour a rule names, as the text of a box and of a caption lying
    // on a box of each colour; and the background changing under a text
    // already shown.
    const Color names[] = {clBlack, clMaroon, clGreen,   clOlive, clNavy,  clPurple,  clTeal,   clGray, clSilver, clRed,
                           clLime,  clYellow, clBlue,    clFuchsia, clAqua, clWhite, clBtnFace, clInfoBk, clMenu};
    Application app;
    QtFrontEnd frontEnd{app};
    Form form{app, "F", "Couleurs"};
    form.setBounds(10, 10, 400, 300);
    auto* box = form.add<Edit>("Box");
    auto* frame = form.add<GroupBox>("Frame");
    auto* caption = form.add<Label>("Caption", frame);
    caption->setCaption("25");
    box->setText("7");
    form.show();
    std::vector<std::string> faults;
    for (Color paper : names)
        for (Color ink : names) {
            box->setFontColor(ink);
            caption->setFontColor(ink);
            box->setColor(paper);
            frame->setColor(paper);
            for (Control* c : {static_cast<Control*>(box), static_cast<Control*>(caption)}) {
                const auto [shownInk, shownPaper] = inkAndPaper(frontEnd.widget(*c));
                // A mark that no readable shade keeps in its hue becomes the box's paper.
                const bool marked = c == box && isMarkColour(ink) && hex(shownPaper) == hex(toQColor(ink));
                if (!marked && hex(shownPaper) != hex(nb::ui::qt::toQColor(paper)))
                    faults.push_back(c->name() + " on " + colorName(paper) + " shows " + hex(shownPaper));
                if (contrast(shownInk, shownPaper) < minContrastFor(QFontInfo(frontEnd.widget(*c)->font()).pixelSize()))
                    faults.push_back(c->name() + " " + colorName(ink) + " on " + colorName(paper) + ": " +
                                     hex(shownInk) + " on " + hex(shownPaper));
            }
        }
    EXPECT_TRUE(faults.empty()) << joined(faults);
    // A colour that reads well as it is keeps its own shade.
    box->setColor(clWhite);
    box->setFontColor(clNavy);
    EXPECT_EQ(inkAndPaper(frontEnd.widget(*box)).first, QColor(0, 0, 0x80));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
