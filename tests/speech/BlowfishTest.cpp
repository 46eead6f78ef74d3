#include "speech/Blowfish.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace nb::speech {
namespace {

std::vector<std::uint8_t> hex(const std::string& h) {
    std::vector<std::uint8_t> v;
    for (std::size_t i = 0; i + 1 < h.size(); i += 2) v.push_back(std::uint8_t(std::stoul(h.substr(i, 2), nullptr, 16)));
    return v;
}

// Published known-answer vectors of the block cipher (64-bit keys).
TEST(Blowfish, KnownAnswerVectors) {
    struct Case {
        const char *key, *plain, *cipher;
    } cases[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    };
    for (const auto& c : cases) {
        Blowfish bf;
        const auto key = hex(c.key);
        bf.SetKey(key.data(), 64);
        std::uint8_t out[8], back[8];
        bf.EncryptBlock(hex(c.plain).data(), out);
        EXPECT_EQ(std::vector<std::uint8_t>(out, out + 8), hex(c.cipher)) << c.key;
        bf.DecryptBlock(out, back);
        EXPECT_EQ(std::vector<std::uint8_t>(back, back + 8), hex(c.plain)) << c.key;
    }
}

// nettle's Blowfish, loaded at run time, as an independent oracle.
struct Nettle {
    void* lib = dlopen("libnettle.so.8", RTLD_NOW);
    using SetKey = int (*)(void*, std::size_t, const std::uint8_t*);
    using Crypt = void (*)(const void*, std::size_t, std::uint8_t*, const std::uint8_t*);
    using Cfb8 = void (*)(const void*, Crypt, std::size_t, std::uint8_t*, std::size_t, std::uint8_t*, const std::uint8_t*);
    SetKey setKey = lib ? reinterpret_cast<SetKey>(dlsym(lib, "nettle_blowfish_set_key")) : nullptr;
    Crypt encrypt = lib ? reinterpret_cast<Crypt>(dlsym(lib, "nettle_blowfish_encrypt")) : nullptr;
    Cfb8 cfb8 = lib ? reinterpret_cast<Cfb8>(dlsym(lib, "nettle_cfb8_encrypt")) : nullptr;
    alignas(16) std::uint8_t ctx[8192];
    bool ok() const { return setKey && encrypt && cfb8; }
};

TEST(Blowfish, AgreesWithNettleInBlocksAndEightBitFeedback) {
    Nettle n;
    if (!n.ok()) GTEST_SKIP() << "nettle not available";
    std::mt19937 rng(7);
    for (std::size_t keyLen : {8u, 16u, 23u, 55u, 56u}) {
        std::vector<std::uint8_t> key(keyLen), data(300);
        for (auto& b : key) b = std::uint8_t(rng());
        for (auto& b : data) b = std::uint8_t(rng());
        ASSERT_TRUE(n.setKey(n.ctx, keyLen, key.data()));
        Blowfish bf;
        bf.SetKey(key.data(), int(keyLen * 8));

        std::uint8_t ours[8], theirs[8];
        bf.EncryptBlock(data.data(), ours);
        n.encrypt(n.ctx, 8, theirs, data.data());
        EXPECT_EQ(0, std::memcmp(ours, theirs, 8)) << keyLen;

        std::vector<std::uint8_t> a(data.size()), b(data.size());
        Blowfish::Block iv = bf.iv();
        std::uint8_t src[8];
        std::memcpy(src, iv.data(), 8);
        n.cfb8(n.ctx, n.encrypt, 8, src, data.size(), b.data(), data.data());
        bf.EncryptStream8(data.data(), a.data(), data.size());
        EXPECT_EQ(a, b) << keyLen;
    }
}

TEST(Blowfish, EightBitFeedbackInOneCallEqualsTwoCallsAndRoundTrips) {
    const auto key = KeyBytes("0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF012345");  // 55 bytes: 440 bits
    std::vector<std::uint8_t> plain(1001);
    for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = std::uint8_t(i * 31 + 7);

    Blowfish enc;
    enc.SetKey(key.data(), int(key.size() * 8));
    std::uint8_t ks[8];
    enc.EncryptBlock(enc.iv().data(), ks);
    std::vector<std::uint8_t> cipher(plain.size());
    enc.EncryptStream8(plain.data(), cipher.data(), plain.size());
    EXPECT_EQ(cipher[0], plain[0] ^ ks[0]);

    Blowfish one, two;
    one.SetKey(key.data(), int(key.size() * 8));
    two.SetKey(key.data(), int(key.size() * 8));
    std::vector<std::uint8_t> whole(cipher), parts(cipher);
    one.DecryptStream8(whole.data(), whole.data(), whole.size());
    two.DecryptStream8(parts.data(), parts.data(), 333);
    two.DecryptStream8(parts.data() + 333, parts.data() + 333, parts.size() - 333);
    EXPECT_EQ(whole, parts);
    EXPECT_EQ(whole, plain);
}

TEST(Blowfish, KeySizesAndStates) {
    const std::vector<std::uint8_t> key(57, 0x5A);
    Blowfish bf;
    EXPECT_NO_THROW(bf.SetKey(key.data(), 448));
    try {
        bf.SetKey(key.data(), 456);
        FAIL() << "456 bits accepted";
    } catch (const CipherError& e) {
        EXPECT_STREQ(e.what(), "Blowfish: Invalid key size - 456");
    }
    EXPECT_THROW(bf.SetKey(key.data(), 12), CipherError);

    Blowfish fresh;
    std::uint8_t b[8] = {};
    EXPECT_THROW(fresh.EncryptBlock(b, b), CipherError);
    EXPECT_THROW(fresh.DecryptStream8(b, b, 8), CipherError);

    // Nothing deciphered leaves the register at the IV.
    Blowfish empty;
    empty.SetKey(key.data(), 64);
    empty.DecryptStream8(nullptr, nullptr, 0);
    EXPECT_EQ(empty.chain(), empty.iv());
    empty.Wipe();
    EXPECT_FALSE(empty.initialised());
}

TEST(Blowfish, ChainedModeRoundTripsWithPartialBlock) {
    const std::vector<std::uint8_t> key = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<std::uint8_t> plain(21), c(21), back(21);
    for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = std::uint8_t(i);
    Blowfish e, d;
    e.SetKey(key.data(), 72);
    d.SetKey(key.data(), 72);
    e.EncryptChained(plain.data(), c.data(), c.size());
    d.DecryptChained(c.data(), back.data(), back.size());
    EXPECT_EQ(back, plain);
    EXPECT_NE(c, plain);
}

}  // namespace
}  // namespace nb::speech
