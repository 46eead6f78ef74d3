#include "speech/DataFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace nb::speech {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A rewrite leaves exactly the new bytes, whatever the file held before (a
// longer WAV of the last utterance, a shorter one, nothing), written in parts
// as the header and the samples are.
TEST(FileRewrite, LeavesExactlyTheNewBytes) {
    const fs::path dir = fs::temp_directory_path() / ("numbrel-rewrite-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    struct Case {
        const char* before;  // nullptr: no file yet
        std::string head, rest;
    } cases[] = {
        {nullptr, "RIFF", "new file"},
        {"a much longer old utterance than the new one", "RIFF", "short"},
        {"old", "RIFF", "longer than the old one"},
        {"something", "", ""},
    };
    for (const auto& c : cases) {
        const fs::path file = dir / "Buffer.wav";
        fs::remove(file);
        if (c.before) std::ofstream(file, std::ios::binary) << c.before;
        FileRewrite w(file);
        EXPECT_EQ(w.openError(), 0);
        EXPECT_TRUE(w.write(c.head.data(), c.head.size()));
        EXPECT_TRUE(w.write(c.rest.data(), c.rest.size()));
        EXPECT_EQ(w.finish(), 0);
        EXPECT_EQ(contents(file), c.head + c.rest) << (c.before ? c.before : "(none)");
    }
    // A file that cannot be made reports why, and nothing is written.
    FileRewrite w(dir / "missing-folder" / "Buffer.wav");
    EXPECT_EQ(w.openError(), ENOENT);
    EXPECT_FALSE(w.write("x", 1));
    EXPECT_EQ(w.finish(), ENOENT);
    EXPECT_FALSE(fs::exists(dir / "missing-folder"));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace nb::speech
