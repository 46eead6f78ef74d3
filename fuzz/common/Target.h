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
using BodyFn = void (*)(const std::uint8_t*, std::size_t);
bool registerTarget(const char* name, TargetFn fn);
TargetFn findTarget(const std::string& name);

// A property that does not hold: prints the reason and aborts, which both
// libFuzzer and the replay program report as a finding. When the file named
// by $NUMBREL_FUZZ_KNOWN (fuzz/pending/KNOWN: the faults not mended yet;
// scripts/fuzz.sh sets it) has a line whose text the reason holds,
// the input is dropped instead, once said on stderr as "fuzz known: ...", so
// that fuzzing goes on past a fault already routed.
[[noreturn]] void fail(const std::string& what);
// Runs a target's body; an input dropped by a known finding ends here.
int runBody(BodyFn body, const std::uint8_t* data, std::size_t size);
#define FUZZ_CHECK(cond, what)                                          \
    do {                                                                \
        if (!(cond)) ::nb::fuzz::fail(std::string(#cond ": ") + (what)); \
    } while (0)

}  // namespace nb::fuzz

#ifdef NUMBREL_FUZZ_REPLAY
#define FUZZ_ENTRY(name)                                                           \
    static int fuzz_##name(const std::uint8_t* data, std::size_t size);            \
    [[maybe_unused]] static const bool fuzz_##name##_registered =                  \
        ::nb::fuzz::registerTarget(#name, fuzz_##name);                            \
    static int fuzz_##name(const std::uint8_t* data, std::size_t size)
#else
#define FUZZ_ENTRY(name) extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
#endif
#define FUZZ_TARGET(name)                                                           \
    static void fuzz_body_##name(const std::uint8_t* data, std::size_t size);       \
    FUZZ_ENTRY(name) { return ::nb::fuzz::runBody(fuzz_body_##name, data, size); } \
    static void fuzz_body_##name(const std::uint8_t* data, std::size_t size)
