#pragma once
// The engine without its window: word lists and tables, the sample store and
// the utterance builder with its syllabifier. The window, the sound device,
// the configuration file and reading aloud are the Engine's.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "speech/Blowfish.h"
#include "speech/SampleStore.h"
#include "speech/WordLists.h"

namespace nb::speech {

// Reading speech data failed (a missing or damaged table or template); the
// message is the file's path, the cause (French, UTF-8) why when it is known.
class SpeechIoError : public std::runtime_error {
public:
    explicit SpeechIoError(const std::string& path, std::string cause = {})
        : std::runtime_error(path), cause_(std::move(cause)) {}
    const std::string& cause() const { return cause_; }

private:
    std::string cause_;
};

// Speech data so broken that the program cannot go on (a missing list file,
// an empty sample file). Carries the message to show.
class SpeechFatalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The data's own settings file: the key texts of the enciphered data.
struct DataKeys {
    std::string tables;
    std::map<int, std::string> folders;  // folder code -> key text
    std::map<int, std::size_t> samples;  // folder code -> how many samples it holds
};
inline constexpr const char* kDataSettingsFile = "speechdata.ini";
// Throws SpeechIoError with the file's path when it cannot be read, or is
// damaged: cut short (no line break at its end), a line that is not one of
// its names and a value, a name given twice, a tables key that is not 54
// hexadecimal characters, or a folder without its key.
DataKeys ReadDataKeys(const std::filesystem::path& file);

// Sample sub-folder of a folder code ("" for code 0 and unknown codes).
std::string FolderOfCode(int code);
bool IsEnciphered(int code);

struct Segment {
    std::string name;
    int folder = 0;
};

class SpeechCore {
public:
    static constexpr int kSegments = 40;
    static constexpr long long kStart = 45;
    static constexpr std::size_t kSegmentNameMax = 39;
    static constexpr int kOverlap = 50;

    struct Hooks {
        std::function<void()> pump;                            // pending window messages
        std::function<void(const std::string&)> status;        // Label1
        std::function<void(const std::string&)> status2;       // Label4
    };

    explicit SpeechCore(std::size_t storeSize = SampleStore::kDataSize);

    void setHooks(Hooks h) { hooks_ = std::move(h); }
    void setBaseFolder(std::filesystem::path p) { base_ = std::move(p); }
    void setSampleFolder(std::filesystem::path p) { samples_ = std::move(p); }
    const std::filesystem::path& baseFolder() const { return base_; }
    const std::filesystem::path& sampleFolder() const { return samples_; }
    void setKeys(DataKeys k);

    // ---- loading
    void clearLists();
    // Loads every list in the start-up order; a missing file throws
    // SpeechFatalError with its message.
    void loadLists();
    void loadWordTables();
    // Takes the header template once (SampleStore::loadHeaderTemplate);
    // SpeechIoError with the cause when it is not the builder's. Each
    // utterance then sets only its sizes in the image taken.
    void loadWavHeader(std::uint32_t dataSize);
    void clearStore(long long from);

    // ---- lookups
    bool findListWord(const std::string& text, const WordList& list, std::string* code = nullptr);
    bool findPaco(const std::string& text);
    int findInTables(const std::string& text);  // folder code, 0 on a miss
    int exceptionListOf(const std::string& text) const;
    bool specialLookup(const std::string& text, int n);
    std::string symbolWord(char symbol);

    // ---- building
    // Whether every word of the text is a word-list entry: a text of sound
    // keys (and the numbers and letters spoken between them). A word of free
    // text is never taken for a sound key ("Multiplie" in a sentence is the
    // verb, not the key spoken "multiplié par").
    bool isKeyText(const std::string& text) const;
    // Whether buildUtterance looks words up in the word list (sound keys).
    void setSoundKeys(bool on) { soundKeys_ = on; }
    long long buildUtterance(const std::string& text);
    void syllabify(const std::string& word);
    long long loadSegments(long long start, int n);
    void layWord(int n);
    long long pauseFor(long long p, char c);
    void layPause(char c);

