// The teacher's password file: whatever it holds, the password taken is its
// first line, trimmed of blanks and lowered, which the teacher can type back (no line
// break in it, text); a file whose first line holds none is refused with a
// message, never taken as an empty password.
#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/Password.h"
#include "app/TaskFile.h"
#include "ui/FileReading.h"
#include "common/FileShapes.h"
#include "common/Input.h"
#include "common/Target.h"
#include "common/TempDir.h"

using namespace nb::app;

namespace {
// A blank is a character 0 to 32. A no-break space (U+00A0, or the narrow
// U+202F that a word processor set for French puts before "!") is a space
// wherever it stands: at either end a blank, inside the word a space.
std::string firstLineTrimmed(const std::string& bytes) {
    const auto lines = splitLines(decodeTaskBytes(bytes));
    std::string l = lines.empty() ? std::string() : lines.front();
    for (const std::string noBreak : {"\xC2\xA0", "\xE2\x80\xAF"})
        for (std::size_t at; (at = l.find(noBreak)) != std::string::npos;) l.replace(at, noBreak.size(), " ");
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!l.empty() && blank(l.front())) l.erase(0, 1);
    while (!l.empty() && blank(l.back())) l.pop_back();
    return l;
}
// The same bytes where the password file's path holds something else: only
// nothing at all gives the default; through a link the file reads as itself;
// anything else is refused, never taken as "no file".
void checkShaped(const Settings& plain, unsigned selector, const std::string& bytes, const std::string& stored,
                 const std::string& refusal) {
    using nb::fuzz::FileShape;
    using nb::fuzz::ShapeRead;
    Settings s = plain;
    s.configDir = (nb::fuzz::tempDir() / "shaped").string();
    std::filesystem::create_directories(s.configDir);
    // Closed to others, as the program makes it: a password is read from no other.
    std::filesystem::permissions(s.configDir, std::filesystem::perms::owner_all);
    const auto shape = FileShape(selector % nb::fuzz::kFileShapes);
    const auto path = std::filesystem::path(s.configDir) / kPasswordFileName;
    if (!nb::fuzz::makeShape(shape, path, bytes, nb::ui::kPasswordFileLimit)) return;
    const std::string name = nb::fuzz::shapeName(shape);
    std::string got, why;
    try {
        got = storedPassword(s);
    } catch (const std::runtime_error& e) {
        why = e.what();
    }
    switch (nb::fuzz::expectedRead(shape)) {
        case ShapeRead::Bytes:
            FUZZ_CHECK(got == stored && why == refusal, "read through a link otherwise: " + got + why);
            break;
        case ShapeRead::Absent:
            FUZZ_CHECK(why.empty() && got == "pluvok", "no file did not give the default: " + got + why);
            break;
        case ShapeRead::Refused:
            FUZZ_CHECK(why == "Impossible de lire le fichier InsertVerif.txt",
                       "a " + name + " in place of the file gave " + (why.empty() ? "\"" + got + "\"" : why));
            break;
    }
    nb::fuzz::removeShape(path);
}
}  // namespace

FUZZ_TARGET(password_file) {
    nb::fuzz::Input in(data, size);
    Settings s;
    s.configDir = (nb::fuzz::tempDir() / "config").string();
    std::filesystem::create_directories(s.configDir);
    std::filesystem::permissions(s.configDir, std::filesystem::perms::owner_all);
    const std::string bytes = in.rest();
    nb::fuzz::writeFile(std::filesystem::path(s.configDir) / kPasswordFileName, bytes);
    const std::string first = firstLineTrimmed(bytes);
    std::string stored, refusal;
    try {
        stored = storedPassword(s);
    } catch (const std::runtime_error& e) {
        refusal = e.what();
    }
    checkShaped(s, bytes.empty() ? 0u : static_cast<unsigned char>(bytes[0]), bytes, stored, refusal);
    if (!refusal.empty()) {
        FUZZ_CHECK(first.empty(), "a password refused: " + refusal);
        FUZZ_CHECK(refusal == kNoPasswordInFile, "refused with " + refusal);
        return;
    }
    FUZZ_CHECK(!first.empty(), "a file without a password taken as \"" + stored + "\"");
    FUZZ_CHECK(stored == foldCase(first), "the password is not the first line: " + stored);
    FUZZ_CHECK(stored.find_first_of("\r\n") == std::string::npos, "the password holds a line break");
    FUZZ_CHECK(validUtf8(stored), "the password is not text");
    FUZZ_CHECK(passwordMatches(stored, stored), "the password itself does not match");
    FUZZ_CHECK(!passwordMatches("", stored), "an empty answer matches");
}
