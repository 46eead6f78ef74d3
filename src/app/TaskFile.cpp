#include "app/TaskFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "ui/FileReading.h"
#include "ui/FileWrites.h"
#include "ui/Utf8.h"

namespace nb::app {
namespace {

// Code points of bytes 0x80 .. 0x9F; 0 where the code page leaves a hole
// (those bytes are taken as the control character of the same value).
constexpr char32_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t cp1252Char(unsigned char b) {
    if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80]) return kHigh[b - 0x80];
    return b;
}

}  // namespace

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string cur;
    bool pending = false;  // a line has been started
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(cur);
            cur.clear();
            pending = false;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            cur += c;
            pending = true;
        }
    }
    if (pending) lines.push_back(cur);
    return lines;
}

bool validUtf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        int n;
        char32_t cp;
        if (b < 0x80) { ++i; continue; }
        if (b >= 0xC2 && b <= 0xDF) { n = 1; cp = b & 0x1F; }
        else if (b >= 0xE0 && b <= 0xEF) { n = 2; cp = b & 0x0F; }
        else if (b >= 0xF0 && b <= 0xF4) { n = 3; cp = b & 0x07; }
        else return false;
        for (int k = 1; k <= n; ++k) {
            if (i + k >= s.size()) return false;
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(n) + 1;
    }
    return true;
}

std::string cp1252ToUtf8(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (unsigned char b : s) {
        if (b < 0x80) out += char(b);
        else out += ui::utf8::encode(cp1252Char(b));
    }
    return out;
}

namespace {
constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";
}

std::string decodeTaskBytes(std::string bytes) {
    // Declared UTF-8 by the mark; a damaged rest still opens, byte for byte.
    if (bytes.compare(0, 3, kByteOrderMark) == 0) bytes.erase(0, 3);
    if (validUtf8(bytes)) return bytes;
    return cp1252ToUtf8(bytes);
}

std::string crLfJoinedLines(std::string text) {
    bool crLf = true;
    for (std::size_t i = 0; i < text.size() && crLf; ++i) {
        if (text[i] == '\r') crLf = i + 1 < text.size() && text[++i] == '\n';
        else if (text[i] == '\n') crLf = false;
    }
    if (!crLf) {
        std::string joined;
        joined.reserve(text.size() + text.size() / 16);
        for (std::size_t i = 0; i < text.size();) {
            const std::size_t end = std::min(text.find_first_of("\r\n", i), text.size());
            joined.append(text, i, end - i);
            if (end == text.size()) break;
            i = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
            joined += "\r\n";
        }
        text = std::move(joined);
    }
    if (text.ends_with("\r\n")) text.resize(text.size() - 2);
    return text;
}

std::string encodeTaskLines(const std::vector<std::string>& lines) {
    std::string bytes = kByteOrderMark;
    for (const auto& l : lines) bytes += l + "\r\n";
    return bytes;
}

std::string readFileBytes(const std::string& path, std::size_t limit) {
    ui::FileRead r = ui::readRegularFile(path, limit);
    if (!r.read()) throw std::runtime_error(ui::readFailure(path, r));
    return std::move(r.bytes);
}

std::size_t taskEnd(std::string_view text, std::size_t pos) {
    std::size_t i = pos;
    while (i < text.size() && text[i] != '=' && text[i] != '\n' && text[i] != '\r') ++i;
    if (i < text.size() && text[i] == '=') ++i;
    return i;
}

std::vector<std::string> readTaskFile(const std::string& path) { return splitLines(decodeTaskBytes(readFileBytes(path))); }

std::string readTaskText(const std::string& path, std::size_t limit) {
    return crLfJoinedLines(decodeTaskBytes(readFileBytes(path, limit)));
}

