#include "app/TaskFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "speech/DataFolder.h"
#include "ui/FileReading.h"
#include "ui/FileWrites.h"
#include "ui/PathSteering.h"
#include "ui/Utf8.h"

namespace nb::app {
namespace {

// Code points of bytes 0x80 .. 0x9F; 0 where the code page leaves a hole
// (those bytes are taken as the control character of the same value).
constexpr char32_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t cp1252Char(unsigned char b) {
    if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80]) return kHigh[b - 0x80];
    return b;
}

}  // namespace

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string cur;
    bool pending = false;  // a line has been started
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(cur);
            cur.clear();
            pending = false;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            cur += c;
            pending = true;
        }
    }
    if (pending) lines.push_back(cur);
    return lines;
}

bool validUtf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        int n;
        char32_t cp;
        if (b < 0x80) { ++i; continue; }
        if (b >= 0xC2 && b <= 0xDF) { n = 1; cp = b & 0x1F; }
        else if (b >= 0xE0 && b <= 0xEF) { n = 2; cp = b & 0x0F; }
        else if (b >= 0xF0 && b <= 0xF4) { n = 3; cp = b & 0x07; }
        else return false;
        for (int k = 1; k <= n; ++k) {
            if (i + k >= s.size()) return false;
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(n) + 1;
    }
    return true;
}

std::string cp1252ToUtf8(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (unsigned char b : s) {
        if (b < 0x80) out += char(b);
        else out += ui::utf8::encode(cp1252Char(b));
    }
    return out;
}

namespace {

constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

// UTF-16 (without its mark) to UTF-8, in the byte order given. A surrogate
// without its pair and a last odd byte become U+FFFD.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    const auto unit = [&](std::size_t i) {
        const auto hi = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
        const auto lo = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
        return char32_t(hi << 8 | lo);
    };
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        out += ui::utf8::encode(c);
    }
    if (bytes.size() % 2) out += ui::utf8::encode(char32_t(0xFFFD));
    return out;
}

// Whether bytes without a mark are UTF-16, and in which order, by the
// whole text: a French text in UTF-16 has a NUL as the high byte of most of
// its characters (all of Latin-1), a NUL as the low byte only in the few of
// the form U+xx00 (Ā, Ѐ, ─, the low half of some surrogate pairs), and no
// pair of two NULs (no text holds U+0000). So at least half of its pairs
// hold a NUL on one side, and more of them than on the other. No text of
// single bytes looks so: it has no NUL, or a few here and there, or a run of
// them (a file cut short).
std::optional<bool> utf16BigEndianByShape(std::string_view bytes) {
    // The pairs whose one NUL is the high byte in each order.
    std::size_t little = 0, big = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const bool first = bytes[i] == '\0', second = bytes[i + 1] == '\0';
        if (first && second) return std::nullopt;
        little += second;
        big += first;
    }
    const std::size_t pairs = bytes.size() / 2;
    if (2 * little >= pairs && little > big) return false;
    if (2 * big >= pairs && big > little) return true;
    return std::nullopt;
}

}  // namespace

std::string decodeTaskBytes(std::string bytes) {
    // Declared UTF-8 by the mark; a damaged rest still opens, byte for byte.
    if (bytes.compare(0, 3, kByteOrderMark) == 0) {
        bytes.erase(0, 3);
    } else if (bytes.size() >= 2 && (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0)) {
        // UTF-16 by its mark, as a Windows editor saves "Unicode" text.
        return utf16ToUtf8(std::string_view(bytes).substr(2), bytes[0] == '\xFE');
    } else if (const auto bigEndian = utf16BigEndianByShape(bytes)) {
        // UTF-16 without its mark, as some tools write it: read as bytes,
        // its NULs would make a password nobody can type.
        return utf16ToUtf8(bytes, *bigEndian);
    }
    if (validUtf8(bytes)) return bytes;
    return cp1252ToUtf8(bytes);
}

