#pragma once
// The speech data the speech benchmarks run on: the folder given, else
// $NUMBREL_DATA, else the data made beside the build.
#include <cstdlib>
#include <filesystem>

inline std::filesystem::path BenchDataFolder(int argc, char** argv) {
    if (argc > 1) return argv[1];
    const char* env = std::getenv("NUMBREL_DATA");
    return env && *env ? std::filesystem::path(env) : std::filesystem::path(NUMBREL_BENCH_DEFAULT_DATA);
}
