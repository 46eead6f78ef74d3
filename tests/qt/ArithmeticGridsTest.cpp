// The column tutor in real widgets: each section of the main menu shows its
// own grid only, and every cell of it is the widget a click at its place hits;
// the right button on a grid frees the held pointer; what the pupil types and
// clicks while the tutor reads aloud all arrives where it was aimed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <functional>

#include <memory>
#include <string>
#include <vector>

#include "app/MainMenu.h"
#include "app/Shell.h"
#include "app/TaskEditor.h"
#include "app/startup/Startup.h"
#include "arithmetic/FormNUM.h"
#include "speech/RecordingSpeech.h"
#include "ui/Headless.h"
#include "ui/UI.h"
#include "ui/qt/QtFrontEnd.h"
#include "qt/ProgramRig.h"

using namespace nb;
using namespace nb::rig;

namespace {

ui::Edit* cellWithHint(ui::GroupBox* grid, const std::string& hint) {
    for (ui::Control* c : grid->children())
        if (auto* e = dynamic_cast<ui::Edit*>(c); e && e->hint == hint) return e;
    return nullptr;
}

}  // namespace

TEST(ArithmeticGrids, EachSectionShowsOnlyItsOwnCells) {
    Program p;
    arith::TFormNUM& f = p.tutor();
    app::TNumbrel& menu = *p.program->mainWindow();
    struct Section {
        const char* name;
        ui::Button* entry;
        ui::GroupBox* grid;
    };
    // Back and forth, so that a grid once shown must hide again.
    const Section sections[] = {{"Soustractions", menu.BtSubtraction, f.GrBSottrazioni},
                                {"Additions", menu.BtAddiction, f.GrBAddizioni},
                                {"Multiplications", menu.BtMoltiplication, f.GrBMoltiplicazioni},
                                {"Divisions", menu.BtDivision, f.GrBDivisioni},
                                {"Soustractions again", menu.BtSubtraction, f.GrBSottrazioni}};
    const std::vector<ui::GroupBox*> grids{f.GrBAddizioni, f.GrBSottrazioni, f.GrBMoltiplicazioni, f.GrBDivisioni};
    for (const Section& s : sections) {
        SCOPED_TRACE(s.name);
        p.app.userClick(*s.entry);
        p.app.processMessages();
        Program::settle();
        QWidget* window = p.frontEnd.window(f);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isVisible());
        int ownCells = 0;
        for (ui::GroupBox* grid : grids)
            for (ui::Control* c : grid->children()) {
                if (!dynamic_cast<ui::Edit*>(c)) continue;
                QWidget* w = p.frontEnd.widget(*c);
                if (grid != s.grid) {
                    EXPECT_FALSE(w->isVisible()) << c->name();
                    continue;
                }
                if (!c->visible()) continue;  // hidden by design (loan marks, raised digits)
                ++ownCells;
                ASSERT_TRUE(w->isVisible()) << c->name();
                // Nothing lies over the cell: a click at its centre reaches it.
                const QPoint centre = w->mapTo(window, w->rect().center());
                QWidget* hit = window->childAt(centre);
                EXPECT_TRUE(hit == w || w->isAncestorOf(hit))
                    << c->name() << " is covered by " << (hit ? hit->objectName().toStdString() : "nothing");
            }
        EXPECT_GE(ownCells, 30);
    }
}