std::string crLfJoinedLines(std::string text) {
    bool crLf = true;
    for (std::size_t i = 0; i < text.size() && crLf; ++i) {
        if (text[i] == '\r') crLf = i + 1 < text.size() && text[++i] == '\n';
        else if (text[i] == '\n') crLf = false;
    }
    if (!crLf) {
        std::string joined;
        joined.reserve(text.size() + text.size() / 16);
        for (std::size_t i = 0; i < text.size();) {
            const std::size_t end = std::min(text.find_first_of("\r\n", i), text.size());
            joined.append(text, i, end - i);
            if (end == text.size()) break;
            i = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
            joined += "\r\n";
        }
        text = std::move(joined);
    }
    if (text.ends_with("\r\n")) text.resize(text.size() - 2);
    return text;
}

std::string encodeTaskLines(const std::vector<std::string>& lines) {
    std::string bytes = kByteOrderMark;
    for (const auto& l : lines) bytes += l + "\r\n";
    return bytes;
}

std::string readFileBytes(const std::string& path, std::size_t limit) {
    ui::FileRead r = ui::readRegularFile(path, limit);
    if (!r.read()) throw std::runtime_error(ui::readFailure(path, r));
    return std::move(r.bytes);
}

std::size_t taskEnd(std::string_view text, std::size_t pos) {
    std::size_t i = pos;
    while (i < text.size() && text[i] != '=' && text[i] != '\n' && text[i] != '\r') ++i;
    if (i < text.size() && text[i] == '=') ++i;
    return i;
}

std::vector<std::string> readTaskFile(const std::string& path) { return splitLines(decodeTaskBytes(readFileBytes(path))); }

std::string readTaskText(const std::string& path, std::size_t limit) {
    return crLfJoinedLines(decodeTaskBytes(readFileBytes(path, limit)));
}

std::string readTaskText(const std::string& path, FilePlace& place, std::size_t limit) {
    ui::PathEnd end;
    ui::FileRead r = ui::readRegularFileWalked(path, limit, end);
    if (!r.read()) throw std::runtime_error(ui::readFailure(path, r));
    place = {ui::heldFolder(end.at, end.folder.release()), end.name};
    return crLfJoinedLines(decodeTaskBytes(std::move(r.bytes)));
}

