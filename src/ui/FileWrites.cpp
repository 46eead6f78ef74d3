#include "ui/FileWrites.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <mutex>
#include <system_error>
#include <vector>

#include "ui/FileReading.h"
#include "ui/PathSteering.h"

namespace nb::ui {

std::string whyNotWritten(int err) {
    switch (err) {
        case ENOSPC:
        case EFBIG:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return "le disque est plein";
        case EACCES:
        case EPERM:
        case EROFS:
            return "l'écriture n'est pas permise dans ce dossier";
        case ENOENT:
        case ENOTDIR:
            return "le dossier n'existe pas";
        case ELOOP:
            return "les liens symboliques forment une boucle ou une chaîne trop longue";
        case kNotARegularFile:
        case ENXIO:
        case EISDIR:
            return "ce n'est pas un fichier ordinaire";
        case ENAMETOOLONG:
            return "le nom est trop long";
        case EINVAL:
            // A name the file system itself refuses: a FAT or NTFS stick
            // takes no ':' or '?', some drivers no accented letter.
            return "le disque n'accepte pas ce nom de fichier";
        default:
            return "erreur d'écriture";
    }
}

std::string whyTooBigToReadBack(std::size_t limit) {
    return "le fichier dépasserait " + sizeText(limit) + " et le programme ne pourrait plus le lire";
}

namespace {

// The process id the name holds where the pattern has '#', or -1 when the
// name does not follow the pattern.
long pidInName(std::string_view name, std::string_view pattern) {
    long pid = -1;
    std::size_t i = 0;
    for (char p : pattern) {
        if (p == '#') {
            const std::size_t start = i;
            long v = 0;
            while (i < name.size() && name[i] >= '0' && name[i] <= '9' && i - start < 9) v = v * 10 + (name[i++] - '0');
            if (i == start) return -1;
            pid = v;
        } else if (i >= name.size() || (p != '?' && name[i] != p)) {
            return -1;
        } else {
            ++i;
        }
    }
    return i == name.size() ? pid : -1;
}

bool running(long pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH); }

}  // namespace

bool runHasEnded(int fd, const std::function<bool()>& withoutLocks) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    return errno != EWOULDBLOCK && withoutLocks();
}

namespace {

// Removes `name` of the folder, a file of the run `pid`, when that run has
// ended, as removeFilesOfEndedRuns tells it: the lock decides, and the
// process id is a hint where the file system takes none. The lock is held
// while the file is removed, so that no run takes it up meanwhile.
bool removeIfEnded(int folder, const char* name, long pid, LockedFor locked) {
    if (locked == LockedFor::Writing && running(pid)) return false;
    const int fd = ::openat(folder, name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ended = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
        ended = runHasEnded(fd, [pid] { return !running(pid); });
    const bool removed = ended && ::unlinkat(folder, name, 0) == 0;
    ::close(fd);
    return removed;
}

// The folder at `p` when it is a real one (not a link) of this account's
// own, closed to others (ownClosedFolder), held open as it was checked; -1
// otherwise.
int openOwnClosedFolder(const std::filesystem::path& p) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && ownClosedFolder(st)) return fd;
    ::close(fd);
    return -1;
}

// The folder this run has just made at `p` (mkdir, mkdtemp), held and given
// mode 0700: a mask (umask 0277) may have taken this account's own rights
// away. -1 when what is at the name is not this account's (another account
// put its own there in the meantime).
int holdMadeFolder(const std::filesystem::path& p) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && ::fchmod(fd, 0700) == 0) return fd;
    ::close(fd);
    return -1;
}

constexpr std::size_t kFreshLetters = 6;  // the XXXXXX of mkdtemp

