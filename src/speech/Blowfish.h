#pragma once
// Blowfish block cipher (64-bit blocks, keys of 8 to 448 bits) with the
// chaining modes the speech data needs. The speech data are enciphered in
// 8-bit cipher feedback over each whole file.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace nb::speech {

class CipherError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Blowfish {
public:
    using Block = std::array<std::uint8_t, 8>;

    static constexpr const char* kAlgorithm = "Blowfish";
    static constexpr int kBlockSize = 64;
    static constexpr int kMaxKeySize = 448;

    Blowfish() { Wipe(); }
    ~Blowfish() { if (initialised_) Wipe(); }
    Blowfish(const Blowfish&) = delete;
    Blowfish& operator=(const Blowfish&) = delete;

    // Key of sizeBits/8 bytes; sizeBits must be a multiple of 8 in 8..448.
    // Without an IV the IV is the encryption of eight 0xFF bytes.
    void SetKey(const std::uint8_t* key, int sizeBits, const Block* iv = nullptr);
    void Wipe();
    void RestartChain();
    bool initialised() const { return initialised_; }

    void EncryptBlock(const std::uint8_t in[8], std::uint8_t out[8]) const;
    void DecryptBlock(const std::uint8_t in[8], std::uint8_t out[8]) const;
    // CBC over whole blocks; a final partial block is XORed with E(register).
    void EncryptChained(const std::uint8_t* in, std::uint8_t* out, std::size_t n);
    void DecryptChained(const std::uint8_t* in, std::uint8_t* out, std::size_t n);
    // 8-bit cipher feedback; in and out may be the same buffer.
    void EncryptStream8(const std::uint8_t* in, std::uint8_t* out, std::size_t n);
    void DecryptStream8(const std::uint8_t* in, std::uint8_t* out, std::size_t n);

    const Block& iv() const { return iv_; }
    const Block& chain() const { return chain_; }

private:
    void requireInit() const;
    std::uint32_t F(std::uint32_t x) const;
    void encryptWords(std::uint32_t& l, std::uint32_t& r) const;
    void decryptWords(std::uint32_t& l, std::uint32_t& r) const;
    void xorTail(const std::uint8_t* in, std::uint8_t* out, std::size_t n) const;
    void stream8(const std::uint8_t* in, std::uint8_t* out, std::size_t n, bool encipher);

    std::uint32_t P_[18];
    std::uint32_t S_[4][256];
    Block iv_{};
    Block chain_{};
    bool initialised_ = false;
};

// The speech data's key: a zero byte followed by the key text's bytes.
std::vector<std::uint8_t> KeyBytes(std::string_view keyText);

// Deciphers (or enciphers) a whole buffer from a freshly keyed state, as each
// speech data file is.
void DecipherBuffer(std::string_view keyText, std::uint8_t* data, std::size_t n);
void EncipherBuffer(std::string_view keyText, std::uint8_t* data, std::size_t n);

}  // namespace nb::speech
