/*
 * Turns OLE date numbers, counters and label texts into the lines of the arithmetic and algebra
 * reports. Times pass through oleInstant, which rounds to the millisecond once, so the dates,
 * clock times and durations agree with one another. evaluationTimesText joins them into one text
 * with "\r" between lines, and both report builders split it again with splitLines. Counts that
 * arrive as label text are read by labelInteger, and the vote comes from percentRight followed by
 * gradeWord.
 */
#include "app/Report.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/TaskFile.h"

namespace nb::app {
namespace {

std::string two(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

// Civil date of a day count from 1970-01-01.
void civilFromDays(long long z, int& y, int& m, int& d) {
    // Counts from 1 March of year 0, so that the leap day is the last day of a counted year and
    // month lengths follow one formula.
    z += 719468;
    // An era is 400 years, or 146097 days; the adjustment for negative z makes the division round
    // down, which keeps doe at 0 or above.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months are numbered from March = 0. Day 0 of 1970 gives doy 306, so mp is 10, which becomes
    // month 1, day 1, and the year goes up by one because January belongs to the counted year
    // before.
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
}

// Expects a fraction from 0 to 1: 0.75 gives 64800000 ms, or 18:00:00.
void setTimeOfDay(DateParts& p, double fraction) {
    long long ms = std::llround(fraction * 86400000.0);
    // A fraction that rounds up to a full day stays at 23:59:59.999, since hour 24 does not exist.
    if (ms >= 86400000) ms = 86400000 - 1;
    p.hour = static_cast<int>(ms / 3600000);
    p.minute = static_cast<int>(ms / 60000 % 60);
    p.second = static_cast<int>(ms / 1000 % 60);
    p.msec = static_cast<int>(ms % 1000);
}

std::string timeText(const DateParts& p) { return two(p.hour) + ":" + two(p.minute) + ":" + two(p.second); }

// The day of an OLE date and its millisecond of the day, rounded to the
// millisecond. The day is the integral part; the time the fraction, taken as
// positive also before 1899-12-30 (the OLE convention).
struct OleInstant {
    long long day = 0, ms = 0;
};
OleInstant oleInstant(double d) {
    double whole = std::trunc(d);
    // The sign is dropped from the time only: -1.25 is day -1 at 06:00, just as 1.25 is day 1 at
    // 06:00.
    long long ms = std::llround(std::fabs(d - whole) * 86400000.0);
    if (ms >= 86400000) {  // rounds up to the next midnight
        whole += d < 0 ? -1 : 1;
        ms = 0;
    }
    return {static_cast<long long>(whole), ms};
}

// The second a time is printed at, counted from the OLE epoch: a time is
// printed cut to the second.
long long printedSecond(double d) {
    const OleInstant at = oleInstant(d);
    return at.day * 86400 + at.ms / 1000;
}

}  // namespace

DateParts decodeOleDate(double d) {
    DateParts p;
    // Infinity and NaN have no day to convert, and casting them to an integer would be undefined;
    // the parts stay as constructed.
    if (!std::isfinite(d)) return p;
    const OleInstant at = oleInstant(d);
    const long long kEpochShift = 25569;  // days from 1899-12-30 to 1970-01-01
    civilFromDays(at.day - kEpochShift, p.year, p.month, p.day);
    setTimeOfDay(p, static_cast<double>(at.ms) / 86400000.0);
    return p;
}

std::string shortDate(double d) {
    DateParts p = decodeOleDate(d);
    char b[32];
    std::snprintf(b, sizeof b, "%02d/%02d/%04d", p.day, p.month, p.year);
    return b;
}

std::string longTime(double d) { return timeText(decodeOleDate(d)); }

std::string employedTime(double start, double end) {
    // The printed end less the printed begin, so that the report's three
    // times add up whatever their fractions of a second; whole days dropped.
    long long s = 0;
    // A start at 10:00:00.900 and an end at 10:00:02.100 print as 10:00:00 and 10:00:02, so this
    // gives 00:00:02 although only 1.2 seconds passed. A start or end that is not finite gives
    // 00:00:00.
    if (std::isfinite(start) && std::isfinite(end)) s = std::llabs(printedSecond(end) - printedSecond(start)) % 86400;
    DateParts p;
    setTimeOfDay(p, static_cast<double>(s) / 86400.0);
    return timeText(p);
}

std::string evaluationTimesText(double start, double end, double now) {
    // A start of 0 or less means nothing was begun: today's date is shown with dashes for the
    // times.
    if (start <= 0) {
        const char* none = "--:--:--";
        return " Date: " + shortDate(now) + "\r" + " Begin times: " + none + "\r" + " Finisced times: " + none +
               "\r" + " Employed time: " + none + "\r";
    }
    // An end before the start, such as 0, counts as still running and is replaced by the present
    // moment.
    if (end < start) end = now;
    return " Date: " + shortDate(start) + "\r" + " Begin times: " + longTime(start) + "\r" +
           " Finisced times: " + longTime(end) + "\r" + " Employed time: " + employedTime(start, end) + "\r";
}

long long percentRight(long long answersRight, long long errors) {
    const long long judged = answersRight + errors;
    // Nothing judged counts as 100 and also avoids dividing by zero; arithmeticReport leaves out
    // the vote when no task was given.
    if (judged <= 0) return 100;
    // 7 right and 2 errors give 700 / 9 = 77, which gradeWord calls GOOD.
    return answersRight * 100 / judged;  // C++ division truncates towards zero
}

std::string gradeWord(long long percent) {
    struct Band { long long lo, hi; const char* word; };
    // The bands meet without gaps for whole percentages only, which is why percentRight returns an
    // integer. A value outside 0 to 100 gets an empty word.
    static constexpr Band bands[] = {{0, 40, "INADEQUATE"},  {41, 59, "NOT SUFFICIENT"}, {60, 70, "SUFFICIENT"},
                                     {71, 82, "GOOD"},        {83, 94, "DISTINCT"},       {95, 100, "EXCELLENT"}};
    for (const auto& b : bands)
        if (percent >= b.lo && percent <= b.hi) return b.word;
    return {};
}

std::optional<long long> labelInteger(const std::string& text) {
    std::size_t a = 0, b = text.size();
    while (a < b && static_cast<unsigned char>(text[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(text[b - 1]) <= ' ') --b;
    std::string t = text.substr(a, b - a);
    if (t.empty()) return std::nullopt;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would spoil
    // a good number.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(t.c_str(), &end, 10);
    // The whole trimmed text must be the number: " 12 " gives 12, while "12a" and a value too
    // large for 64 bits give nothing.
    if (errno || end != t.c_str() + t.size()) return std::nullopt;
    return v;
}

std::vector<std::string> arithmeticReport(const ArithmeticReportInput& in, const std::string& timesText) {
    const long long errors = labelInteger(in.errorsText).value_or(0);
    std::string unit;
    const Flags& f = in.flags;
    // The last flag set wins, so a single operation's area overrides MixedOperations.
    if (f.MixedOperations) unit = " Unity didactic developed: \"Mathematical operations\" ";
    if (f.AdditionArea) unit = " Unity didactic developed: \"Additions\" ";
    if (f.SubtractionArea) unit = " Unity didactic developed: \"Subtractions\" ";
    if (f.MultiplicationArea) unit = " Unity didactic developed: \"Multiplications\" ";
    if (f.DivisionArea) unit = " Unity didactic developed: \"Divisions\" ";

    const long long done = labelInteger(in.doneText).value_or(0);
    const long long length = labelInteger(in.lengthText).value_or(0);
    // A task shorter than the test gets this notice alone, without pupil, times or vote.
    // Unreadable lengths count as 0, so an unreadable test length never leads here.
    if (done < length)
        return splitLines("The test has not been developed in full: \r - Length of the test " + in.lengthText +
                          " caracters;" + "\r" + " - Length of the task developed " + in.doneText + " caracters." +
                          "\r" + "   Errors committed: " + in.errorsText);
    std::vector<std::string> lines;
    lines.push_back("Mathematic " + unit);
    lines.push_back("Pupil " + in.pupil);
    for (auto& l : splitLines(timesText)) lines.push_back(l);
    lines.push_back("");
    lines.push_back(" Errors: " + std::to_string(errors) + ", on total number complete operations developed " +
                    std::to_string(in.tasksGiven));
    // A lesson or test none of whose lines could be worked has no answer to
    // grade: its report says so instead of a vote.
    if (in.tasksGiven == 0) {
        lines.push_back(" No operation has been developed: no vote.");
        return lines;
    }
    const long long percent = percentRight(in.answersRight, errors);
    lines.push_back(" Vote: " + gradeWord(percent) + " (" + std::to_string(percent) + "%).");
    return lines;
}

// positiveGrid matters for the Signed tutor alone; a kind not listed gets an empty title.
std::string algebraTitle(TutorKind k, bool positiveGrid) {
    switch (k) {
        case TutorKind::Integer:
            return "Unità didattica svolta: ESPRESSIONI ALGEBRICHE CON NUMERI POSITIVI (ver. estesa) ";
        case TutorKind::Signed:
            return positiveGrid ? "Unità didattica svolta: ESPRESSIONI ALGEBRICHE CON NUMERI POSITIVI (ver. razionalizzata)"
                                : "Unità didattica svolta: ESPRESS. ALGEBRICHE CON NUM. RAZ. RELATIVI (senza potenze)";
        case TutorKind::Power:
            return "Unità didattica svolta: ESPRESS. ALGEBRICHE CON NUM. RAZ. RELATIVI E POTENZE ";
        case TutorKind::Fraction:
            return "Unità didattica svolta: ESPRESS. ALGEBRICHE CON FRAZIONI, NUM. RAZ. RELATIVI E POTENZE ";
        default:
            return {};
    }
}

AlgebraCounters algebraCounters(const std::string& pupil, const TaskCounts& c) {
    // The values fill the fields by position, so this order must stay that of the declaration of
    // AlgebraCounters.
    return {pupil,
            std::to_string(c.brackets),
            std::to_string(c.copy),
            std::to_string(c.signs),
            std::to_string(c.calculation),
            std::to_string(c.done),
            std::to_string(c.total())};
}

std::vector<std::string> algebraReport(const std::string& title, const AlgebraCounters& c,
                                       const std::string& timesText) {
    std::vector<std::string> lines;
    lines.push_back("NOME " + c.pupil);
    for (auto& l : splitLines(timesText)) lines.push_back(l);
    lines.push_back("");
    lines.push_back(" ");
    lines.push_back(title);
    lines.push_back("Errori parentesi:" + c.brackets);
    lines.push_back("Errori copiatura:" + c.copy);
    lines.push_back("Errori operatori:" + c.signs);
    lines.push_back("Errori calcolo:    " + c.calculation);
    lines.push_back(" ");
    lines.push_back("Espressioni svolte N°:" + c.done);
    lines.push_back("TOTALE ERRORI  N°:" + c.total);
    return lines;
}

}  // namespace nb::app
