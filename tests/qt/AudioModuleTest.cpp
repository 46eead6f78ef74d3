// The program's sound device: the player module is found beside the program
// and exports its entry point; without it, plays take their time in silence.
#include <gtest/gtest.h>

#include <QLibrary>
#include <QTemporaryDir>

#include <vector>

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
