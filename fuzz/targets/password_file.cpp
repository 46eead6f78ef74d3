// The teacher's password file: whatever it holds, the password taken is its
// first line, trimmed and lowered, which the teacher can type back (no line
// break in it, text); a file whose first line holds none is refused with a
// message, never taken as an empty password.
#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/Password.h"
#include "app/TaskFile.h"
#include "common/Input.h"
#include "common/Target.h"
#include "common/TempDir.h"

using namespace nb::app;

namespace {
std::string firstLineTrimmed(const std::string& bytes) {
    const auto lines = splitLines(decodeTaskBytes(bytes));
    std::string l = lines.empty() ? std::string() : lines.front();
    std::size_t a = 0, b = l.size();
    while (a < b && static_cast<unsigned char>(l[a]) <= 32) ++a;
    while (b > a && static_cast<unsigned char>(l[b - 1]) <= 32) --b;
    return l.substr(a, b - a);
}
}  // namespace

FUZZ_TARGET(password_file) {
    nb::fuzz::Input in(data, size);
    Settings s;
    s.configDir = (nb::fuzz::tempDir() / "config").string();
    std::filesystem::create_directories(s.configDir);
    const std::string bytes = in.rest();
    nb::fuzz::writeFile(std::filesystem::path(s.configDir) / kPasswordFileName, bytes);
    const std::string first = firstLineTrimmed(bytes);
    std::string stored;
    try {
        stored = storedPassword(s);
    } catch (const std::runtime_error& e) {
        FUZZ_CHECK(first.empty(), std::string("a password refused: ") + e.what());
        FUZZ_CHECK(std::string(e.what()) == kNoPasswordInFile, std::string("refused with ") + e.what());
        return;
    }
    FUZZ_CHECK(!first.empty(), "a file without a password taken as \"" + stored + "\"");
    FUZZ_CHECK(stored == lowerAscii(first), "the password is not the first line: " + stored);
    FUZZ_CHECK(stored.find_first_of("\r\n") == std::string::npos, "the password holds a line break");
    FUZZ_CHECK(validUtf8(stored), "the password is not text");
    FUZZ_CHECK(passwordMatches(stored, stored), "the password itself does not match");
    FUZZ_CHECK(!passwordMatches("", stored), "an empty answer matches");
}
