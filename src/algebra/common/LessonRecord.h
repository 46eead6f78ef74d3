#pragma once
// What an algebra tutor keeps of a lesson: the task text and the position of
// the next expression, the worksheet and the transcript of the finished ones,
// the error counters of the expression, the running and the task totals, and
// the labels of the window that show them.
#include <cstdint>
#include <string>

#include "algebra/common/Worksheet.h"
#include "algebra/common/steps/StepHost.h"
#include "app/KeptTest.h"

namespace nb::app {
struct Flags;
}

namespace nb::alg {

// The window's texts that show the counters, and its "Sauver" state.
struct LessonLabels {
    std::string* brackets;
    std::string* copy;
    std::string* sign;
    std::string* calc;
    std::string* done;   // expressions done
    std::string* total;  // errors: the running total, at the end the task's
    bool* saveEnabled;
};

class LessonRecord {
public:
    LessonRecord(LessonLabels labels, const app::Flags& flags) : labels_(labels), flags_(flags) {}

    // ---- counters
    // One more error of the expression, shown at once (beside the errors of
    // the task's lines before it, should the labels show the task's result).
    void count(alg::ErrorKind kind);
    // With a line in hand, the four labels from its counters beside the
    // task's errors so far; with none (the rows emptied, or the task ended
    // and nothing begun after it), the task's result as the report prints
    // it: each kind's total beside their sum.
    void showCounters();
    // A line is laid or taken into the rows: the counters are its own again.
    void lineInHand();
    // The four counters into the task totals, once: they become 0, so a later
    // "Efface tous" adds nothing again. What a line left unfinished drew
    // stays the task's, in its running total too.
    void addCountsToTotals();
    // The finished expression's errors into the running total, shown.
    void recordExpressionErrors();
    void recordExpressionDone();
    // The end of the task: the transcript on the worksheet, the totals shown.
    void showTaskTotals();
    // A task starts (answered from its first expression, or an expression
    // typed directly): its counts and its transcript start from nothing and
    // its time is taken, so that neither an earlier task nor what came before
    // a test counts.
    void startTaskCounts(double now);
    // The section opened afresh: no count, total, time or transcript of the
    // work before is left, and the counters show none.
    void forgetTask();
    void endTask(double now);
    // The task ended goes on: a line typed after its end is one more of its
    // expressions, counted and timed with them.
    void resumeTask();
    // The teacher ended the test in hand ("Fin Test") at `now`: its report
    // holds what was done until then, a test stopped half way ending now.
    void testEndedAt(double now);
    // A new task was loaded ("Début leçon"): the task ended is gone on no
    // more; a line typed now begins a record of its own.
    void taskLoaded() { TaskClosed = false; }
    // The task's totals so far and the expression under way.
    struct Counts {
        int brackets, copy, signs, calculation, done;
    };
    Counts taskCounts() const;
    // What the report reads: the task's counts and times, or a test's as it
    // ended whatever followed it.
    struct ReportFigures {
        Counts counts{};
        double start = 0, end = 0;
    };
    ReportFigures reportFigures() const { return test_.report(figuresNow()); }

    // ---- worksheet and transcript
    void worksheetChanged();  // the modified mark, and "Sauver" unless a test forbids it
    void setWorksheetText(const std::string& text);
    void replaceWorksheetLine(int i, const std::string& text);
    // Each worksheet starts a line of its own in the transcript.
    void appendToTranscript(const std::string& text);

    Worksheet worksheet;
    std::string TaskText;
    std::int32_t TaskPos = 0;
    std::string TaskTranscript;
    std::int32_t ErrBrackets = 0, ErrCopy = 0, ErrSign = 0, ErrCalc = 0;
    std::int32_t ExprErrors = 0, ErrRunningTotal = 0;
    std::int32_t TotErrBrackets = 0, TotErrCopy = 0, TotErrSign = 0, TotErrCalc = 0, TotErrAll = 0;
    std::int32_t ExprDone = 0;
    double TaskStartTime = 0, TaskEndTime = 0;  // OLE dates; 0 = not yet
    bool TaskUnderWay = false;                  // from startTaskCounts to endTask
    // A task has ended and nothing has begun another since (a task's first
    // line laid, a test, a new task loaded, the section opened afresh):
    // whatever the pupil pressed meanwhile, a line typed into row A goes on
    // after it.
    bool TaskClosed = false;
    // The rows hold a line the counters are of (else they show the task's result).
    bool LineInHand = false;

protected:
    // Every count, time and text of the record taken from another (a copy of
    // a tutor at a point of its work); its own labels and flags are kept.
    void takeStateOf(const LessonRecord& o) {
        worksheet = o.worksheet;
        TaskText = o.TaskText;
        TaskPos = o.TaskPos;
        TaskTranscript = o.TaskTranscript;
        ErrBrackets = o.ErrBrackets, ErrCopy = o.ErrCopy, ErrSign = o.ErrSign, ErrCalc = o.ErrCalc;
        ExprErrors = o.ExprErrors, ErrRunningTotal = o.ErrRunningTotal;
        TotErrBrackets = o.TotErrBrackets, TotErrCopy = o.TotErrCopy, TotErrSign = o.TotErrSign,
        TotErrCalc = o.TotErrCalc, TotErrAll = o.TotErrAll;
        ExprDone = o.ExprDone;
        TaskStartTime = o.TaskStartTime, TaskEndTime = o.TaskEndTime;
        TaskUnderWay = o.TaskUnderWay;
        TaskClosed = o.TaskClosed;
        LineInHand = o.LineInHand;
        resultShown_ = o.resultShown_;
        test_ = o.test_;
    }
    const LessonLabels& counterLabels() const { return labels_; }

private:
    // The five labels from the task's counts, the line in hand among them.
    void showResult();
    ReportFigures figuresNow() const { return {taskCounts(), TaskStartTime, TaskEndTime}; }

    LessonLabels labels_;
    const app::Flags& flags_;
    app::KeptTest<ReportFigures> test_;
    bool resultShown_ = false;  // the labels show the task's result, not the line's
};

}  // namespace nb::alg
