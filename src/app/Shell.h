/*
 * Gives the tutors one object through which to reach the other windows, without including their
 * headers. The start-up fills in the public pointers, and the overridden services work through
 * them. The task editor also reads the report window's pointer directly to show an evaluation.
 */
#pragma once
// The shell's windows and the services they give the tutors.
#include <string>

#include "app/Context.h"

namespace nb::app {

// Declared only, since pointers need no more; Shell.cpp includes the full types it calls.
class TNumbrel;
class TMainForm;
class TImpostaVerifica;
class TGuidaAlg;
class TGuidaOpMat;
class TFormRand;
class TAboutBox;
class TReportForm;

class Shell : public ShellServices {
public:
    explicit Shell(AppContext& ctx) : ctx_(ctx) {}

    // Set by the start-up as the windows are created.
    TNumbrel* Numbrel = nullptr;
    // Not owned: the shell deletes no window, and its null tests do not notice one destroyed
    // elsewhere.
    TMainForm* MainForm = nullptr;
    TImpostaVerifica* ImpostaVerifica = nullptr;
    TGuidaAlg* GuidaAlg = nullptr;
    TGuidaOpMat* GuidaOpMat = nullptr;
    TFormRand* FormRand = nullptr;
    TAboutBox* AboutBox = nullptr;
    TReportForm* ReportForm = nullptr;  // the evaluation report

    std::string memoText() const override;
    std::optional<unsigned> memoChanges() const override;
    void showTaskEditor() override;
    void setTaskEditorCaption(const std::string& c) override;
    void pressEvaluation() override;
    ui::Form* taskEditor() override;
    void showTestSetup() override;
    void showRandomWriter() override;
    void showAlgebraGuide() override;
    void closeAlgebraGuide() override;
    void showArithmeticGuide() override;
    void closeArithmeticGuide() override;
    ui::Form* mainMenu() override;
    void showHint(const std::string& hint) override;

private:
    AppContext& ctx_;
};

}  // namespace nb::app
