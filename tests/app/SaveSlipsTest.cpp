// Saves and held copies where a small slip would cost the teacher a text
// with nothing said: a save in place that waited for another save's hold,
// Save As written in place and the next Save, "Non" at an open after two cut
// saves, the state folder made under the mask 002, a copy made by a process
// of a 7-digit id, and a save under way in another PID namespace where locks
// fail. The class room and its accounts: SaveRoom.h.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FileCases.h"
#include "StepByStep.h"
#include "Support.h"
#include "SaveRoom.h"
#include "app/TaskFile.h"

namespace nb::app {
namespace {

using namespace saveroom;

// Types `text` into the memo and saves it as `file`, answering `answer` to
// each message.
std::function<void(test::Shell_&)> savingAs(const std::string& file, const std::string& text, MsgResult answer) {
    return [=](test::Shell_& s) {
        s.editor->Memo->setText(text);
        s.editor->Memo->modified = true;
        for (int i = 0; i < 3; ++i) s.dialogs->answerMessage(answer);
        s.dialogs->answerFile(file);
        s.app.userClick(*s.editor->FileSaveAs);
    };
}

bool saidOnce(const std::string& seen, const std::string& start) {
    return seen.starts_with("said: " + start) && seen.find("said: ", 1) == std::string::npos;
}

// The stopped run let go until it stops at one of `calls`: false when it
// ended first.
bool runUntil(nb::test::SteppedRun& run, const std::vector<std::string>& calls) {
    for (std::optional<std::string> call; (call = run.next()); run.go())
        if (std::find(calls.begin(), calls.end(), *call) != calls.end()) return true;
    return false;
}

// The held copies under `top`: their paths.
std::vector<fs::path> copyPathsUnder(const fs::path& top) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(top, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().starts_with("copie-")) found.push_back(it->path());
    return found;
}

// A save of `lines` by `who` in a process beside the test: what it says
// ("saved", or its message) once it ends.
class SaveBeside {
public:
    SaveBeside(const Account& who, const std::string& state, const std::string& file, const Lines& lines) {
        if (::pipe(out_) != 0) return;
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::alarm(60);
            ::close(out_[0]);
            std::string said = "no such account";
            if (nb::test::become(who)) {
                ::setenv("XDG_STATE_HOME", state.c_str(), 1);
                try {
                    writeTaskFile(file, lines);
                    said = "saved";
                } catch (const std::runtime_error& e) {
                    said = e.what();
                }
            }
            (void)!::write(out_[1], said.data(), said.size());
            ::_exit(0);
        }
        ::close(out_[1]);
    }
    ~SaveBeside() { said(); }
    std::string said() {
        if (pid_ <= 0) return said_;
        said_.clear();
        char buf[4096];
        for (ssize_t n; (n = ::read(out_[0], buf, sizeof buf)) > 0;) said_.append(buf, std::size_t(n));
        ::close(out_[0]);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = 0;
        return said_;
    }

private:
    pid_t pid_ = -1;
    int out_[2] = {-1, -1};
    std::string said_ = "no such process";
};

// The teacher's save in place waits while the file's owner saves it by a
// rename (stopped at its rename, holding the file); the owner's save then
// puts its new file at the name. The teacher's save, which held the file
// it opened (the one replaced), writes nothing there and says that the file
// was replaced: the owner's text is the file's, and nothing is left.
TEST(SaveSlips, ASaveInPlaceThatWaitedForTheOwnersRenameSaysTheFileWasReplaced) {
    const Accounts a;
    if (!a.there()) GTEST_SKIP() << "no teacher, colleague and hostile accounts can be had here";
    const ClassRoom room(a, true);
    const fs::path ownersState = room.dir.path() / "proprietaire";
    fs::create_directory(ownersState);
    (void)!::chown(ownersState.c_str(), a.colleague->uid, a.colleague->gid);
    nb::test::SteppedRun owner(*a.colleague, [&] { return save(ownersState.string(), room.file, kOther); });
    if (!owner.ready()) GTEST_SKIP() << "no process can be stopped at its calls here";
    ASSERT_TRUE(runUntil(owner, {"renameat", "renameat2", "rename"})) << "the owner's save made no rename";
    SaveBeside teachers(*a.teacher, room.state(), room.file, kNew);
    ::usleep(1000 * 1000);
    EXPECT_EQ(nb::test::fileBytes(room.file), encodeTaskLines(kOld)) << "the teacher's save did not wait";
    EXPECT_EQ(owner.finish(), 1);
    EXPECT_EQ(teachers.said(), "Impossible d'enregistrer le fichier " + room.file +
                                   " (le fichier a été remplacé pendant l'enregistrement). L'ancien fichier n'a pas été "
                                   "modifié.");
    EXPECT_EQ(nb::test::fileBytes(room.file), encodeTaskLines(kOther));
    EXPECT_EQ(room.litter(), "");
}

