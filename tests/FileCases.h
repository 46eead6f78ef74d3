#pragma once
// Files as a school PC has them, for the tests of what the program writes:
// names as long as the file system takes, chains of links, the litter of a
// run killed mid-way, a small file system that fills up or cannot be
// written, and a stick of another system that refuses some names, each
// mounted where only the test sees it; a process whose locks all fail.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace nb::test {

// A new folder of the test's own in the system's temporary folder (mode
// 0700), named `prefix` and six random characters: never another run's, not
// even that of another copy of the suite at work on the same machine. Empty
// when it cannot be made.
inline std::filesystem::path freshFolder(const std::string& prefix) {
    std::string name = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    return ::mkdtemp(name.data()) ? std::filesystem::path(name) : std::filesystem::path();
}

// A name of exactly `bytes` bytes ending in ".txt".
inline std::string nameOfLength(std::size_t bytes) { return std::string(bytes - 4, 'n') + ".txt"; }

// A text as a Windows editor saves it as "Unicode": UTF-16 behind its mark,
// little-endian (FF FE) or big-endian (FE FF).
inline std::string windowsUnicode(const std::u16string& text, bool bigEndian = false) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char hi = char(unit >> 8), lo = char(unit & 0xFF);
        bytes += bigEndian ? hi : lo;
        bytes += bigEndian ? lo : hi;
    }
    return bytes;
}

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

// Runs `body` in a child process once `prepare` has made the child what the
// case needs (it returns false when it cannot); the child's result comes back
// as the text `body` returns. Empty when `prepare` cannot (the caller skips
// then). A body still running after a minute is ended, and its run reported
// as failed.
inline std::optional<std::string> inChildProcess(const std::function<bool()>& prepare,
                                                 const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // A body that waits for ever ends as a failure, not a hung test.
        ::alarm(60);
        if (!prepare()) {
            (void)!::write(fds[1], "\x01", 1);
            ::_exit(3);
        }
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

// Runs `body` in a child process of its own mount namespace, once `mount`
// has mounted there what the case needs (it returns false when it cannot),
// as inChildProcess runs it.
inline std::optional<std::string> inOwnMountNamespace(const std::function<bool()>& mount,
                                                      const std::function<std::string()>& body) {
    return inChildProcess(
        [&] {
            const uid_t uid = ::getuid();
            const gid_t gid = ::getgid();
            if (::unshare(CLONE_NEWNS) != 0) {
                // Not allowed as this user: a user namespace of its own allows it.
                if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
                std::ofstream("/proc/self/setgroups") << "deny";
                std::ofstream("/proc/self/uid_map") << uid << " " << uid << " 1";
                std::ofstream("/proc/self/gid_map") << gid << " " << gid << " 1";
            }
            return ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 && mount();
        },
        body);
}

// Makes every lock of this process (and of the children it makes from now
// on) fail with ENOLCK, as it fails on a network file system with no lock
// service: flock, and fcntl's record locks (taken, waited for or asked of),
// the kernel itself answering so (a seccomp filter); the code under test is
// not changed. For a child process only: it cannot be undone. False where
// the system allows no such filter.
inline bool makeLocksFail() {
#if defined(__x86_64__)
    constexpr std::uint32_t arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr std::uint32_t arch = AUDIT_ARCH_AARCH64;
#else
    return false;
#endif
    // fcntl's lock commands: its other commands (the descriptor's flags) go.
    constexpr std::uint32_t lockCommands[] = {F_GETLK, F_SETLK, F_SETLKW, F_OFD_GETLK, F_OFD_SETLK, F_OFD_SETLKW};
    constexpr std::uint8_t n = std::uint8_t(std::size(lockCommands));
    std::vector<sock_filter> filter = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, arch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_flock, std::uint8_t(n + 3), 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fcntl, 0, std::uint8_t(n + 1)),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[1])),
    };
    for (std::uint8_t i = 0; i < n; ++i)
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, lockCommands[i], std::uint8_t(n - i), 0));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOLCK));
    const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        return false;
    // Seen to answer as meant: on no file at all, the kernel would say EBADF;
    // and a descriptor's flags still read.
    struct flock fl {};
    fl.l_type = F_RDLCK;
    const bool flockFails = ::flock(-1, LOCK_EX | LOCK_NB) != 0 && errno == ENOLCK;
    const bool recordFails = ::fcntl(-1, F_OFD_GETLK, &fl) != 0 && errno == ENOLCK;
    const bool flagsAsked = ::fcntl(-1, F_GETFD) != 0 && errno == EBADF;
    return flockFails && recordFails && flagsAsked;
}

