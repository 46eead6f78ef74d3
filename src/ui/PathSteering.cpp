#include "ui/PathSteering.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

namespace nb::ui {

bool ownOrRoots(const struct stat& st) { return st.st_uid == ::geteuid() || st.st_uid == 0; }

namespace {

// Another account than this one: root may write anywhere all the same.
bool anotherAccount(uid_t uid) { return uid != ::geteuid() && uid != 0; }

// The account named `name`, or nothing when the system has none.
std::optional<uid_t> accountNamed(const char* name) {
    passwd pw {}, *found = nullptr;
    std::vector<char> buf(4096);
    while (::getpwnam_r(name, &pw, buf.data(), buf.size(), &found) == ERANGE) buf.resize(buf.size() * 2);
    if (!found) return std::nullopt;
    return found->pw_uid;
}

// The name of the group, or its number where the system has no name for it.
std::string groupName(gid_t gid) {
    group gr {}, *found = nullptr;
    std::vector<char> buf(4096);
    while (::getgrgid_r(gid, &gr, buf.data(), buf.size(), &found) == ERANGE) buf.resize(buf.size() * 2);
    return found ? std::string(found->gr_name) : std::to_string(gid);
}

// The folder's access ACL entries that give a right beyond its mode's three
// (named accounts and groups), with the mask that limits them; false when
// the ACL cannot be read.
struct AclEntry {
    std::uint16_t tag, perm;
    std::uint32_t id;
};
constexpr std::uint16_t kAclUser = 0x02, kAclGroupObj = 0x04, kAclGroup = 0x08;
constexpr std::uint16_t kAclWrite = 0x02;

bool aclOf(int fd, std::vector<AclEntry>& entries) {
    if (fd < 0) return false;
    const std::string at = "/proc/self/fd/" + std::to_string(fd);
    std::vector<char> bytes(256);
    for (;;) {
        const ssize_t n = ::getxattr(at.c_str(), "system.posix_acl_access", bytes.data(), bytes.size());
        if (n < 0 && (errno == ENODATA || errno == ENOTSUP)) return true;  // no ACL: the mode tells all
        if (n < 0 && errno == ERANGE) {
            bytes.resize(bytes.size() * 2);
            continue;
        }
        if (n < 4 || (n - 4) % 8 != 0) return false;
        for (ssize_t i = 4; i < n; i += 8) {
            AclEntry e {};
            std::memcpy(&e.tag, bytes.data() + i, 2);
            std::memcpy(&e.perm, bytes.data() + i + 2, 2);
            std::memcpy(&e.id, bytes.data() + i + 4, 4);
            entries.push_back(e);
        }
        return true;
    }
}

}  // namespace

bool groupOfThisAccountAlone(gid_t gid) {
    group gr {}, *found = nullptr;
    std::vector<char> buf(4096);
    while (::getgrgid_r(gid, &gr, buf.data(), buf.size(), &found) == ERANGE) buf.resize(buf.size() * 2);
    if (!found) return false;
    for (char** member = found->gr_mem; member && *member; ++member) {
        const std::optional<uid_t> uid = accountNamed(*member);
        if (!uid || anotherAccount(*uid)) return false;
    }
    // The accounts whose own group it is are not listed among its members.
    bool alone = true;
    passwd pw {}, *next = nullptr;
    std::vector<char> line(4096);
    ::setpwent();
    for (int r; alone && (r = ::getpwent_r(&pw, line.data(), line.size(), &next)) != ENOENT;) {
        if (r == ERANGE) {
            line.resize(line.size() * 2);
            continue;
        }
        if (r != 0) alone = false;  // the list cannot be read to its end
        else if (next->pw_gid == gid && anotherAccount(next->pw_uid)) alone = false;
    }
    ::endpwent();
    return alone;
}

std::string othersWhoMayWriteIn(const struct stat& folder, int fd) {
    if (folder.st_mode & S_IWOTH) return "tous les comptes";
    if (!(folder.st_mode & S_IWGRP)) return "";
    // With an ACL, the group bits are its mask: what the owning group and
    // the named accounts and groups may do, each asked of its own entry.
    std::vector<AclEntry> acl;
    if (!aclOf(fd, acl)) return "d'autres comptes";
    bool named = false;
    for (const AclEntry& e : acl) {
        if (e.tag != kAclUser && e.tag != kAclGroup) continue;
        named = true;
        if (!(e.perm & kAclWrite)) continue;
        if (e.tag == kAclUser ? anotherAccount(uid_t(e.id)) : !groupOfThisAccountAlone(gid_t(e.id)))
            return "d'autres comptes";
    }
    bool groupWrites = true;
    if (named)
        for (const AclEntry& e : acl)
            if (e.tag == kAclGroupObj) groupWrites = (e.perm & kAclWrite) != 0;
    if (groupWrites && !groupOfThisAccountAlone(folder.st_gid)) return "les comptes du groupe " + groupName(folder.st_gid);
    return "";
}

bool unsteeredFolder(const struct stat& folder, int fd) {
    return ownOrRoots(folder) && ((folder.st_mode & S_ISVTX) != 0 || othersWhoMayWriteIn(folder, fd).empty());
}

bool mayFollowLink(const struct stat& link, const struct stat& folder, int folderFd) {
    return unsteeredFolder(folder, folderFd) && (ownOrRoots(link) || othersWhoMayWriteIn(folder, folderFd).empty());
}

bool ownClosedFolder(const struct stat& folder) {
    return S_ISDIR(folder.st_mode) && folder.st_uid == ::geteuid() && (folder.st_mode & 077) == 0;
}

std::string joinedPath(const std::string& at, const std::string& name) {
    if (at.empty()) return name;
    return at.ends_with('/') ? at + name : at + "/" + name;
}

void pushPathNames(std::vector<std::string>& names, const std::string& path) {
    std::vector<std::string> in;
    for (std::size_t i = 0; i < path.size();) {
        const std::size_t end = std::min(path.find('/', i), path.size());
        if (end > i) in.push_back(path.substr(i, end - i));
        i = end + 1;
    }
    if (path.size() > 1 && path.ends_with('/')) in.push_back(".");
    names.insert(names.end(), in.rbegin(), in.rend());
}

bool linkText(int fd, std::string& to) {
    for (std::size_t size = 256;; size *= 2) {
        to.resize(size);
        const ssize_t n = ::readlinkat(fd, "", to.data(), size);
        if (n < 0) return false;
        if (std::size_t(n) < size) {
            to.resize(std::size_t(n));
            return true;
        }
    }
}

PathEnd walkPath(const std::string& path, const PathJudge& judge, int from, const std::string& fromAt) {
    PathEnd end;
    if (path.empty()) {
        end.error = ENOENT;
        return end;
    }
    std::vector<std::string> names;
    pushPathNames(names, path);
    if (names.empty()) names.push_back(".");  // "/": the root folder itself
    const bool absolute = path.starts_with('/');
    end.folder.reset(absolute || from < 0 ? ::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC)
                                          : ::fcntl(from, F_DUPFD_CLOEXEC, 0));
    end.at = absolute ? "/" : from < 0 ? "" : fromAt;
    for (int links = 0; end.folder.fd >= 0;) {
        const std::string name = std::move(names.back());
        names.pop_back();
        const bool last = names.empty();
        if (name == "." || name == "..") {
            if (name == "..") {
                struct stat in {}, up {};
                HeldFd parent(::openat(end.folder.fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
                if (parent.fd < 0 || ::fstat(end.folder.fd, &in) != 0 || ::fstat(parent.fd, &up) != 0) break;
                judge({in, end.folder.fd, end.at, name, up});
                end.folder = std::move(parent);
                end.at = joinedPath(end.at, name);
            }
            if (!last) continue;
            end.name = ".";
            end.found.reset(::openat(end.folder.fd, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (end.found.fd >= 0 && ::fstat(end.found.fd, &end.st) == 0) return end;
            break;
        }
        struct stat in {};
        if (::fstat(end.folder.fd, &in) != 0) break;
        HeldFd it(::openat(end.folder.fd, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (it.fd < 0 && errno == ENOENT) {
            end.name = name;
            end.onTheWay = !last;
            return end;
        }
        struct stat st {};
        if (it.fd < 0 || ::fstat(it.fd, &st) != 0) break;
        if (S_ISLNK(st.st_mode)) {
            if (++links > kMaxLinksOnAPath) {
                errno = ELOOP;
                break;
            }
            judge({in, end.folder.fd, end.at, name, st});
            std::string to;
            if (!linkText(it.fd, to)) break;
            if (to.empty()) {
                errno = ENOENT;
                break;
            }
            end.throughLink = end.throughLink || last;
            if (to.starts_with('/')) {
                end.folder.reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                end.at = "/";
            }
            pushPathNames(names, to);
            if (names.empty()) names.push_back(".");  // a link to "/"
            continue;
        }
        judge({in, end.folder.fd, end.at, name, st});
        if (last) {
            end.name = name;
            end.found = std::move(it);
            end.st = st;
            return end;
        }
        if (!S_ISDIR(st.st_mode)) {
            errno = ENOTDIR;
            break;
        }
        end.folder = std::move(it);
        end.at = joinedPath(end.at, name);
    }
    end.error = errno ? errno : EIO;
    end.folder.reset(-1);
    end.found.reset(-1);
    return end;
}

namespace {
// What unsteeredWay's walk refuses a step with.
struct Steered {};
}  // namespace

bool unsteeredWay(const std::string& path, int* error) {
    if (error) *error = 0;
    // Every folder the walk stands in takes a name there or is climbed out
    // of ("..") at the next step, or is where it ends: asked of each step's
    // folder, and of the last, that is every one of them.
    const auto judge = [](const PathStep& step) {
        if (!unsteeredFolder(step.folder, step.folderFd) ||
            (S_ISLNK(step.found.st_mode) && !mayFollowLink(step.found, step.folder, step.folderFd)))
            throw Steered{};
    };
    try {
        const PathEnd end = walkPath(path, judge);
        if (end.error) {
            if (error && end.error != ENOENT && end.error != ENOTDIR) *error = end.error;
            return false;
        }
        // The path's own folder, or the folder a missing name would be made in.
        struct stat last {};
        const int held = end.found.fd >= 0 ? end.found.fd : end.folder.fd;
        if (::fstat(held, &last) != 0) {
            if (error) *error = errno;
            return false;
        }
        return S_ISDIR(last.st_mode) && unsteeredFolder(last, held);
    } catch (const Steered&) {
        return false;
    }
}

}  // namespace nb::ui
