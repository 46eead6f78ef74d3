// Task files: any bytes are read as a task text, and what is read is written
// and read back unchanged, through the file helpers and in memory.
#include <stdexcept>
#include <string>
#include <vector>

#include "app/TaskFile.h"
#include "common/FileShapes.h"
#include "common/Input.h"
#include "common/Target.h"
#include "common/TempDir.h"
#include "ui/FileReading.h"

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
    // The editor's memo gets the same lines, joined by CR LF.
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) joined += (i ? "\r\n" : "") + lines[i];
    FUZZ_CHECK(readTaskText(path) == joined, "the editor's text is not the file's lines: " + shown(lines));

    // What was read survives a save and a reload exactly.
    writeTaskFile(path, lines);
    const std::vector<std::string> again = readTaskFile(path);
    FUZZ_CHECK(again == lines, "saved " + shown(lines) + " reloaded " + shown(again));
    FUZZ_CHECK(splitLines(decodeTaskBytes(encodeTaskLines(lines))) == lines, "round trip in memory");

    // The same bytes where the path holds something other than a plain file:
    // read through a link, otherwise refused with a message that names the
    // file, and never a wait or a read without end.
    using nb::fuzz::FileShape;
    using nb::fuzz::ShapeRead;
    const auto shape = FileShape(size == 0 ? 0 : data[0] % nb::fuzz::kFileShapes);
    const auto other = nb::fuzz::tempDir() / "shaped.txt";
    if (!nb::fuzz::makeShape(shape, other, bytes, nb::ui::kTaskFileLimit)) return;
    const std::string name = nb::fuzz::shapeName(shape);
    try {
        const std::vector<std::string> got = readTaskFile(other.string());
        FUZZ_CHECK(nb::fuzz::expectedRead(shape) == ShapeRead::Bytes, "a task file read from a " + name);
        FUZZ_CHECK(got == lines, "read through a link otherwise: " + shown(got));
    } catch (const std::runtime_error& e) {
        FUZZ_CHECK(nb::fuzz::expectedRead(shape) != ShapeRead::Bytes, "a linked file refused: " + std::string(e.what()));
        FUZZ_CHECK(std::string(e.what()).find(other.string()) != std::string::npos,
                   "the refusal of a " + name + " does not name the file: " + e.what());
    }
    nb::fuzz::removeShape(other);
}
