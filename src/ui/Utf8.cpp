/*
 * Converts between UTF-8 bytes and code points. length and offset count without decoding, by
 * skipping the bytes of the form 10xxxxxx that continue a character; encode and decode translate
 * whole characters, and decode replaces malformed input with U+FFFD instead of failing.
 */
#include "ui/Utf8.h"

namespace nb::ui::utf8 {

namespace {
bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}

int length(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if (!continuation(c)) ++n;
    return n;
}

std::size_t offset(const std::string& s, int cp) {
    if (cp <= 0) return 0;
    int n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!continuation(static_cast<unsigned char>(s[i]))) {
            // In "aéb" (bytes 61 C3 A9 62) code point 2 is found at byte 3; past the last one, the
            // size is returned.
            if (n == cp) return i;
            ++n;
        }
    }
    return s.size();
}

std::string encode(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        // U+00E9 gives 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    return out;
}

std::u32string decode(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        // The lead byte's high bits tell how many bytes follow; -1 marks a byte that cannot start
        // a character.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
            out += char32_t(0xFFFD);
            ++i;
            continue;
        }
        char32_t v = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size() || !continuation(static_cast<unsigned char>(s[i + k]))) { ok = false; break; }
            v = (v << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        if (!ok) {
            out += char32_t(0xFFFD);
            // Skips the lead byte alone, so the byte that broke the sequence is still read for
            // itself: C3 41 gives U+FFFD, then 'A'.
            ++i;
            continue;
        }
        out += v;
        i += extra + 1;
    }
    return out;
}

std::string encode(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) out += encode(c);
    return out;
}

}  // namespace nb::ui::utf8
