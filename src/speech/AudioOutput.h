#pragma once
// The sound device the engine plays its utterances on. Implementations copy
// the samples before play() returns and report the end of play once, from the
// event loop (a device that plays nothing reports it at once).
#include <chrono>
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

// No device. By default every play ends at once as if it had been heard
// whole (tests and the scenario driver, whose clock is virtual). Taking the
// real duration, a play lasts as long as its sound would, so that what the
// program shows while it speaks stays on screen as long as with sound.
class SilentOutput : public AudioOutput {
public:
    enum Timing { AtOnce, RealDuration };
    explicit SilentOutput(Timing timing = AtOnce) : timing_(timing) {}

    void play(const AudioFormat& format, std::span<const std::uint8_t> pcm, EndHandler onEnd) override {
        ++plays_;
        lastFormat_ = format;
        lastBytes_ = pcm.size();
        if (timing_ == RealDuration) {
            // The engine waits while the device is busy; its wait ends the play.
            until_ = std::chrono::steady_clock::now() + Duration(format, pcm.size());
            return;
        }
        if (onEnd) onEnd(PlayEnd::Successful, pcm.size());
    }
    void stop() override { until_ = {}; }
    bool busy() const override { return timing_ == RealDuration && std::chrono::steady_clock::now() < until_; }

    // How long the samples sound.
    static std::chrono::microseconds Duration(const AudioFormat& f, std::size_t bytes) {
        const long long perSecond = 1LL * f.sampleRate * f.channels * (f.bitsPerSample / 8);
        if (perSecond <= 0) return {};
        return std::chrono::microseconds(static_cast<long long>(bytes) * 1000000LL / perSecond);
    }

    int plays() const { return plays_; }
    std::size_t lastBytes() const { return lastBytes_; }
    const AudioFormat& lastFormat() const { return lastFormat_; }

private:
    Timing timing_;
    std::chrono::steady_clock::time_point until_{};
    int plays_ = 0;
    std::size_t lastBytes_ = 0;
    AudioFormat lastFormat_;
};

}  // namespace nb::speech
