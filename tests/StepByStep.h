#pragma once
// A process run one step at a time, for the tests of what a save leaves at
// each moment of its work: the process stops before each call it makes that
// changes a file or a name (open, write, truncate, sync, rename, remove, a
// file's owner or mode; a write into a pipe is let go), the kernel handing each stop to the test through a
// seccomp filter (SECCOMP_RET_USER_NOTIF); the code under test is not
// changed. At a stop the test looks at the disk, has another account act
// (ActingAccount, below), or ends the process with a signal (SIGKILL as a
// power cut or "kill -9" ends it, SIGTERM as a closed session asks it to
// end), and lets the call go on.
#include <gtest/gtest.h>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FileCases.h"

namespace nb::test {

// The calls a run is stopped at, by name: those that make, change, move or
// remove a file or its rights. A write to descriptors 0 to 2 (the standard
// input, output and error) is not stopped at.
struct StoppedCall {
    long nr;
    const char* name;
};
inline constexpr StoppedCall kStoppedCalls[] = {
    {__NR_openat, "openat"},         {__NR_write, "write"},           {__NR_pwrite64, "pwrite64"},
    {__NR_ftruncate, "ftruncate"},   {__NR_fallocate, "fallocate"},   {__NR_fsync, "fsync"},
    {__NR_fdatasync, "fdatasync"},   {__NR_fchmod, "fchmod"},         {__NR_fchmodat, "fchmodat"},
    {__NR_fchown, "fchown"},         {__NR_fchownat, "fchownat"},     {__NR_fsetxattr, "fsetxattr"},
    {__NR_setxattr, "setxattr"},     {__NR_fremovexattr, "fremovexattr"}, {__NR_renameat, "renameat"},
    {__NR_renameat2, "renameat2"},   {__NR_unlinkat, "unlinkat"},     {__NR_linkat, "linkat"},
    {__NR_symlinkat, "symlinkat"},   {__NR_mkdirat, "mkdirat"},       {__NR_truncate, "truncate"},
#ifdef __NR_open  // the older calls of some architectures (x86_64), which the C library may still make
    {__NR_open, "open"},             {__NR_creat, "creat"},           {__NR_mkdir, "mkdir"},
    {__NR_rmdir, "rmdir"},           {__NR_rename, "rename"},         {__NR_unlink, "unlink"},
    {__NR_link, "link"},             {__NR_symlink, "symlink"},       {__NR_chmod, "chmod"},
    {__NR_chown, "chown"},           {__NR_lchown, "lchown"},
#endif
};

class SteppedRun {
public:
    // `body` in a child process as `who` (its groups, under the mask), its
    // calls stopped as said above; its result (0 to 254) is the child's exit
    // status. `asRoot`, when given, runs first in that child, still root (it
    // may make the process that goes on a child of its own: one of another
    // PID namespace, withAnotherPidNamespace); false ends the run. ready() is
    // false where no such child can be made (not root, or no such filter
    // here).
    SteppedRun(const Account& who, const std::function<int()>& body, mode_t mask = 022,
               const std::function<bool()>& asRoot = {}) {
        int sv[2];
        if (::geteuid() != 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) return;
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(sv[0]);
            ::alarm(60);
            if ((asRoot && !asRoot()) || !become(who)) ::_exit(255);
            ::umask(mask);
            const int listener = stopAtEachCall();
            if (listener < 0 || !sendDescriptor(sv[1], listener)) ::_exit(255);
            ::close(listener);
            ::close(sv[1]);
            ::_exit(body() & 0xFF);
        }
        ::close(sv[1]);
        if (pid_ > 0) listener_ = receiveDescriptor(sv[0]);
        ::close(sv[0]);
        if (pid_ > 0 && listener_ < 0) finish();
    }
    ~SteppedRun() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            finish();
        }
        if (listener_ >= 0) ::close(listener_);
    }
    SteppedRun(const SteppedRun&) = delete;
    SteppedRun& operator=(const SteppedRun&) = delete;

    bool ready() const { return listener_ >= 0; }

    // Waits for the next stop: the name of the call the process is stopped
    // before; nothing once the process has ended (or after 30 s without a stop).
    std::optional<std::string> next() {
        for (;;) {
            if (listener_ < 0 || pid_ <= 0) return std::nullopt;
            pollfd p{listener_, POLLIN, 0};
            const int ready = ::poll(&p, 1, 30000);
            // No stop and no end in that time: said, so that a run that
            // stopped fewer times than it made calls does not pass unseen.
            if (ready == 0) ADD_FAILURE() << "the process neither stopped at a call nor ended in 30 s";
            if (ready <= 0 || !(p.revents & POLLIN)) return std::nullopt;
            seccomp_notif req;
            std::memset(&req, 0, sizeof req);
            if (::ioctl(listener_, SECCOMP_IOCTL_NOTIF_RECV, &req) != 0) return std::nullopt;
            stopped_ = req.id;
            // A write into a pipe changes no file: the sanitizers write into
            // one of their own to see whether memory may be read, as often as
            // their caches say.
            if (req.data.nr == __NR_write && intoAPipe(pid_t(req.pid), long(req.data.args[0]))) {
                go();
                continue;
            }
            pending_ = true;
            for (const StoppedCall& c : kStoppedCalls)
                if (c.nr == req.data.nr) return std::string(c.name);
            return "call " + std::to_string(req.data.nr);
        }
    }
    // The call stopped at runs.
    void go() {
        seccomp_notif_resp resp;
        std::memset(&resp, 0, sizeof resp);
        resp.id = stopped_;
        resp.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
        (void)::ioctl(listener_, SECCOMP_IOCTL_NOTIF_SEND, &resp);  // ENOENT: a signal took it back
        pending_ = false;
    }
    // The call stopped at fails with the error number `err`, as the system
    // would answer it (EIO of a failing disk, ENOSPC of a full one), and is
    // never made.
    void fail(int err) {
        seccomp_notif_resp resp;
        std::memset(&resp, 0, sizeof resp);
        resp.id = stopped_;
        resp.error = -err;
        (void)::ioctl(listener_, SECCOMP_IOCTL_NOTIF_SEND, &resp);
        pending_ = false;
    }
    // Sends the signal at the stop: after SIGKILL the call never runs. Any
    // other reaches the process while it is still stopped in the call: the
    // kernel takes the call back, the handler runs, and the call is made
    // again (a stop of its own) or fails as the handler's settings say.
    // Waiting for that, rather than letting the call go at once, makes the
    // outcome the process's own and not the scheduler's: a call let go
    // before the process woke would end as if no signal had come.
    void signal(int sig) {
        ::kill(pid_, sig);
        if (sig != SIGKILL) {
            std::uint64_t id = stopped_;
            int ms = 0;
            for (; ms < 5000 && ::ioctl(listener_, SECCOMP_IOCTL_NOTIF_ID_VALID, &id) == 0; ++ms) ::usleep(1000);
            if (ms == 5000) ADD_FAILURE() << "the signal did not reach the stopped process in 5 s";
            go();
        }
        pending_ = false;
    }
    // Lets the call stopped at and every further one go on and waits for
    // the process: its exit status, or 256 + the signal that ended it.
    int finish() {
        if (pid_ <= 0) return status_;
        if (pending_) go();
        while (next()) go();
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = 0;
        return status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 256 + WTERMSIG(status);
    }

