/*
 * Plays one block of PCM samples at a time through a Qt audio sink and reports its end to a
 * handler. play() drops any earlier play, loads the buffer and starts a new sink; the end then
 * comes from the sink's state changes, from stop() or from a failed start. All three go through
 * finish(), where busy_ lets just the first one report.
 */
#include "ui/qt/audio/QtAudioOutput.h"

#include <QAudioFormat>
#include <QMediaDevices>

namespace nb::ui::qt {

using nb::speech::PlayEnd;

QtAudioOutput::QtAudioOutput(const QAudioDevice& device, QObject* parent) : QObject(parent), device_(device) {}

QtAudioOutput::~QtAudioOutput() {
    // Cleared first, so that stopping the sink cannot call a handler during destruction.
    onEnd_ = nullptr;
    if (sink_) sink_->stop();
}

void QtAudioOutput::play(const nb::speech::AudioFormat& f, std::span<const std::uint8_t> pcm, EndHandler onEnd) {
    // A play still running is superseded; its waiter has already gone.
    onEnd_ = nullptr;
    busy_ = false;
    if (sink_) {
        sink_->disconnect(this);
        sink_->stop();
    }
    buffer_.close();

    QAudioFormat fmt;
    fmt.setSampleRate(f.sampleRate);
    fmt.setChannelCount(f.channels);
    fmt.setSampleFormat(f.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    widened_ = false;
    if (f.bitsPerSample == 8 && !device_.isFormatSupported(fmt)) {
        // Some devices take no 8-bit samples: widen them.
        fmt.setSampleFormat(QAudioFormat::Int16);
        widened_ = true;
    }
    if (widened_) {
        data_.resize(qsizetype(pcm.size() * 2));
        auto* out = reinterpret_cast<qint16*>(data_.data());
        // Unsigned 8-bit silence is 128, signed silence is 0: 0 becomes -32768, 128 becomes 0 and
        // 255 becomes 32512.
        for (std::size_t i = 0; i < pcm.size(); ++i) out[i] = qint16((int(pcm[i]) - 128) << 8);
    } else {
        data_ = QByteArray(reinterpret_cast<const char*>(pcm.data()), qsizetype(pcm.size()));
    }
    buffer_.setData(data_);
    buffer_.open(QIODevice::ReadOnly);

    onEnd_ = std::move(onEnd);
    busy_ = true;
    const int bytesPerSecond = f.sampleRate * f.channels * (f.bitsPerSample / 8);
    // Uses the source format and size, so widening does not change it: 88200 bytes at 44100 a
    // second give 2000 ms.
    expectedMs_ = bytesPerSecond > 0 ? qint64(pcm.size()) * 1000 / bytesPerSecond : 0;
    clock_.start();

    sink_ = std::make_unique<QAudioSink>(device_, fmt);
    connect(sink_.get(), &QAudioSink::stateChanged, this, &QtAudioOutput::stateChanged);
    sink_->start(&buffer_);
    if (sink_->error() != QAudio::NoError) finish(PlayEnd::Failure);
}

void QtAudioOutput::stateChanged(QAudio::State state) {
    if (!busy_ || !sink_) return;
    if (state == QAudio::IdleState) {
        // Idle means the sink ran out of data, so an underrun here is the normal end of the block.
        finish(sink_->error() == QAudio::NoError || sink_->error() == QAudio::UnderrunError ? PlayEnd::Successful
                                                                                              : PlayEnd::Failure);
    } else if (state == QAudio::StoppedState) {
        finish(sink_->error() == QAudio::NoError ? PlayEnd::Aborted : PlayEnd::Failure);
    }
}

void QtAudioOutput::finish(PlayEnd how) {
    if (!busy_) return;
    busy_ = false;
    std::size_t played = std::size_t(buffer_.pos());
    // The handler is told bytes of the caller's own data, and each became two in the buffer.
    if (widened_) played /= 2;
    auto handler = std::move(onEnd_);
    onEnd_ = nullptr;
    if (handler) handler(how, played);
}

void QtAudioOutput::stop() {
    if (!busy_) return;
    if (sink_) {
        // Disconnected first, so the end is reported once, by the finish() below.
        sink_->disconnect(this);
        sink_->stop();
    }
    finish(PlayEnd::Aborted);
}

// Past the limit busy_ itself stays set, so a later stop() still reports Aborted.
bool QtAudioOutput::busy() const {
    // A device that never reports the end must not hold the program: past
    // the play's length and a grace second it is taken as done.
    return busy_ && clock_.elapsed() < expectedMs_ + 1000;
}

}  // namespace nb::ui::qt

nb::speech::AudioOutput* numbrelOpenAudio() {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return nullptr;
    return new nb::ui::qt::QtAudioOutput(device);
}
