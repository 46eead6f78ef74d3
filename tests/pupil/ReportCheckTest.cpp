// The column tutor's report judged by the pupil's own count of a lesson: a
// report that agrees passes; one whose pupil, vote, errors or tasks are
// other, that calls a lesson worked through unfinished, or that grades (or
// leaves empty) a lesson of no operation, is found.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReportCheck.h"

namespace soak {
namespace {

// The report's lines; a vote "" leaves that line out for the one that says no operation was worked.
std::vector<std::string> report(const std::string& errors, const std::string& vote, const std::string& pupil = "Lina") {
    return {"Mathematic  Unity didactic developed: \"Divisions\" ", "Pupil " + pupil, " Date: 09/12/2025",
            " Begin times: 12:00:00", " Finisced times: 12:00:00", " Employed time: 00:00:00", "",
            " Errors: " + errors, vote.empty() ? " No operation has been developed: no vote." : " Vote: " + vote};
}

struct ReportCase {
    const char* name;
    std::vector<std::string> report;
    long tasks, errors, right;  // the pupil's own count
    const char* found;          // part of what differs; "" where the report agrees
};

class ArithmeticReport : public testing::TestWithParam<ReportCase> {};

TEST_P(ArithmeticReport, JudgedByTheOwnCount) {
    const ReportCase& c = GetParam();
    const std::string differs = arithmeticReportDiffers(c.report, c.tasks, c.errors, c.right, "Lina");
    if (std::string(c.found).empty()) EXPECT_EQ(differs, "");
    else EXPECT_NE(differs.find(c.found), std::string::npos) << differs;
}

INSTANTIATE_TEST_SUITE_P(
    Lessons, ArithmeticReport,
    testing::Values(
        // 11 answers right and 1 wrong: 91 %
        ReportCase{"Agrees", report("1, on total number complete operations developed 1", "DISTINCT (91%)."), 1, 1, 11,
                   ""},
        ReportCase{"SevenOfTen", report("3, on total number complete operations developed 2", "SUFFICIENT (70%)."), 2, 3,
                   7, ""},
        // the quotient's digits left out of the answers: 8 of 9
        ReportCase{"AVoteOfFewerAnswers", report("1, on total number complete operations developed 1", "DISTINCT (88%)."),
                   1, 1, 11, "the pupil's own \"DISTINCT (91%).\""},
        ReportCase{"AnotherErrorCount", report("2, on total number complete operations developed 1", "DISTINCT (84%)."),
                   1, 1, 11, "\" Errors: \""},
        ReportCase{"UnfinishedThoughWorkedThrough",
                   {"The test has not been developed in full: ", " - Length of the test 22 caracters;",
                    " - Length of the task developed 18 caracters.", "   Errors committed: 0"},
                   2, 0, 6, "unfinished"},
        ReportCase{"AnotherPupil", report("3, on total number complete operations developed 2", "SUFFICIENT (70%).", "Max"),
                   2, 3, 7, "no line \"Pupil Lina\""},
        // a lesson or test none of whose lines could be worked
        ReportCase{"NoTaskWorked", report("0, on total number complete operations developed 0", ""), 0, 0, 0, ""},
        ReportCase{"AVoteForNoTask", report("0, on total number complete operations developed 0", "EXCELLENT (100%)."),
                   0, 0, 0, "a vote"},
        ReportCase{"AnEmptyReportForNoTask", {}, 0, 0, 0, "no line \"Pupil Lina\""},
        ReportCase{"ANoTaskWordAfterATask", report("0, on total number complete operations developed 1", ""), 1, 0, 3,
                   "\" Vote: \" missing"}),
    [](const testing::TestParamInfo<ReportCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace soak
