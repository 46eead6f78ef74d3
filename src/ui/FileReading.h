#pragma once
// Reading a file the program is given, whatever sits at its path: it never
// waits on it (a FIFO, a terminal) and never reads past a size no real file
// of that kind reaches (a device such as /dev/zero has no end). Only a
// regular file is read; anything else is refused with its cause, and a path
// where nothing at all exists is told apart from one that cannot be seen.
#include <fcntl.h>

#include <cstddef>
#include <string>

#include "ui/PathSteering.h"

namespace nb::ui {

inline constexpr std::size_t kMegabyte = std::size_t(1) << 20;
// Well above what any real file of each kind holds. A lesson's task file is
// a few kilobytes; the limit is what the task editor still loads in a few
// seconds within a few hundred megabytes: its Qt widget keeps some 450 bytes
// a line, so that 4 MB of the shortest tasks ("1+2=", 700 000 lines) take
// under three seconds and 400 MB (bench/task-file-bench --qt).
inline constexpr std::size_t kTaskFileLimit = 4 * kMegabyte;
inline constexpr std::size_t kPictureLimit = 16 * kMegabyte;
inline constexpr std::size_t kPasswordFileLimit = 1 * kMegabyte;
inline constexpr std::size_t kSpeechListLimit = 16 * kMegabyte;
inline constexpr std::size_t kSpeechHeaderLimit = 64 * 1024;

struct FileRead {
    enum class Outcome { Read, Absent, Failed };
    Outcome outcome = Outcome::Failed;
    std::string bytes;  // the whole file when Read
    int error = 0;      // errno of the failure (EISDIR, EINVAL for another kind of file, EFBIG too big)
    std::string cause;  // in French, for the user: why it was not read

    bool read() const { return outcome == Outcome::Read; }
    bool absent() const { return outcome == Outcome::Absent; }
};

// Whether a link at the end of a path is followed by the system (as for
// any file the user names), or not at all (a name a walk has judged and
// found to be no link: a link put there since fails).
enum class LastLink { Followed, Refused };

// The whole of the regular file at path, of at most `limit` bytes. Absent
// only when the path itself names nothing (a link to nothing is Failed: the
// link is there). A folder, FIFO, socket or device, a file above the limit
// or one that cannot be opened or read is Failed with its cause. A relative
// path is taken from `folder` when given (an open folder's descriptor).
FileRead readRegularFile(const std::string& path, std::size_t limit, int folder = AT_FDCWD,
                         LastLink last = LastLink::Followed);

// The two halves of readRegularFile, for a caller that asks something of
// the file between them (its lock, what it is): the file at `path` opened
// as readRegularFile opens it, its descriptor (the caller's to close), or
// -1 with `failure` the outcome; and the whole of the file open at `fd`, as
// readRegularFile reads it (only a regular file, of at most `limit` bytes).
int openToRead(const std::string& path, FileRead& failure, int folder = AT_FDCWD,
               LastLink last = LastLink::Followed);
FileRead readOpenFile(int fd, std::size_t limit);

// The same first half, the path walked one name at a time (walkPath), every
// link on it followed as the system would follow it, and the file opened
// through the folder the walk found it in: `end` is where the walk ended,
// that folder held open.
int openToReadWalked(const std::string& path, FileRead& failure, PathEnd& end);

// "Impossible de lire le fichier NAME : CAUSE." for a read that was not Read.
std::string readFailure(const std::string& shownName, const FileRead& r);

// A size limit in French, as the messages give it: "4 Mo", "64 Ko".
std::string sizeText(std::size_t limit);

}  // namespace nb::ui
