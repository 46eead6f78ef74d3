// The marks of a column grid in work and the place-value panel, as a pupil
// sees them in the column tutor's real window: legible on the rendered pixels
// and clear of the grids.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <QWidget>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/MainMenu.h"
#include "arithmetic/FormNUM.h"
#include "qt/InkMeasure.h"
#include "qt/LayoutRig.h"

using namespace nb::ui;
using namespace layout;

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
