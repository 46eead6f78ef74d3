#include <gtest/gtest.h>

#include "FileCases.h"
#include "Support.h"
#include "app/Password.h"
#include "common/FileShapes.h"
#include "ui/FileReading.h"

#include <pwd.h>
#include <unistd.h>

#include <fstream>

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
        {"single-byte accents", "\xC9t\xE9", "été", Match},
        {"single-byte accents exact", "\xE9t\xE9", "été", Match},
        {"UTF-8 accents typed in capitals", "élève", "ÉLÈVE", Match},
        {"single-byte capitals typed small", "\xC9L\xC8VE\r\n", "élève", Match},
        {"the first capital of Latin-1 typed", "àlpha", "Àlpha", Match},
        {"the first capital of Latin-1 in the file", "\xC0LPHA\r\n", "àlpha", Match},
        {"the last capital of Latin-1 typed", "þorn", "ÞORN", Match},
        {"letters of Latin Extended-A", "Œuvre Šárka ŸŽ", "œUVRE šÁRKA ÿž", Match},
        {"a sign is no capital", "\xD7", "÷", NoMatch},
        {"UTF-16 behind its mark, as a Windows editor saves it", nb::test::windowsUnicode(u"Élève\r\nautre\r\n"), "ÉLÈVE", Match},
        {"UTF-16 big-endian behind its mark", nb::test::windowsUnicode(u"Secret", true), "secret", Match},
        // Some tools write UTF-16 without the mark.
        {"UTF-16 without its mark", nb::test::windowsUnicode(u"Élève\r\n").substr(2), "élève", Match},
        {"UTF-16 big-endian without its mark", nb::test::windowsUnicode(u"Pluton\u00A0!", true).substr(2), "pluton !",
         Match},
        {"a no-break space after the word", "secret\xC2\xA0\r\n", "secret", Match},
        {"a no-break space after the word, single-byte", "secret\xA0", "secret", Match},
        {"no-break spaces around the word, UTF-16", nb::test::windowsUnicode(u"\u00A0secret\u00A0 \r\n"), "secret", Match},
        // A word processor set for French keeps words together, and puts a
        // space before "!", with spaces no key types: they are spaces.
        {"a no-break space before the \"!\"", "Pluton\xC2\xA0!\r\n", "pluton !", Match},
        {"no-break spaces between the words", "Mot\xC2\xA0" "de\xC2\xA0passe", "Mot de passe", Match},
        {"a narrow no-break space before the \"!\"", "Pluton\xE2\x80\xAF!", "PLUTON !", Match},
        {"no-break spaces between the words, single-byte", "Mot\xA0" "de\xA0passe", "mot de passe", Match},
        {"no-break spaces typed", "mot de passe", "mot\xC2\xA0" "de\xE2\x80\xAFpasse", Match},
        {"a no-break space is one space", "Pluton\xC2\xA0!", "pluton  !", NoMatch},
        {"no-break spaces alone", "\xC2\xA0\xC2\xA0\r\n", "", NoPassword},
        {"narrow no-break spaces alone", "\xE2\x80\xAF \r\n", "", NoPassword},
        {"another accent is another letter", "élève", "ELEVE", NoMatch},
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

// Only a file that is not there at all gives the default: whatever else
// stands at its path (a link to nothing, a FIFO, a folder, a device) is said
// and opens nothing, and never waits.
TEST(Password, OnlyATrulyAbsentFileGivesTheDefault) {
    using nb::fuzz::FileShape;
    ::alarm(30);  // a read that waits on the file stops here
    for (int k = 0; k < nb::fuzz::kFileShapes; ++k) {
        const auto shape = FileShape(k);
        SCOPED_TRACE(nb::fuzz::shapeName(shape));
        test::TempDir dir;
        Settings s;
        s.configDir = dir.path().string();
        ASSERT_TRUE(nb::fuzz::makeShape(shape, dir.path() / kPasswordFileName, "Secret\r\n", ui::kPasswordFileLimit));
        std::string stored, refusal;
        try {
            stored = storedPassword(s);
        } catch (const std::runtime_error& e) {
            refusal = e.what();
        }
        switch (nb::fuzz::expectedRead(shape)) {
            case nb::fuzz::ShapeRead::Bytes: EXPECT_TRUE(passwordMatches("SECRET", stored)) << refusal; break;
            case nb::fuzz::ShapeRead::Absent: EXPECT_TRUE(passwordMatches("pluvok", stored)) << refusal; break;
            case nb::fuzz::ShapeRead::Refused:
                EXPECT_EQ(refusal, "Impossible de lire le fichier InsertVerif.txt") << stored;
                EXPECT_FALSE(passwordMatches("pluvok", stored));
                break;
        }
    }
    ::alarm(0);
}

// The teacher's folder locked away from the pupil's account: the pupil's
// program cannot see the file and must not take the default for it.
TEST(Password, AFileInAFolderThatCannotBeSearchedIsNotAbsent) {
    test::TempDir dir;
    const auto locked = dir.path() / "teacher";
    std::filesystem::create_directories(locked);
    std::ofstream(locked / kPasswordFileName) << "secret\r\n";
    Settings s;
    s.configDir = locked.string();
    const int got = nb::fuzz::runLockedOut(locked, [&] {
        try {
            const std::string stored = storedPassword(s);
            return passwordMatches("pluvok", stored) ? 1 : 2;
        } catch (const std::runtime_error& e) {
            return std::string(e.what()) == "Impossible de lire le fichier InsertVerif.txt" ? 0 : 3;
        }
    });
    if (got < 0) GTEST_SKIP() << "no other user to run as";
    EXPECT_EQ(got, 0) << "1: the default was taken, 2: a password was read, 3: another message";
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
    // A relative XDG_CONFIG_HOME and a missing HOME never send the password
    // to the working folder: the account's own home is read instead.
    const passwd* pw = ::getpwuid(::geteuid());
    ASSERT_NE(pw, nullptr);
    const std::string own = std::string(pw->pw_dir) + "/.config/numbrel";
    setenv("XDG_CONFIG_HOME", "cfg", 1);
    EXPECT_EQ(configFolder(s), "/home/t/.config/numbrel");
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
    EXPECT_EQ(configFolder(s), own);
}

}  // namespace
}  // namespace nb::app
