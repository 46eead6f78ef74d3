#include "app/HeldCopies.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "speech/DataFolder.h"
#include "ui/FileReading.h"

namespace nb::app {
namespace {

// A held copy while its text is written (its run's own file), then as it is
// kept, named after the file it is for and the run that made it:
// .copie-RUN-PID-XXXXXX, then copie-FILE-RUN-PID-XXXXXX.txt, FILE what the
// file is (CopiedFile::id), RUN where and when its run ran
// (ui::thisRunsMark). Earlier versions named them copie-DEVICE-FILE-RUN-…
// (the device's number before the file's), and first .copie-PID-XXXXXX and
// copie-DEVICE-NUMBER-PID-XXXXXX.txt.
constexpr const char* kCopyMaking = ".copie-";
constexpr const char* kCopyPrefix = "copie-";
constexpr const char* kCopySuffix = ".txt";

using Held = ui::HeldFd;

// A held copy's name, as read: the file it is for, the mark of the run that
// made it (none from the first version) and its process id.
struct CopyName {
    enum Version { First, WithDevice, Current };
    Version version = Current;
    std::string file;  // CopiedFile::id; for WithDevice, NUMBER-SUM with the device dropped; for First, DEVICE-NUMBER
    std::string mark;
    long pid = 0;
};

// The name `name` read as a held copy's (`making`: one in the making), or
// nothing when it is none.
std::optional<CopyName> readCopyName(std::string_view name, bool making) {
    const std::string_view prefix = making ? kCopyMaking : kCopyPrefix, suffix = making ? "" : kCopySuffix;
    if (!name.starts_with(prefix) || !name.ends_with(suffix) || name.size() < prefix.size() + suffix.size()) return std::nullopt;
    std::vector<std::string_view> parts;
    std::string_view rest = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    for (std::size_t dash; (dash = rest.find('-')) != std::string_view::npos; rest.remove_prefix(dash + 1))
        parts.push_back(rest.substr(0, dash));
    parts.push_back(rest);
    // FILE, RUN, PID, XXXXXX: FILE of 2 parts (3 with the device before
    // them, of the version before) and RUN of 3; the first version's FILE
    // of 2 and no RUN. A copy in the making has no FILE.
    CopyName read;
    std::size_t fileParts = 0, markParts = 3;
    if (making) {
        if (parts.size() == 2) read.version = CopyName::First, markParts = 0;
        else if (parts.size() != 5) return std::nullopt;
    } else if (parts.size() == 4) {
        read.version = CopyName::First, fileParts = 2, markParts = 0;
    } else if (parts.size() == 7) {
        fileParts = 2;
    } else if (parts.size() == 8) {
        read.version = CopyName::WithDevice, fileParts = 3;
    } else {
        return std::nullopt;
    }
    const auto digits = [](std::string_view p) {
        return !p.empty() && std::all_of(p.begin(), p.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::string_view pid = parts[parts.size() - 2];
    if (!digits(pid) || pid.size() > 9 || parts.back().size() != 6) return std::nullopt;
    const auto joined = [&](std::size_t from, std::size_t n) {
        std::string s;
        for (std::size_t i = from; i < from + n; ++i) s += (i > from ? "-" : "") + std::string(parts[i]);
        return s;
    };
    // The version before kept the device's number first: the file is told
    // without it, on whatever device its disk comes back.
    const std::size_t fileFrom = read.version == CopyName::WithDevice ? 1 : 0;
    read.file = joined(fileFrom, fileParts - fileFrom);
    read.mark = joined(fileParts, markParts);
    read.pid = std::atol(std::string(pid).c_str());
    return read;
}

// Whether the run that made the held copy open at `fd` (named `name`) has
// ended: its lock tells; where locks fail, the mark in its name, never its
// process id alone (which means nothing of a run in another PID namespace),
// so that the copy of a save under way is never taken for a cut one's.
bool copysRunHasEnded(int fd, const CopyName& name) {
    return ui::runHasEnded(
        fd, [&] { return name.version != CopyName::First && ui::markedRunHasEnded(name.mark, name.pid); });
}

// The names in the folder, read through it as it is held; false when they
// could not all be read.
bool namesIn(const ui::OwnFolder& folder, std::vector<std::string>& names) {
    const int listing = ::openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* d = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!d) {
        if (listing >= 0) ::close(listing);
        return false;
    }
    errno = 0;
    while (const dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
    const bool whole = errno == 0;
    ::closedir(d);
    return whole;
}

// The file `name` of the folder opened to be looked at (never through a
// link, never waiting), when it is a regular file of this account's: -1
// otherwise.
int openOwnFile(int folder, const std::string& name, struct stat& st, bool* unopened = nullptr) {
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // Not opened, though it may be there (too many files open, a disk that fails).
    if (fd < 0 && unopened && ui::couldNotAnswer(errno)) *unopened = true;
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

// Removes the copies in the making (not named for a file yet) of runs that
// have ended in the folder: a save killed while it wrote its copy.
void removeCopiesInTheMakingOfEndedRuns(const ui::OwnFolder& folder) {
    std::vector<std::string> names;
    namesIn(folder, names);
    for (const std::string& name : names) {
        const auto copy = readCopyName(name, true);
        struct stat st {};
        const Held fd(copy ? openOwnFile(folder.fd(), name, st) : -1);
        if (fd.fd >= 0 && copysRunHasEnded(fd.fd, *copy) && ui::nameHolds(folder.fd(), name, fd.fd))
            ::unlinkat(folder.fd(), name.c_str(), 0);
    }
}

bool newerFirst(const FoundCopy& x, const FoundCopy& y) {
    return x.st.st_mtim.tv_sec != y.st.st_mtim.tv_sec ? x.st.st_mtim.tv_sec > y.st.st_mtim.tv_sec
                                                      : x.st.st_mtim.tv_nsec > y.st.st_mtim.tv_nsec;
}

// The copy `name` of `folder`, when it is a copy of an ended save of this
// account's: held open and locked while it is looked at.
std::optional<FoundCopy> endedCopy(const ui::OwnFolder& folder, const std::string& name, const CopyName& copy,
                                   bool* unopened = nullptr) {
    FoundCopy f{folder, name, {}, nullptr, copy.version == CopyName::Current};
    f.held = std::make_shared<Held>(openOwnFile(folder.fd(), name, f.st, unopened));
    if (f.held->fd < 0 || !copysRunHasEnded(f.held->fd, copy)) return std::nullopt;
    return f;
}

// The bytes of the copy, when they can be read.
std::optional<std::string> bytesOf(const FoundCopy& copy) {
    ui::FileRead read = ui::readOpenFile(copy.held->fd, ui::kTaskFileLimit);
    if (!read.read()) return std::nullopt;
    return std::move(read.bytes);
}

HeldCopy offeredCopy(const FoundCopy& copy, const std::vector<FoundCopy>& older) {
    HeldCopy offered{copy.folder, copy.name, copy.st.st_mtime, copy.st.st_dev, copy.st.st_ino, {}};
    for (const FoundCopy& f : older)
        if (f.name != copy.name) offered.older.emplace_back(f.folder, f.name);
    return offered;
}

// The held copy to offer where the disk keeps no marks: the newest, unless
// the file holds its text whole (then they all go).
std::optional<HeldCopy> newestToOffer(const std::vector<FoundCopy>& found, const std::optional<std::string>& there) {
    if (found.empty()) return std::nullopt;
    if (there && bytesOf(found.front()) == there) {
        for (const FoundCopy& f : found) removeFound(f);
        return std::nullopt;
    }
    return offeredCopy(found.front(), found);
}

}  // namespace

std::optional<CopiedFile> copiedFileOf(int fd) {
    struct statx sx {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &sx) != 0) return std::nullopt;
    std::uint64_t sum = 14695981039346656037ULL;  // FNV-1a
    const auto add = [&](const void* bytes, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) sum = (sum ^ static_cast<const unsigned char*>(bytes)[i]) * 1099511628211ULL;
    };
    alignas(file_handle) unsigned char space[sizeof(file_handle) + MAX_HANDLE_SZ] = {};
    auto* handle = reinterpret_cast<file_handle*>(space);
    handle->handle_bytes = MAX_HANDLE_SZ;
    int mount = 0;
    if (::name_to_handle_at(fd, "", handle, &mount, AT_EMPTY_PATH) == 0) {
        add(&handle->handle_type, sizeof handle->handle_type);
        add(handle->f_handle, handle->handle_bytes);
    }
    CopiedFile file;
    if (sx.stx_mask & STATX_BTIME) {
        file.born = sx.stx_btime;
        add(&sx.stx_btime.tv_sec, sizeof sx.stx_btime.tv_sec);
        add(&sx.stx_btime.tv_nsec, sizeof sx.stx_btime.tv_nsec);
    }
    struct statfs disk {};
    if (::fstatfs(fd, &disk) == 0) add(&disk.f_fsid, sizeof disk.f_fsid);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(sum));
    file.devNumber = std::to_string(makedev(sx.stx_dev_major, sx.stx_dev_minor)) + "-" + std::to_string(sx.stx_ino);
    file.id = std::to_string(sx.stx_ino) + "-" + hex;
    return file;
}

std::vector<FoundCopy> copiesOfEndedSavesFor(const CopiedFile& file, bool* complete) {
    // Not known to be made after the file (where the disk keeps no birth), or
    // made before it: maybe another file's, removed since, whose number the
    // file took.
    const auto notKnownAfter = [&](const struct stat& copy) {
        return !file.born || copy.st_mtim.tv_sec < file.born->tv_sec ||
               (copy.st_mtim.tv_sec == file.born->tv_sec && copy.st_mtim.tv_nsec < long(file.born->tv_nsec));
    };
    if (complete) *complete = true;
    std::vector<FoundCopy> found;
    bool allSeen = true;
    for (const ui::OwnFolder& folder : speech::ExistingUserStateFolders(&allSeen)) {
        removeCopiesInTheMakingOfEndedRuns(folder);
        std::vector<std::string> names;
        if (!namesIn(folder, names) && complete) *complete = false;
        for (const std::string& name : names) {
            const auto copy = readCopyName(name, false);
            if (!copy || copy->file != (copy->version == CopyName::First ? file.devNumber : file.id)) continue;
            bool unopened = false;
            auto f = endedCopy(folder, name, *copy, &unopened);
            if (unopened && complete) *complete = false;
            // The first version named a copy for the file's device and number
            // alone: taken only where the file's birth tells it is not another's.
            if (f && !(copy->version == CopyName::First && notKnownAfter(f->st))) found.push_back(std::move(*f));
        }
    }
    if (complete && !allSeen) *complete = false;
    std::sort(found.begin(), found.end(), newerFirst);
    return found;
}

bool removeFound(const FoundCopy& copy) {
    return ui::nameHolds(copy.folder.fd(), copy.name, copy.held->fd) && ::unlinkat(copy.folder.fd(), copy.name.c_str(), 0) == 0;
}

std::optional<FoundCopy> ownCopyNamed(const std::string& name, bool* complete) {
    const auto copy = readCopyName(name, false);
    if (!copy) return std::nullopt;
    bool allSeen = true;
    for (const ui::OwnFolder& folder : speech::ExistingUserStateFolders(&allSeen)) {
        if (auto f = endedCopy(folder, name, *copy)) return f;
        // There, but not taken (a save under way, or it could not be opened),
        // or not known to be missing: not gone.
        struct stat st {};
        if (complete && (::fstatat(folder.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT))
            *complete = false;
    }
    if (complete && !allSeen) *complete = false;
    return std::nullopt;
}

std::optional<HeldCopy> copyToOffer(int fd, const CopiedFile& file, const std::optional<std::string>& there,
                                    bool* complete) {
    bool seen = true;
    std::vector<FoundCopy> found = copiesOfEndedSavesFor(file, &seen);
    if (complete) *complete = seen;
    FileMark mark;
    if (!readMark(fd, file.id, mark)) return newestToOffer(found, there);
    const uid_t me = ::geteuid();
    // This account's copy of that name: among those found (each held, and
    // locked, while it is looked at: a second look would take it for a save
    // under way), else looked for apart (one made for another file, kept
    // for this one).
    const auto foundOrOwn = [&](const std::string& name) {
        const auto among = std::find_if(found.begin(), found.end(), [&](const FoundCopy& f) { return f.name == name; });
        return among != found.end() ? std::optional<FoundCopy>(*among) : ownCopyNamed(name, &seen);
    };
    // What the file names for this account: the copies saves by a rename
    // left with no file go; the copy that holds its text is offered.
    bool changed = false;
    std::vector<CopyRef> gone;
    for (const CopyRef& g : mark.gone) {
        if (g.owner != me) {
            gone.push_back(g);
            continue;
        }
        if (const auto f = foundOrOwn(g.name)) removeFound(*f);
        changed = true;
    }
    mark.gone = std::move(gone);
    std::optional<FoundCopy> named;
    if (mark.text && mark.text->owner == me) {
        named = foundOrOwn(mark.text->name);
        // Its copy gone ("Non" at an open): the file names none. Not where
        // it could not be looked for: it is there, and still the file's text.
        if (!named && !seen) {
            if (complete) *complete = false;
            return std::nullopt;
        }
        if (!named) mark.text.reset(), changed = true;
    }
    // The copy the teacher keeps, named while a save in place was under way.
    std::optional<FoundCopy> keep;
    if (mark.keep && mark.keep->owner == me) keep = foundOrOwn(mark.keep->name);
    // A copy of this version that the file does not name can never be
    // offered (a save since wrote the file, or another account's save holds
    // its text now), but one made after the copy the file names: a save of
    // this account's that was cut before it said so on the file, which is
    // still as the named copy's save left it (a whole save since would name
    // another copy, or none). Its text is the newest there is.
    std::vector<FoundCopy> earlier, newer;
    for (const FoundCopy& f : found) {
        if ((named && f.name == named->name) || (keep && f.name == keep->name)) continue;
        if (!f.current) earlier.push_back(f);
        else if (named && newerFirst(f, *named)) newer.push_back(f);
        else removeFound(f);
    }
    std::optional<HeldCopy> offered;
    // A newer copy whose text the file holds is a save that was cut only
    // after the file was whole (the copy the file names is one the teacher
    // keeps): it goes, and the one the file names is offered still.
    if (!newer.empty() && there && bytesOf(newer.front()) == there) {
        for (const FoundCopy& f : newer) removeFound(f);
        newer.clear();
    }
    if (!newer.empty()) {
        std::vector<FoundCopy> older(newer.begin() + 1, newer.end());
        older.push_back(*named);
        older.insert(older.end(), earlier.begin(), earlier.end());
        if (keep) older.push_back(*keep);
        offered = offeredCopy(newer.front(), older);
    } else if (named) {
        if (there && bytesOf(*named) == there) {
            // The file holds that text whole: its save was cut just before
            // its end. The copy the teacher keeps is the one it names now.
            removeFound(*named);
            for (const FoundCopy& f : earlier) removeFound(f);
            mark.text = keep ? mark.keep : std::nullopt;
            mark.keep.reset();
            changed = true;
            if (keep && bytesOf(*keep) != there) offered = offeredCopy(*keep, {});
            else if (keep) removeFound(*keep), mark.text.reset();
        } else {
            // Cut: the save's own text is the newest; the one kept goes with it.
            if (keep) earlier.push_back(*keep);
            offered = offeredCopy(*named, earlier);
        }
    } else {
        // A copy kept by a save whose own copy has gone ("Non") goes too.
        if (keep) removeFound(*keep);
        if (mark.keep) mark.keep.reset(), changed = true;
        // A copy an earlier version left, which said nothing on the file.
        offered = newestToOffer(earlier, there);
    }
    // Said on the file where this account may write it; else left as it is.
    if (changed) (void)writeMark(fd, mark);
    if (complete) *complete = seen;
    return offered;
}

bool dropCopiesMadeBefore(const CopiedFile& file, const std::optional<HeldCopy>& kept, const std::string& own) {
    bool complete = true;
    bool all = true;
    for (const FoundCopy& f : copiesOfEndedSavesFor(file, &complete)) {
        const bool isKept = kept && kept->name == f.name && kept->dev == f.st.st_dev && kept->ino == f.st.st_ino;
        if (!isKept && f.name != own) all = removeFound(f) && all;
    }
    return all && complete;
}

HeldCopyMade::HeldCopyMade(const CopiedFile& file, const std::string& bytes) {
    ui::OwnFolder folder = speech::UserStateFolder();
    if ((error_ = folder.error)) return;
    removeCopiesInTheMakingOfEndedRuns(folder);
    copy_ = ui::RunFile(folder, kCopyMaking + ui::thisRunsMark() + "-", "");
    if ((error_ = copy_.error())) return;
    // Named for the next open only once it is whole on the disk.
    const std::string own = copy_.path().filename().string().substr(std::string_view(kCopyMaking).size());
    if (!writeAll(copy_.fd(), bytes) || ::fsync(copy_.fd()) != 0) error_ = errno ? errno : EIO;
    if (!error_) error_ = copy_.rename(kCopyPrefix + file.id + "-" + own + kCopySuffix);
    if (error_) {
        copy_ = ui::RunFile();
        return;
    }
    syncFolder(folder.fd());
}

void keepFor(const HeldCopy& kept, const CopiedFile& from, const CopiedFile& to) {
    const std::string was = kCopyPrefix + from.id + "-";
    if (kept.folder.fd() < 0 || !kept.name.starts_with(was)) return;
    const std::string now = kCopyPrefix + to.id + "-" + kept.name.substr(was.size());
    if (::renameat2(kept.folder.fd(), kept.name.c_str(), kept.folder.fd(), now.c_str(), RENAME_NOREPLACE) == 0)
        syncFolder(kept.folder.fd());
}

bool writeAll(int fd, const std::string& bytes, std::optional<off_t> at) {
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

void syncFolder(int folder) {
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool HeldCopy::operator==(const HeldCopy& o) const { return dev == o.dev && ino == o.ino && name == o.name; }

std::string heldCopyText(const HeldCopy& copy) {
    ui::FileRead r = ui::readRegularFile(copy.name, ui::kTaskFileLimit, copy.folder.fd());
    if (!r.read()) throw std::runtime_error(ui::readFailure(copy.path(), r));
    return crLfJoinedLines(decodeTaskBytes(std::move(r.bytes)));
}

void dropHeldCopy(const HeldCopy& copy) {
    if (copy.folder.fd() >= 0) ::unlinkat(copy.folder.fd(), copy.name.c_str(), 0);
    for (const auto& [folder, name] : copy.older)
        if (folder.fd() >= 0) ::unlinkat(folder.fd(), name.c_str(), 0);
}

}  // namespace nb::app
