#include "common/Target.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace nb::fuzz {

namespace {
std::map<std::string, TargetFn>& targets() {
    static std::map<std::string, TargetFn> t;
    return t;
}
}  // namespace

bool registerTarget(const char* name, TargetFn fn) {
    targets()[name] = fn;
    return true;
}

TargetFn findTarget(const std::string& name) {
    auto it = targets().find(name);
    return it == targets().end() ? nullptr : it->second;
}

void fail(const std::string& what) {
    std::fprintf(stderr, "fuzz finding: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace nb::fuzz
