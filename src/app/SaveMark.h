#pragma once
// What a task file itself says of the saves of it, kept in an extended
// attribute of the file that only an account that may write the file can
// set or remove (a pupil who may only read it can neither hold the file
// nor change what it says):
//  - the runs that hold it: a save under way, so that no other save writes
//    it at once and no open reads it mid-way, or one cut off there (each run
//    under a name of its own: two that come at once each see the other and
//    give way, a while, so that one only goes on);
//  - the held copy that holds the text the file is to have, in the state
//    folder of the account that made it: while a save in place may have
//    left the file cut, or while the teacher keeps that text ("Oui" at a
//    save onto the file), to be offered at the next open;
//  - the copies of other accounts that a save by a rename left with no
//    file to be offered for, so that those accounts drop them.
// A file written since by any save says nothing of an older copy: an older
// text is never offered for a file saved whole after it.
//
// The run that holds the file also holds, while it lives, a record write
// lock on one byte far past the file's end: only a descriptor open for
// writing takes one, and the system lets it go however the run ends, so a
// holder whose lock is gone is a cut save's. Where a reader's record read
// lock keeps that lock from being taken, the hold goes without it, and the
// holder's run mark (ui::thisRunsMark) tells whether it has ended. A disk
// that keeps no extended attributes (FAT, some network disks) holds the file
// by the lock alone.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace nb::app {

// A held copy as a file's mark names it: the account that made it, and its
// name in that account's state folder.
struct CopyRef {
    uid_t owner = uid_t(-1);
    std::string name;
    bool operator==(const CopyRef&) const = default;
};

// What a file says of its text: the held copy that holds the text the file
// is to have, and the copies other saves left with no file.
struct FileMark {
    std::string file;  // the file it was written on (CopiedFile::id): a mark copied to another file is not its
    std::optional<CopyRef> text;
    // While a save in place is under way: the copy the teacher keeps, to be
    // offered once the file holds the save's text whole.
    std::optional<CopyRef> keep;
    std::vector<CopyRef> gone;
    bool empty() const { return !text && !keep && gone.empty(); }
    bool operator==(const FileMark&) const = default;
};

// What the file open at `fd` (`file` its id) says of its text: false with
// errno set when that cannot be read (ENOTSUP: the disk keeps no marks). A
// mark that cannot be parsed, or was written on another file, reads as an
// empty one.
bool readMark(int fd, const std::string& file, FileMark& mark);
// Writes the mark on the file (removes it when it is empty): 0, or the error
// number (ENOTSUP where the disk keeps none).
int writeMark(int fd, const FileMark& mark);

// Another save of the file is under way at `fd`: a run that holds it and
// still runs, or a write lock on its byte (a save on a disk without marks).
bool saveUnderWay(int fd);

// The account that holds the file, as the messages name it ("", where it
// cannot be told).
std::string holderName(int fd);

// The hold of a save on the file open for writing at `fd` (the file whose
// id is `file`): taken on its making, waiting `wait` at most for another
// save's, and given up on its end (the mark left without a holder, with the
// text it then names), unless the run is cut off first. error() is 0 once
// held; EWOULDBLOCK when another save still held it after that wait;
// EDEADLK where another program's read lock keeps off the lock on a disk
// without marks (nothing then holds the file against another save); another
// error number when the mark cannot be written.
class SaveHold {
public:
    SaveHold(int fd, const std::string& file, std::chrono::milliseconds wait);
    ~SaveHold();
    SaveHold(const SaveHold&) = delete;
    SaveHold& operator=(const SaveHold&) = delete;

    int error() const { return error_; }
    // The disk keeps marks: the file says what the save does to it.
    bool marked() const { return marked_; }
    // What the file said as the hold was taken (its holder ended): the text
    // and the copies it named are carried on.
    const FileMark& found() const { return found_; }
    // The held copy `text` holds the file's text from now on (the file may
    // be cut), and `keep` is the one the teacher keeps: said, on the disk,
    // before the file is touched. 0, or the error number.
    int holdText(const std::optional<CopyRef>& text, const std::optional<CopyRef>& keep);
    // The save's end: the file says `text` (the copy the teacher keeps, or
    // none) and the copies `gone`, and no holder. 0, or the error number.
    int release(const std::optional<CopyRef>& text, const std::vector<CopyRef>& gone);

private:
    int fd_;
    FileMark mark_;
    FileMark found_;
    bool marked_ = false;
    bool held_ = false;
    int error_ = 0;
};

}  // namespace nb::app
