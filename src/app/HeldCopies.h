#pragma once
// The held copies of saves written in place (HeldCopy, TaskFile.h): how a
// copy names the file it is for, how the copies of ended saves are found
// among this account's state folders, which one is offered for a file, and
// how they go. For the task file's own code: the editor asks TaskFile.h.
#include <linux/stat.h>
#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/SaveMark.h"
#include "app/TaskFile.h"
#include "ui/FileWrites.h"
#include "ui/PathSteering.h"

namespace nb::app {

// A file as a held copy is for it, told from every other file by what it
// is: its number on its disk, and a sum of what tells it from another file
// given that number later, or on another disk (the file system's own
// handle of it, which holds the number's generation where the file system
// keeps one; its birth, where the disk keeps it; the file system's id). Not
// by its device's number: the same disk comes back at another (a stick in
// another port, volumes found in another order, a network mount's number).
// A name, a link to it, or its number alone would be shared by another file.
struct CopiedFile {
    std::string id;         // NUMBER-SUM
    std::string devNumber;  // DEVICE-NUMBER, all the first version named a copy for
    std::optional<statx_timestamp> born;
};

// The file open at `fd` (opened, or O_PATH), as a held copy is for it;
// nothing when it cannot be looked at.
std::optional<CopiedFile> copiedFileOf(int fd);

// A held copy of an ended save, held open (and locked where the file system
// takes locks) while it is looked at.
struct FoundCopy {
    ui::OwnFolder folder;
    std::string name;
    struct stat st {};
    std::shared_ptr<ui::HeldFd> held;
    bool current = false;  // named by this version, whose saves say on the file which copy holds its text
};

// The held copies that ended saves left for `file` among this account's
// state folders, the newest first. `complete` (when given) is false where
// a state folder there could not be read to its end: a copy may be missed.
std::vector<FoundCopy> copiesOfEndedSavesFor(const CopiedFile& file, bool* complete = nullptr);

// Removes it, while its name is still that file: true once it is gone.
bool removeFound(const FoundCopy& copy);

// The held copy to offer for the file open at `fd` (`file`), whose bytes are
// `there` (when they could be read): where the disk keeps marks, the one
// the file names as holding its text, when it is this account's and the
// file does not hold that text whole; the copies the file does not name go
// (they can never be offered), and so do the ones a save by a rename left
// for this account with no file. Where the disk keeps none, the newest an
// ended save left, unless the file holds its text whole (then they all go).
// `complete` (when given) is false where a copy could not be looked for (a
// state folder, or a copy there, that could not be opened): one may be
// missed, and nothing the file names is dropped then.
std::optional<HeldCopy> copyToOffer(int fd, const CopiedFile& file, const std::optional<std::string>& there,
                                    bool* complete = nullptr);

// A save has made `file` whole: every held copy ended saves left for it
// goes, but `kept` (the teacher keeps it, to be offered at the next open)
// and `own` (the save's own, which the caller removes last). True when all
// of them went (none was missed).
bool dropCopiesMadeBefore(const CopiedFile& file, const std::optional<HeldCopy>& kept, const std::string& own);

// This account's copy `name`, of an ended save, in its state folders.
// `complete` (when given) is set false where it may be there unseen.
std::optional<FoundCopy> ownCopyNamed(const std::string& name, bool* complete = nullptr);

// The copy `kept`, made for `from`, named for `to` instead: the file it was
// for is `to` now, a new file in its place (a save by a rename on a disk
// that keeps no marks).
void keepFor(const HeldCopy& kept, const CopiedFile& from, const CopiedFile& to);

// The held copy a save in place makes and holds: the whole text, synced,
// under the name the next open of the file looks for, before the file is
// touched. Left where it is when this object ends, unless dropped: a save
// that could not write the file whole leaves it for the next open.
class HeldCopyMade {
public:
    HeldCopyMade(const CopiedFile& file, const std::string& bytes);
    ~HeldCopyMade() { copy_.leave(); }
    HeldCopyMade(const HeldCopyMade&) = delete;
    HeldCopyMade& operator=(const HeldCopyMade&) = delete;

    int error() const { return error_; }
    std::string path() const { return copy_.path().string(); }
    std::string name() const { return copy_.path().filename().string(); }
    // The file holds the text whole: the copy goes.
    void drop() { copy_ = ui::RunFile(); }

private:
    ui::RunFile copy_;
    int error_ = 0;
};

// The folder's names reach the disk (a rename, a new file).
void syncFolder(int folder);

// Writes all of `bytes` to `fd` (from `at` when given, else where it
// stands); false with errno set.
bool writeAll(int fd, const std::string& bytes, std::optional<off_t> at = std::nullopt);

}  // namespace nb::app
