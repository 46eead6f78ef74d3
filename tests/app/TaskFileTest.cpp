#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>

#include "FileCases.h"
#include "FileSizeLimit.h"
#include "SaveCases.h"
#include "Support.h"
#include "app/TaskFile.h"
#include "common/FileShapes.h"
#include "ui/FileReading.h"

namespace nb::app {
namespace {

using Lines = std::vector<std::string>;

// Each kind of line break splits; the editor's text is the same lines
// joined by CR LF.
TEST(TaskFile, SplitsAtEveryKindOfLineBreak) {
    struct Case { std::string text; Lines lines; std::string joined; };
    const Case cases[] = {
        {"", {}, ""},
        {"12+3=", {"12+3="}, "12+3="},
        {"a\r\nb\r\n", {"a", "b"}, "a\r\nb"},
        {"a\rb\nc", {"a", "b", "c"}, "a\r\nb\r\nc"},
        {"a\n\nb", {"a", "", "b"}, "a\r\n\r\nb"},
        {"a\r\n\r\n", {"a", ""}, "a\r\n"},
        {"\n", {""}, ""},
        {"\r\r\n", {"", ""}, "\r\n"},
        {"a\n\r", {"a", ""}, "a\r\n"},
        {"a\r\nb\nc\r", {"a", "b", "c"}, "a\r\nb\r\nc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(splitLines(c.text), c.lines) << c.text;
        EXPECT_EQ(crLfJoinedLines(c.text), c.joined) << c.text;
    }
}

// A big file is held once on its way to the editor: bytes that are UTF-8
// already (behind a byte-order mark or not) and lines ended by CR LF keep
// the buffer they were read into.
TEST(TaskFile, AFileOfUtf8AndCrLfKeepsItsBuffer) {
    for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
        std::string bytes = mark + std::string(4096, '7') + "+1=\r\n1+2=\r\n";
        const char* at = bytes.data();
        std::string text = decodeTaskBytes(std::move(bytes));
        EXPECT_EQ(text.data(), at) << mark.size();
        text = crLfJoinedLines(std::move(text));
        EXPECT_EQ(text.data(), at) << mark.size();
        EXPECT_EQ(text, std::string(4096, '7') + "+1=\r\n1+2=");
    }
}

TEST(TaskFile, ReadsUtf8AndWindows1252Alike) {
    struct Case { std::string bytes; std::string utf8; };
    const Case cases[] = {
        {"12+3=", "12+3="},
        {"\xC3\x89l\xC3\xA8ve", "Élève"},         // UTF-8 kept
        {"\xEF\xBB\xBF" "Caf\xC3\xA9", "Café"},   // byte-order mark dropped
        {"\xEF\xBB\xBF\xEF\xBB\xBF" "a", "\xEF\xBB\xBF" "a"},  // only the first: a U+FEFF of the text stays
        {"\xEF\xBB\xBF\xE9t\xE9", "été"},         // marked UTF-8 but damaged: still opens
        {"\xC9l\xE8ve", "Élève"},                 // single-byte code page
        {"\x80 5", "€ 5"},                        // code page's own upper half
        {nb::test::windowsUnicode(u"12+3=\r\nÉlève"), "12+3=\r\nÉlève"},  // UTF-16 by its mark
        {nb::test::windowsUnicode(u"Élève €", true), "Élève €"},           // big-endian
        {nb::test::windowsUnicode(u"a\U0001F600"), "a\xF0\x9F\x98\x80"},  // a pair of surrogates
        {nb::test::windowsUnicode(u"a\xD800" u"b"), "a\xEF\xBF\xBD" "b"},      // a lone one
        {nb::test::windowsUnicode(u"a") + "b", "a\xEF\xBF\xBD"},          // a last odd byte
        // The pairs at the ends of the surrogates' ranges: U+10000, and
        // U+1F3FF (the 8-byte file FF FE 61 00 3C D8 FF DF) and U+10FFFF,
        // whose low surrogate is the last one, DFFF.
        {nb::test::windowsUnicode(u"\U00010000"), "\xF0\x90\x80\x80"},
        {std::string("\xFF\xFE\x61\x00\x3C\xD8\xFF\xDF", 8), "a\xF0\x9F\x8F\xBF"},
        {nb::test::windowsUnicode(u"\U0010FFFF", true), "\xF4\x8F\xBF\xBF"},
        // UTF-16 without its mark, as some tools write it.
        {nb::test::windowsUnicode(u"12+3=\r\nÉlève").substr(2), "12+3=\r\nÉlève"},
        {nb::test::windowsUnicode(u"Élève €", true).substr(2), "Élève €"},
        {std::string("12\0+3=", 6), std::string("12\0+3=", 6)},  // a stray NUL is no UTF-16
    };
    for (const auto& c : cases) EXPECT_EQ(decodeTaskBytes(c.bytes), c.utf8);
}

// UTF-16 without its mark is told by the whole text: half of its pairs or
// more hold a NUL on the side of the high byte, many more than on the other side, where
// only a character of low byte 00 puts one (U+0100, U+0400, U+2500, the low
// half of a surrogate pair). Each text in both byte orders. Bytes with a few
// NULs on either side, or a run of them, stay the bytes they are.
TEST(TaskFile, ReadsUtf16WithoutItsMarkByTheWholeTextsShape) {
    struct Text { std::u16string utf16; std::string utf8; };
    const Text texts[] = {
        {u"Léa cœur", "Léa cœur"},                        // one character beyond Latin-1
        {u"1+2=\r\n\U0001F600", "1+2=\r\n\xF0\x9F\x98\x80"},  // a pair of surrogates, the low one DE00
        {u"Élève Ā 12+3=\r\nЀ ─ 4*5=", "Élève Ā 12+3=\r\nЀ ─ 4*5="},  // U+0100, U+0400, U+2500 among Latin-1
        {u"── 7+8= ──", "── 7+8= ──"},                   // as many as 4 in 10
        {u"Ωμέγα 1+2=", "Ωμέγα 1+2="},                   // exactly half of it Latin-1
    };
    for (const Text& t : texts) {
        for (const bool bigEndian : {false, true}) {
            SCOPED_TRACE(t.utf8 + (bigEndian ? ", big-endian" : ", little-endian"));
            EXPECT_EQ(decodeTaskBytes(nb::test::windowsUnicode(t.utf16, bigEndian).substr(2)), t.utf8);
        }
    }
    const std::string bytes[] = {
        std::string("12\0\0+3=", 7),                     // two together
        std::string("a\0b\0\0c\0d", 8),                  // as many on each side
        std::string("1+2=\r\n3") + std::string(7, '\0'),  // a file cut short: a run of NULs after its text
    };
    for (const std::string& b : bytes) EXPECT_EQ(decodeTaskBytes(b), b) << b.size();
}

TEST(TaskFile, WritesUtf8BehindAByteOrderMarkWithCrLf) {
    EXPECT_EQ(encodeTaskLines({"482+367=", "Élève"}), "\xEF\xBB\xBF" "482+367=\r\n\xC3\x89l\xC3\xA8ve\r\n");
    EXPECT_EQ(encodeTaskLines({}), "\xEF\xBB\xBF");
}

// Whatever the memo holds comes back unchanged, also texts whose
// single-byte form would read as UTF-8 and a text that starts with U+FEFF.
TEST(TaskFile, RoundTripsExactlyThroughAFile) {
    const Lines cases[] = {
        {"918/53=", "", "Élève: √2"},
        {"Ã©", "Ã‰tÃ©"},             // Windows-1252 bytes that are valid UTF-8
        {"\xEF\xBB\xBF" "12+3=", "a"},  // a leading U+FEFF
        {"€ 5", "\xC2\x81"},          // code page character, and one the code page lacks
        {},
        {""},
    };
    test::TempDir dir;
    const std::string path = (dir.path() / "task.txt").string();
    for (const auto& lines : cases) {
        writeTaskFile(path, lines);
        EXPECT_EQ(readTaskFile(path), lines) << (lines.empty() ? "" : lines[0]);
    }
}

TEST(TaskFile, ReadAndWriteFailuresAreReported) {
    test::TempDir dir;
    EXPECT_THROW(readTaskFile((dir.path() / "missing.txt").string()), std::runtime_error);
    EXPECT_THROW(writeTaskFile((dir.path() / "no-such-dir" / "x.txt").string(), {"1+1="}), std::runtime_error);
    // Nothing is left behind in the folder.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// What stands at a task file's path and is not a task file is refused at
// once, with a message that names the file and says why, and is left as it
// was; a link to a file opens that file.
TEST(TaskFile, WhatIsNotARegularFileIsRefusedAtOnce) {
    using nb::fuzz::FileShape;
    struct Case { FileShape shape; const char* why; };
    const Case cases[] = {
        {FileShape::LinkToFile, ""},
        {FileShape::Absent, "n'existe pas"},
        {FileShape::DanglingLink, "lien vers un fichier qui n'existe pas"},
        {FileShape::LinkLoop, "trop de liens"},
        {FileShape::Fifo, "tube"},
        {FileShape::Folder, "dossier"},
        {FileShape::Device, "périphérique"},
        {FileShape::Socket, "pas un fichier ordinaire"},
        {FileShape::TooBig, "dépasse 4 Mo"},
    };
    // A read that waits on the file, or reads a device to its end, stops here.
    ::alarm(30);
    test::TempDir dir;
    const auto path = dir.path() / "tasks.txt";
    for (const auto& c : cases) {
        SCOPED_TRACE(nb::fuzz::shapeName(c.shape));
        ASSERT_TRUE(nb::fuzz::makeShape(c.shape, path, "12+3=\r\n4*5=\r\n", ui::kTaskFileLimit));
        const auto before = std::filesystem::symlink_status(path).type();
        if (!*c.why) {
            EXPECT_EQ(readTaskFile(path.string()), (Lines{"12+3=", "4*5="}));
            continue;
        }
        try {
            readTaskFile(path.string());
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Impossible de lire le fichier " + path.string(), 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
        }
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), before);
    }
    ::alarm(0);
}

// A disk that fills up in the middle of a save: the file-size limit makes
// the write fail as a full disk does. The old file is kept whole, the
// failure is reported in French, and no temporary file is left.
TEST(TaskFile, AFailedSaveLeavesTheOldFileWhole) {
    test::TempDir dir;
    const std::string path = dir.file("task.txt", "12+3=\r\n45+6=\r\n");
    const Lines big(500, "123456789+987654321=");

    std::string message;
    {
        nb::test::FileSizeLimit limit(1000);
        try {
            writeTaskFile(path, big);
        } catch (const std::runtime_error& e) {
            message = e.what();
        }
    }
    EXPECT_NE(message.find("disque est plein"), std::string::npos) << message;
    EXPECT_EQ(readFileBytes(path), "12+3=\r\n45+6=\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    // Without the limit the same save replaces the file.
    writeTaskFile(path, big);
    EXPECT_EQ(readTaskFile(path), big);
}

// What a save writes is a task file that opens again: a text whose saved
// form (a mark, CR LF after each line) is the largest a task file may be is
// saved and read back whole; one byte more, or the lines of a file of LF
// lines that opened under the limit and grow past it with their CR, is
// refused before anything is written, the old file whole.
TEST(TaskFile, WhatIsSavedAlwaysOpensAgain) {
    const std::size_t limit = ui::kTaskFileLimit;
    // Lines whose saved form is `bytes` long.
    auto linesSaving = [](std::size_t bytes) {
        Lines lines;
        std::size_t size = 3;
        while (size + 2 * 12 <= bytes) lines.push_back("12345+678="), size += 12;
        lines.push_back(std::string(bytes - size - 2, '7'));
        return lines;
    };
    std::string lf;
    while (lf.size() + 5 <= 4190100) lf += "1+2=\n";
    test::TempDir dir;
    const std::string lfFile = dir.file("lf.txt", lf);
    struct Case { const char* what; Lines lines; bool saved; };
    const Case cases[] = {
        {"saved form of the limit", linesSaving(limit), true},
        {"one byte more", linesSaving(limit + 1), false},
        {"a file of LF lines that opens", readTaskFile(lfFile), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("tasks.txt", "old\r\n");
        std::string message;
        try {
            writeTaskFile(path, c.lines);
        } catch (const std::runtime_error& e) {
            message = e.what();
        }
        if (c.saved) {
            EXPECT_EQ(message, "");
            EXPECT_EQ(readTaskFile(path), c.lines);
        } else {
            EXPECT_EQ(message, "Impossible d'enregistrer le fichier " + path +
                                   " (le fichier dépasserait 4 Mo et le programme ne pourrait plus le lire). "
                                   "L'ancien fichier n'a pas été modifié.");
            EXPECT_EQ(nb::test::fileBytes(path), "old\r\n");
        }
        EXPECT_EQ(nb::test::entries(dir.path()), 2u);
    }
    EXPECT_EQ(readFileBytes(lfFile), lf);
}

// A save through a link replaces the file it names and keeps the link.
TEST(TaskFile, SavingThroughALinkKeepsTheLink) {
    test::TempDir dir;
    const std::string real = dir.file("real.txt", "old\r\n");
    const auto link = dir.path() / "link.txt";
    std::filesystem::create_symlink("real.txt", link);
    writeTaskFile(link.string(), {"new"});
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readTaskFile(real), Lines{"new"});
}

// Any name the file system takes is saved under, and a chain of links is
// followed to the file it ends at, which is replaced; every link stays.
TEST(TaskFile, SavesReachTheFileWhateverItsNameOrLinks) {
    namespace fs = std::filesystem;
    struct Case { const char* what; std::size_t nameBytes; int links; };
    const Case cases[] = {
        {"name of 247 bytes", 247, 0},
        {"name of 248 bytes", 248, 0},
        {"name of 255 bytes", 255, 0},
        {"one link", 8, 1},
        {"two links", 8, 2},
        {"as many links as the system follows", 8, 40},
        // The link holds the file's whole path, well over 256 characters.
        {"a link to a name of 255 bytes", 255, 1},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        fs::create_directory(dir.path() / "real");
        const auto real = dir.path() / "real" / nb::test::nameOfLength(c.nameBytes);
        dir.file("real/" + real.filename().string(), "old\r\n");
        const auto named = c.links ? dir.path() / "link.txt" : real;
        if (c.links) nb::test::linkChain(named, real, c.links);
        try {
            writeTaskFile(named.string(), {"new"});
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.what << ": " << e.what();
        }
        EXPECT_EQ(nb::test::fileBytes(real), "\xEF\xBB\xBFnew\r\n") << c.what;
        EXPECT_EQ(nb::test::entries(dir.path() / "real"), 1u) << c.what;
        std::size_t links = 0;
        for (const auto& e : fs::directory_iterator(dir.path())) links += fs::is_symlink(e.symlink_status());
        EXPECT_EQ(links, std::size_t(c.links)) << c.what;
    }
}

// What is no file to replace, or a file its owner made read-only, is
// refused with the cause in French; the old file stays as it was and
// nothing is left beside it.
TEST(TaskFile, ASaveRefusesWhatItMayNotReplace) {
    namespace fs = std::filesystem;
    struct Case { const char* what; std::function<fs::path(const fs::path&)> make; const char* cause; };
    const Case cases[] = {
        {"read-only file", [](const fs::path& d) {
             const auto f = d / "tasks.txt";
             std::ofstream(f) << "old\r\n";
             fs::permissions(f, fs::perms(0444));
             return f;
         }, "lecture seule"},
        {"link to a read-only file", [](const fs::path& d) {
             const auto f = d / "tasks.txt";
             std::ofstream(f) << "old\r\n";
             fs::permissions(f, fs::perms(0444));
             fs::create_symlink("tasks.txt", d / "link.txt");
             return d / "link.txt";
         }, "lecture seule"},
        {"FIFO", [](const fs::path& d) {
             ::mkfifo((d / "tasks.txt").c_str(), 0644);
             return d / "tasks.txt";
         }, "pas un fichier ordinaire"},
        {"link loop", [](const fs::path& d) {
             fs::create_symlink("b.txt", d / "a.txt");
             fs::create_symlink("a.txt", d / "b.txt");
             return d / "a.txt";
         }, "boucle"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        const fs::path named = c.make(dir.path());
        const auto before = nb::test::entries(dir.path());
        struct stat old {};
        ::stat((dir.path() / "tasks.txt").c_str(), &old);
        std::string message;
        try {
            writeTaskFile(named.string(), {"new"});
        } catch (const std::runtime_error& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(c.cause), std::string::npos) << c.what << ": " << message;
        EXPECT_NE(message.find(named.string()), std::string::npos) << c.what << ": " << message;
        EXPECT_EQ(nb::test::entries(dir.path()), before) << c.what;
        struct stat now {};
        ::stat((dir.path() / "tasks.txt").c_str(), &now);
        EXPECT_EQ(now.st_ino, old.st_ino) << c.what;
        EXPECT_EQ(now.st_mode, old.st_mode) << c.what;
        if (S_ISREG(now.st_mode)) {
            EXPECT_EQ(nb::test::fileBytes(dir.path() / "tasks.txt"), "old\r\n") << c.what;
        }
    }
}

// In a class folder open to all (0777, no sticky bit), where a rename would
// go round the file's own rights, a colleague's file that this account may
// not write, by whichever right the system applies to it (everyone's, its
// group's over everyone's, an ACL entry over both), is refused as a
// read-only file of its own is, and stays the colleague's, whole; so is one
// reached through this account's own link (in a folder of its own), whose
// own rights (a link's are all open) say nothing of the file's. The save
// runs as another account; a colleague's file open to it is saved, still the
// colleague's.
TEST(TaskFile, ASaveRefusesAFileThisAccountMayNotWrite) {
    namespace fs = std::filesystem;
    constexpr gid_t kNobodysGroup = 65534;
    struct Case { const char* what; mode_t mode; bool nobodysGroup; const char* acl; bool saved; bool ownLink = false; };
    const Case cases[] = {
        {"a colleague's file others may read", 0644, false, nullptr, false},
        {"a colleague's file its group may only read, others write", 0646, true, nullptr, false},
        {"a colleague's file an ACL lets this account only read", 0666, false, "u:nobody:r", false},
        {"a colleague's file others may read, through this account's own link", 0644, false, nullptr, false, true},
        {"a colleague's file open to all", 0666, false, nullptr, true},
    };
    std::string skipped;
    const TestsOwnStateFolder held;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        fs::permissions(dir.path(), fs::perms(0777));
        const std::string file = dir.file("tasks.txt", "old\r\n");
        ASSERT_EQ(::chown(file.c_str(), ::geteuid(), c.nobodysGroup ? kNobodysGroup : ::getegid()), 0);
        fs::permissions(file, fs::perms(c.mode));
        if (c.acl && std::system(("setfacl -m " + std::string(c.acl) + " '" + file + "' 2>/dev/null").c_str()) != 0) {
            skipped += std::string(c.what) + " (no ACL here); ";
            continue;
        }
        // This account's link, in a folder of its own.
        const std::string named = c.ownLink ? (dir.path() / "own" / "lien.txt").string() : file;
        if (c.ownLink) {
            fs::create_directory(dir.path() / "own");
            fs::create_symlink("../tasks.txt", named);
            ownedBy(dir.path() / "own", 65534);
            ownedBy(named, 65534);
        }
        struct stat old {};
        ::stat(file.c_str(), &old);
        // 0 refused as read-only, naming the file; 1 saved; 2 refused for another cause.
        const int got = nb::test::asAnotherAccount([&] {
            try {
                writeTaskFile(named, {"new"});
                return 1;
            } catch (const std::runtime_error& e) {
                const std::string m = e.what();
                if (m.find("(le fichier est en lecture seule)") != std::string::npos && m.find(named) != std::string::npos)
                    return 0;
                std::fprintf(stderr, "refused otherwise: %s\n", m.c_str());
                return 2;
            }
        });
        if (got < 0) GTEST_SKIP() << "no other account can be had here";
        EXPECT_EQ(got, c.saved ? 1 : 0);
        EXPECT_EQ(nb::test::entries(dir.path()), c.ownLink ? 2u : 1u);
        struct stat now {};
        ::stat(file.c_str(), &now);
        EXPECT_EQ(now.st_uid, old.st_uid);
        EXPECT_EQ(now.st_mode, old.st_mode);
        if (c.saved) {
            EXPECT_EQ(readTaskFile(file), Lines{"new"});
            continue;
        }
        EXPECT_EQ(nb::test::fileBytes(file), "old\r\n");
        EXPECT_EQ(now.st_ino, old.st_ino);
    }
    if (!skipped.empty()) GTEST_SKIP() << skipped;
}

// A save keeps the file's owner, group, mode and ACL: a colleague's file the
// teacher may write (by the group they share, or by an ACL entry), in a
// class folder open to all or sticky, and the teacher's own file of another
// group or with an ACL entry for the colleague, stay as they were but for
// their text; each account that could write the file still can, the
// colleague first. Where only root could give a new file the old one's
// owner, the file is written in place (root itself saves so too), and
// nothing is left beside it.
TEST(TaskFile, ASaveKeepsTheFilesOwnerGroupModeAndAcl) {
    namespace fs = std::filesystem;
    using nb::test::Role;
    const auto teacher = nb::test::account(Role::Teacher), colleague = nb::test::account(Role::Colleague);
    if (::geteuid() != 0 || !teacher || !colleague) GTEST_SKIP() << "no teacher and colleague accounts can be had here";
    const gid_t staff = colleague->groups.at(0);
    enum Saver { ByTeacher, ByRoot };
    struct Case { const char* what; Saver saver; Role owner; bool staffGroup; mode_t mode; std::optional<Role> aclFor; mode_t classMode; };
    const Case cases[] = {
        {"a colleague's file its group may write", ByTeacher, Role::Colleague, true, 0664, std::nullopt, 0777},
        {"a colleague's file its group may write, sticky class folder", ByTeacher, Role::Colleague, true, 0664, std::nullopt, 01777},
        {"a colleague's file an ACL entry lets the teacher write", ByTeacher, Role::Colleague, false, 0644, Role::Teacher, 0777},
        {"the teacher's own file an ACL entry opens to the colleague", ByTeacher, Role::Teacher, false, 0644, Role::Colleague, 01777},
        {"the teacher's own file of the group it shares", ByTeacher, Role::Teacher, true, 0660, std::nullopt, 0777},
        {"a colleague's file saved by root", ByRoot, Role::Colleague, true, 0664, Role::Teacher, 0777},
    };
    std::string skipped;
    const TestsOwnStateFolder held;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const fs::path classe = dir.path() / "classe";
        fs::create_directory(classe);
        fs::permissions(classe, fs::perms(c.classMode));
        const std::string file = dir.file("classe/taches.txt", "old\r\n");
        const auto& owner = c.owner == Role::Teacher ? teacher : colleague;
        ASSERT_EQ(::chown(file.c_str(), owner->uid, c.staffGroup ? staff : owner->gid), 0);
        fs::permissions(file, fs::perms(c.mode));
        if (c.aclFor) {
            const uid_t entry = (*c.aclFor == Role::Teacher ? teacher : colleague)->uid;
            if (std::system(("setfacl -m u:" + std::to_string(entry) + ":rw '" + file + "' 2>/dev/null").c_str()) != 0) {
                skipped += std::string(c.what) + " (no ACL here); ";
                continue;
            }
        }
        auto mayWrite = [&](const std::optional<nb::test::Account>& who) {
            return nb::test::asAccount(who, [&] { return ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0; });
        };
        const int colleagueWrote = mayWrite(colleague), teacherWrote = mayWrite(teacher);
        struct stat old {};
        ::stat(file.c_str(), &old);
        const std::string oldAcl = aclOf(file);
        if (c.saver == ByRoot) {
            writeTaskFile(file, {"new"});
        } else {
            EXPECT_EQ(saveAs(teacher, file, ""), 1);
        }
        struct stat now {};
        ::stat(file.c_str(), &now);
        EXPECT_EQ(readTaskFile(file), Lines{"new"});
        EXPECT_EQ(now.st_uid, old.st_uid);
        EXPECT_EQ(now.st_gid, old.st_gid);
        EXPECT_EQ(now.st_mode, old.st_mode);
        EXPECT_EQ(aclOf(file), oldAcl);
        EXPECT_EQ(mayWrite(colleague), colleagueWrote);
        EXPECT_EQ(mayWrite(teacher), teacherWrote);
        EXPECT_EQ(nb::test::entries(classe), 1u);
    }
    if (!skipped.empty()) GTEST_SKIP() << skipped;
}

// A name the disk refuses (a FAT or NTFS stick takes no ':' and no '?') is
// said to be the disk's refusal of that name, not a folder that may not be
// written: the same folder takes a plain name, and nothing else is left in it.
TEST(TaskFile, ANameTheDiskRefusesIsSaidSo) {
    namespace fs = std::filesystem;
    const char* const refused[] = {"a:b.txt", "q?.txt"};
    bool mounted = false;
    for (const auto disk : {nb::test::ForeignDisk::Fat, nb::test::ForeignDisk::Ntfs}) {
        SCOPED_TRACE(nb::test::diskName(disk));
        test::TempDir dir;
        const auto stick = dir.path() / "stick";
        fs::create_directory(stick);
        auto save = [&](const char* name) {
            try {
                writeTaskFile((stick / name).string(), {"1+2="});
                return std::string(name) + ": saved\n";
            } catch (const std::runtime_error& e) {
                return std::string(name) + ": " + e.what() + "\n";
            }
        };
        const auto got = nb::test::onForeignDisk(disk, dir.path() / "disk.img", stick, [&] {
            std::string seen;
            for (const char* name : refused) seen += save(name);
            seen += save("bon.txt");
            return seen + "entries: " + std::to_string(nb::test::entries(stick)) + "\n";
        });
        if (!got) continue;
        mounted = true;
        for (const char* name : refused)
            EXPECT_NE(got->find(std::string(name) + ": Impossible d'enregistrer le fichier " + (stick / name).string() +
                                " (le disque n'accepte pas ce nom de fichier)."),
                      std::string::npos)
                << *got;
        EXPECT_NE(got->find("bon.txt: saved\nentries: 1\n"), std::string::npos) << *got;
    }
    if (!mounted) GTEST_SKIP() << "no FAT or NTFS disk can be mounted here";
}

// What saves killed before their end left beside the file goes with the
// next save there, whatever the width of the process id in its name (a
// 64-bit system gives ids of 7 digits; those named here are above any the
// kernel gives). A save holds its temporary file locked until it is renamed
// into place, so the lock decides, not the id: a file no one holds goes even
// where a process has its id (a save killed as pid 1 of its own PID
// namespace, an id taken again since); the file of a save still running
// (held) and every other file stay.
TEST(TaskFile, ASaveRemovesWhatKilledSavesLeft) {
    test::TempDir dir;
    const auto ended = std::to_string(nb::test::endedProcessId());
    const auto own = std::to_string(::getpid());
    const std::string gone[] = {dir.file(".numbrel-save-" + ended + "-a1B2c3", std::string(4096, 'x')),
                                dir.file(".numbrel-save-" + ended + "-zzzzzz", ""),
                                dir.file(".numbrel-save-9999999-s7S7s7", "x"),
                                dir.file(".numbrel-save-999999999-n9N9n9", "x"),
                                dir.file(".numbrel-save-1-p1P1p1", "x"),
                                dir.file(".numbrel-save-" + own + "-q9Q9q9", "x")};
    const std::string held = dir.file(".numbrel-save-" + ended + "-h0h0h0", "x");
    const std::string others[] = {dir.file(".numbrel-save-" + ended + "-short", "x"), dir.file("notes.txt", "x"),
                                  dir.file(".numbrel-save-x" + ended + "-a1B2c3", "x")};
    const int fd = ::open(held.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    const std::string path = dir.file("tasks.txt", "old\r\n");
    writeTaskFile(path, {"new"});
    ::close(fd);
    for (const auto& left : gone) EXPECT_FALSE(std::filesystem::exists(left)) << left;
    for (const auto& kept : {held, others[0], others[1], others[2]}) EXPECT_TRUE(std::filesystem::exists(kept)) << kept;
    EXPECT_EQ(nb::test::entries(dir.path()), 5u);
    EXPECT_EQ(readTaskFile(path), Lines{"new"});
}

// A save's temporary file is held locked while it is written, so that a run
// that cannot see the saving process (one of another PID namespace sharing
// the folder) never takes it for a killed save's. Another process tries the
// lock at the moment the save writes: a file-size limit refuses the save's
// second write, and its signal holds the save there until that process is done.
int lockWatcherIn = -1, lockWatcherOut = -1;
void waitForTheLockWatcher(int) {
    char b = 'w';
    (void)!::write(lockWatcherOut, &b, 1);
    (void)!::read(lockWatcherIn, &b, 1);
}

TEST(TaskFile, ASavesTemporaryFileIsHeldLockedWhileItIsWritten) {
    test::TempDir dir;
    const std::string path = dir.file("tasks.txt", "old\r\n");
    int toWatcher[2], toSave[2];
    ASSERT_EQ(::pipe(toWatcher), 0);
    ASSERT_EQ(::pipe(toSave), 0);
    std::fflush(nullptr);
    const pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
        ::alarm(60);
        lockWatcherOut = toWatcher[1];
        lockWatcherIn = toSave[0];
        struct sigaction sa {};
        sa.sa_handler = waitForTheLockWatcher;
        ::sigaction(SIGXFSZ, &sa, nullptr);
        const rlimit small{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &small);
        try {
            writeTaskFile(path, {std::string(64 * 1024, '7')});
        } catch (const std::runtime_error&) {
            ::_exit(0);
        }
        ::_exit(1);
    }
    ::close(toWatcher[1]);
    ::close(toSave[0]);
    // The save is in the middle of its writes once a byte comes.
    char b = 0;
    std::string seen = "the save never reached its limit";
    if (::read(toWatcher[0], &b, 1) == 1) {
        seen = "no temporary file";
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            if (e.path().filename().string().rfind(".numbrel-save-", 0) != 0) continue;
            const int fd = ::open(e.path().c_str(), O_RDONLY | O_CLOEXEC);
            const bool taken = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            seen = taken ? "taken by another process" : errno == EWOULDBLOCK ? "held" : std::strerror(errno);
            if (fd >= 0) ::close(fd);
        }
        (void)!::write(toSave[1], &b, 1);
    }
    ::close(toSave[1]);
    ::close(toWatcher[0]);
    int status = 0;
    ::waitpid(saver, &status, 0);
    EXPECT_EQ(seen, "held");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save did not fail as a full disk: " << status;
    EXPECT_EQ(readFileBytes(path), "old\r\n");
    EXPECT_EQ(nb::test::entries(dir.path()), 1u);
}

}  // namespace
}  // namespace nb::app
