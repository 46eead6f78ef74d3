// Saves seen at each of their steps (tests/StepByStep.h): a save ended at
// each call it makes, by SIGKILL (a power cut, "kill -9") or by SIGTERM (a
// closed session), and another account at work beside it at each call. The
// teacher ("daemon") saves; the file is a colleague's ("bin", both in the
// group "staff") in a class folder open to all, written in place, or the
// teacher's own, replaced by a rename; "nobody" means harm. What a save
// left is judged by the next open in the teacher's editor, in a process of
// the teacher's own.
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

// A save ended by a signal at each of its steps, in place (a colleague's
// file) or by a rename (the teacher's own): the file is left old or new, or
// the next open says so and offers the whole text of the save; taken and
// saved, the file is new and nothing is left beside it or among the
// teacher's files. A SIGTERM ends the save's writes first: the file is new.
TEST(SaveSteps, ASaveEndedAtAnyStepLeavesTheFileWholeOrItsTextOffered) {
    const Accounts a;
    if (!a.there()) GTEST_SKIP() << "no teacher, colleague and hostile accounts can be had here";
    struct Case { const char* what; bool colleagues; int sig; };
    const Case cases[] = {
        {"in place, SIGKILL", true, SIGKILL},
        {"in place, SIGTERM", true, SIGTERM},
        {"renamed, SIGKILL", false, SIGKILL},
        {"renamed, SIGTERM", false, SIGTERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int stops = savedUntil(a, ClassRoom(a, c.colleagues), 1000, c.sig).first;
        if (stops < 0) GTEST_SKIP() << "no process can be stopped at its calls here";
        int old = 0, fresh = 0, cut = 0, offered = 0;
        for (int at = 0; at < stops; ++at) {
            SCOPED_TRACE("ended at stop " + std::to_string(at));
            const ClassRoom room(a, c.colleagues);
            // The process ends by the signal: after a SIGTERM, once its writes are done.
            EXPECT_EQ(savedUntil(a, room, at, c.sig).second, 256 + c.sig);
            const std::string left = room.left();
            old += left == "old", fresh += left == "new", cut += left == "cut";
            const std::string opened = inTheTeachersEditor(a, room.state(), [&](test::Shell_& s) {
                opening(room.file, MsgResult::Yes)(s);
                if (s.editor->Memo->modified) s.app.userClick(*s.editor->SaveButton);
            });
            const bool said = opened.starts_with("said: ");
            offered += said;
            if (c.sig == SIGTERM) {
                EXPECT_EQ(left, "new");
            }
            if (left == "cut" || said) {
                // Said once, naming the file, and the text taken is the save's, whole.
                EXPECT_TRUE(said) << opened;
                EXPECT_NE(opened.find(room.file), std::string::npos) << opened;
                EXPECT_EQ(opened.find("said: ", 1), std::string::npos) << opened;
                EXPECT_EQ(room.left(), "new") << opened;
            } else {
                EXPECT_EQ(opened, "memo: " + memoText(left == "old" ? kOld : kNew)) << opened;
            }
            // Nothing left: a killed save's temporary file goes with the next save there.
            EXPECT_EQ(nb::test::asAccount(a.teacher, [&] { return save(room.state(), room.file, kNew); }), 1);
            EXPECT_EQ(room.litter(), "");
        }
        std::printf("%s at each of %d stops: file old %d, new %d, cut %d; the next open offered the text %d times\n",
                    c.what, stops, old, fresh, cut, offered);
        // The stops reach inside the save: a kill there leaves the file old
        // before the save's writes and new after; written in place, a kill
        // in the middle leaves it cut and the next open offers the text; a
        // rename never leaves it cut.
        if (c.sig == SIGKILL) {
            EXPECT_GT(old, 0);
            EXPECT_GT(fresh, 0);
            if (c.colleagues) {
                EXPECT_GT(cut, 0);
                EXPECT_GT(offered, 0);
            } else {
                EXPECT_EQ(cut, 0);
            }
        }
    }
}

// Another account at work at each step of a save, opening every file it
// can see in the file's folder and keeping it open to read later what is
// written into it: a file kept from other accounts (0600, or 0660 of a
// group it is not in) never gives it the text, whether it is replaced by a
// rename in a class folder or in the teacher's own folder, made new by
// "Save as" under a mask that keeps it from them, or written in place.
TEST(SaveSteps, NoOtherAccountReadsTheTextOfAFileKeptFromItAtAnyStep) {
    const Accounts a;
    if (!a.there()) GTEST_SKIP() << "no teacher, colleague and hostile accounts can be had here";
    struct Case {
        const char* what;
        bool colleagues;
        mode_t classMode;
        mode_t fileMode;
        bool exists;
        mode_t mask;
        bool readable = false;  // a file open to all: the other account reads it (the probe sees what it can)
    };
    const Case cases[] = {
        {"the teacher's 0600 file in a sticky class folder", true, 01777, 0600, true, 022},
        {"the teacher's 0600 file in its own folder", false, 0755, 0600, true, 022},
        {"a new file saved under the mask 077 in a sticky class folder", true, 01777, 0600, false, 077},
        {"a colleague's 0660 file written in place in a class folder open to all", true, 0777, 0660, true, 022},
        {"the teacher's 0644 file in its own folder, open to all to read", false, 0755, 0644, true, 022, true},
    };
    const std::string secret = "3*4=";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ClassRoom room(a, c.colleagues, c.classMode, c.fileMode);
        if (c.colleagues && c.fileMode == 0600) (void)!::chown(room.file.c_str(), a.teacher->uid, a.teacher->gid);
        if (!c.exists) fs::remove(room.file);
        // Opens what it has not opened yet (a name it could not open is
        // tried again at the next stop: its rights may have changed); 1 once
        // any file it holds shows the text.
        std::vector<int> held;
        std::set<std::string> opened;
        nb::test::ActingAccount other(*a.hostile, [&, folder = room.classe] {
            if (DIR* d = ::opendir(folder.c_str())) {
                while (const dirent* e = ::readdir(d))
                    if (!opened.contains(e->d_name))
                        if (const int fd = ::open((folder / e->d_name).c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW); fd >= 0) {
                            held.push_back(fd);
                            opened.insert(e->d_name);
                        }
                ::closedir(d);
            }
            for (const int fd : held) {
                char buf[4096];
                const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
                if (n > 0 && std::string(buf, std::size_t(n)).find(secret) != std::string::npos) return 1;
            }
            return 0;
        });
        nb::test::SteppedRun run(*a.teacher, [&] { return save(room.state(), room.file, kNew); }, c.mask);
        if (!run.ready()) GTEST_SKIP() << "no process can be stopped at its calls here";
        std::string readAt;
        for (int at = 0; const auto call = run.next(); ++at) {
            if (other.act() == 1 && readAt.empty()) readAt = "stop " + std::to_string(at) + " (" + *call + ")";
            run.go();
        }
        EXPECT_EQ(run.finish(), 1);
        if (other.act() == 1 && readAt.empty()) readAt = "after the save";
        if (c.readable) {
            EXPECT_NE(readAt, "") << "the other account never read a file open to all";
        } else {
            EXPECT_EQ(readAt, "") << "the other account read the text from a file it opened by " << readAt;
        }
        EXPECT_EQ(room.left(), "new");
        struct stat st {};
        ::stat(room.file.c_str(), &st);
        EXPECT_EQ(st.st_mode & 07777, c.fileMode);
    }
}

