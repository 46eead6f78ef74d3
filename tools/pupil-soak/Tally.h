#pragma once
// The soak's counts for one tutor, and the shortest reproduction of each
// fault class it met.
#include <map>
#include <string>

namespace soak {

struct Tally {
    long tasks = 0, right = 0, wrong = 0, stuck = 0, loops = 0, lost = 0, skipped = 0;
    std::map<std::string, std::string> repro;  // the shortest per class
    std::map<std::string, long> times;         // faults per class
    void fault(long& column, const std::string& kind, const std::string& what) {
        ++column;
        ++times[kind];
        auto it = repro.find(kind);
        if (it == repro.end() || what.size() < it->second.size()) repro[kind] = what;
    }
};

}  // namespace soak
