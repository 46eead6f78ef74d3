// The program's sound device: the player module is found beside the program
// and exports its entry point; without it, plays take their time in silence.
#include <gtest/gtest.h>

#include <QLibrary>
#include <QTemporaryDir>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "speech/Engine.h"
#include "speech/SpeechTestData.h"
#include "ui/Headless.h"
#include "ui/UI.h"
#include "ui/qt/AudioModule.h"

using nb::speech::AudioFormat;
using nb::ui::qt::DeviceAudioOutput;

TEST(AudioModule, BuiltModuleExportsItsEntryPoint) {
    QLibrary module(QStringLiteral(NUMBREL_MODULE_DIR "/numbrel-audio"));
    ASSERT_TRUE(module.load()) << module.errorString().toStdString();
    EXPECT_NE(module.resolve("numbrelOpenAudio"), nullptr);
}

TEST(AudioModule, WithoutTheModulePlaysTakeTheirTimeSilently) {
    QTemporaryDir empty;
    DeviceAudioOutput out(empty.path());
    EXPECT_FALSE(out.opened());
    EXPECT_FALSE(out.busy());
    const AudioFormat format{11025, 1, 8};
    const std::vector<std::uint8_t> second(11025, 0x80);
    out.play(format, second, nullptr);  // opens on first use
    EXPECT_TRUE(out.opened());
    EXPECT_FALSE(out.audible());
    EXPECT_TRUE(out.busy());  // a second of sound lasts a second
    out.stop();
    EXPECT_FALSE(out.busy());
}

namespace {

// A desktop whose wait for events takes its time, clicking the user's stop
// once the sound has played for a while.
struct Desktop : nb::ui::Platform {
    std::function<void()> click;
    int afterMs = 0;
    std::optional<std::chrono::steady_clock::time_point> playing, clicked;
    void waitForEvents(int ms) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        const auto now = std::chrono::steady_clock::now();
        if (!playing) playing = now;
        if (click && !clicked && now - *playing >= std::chrono::milliseconds(afterMs)) {
            clicked = now;
            click();
        }
    }
};

}  // namespace

// The program's own sound device, module and all: "Stop/Haut" clicked while
// a long sentence of a reading plays cuts it there, the device silent at
// once, where the same sentence left alone plays for seconds.
TEST(AudioModule, AReadingStoppedByTheUserFallsSilentOnTheDevice) {
    using namespace std::chrono;
    nb::ui::Application app;
    nb::ui::installHeadlessServices(app);
    app.setClock(std::make_unique<nb::ui::SystemClock>());
    Desktop desktop;
    app.setPlatform(&desktop);
    auto out = std::make_unique<DeviceAudioOutput>(QStringLiteral(NUMBREL_MODULE_DIR));
    DeviceAudioOutput& device = *out;
    const auto folder = std::filesystem::temp_directory_path() / ("numbrel-audio-" + std::to_string(::getpid()));
    nb::speech::Engine::Options options;
    options.dataFolder = nb::speech::test::SmallSpeechData();
    options.writeFolder = folder;
    nb::speech::Engine engine(app, std::move(out), options);
    ASSERT_TRUE(engine.ready());
    nb::ui::Form form(app, "Tutor", "Tutor");
    auto* listen = form.add<nb::ui::Button>("Listen");
    auto* stop = form.add<nb::ui::Button>("Stop");
    form.show();
    stop->interrupts = true;
    bool stopped = false;
    stop->onClick = [&] { stopped = true; };
    listen->onClick = [&] {
        nb::ui::Application::UserWait reading(app, [&] { return stopped; });
        engine.ReadAloud("Nonsansron Nonsansron Nonsansron Nonsansron");
    };
    auto read = [&](bool clicked) {
        stopped = false;
        desktop.playing.reset();
        desktop.clicked.reset();
        desktop.afterMs = 200;
        desktop.click = clicked ? std::function<void()>([&] { app.userClick(*stop); }) : nullptr;
        app.userClick(*listen);
        app.processMessages();
        EXPECT_FALSE(device.busy());
        return steady_clock::now();
    };
    const auto whole = read(false) - *desktop.playing;
    ASSERT_GE(whole, milliseconds(1500)) << "a sentence too short to cut";
    const auto end = read(true);
    ASSERT_TRUE(desktop.clicked);
    EXPECT_TRUE(stopped);
    EXPECT_LT(end - *desktop.clicked, whole / 3) << "the sentence went on after the click";
    app.setPlatform(nullptr);
    std::filesystem::remove_all(folder);
}
