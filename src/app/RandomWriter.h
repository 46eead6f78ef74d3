#pragma once
// The random task writer: operation, digit counts and number of operations
// chosen by the teacher; "Entrez la tâche" fills the list; "Confirmation"
// makes it the task text and opens the arithmetic section.
#include "app/Context.h"
#include "app/RandomTasks.h"
#include "app/Shell.h"
#include "ui/UI.h"

namespace nb::app {

class TFormRand : public ui::Form {
public:
    TFormRand(AppContext& ctx, Shell& shell);

    ui::Label* Label9;
    ui::RadioButton *RadioButtonAdd, *RadioButtonSott, *RadioButtonMolt, *RadioButtonDiv;
    ui::Label* Label1;
    ui::Edit *Edit1, *Edit2;
    ui::Label *LabSegno, *LabUguale, *Label2;
    ui::Edit *Edit5, *Edit6;
    ui::Label *Label3, *Label4;
    ui::Edit* Edit3;
    ui::Button* BitBtn1;
    ui::Label *Label5, *Label6;
    ui::RichEdit* RichCompito;
    ui::Label *Label7, *Label8;
    ui::Button* InizioCompito;
    ui::Bevel* Bevel2;

    Byte RandSubDiv = 0, RandDivision = 0, RandMultiplication = 0;
    long long LastCount = 0;  // number last read from Edit3

    void FormCreate();
    void ChooseOperation(Operation op);  // the four radio buttons
    void Edit5KeyPress(char32_t& key);
    void Edit6KeyPress(char32_t& key);
    void Edit3Change();
    void Edit3Click();
    void BitBtn1Click();
    void InizioCompitoClick();

    Operation operation() const;

private:
    AppContext& ctx_;
    Shell& shell_;
};

}  // namespace nb::app
