/*
 * Compares the lines of a displayed report with counts the caller supplies and returns a text of
 * every mismatch found, empty when there is none. Lines are found by their heading and the
 * remainder is compared as exact text, so spacing and punctuation count. The algebra and column
 * checks each build their expected values from the counts, the column one taking its grade from
 * the vote calculation. The check for a fresh section runs one of these two with zero counts, then
 * looks at the begin time. Nothing is kept between calls.
 */
#include "ReportCheck.h"

#include <initializer_list>
#include <utility>

namespace soak {
namespace {

// The rest of the report's first line that begins with `heading`; none when no line does.
const std::string* after(const std::vector<std::string>& report, const std::string& heading, std::string& rest) {
    // The first matching line wins. The result points at the caller's own buffer, so the next call
    // with that buffer replaces the text an earlier result points to; with no match the buffer
    // keeps its old content.
    for (const std::string& l : report)
        if (l.compare(0, heading.size(), heading) == 0) {
            rest = l.substr(heading.size());
            return &rest;
        }
    return nullptr;
}

std::string shownAll(const std::vector<std::string>& report) {
    std::string s;
    for (const std::string& l : report) s += (s.empty() ? "" : " | ") + l;
    return s;
}

}  // namespace

std::string voteOf(long answersRight, long errors) {
    const long judged = answersRight + errors;
    // Integer division drops the fraction before the band is chosen: 189 right and 11 wrong give
    // 94, not 94.5, hence "DISTINCT (94%).". The test on judged also avoids dividing by zero.
    const long percent = judged > 0 ? answersRight * 100 / judged : 100;
    const char* grade = percent <= 40   ? "INADEQUATE"
                        : percent <= 59 ? "NOT SUFFICIENT"
                        : percent <= 70 ? "SUFFICIENT"
                        : percent <= 82 ? "GOOD"
                        : percent <= 94 ? "DISTINCT"
                                        : "EXCELLENT";
    return std::string(grade) + " (" + std::to_string(percent) + "%).";
}

std::string algebraReportDiffers(const std::vector<std::string>& report, const KindCounts& errors, long done) {
    const long total = errors.brackets + errors.copy + errors.sign + errors.calc;
    std::string differs;
    std::string rest;
    for (const auto& [heading, own] : std::initializer_list<std::pair<const char*, long>>{
             {"Errori parentesi:", errors.brackets},
             {"Errori copiatura:", errors.copy},
             {"Errori operatori:", errors.sign},
             {"Errori calcolo:    ", errors.calc},
             {"Espressioni svolte N\xC2\xB0:", done},
             {"TOTALE ERRORI  N\xC2\xB0:", total}}) {
        // The buffer is reused for each heading, so the shown text must go into the message before
        // the next pass.
        const std::string* shown = after(report, heading, rest);
        if (!shown || *shown != std::to_string(own))
            differs += std::string(differs.empty() ? "" : ", ") + "\"" + heading + "\" " +
                       (shown ? "\"" + *shown + "\"" : std::string("missing")) + ", the pupil's own " + std::to_string(own);
    }
    if (differs.empty()) return {};
    return differs + " (the report: " + shownAll(report) + ")";
}

std::string arithmeticReportDiffers(const std::vector<std::string>& report, long tasks, long errors, long answersRight,
                                    const std::string& pupil) {
    std::string rest;
    // An unfinished report ends the check here, before any count is compared.
    if (after(report, "The test has not been developed in full", rest))
        return "the report says the work is unfinished: " + shownAll(report);
    std::string differs;
    auto differ = [&](const std::string& what) { differs += (differs.empty() ? "" : ", ") + what; };
    // whom and when, worked or not
    if (!after(report, "Pupil " + pupil, rest) || !rest.empty()) differ("no line \"Pupil " + pupil + "\"");
    if (!after(report, " Date: ", rest)) differ("no date");
    // With 2 errors in 5 tasks the line must read "2, on total number complete operations
    // developed 5" after its heading.
    const std::string errorsLine = std::to_string(errors) + ", on total number complete operations developed " +
                                   std::to_string(tasks);
    const std::string* shown = after(report, " Errors: ", rest);
    if (!shown || *shown != errorsLine)
        differ("\" Errors: \" " + (shown ? "\"" + *shown + "\"" : std::string("missing")) + ", the pupil's own \"" +
               errorsLine + "\"");
    shown = after(report, " Vote: ", rest);
    // This case must stay apart from the grading: with nothing judged, the vote calculation would
    // give "EXCELLENT (100%).".
    if (tasks == 0) {
        // no operation worked: nothing to grade, and the report says so
        if (shown) differ("a vote \"" + *shown + "\" for no operation worked");
        if (!after(report, " No operation has been developed", rest)) differ("no word that no operation was worked");
    } else {
        const std::string vote = voteOf(answersRight, errors);
        if (!shown || *shown != vote)
            differ("\" Vote: \" " + (shown ? "\"" + *shown + "\"" : std::string("missing")) + ", the pupil's own \"" +
                   vote + "\" (" + std::to_string(answersRight) + " answers right)");
    }
    if (differs.empty()) return {};
    return differs + " (the report: " + shownAll(report) + ")";
}

std::string freshReportDiffers(const std::vector<std::string>& report, bool column, const std::string& pupil) {
    std::string rest;
    // a pupil of another tutor does not know the name the column tutor shows
    std::string name = pupil;
    // The name is read from the report itself. Without such a line it stays empty, and the column
    // check then reports the missing pupil line.
    if (column && name.empty()) after(report, "Pupil ", name);
    std::string differs = column ? arithmeticReportDiffers(report, 0, 0, 0, name) : algebraReportDiffers(report, {}, 0);
    // This applies to both kinds of report; a missing line counts as a difference just as a
    // started time does.
    if (!after(report, " Begin times: ", rest) || rest != "--:--:--")
        differs += std::string(differs.empty() ? "" : ", ") + "a time begun (the report: " + shownAll(report) + ")";
    return differs;
}

}  // namespace soak
