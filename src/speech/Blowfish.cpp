#include "speech/Blowfish.h"

#include <nettle/cfb.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace nb::speech {

std::vector<std::uint8_t> KeyBytes(std::string_view keyText) {
    std::vector<std::uint8_t> k;
    k.reserve(keyText.size() + 1);
    k.push_back(0);
    for (char c : keyText) k.push_back(static_cast<std::uint8_t>(c));
    return k;
}

CipherKey::CipherKey(std::string_view keyText) {
    const auto key = KeyBytes(keyText);
    if (key.size() > BLOWFISH_MAX_KEY_SIZE)
        throw CipherError("Blowfish: Invalid key size - " + std::to_string(key.size() * 8));
    // A weak key is still a key: the data were enciphered with it.
    blowfish_set_key(&ctx_, key.size(), key.data());
    std::array<std::uint8_t, BLOWFISH_BLOCK_SIZE> ones;
    ones.fill(0xFF);
    blowfish_encrypt(&ctx_, iv_.size(), iv_.data(), ones.data());
}

void CipherKey::encipher(std::uint8_t* data, std::size_t n) const {
    if (n == 0) return;
    auto iv = iv_;
    auto* f = reinterpret_cast<nettle_cipher_func*>(blowfish_encrypt);
    cfb8_encrypt(&ctx_, f, BLOWFISH_BLOCK_SIZE, iv.data(), n, data, data);
}

namespace {

inline std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

inline std::uint32_t feistel(const blowfish_ctx& c, std::uint32_t x) {
    return ((c.s[0][x >> 24] + c.s[1][(x >> 16) & 0xFF]) ^ c.s[2][(x >> 8) & 0xFF]) + c.s[3][x & 0xFF];
}

// The first byte of the encryption of the register that starts at w.
inline std::uint8_t firstByte(const blowfish_ctx& c, const std::uint8_t* w) {
    std::uint32_t l = be32(w), r = be32(w + 4);
    for (int i = 0; i < _BLOWFISH_ROUNDS; i += 2) {
        l ^= c.p[i];
        r ^= feistel(c, l);
        r ^= c.p[i + 1];
        l ^= feistel(c, r);
    }
    // The block's first byte is the top byte of the right half after the
    // last whitening.
    return std::uint8_t((r ^ c.p[_BLOWFISH_ROUNDS + 1]) >> 24);
}

// The same for the four registers that start at w .. w + 3, their rounds
// interleaved so that their table look-ups overlap instead of waiting on one
// another (four lanes keep every half in a register).
inline void firstBytes4(const blowfish_ctx& c, const std::uint8_t* w, std::uint8_t* out) {
    std::uint32_t l0 = be32(w), r0 = be32(w + 4), l1 = be32(w + 1), r1 = be32(w + 5);
    std::uint32_t l2 = be32(w + 2), r2 = be32(w + 6), l3 = be32(w + 3), r3 = be32(w + 7);
#pragma GCC unroll 8
    for (int i = 0; i < _BLOWFISH_ROUNDS; i += 2) {
        const std::uint32_t p0 = c.p[i], p1 = c.p[i + 1];
        l0 ^= p0, l1 ^= p0, l2 ^= p0, l3 ^= p0;
        r0 ^= feistel(c, l0), r1 ^= feistel(c, l1), r2 ^= feistel(c, l2), r3 ^= feistel(c, l3);
        r0 ^= p1, r1 ^= p1, r2 ^= p1, r3 ^= p1;
        l0 ^= feistel(c, r0), l1 ^= feistel(c, r1), l2 ^= feistel(c, r2), l3 ^= feistel(c, r3);
    }
    const std::uint32_t p = c.p[_BLOWFISH_ROUNDS + 1];
    out[0] = std::uint8_t((r0 ^ p) >> 24);
    out[1] = std::uint8_t((r1 ^ p) >> 24);
    out[2] = std::uint8_t((r2 ^ p) >> 24);
    out[3] = std::uint8_t((r3 ^ p) >> 24);
}

}  // namespace

void CipherKey::decipherAt(const std::uint8_t* file, std::size_t from, std::uint8_t* dst, std::size_t n) const {
    // The window holds the register's bytes: the eight bytes before the run
    // (the start register before byte 8), then the run's cipher bytes, copied
    // before dst may overwrite them.
    if (n == 0) return;  // an empty file may have no bytes at all
    constexpr std::size_t kChunk = 4096;
    std::uint8_t window[BLOWFISH_BLOCK_SIZE + kChunk];
    if (from >= BLOWFISH_BLOCK_SIZE) {
        std::memcpy(window, file + from - BLOWFISH_BLOCK_SIZE, BLOWFISH_BLOCK_SIZE);
    } else {
        std::memcpy(window, iv_.data() + from, BLOWFISH_BLOCK_SIZE - from);
        std::memcpy(window + BLOWFISH_BLOCK_SIZE - from, file, from);
    }
    const std::uint8_t* src = file + from;
    std::uint8_t first[4];
    for (std::size_t done = 0; done < n;) {
        const std::size_t k = std::min(kChunk, n - done);
        std::memcpy(window + BLOWFISH_BLOCK_SIZE, src + done, k);
        const std::uint8_t* cipher = window + BLOWFISH_BLOCK_SIZE;
        std::uint8_t* plain = dst + done;
        std::size_t j = 0;
        for (; j + 4 <= k; j += 4) {
            firstBytes4(ctx_, window + j, first);
            for (std::size_t q = 0; q < 4; ++q) plain[j + q] = cipher[j + q] ^ first[q];
        }
        for (; j < k; ++j) plain[j] = cipher[j] ^ firstByte(ctx_, window + j);
        // The last eight bytes of the window start the next one.
        std::memmove(window, window + k, BLOWFISH_BLOCK_SIZE);
        done += k;
    }
}

void DecipherBuffer(std::string_view keyText, std::uint8_t* data, std::size_t n) {
    CipherKey(keyText).decipher(data, data, n);
}
void EncipherBuffer(std::string_view keyText, std::uint8_t* data, std::size_t n) {
    CipherKey(keyText).encipher(data, n);
}

}  // namespace nb::speech
