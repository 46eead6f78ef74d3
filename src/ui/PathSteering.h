#pragma once
// What another account can do to a path the program reads or writes
// through, judged once for every caller: which folder it can steer (move
// away what stands at a name there and put its own in its place), which
// link it can have put at its name, and which folder is this account's
// alone; and the walk of a path one name at a time that the save, the
// password, the task editor's Open and the look at the state folder's way
// make, so that every name on it is seen, and judged by the caller, before
// it is taken.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace nb::ui {

// A descriptor closed with its holder (the folders and names of a walk).
struct HeldFd {
    int fd = -1;
    explicit HeldFd(int f = -1) : fd(f) {}
    ~HeldFd() {
        if (fd >= 0) ::close(fd);
    }
    HeldFd(const HeldFd&) = delete;
    HeldFd& operator=(const HeldFd&) = delete;
    HeldFd(HeldFd&& other) noexcept : fd(other.release()) {}
    HeldFd& operator=(HeldFd&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    void reset(int f) {
        if (fd >= 0) ::close(fd);
        fd = f;
    }
    int release() { return std::exchange(fd, -1); }
};

// As many links as the system itself follows in a path.
inline constexpr int kMaxLinksOnAPath = 40;

// It is this account's own or root's (no other account made it).
bool ownOrRoots(const struct stat& st);

// No account but this one and root is in the group: none has it for its own
// group, none is listed among its members. Such is the group of its own that
// Debian gives each account it makes ("user private group"): a right given
// to it is this account's alone. A group the system does not know, or a
// member it cannot tell, counts as another account's.
bool groupOfThisAccountAlone(gid_t group);

// Who but this account and root may write in the folder `folder` (held by
// `fd`, opened or O_PATH, so that its ACL is read from the folder judged;
// -1 when it is not held), as the messages name them: "" when no one;
// "tous les comptes" (its mode lets every account write); "les comptes du
// groupe NAME" (a group another account is in); "d'autres comptes" (an ACL
// entry, or a group or an ACL that cannot be read, which counts as theirs).
// The write right of a group of this account's alone gives no other
// account anything.
std::string othersWhoMayWriteIn(const struct stat& folder, int fd);

// No other account can move away or replace what this account or root put
// in the folder: the folder is this account's or root's, and no other
// account may write in it (othersWhoMayWriteIn), or it is sticky (where a
// name is moved only by its owner or the folder's).
bool unsteeredFolder(const struct stat& folder, int fd);

// The link `link`, found in `folder` (held by `folderFd`), may be followed:
// no other account can have put it at its name. In a folder of this
// account's own or root's that no other account may write in, none can,
// whoever made the link; with the sticky bit, another account may still put
// a link of its own there, but not move this account's or root's. Anywhere
// else (a class folder open to all, a folder of a group other accounts are
// in, another account's folder) that account may put a link of its own at
// the name, or move there one of this account's that leads elsewhere.
bool mayFollowLink(const struct stat& link, const struct stat& folder, int folderFd);

// A folder of this account's own (not root's) with no right at all for its
// group or any other account: no other account can put anything in it, nor
// read what is there.
bool ownClosedFolder(const struct stat& folder);

// `name` in the folder `at` as a path reads (for the messages).
std::string joinedPath(const std::string& at, const std::string& name);

// The names of a path pushed on `names`, the last one first, so that the next
// to walk is at the back. A path that ends in '/' ends in ".": it names a
// folder.
void pushPathNames(std::vector<std::string>& names, const std::string& path);

// What the link held by `fd` (opened O_PATH | O_NOFOLLOW) leads to, whole
// however long; false with errno set.
bool linkText(int fd, std::string& to);

// What a walk finds at a name of a path, before it takes it: the folder the
// name is in (as it is held), that folder as the path reads, the name, and
// what stands there (a link not yet followed).
struct PathStep {
    const struct stat& folder;
    int folderFd;  // the folder, held (O_PATH)
    const std::string& at;
    const std::string& name;
    const struct stat& found;
};

// Where a walk ended: at the path's last name (what stands there, never a
// link: links are followed), at the first name on the way that is not
// there, or at a failure.
struct PathEnd {
    HeldFd folder;       // the folder the name was looked up in, held as it was judged (-1 after a failure)
    std::string at;      // that folder as the path reads
    std::string name;    // the name ("." where the path names a folder: `found` is that folder)
    HeldFd found;        // what stands at the name (O_PATH), as it was judged; -1 when nothing is there
    struct stat st {};   // what `found` is
    bool onTheWay = false;    // not there: a folder on the way, not the path's last name
    bool throughLink = false; // the last name is one a link at the path's end led to (not there: a link to nothing)
    int error = 0;            // the walk failed: the system's error number (ELOOP past kMaxLinksOnAPath links)
};

// Walks `path` one name at a time: from the root when it is absolute, else
// from the folder `from` (held open; `fromAt` its path, for the messages), or
// from the working folder when `from` is -1. Every name is opened without
// following it (O_PATH | O_NOFOLLOW) and shown to `judge` as it stands
// before it is taken; `judge` throws to refuse it. A link is read and
// followed by the walk itself, never by the system, so that each link met
// is judged, and no more than kMaxLinksOnAPath are followed. "." is taken
// as the folder is, unjudged; ".." is shown too, `found` the folder it climbs
// to (no link: a judge that asks of links alone lets it pass).
using PathJudge = std::function<void(const PathStep&)>;
PathEnd walkPath(const std::string& path, const PathJudge& judge, int from = -1, const std::string& fromAt = "");

// No other account can move away the folder `path` names, nor put another
// at its name, nor do so to any folder on the way to it: every folder on the
// way from the root, `path` among them, is unsteered, and every link on it
// may be followed (mayFollowLink), as walkPath walks it. A name missing on
// the way, in a folder so kept, counts as a folder this account makes there.
// False when a name on the way is not a folder, or cannot be looked at, or
// the walk fails; then `error` (when given) is the system's error number
// where the way could not be looked at (too many files open, a disk that
// fails), and 0 where it was judged.
bool unsteeredWay(const std::string& path, int* error = nullptr);

}  // namespace nb::ui
