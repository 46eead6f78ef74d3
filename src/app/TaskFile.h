#pragma once
// Task files: plain text, one task per line, written in UTF-8 behind a
// byte-order mark with CR LF after every line, so that what is saved comes
// back exactly. Files written elsewhere open too: UTF-16 behind its mark,
// valid UTF-8 as UTF-8, anything else in the single-byte Windows-1252 code
// page.
#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/types.h>

#include "ui/FileReading.h"
#include "ui/FileWrites.h"

namespace nb::app {

// Lines of a text split at each CR, LF or CR LF. A final line break ends the
// last line without adding an empty one.
std::vector<std::string> splitLines(const std::string& text);

// Where the column tutor's task that starts at `pos` of a task text ends:
// after its "=" (each "=" ends a task, two may stand on one line), or, on a
// line without one, at the line's end (never in the next line). The tutor
// reads a task up to there alone and goes on after it whatever it made of
// it, so a line it cannot work is skipped once and never takes the line
// after it along. (An algebra tutor's line is one expression, cut at its
// line break.)
std::size_t taskEnd(std::string_view text, std::size_t pos);

// The bytes of a text file (a task file, the password file) as UTF-8. A
// leading byte-order mark says UTF-8 and is dropped (only the first: a
// U+FEFF of the text behind it is kept), or UTF-16 (FF FE little-endian, FE
// FF big-endian, as a Windows editor saves "Unicode"); bytes without one are
// read as UTF-16 when they have its shape (at least half of their pairs
// hold a NUL on the side of a Latin character's high byte, more than on the
// other side, and none holds two), else
// kept when they are valid UTF-8, otherwise read as Windows-1252. Bytes
// handed over are decoded in their own buffer where they are UTF-8 already,
// so that a big file is never held twice.
std::string decodeTaskBytes(std::string bytes);

// A text with each of its line breaks (CR, LF or CR LF) made CR LF and the
// one that ends its last line dropped: the text of its lines (splitLines)
// joined by CR LF, as the task editor's memo holds them. A text whose breaks
// are CR LF already keeps its buffer.
std::string crLfJoinedLines(std::string text);

// Lines to the bytes of a task file: a byte-order mark, then each line
// followed by CR LF, in UTF-8.
std::string encodeTaskLines(const std::vector<std::string>& lines);

// Where a task file was read from or last saved to: its folder, held open as
// it was found, so that it is known by what it is wherever it is moved, and
// the file's name in it.
struct FilePlace {
    ui::OwnFolder folder;
    std::string name;
};

// The held copy of a save written in place: the whole text it writes, kept
// in a folder of this account's own that no other account may open, write
// in or move (speech::UserStateFolder: the user's state folder, else the
// account's folder in the temporary folder) from before the file is touched
// until the file holds the text whole. A save cut off in between (the
// program killed, a power cut) leaves it there, named after the file it was
// for as the file is (its device and number, and what tells it from another
// file given that number), for the next open or save of that file, under
// any name, to find and offer. A copy of a run that is not known to have
// ended (a save under way, in this program or another of this account, by
// its lock; where locks fail, one of another PID namespace) is never taken
// for one of an ended save, offered or removed.
struct HeldCopy {
    ui::OwnFolder folder;
    std::string name;
    std::time_t made = 0;  // when its save began
    dev_t dev = 0;         // the copy itself, as it was found
    ino_t ino = 0;
    // The older copies for the same file, which this one's save came after.
    std::vector<std::pair<ui::OwnFolder, std::string>> older;
    std::string path() const { return (folder.path / name).string(); }
    // The same copy: the same file of the state folder, under its name.
    bool operator==(const HeldCopy& o) const;
};

// Replaces the file with the bytes, or leaves it as it was: the bytes go to a
// temporary file in the same folder (open to no other account until it has
// the old file's rights), are flushed to the disk, and only then is it
// renamed over the old one, given the old one's owner, group, mode and ACL.
// Where the new file cannot take them (another account's file that this one
// may write: only root gives a file away), the file is written over in place
// once the bytes are whole in a held copy (above), which is removed once the
// file holds them whole, and kept, named in the message, when it could not
// be written whole. A save holds the file (SaveMark.h: a mark and a lock
// only an account that may write the file can take, never a reader's)
// against every other save and open of it while it writes, and each waits
// a few seconds for one under way, then says so; the file names the held
// copy that holds the text it is to have, so that a file saved whole since
// is offered no older text. Once the file holds the bytes whole, the
// held copies earlier saves of it left go, but `kept` (a copy the teacher
// keeps, to be offered at the next open). A link on the path is followed
// only where no other account can have put it at its name: in a folder of
// this account's own or root's that no other account may write in, whoever
// made the link, or in such a folder with the sticky bit, when the link is
// this account's own or root's; any other is refused, named. A request to
// end the program (SIGTERM, SIGHUP, SIGINT) waits for the save's end.
// Throws std::runtime_error with a French message when anything fails (disk
// full, no right to write, another save under way), after removing the
// temporary file. Bytes above `limit`, the size the file is read back at
// (every file written here opens in the task editor), are refused before
// anything is written: what is saved always opens again.
//
// Given `place` (the folder a task file was read from or last saved to),
// the save goes into that very folder under that name, or is refused, said:
// a name on the path that another account moved since (the file's folder
// renamed away in a class folder open to all, and another folder of the
// teacher's put at its name) leads elsewhere, where nothing is written. Once
// the file is written, `place` is where it was written.
void writeFileAtomically(const std::string& path, const std::string& bytes, std::size_t limit = ui::kTaskFileLimit,
                         FilePlace* place = nullptr, const std::optional<HeldCopy>& kept = std::nullopt);

// The held copy an ended save left for the file at `path`, if any: the
// newest. Where the file holds its text whole, its save wrote the file to
// its end: that copy, and every older one, goes on the way, and none is
// given. A copy made before the file itself (where the file system keeps a
// file's birth) is another file's: not given. The file is the one a save
// given `place` writes: its name in that folder, when it holds one; else
// the one the path leads to, walked as openTaskFile walks it. Throws
// std::runtime_error with a French message (a save's refusal) where the
// system could not answer while it looked (too many files open, a disk that
// fails): a save that went on would drop a copy the teacher was not asked of.
std::optional<HeldCopy> heldCopyFor(const std::string& path, const FilePlace* place = nullptr);

// A task file as the task editor opens it: its text (as readTaskText gives
// it), the held copy an ended save left for it (as heldCopyFor finds it),
// both of the file as it was read, through one descriptor, while no save in
// place of it was under way (one is waited for a few seconds, then said),
// and its place: the path walked one name at a time, each link followed as
// the system would, the file opened in the folder the walk found it in
// (never through a link put there since), that folder held as it was.
// Throws std::runtime_error with a French message when it cannot be read.
struct OpenedTaskFile {
    std::string text;
    std::optional<HeldCopy> held;
    FilePlace place;
};
OpenedTaskFile openTaskFile(const std::string& path);
// A held copy's text as the editor shows it (readTaskText); throws as that does.
std::string heldCopyText(const HeldCopy& copy);
// Removes it, and the older copies for its file.
void dropHeldCopy(const HeldCopy& copy);

// The bytes of a whole regular file of at most `limit` bytes; throws
// std::runtime_error with a French message naming the file and the cause
// when it is absent, is not a regular file, is too big or cannot be read.
std::string readFileBytes(const std::string& path, std::size_t limit = ui::kTaskFileLimit);

// A name chosen in a save dialog without an extension gets ".txt".
std::string withTxtExtension(const std::string& path);

// Whole-file helpers; they throw std::runtime_error with a French message
// when the file cannot be read or written.
std::vector<std::string> readTaskFile(const std::string& path);
// The file's lines joined by CR LF (crLfJoinedLines): what the task editor
// shows, made without a line of it held apart.
std::string readTaskText(const std::string& path, std::size_t limit = ui::kTaskFileLimit);
// `place` and `kept` as writeFileAtomically takes them.
void writeTaskFile(const std::string& path, const std::vector<std::string>& lines, FilePlace* place = nullptr,
                   const std::optional<HeldCopy>& kept = std::nullopt);

// Windows-1252 to UTF-8.
std::string cp1252ToUtf8(const std::string& s);
bool validUtf8(const std::string& s);

}  // namespace nb::app
