#pragma once
// The speech data's cipher: Blowfish in 8-bit cipher feedback over each whole
// file, from nettle. The key is a zero byte followed by the key text's bytes;
// the feedback register starts as the encryption of eight 0xFF bytes.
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

// Deciphers (or enciphers) a whole buffer from a freshly keyed state, as each
// speech data file is. A key text too long for the cipher throws CipherError.
void DecipherBuffer(std::string_view keyText, std::uint8_t* data, std::size_t n);
void EncipherBuffer(std::string_view keyText, std::uint8_t* data, std::size_t n);

}  // namespace nb::speech
