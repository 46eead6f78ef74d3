// Saves seen at each of their steps beside other saves and other accounts:
// two saves of one file at once, disks whose locks fail, the folder that
// keeps the held copies, the newest copy offered, a copy kept through a
// rename, a save into a moved folder, and a stop request mid-save. The
// class room and its accounts: SaveRoom.h.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FileCases.h"
#include "StepByStep.h"
#include "Support.h"
#include "SaveRoom.h"
#include "app/TaskFile.h"

namespace nb::app {
namespace {

using namespace saveroom;

// Two saves of one file at once never mix: a save in place holds the file
// against every other save and open of it while it writes. Stopped in the
// middle of its write, another save of the file (a second run of the
// teacher's, another teacher of the group, the file's owner by a rename)
// waits for it and then writes its own text whole; while the first stays
// stopped, it says that it cannot go on and writes nothing, and an open
// says that it cannot show the file. The file is one text or the other,
// whole, and the save that did not write says so.
TEST(SaveSteps, TwoSavesOfOneFileAtOnceNeverMix) {
    const Accounts a;
    if (!a.there()) GTEST_SKIP() << "no teacher, colleague and hostile accounts can be had here";
    // Another teacher of the group: the system's account "sys", in "staff" here.
    const passwd* sys = ::getpwnam("sys");
    if (!sys) GTEST_SKIP() << "no account sys here";
    const Account otherTeacher{sys->pw_uid, sys->pw_gid, {a.colleague->groups.at(0)}};
    enum Second { TeachersOtherRun, AnotherTeacher, Owner, AnOpen };
    struct Case { const char* what; Second second; bool firstGoesOn; };
    const Case cases[] = {
        {"a second run of the teacher's while the first stays stopped", TeachersOtherRun, false},
        {"another teacher of the group while the first stays stopped", AnotherTeacher, false},
        {"a second run of the teacher's while the first goes on", TeachersOtherRun, true},
        {"another teacher of the group while the first goes on", AnotherTeacher, true},
        {"the file's owner saving by a rename while the first goes on", Owner, true},
        {"an open by the teacher's other run while the first stays stopped", AnOpen, false},
    };
    const std::string busy = "un autre enregistrement de ce fichier est en cours";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ClassRoom room(a, true);
        const Account& second = c.second == AnotherTeacher ? otherTeacher : c.second == Owner ? *a.colleague : *a.teacher;
        // The second's own state folder: another account's copies are not the teacher's.
        const fs::path secondState = room.dir.path() / "second";
        fs::create_directory(secondState);
        (void)!::chown(secondState.c_str(), second.uid, second.gid);
        struct stat before {};
        ::stat(room.file.c_str(), &before);
        nb::test::SteppedRun first(*a.teacher, [&] { return save(room.state(), room.file, kNew); });
        if (!first.ready()) GTEST_SKIP() << "no process can be stopped at its calls here";
        for (std::optional<std::string> call; (call = first.next()) && *call != "pwrite64";) first.go();
        const std::string cut = nb::test::fileBytes(room.file);
        if (c.second == AnOpen) {
            const std::string seen = inTheTeachersEditor(a, room.state(), opening(room.file, MsgResult::Yes));
            EXPECT_TRUE(seen.starts_with("said: Impossible de lire le fichier " + room.file + " : un enregistrement de "
                                         "ce fichier est en cours")) << seen.substr(0, 300);
            EXPECT_TRUE(seen.ends_with("memo: ")) << seen.substr(0, 300);
            EXPECT_EQ(first.finish(), 1);
            EXPECT_EQ(room.left(), "new");
        } else if (!c.firstGoesOn) {
            const std::string said = whatASaveSays(second, secondState.string(), room.file, kOther);
            // The account whose save holds the file is named.
            EXPECT_EQ(said, "Impossible d'enregistrer le fichier " + room.file + " (" + busy + ", par le compte " +
                                ::getpwuid(a.teacher->uid)->pw_name +
                                " ; réessayez dans un instant). L'ancien fichier n'a pas été modifié.");
            EXPECT_EQ(nb::test::fileBytes(room.file), cut) << "the second save wrote the file";
            EXPECT_EQ(first.finish(), 1);
            EXPECT_EQ(room.left(), "new");
        } else {
            const pid_t other = startedAs(second, [&] { return save(secondState.string(), room.file, kOther); });
            ::usleep(1000 * 1000);
            // Waiting: the file as the first left it, at its name.
            struct stat meanwhile {};
            ::stat(room.file.c_str(), &meanwhile);
            EXPECT_EQ(meanwhile.st_ino, before.st_ino) << "the owner's save did not wait";
            EXPECT_EQ(nb::test::fileBytes(room.file), cut) << "the second save did not wait";
            EXPECT_EQ(first.finish(), 1);
            EXPECT_EQ(endOf(other), 1);
            EXPECT_EQ(nb::test::fileBytes(room.file), encodeTaskLines(kOther));
        }
        EXPECT_EQ(room.litter(), "");
    }
}

// Where the disk takes no locks (flock answers ENOLCK, as on a network home
// without its lock service), a held copy is taken for an ended save's only
// where its run is known to have ended, never on a process id alone, which
// means nothing of a run in a PID namespace of its own: the copy of such a
// run's save, under way or killed, is not offered (so that "Non" cannot
// delete it) and stays whole; a save of this namespace's is offered once
// killed, not while under way.
TEST(SaveSteps, WhereLocksFailAHeldCopyIsOfferedOnlyOnceItsRunIsKnownToHaveEnded) {
    const Accounts a;
    if (!a.there()) GTEST_SKIP() << "no teacher, colleague and hostile accounts can be had here";
    // A process number no process of this namespace has.
    pid_t free = 0;
    for (pid_t p = 30000; p > 1000 && !free; --p)
        if (::kill(p, 0) != 0 && errno == ESRCH) free = p;
    struct Case { const char* what; bool ownNamespace; bool killed; bool offered; };
    const Case cases[] = {
        {"a save of another PID namespace under way", true, false, false},
        {"a save of another PID namespace killed", true, true, false},
        {"a save of this namespace under way", false, false, false},
        {"a save of this namespace killed", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ClassRoom room(a, true);
        std::function<bool()> inItsNamespace;
        if (c.ownNamespace) inItsNamespace = [free] { return nb::test::withAnotherPidNamespace(free); };
        nb::test::SteppedRun run(
            *a.teacher, [&] { return nb::test::makeLocksFail() ? save(room.state(), room.file, kNew) : 9; }, 022,
            inItsNamespace);
        if (!run.ready()) GTEST_SKIP() << "no process can be stopped at its calls here";
        std::optional<std::string> call;
        while ((call = run.next()) && *call != "pwrite64") run.go();
        ASSERT_TRUE(call) << "the save never wrote in place: " << run.finish();
        if (c.killed) {
            run.signal(SIGKILL);
            run.finish();
        }
        const std::string seen =
            inTheTeachersEditor(a, room.state(), opening(room.file, MsgResult::No), nb::test::makeLocksFail);
        EXPECT_EQ(seen.starts_with("said: Un enregistrement du fichier " + room.file), c.offered) << seen.substr(0, 300);
        if (!c.offered) {
            const auto copies = copiesUnder(room.state());
            EXPECT_EQ(copies, std::vector<std::string>{encodeTaskLines(kNew)});
        }
        if (!c.killed) {
            EXPECT_EQ(run.finish(), 1);
            EXPECT_EQ(room.left(), "new");
            EXPECT_EQ(room.litter(), "");
        }
    }
}

// The held copy is kept only where no other account can move it: with the
// state folder in a class folder open to all (there already, or to be made
// there), or reached through one, the copy goes to the account's own folder
// in the temporary folder, as it does when the state folder cannot be made. Another account that moves away
// every name it may move there once the save was cut takes nothing of it:
// the next open offers the text, and once it is saved nothing is left.
TEST(SaveSteps, AHeldCopyIsKeptWhereNoOtherAccountCanMoveIt) {
    const Accounts a;
    if (!a.there()) GTEST_SKIP() << "no teacher, colleague and hostile accounts can be had here";
    enum Where { InAClassFolder, ToBeMadeInAClassFolder, ThroughAClassFolder, CannotBeMade };
    struct Case { const char* what; Where where; };
    const Case cases[] = {
        {"the state folder in a class folder open to all", InAClassFolder},
        {"the state folder not there yet, in a class folder open to all", ToBeMadeInAClassFolder},
        {"the state folder reached through a class folder open to all", ThroughAClassFolder},
        {"the state folder cannot be made", CannotBeMade},
    };
    const char* tmpBefore = std::getenv("TMPDIR");
    const std::optional<std::string> tmpWas = tmpBefore ? std::optional<std::string>(tmpBefore) : std::nullopt;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ClassRoom room(a, true);
        const fs::path shared = room.dir.path() / "partage", tmp = room.dir.path() / "tmp";
        fs::create_directory(shared);
        fs::permissions(shared, fs::perms(0777));
        fs::create_directory(tmp);
        fs::permissions(tmp, fs::perms(01777));
        std::string state = shared.string();
        if (c.where == ThroughAClassFolder) {
            fs::create_directories(shared / "prof" / "etat");
            for (const fs::path& p : {shared / "prof", shared / "prof" / "etat"})
                (void)!::chown(p.c_str(), a.teacher->uid, a.teacher->gid);
            state = (shared / "prof" / "etat").string();
        }
        if (c.where == ToBeMadeInAClassFolder) state = (shared / "etat").string();
        if (c.where == CannotBeMade) state = room.notes + "/etat";
        // The teacher's processes take their temporary folder from here.
        ::setenv("TMPDIR", tmp.c_str(), 1);
        const bool cut = cutInPlace(a, state, room.file, kNew);
        EXPECT_EQ(copiesUnder(tmp).size(), 1u) << room.litter();
        // Every name the other account may move in the class folder, moved away.
        EXPECT_EQ(nb::test::asAccount(a.hostile, [&] {
                      std::vector<fs::path> names;
                      for (const auto& e : fs::directory_iterator(shared)) names.push_back(e.path());
                      for (const fs::path& n : names) (void)::rename(n.c_str(), (shared / ("pris-" + n.filename().string())).c_str());
                      return 0;
                  }),
                  0);
        const std::string seen = inTheTeachersEditor(a, state, [&](test::Shell_& s) {
            opening(room.file, MsgResult::Yes)(s);
            if (s.editor->Memo->modified) s.app.userClick(*s.editor->SaveButton);
        });
        tmpWas ? (void)::setenv("TMPDIR", tmpWas->c_str(), 1) : (void)::unsetenv("TMPDIR");
        ASSERT_TRUE(cut);
        EXPECT_TRUE(seen.starts_with("said: Un enregistrement du fichier " + room.file)) << seen.substr(0, 300);
        EXPECT_EQ(room.left(), "new");
        EXPECT_EQ(copiesUnder(room.dir.path()).size(), 0u) << room.litter();
    }
}

// Of the held copies there are for a file, the one offered is the newest
// whole text not in the file: of two saves cut one after the other, the
// second's; a copy that differs from the file only in its last line (the
// file written again in place, by another program, to the text but for
// that line) is offered, not taken for the file's text and removed; a copy
// an earlier version of the program left, named for the file's device and
// number alone, is still offered where the disk keeps the file's birth.
TEST(SaveSteps, TheHeldCopyOfferedIsTheNewestTextTheFileDoesNotHold) {
    const Accounts a;
    if (!a.there()) GTEST_SKIP() << "no teacher, colleague and hostile accounts can be had here";
    Lines hundred;
    for (int i = 1; i <= 100; ++i) hundred.push_back(std::to_string(i) + "+1=");
    Lines butTheLast = hundred;
    butTheLast.back() = "0+0=";
    enum Kind { TwoCut, FileButItsLastLine, EarlierVersion };
    struct Case { const char* what; Kind kind; Lines offered; };
    const Case cases[] = {
        {"two saves cut one after the other", TwoCut, kOther},
        {"the file written again but for the copy's last line", FileButItsLastLine, hundred},
        {"a copy of the earlier version", EarlierVersion, kNew},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ClassRoom room(a, true);
        if (c.kind == TwoCut) {
            ASSERT_TRUE(cutInPlace(a, room.state(), room.file, kNew));
            ASSERT_TRUE(cutInPlace(a, room.state(), room.file, kOther));
        }
        if (c.kind == FileButItsLastLine) {
            ASSERT_TRUE(cutInPlace(a, room.state(), room.file, hundred));
            std::ofstream(room.file, std::ios::binary | std::ios::in | std::ios::trunc) << encodeTaskLines(butTheLast);
        }
        if (c.kind == EarlierVersion) {
            struct statx made {};
            if (::statx(AT_FDCWD, room.file.c_str(), 0, STATX_BTIME, &made) != 0 || !(made.stx_mask & STATX_BTIME))
                GTEST_SKIP() << "no file's birth is kept here";
            ASSERT_TRUE(cutInPlace(a, room.state(), room.file, kNew));
            std::vector<fs::path> copies;
            for (const auto& e : fs::recursive_directory_iterator(room.state()))
                if (e.path().filename().string().starts_with("copie-")) copies.push_back(e.path());
            ASSERT_EQ(copies.size(), 1u);
            struct stat st {};
            ::stat(room.file.c_str(), &st);
            const std::string earlier = "copie-" + std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino) + "-" +
                                        std::to_string(nb::test::endedProcessId()) + "-a1B2c3.txt";
            fs::rename(copies[0], copies[0].parent_path() / earlier);
        }
        const std::string seen = inTheTeachersEditor(a, room.state(), [&](test::Shell_& s) {
            opening(room.file, MsgResult::Yes)(s);
            if (s.editor->Memo->modified) s.app.userClick(*s.editor->SaveButton);
        });
        EXPECT_EQ(timesSaid(seen), 1u) << seen.substr(0, 300);
        EXPECT_TRUE(seen.ends_with("memo: " + memoText(c.offered))) << seen.substr(seen.size() - 100);
        EXPECT_EQ(nb::test::fileBytes(room.file), encodeTaskLines(c.offered));
        EXPECT_EQ(room.litter(), "");
    }
}

