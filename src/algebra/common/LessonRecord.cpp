#include "algebra/common/LessonRecord.h"

#include "app/Context.h"

namespace nb::alg {

using alg::ErrorKind;

void LessonRecord::count(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::Brackets: *labels_.brackets = std::to_string(++ErrBrackets); break;
        case ErrorKind::Copy: *labels_.copy = std::to_string(++ErrCopy); break;
        case ErrorKind::Sign: *labels_.sign = std::to_string(++ErrSign); break;
        case ErrorKind::Calc: *labels_.calc = std::to_string(++ErrCalc); break;
    }
}

void LessonRecord::showCounters() {
    // A task ended shows its result until something begins after it: a
    // button that clears the rows then ("Reponds", "Efface tous") leaves
    // each kind's total beside the sum of them, as the report has them.
    if (TaskClosed) {
        showTotals();
        return;
    }
    *labels_.brackets = std::to_string(ErrBrackets);
    *labels_.copy = std::to_string(ErrCopy);
    *labels_.sign = std::to_string(ErrSign);
    *labels_.calc = std::to_string(ErrCalc);
}

void LessonRecord::addCountsToTotals() {
    TotErrBrackets += ErrBrackets;
    TotErrCopy += ErrCopy;
    TotErrSign += ErrSign;
    TotErrCalc += ErrCalc;
    ErrBrackets = ErrCopy = ErrSign = ErrCalc = 0;
}

void LessonRecord::recordExpressionErrors() {
    ExprErrors = ErrBrackets + ErrCopy + ErrSign + ErrCalc;
    ErrRunningTotal += ExprErrors;
    *labels_.total = std::to_string(ErrRunningTotal);
}

void LessonRecord::recordExpressionDone() { *labels_.done = std::to_string(++ExprDone); }

void LessonRecord::showTaskTotals() {
    // A worksheet left with its heading alone (the task's last line could
    // not be worked) adds nothing: an expression typed after the end goes on
    // after the task's.
    if (worksheet.lines().size() > 1) appendToTranscript(worksheet.text());
    setWorksheetText(TaskTranscript);
    addCountsToTotals();
    showTotals();
}

void LessonRecord::showTotals() {
    TotErrAll = TotErrBrackets + TotErrCopy + TotErrSign + TotErrCalc;
    *labels_.total = std::to_string(TotErrAll);
    *labels_.brackets = std::to_string(TotErrBrackets);
    *labels_.copy = std::to_string(TotErrCopy);
    *labels_.sign = std::to_string(TotErrSign);
    *labels_.calc = std::to_string(TotErrCalc);
}

void LessonRecord::startTaskCounts(double now) {
    // The transcript shown at the end is this task's alone.
    forgetTask();
    TaskStartTime = now;
    TaskUnderWay = true;
    test_.begin(flags_.TestRunning != 0);
}

void LessonRecord::forgetTask() {
    ErrBrackets = ErrCopy = ErrSign = ErrCalc = 0;
    ExprErrors = ErrRunningTotal = 0;
    TotErrBrackets = TotErrCopy = TotErrSign = TotErrCalc = TotErrAll = 0;
    ExprDone = 0;
    showCounters();
    *labels_.done = "0";
    *labels_.total = "0";
    TaskTranscript.clear();
    TaskStartTime = TaskEndTime = 0;
    TaskUnderWay = false;
    TaskClosed = false;
    test_.forget();
}

void LessonRecord::endTask(double now) {
    TaskEndTime = now;
    TaskUnderWay = false;
    TaskClosed = true;
    // A test's report is whole at its last line: what is typed after it is
    // the pupil's own practice.
    test_.end(figuresNow());
}

void LessonRecord::resumeTask() {
    TaskUnderWay = true;
    TaskClosed = false;
}

void LessonRecord::testEndedAt(double now) {
    ReportFigures r = figuresNow();
    if (TaskUnderWay) r.end = now;
    test_.end(r);
}

LessonRecord::Counts LessonRecord::taskCounts() const {
    return {TotErrBrackets + ErrBrackets, TotErrCopy + ErrCopy, TotErrSign + ErrSign, TotErrCalc + ErrCalc, ExprDone};
}

void LessonRecord::worksheetChanged() {
    worksheet.modified = true;
    // A test greys "Sauver" out until its "Fin Test"; the password typed in
    // the set-up window, or withdrawn there, changes nothing of it.
    if (!flags_.TestRunning) *labels_.saveEnabled = true;
}

void LessonRecord::setWorksheetText(const std::string& text) {
    if (worksheet.text() == text) return;
    worksheet.setText(text);
    worksheetChanged();
}

void LessonRecord::replaceWorksheetLine(int i, const std::string& text) {
    if (worksheet.replaceLine(i, text)) worksheetChanged();
}

void LessonRecord::appendToTranscript(const std::string& text) {
    // So the last line of one expression (its result) and the heading of the
    // next are never run together.
    if (!TaskTranscript.empty() && TaskTranscript.back() != '\n') TaskTranscript += "\r\n";
    TaskTranscript += text;
}

}  // namespace nb::alg
