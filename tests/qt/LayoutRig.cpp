#include "qt/LayoutRig.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTextBlock>
#include <QTextEdit>
#include <QAbstractScrollArea>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QAction>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

#include "app/startup/Startup.h"
#include "qt/InkMeasure.h"
#include "ui/qt/QtFonts.h"

using namespace nb::ui;
using namespace nb::ui::qt;

namespace layout {

namespace {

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
    // (the power and fraction tutors lay their operators clear of the brackets)
    {"Form7|Form8", "([FR]?[A-I]|b|R[AB])s[0-9]+", "([FR]?[A-I]|R[AB])(ga|qa|ta|tc|qc|gc)[0-9]+", Meant::Cover},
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

// Controls of the windows, by patterns of names.
struct Named {
    const char* form;
    const char* pattern;
};

// Labels that keep values for the program (the task position, the source
// column, a mode label the window never shows): a pupil never sees them.
const Named kHidden[] = {
    {"Form7", "IndEspr|LabFatto|EAlgModalita7"},
    {"Form8|FormPt|FormPotFr", "F?IndEspr|PtIndEspr|FLabFatto"},
};

// Every text shown is measured on the window's rendered pixels: its ink's
// height and its contrast with what is drawn under it. These tell apart the
// digits of the number cells and the operators between them (as tall as most
// of those digits); any other text is measured as text.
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
};

// Fixed texts written in paragraphs longer than a window can show, read by
// scrolling: the guides.
const Named kScrolled[] = {
    {"GuidaAlg|GuidaOpMat", "Memo1|MemoOpMat"},
};

// Texts nobody reads as text, left out of the measuring, each for its reason.
const Named kUnread[] = {
    // A fraction's bar: a row of underscores cut to the fraction's width, a
    // line that no one reads as letters.
    {"FormPotFr", "Lin[AB][0-9]+"},
};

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

template <std::size_t N>
bool listed(const Named (&table)[N], const Form& f, const Control& c) {
    for (const Named& n : table)
        if (matches(n.form, f.name()) && matches(n.pattern, c.name())) return true;
    return false;
}

// The text a control shows, a status bar's too.
QString readText(const Control& c, QWidget* w) {
    if (auto* bar = qobject_cast<QStatusBar*>(w)) {
        QStringList texts;
        for (auto* l : bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) texts << l->text();
        return texts.join(QLatin1Char('\n'));
    }
    return shownText(c, w);
}


bool wraps(QWidget* w) {
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->lineWrapMode() != QPlainTextEdit::NoWrap;
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->lineWrapMode() != QTextEdit::NoWrap;
    return false;
}

bool inside(const Control& c, const Control* within) {
    for (const Control* p = c.parent(); p; p = p->parent())
        if (p == within) return true;
    return false;
}

std::vector<std::string> inkFaults(ProgramRig& r, Form& f, const Control* within);

}  // namespace

bool matches(const char* pattern, const std::string& name) {
    return QRegularExpression(QRegularExpression::anchoredPattern(QString::fromUtf8(pattern)))
        .match(QString::fromStdString(name))
        .hasMatch();
}
std::filesystem::path picturesDir() {
    const char* src = std::getenv("NUMBREL_SOURCE_DIR");
    const std::filesystem::path root =
        src ? std::filesystem::path(src) : std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    return root / "src/app/pictures";
}

ProgramRig::ProgramRig() {
    app.setClock(std::make_unique<ManualClock>());
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(picturesDir());
    program = nb::app::startProgram(app, speech);
    std::filesystem::current_path(old);
    settle();
}