// A folder `wanted`.XXXXXX made by an earlier run beside a name it found taken.
OwnFolder earlierFreshFolder(const std::filesystem::path& wanted) {
    const std::string stem = wanted.filename().string() + ".";
    std::error_code ec;
    for (std::filesystem::directory_iterator it(wanted.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != stem.size() + kFreshLetters || !name.starts_with(stem)) continue;
        if (const int fd = openOwnClosedFolder(it->path()); fd >= 0) return heldFolder(it->path(), fd);
    }
    return {wanted, ENOENT};
}

// Six random letters and digits.
std::string randomLetters() {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[kFreshLetters];
    if (::getrandom(bytes, sizeof bytes, 0) != ssize_t(sizeof bytes)) {
        // No random source: the clock, which differs from run to run.
        timespec t {};
        ::clock_gettime(CLOCK_REALTIME, &t);
        unsigned long long v = (unsigned long long)t.tv_nsec * 2654435761ULL ^ (unsigned long long)t.tv_sec;
        for (auto& b : bytes) b = (unsigned char)(v >>= 5);
    }
    std::string s;
    for (const unsigned char b : bytes) s += kLetters[b % (sizeof kLetters - 1)];
    return s;
}

}  // namespace

OwnFolder heldFolder(const std::filesystem::path& path, int fd) {
    return {path, 0, std::shared_ptr<const int>(new int(fd), [](const int* p) {
                ::close(*p);
                delete p;
            })};
}

OwnFolder freshPrivateFolder(const std::string& prefix) {
    // In a folder open to all without the sticky bit, another account may
    // move the new folder away and put something of its own at its name
    // before it is held: that name is given up (what stands there is not
    // this run's) and another folder made.
    std::string name;
    for (int tries = 0; tries < 8; ++tries) {
        name = prefix + std::string(kFreshLetters, 'X');
        if (::mkdtemp(name.data()) == nullptr) return {prefix, errno ? errno : EIO};
        if (const int fd = holdMadeFolder(name); fd >= 0) return heldFolder(name, fd);
    }
    return {name, EPERM};
}

OwnFolder existingPrivateFolder(const std::filesystem::path& wanted) {
    if (const int fd = openOwnClosedFolder(wanted); fd >= 0) return heldFolder(wanted, fd);
    // Nothing at the name: no run had to go beside it (the common case, and
    // no look through a folder that may hold thousands of names).
    struct stat st {};
    if (::lstat(wanted.c_str(), &st) != 0) return {wanted, ENOENT};
    return earlierFreshFolder(wanted);
}

