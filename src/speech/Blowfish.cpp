#include "speech/Blowfish.h"

#include <nettle/blowfish.h>
#include <nettle/cfb.h>

#include <string>

namespace nb::speech {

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
    if (key.size() > BLOWFISH_MAX_KEY_SIZE)
        throw CipherError("Blowfish: Invalid key size - " + std::to_string(key.size() * 8));
    blowfish_ctx ctx;
    // A weak key is still a key: the data were enciphered with it.
    blowfish_set_key(&ctx, key.size(), key.data());
    std::uint8_t iv[BLOWFISH_BLOCK_SIZE];
    const std::uint8_t ones[BLOWFISH_BLOCK_SIZE] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    blowfish_encrypt(&ctx, sizeof iv, iv, ones);
    if (n == 0) return;
    auto* f = reinterpret_cast<nettle_cipher_func*>(blowfish_encrypt);
    if (encipher)
        cfb8_encrypt(&ctx, f, BLOWFISH_BLOCK_SIZE, iv, n, data, data);
    else
        cfb8_decrypt(&ctx, f, BLOWFISH_BLOCK_SIZE, iv, n, data, data);
}
}  // namespace

void DecipherBuffer(std::string_view keyText, std::uint8_t* data, std::size_t n) {
    runStream(keyText, data, n, false);
}
void EncipherBuffer(std::string_view keyText, std::uint8_t* data, std::size_t n) {
    runStream(keyText, data, n, true);
}

}  // namespace nb::speech
