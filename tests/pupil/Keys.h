#pragma once
// Keys typed into a tutor the simulated pupil drives, written as its
// reproductions write them: characters as keys, {BS}, {=}, {click N} (a cell
// of the step row) and {click A3} (a cell of another row).
#include <cstdlib>
#include <string>

#include "Tutors.h"

namespace soak {

inline void typeKeys(Driven& t, const std::string& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] != '{') {
            t.key(std::string(1, keys[i]));
            continue;
        }
        const std::size_t end = keys.find('}', i);
        const std::string word = keys.substr(i + 1, end - i - 1);
        i = end;
        if (word == "BS") t.key("\b");
        else if (word == "=") t.key(" ");
        else if (word.rfind("click ", 0) == 0 && word.size() > 6 && word[6] >= 'A' && word[6] <= 'I')
            t.clickBack({word[6], std::atoi(word.c_str() + 7)});
        else if (word.rfind("click ", 0) == 0) t.click(std::atoi(word.c_str() + 6));
    }
}

}  // namespace soak
