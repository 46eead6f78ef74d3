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
// |end - start| as a time of day, whole days dropped, rounded to the millisecond.
std::string employedTime(double start, double end);

// The date-and-times text of the report: four parts, each ended by CR.
std::string evaluationTimesText(double start, double end);

// Percentage of tasks done right, truncated towards zero; tasks must be > 0.
long long percentRight(long long tasksGiven, long long errors);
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
};
// Lines of the arithmetic report. A label holding no integer counts as 0.
std::vector<std::string> arithmeticReport(const ArithmeticReportInput& in, const std::string& timesText);

struct AlgebraCounters {
    std::string pupil;
    std::string brackets, copy, signs, calculation, done, total;  // as the labels show them
};
// Title line of the algebra tutor in use; positiveGrid tells which grid of
// the signed tutor is shown.
std::string algebraTitle(TutorKind k, bool positiveGrid);
std::vector<std::string> algebraReport(const std::string& title, const AlgebraCounters& c,
                                       const std::string& timesText);

}  // namespace nb::app
