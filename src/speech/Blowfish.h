#pragma once
// The speech data's cipher: Blowfish in 8-bit cipher feedback over each whole
// file. The key schedule is nettle's; the key is a zero byte followed by the
// key text's bytes; the feedback register starts as the encryption of eight
// 0xFF bytes.
//
// Deciphering is the hot path of a start-up and of a first request (every
// byte costs a block encryption). In this mode byte i of the plain text
// depends only on cipher bytes i-8..i-1, so the block encryptions of a run of
// bytes are independent of each other: they are computed several at a time,
// and any part of a file can be deciphered without the bytes before it.
#include <nettle/blowfish.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace nb::speech {

class CipherError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The speech data's key: a zero byte followed by the key text's bytes.
std::vector<std::uint8_t> KeyBytes(std::string_view keyText);

// One key text's schedule, made once and used for any number of files.
class CipherKey {
public:
    // A key text too long for the cipher throws CipherError.
    explicit CipherKey(std::string_view keyText);

    // Deciphers n bytes of a file from its start; src and dst may be the same.
    void decipher(const std::uint8_t* src, std::uint8_t* dst, std::size_t n) const { decipherAt(src, 0, dst, n); }
    // Deciphers bytes from..from+n-1 of the file whose cipher text starts at
    // file (bytes from-8..from-1 are read as well); the plain bytes go to dst,
    // which may be file + from.
    void decipherAt(const std::uint8_t* file, std::size_t from, std::uint8_t* dst, std::size_t n) const;
    // Enciphers in place (byte by byte: each step needs the last one's output).
    void encipher(std::uint8_t* data, std::size_t n) const;

private:
    blowfish_ctx ctx_;
    std::array<std::uint8_t, BLOWFISH_BLOCK_SIZE> iv_{};
};

// Deciphers (or enciphers) a whole buffer from a freshly keyed state, as each
// speech data file is. A key text too long for the cipher throws CipherError.
void DecipherBuffer(std::string_view keyText, std::uint8_t* data, std::size_t n);
void EncipherBuffer(std::string_view keyText, std::uint8_t* data, std::size_t n);

}  // namespace nb::speech