// The held copy the teacher keeps ("Oui") at a save onto its file, where the
// save replaces the file by a rename (a file written in place once, the
// teacher's own since), follows the file: the next open offers it, and
// saved it leaves nothing behind.
TEST(SaveSteps, AHeldCopyKeptAtASaveThatReplacesTheFileFollowsIt) {
    const Accounts a;
    if (!a.there()) GTEST_SKIP() << "no teacher, colleague and hostile accounts can be had here";
    const ClassRoom room(a, true);
    ASSERT_TRUE(cutInPlace(a, room.state(), room.file, kNew));
    ASSERT_EQ(::chown(room.file.c_str(), a.teacher->uid, a.teacher->gid), 0);
    struct stat before {};
    ::stat(room.file.c_str(), &before);
    const std::string saved = inTheTeachersEditor(a, room.state(), [&](test::Shell_& s) {
        s.editor->Memo->setText("5+5=");
        s.editor->Memo->modified = true;
        s.dialogs->answerMessage(MsgResult::Yes);
        s.dialogs->answerFile(room.file);
        s.app.userClick(*s.editor->FileSaveAs);
    });
    EXPECT_EQ(timesSaid(saved), 1u) << saved.substr(0, 300);
    struct stat after {};
    ::stat(room.file.c_str(), &after);
    EXPECT_NE(after.st_ino, before.st_ino) << "the save did not replace the file";
    EXPECT_EQ(nb::test::fileBytes(room.file), encodeTaskLines({"5+5="}));
    const std::string seen = inTheTeachersEditor(a, room.state(), [&](test::Shell_& s) {
        opening(room.file, MsgResult::Yes)(s);
        s.app.userClick(*s.editor->SaveButton);
    });
    EXPECT_TRUE(seen.starts_with("said: Un enregistrement du fichier " + room.file)) << seen.substr(0, 300);
    EXPECT_TRUE(seen.ends_with("memo: " + memoText(kNew))) << seen.substr(seen.size() - 100);
    EXPECT_EQ(room.left(), "new");
    EXPECT_EQ(room.litter(), "");
}

