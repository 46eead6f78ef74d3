#include "algebra/common/LessonRecord.h"

#include "app/Context.h"

namespace nb::alg {

using alg::ErrorKind;

void LessonRecord::count(ErrorKind kind) {
    std::int32_t& counter = kind == ErrorKind::Brackets ? ErrBrackets
                            : kind == ErrorKind::Copy   ? ErrCopy
                            : kind == ErrorKind::Sign   ? ErrSign
                                                        : ErrCalc;
    ++counter;
    // Labels that show the task's result (a test stopped in the middle of
    // the line, the pupil going on with it) are the line's again, all four.
    if (resultShown_) {
        showCounters();
        return;
    }
    std::string* label = kind == ErrorKind::Brackets ? labels_.brackets
                         : kind == ErrorKind::Copy   ? labels_.copy
                         : kind == ErrorKind::Sign   ? labels_.sign
                                                     : labels_.calc;
    *label = std::to_string(counter);
}

void LessonRecord::showCounters() {
    // A task ended shows its result until something begins after it, and
    // rows emptied in the middle of a task ("Reponds", "Efface tous") show
    // the task's so far: each kind's total beside the sum of them, as the
    // report has them, the line left among them.
    if (TaskClosed || !LineInHand) {
        showResult();
        return;
    }
    *labels_.brackets = std::to_string(ErrBrackets);
    *labels_.copy = std::to_string(ErrCopy);
    *labels_.sign = std::to_string(ErrSign);
    *labels_.calc = std::to_string(ErrCalc);
    *labels_.total = std::to_string(ErrRunningTotal);
    resultShown_ = false;
}

void LessonRecord::lineInHand() {
    LineInHand = true;
    showCounters();
}

void LessonRecord::addCountsToTotals() {
    TotErrBrackets += ErrBrackets;
    TotErrCopy += ErrCopy;
    TotErrSign += ErrSign;
    TotErrCalc += ErrCalc;
    ErrBrackets = ErrCopy = ErrSign = ErrCalc = 0;
    // The line is done with, worked or left: the total beside the next
    // line's counters holds every error the task's lines drew before it.
    ErrRunningTotal = TotErrBrackets + TotErrCopy + TotErrSign + TotErrCalc;
    LineInHand = false;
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
    showResult();
}

void LessonRecord::showResult() {
    TotErrAll = TotErrBrackets + TotErrCopy + TotErrSign + TotErrCalc;
    const Counts c = taskCounts();
    *labels_.total = std::to_string(c.brackets + c.copy + c.signs + c.calculation);
    *labels_.brackets = std::to_string(c.brackets);
    *labels_.copy = std::to_string(c.copy);
    *labels_.sign = std::to_string(c.signs);
    *labels_.calc = std::to_string(c.calculation);
    resultShown_ = true;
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
    LineInHand = false;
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
    const bool inHand = !test_.kept();
    test_.end(r);
    // A test stopped in the middle of a line: the window shows what its
    // report prints, the line's errors among them.
    if (inHand && test_.kept()) showResult();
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
