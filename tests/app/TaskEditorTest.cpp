#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "FileCases.h"
#include "FileSizeLimit.h"
#include "Support.h"
#include "app/Controls.h"
#include "app/Report.h"
#include "app/TaskFile.h"

namespace nb::app {
namespace {

using test::Shell_;
using test::TempDir;
using ui::MsgResult;

std::string kinds(const ui::ScriptedDialogs& d) {
    std::string s;
    for (const auto& x : d.shown()) s += (s.empty() ? "" : ",") + x.kind;
    return s;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The teacher typed a task: the memo holds it and is modified.
void typeTask(Shell_& s, const std::string& text) {
    s.editor->show();
    s.editor->Memo->setText(text);
    s.editor->Memo->modified = true;
}

TEST(TaskEditor, FileCommandsAndEveryCancelPath) {
    enum Cmd { New, Open, OpenFile };
    struct Case {
        const char* name;
        Cmd cmd;
        std::optional<MsgResult> prompt;  // answer to the unsaved-changes prompt; none: memo not modified
        std::vector<std::optional<std::string>> files;  // answers of the file dialogs, in order ("@" = temp file)
        const char* dialogs;                            // dialogs shown, in order
        const char* memo;                               // memo text afterwards
        bool saved;                                     // the typed text was written to "saved.txt"
    };
    const std::optional<std::string> cancel;
    const Case cases[] = {
        {"new, not modified", New, {}, {}, "", "", false},
        {"new, no", New, MsgResult::No, {}, "message", "", false},
        {"new, cancel", New, MsgResult::Cancel, {}, "message", "typed", false},
        {"new, yes and save as", New, MsgResult::Yes, {"@saved.txt"}, "message,save", "", true},
        {"new, yes but save as cancelled keeps the text", New, MsgResult::Yes, {cancel}, "message,save", "typed", false},
        {"open, no", Open, MsgResult::No, {"@task.txt"}, "message,open", "1+2=\r\n3+4=", false},
        {"open, cancel", Open, MsgResult::Cancel, {}, "message", "typed", false},
        {"open, yes but save as cancelled", Open, MsgResult::Yes, {cancel}, "message,save", "typed", false},
        {"open, yes, saved, then opened", Open, MsgResult::Yes, {"@saved.txt", "@task.txt"}, "message,save,open",
         "1+2=\r\n3+4=", true},
        {"open, dialog cancelled", Open, MsgResult::No, {cancel}, "message,open", "typed", false},
        {"open, unreadable file keeps the memo", Open, MsgResult::No, {"@missing.txt"}, "message,open,message",
         "typed", false},
        {"open file, not modified", OpenFile, {}, {"@task.txt"}, "open", "1+2=\r\n3+4=", false},
        {"open file, yes saves and opens nothing", OpenFile, MsgResult::Yes, {"@saved.txt"}, "message,save", "typed",
         true},
        {"open file, no opens", OpenFile, MsgResult::No, {"@task.txt"}, "message,open", "1+2=\r\n3+4=", false},
        {"open file, cancel opens nothing", OpenFile, MsgResult::Cancel, {}, "message", "typed", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shell_ s;
        TempDir dir;
        dir.file("task.txt", "1+2=\r\n3+4=\r\n");
        if (c.prompt) {
            typeTask(s, "typed");
            s.dialogs->answerMessage(*c.prompt);
        } else {
            s.editor->setTaskLines({"typed"});
        }
        for (const auto& f : c.files) {
            if (f && (*f)[0] == '@') s.dialogs->answerFile((dir.path() / f->substr(1)).string());
            else s.dialogs->answerFile(f);
        }
        ui::Control* target = c.cmd == New ? static_cast<ui::Control*>(s.editor->FileNew)
                              : c.cmd == Open ? static_cast<ui::Control*>(s.editor->FileOpen)
                                              : static_cast<ui::Control*>(s.editor->DataOra);
        s.app.dispatch([&] { target->click(); });
        EXPECT_EQ(kinds(*s.dialogs), c.dialogs);
        EXPECT_EQ(s.editor->Memo->text(), c.memo);
        EXPECT_EQ(std::filesystem::exists(dir.path() / "saved.txt"), c.saved);
        if (c.saved) {
            EXPECT_EQ(slurp((dir.path() / "saved.txt").string()), "\xEF\xBB\xBF" "typed\r\n");
        }
        if (c.prompt) {
            EXPECT_EQ(s.dialogs->shown()[0].text, TMainForm::kModifiedPrompt);
        }
    }
}

// "Non" to saving, then a file opened, by each way of opening one, or the
// memo emptied by "New": what the program put there is all there is. Nothing
// asks to be saved or undone; once a key that changes nothing has enabled
// Undo again, Undo still takes nothing back (the text given up never comes
// back, to be saved over the file), and an undo after the next key goes
// back to what the program put there.
TEST(TaskEditor, AfterNoTheOpenedFileHasNothingToSaveOrUndo) {
    Shell_ s;
    TempDir dir;
    const std::string file = "1+2=\r\n3+4=\r\n";
    const std::string task = dir.file("task.txt", file);
    struct Way { ui::Control* control; const char* text; };
    const Way ways[] = {{s.editor->FileOpen, "1+2=\r\n3+4="}, {s.editor->OpenButton, "1+2=\r\n3+4="},
                        {s.editor->DataOra, "1+2=\r\n3+4="},  {s.editor->FileNew, ""},
                        {s.editor->NewButton, ""}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.control->name());
        const bool opens = *way.text != '\0';
        s.editor->setTaskLines({});
        s.editor->show();
        for (char32_t c : U"78") s.app.typeKey(*s.editor->Memo, ui::strokeForChar(c));
        ASSERT_TRUE(s.editor->EditUndo->enabled());
        s.dialogs->answerMessage(MsgResult::No);
        if (opens) s.dialogs->answerFile(task);
        s.app.userClick(*way.control);
        ui::Memo& memo = *s.editor->Memo;
        ASSERT_EQ(memo.text(), way.text);
        EXPECT_FALSE(memo.modified);
        for (ui::Control* c : std::initializer_list<ui::Control*>{s.editor->FileSave, s.editor->EditUndo,
                                                                  s.editor->Button1})
            EXPECT_FALSE(c->enabled()) << c->name();
        // Saved under another name, though: unchanged, it is still a text.
        EXPECT_EQ(s.editor->FileSaveAs->enabled(), opens);
        s.app.userClick(*s.editor->EditUndo);
        EXPECT_EQ(memo.text(), way.text);
        memo.setSelection(0, 0);
        s.app.typeKey(memo, ui::KeyStroke{ui::vk::Right, 0});
        ASSERT_TRUE(s.editor->EditUndo->enabled());
        s.app.userClick(*s.editor->EditUndo);
        EXPECT_EQ(memo.text(), way.text);
        if (opens) {
            s.app.userClick(*s.editor->SaveButton);
            EXPECT_EQ(slurp(task), "\xEF\xBB\xBF" + file);
        }
        memo.setSelection(memo.length(), 0);
        s.app.typeKey(memo, ui::strokeForChar(U'9'));
        ASSERT_EQ(memo.text(), way.text + std::string("9"));
        s.app.userClick(*s.editor->EditUndo);
        EXPECT_EQ(memo.text(), way.text);
        s.dialogs->clearShown();
    }
}

// A file opens as its lines joined by CR LF, whatever its line breaks and
// code page, and is not taken for a change of the teacher's.
TEST(TaskEditor, OpensEveryKindOfTaskFileAsItsLines) {
    struct Case { const char* what; std::string bytes; const char* memo; };
    const Case cases[] = {
        {"Linux line breaks, a blank line at the end", "1+2=\n3+4=\n\n", "1+2=\r\n3+4=\r\n"},
        {"CR alone", "1+2=\r3+4=", "1+2=\r\n3+4="},
        {"saved by the program", "\xEF\xBB\xBF" "\xC3\xA9l\xC3\xA8ve\r\n5*6=\r\n", "élève\r\n5*6="},
        {"Windows-1252", "\xC9l\xE8ve\r\n", "Élève"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Shell_ s;
        TempDir dir;
        s.editor->setTaskLines({"typed"});
        s.dialogs->answerFile(dir.file("task.txt", c.bytes));
        s.app.dispatch([&] { s.editor->FileOpen->click(); });
        EXPECT_EQ(s.editor->Memo->text(), c.memo);
        EXPECT_FALSE(s.editor->Memo->modified);
        EXPECT_FALSE(s.editor->FileSave->enabled());
        EXPECT_TRUE(s.editor->EditSelectAll->enabled());
    }
}

// A save that fails half-way (the disk fills up), or that would write a
// file past the 4 MB the editor opens (a file of LF lines opened under it
// and one key typed: its lines grow by their CR; a text pasted past it),
// keeps the old file whole, is reported, and leaves the text unsaved.
TEST(TaskEditor, AFailedSaveKeepsTheOldFileAndTheText) {
    std::string big, lf, pasted;
    for (int i = 0; i < 300; ++i) big += "123456789+987654321=\r\n";
    while (lf.size() + 5 <= 4190100) lf += "1+2=\n";
    while (pasted.size() <= ui::kTaskFileLimit) pasted += "12+3=\r\n";
    struct Case { const char* what; std::string old; int diskBytes; std::function<void(Shell_&)> change; const char* why; };
    const Case cases[] = {
        {"the disk fills up", "1+2=\r\n", 1000, [&](Shell_& s) { typeTask(s, big); }, "disque est plein"},
        {"a file of LF lines under 4 MB, one key typed", lf, 0,
         [](Shell_& s) {
             s.editor->Memo->setSelection(int(s.editor->Memo->text().size()), 0);
             s.app.typeKey(*s.editor->Memo, ui::strokeForChar(U'7'));
         },
         "dépasserait 4 Mo"},
        {"a text pasted past 4 MB", "1+2=\r\n", 0,
         [&](Shell_& s) {
             s.app.clipboard().setText(pasted);
             s.app.userClick(*s.editor->PasteButton);
         },
         "dépasserait 4 Mo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Shell_ s;
        TempDir dir;
        const std::string path = dir.file("task.txt", c.old);
        s.dialogs->answerFile(path);
        s.editor->show();
        s.editor->Memo->setFocus();
        s.editor->FileOpen->click();
        c.change(s);
        const std::string typed = s.editor->Memo->text();
        ASSERT_TRUE(s.editor->Memo->modified);
        {
            std::optional<nb::test::FileSizeLimit> full;
            if (c.diskBytes) full.emplace(c.diskBytes);
            s.app.userClick(*s.editor->SaveButton);
        }
        ASSERT_FALSE(s.dialogs->shown().empty());
        EXPECT_EQ(s.dialogs->shown().back().kind, "message");
        EXPECT_NE(s.dialogs->shown().back().text.find(c.why), std::string::npos) << s.dialogs->shown().back().text;
        EXPECT_TRUE(slurp(path) == c.old);
        EXPECT_EQ(nb::test::entries(dir.path()), 1u);
        EXPECT_TRUE(s.editor->Memo->modified);
        EXPECT_TRUE(s.editor->Memo->text() == typed);
    }
}

TEST(TaskEditor, AnyKeyMarksTheMemoModified) {
    Shell_ s;
    s.editor->show();
    s.editor->setTaskLines({"1+2="});
    s.app.typeKey(*s.editor->Memo, ui::KeyStroke{ui::vk::Left, 0});
    EXPECT_TRUE(s.editor->Memo->modified);
    s.dialogs->answerMessage(MsgResult::Cancel);
    s.editor->FileNew->click();
    EXPECT_EQ(kinds(*s.dialogs), "message");
}

// Edit > Undo (which Ctrl+Z runs) takes back the memo's last edit: the last
// key, paste or cut that changed the text. A key that changes nothing (a lone
// Ctrl or Shift, an arrow, Home, End) is no edit: the one before it is still
// the one taken back. Text and caret come back as they stood just before that
// edit, so that the next key goes in where the teacher was typing; Undo again
// brings the edit back, the caret where it stood when Undo was chosen.
TEST(TaskEditor, UndoTakesBackTheLastEditAndPutsTheCaretBackWhereItWas) {
    using Keys = std::vector<ui::KeyStroke>;
    auto typed = [](std::u32string_view s) {
        Keys k;
        for (char32_t c : s) k.push_back(ui::strokeForChar(c));
        return k;
    };
    auto key = [](int code, bool shift = false, bool ctrl = false) { return Keys{{code, 0, -1, shift, ctrl}}; };
    auto then = [](std::initializer_list<Keys> parts) {
        Keys all;
        for (const Keys& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    namespace vk = ui::vk;
    const Keys ctrl = key(vk::Control, false, true), shift = key(vk::Shift, true), left = key(vk::Left);
    const Keys paste = {{'V', 0x16, -1, false, true}};  // Ctrl+V, the clipboard holding "12"
    struct Row {
        const char* name;
        const char* text;
        int selStart, selLength;  // before the keys
        Keys keys;
        const char* undone;  // the text after Undo
        int undoneStart, undoneLength;
    };
    const Row rows[] = {
        {"the last of two digits", "47+85=", 6, 0, typed(U"98"), "47+85=9", 7, 0},
        {"a lone Ctrl after it, as Ctrl+Z begins", "47+85=", 6, 0, then({typed(U"98"), ctrl}), "47+85=9", 7, 0},
        {"arrows and a lone Shift after it", "47+85=", 6, 0, then({typed(U"98"), left, left, shift}), "47+85=9", 7,
         0},
        {"a Backspace", "47+85=", 6, 0, typed(U"9\b"), "47+85=9", 7, 0},
        {"a Delete, the caret taken away since", "47+85=", 0, 0, then({key(vk::Delete), key(vk::End)}), "47+85=", 0,
         0},
        {"a Return", "47+85=", 6, 0, typed(U"\r"), "47+85=", 6, 0},
        {"a letter of two bytes typed before another letter", "", 0, 0, then({typed(U"ab"), left, typed(U"é")}), "ab",
         1, 0},
        {"a paste over a selection", "47+85=", 3, 2, paste, "47+85=", 3, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Shell_ s;
        s.editor->show();
        s.editor->Memo->setFocus();
        s.app.clipboard().setText("12");
        s.editor->setTaskLines({row.text});
        ui::Memo& memo = *s.editor->Memo;
        memo.setSelection(row.selStart, row.selLength);
        for (const ui::KeyStroke& k : row.keys) s.app.typeKey(memo, k);
        const std::string edited = memo.text();
        const int caret = memo.selStart(), selected = memo.selLength();
        ASSERT_TRUE(s.editor->EditUndo->enabled());
        s.app.userClick(*s.editor->EditUndo);
        EXPECT_EQ(memo.text(), row.undone);
        EXPECT_EQ(memo.selStart(), row.undoneStart);
        EXPECT_EQ(memo.selLength(), row.undoneLength);
        s.app.userClick(*s.editor->EditUndo);
        EXPECT_EQ(memo.text(), edited);
        EXPECT_EQ(memo.selStart(), caret);
        EXPECT_EQ(memo.selLength(), selected);
    }
}

// Ctrl+Z, as a hand types it (Ctrl down on its own, then Z with it), does
// what the Edit menu's Undo does in the state the teacher sees the menu in:
// greyed (after a save, after a file opened) it takes nothing back and the
// keys leave the menu greyed and the text unmodified; enabled, it takes back
// the last edit. Each row is reached twice, once for the menu and once for
// the keys, and both must give its text.
TEST(TaskEditor, CtrlZDoesWhatTheEditMenusUndoDoesInEveryState) {
    namespace vk = ui::vk;
    const ui::KeyStroke ctrl{vk::Control, 0, -1, false, true}, ctrlZ{'Z', 0x1A, -1, false, true};
    const ui::KeyStroke left{vk::Left, 0};
    struct Row {
        const char* name;
        bool saved, opened, arrowAfter;
        bool undoShown;      // Edit > Undo enabled before, and after
        const char* after;   // the text after Undo, or Ctrl+Z
    };
    const Row rows[] = {
        {"typed", false, false, false, true, "47+85=9"},
        {"typed and saved", true, false, false, false, "47+85=98"},
        {"saved, then an arrow", true, false, true, true, "47+85=9"},
        {"a file opened", false, true, false, false, "1+2="},
        {"a file opened, then an arrow", false, true, true, true, "1+2="},
    };
    for (const Row& row : rows) {
        for (const bool byKeys : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (byKeys ? ", Ctrl+Z" : ", Edit > Undo"));
            Shell_ s;
            TempDir dir;
            const std::string path = dir.file("task.txt", "1+2=\r\n");
            s.editor->show();
            ui::Memo& memo = *s.editor->Memo;
            memo.setFocus();
            if (row.opened) {
                s.dialogs->answerFile(path);
                s.app.userClick(*s.editor->FileOpen);
            } else {
                s.editor->setTaskLines({"47+85="});
                memo.setSelection(6, 0);
                for (char32_t c : U"98") s.app.typeKey(memo, ui::strokeForChar(c));
            }
            if (row.saved) {
                s.dialogs->answerFile(path);
                s.app.userClick(*s.editor->FileSave);
                ASSERT_FALSE(memo.modified);
            }
            if (row.arrowAfter) s.app.typeKey(memo, left);
            EXPECT_EQ(s.editor->EditUndo->enabled(), row.undoShown);
            if (byKeys) {
                s.app.typeKey(memo, ctrl);
                s.app.typeKey(memo, ctrlZ);
            } else {
                s.app.userClick(*s.editor->EditUndo);
            }
            EXPECT_EQ(memo.text(), row.after);
            EXPECT_EQ(s.editor->EditUndo->enabled(), row.undoShown);
            EXPECT_EQ(memo.modified, row.undoShown);
            EXPECT_EQ(s.editor->FileSave->enabled(), row.undoShown);
        }
    }
}

// A shortcut runs its item only when the keys held are the ones the menu
// shows: Ctrl+Alt+Z (a shortcut of the desktop's, or of a keyboard layout)
// and Ctrl+Shift+Z take nothing back, Ctrl+Alt+S does not write the file.
TEST(TaskEditor, OnlyTheKeysTheMenuShowsRunItsItem) {
    struct Row {
        const char* keys;
        int key;
        bool shift, alt;
        const char* memo;  // the memo's text after them
        bool written;      // the file holds the memo's text
    };
    const Row rows[] = {
        {"Ctrl+Z", 'Z', false, false, "47+85=9", false},
        {"Ctrl+Alt+Z", 'Z', false, true, "47+85=98", false},
        {"Ctrl+Shift+Z", 'Z', true, false, "47+85=98", false},
        {"Ctrl+S", 'S', false, false, "47+85=98", true},
        {"Ctrl+Alt+S", 'S', false, true, "47+85=98", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keys);
        Shell_ s;
        TempDir dir;
        const std::string path = dir.file("task.txt", "1+2=\r\n");
        s.editor->show();
        ui::Memo& memo = *s.editor->Memo;
        memo.setFocus();
        s.dialogs->answerFile(path);
        s.app.userClick(*s.editor->FileOpen);
        s.editor->setTaskLines({"47+85="});
        memo.setSelection(6, 0);
        for (char32_t c : U"98") s.app.typeKey(memo, ui::strokeForChar(c));
        ui::KeyStroke held{ui::vk::Control, 0, -1, row.shift, true};
        held.alt = row.alt;
        ui::KeyStroke k{row.key, char32_t(row.key - 'A' + 1), -1, row.shift, true};
        k.alt = row.alt;
        s.app.typeKey(memo, held);
        s.app.typeKey(memo, k);
        EXPECT_EQ(memo.text(), row.memo);
        EXPECT_EQ(slurp(path), row.written ? "\xEF\xBB\xBF" "47+85=98\r\n" : "1+2=\r\n");
    }
}

// A paste of the text it replaces (the clipboard holding what is selected)
// changes nothing, by each way of pasting: it is no edit. The memo is not
// marked modified by it, and Undo after it still takes back the edit before.
TEST(TaskEditor, APasteOfTheSameTextOverItselfIsNoEdit) {
    Shell_ s;
    s.editor->show();
    ui::Memo& memo = *s.editor->Memo;
    memo.setFocus();
    s.app.clipboard().setText("85");
    auto byKeys = [&] {
        s.app.typeKey(memo, ui::KeyStroke{ui::vk::Control, 0, -1, false, true});
        s.app.typeKey(memo, ui::KeyStroke{'V', 0x16, -1, false, true});
    };
    struct Way { const char* name; std::function<void()> paste; };
    const Way ways[] = {{"Ctrl+V", byKeys},
                        {"Edit > Paste", [&] { s.app.userClick(*s.editor->EditPaste); }},
                        {"the tool button", [&] { s.app.userClick(*s.editor->PasteButton); }}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        s.editor->setTaskLines({"47+85="});
        memo.setSelection(3, 2);
        way.paste();
        EXPECT_EQ(memo.text(), "47+85=");
        EXPECT_FALSE(memo.modified);
        EXPECT_FALSE(s.editor->FileSave->enabled());
        memo.setSelection(6, 0);
        s.app.typeKey(memo, ui::strokeForChar(U'9'));
        memo.setSelection(3, 2);
        way.paste();
        ASSERT_EQ(memo.text(), "47+85=9");
        s.app.userClick(*s.editor->EditUndo);
        EXPECT_EQ(memo.text(), "47+85=");
        EXPECT_EQ(memo.selStart(), 6);
    }
}

TEST(TaskEditor, SaveWritesCrLfAndClearsTheMark) {
    Shell_ s;
    TempDir dir;
    const std::string path = (dir.path() / "t").string();
    typeTask(s, "12+3=\r\nÉlève");
    s.dialogs->answerFile(path);
    s.editor->FileSave->click();  // no file yet: Save As, with the default extension
    EXPECT_EQ(s.dialogs->shown().back().text, "Save as...");
    EXPECT_EQ(slurp(path + ".txt"), "\xEF\xBB\xBF" "12+3=\r\n\xC3\x89l\xC3\xA8ve\r\n");
    EXPECT_FALSE(s.editor->Memo->modified);
    EXPECT_FALSE(s.editor->Button1->enabled());
    EXPECT_FALSE(s.editor->FileSave->enabled());
    // Again, with a file known: no dialog.
    typeTask(s, "7*8=");
    s.dialogs->clearShown();
    s.editor->FileSave->click();
    EXPECT_TRUE(s.dialogs->shown().empty());
    EXPECT_EQ(slurp(path + ".txt"), "\xEF\xBB\xBF" "7*8=\r\n");
    // "SaveFile " on an unmodified memo does nothing.
    s.editor->Button1->click();
    EXPECT_TRUE(s.dialogs->shown().empty());
}

TEST(TaskEditor, ButtonsFollowTheMemo) {
    Shell_ s;
    EXPECT_FALSE(s.editor->InizioLez->enabled());
    EXPECT_EQ(s.editor->Edit2->text(), "<-Press to see the evaluation");
    s.editor->show();
    s.app.typeKey(*s.editor->Memo, ui::strokeForChar(U'7'));
    EXPECT_TRUE(s.editor->InizioLez->enabled());
    EXPECT_TRUE(s.editor->Button1->enabled());
    EXPECT_TRUE(s.editor->FileSaveAs->enabled());
    s.app.typeKey(*s.editor->Memo, ui::strokeForChar(U'\b'));
    EXPECT_FALSE(s.editor->Button1->enabled());
    EXPECT_TRUE(s.editor->InizioLez->enabled());  // stays enabled once the text was not empty
    // One-step undo brings the digit back.
    s.editor->EditUndo->click();
    EXPECT_EQ(s.editor->Memo->text(), "7");
}

TEST(TaskEditor, PrintsTheMemoWithHeadingAndFooter) {
    Shell_ s;
    TempDir dir;
    const std::string file = dir.file("lesson.txt", "1+1=\r\n2+2=\r\n");
    s.editor->FilePrint->click();  // print dialog cancelled
    EXPECT_TRUE(s.printer->documents().empty());
    s.dialogs->answerPrint(true);
    s.editor->setTaskLines({"5+5="});
    s.editor->FilePrint->click();
    ASSERT_EQ(s.printer->documents().size(), 1u);
    EXPECT_EQ(s.printer->documents()[0].title, std::string("RivozudEdi - ") + TMainForm::kCaption);
    EXPECT_EQ(s.printer->documents()[0].pages[0].texts(), (std::vector<std::string>{"", "5+5=", "Page 1"}));
    s.dialogs->answerFile(file);
    s.editor->FileOpen->click();
    s.dialogs->answerPrint(true);
    s.editor->FilePrint->click();
    const auto& d = s.printer->documents()[1];
    EXPECT_EQ(d.title, "RivozudEdi - " + file);
    EXPECT_EQ(d.pages[0].texts(), (std::vector<std::string>{file, "1+1=", "2+2=", "Page 1"}));
}

TEST(TaskEditor, DebutLeconTellsTheTutorsInUseAndCloses) {
    const std::string other = "Write directly, or, load the lesson from file with \"Load Lesson\"";
    {
        Shell_ s;
        s.menu->MathOper->click();
        s.editor->show();
        s.editor->setTaskLines({"1+2="});
        s.editor->InizioLez->click();
        for (auto* box : {"GrBAddizioni", "GrBSottrazioni", "GrBMoltiplicazioni", "GrBDivisioni"})
            EXPECT_EQ(ctl::text(s.arith.get(), box), other);
        EXPECT_EQ(s.integer->caption(), "Form base for expressions with numbers positives");
        EXPECT_FALSE(s.editor->visible());
    }
    {
        Shell_ s;
        s.menu->PosNumbExt->click();
        s.menu->BtMoltiplication->click();  // leaves the integer tutor in use
        s.editor->show();
        s.editor->setTaskLines({"3*(2+1)="});
        s.editor->InizioLez->click();
        EXPECT_EQ(ctl::text(s.arith.get(), "GrBMoltiplicazioni"),
                  "Multiplicatios - Task loaded.  Press \"Answer\" to begin");
        EXPECT_EQ(ctl::text(s.integer.get(), "LabInfo7"),
                  "Express. num. positives - Task loaded.  Press \"Answer\" to begin");
        EXPECT_EQ(s.integer->caption(), "Form7");
    }
    {
        Shell_ s;
        s.menu->RationalNumb->click();
        s.editor->show();
        s.editor->setTaskLines({"-3+2="});
        s.editor->InizioLez->click();
        EXPECT_EQ(ctl::text(s.signedT.get(), "LabInfo8"),
                  "Express. rational numbers - Task loaded. Press \"Answer\" to begin");
        EXPECT_EQ(s.signedT->caption(), other);
    }
    {
        Shell_ s;  // empty memo: only closes
        s.menu->BtAddiction->click();
        s.editor->show();
        s.editor->InizioLez->click();
        EXPECT_EQ(ctl::text(s.arith.get(), "GrBAddizioni"), kGridInvitation);
        EXPECT_FALSE(s.editor->visible());
    }
}

// The report shows in its own window; the memo keeps the task, unmodified,
// so that the tutor answering it goes on with the next task.
TEST(TaskEditor, EvaluationOfTheArithmeticLesson) {
    Shell_ s;
    s.menu->BtAddiction->click();
    s.arith->given = 10;
    s.arith->right = 8;
    s.arith->startTime = 46000.5;
    s.ctx.LessonEndTime = 46000.5 + 125.0 / 86400;
    ctl::setText(s.arith.get(), "NumErr", "2");
    ctl::setText(s.arith.get(), "AlunnoNum", "Léa");
    s.editor->setTaskLines({"1+2="});
    s.ctx.shell->pressEvaluation();
    EXPECT_EQ(s.editor->Edit2->text(),
              " Date: 09/12/2025\r Begin times: 12:00:00\r Finisced times: 12:02:05\r Employed time: 00:02:05\r");
    const auto& report = *s.report->ReportMemo;
    EXPECT_TRUE(s.report->visible());
    EXPECT_TRUE(report.readOnly());
    EXPECT_EQ(report.line(0), "Mathematic  Unity didactic developed: \"Additions\" ");
    EXPECT_EQ(report.line(1), "Pupil Léa");
    EXPECT_EQ(report.line(2), " Date: 09/12/2025");
    EXPECT_EQ(report.lines().back(), " Vote: GOOD (80%).");
    EXPECT_EQ(s.arith->timingStarted, 0);
    EXPECT_EQ(s.editor->Memo->text(), "1+2=");
    EXPECT_FALSE(s.editor->Memo->modified);
}

// During a test "Évaluation" is a look at the work so far: the test's
// timing is left alone and times run up to now.
TEST(TaskEditor, EvaluationDuringATestLeavesTheTestAlone) {
    Shell_ s;
    s.menu->BtAddiction->click();
    s.ctx.flags.TestRunning = 1;
    s.arith->startTime = s.ctx.clock.now();
    s.ctx.LessonEndTime = s.arith->startTime - 1;  // the end of an earlier lesson
    s.clock->advance(65000);
    s.editor->setTaskLines({"12+3=", "45+6="});
    s.ctx.shell->pressEvaluation();
    EXPECT_EQ(s.arith->timingStarted, 1);
    EXPECT_NE(s.editor->Edit2->text().find(" Employed time: 00:01:05"), std::string::npos) << s.editor->Edit2->text();
    EXPECT_EQ(s.editor->Memo->lines(), (std::vector<std::string>{"12+3=", "45+6="}));
}

TEST(TaskEditor, EvaluationOfTheAlgebraTutorInUse) {
    Shell_ s;
    s.menu->RationalNumbPot->click();
    ctl::setText(s.power.get(), "FEdNomeAlg", "Marc");
    ctl::setText(s.power.get(), "FNmErrTot", "4");
    s.editor->setTaskLines({"(2+3)*4="});
    s.editor->ValutaLez->click();
    auto lines = s.report->ReportMemo->lines();
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0], "NOME Marc");
    EXPECT_EQ(lines[7], "Unità didattica svolta: ESPRESS. ALGEBRICHE CON NUM. RAZ. RELATIVI E POTENZE ");
    EXPECT_EQ(lines[8], "Errori parentesi:x");
    EXPECT_EQ(lines[14], "TOTALE ERRORI  N°:4");
    // No task of that tutor was timed: today's date, no times.
    EXPECT_EQ(lines[1], " Date: " + shortDate(s.ctx.clock.now()));
    EXPECT_EQ(lines[2], " Begin times: --:--:--");
    EXPECT_EQ(s.editor->Memo->text(), "(2+3)*4=");
}

// A tutor that hands its task's counts and times is reported by them, not
// by labels that may still hold what came before the task, nor by the
// arithmetic tutor's times.
TEST(TaskEditor, EvaluationTakesTheTutorsOwnCountsAndTimes) {
    Shell_ s;
    s.menu->PosNumbExt->click();
    ctl::setText(s.integer.get(), "EdNomeAlg", "Zoé");
    ctl::setText(s.integer.get(), "NmErrTot", "2");  // an error from before the test
    TaskCounts c;
    c.copy = 1;
    c.done = 1;
    s.integer->counts = c;
    s.integer->startTime = 46000.5;
    s.integer->endTime = 46000.5 + 30.0 / 86400;
    s.arith->startTime = 45000.25;
    s.editor->ValutaLez->click();
    const auto lines = s.report->ReportMemo->lines();
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0], "NOME Zoé");
    EXPECT_EQ(lines[1], " Date: 09/12/2025");
    EXPECT_EQ(lines[3], " Finisced times: 12:00:30");
    EXPECT_EQ(lines[9], "Errori copiatura:1");
    EXPECT_EQ(lines[13], "Espressioni svolte N°:1");
    EXPECT_EQ(lines[14], "TOTALE ERRORI  N°:1");
}

// The report window saves the report as a text file (safely) and prints it.
TEST(TaskEditor, ReportWindowSavesAndPrints) {
    Shell_ s;
    TempDir dir;
    s.report->showReport({"NOME Anna", "TOTALE ERRORI  N°:0"});
    s.dialogs->answerFile((dir.path() / "anna").string());
    s.report->BtSaveReport->click();
    EXPECT_EQ(readTaskFile((dir.path() / "anna.txt").string()),
              (std::vector<std::string>{"NOME Anna", "TOTALE ERRORI  N°:0"}));
    // A report the editor could not open (past 4 MB) is said and not written.
    s.report->showReport(std::vector<std::string>(ui::kTaskFileLimit / 8, "NOME Anna"));
    s.dialogs->answerFile((dir.path() / "big").string());
    s.app.userClick(*s.report->BtSaveReport);
    ASSERT_FALSE(s.dialogs->shown().empty());
    EXPECT_NE(s.dialogs->shown().back().text.find("dépasserait 4 Mo"), std::string::npos);
    EXPECT_EQ(nb::test::entries(dir.path()), 1u);
    s.dialogs->answerPrint(true);
    s.report->BtPrintReport->click();
    ASSERT_EQ(s.printer->documents().size(), 1u);
    s.report->BtCloseReport->click();
    EXPECT_FALSE(s.report->visible());
}

}  // namespace
}  // namespace nb::app

namespace nb::app {
namespace {

TEST(TaskEditor, StatusBarShowsTheLongPartOfHints) {
    test::Shell_ s;
    // A hint without a bar is both the tooltip and the status text; an
    // invented short part would change the tooltip.
    struct Case { ui::Control* c; const char* hint; const char* status; };
    const Case cases[] = {
        {s.editor->NewButton, "Nuovo|Crea un nuovo file", "Crea un nuovo file"},
        {s.editor->OpenButton, "Apri e carica un copito da file", "Apri e carica un copito da file"},
        {s.editor->DataOra, "Open and load a task from file.txt", "Open and load a task from file.txt"},
        {s.editor->Button1, "Save the assignments", "Save the assignments"},
        {s.editor->ValutaLez, "Press to see the evaluation", "Press to see the evaluation"},
        {s.editor->InizioLez, "Close and begins the lesson with \"Answer\"", "Close and begins the lesson with \"Answer\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.c->hint, c.hint) << c.c->name();
        s.shell.showHint(c.c->hint);
        EXPECT_EQ(s.editor->StatusBar->text(), c.status) << c.c->name();
    }
}

// Text pasted from an editor that ends lines with LF (or CR alone) comes
// into the memo with CR LF, by every way of pasting; the tutors then read
// one task a line.
TEST(TaskEditor, PastedLineEndsBecomeCrLf) {
    struct Case { const char* clip; const char* memo; };
    const Case cases[] = {
        {"12+3=\n45+6=\n", "7\r\n12+3=\r\n45+6=\r\n"},
        {"12+3=\r45+6=", "7\r\n12+3=\r\n45+6="},
        {"12+3=\r\n\n45+6=", "7\r\n12+3=\r\n\r\n45+6="},
        {"8+1=", "7\r\n8+1="},
    };
    enum Way { Button, Menu, Popup, CtrlV };
    for (Way way : {Button, Menu, Popup, CtrlV}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(way) + ": " + c.clip);
            test::Shell_ s;
            s.editor->show();
            s.editor->Memo->setFocus();
            s.editor->Memo->setText("7\r\n");
            s.editor->Memo->setSelection(3, 0);
            s.app.clipboard().setText(c.clip);
            switch (way) {
                case Button: s.editor->PasteButton->click(); break;
                case Menu: s.editor->EditPaste->click(); break;
                case Popup: s.editor->PopupPaste->click(); break;
                case CtrlV: {
                    ui::KeyStroke k;
                    k.key = 'V';
                    k.ch = 0x16;
                    k.ctrl = true;
                    s.app.typeKey(*s.editor->Memo, k);
                    break;
                }
            }
            EXPECT_EQ(s.editor->Memo->text(), c.memo);
        }
    }
    // A one-line box keeps the first line only.
    test::Shell_ s;
    s.app.clipboard().setText("12+3=\n45+6=");
    s.editor->Edit2->setText("");
    s.editor->Edit2->pasteFromClipboard();
    EXPECT_EQ(s.editor->Edit2->text(), "12+3=");
}

}  // namespace
}  // namespace nb::app
