#pragma once
// The evaluation report's texts, built from the counters and times that the
// task editor's "Evaluation" reads off the tutors.
#include <optional>
#include <string>
#include <vector>

#include "app/Context.h"

namespace nb::app {

// An OLE Automation date broken into its calendar parts (local time).
struct DateParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, msec = 0;
};
DateParts decodeOleDate(double d);

std::string shortDate(double d);  // "30/12/1899"
std::string longTime(double d);   // "00:00:00"
// The time between the two as the report prints them: the later time less the
// earlier, each cut to the second as longTime prints it, whole days dropped.
std::string employedTime(double start, double end);

// The date-and-times text of the report: four parts, each ended by CR. A
// lesson never started (start 0) shows the date of `now` and no times; a
// lesson with no end since it started (end 0, or an end of an earlier
// lesson) is timed up to `now`.
std::string evaluationTimesText(double start, double end, double now);

// The vote's percentage: the share of the pupil's answers that were right
// (each digit typed into a result cell, or a whole result checked), truncated
// towards zero. One corrected digit costs one answer, not a whole task. With
// no answer judged at all (nothing was wrong either) it is 100.
long long percentRight(long long answersRight, long long errors);
// Grade word of a percentage; empty outside 0 .. 100.
std::string gradeWord(long long percent);

// The integer a counter label shows; nullopt when it holds no integer.
std::optional<long long> labelInteger(const std::string& text);

struct ArithmeticReportInput {
    Flags flags;                  // area flags and MixedOperations
    std::string pupil;            // the pupil's name edit
    std::string errorsText;       // error label
    std::string doneText;         // characters of the task text worked through
    std::string lengthText;       // length of the task text
    int tasksGiven = 0;
    int answersRight = 0;         // answers judged right in the lesson
};
// Lines of the arithmetic report. A label holding no integer counts as 0.
std::vector<std::string> arithmeticReport(const ArithmeticReportInput& in, const std::string& timesText);

struct AlgebraCounters {
    std::string pupil;
    std::string brackets, copy, signs, calculation, done, total;  // as the labels show them
};
// The counters of a tutor that hands its task's counts.
AlgebraCounters algebraCounters(const std::string& pupil, const TaskCounts& c);
// Title line of the algebra tutor in use; positiveGrid tells which grid of
// the signed tutor is shown.
std::string algebraTitle(TutorKind k, bool positiveGrid);
std::vector<std::string> algebraReport(const std::string& title, const AlgebraCounters& c,
                                       const std::string& timesText);

}  // namespace nb::app
