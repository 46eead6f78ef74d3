#include "app/TaskFile.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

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

bool cp1252Byte(char32_t c, unsigned char& out) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        out = static_cast<unsigned char>(c);
        return true;
    }
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c) {
            out = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    if (c >= 0x80 && c < 0xA0 && !kHigh[c - 0x80]) {
        out = static_cast<unsigned char>(c);
        return true;
    }
    return false;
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
    for (unsigned char b : s) out += ui::utf8::encode(cp1252Char(b));
    return out;
}

bool utf8ToCp1252(const std::string& s, std::string& out) {
    out.clear();
    for (char32_t c : ui::utf8::decode(s)) {
        unsigned char b;
        if (!cp1252Byte(c, b)) return false;
        out += static_cast<char>(b);
    }
    return true;
}

std::string decodeTaskBytes(const std::string& bytes) {
    if (validUtf8(bytes)) {
        if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return bytes.substr(3);
        return bytes;
    }
    return cp1252ToUtf8(bytes);
}

std::string encodeTaskLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    std::string single;
    if (utf8ToCp1252(text, single)) return single;
    return text;
}

std::string readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Impossible d'ouvrir le fichier " + path);
    std::string bytes;
    try {
        in.exceptions(std::ios::badbit);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        throw std::runtime_error("Impossible de lire le fichier " + path);
    }
    return bytes;
}

std::vector<std::string> readTaskFile(const std::string& path) { return splitLines(decodeTaskBytes(readFileBytes(path))); }

void writeTaskFile(const std::string& path, const std::vector<std::string>& lines) {
    std::string bytes = encodeTaskLines(lines);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("Impossible d'écrire le fichier " + path);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("Erreur d'écriture du fichier " + path);
}

}  // namespace nb::app