namespace {

// As many links as the system itself follows in a path.
constexpr int kMaxLinks = 40;

std::string saveFailure(const std::string& path, const std::string& why) {
    return "Impossible d'enregistrer le fichier " + path + " (" + why + "). L'ancien fichier n'a pas été modifié.";
}
std::string saveFailure(const std::string& path, int err) { return saveFailure(path, ui::whyNotWritten(err)); }

// The temporary files of saves: their name holds the saving run's process
// id, not the file's name, so that it is short enough beside any name the
// file system takes.
constexpr const char* kTempPattern = ".numbrel-save-#-??????";
std::string tempName(const std::filesystem::path& dir) {
    return (dir / (".numbrel-save-" + std::to_string(::getpid()) + "-XXXXXX")).string();
}

// The file a chain of links ends at (the path itself when it is no link).
// Throws with the French message when the chain does not end.
std::filesystem::path endOfLinks(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path at(path);
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        if (links == kMaxLinks) throw std::runtime_error(saveFailure(path, ELOOP));
        std::error_code ec;
        const fs::path to = fs::read_symlink(at, ec);
        if (ec) throw std::runtime_error(saveFailure(path, ec.value()));
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
}

// Closes the descriptor and removes the temporary file when the save fails.
class TempFile {
public:
    explicit TempFile(std::string tmpl) : name_(std::move(tmpl)) {
        fd_ = ::mkostemp(name_.data(), O_CLOEXEC);
        if (fd_ < 0) name_.clear();
        // Held while it is written: no other run takes it for a killed save's.
        else ::flock(fd_, LOCK_EX);
    }
    ~TempFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!name_.empty()) ::unlink(name_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    int fd() const { return fd_; }
    const std::string& name() const { return name_; }
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }
    void keep() { name_.clear(); }  // renamed into place

private:
    std::string name_;
    int fd_ = -1;
};

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

void writeFileAtomically(const std::string& path, const std::string& bytes, std::size_t limit) {
    namespace fs = std::filesystem;
    if (bytes.size() > limit) throw std::runtime_error(saveFailure(path, ui::whyTooBigToReadBack(limit)));
    // A link is followed to the file its chain ends at, which is replaced;
    // the links stay.
    const fs::path target = endOfLinks(path);
    // A device or a FIFO is no file to replace. A file this account may not
    // write is kept as it is: the rename would go round its rights in a
    // folder open to all. Which right applies (owner, group, others, an ACL)
    // is the system's to say; and a file its owner made read-only is kept
    // even where the system would let it go (to root).
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists) {
        if (!S_ISREG(st.st_mode)) throw std::runtime_error(saveFailure(path, ui::kNotARegularFile));
        // Another failure (a read-only disk) is the save's own to say.
        const bool mayWrite = ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0 ||
                              (errno != EACCES && errno != EPERM);
        if (!(st.st_mode & S_IWUSR) || !mayWrite)
            throw std::runtime_error(saveFailure(path, "le fichier est en lecture seule"));
    }
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    // What saves of runs killed before their end left here goes first.
    ui::removeFilesOfEndedRuns(dir, kTempPattern);
    TempFile tmp(tempName(dir));
    if (tmp.fd() < 0) throw std::runtime_error(saveFailure(path, errno));
    // The new file gets the old one's permissions, or those of a new file.
    mode_t mode;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(tmp.fd(), mode);
    if (!writeAll(tmp.fd(), bytes) || ::fsync(tmp.fd()) != 0) throw std::runtime_error(saveFailure(path, errno));
    if (!tmp.close()) throw std::runtime_error(saveFailure(path, errno));
    if (::rename(tmp.name().c_str(), target.c_str()) != 0) throw std::runtime_error(saveFailure(path, errno));
    tmp.keep();
    // The rename itself reaches the disk with the folder.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

std::string withTxtExtension(const std::string& path) {
    return std::filesystem::path(path).has_extension() ? path : path + ".txt";
}

void writeTaskFile(const std::string& path, const std::vector<std::string>& lines) {
    writeFileAtomically(path, encodeTaskLines(lines));
}

}  // namespace nb::app
