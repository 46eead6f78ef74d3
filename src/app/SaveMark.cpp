#include "app/SaveMark.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/random.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "ui/FileWrites.h"

namespace nb::app {
namespace {

// The names of the file's attributes: its text, and one for each run that
// holds it.
constexpr const char* kTextName = "user.numbrel.texte";
constexpr std::string_view kHolderPrefix = "user.numbrel.tient.";

// The byte a holder locks: far past the end of any task file (they are read
// back at 4 MB at most), so that it locks nothing a reader reads.
constexpr off_t kHeldByte = off_t(1) << 40;

// The attribute `name` of the file at `fd`, read whole: false with errno set
// (ENODATA: not there).
bool attribute(int fd, const char* name, std::string& value) {
    for (std::size_t size = 512;; size *= 2) {
        value.resize(size);
        ssize_t n = ::fgetxattr(fd, name, value.data(), size);
        if (n < 0 && errno == EBADF) {  // an O_PATH descriptor: its name in /proc
            const std::string at = "/proc/self/fd/" + std::to_string(fd);
            n = ::getxattr(at.c_str(), name, value.data(), size);
        }
        if (n >= 0) {
            value.resize(std::size_t(n));
            return true;
        }
        if (errno != ERANGE || size > (1u << 20)) return false;
    }
}

// The names of the file's attributes; false with errno set.
bool attributeNames(int fd, std::vector<std::string>& names) {
    std::string list;
    for (std::size_t size = 1024;; size *= 2) {
        list.resize(size);
        ssize_t n = ::flistxattr(fd, list.data(), size);
        if (n < 0 && errno == EBADF) {
            const std::string at = "/proc/self/fd/" + std::to_string(fd);
            n = ::listxattr(at.c_str(), list.data(), size);
        }
        if (n >= 0) {
            list.resize(std::size_t(n));
            break;
        }
        if (errno != ERANGE || size > (1u << 20)) return false;
    }
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = std::min(list.find('\0', at), list.size());
        if (end > at) names.emplace_back(list, at, end - at);
        at = end + 1;
    }
    return true;
}

// A word of a mark: letters, digits, '-', '.' and '_' only, as the ids,
// marks and copies' names are.
bool plainWord(std::string_view w) {
    return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '.' ||
               c == '_';
    });
}

std::optional<CopyRef> copyRef(std::istringstream& line) {
    long owner = -1;
    std::string name;
    if (!(line >> owner >> name) || owner < 0 || !plainWord(name)) return std::nullopt;
    return CopyRef{uid_t(owner), name};
}

std::string copyLine(const char* what, const CopyRef& c) {
    return std::string(what) + " " + std::to_string(c.owner) + " " + c.name + "\n";
}

// The lock on the held byte another open file holds (F_WRLCK of a save, or
// F_RDLCK of a reader), as the system tells it: F_UNLCK when none.
short lockOnTheHeldByte(int fd, pid_t* pid = nullptr) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kHeldByte;
    fl.l_len = 1;
    if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) return F_UNLCK;
    if (pid) *pid = fl.l_pid;
    return fl.l_type;
}

// This run's holder name: its run mark and process id.
std::string ownHolderName() { return std::string(kHolderPrefix) + ui::thisRunsMark() + "-" + std::to_string(::getpid()); }

// A holder read from its attribute: its name's run mark and process id, its
// account and whether it took the lock.
struct Holder {
    std::string name;
    std::string run;
    long pid = 0;
    uid_t account = uid_t(-1);
    bool locked = false;
};

std::vector<Holder> holdersOf(int fd) {
    std::vector<std::string> names;
    std::vector<Holder> found;
    if (!attributeNames(fd, names)) return found;
    for (const std::string& name : names) {
        if (!name.starts_with(kHolderPrefix)) continue;
        Holder h;
        h.name = name;
        const std::string_view rest = std::string_view(name).substr(kHolderPrefix.size());
        const std::size_t dash = rest.rfind('-');
        if (dash == std::string_view::npos) continue;
        h.run = std::string(rest.substr(0, dash));
        h.pid = std::atol(std::string(rest.substr(dash + 1)).c_str());
        std::string value;
        if (!attribute(fd, name.c_str(), value)) continue;
        std::istringstream in(value);
        long account = -1;
        std::string lock;
        if (in >> account >> lock) {
            h.account = uid_t(account);
            h.locked = lock == "L";
        }
        found.push_back(std::move(h));
    }
    return found;
}

// The holder's run still runs: a holder that took the lock holds it while it
// lives (a reader's read lock, or this run's own, says that it is gone);
// one that could not take it is judged by its run's mark.
bool runs(int fd, const Holder& h) {
    if (h.locked) return lockOnTheHeldByte(fd) == F_WRLCK;
    return !ui::markedRunHasEnded(h.run, h.pid);
}

}  // namespace

bool readMark(int fd, const std::string& file, FileMark& mark) {
    mark = {};
    std::string value;
    if (!attribute(fd, kTextName, value)) {
        if (errno != ENODATA) return false;
        mark.file = file;
        return true;
    }
    std::istringstream lines(value);
    FileMark read;
    bool versioned = false;
    for (std::string l; std::getline(lines, l);) {
        std::istringstream line(l);
        std::string what;
        line >> what;
        if (what == "numbrel") versioned = true;
        else if (what == "file") line >> read.file;
        else if (what == "text") read.text = copyRef(line);
        else if (what == "keep") read.keep = copyRef(line);
        else if (what == "gone")
            if (const auto c = copyRef(line)) read.gone.push_back(*c);
    }
    // A mark of another file (copied with it) says nothing of this one.
    if (versioned && read.file == file) mark = std::move(read);
    mark.file = file;
    return true;
}

