#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "common/FileShapes.h"
#include "ui/FileReading.h"

namespace nb::ui {
namespace {

namespace fs = std::filesystem;
using fuzz::FileShape;

struct Folder {
    fs::path path = fs::temp_directory_path() / ("numbrel-reading-" + std::to_string(::getpid()));
    Folder() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
};

// A reader that waited on a file would stop the test here instead of hanging it.
struct Watchdog {
    Watchdog() { ::alarm(60); }
    ~Watchdog() { ::alarm(0); }
};

// Each shape at once: the file through a link, nothing there, or a refusal
// with its cause, whatever the shape would give a reader that waits or reads
// to the end.
TEST(FileReading, EachShapeIsReadFoundAbsentOrRefused) {
    struct Case { FileShape shape; FileRead::Outcome outcome; int error; const char* cause; };
    const Case cases[] = {
        {FileShape::LinkToFile, FileRead::Outcome::Read, 0, ""},
        {FileShape::Absent, FileRead::Outcome::Absent, ENOENT, "n'existe pas"},
        {FileShape::DanglingLink, FileRead::Outcome::Failed, ENOENT, "lien"},
        {FileShape::LinkLoop, FileRead::Outcome::Failed, ELOOP, "liens"},
        {FileShape::Fifo, FileRead::Outcome::Failed, EINVAL, "tube"},
        {FileShape::Folder, FileRead::Outcome::Failed, EISDIR, "dossier"},
        {FileShape::Device, FileRead::Outcome::Failed, EINVAL, "périphérique"},
        {FileShape::Socket, FileRead::Outcome::Failed, ENXIO, "pas un fichier ordinaire"},
        {FileShape::TooBig, FileRead::Outcome::Failed, EFBIG, "dépasse 64 octets"},
    };
    Watchdog dog;
    Folder dir;
    const std::string bytes = "12+3=\r\n4*5=\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(fuzz::shapeName(c.shape));
        const fs::path path = dir.path / "tasks.txt";
        ASSERT_TRUE(fuzz::makeShape(c.shape, path, bytes, 64));
        const FileRead r = readRegularFile(path.string(), 64);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.error, c.error);
        EXPECT_NE(r.cause.find(c.cause), std::string::npos) << r.cause;
        EXPECT_EQ(r.bytes, c.outcome == FileRead::Outcome::Read ? bytes : "");
        if (c.outcome == FileRead::Outcome::Failed) {
            EXPECT_EQ(readFailure("tasks.txt", r), "Impossible de lire le fichier tasks.txt : " + r.cause + ".");
        }
    }
}

// The size limit holds to the byte; a device with no end is refused, not
// read until memory runs out.
TEST(FileReading, SizesUpToTheLimitAreReadWhole) {
    struct Case { std::string path; std::size_t size; std::size_t limit; bool read; };
    Folder dir;
    const Case cases[] = {
        {(dir.path / "empty").string(), 0, 10, true},
        {(dir.path / "at").string(), 10, 10, true},
        {(dir.path / "over").string(), 11, 10, false},
        {(dir.path / "big").string(), 3 * kMegabyte + 5, 3 * kMegabyte + 5, true},
        {"/dev/zero", 0, kTaskFileLimit, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string bytes;
        for (std::size_t i = 0; i < c.size; ++i) bytes += char('a' + i % 26);
        if (c.path != "/dev/zero") std::ofstream(c.path, std::ios::binary) << bytes;
        const FileRead r = readRegularFile(c.path, c.limit);
        EXPECT_EQ(r.read(), c.read) << r.cause;
        EXPECT_EQ(r.bytes, c.read ? bytes : "");
    }
}

// A file in a folder its reader cannot search is not "absent": that reader
// cannot tell whether it is there.
TEST(FileReading, AFileInALockedFolderIsNotAbsent) {
    Folder dir;
    const fs::path locked = dir.path / "teacher";
    fs::create_directories(locked);
    std::ofstream(locked / "InsertVerif.txt") << "secret\n";
    const int got = fuzz::runLockedOut(locked, [&] {
        const FileRead r = readRegularFile((locked / "InsertVerif.txt").string(), 64);
        const FileRead none = readRegularFile((locked / "none.txt").string(), 64);
        return (r.outcome == FileRead::Outcome::Failed && r.error == EACCES ? 0 : 1) |
               (none.outcome == FileRead::Outcome::Failed ? 0 : 2);
    });
    if (got < 0) GTEST_SKIP() << "no other user to run as";
    EXPECT_EQ(got, 0) << "1: the file was not refused for its access, 2: a file unseen was called absent";
}

}  // namespace
}  // namespace nb::ui
