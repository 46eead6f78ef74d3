#pragma once
// The class room the tests of saves at each of their steps work in: the
// teacher ("daemon") saves; the file is a colleague's ("bin", both in the
// group "staff") in a class folder open to all, written in place, or the
// teacher's own, replaced by a rename; "nobody" means harm. What a save
// left is judged by the next open in the teacher's editor, in a process of
// the teacher's own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FileCases.h"
#include "StepByStep.h"
#include "Support.h"
#include "app/TaskFile.h"

namespace nb::app::saveroom {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using nb::test::Account;
using nb::test::Role;
using ui::MsgResult;

inline const Lines kOld(500, "11+22=");
inline const Lines kNew(300, "3*4=");

// The memo's text of a file of these lines.
inline std::string memoText(const Lines& lines) { return crLfJoinedLines(encodeTaskLines(lines).substr(3)); }

// The accounts of the class room; empty where they cannot be had (not root).
struct Accounts {
    std::optional<Account> teacher = nb::test::account(Role::Teacher);
    std::optional<Account> colleague = nb::test::account(Role::Colleague);
    std::optional<Account> hostile = nb::test::account(Role::Hostile);
    bool there() const { return ::geteuid() == 0 && teacher && colleague && hostile; }
};

// A class room on disk: the teacher's folder of its own (its held copies
// among its state, XDG_STATE_HOME), a class folder, and the task file in
// it, a colleague's of the group staff written in place, or the teacher's
// own in its own folder.
struct ClassRoom {
    ClassRoom(const Accounts& a, bool colleagues, mode_t classMode = 0777, mode_t fileMode = 0664) {
        const fs::path home = dir.path() / "home";
        fs::create_directories(home / "state");
        fs::create_directory(classe);
        for (const fs::path& p : {home, home / "state"}) (void)!::chown(p.c_str(), a.teacher->uid, a.teacher->gid);
        fs::permissions(classe, fs::perms(colleagues ? classMode : 0755));
        if (!colleagues) (void)!::chown(classe.c_str(), a.teacher->uid, a.teacher->gid);
        std::ofstream(file, std::ios::binary) << encodeTaskLines(kOld);
        const Account& owner = colleagues ? *a.colleague : *a.teacher;
        (void)!::chown(file.c_str(), owner.uid, colleagues ? a.colleague->groups.at(0) : owner.gid);
        ::chmod(file.c_str(), fileMode);
        notes = dir.file("home/notes.txt", "notes\r\n");
        (void)!::chown(notes.c_str(), a.teacher->uid, a.teacher->gid);
    }
    test::TempDir dir;
    fs::path classe = dir.path() / "classe";
    std::string file = (classe / "taches.txt").string();
    std::string notes;
    std::string state() const { return (dir.path() / "home" / "state").string(); }

    std::string left() const {
        const std::string now = nb::test::fileBytes(file);
        return now == encodeTaskLines(kOld) ? "old" : now == encodeTaskLines(kNew) ? "new" : "cut";
    }
    // Every name under the tree but the task file, the teacher's notes and
    // the folders that hold them.
    std::string litter() const {
        std::string found;
        for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
            const fs::path p = e.path();
            if (p == file || p == notes || e.is_directory()) continue;
            found += p.lexically_relative(dir.path()).string() + " ";
        }
        return found;
    }
};

// A save of `lines` to `file` as the teacher sees it: 1 saved, 0 refused
// (the message on the standard error).
inline int save(const std::string& state, const std::string& file, const Lines& lines) {
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    try {
        writeTaskFile(file, lines);
        return 1;
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "refused: %s\n", e.what());
        return 0;
    }
}

// The teacher's editor in a process made by `prepare` (from root: the
// account, its settings): `use` works it, and what it showed comes back,
// each message it said ("said: …") and the memo's text ("memo: …",
// "(modified)" when it is to be saved).
inline std::string inAnEditor(const std::function<bool()>& prepare, const std::function<void(test::Shell_&)>& use) {
    const auto got = nb::test::inChildProcess(prepare, [&] {
        test::Shell_ s;
        s.editor->show();
        use(s);
        std::string seen;
        for (const auto& d : s.dialogs->shown())
            if (d.kind == "message") seen += "said: " + d.text + "\n";
        return seen + "memo: " + s.editor->Memo->text() + (s.editor->Memo->modified ? " (modified)" : "");
    });
    return got ? *got : "no such process";
}

// The editor in a process of the teacher's own, its held copies in `state`.
// `also`, when given, makes that process what the case needs once it is the
// teacher's (its locks failing, its writes refused).
inline std::string inTheTeachersEditor(const Accounts& a, const std::string& state,
                                       const std::function<void(test::Shell_&)>& use,
                                       const std::function<bool()>& also = {}) {
    return inAnEditor(
        [&] {
            ::setenv("XDG_STATE_HOME", state.c_str(), 1);
            return nb::test::become(*a.teacher) && (!also || also());
        },
        use);
}

// Opens the file, answering `answer` to each message.
inline std::function<void(test::Shell_&)> opening(const std::string& file, MsgResult answer) {
    return [=](test::Shell_& s) {
        for (int i = 0; i < 3; ++i) s.dialogs->answerMessage(answer);
        s.dialogs->answerFile(file);
        s.app.userClick(*s.editor->FileOpen);
    };
}

