#pragma once
// The speech engine's sound device for the program. The player on Qt
// Multimedia lives in a module of its own (ui/qt/audio), loaded from beside
// the program when sound is first needed or when the start-up opens it after
// the first window: Qt Multimedia and the sound server's libraries cost the
// first window a good part of its start-up and are not needed before a click.
#include <QString>
#include <memory>

#include "speech/AudioOutput.h"

namespace nb::ui::qt {

class DeviceAudioOutput : public nb::speech::AudioOutput {
public:
    // The module is looked for in folder (the program's own when empty).
    explicit DeviceAudioOutput(QString folder = {});

    void play(const nb::speech::AudioFormat& format, std::span<const std::uint8_t> pcm, EndHandler onEnd) override;
    void stop() override;
    bool busy() const override;

    // Loads the module and opens the device now, if not done yet. Without
    // the module or a device, plays take their time in silence.
    void open();
    bool opened() const { return device_ != nullptr; }
    // Whether a real device plays (false: silent stand-in, or not open yet).
    bool audible() const { return audible_; }

private:
    QString folder_;
    std::unique_ptr<nb::speech::AudioOutput> device_;
    bool audible_ = false;
};

// The sound device (not yet open), or a silent one when NUMBREL_AUDIO is
// "silent" (tests, CI).
std::unique_ptr<nb::speech::AudioOutput> makeAudioOutput();

}  // namespace nb::ui::qt
