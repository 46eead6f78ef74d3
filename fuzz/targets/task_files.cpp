// Task files: any bytes are read as a task text, and what is read is written
// and read back unchanged, through the file helpers and in memory.
#include <string>
#include <vector>

#include "app/TaskFile.h"
#include "common/Input.h"
#include "common/Target.h"
#include "common/TempDir.h"

using namespace nb::app;

namespace {
std::string shown(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) {
        for (unsigned char c : l) {
            static const char* hex = "0123456789ABCDEF";
            if (c >= 0x20 && c < 0x7F) s += char(c);
            else s += std::string("\\x") + hex[c >> 4] + hex[c & 15];
        }
        s += "|";
    }
    return s;
}
}  // namespace

FUZZ_TARGET(task_files) {
    nb::fuzz::Input in(data, size);
    const std::string bytes = in.rest();
    const std::string text = decodeTaskBytes(bytes);
    FUZZ_CHECK(validUtf8(text), "a task file read as text that is not UTF-8");
    const std::vector<std::string> lines = splitLines(text);
    for (const auto& l : lines) FUZZ_CHECK(l.find_first_of("\r\n") == std::string::npos, "a line holds a line break");

    // Opening the file gives what the bytes decode to.
    const auto path = (nb::fuzz::tempDir() / "task.txt").string();
    nb::fuzz::writeFile(path, bytes);
    FUZZ_CHECK(readTaskFile(path) == lines, "the file reads otherwise than its bytes: " + shown(lines));

    // What was read survives a save and a reload exactly.
    writeTaskFile(path, lines);
    const std::vector<std::string> again = readTaskFile(path);
    FUZZ_CHECK(again == lines, "saved " + shown(lines) + " reloaded " + shown(again));
    FUZZ_CHECK(splitLines(decodeTaskBytes(encodeTaskLines(lines))) == lines, "round trip in memory");
}