namespace {

std::string saveFailure(const std::string& path, const std::string& why) {
    return "Impossible d'enregistrer le fichier " + path + " (" + why + "). L'ancien fichier n'a pas été modifié.";
}
std::string saveFailure(const std::string& path, int err) { return saveFailure(path, ui::whyNotWritten(err)); }

// The temporary files of saves: their name holds the saving run's process
// id, not the file's name, so that it is short enough beside any name the
// file system takes.
constexpr const char* kTempPrefix = ".numbrel-save-";
constexpr const char* kTempPattern = ".numbrel-save-#-??????";
// A held copy while its text is written (its run's own file), then as it is
// kept, named after the file it is for: copie-DEVICE-INODE-PID-XXXXXX.txt.
constexpr const char* kCopyMaking = ".copie-";
constexpr const char* kCopyMakingPattern = ".copie-#-??????";
constexpr const char* kCopyPrefix = "copie-";
constexpr const char* kCopySuffix = ".txt";

using Held = ui::HeldFd;

// Where a save writes: the folder that holds the file, held open as it was
// found, the file's name in it, and the file when one is there.
struct SaveTarget {
    ui::OwnFolder folder;
    std::string name;
    std::optional<struct stat> file;
};

// Why a save does not follow the link `name` of the folder `in`, or nothing
// when it does: as ui::mayFollowLink judges every link the program meets.
// The teacher is told whose link it is: another account's, or the teacher's
// own (or root's) that another account may have moved onto the name (the
// teacher's link to the teacher's notes).
std::optional<std::string> whyNotFollowed(const struct stat& link, const struct stat& in, const std::string& name) {
    if (ui::mayFollowLink(link, in)) return std::nullopt;
    if (!ui::ownOrRoots(link)) return "le lien " + name + " a été mis là par un autre compte";
    return "le lien " + name + " est dans un dossier où d'autres comptes peuvent écrire : l'un d'eux a pu le mettre à ce nom";
}

// The save's target, the path walked one name at a time from a folder held
// open, every link read by the save itself (O_NOFOLLOW), so that each is
// seen for what it is, whoever owns it and whatever another account
// renames meanwhile. Throws with the French message.
SaveTarget saveTarget(const std::string& path) {
    const auto fail = [&](const auto& why) { return std::runtime_error(saveFailure(path, why)); };
    ui::PathEnd end = ui::walkPath(path, [&](const ui::PathStep& step) {
        if (!S_ISLNK(step.found.st_mode)) return;
        if (const auto why = whyNotFollowed(step.found, step.folder, ui::joinedPath(step.at, step.name))) throw fail(*why);
    });
    if (end.error) throw fail(end.error);
    if (end.onTheWay) throw fail(ENOENT);
    std::optional<struct stat> file;
    if (end.found.fd >= 0) file = end.st;
    return {ui::heldFolder(end.at, end.folder.release()), end.name, file};
}

// The save's target is the file's place: the same folder (both held open,
// so that no other folder can have its number meanwhile) and the same name.
bool samePlace(const FilePlace& place, const SaveTarget& at) {
    struct stat was {}, is {};
    return place.name == at.name && ::fstat(place.folder.fd(), &was) == 0 && ::fstat(at.folder.fd(), &is) == 0 &&
           was.st_dev == is.st_dev && was.st_ino == is.st_ino;
}

bool writeAll(int fd, const std::string& bytes, std::optional<off_t> at = std::nullopt) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = at ? ::pwrite(fd, bytes.data() + done, bytes.size() - done, *at + off_t(done))
                             : ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The folder's names reach the disk (a rename, a new file).
void syncFolder(int folder) {
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

constexpr const char* kAccessAcl = "system.posix_acl_access";

// A file's access ACL as the system keeps it (the bytes of its extended
// attribute, read by `get` as getxattr reads): empty when it has none,
// nothing when that cannot be told.
template <class Get>
std::optional<std::string> aclOf(Get get) {
    for (;;) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0) return errno == ENODATA || errno == ENOTSUP ? std::optional<std::string>("") : std::nullopt;
        std::string acl(std::size_t(size), '\0');
        const ssize_t n = get(acl.data(), acl.size());
        if (n >= 0) return acl.substr(0, std::size_t(n));
        if (errno != ERANGE) return std::nullopt;  // else it grew meanwhile
    }
}

// Gives the new copy `fd` the old file's owner, group, access ACL and mode,
// as far as this account may (only root gives a file away; its owner gives
// it a group it is in): whether it took them all, so that a rename leaves
// the file as it was but for its text.
bool takesTheRightsOf(int fd, const struct stat& old, int folder, const std::string& name) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)::fchown(fd, uid_t(-1), old.st_gid);
    const std::string there = "/proc/self/fd/" + std::to_string(folder) + "/" + name;
    const auto acl = aclOf([&](void* b, std::size_t n) { return ::lgetxattr(there.c_str(), kAccessAcl, b, n); });
    if (acl && !acl->empty()) (void)::fsetxattr(fd, kAccessAcl, acl->data(), acl->size(), 0);
    if (acl && acl->empty()) (void)::fremovexattr(fd, kAccessAcl);  // one a folder's default gave
    // After the owner (which drops the set-ID bits) and the ACL (which sets the group bits).
    (void)::fchmod(fd, old.st_mode & 07777);
    struct stat now {};
    return acl && ::fstat(fd, &now) == 0 && now.st_uid == old.st_uid && now.st_gid == old.st_gid &&
           (now.st_mode & 07777) == (old.st_mode & 07777) &&
           aclOf([&](void* b, std::size_t n) { return ::fgetxattr(fd, kAccessAcl, b, n); }) == acl;
}

