#include "app/TaskEditor.h"

#include <ctime>

#include "app/Controls.h"
#include "app/Printing.h"
#include "app/Report.h"
#include "app/ReportWindow.h"
#include "app/TaskFile.h"

namespace nb::app {

namespace {
ui::MenuItem* item(ui::Form* f, ui::Control* parent, const std::string& name, const std::string& caption,
                   const std::string& shortcut = {}) {
    auto* m = f->add<ui::MenuItem>(name, parent);
    m->setCaption(caption);
    m->shortcut = shortcut;
    return m;
}

// When a held copy's save began, as a teacher reads it: "le 31/12/2025 à 06:20".
std::string whenBegun(std::time_t t) {
    std::tm local {};
    char text[64] = "";
    if (::localtime_r(&t, &local)) std::strftime(text, sizeof text, "le %d/%m/%Y à %H:%M", &local);
    return text;
}

std::string heldCopyOnOpen(const std::string& file, const HeldCopy& copy) {
    return "Un enregistrement du fichier " + file + ", commencé " + whenBegun(copy.made) +
           ", a été interrompu avant sa fin : le fichier peut être resté abîmé. Le texte que cet enregistrement "
           "devait écrire a été gardé entier.\n\n"
           "Oui : l'éditeur montre le texte gardé, à enregistrer de nouveau.\n"
           "Non : l'éditeur montre le fichier tel qu'il est, et le texte gardé est supprimé.\n"
           "Annuler : rien n'est ouvert, et le texte gardé reste.";
}

std::string heldCopyOnSave(const std::string& file, const HeldCopy& copy) {
    return "Un enregistrement du fichier " + file + ", commencé " + whenBegun(copy.made) +
           ", a été interrompu avant sa fin. Le texte que cet enregistrement devait écrire a été gardé entier, "
           "dans le fichier " + copy.path() + ".\n\n"
           "Le texte de l'éditeur va maintenant remplacer celui du fichier. Faut-il garder encore le texte de "
           "l'enregistrement interrompu ?\n"
           "Oui : il reste gardé, et vous sera proposé à la prochaine ouverture du fichier.\n"
           "Non : il est supprimé.\n"
           "Annuler : rien n'est enregistré.";
}

}  // namespace

TMainForm::TMainForm(AppContext& ctx, Shell& shell) : ui::Form(ctx.app, "MainForm", kCaption), ctx_(ctx), shell_(shell) {
    setBounds(0, 0, 881, 468);

    MainToolBar = add<ui::ToolBar>("MainToolBar");
    MainToolBar->setBounds(0, 0, 873, 29);
    auto tool = [&](const std::string& name, const std::string& caption, const std::string& hint, int x) {
        auto* b = addCaptioned<ui::Button>(name, MainToolBar, caption, x, 2, caption.size() > 3 ? 80 : 23, 22);
        b->hint = hint;
        return b;
    };
    NewButton = tool("NewButton", "", "Nuovo|Crea un nuovo file", 0);
    CutButton = tool("CutButton", "", "Taglia|Taglia", 31);
    CopyButton = tool("CopyButton", "", "Copia|Copia", 54);
    PasteButton = tool("PasteButton", "", "Incolla|Incolla", 77);
    OpenButton = tool("OpenButton", "", "Apri e carica un copito da file", 108);
    // The small tool buttons carry only their pictures.
    NewButton->glyph = "new";
    CutButton->glyph = "cut";
    CopyButton->glyph = "copy";
    PasteButton->glyph = "paste";
    OpenButton->glyph = "open";
    DataOra = tool("DataOra", "Open file", "Open and load a task from file.txt", 131);
    SaveButton = tool("SaveButton", "", "Salva|Salva", 214);
    SaveButton->glyph = "save";
    Button1 = tool("Button1", "SaveFile ", "Save the assignments", 237);
    Button1->setEnabled(false);
    ValutaLez = tool("ValutaLez", "Evaluation", "Press to see the evaluation", 320);
    InizioLez = tool("InizioLez", "Début leçon", "Close and begins the lesson with \"Answer\"", 403);
    InizioLez->setFontColor(ui::clRed);

    Edit2 = add<ui::Edit>("Edit2");
    Edit2->setBounds(490, 3, 380, 21);

    Memo = add<ui::Memo>("Memo");
    Memo->setBounds(0, 29, 873, 370);
    Memo->setFont(ui::Font{"Flareserif821 Lt BT", 12, ui::clWindowText, {}});
    Memo->wordWrap = true;
    // Undo takes back the memo's last edit, whatever keys came after it.
    Memo->keepUndo();
    StatusBar = add<ui::StatusBar>("StatusBar");
    StatusBar->setBounds(0, 399, 873, 19);

    MainMenu = add<ui::MenuItem>("MainMenu");
    mainMenu = MainMenu;
    auto* file = item(this, MainMenu, "File1", "&File");
    FileNew = item(this, file, "FileNew", "New", "Ctrl+N");
    FileOpen = item(this, file, "FileOpen", "Open...", "Ctrl+O");
    FileSave = item(this, file, "FileSave", "&Save...", "Ctrl+S");
    FileSaveAs = item(this, file, "FileSaveAs", "Save &As...");
    item(this, file, "N1", "-");
    FilePrint = item(this, file, "FilePrint", "Print");
    FilePrintSetup = item(this, file, "FilePrintSetup", "Setup Printer...");
    item(this, file, "N2", "-");
    FileExit = item(this, file, "FileExit", "Exit");
    auto* edit = item(this, MainMenu, "Edit1", "Edit");
    EditUndo = item(this, edit, "EditUndo", "&Undo", "Ctrl+Z");
    EditSelectAll = item(this, edit, "EditSelectAll", "Select all", "Ctrl+A");
    item(this, edit, "N3", "-");
    EditCut = item(this, edit, "EditCut", "Cu&t", "Ctrl+X");
    EditCopy = item(this, edit, "EditCopy", "&Copy", "Ctrl+C");
    EditPaste = item(this, edit, "EditPaste", "&Paste", "Ctrl+V");
    item(this, edit, "N4", "-");
    EditWordWrap = item(this, edit, "EditWordWrap", "&Word Wrap");
    EditWordWrap->checked = true;
    auto* popup = add<ui::MenuItem>("PopupMenu1");
    popup->hide();
    PopupCut = item(this, popup, "PopupCut", "&Taglia");
    PopupCopy = item(this, popup, "PopupCopy", "&Copia");
    PopupPaste = item(this, popup, "PopupPaste", "&Incolla");

    // Cut, copy and paste act on the focused edit box of the active window.
    auto focusedEdit = [this]() -> ui::Edit* {
        auto* e = dynamic_cast<ui::Edit*>(ctx_.app.focused());
        return e ? e : Memo;
    };
    auto cut = [this, focusedEdit] {
        focusedEdit()->cutToClipboard();
        SaveActionUpdate();
    };
    auto copy = [focusedEdit] { focusedEdit()->copyToClipboard(); };
    auto paste = [this, focusedEdit] {
        focusedEdit()->pasteFromClipboard();
        SaveActionUpdate();
    };
    for (auto* c : std::initializer_list<ui::Control*>{CutButton, EditCut, PopupCut}) c->onClick = cut;
    for (auto* c : std::initializer_list<ui::Control*>{CopyButton, EditCopy, PopupCopy}) c->onClick = copy;
    for (auto* c : std::initializer_list<ui::Control*>{PasteButton, EditPaste, PopupPaste}) c->onClick = paste;

    onCreate = [this] { FormCreate(); };
    NewButton->onClick = FileNew->onClick = [this] { FileNewClick(); };
    OpenButton->onClick = FileOpen->onClick = [this] { FileOpenClick(); };
    SaveButton->onClick = FileSave->onClick = [this] { FileSaveClick(); };
    FileSaveAs->onClick = [this] { FileSaveAsClick(); };
    Button1->onClick = [this] { Button1Click(); };
    DataOra->onClick = [this] { DataOraClick(); };
    FilePrint->onClick = [this] { FilePrintClick(); };
    FilePrintSetup->onClick = [this] { FilePrintSetupClick(); };
    FileExit->onClick = [this] { FileExitClick(); };
    EditUndo->onClick = [this] { EditUndoClick(); };
    EditSelectAll->onClick = [this] { EditSelectAllClick(); };
    EditWordWrap->onClick = [this] { EditWordWrapClick(); };
    ValutaLez->onClick = [this] { ValutaLezClick(); };
    InizioLez->onClick = [this] { InizioLezClick(); };
    Memo->onChange = [this] { MemoChange(); };
    // Every key in the memo marks it modified, also keys that change nothing
    // (those are no edit for Undo, though). Ctrl on its own is no key of the
    // memo's: it begins a shortcut of the window's menu (Ctrl+Z, Ctrl+S),
    // which must find the menu as the teacher sees it, not enabled on the way.
    Memo->onKeyDown = [this](ui::KeyEvent& k) {
        if (k.key != ui::vk::Control) Memo->modified = true;
    };
    Memo->onKeyPress = [this](char32_t&) { Memo->modified = true; };
    Memo->onKeyUp = [this](ui::KeyEvent&) { SaveActionUpdate(); };
}

void TMainForm::FormCreate() {
    Edit2->setText("<-Press to see the evaluation");
    InizioLez->setEnabled(false);
    SaveActionUpdate();
}

void TMainForm::setTaskLines(const std::vector<std::string>& lines) {
    Memo->setLines(lines);
    taskTextReplaced();
}

void TMainForm::setTaskText(std::string&& text) {
    Memo->setText(std::move(text));
    taskTextReplaced();
}

void TMainForm::taskTextReplaced() {
    Memo->modified = false;
    Memo->keepUndo();  // the text the program put there is no edit to take back
    SaveActionUpdate();
}

ui::FileDialogOptions TMainForm::openOptions() const {
    ui::FileDialogOptions o;
    o.title = "Apri il compito";
    o.filter = "Files(*.txt)|*.txt|Tutti i files|*.*";
    o.defaultExt = "txt";
    return o;
}

bool TMainForm::writeTo(const std::string& path, FilePlace& place) {
    ctx_.app.processMessages();
    // An interrupted save of this file left its text: said before the file
    // is written over, the teacher keeping it or not (not the one the memo
    // took, which this save writes).
    std::optional<HeldCopy> earlier = heldCopyFor(path, &place);
    if (earlier && takenCopy_ && *earlier == *takenCopy_) earlier.reset();
    ui::MsgResult keep = ui::MsgResult::Yes;
    if (earlier) {
        keep = ctx_.app.messageBox(heldCopyOnSave(path, *earlier), kHeldCopyCaption, ui::MsgButtons::YesNoCancel,
                                   ui::MsgIcon::Warning);
        if (keep == ui::MsgResult::Cancel) return false;
    }
    // Once the file holds the text whole, the save drops every copy made
    // before it for that file, whatever its name here (the one the memo took
    // among them), but the one the teacher keeps.
    const std::optional<HeldCopy> kept = keep == ui::MsgResult::Yes ? earlier : std::nullopt;
    writeTaskFile(path, Memo->lines(), &place, kept);
    takenCopy_.reset();
    ctx_.app.processMessages();
    return true;
}

bool TMainForm::save() {
    if (fileName_.empty()) return saveAs();
    // Into the folder the file was opened from (or saved to), wherever a name
    // on its path leads now.
    if (!writeTo(fileName_, place_)) return false;
    Memo->modified = false;
    Button1->setEnabled(false);
    SaveActionUpdate();
    return true;
}

bool TMainForm::saveAs() {
    ui::FileDialogOptions o;
    o.title = "Save as...";
    o.filter = "Files(*.txt)|*.txt";
    o.defaultExt = "txt";
    o.fileName = fileName_;
    auto chosen = ctx_.app.dialogs().saveFile(o);
    if (!chosen || chosen->empty()) return false;
    const std::string path = withTxtExtension(*chosen);
    FilePlace chosenPlace;
    if (!writeTo(path, chosenPlace)) return false;
    fileName_ = path;
    place_ = std::move(chosenPlace);
    Memo->modified = false;
    Button1->setEnabled(false);
    SaveActionUpdate();
    return true;
}

bool TMainForm::askToSave() {
    auto r = ctx_.app.messageBox(kModifiedPrompt, kPromptCaption, ui::MsgButtons::YesNoCancel, ui::MsgIcon::Question);
    if (r == ui::MsgResult::Cancel) return false;
    // The text is given up only once it is safe: a save that did not happen
    // (its dialog cancelled, or the write failed) keeps it.
    return r != ui::MsgResult::Yes || save();
}

bool TMainForm::mayEndProgram() {
    if (!Memo->modified || Memo->empty()) return true;
    return askToSave();
}

void TMainForm::FileNewClick() {
    if (Memo->modified) {
        if (!askToSave()) return;
        Button1->setEnabled(false);
    }
    if (!Memo->empty()) Memo->clear();
    taskTextReplaced();
    fileName_.clear();
    place_ = {};
    takenCopy_.reset();
    Button1->setEnabled(false);
    SaveActionUpdate();
}

void TMainForm::openFile() {
    ui::FileDialogOptions o = openOptions();
    auto chosen = ctx_.app.dialogs().openFile(o);
    if (!chosen || chosen->empty()) return;
    openDialogFileName_ = *chosen;
    // Read first: a file that cannot be read leaves the memo as it was. The
    // text goes to the memo as it was read, never split into lines: a big
    // file is held once.
    OpenedTaskFile opened = openTaskFile(*chosen);
    std::string text = std::move(opened.text);
    // An interrupted save of this file left the text it was writing: said,
    // and the teacher takes it (to be saved again) or drops it.
    std::optional<HeldCopy> held = std::move(opened.held);
    if (held) {
        const auto r = ctx_.app.messageBox(heldCopyOnOpen(*chosen, *held), kHeldCopyCaption,
                                           ui::MsgButtons::YesNoCancel, ui::MsgIcon::Warning);
        if (r == ui::MsgResult::Cancel) return;
        if (r == ui::MsgResult::Yes) text = heldCopyText(*held);
        if (r == ui::MsgResult::No) {
            dropHeldCopy(*held);
            held.reset();
        }
    }
    setTaskText(std::move(text));
    fileName_ = *chosen;
    place_ = std::move(opened.place);
    takenCopy_ = held;
    Button1->setEnabled(false);
    if (held) {
        // The text taken is not the file's: it is still to be saved there.
        Memo->modified = true;
        MemoChange();
    }
    SaveActionUpdate();
}

void TMainForm::FileOpenClick() {
    if (Memo->modified && !askToSave()) return;
    openFile();
}

void TMainForm::FileSaveClick() { save(); }

void TMainForm::FileSaveAsClick() { saveAs(); }

void TMainForm::Button1Click() {
    if (Memo->modified) saveAs();
}

void TMainForm::DataOraClick() {
    if (!Memo->modified) {
        FileOpenClick();
        return;
    }
    auto r = ctx_.app.messageBox(kModifiedPrompt, kPromptCaption, ui::MsgButtons::YesNoCancel, ui::MsgIcon::Question);
    if (r == ui::MsgResult::Yes) {
        save();
        return;
    }
    // Cancel keeps the text and opens nothing; No gives the text up.
    if (r == ui::MsgResult::Cancel) return;
    Memo->modified = false;
    FileOpenClick();
}

void TMainForm::FilePrintClick() {
    ui::PrintOptions po;
    // Named after the file opened; a task typed and never opened from a file
    // has no name of its own, and is named after the editor's window.
    po.title = printTitle(openDialogFileName_.empty() ? kCaption : openDialogFileName_);
    if (!ctx_.app.dialogs().print(po)) return;
    printLines(ctx_.app.printer(), po.title, openDialogFileName_, Memo->lines(), Memo->font());
}

void TMainForm::FilePrintSetupClick() { ctx_.app.dialogs().printerSetup(); }

void TMainForm::FileExitClick() { close(); }

void TMainForm::EditUndoClick() {
    Memo->undo();
    Button1->setEnabled(false);
    SaveActionUpdate();
}

void TMainForm::EditSelectAllClick() { Memo->selectAll(); }

void TMainForm::EditWordWrapClick() {
    Memo->wordWrap = !Memo->wordWrap;
    EditWordWrap->checked = Memo->wordWrap;
}

void TMainForm::SaveActionUpdate() {
    const bool hasText = !Memo->empty();
    FileSave->setEnabled(Memo->modified && hasText);
    // A file opened and left unchanged is still saved under a name of one's
    // own: a colleague's task this account may not write over, for one.
    FileSaveAs->setEnabled(hasText);
    EditSelectAll->setEnabled(hasText);
    EditUndo->setEnabled(Memo->modified);
}

void TMainForm::MemoChange() {
    if (!Memo->empty()) {
        InizioLez->setEnabled(true);
        if (Memo->modified) Button1->setEnabled(true);
    } else {
        Button1->setEnabled(false);
    }
    SaveActionUpdate();
}

void TMainForm::ValutaLezClick() {
    Tutor* arith = ctx_.arithmetic;
    // After a lesson the next "Reponds" takes a new start time; during a
    // test the report is a look at the work so far, and the test's timing
    // goes on.
    if (arith && !ctx_.flags.TestRunning) arith->setTimingStarted(0);
    const TutorKind k = ctx_.registry.inUse();
    Tutor* t = ctx_.tutor(k);
    ui::Form* f = t ? t->form() : nullptr;
    // The column tutor's figures: a test's as it ended, else as they stand
    // (none for a tutor not built yet: the lesson's end alone).
    ColumnFigures column;
    if (k == TutorKind::Arithmetic) {
        if (auto figures = t ? t->columnFigures() : std::nullopt) column = *figures;
        else column.end = ctx_.LessonEndTime;
    }
    // The times of the tutor whose report this is.
    const double start = k == TutorKind::Arithmetic ? column.start : (t ? t->lessonStartTime() : 0.0);
    const double end = k == TutorKind::Arithmetic ? column.end : (t ? t->lessonEndTime() : 0.0);
    const std::string times = evaluationTimesText(start, end, ctx_.clock.now());
    Edit2->setText(times);

    std::vector<std::string> lines;
    if (k == TutorKind::Arithmetic) {
        ArithmeticReportInput in;
        in.flags = ctx_.flags;
        in.pupil = ctl::text(f, "AlunnoNum");
        in.errorsText = column.errors;
        in.doneText = column.done;
        in.lengthText = column.length;
        in.tasksGiven = column.tasksGiven;
        in.answersRight = column.answersRight;
        lines = arithmeticReport(in, times);
    } else {
        const std::string p = k == TutorKind::Integer ? "" : "F";
        const std::string pupil = ctl::text(f, p + "EdNomeAlg");
        AlgebraCounters c;
        if (auto counts = t ? t->taskCounts() : std::nullopt) {
            c = algebraCounters(pupil, *counts);
        } else {
            c.pupil = pupil;
            c.brackets = ctl::text(f, p + "NmErrPar");
            c.copy = ctl::text(f, p + "NmErrCop");
            c.signs = ctl::text(f, p + "NmErrSgn");
            c.calculation = ctl::text(f, p + "NmErrClc");
            c.done = ctl::text(f, p + "EsprSvolte");
            c.total = ctl::text(f, p + "NmErrTot");
        }
        lines = algebraReport(algebraTitle(k, ctl::visible(f, "GrBxNumPos")), c, times);
    }
    // The report has a window of its own: the memo keeps the task.
    if (shell_.ReportForm) shell_.ReportForm->showReport(lines);
}

void TMainForm::InizioLezClick() {
    if (!Memo->empty()) {
        ui::Form* fa = ctx_.arithmetic ? ctx_.arithmetic->form() : nullptr;
        const std::string other = "Write directly, or, load the lesson from file with \"Load Lesson\"";
        struct Box { const char* name; Byte flag; const char* loaded; };
        const Box boxes[] = {
            {"GrBAddizioni", ctx_.flags.AdditionArea, " Additions - Task loaded.  Press \"Answer\" to begin"},
            {"GrBSottrazioni", ctx_.flags.SubtractionArea, "Subtractions - Task loaded.  Press \"Answer\" to begin"},
            {"GrBMoltiplicazioni", ctx_.flags.MultiplicationArea, "Multiplicatios - Task loaded.  Press \"Answer\" to begin"},
            {"GrBDivisioni", ctx_.flags.DivisionArea, "Divisions - Task loaded.  Press \"Answer\" to begin"}};
        for (const auto& b : boxes) ctl::setText(fa, b.name, b.flag ? b.loaded : other);

        ui::Form* f7 = ctx_.integer ? ctx_.integer->form() : nullptr;
        if (ctx_.registry.inUse() == TutorKind::Integer)
            ctl::setText(f7, "LabInfo7", "Express. num. positives - Task loaded.  Press \"Answer\" to begin");
        else if (f7)
            f7->setCaption("Form base for expressions with numbers positives");

        if (ctx_.registry.inUse() == TutorKind::Signed) {
            ui::Form* f8 = ctx_.signedTutor ? ctx_.signedTutor->form() : nullptr;
            if (ctl::visible(f8, "GrBxNumPos"))
                ctl::setText(f8, "LabInfo8", "Express. num. positives - Task loaded.  Press \"Answer\" to begin");
            if (ctl::visible(f8, "GrBxNumPosNeg"))
                ctl::setText(f8, "LabInfo8", "Express. rational numbers - Task loaded. Press \"Answer\" to begin");
            if (f8) f8->setCaption(other);
        }
        if (Tutor* t = ctx_.tutor(ctx_.registry.inUse())) t->taskLoaded();
    }
    close();
}

}  // namespace nb::app
