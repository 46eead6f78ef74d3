/*
 * Shows the evaluation report in a window of its own, read-only, and lets the teacher save or
 * print it. showReport replaces the memo's lines and shows the window; both output buttons read
 * those lines back from the memo, so paper and file carry what was last shown. Closing the window
 * does not touch the task editor's memo.
 */
#include "app/ReportWindow.h"

#include "app/Printing.h"
#include "app/TaskFile.h"

namespace nb::app {

TReportForm::TReportForm(AppContext& ctx) : ui::Form(ctx.app, "ReportForm", kCaption), ctx_(ctx) {
    setBounds(120, 80, 780, 420);
    ReportMemo = add<ui::Memo>("ReportMemo");
    ReportMemo->setBounds(8, 8, 756, 330);
    ReportMemo->setReadOnly(true);
    ReportMemo->setColor(ui::clWhite);
    ReportMemo->setFont(ui::Font{"Courier New", 10, ui::clWindowText, {}});
    // Each report line stays on one row, however wide.
    ReportMemo->wordWrap = false;
    BtSaveReport = addCaptioned<ui::Button>("BtSaveReport", nullptr, "Sauver", 8, 348, 100, 27);
    BtSaveReport->hint = "Sauver|Enregistre le compte rendu dans un fichier texte";
    BtPrintReport = addCaptioned<ui::Button>("BtPrintReport", nullptr, "Imprimer", 116, 348, 100, 27);
    BtPrintReport->hint = "Imprimer|Imprime le compte rendu";
    BtCloseReport = addCaptioned<ui::Button>("BtCloseReport", nullptr, "Fermer", 664, 348, 100, 27);
    BtCloseReport->hint = "Fermer|Ferme le compte rendu; le travail en cours continue";
    BtSaveReport->onClick = [this] { BtSaveReportClick(); };
    BtPrintReport->onClick = [this] { BtPrintReportClick(); };
    BtCloseReport->onClick = [this] { close(); };
}

void TReportForm::showReport(const std::vector<std::string>& lines) {
    ReportMemo->setLines(lines);
    ReportMemo->modified = false;
    // An empty selection at 0 puts the caret at the start, not where the previous report left it.
    ReportMemo->setSelection(0, 0);
    show();
}

void TReportForm::BtSaveReportClick() {
    ui::FileDialogOptions o;
    o.title = "Sauver l'évaluation";
    o.filter = "Files(*.txt)|*.txt";
    o.defaultExt = "txt";
    auto chosen = ctx_.app.dialogs().saveFile(o);
    // A cancelled dialog and an empty name both end here, before anything is written.
    if (!chosen || chosen->empty()) return;
    // Called with neither a place nor a kept copy, unlike the task editor's own save.
    writeTaskFile(withTxtExtension(*chosen), ReportMemo->lines());
}

void TReportForm::BtPrintReportClick() {
    ui::PrintOptions po;
    po.title = printTitle(kCaption);
    if (!ctx_.app.dialogs().print(po)) return;
    printLines(ctx_.app.printer(), po.title, kCaption, ReportMemo->lines(), ReportMemo->font());
}

}  // namespace nb::app
