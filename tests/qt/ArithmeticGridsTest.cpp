// The column tutor in real widgets: each section of the main menu shows its
// own grid only, and every cell of it is the widget a click at its place hits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "app/MainMenu.h"
#include "app/startup/Startup.h"
#include "arithmetic/FormNUM.h"
#include "speech/RecordingSpeech.h"
#include "ui/Headless.h"
#include "ui/UI.h"
#include "ui/qt/QtFrontEnd.h"

using namespace nb;

namespace {

struct Program {
    ui::Application app;
    ui::qt::QtFrontEnd frontEnd{app};
    speech::RecordingSpeech speech;
    std::unique_ptr<app::Program> program;

    Program() {
        ui::installHeadlessServices(app);  // no modal desktop dialog in a test
        program = app::startProgram(app, speech);
        app.setMainForm(program->mainWindow());
        settle();
    }
    ~Program() {
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    arith::TFormNUM& tutor() { return *static_cast<arith::TFormNUM*>(program->ctx.arithmetic->form()); }
};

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
