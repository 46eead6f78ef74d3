#include "ui/FileWrites.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "ui/FileReading.h"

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

// True when no one holds a lock on the file (a regular file, not a link).
bool unheld(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return ok;
}

// A real folder (lstat: not a link) owned by this account, with no
// permission for its group or any other account.
bool isOwnClosedFolder(const std::filesystem::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

constexpr std::size_t kFreshLetters = 6;  // the XXXXXX of mkdtemp

// A folder `wanted`.XXXXXX made by an earlier run beside a name it found taken.
std::filesystem::path earlierFreshFolder(const std::filesystem::path& wanted) {
    const std::string stem = wanted.filename().string() + ".";
    std::error_code ec;
    for (std::filesystem::directory_iterator it(wanted.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() == stem.size() + kFreshLetters && name.starts_with(stem) && isOwnClosedFolder(it->path()))
            return it->path();
    }
    return {};
}

}  // namespace

OwnFolder freshPrivateFolder(const std::string& prefix) {
    std::string name = prefix + std::string(kFreshLetters, 'X');
    if (::mkdtemp(name.data()) == nullptr) return {prefix, errno ? errno : EIO};
    return {name, 0};
}

std::filesystem::path existingPrivateFolder(const std::filesystem::path& wanted) {
    if (isOwnClosedFolder(wanted)) return wanted;
    // Nothing at the name: no run had to go beside it (the common case, and
    // no look through a folder that may hold thousands of names).
    struct stat st {};
    if (::lstat(wanted.c_str(), &st) != 0) return {};
    return earlierFreshFolder(wanted);
}

OwnFolder privateFolder(const std::filesystem::path& wanted) {
    if (::mkdir(wanted.c_str(), 0700) == 0) {
        // Made here, but a mask may have taken this account's own rights away.
        const int fd = ::open(wanted.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        const bool ok = fd >= 0 && ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && ::fchmod(fd, 0700) == 0;
        if (fd >= 0) ::close(fd);
        if (ok) return {wanted, 0};
    } else if (errno != EEXIST) {
        return {wanted, errno};
    }
    if (std::filesystem::path found = existingPrivateFolder(wanted); !found.empty()) return {found, 0};
    OwnFolder fresh = freshPrivateFolder(wanted.string() + ".");
    if (fresh.error) fresh.path = wanted;
    return fresh;
}

std::size_t removeFilesOfEndedRuns(const std::filesystem::path& folder, std::string_view pattern) {
    std::size_t removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const long pid = pidInName(name, pattern);
        if (pid <= 0 || running(pid) || !unheld(it->path())) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace nb::ui
