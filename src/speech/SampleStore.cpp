/*
 * Holds the bytes of an utterance and the WAV header image that goes with them. Writing reserves
 * room on demand up to a fixed limit, and silencing only touches room already reserved, because
 * new room is filled with silence as it is added. The header image is first taken from a checked
 * template and then has its size and rate fields filled in.
 */
#include "speech/SampleStore.h"

#include "ui/FileReading.h"

#include <algorithm>
#include <cstring>

namespace nb::speech {

namespace {
// Writes the low byte first, as WAV headers need, whatever the byte order of the machine.
void put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}
}  // namespace

SampleStore::SampleStore(std::size_t dataSize) : limit_(dataSize) {}

void SampleStore::ensure(std::size_t n) {
    // After this n is at most limit_, so the doubling below is sure to end. From empty, 300000
    // grows through 131072 and 262144 to 524288.
    n = std::min(n, limit_);
    if (n <= data_.size()) return;
    // Grown by doubling, so an utterance of any length costs a few moves.
    std::size_t size = std::max(data_.size(), std::min(kFirstSize, limit_));
    while (size < n) size = std::min(limit_, size * 2);
    data_.resize(size, kSilence);
}

void SampleStore::silence(long long from, long long to) {
    if (from < 0) from = 0;
    // Room not yet reserved is silent already.
    if (to >= static_cast<long long>(data_.size())) to = static_cast<long long>(data_.size()) - 1;
    if (to < from) return;
    std::memset(data_.data() + from, kSilence, std::size_t(to - from + 1));
}

std::size_t SampleStore::write(long long p, const std::uint8_t* bytes, std::size_t n) {
    if (p < 0 || p >= static_cast<long long>(limit_)) return 0;
    const std::size_t k = std::min(n, limit_ - std::size_t(p));
    ensure(std::size_t(p) + k);
    std::memcpy(data_.data() + p, bytes, k);
    return k;
}

std::string SampleStore::loadHeaderTemplate(const std::filesystem::path& file) {
    const ui::FileRead r = ui::readRegularFile(file.string(), ui::kSpeechHeaderLimit);
    if (!r.read()) return r.cause;
    if (r.bytes.empty()) return "il est vide";
    if (r.bytes.size() != kHeaderSize)
        return "il fait " + std::to_string(r.bytes.size()) + (r.bytes.size() == 1 ? " octet" : " octets") +
               " au lieu de " + std::to_string(kHeaderSize);
    // Any other format (channels, bits, an encoding) would play the samples
    // as something they are not, and pace the tutors by it.
    if (std::memcmp(r.bytes.data(), kWavHeaderTemplate.data(), kHeaderSize) != 0)
        return "son en-tête n'est pas celui des données de la voix (PCM 8 bits, mono, 44 100 Hz)";
    std::memcpy(header_.data(), r.bytes.data(), kHeaderSize);
    return {};
}

void SampleStore::setHeaderFields(std::uint32_t dataSize, std::uint32_t sampleRate) {
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 header bytes plus the data.
    put32(header_.data() + 4, dataSize + 36);
    put32(header_.data() + 24, sampleRate);
    // Bytes per second equal the sample rate because a sample is one byte on one channel.
    put32(header_.data() + 28, sampleRate);
    put32(header_.data() + 40, dataSize);
}

int SampleStore::channels() const { return header_[22] | (header_[23] << 8); }
int SampleStore::bitsPerSample() const { return header_[34] | (header_[35] << 8); }

}  // namespace nb::speech
