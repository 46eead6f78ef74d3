#pragma once
// A task text inside a one-line reproduction: its line ends and tabs, and the
// backslash itself, written as escapes ("\r", "\n", "\t", "\\"), so that a
// reproduction printed on one line, or in a tab-separated list, gives the
// task back as it was written when it is read again (--show, --replay).
#include <string>

namespace soak {

inline std::string escaped(const std::string& s) {
    std::string o;
    for (char c : s) {
        switch (c) {
            case '\r': o += "\\r"; break;
            case '\n': o += "\\n"; break;
            case '\t': o += "\\t"; break;
            case '\\': o += "\\\\"; break;
            default: o += c;
        }
    }
    return o;
}

// The text `escaped` wrote; a backslash before any other character is kept.
inline std::string unescaped(const std::string& s) {
    std::string o;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char next = i + 1 < s.size() ? s[i + 1] : 0;
        const char c = s[i] != '\\'  ? 0
                       : next == 'r'  ? '\r'
                       : next == 'n'  ? '\n'
                       : next == 't'  ? '\t'
                       : next == '\\' ? '\\'
                                      : 0;
        if (c) {
            o += c;
            ++i;
        } else {
            o += s[i];
        }
    }
    return o;
}

}  // namespace soak
