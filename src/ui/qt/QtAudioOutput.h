#pragma once
// The speech engine's sound device on Qt Multimedia. Its end of play reaches
// the engine through Qt's event loop, which the engine's wait keeps running
// (the front end pumps it from Application::processMessages).
#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <memory>

#include "speech/AudioOutput.h"

namespace nb::ui::qt {

class QtAudioOutput : public QObject, public nb::speech::AudioOutput {
    Q_OBJECT
public:
    explicit QtAudioOutput(const QAudioDevice& device, QObject* parent = nullptr);
    ~QtAudioOutput() override;

    void play(const nb::speech::AudioFormat& format, std::span<const std::uint8_t> pcm, EndHandler onEnd) override;
    void stop() override;
    bool busy() const override;

private:
    void stateChanged(QAudio::State state);
    void finish(nb::speech::PlayEnd how);

    QAudioDevice device_;
    std::unique_ptr<QAudioSink> sink_;
    QByteArray data_;
    QBuffer buffer_;
    EndHandler onEnd_;
    bool busy_ = false;
    bool widened_ = false;  // 8-bit samples played as 16-bit
    QElapsedTimer clock_;
    qint64 expectedMs_ = 0;
};

// The sound device when there is one, or a silent one when there is none or
// when NUMBREL_AUDIO is "silent" (tests, CI).
std::unique_ptr<nb::speech::AudioOutput> makeAudioOutput();

}  // namespace nb::ui::qt