ProgramRig::~ProgramRig() {
    program.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ProgramRig::settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

std::string textFault(const Control& c, QWidget* w, QString text) {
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

// The part of a control its caption's ink must lie in: within the outline
// of a button's or a box's frame, and inside a label's frame; the whole
// control else.
QRect captionRoom(QWidget* w) {
    if (qobject_cast<QPushButton*>(w)) return w->rect().adjusted(1, 1, -1, -1);
    if (auto* e = qobject_cast<QLineEdit*>(w); e && e->hasFrame()) return w->rect().adjusted(1, 1, -1, -1);
    if (auto* l = qobject_cast<QLabel*>(w)) return l->contentsRect();
    return w->rect();
}

// Where a caption's ink, accents and descenders included, leaves the room
// it has: drawn as the widget draws it, in its real font, every part of its
// glyphs lies inside the control and inside any clip its painting sets, or
// the pupil reads a cut letter ("Prëte" for "Prête", a "p" without its tail).
std::string captionCut(QWidget* w) {
    const QRect room = captionRoom(w);
    auto at = [](const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "×" +
               std::to_string(r.height());
    };
    for (const DrawnText& t : drawnTexts(w))
        if (!room.contains(t.ink) || !t.shown.contains(t.ink))
            return "\"" + t.text.toStdString() + "\" ink " + at(t.ink) + " not inside its room " + at(room) +
                   (t.shown.contains(room) ? std::string() : ", shown in " + at(t.shown));
    return {};
}

std::vector<std::string> layoutFaults(ProgramRig& r, Form& f, const Control* within) {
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
        if (const std::string t = textFault(*c, w); !t.empty() && !listed(kUnread, f, *c)) say(c->name() + " " + t);
        if (!areaDocument(w) && !listed(kUnread, f, *c) && !covered(w)) {
            // A status bar's panels are labels of their own.
            std::vector<QWidget*> drawn{w};
            if (qobject_cast<QStatusBar*>(w)) {
                drawn.clear();
                for (auto* l : w->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
                    if (l->isVisibleTo(w)) drawn.push_back(l);
            }
            for (QWidget* d : drawn)
                if (const std::string t = captionCut(d); !t.empty()) say(c->name() + " " + t);
        }
        if (listed(kHidden, f, *c) && !covered(w))
            say(c->name() + " shows \"" + shownText(*c, w).toStdString() + "\", a value kept for the program");
        QTextDocument* doc = areaDocument(w);
        const QString text = doc ? doc->toPlainText() : shownText(*c, w);
        if (!text.trimmed().isEmpty() && w->isEnabled()) {
            const int px = QFontInfo(w->font()).pixelSize();
            if (px < kMinTextPixels) say(c->name() + " text " + std::to_string(px) + " px");
            const auto [ink, paper] = inkAndPaper(w);
            if (const double k = contrast(ink, paper); k < neededContrast(w->font()))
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
            // Lines as written, or a short text, show whole, without scrolling.
            if ((lines || !listed(kScrolled, f, *c)) && static_cast<QAbstractScrollArea*>(w)->verticalScrollBar()->maximum() > 0)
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

namespace {

// Where a widget draws its text, in its own coordinates: inside a box's
// frame, beside a check box's or radio button's mark and a button's picture,
// the strip of a group box's title, a multi-line box's page.
QRect textArea(QWidget* w) {
    QStyle* style = w->style();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->hasFrame() ? w->rect().adjusted(2, 2, -2, -2) : w->rect();
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        QStyleOptionButton o;
        o.initFrom(b);
        QRect r = style->subElementRect(QStyle::SE_PushButtonContents, &o, b);
        if (!b->icon().isNull()) {
            // The picture and the caption are centred together, the picture first.
            const int pic = b->iconSize().width() + 4, text = QFontMetrics(b->font()).horizontalAdvance(b->text());
            r.setLeft(std::max(r.left(), r.center().x() - (pic + text) / 2 + pic));
        }
        return r;
    }
    if (auto* b = qobject_cast<QCheckBox*>(w)) {
        QStyleOptionButton o;
        o.initFrom(b);
        return style->subElementRect(QStyle::SE_CheckBoxContents, &o, b);
    }
    if (auto* b = qobject_cast<QRadioButton*>(w)) {
        QStyleOptionButton o;
        o.initFrom(b);
        return style->subElementRect(QStyle::SE_RadioButtonContents, &o, b);
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        // The title's own place, as the style lays it on the frame.
        QStyleOptionGroupBox o;
        o.initFrom(g);
        o.text = g->title();
        o.textAlignment = g->alignment();
        o.lineWidth = 1;
        o.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        return style->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
    }
    if (auto* a = qobject_cast<QAbstractScrollArea*>(w)) return a->viewport()->geometry();
    if (auto* l = qobject_cast<QFrame*>(w)) return l->contentsRect();
    return w->rect();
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
        QString text;
        Ink what;
        InkBox ink;
    };
    std::vector<Seen> seen;
    for (const auto& c : f.controls()) {
        if (within && !inside(*c, within)) continue;
        QWidget* w = r.frontEnd.widget(*c);
        if (!w || w == win || !w->isVisibleTo(win) || covered(w) || listed(kUnread, f, *c)) continue;
        // A multi-line box line by line, that no two lines pass for one tall one.
        if (areaDocument(w)) {
            const QPoint page = static_cast<QAbstractScrollArea*>(w)->viewport()->mapTo(win, QPoint(0, 0));
            for (const ShownLine& l : areaLines(w))
                if (!l.text.trimmed().isEmpty())
                    seen.push_back({c.get(), w, l.text, Ink::Text, measureInk(shot, l.place.translated(page))});
            continue;
        }
        const QString text = readText(*c, w);
        if (text.trimmed().isEmpty()) continue;
        Ink what = Ink::Text;
        for (const Measured& k : kMeasured)
            if (matches(k.form, f.name()) && matches(k.pattern, c->name())) what = k.what;
        QRect box = textArea(w);
        // An operator without the bracket slots its label reaches into.
        if (what == Ink::Operator) box.adjust(3, 0, -3, 0);
        seen.push_back({c.get(), w, text, what, measureInk(shot, box.translated(w->mapTo(win, QPoint(0, 0))))});
    }
    // The titles of the window's menu bar.
    if (auto* bar = win->findChild<QMenuBar*>(); bar && bar->isVisible() && !within)
        for (const auto& c : f.controls())
            if (QAction* a = c->kind() == Kind::MenuItem ? r.frontEnd.action(*c) : nullptr;
                a && a->isVisible() && !a->text().isEmpty() && bar->actions().contains(a)) {
                const QRect box = bar->actionGeometry(a).translated(bar->mapTo(win, QPoint(0, 0)));
                seen.push_back({c.get(), bar, a->text(), Ink::Text, measureInk(shot, box.adjusted(2, 2, -2, -2))});
            }
    // The items of each menu the bar opens, drawn as the open menu draws them
    // (a greyed item says "not now", as a disabled control does).
    if (auto* bar = win->findChild<QMenuBar*>(); bar && bar->isVisible() && !within)
        for (QAction* title : bar->actions()) {
            QMenu* menu = title->menu();
            if (!menu || !title->isVisible()) continue;
            menu->ensurePolished();
            menu->adjustSize();
            const QImage drawn = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
            for (const auto& c : f.controls())
                if (QAction* a = c->kind() == Kind::MenuItem ? r.frontEnd.action(*c) : nullptr;
                    a && a->isVisible() && a->isEnabled() && !a->isSeparator() && !a->text().isEmpty() &&
                    menu->actions().contains(a))
                    seen.push_back({c.get(), menu, a->text(), Ink::Text,
                                    measureInk(drawn, menu->actionGeometry(a).adjusted(2, 2, -2, -2))});
        }
    // A text's ink stands clear of every other control: one laid on it, or on
    // the strip of a group box's title, cuts its letters, the descenders
    // first. Ink that reaches a control's edge counts as cut there. A label
    // that fills no background draws only its letters, which stand clear of
    // the text's; a bevel only the lines of its edges; a control wholly
    // under another is not drawn.
    std::map<const Control*, QRect> inkOf;
    for (const Seen& s : seen)
        if (s.w == r.frontEnd.widget(*s.c) && !s.ink.box.isEmpty()) inkOf[s.c] = inkOf[s.c].united(s.ink.box);
    std::map<std::pair<std::string, std::string>, std::string> cut;
    for (const auto& [c, ink] : inkOf) {
        QWidget* w = r.frontEnd.widget(*c);
        const QRect reach = ink.adjusted(-1, -1, 1, 1);
        for (const auto& o : f.controls()) {
            QWidget* ow = r.frontEnd.widget(*o);
            if (o.get() == c || !ow || ow == win || o->kind() == Kind::MenuItem || !ow->isVisibleTo(win) ||
                ow->width() <= 0 || ow->height() <= 0 || covered(ow) || inside(*c, o.get()) ||
                (within && !inside(*o, within)))
                continue;
            QRect at(ow->mapTo(win, QPoint(0, 0)), ow->size());
            if (o->kind() == Kind::Bevel && at.adjusted(2, 2, -2, -2).contains(reach)) continue;
            if (o->kind() == Kind::Label && !ow->autoFillBackground()) {
                const auto it = inkOf.find(o.get());
                if (it == inkOf.end()) continue;
                at = it->second;
            }
            if (!at.intersects(reach)) continue;
            if (o->parent() == c->parent() && meantOverlap(f, *c, w->geometry(), *o, ow->geometry())) continue;
            const auto pair = std::minmax(c->name(), o->name());  // two texts meeting: said once
            cut.emplace(std::pair{pair.first, pair.second},
                        f.name() + ": the ink of " + c->name() + " \"" + shownText(*c, w).toStdString() + "\" (" +
                            std::to_string(ink.x()) + "," + std::to_string(ink.y()) + " " +
                            std::to_string(ink.width()) + "×" + std::to_string(ink.height()) + ") meets " + o->name());
        }
    }
    for (auto& [pair, s] : cut) faults.push_back(std::move(s));
    for (const Seen& s : seen) {
        const std::string name = s.c->name() + " \"" + s.text.toStdString() + "\"";
        // A disabled control's caption is greyed on purpose: it says "not now".
        if (s.w->isEnabled() && s.ink.contrast < neededContrast(s.w->font()))
            faults.push_back(f.name() + ": " + name + " drawn " + hex(s.ink.ink) + " on " + hex(s.ink.paper) +
                             ": contrast " + std::to_string(s.ink.contrast));
        // A mark is seen in its colour, in the digit's ink or in the paper under it.
        if (isMarkColour(s.c->fontColor()) && !keepsHue(s.ink.ink, s.c->fontColor()) &&
            !keepsHue(s.ink.paper, s.c->fontColor()))
            faults.push_back(f.name() + ": " + name + " " + colorName(s.c->fontColor()) + " drawn " + hex(s.ink.ink));
        const QString& text = s.text;
        const bool tall = text.contains(QRegularExpression(QStringLiteral("[0-9A-Z]")));
        if (s.what != Ink::Operator && tall && s.ink.body < kMinInkPixels)
            faults.push_back(f.name() + ": " + name + " " + std::to_string(s.ink.body) + " px of ink");
        if (s.what != Ink::Operator) continue;
        // The digits beside it: the tallest of the number cells of its row
        // (but the one with the focus, whose caret would pass for a digit).
        int digits = 0;
        for (const Seen& d : seen)
            if (d.what == Ink::Digits && !d.w->hasFocus() && d.w->parentWidget() == s.w->parentWidget() &&
                std::abs(d.w->y() - s.w->y()) < 20)
                digits = std::max(digits, d.ink.height);
        if (std::max(s.ink.width, s.ink.height) < kMinOperatorShare * digits)
            faults.push_back(f.name() + ": " + name + " " + std::to_string(s.ink.width) + "×" +
                             std::to_string(s.ink.height) + " px beside digits of " + std::to_string(digits));
    }
    return faults;
}

}  // namespace

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& l : v) s += l + "\n";
    return s;
}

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

}  // namespace layout
