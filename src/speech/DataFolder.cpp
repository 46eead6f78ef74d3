#include "speech/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <fstream>
#include <system_error>
#include <vector>

#include "ui/FileWrites.h"
#include "ui/PathSteering.h"

namespace nb::speech {

namespace fs = std::filesystem;

fs::path ProgramFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path(ec);
    return exe.parent_path();
}

fs::path ResolveDataFolder(const fs::path& setting, DataFolderFrom* from) {
    DataFolderFrom ignored;
    DataFolderFrom& f = from ? *from : ignored;
    if (!setting.empty()) {
        f = DataFolderFrom::Setting;
        return setting;
    }
    if (const char* env = std::getenv("NUMBREL_DATA"); env && *env) {
        f = DataFolderFrom::Environment;
        return fs::path(env);
    }
    f = DataFolderFrom::Program;
    return ProgramFolder() / "speechdata";
}

ui::OwnFolder MadeFolder(const fs::path& folder, mode_t mode) {
    // Each missing folder of the path is made, from the first one missing.
    std::vector<fs::path> missing;
    struct stat st {};
    for (fs::path p = folder; !p.empty() && ::stat(p.c_str(), &st) != 0 && errno == ENOENT; p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), mode) != 0) {
            if (errno == EEXIST) continue;  // made meanwhile (another run)
            return {folder, errno};
        }
        // Made here: the mask may have left its owner unable to write in it.
        if (::stat(it->c_str(), &st) == 0 && (st.st_mode & 0700) != 0700)
            (void)::chmod(it->c_str(), (st.st_mode & 07777) | 0700);
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return {folder, errno};
    return ui::heldFolder(folder, fd);
}

namespace {
// The account's folder by its name in the system's temporary folder; empty
// with the error when there is no such folder to be in.
fs::path accountTempName(int* error) {
    std::error_code ec;
    const fs::path tmp = fs::temp_directory_path(ec);
    *error = ec.value();
    if (ec) return {};
    return tmp / ("numbrel-" + std::to_string(::geteuid()));
}

// The folder of the user's files of a kind: $`variable` when it names one
// from the root, else `underHome` in the home folder; empty with no home.
fs::path userBase(const char* variable, const char* underHome) {
    if (const char* x = std::getenv(variable); x && *x && fs::path(x).is_absolute()) return x;
    if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / underHome;
    return {};
}

ui::OwnFolder userFolder(const char* variable, const char* underHome) {
    const fs::path base = userBase(variable, underHome);
    if (base.empty()) return AccountTempFolder();
    // The folder that holds it may be one every account writes in (a class
    // folder open to all): what is found at "numbrel" is taken only when it
    // is this account's own as the spare folder is, never another account's
    // folder or a link put there between two runs.
    if (const ui::OwnFolder holder = MadeFolder(base); holder.error) return {base / "numbrel", holder.error};
    return ui::privateFolder(base / "numbrel");
}
}  // namespace

ui::OwnFolder AccountTempFolder() {
    int error = 0;
    const fs::path name = accountTempName(&error);
    if (error) return {name, error};
    return ui::privateFolder(name);
}

ui::OwnFolder ExistingAccountTempFolder() {
    int error = 0;
    const fs::path name = accountTempName(&error);
    if (error) return {name, error};
    return ui::existingPrivateFolder(name);
}

ui::OwnFolder UserCacheFolder() { return userFolder("XDG_CACHE_HOME", ".cache"); }
ui::OwnFolder UserConfigFolder() { return userFolder("XDG_CONFIG_HOME", ".config"); }

namespace {
// The folder that holds the state folder, where no other account can move
// it: empty when there is none.
fs::path keptStateBase(int* error = nullptr) {
    const fs::path base = userBase("XDG_STATE_HOME", ".local/state");
    return !base.empty() && ui::unsteeredWay(base, error) ? base : fs::path();
}

// The account's temporary folder, where no other account can move it.
bool tempFolderKept(int* error = nullptr) {
    std::error_code ec;
    const fs::path tmp = fs::temp_directory_path(ec);
    return !ec && ui::unsteeredWay(tmp, error);
}
}  // namespace