OwnFolder privateFolder(const std::filesystem::path& wanted) {
    if (::mkdir(wanted.c_str(), 0700) == 0) {
        if (const int fd = holdMadeFolder(wanted); fd >= 0) return heldFolder(wanted, fd);
    } else if (errno != EEXIST) {
        return {wanted, errno};
    }
    if (OwnFolder found = existingPrivateFolder(wanted); !found.error) return found;
    OwnFolder fresh = freshPrivateFolder(wanted.string() + ".");
    if (fresh.error) fresh.path = wanted;
    return fresh;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

namespace {

// A character mkdtemp puts in place of an X.
bool isFreshLetter(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The open folder is still the one at `path` (not removed, nor replaced).
bool stillAt(int fd, const std::filesystem::path& path) {
    struct stat held {}, there {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &there) == 0 && sameFile(held, there);
}

// The names in the open folder (but "." and ".."); false when they could
// not all be read.
bool namesIn(int fd, std::vector<std::string>& names) {
    const int listed = ::dup(fd);
    if (listed < 0) return false;
    DIR* dir = ::fdopendir(listed);
    if (!dir) {
        ::close(listed);
        return false;
    }
    errno = 0;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    const bool ok = errno == 0;
    ::closedir(dir);
    return ok;
}

// Whether every name in the open folder is a regular file (not a link)
// named in `files`; those names go to `names`.
bool onlyTheseFiles(int fd, std::span<const std::string_view> files, std::vector<std::string>& names) {
    if (!namesIn(fd, names)) return false;
    for (const std::string& name : names) {
        struct stat st {};
        if (std::find(files.begin(), files.end(), name) == files.end() ||
            ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            return false;
    }
    return true;
}

}  // namespace

ScratchFolder::ScratchFolder(const std::string& prefix) {
    // A run that sweeps the folders of ended runs may find this one between
    // its making and its lock, and remove it (it is empty): another is made.
    // The lock is taken on the folder as it is held, not opened again by its
    // name: the folder locked is the one worked in and emptied.
    for (int tries = 0; tries < 8; ++tries) {
        folder_ = freshPrivateFolder(prefix);
        if (folder_.error) return;
        const int fd = folder_.fd();
        // Where the file system takes no lock, no run removes the folder.
        if ((::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) && stillAt(fd, folder_.path)) {
            held_ = true;
            return;
        }
        // Taken by a sweep (which removes it) or gone already.
    }
    folder_ = {prefix, EAGAIN};
}

ScratchFolder::~ScratchFolder() {
    // Emptied through the folder held (no other account can put a name in a
    // folder closed to it), and its name removed only while it is still this
    // folder: what another account may have put at the name in a folder open
    // to all is left whole.
    if (held_) {
        const int fd = folder_.fd();
        std::vector<std::string> names;
        namesIn(fd, names);
        for (const std::string& name : names)
            if (::unlinkat(fd, name.c_str(), 0) != 0 && errno == EISDIR) ::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
        if (stillAt(fd, folder_.path)) ::rmdir(folder_.path.c_str());
    }
}

std::size_t removeScratchOfEndedRuns(const std::string& prefix, std::span<const std::string_view> files) {
    const std::filesystem::path start(prefix);
    const std::string stem = start.filename().string();
    std::size_t removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(start.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != stem.size() + kFreshLetters || !name.starts_with(stem) ||
            !std::all_of(name.begin() + std::ptrdiff_t(stem.size()), name.end(), isFreshLetter))
            continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat st {};
        std::vector<std::string> names;
        // Held under its lock while it is emptied, so that no run takes it meanwhile.
        if (::fstat(fd, &st) == 0 && ownClosedFolder(st) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            stillAt(fd, it->path()) && onlyTheseFiles(fd, files, names)) {
            bool emptied = true;
            for (const auto& n : names) emptied = ::unlinkat(fd, n.c_str(), 0) == 0 && emptied;
            if (emptied && stillAt(fd, it->path()) && ::rmdir(it->path().c_str()) == 0) ++removed;
        }
        ::close(fd);
    }
    return removed;
}

std::size_t removeFilesOfEndedRuns(const OwnFolder& folder, std::initializer_list<std::string_view> patterns,
                                   LockedFor locked) {
    if (folder.fd() < 0) return 0;
    // A descriptor of its own to read the names with: the folder's own stays
    // as it is for its other users.
    const int listing = ::openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* d = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!d) {
        if (listing >= 0) ::close(listing);
        return 0;
    }
    std::size_t removed = 0;
    while (const dirent* e = ::readdir(d)) {
        long pid = -1;
        for (const std::string_view pattern : patterns)
            if (pid <= 0) pid = pidInName(e->d_name, pattern);
        if (pid > 0 && removeIfEnded(folder.fd(), e->d_name, pid, locked)) ++removed;
    }
    ::closedir(d);
    return removed;
}

std::size_t removeFilesOfEndedRuns(const std::filesystem::path& folder, std::string_view pattern) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    return removeFilesOfEndedRuns(heldFolder(folder, fd), {pattern});
}

// A run's file is its owner's alone until it is given other rights.
constexpr mode_t kRunFileMode = 0600;

