#pragma once
// The task editor: the memo in which the task lives, file commands, printing,
// the evaluation report and "Début leçon".
#include <optional>
#include <string>
#include <vector>

#include "app/Context.h"
#include "app/Shell.h"
#include "app/TaskFile.h"
#include "ui/UI.h"

namespace nb::app {

class TMainForm : public ui::Form {
public:
    TMainForm(AppContext& ctx, Shell& shell);

    ui::Memo* Memo;
    ui::ToolBar* MainToolBar;
    ui::Button *NewButton, *CutButton, *CopyButton, *PasteButton, *OpenButton, *SaveButton;
    ui::Button* DataOra;    // "Open file"
    ui::Button* Button1;    // "SaveFile "
    ui::Button* ValutaLez;  // "Evaluation"
    ui::Button* InizioLez;  // "Début leçon"
    ui::Edit* Edit2;        // date and times of the report
    ui::StatusBar* StatusBar;
    ui::MenuItem* MainMenu;
    ui::MenuItem *FileNew, *FileOpen, *FileSave, *FileSaveAs, *FilePrint, *FilePrintSetup, *FileExit;
    ui::MenuItem *EditUndo, *EditSelectAll, *EditCut, *EditCopy, *EditPaste, *EditWordWrap;
    ui::MenuItem *PopupCut, *PopupCopy, *PopupPaste;

    // Handlers.
    void FormCreate();
    void FileNewClick();
    void FileOpenClick();
    void FileSaveClick();
    void FileSaveAsClick();
    void Button1Click();
    void DataOraClick();
    void FilePrintClick();
    void FilePrintSetupClick();
    void FileExitClick();
    void EditUndoClick();
    void EditSelectAllClick();
    void EditWordWrapClick();
    void SaveActionUpdate();
    void MemoChange();
    void ValutaLezClick();
    void InizioLezClick();

    // Before the program ends: true when nothing typed would be lost, or the
    // teacher chose to save it (and it was saved) or to give it up; false
    // when the teacher cancelled.
    bool mayEndProgram();

    // The task text replaced as a whole by the program (not a modification).
    void setTaskLines(const std::vector<std::string>& lines);
    // The same from the memo's text itself (lines joined by CR LF), taken over.
    void setTaskText(std::string&& text);
    const std::string& fileName() const { return fileName_; }
    const std::string& openDialogFileName() const { return openDialogFileName_; }

    static constexpr const char* kCaption = "Quillora Numbrel - Pour écrire, charger, sauvegarder, et d'évaluer les tâches";
    static constexpr const char* kModifiedPrompt = "The file has been modified. Do you want to save the changes?";
    static constexpr const char* kPromptCaption = "Sonavel - Message";
    static constexpr const char* kHeldCopyCaption = "Enregistrement interrompu";

private:
    // The unsaved-changes prompt: Yes saves, No gives the text up, Cancel
    // stops. True when the command may go on.
    bool askToSave();
    // Returns true when the text was written.
    bool save();
    bool saveAs();
    // Writes the memo to the file, into the folder `place` holds when it
    // holds one (then where it was written); false when the teacher
    // cancelled at the held copy an interrupted save of that file left (it
    // is said first).
    bool writeTo(const std::string& path, FilePlace& place);
    void openFile();
    void taskTextReplaced();  // not modified, nothing to undo
    ui::FileDialogOptions openOptions() const;

    AppContext& ctx_;
    Shell& shell_;
    std::string fileName_;            // current file
    FilePlace place_;                 // the folder it was read from or saved to last, held (with fileName_)
    std::string openDialogFileName_;  // last file chosen in the open dialog
    // The held copy whose text the memo took at Open, for the current file
    // (fileName_ changes only with it): not asked about at a save, whose text
    // it is (the save drops it once the file holds that text whole).
    std::optional<HeldCopy> takenCopy_;
};

}  // namespace nb::app