// An account of the machine a child process runs as: its user, its group
// and the other groups it is in.
struct Account {
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;
};

// The accounts of a school PC that the tests of a class folder need, taken
// from the system's own (Debian's base accounts): the teacher who saves
// ("daemon"), a colleague whose files the teacher may write ("bin"; the two
// are in the group "staff"), and an account that means harm ("nobody").
// Empty where the system has no such account.
enum class Role { Teacher, Colleague, Hostile };
inline std::optional<Account> account(Role role) {
    const char* name = role == Role::Teacher ? "daemon" : role == Role::Colleague ? "bin" : "nobody";
    const passwd* pw = ::getpwnam(name);
    if (!pw) return std::nullopt;
    Account a{pw->pw_uid, pw->pw_gid, {}};
    if (role != Role::Hostile) {
        const group* staff = ::getgrnam("staff");
        if (!staff) return std::nullopt;
        a.groups.push_back(staff->gr_gid);
    }
    return a;
}

// The accounts the tests put in the group "staff" (the teacher, the
// colleague and a second teacher, "sys"), as a school's administrator lists
// them in the system's group database: the program asks that database who
// is in a group, so it must say what the accounts' groups are.
inline constexpr const char* kStaffMembers = "daemon,bin,sys";

// Makes this process (a child of the test's, still root) see the system's
// group database with "staff" listing kStaffMembers: a mount namespace of
// its own, a copy of /etc/group bound over it. The system's own file is not
// touched, nor seen changed by any other process. False where it cannot be
// done.
inline bool seeTheClassRoomsGroups() {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    std::ifstream in("/etc/group");
    std::string text;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("staff:")) {
            const std::size_t members = line.rfind(':') + 1;
            line = line.substr(0, members) + (members < line.size() ? line.substr(members) + "," : "") + kStaffMembers;
        }
        text += line + "\n";
    }
    char name[] = "/tmp/numbrel-test-group-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0) return false;
    const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fchmod(fd, 0644) == 0;
    ::close(fd);
    const bool bound = written && ::mount(name, "/etc/group", nullptr, MS_BIND, nullptr) == 0;
    ::unlink(name);
    return bound;
}

// Makes this process `who` for good (its groups first), seeing the class
// room's group database (seeTheClassRoomsGroups); false where it cannot
// (only root can).
inline bool become(const Account& who) {
    return seeTheClassRoomsGroups() && ::setgroups(who.groups.size(), who.groups.data()) == 0 &&
           ::setgid(who.gid) == 0 && ::setuid(who.uid) == 0;
}

// Runs `body` in a child process as `who`, under the mask `mask`, as one
// session runs beside another's: its result (0 to 254), 256 when it died or
// was still running after 30 seconds, or -1 where no such child can be made
// (only root becomes another account).
inline int asAccount(const std::optional<Account>& who, const std::function<int()>& body, mode_t mask = 022) {
    if (::geteuid() != 0 || !who) return -1;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        ::alarm(30);
        if (!become(*who)) ::_exit(255);
        ::umask(mask);
        ::_exit(body() & 0xFF);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status)) return 256;
    return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

// The user "nobody", in no other group: another account of the machine, as a
// pupil's or a hostile session is.
inline Account anotherAccount() { return Account{65534, 65534, {}}; }

// Makes this process (a child of the test's) that other account, with no
// mask, as another account's session is: false where it cannot be done.
inline bool becomeAnotherAccount() {
    if (!become(anotherAccount())) return false;
    ::umask(0);
    return true;
}