// A "Save" asks of the held copies of the file the editor opened, in the
// folder it was opened from, the one it writes to: while the teacher edits
// "prof/devoir.txt" in a class folder open to all, another account renames
// "prof" away and the teacher's "archives" onto its name, and a cut save
// had left a copy for "archives/devoir.txt". The save is refused, the
// refusal all that is said (nothing asked of the archives' copy), and that
// copy stays, offered at the next open of the archives' file.
TEST(SaveSteps, ASaveIntoAMovedFolderAsksOfTheHeldCopiesOfTheFileOpened) {
    const Accounts a;
    if (!a.there()) GTEST_SKIP() << "no teacher, colleague and hostile accounts can be had here";
    const ClassRoom room(a, true);
    const fs::path prof = room.classe / "prof", archives = room.classe / "archives";
    // Two folders of the teacher's, each with a colleague's file saved in place.
    for (const fs::path& folder : {prof, archives}) {
        fs::create_directory(folder);
        ASSERT_EQ(::chown(folder.c_str(), a.teacher->uid, a.teacher->gid), 0);
        fs::copy_file(room.file, folder / "devoir.txt");
        ASSERT_EQ(::chown((folder / "devoir.txt").c_str(), a.colleague->uid, a.colleague->groups.at(0)), 0);
        ASSERT_EQ(::chmod((folder / "devoir.txt").c_str(), 0664), 0);
    }
    ASSERT_TRUE(cutInPlace(a, room.state(), (archives / "devoir.txt").string(), kNew));
    ASSERT_EQ(copiesUnder(room.dir.path()).size(), 1u);
    nb::test::ActingAccount other(*a.hostile, [&] {
        return ::rename(prof.c_str(), (room.classe / "vieux").c_str()) == 0 && ::rename(archives.c_str(), prof.c_str()) == 0
                   ? 0
                   : 1;
    });
    const std::string task = (prof / "devoir.txt").string();
    const std::string seen = inTheTeachersEditor(a, room.state(), [&](test::Shell_& s) {
        opening(task, MsgResult::Yes)(s);
        s.editor->Memo->setText("1+7=");
        s.editor->Memo->modified = true;
        if (other.act() != 0) return;
        for (int i = 0; i < 3; ++i) s.dialogs->answerMessage(MsgResult::No);
        s.app.userClick(*s.editor->SaveButton);
    });
    EXPECT_EQ(seen, "said: Impossible d'enregistrer le fichier " + task + " (le dossier " + prof.string() +
                        " n'est plus celui où le fichier a été ouvert ou enregistré : un autre compte a pu le déplacer "
                        "et mettre un autre dossier à son nom). L'ancien fichier n'a pas été modifié.\n"
                        "memo: 1+7= (modified)");
    EXPECT_EQ(nb::test::fileBytes(room.classe / "vieux" / "devoir.txt"), encodeTaskLines(kOld));
    EXPECT_EQ(copiesUnder(room.dir.path()), std::vector<std::string>{encodeTaskLines(kNew)});
    const std::string opened = inTheTeachersEditor(a, room.state(), opening(task, MsgResult::Cancel));
    EXPECT_TRUE(opened.starts_with("said: Un enregistrement du fichier " + task)) << opened.substr(0, 300);
}

