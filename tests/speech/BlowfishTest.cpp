#include "speech/Blowfish.h"

#include <gtest/gtest.h>
#include <nettle/blowfish.h>
#include <nettle/cfb.h>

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

std::string hexOf(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (unsigned char c : bytes) {
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}

// Published known-answer vectors of the block cipher (64-bit keys), through
// the library the speech data rely on.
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
        blowfish_ctx ctx;
        const auto key = hex(c.key);
        blowfish_set_key(&ctx, key.size(), key.data());
        std::uint8_t out[8], back[8];
        blowfish_encrypt(&ctx, 8, out, hex(c.plain).data());
        EXPECT_EQ(std::vector<std::uint8_t>(out, out + 8), hex(c.cipher)) << c.key;
        blowfish_decrypt(&ctx, 8, back, out);
        EXPECT_EQ(std::vector<std::uint8_t>(back, back + 8), hex(c.plain)) << c.key;
    }
}

// A table line enciphered as the speech data have always been (the bytes
// come from data made before the cipher came from the library), deciphered
// back; the round trip holds for a table of any length.
TEST(Blowfish, TableRoundTripInTheDataFormat) {
    struct Case {
        const char* keyText;
        std::string plain;
        const char* cipherHex;
    } cases[] = {
        {"0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF012345", "ABCDEFGHIJKLMNOPQRSTUVWXYZ=a2\r\n",
         "755F3F737E2BA99F09B6CC5B4ADB5477E5391CA27DED5D2865F8ADDBC746C2"},
        {"5A3C", std::string(20, '\x80'), "6436F47EFC4C67CC9A8F456E35ABBF5926925D58"},
    };
    for (const auto& c : cases) {
        std::string text = c.plain;
        EncipherBuffer(c.keyText, reinterpret_cast<std::uint8_t*>(text.data()), text.size());
        EXPECT_EQ(hexOf(text), c.cipherHex) << c.keyText;
        DecipherBuffer(c.keyText, reinterpret_cast<std::uint8_t*>(text.data()), text.size());
        EXPECT_EQ(text, c.plain) << c.keyText;
    }
    // Long enough to be deciphered in parts.
    std::string table = "\x01=S00001\r\n";
    for (int i = 0; i < 9000; ++i) table += "MOT" + std::to_string(i) + "=S" + std::to_string(i) + "\r\n";
    table += "ZZZZZZZ\r\n";
    std::string data = table;
    EncipherBuffer("ABCDEF", reinterpret_cast<std::uint8_t*>(data.data()), data.size());
    EXPECT_NE(data, table);
    ASSERT_GT(data.size(), 100000u);
    DecipherBuffer("ABCDEF", reinterpret_cast<std::uint8_t*>(data.data()), data.size());
    EXPECT_EQ(data, table);
    // A key text past the cipher's 448 bits is refused, not cut.
    EXPECT_THROW(DecipherBuffer(std::string(56, 'K'), reinterpret_cast<std::uint8_t*>(data.data()), 1), CipherError);
}

// The library's own byte-by-byte cipher feedback, for the deciphering that
// runs several blocks at a time to be checked against.
std::vector<std::uint8_t> libraryDecipher(std::string_view keyText, std::vector<std::uint8_t> data) {
    const auto key = KeyBytes(keyText);
    blowfish_ctx ctx;
    blowfish_set_key(&ctx, key.size(), key.data());
    std::uint8_t iv[8];
    const std::uint8_t ones[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    blowfish_encrypt(&ctx, 8, iv, ones);
    if (!data.empty())
        cfb8_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(blowfish_encrypt), 8, iv, data.size(), data.data(),
                     data.data());
    return data;
}

// Deciphering a whole file, in place or not, and any run of it on its own
// (a run needs only the eight cipher bytes before it) gives the library's
// bytes: lengths around the four-block groups and the 4096-byte chunks, runs
// that start inside the first register and past it.
TEST(Blowfish, DecipheringAnyRunMatchesTheLibrary) {
    std::mt19937 rng(7);
    const std::size_t lengths[] = {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 4095, 4096, 4097, 4100, 8200, 20011};
    const std::string keys[] = {"", "K", "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF012345"};
    for (const auto& keyText : keys) {
        const CipherKey key(keyText);
        for (std::size_t n : lengths) {
            std::vector<std::uint8_t> cipher(n);
            for (auto& b : cipher) b = std::uint8_t(rng());
            const auto want = libraryDecipher(keyText, cipher);
            std::vector<std::uint8_t> out(n), inPlace = cipher;
            key.decipher(cipher.data(), out.data(), n);
            EXPECT_EQ(out, want) << "key " << keyText.size() << " length " << n;
            key.decipher(inPlace.data(), inPlace.data(), n);
            EXPECT_EQ(inPlace, want) << "in place, key " << keyText.size() << " length " << n;
            if (n == 0) continue;
            for (std::size_t from : {std::size_t(0), std::size_t(1), std::size_t(7), std::size_t(8), n / 2, n - 1}) {
                if (from >= n) continue;
                for (std::size_t len : {std::size_t(1), std::size_t(5), n - from}) {
                    if (from + len > n) continue;
                    std::vector<std::uint8_t> run(len);
                    key.decipherAt(cipher.data(), from, run.data(), len);
                    EXPECT_TRUE(std::equal(run.begin(), run.end(), want.begin() + long(from)))
                        << "length " << n << " run " << from << "+" << len;
                }
            }
        }
    }
    // Enciphering with the same schedule gives back the plain bytes.
    const CipherKey key("ABC");
    std::vector<std::uint8_t> text(5000);
    for (auto& b : text) b = std::uint8_t(rng());
    auto data = text;
    key.encipher(data.data(), data.size());
    EXPECT_NE(data, text);
    key.decipher(data.data(), data.data(), data.size());
    EXPECT_EQ(data, text);
    EXPECT_THROW(CipherKey(std::string(56, 'K')), CipherError);
}

}  // namespace
}  // namespace nb::speech
