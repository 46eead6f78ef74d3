// The column tutor's report judged by the pupil's own count of a lesson: a
// report that agrees passes; one whose vote, errors or tasks are other, or
// that calls a lesson worked through unfinished, is found.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReportCheck.h"

namespace soak {
namespace {

std::vector<std::string> report(const std::string& errors, const std::string& vote) {
    return {"Mathematic  Unity didactic developed: \"Divisions\" ", "Pupil Lina", " Date: 09/12/2025",
            " Begin times: 12:00:00", " Finisced times: 12:00:00", " Employed time: 00:00:00", "",
            " Errors: " + errors, " Vote: " + vote};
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
    const std::string differs = arithmeticReportDiffers(c.report, c.tasks, c.errors, c.right);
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
        ReportCase{"ALessonOfNoTask", report("0, on total number complete operations developed 0", "EXCELLENT (100%)."),
                   0, 0, 0, "no task"}),
    [](const testing::TestParamInfo<ReportCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace soak
