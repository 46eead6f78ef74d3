#pragma once
// The tutors the simulated pupil drives, for the tests: one made by its name
// with a task laid, keys typed as the reproductions write them (characters as
// keys, {BS}, {=}, {click N} a cell of the step row, {click A3} a cell of
// another row), and what a step left.
#include <cstdlib>
#include <memory>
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

// A fresh tutor of the kind named, the task laid; nothing for an unknown name.
inline std::unique_ptr<Driven> tutorNamed(const std::string& name, const std::string& task) {
    for (const TutorKind& kind : tutorKinds()) {
        if (name != kind.name) continue;
        auto t = kind.make();
        t->start(task);
        return t;
    }
    return nullptr;
}

// Row A after a step; "" once the expression is over.
inline std::string afterStep(Driven& t) {
    if (t.done() > 0) return "";
    const auto a = t.above();
    return a ? write(*a) : "(no row A)";
}

}  // namespace soak
