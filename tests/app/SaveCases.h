#pragma once
// What the tests of saves share: a save as an account, the names a save
// leaves, the owner of a link, a file's ACL, and a state folder of the test's.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "FileCases.h"
#include "Support.h"
#include "app/TaskFile.h"

namespace nb::app {

// The bytes of a file's access ACL as the system keeps them; empty when it has none.
inline std::string aclOf(const std::filesystem::path& p) {
    char buf[4096];
    const ssize_t n = ::lgetxattr(p.c_str(), "system.posix_acl_access", buf, sizeof buf);
    return n > 0 ? std::string(buf, std::size_t(n)) : std::string();
}

// Gives a link (or any name) to another owner, as that account making it would.
inline void ownedBy(const std::filesystem::path& p, uid_t uid) { ASSERT_EQ(::lchown(p.c_str(), uid, gid_t(-1)), 0) << p; }

// What a save by `who` does, as 1 saved, 0 refused with `refusal` word for
// word, 2 refused otherwise (said on stderr), or below 0 where that account
// cannot be had.
inline int saveAs(const std::optional<nb::test::Account>& who, const std::string& path, const std::string& refusal) {
    return nb::test::asAccount(who, [&] {
        try {
            writeTaskFile(path, {"new"});
            return 1;
        } catch (const std::runtime_error& e) {
            if (e.what() == refusal) return 0;
            std::fprintf(stderr, "refused otherwise: %s\n", e.what());
            return 2;
        }
    });
}

// While it lives, the held copies of saves written in place (every
// account's own "numbrel" folder of its state) go to a folder of the test's,
// never to an account's own.
class TestsOwnStateFolder {
public:
    TestsOwnStateFolder() {
        if (const char* v = std::getenv("XDG_STATE_HOME")) before_ = v;
        std::filesystem::permissions(state_.path(), std::filesystem::perms(01777));
        ::setenv("XDG_STATE_HOME", state_.path().c_str(), 1);
    }
    ~TestsOwnStateFolder() {
        before_ ? (void)::setenv("XDG_STATE_HOME", before_->c_str(), 1) : (void)::unsetenv("XDG_STATE_HOME");
    }
    TestsOwnStateFolder(const TestsOwnStateFolder&) = delete;
    TestsOwnStateFolder& operator=(const TestsOwnStateFolder&) = delete;

private:
    test::TempDir state_;
    std::optional<std::string> before_;
};

// Names a save leaves behind it in the tree: its temporary files and copies.
inline std::string saveLitter(const std::filesystem::path& top) {
    std::string found;
    for (const auto& e : std::filesystem::recursive_directory_iterator(top)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with(".numbrel-save-") || name.starts_with("numbrel-copie-") || name.starts_with("copie-") ||
            name.starts_with(".copie-"))
            found += e.path().string() + " ";
    }
    return found;
}

}  // namespace nb::app
