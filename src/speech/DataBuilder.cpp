#include "speech/DataBuilder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "speech/Blowfish.h"
#include "speech/Cp1252.h"
#include "speech/DataFolder.h"
#include "speech/DataRecord.h"
#include "speech/NumberWords.h"
#include "speech/SampleStore.h"
#include "speech/SpeechCore.h"
#include "speech/SpeechPieces.h"
#include "speech/TextPasses.h"
#include "speech/WordLists.h"
#include "ui/FileReading.h"
#include "ui/FileWrites.h"

extern char** environ;

namespace nb::speech {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- syllables

namespace {
bool isVowelLetter(char c) { return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U' || c == 'Y'; }
bool inseparable(const std::string& a, const std::string& b) {
    static const std::set<std::string> pairs = {"BL", "BR", "CL", "CR", "DR", "FL", "FR", "GL", "GR",
                                                "PL", "PR", "TR", "VR", "CH", "PH", "TH", "GN"};
    return a.size() == 1 && b.size() == 1 && pairs.count(a + b);
}
}  // namespace

std::vector<std::string> FrenchSyllables(const std::string& w) {
    struct Unit {
        std::string s;
        bool vowel;
    };
    std::vector<Unit> units;
    for (std::size_t i = 0; i < w.size();) {
        const char c = w[i];
        std::string u(1, c);
        ++i;
        if (c == 'Q' && i < w.size() && w[i] == 'U') {
            u += 'U';
            ++i;
        }
        if (i < w.size() && w[i] == '\'') {
            u += '\'';
            ++i;
        }
        units.push_back({u, u.size() <= 2 && isVowelLetter(c) && u != "QU"});
    }
    // Nuclei: runs of vowels.
    std::vector<std::pair<std::size_t, std::size_t>> nuclei;  // [begin, end)
    for (std::size_t i = 0; i < units.size();) {
        if (!units[i].vowel) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < units.size() && units[j].vowel) ++j;
        nuclei.push_back({i, j});
        i = j;
    }
    if (nuclei.size() <= 1) return {w};
    std::vector<std::size_t> cuts;  // unit index where a syllable begins
    for (std::size_t k = 0; k + 1 < nuclei.size(); ++k) {
        const std::size_t a = nuclei[k].second, b = nuclei[k + 1].first;  // consonants a..b-1
        const std::size_t m = b - a;
        std::size_t cut = b;
        if (m == 1) cut = a;
        else if (m == 2) cut = inseparable(units[a].s, units[a + 1].s) ? a : a + 1;
        else if (m >= 3) cut = inseparable(units[b - 2].s, units[b - 1].s) ? b - 2 : b - 1;
        cuts.push_back(cut);
    }
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        std::string s;
        for (std::size_t i = from; i < cut; ++i) s += units[i].s;
        out.push_back(s);
        from = cut;
    }
    std::string s;
    for (std::size_t i = from; i < units.size(); ++i) s += units[i].s;
    out.push_back(s);
    return out;
}

namespace {

constexpr const char* kPause = "[pause]";

// ---------------------------------------------------------------- synthesis


struct Sample {
    std::string text;      // UTF-8 text, phonemes between [[ ]], or [pause]
    int folder = 5;        // folder code
    std::string code;      // file name without ".PCM"
};

bool hasVowel(const std::string& s) {
    for (char c : s)
        if (isVowelLetter(c)) return true;
    return false;
}

// Phonemes of a piece without vowel, or of one letter.
std::string phonemesOf(const std::string& piece) {
    static const std::map<std::string, std::string> two = {{"CH", "S"}, {"PH", "f"}, {"TH", "t"}, {"GN", "n^"},
                                                           {"QU", "k"}};
    static const std::map<char, std::string> one = {
        {'B', "b"}, {'C', "k"}, {'D', "d"}, {'F', "f"}, {'G', "g"}, {'H', ""},  {'J', "Z"}, {'K', "k"},
        {'L', "l"}, {'M', "m"}, {'N', "n"}, {'P', "p"}, {'Q', "k"}, {'R', "R"}, {'S', "s"}, {'T', "t"},
        {'V', "v"}, {'W', "w"}, {'X', "ks"}, {'Z', "z"}, {'A', "a"}, {'E', "@"}, {'I', "i"}, {'O', "o"},
        {'U', "y"}, {'Y', "i"}};
    std::string ph;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        if (piece[i] == '\'') {
            if (ph == "@") ph = "e";  // an accented e
            continue;
        }
        if (i + 1 < piece.size()) {
            auto t = two.find(piece.substr(i, 2));
            if (t != two.end()) {
                ph += t->second;
                ++i;
                continue;
            }
        }
        auto o = one.find(piece[i]);
        if (o != one.end()) ph += o->second;
    }
    if (ph.empty()) return "";
    const char lastc = ph.back();
    if (std::string("bdgkpt").find(lastc) != std::string::npos) ph += "@";
    return "[[" + ph + "]]";
}