// A request to end the program that comes in the middle of a save (SIGTERM
// as a closed session sends it, SIGHUP as a closed terminal, SIGINT as
// Ctrl+C) waits for the save's end: the file is new, nothing is left beside
// it, and the program then ends by that signal.
TEST(SaveSteps, AStopRequestInTheMiddleOfASaveWaitsForItsEnd) {
    const Accounts a;
    if (!a.there()) GTEST_SKIP() << "no teacher, colleague and hostile accounts can be had here";
    struct Case { const char* what; bool inPlace; int sig; };
    const Case cases[] = {
        {"in place, SIGTERM", true, SIGTERM}, {"in place, SIGHUP", true, SIGHUP}, {"in place, SIGINT", true, SIGINT},
        {"renamed, SIGTERM", false, SIGTERM}, {"renamed, SIGHUP", false, SIGHUP}, {"renamed, SIGINT", false, SIGINT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ClassRoom room(a, c.inPlace);
        nb::test::SteppedRun run(*a.teacher, [&] { return save(room.state(), room.file, kNew); });
        if (!run.ready()) GTEST_SKIP() << "no process can be stopped at its calls here";
        // In the middle: the write in place, or the sync of the temporary file.
        std::optional<std::string> call;
        while ((call = run.next()) && *call != (c.inPlace ? "pwrite64" : "fsync")) run.go();
        ASSERT_TRUE(call);
        run.signal(c.sig);
        EXPECT_EQ(run.finish(), 256 + c.sig);
        EXPECT_EQ(room.left(), "new");
        EXPECT_EQ(room.litter(), "");
    }
}

}  // namespace
}  // namespace nb::app
