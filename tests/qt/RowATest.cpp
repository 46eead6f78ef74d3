// Row A of every algebra tutor takes no key while a step is worked, and in
// the real windows no text either: a paste from a box's context menu, a
// middle click or text dropped on it is the desktop box's own editing, which
// the headless box never sees as a key. The layer judges it as the paste key
// typed into that box, which the row discards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <string>

#include "StdRegex.h"
#include "app/MainMenu.h"
#include "app/Shell.h"
#include "app/TaskEditor.h"
#include "qt/ProgramRig.h"

namespace nb {
namespace {

using rig::Program;

// Text dropped on the widget, as the desktop drops a drag from another box.
void dropText(QWidget* w, const QString& text) {
    QMimeData mime;
    mime.setText(text);
    const QPoint at(w->width() - 2, w->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
}

struct TutorCase {
    ui::Button* app::TNumbrel::*entry;
    const char* task;
};

TEST(RowA, TextDroppedOnRowADuringAStepChangesNothing) {
    const TutorCase cases[] = {
        {&app::TNumbrel::PosNumbExt, "12-3*2="},      {&app::TNumbrel::PosNumbContr, "12-3*2="},
        {&app::TNumbrel::RationalNumb, "(-3)+5*2="},  {&app::TNumbrel::RationalNumbPot, "2^2+1*3="},
        {&app::TNumbrel::BitBtn1, "2*3+1/2:(3/4)="},
    };
    const std::regex rowA("[FR]?EdA[0-9]+D?");
    for (const TutorCase& c : cases) {
        Program p;
        p.app.userClick(*(p.program->mainWindow()->*c.entry));
        p.app.processMessages();
        Program::settle();
        ui::Form* f = p.app.activeForm();
        ASSERT_TRUE(f);
        SCOPED_TRACE(f->name() + " " + c.task);
        p.program->shell.MainForm->Memo->setText(c.task);
        ui::Control* answer = f->find("RispondiTuAlg");
        if (!answer) answer = f->find("FRispondiTuAlg");
        ASSERT_TRUE(answer);
        p.app.userClick(*answer);
        ASSERT_TRUE(Program::runUntil([&] { return !p.app.holdingInput(); }, 20000));
        Program::settle();
        int boxes = 0;
        for (const auto& ctl : f->controls()) {
            if (ctl->kind() != ui::Kind::Edit || !ctl->showing() || !std::regex_match(ctl->name(), rowA)) continue;
            auto* le = qobject_cast<QLineEdit*>(p.mirror(*ctl));
            ASSERT_TRUE(le) << ctl->name();
            const std::string before = ctl->text();
            dropText(le, QStringLiteral("7"));
            Program::settle();
            EXPECT_EQ(ctl->text(), before) << ctl->name();
            EXPECT_EQ(le->text().toStdString(), before) << ctl->name();
            ++boxes;
        }
        EXPECT_GE(boxes, 3);
    }
}

}  // namespace
}  // namespace nb