// Text to say for a piece in the engine's letters: lower case, an accented
// vowel given back its accent.
std::string textOfPiece(const std::string& piece) {
    if (!hasVowel(piece) || piece.size() == 1 || (piece.size() == 2 && piece[1] == '\'')) {
        std::string ph = phonemesOf(piece);
        if (!ph.empty()) return ph;
    }
    std::string cp;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const char c = piece[i];
        const bool accent = i + 1 < piece.size() && piece[i + 1] == '\'';
        if (c == '\'') continue;
        if (accent && c == 'E') cp += '\xE9';
        else if (accent && c == 'A') cp += '\xE0';
        else if (c >= 'A' && c <= 'Z') cp += char(c - 'A' + 'a');
        else cp += c;
    }
    return Cp1252ToUtf8(cp);
}

// A sample's name: its kind and its number in base 36. Short names keep the
// enciphered tables short, and every byte of them is deciphered at start-up.
std::string toCode(char prefix, std::size_t n) {
    static const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string code;
    do {
        code.insert(code.begin(), digits[n % 36]);
        n /= 36;
    } while (n);
    return prefix + code;
}

// Runs a tool in a worker's scratch folder, as it is held: the tool's working
// folder is that folder (fchdir to its descriptor), so the scratch names
// given to it are taken there, whatever stands at the folder's name by
// then (in a temporary folder open to all, another account may rename it
// away and put a link at its name). No other account can put a name in a
// folder closed to it. Its output goes to the file `stdoutName` there, or
// nowhere.
int runQuiet(const std::vector<std::string>& args, const ui::OwnFolder& folder, const char* stdoutName = nullptr) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addfchdir_np(&fa, folder.fd());
    posix_spawn_file_actions_addopen(&fa, 1, stdoutName ? stdoutName : "/dev/null",
                                     O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A scratch file written and read through the worker's folder as it is held
// (never by the folder's name, which another account may have taken over).
void writeScratch(const ui::OwnFolder& folder, const char* name, const std::string& text) {
    FileRewrite out(folder, name);
    out.write(text.data(), text.size());
    if (const int err = out.finish())
        throw std::runtime_error("cannot write " + (folder.path / name).string() + ": " + std::strerror(err));
}

// The tools' output: a word list's trace is some megabytes, a sample's sound
// under one.
constexpr std::size_t kScratchReadLimit = std::size_t(1) << 30;

std::string readScratch(const ui::OwnFolder& folder, const char* name) {
    ui::FileRead r = ui::readRegularFile(name, kScratchReadLimit, folder.fd());
    if (!r.read()) throw std::runtime_error("cannot read " + (folder.path / name).string() + ": " + r.cause);
    return std::move(r.bytes);
}

// A worker's scratch files, the only names its folder ever holds: the text
// given to espeak-ng, its sound, the sound converted by sox and its
// phonemes, and the word list with espeak-ng's trace of it.
constexpr const char* kText = "t.txt";
constexpr const char* kSound = "t.wav";
constexpr const char* kConverted = "t.raw";
constexpr const char* kPhonemes = "t.ipa";
constexpr const char* kWords = "w.txt";
constexpr const char* kTrace = "trace.txt";
constexpr std::string_view kScratchFiles[] = {kText, kSound, kConverted, kPhonemes, kWords, kTrace};

// A sample: 8-bit unsigned mono at 44,100 Hz, and the phonemes espeak-ng
// gave for it (IPA), the builder's record of what each piece says.
struct Synthesised {
    std::vector<std::uint8_t> pcm;
    std::string ipa;
};

// Pieces of words (syllables and finals) are said a little faster than whole
// words and phrases: said alone, espeak-ng lengthens them as a word's end.
Synthesised synthesise(const std::string& text, const std::string& voice, const ui::OwnFolder& tmp, bool piece) {
    constexpr std::size_t kPauseBytes = 2205;  // 50 ms
    if (text == kPause) return {std::vector<std::uint8_t>(kPauseBytes, SampleStore::kSilence), ""};
    if (text == "[[]]") return {std::vector<std::uint8_t>(1, SampleStore::kSilence), ""};  // silent letters
    writeScratch(tmp, kText, text);
    if (runQuiet({"espeak-ng", "-v", voice, "-s", piece ? "200" : "175", "--ipa", "-f", kText, "-w", kSound}, tmp,
                 kPhonemes) != 0)
        throw std::runtime_error("espeak-ng failed on: " + text);
    // 16-bit at the engine's rate, no dither: the shaping rounds once, at the end.
    if (runQuiet({"sox", "-D", kSound, "-t", "raw", "-r", "44100", "-e", "signed-integer", "-b", "16", "-c", "1",
                  kConverted},
                 tmp) != 0)
        throw std::runtime_error("sox failed on: " + text);
    const std::string bytes = readScratch(tmp, kConverted);
    std::vector<std::int16_t> pcm(bytes.size() / 2);
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = std::int16_t(std::uint16_t(std::uint8_t(bytes[2 * i]) | (std::uint8_t(bytes[2 * i + 1]) << 8)));
    Synthesised out{ShapePiece(pcm), ""};
    for (char c : readScratch(tmp, kPhonemes))
        if (c != '\n' && c != '\r') out.ipa += c;
    out.ipa = TrimBlanks(out.ipa);
    return out;
}

// Where each worker's scratch folder is made: the system's temporary folder,
// every account's, where a name known beforehand may be taken.
std::string scratchPrefix(std::error_code& ec) {
    return (fs::temp_directory_path(ec) / "numbrel-speechdata-").string();
}

// Runs f(i, folder) for i in 0..n-1 on `jobs` threads, each with a scratch
// folder of its own; the first error stops the rest and is thrown.
void forEachInParallel(std::size_t n, int jobs, const std::function<void(std::size_t, const ui::OwnFolder&)>& f) {
    std::atomic<std::size_t> next{0};
    std::mutex errMutex;
    std::string error;
    auto worker = [&](int) {
        std::error_code ec;
        const std::string prefix = scratchPrefix(ec);
        try {
            if (ec) throw std::runtime_error("no temporary folder: " + ec.message());
            const ui::ScratchFolder tmp(prefix);
            if (tmp.folder().error)
                throw std::runtime_error("cannot make a temporary folder in " + fs::path(prefix).parent_path().string() +
                                         ": " + std::strerror(tmp.folder().error));
            for (std::size_t i = next++; i < n; i = next++) {
                {
                    std::lock_guard<std::mutex> g(errMutex);
                    if (!error.empty()) break;
                }
                f(i, tmp.folder());
            }
        } catch (const std::exception& e) {
            std::lock_guard<std::mutex> g(errMutex);
            if (error.empty()) error = e.what();
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < jobs; ++t) threads.emplace_back(worker, t);
    for (auto& t : threads) t.join();
    if (!error.empty()) throw std::runtime_error(error);
}

std::string randomHex(std::size_t n) {
    std::random_device rd;
    static const char* hex = "0123456789ABCDEF";
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += hex[rd() % 16];
    return s;
}

struct PhraseLine {
    std::string key, phrase;  // key in code page 1252, phrase UTF-8
};

std::vector<PhraseLine> readPhrases(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::vector<PhraseLine> out;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const auto tab = line.find('\t');
        if (tab == std::string::npos) continue;
        PhraseLine p{Utf8ToCp1252(TrimBlanks(line.substr(0, tab))), TrimBlanks(line.substr(tab + 1))};
        if (!p.key.empty() && !p.phrase.empty()) out.push_back(std::move(p));
    }
    return out;
}

std::vector<std::string> splitNumberWords(const std::string& words) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : words) {
        if (c == ' ' || c == kVT) {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// A table in the engine's format: a first line never searched, lines sorted
// so that first characters never decrease, every letter present, the end mark.
std::string tableText(std::vector<std::pair<std::string, std::string>> entries, const std::string& silentCode) {
    std::sort(entries.begin(), entries.end());
    std::string text = "\x01=" + silentCode + "\r\n";
    for (const auto& [w, c] : entries) text += w + "=" + c + "\r\n";
    text += "ZZZZZZZ\r\n";
    return text;
}

}  // namespace

std::size_t RemoveScratchOfKilledBuilds() {
    std::error_code ec;
    const std::string prefix = scratchPrefix(ec);
    return ec ? 0 : ui::removeScratchOfEndedRuns(prefix, kScratchFiles);
}

BuildReport BuildSpeechData(const BuildOptions& opt) {
    auto log = [&](const std::string& s) { if (opt.log) opt.log(s); };
    const fs::path out = opt.outFolder;
    fs::create_directories(out);
    BuildReport report;
    const int jobs = opt.jobs > 0 ? opt.jobs : std::max(1u, std::thread::hardware_concurrency());
    RemoveScratchOfKilledBuilds();

    // Symbols first: the reader's words depend on them.
    std::vector<PhraseLine> symbolLines;
    if (fs::exists(opt.sourceFolder / "symbols.txt")) symbolLines = readPhrases(opt.sourceFolder / "symbols.txt");
    std::string symbols;
    for (const auto& s : symbolLines)
        if (s.key.size() == 1) symbols += s.key;

    // Samples, one per distinct text and folder.
    std::vector<Sample> samples;
    std::map<std::pair<int, std::string>, std::size_t> sampleOf;
    auto sampleFor = [&](int folder, const std::string& text, char prefix) -> const std::string& {
        auto key = std::make_pair(folder, text);
        auto it = sampleOf.find(key);
        if (it == sampleOf.end()) {
            samples.push_back({text, folder, toCode(prefix, samples.size() + 1)});
            it = sampleOf.emplace(key, samples.size() - 1).first;
        }
        return samples[it->second].code;
    };

    std::map<std::string, std::string> words;  // parole.db: word -> code
    std::map<std::string, std::string> paco;   // whole-word table: word -> code
    auto registerWord = [&](const std::string& word, const std::string& phrase) {
        if (word.size() <= WordList::kWordMax) {
            if (!words.count(word)) words[word] = sampleFor(5, phrase, 'P');
        } else if (CapitalLetterNumber(word[0]) && word.compare(0, 7, "ZZZZZZZ") != 0 && word.size() < 90) {
            if (!paco.count(word)) paco[word] = sampleFor(4, phrase, 'K');
        }
    };
    auto registerKey = [&](const PhraseLine& p) {
        const auto spoken = SpokenWords(p.key, symbols);
        if (spoken.size() == 1) registerWord(spoken[0], p.phrase);
        const auto read = ReadWords(p.key, symbols);
        if (read.size() == 1) registerWord(read[0], p.phrase);
    };

    // Phrase lists.
    std::vector<fs::path> files = opt.phraseFiles;
    if (files.empty()) {
        for (const char* name : {"phrases.txt", "letters.txt"})
            if (fs::exists(opt.sourceFolder / name)) files.push_back(opt.sourceFolder / name);
    }
    for (const auto& f : files)
        for (const auto& p : readPhrases(f)) registerKey(p);

    // Whole words with a recording of their own, in the whole-word table:
    // free text finds them there, never among the sound keys.
    auto pacoWord = [&](const std::string& word, const std::string& text) {
        if (word.empty() || !CapitalLetterNumber(word[0]) || word.compare(0, 7, "ZZZZZZZ") == 0 || word.size() >= 90)
            return;
        if (!paco.count(word)) paco[word] = sampleFor(4, text, 'K');
    };
    auto sayOf = [](const std::string& engineWord) {  // the engine's letters, said as French
        std::string lower;
        for (char c : engineWord) lower += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        return Cp1252ToUtf8(lower);
    };

    // Number words as the reader lays them ("vingt-et-un" is one word).
    std::vector<long long> numbers;
    for (long long n = 1; n <= 100; ++n) numbers.push_back(n);
    for (long long n : {200LL, 1000LL, 2000LL, 80000LL, 200000LL, 1000000LL, 2000000LL, 1000000000LL, 2000000000LL})
        numbers.push_back(n);
    for (long long n : numbers) {
        const auto tokens = splitNumberWords(SpokenNumberWords(n));
        const auto read = ReadWords(std::to_string(n), symbols);
        if (tokens.size() != read.size()) continue;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            std::string said = tokens[i];
            for (std::size_t k; (k = said.find("-et-")) != std::string::npos;) said.replace(k, 4, " et ");
            registerWord(read[i], said);
            pacoWord(read[i], said);
        }
    }

    // Symbols: in the symbol list and as words of their own.
    std::map<std::string, std::string> symbolList;
    for (const auto& s : symbolLines) {
        symbolList[s.key] = sampleFor(15, s.phrase, 'Y');
        registerWord(s.key, s.phrase);
    }

    // The tutors' vocabulary as whole words: every word of every phrase, and
    // the words of the vocabulary list (operation names, common short words).
    auto vocabulary = [&](const std::string& utf8) {
        for (const auto& w : ReadWords(Utf8ToCp1252(utf8), symbols))
            if (w.size() >= 2 && w.back() != '\'') pacoWord(w, sayOf(w));
    };
    const fs::path vocabularyFile =
        opt.vocabularyFile.empty() ? opt.sourceFolder / "vocabulary.txt" : opt.vocabularyFile;
    if (fs::exists(vocabularyFile)) {
        std::ifstream in(vocabularyFile, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            // "word<TAB>what to say": a word whose reading alone differs from
            // its reading in a sentence ("as" is [a] after "tu").
            if (const auto tab = line.find('\t'); tab != std::string::npos) {
                const auto read = ReadWords(Utf8ToCp1252(line.substr(0, tab)), symbols);
                if (read.size() == 1) pacoWord(read[0], TrimBlanks(line.substr(tab + 1)));
            } else {
                vocabulary(line);
            }
        }
    }

    for (const auto& f : files)
        for (const auto& p : readPhrases(f))
            if (p.phrase != kPause) vocabulary(p.phrase);

    // The words of the word list that the engine cuts into pieces, as it
    // meets them.
    struct ListWord {
        std::string text;    // UTF-8, lower case: what espeak-ng reads
        std::string cp;      // the same in code page 1252
        std::string engine;  // the word handed to the syllabifier
        std::string folded;  // its letters as the syllabifier cuts them
    };
    std::vector<ListWord> listWords;
    std::map<std::string, std::size_t> midCount, finalCount;
    if (!opt.wordList.empty()) {
        std::ifstream in(opt.wordList, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + opt.wordList.string());
        std::string line;
        std::set<std::string> seen;
        while (std::getline(in, line)) {
            std::string lower;
            for (char c : line) lower += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
            const std::string cp = Utf8ToCp1252(lower);
            const auto read = ReadWords(cp, symbols);
            if (read.size() != 1 || paco.count(read[0]) || words.count(read[0])) continue;
            const std::string engine = TrimLeading(FoldFinalAccent(read[0]));
            const std::string folded = FoldForSyllables(engine);
            bool ok = folded.size() >= 2 && folded[0] != '\'';
            for (char c : folded) ok = ok && (CapitalLetterNumber(c) || c == '\'');
            for (char c : cp) ok = ok && !(c == '\'' || c == '-' || c == ' ');
            if (!ok || !seen.insert(cp).second) continue;
            const auto syl = FrenchSyllables(folded);
            for (std::size_t i = 0; i + 1 < syl.size(); ++i)
                if (CapitalLetterNumber(syl[i][0])) ++midCount[syl[i]];
            if (CapitalLetterNumber(syl.back()[0]) && syl.back().size() <= 30) ++finalCount[syl.back()];
            listWords.push_back({lower, cp, engine, folded});
        }
    }
    auto top = [](const std::map<std::string, std::size_t>& counts, std::size_t n) {
        std::vector<std::pair<std::size_t, std::string>> v;
        for (const auto& [s, c] : counts) v.push_back({c, s});
        std::sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
        std::vector<std::string> out;
        for (std::size_t i = 0; i < v.size() && i < n; ++i) out.push_back(v[i].second);
        return out;
    };
    // Letters alone always: any word can be cut.
    std::set<std::string> baseSyllables, baseFinals;
    for (char c = 'A'; c <= 'Z'; ++c) {
        baseSyllables.insert(std::string(1, c));
        baseSyllables.insert(std::string(1, c) + "'");
        baseFinals.insert(std::string(1, c));
    }
    std::set<std::string> syllableSet = baseSyllables, finalSet = baseFinals;
    for (const auto& s : top(midCount, opt.maxSyllables))
        if (s.compare(0, 7, "ZZZZZZZ") != 0) syllableSet.insert(s);
    for (const auto& s : top(finalCount, opt.maxFinals))
        if (s.compare(0, 7, "ZZZZZZZ") != 0) finalSet.insert(s);

    // The engine's own cut of every word with an inventory: the pieces it
    // asks for, in order (1: syllable table, 2: finals table).
    using Piece = std::pair<int, std::string>;
    auto cutAll = [&](const std::set<std::string>& syl, const std::set<std::string>& fin) {
        SpeechCore core(1024);
        core.setDryRun(true);
        std::map<std::string, Piece> pieceOf;
        auto load = [&](WordTable& table, const std::set<std::string>& set, int code, char prefix) {
            std::vector<std::pair<std::string, std::string>> e;
            for (const auto& t : set) {
                e.push_back({t, toCode(prefix, e.size() + 1)});
                pieceOf[e.back().second] = {code, t};
            }
            table.loadText(tableText(e, toCode(prefix, 0)));
        };
        load(core.syllables(), syl, 1, 'S');
        load(core.finals(), fin, 2, 'F');
        std::vector<std::vector<Piece>> cuts(listWords.size());
        for (std::size_t i = 0; i < listWords.size(); ++i) {
            core.syllabify(listWords[i].engine);
            for (const auto& seg : core.lastWord()) {
                auto it = pieceOf.find(seg.name);
                if (it == pieceOf.end()) {
                    cuts[i].clear();  // a symbol or an empty entry: not a word of pieces
                    break;
                }
                cuts[i].push_back(it->second);
            }
        }
        return cuts;
    };
    // Only the pieces the engine asks for are kept, and the words cut again
    // with them, so that every piece recorded is one the engine lays.
    auto cuts = cutAll(syllableSet, finalSet);
    syllableSet = baseSyllables;
    finalSet = baseFinals;
    for (const auto& c : cuts)
        for (const auto& [table, text] : c) (table == 1 ? syllableSet : finalSet).insert(text);
    cuts = cutAll(syllableSet, finalSet);
    log("cut " + std::to_string(listWords.size()) + " words into " + std::to_string(syllableSet.size()) +
        " syllables and " + std::to_string(finalSet.size()) + " finals");

    // espeak-ng's reading of each whole word, letter by letter, gives each
    // piece its phonemes where the word has it; a piece takes its most
    // frequent pronunciation.
    std::map<Piece, std::map<std::string, std::size_t>> votes;
    if (!listWords.empty()) {
        const std::size_t chunks = std::size_t(jobs) * 4;
        std::vector<std::map<std::string, std::vector<LetterRule>>> traces(chunks);
        forEachInParallel(chunks, jobs, [&](std::size_t c, const ui::OwnFolder& tmp) {
            std::string text;
            for (std::size_t i = c; i < listWords.size(); i += chunks) text += listWords[i].text + "\n";
            writeScratch(tmp, kWords, text);
            if (runQuiet({"espeak-ng", "-q", "-X", "-v", opt.voice, "-f", kWords}, tmp, kTrace) != 0)
                throw std::runtime_error("espeak-ng failed on the word list");
            traces[c] = ParseTrace(readScratch(tmp, kTrace));
        });
        std::size_t aligned = 0;
        for (std::size_t i = 0; i < listWords.size(); ++i) {
            const auto& trace = traces[i % chunks];
            auto it = trace.find(listWords[i].text);
            if (it == trace.end() || cuts[i].empty()) continue;
            std::vector<std::string> texts;
            for (const auto& p : cuts[i]) texts.push_back(p.second);
            const auto ph = PiecePhonemes(listWords[i].cp, listWords[i].folded, texts, it->second);
            if (ph.empty()) continue;
            ++aligned;
            for (std::size_t k = 0; k < ph.size(); ++k) ++votes[cuts[i][k]][ph[k]];
        }
        log("pronounced the pieces of " + std::to_string(aligned) + " words");
    }
    auto pieceText = [&](const Piece& p) {
        auto it = votes.find(p);
        if (it == votes.end()) return textOfPiece(p.second);  // no word read it: its spelling
        const auto best = std::max_element(it->second.begin(), it->second.end(),
                                           [](auto& a, auto& b) { return a.second < b.second; });
        return "[[" + best->first + "]]";
    };

    std::vector<std::pair<std::string, std::string>> syllableEntries, finalEntries, pacoEntries;
    for (const auto& s : syllableSet) syllableEntries.push_back({s, sampleFor(1, pieceText({1, s}), 'S')});
    for (const auto& s : finalSet) finalEntries.push_back({s, sampleFor(2, pieceText({2, s}), 'F')});
    for (const auto& [w, c] : paco) pacoEntries.push_back({w, c});
    for (char c = 'A'; c <= 'Z'; ++c) {
        bool has = false;
        for (const auto& [w, code] : pacoEntries) has = has || w[0] == c;
        if (!has) pacoEntries.push_back({std::string(1, c) + "~", sampleFor(4, kPause, 'K')});
    }

    // The first line of a table is never searched: a silent sample.
    const std::map<std::string, std::string> sampleCodes = {
        {"sillabe", sampleFor(1, kPause, 'S')}, {"finali", sampleFor(2, kPause, 'F')}, {"paco", sampleFor(4, kPause, 'K')}};

    // Every file made but the record, with its sum, for the record.
    std::vector<std::pair<std::string, FileSum>> made;
    const auto writeFile = [&](const std::string& name, const void* data, std::size_t n) {
        made.emplace_back(name, WriteDataFile(out / name, data, n));
    };

    // Keys of the enciphered data, kept in the data's own settings file.
    DataKeys keys;
    const fs::path keyFile = out / kDataSettingsFile;
    if (fs::exists(keyFile)) {
        try {
            keys = ReadDataKeys(keyFile);
        } catch (const SpeechIoError&) {
            // Damaged: new keys, with which every file below is made again.
        }
    }
    if (keys.tables.size() != 54) keys.tables = randomHex(54);
    for (int code : {1, 2, 4})
        if (keys.folders[code].empty()) keys.folders[code] = randomHex(40);
    {
        std::ostringstream k;
        k << "# Key texts of the enciphered speech data (made by numbrel-speechdata)\n"
          << "tables=" << keys.tables << "\na1=" << keys.folders[4] << "\na2=" << keys.folders[1]
          << "\na3=" << keys.folders[2] << "\n";
        // How many samples each folder holds: a start-up counts the files
        // instead of looking each one up.
        std::map<int, std::size_t> count;
        for (const auto& sm : samples) ++count[sm.folder];
        for (const auto& [folder, n] : count) k << "count" << folder << "=" << n << "\n";
        const std::string s = k.str();
        writeFile(kDataSettingsFile, s.data(), s.size());
    }

    // Folders.
    for (int code = 1; code <= 15; ++code) fs::create_directories(out / FolderOfCode(code));

    // Synthesis, in parallel.
    log("synthesising " + std::to_string(samples.size()) + " samples");
    std::vector<std::string> said(samples.size());
    std::vector<FileSum> sums(samples.size());
    forEachInParallel(samples.size(), jobs, [&](std::size_t i, const ui::OwnFolder& tmp) {
        const Sample& s = samples[i];
        auto made = synthesise(s.text, opt.voice, tmp, s.folder == 1 || s.folder == 2);
        said[i] = made.ipa;
        auto& pcm = made.pcm;
        if (IsEnciphered(s.folder)) {
            // The next sample laid overwrites the last 50 bytes.
            pcm.resize(pcm.size() + SpeechCore::kOverlap, SampleStore::kSilence);
            EncipherBuffer(keys.folders.at(s.folder), pcm.data(), pcm.size());
        }
        sums[i] = WriteDataFile(out / (FolderOfCode(s.folder) + s.code + ".PCM"), pcm.data(), pcm.size());
    });
    // Symbols are also spoken from the word list's folder.
    for (const auto& s : samples)
        if (s.folder == 5 || s.folder == 15) ++report.samples;

    // Lists.
    auto writeList = [&](const std::string& name, const std::map<std::string, std::string>& entries) {
        std::string text;
        for (const auto& [w, c] : entries) text += w + "=" + c + "\r\n";
        writeFile(name, text.data(), text.size());
    };
    writeList("parole.db", words);
    writeList("simb_spe", symbolList);
    for (const std::string name : {"speciali.db", "spec1.db", "spec2.db", "spec3.db", "spec4.db", "spec5.db",
                                   "spec6.db", "spec7.db", "eccz.db", "eccz1.db", "eccz2.db", "eccz3.db",
                                   "eccz4.db", "eccz5.db", "eccz6.db", "eccz7.db", "eccz8.db", "utente.db"})
        writeFile(name, "", 0);

    // Tables.
    auto writeTable = [&](const std::string& name, const std::vector<std::pair<std::string, std::string>>& e) {
        std::string text = tableText(e, sampleCodes.at(name));
        if (text.size() > WordTable::kScanLimit) throw std::runtime_error("table too large: " + name);
        EncipherBuffer(keys.tables, reinterpret_cast<std::uint8_t*>(text.data()), text.size());
        writeFile(name, text.data(), text.size());
    };
    writeTable("sillabe", syllableEntries);
    writeTable("finali", finalEntries);
    writeTable("paco", pacoEntries);

    // Header template: 8-bit mono PCM at 44,100 Hz, the only one the engine takes.
    writeFile("head4_16.wav", kWavHeaderTemplate.data(), kWavHeaderTemplate.size());

    // The record, made last.
    {
        std::vector<RecordedSample> recorded;
        for (std::size_t i = 0; i < samples.size(); ++i)
            recorded.push_back({FolderOfCode(samples[i].folder) + samples[i].code, said[i], samples[i].text, sums[i]});
        WritePieceRecord(out / kPieceRecordFile, recorded, made);
    }

    // The record of how many samples each folder holds speaks for a folder
    // only while the folder is unchanged: the folders are dated before the
    // record, and a file added to or removed from one later dates it anew.
    const auto recordTime = fs::last_write_time(keyFile);
    for (int code = 1; code <= 15; ++code)
        fs::last_write_time(out / FolderOfCode(code), recordTime - std::chrono::seconds(1));

    report.words = words.size();
    report.symbols = symbolList.size();
    report.syllables = syllableEntries.size();
    report.finals = finalEntries.size();
    report.paco = paco.size();
    report.samples = samples.size();
    log("words " + std::to_string(report.words) + ", paco " + std::to_string(report.paco) + ", syllables " +
        std::to_string(report.syllables) + ", finals " + std::to_string(report.finals) + ", samples " +
        std::to_string(report.samples));
    return report;
}

}  // namespace nb::speech
