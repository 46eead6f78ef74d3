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

using Row = std::array<ui::Edit*, arith::kPlaces>;

}  // namespace

TEST(ArithmeticGrids, EachSectionShowsOnlyItsOwnCells) {
    Program p;
    arith::TFormNUM& f = p.tutor();
    app::TNumbrel& menu = *p.program->mainWindow();
    struct Section {
        const char* name;
        ui::Button* entry;
        std::vector<const Row*> own, other;
    };
    const std::vector<const Row*> add{&f.Ad1, &f.Ad2, &f.Ad3}, sub{&f.St1, &f.St2, &f.St3};
    // Back and forth, so that a grid once shown must hide again.
    const Section sections[] = {{"Soustractions", menu.BtSubtraction, sub, add},
                                {"Additions", menu.BtAddiction, add, sub},
                                {"Soustractions again", menu.BtSubtraction, sub, add}};
    for (const Section& s : sections) {
        SCOPED_TRACE(s.name);
        p.app.userClick(*s.entry);
        p.app.processMessages();
        Program::settle();
        QWidget* window = p.frontEnd.window(f);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isVisible());
        for (const Row* row : s.other)
            for (ui::Edit* cell : *row) EXPECT_FALSE(p.frontEnd.widget(*cell)->isVisible()) << cell->name();
        for (const Row* row : s.own)
            for (ui::Edit* cell : *row) {
                QWidget* w = p.frontEnd.widget(*cell);
                ASSERT_TRUE(w->isVisible()) << cell->name();
                // Nothing lies over the cell: a click at its centre reaches it.
                const QPoint centre = w->mapTo(window, w->rect().center());
                QWidget* hit = window->childAt(centre);
                EXPECT_TRUE(hit == w || w->isAncestorOf(hit))
                    << cell->name() << " is covered by " << (hit ? hit->objectName().toStdString() : "nothing");
            }
    }
}