// `body` as that other account, under no mask, as asAccount runs it.
inline int asAnotherAccount(const std::function<int()>& body) { return asAccount(anotherAccount(), body, 0); }

// Another account at work beside the test, as a hostile session runs beside
// a teacher's: `step` runs over and over as the user "nobody" in a child
// process, from its making until stop(), which gives the sum of what the
// steps returned; -1 where no such child can be made (only root becomes
// another account), 256 when the child died or ran for more than two
// minutes.
class AnotherAccountMeanwhile {
public:
    explicit AnotherAccountMeanwhile(const std::function<int()>& step) {
        if (::geteuid() != 0 || ::pipe(stop_) != 0) return;
        if (::pipe(result_) != 0) {
            ::close(stop_[0]);
            ::close(stop_[1]);
            return;
        }
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::alarm(120);
            ::close(stop_[1]);
            ::close(result_[0]);
            long total = becomeAnotherAccount() ? 0 : -1;
            ::fcntl(stop_[0], F_SETFL, O_NONBLOCK);
            char c;
            while (total >= 0 && ::read(stop_[0], &c, 1) < 0 && errno == EAGAIN) {
                total += step();
                ::usleep(200);
            }
            (void)!::write(result_[1], &total, sizeof total);
            ::_exit(0);
        }
        ::close(stop_[0]);
        ::close(result_[1]);
    }
    ~AnotherAccountMeanwhile() { stop(); }
    AnotherAccountMeanwhile(const AnotherAccountMeanwhile&) = delete;
    AnotherAccountMeanwhile& operator=(const AnotherAccountMeanwhile&) = delete;

    long stop() {
        if (pid_ <= 0) return pid_ == 0 ? total_ : -1;
        (void)!::write(stop_[1], "x", 1);
        ::close(stop_[1]);
        long total = 256;
        if (::read(result_[0], &total, sizeof total) != ssize_t(sizeof total)) total = 256;
        ::close(result_[0]);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = 0;
        return total_ = total;
    }

private:
    pid_t pid_ = -1;
    int stop_[2] = {-1, -1}, result_[2] = {-1, -1};
    long total_ = -1;
};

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

// `body` on a disk made by the command `make` (given the image's quoted
// path) as an image file `image` of `megabytes`, and mounted on `where` by
// `mount` (given the image's and the mount point's quoted paths), as
// inOwnMountNamespace runs it; empty where the tools that make or mount it
// are missing or the system does not allow it (as a user other than root).
inline std::optional<std::string> onDiskImage(const std::string& make, const std::string& mount, int megabytes,
                                              const std::filesystem::path& image, const std::filesystem::path& where,
                                              const std::function<std::string()>& body) {
    const std::string img = "'" + image.string() + "'", at = "'" + where.string() + "'";
    const std::string quiet = " >/dev/null 2>&1";
    if (::getuid() != 0) return std::nullopt;
    std::ofstream(image, std::ios::binary | std::ios::trunc).close();
    std::filesystem::resize_file(image, std::uintmax_t(megabytes) * 1024 * 1024);
    if (std::system((make + " " + img + quiet).c_str()) != 0) return std::nullopt;
    return inOwnMountNamespace([&] { return std::system((mount + " " + img + " " + at + quiet).c_str()) == 0; },
                               [&] {
                                   const std::string result = body();
                                   // Ends the file system's own process (ntfs-3g) and frees the loop device.
                                   (void)!std::system(("umount " + at + quiet).c_str());
                                   return result;
                               });
}

// `body` on a small disk of that kind, made as an image file `image` and
// mounted on `where`, as onDiskImage runs it.
inline std::optional<std::string> onForeignDisk(ForeignDisk disk, const std::filesystem::path& image,
                                                const std::filesystem::path& where,
                                                const std::function<std::string()>& body) {
    return disk == ForeignDisk::Fat
               ? onDiskImage("mkfs.vfat", "mount -t vfat -o loop", 4, image, where, body)
               : onDiskImage("mkntfs -F -f -q", "ntfs-3g -o windows_names", 4, image, where, body);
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
