#pragma once
// Files as a school PC has them, for the tests of what the program writes:
// names as long as the file system takes, chains of links, the litter of a
// run killed mid-way, a small file system that fills up or cannot be
// written, and a stick of another system that refuses some names, each
// mounted where only the test sees it.
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace nb::test {

// A name of exactly `bytes` bytes ending in ".txt".
inline std::string nameOfLength(std::size_t bytes) { return std::string(bytes - 4, 'n') + ".txt"; }

// The id of a process that has ended (and been reaped).
inline pid_t endedProcessId() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

// Links `first` -> ... -> `target`, `count` links in all; each one but the
// last names the next by a name relative to its folder.
inline void linkChain(const std::filesystem::path& first, const std::filesystem::path& target, int count) {
    std::filesystem::path at = first;
    for (int i = 1; i < count; ++i) {
        const auto next = first.parent_path() / (first.stem().string() + "-" + std::to_string(i) + ".lnk");
        std::filesystem::create_symlink(next.filename(), at);
        at = next;
    }
    std::filesystem::create_symlink(target, at);
}

inline std::string fileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::size_t entries(const std::filesystem::path& dir) {
    return std::size_t(std::distance(std::filesystem::directory_iterator(dir), {}));
}

// Runs `body` in a child process of its own mount namespace, once `mount`
// has mounted there what the case needs (it returns false when it cannot);
// the child's result comes back as the text `body` returns. Empty when the
// system lets no test mount it (the caller skips then). A body still running
// after a minute is ended, and its run reported as failed.
inline std::optional<std::string> inOwnMountNamespace(const std::function<bool()>& mount,
                                                      const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // A body that waits for ever ends as a failure, not a hung test.
        ::alarm(60);
        auto fail = [&](const char* what) {
            const std::string t = std::string("\x01") + what;
            (void)!::write(fds[1], t.data(), t.size());
            ::_exit(3);
        };
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWNS) != 0) {
            // Not allowed as this user: a user namespace of its own allows it.
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) fail("unshare");
            std::ofstream("/proc/self/setgroups") << "deny";
            std::ofstream("/proc/self/uid_map") << uid << " " << uid << " 1";
            std::ofstream("/proc/self/gid_map") << gid << " " << gid << " 1";
        }
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) fail("private");
        if (!mount()) fail("mount");
        const std::string result = body();
        (void)!::write(fds[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string got;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, std::size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!got.empty() && got[0] == '\x01') return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child ended badly: " + got;
    return got;
}

// Runs `body` in a child process as another account of the machine (the
// user "nobody"), as one pupil's session runs beside another's: its result
// (0 to 254), 256 when it died or was still running after 30 seconds, or -1
// where no such child can be made (only root becomes another account).
inline int asAnotherAccount(const std::function<int()>& body) {
    if (::geteuid() != 0) return -1;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        ::alarm(30);
        const uid_t nobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(255);
        ::umask(0);
        ::_exit(body() & 0xFF);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status)) return 256;
    return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

// `body` on a small file system (tmpfs, `kilobytes` big, read-only when
// asked) mounted on `where`, as inOwnMountNamespace runs it.
inline std::optional<std::string> onSmallFileSystem(const std::filesystem::path& where, int kilobytes, bool readOnly,
                                                    const std::function<std::string()>& body) {
    return inOwnMountNamespace(
        [&] {
            const std::string size = "size=" + std::to_string(kilobytes) + "k,mode=0755";
            return ::mount("tmpfs", where.c_str(), "tmpfs", readOnly ? MS_RDONLY : 0, size.c_str()) == 0;
        },
        body);
}

// The disks of other systems that a school's sticks come formatted with,
// which take fewer names than Linux does: FAT (the kernel's vfat, on a loop
// device) and NTFS with Windows's rules for names (ntfs-3g).
enum class ForeignDisk { Fat, Ntfs };
inline const char* diskName(ForeignDisk d) { return d == ForeignDisk::Fat ? "FAT" : "NTFS"; }

// `body` on a small disk of that kind, made as an image file `image` and
// mounted on `where`, as inOwnMountNamespace runs it; empty where the tools
// that make or mount it are missing or the system does not allow it (as a
// user other than root).
inline std::optional<std::string> onForeignDisk(ForeignDisk disk, const std::filesystem::path& image,
                                                const std::filesystem::path& where,
                                                const std::function<std::string()>& body) {
    const std::string img = "'" + image.string() + "'", at = "'" + where.string() + "'";
    const std::string quiet = " >/dev/null 2>&1";
    if (::getuid() != 0) return std::nullopt;
    std::ofstream(image, std::ios::binary | std::ios::trunc).close();
    std::filesystem::resize_file(image, 4 * 1024 * 1024);
    const std::string make = disk == ForeignDisk::Fat ? "mkfs.vfat " + img : "mkntfs -F -f -q " + img;
    if (std::system((make + quiet).c_str()) != 0) return std::nullopt;
    const std::string mount = disk == ForeignDisk::Fat ? "mount -t vfat -o loop " + img + " " + at
                                                       : "ntfs-3g -o windows_names " + img + " " + at;
    return inOwnMountNamespace([&] { return std::system((mount + quiet).c_str()) == 0; },
                               [&] {
                                   const std::string result = body();
                                   // Ends the file system's own process (ntfs-3g) and frees the loop device.
                                   (void)!std::system(("umount " + at + quiet).c_str());
                                   return result;
                               });
}

// Fills the file system that holds `dir` to its last byte.
inline void fill(const std::filesystem::path& dir) {
    const int fd = ::open((dir / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char block[1024] = {};
    while (::write(fd, block, sizeof block) > 0) {}
    while (::write(fd, block, 1) > 0) {}
    ::close(fd);
}

}  // namespace nb::test