// Save As onto a colleague's file, written in place, makes it the file the
// editor saves to, in that folder: another account then renames the folder
// away and puts the teacher's other folder at its name (in a class folder
// open to all); the next Save is refused, naming the folder, and the
// teacher's other file stays as it was.
TEST(SaveSlips, ASaveAsWrittenInPlaceKeepsTheNextSaveInItsFolder) {
    const Accounts a;
    if (!a.there()) GTEST_SKIP() << "no teacher, colleague and hostile accounts can be had here";
    const ClassRoom room(a, true);
    const fs::path prof = room.classe / "prof", archives = room.classe / "archives";
    for (const fs::path& folder : {prof, archives}) {
        fs::create_directory(folder);
        ASSERT_EQ(::chown(folder.c_str(), a.teacher->uid, a.teacher->gid), 0);
    }
    // The colleague's file in "prof", the teacher's own in "archives".
    fs::copy_file(room.file, prof / "devoir.txt");
    ASSERT_EQ(::chown((prof / "devoir.txt").c_str(), a.colleague->uid, a.colleague->groups.at(0)), 0);
    ASSERT_EQ(::chmod((prof / "devoir.txt").c_str(), 0664), 0);
    std::ofstream(archives / "devoir.txt", std::ios::binary) << encodeTaskLines(kOld);
    ASSERT_EQ(::chown((archives / "devoir.txt").c_str(), a.teacher->uid, a.teacher->gid), 0);
    nb::test::ActingAccount other(*a.hostile, [&] {
        return ::rename(prof.c_str(), (room.classe / "vieux").c_str()) == 0 && ::rename(archives.c_str(), prof.c_str()) == 0
                   ? 0
                   : 1;
    });
    const std::string task = (prof / "devoir.txt").string();
    const std::string seen = inTheTeachersEditor(a, room.state(), [&](test::Shell_& s) {
        savingAs(task, "1+7=", MsgResult::No)(s);
        if (s.editor->Memo->modified || other.act() != 0) return;
        s.editor->Memo->setText("1+7=\r\n2+8=");
        s.editor->Memo->modified = true;
        s.app.userClick(*s.editor->SaveButton);
    });
    EXPECT_EQ(seen, "said: Impossible d'enregistrer le fichier " + task + " (le dossier " + prof.string() +
                        " n'est plus celui où le fichier a été ouvert ou enregistré : un autre compte a pu le déplacer "
                        "et mettre un autre dossier à son nom). L'ancien fichier n'a pas été modifié.\n"
                        "memo: 1+7=\r\n2+8= (modified)");
    EXPECT_EQ(nb::test::fileBytes(room.classe / "vieux" / "devoir.txt"), encodeTaskLines({"1+7="}));
    EXPECT_EQ(nb::test::fileBytes(prof / "devoir.txt"), encodeTaskLines(kOld)) << "the teacher's other file was written";
}

