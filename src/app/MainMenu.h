#pragma once
// The main menu: the way into every section. It sets the section, area and
// tutor-in-use flags and opens the section's window.
#include <filesystem>
#include <string>

#include "app/Context.h"
#include "app/RandomTasks.h"
#include "app/Shell.h"
#include "ui/UI.h"

namespace nb::app {

// Where the main menu reads its pictures: the start folder, else the program's own.
std::filesystem::path pictureFolder(const std::filesystem::path& startDir, const std::filesystem::path& programDir);

class TNumbrel : public ui::Form {
public:
    TNumbrel(AppContext& ctx, Shell& shell);

    static constexpr const char* kCaption = "Quillora Numbrel  (Version optimisée pour la vidéo 3/4 et 16/9)";

    ui::GroupBox* GroupBox1;
    ui::Image* Image4;
    ui::Label *Label8, *Label9, *Label1;
    ui::GroupBox* BoxMath;
    ui::Button *MathOper, *BtAddiction, *BtSubtraction, *BtMoltiplication, *BtDivision;
    ui::GroupBox* BoxAlgebra;
    ui::Button *PosNumbExt, *PosNumbContr, *RationalNumb, *RationalNumbPot, *BitBtn1;
    ui::Image *Image1, *Image2;
    ui::Button* Exit;
    ui::Bevel* Bevel3;
    ui::MenuItem* MainMenu1;
    ui::MenuItem *SetupPrinter1, *Exit2, *Guida1, *SonavelWeb1, *SonavelAbout3, *GuidaOpMath1, *GuidaAlgebra1;

    std::string StartDir;  // current directory at creation: the pictures are read from it, else from the program's folder

    void FormCreate();
    // BtAddictionClick .. BtDivisionClick; `afresh`: the section opened
    // afresh even when it is the one in hand (a new task written for it).
    void ArithmeticEntry(Operation op, bool afresh = false);
    void MathOperClick();
    void AlgebraEntry(TutorKind k, bool positiveGrid);  // the five algebra buttons
    void ExitClick();
    void SetupPrinter1Click();
    void Guida1Click();
    void SonavelWeb1Click();
    void SonavelAbout3Click();
    void GuidaOpMath1Click();
    void GuidaAlgebra1Click();

    // Reads the named file, unscrambles it and shows it in the image; a
    // picture that does not decode leaves the image empty. Throws when the
    // file cannot be opened.
    void LoadScrambledPicture(const std::string& path, ui::Image* target);

private:
    void setSectionFlags(Section s);
    void chooseWriterOperation(Operation op);
    bool resumeSection(Section s);
    void testSetUpAsMade();

    AppContext& ctx_;
    Shell& shell_;
};

// The invitation shown in each arithmetic grid box while no task is loaded.
extern const char* const kGridInvitation;

}  // namespace nb::app
