#pragma once
// What the program's own writes share: the French words for why a file could
// not be written, a run's own files and the removal of what a run killed
// mid-way left behind, and folders of this account's own in a place every
// account writes in (its own one, and one run's scratch folders).
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace nb::ui {

// The error number given to a file that is not a regular one (a device, a
// FIFO, a folder): it is never written.
inline constexpr int kNotARegularFile = ENODEV;

// Why a write failed, in French, from its error number ("le disque est plein").
std::string whyNotWritten(int err);

// Why a file is not written at all: its bytes would pass `limit`, the size
// the program reads back of a file of its kind (FileReading.h), so that it
// would be refused the next time it is read.
std::string whyTooBigToReadBack(std::size_t limit);

// A folder for this account's files alone. `error` is 0 when `path` can be
// written in; else the error number of the failure, and `path` names the
// folder that was meant (for the message) and is not to be written in. A
// folder that can be written in is held open as it was found (`held`): its
// files are made, written and removed relative to it (openat, unlinkat),
// never by its name again, so that a folder another account puts at that
// name later (where it may rename this one away) is never written in.
struct OwnFolder {
    std::filesystem::path path;
    int error = 0;
    std::shared_ptr<const int> held = {};  // its descriptor, closed with the last copy
    // The descriptor to make its files relative to; -1 when it is not held.
    int fd() const { return held ? *held : -1; }
};

// `path` held by `fd` (an open folder), which the result then owns.
OwnFolder heldFolder(const std::filesystem::path& path, int fd);

// How long a run held its file locked (flock): for its whole life (a
// RunFile, a save's temporary file among them), or only while it wrote it
// (the sound files of earlier versions, which locked nothing).
enum class LockedFor { RunsLife, Writing };

// Removes the files of `folder` named by one of `patterns` whose run has
// ended: '#' stands for the process id of the run that made the file, '?'
// for one character of any kind. Only regular files of this account's own
// are removed; folders, links, FIFOs, devices, another account's files and
// other names are left. A file someone holds a lock on is never removed (a
// run of another PID namespace sharing the folder, whose ids mean nothing
// here, holds its file so). A file locked for its run's life is removed
// whenever no one holds its lock, whatever process has its id here (pid 1
// always lives); one locked only while written also needs no process of that
// id to be running. Where the file system takes no lock (flock answers
// ENOLCK, as on some network file systems), the process id alone tells: a
// file of an id that no process has here is removed (then a run of another
// PID namespace may lose its file, and one killed as pid 1 of its namespace
// leaves its file there). Returns how many were removed.
std::size_t removeFilesOfEndedRuns(const OwnFolder& folder, std::initializer_list<std::string_view> patterns,
                                   LockedFor locked = LockedFor::Writing);
// The same for a folder by its name.
std::size_t removeFilesOfEndedRuns(const std::filesystem::path& folder, std::string_view pattern);

// Whether the run that made the file open at `fd` has ended, as its lock
// tells: a run holds its file locked (flock) while it lives (a RunFile), so
// that a lock this process can take (and then holds while `fd` is open)
// says it has ended, whatever process has its id now, and one it cannot
// (EWOULDBLOCK) says it runs, whatever PID namespace it runs in. Where the
// file system takes no locks (flock answers ENOLCK, as on a network file
// system without its lock service), `withoutLocks` tells.
bool runHasEnded(int fd, const std::function<bool()>& withoutLocks);

// Where and when this run runs, as a file of its can keep it in its name
// (letters, digits and '-'): the boot's id, the number of its PID namespace
// and the moment this process started (clock ticks since the boot), so
// that another run can tell, where locks fail, whether it has ended.
std::string thisRunsMark();
// Whether the run of the process `pid` (an id of that run's own namespace)
// whose mark is `mark` is known to have ended: a run of another boot; a run
// of this boot and PID namespace of which no process of that id is left,
// or one that started at another moment; this very run. A run of another
// namespace, or a mark that cannot be read, is not known to have ended: its
// id means nothing here.
bool markedRunHasEnded(std::string_view mark, long pid);

// The two are one file (the same device and number), both held open or
// one held and the other looked at, so that no other file can have taken
// the number meanwhile.
bool sameFile(const struct stat& a, const struct stat& b);

// The error number tells that the system could not answer (too many files
// open, no memory, a disk that fails), not what is there: asked again, it
// may answer.
bool couldNotAnswer(int err);

// The name `name` of the folder is still the file open at `fd` (not
// removed, nor replaced by another meanwhile).
bool nameHolds(int folder, const std::string& name, int fd);

// A file of this run's own: named `prefix`, the process id, '-', six random
// letters or digits and `suffix` (the pattern `prefix`#-??????`suffix`), a
// name no other run's file has, not even one of another PID namespace with
// the same id; made new in its folder, held open and locked (flock) until it
// is given up, so that removeFilesOfEndedRuns (LockedFor::RunsLife) never
// takes it for an ended run's, and then removed, while its name is still
// this file (what another account put at the name in a folder open to all
// is left). Where the file system takes no lock, it is made and held all
// the same, unlocked (one file a run). It is made open to its owner alone
// (0600, also under a mask that would have left it unwritable, umask 0277):
// no other account can open it before it is given the rights it is to
// have, and read through that descriptor what is written into it later.
class RunFile {
public:
    RunFile() = default;
    // Makes it; error() says why not (the name tried is still given).
    RunFile(const OwnFolder& folder, const std::string& prefix, const std::string& suffix);
    ~RunFile();
    RunFile(RunFile&& other) noexcept;
    RunFile& operator=(RunFile&& other) noexcept;
    RunFile(const RunFile&) = delete;
    RunFile& operator=(const RunFile&) = delete;

    int fd() const { return fd_; }
    int error() const { return error_; }
    std::filesystem::path path() const { return folder_.path / name_; }
    // Renames it `name` in its folder (over what is there), where it stays:
    // it is closed and no longer this run's to remove. 0, or the error
    // number of the rename (the file is then still this run's).
    int keepAs(const std::string& name);
    // Renames it `name` in its folder (never over a name taken), where it
    // is still this run's: held, locked, and removed when given up. 0, or
    // the error number of the rename (the old name is kept).
    int rename(const std::string& name);
    // Closes it and leaves it where it is, no longer this run's to remove.
    void leave();

private:
    void giveUp();
    OwnFolder folder_;
    std::string name_;
    int fd_ = -1;
    int error_ = 0;
};

// While it lives, a request to end the program (SIGTERM as a closed
// session sends it, SIGHUP, SIGINT) waits: the work under way (a save
// writing a file in place) is not cut off in the middle. The signal's
// handler only notes that it came; once this object ends, the handlers of
// before are put back and a signal that came is sent again to the process,
// which then ends (or does what it was set to do) as it would have. For one
// thread's work at a time: the handlers are the whole process's.
class StopRequestsWait {
public:
    StopRequestsWait();
    ~StopRequestsWait();
    StopRequestsWait(const StopRequestsWait&) = delete;
    StopRequestsWait& operator=(const StopRequestsWait&) = delete;
};

// This account's folder `wanted` in a place every account writes in (the
// system's temporary folder): used only when it is a real folder (not a
// link) owned by this account and open to no other (no group or other
// permission), made so (mode 0700, whatever the mask) when nothing is there.
// When something else holds the name (another account's folder, one open
// to others, a link, a file), a folder of this account's own named
// `wanted`.XXXXXX beside it is taken, one made before if it is there, else
// a new one. The folder is checked as it is held (OwnFolder::held).
OwnFolder privateFolder(const std::filesystem::path& wanted);

// The folder privateFolder would give when it is there already; never
// makes one. ENOENT when there is none.
OwnFolder existingPrivateFolder(const std::filesystem::path& wanted);

// A new folder of this account's own, mode 0700 whatever the mask, named
// `prefix` and six random characters, for one run's scratch files in a
// shared place.
OwnFolder freshPrivateFolder(const std::string& prefix);

// One run's scratch folder in a place every account writes in: a new folder
// as freshPrivateFolder makes it, held under a lock (flock, on the folder as
// it is held) while this object lives, then emptied through the folder held
// and removed by its name only while the name is still that folder. Its
// files are made and read through folder().fd(), never by its name: another
// account may rename it away and put a link at the name. A run killed on
// the way leaves it behind without its lock, for removeScratchOfEndedRuns to
// find.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // As OwnFolder: the folder, or the error number of the failure to make it.
    const OwnFolder& folder() const { return folder_; }

private:
    OwnFolder folder_;
    bool held_ = false;  // locked, and to be emptied and removed
};

// Removes the scratch folders `prefix`XXXXXX that this account's ended runs
// left: a real folder (not a link) of this account's, open to no other,
// whose lock no run holds (so never a live run's, whatever PID namespace
// it runs in), holding nothing but regular files named in `files`. Any
// other name of that form is left whole; where the file system takes no
// lock, nothing is removed. Returns how many were removed.
std::size_t removeScratchOfEndedRuns(const std::string& prefix, std::span<const std::string_view> files);

}  // namespace nb::ui
