#pragma once
// The sound device the engine plays its utterances on. Implementations copy
// the samples before play() returns and report the end of play once, from the
// event loop (a device that plays nothing reports it at once).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace nb::speech {

struct AudioFormat {
    int sampleRate = 44100;
    int channels = 1;
    int bitsPerSample = 8;  // 8: unsigned samples, silence 0x80; 16: signed
};

enum class PlayEnd { Successful, Superseded, Aborted, Failure };

class AudioOutput {
public:
    // How play ended and how many bytes of the samples had been played.
    using EndHandler = std::function<void(PlayEnd, std::size_t bytesPlayed)>;

    virtual ~AudioOutput() = default;
    virtual void play(const AudioFormat& format, std::span<const std::uint8_t> pcm, EndHandler onEnd) = 0;
    // Ends the current play; its handler hears Aborted.
    virtual void stop() = 0;
    // A play has started and not yet ended.
    virtual bool busy() const = 0;
};

// No device: every play ends at once as if it had been heard whole.
class SilentOutput : public AudioOutput {
public:
    void play(const AudioFormat& format, std::span<const std::uint8_t> pcm, EndHandler onEnd) override {
        ++plays_;
        lastFormat_ = format;
        lastBytes_ = pcm.size();
        if (onEnd) onEnd(PlayEnd::Successful, pcm.size());
    }
    void stop() override {}
    bool busy() const override { return false; }

    int plays() const { return plays_; }
    std::size_t lastBytes() const { return lastBytes_; }
    const AudioFormat& lastFormat() const { return lastFormat_; }

private:
    int plays_ = 0;
    std::size_t lastBytes_ = 0;
    AudioFormat lastFormat_;
};

}  // namespace nb::speech
