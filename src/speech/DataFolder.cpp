#include "speech/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "ui/FileWrites.h"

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

namespace {
fs::path userFolder(const char* variable, const char* underHome) {
    if (const char* x = std::getenv(variable); x && *x && fs::path(x).is_absolute()) return fs::path(x) / "numbrel";
    if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / underHome / "numbrel";
    return fs::temp_directory_path() / "numbrel";
}
}  // namespace

fs::path UserCacheFolder() { return userFolder("XDG_CACHE_HOME", ".cache"); }
fs::path UserConfigFolder() { return userFolder("XDG_CONFIG_HOME", ".config"); }

FileRewrite::FileRewrite(const fs::path& file) {
    // Never waits on a FIFO without a reader; what is not a regular file is
    // not written at all.
    fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd_ < 0) {
        openError_ = error_ = errno ? errno : EIO;
        return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        openError_ = error_ = ui::kNotARegularFile;
    }
}

FileRewrite::~FileRewrite() {
    if (fd_ >= 0) ::close(fd_);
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
    if (::close(fd_) != 0 && !error_) error_ = errno;
    fd_ = -1;
    return error_;
}

}  // namespace nb::speech
