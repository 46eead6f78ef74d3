/*
 * Opens a path without waiting on it, checks through the descriptor that it is a regular file
 * within a size limit, and reads it whole into memory. Opening and reading are separate steps
 * joined by readRegularFile, and a second way of opening walks the path first. Failures travel as
 * a FileRead holding an errno value and a French cause, which readFailure turns into the sentence
 * for the user.
 */
#include "ui/FileReading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace nb::ui {

// Uses the largest unit that divides the limit exactly, so nothing is rounded: 65536 gives "64
// Ko", 1536 gives "1536 octets".
std::string sizeText(std::size_t limit) {
    if (limit >= kMegabyte && limit % kMegabyte == 0) return std::to_string(limit / kMegabyte) + " Mo";
    if (limit >= 1024 && limit % 1024 == 0) return std::to_string(limit / 1024) + " Ko";
    return std::to_string(limit) + " octets";
}

namespace {

std::string kindText(mode_t mode) {
    if (S_ISDIR(mode)) return "c'est un dossier, pas un fichier";
    if (S_ISFIFO(mode)) return "c'est un tube (FIFO), pas un fichier ordinaire";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "c'est un périphérique, pas un fichier ordinaire";
    if (S_ISSOCK(mode)) return "c'est une prise (socket), pas un fichier ordinaire";
    return "ce n'est pas un fichier ordinaire";
}

std::string errorText(int err) {
    switch (err) {
        case ENOENT: return "le fichier n'existe pas";
        case EACCES:
        case EPERM: return "l'accès est refusé";
        case ELOOP: return "trop de liens symboliques";
        case ENOTDIR: return "un élément du chemin n'est pas un dossier";
        // Opening a socket by its path fails with ENXIO, so it is reported here and never reaches
        // kindText.
        case ENXIO:
        case ENODEV: return "ce n'est pas un fichier ordinaire";
        case ENAMETOOLONG: return "le nom est trop long";
        case EMFILE:
        case ENFILE: return "trop de fichiers sont ouverts";
        case ENOMEM: return "la mémoire manque";
        case EIO: return "erreur d'entrée-sortie du disque";
        default: return "erreur de lecture (code " + std::to_string(err) + ")";
    }
}

FileRead failed(int err, std::string cause) {
    FileRead r;
    r.outcome = FileRead::Outcome::Failed;
    r.error = err;
    r.cause = std::move(cause);
    return r;
}

// Carries the same ENOENT as a link to nothing; only the outcome tells the two apart.
FileRead absent() {
    FileRead r;
    r.outcome = FileRead::Outcome::Absent;
    r.error = ENOENT;
    r.cause = errorText(ENOENT);
    return r;
}

const char* const kLinkToNothing = "c'est un lien vers un fichier qui n'existe pas";

}  // namespace

int openToRead(const std::string& path, FileRead& failure, int folder, LastLink last) {
    // Non-blocking: opening a FIFO without a writer, or a terminal, returns at
    // once, so that what it is can be seen before anything waits on it.
    const int fd = ::openat(folder, path.c_str(),
                            O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (last == LastLink::Refused ? O_NOFOLLOW : 0));
    if (fd >= 0) return fd;
    // Kept at once, since the fstatat below may overwrite errno.
    const int err = errno;
    if (err == ENOENT) {
        struct stat st {};
        // Looks at the name itself without following it: ENOENT again means that not even a link
        // is there.
        if (::fstatat(folder, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT) {
            failure = absent();
            return -1;
        }
        // Something is there: a link that leads nowhere.
        failure = failed(ENOENT, kLinkToNothing);
        return -1;
    }
    failure = failed(err, errorText(err));
    return -1;
}

FileRead readOpenFile(int fd, std::size_t limit) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return failed(errno, errorText(errno));
    // A folder opens without error when only reading is asked, so it has to be refused here.
    if (!S_ISREG(st.st_mode)) return failed(S_ISDIR(st.st_mode) ? EISDIR : EINVAL, kindText(st.st_mode));
    const auto tooBig = [&] { return failed(EFBIG, "le fichier dépasse " + sizeText(limit)); };
    // The sign is tested before the cast, which would turn a negative size into a huge one.
    if (st.st_size < 0 || std::size_t(st.st_size) > limit) return tooBig();

    // One byte past the limit is asked for, so that a file that grew beyond
    // it since fstat is seen and refused rather than cut.
    FileRead r;
    std::string& bytes = r.bytes;
    // The spare byte lets an unchanged file reach its end without growing the buffer: for 100
    // bytes, the first read can fill 100 of 101 and the next returns 0.
    bytes.resize(std::size_t(st.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() > limit) return tooBig();
            // Grows by half plus 4096, capped at one byte past the limit: 1001 becomes 5597. A
            // full buffer of limit + 1 bytes therefore proves the file too big.
            bytes.resize(std::min(limit + 1, bytes.size() + bytes.size() / 2 + 4096));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failed(errno, errorText(errno));
        if (n == 0) break;
        got += std::size_t(n);
    }
    if (got > limit) return tooBig();
    // Drops the unused tail, including what a file that shrank since fstat left unfilled.
    bytes.resize(got);
    r.outcome = FileRead::Outcome::Read;
    return r;
}

int openToReadWalked(const std::string& path, FileRead& failure, PathEnd& end) {
    end = walkPath(path, [](const PathStep&) {});
    if (end.error) {
        failure = failed(end.error, errorText(end.error));
        return -1;
    }
    // The walk met no error but found nothing at the end; whether it went through a link decides
    // between Failed and Absent.
    if (end.found.fd < 0) {
        failure = end.throughLink ? failed(ENOENT, kLinkToNothing) : absent();
        return -1;
    }
    // Opened relative to the folder held by `end`, so renaming a folder higher up the path since
    // the walk cannot lead elsewhere.
    return openToRead(end.name, failure, end.folder.fd, LastLink::Refused);
}

FileRead readRegularFile(const std::string& path, std::size_t limit, int folder, LastLink last) {
    FileRead failure;
    const HeldFd fd(openToRead(path, failure, folder, last));
    if (fd.fd < 0) return failure;
    return readOpenFile(fd.fd, limit);
}

std::string readFailure(const std::string& shownName, const FileRead& r) {
    return "Impossible de lire le fichier " + shownName + " : " + r.cause + ".";
}

}  // namespace nb::ui
