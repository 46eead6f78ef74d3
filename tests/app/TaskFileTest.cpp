#include <gtest/gtest.h>

#include "Support.h"
#include "app/TaskFile.h"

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
        {"\xC9l\xE8ve", "Élève"},                 // single-byte code page
        {"\x80 5", "€ 5"},                        // code page's own upper half
    };
    for (const auto& c : cases) EXPECT_EQ(decodeTaskBytes(c.bytes), c.utf8);
}

TEST(TaskFile, WritesCrLfInTheSingleByteCodePageWhenItCan) {
    EXPECT_EQ(encodeTaskLines({"482+367=", "Élève"}), "482+367=\r\n\xC9l\xE8ve\r\n");
    EXPECT_EQ(encodeTaskLines({}), "");
    // A character the code page lacks: the whole file in UTF-8, nothing lost.
    EXPECT_EQ(encodeTaskLines({"√4", "é"}), "\xE2\x88\x9A" "4\r\n\xC3\xA9\r\n");
}

TEST(TaskFile, RoundTripsThroughAFileAndReportsFailures) {
    test::TempDir dir;
    const std::string path = (dir.path() / "task.txt").string();
    const Lines lines{"918/53=", "", "Élève: √2"};
    writeTaskFile(path, lines);
    EXPECT_EQ(readTaskFile(path), lines);
    EXPECT_THROW(readTaskFile((dir.path() / "missing.txt").string()), std::runtime_error);
    EXPECT_THROW(writeTaskFile((dir.path() / "no-such-dir" / "x.txt").string(), lines), std::runtime_error);
}

}  // namespace
}  // namespace nb::app
