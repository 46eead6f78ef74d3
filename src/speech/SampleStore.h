#pragma once
// The store in which each utterance is assembled: a 44-byte WAV header image
// followed by the data area. Positions are byte offsets into the data area.
// Every write is clipped to the store, so an utterance that would run past
// its end is cut there.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace nb::speech {

class SampleStore {
public:
    static constexpr std::size_t kDataSize = 60000000;
    static constexpr std::size_t kHeaderSize = 44;
    // Silence of 8-bit unsigned samples is the middle value, not zero.
    static constexpr std::uint8_t kSilence = 0x80;

    explicit SampleStore(std::size_t dataSize = kDataSize);

    std::size_t capacity() const { return data_.size(); }
    std::array<std::uint8_t, kHeaderSize>& header() { return header_; }
    const std::array<std::uint8_t, kHeaderSize>& header() const { return header_; }
    const std::uint8_t* data() const { return data_.data(); }

    // Sets the silence value positions from..to (inclusive), clipped.
    void silence(long long from, long long to);
    // Copies n bytes to position p, clipped; returns the bytes copied.
    std::size_t write(long long p, const std::uint8_t* bytes, std::size_t n);
    std::uint8_t at(std::size_t p) const { return p < data_.size() ? data_[p] : kSilence; }

    // Header image from the first 43 bytes of a template; false when it
    // cannot be read. The four size and rate fields are then set.
    bool loadHeaderTemplate(const std::filesystem::path& file);
    void setHeaderFields(std::uint32_t dataSize, std::uint32_t sampleRate);
    int channels() const;
    int bitsPerSample() const;

private:
    std::array<std::uint8_t, kHeaderSize> header_{};
    std::vector<std::uint8_t> data_;
};

}  // namespace nb::speech
