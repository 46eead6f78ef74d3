#include "ui/PathSteering.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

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

bool unsteeredWay(const std::string& path) {
    std::vector<std::string> names;
    pushPathNames(names, path);
    HeldFd dir(::open(path.starts_with('/') ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (int links = 0;;) {
        struct stat in {};
        if (dir.fd < 0 || ::fstat(dir.fd, &in) != 0 || !S_ISDIR(in.st_mode) || !unsteeredFolder(in)) return false;
        if (names.empty()) return true;
        const std::string name = std::move(names.back());
        names.pop_back();
        if (name == ".") continue;
        HeldFd it(::openat(dir.fd, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat st {};
        if (it.fd < 0) return errno == ENOENT;
        if (::fstat(it.fd, &st) != 0) return false;
        if (S_ISLNK(st.st_mode)) {
            std::string to;
            if (!mayFollowLink(st, in) || ++links > kMaxLinksOnAPath || !linkText(it.fd, to) || to.empty()) return false;
            if (to.starts_with('/')) dir.reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
            pushPathNames(names, to);
            continue;
        }
        dir.reset(it.release());
    }
}

}  // namespace nb::ui