// Another account takes, at each step of a save written in place, the names
// beside the file that such a save once used for its copy (numbrel-copie-
// and the temporary file's own part): a folder, a file of its own, a link
// to the teacher's notes; or it moves the save's temporary file away and
// puts its own at that name. Nothing of it is followed, written or removed,
// and the save goes on: the file is new and still the colleague's.
TEST(SaveSteps, AnotherAccountAtTheNamesOfAnInPlaceSaveGetsNothingOfIt) {
    const Accounts a;
    if (!a.there()) GTEST_SKIP() << "no teacher, colleague and hostile accounts can be had here";
    enum Kind { Folder, OwnFile, LinkToNotes, TemporaryMoved };
    struct Case { const char* what; mode_t classMode; Kind kind; };
    const Case cases[] = {
        {"a folder at the copy's name", 0777, Folder},
        {"its own file at the copy's name", 0777, OwnFile},
        {"its own file at the copy's name, sticky class folder", 01777, OwnFile},
        {"a link to the teacher's notes at the copy's name", 0777, LinkToNotes},
        {"the temporary file moved away and its own put at its name", 0777, TemporaryMoved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ClassRoom room(a, true, c.classMode);
        // The temporary files it has acted on (in its own process).
        std::set<std::string> taken;
        nb::test::ActingAccount other(*a.hostile, [&, folder = room.classe] {
            std::vector<std::string> temporaries;
            if (DIR* d = ::opendir(folder.c_str())) {
                while (const dirent* e = ::readdir(d))
                    if (std::string n = e->d_name; n.starts_with(".numbrel-save-")) temporaries.push_back(n);
                ::closedir(d);
            }
            for (const std::string& t : temporaries) {
                if (!taken.insert(t).second) continue;
                const std::string own = t.substr(std::string(".numbrel-save-").size());
                const fs::path copy = folder / ("numbrel-copie-" + own + ".txt");
                if (c.kind == Folder) ::mkdir(copy.c_str(), 0755);
                if (c.kind == OwnFile) std::ofstream(copy) << "hostile";
                if (c.kind == LinkToNotes) (void)!::symlink(room.notes.c_str(), copy.c_str());
                if (c.kind == TemporaryMoved && ::rename((folder / t).c_str(), (folder / ("pris-" + own)).c_str()) == 0)
                    std::ofstream(folder / t) << "hostile";
            }
            return int(taken.size());
        });
        nb::test::SteppedRun run(*a.teacher, [&] { return save(room.state(), room.file, kNew); });
        if (!run.ready()) GTEST_SKIP() << "no process can be stopped at its calls here";
        int names = 0;  // the temporary files it saw
        while (run.next()) {
            names = other.act();
            run.go();
        }
        EXPECT_EQ(run.finish(), 1) << "the save was refused";
        EXPECT_EQ(room.left(), "new");
        struct stat st {};
        ::stat(room.file.c_str(), &st);
        EXPECT_EQ(st.st_uid, a.colleague->uid);
        EXPECT_EQ(nb::test::fileBytes(room.notes), "notes\r\n");
        // What it put is there as it put it, and nothing else but the file.
        int put = 0;
        for (const auto& e : fs::directory_iterator(room.classe)) {
            const std::string name = e.path().filename().string();
            if (e.path() == room.file || name.starts_with("pris-")) continue;
            ++put;
            struct stat ls {};
            ::lstat(e.path().c_str(), &ls);
            EXPECT_EQ(ls.st_uid, a.hostile->uid) << name;
            const std::string is = S_ISDIR(ls.st_mode)   ? "folder"
                                   : S_ISLNK(ls.st_mode) ? "link"
                                                         : nb::test::fileBytes(e.path());
            EXPECT_EQ(is, c.kind == Folder ? "folder" : c.kind == LinkToNotes ? "link" : "hostile") << name;
        }
        EXPECT_EQ(put, names);
        EXPECT_GT(put, 0) << "the other account found no name to take";
    }
}

// A colleague's file written in place that cannot be written whole: a disk
// without room for the file's new text is told before the file is touched
// (the old file whole, nothing left anywhere); a write that fails in the
// middle (the system answers the positioned writes, pwrite, with EIO) says
// that the file may be damaged and names the held copy, among the teacher's
// own files, which holds the text whole, and the next open offers it.
TEST(SaveSteps, AnInPlaceSaveThatCannotBeMadeWholeSaysWhatIsLeft) {
    const Accounts a;
    if (!a.there()) GTEST_SKIP() << "no teacher, colleague and hostile accounts can be had here";
    const Lines lines(2000, "123+456=");  // 20 KB saved
    auto owner = [](const std::string& file) {
        struct stat st {};
        ::stat(file.c_str(), &st);
        return std::to_string(st.st_uid) + ":" + std::to_string(st.st_gid) + " " + std::to_string(st.st_mode & 07777);
    };

    // The disk: 16 KB.
    {
        const ClassRoom room(a, true);
        const fs::path disk = room.classe / "disk";
        fs::create_directory(disk);
        const auto full = nb::test::onSmallFileSystem(disk, 16, false, [&] {
            fs::permissions(disk, fs::perms(0777));
            const std::string file = (disk / "taches.txt").string();
            fs::copy_file(room.file, file);
            (void)!::chown(file.c_str(), a.colleague->uid, a.colleague->groups.at(0));
            ::chmod(file.c_str(), 0664);
            const std::string before = owner(file);
            const std::string refusal = "Impossible d'enregistrer le fichier " + file +
                                        " (le disque est plein). L'ancien fichier n'a pas été modifié.";
            const int got = nb::test::asAccount(a.teacher, [&] {
                ::setenv("XDG_STATE_HOME", room.state().c_str(), 1);
                try {
                    writeTaskFile(file, lines);
                    return 1;
                } catch (const std::runtime_error& e) {
                    std::fprintf(stderr, "%s\n", e.what());
                    return e.what() == refusal ? 0 : 2;
                }
            });
            return "said " + std::to_string(got) + ", " +
                   (nb::test::fileBytes(file) == encodeTaskLines(kOld) ? "old" : "changed") + ", owner " +
                   (owner(file) == before ? "kept" : owner(file)) + ", entries " + std::to_string(nb::test::entries(disk));
        });
        if (full) {
            EXPECT_EQ(*full, "said 0, old, owner kept, entries 1");
            EXPECT_EQ(room.litter(), "");
        } else {
            std::fprintf(stderr, "no small file system can be mounted here: the full disk is not tried\n");
        }
    }

    // The write in place fails.
    const ClassRoom room(a, true);
    const std::string before = owner(room.file);
    const std::string head = "Impossible d'enregistrer le fichier " + room.file +
                             " (erreur d'écriture). Le fichier a pu être abîmé : le texte à enregistrer est "
                             "entier dans le fichier " + room.state() + "/numbrel/copie-";
    const std::string tail = ".txt. Il vous sera proposé à la prochaine ouverture de ce fichier.";
    const int got = nb::test::asAccount(a.teacher, [&] {
        if (!refusePositionedWrites()) return 9;
        ::setenv("XDG_STATE_HOME", room.state().c_str(), 1);
        try {
            writeTaskFile(room.file, lines);
            return 1;
        } catch (const std::runtime_error& e) {
            const std::string m = e.what();
            std::fprintf(stderr, "%s\n", m.c_str());
            return m.starts_with(head) && m.ends_with(tail) ? 0 : 2;
        }
    });
    EXPECT_EQ(got, 0) << "9: no filter, 1: saved, 2: another message";
    EXPECT_EQ(owner(room.file), before);
    EXPECT_EQ(nb::test::entries(room.classe), 1u);
    // The copy, whole, among the teacher's files, and offered at the next open.
    std::vector<fs::path> copies;
    for (const auto& e : fs::recursive_directory_iterator(room.dir.path() / "home" / "state"))
        if (e.path().filename().string().starts_with("copie-")) copies.push_back(e.path());
    ASSERT_EQ(copies.size(), 1u) << room.litter();
    EXPECT_EQ(nb::test::fileBytes(copies[0]), encodeTaskLines(lines));
    const std::string opened = inTheTeachersEditor(a, room.state(), opening(room.file, MsgResult::Yes));
    EXPECT_TRUE(opened.starts_with("said: Un enregistrement du fichier " + room.file)) << opened;
    EXPECT_TRUE(opened.ends_with("memo: " + memoText(lines) + " (modified)")) << opened.substr(0, 400);
}

// The ways back to the text of a save cut off in the middle (killed as it
// wrote the file in place, the file cut): the next open says so and offers
// it; "Oui" takes it into the editor, to be saved (the copy goes once it
// is), "Non" drops it and opens the file as it is, "Annuler" opens nothing
// and keeps it, to be offered again. "Save as" onto that file says so
// before it writes: "Oui" keeps the copy (offered at the next open), "Non"
// drops it, "Annuler" writes nothing. A save killed once the file was
// whole leaves nothing to say (its copy goes, unsaid); the copy of a save
// still under way is not offered (the open waits for the save, then says
// that it cannot read the file, and shows nothing), and goes at its end.
TEST(SaveSteps, TheNextOpenOrSaveOfAFileCutOffOffersTheTextItWasGiven) {
    const Accounts a;
    if (!a.there()) GTEST_SKIP() << "no teacher, colleague and hostile accounts can be had here";
    using Use = std::function<void(test::Shell_&)>;
    const std::string typed = "5+5=";
    auto savingAs = [&](const std::string& file, MsgResult answer) -> Use {
        return [=](test::Shell_& s) {
            s.editor->Memo->setText(typed);
            s.editor->Memo->modified = true;
            s.dialogs->answerMessage(answer);
            s.dialogs->answerFile(file);
            s.app.userClick(*s.editor->FileSaveAs);
        };
    };
    auto openingThenSaving = [](const std::string& file) -> Use {
        return [=](test::Shell_& s) {
            opening(file, MsgResult::Yes)(s);
            s.app.userClick(*s.editor->SaveButton);
        };
    };
    enum class Cut { AtTheWrite, BeforeTheCopyGoes, UnderWay };
    const std::string cutFile = "the cut file";  // the memo or the file as the save left it
    struct Case {
        const char* what;
        Cut cut;
        std::function<Use(const std::string&)> use;
        bool said;         // the first thing shown names the file, said by the editor
        std::string memo;  // the memo then (" (modified)" when it is to be saved)
        std::string file;  // the file's bytes then
        bool kept;         // the copy is still there, and offered at the next open
    };
    const Case cases[] = {
        {"open, oui, then saved", Cut::AtTheWrite, openingThenSaving, true, memoText(kNew), encodeTaskLines(kNew), false},
        {"open, oui", Cut::AtTheWrite, [](const std::string& f) { return opening(f, MsgResult::Yes); }, true,
         memoText(kNew) + " (modified)", cutFile, true},
        {"open, non", Cut::AtTheWrite, [](const std::string& f) { return opening(f, MsgResult::No); }, true, cutFile,
         cutFile, false},
        {"open, annuler", Cut::AtTheWrite, [](const std::string& f) { return opening(f, MsgResult::Cancel); }, true, "",
         cutFile, true},
        {"save as, oui", Cut::AtTheWrite, [&](const std::string& f) { return savingAs(f, MsgResult::Yes); }, true,
         typed, encodeTaskLines({typed}), true},
        {"save as, non", Cut::AtTheWrite, [&](const std::string& f) { return savingAs(f, MsgResult::No); }, true,
         typed, encodeTaskLines({typed}), false},
        {"save as, annuler", Cut::AtTheWrite, [&](const std::string& f) { return savingAs(f, MsgResult::Cancel); },
         true, typed + " (modified)", cutFile, true},
        {"killed once the file was whole", Cut::BeforeTheCopyGoes,
         [](const std::string& f) { return opening(f, MsgResult::Yes); }, false, memoText(kNew),
         encodeTaskLines(kNew), false},
        {"a save under way", Cut::UnderWay, [](const std::string& f) { return opening(f, MsgResult::Yes); }, false,
         "", cutFile, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ClassRoom room(a, true);
        nb::test::SteppedRun run(*a.teacher, [&] { return save(room.state(), room.file, kNew); });
        if (!run.ready()) GTEST_SKIP() << "no process can be stopped at its calls here";
        // Stopped at the write in place (the file cut to the new length), or
        // at the removal of the copy, once the file is whole.
        bool written = false;
        for (std::optional<std::string> call; (call = run.next()); run.go()) {
            if (*call == (c.cut == Cut::BeforeTheCopyGoes ? "unlinkat" : "pwrite64") && (written || *call == "pwrite64"))
                break;
            written = written || *call == "pwrite64";
        }
        if (c.cut != Cut::UnderWay) run.signal(SIGKILL);
        if (c.cut != Cut::UnderWay) run.finish();
        const std::string cut = nb::test::fileBytes(room.file);
        ASSERT_EQ(room.left(), c.cut == Cut::BeforeTheCopyGoes ? "new" : "cut");
        const std::string opened = inTheTeachersEditor(a, room.state(), c.use(room.file));
        EXPECT_EQ(opened.starts_with("said: Un enregistrement du fichier " + room.file + ", commencé le "), c.said)
            << opened.substr(0, 300);
        EXPECT_EQ(opened.find("said: ", 1), std::string::npos) << "said more than once: " << opened.substr(0, 600);
        const std::string memo = opened.substr(opened.find("memo: ") + 6);
        EXPECT_TRUE(memo == (c.memo == cutFile ? crLfJoinedLines(decodeTaskBytes(cut)) : c.memo)) << memo.substr(0, 80);
        EXPECT_TRUE(nb::test::fileBytes(room.file) == (c.file == cutFile ? cut : c.file));
        if (c.cut == Cut::UnderWay) {
            EXPECT_EQ(run.finish(), 1);
            EXPECT_EQ(room.left(), "new");
        }
        EXPECT_EQ(room.litter().find("copie-") != std::string::npos, c.kept) << room.litter();
        const std::string again = inTheTeachersEditor(a, room.state(), opening(room.file, MsgResult::Cancel));
        EXPECT_EQ(again.starts_with("said: Un enregistrement du fichier " + room.file), c.kept) << again.substr(0, 300);
    }
}

// A held copy an earlier version named for the file's device and number
// alone, made before the file (a file removed since, whose number on the
// disk the file took), is not offered for it.
TEST(SaveSteps, ACopyMadeBeforeTheFileItIsNamedForIsNotOffered) {
    const Accounts a;
    if (!a.there()) GTEST_SKIP() << "no teacher, colleague and hostile accounts can be had here";
    const ClassRoom room(a, true);
    struct statx made {};
    if (::statx(AT_FDCWD, room.file.c_str(), 0, STATX_BTIME, &made) != 0 || !(made.stx_mask & STATX_BTIME))
        GTEST_SKIP() << "no file's birth is kept here";
    nb::test::SteppedRun run(*a.teacher, [&] { return save(room.state(), room.file, kNew); });
    if (!run.ready()) GTEST_SKIP() << "no process can be stopped at its calls here";
    for (std::optional<std::string> call; (call = run.next()) && *call != "pwrite64";) run.go();
    run.signal(SIGKILL);
    run.finish();
    ASSERT_EQ(room.left(), "cut");
    std::vector<fs::path> copies;
    for (const auto& e : fs::recursive_directory_iterator(room.dir.path() / "home" / "state"))
        if (e.path().filename().string().starts_with("copie-")) copies.push_back(e.path());
    ASSERT_EQ(copies.size(), 1u);
    struct stat st {};
    ::stat(room.file.c_str(), &st);
    const fs::path earlier = copies[0].parent_path() / ("copie-" + std::to_string(st.st_dev) + "-" +
                                                        std::to_string(st.st_ino) + "-" +
                                                        std::to_string(nb::test::endedProcessId()) + "-a1B2c3.txt");
    fs::rename(copies[0], earlier);
    // Made a day before the file was.
    const timespec times[2] = {{made.stx_btime.tv_sec - 86400, 0}, {made.stx_btime.tv_sec - 86400, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, earlier.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    const std::string opened = inTheTeachersEditor(a, room.state(), opening(room.file, MsgResult::Yes));
    EXPECT_FALSE(opened.starts_with("said: ")) << opened.substr(0, 300);
}

// A held copy is for the file as it is, whatever name it is opened or
// saved under: taken at an open through the teacher's own link to the
// class folder, or under a name spelled with "/./", and saved whole under
// another name of the same file, it goes; nothing else is asked, and the
// next open says nothing.
TEST(SaveSteps, AHeldCopyTakenAndSavedGoesWhateverTheNameOfTheFile) {
    const Accounts a;
    if (!a.there()) GTEST_SKIP() << "no teacher, colleague and hostile accounts can be had here";
    enum Name { Real, ThroughTheLink, WithADot };
    struct Case { const char* what; Name opened; std::optional<Name> savedAs; };
    const Case cases[] = {
        {"opened through the teacher's link, saved as its real name", ThroughTheLink, Real},
        {"opened by its real name, saved as the name with a dot", Real, WithADot},
        {"opened by the name with a dot, saved as through the link", WithADot, ThroughTheLink},
        {"opened through the teacher's link, saved there", ThroughTheLink, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ClassRoom room(a, true);
        // The teacher's own link to the class folder, in the teacher's folder.
        const fs::path link = room.dir.path() / "home" / "classe";
        fs::create_directory_symlink(room.classe, link);
        const auto named = [&](Name n) {
            return n == Real ? room.file : n == ThroughTheLink ? (link / "taches.txt").string()
                                                               : (room.classe / "." / "taches.txt").string();
        };
        ASSERT_TRUE(cutInPlace(a, room.state(), room.file, kNew));
        ASSERT_EQ(room.left(), "cut");
        const std::string seen = inTheTeachersEditor(
            a, room.state(), takingAndSaving(named(c.opened), c.savedAs ? named(*c.savedAs) : std::string()));
        EXPECT_EQ(timesSaid(seen), 1u) << seen.substr(0, 600);
        EXPECT_TRUE(seen.ends_with("memo: " + memoText(withSeven(kNew)))) << seen.substr(seen.size() - 100);
        EXPECT_EQ(nb::test::fileBytes(room.file), encodeTaskLines(withSeven(kNew)));
        EXPECT_EQ(room.litter(), "");
        const std::string again = inTheTeachersEditor(a, room.state(), opening(room.file, MsgResult::Yes));
        EXPECT_EQ(again, "memo: " + memoText(withSeven(kNew))) << again.substr(0, 300);
    }
}

// After "Oui", the save of the text taken ended at each of its steps (the
// teacher's editor killed there: in the open, the copy of the new text, the
// write in place, the removal of the copies) or failing after its truncate
// (the disk answers its writes with EIO): the file is whole with the new
// text and nothing is offered, or the next open offers the newest whole
// text there is (the new one once its copy is there, never the older), and
// once that is taken and saved nothing is left.
TEST(SaveSteps, AfterOuiASaveEndedAtAnyStepLeavesTheNewerTextOffered) {
    const Accounts a;
    if (!a.there()) GTEST_SKIP() << "no teacher, colleague and hostile accounts can be had here";
    const Lines taken = withSeven(kNew);
    // The editor killed at its stop `at`: how many stops it made.
    const auto editorUntil = [&](const ClassRoom& room, int at) {
        nb::test::SteppedRun run(*a.teacher, [&] {
            ::setenv("XDG_STATE_HOME", room.state().c_str(), 1);
            test::Shell_ s;
            s.editor->show();
            takingAndSaving(room.file)(s);
            return s.editor->Memo->modified ? 0 : 1;
        });
        const int stops = untilStop(run, at, SIGKILL);
        run.finish();
        return stops;
    };
    int stops = 0;
    {
        const ClassRoom room(a, true);
        if (!cutInPlace(a, room.state(), room.file, kNew)) GTEST_SKIP() << "no process can be stopped at its calls here";
        stops = editorUntil(room, 100000);
        ASSERT_EQ(nb::test::fileBytes(room.file), encodeTaskLines(taken));
    }
    std::map<std::string, int> outcomes;
    for (int at = 0; at < stops; ++at) {
        SCOPED_TRACE("the editor killed at stop " + std::to_string(at));
        const ClassRoom room(a, true);
        ASSERT_TRUE(cutInPlace(a, room.state(), room.file, kNew));
        const std::string cut = nb::test::fileBytes(room.file);
        editorUntil(room, at);
        // By the files themselves: what the file holds, and whether the copy
        // of the new text is there whole.
        const std::string now = nb::test::fileBytes(room.file);
        const std::string left = now == encodeTaskLines(taken) ? "whole" : now == cut ? "cut" : "cut again";
        const auto copies = copiesUnder(room.state());
        const bool newer = std::find(copies.begin(), copies.end(), encodeTaskLines(taken)) != copies.end();
        const std::string due = left == "whole" ? "nothing" : newer ? "the new text" : "the first save's text";
        const std::string seen = inTheTeachersEditor(a, room.state(), [&](test::Shell_& s) {
            opening(room.file, MsgResult::Yes)(s);
            if (s.editor->Memo->modified) s.app.userClick(*s.editor->SaveButton);
        });
        const std::string offered = timesSaid(seen) == 0                                   ? "nothing"
                                    : seen.ends_with("memo: " + memoText(taken))            ? "the new text"
                                    : seen.ends_with("memo: " + memoText(kNew))             ? "the first save's text"
                                                                                           : "something else";
        EXPECT_EQ(offered, due) << "the file " << left << "; " << seen.substr(0, 300);
        EXPECT_LE(timesSaid(seen), 1u) << seen.substr(0, 600);
        ++outcomes["file " + left + ", offered " + offered];
        EXPECT_EQ(nb::test::fileBytes(room.file), encodeTaskLines(due == "the first save's text" ? kNew : taken));
        EXPECT_EQ(room.litter(), "");
    }
    std::printf("the editor killed at each of its %d stops after the cut:", stops);
    for (const auto& [what, n] : outcomes) std::printf(" %s %d;", what.c_str(), n);
    std::printf("\n");
    // The stops reach the save: before its copy is there, while the file is
    // cut again, and once it is whole.
    EXPECT_GT(outcomes["file cut, offered the first save's text"], 0);
    EXPECT_GT(outcomes["file cut again, offered the new text"], 0);
    EXPECT_GT(outcomes["file whole, offered nothing"], 0);

    // The save after "Oui" fails after its truncate.
    const ClassRoom room(a, true);
    ASSERT_TRUE(cutInPlace(a, room.state(), room.file, kNew));
    const std::string failed = inTheTeachersEditor(a, room.state(), takingAndSaving(room.file), refusePositionedWrites);
    EXPECT_NE(failed.find("Le fichier a pu être abîmé"), std::string::npos) << failed.substr(0, 600);
    const std::string next = inTheTeachersEditor(a, room.state(), opening(room.file, MsgResult::Yes));
    EXPECT_TRUE(next.ends_with("memo: " + memoText(taken) + " (modified)")) << next.substr(next.size() - 100);
}

// A held copy is for one file, not for its number on the disk: on a disk
// that keeps no file's birth (ext2 with 128-byte inodes), the file cut and
// removed and another given its number; on one that keeps it (ext4),
// another disk put on the same device with an older file of that number.
// The open of that other file offers nothing.
TEST(SaveSteps, AHeldCopyIsNotOfferedForAnotherFileOfItsNumber) {
    const Accounts a;
    if (!a.there()) GTEST_SKIP() << "no teacher, colleague and hostile accounts can be had here";
    const auto colleagues = [&](const fs::path& file, const Lines& lines) {
        std::ofstream(file, std::ios::binary) << encodeTaskLines(lines);
        (void)!::chown(file.c_str(), a.colleague->uid, a.colleague->groups.at(0));
        ::chmod(file.c_str(), 0664);
        struct stat st {};
        ::stat(file.c_str(), &st);
        return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
    };
    const std::string quiet = " >/dev/null 2>&1";
    std::string skipped;

    // ext2 with 128-byte inodes: no birth kept.
    {
        const ClassRoom room(a, true);
        const fs::path disk = room.dir.path() / "disque";
        fs::create_directory(disk);
        const auto got = nb::test::onDiskImage("mkfs.ext2 -q -F -I 128", "mount -o loop", 4, room.dir.path() / "ext2.img",
                                               disk, [&] {
            fs::permissions(disk, fs::perms(0777));
            const fs::path first = disk / "devoir.txt", other = disk / "autre.txt";
            const std::string number = colleagues(first, kOld);
            struct statx sx {};
            if (::statx(AT_FDCWD, first.c_str(), 0, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME))
                return std::string("skip: this ext2 keeps a birth");
            if (!cutInPlace(a, room.state(), first.string(), kNew)) return std::string("skip: no stepped process");
            fs::remove(first);
            if (colleagues(other, {"9+9="}) != number) return std::string("skip: the number was not given again");
            return inTheTeachersEditor(a, room.state(), opening(other.string(), MsgResult::Yes));
        });
        if (!got || got->starts_with("skip: ")) {
            skipped += "ext2: " + (got ? got->substr(6) : std::string("no such disk here")) + "; ";
        } else {
            EXPECT_EQ(*got, "memo: 9+9=") << "ext2";
            EXPECT_EQ(copiesUnder(room.state()).size(), 1u) << "ext2";
        }
    }

    // ext4: another disk on the same device, with an older file of the number.
    {
        const ClassRoom room(a, true);
        const fs::path disk = room.dir.path() / "disque";
        fs::create_directory(disk);
        const std::string at = " '" + disk.string() + "'";
        const auto image = [&](const char* name) {
            const fs::path p = room.dir.path() / name;
            std::ofstream(p, std::ios::binary).close();
            fs::resize_file(p, 8 * 1024 * 1024);
            return std::system(("mkfs.ext4 -q -F '" + p.string() + "'" + quiet).c_str()) == 0
                       ? " '" + p.string() + "'" : std::string();
        };
        const auto mount = [&](const std::string& img) {
            return !img.empty() && std::system(("mount -o loop" + img + at + quiet).c_str()) == 0;
        };
        const auto got = nb::test::inOwnMountNamespace([] { return true; }, [&] {
            const std::string older = image("older.img"), cut = image("cut.img");
            if (!mount(older)) return std::string("skip: no ext4 disk can be mounted here");
            fs::permissions(disk, fs::perms(0777));
            const fs::path other = disk / "autre.txt", first = disk / "devoir.txt";
            const std::string number = colleagues(other, {"9+9="});
            (void)!std::system(("umount" + at).c_str());
            if (!mount(cut)) return std::string("skip: the second disk cannot be mounted");
            fs::permissions(disk, fs::perms(0777));
            if (colleagues(first, kOld) != number) return std::string("skip: the second disk's file has another device or number");
            const bool made = cutInPlace(a, room.state(), first.string(), kNew);
            (void)!std::system(("umount" + at).c_str());
            if (!made) return std::string("skip: no stepped process");
            if (!mount(older)) return std::string("skip: the first disk cannot be mounted again");
            struct stat st {};
            ::stat(other.c_str(), &st);
            if (std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) != number)
                return std::string("skip: the first disk came back on another device");
            const std::string seen = inTheTeachersEditor(a, room.state(), opening(other.string(), MsgResult::Yes));
            (void)!std::system(("umount" + at + quiet).c_str());
            return seen;
        });
        if (!got || got->starts_with("skip: ")) {
            skipped += "ext4: " + (got ? got->substr(6) : std::string("no mount namespace here")) + "; ";
        } else {
            EXPECT_EQ(*got, "memo: 9+9=") << "ext4";
            EXPECT_EQ(copiesUnder(room.state()).size(), 1u) << "ext4";
        }
    }
    if (!skipped.empty()) GTEST_SKIP() << skipped;
}

}  // namespace
}  // namespace nb::app