private:
    // Whether `fd` of the process `pid` (the one stopped, which may be a
    // child of the run's own) is a pipe.
    static bool intoAPipe(pid_t pid, long fd) {
        char to[64] = {};
        const std::string at = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
        return ::readlink(at.c_str(), to, sizeof to - 1) > 0 && std::string_view(to).starts_with("pipe:");
    }
    // Installs the filter on this process: the listener's descriptor, or -1.
    static int stopAtEachCall() {
#if defined(__x86_64__)
        constexpr std::uint32_t arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
        constexpr std::uint32_t arch = AUDIT_ARCH_AARCH64;
#else
        return -1;
#endif
        constexpr std::uint8_t calls = std::uint8_t(std::size(kStoppedCalls));
        // Its architecture's calls only; a write to descriptors 0 to 2 goes;
        // each call of the list stops (the last instruction); any other goes.
        std::vector<sock_filter> f = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, arch, 1, 0),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_write, 0, 2),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
            BPF_JUMP(BPF_JMP | BPF_JGT | BPF_K, 2, calls + 1, calls),
        };
        for (std::uint8_t i = 0; i < calls; ++i)
            f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, std::uint32_t(kStoppedCalls[i].nr), std::uint8_t(calls - i), 0));
        f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
        f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF));
        const sock_fprog program{static_cast<unsigned short>(f.size()), f.data()};
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return -1;
        return int(::syscall(__NR_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &program));
    }
    // One byte and room for one descriptor, as both ends of the socket pass it.
    struct DescriptorMessage {
        char byte = 'f';
        iovec io{&byte, 1};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
        msghdr m{};
        DescriptorMessage() {
            m.msg_iov = &io;
            m.msg_iovlen = 1;
            m.msg_control = control;
            m.msg_controllen = sizeof control;
        }
        DescriptorMessage(const DescriptorMessage&) = delete;
        DescriptorMessage& operator=(const DescriptorMessage&) = delete;
    };
    static bool sendDescriptor(int socket, int fd) {
        DescriptorMessage d;
        cmsghdr* c = CMSG_FIRSTHDR(&d.m);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(c), &fd, sizeof fd);
        return ::sendmsg(socket, &d.m, 0) == 1;
    }
    static int receiveDescriptor(int socket) {
        DescriptorMessage d;
        if (::recvmsg(socket, &d.m, MSG_CMSG_CLOEXEC) != 1) return -1;
        cmsghdr* c = CMSG_FIRSTHDR(&d.m);
        if (!c || c->cmsg_type != SCM_RIGHTS) return -1;
        int fd = -1;
        std::memcpy(&fd, CMSG_DATA(c), sizeof fd);
        return fd;
    }

    pid_t pid_ = -1;
    int listener_ = -1;
    std::uint64_t stopped_ = 0;
    bool pending_ = false;  // a stop not yet let go
    int status_ = -1;
};

