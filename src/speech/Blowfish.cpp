#include "speech/Blowfish.h"

#include <cstring>

#include "speech/BlowfishTables.h"

namespace nb::speech {

namespace {
std::uint32_t load32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
void store32(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v >> 24);
    p[1] = std::uint8_t(v >> 16);
    p[2] = std::uint8_t(v >> 8);
    p[3] = std::uint8_t(v);
}
}  // namespace

void Blowfish::requireInit() const {
    if (!initialised_) throw CipherError("Blowfish: Not initialized");
}

std::uint32_t Blowfish::F(std::uint32_t x) const {
    return ((S_[0][x >> 24] + S_[1][(x >> 16) & 0xFF]) ^ S_[2][(x >> 8) & 0xFF]) + S_[3][x & 0xFF];
}

void Blowfish::encryptWords(std::uint32_t& l, std::uint32_t& r) const {
    for (int i = 0; i < 16; ++i) {
        l ^= P_[i];
        r ^= F(l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= P_[16];
    l ^= P_[17];
}

void Blowfish::decryptWords(std::uint32_t& l, std::uint32_t& r) const {
    for (int i = 17; i > 1; --i) {
        l ^= P_[i];
        r ^= F(l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= P_[1];
    l ^= P_[0];
}

void Blowfish::SetKey(const std::uint8_t* key, int sizeBits, const Block* iv) {
    if (sizeBits < 8 || sizeBits > kMaxKeySize || sizeBits % 8 != 0)
        throw CipherError("Blowfish: Invalid key size - " + std::to_string(sizeBits));
    if (initialised_) Wipe();
    std::memcpy(P_, blowfish_tables::kP, sizeof P_);
    std::memcpy(S_, blowfish_tables::kS, sizeof S_);
    const int len = sizeBits / 8;
    int k = 0;
    for (int i = 0; i < 18; ++i) {
        std::uint32_t w = 0;
        for (int b = 0; b < 4; ++b) {
            w = (w << 8) | key[k];
            k = (k + 1) % len;
        }
        P_[i] ^= w;
    }
    std::uint32_t l = 0, r = 0;
    for (int i = 0; i < 18; i += 2) {
        encryptWords(l, r);
        P_[i] = l;
        P_[i + 1] = r;
    }
    for (auto& box : S_)
        for (int i = 0; i < 256; i += 2) {
            encryptWords(l, r);
            box[i] = l;
            box[i + 1] = r;
        }
    initialised_ = true;
    if (iv) {
        iv_ = *iv;
    } else {
        Block ones;
        ones.fill(0xFF);
        EncryptBlock(ones.data(), iv_.data());
    }
    chain_ = iv_;
}

void Blowfish::Wipe() {
    std::memset(P_, 0xFF, sizeof P_);
    std::memset(S_, 0xFF, sizeof S_);
    iv_.fill(0xFF);
    chain_.fill(0xFF);
    initialised_ = false;
}

void Blowfish::RestartChain() {
    requireInit();
    chain_ = iv_;
}

void Blowfish::EncryptBlock(const std::uint8_t in[8], std::uint8_t out[8]) const {
    requireInit();
    std::uint32_t l = load32(in), r = load32(in + 4);
    encryptWords(l, r);
    store32(out, l);
    store32(out + 4, r);
}

void Blowfish::DecryptBlock(const std::uint8_t in[8], std::uint8_t out[8]) const {
    requireInit();
    std::uint32_t l = load32(in), r = load32(in + 4);
    decryptWords(l, r);
    store32(out, l);
    store32(out + 4, r);
}

void Blowfish::EncryptChained(const std::uint8_t* in, std::uint8_t* out, std::size_t n) {
    requireInit();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        Block t;
        for (int b = 0; b < 8; ++b) t[b] = in[i + b] ^ chain_[b];
        EncryptBlock(t.data(), out + i);
        std::memcpy(chain_.data(), out + i, 8);
    }
    xorTail(in + i, out + i, n - i);
}

void Blowfish::DecryptChained(const std::uint8_t* in, std::uint8_t* out, std::size_t n) {
    requireInit();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        Block c;
        std::memcpy(c.data(), in + i, 8);
        Block t;
        DecryptBlock(c.data(), t.data());
        for (int b = 0; b < 8; ++b) out[i + b] = t[b] ^ chain_[b];
        chain_ = c;
    }
    xorTail(in + i, out + i, n - i);
}

// A last block shorter than eight bytes is XORed with E(register), the same
// way in both directions.
void Blowfish::xorTail(const std::uint8_t* in, std::uint8_t* out, std::size_t n) const {
    if (n == 0) return;
    Block ks;
    EncryptBlock(chain_.data(), ks.data());
    for (std::size_t b = 0; b < n; ++b) out[b] = in[b] ^ ks[b];
}

void Blowfish::EncryptStream8(const std::uint8_t* in, std::uint8_t* out, std::size_t n) { stream8(in, out, n, true); }

void Blowfish::DecryptStream8(const std::uint8_t* in, std::uint8_t* out, std::size_t n) { stream8(in, out, n, false); }

// Each byte is XORed with the first byte of E(register); the cipher byte
// (the output when enciphering, the input when deciphering) is shifted in.
void Blowfish::stream8(const std::uint8_t* in, std::uint8_t* out, std::size_t n, bool encipher) {
    requireInit();
    for (std::size_t i = 0; i < n; ++i) {
        Block ks;
        EncryptBlock(chain_.data(), ks.data());
        const std::uint8_t x = in[i];  // read first: in and out may be the same buffer
        const std::uint8_t y = x ^ ks[0];
        out[i] = y;
        std::memmove(chain_.data(), chain_.data() + 1, 7);
        chain_[7] = encipher ? y : x;
    }
}

std::vector<std::uint8_t> KeyBytes(std::string_view keyText) {
    std::vector<std::uint8_t> k;
    k.reserve(keyText.size() + 1);
    k.push_back(0);
    for (char c : keyText) k.push_back(static_cast<std::uint8_t>(c));
    return k;
}

namespace {
void runStream(std::string_view keyText, std::uint8_t* data, std::size_t n, bool encipher) {
    const auto key = KeyBytes(keyText);
    Blowfish bf;
    bf.SetKey(key.data(), int(key.size() * 8));
    if (encipher)
        bf.EncryptStream8(data, data, n);
    else
        bf.DecryptStream8(data, data, n);
    bf.RestartChain();
    bf.Wipe();
}
}  // namespace

void DecipherBuffer(std::string_view keyText, std::uint8_t* data, std::size_t n) {
    runStream(keyText, data, n, false);
}
void EncipherBuffer(std::string_view keyText, std::uint8_t* data, std::size_t n) {
    runStream(keyText, data, n, true);
}

}  // namespace nb::speech
