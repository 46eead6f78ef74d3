#include "ui/qt/AudioModule.h"

#include <QCoreApplication>
#include <QLibrary>
#include <cstdlib>
#include <cstring>

namespace nb::ui::qt {

using nb::speech::SilentOutput;

namespace {
const char* const kModule = "numbrel-audio";
const char* const kEntry = "numbrelOpenAudio";
using OpenAudio = nb::speech::AudioOutput* (*)();
}  // namespace

DeviceAudioOutput::DeviceAudioOutput(QString folder) : folder_(std::move(folder)) {}

void DeviceAudioOutput::open() {
    if (device_) return;
    const QString folder = folder_.isEmpty() ? QCoreApplication::applicationDirPath() : folder_;
    // Never unloaded: the player's code must outlive it.
    QLibrary module(folder + QLatin1Char('/') + QLatin1String(kModule));
    if (auto entry = reinterpret_cast<OpenAudio>(module.resolve(kEntry))) device_.reset(entry());
    audible_ = device_ != nullptr;
    if (!device_) device_ = std::make_unique<SilentOutput>(SilentOutput::RealDuration);
}

void DeviceAudioOutput::play(const nb::speech::AudioFormat& format, std::span<const std::uint8_t> pcm,
                             EndHandler onEnd) {
    open();
    device_->play(format, pcm, std::move(onEnd));
}

void DeviceAudioOutput::stop() {
    if (device_) device_->stop();
}

bool DeviceAudioOutput::busy() const { return device_ && device_->busy(); }

std::unique_ptr<nb::speech::AudioOutput> makeAudioOutput() {
    const char* mode = std::getenv("NUMBREL_AUDIO");
    // Silent, each utterance still takes its time: what is shown while it is
    // spoken stays as long as with sound.
    if (mode && std::strcmp(mode, "silent") == 0) return std::make_unique<SilentOutput>(SilentOutput::RealDuration);
    return std::make_unique<DeviceAudioOutput>();
}

}  // namespace nb::ui::qt