// The start of the names of the held copies of the file.
std::string copiesOf(dev_t dev, ino_t ino) {
    return kCopyPrefix + std::to_string(dev) + "-" + std::to_string(ino) + "-";
}

std::string copiesOf(const struct stat& file) { return copiesOf(file.st_dev, file.st_ino); }

// The held copy this save makes and holds: the whole text, synced, under
// the name the next open of the file looks for, before the file is touched.
// Left where it is when this object ends, unless dropped: a save that could
// not write the file whole leaves it for the next open.
class HeldCopyMade {
public:
    HeldCopyMade(const struct stat& file, const std::string& bytes) {
        ui::OwnFolder folder = speech::UserStateFolder();
        if (folder.error) folder = speech::AccountTempFolder();
        if ((error_ = folder.error)) return;
        ui::removeFilesOfEndedRuns(folder, {kCopyMakingPattern}, ui::LockedFor::RunsLife);
        copy_ = ui::RunFile(folder, kCopyMaking, "");
        if ((error_ = copy_.error())) return;
        // Named for the next open only once it is whole on the disk.
        const std::string own = copy_.path().filename().string().substr(std::string_view(kCopyMaking).size());
        if (!writeAll(copy_.fd(), bytes) || ::fsync(copy_.fd()) != 0) error_ = errno ? errno : EIO;
        if (!error_) error_ = copy_.rename(copiesOf(file) + own + kCopySuffix);
        if (error_) {
            copy_ = ui::RunFile();
            return;
        }
        syncFolder(folder.fd());
    }
    ~HeldCopyMade() { copy_.leave(); }
    HeldCopyMade(const HeldCopyMade&) = delete;
    HeldCopyMade& operator=(const HeldCopyMade&) = delete;

    int error() const { return error_; }
    std::string path() const { return copy_.path().string(); }
    // The file holds the text whole: the copy goes.
    void drop() { copy_ = ui::RunFile(); }

private:
    ui::RunFile copy_;
    int error_ = 0;
};

// Writes the file over in place, for a file whose owner, group or ACL a new
// file cannot take: the whole text is in a held copy first, so that a save
// cut off in the middle leaves it whole for the next open of the file. The
// copy is removed once the file holds the text whole; kept, and named in the
// message, when the file could not be written whole. A failure told before
// the file is touched leaves it as it was.
void writeInPlace(const std::string& path, const SaveTarget& at, const std::string& bytes) {
    HeldCopyMade copy(*at.file, bytes);
    if (copy.error())
        throw std::runtime_error(saveFailure(
            path, "le texte ne peut pas être gardé de côté pendant l'écriture : " + ui::whyNotWritten(copy.error())));
    const auto untouched = [&](const auto& why) {
        copy.drop();
        return std::runtime_error(saveFailure(path, why));
    };
    Held file(::openat(at.folder.fd(), at.name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0) throw untouched(errno);
    if (st.st_dev != at.file->st_dev || st.st_ino != at.file->st_ino)
        throw untouched("le fichier a été remplacé pendant l'enregistrement");
    // Room for the whole text first, where the file system makes it: a full
    // disk is told before anything of the file changes.
    if (!bytes.empty() && ::fallocate(file.fd, FALLOC_FL_KEEP_SIZE, 0, off_t(bytes.size())) != 0 &&
        (errno == ENOSPC || errno == EDQUOT))
        throw untouched(errno);
    // Cut to its new size first: from here on it never holds more than the
    // text, and always opens again.
    if (::ftruncate(file.fd, off_t(bytes.size())) != 0 || !writeAll(file.fd, bytes, 0) || ::fsync(file.fd) != 0) {
        const int err = errno;
        throw std::runtime_error("Impossible d'enregistrer le fichier " + path + " (" + ui::whyNotWritten(err) +
                                 "). Le fichier a pu être abîmé : le texte à enregistrer est entier dans le fichier " +
                                 copy.path() + ". Il vous sera proposé à la prochaine ouverture de ce fichier.");
    }
    copy.drop();
}

// The process id in a held copy's name (…-PID-XXXXXX.txt), or 0.
pid_t pidOfCopy(const std::string& name) {
    const std::size_t end = name.size() - std::string_view(kCopySuffix).size() - 7;  // its '-' before XXXXXX
    const std::size_t start = name.rfind('-', end - 1);
    if (end >= name.size() || name[end] != '-' || start == std::string::npos) return 0;
    return pid_t(std::atol(name.c_str() + start + 1));
}

// The held copy of an ended save named `name` in the folder, held open (and
// locked where the file system takes locks) while it is looked at; -1 when
// it is none: not a regular file of this account's, or a run still holds
// it. Where locks fail, a copy whose process no longer runs is taken.
int heldCopyOfAnEndedSave(int folder, const std::string& name) {
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    bool ended = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
    if (ended && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const pid_t pid = errno == ENOLCK ? pidOfCopy(name) : 0;
        ended = pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
    }
    if (ended) return fd;
    ::close(fd);
    return -1;
}

}  // namespace

