#include "ui/PathSteering.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace nb::ui {

namespace {
// Its group or any other account may write in the folder.
bool othersMayWriteIn(const struct stat& folder) { return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0; }
}  // namespace

bool ownOrRoots(const struct stat& st) { return st.st_uid == ::geteuid() || st.st_uid == 0; }

bool unsteeredFolder(const struct stat& folder) {
    return ownOrRoots(folder) && (!othersMayWriteIn(folder) || (folder.st_mode & S_ISVTX) != 0);
}

bool mayFollowLink(const struct stat& link, const struct stat& folder) {
    return unsteeredFolder(folder) && (ownOrRoots(link) || !othersMayWriteIn(folder));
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
                judge({in, end.at, name, up});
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
            judge({in, end.at, name, st});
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
        judge({in, end.at, name, st});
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

bool unsteeredWay(const std::string& path) {
    // Every folder the walk stands in takes a name there or is climbed out
    // of ("..") at the next step, or is where it ends: asked of each step's
    // folder, and of the last, that is every one of them.
    const auto judge = [](const PathStep& step) {
        if (!unsteeredFolder(step.folder) || (S_ISLNK(step.found.st_mode) && !mayFollowLink(step.found, step.folder)))
            throw Steered{};
    };
    try {
        const PathEnd end = walkPath(path, judge);
        if (end.error) return false;
        // The path's own folder, or the folder a missing name would be made in.
        struct stat last {};
        if (end.found.fd >= 0) last = end.st;
        else if (::fstat(end.folder.fd, &last) != 0) return false;
        return S_ISDIR(last.st_mode) && unsteeredFolder(last);
    } catch (const Steered&) {
        return false;
    }
}

}  // namespace nb::ui
