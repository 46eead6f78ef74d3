#pragma once
// The teacher's test set-up: the password, "Commencer le test", "Fin Test"
// and the "évaluation" switch of the tutors' evaluation buttons.
#include "app/Context.h"
#include "app/Shell.h"
#include "ui/UI.h"

namespace nb::app {

class TImpostaVerifica : public ui::Form {
public:
    TImpostaVerifica(AppContext& ctx, Shell& shell);

    static constexpr const char* kCaption = "Quillora Numbrel - TEST de mathématiques et de l'algèbre";

    ui::Label *Label3, *Label2, *Label10, *Label4, *Label1;
    ui::Edit* Edit1;  // the password, masked
    ui::Label *Label5, *Label6, *Label7, *Label8, *Label9;
    ui::Button *InizioVer, *AnnulVer;
    ui::Label* Label11;
    ui::GroupBox* GroupBox1;
    ui::CheckBox *xValutareNum, *CheckBox2;
    ui::Button* BitBtn1;
    ui::Bevel* Bevel3;

    void FormCreate();
    void FormActivate();
    void Edit1Change();
    void InizioVerClick();
    void AnnulVerClick();
    void xValutareNumClick();
    void BitBtn1Click();

    // A section opened afresh from the main menu finds the window as it was
    // made: no password given, neither test button live, nothing the last
    // match wrote, the evaluation box unticked. (A test under way holds
    // every section's button, so that none opens afresh during one.)
    void sectionOpened();

private:
    // The password, the buttons, the lines and the evaluation box as made.
    void showAsMade();
    // The teacher confirms the typed password (Return, "OK"): a wrong one is
    // said to be wrong, and the box is emptied for another try.
    void confirmPassword();
    // A password file that cannot give a password is reported once a showing.
    void reportPasswordFile();
    void startArithmeticTest();
    void startAlgebraTest(TutorKind k);
    void endArithmeticTest();
    void endAlgebraTest(TutorKind k);

    AppContext& ctx_;
    Shell& shell_;
    bool fileReported_ = false;  // this showing has reported the password file
};

}  // namespace nb::app