// Makes the system answer this process's positioned writes (pwrite, the
// writes of a save in place) with EIO, as a disk that fails in the middle of
// a save; false where no such filter can be had.
inline bool refusePositionedWrites() {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_pwrite64, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EIO),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// The stopped run `run` let go to its stop `at` (counted from 0) and sent
// `sig` there: the number of stops it made (all of them when `at` is past
// its end).
inline int untilStop(nb::test::SteppedRun& run, int at, int sig) {
    int stops = 0;
    for (; run.next(); ++stops) {
        if (stops == at) {
            run.signal(sig);
            break;
        }
        run.go();
    }
    return stops;
}

// A save run to its stop `at` and sent `sig` there (untilStop): the number
// of stops it made, and how its process ended (its exit status, or 256 +
// the signal that ended it); -1 stops where no such process can be made.
inline std::pair<int, int> savedUntil(const Accounts& a, const ClassRoom& room, int at, int sig) {
    nb::test::SteppedRun run(*a.teacher, [&] { return save(room.state(), room.file, kNew); });
    if (!run.ready()) return {-1, 0};
    const int stops = untilStop(run, at, sig);
    return {stops, run.finish()};
}

// What the rows of held copies below share.

inline const Lines kOther(700, "7-2=");  // longer than kNew: written over kNew's, its tail would stay

// A save in place of `lines` by the teacher, killed at its first write into
// the file (cut to the new length), so that the copy of `lines` is what the
// next open of the file finds: false where it did not come so far.
// `asRoot`, when given, makes that process what the case needs first.
inline bool cutInPlace(const Accounts& a, const std::string& state, const std::string& file, const Lines& lines,
                       const std::function<bool()>& asRoot = {}) {
    nb::test::SteppedRun run(*a.teacher, [&] { return save(state, file, lines); }, 022, asRoot);
    if (!run.ready()) return false;
    std::optional<std::string> call;
    while ((call = run.next()) && *call != "pwrite64") run.go();
    if (!call) return false;
    run.signal(SIGKILL);
    run.finish();
    return true;
}

// Makes every extended attribute call of this process (and of the children
// it makes from now on) fail with ENOTSUP, as on a disk that keeps none (a
// FAT stick, NFSv3): the kernel answers so (a seccomp filter). For a child
// process only. False where the system allows no such filter.
inline bool makeExtendedAttributesUnkept() {
#if defined(__x86_64__)
    constexpr std::uint32_t arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr std::uint32_t arch = AUDIT_ARCH_AARCH64;
#else
    return false;
#endif
    constexpr long calls[] = {__NR_setxattr,  __NR_lsetxattr,  __NR_fsetxattr,    __NR_getxattr,
                              __NR_lgetxattr, __NR_fgetxattr,  __NR_listxattr,    __NR_llistxattr,
                              __NR_flistxattr, __NR_removexattr, __NR_lremovexattr, __NR_fremovexattr};
    constexpr std::uint8_t n = std::uint8_t(std::size(calls));
    std::vector<sock_filter> f = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, arch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    for (std::uint8_t i = 0; i < n; ++i)
        f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, std::uint32_t(calls[i]), std::uint8_t(n - i), 0));
    f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOTSUP));
    const sock_fprog program{static_cast<unsigned short>(f.size()), f.data()};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        return false;
    char buf[8];
    return ::getxattr("/", "user.x", buf, sizeof buf) < 0 && errno == ENOTSUP;
}

// The bytes of every held copy under `top`.
inline std::vector<std::string> copiesUnder(const fs::path& top) {
    std::vector<std::string> found;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(top, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().starts_with("copie-")) found.push_back(nb::test::fileBytes(it->path()));
    return found;
}

// How often `what` was said.
inline std::size_t timesSaid(const std::string& seen) {
    std::size_t n = 0;
    for (std::size_t at = seen.find("said: "); at != std::string::npos; at = seen.find("said: ", at + 1)) ++n;
    return n;
}

// The lines with "7" added, as the teacher types it into the text taken.
inline Lines withSeven(Lines lines) {
    lines.push_back("7");
    return lines;
}

// The teacher's editor: opens `opened`, takes the held copy ("Oui"), adds
// the line "7" and saves it ("Save"), or under the name `savedAs`.
inline std::function<void(test::Shell_&)> takingAndSaving(const std::string& opened, const std::string& savedAs = {}) {
    return [=](test::Shell_& s) {
        opening(opened, MsgResult::Yes)(s);
        s.editor->Memo->setText(s.editor->Memo->text() + "\r\n7");
        s.editor->Memo->modified = true;
        if (savedAs.empty()) {
            s.app.userClick(*s.editor->SaveButton);
        } else {
            s.dialogs->answerFile(savedAs);
            s.app.userClick(*s.editor->FileSaveAs);
        }
    };
}

// A process of `who` running `body` beside the test, until endOf() gives
// what it returned (256 when it died or ran for more than a minute).
inline pid_t startedAs(const Account& who, const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(60);
        ::_exit(nb::test::become(who) ? body() & 0xFF : 255);
    }
    return pid;
}
inline int endOf(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 256;
}

// What a save of `lines` by `who` says: "saved", or its message.
inline std::string whatASaveSays(const Account& who, const std::string& state, const std::string& file, const Lines& lines) {
    const auto got = nb::test::inChildProcess([&] { return nb::test::become(who); }, [&] {
        ::setenv("XDG_STATE_HOME", state.c_str(), 1);
        try {
            writeTaskFile(file, lines);
            return std::string("saved");
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
    });
    return got ? *got : "no such process";
}


}  // namespace nb::app::saveroom
