#include <gtest/gtest.h>

#include "Support.h"
#include "app/Password.h"

namespace nb::app {
namespace {

TEST(Password, CasesOfTheFileAndTheTypedText) {
    enum Outcome { Match, NoMatch, NoPassword };
    struct Case { const char* name; std::optional<std::string> file; std::string typed; Outcome outcome; };
    const Case cases[] = {
        {"right", "pluvok", "pluvok", Match},
        {"file in capitals", "PLUVOK\r\n", "pluvok", Match},
        {"typed in capitals", "pluvok", "PlUvOk", Match},
        {"file padded and followed by blank lines", "  secret \r\n\r\n\r\n", "secret", Match},
        {"typed with a trailing blank", "secret", "secret ", NoMatch},
        {"wrong", "secret", "secreto", NoMatch},
        {"two lines: the first is the password", "ab\r\ncd\r\n", "ab", Match},
        {"two lines: the second is not", "ab\ncd", "cd", NoMatch},
        {"two lines: not both", "ab\r\ncd\r\n", "ab\r\ncd", NoMatch},
        {"empty file", "", "", NoPassword},
        {"blank file", " \r\n \t\r\n", "", NoPassword},
        {"blank first line", "\r\nsecret\r\n", "secret", NoPassword},
        {"single-byte accents", "\xC9t\xE9", "été", NoMatch},  // only A-Z are lowered
        {"single-byte accents exact", "\xE9t\xE9", "été", Match},
        {"no file: the default", std::nullopt, "PLUVOK", Match},
        {"no file: anything else", std::nullopt, "secret", NoMatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        Settings s;
        s.configDir = dir.path().string();
        if (c.file) dir.file(kPasswordFileName, *c.file);
        if (c.outcome == NoPassword) {
            try {
                storedPassword(s);
                ADD_FAILURE() << "no error";
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), kNoPasswordInFile);
            }
            continue;
        }
        EXPECT_EQ(passwordMatches(c.typed, storedPassword(s)), c.outcome == Match);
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
