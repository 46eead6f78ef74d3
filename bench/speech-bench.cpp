// Speed of the speech engine on the full speech data:
//   - start-up (lists loaded, tables deciphered, store ready);
//   - building the utterance of a ten-word French sentence;
//   - espeak-ng writing the same sentence to a WAV file, for comparison.
// Prints each median; the last line is "ratio espeak-ng/ours: N".
//
//   speech-bench [DATA_FOLDER]   (default: $NUMBREL_DATA, else speechdata beside the build)
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "speech/Engine.h"
#include "speech/TextPasses.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* kSentence = "Le petit chat gris de la voisine mange une pomme rouge.";

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double timeMs(const std::function<void()>& f) {
    const auto a = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - a).count();
}

int run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path data = argc > 1 ? fs::path(argv[1]) : fs::path();
    if (data.empty()) {
        const char* env = std::getenv("NUMBREL_DATA");
        data = env && *env ? fs::path(env) : fs::path(NUMBREL_BENCH_DEFAULT_DATA);
    }
    if (!fs::exists(data / "parole.db")) {
        std::cerr << "speech-bench: no speech data in " << data << " (scripts/build-speechdata.sh makes it)\n";
        return 1;
    }
    const fs::path tmp = fs::temp_directory_path() / ("speech-bench-" + std::to_string(::getpid()));
    fs::create_directories(tmp);

    nb::ui::Application app;
    app.setClock(std::make_unique<nb::ui::ManualClock>());
    nb::speech::Engine::Options opt;
    opt.dataFolder = data;
    opt.writeFolder = tmp;

    std::vector<double> startup;
    std::unique_ptr<nb::speech::Engine> engine;
    for (int i = 0; i < 7; ++i) {
        engine.reset();
        startup.push_back(timeMs([&] { engine = std::make_unique<nb::speech::Engine>(app, nullptr, opt); }));
        if (!engine->ready()) {
            std::cerr << "speech-bench: the engine did not start on " << data << "\n";
            return 1;
        }
    }

    // The reader's passes and the utterance builder, as ReadAloud runs them.
    auto build = [&] {
        std::string working = nb::speech::CharacterPass(kSentence);
        const auto sentences = nb::speech::WordPass(working, [&](char c) { return engine->core().symbolWord(c); });
        for (const auto& s : sentences) {
            const std::string t = nb::speech::SpacePunctuation(s);
            if (!t.empty()) engine->core().buildUtterance(nb::speech::UpperAscii(t));
        }
    };
    const double first = timeMs(build);  // samples read and deciphered
    std::vector<double> ours;
    for (int i = 0; i < 41; ++i) ours.push_back(timeMs(build));

    std::vector<double> espeak;
    const std::string wav = (tmp / "espeak.wav").string();
    for (int i = 0; i < 7; ++i)
        espeak.push_back(timeMs([&] {
            if (run({"espeak-ng", "-v", "fr", "-w", wav, kSentence}) != 0) std::cerr << "espeak-ng failed\n";
        }));
    fs::remove_all(tmp);

    const double s = median(startup), o = median(ours), e = median(espeak);
    std::printf("start-up (lists, tables, store): %.2f ms\n", s);
    std::printf("utterance of a ten-word sentence, first time (samples read, deciphered): %.3f ms\n", first);
    std::printf("utterance of a ten-word sentence: %.3f ms\n", o);
    std::printf("espeak-ng to a WAV file: %.2f ms\n", e);
    std::printf("ratio espeak-ng/ours: %.1f\n", e / o);
    return 0;
}
