#include "app/TaskFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "speech/DataFolder.h"
#include "ui/FileReading.h"
#include "ui/FileWrites.h"
#include "ui/PathSteering.h"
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

// UTF-16 (without its mark) to UTF-8, in the byte order given. A surrogate
// without its pair and a last odd byte become U+FFFD.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    const auto unit = [&](std::size_t i) {
        const auto hi = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
        const auto lo = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
        return char32_t(hi << 8 | lo);
    };
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        out += ui::utf8::encode(c);
    }
    if (bytes.size() % 2) out += ui::utf8::encode(char32_t(0xFFFD));
    return out;
}

// Whether bytes without a mark are UTF-16, and in which order, by the
// whole text: a French text in UTF-16 has a NUL as the high byte of most of
// its characters (all of Latin-1), a NUL as the low byte only in the few of
// the form U+xx00 (Ā, Ѐ, ─, the low half of some surrogate pairs), and no
// pair of two NULs (no text holds U+0000). So at least half of its pairs
// hold a NUL on one side, and more of them than on the other. No text of
// single bytes looks so: it has no NUL, or a few here and there, or a run of
// them (a file cut short).
std::optional<bool> utf16BigEndianByShape(std::string_view bytes) {
    // The pairs whose one NUL is the high byte in each order.
    std::size_t little = 0, big = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const bool first = bytes[i] == '\0', second = bytes[i + 1] == '\0';
        if (first && second) return std::nullopt;
        little += second;
        big += first;
    }
    const std::size_t pairs = bytes.size() / 2;
    if (2 * little >= pairs && little > big) return false;
    if (2 * big >= pairs && big > little) return true;
    return std::nullopt;
}

}  // namespace

std::string decodeTaskBytes(std::string bytes) {
    // Declared UTF-8 by the mark; a damaged rest still opens, byte for byte.
    if (bytes.compare(0, 3, kByteOrderMark) == 0) {
        bytes.erase(0, 3);
    } else if (bytes.size() >= 2 && (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0)) {
        // UTF-16 by its mark, as a Windows editor saves "Unicode" text.
        return utf16ToUtf8(std::string_view(bytes).substr(2), bytes[0] == '\xFE');
    } else if (const auto bigEndian = utf16BigEndianByShape(bytes)) {
        // UTF-16 without its mark, as some tools write it: read as bytes,
        // its NULs would make a password nobody can type.
        return utf16ToUtf8(bytes, *bigEndian);
    }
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


std::string withTxtExtension(const std::string& path) {
    return std::filesystem::path(path).has_extension() ? path : path + ".txt";
}

void writeTaskFile(const std::string& path, const std::vector<std::string>& lines, FilePlace* place,
                   const std::optional<HeldCopy>& kept) {
    writeFileAtomically(path, encodeTaskLines(lines), ui::kTaskFileLimit, place, kept);
}

}  // namespace nb::app
