// Speed of the speech engine on the full speech data, like against like:
//   - our whole request (the reader's passes, the utterance built, the WAV
//     file written) against espeak-ng's whole process writing the same
//     sentence to a WAV file;
//   - our cold first request after start-up (samples read and deciphered);
//   - how much of the start-up and of that request is deciphering (the
//     tables' bytes and the samples' bytes at the cipher's measured speed);
//   - our whole process, start to WAV (this program run again as a process
//     that starts the engine, reads the sentence to its WAV file and ends),
//     against espeak-ng's, in paired runs.
// Prints each median; "start-to-WAV espeak-ng/ours: N" compares the whole
// processes, and the last line, "ratio espeak-ng/ours: N", the whole request.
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
#include <set>
#include <string>
#include <vector>

#include "speech-bench-data.h"
#include "speech/Blowfish.h"
#include "speech/Engine.h"
#include "ui/FileWrites.h"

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

nb::speech::Engine::Options options(const fs::path& data, const fs::path& tmp) {
    nb::speech::Engine::Options opt;
    opt.dataFolder = data;
    opt.writeFolder = tmp;
    return opt;
}

// The process measured start to WAV: start the engine, read the sentence
// (its WAV file written), end. The reader's pauses before each sentence are
// timing, not work, and espeak-ng's process has none: they are not slept.
int once(const fs::path& data, const fs::path& tmp) {
    nb::ui::Application app;
    app.setClock(std::make_unique<nb::ui::ManualClock>());
    nb::speech::Engine engine(app, nullptr, options(data, tmp));
    if (!engine.ready()) return 1;
    engine.ReadAloud(kSentence);
    return fs::file_size(engine.wavPath()) > 44 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path data = BenchDataFolder(argc, argv);
    if (!fs::exists(data / "parole.db")) {
        std::cerr << "speech-bench: no speech data in " << data << " (scripts/build-speechdata.sh makes it)\n";
        return 1;
    }
    if (argc > 3 && std::string(argv[2]) == "--once") return once(data, argv[3]);
    // A new folder of this run's own in the system's temporary folder.
    const nb::ui::OwnFolder made = nb::ui::freshPrivateFolder((fs::temp_directory_path() / "speech-bench-").string());
    if (made.error) {
        std::cerr << "speech-bench: cannot make a folder in " << fs::temp_directory_path() << "\n";
        return 1;
    }
    const fs::path tmp = made.path;

    nb::ui::Application app;
    app.setClock(std::make_unique<nb::ui::ManualClock>());
    const auto opt = options(data, tmp);

    std::vector<double> startup;
    std::unique_ptr<nb::speech::Engine> engine;
    double cold = 0;
    std::size_t samples = 0, sampleBytes = 0;
    for (int i = 0; i < 7; ++i) {
        engine.reset();
        startup.push_back(timeMs([&] { engine = std::make_unique<nb::speech::Engine>(app, nullptr, opt); }));
        if (!engine->ready()) {
            std::cerr << "speech-bench: the engine did not start on " << data << "\n";
            return 1;
        }
        std::set<fs::path> enciphered;  // each read and deciphered once
        engine->core().setLayHook([&](const std::vector<nb::speech::SpeechCore::LaidSample>& laid) {
            for (const auto& l : laid)
                if (nb::speech::IsEnciphered(l.segment.folder)) enciphered.insert(engine->core().samplePath(l.segment));
        });
        cold = timeMs([&] { engine->ReadAloud(kSentence); });  // the first request after start-up
        engine->core().setLayHook(nullptr);
        samples = enciphered.size();
        sampleBytes = 0;
        for (const auto& p : enciphered) sampleBytes += fs::file_size(p);
    }
    // Where the start-up and the first request go: every byte of the word
    // tables and of the samples laid is deciphered once, at this speed.
    std::size_t tableBytes = 0;
    for (const char* t : {"sillabe", "finali", "paco"}) tableBytes += fs::file_size(data / t);
    std::vector<std::uint8_t> block(1 << 20, 0x5A);
    const nb::speech::CipherKey key("speech-bench");
    const double perByte = timeMs([&] { key.decipher(block.data(), block.data(), block.size()); }) / double(block.size());
    std::vector<double> ours;
    for (int i = 0; i < 41; ++i) ours.push_back(timeMs([&] { engine->ReadAloud(kSentence); }));

    // Whole processes, paired: ours and espeak-ng's, one after the other.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string wav = (tmp / "espeak.wav").string();
    std::vector<double> espeak, ourProcess;
    for (int i = 0; i < 21; ++i) {
        espeak.push_back(timeMs([&] {
            if (run({"espeak-ng", "-v", "fr", "-w", wav, kSentence}) != 0) std::cerr << "espeak-ng failed\n";
        }));
        ourProcess.push_back(timeMs([&] {
            if (run({self, data.string(), "--once", tmp.string()}) != 0) std::cerr << "our process failed\n";
        }));
    }
    engine.reset();
    fs::remove_all(tmp);

    const double s = median(startup), o = median(ours), e = median(espeak), p = median(ourProcess);
    std::printf("start-up (lists, tables, store): %.2f ms, of which deciphering the tables' %zu bytes: %.2f ms\n", s,
                tableBytes, perByte * double(tableBytes));
    std::printf("our first request after start-up (samples read, deciphered; WAV written): %.3f ms, "
                "of which deciphering %zu samples' %zu bytes: %.2f ms\n",
                cold, samples, sampleBytes, perByte * double(sampleBytes));
    std::printf("our request (reader's passes, utterance, WAV written): %.3f ms\n", o);
    std::printf("our process, start to WAV (the reader's pauses not slept): %.2f ms\n", p);
    std::printf("espeak-ng process, start to WAV: %.2f ms\n", e);
    std::printf("start-to-WAV espeak-ng/ours: %.2f\n", e / p);
    std::printf("ratio espeak-ng/ours: %.1f\n", e / o);
    return 0;
}