RunFile::RunFile(const OwnFolder& folder, const std::string& prefix, const std::string& suffix) : folder_(folder) {
    const auto newName = [&] { name_ = prefix + std::to_string(::getpid()) + "-" + randomLetters() + suffix; };
    newName();  // the name meant, for the message, where none can be made
    error_ = folder.error ? folder.error : EBADF;
    if (folder.fd() < 0) return;
    for (int tries = 0; tries < 100; ++tries, newName()) {
        const int fd = ::openat(folder.fd(), name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kRunFileMode);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            error_ = errno ? errno : EIO;
            return;
        }
        // Held from here on. Where the file system takes no lock (ENOLCK),
        // the file is the run's all the same, and the clean-up goes by its
        // process id. A clean-up that found it unheld just before may have
        // removed it: then it is made again under another name.
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat st {};
        if (const bool seen = ::fstat(fd, &st) == 0; !seen || st.st_nlink == 0) {
            if (!seen) ::unlinkat(folder.fd(), name_.c_str(), 0);
            ::close(fd);
            continue;
        }
        if ((st.st_mode & 07777) != kRunFileMode) (void)::fchmod(fd, kRunFileMode);
        fd_ = fd;
        error_ = 0;
        return;
    }
    error_ = EEXIST;
}

bool couldNotAnswer(int err) {
    return err == EMFILE || err == ENFILE || err == ENOMEM || err == EIO || err == EINTR || err == EAGAIN;
}