ui::OwnFolder UserStateFolder() {
    ui::OwnFolder state{userBase("XDG_STATE_HOME", ".local/state") / "numbrel", EPERM};
    if (const fs::path base = keptStateBase(); !base.empty()) {
        // The folders made on the way are closed too: one its group may write
        // in (made under the mask 002) would no longer be kept.
        const ui::OwnFolder holder = MadeFolder(base, 0700);
        state = holder.error ? ui::OwnFolder{base / "numbrel", holder.error} : ui::privateFolder(base / "numbrel");
        if (!state.error) return state;
    }
    if (tempFolderKept())
        if (ui::OwnFolder spare = AccountTempFolder(); !spare.error) return spare;
    return state;
}

std::vector<ui::OwnFolder> ExistingUserStateFolders(bool* allSeen) {
    if (allSeen) *allSeen = true;
    // A folder of this account's there that could not be had, the system
    // failing to answer, is not seen.
    const auto had = [&](ui::OwnFolder f) {
        struct stat st {};
        if (ui::couldNotAnswer(f.error) && allSeen && ::lstat(f.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
            st.st_uid == ::geteuid())
            *allSeen = false;
        return f;
    };
    std::vector<ui::OwnFolder> found;
    // A way that could not be looked at (not one judged open to others) may
    // lead to a folder of this account's: not seen.
    int baseError = 0, tempError = 0;
    if (const fs::path base = keptStateBase(&baseError); !base.empty())
        if (ui::OwnFolder state = had(ui::existingPrivateFolder(base / "numbrel")); !state.error) found.push_back(state);
    const bool tempKept = tempFolderKept(&tempError);
    if (allSeen && (ui::couldNotAnswer(baseError) || ui::couldNotAnswer(tempError))) *allSeen = false;
    if (tempKept)
        if (ui::OwnFolder spare = had(ExistingAccountTempFolder()); !spare.error && (found.empty() || spare.path != found[0].path))
            found.push_back(spare);
    return found;
}

FileRewrite::FileRewrite(const ui::OwnFolder& folder, const std::string& name) {
    if (folder.fd() < 0) {
        openError_ = error_ = folder.error ? folder.error : EBADF;
        return;
    }
    // Never waits on a FIFO without a reader; what is not a regular file is
    // not written at all. A link is not followed: in a folder that another
    // account could reach, it would name a file of the user's to be
    // overwritten with sound.
    fd_ = ::openat(folder.fd(), name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0644);
    if (fd_ < 0) {
        openError_ = error_ = errno ? errno : EIO;
        struct stat st {};
        if (openError_ == ELOOP && ::fstatat(folder.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(st.st_mode))
            openError_ = error_ = ui::kNotARegularFile;
        return;
    }
    struct stat st {};
    int refused = 0;
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) refused = ui::kNotARegularFile;
    // Another account's file, or one with a second name (a hard link made to
    // a file of the user's), is not the engine's own to write over.
    else if (st.st_uid != ::geteuid() || st.st_nlink != 1) refused = EPERM;
    if (refused) {
        ::close(fd_);
        fd_ = -1;
        openError_ = error_ = refused;
        return;
    }
    // Made under a mask that takes its owner's rights (umask 0277), it could
    // not be written again at the next start.
    if ((st.st_mode & 0600) != 0600) (void)::fchmod(fd_, (st.st_mode & 07777) | 0600);
}

FileRewrite::~FileRewrite() {
    if (fd_ >= 0 && !borrowed_) ::close(fd_);
}

bool FileRewrite::write(const void* bytes, std::size_t n) {
    if (fd_ < 0 || error_) return false;
    const auto* p = static_cast<const char*>(bytes);
    while (n > 0) {
        const ssize_t w = ::pwrite(fd_, p, n, off_t(written_));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            error_ = w < 0 ? errno : EIO;
            return false;
        }
        p += w;
        n -= std::size_t(w);
        written_ += std::size_t(w);
    }
    return true;
}

int FileRewrite::finish() {
    if (fd_ < 0) return error_;
    if (!error_ && ::ftruncate(fd_, off_t(written_)) != 0) error_ = errno;
    if (!borrowed_ && ::close(fd_) != 0 && !error_) error_ = errno;
    fd_ = -1;
    return error_;
}

}  // namespace nb::speech
