/*
 * Carries out the tutors' requests by passing them on to the program's windows. Each call looks up
 * its window's pointer as it runs, so it follows whatever the start-up has set by then. While a
 * pointer is null, the actions do nothing and the queries return an empty value or null.
 */
#include "app/Shell.h"

#include "app/Guides.h"
#include "app/MainMenu.h"
#include "app/RandomWriter.h"
#include "app/TaskEditor.h"
#include "app/TestSetup.h"

namespace nb::app {

std::string Shell::memoText() const { return MainForm ? MainForm->Memo->text() : std::string(); }

// nullopt means there is no editor, which a caller can tell apart from a count of 0.
std::optional<unsigned> Shell::memoChanges() const {
    if (!MainForm) return std::nullopt;
    return MainForm->Memo->textChanges();
}

void Shell::showTaskEditor() {
    if (MainForm) MainForm->show();
}

void Shell::setTaskEditorCaption(const std::string& c) {
    if (MainForm) MainForm->setCaption(c);
}

// Goes through the button, so the report comes from the same handler as a teacher's press.
void Shell::pressEvaluation() {
    if (MainForm) MainForm->ValutaLez->click();
}

ui::Form* Shell::taskEditor() { return MainForm; }

void Shell::showTestSetup() {
    if (ImpostaVerifica) ImpostaVerifica->show();
}

void Shell::showRandomWriter() {
    if (FormRand) FormRand->show();
}

void Shell::showAlgebraGuide() {
    if (GuidaAlg) GuidaAlg->show();
}

void Shell::closeAlgebraGuide() {
    if (GuidaAlg) GuidaAlg->close();
}

void Shell::showArithmeticGuide() {
    if (GuidaOpMat) GuidaOpMat->show();
}

void Shell::closeArithmeticGuide() {
    if (GuidaOpMat) GuidaOpMat->close();
}

ui::Form* Shell::mainMenu() { return Numbrel; }

void Shell::showHint(const std::string& hint) {
    if (!MainForm) return;
    // "short|long": the long part; a hint without a bar is both.
    const auto bar = hint.find('|');
    // For "Nuovo|Crea un nuovo file" the bar is at 5, so the text from 6 on is shown.
    MainForm->StatusBar->setText(bar == std::string::npos ? hint : hint.substr(bar + 1));
}

}  // namespace nb::app
