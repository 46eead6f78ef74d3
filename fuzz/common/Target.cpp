/*
 * Keeps the named targets and decides what a failed check does. Targets register themselves and
 * are looked up by name; runBody runs one input. Inside it, fail either aborts or, for a reason
 * that matches a known pattern, throws KnownFinding, which runBody catches to drop the input.
 */
#include "common/Target.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <vector>

namespace nb::fuzz {

namespace {
// Built on first use, because registerTarget is called from static initialisers in other source
// files, whose order is not fixed.
std::map<std::string, TargetFn>& targets() {
    static std::map<std::string, TargetFn> t;
    return t;
}
}  // namespace

bool registerTarget(const char* name, TargetFn fn) {
    // A second target of the same name replaces the first. The true result lets a static constant
    // hold the call.
    targets()[name] = fn;
    return true;
}

TargetFn findTarget(const std::string& name) {
    auto it = targets().find(name);
    return it == targets().end() ? nullptr : it->second;
}

namespace {
// Thrown past the target's body (not a std::exception, so that no handler of
// the program takes it for its own).
struct KnownFinding {};

// Read once per process. With no file named the list is empty, and each failure aborts.
const std::vector<std::string>& knownPatterns() {
    static const std::vector<std::string> patterns = [] {
        std::vector<std::string> p;
        const char* file = std::getenv("NUMBREL_FUZZ_KNOWN");
        if (!file || !*file) return p;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            // Takes the second tab-separated field: "x<tab>lost focus<tab>note" gives "lost
            // focus". Without a second tab it runs to the line's end; without a first the line is
            // skipped.
            const auto a = line.find('\t'), b = line.find('\t', a == std::string::npos ? a : a + 1);
            if (a != std::string::npos) p.push_back(line.substr(a + 1, b == std::string::npos ? b : b - a - 1));
        }
        return p;
    }();
    return patterns;
}
}  // namespace

// Only KnownFinding stops here; other exceptions go on to the caller.
int runBody(BodyFn body, const std::uint8_t* data, std::size_t size) {
    try {
        body(data, size);
    } catch (const KnownFinding&) {
    }
    return 0;
}

void fail(const std::string& what) {
    for (const auto& p : knownPatterns()) {
        if (what.find(p) == std::string::npos) continue;
        static std::set<std::string> said;
        // insert tells whether the pattern is new, so each is printed once per process, with the
        // first reason that matched it.
        if (said.insert(p).second) std::fprintf(stderr, "fuzz known: %s\n", what.c_str());
        throw KnownFinding{};
    }
    std::fprintf(stderr, "fuzz finding: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace nb::fuzz
