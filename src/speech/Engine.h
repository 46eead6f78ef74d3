#pragma once
// The speech engine: its hidden host window, start-up with the configuration
// file, speaking short phrases and reading any text aloud.
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "speech/AudioOutput.h"
#include "speech/DataFolder.h"
#include "speech/Speech.h"
#include "speech/SpeechCore.h"
#include "ui/UI.h"

namespace nb::speech {

// The engine's host window; never shown.
class TForm1 : public ui::Form {
public:
    static constexpr const char* kCaption = "Sonavel ver. 1.0 - Lettore vocale della lingua italiana -  ";
    explicit TForm1(ui::Application& app);
    ui::Label* Label1;  // status
    ui::Label* Label4;  // second status
    ui::Edit* Edit1;    // message of a list that cannot be opened, notes of the engine's own files
};

class Engine : public Speech {
public:
    static constexpr const char* kConfigFile = "default.txt";
    // The sound file: this prefix, then the run's own part (ui::RunFile).
    static constexpr const char* kWavPrefix = "Buffer11025x16-";
    static constexpr const char* kWavSuffix = ".wav";
    // Its names as ui::removeFilesOfEndedRuns reads them, and those of
    // earlier runs, named by their process id alone.
    static constexpr const char* kWavPattern = "Buffer11025x16-#-??????.wav";
    static constexpr const char* kOldWavPattern = "Buffer11025x16-#.wav";

    struct Options {
        std::filesystem::path dataFolder;   // empty: $NUMBREL_DATA, else beside the program
        // The engine's own files; the data folder is only read. Empty: the
        // configuration file in the user's configuration folder, the WAV file
        // in the user's cache folder.
        std::filesystem::path writeFolder;
        std::size_t storeSize = SampleStore::kDataSize;
        // Read the speech data in the first pass of the event loop rather
        // than in the constructor, so the program's first window shows
        // sooner. Until then the engine is not ready and says nothing.
        bool startLater = false;
        // Speech data too broken to go on: shown to the user, then the
        // program ends (exit status 1) unless this replaces it.
        std::function<void(const std::string&)> onFatal;
    };

    Engine(ui::Application& app, std::unique_ptr<AudioOutput> output, Options options);
    Engine(ui::Application& app, std::unique_ptr<AudioOutput> output)
        : Engine(app, std::move(output), Options()) {}
    ~Engine() override;

    using Speech::NumberToWords;
    std::string NumberToWords(long long n) override;

    bool ready() const { return ready_; }
    TForm1& window();
    SpeechCore& core() { return core_; }
    AudioOutput& output() { return *output_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    // The sound file, once the first utterance has made it (empty before).
    std::filesystem::path wavPath() const { return wavPath_; }
    std::filesystem::path configPath() const { return configPath_; }
    // The damage found in the speech data at start-up, as reported (French).
    const std::string& damageReport() const { return damage_; }
    bool playing() const { return playing_; }

    // Random source of the code words (0..n-1); the program's own generator
    // may replace the engine's.
    void setRandom(std::function<int(int)> r) { random_ = std::move(r); }

    // The end-of-play notification of the device.
    void stacco(PlayEnd how, std::size_t bytesPlayed);

protected:
    void speakText(std::string_view text) override;
    void readAloud(std::string_view text) override;

private:
    void principale();
    void writeEngineConfig();
    void readEngineConfig();
    void engineStartup();
    // A note of the engine's own files (UTF-8) in its hidden window, where
    // nothing stops for it.
    void note(const std::string& utf8Text);
    // Writes the utterance over the sound file, made at the first one; 0 or
    // the error number.
    int writeWav(const std::uint8_t* data, std::size_t n);
    // Removes what ended runs left in a folder of sound files.
    static void removeEndedRunsWavs(const ui::OwnFolder& folder);
    void playUtterance(long long doubledLength);
    void waitForPlayEnd();
    void fatal(const std::string& message);
    void reportDamage(const std::string& cpText);
    void showDamage(const std::string& utf8Text);
    // Keeps the report of a sample that could not be read, from the build
    // just made, to be shown once the request that met it is done.
    void noteSampleFault();
    void showSampleFault();
    bool reportMissingData();
    void setStatus(ui::Label* l, const std::string& cpText);
    template <class F>
    void guarded(F&& f);
    void speakNow(std::string_view text);
    void readNow(std::string_view text);
    void drainDeferred();

    ui::Application& app_;
    std::unique_ptr<AudioOutput> output_;
    Options options_;
    std::unique_ptr<TForm1> form_;  // made at the first use
    SpeechCore core_;
    std::filesystem::path programFolder_, dataFolder_, wavPath_, configPath_;
    // The folders of the engine's own files as they were had at start (held).
    ui::OwnFolder configFolder_, wavFolder_;
    ui::RunFile wav_;  // the sound file, held for the run's life
    DataFolderFrom dataFrom_ = DataFolderFrom::Program;
    std::string damage_;
    std::string sampleDamage_;  // the report of an unreadable sample, not shown yet
    std::array<std::string, 10> configLines_;  // the configuration as written
    bool configWritten_ = false;
    bool wavMoved_ = false;  // the WAV file left the cache folder
    bool ready_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // a later start never runs on a gone engine
    bool playing_ = false;
    int building_ = 0;
    int depth_ = 0;
    std::vector<Request> deferred_;
    int configInts_[2] = {0, 0};
    unsigned char configModes_[2] = {0, 0};
    std::minstd_rand rng_{1};
    std::function<int(int)> random_;
};

}  // namespace nb::speech
