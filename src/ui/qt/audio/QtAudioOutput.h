#pragma once
// The speech engine's sound device on Qt Multimedia. Its end of play reaches
// the engine through Qt's event loop, which the engine's wait keeps running
// (the front end pumps it from Application::processMessages).
//
// Built as a module of its own that the program loads when it first needs
// sound (see ui/qt/AudioModule.h): Qt Multimedia and the sound server's
// libraries stay out of the program's start-up.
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

}  // namespace nb::ui::qt

// The module's entry point: a player on the default sound device, or null
// when there is none. The caller owns it.
extern "C" Q_DECL_EXPORT nb::speech::AudioOutput* numbrelOpenAudio();