std::optional<HeldCopy> heldCopyFor(const std::string& path) {
    // The file, and when it was made where the file system says, from one
    // look at the path (so both are of one file): a copy made before it is
    // another file's, one removed since whose number this one took.
    struct statx made {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_TYPE | STATX_INO | STATX_BTIME, &made) != 0 ||
        !S_ISREG(made.stx_mode))
        return std::nullopt;
    const std::string start = copiesOf(makedev(made.stx_dev_major, made.stx_dev_minor), made.stx_ino);
    const bool born = made.stx_mask & STATX_BTIME;
    const auto before = [&](const struct stat& copy) {
        return born && (copy.st_mtim.tv_sec < made.stx_btime.tv_sec ||
                        (copy.st_mtim.tv_sec == made.stx_btime.tv_sec && copy.st_mtim.tv_nsec < made.stx_btime.tv_nsec));
    };
    std::optional<HeldCopy> last;
    // The file's bytes, read once a copy is there to compare (none when unread).
    std::optional<ui::FileRead> there;
    ui::OwnFolder folders[] = {speech::ExistingUserStateFolder(), speech::ExistingAccountTempFolder()};
    for (const ui::OwnFolder& folder : folders) {
        if (folder.fd() < 0 || (&folder != folders && folder.path == folders[0].path)) continue;
        ui::removeFilesOfEndedRuns(folder, {kCopyMakingPattern}, ui::LockedFor::RunsLife);
        std::vector<std::string> names;
        std::error_code ec;
        for (std::filesystem::directory_iterator it(folder.path, ec), end; !ec && it != end; it.increment(ec))
            if (const std::string n = it->path().filename().string(); n.starts_with(start) && n.ends_with(kCopySuffix))
                names.push_back(n);
        for (const std::string& name : names) {
            const Held copy(heldCopyOfAnEndedSave(folder.fd(), name));
            struct stat st {};
            if (copy.fd < 0 || ::fstat(copy.fd, &st) != 0 || before(st)) continue;
            if (!there) there = ui::readRegularFile(path, ui::kTaskFileLimit);
            const ui::FileRead kept = ui::readRegularFile(name, ui::kTaskFileLimit, folder.fd());
            if (kept.read() && there->read() && kept.bytes == there->bytes) {
                ::unlinkat(folder.fd(), name.c_str(), 0);
                continue;
            }
            if (!last || st.st_mtime >= last->made) last = HeldCopy{folder, name, st.st_mtime};
        }
    }
    return last;
}

std::string heldCopyText(const HeldCopy& copy) {
    ui::FileRead r = ui::readRegularFile(copy.name, ui::kTaskFileLimit, copy.folder.fd());
    if (!r.read()) throw std::runtime_error(ui::readFailure(copy.path(), r));
    return crLfJoinedLines(decodeTaskBytes(std::move(r.bytes)));
}

