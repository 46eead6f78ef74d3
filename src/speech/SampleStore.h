#pragma once
// The store in which each utterance is assembled: a 44-byte WAV header image
// followed by the data area. Positions are byte offsets into the data area.
// Every write is clipped to the store, so an utterance that would run past
// its end is cut there. The data area is reserved as utterances need it, up
// to its size: a start-up never pays for room it does not use, and the part
// not yet reserved reads as silence.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace nb::speech {

// The header template the data builder writes (head4_16.wav): 8-bit mono
// PCM at 44,100 Hz, the sizes left at nothing.
inline constexpr std::array<std::uint8_t, 44> kWavHeaderTemplate = {
    'R', 'I', 'F', 'F', 36, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0,   0,   1, 0,
    1,   0,   0x44, 0xAC, 0, 0, 0x44, 0xAC, 0, 0, 1, 0, 8, 0, 'd', 'a', 't', 'a', 0, 0, 0, 0};

class SampleStore {
public:
    static constexpr std::size_t kDataSize = 60000000;
    static constexpr std::size_t kHeaderSize = 44;
    // Silence of 8-bit unsigned samples is the middle value, not zero.
    static constexpr std::uint8_t kSilence = 0x80;

    explicit SampleStore(std::size_t dataSize = kDataSize);

    // The size of the data area: the upper limit of an utterance.
    std::size_t capacity() const { return limit_; }
    // The part reserved so far.
    std::size_t reserved() const { return data_.size(); }
    // Reserves positions 0..n-1 (at most the capacity).
    void ensure(std::size_t n);
    std::array<std::uint8_t, kHeaderSize>& header() { return header_; }
    const std::array<std::uint8_t, kHeaderSize>& header() const { return header_; }

    // Sets the silence value positions from..to (inclusive), clipped.
    void silence(long long from, long long to);
    // Copies n bytes to position p, clipped; returns the bytes copied.
    std::size_t write(long long p, const std::uint8_t* bytes, std::size_t n);
    std::uint8_t at(std::size_t p) const { return p < data_.size() ? data_[p] : kSilence; }
    // Positions 0..n-1 to be read (reserved first).
    const std::uint8_t* dataFor(std::size_t n) {
        ensure(n);
        return data_.data();
    }

    // The header image from its template file, taken only when the file is
    // the data builder's header byte for byte (kWavHeaderTemplate): the
    // format of every utterance comes from it. Empty when taken, else why
    // not, in French; the image is then left as it was. The four size and
    // rate fields are set afterwards.
    std::string loadHeaderTemplate(const std::filesystem::path& file);
    void setHeaderFields(std::uint32_t dataSize, std::uint32_t sampleRate);
    int channels() const;
    int bitsPerSample() const;

private:
    std::array<std::uint8_t, kHeaderSize> header_{};
    static constexpr std::size_t kFirstSize = 1u << 17;
    std::size_t limit_;
    std::vector<std::uint8_t> data_;
};

}  // namespace nb::speech
