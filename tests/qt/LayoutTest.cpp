// Every window of the program as a pupil sees it, in its real fonts under the
// offscreen platform on a 1366×768 screen: each visible caption fits its
// control, the whole of its ink (accents and descenders) drawn inside it,
// every text is large enough to read and stands out from its
// background, the texts a pupil works with (digits, operators, exponents,
// marks, loans, counters, row letters) measured on the window's rendered
// pixels, a fixed text shows its lines as written, no two visible controls
// lie on each other unless the layout means it, no text's ink meets another
// control, values kept for the program stay out of sight, and each window
// opens wholly on the screen, as it opens and with a tutor at work.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "algebra/fractions/TFormPotFr.h"
#include "algebra/integers/TForm7.h"
#include "algebra/powers/ReadingOrder.h"
#include "algebra/powers/TFormPt.h"
#include "algebra/signed/TForm8.h"
#include "app/Guides.h"
#include "app/MainMenu.h"
#include "app/Shell.h"
#include "app/startup/Startup.h"
#include "arithmetic/FormNUM.h"
#include "qt/InkMeasure.h"
#include "qt/LayoutRig.h"
#include "ui/qt/QtFonts.h"

using namespace nb::ui;
using namespace nb::ui::qt;
using namespace layout;

namespace {

// Rows A and B of a grid with an operation marked in each colour of the
// marker: a product in red, a sum in blue, what is copied in teal.
void markRows(nb::alg::Table& t) {
    using nb::alg::Colour;
    struct Laid {
        const char* number;
        Colour colour;
        const char* op;
        Colour opColour;
    };
    const Laid cells[] = {{"12", Colour::Red, "*", Colour::Red},
                          {"34", Colour::Red, "+", Colour::Blue},
                          {"567", Colour::Blue, "-", Colour::Teal},
                          {"8", Colour::Teal, "=", Colour::Teal}};
    for (char row : {'A', 'B'})
        for (int k = 1; k <= 4; ++k) {
            const Laid& l = cells[k - 1];
            auto& c = t.row(row).cell(k);
            c.number = {l.number, l.colour};
            c.op = {l.op, l.opColour};
        }
}

// A window dressed as a pupil sees it at work: the tutors' grids hold an
// expression in the colours of their marks, the counters show.
void dress(ProgramRig& r, Form& f) {
    if (f.name() == "Form7") {
        // An expression with three-digit numbers and brackets in row A.
        typeInto(r.app, *f.find("EdA1"), "ad123q456ce7z ");
        ProgramRig::settle();
        auto& w = static_cast<nb::alg::integers::TForm7&>(f);
        w.handle([&] { markRows(w.tutor().table); });
    }
    if (f.name() == "Form8") {
        auto& w = static_cast<nb::alg::sgn::TForm8&>(f);
        w.handle([&] {
            for (auto g : {nb::alg::sgn::Grid::Positive, nb::alg::sgn::Grid::Signed}) markRows(w.tutor().state(g).table);
        });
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
    }
    if (f.name() == "FormPotFr") {
        // Fractions with brackets and exponents in both rows, a product's
        // cross-simplification under way (olive, its boxes in row B lime),
        // and the result boxes open under row B with their label.
        auto& w = static_cast<nb::alg::fractions::TFormPotFr&>(f);
        w.handle([&] {
            using nb::alg::powers::Background;
            using nb::alg::powers::Colour;
            auto& b = w.tutor().board;
            nb::alg::fractions::readExpression(b.a, "(12/45)*(6/7)+{[6/7]-1}:8/9=");
            nb::alg::fractions::readExpression(b.b, "1234/2025+{[6/7]-1}:8/9=");
            for (int k : {1, 2}) b.a.cell(k).number.colour = b.a.cell(k).den.colour = Colour::Olive;
            b.a.cell(1).op.colour = Colour::Olive;
            b.b.cell(1).den = {"5", Colour::Olive};
            b.b.cell(1).denBg = Background::Lime;
            b.b.cell(2).number = {"4", Colour::Olive};
            b.b.cell(2).numberBg = Background::Lime;
            b.result.num.text = "-123";
            b.result.den.text = "4567";
            b.result.numVisible = b.result.denVisible = b.result.captionVisible = true;
            b.result.caption = " Simplifier";
            b.result.captionColour = nb::ui::clOlive;
            b.result.cell = b.result.captionCell = 2;
        });
    }
    ProgramRig::settle();
    // The counters as they show once work on an expression starts.
    if (Control* cover = f.find("ImageAlg")) {
        cover->hide();
        ProgramRig::settle();
    }
}

}  // namespace

