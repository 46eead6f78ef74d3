#pragma once
// One fuzz target. FUZZ_TARGET(name) { ... } is the body that runs one input.
// Built with NUMBREL_FUZZ it is libFuzzer's entry point; in the normal test
// build the same body is registered by name in the replay program, which
// runs the kept regression inputs (fuzz/regressions/NAME/) as tests.
#include <cstddef>
#include <cstdint>
#include <string>

namespace nb::fuzz {

using TargetFn = int (*)(const std::uint8_t*, std::size_t);
bool registerTarget(const char* name, TargetFn fn);
TargetFn findTarget(const std::string& name);

// A property that does not hold: prints the reason and aborts, which both
// libFuzzer and the replay program report as a finding.
[[noreturn]] void fail(const std::string& what);
#define FUZZ_CHECK(cond, what)                                          \
    do {                                                                \
        if (!(cond)) ::nb::fuzz::fail(std::string(#cond ": ") + (what)); \
    } while (0)

}  // namespace nb::fuzz

#ifdef NUMBREL_FUZZ_REPLAY
#define FUZZ_TARGET(name)                                                          \
    static int fuzz_##name(const std::uint8_t* data, std::size_t size);            \
    [[maybe_unused]] static const bool fuzz_##name##_registered =                  \
        ::nb::fuzz::registerTarget(#name, fuzz_##name);                            \
    static int fuzz_##name(const std::uint8_t* data, std::size_t size)
#else
#define FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
#endif