bool nameHolds(int folder, const std::string& name, int fd) {
    struct stat held {}, there {};
    return ::fstat(fd, &held) == 0 && ::fstatat(folder, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
           sameFile(held, there);
}

namespace {

// The first line of a file of /proc or /sys ("" when it cannot be read).
std::string firstLineOf(const char* path) {
    std::string line;
    if (FILE* f = std::fopen(path, "re")) {
        char buf[512];
        if (std::fgets(buf, sizeof buf, f)) line = buf;
        std::fclose(f);
    }
    if (line.ends_with('\n')) line.pop_back();
    return line;
}

// When the process `pid` (of the namespace /proc shows) started, in clock
// ticks since the boot: the 22nd field of its stat, after its name (which
// may hold spaces and parentheses); empty when it is not there.
std::string startOf(const std::string& pid) {
    const std::string stat = firstLineOf(("/proc/" + pid + "/stat").c_str());
    std::size_t at = stat.rfind(')');
    for (int field = 2; at != std::string::npos && field < 22; ++field) at = stat.find(' ', at + 1);
    if (at == std::string::npos) return {};
    const std::size_t end = stat.find(' ', at + 1);
    return stat.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
}

// This run's mark, in its three parts ("0" for a part that cannot be read).
struct RunMark {
    std::string boot, pidNamespace, start;
};

RunMark ownMark() {
    RunMark m;
    for (const char c : firstLineOf("/proc/sys/kernel/random/boot_id"))
        if (c != '-') m.boot += c;
    struct stat ns {};
    m.pidNamespace = ::stat("/proc/self/ns/pid", &ns) == 0 ? std::to_string(ns.st_ino) : "";
    m.start = startOf("self");
    for (std::string* part : {&m.boot, &m.pidNamespace, &m.start})
        if (part->empty() || !std::all_of(part->begin(), part->end(), [](char c) { return std::isalnum((unsigned char)c); }))
            *part = "0";
    return m;
}

// Of this process: it is the same for the whole of its life. A process
// made by fork is a run of its own, not the one it was copied from (which
// may be under way in another namespace, at the same process id).
const RunMark& thisRun() {
    static std::mutex taking;
    static RunMark mark;
    static pid_t of = 0;
    const std::lock_guard<std::mutex> held(taking);
    if (of != ::getpid()) {
        mark = ownMark();
        of = ::getpid();
    }
    return mark;
}

}  // namespace

std::string thisRunsMark() {
    const RunMark& m = thisRun();
    return m.boot + "-" + m.pidNamespace + "-" + m.start;
}

bool markedRunHasEnded(std::string_view mark, long pid) {
    const std::size_t first = mark.find('-'), second = first == std::string_view::npos ? first : mark.find('-', first + 1);
    if (second == std::string_view::npos || pid <= 0) return false;
    const std::string_view boot = mark.substr(0, first), pidNamespace = mark.substr(first + 1, second - first - 1),
                           start = mark.substr(second + 1);
    const RunMark& own = thisRun();
    if (boot == "0" || own.boot == "0") return false;
    if (boot != own.boot) return true;
    if (pidNamespace == "0" || pidNamespace != own.pidNamespace || start == "0" || own.start == "0") return false;
    // This run's own id: no save of its is under way while it looks (one
    // at a time, each removing its own file), and an earlier run of that id
    // has ended.
    if (pid == ::getpid()) return true;
    // Of this namespace: ended when no process has its id, or one that
    // started at another moment.
    const std::string now = startOf(std::to_string(pid));
    return (now.empty() && !running(pid)) || (!now.empty() && now != start);
}

void RunFile::giveUp() {
    if (fd_ >= 0) {
        if (nameHolds(folder_.fd(), name_, fd_)) ::unlinkat(folder_.fd(), name_.c_str(), 0);
        ::close(fd_);
    }
    fd_ = -1;
}

int RunFile::rename(const std::string& name) {
    if (fd_ < 0) return EBADF;
    // A file system that cannot be asked so (EINVAL: NFS) renames as ever:
    // the names are this run's own, the pid and random letters in them.
    if (::renameat2(folder_.fd(), name_.c_str(), folder_.fd(), name.c_str(), RENAME_NOREPLACE) != 0 &&
        (errno != EINVAL || ::renameat(folder_.fd(), name_.c_str(), folder_.fd(), name.c_str()) != 0))
        return errno ? errno : EIO;
    name_ = name;
    return 0;
}

void RunFile::leave() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

int RunFile::keepAs(const std::string& name) {
    if (fd_ < 0) return EBADF;
    if (::renameat(folder_.fd(), name_.c_str(), folder_.fd(), name.c_str()) != 0) return errno ? errno : EIO;
    ::close(fd_);
    fd_ = -1;
    name_ = name;
    return 0;
}

RunFile::~RunFile() { giveUp(); }

namespace {
// The stop requests that wait, and the last one that came (0: none).
constexpr int kStopRequests[] = {SIGTERM, SIGHUP, SIGINT};
volatile sig_atomic_t stopRequested = 0;
struct sigaction stopHandlersBefore[std::size(kStopRequests)];

// Async-signal-safe: it only notes the signal.
void noteStopRequest(int sig) { stopRequested = sig; }
}  // namespace

StopRequestsWait::StopRequestsWait() {
    stopRequested = 0;
    struct sigaction noting {};
    noting.sa_handler = noteStopRequest;
    // The calls under way go on (restarted) rather than fail with EINTR.
    noting.sa_flags = SA_RESTART;
    sigfillset(&noting.sa_mask);
    for (std::size_t i = 0; i < std::size(kStopRequests); ++i)
        ::sigaction(kStopRequests[i], &noting, &stopHandlersBefore[i]);
}

StopRequestsWait::~StopRequestsWait() {
    for (std::size_t i = 0; i < std::size(kStopRequests); ++i)
        ::sigaction(kStopRequests[i], &stopHandlersBefore[i], nullptr);
    if (const int sig = stopRequested) {
        stopRequested = 0;
        ::kill(::getpid(), sig);
    }
}

RunFile::RunFile(RunFile&& other) noexcept
    : folder_(std::move(other.folder_)), name_(std::move(other.name_)), fd_(other.fd_), error_(other.error_) {
    other.fd_ = -1;
}

RunFile& RunFile::operator=(RunFile&& other) noexcept {
    if (this != &other) {
        giveUp();
        folder_ = std::move(other.folder_);
        name_ = std::move(other.name_);
        fd_ = other.fd_;
        error_ = other.error_;
        other.fd_ = -1;
    }
    return *this;
}

}  // namespace nb::ui