TEST(Layout, EveryWindowIsLegibleAndFitsTheScreen) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, kScreenWidth, kScreenHeight));
    ProgramRig r;
    std::vector<std::string> faults;
    // Each section as the main menu opens it, in the place it puts its
    // windows: as it opens, and at work.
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
                if (w->find("ImageAlg")) {
                    dress(r, *w);
                    for (const std::string& s : layoutFaults(r, *w)) faults.push_back(button->name() + " at work → " + s);
                    w->find("ImageAlg")->show();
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
        dress(r, f);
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
    // on a box of each colour, in the faces of the windows' texts: the
    // captions', the cells' (21 pixels, short of large text), an operator's
    // (19 pixels in bold, large) and the column tutor's digits (25 in bold);
    // and the background changing under a text already shown.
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
    const Font faces[] = {Font{}, Font{"MS Serif", 16, clWindowText, {}}, Font{"Verdana", 14, clBlack, {true}},
                          Font{"Verdana", 19, clBlack, {true}}};
    std::vector<std::string> faults;
    for (const Font& face : faces)
    for (Color paper : names)
        for (Color ink : names) {
            Font f = face;
            f.color = ink;
            box->setFont(f);
            caption->setFont(f);
            box->setColor(paper);
            frame->setColor(paper);
            for (Control* c : {static_cast<Control*>(box), static_cast<Control*>(caption)}) {
                const auto [shownInk, shownPaper] = inkAndPaper(frontEnd.widget(*c));
                // A mark that no readable shade keeps in its hue becomes the box's paper.
                const bool marked = c == box && isMarkColour(ink) && hex(shownPaper) == hex(toQColor(ink));
                if (!marked && hex(shownPaper) != hex(nb::ui::qt::toQColor(paper)))
                    faults.push_back(c->name() + " on " + colorName(paper) + " shows " + hex(shownPaper));
                if (contrast(shownInk, shownPaper) < neededContrast(frontEnd.widget(*c)->font()))
                    faults.push_back(c->name() + " " + colorName(ink) + " on " + colorName(paper) + " in " + face.name +
                                     " " + std::to_string(face.size) + ": " + hex(shownInk) + " on " + hex(shownPaper));
            }
        }
    EXPECT_TRUE(faults.empty()) << joined(faults);
    // A colour that reads well as it is keeps its own shade; one that does
    // not is shaded and still seen as its colour: red digits in a cell.
    box->setFont(faces[1]);
    box->setColor(clWhite);
    box->setFontColor(clNavy);
    EXPECT_EQ(inkAndPaper(frontEnd.widget(*box)).first, QColor(0, 0, 0x80));
    box->setFontColor(clRed);
    const QColor red = inkAndPaper(frontEnd.widget(*box)).first;
    EXPECT_NE(red, QColor(0xFF, 0, 0));
    EXPECT_TRUE(keepsHue(red, clRed)) << hex(red);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}


