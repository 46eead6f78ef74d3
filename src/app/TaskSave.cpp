// The saves and opens of task files (TaskFile.h): where a save writes, how
// it holds the file against another save and an open, and what a save in
// place or by a rename leaves said on the file at each of its steps.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <stdexcept>

#include "app/HeldCopies.h"
#include "app/SaveMark.h"
#include "app/TaskFile.h"
#include "ui/FileReading.h"
#include "ui/FileWrites.h"
#include "ui/PathSteering.h"

namespace nb::app {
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

// How long a save or an open of a file waits for another save of it that
// is under way (a few megabytes written and synced), before it says so.
constexpr std::chrono::seconds kWaitForAnotherSave{5};

// Why a save cannot hold the file (SaveHold's error), in French.
std::string whyNotHeld(int fd, int err) {
    if (err == EWOULDBLOCK) {
        const std::string who = holderName(fd);
        return "un autre enregistrement de ce fichier est en cours" + (who.empty() ? "" : ", par le compte " + who) +
               " ; réessayez dans un instant";
    }
    if (err == EDEADLK)
        return "un autre programme tient ce fichier verrouillé en lecture, et ce disque ne garde pas d'autre trace "
               "d'un enregistrement en cours : fermez ce programme, ou enregistrez sous un autre nom";
    return ui::whyNotWritten(err);
}

// At most this many copies of other accounts are named on a file, the
// newest: an account that never opens the file again leaves no more.
constexpr std::size_t kGoneKept = 8;

void addGone(std::vector<CopyRef>& gone, const CopyRef& c) {
    if (std::find(gone.begin(), gone.end(), c) == gone.end()) gone.push_back(c);
    if (gone.size() > kGoneKept) gone.erase(gone.begin(), gone.end() - kGoneKept);
}

CopyRef ownCopy(const std::string& name) { return CopyRef{::geteuid(), name}; }

using Held = ui::HeldFd;

// Where a save writes: the folder that holds the file, held open as it was
// found, the file's name in it, and the file when one is there.
struct SaveTarget {
    ui::OwnFolder folder;
    std::string name;
    std::optional<struct stat> file;
    std::optional<CopiedFile> copied;  // the file, as a held copy is for it
};

// Why a save does not follow the link `name` of the folder `in`, or nothing
// when it does: as ui::mayFollowLink judges every link the program meets.
// The teacher is told whose link it is: another account's, or the teacher's
// own (or root's) that another account may have moved onto the name (the
// teacher's link to the teacher's notes).
std::optional<std::string> whyNotFollowed(const ui::PathStep& step, const std::string& name) {
    const struct stat& link = step.found;
    if (ui::mayFollowLink(link, step.folder, step.folderFd)) return std::nullopt;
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
        if (const auto why = whyNotFollowed(step, ui::joinedPath(step.at, step.name))) throw fail(*why);
    });
    if (end.error) throw fail(end.error);
    if (end.onTheWay) throw fail(ENOENT);
    if (end.found.fd < 0) return {ui::heldFolder(end.at, end.folder.release()), end.name, std::nullopt, std::nullopt};
    const std::optional<CopiedFile> copied = copiedFileOf(end.found.fd);
    return {ui::heldFolder(end.at, end.folder.release()), end.name, end.st, copied};
}

