#pragma once
// The evaluation report's own window. The report never goes into the task
// editor's memo: the memo keeps the task, so that a tutor answering it (a
// test under way) reads the next task and not the report. The teacher reads
// the report here, saves it as a text file or prints it.
#include <string>
#include <vector>

#include "app/Context.h"
#include "ui/UI.h"

namespace nb::app {

class TReportForm : public ui::Form {
public:
    explicit TReportForm(AppContext& ctx);

    static constexpr const char* kCaption = "Quillora Numbrel - Évaluation";

    ui::Memo* ReportMemo;  // the report, read-only
    ui::Button *BtSaveReport, *BtPrintReport, *BtCloseReport;

    // Shows the window with the report's lines.
    void showReport(const std::vector<std::string>& lines);

    void BtSaveReportClick();   // "Sauver": a text file, written safely
    void BtPrintReportClick();  // "Imprimer"

private:
    AppContext& ctx_;
};

}  // namespace nb::app