void dropHeldCopy(const HeldCopy& copy) {
    if (copy.folder.fd() >= 0) ::unlinkat(copy.folder.fd(), copy.name.c_str(), 0);
}

void writeFileAtomically(const std::string& path, const std::string& bytes, std::size_t limit, FilePlace* place) {
    if (bytes.size() > limit) throw std::runtime_error(saveFailure(path, ui::whyTooBigToReadBack(limit)));
    // A session closed in the middle of a save ends it once its writes are
    // done: a file written in place is never left half written by it, nor a
    // temporary file behind. (A kill that cannot wait leaves the held copy.)
    const ui::StopRequestsWait stopsWait;
    // A link is followed to the file its chain ends at, which is replaced;
    // the links stay. Only a link no other account can have put there is
    // followed.
    const SaveTarget at = saveTarget(path);
    const int dir = at.folder.fd();
    if (place && place->folder.fd() >= 0 && !samePlace(*place, at))
        throw std::runtime_error(saveFailure(path, "le dossier " + at.folder.path.string() +
                                                       " n'est plus celui où le fichier a été ouvert ou enregistré : un "
                                                       "autre compte a pu le déplacer et mettre un autre dossier à son nom"));
    const auto written = [&] {
        if (place) *place = {at.folder, at.name};
    };
    // A device or a FIFO is no file to replace. A file this account may not
    // write is kept as it is: the rename would go round its rights in a
    // folder open to all. Which right applies (owner, group, others, an ACL)
    // is the system's to say; and a file its owner made read-only is kept
    // even where the system would let it go (to root).
    if (at.file) {
        const struct stat& st = *at.file;
        if (!S_ISREG(st.st_mode)) throw std::runtime_error(saveFailure(path, ui::kNotARegularFile));
        // Another failure (a read-only disk) is the save's own to say.
        const bool mayWrite = ::faccessat(dir, at.name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0 ||
                              (errno != EACCES && errno != EPERM);
        if (!(st.st_mode & S_IWUSR) || !mayWrite)
            throw std::runtime_error(saveFailure(path, "le fichier est en lecture seule"));
    }
    // What saves of runs killed before their end left here goes first. A
    // save holds its temporary file locked until it is renamed into place (a
    // RunFile), so the lock tells a killed save's file from a running one's.
    ui::removeFilesOfEndedRuns(at.folder, {kTempPattern}, ui::LockedFor::RunsLife);
    ui::RunFile tmp(at.folder, kTempPrefix, "");
    if (tmp.error()) throw std::runtime_error(saveFailure(path, tmp.error()));
    // The new file gets the old one's owner, group, ACL and mode, or the
    // permissions of a new file.
    bool renamed = true;
    if (at.file) {
        renamed = takesTheRightsOf(tmp.fd(), *at.file, dir, at.name);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(tmp.fd(), 0666 & ~mask);
    }
    // Where the file cannot be replaced, the temporary file goes before a
    // byte of the text is in it: another account may write in that folder.
    if (!renamed) {
        tmp = ui::RunFile();
        writeInPlace(path, at, bytes);
        written();
        return;
    }
    if (!writeAll(tmp.fd(), bytes) || ::fsync(tmp.fd()) != 0) throw std::runtime_error(saveFailure(path, errno));
    if (const int err = tmp.keepAs(at.name)) throw std::runtime_error(saveFailure(path, err));
    // The rename itself reaches the disk with the folder.
    syncFolder(dir);
    written();
}

std::string withTxtExtension(const std::string& path) {
    return std::filesystem::path(path).has_extension() ? path : path + ".txt";
}

void writeTaskFile(const std::string& path, const std::vector<std::string>& lines, FilePlace* place) {
    writeFileAtomically(path, encodeTaskLines(lines), ui::kTaskFileLimit, place);
}

}  // namespace nb::app