// For SteppedRun's `asRoot`: the run goes on as process `pid` of a PID
// namespace of its own (pid above 1: a number no process of the test's
// namespace need have), its process ids meaning nothing outside it. The
// processes between wait for it and end as it ends; each is ended with the
// one that made it, so that a SIGKILL of the run ends it all. False where
// no such namespace can be made.
inline bool withAnotherPidNamespace(pid_t pid) {
    const auto goOnAsChild = [] {
        const pid_t child = ::fork();
        if (child < 0) return false;
        if (child == 0) return ::prctl(PR_SET_PDEATHSIG, SIGKILL) == 0;
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 255);
    };
    if (::unshare(CLONE_NEWPID) != 0 || !goOnAsChild()) return false;
    // Process 1 of the namespace: the next process it makes gets `pid`.
    if (FILE* last = std::fopen("/proc/sys/kernel/ns_last_pid", "w")) {
        std::fprintf(last, "%d", int(pid - 1));
        std::fclose(last);
    }
    return goOnAsChild() && ::getpid() == pid;
}

// Another account beside the test, acting when asked: `act` runs as `who`
// in a process of its own, once at each call of act(), in that same process
// from the making to the end, so that what it keeps (descriptors it opened,
// names it saw) stays from one call to the next. act() gives what `act`
// returned (0 to 254), -1 where no such process can be made (only root
// becomes another account), 256 when it died.
class ActingAccount {
public:
    ActingAccount(const Account& who, std::function<int()> act) {
        if (::geteuid() != 0 || ::pipe(ask_) != 0) return;
        if (::pipe(answer_) != 0) {
            ::close(ask_[0]);
            ::close(ask_[1]);
            return;
        }
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::alarm(120);
            ::close(ask_[1]);
            ::close(answer_[0]);
            unsigned char r = become(who) ? 0 : 255;
            ::umask(0);
            for (char c; ::read(ask_[0], &c, 1) == 1;) {
                if (r != 255) r = static_cast<unsigned char>(act() & 0xFF);
                (void)!::write(answer_[1], &r, 1);
            }
            ::_exit(0);
        }
        ::close(ask_[0]);
        ::close(answer_[1]);
    }
    ~ActingAccount() {
        if (pid_ <= 0) return;
        ::close(ask_[1]);
        ::close(answer_[0]);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    ActingAccount(const ActingAccount&) = delete;
    ActingAccount& operator=(const ActingAccount&) = delete;

    int act() {
        if (pid_ <= 0) return -1;
        unsigned char r = 0;
        if (::write(ask_[1], "a", 1) != 1 || ::read(answer_[0], &r, 1) != 1) return 256;
        return r == 255 ? -1 : r;
    }

private:
    pid_t pid_ = -1;
    int ask_[2] = {-1, -1}, answer_[2] = {-1, -1};
};

}  // namespace nb::test
