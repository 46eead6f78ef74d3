#include <gtest/gtest.h>

#include "FileCases.h"
#include "Support.h"
#include "app/Password.h"
#include "speech/DataFolder.h"
#include "common/FileShapes.h"
#include "ui/FileReading.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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
        std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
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
        std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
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

// A loop of links on the way to the password file (the folder's name a link
// to itself, or two links that name each other) is said at once, never walked
// for ever: the walk counts the links it follows, as the system does.
TEST(Password, ALinkLoopOnTheWayIsSaidAtOnce) {
    namespace fs = std::filesystem;
    const std::vector<std::vector<std::pair<const char*, const char*>>> loops = {
        {{"numbrel", "numbrel"}},
        {{"numbrel", "autre"}, {"autre", "numbrel"}},
        {{"numbrel", "autre/x"}, {"autre", "numbrel"}},
    };
    test::TempDir dir;
    // In a child of its own that a walk without end cannot hold: it is ended.
    const auto said = nb::test::inChildProcess([] { return true; }, [&] {
        std::string all;
        for (std::size_t k = 0; k < loops.size(); ++k) {
            const fs::path cfg = dir.path() / std::to_string(k);
            fs::create_directory(cfg);
            fs::permissions(cfg, fs::perms::owner_all);
            for (const auto& [at, to] : loops[k]) fs::create_symlink(to, cfg / at);
            Settings s;
            s.configDir = (cfg / "numbrel").string();
            try {
                all += "read " + storedPassword(s) + "\n";
            } catch (const std::runtime_error& e) {
                all += e.what() + std::string("\n");
            }
        }
        return all;
    });
    ASSERT_TRUE(said);
    std::string expected;
    for (std::size_t k = 0; k < loops.size(); ++k) expected += "Impossible de lire le fichier InsertVerif.txt\n";
    EXPECT_EQ(*said, expected);
}

// The teacher's folder locked away from the pupil's account: the pupil's
// program cannot see the file and must not take the default for it, nor
// read a password from a folder that is not its own.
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
            return std::string(e.what()) == std::string(kPasswordFolderRefused) + "le dossier " + locked.string() +
                                                   " appartient \xC3\xA0 un autre compte. Il n'est lu que d'un dossier "
                                                   "\xC3\xA0 vous, ferm\xC3\xA9 aux autres comptes."
                       ? 0
                       : 3;
        }
    });
    if (got < 0) GTEST_SKIP() << "no other user to run as";
    EXPECT_EQ(got, 0) << "1: the default was taken, 2: a password was read, 3: another message";
}

