#pragma once
// A small speech data set made once with the real builder and shared by the
// speech tests (several test processes may ask for it at once).
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "speech/DataBuilder.h"

namespace nb::speech::test {

inline std::filesystem::path SourceDir() {
    const char* s = std::getenv("NUMBREL_SOURCE_DIR");
    return s ? std::filesystem::path(s) : std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

// Phrases of the small set: a few keys, the silences and the code words.
inline void WriteTestPhrases(const std::filesystem::path& file) {
    std::ofstream out(file);
    out << "Nonsansron\tnon, sans ronde\n"
           "multiplie\tmultipli\xC3\xA9 par\n"
           "plus-retiens\tplus la retenue\n"
           "Non\tnon\n"
           "Nonsanscrocouvrronde\tnon, sans crochet, ouvre ronde\n"
           "virgola\tvirgule\nsecondo\tdeuxième\nbi\tbé\nci\tcé\ndi\tdé\n"
           "PNTPNTT\t[pause]\nVRGLVRGLL\t[pause]\nlll\t[pause]\n";
    for (char c = 'A'; c <= 'Z'; ++c)
        if (c != 'W') out << std::string(3, c) << "\t[pause]\n";
}

inline std::filesystem::path SmallSpeechData() {
    namespace fs = std::filesystem;
    static const fs::path dir = [] {
        // Beside the test program and its own (test programs side by side
        // are rebuilt apart: one remaking a shared set would pull it from
        // under another's tests), made again whenever the program is rebuilt.
        const fs::path exe = fs::read_symlink("/proc/self/exe");
        const fs::path root = exe.parent_path();
        const std::string name = "test-speechdata-" + exe.filename().string();
        const fs::path data = root / name;
        const fs::path stamp = data / "made-by";
        const std::string made = std::to_string(fs::last_write_time(exe).time_since_epoch().count());
        const int fd = ::open((root / (name + ".lock")).c_str(), O_CREAT | O_RDWR, 0644);
        ::flock(fd, LOCK_EX);
        // Released even when the build throws: the next test that asks would
        // otherwise wait on this process's own lock for ever.
        struct Unlock {
            int fd;
            ~Unlock() {
                ::flock(fd, LOCK_UN);
                ::close(fd);
            }
        } unlock{fd};
        std::string have;
        std::ifstream(stamp) >> have;
        if (have != made) {
            fs::remove_all(data);
            const fs::path tmp = root / (name + ".tmp" + std::to_string(::getpid()));
            fs::remove_all(tmp);
            fs::create_directories(tmp);
            WriteTestPhrases(tmp / "phrases.txt");
            std::ofstream(tmp / "words.txt") << "bonjour\nmaison\npartir\nnation\n\xC3\xA9l\xC3\xA9phant\ntable\n";
            BuildOptions o;
            o.sourceFolder = SourceDir() / "tools" / "speechdata";
            o.outFolder = tmp / "data";
            o.wordList = tmp / "words.txt";
            o.phraseFiles = {tmp / "phrases.txt", o.sourceFolder / "letters.txt"};
            std::ofstream(tmp / "vocabulary.txt") << "multiplie par\nas\t[[a]]\n";
            o.vocabularyFile = tmp / "vocabulary.txt";
            BuildSpeechData(o);
            fs::rename(tmp / "data", data);
            fs::remove_all(tmp);
            std::ofstream(stamp) << made << "\n";
        }
        return data;
    }();
    return dir;
}

// A private copy of the small set that a test may change.
inline std::filesystem::path CopyOfSmallData(const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path to = fs::temp_directory_path() / ("numbrel-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(to);
    fs::copy(SmallSpeechData(), to, fs::copy_options::recursive);
    return to;
}

}  // namespace nb::speech::test
