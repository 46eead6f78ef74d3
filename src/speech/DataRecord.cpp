/*
 * Puts data files on disk and sums each from the buffer in memory, without reading the file back.
 * The record is built as one string from sums its caller already holds, then goes through the same
 * writer, its own sum being dropped.
 */
#include "speech/DataRecord.h"

#include <array>
#include <fstream>
#include <stdexcept>

namespace nb::speech {

namespace fs = std::filesystem;

namespace {

FileSum SumOf(const void* data, std::size_t n) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i << 24;
            for (int k = 0; k < 8; ++k) c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    const auto add = [&](std::uint8_t b) { crc = (crc << 8) ^ table[((crc >> 24) ^ b) & 0xFF]; };
    const auto* p = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < n; ++i) add(p[i]);
    // Low byte first, without leading zero bytes: 300 adds 0x2C, then 0x01. Empty input adds
    // nothing and gives 4294967295.
    for (std::size_t len = n; len; len >>= 8) add(std::uint8_t(len & 0xFF));
    return {n, ~crc};
}

}  // namespace

FileSum WriteDataFile(const fs::path& p, const void* data, std::size_t n) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(n));
    // Closing flushes what is still buffered, so a late failure, such as a full disk, shows in the
    // test below.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + p.string());
    return SumOf(data, n);
}

void WritePieceRecord(const fs::path& file, const std::vector<RecordedSample>& samples,
                      const std::vector<std::pair<std::string, FileSum>>& made) {
    std::string text = "# folder/sample<TAB>phonemes (IPA)<TAB>text synthesised<TAB>bytes<TAB>cksum\n";
    const auto sumText = [](const FileSum& f) { return std::to_string(f.bytes) + "\t" + std::to_string(f.crc); };
    for (const auto& s : samples) text += s.path + "\t" + s.ipa + "\t" + s.text + "\t" + sumText(s.sum) + "\n";
    // Three tabs keep length and sum in the fourth and fifth fields, as for samples.
    for (const auto& [name, sum] : made) text += name + "\t\t\t" + sumText(sum) + "\n";
    WriteDataFile(file, text.data(), text.size());
}

}  // namespace nb::speech
