/*
 * Converts text between UTF-8 and code page 1252 bytes, both ways through one table for
 * 0x80..0x9F, where the code page departs from Latin-1. Decoding indexes that table and encoding
 * searches it by value. Neither direction reports an error: input that does not fit is replaced or
 * passed through.
 */
#include "speech/Cp1252.h"

#include <cstdint>

#include "ui/Utf8.h"

namespace nb::speech {

namespace {
// Code points of bytes 0x80..0x9F; 0 where the code page leaves the byte unused.
constexpr char32_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Gives -1 when no byte matches. Code point 0 returns on the first line, so it cannot match the
// table's zero entries.
int toByte(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return int(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp) return 0x80 + i;
    return -1;
}
}  // namespace

std::string Utf8ToCp1252(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int len = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            len = 1;
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4;
            cp = b & 0x07;
        }
        // The length test precedes the loop, which therefore cannot read past the end.
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (c & 0x3F);
        }
        // Only one byte is consumed, so the next is tried afresh: E9 74 yields E9, then "t".
        if (!ok) {
            out += char(b);
            ++i;
            continue;
        }
        // E2 82 AC decodes to 0x20AC, table index 0, hence byte 0x80.
        const int byte = toByte(cp);
        out += byte < 0 ? '?' : char(byte);
        i += len;
    }
    return out;
}

std::string Cp1252ToUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size() + s.size() / 4);
    for (char c : s) {
        const auto b = static_cast<unsigned char>(c);
        char32_t cp = b;
        // An unused byte keeps its value: 0x81 becomes U+0081.
        if (b >= 0x80 && b < 0xA0) cp = kHigh[b - 0x80] ? kHigh[b - 0x80] : b;
        out += ui::utf8::encode(cp);
    }
    return out;
}

}  // namespace nb::speech
