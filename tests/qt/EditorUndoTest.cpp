// The task editor's Undo in its real window: Ctrl+Z, the shortcut its Edit
// menu shows, typed into the memo as a hand types it (Ctrl down first, on
// its own, then Z), goes through Qt's own shortcut handling to the menu's
// Undo, and does what the menu's item does: enabled, it takes back the last
// edit, and the next key goes in where the teacher was typing; greyed (after
// a save), it takes nothing back and the menu stays greyed. Keys held while
// the program holds input (a tutor reading aloud) are judged in their turn,
// as typed at rest: Ctrl+Z pressed while Undo was still greyed takes back
// the digits typed before it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include <filesystem>

#include "FileCases.h"
#include "app/MainMenu.h"
#include "app/Shell.h"
#include "app/TaskEditor.h"
#include "qt/ProgramRig.h"

namespace nb {
namespace {

using rig::Program;

TEST(EditorUndo, CtrlZInTheMemoIsTheEditMenusUndo) {
    Program p;
    app::TMainForm& editor = *p.program->shell.MainForm;
    editor.show();
    editor.setTaskLines({"47+85="});
    editor.Memo->setFocus();
    editor.Memo->setSelection(6, 0);
    Program::settle();
    auto* memo = qobject_cast<QPlainTextEdit*>(p.mirror(*editor.Memo));
    ASSERT_TRUE(memo);
    // The window system's shortcuts belong to the active window.
    memo->window()->activateWindow();
    ASSERT_TRUE(Program::runUntil([&] { return QApplication::activeWindow() == memo->window(); }, 5000));
    ASSERT_TRUE(Program::runUntil([&] { return QApplication::focusWidget() == memo; }, 5000));
    const std::filesystem::path folder = test::freshFolder("numbrel-undo-");
    ASSERT_FALSE(folder.empty());
    auto& dialogs = dynamic_cast<ui::ScriptedDialogs&>(p.app.dialogs());
    struct Row {
        const char* name;
        const char* keys;  // typed after "47+85="
        bool saved;        // saved before Ctrl+Z: Edit > Undo greyed
        bool leftFirst;    // the caret moved back one before Ctrl+Z
        const char* undone, *then;  // the text after Ctrl+Z, and after a 7 typed
        bool held = false;  // the digits and Ctrl+Z typed while input is held
    } rows[] = {
        {"the last digit", "98", false, false, "47+85=9", "47+85=97"},
        {"the last digit, an arrow between", "98", false, true, "47+85=9", "47+85=97"},
        {"saved: Undo greyed", "98", true, false, "47+85=98", "47+85=987"},
        {"typed while input is held", "98", false, false, "47+85=9", "47+85=97", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        editor.setTaskLines({"47+85="});
        editor.Memo->setSelection(6, 0);
        Program::settle();
        if (row.held) {
            {
                ui::Application::InputBlock block(p.app);
                QTest::keyClicks(memo, QString::fromLatin1(row.keys));
                QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
                Program::settle();
                ASSERT_EQ(editor.Memo->text(), "47+85=");
            }
            ASSERT_TRUE(Program::runUntil([&] { return !p.app.holdingInput(); }, 5000));
            Program::settle();
            EXPECT_EQ(editor.Memo->text(), row.undone);
            EXPECT_EQ(memo->toPlainText().toStdString(), row.undone);
            QTest::keyClick(memo, Qt::Key_7, Qt::NoModifier);
            Program::settle();
            EXPECT_EQ(editor.Memo->text(), row.then);
            continue;
        }
        QTest::keyClicks(memo, QString::fromLatin1(row.keys));
        if (row.saved) {
            dialogs.answerFile((folder / "task.txt").string());
            p.app.userClick(*editor.FileSave);
        }
        if (row.leftFirst) QTest::keyClick(memo, Qt::Key_Left);
        Program::settle();
        ASSERT_EQ(editor.Memo->text(), std::string("47+85=") + row.keys);
        QAction* undo = p.frontEnd.action(*editor.EditUndo);
        ASSERT_TRUE(undo);
        const bool shown = undo->isEnabled();
        EXPECT_EQ(shown, !row.saved);
        // Ctrl is pressed, and reaches the memo, before Z.
        QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
        Program::settle();
        EXPECT_EQ(editor.Memo->text(), row.undone);
        EXPECT_EQ(memo->toPlainText().toStdString(), row.undone);
        EXPECT_EQ(undo->isEnabled(), shown);
        EXPECT_EQ(editor.Memo->modified, shown);
        QTest::keyClick(memo, Qt::Key_7, Qt::NoModifier);
        Program::settle();
        EXPECT_EQ(editor.Memo->text(), row.then);
        EXPECT_EQ(memo->toPlainText().toStdString(), row.then);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace nb
