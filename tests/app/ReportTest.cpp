#include <gtest/gtest.h>

#include "app/Report.h"

namespace nb::app {
namespace {

TEST(Report, GradeWordsAndTheirBoundaries) {
    struct Case { long long percent; const char* word; };
    const Case cases[] = {{-50, ""},         {-1, ""},           {0, "INADEQUATE"}, {40, "INADEQUATE"},
                          {41, "NOT SUFFICIENT"}, {59, "NOT SUFFICIENT"}, {60, "SUFFICIENT"}, {70, "SUFFICIENT"},
                          {71, "GOOD"},      {82, "GOOD"},       {83, "DISTINCT"},  {94, "DISTINCT"},
                          {95, "EXCELLENT"}, {100, "EXCELLENT"}, {101, ""}};
    for (const auto& c : cases) EXPECT_EQ(gradeWord(c.percent), c.word) << c.percent;
}

// The vote counts answers, not tasks: one corrected digit in a one-task
// lesson of three digits is three right answers out of four.
TEST(Report, PercentIsTheShareOfRightAnswers) {
    struct Case { long long right, errors, percent; };
    const Case cases[] = {{3, 1, 75}, {7, 3, 70}, {8, 2, 80}, {2, 1, 66}, {0, 3, 0}, {5, 0, 100}, {0, 0, 100}};
    for (const auto& c : cases) EXPECT_EQ(percentRight(c.right, c.errors), c.percent) << c.right << "/" << c.errors;
}

TEST(Report, DatesAndTimesOfOleValues) {
    // 46000.5 is 9 December 2025 at noon; 0 is the date never set.
    EXPECT_EQ(shortDate(0), "30/12/1899");
    EXPECT_EQ(longTime(0), "00:00:00");
    EXPECT_EQ(shortDate(46000.5), "09/12/2025");
    EXPECT_EQ(longTime(46000.5 + 75.0 / 86400), "12:01:15");
    EXPECT_EQ(shortDate(-1.25), "29/12/1899");
    EXPECT_EQ(longTime(-1.25), "06:00:00");
    // Whole days dropped, the order of the two times does not matter.
    EXPECT_EQ(employedTime(46000.5, 46002.75), "06:00:00");
    EXPECT_EQ(employedTime(46000.75, 46000.5), "06:00:00");
    // A difference that rounds up to a whole day is a whole day, dropped.
    EXPECT_EQ(employedTime(46000.5, 46001.5 - 0.0001 / 86400), "00:00:00");
}

// The time employed is the printed end less the printed begin: each time is
// printed cut to the second, so the three add up whatever the fractions of a
// second, across midnight too (whole days dropped).
TEST(Report, EmployedTimeIsThePrintedEndLessThePrintedBegin) {
    const double day = 46000;
    auto at = [&](int h, int m, int s, int ms, int days = 0) {
        return day + days + ((h * 60 + m) * 60 + s + ms / 1000.0) / 86400;
    };
    struct Case { double start, end; const char* begin; const char* finished; const char* employed; };
    const Case cases[] = {
        {at(9, 0, 0, 600), at(9, 2, 0, 300), "09:00:00", "09:02:00", "00:02:00"},
        {at(9, 0, 0, 300), at(9, 2, 0, 600), "09:00:00", "09:02:00", "00:02:00"},
        {at(9, 0, 0, 999), at(9, 0, 1, 1), "09:00:00", "09:00:01", "00:00:01"},
        {at(9, 59, 59, 700), at(10, 0, 0, 200), "09:59:59", "10:00:00", "00:00:01"},
        {at(23, 59, 59, 600), at(0, 0, 0, 300, 1), "23:59:59", "00:00:00", "00:00:01"},
        {at(23, 59, 58, 900), at(0, 0, 1, 100, 2), "23:59:58", "00:00:01", "00:00:03"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(longTime(c.start), c.begin);
        EXPECT_EQ(longTime(c.end), c.finished);
        EXPECT_EQ(employedTime(c.start, c.end), c.employed) << c.begin << " to " << c.finished;
        EXPECT_EQ(employedTime(c.end, c.start), c.employed) << c.finished << " back to " << c.begin;
    }
}

// The report's times are real: a lesson never started shows today's date
// and no times (never 30/12/1899), a lesson under way is timed up to now,
// and the end of an earlier lesson is not this lesson's end. A lesson begun
// so near midnight that its time rounds up to it begins on the next day.
TEST(Report, TimesTextOfEachStateOfTheLesson) {
    const double noon = 46000.5, s90 = 90.0 / 86400, s125 = 125.0 / 86400;
    const double midnight = 46001, ms = 1.0 / 86400000;
    struct Case { const char* name; double start, end, now; const char* text; };
    const Case cases[] = {
        {"never started", 0, 0, noon + 1,
         " Date: 10/12/2025\r Begin times: --:--:--\r Finisced times: --:--:--\r Employed time: --:--:--\r"},
        {"ended", noon, noon + s125, noon + 1,
         " Date: 09/12/2025\r Begin times: 12:00:00\r Finisced times: 12:02:05\r Employed time: 00:02:05\r"},
        {"under way", noon, 0, noon + s90,
         " Date: 09/12/2025\r Begin times: 12:00:00\r Finisced times: 12:01:30\r Employed time: 00:01:30\r"},
        {"an earlier lesson's end", noon, noon - s125, noon + s90,
         " Date: 09/12/2025\r Begin times: 12:00:00\r Finisced times: 12:01:30\r Employed time: 00:01:30\r"},
        {"begun 0.05 ms before midnight", midnight - 0.05 * ms, midnight + 5000 * ms, noon + 1,
         " Date: 10/12/2025\r Begin times: 00:00:00\r Finisced times: 00:00:05\r Employed time: 00:00:05\r"},
    };
    for (const auto& c : cases) EXPECT_EQ(evaluationTimesText(c.start, c.end, c.now), c.text) << c.name;
}

ArithmeticReportInput input(int tasks, const std::string& errors, int right = 0, const std::string& done = "10",
                            const std::string& length = "10") {
    ArithmeticReportInput in;
    in.answersRight = right;
    in.pupil = "Élève:";
    in.errorsText = errors;
    in.doneText = done;
    in.lengthText = length;
    in.tasksGiven = tasks;
    in.flags.AdditionArea = 1;
    return in;
}

TEST(Report, ArithmeticReportOfAFinishedLesson) {
    const std::string times = evaluationTimesText(46000.5, 46000.5 + 125.0 / 86400, 46000.6);
    auto lines = arithmeticReport(input(10, "3", 7), times);
    const std::vector<std::string> want{"Mathematic  Unity didactic developed: \"Additions\" ",
                                        "Pupil Élève:",
                                        " Date: 09/12/2025",
                                        " Begin times: 12:00:00",
                                        " Finisced times: 12:02:05",
                                        " Employed time: 00:02:05",
                                        "",
                                        " Errors: 3, on total number complete operations developed 10",
                                        " Vote: SUFFICIENT (70%)."};
    EXPECT_EQ(lines, want);
    // One task, one digit corrected among three: not "INADEQUATE (0%)".
    EXPECT_EQ(arithmeticReport(input(1, "1", 3), times).back(), " Vote: GOOD (75%).");
    EXPECT_EQ(arithmeticReport(input(2, "3", 0), times).back(), " Vote: INADEQUATE (0%).");
}

TEST(Report, ArithmeticReportUnitLineFollowsTheFlags) {
    struct Case { Byte mixed, add, sub, mul, div; const char* first; };
    const Case cases[] = {
        {0, 0, 0, 0, 0, "Mathematic "},
        {1, 0, 0, 0, 0, "Mathematic  Unity didactic developed: \"Mathematical operations\" "},
        {0, 0, 0, 0, 1, "Mathematic  Unity didactic developed: \"Divisions\" "},
        {1, 0, 1, 0, 0, "Mathematic  Unity didactic developed: \"Subtractions\" "},  // a later match replaces
        {0, 0, 0, 1, 0, "Mathematic  Unity didactic developed: \"Multiplications\" "},
    };
    for (const auto& c : cases) {
        auto in = input(4, "0");
        in.flags = Flags{};
        in.flags.MixedOperations = c.mixed;
        in.flags.AdditionArea = c.add;
        in.flags.SubtractionArea = c.sub;
        in.flags.MultiplicationArea = c.mul;
        in.flags.DivisionArea = c.div;
        EXPECT_EQ(arithmeticReport(in, "").front(), c.first);
    }
}

TEST(Report, ArithmeticReportOfAnUnfinishedOrEmptyLesson) {
    auto lines = arithmeticReport(input(3, "2", 5, "25", "40"), "");
    const std::vector<std::string> want{"The test has not been developed in full: ",
                                        " - Length of the test 40 caracters;",
                                        " - Length of the task developed 25 caracters.",
                                        "   Errors committed: 2"};
    EXPECT_EQ(lines, want);
    // No task laid out: the pupil, the times and the count, and no vote.
    const std::vector<std::string> none{"Mathematic  Unity didactic developed: \"Additions\" ",
                                        "Pupil Élève:",
                                        "T1",
                                        "",
                                        " Errors: 0, on total number complete operations developed 0",
                                        " No operation has been developed: no vote."};
    EXPECT_EQ(arithmeticReport(input(0, "0"), "T1\r"), none);
    // An error label holding no number (after a main-menu entry) counts as no error.
    EXPECT_EQ(arithmeticReport(input(4, ""), "").back(), " Vote: EXCELLENT (100%).");
}

TEST(Report, AlgebraReportCopiesTheLabels) {
    AlgebraCounters c{"Anna", "1", "2", "x", "4", "5", "7"};
    auto lines = algebraReport(algebraTitle(TutorKind::Signed, false), c, "T1\rT2\rT3\rT4\r");
    const std::vector<std::string> want{"NOME Anna",
                                        "T1",
                                        "T2",
                                        "T3",
                                        "T4",
                                        "",
                                        " ",
                                        "Unità didattica svolta: ESPRESS. ALGEBRICHE CON NUM. RAZ. RELATIVI (senza potenze)",
                                        "Errori parentesi:1",
                                        "Errori copiatura:2",
                                        "Errori operatori:x",
                                        "Errori calcolo:    4",
                                        " ",
                                        "Espressioni svolte N°:5",
                                        "TOTALE ERRORI  N°:7"};
    EXPECT_EQ(lines, want);
}

TEST(Report, AlgebraCountersOfATutorThatHandsItsCounts) {
    TaskCounts t;
    t.brackets = 1;
    t.copy = 0;
    t.signs = 2;
    t.calculation = 3;
    t.done = 4;
    const AlgebraCounters c = algebraCounters("Anna", t);
    EXPECT_EQ(c.pupil, "Anna");
    EXPECT_EQ(c.brackets + c.copy + c.signs + c.calculation, "1023");
    EXPECT_EQ(c.done, "4");
    EXPECT_EQ(c.total, "6");
}

TEST(Report, AlgebraTitleOfEachTutor) {
    struct Case { TutorKind k; bool positive; const char* tail; };
    const Case cases[] = {
        {TutorKind::Integer, false, "CON NUMERI POSITIVI (ver. estesa) "},
        {TutorKind::Signed, true, "CON NUMERI POSITIVI (ver. razionalizzata)"},
        {TutorKind::Signed, false, "RELATIVI (senza potenze)"},
        {TutorKind::Power, false, "RELATIVI E POTENZE "},
        {TutorKind::Fraction, false, "CON FRAZIONI, NUM. RAZ. RELATIVI E POTENZE "},
    };
    for (const auto& c : cases) {
        std::string t = algebraTitle(c.k, c.positive);
        EXPECT_EQ(t.rfind("Unità didattica svolta: ", 0), 0u);
        EXPECT_EQ(t.substr(t.size() - std::string(c.tail).size()), c.tail);
    }
}

}  // namespace
}  // namespace nb::app
