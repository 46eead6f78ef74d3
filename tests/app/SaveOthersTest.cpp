// Saves beside other accounts: a pupil's account that may only read the
// file and holds a lock on it, another teacher of the group or the file's
// owner saving the file whole after the teacher's save was cut, and the
// disk of a cut save attached again at another device.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "SaveRoom.h"

namespace nb::app {
namespace {

using namespace saveroom;

// A lock a reader may take on a file it may only read.
enum class ReadersLock { FlockShared, FlockExclusive, RecordRead, OpenFileRead };

// A reader holding `lock` on `file` keeps no save nor open of the teacher's
// off: each goes through, at once, while the reader still holds it.
TEST(SaveOthers, AReadersLockKeepsNoSaveNorOpenOff) {
    const Accounts a;
    if (!a.there()) GTEST_SKIP() << "no teacher, colleague and hostile accounts can be had here";
    struct Case { const char* what; ReadersLock lock; };
    const Case locks[] = {
        {"flock LOCK_SH", ReadersLock::FlockShared},
        {"flock LOCK_EX", ReadersLock::FlockExclusive},
        {"a record read lock", ReadersLock::RecordRead},
        {"an open file's record read lock", ReadersLock::OpenFileRead},
    };
    enum What { SaveInPlace, SaveByRename, SaveAsInPlace, Open };
    for (const Case& c : locks)
        for (What w : {SaveInPlace, SaveByRename, SaveAsInPlace, Open}) {
            SCOPED_TRACE(std::string(c.what) + ", " + (w == SaveInPlace ? "Save in place" : w == SaveByRename ? "Save by rename" : w == SaveAsInPlace ? "Save As in place" : "Open"));
            const ClassRoom room(a, w != SaveByRename);
            ::chmod(room.file.c_str(), 0664);
            nb::test::ActingAccount reader(*a.hostile, [&, fd = -1]() mutable {
                fd = ::open(room.file.c_str(), O_RDONLY | O_CLOEXEC);
                if (fd < 0) return 1;
                struct flock fl {};
                fl.l_type = F_RDLCK;
                fl.l_whence = SEEK_SET;
                switch (c.lock) {
                case ReadersLock::FlockShared: return ::flock(fd, LOCK_SH | LOCK_NB) == 0 ? 0 : 2;
                case ReadersLock::FlockExclusive: return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 2;
                case ReadersLock::RecordRead: return ::fcntl(fd, F_SETLK, &fl) == 0 ? 0 : 2;
                case ReadersLock::OpenFileRead: return ::fcntl(fd, F_OFD_SETLK, &fl) == 0 ? 0 : 2;
                }
                return 3;
            });
            ASSERT_EQ(reader.act(), 0) << "the reader could not take its lock";
            if (w == Open) {
                EXPECT_EQ(inTheTeachersEditor(a, room.state(), opening(room.file, MsgResult::Yes)), "memo: " + memoText(kOld));
                continue;
            }
            const std::string said = inTheTeachersEditor(a, room.state(), [&](test::Shell_& s) {
                s.editor->Memo->setText(memoText(kNew));
                s.editor->Memo->modified = true;
                for (int i = 0; i < 3; ++i) s.dialogs->answerMessage(MsgResult::Yes);
                s.dialogs->answerFile(room.file);
                if (w == SaveAsInPlace) s.app.userClick(*s.editor->FileSaveAs);
                else s.app.userClick(*s.editor->SaveButton);
            });
            EXPECT_EQ(said.find("Impossible"), std::string::npos) << said.substr(0, 300);
            EXPECT_EQ(room.left(), "new");
            EXPECT_EQ(room.litter(), "");
        }
}

// The teacher's save in place of a group file is cut; another account then
// saves the file whole: another teacher of the group (in place), or its
// owner (by a rename). The teacher's next open says nothing and shows the
// file as the other saved it, and the teacher's copy goes: it can never be
// offered again.
TEST(SaveOthers, AFileSavedWholeByAnotherAccountSinceIsNotSaidDamaged) {
    const Accounts a;
    if (!a.there()) GTEST_SKIP() << "no teacher, colleague and hostile accounts can be had here";
    const passwd* sys = ::getpwnam("sys");
    if (!sys) GTEST_SKIP() << "no account sys here";
    const Account otherTeacher{sys->pw_uid, sys->pw_gid, {a.colleague->groups.at(0)}};
    struct Case { const char* what; const Account* who; };
    const Case cases[] = {{"another teacher of the group, in place", &otherTeacher}, {"the owner, by a rename", &*a.colleague}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ClassRoom room(a, true);
        if (!cutInPlace(a, room.state(), room.file, kNew)) GTEST_SKIP() << "no process can be stopped at its calls here";
        ASSERT_EQ(copiesUnder(room.state()).size(), 1u);
        const fs::path theirs = room.dir.path() / "theirs";
        fs::create_directory(theirs);
        (void)!::chown(theirs.c_str(), c.who->uid, c.who->gid);
        struct stat before {};
        ::stat(room.file.c_str(), &before);
        EXPECT_EQ(whatASaveSays(*c.who, theirs.string(), room.file, kOther), "saved");
        struct stat after {};
        ::stat(room.file.c_str(), &after);
        EXPECT_EQ(after.st_ino != before.st_ino, c.who == &*a.colleague) << "not saved the way the case means";
        EXPECT_EQ(inTheTeachersEditor(a, room.state(), opening(room.file, MsgResult::Yes)), "memo: " + memoText(kOther));
        EXPECT_TRUE(copiesUnder(room.state()).empty()) << "the teacher's copy is left for good";
    }
}

// A cut save's disk attached again at another device (a stick in another
// port): the same file, so its copy is offered.
TEST(SaveOthers, ACutSavesCopyIsOfferedWhenItsDiskComesBackAtAnotherDevice) {
    const Accounts a;
    if (!a.there()) GTEST_SKIP() << "no teacher, colleague and hostile accounts can be had here";
    const ClassRoom room(a, true);
    const fs::path disk = room.dir.path() / "disque", img = room.dir.path() / "cle.img", spare = room.dir.path() / "autre.img";
    fs::create_directory(disk);
    for (const fs::path& p : {img, spare}) {
        std::ofstream(p, std::ios::binary).close();
        fs::resize_file(p, 8 * 1024 * 1024);
    }
    const std::string quiet = " >/dev/null 2>&1", at = " '" + disk.string() + "'";
    if (std::system(("mkfs.ext4 -q -F '" + img.string() + "'" + quiet).c_str()) != 0) GTEST_SKIP() << "no mkfs.ext4 here";
    const auto got = nb::test::inOwnMountNamespace([] { return true; }, [&] {
        if (std::system(("mount -o loop '" + img.string() + "'" + at + quiet).c_str()) != 0)
            return std::string("skip: no disk can be mounted here");
        fs::permissions(disk, fs::perms(0777));
        const fs::path file = disk / "devoir.txt";
        std::ofstream(file, std::ios::binary) << encodeTaskLines(kOld);
        (void)!::chown(file.c_str(), a.colleague->uid, a.colleague->groups.at(0));
        ::chmod(file.c_str(), 0664);
        struct stat first {};
        ::stat(file.c_str(), &first);
        const bool made = cutInPlace(a, room.state(), file.string(), kNew);
        (void)!std::system(("umount" + at).c_str());
        if (!made) return std::string("skip: no stepped process");
        // Another disk takes the loop device it was on.
        (void)!std::system(("losetup -f '" + spare.string() + "'" + quiet).c_str());
        if (std::system(("mount -o loop '" + img.string() + "'" + at + quiet).c_str()) != 0)
            return std::string("skip: the disk cannot be mounted again");
        struct stat again {};
        ::stat(file.c_str(), &again);
        std::string seen = again.st_dev == first.st_dev ? "skip: the disk came back on the same device"
                                                       : inTheTeachersEditor(a, room.state(), opening(file.string(), MsgResult::Yes));
        (void)!std::system(("umount" + at + quiet).c_str());
        (void)!std::system(("losetup -j '" + spare.string() + "' -O NAME -n | xargs -r losetup -d" + quiet).c_str());
        return seen;
    });
    if (!got || got->starts_with("skip: ")) GTEST_SKIP() << (got ? got->substr(6) : std::string("no mount namespace here"));
    EXPECT_EQ(timesSaid(*got), 1u) << got->substr(0, 300);
    EXPECT_TRUE(got->ends_with("memo: " + memoText(kNew) + " (modified)")) << got->substr(0, 300);
}

}  // namespace
}  // namespace nb::app
