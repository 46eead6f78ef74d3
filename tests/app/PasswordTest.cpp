#include <gtest/gtest.h>

#include "Support.h"
#include "app/Password.h"

namespace nb::app {
namespace {

TEST(Password, CasesOfTheFileAndTheTypedText) {
    struct Case { const char* name; std::optional<std::string> file; std::string typed; bool match; };
    const Case cases[] = {
        {"right", "pluvok", "pluvok", true},
        {"file in capitals", "PLUVOK\r\n", "pluvok", true},
        {"typed in capitals", "pluvok", "PlUvOk", true},
        {"file padded and followed by blank lines", "  secret \r\n\r\n\r\n", "secret", true},
        {"typed with a trailing blank", "secret", "secret ", false},
        {"wrong", "secret", "secreto", false},
        {"two lines never match", "ab\r\ncd\r\n", "ab", false},
        {"empty file", "", "", false},
        {"blank file", " \r\n \t\r\n", "", false},
        {"single-byte accents", "\xC9t\xE9", "été", false},  // only A-Z are lowered
        {"single-byte accents exact", "\xE9t\xE9", "été", true},
        {"no file: the default", std::nullopt, "PLUVOK", true},
        {"no file: anything else", std::nullopt, "secret", false},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        Settings s;
        s.configDir = dir.path().string();
        if (c.file) dir.file(kPasswordFileName, *c.file);
        EXPECT_EQ(passwordMatches(c.typed, storedPassword(s)), c.match) << c.name;
    }
}

TEST(Password, ConfigFolderFollowsTheEnvironment) {
    struct Restore {
        std::optional<std::string> xdg, home;
        Restore() {
            if (const char* v = std::getenv("XDG_CONFIG_HOME")) xdg = v;
            if (const char* v = std::getenv("HOME")) home = v;
        }
        ~Restore() {
            xdg ? setenv("XDG_CONFIG_HOME", xdg->c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
            home ? setenv("HOME", home->c_str(), 1) : unsetenv("HOME");
        }
    } restore;
    Settings s;
    s.configDir = "/opt/x";
    EXPECT_EQ(configFolder(s), "/opt/x");
    s.configDir.clear();
    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(configFolder(s), "/tmp/cfg/numbrel");
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", "/home/t", 1);
    EXPECT_EQ(configFolder(s), "/home/t/.config/numbrel");
}

}  // namespace
}  // namespace nb::app
