// How near the engine comes to what should be heard, and how clean its joins
// are, on a French corpus (speech-quality.txt beside this file): for each
// sentence it follows the samples the engine lays word by word, takes what
// each says from the speech data's record (pieces.txt), and compares those
// phonemes with espeak-ng's phonemes of the sentence (edit distance over the
// sentence's phonemes). At every sample's start and end it measures the step
// between neighbouring bytes. Prints the error per group; the last line is
// "free text phoneme error: X %, largest join step: N".
//
//   speech-quality [DATA_FOLDER [CORPUS]]   (default: $NUMBREL_DATA, else speechdata beside the build)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "speech/DataBuilder.h"
#include "speech-bench-data.h"
#include "speech/Engine.h"
#include "ui/FileWrites.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// espeak-ng's phonemes (IPA) of a text.
std::string espeakIpa(const std::string& text, const fs::path& tmp) {
    const fs::path out = tmp / "ipa.txt";
    std::vector<std::string> args = {"espeak-ng", "-q", "--ipa", "-v", "fr", text};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int status = 0;
    if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&fa);
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// IPA cut into phonemes: a letter with its combining marks; stress, length,
// blanks and punctuation dropped.
std::vector<std::string> phonemes(const std::string& ipa) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < ipa.size();) {
        std::size_t n = 1;
        const unsigned char c = static_cast<unsigned char>(ipa[i]);
        if (c >= 0xF0) n = 4;
        else if (c >= 0xE0) n = 3;
        else if (c >= 0xC0) n = 2;
        const std::string ch = ipa.substr(i, n);
        i += n;
        const unsigned cp = n == 1 ? c : (n == 2 ? ((c & 0x1F) << 6) | (ipa[i - 1] & 0x3F) : 0);
        const bool combining = n == 2 && cp >= 0x300 && cp <= 0x36F;
        if (ch == "ˈ" || ch == "ˌ" || ch == "ː" || ch == "‿" || (n == 1 && !std::isalpha(c))) continue;
        if (combining) {
            if (!out.empty()) out.back() += ch;
            continue;
        }
        out.push_back(ch);
    }
    return out;
}

std::size_t editDistance(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diag = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

std::vector<std::string> split(const std::string& line, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : line) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path data = BenchDataFolder(argc, argv);
    const fs::path corpus = argc > 2 ? fs::path(argv[2]) : fs::path(NUMBREL_QUALITY_CORPUS);
    std::map<std::string, std::string> said;  // sample path in the data -> IPA
    {
        std::ifstream in(data / nb::speech::kPieceRecordFile);
        if (!in) {
            std::cerr << "speech-quality: no record of the samples in " << data
                      << " (scripts/build-speechdata.sh makes it)\n";
            return 1;
        }
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            const auto f = split(line, '\t');
            if (f.size() >= 2) said[f[0]] = f[1];
        }
    }
    // A new folder of this run's own in the system's temporary folder.
    const nb::ui::OwnFolder made = nb::ui::freshPrivateFolder((fs::temp_directory_path() / "speech-quality-").string());
    if (made.error) {
        std::cerr << "speech-quality: cannot make a folder in " << fs::temp_directory_path() << "\n";
        return 1;
    }
    const fs::path tmp = made.path;

    nb::ui::Application app;
    app.setClock(std::make_unique<nb::ui::ManualClock>());
    nb::speech::Engine::Options opt;
    opt.dataFolder = data;
    opt.writeFolder = tmp;
    nb::speech::Engine engine(app, nullptr, opt);
    if (!engine.ready()) {
        std::cerr << "speech-quality: the engine did not start on " << data << "\n";
        return 1;
    }

    std::string heard;  // phonemes of what the engine lays for the current sentence
    int largestStep = 0;
    std::string worstJoin;
    auto& store = engine.core().store();
    engine.core().setLayHook([&](const std::vector<nb::speech::SpeechCore::LaidSample>& laid) {
        for (const auto& s : laid) {
            const std::string name = nb::speech::FolderOfCode(s.segment.folder) + s.segment.name + ".PCM";
            auto it = said.find(nb::speech::FolderOfCode(s.segment.folder) + s.segment.name);
            if (it != said.end()) heard += it->second + " ";
            for (long long p : {s.at, s.at + static_cast<long long>(s.length)}) {
                if (p < 1) continue;
                const int step = std::abs(int(store.at(std::size_t(p))) - int(store.at(std::size_t(p - 1))));
                if (step > largestStep) {
                    largestStep = step;
                    worstJoin = name;
                }
            }
        }
    });

    struct Group {
        std::size_t errors = 0, length = 0, sentences = 0;
    };
    std::map<std::string, Group> groups;
    std::vector<std::string> order;
    std::ifstream in(corpus);
    if (!in) {
        std::cerr << "speech-quality: cannot read " << corpus << "\n";
        return 1;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const auto f = split(line, '\t');
        if (f.size() < 3) continue;
        const std::string& group = f[0];
        const std::string intended = f.size() > 3 ? f[3] : f[2];
        heard.clear();
        if (f[1] == "speak") engine.SpeakText(f[2]);
        else engine.ReadAloud(f[2]);
        const auto want = phonemes(espeakIpa(intended, tmp));
        const auto got = phonemes(heard);
        const std::size_t d = editDistance(got, want);
        if (!groups.count(group)) order.push_back(group);
        auto& g = groups[group];
        g.errors += d;
        g.length += want.size();
        ++g.sentences;
        if (std::getenv("SPEECH_QUALITY_VERBOSE"))
            std::printf("  %-8s %5.1f %%  %s\n           want %s\n           got  %s\n", group.c_str(),
                        want.empty() ? 0.0 : 100.0 * double(d) / double(want.size()), f[2].c_str(),
                        espeakIpa(intended, tmp).c_str(), heard.c_str());
    }
    fs::remove_all(tmp);
    auto percent = [&](const std::string& name) {
        const auto& g = groups[name];
        return g.length ? 100.0 * double(g.errors) / double(g.length) : 0.0;
    };
    for (const auto& name : order)
        std::printf("%s: %zu sentences, phoneme error %.1f %%\n", name.c_str(), groups[name].sentences, percent(name));
    if (!worstJoin.empty()) std::printf("largest join step at %s\n", worstJoin.c_str());
    std::printf("free text phoneme error: %.1f %%, largest join step: %d\n", percent("free"), largestStep);
    return 0;
}
