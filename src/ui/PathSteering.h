#pragma once
// What another account can do to a path the program reads or writes
// through, judged once for every caller: which folder it can steer (move
// away what stands at a name there and put its own in its place), which
// link it can have put at its name, and which folder is this account's
// alone; and the names of a path walked one name at a time, so that every
// link on it is seen and judged before it is followed.
#include <sys/stat.h>
#include <unistd.h>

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

// No other account can move away or replace what this account or root put
// in the folder: the folder is this account's or root's, and open to no
// other account for writing, or sticky (where a name is moved only by its
// owner or the folder's). An ACL entry that lets another account write shows
// in the group bits (the ACL's mask), so that it counts as the group's right.
bool unsteeredFolder(const struct stat& folder);

// The link `link`, found in `folder`, may be followed: no other account can
// have put it at its name. In a folder of this account's own or root's that
// no other account may write in, none can, whoever made the link; with the
// sticky bit, another account may still put a link of its own there, but not
// move this account's or root's. Anywhere else (a class folder open to all,
// a folder of a group other accounts are in, another account's folder) that
// account may put a link of its own at the name, or move there one of this
// account's that leads elsewhere.
bool mayFollowLink(const struct stat& link, const struct stat& folder);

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

// What the link held by `fd` (opened O_PATH | O_NOFOLLOW) leads to; false
// with errno set.
bool linkText(int fd, std::string& to);

// No other account can move away the folder `path` names, nor put another
// at its name, nor do so to any folder on the way to it: every folder on the
// way from the root, `path` among them, is unsteered, and every link on it
// may be followed (mayFollowLink). A name missing on the way, in a folder
// so kept, counts as a folder this account makes there. False when a name
// on the way is not a folder, or cannot be looked at.
bool unsteeredWay(const std::string& path);

}  // namespace nb::ui