    // ---- state
    SampleStore& store() { return store_; }
    long long writePosition() const { return writePosition_; }
    long long utteranceEnd() const { return utteranceEnd_; }
    void setPositions(long long write, long long end) { writePosition_ = write; utteranceEnd_ = end; }
    int pauseUnit() const { return pauseUnit_; }
    void setPauseUnit(int u) { pauseUnit_ = u; }
    std::uint16_t sampleRate() const { return sampleRate_; }
    void setSampleRate(std::uint16_t r) { sampleRate_ = r; }
    Segment& segment(int i) { return segments_.at(std::size_t(i)); }
    bool lookupFound() const { return lookupFound_; }
    void setLookupFound(bool f) { lookupFound_ = f; }

    WordList& wordList() { return word_; }
    WordList& specialList(int n) { return special_.at(std::size_t(n)); }  // 1..8
    WordList& symbolList() { return symbol_; }
    WordList& exceptionList(int n) { return exception_.at(std::size_t(n)); }  // 1..9
    WordList& userList() { return user_; }
    WordTable& syllables() { return syllables_; }
    WordTable& finals() { return finals_; }
    WordTable& paco() { return paco_; }

    std::filesystem::path samplePath(const Segment& s) const;
    // The sample files that the loaded lists and tables name but the data
    // lack (paths), in the order met.
    std::vector<std::string> checkData() const;

    // The first sample that was asked for and is there but could not be read
    // (a folder or a link to nothing in its place, a file it may not read, an
    // empty one),
    // with the cause in French; given once, then empty for the rest of the run.
    struct SampleFault {
        std::string path, cause;
    };
    std::optional<SampleFault> takeSampleFault();

    // The segments of the last word laid (entries 1..n as they were).
    const std::vector<Segment>& lastWord() const { return lastWord_; }
    // Lay no sample bytes, only record the words (to inspect the builder).
    void setDryRun(bool on) { dryRun_ = on; }
    // Each sample laid: where it went and how many of its bytes sound (for
    // checking the joins); called after each word, its gap laid.
    struct LaidSample {
        Segment segment;
        long long at = 0;
        std::size_t length = 0;
    };
    void setLayHook(std::function<void(const std::vector<LaidSample>&)> h) { layHook_ = std::move(h); }

private:
    void pump() { if (hooks_.pump) hooks_.pump(); }
    void status(const std::string& s) { if (hooks_.status) hooks_.status(s); }
    void setSegment(int j, std::string name, int folder);
    void wordGap();
    WordTable& table(int t);

    Hooks hooks_;
    std::filesystem::path base_, samples_;
    DataKeys keys_;
    SampleStore store_;
    long long writePosition_ = kStart;
    long long utteranceEnd_ = 0;
    int pauseUnit_ = 10;
    std::uint16_t sampleRate_ = 44100;
    std::array<Segment, kSegments + 1> segments_{};
    bool lookupFound_ = false;
    std::string foundCode_;

    WordList word_, symbol_, user_;
    std::array<WordList, 9> special_;     // 1..8
    std::array<WordList, 10> exception_;  // 1..9
    WordTable syllables_, finals_, paco_;
    // Samples as laid (deciphered), kept after their first use: deciphering
    // costs a block encryption per byte.
    const std::vector<std::uint8_t>* cachedSample(const std::filesystem::path& path, int folder, bool& ioError);
    // Each folder's key schedule, made when the folder is first read (none
    // for a key text the cipher refuses).
    const CipherKey* folderKey(int folder);
    std::map<int, std::optional<CipherKey>> cipherKeys_;
    std::unordered_map<std::string, std::vector<std::uint8_t>> cache_;
    std::size_t cacheBytes_ = 0;
    static constexpr std::size_t kCacheLimit = 48u << 20;

    // Keeps the first sample that could not be read, to be told.
    void keepSampleFault(const std::string& path, const std::string& cause);
    std::optional<SampleFault> sampleFault_;
    bool sampleFaultSeen_ = false;
    std::vector<std::uint8_t> scratch_;
    std::vector<Segment> lastWord_;
    bool dryRun_ = false;
    bool soundKeys_ = true;
    std::function<void(const std::vector<LaidSample>&)> layHook_;
    std::vector<LaidSample> laid_;
};

}  // namespace nb::speech
