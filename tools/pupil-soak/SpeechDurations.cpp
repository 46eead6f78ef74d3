#include "SpeechDurations.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "speech/Engine.h"
#include "speech/SpeechTestData.h"
#include "ui/FileWrites.h"
#include "ui/Headless.h"

namespace soak {

namespace {

using nb::ui::Application;

// The engine on its data, each text measured once.
class EngineDurations {
public:
    static EngineDurations& get() {
        static EngineDurations d;
        return d;
    }
    double ms(nb::speech::Speech::Call call, std::string_view text) {
        if (!engine_ || !engine_->ready()) return 150.0 + 65.0 * static_cast<double>(text.size());
        auto [it, added] = known_.try_emplace({call, std::string(text)}, 0.0);
        if (added) {
            out_->heard = 0;
            try {
                if (call == nb::speech::Speech::Call::SpeakText) engine_->SpeakText(text);
                else engine_->ReadAloud(text);
                it->second = out_->heard;
            } catch (const std::exception&) {
                // the data gone meanwhile (made again by a newer build): none of the engine's errors reach the program
                it->second = 150.0 + 65.0 * static_cast<double>(text.size());
            }
            if (std::getenv("PUPIL_PACED_SHOW"))
                std::fprintf(stderr, "said in %.0f ms: %s\n", it->second, std::string(text).c_str());
        }
        return it->second;
    }
    bool real() const { return engine_ && engine_->ready(); }
    const std::filesystem::path& folder() const { return folder_; }

private:
    // Plays nothing and ends each play at once, adding up how long it sounds.
    struct Measuring : nb::speech::AudioOutput {
        double heard = 0;
        void play(const nb::speech::AudioFormat& f, std::span<const std::uint8_t> pcm, EndHandler onEnd) override {
            heard += static_cast<double>(nb::speech::SilentOutput::Duration(f, pcm.size()).count()) / 1000.0;
            if (onEnd) onEnd(nb::speech::PlayEnd::Successful, pcm.size());
        }
        void stop() override {}
        bool busy() const override { return false; }
    };
    EngineDurations() {
        namespace fs = std::filesystem;
        try {
            app_.setClock(std::make_unique<nb::ui::ManualClock>());
            // the builder's sources in this tree
            setenv("NUMBREL_SOURCE_DIR", NUMBREL_SOAK_SOURCE_DIR, 0);
            nb::speech::Engine::Options o;
            // A new folder of this run's own in the system's temporary folder.
            const nb::ui::OwnFolder made =
                nb::ui::freshPrivateFolder((fs::temp_directory_path() / "numbrel-pupil-soak-").string());
            if (made.error)
                throw std::runtime_error("cannot make a folder for the engine's files: " + made.path.string());
            o.writeFolder = made.path;
            o.onFatal = [](const std::string&) {};
            writeFolder_ = o.writeFolder;
            // the program's own data where they are built, else the small data
            for (const fs::path& data : builtData()) {
                o.dataFolder = data;
                auto out = std::make_unique<Measuring>();
                out_ = out.get();
                try {
                    engine_ = std::make_unique<nb::speech::Engine>(app_, std::move(out), o);
                } catch (const std::exception&) {
                    engine_.reset();
                }
                if (engine_ && engine_->ready()) {
                    folder_ = data;
                    break;
                }
                engine_.reset();
            }
            if (!engine_) {
                o.dataFolder = nb::speech::test::SmallSpeechData();
                folder_ = o.dataFolder;
                auto out = std::make_unique<Measuring>();
                out_ = out.get();
                engine_ = std::make_unique<nb::speech::Engine>(app_, std::move(out), o);
            }
            engine_->SpeechPause = 0;
            if (std::getenv("PUPIL_PACED_SHOW")) std::fprintf(stderr, "speech timed on %s\n", folder_.c_str());
        } catch (const std::exception& e) {
            if (std::getenv("PUPIL_PACED_SHOW")) std::fprintf(stderr, "no speech data: %s\n", e.what());
            engine_.reset();
        }
    }
    ~EngineDurations() {
        engine_.reset();
        std::error_code ec;
        if (!writeFolder_.empty()) std::filesystem::remove_all(writeFolder_, ec);
    }
    // The speech data the program would speak with, where they have been
    // built (scripts/build-speechdata.sh): $NUMBREL_DATA, the build's
    // speechdata, or the data the X check makes.
    static std::vector<std::filesystem::path> builtData() {
        namespace fs = std::filesystem;
        std::vector<fs::path> out;
        // PUPIL_SPEECH_DATA=small: the small data whatever is built, so that
        // a test's timings do not hang on whether another test built the
        // program's data first.
        if (const char* only = std::getenv("PUPIL_SPEECH_DATA"); only && std::string_view(only) == "small") return {};
        if (const char* env = std::getenv("NUMBREL_DATA"); env && *env) out.emplace_back(env);
        out.push_back(fs::path(NUMBREL_SOAK_BUILD_DIR) / "speechdata");
        out.push_back(fs::path(NUMBREL_SOAK_BUILD_DIR) / "x-check-speechdata");
        std::vector<fs::path> built;
        std::error_code ec;
        for (const fs::path& p : out)
            if (fs::exists(p / "speechdata.ini", ec) && fs::exists(p / "parole.db", ec)) built.push_back(p);
        return built;
    }
    Application app_;
    std::filesystem::path folder_;  // the data the durations come from
    Measuring* out_ = nullptr;
    std::unique_ptr<nb::speech::Engine> engine_;
    std::filesystem::path writeFolder_;
    std::map<std::pair<nb::speech::Speech::Call, std::string>, double> known_;
};

}  // namespace

double spokenMs(nb::speech::Speech::Call call, std::string_view text) { return EngineDurations::get().ms(call, text); }

}  // namespace soak
