// Every window of the program as a pupil sees it, in its real fonts under the
// offscreen platform: each visible caption fits its control, the digits of
// the number cells are large enough to read, no two visible controls lie on
// each other unless the layout means it, and each window fits a 1280×1024
// screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "algebra/fractions/TFormPotFr.h"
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

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
constexpr int kMinDigitPixels = 14;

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
};

// Number cells whose digits a pupil reads: the integer tutor's cells and the
// column tutor's digit cells.
struct NumberCells {
    const char* form;
    const char* pattern;
};
const NumberCells kNumberCells[] = {
    {"Form7", "Ed[A-I][0-9]+"},
    {"FormPt", "REd[AB][0-9]+"},
    {"Form8", "[FR]Ed[AB][0-9]+"},
    {"FormPotFr", "REd[AB][0-9]+D?|EdRis(Nmr|Dnm)"},
    {"FormNUM", "(Ad|St)[123].*"},
    {"FormNUM", "(Mo[1-8]|RSMo9|Dvd|Dvs|Qzn|Dv[1-6]).*"},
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

bool isNumberCell(const Form& f, const Control& c) {
    if (c.kind() != Kind::Edit) return false;
    for (const NumberCells& n : kNumberCells)
        if (f.name() == n.form && matches(n.pattern, c.name())) return true;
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

// Why the control's text does not fit its box in its real font; empty when it fits.
std::string textFault(const Control& c, QWidget* w) {
    const QString text = shownText(c, w);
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
        const int frame = w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        roomW = w->width() - 2 * frame - 2 * 2 - tm.left() - tm.right() - 1;  // two-pixel margins, the caret
        roomH = w->height() - 2 * frame;
        needH = inkHigh;
    }
    if (needW <= roomW && needH <= roomH) return {};
    return "\"" + text.toStdString() + "\" needs " + std::to_string(needW) + "×" + std::to_string(needH) + ", has " +
           std::to_string(roomW) + "×" + std::to_string(roomH);
}

// The faults of one shown window, one line each.
std::vector<std::string> layoutFaults(ProgramRig& r, Form& f) {
    std::vector<std::string> faults;
    auto say = [&](const std::string& s) { faults.push_back(f.name() + ": " + s); };
    const Rect& b = f.bounds();
    if (b.left < 0 || b.top < 0 || b.left + b.width > kScreenWidth || b.top + b.height > kScreenHeight)
        say("window " + std::to_string(b.width) + "×" + std::to_string(b.height) + " at " + std::to_string(b.left) +
            "," + std::to_string(b.top) + " leaves the screen");
    QWidget* win = r.frontEnd.window(f);
    std::vector<const Control*> shown;
    for (const auto& c : f.controls()) {
        QWidget* w = r.frontEnd.widget(*c);
        if (!w || w == win || c->kind() == Kind::MenuItem || !w->isVisibleTo(win)) continue;
        shown.push_back(c.get());
        if (QWidget* p = w->parentWidget(); p && !p->rect().contains(w->geometry()))
            say(c->name() + " reaches out of " + (c->parent() ? c->parent()->name() : std::string("its window")));
        if (const std::string t = textFault(*c, w); !t.empty()) say(c->name() + " " + t);
        if (isNumberCell(f, *c)) {
            const int high = QFontMetrics(w->font()).tightBoundingRect(QStringLiteral("0123456789")).height();
            if (high < kMinDigitPixels) say(c->name() + " digits " + std::to_string(high) + " px high");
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
        for (const std::string& s : layoutFaults(r, f)) faults.push_back(s);
        f.hide();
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
    auto program = nb::app::startProgramMenuFirst(app, speech);
    std::filesystem::current_path(old);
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