int writeMark(int fd, const FileMark& mark) {
    if (mark.empty()) {
        if (::fremovexattr(fd, kTextName) == 0 || errno == ENODATA) return 0;
        return errno ? errno : EIO;
    }
    std::string value = "numbrel 1\nfile " + mark.file + "\n";
    if (mark.text) value += copyLine("text", *mark.text);
    if (mark.keep) value += copyLine("keep", *mark.keep);
    for (const CopyRef& g : mark.gone) value += copyLine("gone", g);
    if (::fsetxattr(fd, kTextName, value.data(), value.size(), 0) == 0) return 0;
    return errno ? errno : EIO;
}

bool saveUnderWay(int fd) {
    if (lockOnTheHeldByte(fd) == F_WRLCK) return true;
    for (const Holder& h : holdersOf(fd))
        if (runs(fd, h)) return true;
    return false;
}

std::string holderName(int fd) {
    for (const Holder& h : holdersOf(fd))
        if (runs(fd, h))
            if (const passwd* pw = ::getpwuid(h.account)) return pw->pw_name;
    return "";
}

SaveHold::SaveHold(int fd, const std::string& file, std::chrono::milliseconds wait) : fd_(fd) {
    const auto until = std::chrono::steady_clock::now() + wait;
    const std::string own = ownHolderName();
    bool locked = false, lockKeptOff = false;
    const auto later = [&] {
        if (std::chrono::steady_clock::now() >= until) return false;
        // Two saves that came at once each give way: a while of its own each.
        unsigned char r = 0;
        (void)!::getrandom(&r, 1, 0);
        ::usleep(10 * 1000 + 150 * r);
        return true;
    };
    for (;;) {
        if (!locked) {
            struct flock fl {};
            fl.l_type = F_WRLCK;
            fl.l_whence = SEEK_SET;
            fl.l_start = kHeldByte;
            fl.l_len = 1;
            if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) {
                locked = true;
                lockKeptOff = false;
            } else if (errno == EAGAIN || errno == EACCES) {
                // A save's write lock: it is under way. A reader's read lock
                // keeps no save off: the hold goes on without the lock.
                if (lockOnTheHeldByte(fd_) == F_WRLCK) {
                    if (later()) continue;
                    error_ = EWOULDBLOCK;
                    return;
                }
                lockKeptOff = true;
            }
            // Any other answer (ENOLCK, a disk that takes no locks): unlocked.
        }
        const std::string value = std::to_string(::geteuid()) + (locked ? " L" : " -");
        if (::fsetxattr(fd_, own.c_str(), value.data(), value.size(), 0) != 0) {
            if (errno == ENOTSUP || errno == EOPNOTSUPP) {
                // No marks on this disk: the lock alone holds the file, and
                // a reader's read lock on its byte leaves nothing to hold it.
                error_ = lockKeptOff ? EDEADLK : 0;
                return;
            }
            error_ = errno ? errno : EIO;
            return;
        }
        held_ = true;
        marked_ = true;
        // Another holder that still runs: this one gives way. One whose run
        // has ended (a save cut off) is removed: its name is its own.
        bool other = false;
        for (const Holder& h : holdersOf(fd_)) {
            if (h.name == own) continue;
            if (runs(fd_, h)) other = true;
            else (void)::fremovexattr(fd_, h.name.c_str());
        }
        if (!other) break;
        (void)::fremovexattr(fd_, own.c_str());
        held_ = false;
        if (!later()) {
            error_ = EWOULDBLOCK;
            return;
        }
    }
    if (!readMark(fd_, file, found_)) {
        error_ = errno ? errno : EIO;
        return;
    }
    mark_ = found_;
}

int SaveHold::holdText(const std::optional<CopyRef>& text, const std::optional<CopyRef>& keep) {
    if (!marked_) return 0;
    FileMark next = mark_;
    next.text = text;
    next.keep = keep;
    if (const int err = writeMark(fd_, next)) return err;
    mark_ = std::move(next);
    // On the disk before a byte of the file changes.
    return ::fsync(fd_) == 0 ? 0 : errno;
}

int SaveHold::release(const std::optional<CopyRef>& text, const std::vector<CopyRef>& gone) {
    int err = 0;
    if (marked_) {
        FileMark next = mark_;
        next.text = text;
        next.keep.reset();
        next.gone = gone;
        err = writeMark(fd_, next);
        if (!err) mark_ = std::move(next);
    }
    if (held_ && ::fremovexattr(fd_, ownHolderName().c_str()) == 0) held_ = false;
    return err;
}

SaveHold::~SaveHold() {
    // A save that ends without its release (a failure) leaves what the file
    // said as it then was, and holds it no more.
    if (held_) (void)::fremovexattr(fd_, ownHolderName().c_str());
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kHeldByte;
    fl.l_len = 1;
    (void)::fcntl(fd_, F_OFD_SETLK, &fl);
}

}  // namespace nb::app
