#pragma once
// The worksheet of an algebra tutor (its rich edit): line 0 the heading, then
// the expression and its steps, one a line.
#include <string>
#include <vector>

namespace nb::alg {

inline constexpr const char* kWorksheetHeading = "Express. N°       pag.       ";

class Worksheet {
public:
    const std::vector<std::string>& lines() const { return lines_; }
    std::string text() const;                 // lines joined by CR LF
    void appendText(std::string& out) const;  // the same appended to `out`
    void setText(const std::string& text);    // split at CR LF (or LF)
    std::string line(int i) const;            // a line that does not exist reads empty
    // Line i deleted and the text inserted at i. Past the end, empty lines
    // fill the gap, so that the line is line i and a later write of line i
    // replaces it (a worksheet the pupil shortened keeps no stray line).
    // True when the worksheet's text changed: told from line i alone, as the
    // other lines stay, so no key joins the whole worksheet twice to know.
    bool replaceLine(int i, const std::string& text);
    bool modified = false;
    int caret = 0;

private:
    std::vector<std::string> lines_{kWorksheetHeading};
};

}  // namespace nb::alg