TEST(ArithmeticGrids, TheRightButtonOnTheGridFreesTheHeldPointerAndStops) {
    struct Case {
        const char* name;
        bool division;
        Qt::MouseButton button;
        bool freed;
        const char* lesson = nullptr;  // a task line worked by "Reponds"
    } cases[] = {
        {"division, right button", true, Qt::RightButton, true},
        {"division, left button", true, Qt::LeftButton, false},
        {"multiplication, right button", false, Qt::RightButton, true},
        {"multiplication lesson, right button", false, Qt::RightButton, true, "34*12="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Program p;
        arith::TFormNUM& f = p.tutor();
        app::TNumbrel& menu = *p.program->mainWindow();
        p.app.userClick(c.division ? *menu.BtDivision : *menu.BtMoltiplication);
        p.app.processMessages();
        Program::settle();
        ui::GroupBox* grid = c.division ? f.GrBDivisioni : f.GrBMoltiplicazioni;
        const std::array<ui::Label*, 3> notice = c.division ? std::array{f.Label40, f.Label41, f.Label44}
                                                            : std::array{f.Label42, f.Label43, f.Label45};
        if (c.division) {
            // As a pupil starts a division: both numbers, then the quotient's first digit.
            for (auto [cell, digits] : {std::pair{cellWithHint(grid, "\xC3\x89" "cris le dividende"), "5304"},
                                        std::pair{cellWithHint(grid, "\xC3\x89" "cris le diviseur"), "68"}}) {
                ASSERT_NE(cell, nullptr);
                p.app.userClick(*cell);
                for (const char* d = digits; *d; ++d) p.app.typeKey(*cell, ui::strokeForChar(char32_t(*d)));
            }
            ui::Edit* quotient = cellWithHint(grid, "\xC3\x89" "cris le quotient");
            ASSERT_NE(quotient, nullptr);
            p.app.userClick(*quotient);
            p.app.processMessages();
            p.app.typeKey(*p.app.focused(), ui::strokeForChar(U'7'));
            p.app.processMessages();
        } else if (c.lesson) {
            // The lesson lays the task and holds the pointer for its partial products.
            p.program->shell.MainForm->Memo->setText(c.lesson);
            p.app.userClick(*f.RispondiTu);
            p.app.processMessages();
        } else {
            f.startMouseLock();
        }
        Program::settle();
        ASSERT_TRUE(f.TimerDivMouse->enabled());
        for (ui::Label* l : notice) ASSERT_TRUE(l->visible()) << l->name();
        f.BtStopLez->setEnabled(false);
        f.BtValutazione->setEnabled(false);

        // Where the lock holds the pointer: an empty place of the grid box.
        QWidget* box = p.mirror(*grid);
        mouseClick(box, QPoint(box->width() - 60, box->height() - 130), c.button);
        Program::runUntil([&] { return !p.app.holdingInput(); }, 2000);
        Program::settle();

        EXPECT_EQ(f.TimerDivMouse->enabled(), !c.freed);
        for (ui::Label* l : notice) EXPECT_EQ(l->visible(), !c.freed) << l->name();
        EXPECT_EQ(f.BtStopLez->enabled(), c.freed);
        EXPECT_EQ(f.BtValutazione->enabled(), c.freed);  // "Stop/Haut" ran
        EXPECT_EQ(f.state.StopRequested, c.freed ? 1 : 0);
    }
}

TEST(ArithmeticGrids, KeysAndClicksMadeWhileTheTutorReadsArriveWhereTheyWereAimed) {
    // Every digit typed into the grid is read aloud with input blocked; the
    // pupil goes on typing at 0.2 s a key and clicks the divisor between the
    // two numbers.
    Program p;
    arith::TFormNUM& f = p.tutor();
    app::TNumbrel& menu = *p.program->mainWindow();
    p.app.userClick(*menu.BtDivision);
    p.app.processMessages();
    Program::settle();
    ui::Edit* dividend = cellWithHint(f.GrBDivisioni, "\xC3\x89" "cris le dividende");
    ui::Edit* divisor = cellWithHint(f.GrBDivisioni, "\xC3\x89" "cris le diviseur");
    ASSERT_NE(dividend, nullptr);
    ASSERT_NE(divisor, nullptr);
    mouseClick(p.mirror(*dividend), QPoint(5, 5), Qt::LeftButton);
    Program::settle();
    ASSERT_TRUE(p.mirror(*dividend)->hasFocus());
    p.speech.readingMs = 350;

    const std::string dividendDigits = "123456789", divisorDigits = "12345";
    PupilAtPace pupil(200);
    for (char d : dividendDigits) pupil.then([d] { typeChar(d); });
    pupil.then([&] { mouseClick(p.mirror(*divisor), QPoint(5, 5), Qt::LeftButton); });
    for (char d : divisorDigits) pupil.then([d] { typeChar(d); });
    pupil.start();
    ASSERT_TRUE(Program::runUntil([&] { return pupil.allMade() && !p.app.holdingInput(); }, 30000));
    Program::settle();

    EXPECT_GT(p.speech.readings, 0);
    EXPECT_EQ(p.speech.busyReadings, p.speech.readings);  // the pointer showed busy while input waited
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(f.RichOperat->text(), dividendDigits);
    EXPECT_EQ(f.RichDivMol->text(), divisorDigits);
}