// Two saves cut one after the other, the second before it said on the file
// that its copy holds the text: the open offers the second's text, the
// newest; "Non" drops it and the first save's copy with it, and the next
// open offers nothing.
TEST(SaveSlips, NonAtTheOpenDropsEveryHeldCopyOfTheFile) {
    const Accounts a;
    if (!a.there()) GTEST_SKIP() << "no teacher, colleague and hostile accounts can be had here";
    const ClassRoom room(a, true);
    if (!cutInPlace(a, room.state(), room.file, kNew)) GTEST_SKIP() << "no process can be stopped at its calls here";
    {
        nb::test::SteppedRun second(*a.teacher, [&] { return save(room.state(), room.file, kOther); });
        // Its copy named for the file (the rename of the copy in the making),
        // and killed at its next call: the file does not name it yet.
        ASSERT_TRUE(runUntil(second, {"renameat2", "renameat", "rename"}));
        second.go();
        ASSERT_TRUE(second.next());
        second.signal(SIGKILL);
        second.finish();
    }
    ASSERT_EQ(copiesUnder(room.state()).size(), 2u);
    const std::string cut = nb::test::fileBytes(room.file);
    const std::string dropped = inTheTeachersEditor(a, room.state(), opening(room.file, MsgResult::No));
    EXPECT_TRUE(saidOnce(dropped, "Un enregistrement du fichier " + room.file)) << dropped.substr(0, 300);
    EXPECT_EQ(copiesUnder(room.state()), std::vector<std::string>{});
    const std::string again = inTheTeachersEditor(a, room.state(), opening(room.file, MsgResult::Yes));
    EXPECT_EQ(again, "memo: " + crLfJoinedLines(decodeTaskBytes(cut))) << again.substr(0, 300);
}

// A teacher whose own group is one shared with a colleague ("staff"), under
// the mask 002 (which would leave a new folder open to that group), with no
// state folder yet: a cut save keeps its copy in ~/.local/state/numbrel, and
// the next run (another process) offers it there.
TEST(SaveSlips, UnderTheMask002TheStateFolderMadeStaysTheTeachers) {
    const Accounts a;
    if (!a.there()) GTEST_SKIP() << "no teacher, colleague and hostile accounts can be had here";
    const Account teacher{a.teacher->uid, a.colleague->groups.at(0), {a.colleague->groups.at(0)}};
    const ClassRoom room(a, true);
    const fs::path home = room.dir.path() / "maison", tmp = room.dir.path() / "tmp";
    fs::create_directory(home);
    ASSERT_EQ(::chown(home.c_str(), teacher.uid, teacher.gid), 0);
    fs::create_directory(tmp);
    fs::permissions(tmp, fs::perms(01777));
    // The teacher's session: its home, no state folder set, its temporary
    // folder the test's.
    const auto session = [&] {
        ::setenv("HOME", home.c_str(), 1);
        ::unsetenv("XDG_STATE_HOME");
        ::setenv("TMPDIR", tmp.c_str(), 1);
    };
    {
        nb::test::SteppedRun run(teacher, [&] {
            session();
            try {
                writeTaskFile(room.file, kNew);
                return 1;
            } catch (const std::runtime_error&) {
                return 0;
            }
        }, 002);
        if (!run.ready()) GTEST_SKIP() << "no process can be stopped at its calls here";
        ASSERT_TRUE(runUntil(run, {"pwrite64"}));
        run.signal(SIGKILL);
        run.finish();
    }
    EXPECT_EQ(copyPathsUnder(home / ".local" / "state" / "numbrel").size(), 1u) << room.litter();
    const std::string seen = inAnEditor(
        [&] {
            session();
            ::umask(002);
            return nb::test::become(teacher);
        },
        [&](test::Shell_& s) {
            opening(room.file, MsgResult::Yes)(s);
            s.app.userClick(*s.editor->SaveButton);
        });
    EXPECT_TRUE(saidOnce(seen, "Un enregistrement du fichier " + room.file)) << seen.substr(0, 300);
    EXPECT_EQ(nb::test::fileBytes(room.file), encodeTaskLines(kNew));
    EXPECT_EQ(room.litter(), "");
}

