#pragma once
// The evaluation report, as its window shows it, judged by the pupil's own
// count of the task or test, never by the program's: in an algebra tutor the
// errors by kind and in all and the expressions worked; in the column tutor
// the work whole (every task that can be done was done), the pupil, the date,
// the errors, the tasks worked and the vote, each answer judged right or wrong counted by
// the pupil itself (each digit of a grid, or each whole result of "Toutes
// les opérations").
#include <string>
#include <vector>

#include "Pupil.h"

namespace soak {

// Empty when the report agrees with the count; else what differs.
std::string algebraReportDiffers(const std::vector<std::string>& report, const KindCounts& errors, long done);
// The column tutor's report names the pupil as `pupil`, dates the work and
// counts it; it has a vote only where an operation was worked, and says
// where none was.
std::string arithmeticReportDiffers(const std::vector<std::string>& report, long tasks, long errors, long answersRight,
                                    const std::string& pupil);

// The report of a section opened afresh, nothing done there yet: no time
// begun, no error, nothing worked (the column tutor's naming `pupil`, any
// name where it is empty).
std::string freshReportDiffers(const std::vector<std::string>& report, bool column, const std::string& pupil);

// The vote of a share of right answers, from the grade bands a teacher reads:
// "INADEQUATE" up to 40 %, "NOT SUFFICIENT" to 59, "SUFFICIENT" to 70, "GOOD" to 82,
// "DISTINCT" to 94, "EXCELLENT" from 95; the share truncated to a whole
// percentage, 100 where nothing was judged.
std::string voteOf(long answersRight, long errors);

}  // namespace soak
