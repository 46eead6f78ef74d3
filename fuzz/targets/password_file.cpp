// The teacher's password file: whatever it holds, the password taken from it
// is one the teacher can type (no line break in it, text as typed), and
// typing it back matches.
#include <filesystem>
#include <string>

#include "app/Password.h"
#include "app/TaskFile.h"
#include "common/Input.h"
#include "common/Target.h"
#include "common/TempDir.h"

using namespace nb::app;

FUZZ_TARGET(password_file) {
    nb::fuzz::Input in(data, size);
    Settings s;
    s.configDir = (nb::fuzz::tempDir() / "config").string();
    std::filesystem::create_directories(s.configDir);
    nb::fuzz::writeFile(std::filesystem::path(s.configDir) / kPasswordFileName, in.rest());
    const std::string stored = storedPassword(s);
    FUZZ_CHECK(stored.find_first_of("\r\n") == std::string::npos, "the password holds a line break");
    FUZZ_CHECK(validUtf8(stored), "the password is not text");
    FUZZ_CHECK(stored == lowerAscii(stored), "the password is not lowered");
    if (!stored.empty()) FUZZ_CHECK(passwordMatches(stored, stored), "the password itself does not match");
    FUZZ_CHECK(!passwordMatches("", stored), "an empty answer matches");
}
