/*
 * Makes on disk each shape a file path can take, says what a reader should make of it, and runs a
 * check with a folder locked. makeShape clears the path through removeShape before it builds
 * anything, so shapes can follow one another at one path. Regular files go through writeAll; the
 * other shapes are links, a FIFO, a folder or a bound socket. runLockedOut stands apart: it forks,
 * and a pipe carries one byte that tells the parent whether the child gave up root before f ran.
 */
#include "common/FileShapes.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace nb::fuzz {

namespace fs = std::filesystem;

const char* shapeName(FileShape s) {
    switch (s) {
        case FileShape::LinkToFile: return "link to a file";
        case FileShape::Absent: return "absent";
        case FileShape::DanglingLink: return "dangling link";
        case FileShape::LinkLoop: return "link loop";
        case FileShape::Fifo: return "FIFO";
        case FileShape::Folder: return "folder";
        case FileShape::Device: return "device";
        case FileShape::Socket: return "socket";
        case FileShape::TooBig: return "too big";
    }
    return "?";
}

ShapeRead expectedRead(FileShape s) {
    if (s == FileShape::LinkToFile) return ShapeRead::Bytes;
    if (s == FileShape::Absent) return ShapeRead::Absent;
    return ShapeRead::Refused;
}

namespace {
// A write may take fewer bytes than asked, so the loop goes on from `done`. A `size` beyond the
// text stretches the file with a hole; 0 leaves it at the text's length.
bool writeAll(const fs::path& p, const std::string& bytes, std::size_t size) {
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = true;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        ok = n > 0;
        if (ok) done += std::size_t(n);
    }
    ok = ok && (size <= bytes.size() || ::ftruncate(fd, off_t(size)) == 0);
    return ::close(fd) == 0 && ok;
}
}  // namespace

void removeShape(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    fs::remove(fs::path(path.string() + ".real"), ec);
}

bool makeShape(FileShape s, const fs::path& path, const std::string& bytes, std::size_t limit) {
    removeShape(path);
    std::error_code ec;
    switch (s) {
        case FileShape::LinkToFile: {
            const fs::path real = path.string() + ".real";
            if (!writeAll(real, bytes, 0)) return false;
            // The link holds only the file name, which resolves from the link's own folder, so it
            // works for a relative `path` too.
            fs::create_symlink(real.filename(), path, ec);
            return !ec;
        }
        case FileShape::Absent: return true;
        case FileShape::DanglingLink: fs::create_symlink("no-such-file", path, ec); return !ec;
        case FileShape::LinkLoop: fs::create_symlink(path.filename(), path, ec); return !ec;
        case FileShape::Fifo: return ::mkfifo(path.c_str(), 0644) == 0;
        case FileShape::Folder: return fs::create_directory(path, ec);
        case FileShape::Device: fs::create_symlink("/dev/zero", path, ec); return !ec;
        case FileShape::Socket: {
            sockaddr_un a{};
            a.sun_family = AF_UNIX;
            // The size must stay below sun_path's, as strcpy also writes the ending zero.
            if (path.string().size() >= sizeof a.sun_path) return false;
            std::strcpy(a.sun_path, path.c_str());
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0) return false;
            const bool ok = ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
            ::close(fd);  // the socket file stays, with nobody listening
            return ok;
        }
        // With a limit of 4 and ten bytes given, four are written and the file is stretched to 5,
        // one past the limit. Shorter bytes are written whole and stretched likewise.
        case FileShape::TooBig: return writeAll(path, bytes.substr(0, limit), limit + 1);
    }
    return false;
}

int runLockedOut(const fs::path& folder, const std::function<int()>& f, unsigned seconds) {
    const bool root = ::geteuid() == 0;
    const uid_t other = 65534;  // "nobody"
    if (::chmod(folder.c_str(), root ? 0700 : 0000) != 0) return -1;
    if (root) {
        // A root running as "nobody" already would not be locked out.
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0 || st.st_uid == other) return -1;
    }
    int ready[2];
    // The exit status cannot say that the drop failed, since f may return any value from 0 to 255;
    // the pipe keeps the two answers apart.
    if (::pipe(ready) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        ::close(ready[0]);
        // Groups and gid go before the uid: once setuid has given root up, the process may no
        // longer change them.
        const bool dropped = !root || (::setgroups(0, nullptr) == 0 && ::setgid(other) == 0 && ::setuid(other) == 0);
        const char said = dropped ? 1 : 0;
        (void)!::write(ready[1], &said, 1);
        ::close(ready[1]);
        if (!dropped) ::_exit(0);
        ::alarm(seconds);
        ::_exit(f() & 0xFF);
    }
    ::close(ready[1]);
    char said = 0;
    // The parent has closed its own write end, so a child that dies before writing gives end of
    // file here and counts as not dropped.
    const bool dropped = ::read(ready[0], &said, 1) == 1 && said == 1;
    ::close(ready[0]);
    int status = 0;
    // A signal to the parent can break the wait, which is then taken up again; the folder's mode
    // is put back only after the child has ended.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ::chmod(folder.c_str(), 0700);
    if (!dropped) return -1;
    // 256 lies outside the exit statuses, so a child ended by a signal is not taken for a result
    // of f.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 256;
}

}  // namespace nb::fuzz
