#include "speech/DataFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include "ui/FileWrites.h"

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
    const ui::OwnFolder folder = MadeFolder(dir);
    for (const auto& c : cases) {
        const fs::path file = dir / "Buffer.wav";
        fs::remove(file);
        if (c.before) std::ofstream(file, std::ios::binary) << c.before;
        FileRewrite w(folder, "Buffer.wav");
        EXPECT_EQ(w.openError(), 0);
        EXPECT_TRUE(w.write(c.head.data(), c.head.size()));
        EXPECT_TRUE(w.write(c.rest.data(), c.rest.size()));
        EXPECT_EQ(w.finish(), 0);
        EXPECT_EQ(contents(file), c.head + c.rest) << (c.before ? c.before : "(none)");
    }
    // A file that cannot be made reports why, and nothing is written.
    FileRewrite w(folder, "missing-folder/Buffer.wav");
    EXPECT_EQ(w.openError(), ENOENT);
    EXPECT_FALSE(w.write("x", 1));
    EXPECT_EQ(w.finish(), ENOENT);
    EXPECT_FALSE(fs::exists(dir / "missing-folder"));
    fs::remove_all(dir);
}

// The engine's own files are written only where the name is a file of this
// account's own with no other name: a link (to a file or to nothing), a
// second name of a file and another account's file are refused, and what
// they lead to stays as it was.
TEST(FileRewrite, NeverWritesThroughALinkOrIntoAFileNotItsOwn) {
    const fs::path dir = fs::temp_directory_path() / ("numbrel-rewrite-" + std::to_string(::getpid()));
    const fs::path file = dir / "Buffer.wav", target = dir / "notes.txt";
    struct Case {
        const char* what;
        std::function<bool()> prepare;  // false: cannot be made here
        bool targetThere;               // the file the name leads to is there before
        int error;
    };
    const Case cases[] = {
        {"a link to a file", [&] { return ::symlink(target.c_str(), file.c_str()) == 0; }, true, ui::kNotARegularFile},
        {"a link to nothing", [&] { return ::symlink(target.c_str(), file.c_str()) == 0; }, false,
         ui::kNotARegularFile},
        {"a second name of a file", [&] { return ::link(target.c_str(), file.c_str()) == 0; }, true, EPERM},
        // Only root can give a file to another account.
        {"another account's file",
         [&] { return bool(std::ofstream(file) << "theirs") && ::chown(file.c_str(), 65534, 65534) == 0; }, false,
         EPERM},
    };
    std::vector<std::string> notMade;
    for (const auto& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (c.targetThere) std::ofstream(target) << "mes notes";
        if (!c.prepare()) {
            notMade.push_back(c.what);
            continue;
        }
        const std::string before = contents(file);
        FileRewrite w(MadeFolder(dir), file.filename());
        EXPECT_EQ(w.openError(), c.error) << c.what;
        EXPECT_FALSE(w.write("RIFF", 4)) << c.what;
        EXPECT_EQ(w.finish(), c.error) << c.what;
        EXPECT_EQ(contents(file), before) << c.what;
        EXPECT_EQ(fs::exists(target), c.targetThere) << c.what;
        if (c.targetThere) {
            EXPECT_EQ(contents(target), "mes notes") << c.what;
        }
    }
    fs::remove_all(dir);
    if (!notMade.empty()) GTEST_SKIP() << "not made here: " << notMade.front();
}

}  // namespace
}  // namespace nb::speech
