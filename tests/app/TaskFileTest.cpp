#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "FileSizeLimit.h"
#include "Support.h"
#include "app/TaskFile.h"
#include "common/FileShapes.h"
#include "ui/FileReading.h"

namespace nb::app {
namespace {

using Lines = std::vector<std::string>;

TEST(TaskFile, SplitsAtEveryKindOfLineBreak) {
    struct Case { std::string text; Lines lines; };
    const Case cases[] = {
        {"", {}},
        {"12+3=", {"12+3="}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\n", {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitLines(c.text), c.lines) << c.text;
}

TEST(TaskFile, ReadsUtf8AndWindows1252Alike) {
    struct Case { std::string bytes; std::string utf8; };
    const Case cases[] = {
        {"12+3=", "12+3="},
        {"\xC3\x89l\xC3\xA8ve", "Élève"},         // UTF-8 kept
        {"\xEF\xBB\xBF" "Caf\xC3\xA9", "Café"},   // byte-order mark dropped
        {"\xEF\xBB\xBF\xEF\xBB\xBF" "a", "\xEF\xBB\xBF" "a"},  // only the first: a U+FEFF of the text stays
        {"\xEF\xBB\xBF\xE9t\xE9", "été"},         // marked UTF-8 but damaged: still opens
        {"\xC9l\xE8ve", "Élève"},                 // single-byte code page
        {"\x80 5", "€ 5"},                        // code page's own upper half
    };
    for (const auto& c : cases) EXPECT_EQ(decodeTaskBytes(c.bytes), c.utf8);
}

TEST(TaskFile, WritesUtf8BehindAByteOrderMarkWithCrLf) {
    EXPECT_EQ(encodeTaskLines({"482+367=", "Élève"}), "\xEF\xBB\xBF" "482+367=\r\n\xC3\x89l\xC3\xA8ve\r\n");
    EXPECT_EQ(encodeTaskLines({}), "\xEF\xBB\xBF");
}

// Whatever the memo holds comes back unchanged, also texts whose
// single-byte form would read as UTF-8 and a text that starts with U+FEFF.
TEST(TaskFile, RoundTripsExactlyThroughAFile) {
    const Lines cases[] = {
        {"918/53=", "", "Élève: √2"},
        {"Ã©", "Ã‰tÃ©"},             // Windows-1252 bytes that are valid UTF-8
        {"\xEF\xBB\xBF" "12+3=", "a"},  // a leading U+FEFF
        {"€ 5", "\xC2\x81"},          // code page character, and one the code page lacks
        {},
        {""},
    };
    test::TempDir dir;
    const std::string path = (dir.path() / "task.txt").string();
    for (const auto& lines : cases) {
        writeTaskFile(path, lines);
        EXPECT_EQ(readTaskFile(path), lines) << (lines.empty() ? "" : lines[0]);
    }
}

TEST(TaskFile, ReadAndWriteFailuresAreReported) {
    test::TempDir dir;
    EXPECT_THROW(readTaskFile((dir.path() / "missing.txt").string()), std::runtime_error);
    EXPECT_THROW(writeTaskFile((dir.path() / "no-such-dir" / "x.txt").string(), {"1+1="}), std::runtime_error);
    // Nothing is left behind in the folder.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// What stands at a task file's path and is not a task file is refused at
// once, with a message that names the file and says why, and is left as it
// was; a link to a file opens that file.
TEST(TaskFile, WhatIsNotARegularFileIsRefusedAtOnce) {
    using nb::fuzz::FileShape;
    struct Case { FileShape shape; const char* why; };
    const Case cases[] = {
        {FileShape::LinkToFile, ""},
        {FileShape::Absent, "n'existe pas"},
        {FileShape::DanglingLink, "lien vers un fichier qui n'existe pas"},
        {FileShape::LinkLoop, "trop de liens"},
        {FileShape::Fifo, "tube"},
        {FileShape::Folder, "dossier"},
        {FileShape::Device, "périphérique"},
        {FileShape::Socket, "pas un fichier ordinaire"},
        {FileShape::TooBig, "dépasse 256 Mo"},
    };
    // A read that waits on the file, or reads a device to its end, stops here.
    ::alarm(30);
    test::TempDir dir;
    const auto path = dir.path() / "tasks.txt";
    for (const auto& c : cases) {
        SCOPED_TRACE(nb::fuzz::shapeName(c.shape));
        ASSERT_TRUE(nb::fuzz::makeShape(c.shape, path, "12+3=\r\n4*5=\r\n", ui::kTaskFileLimit));
        const auto before = std::filesystem::symlink_status(path).type();
        if (!*c.why) {
            EXPECT_EQ(readTaskFile(path.string()), (Lines{"12+3=", "4*5="}));
            continue;
        }
        try {
            readTaskFile(path.string());
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Impossible de lire le fichier " + path.string(), 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
        }
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), before);
    }
    ::alarm(0);
}

// A disk that fills up in the middle of a save: the file-size limit makes
// the write fail as a full disk does. The old file is kept whole, the
// failure is reported in French, and no temporary file is left.
TEST(TaskFile, AFailedSaveLeavesTheOldFileWhole) {
    test::TempDir dir;
    const std::string path = dir.file("task.txt", "12+3=\r\n45+6=\r\n");
    const Lines big(500, "123456789+987654321=");

    std::string message;
    {
        nb::test::FileSizeLimit limit(1000);
        try {
            writeTaskFile(path, big);
        } catch (const std::runtime_error& e) {
            message = e.what();
        }
    }
    EXPECT_NE(message.find("disque est plein"), std::string::npos) << message;
    EXPECT_EQ(readFileBytes(path), "12+3=\r\n45+6=\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    // Without the limit the same save replaces the file.
    writeTaskFile(path, big);
    EXPECT_EQ(readTaskFile(path), big);
}

// A save through a link replaces the file it names and keeps the link.
TEST(TaskFile, SavingThroughALinkKeepsTheLink) {
    test::TempDir dir;
    const std::string real = dir.file("real.txt", "old\r\n");
    const auto link = dir.path() / "link.txt";
    std::filesystem::create_symlink("real.txt", link);
    writeTaskFile(link.string(), {"new"});
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readTaskFile(real), Lines{"new"});
}

}  // namespace
}  // namespace nb::app