// The save's target is the file's place: the same folder (both held open,
// so that no other folder can have its number meanwhile) and the same name.
bool samePlace(const FilePlace& place, const SaveTarget& at) {
    struct stat was {}, is {};
    return place.name == at.name && ::fstat(place.folder.fd(), &was) == 0 && ::fstat(at.folder.fd(), &is) == 0 &&
           ui::sameFile(was, is);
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

// What a save that made the file whole leaves it naming: the copy the
// teacher keeps (as the file names it), and the copies that can no longer be
// offered for it: those of other accounts it named (this account drops its
// own itself).
std::optional<CopyRef> keptRef(const std::optional<HeldCopy>& kept) {
    return kept ? std::optional<CopyRef>(ownCopy(kept->name)) : std::nullopt;
}
std::vector<CopyRef> goneAfter(const FileMark& found, const std::optional<CopyRef>& kept) {
    std::vector<CopyRef> gone = found.gone;
    if (found.text && found.text != kept && found.text->owner != ::geteuid()) addGone(gone, *found.text);
    return gone;
}

// This account's copies a save made useless: the one the file named, and
// those for the file itself; true when they all went.
bool dropOwnCopies(const FileMark& found, const CopiedFile& file, const std::optional<HeldCopy>& kept,
                   const std::string& own) {
    bool all = dropCopiesMadeBefore(file, kept, own);
    if (found.text && found.text->owner == ::geteuid() && (!kept || kept->name != found.text->name))
        if (const auto f = ownCopyNamed(found.text->name)) all = removeFound(*f) && all;
    return all;
}

// Writes the file over in place, for a file whose owner, group or ACL a new
// file cannot take: the whole text is in a held copy first, so that a save
// cut off in the middle leaves it whole for the next open of the file, and
// the file says so before it is touched. The copy is removed once the file
// holds the text whole, after every copy made before it for the file (but
// `kept`): while one of those is left, so is this one, the file's own text,
// never an older one. Kept, and named in the message, when the file could
// not be written whole. A failure told before the file is touched leaves it
// as it was.
void writeInPlace(const std::string& path, const SaveTarget& at, const std::string& bytes,
                  const std::optional<HeldCopy>& kept) {
    const auto refused = [&](const auto& why) { return std::runtime_error(saveFailure(path, why)); };
    Held file(::openat(at.folder.fd(), at.name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0) throw refused(errno);
    if (!ui::sameFile(st, *at.file)) throw refused("le fichier a été remplacé pendant l'enregistrement");
    const std::optional<CopiedFile> copied = copiedFileOf(file.fd);
    if (!copied) throw refused(errno);
    // Held against every other save and open of the file (of this run or
    // another, of this account or another that may write it) while it is
    // written: two texts written at once would mix, and an open would show
    // the cut text as the file. One under way is waited for, a while.
    SaveHold hold(file.fd, copied->id, kWaitForAnotherSave);
    if (hold.error()) throw refused(whyNotHeld(file.fd, hold.error()));
    // The save that had it before may have put another file at its name.
    if (!ui::nameHolds(at.folder.fd(), at.name, file.fd))
        throw refused("le fichier a été remplacé pendant l'enregistrement");
    HeldCopyMade copy(*copied, bytes);
    if (copy.error())
        throw refused("le texte ne peut pas être gardé de côté pendant l'écriture : " + ui::whyNotWritten(copy.error()));
    // (The error number taken before the copy's removal can change it.) The
    // file names again the copy it named before, if any: it may be cut by
    // an earlier save, whose text that copy holds.
    const auto untouched = [&](auto why) {
        (void)hold.holdText(hold.found().text, hold.found().keep);
        copy.drop();
        return std::runtime_error(saveFailure(path, why));
    };
    // The file names the copy before it is touched: cut from here on, it
    // offers that text, and no older one.
    if (const int err = hold.holdText(ownCopy(copy.name()), keptRef(kept))) throw untouched(err);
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
    // Whole: the file names the copy kept, or none; then the copies it made
    // useless go, this save's own last.
    // Its own copy stays where the file could not say so: the next open
    // finds the file whole with that copy's text, and offers what is kept.
    const int released = hold.release(keptRef(kept), goneAfter(hold.found(), keptRef(kept)));
    if (dropOwnCopies(hold.found(), *copied, kept, copy.name()) && !released) copy.drop();
}

// Reads the whole file open at `fd` while no save of it is under way: one
// under way is waited for a while, then said; a save that begins or ends
// while it is read (the file's times or its marks change) has it read again.
ui::FileRead readWhileUnsaved(int fd, const std::string& path) {
    const auto until = std::chrono::steady_clock::now() + kWaitForAnotherSave;
    const auto same = [](const struct stat& a, const struct stat& b) {
        return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
               a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
    };
    for (;;) {
        struct stat before {}, after {};
        if (!saveUnderWay(fd) && ::fstat(fd, &before) == 0) {
            ui::FileRead read = ui::readOpenFile(fd, ui::kTaskFileLimit);
            if (!read.read() || (::fstat(fd, &after) == 0 && same(before, after) && !saveUnderWay(fd))) return read;
        }
        if (std::chrono::steady_clock::now() >= until)
            throw std::runtime_error("Impossible de lire le fichier " + path + " : un enregistrement de ce fichier est en "
                                     "cours ; réessayez dans un instant.");
        ::usleep(20 * 1000);
    }
}

}  // namespace

OpenedTaskFile openTaskFile(const std::string& path) {
    ui::FileRead read;
    ui::PathEnd end;
    const Held file(ui::openToReadWalked(path, read, end));
    if (file.fd < 0) throw std::runtime_error(ui::readFailure(path, read));
    // Not read while a save of it is under way: its text would be cut.
    struct stat st {};
    if (::fstat(file.fd, &st) == 0 && S_ISREG(st.st_mode)) read = readWhileUnsaved(file.fd, path);
    else read = ui::readOpenFile(file.fd, ui::kTaskFileLimit);
    if (!read.read()) throw std::runtime_error(ui::readFailure(path, read));
    OpenedTaskFile opened;
    // The copy is for the file read, as it was read: by its descriptor.
    if (const auto copied = copiedFileOf(file.fd)) opened.held = copyToOffer(file.fd, *copied, read.bytes);
    opened.text = crLfJoinedLines(decodeTaskBytes(std::move(read.bytes)));
    opened.place = {ui::heldFolder(end.at, end.folder.release()), end.name};
    return opened;
}

std::optional<HeldCopy> heldCopyFor(const std::string& path, const FilePlace* place) {
    // The system could not answer (not: nothing is there, or the save may
    // not go there, which the save itself says).
    const auto unanswered = ui::couldNotAnswer;
    const auto refusedFor = [&](const std::string& why) {
        return std::runtime_error(saveFailure(path, "le texte gardé d'un enregistrement interrompu de ce fichier n'a pas "
                                                    "pu être cherché : " + why + " ; réessayez dans un instant"));
    };
    const auto refused = [&](int err) { return refusedFor(ui::whyNotWritten(err)); };
    // The file a save would write, as the walk or the place finds it (never
    // through a link put at its name since), read when it may be.
    ui::FileRead read;
    Held file;
    if (place && place->folder.fd() >= 0) {
        file.reset(ui::openToRead(place->name, read, place->folder.fd(), ui::LastLink::Refused));
        if (file.fd < 0) file.reset(::openat(place->folder.fd(), place->name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (file.fd < 0 && unanswered(errno)) throw refused(errno);
    } else {
        ui::PathEnd end;
        file.reset(ui::openToReadWalked(path, read, end));
        if (file.fd < 0) file = std::move(end.found);
        if (file.fd < 0 && unanswered(end.error)) throw refused(end.error);
    }
    struct stat st {};
    if (file.fd >= 0 && ::fstat(file.fd, &st) != 0) throw refused(errno);
    if (file.fd < 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    const auto copied = copiedFileOf(file.fd);
    if (!copied) throw refused(errno ? errno : EIO);
    read = ui::readOpenFile(file.fd, ui::kTaskFileLimit);
    bool complete = true;
    auto offered = copyToOffer(file.fd, *copied,
                               read.read() ? std::optional<std::string>(std::move(read.bytes)) : std::nullopt, &complete);
    if (!offered && !complete) throw refusedFor("le dossier de vos textes gardés n'a pas pu être lu en entier");
    return offered;
}

void writeFileAtomically(const std::string& path, const std::string& bytes, std::size_t limit, FilePlace* place,
                         const std::optional<HeldCopy>& kept) {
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
        writeInPlace(path, at, bytes, kept);
        written();
        return;
    }
    if (!writeAll(tmp.fd(), bytes) || ::fsync(tmp.fd()) != 0) throw std::runtime_error(saveFailure(path, errno));
    const std::optional<CopiedFile> made = copiedFileOf(tmp.fd());
    if (!made) throw std::runtime_error(saveFailure(path, errno ? errno : EIO));
    // The file replaced is held as a save in place of it would hold it
    // (another account of its group may write it so): the file is the one
    // text or the other, whole. What it named goes with it: the new file
    // names the copy the teacher keeps, and every copy that can no longer be
    // offered, said before the rename, so that a save cut off after it
    // leaves none for good.
    Held old;
    std::optional<SaveHold> hold;
    if (at.file && at.copied) {
        // Not held, it is not replaced: what it says of its text would be lost.
        old.reset(::openat(dir, at.name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat st {};
        if (old.fd < 0 || ::fstat(old.fd, &st) != 0) throw std::runtime_error(saveFailure(path, errno));
        if (!ui::sameFile(st, *at.file))
            throw std::runtime_error(saveFailure(path, "le fichier a été remplacé pendant l'enregistrement"));
        hold.emplace(old.fd, at.copied->id, kWaitForAnotherSave);
        if (hold->error()) throw std::runtime_error(saveFailure(path, whyNotHeld(old.fd, hold->error())));
    }
    bool marked = false;
    std::vector<CopyRef> gone;
    if (hold && hold->marked() && made) {
        FileMark next{made->id, keptRef(kept), std::nullopt, goneAfter(hold->found(), keptRef(kept))};
        // This account's own copies for the file replaced, named too: the next
        // open of the new file drops them where this save is cut before it does.
        if (hold->found().text && hold->found().text->owner == ::geteuid() && hold->found().text != keptRef(kept))
            addGone(next.gone, *hold->found().text);
        for (const FoundCopy& f : copiesOfEndedSavesFor(*at.copied))
            if (!kept || kept->name != f.name) addGone(next.gone, ownCopy(f.name));
        if (const int err = writeMark(tmp.fd(), next); err && err != ENOTSUP && err != EOPNOTSUPP)
            throw std::runtime_error(saveFailure(path, err));
        else if (!err && ::fsync(tmp.fd()) != 0)
            throw std::runtime_error(saveFailure(path, errno));
        else if (!err)
            marked = true, gone = next.gone;
    }
    if (const int err = tmp.keepAs(at.name)) throw std::runtime_error(saveFailure(path, err));
    // The rename itself reaches the disk with the folder.
    syncFolder(dir);
    // The file is whole: what was kept of earlier saves of the file it
    // replaced goes, but the copy the teacher keeps, which follows the file.
    if (at.copied) {
        if (hold) dropOwnCopies(hold->found(), *at.copied, kept, "");
        else dropCopiesMadeBefore(*at.copied, kept, "");
        if (!marked && kept && made) keepFor(*kept, *at.copied, *made);
    }
    // This account's own copies gone: the new file names them no more.
    if (marked && made) {
        const Held now(::openat(dir, at.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        const auto nowFile = now.fd >= 0 ? copiedFileOf(now.fd) : std::nullopt;
        if (nowFile && nowFile->id == made->id) {
            std::erase_if(gone, [](const CopyRef& c) { return c.owner == ::geteuid(); });
            (void)writeMark(now.fd, FileMark{made->id, keptRef(kept), std::nullopt, gone});
        }
    }
    written();
}

}  // namespace nb::app