// A copy made by a process whose id has 7 digits (as a 64-bit system's
// pid_max, 4194304, gives them): the cut save's copy, renamed as such a
// process would have named it, and the file naming it so, is offered.
TEST(SaveSlips, ACopyOfAProcessOfSevenDigitsIsOffered) {
    const Accounts a;
    if (!a.there()) GTEST_SKIP() << "no teacher, colleague and hostile accounts can be had here";
    const ClassRoom room(a, true);
    if (!cutInPlace(a, room.state(), room.file, kNew)) GTEST_SKIP() << "no process can be stopped at its calls here";
    const std::vector<fs::path> copies = copyPathsUnder(room.state());
    ASSERT_EQ(copies.size(), 1u);
    // copie-…-PID-XXXXXX.txt: the process id between the last two dashes.
    const std::string was = copies[0].filename().string();
    const std::size_t last = was.rfind('-'), before = was.rfind('-', last - 1);
    ASSERT_NE(before, std::string::npos) << was;
    const std::string now = was.substr(0, before + 1) + "4194301" + was.substr(last);
    fs::rename(copies[0], copies[0].parent_path() / now);
    // The file names its copy: by the new name.
    constexpr const char* kText = "user.numbrel.texte";
    std::string mark(4096, '\0');
    const ssize_t n = ::getxattr(room.file.c_str(), kText, mark.data(), mark.size());
    ASSERT_GT(n, 0) << "the file names no copy";
    mark.resize(std::size_t(n));
    const std::size_t at = mark.find(was);
    ASSERT_NE(at, std::string::npos) << mark;
    mark.replace(at, was.size(), now);
    ASSERT_EQ(::setxattr(room.file.c_str(), kText, mark.data(), mark.size(), 0), 0);
    const std::string seen = inTheTeachersEditor(a, room.state(), opening(room.file, MsgResult::Yes));
    EXPECT_TRUE(saidOnce(seen, "Un enregistrement du fichier " + room.file)) << seen.substr(0, 300);
    EXPECT_TRUE(seen.ends_with("memo: " + memoText(kNew) + " (modified)")) << seen.substr(seen.size() - 100);
}

// Where locks fail (flock answers ENOLCK), a save under way in a PID
// namespace of its own, as process 4321 there, and the teacher's editor in
// another namespace, where it is process 4321 too: the editor's Save As
// onto the file does not take the save's copy for one of its own ended
// runs. The copy is not offered ("Non" would delete it), and stays whole;
// the save then ends with its text in the file.
TEST(SaveSlips, ASaveUnderWayInAnotherPidNamespaceOfTheSameIdIsNotTakenForEnded) {
    const Accounts a;
    if (!a.there()) GTEST_SKIP() << "no teacher, colleague and hostile accounts can be had here";
    constexpr pid_t kSameId = 4321;
    const ClassRoom room(a, true);
    nb::test::SteppedRun run(
        *a.teacher, [&] { return nb::test::makeLocksFail() ? save(room.state(), room.file, kNew) : 9; }, 022,
        [] { return nb::test::withAnotherPidNamespace(kSameId); });
    if (!run.ready()) GTEST_SKIP() << "no process can be stopped at its calls here, or no PID namespace made";
    ASSERT_TRUE(runUntil(run, {"pwrite64"})) << "the save never wrote in place: " << run.finish();
    const std::string seen = inAnEditor(
        [&] {
            ::setenv("XDG_STATE_HOME", room.state().c_str(), 1);
            if (!nb::test::withAnotherPidNamespace(kSameId)) return false;
            ::alarm(60);
            return nb::test::become(*a.teacher) && nb::test::makeLocksFail();
        },
        savingAs(room.file, "5+5=", MsgResult::No));
    EXPECT_FALSE(seen.starts_with("said: Un enregistrement du fichier " + room.file)) << seen.substr(0, 300);
    EXPECT_EQ(copiesUnder(room.state()), std::vector<std::string>{encodeTaskLines(kNew)});
    EXPECT_EQ(run.finish(), 1);
    EXPECT_EQ(nb::test::fileBytes(room.file), encodeTaskLines(kNew));
    EXPECT_EQ(room.litter(), "");
}

}  // namespace
}  // namespace nb::app