TEST(Layout, ACaptionShowsWholeInAControlAsTallAsItsInk) {
    // Each kind of control with a caption, as tall as the caption's ink
    // and its frame and no taller, in the small face of the grids' buttons
    // and in the desktop's: an accent over a small letter, descenders, both.
    // Whatever the kind, the style's line (taller than that) must not cut
    // the letters at the control's edges.
    Application app;
    QtFrontEnd frontEnd{app};
    Form form{app, "F", "Légendes"};
    form.setBounds(10, 10, 400, 300);
    const std::vector<Control*> kinds = {form.add<Button>("Button"), form.add<Label>("Label"),
                                         form.add<CheckBox>("CheckBox"), form.add<RadioButton>("RadioButton"),
                                         form.add<Panel>("Panel")};
    form.show();
    const Font faces[] = {Font{"Arial", 8, clTeal, {}}, Font{}};
    std::vector<std::string> faults;
    for (Control* c : kinds)
        for (const Font& face : faces)
            for (const char* caption : {"Prête", "Rispondi", "gêpe"}) {
                c->setFont(face);
                c->setCaption(caption);
                c->setBounds(10, 10, 160, 40);
                QWidget* w = frontEnd.widget(*c);
                const int frame = w->height() - captionRoom(w).height();
                const int ink = QFontMetrics(w->font()).tightBoundingRect(QString::fromUtf8(caption)).height();
                c->setBounds(10, 10, 160, ink + frame);
                ProgramRig::settle();
                if (const std::string cut = captionCut(w); !cut.empty())
                    faults.push_back(c->name() + " " + std::to_string(w->height()) + " px in " + face.name + ": " + cut);
            }
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST(Layout, EachBracketsExponentStandsAfterItsOwnBracketInTheRealFonts) {
    // Lines of the power and the fraction tutor laid into rows A and B, read
    // left to right in the frame as the window shows them: by the labels'
    // real places (each sized to its text in its font) and by their ink, each
    // closer's exponent after its closer and before the next one, the operator
    // after them; the texts legible and clear of each other.
    struct Laid {
        const char* form;
        const char* a;
        const char* b;
    };
    const Laid lines[] = {
        {"FormPt", "{[(2+1)^2]^3}^2:3=", "{[3^2]^3}^2:3="},
        {"FormPt", "(2^3)^2*[(4-1)^2]^3-{6^2}^2=", "8^2*[3^2]^3-{6^2}^2="},
        {"FormPt", "1+2+3+4+6+6+7+{[(8)^2]^3}^2+{[(9)^2]^3}^2+{[(1)^2]^3}^2+{[(2)^2]^3}^2+{[(3)^2]^3}^2=",
         "1+2+3+4+6+6+7+{[(8)^2]^3}^2+{[(9)^2]^3}^2+{[(1)^2]^3}^2+{[(2)^2]^3}^2+{[(3)^2]^3}^2="},
        {"FormPotFr", "1/2-{[(-6)-1]^3}^1=", "1/2-{[-7]^3}^1="},
        {"FormPotFr", "{[(1/2)^2]^3}^2+{[(3/4)^2]^2}^2=", "{[1/4]^3}^2+{[(3/4)^2]^2}^2="},
        {"FormPotFr", "1/2+1+1+1+1+1+1+1+{[(1/2)^2]^3}^2+{[(1/3)^2]^3}^2+{[(1/4)^2]^3}^2+{[(1/7)^2]^3}^2=",
         "1/2+1+1+1+1+1+1+1+{[(1/2)^2]^3}^2+{[(1/3)^2]^3}^2+{[(1/4)^2]^3}^2+{[(1/7)^2]^3}^2="},
    };
    ProgramRig r;
    std::vector<std::string> faults;
    for (const Laid& l : lines) {
        Form* f = nullptr;
        for (const auto& w : r.program->windows())
            if (w->name() == l.form) f = w.get();
        ASSERT_NE(f, nullptr) << l.form;
        f->show();
        if (auto* pt = dynamic_cast<nb::alg::powers::TFormPt*>(f))
            pt->handle([&] {
                auto& a = pt->tutor().row('A');
                auto& b = pt->tutor().row('B');
                nb::alg::powers::clearRow(a);
                nb::alg::powers::clearRow(b);
                nb::alg::powers::layOutStep(a, l.a);
                nb::alg::powers::layOutStep(b, l.b);
                nb::alg::powers::hideEmptyCells(a, b);
            });
        if (auto* fr = dynamic_cast<nb::alg::fractions::TFormPotFr*>(f))
            fr->handle([&] {
                auto& board = fr->tutor().board;
                nb::alg::powers::clearRow(board.a);
                nb::alg::powers::clearRow(board.b);
                nb::alg::fractions::readExpression(board.a, l.a);
                nb::alg::fractions::readExpression(board.b, l.b);
            });
        ProgramRig::settle();
        const Control* frame = f->find("GrBxNumPosNeg");
        QWidget* fw = r.frontEnd.widget(*frame);
        const QImage shot = fw->grab().toImage().convertToFormat(QImage::Format_RGB32);
        auto placed = [&](const Control& c) -> std::optional<Rect> {
            const QRect g = r.frontEnd.widget(c)->geometry();
            return Rect{g.x(), g.y(), g.width(), g.height()};
        };
        auto inked = [&](const Control& c) -> std::optional<Rect> {
            QWidget* w = r.frontEnd.widget(c);
            if (c.kind() == Kind::Edit) return placed(c);
            const InkBox ink = measureInk(shot, w->geometry());
            if (ink.box.isEmpty()) return std::nullopt;
            return Rect{ink.box.x(), ink.box.y(), ink.box.width(), ink.box.height()};
        };
        for (char row : {'A', 'B'}) {
            const std::string at = std::string(l.a) + " row " + row + ": ";
            for (const std::string& s : nb::alg::powers::testing::readingOrderFaults(*f, row, fw->width(), placed))
                faults.push_back(at + s);
            for (const std::string& s : nb::alg::powers::testing::readingOrderFaults(*f, row, fw->width(), inked))
                faults.push_back(at + "ink " + s);
        }
        for (const std::string& s : layoutFaults(r, *f, frame)) faults.push_back(std::string(l.a) + ": " + s);
        f->hide();
        ProgramRig::settle();
    }
    EXPECT_TRUE(faults.empty()) << joined(faults);
}