// With the settings' folder (XDG_CONFIG_HOME) in a class folder other
// accounts write in (or in a folder of another account's), another account
// may rename the teacher's closed "numbrel" folder away and put its own
// there, or a link, or nothing, or another closed folder of the teacher's
// (or, in a sticky folder, a link before the teacher's folder is made); and
// where the password file is the teacher's link to a file in a class folder,
// it may replace that file or the folder on the way: the password is read
// only from a folder of the teacher's own, closed to others, down a path on
// which no other account can move or put a name; anything else is said, and
// neither that account's word nor the default opens the test. Real
// accounts: the teacher ("daemon"), a colleague of its group ("bin", both in
// "staff") and a hostile account ("nobody").
TEST(Password, IsReadOnlyFromAFolderOfTheTeachersOwn) {
    namespace fs = std::filesystem;
    using nb::test::Account;
    using nb::test::Role;
    const auto teacher = nb::test::account(Role::Teacher), colleague = nb::test::account(Role::Colleague),
               hostile = nb::test::account(Role::Hostile);
    if (::geteuid() != 0 || !teacher || !colleague || !hostile) GTEST_SKIP() << "no teacher, colleague and hostile accounts";
    // `step` as `who`, which must succeed.
    const auto as = [](const std::optional<Account>& who, const std::function<bool()>& step) {
        ASSERT_EQ(nb::test::asAccount(who, [&] { return step() ? 0 : 1; }), 0);
    };
    const auto folder = [](const fs::path& p, mode_t mode) {
        return ::mkdir(p.c_str(), mode) == 0 && ::chmod(p.c_str(), mode) == 0;
    };
    const auto file = [](const fs::path& p, const char* text) { return !!(std::ofstream(p) << text); };
    const auto link = [](const fs::path& to, const fs::path& at) { return ::symlink(to.c_str(), at.c_str()) == 0; };
    const auto moved = [](const fs::path& from, const fs::path& to) { return ::rename(from.c_str(), to.c_str()) == 0; };

    // The class folder, the teacher's home and the settings' folder (XDG_CONFIG_HOME).
    struct Paths {
        fs::path cls, home, config;
        fs::path numbrel() const { return config / "numbrel"; }
    };
    // Where the settings' folder is: the class folder itself, the teacher's
    // own ~/.config (or that folder named through the class folder and back
    // out of it), or a folder of the teacher's in the class folder.
    enum Config { InClass, InHome, InHomeBackOutOfClass, OwnInClass };
    // What another account does there before the teacher asks for the test.
    using Meanwhile = std::function<void(const Paths&)>;
    const Meanwhile nothing = [](const Paths&) {};
    // The teacher's folder renamed away in the class folder, and, when
    // `mode` is given, a folder of the other account's put there, its own
    // password in it.
    const auto takenBy = [&](const std::optional<Account>& who, int mode) -> Meanwhile {
        return [&, who, mode](const Paths& p) {
            as(who, [&] {
                return moved(p.numbrel(), p.cls / "vieux") &&
                       (mode < 0 ||
                        (folder(p.numbrel(), mode_t(mode)) && file(p.numbrel() / kPasswordFileName, "Hostile\r\n")));
            });
        };
    };
    // Renamed away, and a link put there to `to`.
    const auto linkedBy = [&](const std::function<fs::path(const Paths&)>& to) -> Meanwhile {
        return [&, to](const Paths& p) {
            as(hostile, [&] { return moved(p.numbrel(), p.cls / "vieux") && link(to(p), p.numbrel()); });
        };
    };
    enum Opens { Teachers = 1, Others = 2, Default = 4, Said = 8, SaidOtherwise = 16 };
    using Reason = std::function<std::string(const Paths&)>;
    const auto linkPut = [](const fs::path& at) {
        return "le lien " + at.string() + " a pu \xC3\xAAtre mis l\xC3\xA0 par un autre compte";
    };
    const Reason another = [](const Paths& p) {
        return "le dossier " + p.numbrel().string() + " appartient \xC3\xA0 un autre compte";
    };
    const Reason linkAtNumbrel = [&](const Paths& p) { return linkPut(p.numbrel()); };
    const Reason missing = [](const Paths& p) { return "le dossier " + p.numbrel().string() + " manque"; };
    struct Case {
        const char* name;
        mode_t classMode;
        const char* classGroup;  // nullptr: root's
        Config config;
        Meanwhile meanwhile;
        int opens;
        Reason said;  // the reason given, when refused
    };
    // A folder or a file found where other accounts may rename what stands
    // at a name, as that account's, or as the teacher's, which it may have
    // moved there.
    const auto putThere = [](const fs::path& at, const char* kind) {
        return std::string(kind) + " " + at.string() + " a pu \xC3\xAAtre mis l\xC3\xA0 par un autre compte";
    };
    const auto othersOwn = [](const fs::path& at, const char* kind) {
        return std::string(kind) + " " + at.string() + " appartient \xC3\xA0 un autre compte";
    };
    const auto openToOthers = [](const fs::path& at) { return "le dossier " + at.string() + " est ouvert aux autres comptes"; };
    // The cause named after the reason: who may write in the class folder
    // (or whose it is), and what the teacher does about it.
    const std::string elsewhere = " ; gardez vos r\xC3\xA9glages dans un dossier \xC3\xA0 vous";
    const auto openClass = [&](const Paths& p) {
        return " : tous les comptes peuvent \xC3\xA9" "crire dans le dossier " + p.cls.string() + elsewhere;
    };
    const auto groupClass = [&](const Paths& p) {
        return " : les comptes du groupe staff peuvent \xC3\xA9" "crire dans le dossier " + p.cls.string() + elsewhere;
    };
    const auto othersClass = [&](const Paths& p) {
        return " : le dossier " + p.cls.string() + " appartient \xC3\xA0 un autre compte" + elsewhere;
    };
    const auto stickyClass = [](const Paths& p) {
        return " : il appartient \xC3\xA0 un autre compte, et d'autres comptes peuvent mettre un nom dans le dossier " +
               p.cls.string();
    };
    const auto because = [](const Reason& why, const std::function<std::string(const Paths&)>& cause) -> Reason {
        return [why, cause](const Paths& p) { return why(p) + cause(p); };
    };
    // The teacher's password file made the teacher's link to `to`, where the
    // teacher puts its word (in the folder `folderMode` when it makes one).
    const auto linkedFile = [&](const std::function<fs::path(const Paths&)>& to, int folderMode) {
        return [&, to, folderMode](const Paths& p) {
            as(teacher, [&] {
                const fs::path at = to(p);
                return (folderMode < 0 || folder(at.parent_path(), mode_t(folderMode))) && file(at, "Secret\r\n") &&
                       fs::remove(p.numbrel() / kPasswordFileName) && link(at, p.numbrel() / kPasswordFileName);
            });
        };
    };
    const Case cases[] = {
        // The teacher's own folder, closed, in a class folder open to all: another
        // account may have moved another closed folder of the teacher's onto its
        // name (below), so it is not known to be the one the program made.
        {"its folder in a class folder open to all", 0777, nullptr, InClass, nothing, Said,
         because([&](const Paths& p) { return putThere(p.numbrel(), "le dossier"); }, openClass)},
        {"renamed away, another account's folder put there", 0777, nullptr, InClass, takenBy(hostile, 0777), Said,
         because(another, openClass)},
        {"renamed away, another account's closed folder put there", 0777, nullptr, InClass, takenBy(hostile, 0700), Said,
         because(another, openClass)},
        {"renamed away, a link to an empty folder put there", 0777, nullptr, InClass,
         [&](const Paths& p) {
             as(hostile, [&] {
                 return moved(p.numbrel(), p.cls / "vieux") && folder(p.cls / "vide", 0777) && link("vide", p.numbrel());
             });
         },
         Said, because(linkAtNumbrel, openClass)},
        {"renamed away, a link to a folder of the teacher's without the file put there", 0777, nullptr, InClass,
         linkedBy([](const Paths& p) { return p.home / ".cache" / "numbrel"; }), Said, because(linkAtNumbrel, openClass)},
        {"renamed away, nothing put there", 0777, nullptr, InClass, takenBy(hostile, -1), Said, because(missing, openClass)},
        // The folder the voice made beside a name it found taken, closed and
        // the teacher's, without the file: moved onto the name, it would give
        // the default.
        {"renamed away, the teacher's folder the voice made beside it moved there", 0777, nullptr, InClass,
         [&](const Paths& p) {
             as(teacher, [&] { return folder(p.cls / "numbrel.Ab12Cd", 0700); });
             as(hostile, [&] { return moved(p.numbrel(), p.cls / "vieux") && moved(p.cls / "numbrel.Ab12Cd", p.numbrel()); });
         },
         Said, because([&](const Paths& p) { return putThere(p.numbrel(), "le dossier"); }, openClass)},
        // One level up: the settings' folder a closed folder of the teacher's
        // in the class folder, swapped for the teacher's closed task folder.
        {"the settings' folder swapped for the teacher's task folder", 0777, nullptr, OwnInClass,
         [&](const Paths& p) {
             as(teacher, [&] { return folder(p.cls / "taches", 0700) && file(p.cls / "taches" / "devoir.txt", "1+2=\r\n"); });
             as(hostile, [&] { return moved(p.config, p.cls / "vieux") && moved(p.cls / "taches", p.config); });
         },
         Said, because([&](const Paths& p) { return putThere(p.config, "le dossier"); }, openClass)},
        {"in a group folder, renamed away by a colleague who put its own there", 02770, "staff", InClass,
         takenBy(colleague, 0770), Said, because(another, groupClass)},
        {"in a group folder, renamed away by a colleague, nothing put there", 02770, "staff", InClass,
         takenBy(colleague, -1), Said, because(missing, groupClass)},
        // The settings kept in a folder of another account's that only that
        // account may write in: it took the teacher's folder away.
        {"in another account's folder, taken away by that account", 0777, nullptr, InClass,
         [&](const Paths& p) {
             ASSERT_EQ(::chown(p.cls.c_str(), hostile->uid, hostile->gid), 0);
             ASSERT_EQ(::chmod(p.cls.c_str(), 0755), 0);
             as(hostile, [&] { return moved(p.numbrel(), p.cls / "vieux"); });
         },
         Said, because(missing, othersClass)},
        {"in a sticky class folder, where no other account can move it", 01777, nullptr, InClass,
         [&](const Paths& p) { as(hostile, [&] { return !moved(p.numbrel(), p.cls / "vieux"); }); }, Teachers, nullptr},
        // Before the teacher's folder is there (removed here), another
        // account puts at its name a link to a folder of the teacher's
        // without the file: the sticky bit keeps no one from putting a name.
        {"in a sticky class folder, another account's link at the name", 01777, nullptr, InClass,
         [&](const Paths& p) {
             as(teacher, [&] { return fs::remove_all(p.numbrel()) > 0; });
             as(hostile, [&] { return link(p.home / ".cache" / "numbrel", p.numbrel()); });
         },
         Said, because(linkAtNumbrel, stickyClass)},
        {"its folder opened to others", 0777, nullptr, InHome,
         [](const Paths& p) { ASSERT_EQ(::chmod(p.numbrel().c_str(), 0755), 0); }, Said,
         [&](const Paths& p) { return openToOthers(p.numbrel()); }},
        // Its group may read it: the pupils of that group would read the word.
        {"its folder open to its group", 0777, nullptr, InHome,
         [](const Paths& p) { ASSERT_EQ(::chmod(p.numbrel().c_str(), 0750), 0); }, Said,
         [&](const Paths& p) { return openToOthers(p.numbrel()); }},
        // XDG_CONFIG_HOME a folder of the teacher's in the class folder,
        // which another account swaps for a link to the teacher's cache
        // (a "numbrel" folder of its own, closed, without the file).
        {"the settings' folder swapped for a link to the teacher's cache", 0777, nullptr, InHome,
         [&](const Paths& p) {
             as(teacher, [&] { return moved(p.config, p.cls / "cfg") && link(p.cls / "cfg", p.config); });
             as(hostile, [&] { return moved(p.cls / "cfg", p.cls / "vieux") && link(p.home / ".cache", p.cls / "cfg"); });
         },
         Said, because([&](const Paths& p) { return linkPut(p.cls / "cfg"); }, openClass)},
        {"no folder yet in the teacher's own settings folder: the default", 0777, nullptr, InHome,
         [&](const Paths& p) { as(teacher, [&] { return fs::remove_all(p.numbrel()) > 0; }); }, Default, nullptr},
        {"the teacher's own link, in its own folder, to a folder of its own", 0777, nullptr, InHome,
         [&](const Paths& p) {
             as(teacher, [&] { return moved(p.numbrel(), p.home / "ailleurs") && link("../ailleurs", p.numbrel()); });
         },
         Teachers, nullptr},
        // Climbing out of the class folder takes no name from it: what another
        // account may move there is not on the way.
        {"the teacher's own settings named through the class folder and back out", 0777, nullptr, InHomeBackOutOfClass,
         nothing, Teachers, nullptr},
        // The password file itself the teacher's link, in the teacher's closed
        // folder, to a file elsewhere: judged as every other name on the way.
        {"the file a link to the teacher's file in a class folder, another account's file put there", 0777, nullptr,
         InHome,
         [&](const Paths& p) {
             linkedFile([](const Paths& p) { return p.cls / "mdp.txt"; }, -1)(p);
             as(hostile, [&] { return moved(p.cls / "mdp.txt", p.cls / "vieux.txt") && file(p.cls / "mdp.txt", "Hostile\r\n"); });
         },
         Said, because([&](const Paths& p) { return othersOwn(p.cls / "mdp.txt", "le fichier"); }, openClass)},
        {"the file a link into the teacher's folder in a class folder, another account's folder put there", 0777, nullptr,
         InHome,
         [&](const Paths& p) {
             linkedFile([](const Paths& p) { return p.cls / "sous" / "mdp.txt"; }, 0700)(p);
             as(hostile, [&] {
                 return moved(p.cls / "sous", p.cls / "vieux") && folder(p.cls / "sous", 0777) &&
                        file(p.cls / "sous" / "mdp.txt", "Hostile\r\n");
             });
         },
         Said, because([&](const Paths& p) { return othersOwn(p.cls / "sous", "le dossier"); }, openClass)},
        // A link to nothing, whose way there goes through another link: the
        // file cannot be seen, which is not its absence.
        {"the file a link through another link to a name not there", 0777, nullptr, InHome,
         [&](const Paths& p) {
             as(teacher, [&] {
                 return fs::remove(p.numbrel() / kPasswordFileName) && folder(p.numbrel() / "sous", 0700) &&
                        link("sous", p.numbrel() / "sousl") && link("sousl/absent", p.numbrel() / kPasswordFileName);
             });
         },
         SaidOtherwise, nullptr},
        {"the file a link to the teacher's file in a folder of its own, closed", 0777, nullptr, InHome,
         linkedFile([](const Paths& p) { return p.home / "secret" / "mdp.txt"; }, 0700), Teachers, nullptr},
        {"the file a link to the teacher's file in a folder of its own, open to others", 0777, nullptr, InHome,
         linkedFile([](const Paths& p) { return p.home / "public" / "mdp.txt"; }, 0755), Said,
         [&](const Paths& p) { return openToOthers(p.home / "public"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path cls = dir.path() / "classe", home = dir.path() / "maison";
        const Paths p{cls, home,
                      c.config == InClass                ? cls
                      : c.config == InHome               ? home / ".config"
                      : c.config == InHomeBackOutOfClass ? cls / ".." / "maison" / ".config"
                                                         : cls / "cfg"};
        ASSERT_TRUE(folder(p.cls, c.classMode));
        if (c.classGroup) {
            ASSERT_EQ(::chown(p.cls.c_str(), 0, ::getgrnam(c.classGroup)->gr_gid), 0);
        }
        ASSERT_TRUE(folder(p.home, 0700));
        ASSERT_EQ(::chown(p.home.c_str(), teacher->uid, teacher->gid), 0);
        // The teacher's folders as the program makes them, closed to
        // others, and its password.
        as(teacher, [&] {
            return folder(home / ".cache", 0700) && folder(home / ".cache" / "numbrel", 0700) &&
                   folder(home / ".config", 0700) && (c.config != OwnInClass || folder(p.config, 0700)) &&
                   folder(p.numbrel(), 0700) && file(p.numbrel() / kPasswordFileName, "Secret\r\n");
        });
        c.meanwhile(p);
        const std::string said = c.said ? kPasswordFolderRefused + c.said(p) +
                                              ". Il n'est lu que d'un dossier \xC3\xA0 vous, ferm\xC3\xA9 aux autres comptes."
                                        : "";
        const int got = nb::test::asAccount(teacher, [&]() -> int {
            ::setenv("XDG_CONFIG_HOME", p.config.c_str(), 1);
            try {
                const std::string stored = storedPassword(Settings{});
                return (passwordMatches("secret", stored) ? Teachers : 0) |
                       (passwordMatches("hostile", stored) ? Others : 0) | (passwordMatches("pluvok", stored) ? Default : 0);
            } catch (const std::runtime_error& e) {
                return e.what() == said ? Said : SaidOtherwise;
            }
        });
        EXPECT_EQ(got, c.opens) << "1: the teacher's word opens, 2: the other account's, 4: the default, 8: refused "
                                   "and said so, 16: refused otherwise; to be said: " << said;
    }
}

// Who may write in a folder on the way is who can: one its group may write
// in is the teacher's own where that group is the teacher's alone (the group
// of its own an account is given, "daemon" here), so that "secret" opens the
// test; where another account is in that group ("staff", with the colleague)
// or an ACL entry lets one write, the password is refused, naming that folder
// and what to do. Under the mask 002 the program makes ~/.config itself, open
// to the teacher's own group, and then reads its password there.
TEST(Password, AFolderOpenToTheTeachersOwnGroupAloneIsTheTeachers) {
    namespace fs = std::filesystem;
    const auto teacher = nb::test::account(nb::test::Role::Teacher);
    const passwd* colleague = ::getpwnam("bin");
    const group* staff = ::getgrnam("staff");
    if (::geteuid() != 0 || !teacher || !colleague || !staff) GTEST_SKIP() << "no teacher and colleague accounts";
    const gid_t own = teacher->gid, shared = staff->gr_gid;
    const uid_t colleagueId = colleague->pw_uid;
    enum Opens { Teachers = 1, Default = 4, Said = 8, SaidOtherwise = 16 };
    struct Case {
        const char* name;
        mode_t homeMode;
        gid_t homeGroup;
        mode_t configMode;  // 0: ~/.config is made by the program, under the mask 002
        gid_t configGroup;
        bool colleaguesAcl;  // an ACL entry lets the colleague write in ~/.config
        int opens;
        const char* cause;  // the folder named as the cause: "home" or "config"
        const char* who;
    };
    const Case cases[] = {
        {"the home and ~/.config open to the teacher's own group", 0775, own, 0775, own, false, Teachers, nullptr, nullptr},
        {"~/.config made by the program under the mask 002", 0755, own, 0, own, false, Teachers, nullptr, nullptr},
        {"~/.config open to a group the colleague is in", 0755, own, 0775, shared, false, Said, "config",
         "les comptes du groupe staff"},
        {"the home open to a group the colleague is in", 0775, shared, 0755, own, false, Said, "home",
         "les comptes du groupe staff"},
        {"~/.config open to the teacher's own group, an ACL entry for the colleague", 0755, own, 0775, own, true, Said,
         "config", "d'autres comptes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path home = dir.path() / "maison", config = home / ".config";
        ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
        ASSERT_EQ(::chown(home.c_str(), teacher->uid, c.homeGroup), 0);
        ASSERT_EQ(::chmod(home.c_str(), c.homeMode), 0);
        if (c.configMode) {
            ASSERT_EQ(::mkdir(config.c_str(), 0700), 0);
            ASSERT_EQ(::chown(config.c_str(), teacher->uid, c.configGroup), 0);
            ASSERT_EQ(::chmod(config.c_str(), c.configMode), 0);
        }
        if (c.colleaguesAcl) {
            // user::rwx, user:bin:rwx, group::r-x, mask::rwx, other::r-x
            const auto entry = [](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) {
                std::string e(8, '\0');
                std::memcpy(e.data(), &tag, 2);
                std::memcpy(e.data() + 2, &perm, 2);
                std::memcpy(e.data() + 4, &id, 4);
                return e;
            };
            const std::uint32_t version = 2, none = 0xFFFFFFFF;
            std::string acl(reinterpret_cast<const char*>(&version), 4);
            acl += entry(0x01, 7, none) + entry(0x02, 7, colleagueId) + entry(0x04, 5, none) + entry(0x10, 7, none) +
                   entry(0x20, 5, none);
            if (::setxattr(config.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0) {
                std::fprintf(stderr, "no ACL can be set here: the ACL row is not tried\n");
                continue;
            }
        }
        const fs::path cause = std::string_view(c.cause ? c.cause : "") == "home" ? home : config;
        const std::string said =
            c.cause ? std::string(kPasswordFolderRefused) + "le dossier " +
                          (cause == home ? config : config / "numbrel").string() +
                          " a pu \xC3\xAAtre mis l\xC3\xA0 par un autre compte : " + c.who +
                          " peuvent \xC3\xA9" "crire dans le dossier " + cause.string() +
                          " ; retirez-leur ce droit (chmod go-w " + cause.string() +
                          "). Il n'est lu que d'un dossier \xC3\xA0 vous, ferm\xC3\xA9 aux autres comptes."
                    : "";
        const int got = nb::test::asAccount(
            teacher,
            [&]() -> int {
                ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
                // The settings' folder as the program makes it, and the teacher's word in it.
                const ui::OwnFolder made = speech::UserConfigFolder();
                if (made.error || !(std::ofstream(config / "numbrel" / kPasswordFileName) << "Secret\r\n")) return 32;
                try {
                    const std::string stored = storedPassword(Settings{});
                    return (passwordMatches("secret", stored) ? Teachers : 0) | (passwordMatches("pluvok", stored) ? Default : 0);
                } catch (const std::runtime_error& e) {
                    std::fprintf(stderr, "%s\n", e.what());
                    return e.what() == said ? Said : SaidOtherwise;
                }
            },
            002);
        EXPECT_EQ(got, c.opens) << "1: the teacher's word opens, 4: the default, 8: refused and said so, 16: refused "
                                   "otherwise, 32: the folder could not be made; to be said: " << said;
        if (!c.configMode) {
            struct stat st {};
            ASSERT_EQ(::stat(config.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0775u) << "the program made ~/.config under the mask 002";
        }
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
