#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ui/PathSteering.h"

namespace nb::ui {
namespace {

namespace fs = std::filesystem;

// A folder of this process's own under the temporary folder, removed at the end.
struct Folder {
    fs::path path = fs::temp_directory_path() / ("numbrel-steering-" + std::to_string(::getpid()));
    Folder() {
        fs::remove_all(path);
        fs::create_directories(path);
        fs::permissions(path, fs::perms::owner_all);
    }
    ~Folder() { fs::remove_all(path); }
};

// The working folder, put back as it was at the end.
struct WorkingFolder {
    int was = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    explicit WorkingFolder(const fs::path& to) { fs::current_path(to); }
    ~WorkingFolder() {
        if (was >= 0 && ::fchdir(was) == 0) ::close(was);
    }
};

// Every folder on the way, climbed through by ".." or reached by a link as
// much as named, is asked about, and every link on it: a folder open to
// all ("ouvert", 0777) is one another account can steer, one open to no
// other for writing ("ferme", 0755) or sticky ("colle", 1777) is not, and
// a link is followed only where no other account can have put it.
TEST(PathSteering, AWayIsUnsteeredOnlyWhereNoFolderOnItLetsAnotherAccountMoveIt) {
    Folder d;
    // The rows speak of the folders made here: the way to them must be kept.
    for (fs::path p = d.path.parent_path();; p = p.parent_path()) {
        struct stat st {};
        const HeldFd held(::open(p.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (held.fd < 0 || ::fstat(held.fd, &st) != 0 || !unsteeredFolder(st, held.fd))
            GTEST_SKIP() << p << " lets another account move what is in it";
        if (p == p.root_path()) break;
    }
    const auto folder = [&](const char* name, mode_t mode) {
        fs::create_directory(d.path / name);
        ASSERT_EQ(::chmod((d.path / name).c_str(), mode), 0);
    };
    folder("ouvert", 0777);
    folder("ferme", 0755);
    folder("colle", 01777);
    folder("ouvert/dedans", 0755);
    folder("ferme/sous", 0755);
    std::ofstream(d.path / "ferme" / "tache.txt") << "1+2=\r\n";
    fs::create_symlink("../colle", d.path / "ferme" / "vers-colle");
    fs::create_symlink("../ouvert", d.path / "ferme" / "vers-ouvert");
    fs::create_symlink("../ferme/rien", d.path / "ferme" / "vers-rien");
    fs::create_symlink("../ouvert/rien", d.path / "ferme" / "vers-ouvert-rien");
    fs::create_symlink("boucle", d.path / "ferme" / "boucle");
    fs::create_symlink("../ferme", d.path / "ouvert" / "vers-ferme");
    fs::create_symlink("../ferme", d.path / "colle" / "a-moi");
    // Another account's links: in a sticky folder it may have put one there;
    // in a folder none other may write in, whoever made it, it stays.
    fs::create_symlink("../ferme", d.path / "colle" / "a-un-autre");
    fs::create_symlink("sous", d.path / "ferme" / "d-un-autre");
    const bool othersLinks = ::lchown((d.path / "colle" / "a-un-autre").c_str(), 65534, 65534) == 0 &&
                             ::lchown((d.path / "ferme" / "d-un-autre").c_str(), 65534, 65534) == 0;
    struct Case { const char* from; const char* path; bool unsteered; bool needsOthersLinks; };
    const Case cases[] = {
        {"", ".", true, false},
        {"", "ferme", true, false},
        {"", "colle", true, false},
        {"", "ouvert", false, false},
        {"", "ouvert/dedans", false, false},
        {"", "ferme/sous/absent/plus/loin", true, false},
        {"", "ouvert/absent", false, false},
        {"", "ouvert/../ferme", false, false},
        {"", "ferme/sous/../../ferme/.", true, false},
        {"", "ferme/tache.txt", false, false},
        {"", "ferme/vers-colle", true, false},
        {"", "ferme/vers-ouvert", false, false},
        {"", "ferme/vers-rien", true, false},
        {"", "ferme/vers-ouvert-rien", false, false},
        {"", "ferme/boucle", false, false},
        {"", "ouvert/vers-ferme", false, false},
        {"", "colle/a-moi", true, false},
        {"", "colle/a-un-autre", false, true},
        {"", "ferme/d-un-autre", true, true},
        // From the working folder: the folders it climbs out of too.
        {"ferme", "absent", true, false},
        {"ferme", "../colle", true, false},
        {"ouvert", "absent", false, false},
        {"ouvert", ".", false, false},
        {"ouvert", "../ferme", false, false},
        {"ouvert/dedans", "../../ferme", false, false},
    };
    for (const Case& c : cases) {
        if (c.needsOthersLinks && !othersLinks) continue;  // only root gives a link away
        SCOPED_TRACE(std::string(c.from) + " | " + c.path);
        if (*c.from) {
            const WorkingFolder here(d.path / c.from);
            EXPECT_EQ(unsteeredWay(c.path), c.unsteered);
        } else {
            EXPECT_EQ(unsteeredWay((d.path / c.path).string()), c.unsteered);
        }
    }
}

}  // namespace
}  // namespace nb::ui
