/*
 * Builds the sound of an utterance by joining recorded samples in the store. Keys come first,
 * since the word tables and three sample folders are enciphered, then the lists, tables and WAV
 * header. buildUtterance scans the text word by word and looks for a ready recording, falling back
 * to syllabify; the choice is put into numbered segments, which layWord turns into bytes through
 * loadSegments and cachedSample. writePosition_ and utteranceEnd_ carry the place in the store
 * from one step to the next. checkData compares the loaded lists and tables with the sample files
 * on disk.
 */
#include "speech/SpeechCore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "speech/Blowfish.h"
#include "speech/TextPasses.h"
#include "ui/FileReading.h"

namespace nb::speech {

namespace fs = std::filesystem;

namespace {
bool IsHexText(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}
// Bytes from 0x80 up fail one of the two comparisons whether char is signed or not.
bool IsKeyText(const std::string& s) {
    return !s.empty() && s.size() <= 55 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c > ' ' && c < 0x7F; });
}
}  // namespace

// Returns only a complete set of keys. An unreadable file, a malformed line, a repeated or unknown
// name, or a missing key ends in SpeechIoError, so callers need not check single fields.
DataKeys ReadDataKeys(const fs::path& file) {
    const ui::FileRead r = ui::readRegularFile(file.string(), ui::kSpeechHeaderLimit);
    if (!r.read()) throw SpeechIoError(file.string());
    // The file is written whole, each line ending in a line break: one cut
    // short lacks its last one.
    if (r.bytes.empty() || r.bytes.back() != '\n') throw SpeechIoError(file.string());
    DataKeys k;
    std::set<std::string> seen;
    std::size_t start = 0;
    while (start < r.bytes.size()) {
        // A line break is sure to be found, because the last byte was checked to be one.
        const std::size_t end = r.bytes.find('\n', start);
        std::string line = r.bytes.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const auto eq = line.find('=');
        // Every other line is a name and its value: anything else is damage.
        if (eq == std::string::npos) throw SpeechIoError(file.string());
        const std::string name = line.substr(0, eq), value = line.substr(eq + 1);
        // Each name once: a second line for it is damage, not a new value.
        if (!seen.insert(name).second) throw SpeechIoError(file.string());
        // a1, a2 and a3 stand for folder codes 4, 1 and 2, as in FolderOfCode. A line countN gives
        // the number of samples in folder N: count5=1200 sets samples[5] to 1200.
        if (name == "tables") k.tables = value;
        else if (name == "a1") k.folders[4] = value;
        else if (name == "a2") k.folders[1] = value;
        else if (name == "a3") k.folders[2] = value;
        else if (name.size() > 5 && name.rfind("count", 0) == 0 &&
                 name.find_first_not_of("0123456789", 5) == std::string::npos && !value.empty() &&
                 value.find_first_not_of("0123456789") == std::string::npos)
            k.samples[std::atoi(name.c_str() + 5)] = std::strtoul(value.c_str(), nullptr, 10);
        else throw SpeechIoError(file.string());
    }
    // The tables' key text is 54 hexadecimal characters; each folder has a
    // key text of printable characters that fits the cipher's key.
    bool whole = k.tables.size() == 54 && IsHexText(k.tables);
    for (int folder : {1, 2, 4}) {
        const auto f = k.folders.find(folder);
        whole = whole && f != k.folders.end() && IsKeyText(f->second);
    }
    if (!whole) throw SpeechIoError(file.string());
    return k;
}

// Folder codes are what segments carry. Codes 7 to 13 map to parspec1 to parspec7, so 9 gives
// "parspec3/"; an unknown code gives an empty text, which leaves a path in the base folder itself.
std::string FolderOfCode(int code) {
    switch (code) {
        case 1: return "a2/";
        case 2: return "a3/";
        case 3: return "numeri/";
        case 4: return "a1/";
        case 5: return "parlun/";
        case 6: return "parspec/";
        case 14: return "utente/";
        case 15: return "car_spec/";
        default:
            if (code >= 7 && code <= 13) return "parspec" + std::to_string(code - 6) + "/";
            return "";
    }
}

// Decides two things: whether a sample is deciphered after reading, and whether it overlaps the
// next one in loadSegments.
bool IsEnciphered(int code) { return code == 1 || code == 2 || code == 4; }

namespace {
// The whole of a data file; false when it is not a regular file of at most
// the size of the speech data's lists, or cannot be read (*failure, when
// given, then says why).
bool ReadWholeFile(const fs::path& path, std::vector<std::uint8_t>& bytes, ui::FileRead* failure = nullptr) {
    ui::FileRead r = ui::readRegularFile(path.string(), ui::kSpeechListLimit);
    if (!r.read()) {
        bytes.clear();
        if (failure) *failure = std::move(r);
        return false;
    }
    bytes.assign(r.bytes.begin(), r.bytes.end());
    return true;
}
}  // namespace

SpeechCore::SpeechCore(std::size_t storeSize) : store_(storeSize) {}

// Cached samples are kept deciphered, so they must go together with the keys they were deciphered
// with. Pointers from folderKey or cachedSample do not outlive this call.
void SpeechCore::setKeys(DataKeys k) {
    keys_ = std::move(k);
    cipherKeys_.clear();
    cache_.clear();
    cacheBytes_ = 0;
}

// Prepares a folder's cipher key on first use. A failed preparation is remembered as an empty
// entry, so it is not tried again for each sample; the caller then gets null until setKeys empties
// the map.
const CipherKey* SpeechCore::folderKey(int folder) {
    auto it = cipherKeys_.find(folder);
    if (it == cipherKeys_.end()) {
        const auto text = keys_.folders.find(folder);
        std::optional<CipherKey> key;
        try {
            key.emplace(text == keys_.folders.end() ? std::string() : text->second);
        } catch (const CipherError&) {
        }
        it = cipherKeys_.emplace(folder, std::move(key)).first;
    }
    return it->second ? &*it->second : nullptr;
}

// ---------------------------------------------------------------- loading

void SpeechCore::clearLists() {
    word_.clear();
    symbol_.clear();
    user_.clear();
    for (auto& l : special_) l.clear();
    for (auto& l : exception_) l.clear();
}

// Fills the lists in a fixed order. A missing list is fatal and a system error becomes
// SpeechIoError, but a full user list only gives a status message and loading goes on.
void SpeechCore::loadLists() {
    auto load = [&](WordList& list, const std::string& name, ListMode mode) {
        LoadResult r;
        try {
            r = LoadWordList(list, base_ / name, mode);
        } catch (const std::system_error&) {
            throw SpeechIoError((base_ / name).string());
        }
        if (r == LoadResult::Missing)
            throw SpeechFatalError("Impossible d'ouvrir le fichier " + (base_ / name).string() +
                                   " des donn\xE9" "es de la voix.");
        if (r == LoadResult::UserListFull)
            status("Non si possono inserire pi\xF9 di 250 parole nel file utente.db");
        pump();
    };
    load(word_, "parole.db", ListMode::WordCode);
    // The plain file goes to slot 1 and the numbered ones follow, shifted by one: spec1.db to slot
    // 2, eccz1.db to slot 2, up to eccz8.db in slot 9. The shift must stay the same for both
    // families, because exception list n sends a word to special list n.
    load(special_[1], "speciali.db", ListMode::WordCode);
    for (int n = 1; n <= 7; ++n) load(special_[std::size_t(n + 1)], "spec" + std::to_string(n) + ".db", ListMode::WordCode);
    load(symbol_, "simb_spe", ListMode::WordCode);
    load(exception_[1], "eccz.db", ListMode::WordOnly);
    for (int n = 1; n <= 8; ++n) load(exception_[std::size_t(n + 1)], "eccz" + std::to_string(n) + ".db", ListMode::WordOnly);
    load(user_, "utente.db", ListMode::User);
}

// Reads, deciphers and checks each table before handing it over, so a bad file never replaces that
// table. Tables earlier in the order are already loaded when a later one throws.
void SpeechCore::loadWordTables() {
    const std::pair<const char*, WordTable*> tables[] = {
        {"sillabe", &syllables_}, {"finali", &finals_}, {"paco", &paco_}};
    std::optional<CipherKey> key;
    std::vector<std::uint8_t> bytes;
    for (auto [name, table] : tables) {
        const fs::path path = samples_ / name;
        if (!ReadWholeFile(path, bytes)) throw SpeechIoError(path.string());
        try {
            // One key serves all three tables, so it is prepared on the first pass only.
            if (!key) key.emplace(keys_.tables);
        } catch (const CipherError&) {
            throw SpeechIoError(path.string());
        }
        key->decipher(bytes.data(), bytes.data(), bytes.size());
        const std::string_view buf(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // A table deciphered with the wrong key, or cut short, lacks its end mark.
        if (buf.find("ZZZZZZZ") == std::string_view::npos) throw SpeechIoError(path.string());
        table->loadText(buf, hooks_.pump);
        pump();
    }
}

void SpeechCore::loadWavHeader(std::uint32_t dataSize) {
    const fs::path path = samples_ / "head4_16.wav";
    if (std::string why = store_.loadHeaderTemplate(path); !why.empty()) {
        status("Errore nel caricamento del file head4_16.wav");
        throw SpeechIoError(path.string(), std::move(why));
    }
    // Must follow the template, which overwrites the whole image, these fields included.
    store_.setHeaderFields(dataSize, sampleRate_);
}

void SpeechCore::clearStore(long long from) { store_.silence(from, 39999999); }

// ---------------------------------------------------------------- lookups

bool SpeechCore::findListWord(const std::string& text, const WordList& list, std::string* code) {
    // lookupFound_ reflects the latest lookup, so callers that must not disturb it save it and put
    // it back. code is written only on a hit and keeps its earlier text otherwise.
    const auto* e = list.find(text);
    lookupFound_ = e != nullptr;
    if (e && code) *code = e->code;
    return e != nullptr;
}

// Uses the folder codes 1 and 2; any other number gives the paco table.
WordTable& SpeechCore::table(int t) { return t == 1 ? syllables_ : (t == 2 ? finals_ : paco_); }

// Looks the word up in the paco table and, on a hit, puts its sample into segment 1, ready for
// layWord(1). An empty text has a NUL as its first character and so returns false.
bool SpeechCore::findPaco(const std::string& text) {
    const std::string t = TrimLeading(text);
    const char c = t[0];
    int l = 0;
    if (c >= 'A' && c <= 'Z') l = c - 64;
    else if (c >= 'a' && c <= 'z') l = c - 64;
    else return false;
    // Capitals give groups 1 to 26. Lower case gives 33 to 58 ('a' is 97 - 64 = 33), so all of it
    // is sent to group 1.
    if (l > 27) l = 1;
    std::size_t k = 0;
    if (!paco_.inGroup(t, std::size_t(l), &k)) return false;
    setSegment(1, paco_.code(k), 4);
    return true;
}

int SpeechCore::findInTables(const std::string& text) {
    auto inTable = [&](WordTable& t) {
        if (text.size() < 2 || !CapitalLetterNumber(text[0])) return false;
        return t.inGroup(text, std::size_t(CapitalLetterNumber(text[0])));
    };
    int code = 0;
    // The order settles a text found in several tables: syllables win over paco, and paco over
    // finals. The result is also the folder code, with 0 for no hit.
    if (inTable(syllables_)) code = 1;
    else if (inTable(paco_)) code = 4;
    else if (inTable(finals_)) code = 2;
    lookupFound_ = code != 0;
    return code;
}

// The lowest list number wins when a word is in several; 0 means it is in none.
int SpeechCore::exceptionListOf(const std::string& text) const {
    for (int n = 1; n <= 9; ++n)
        if (exception_[std::size_t(n)].find(text)) return n;
    return 0;
}

// Finds the recording for an exception word and puts it into segment 1. Lists 1 to 8 give a sample
// name in folder 5 + n, so list 3 leads to folder 8, "parspec2/". Number 9 has no list: the tables
// are searched, and the text itself is the sample name.
bool SpeechCore::specialLookup(const std::string& text, int n) {
    if (n >= 1 && n <= 8) {
        const auto* e = special_[std::size_t(n)].find(text);
        foundCode_ = e ? e->code : std::string();
        if (e) setSegment(1, e->code, 5 + n);
        return e != nullptr;
    }
    if (n == 9) {
        // findInTables changes lookupFound_, which must look untouched to the caller.
        const bool was = lookupFound_;
        const int folder = findInTables(text);
        lookupFound_ = was;
        foundCode_ = folder ? text : std::string();
        if (folder) setSegment(1, text, folder);
        return folder != 0;
    }
    return false;
}

std::string SpeechCore::symbolWord(char symbol) {
    std::string s(1, symbol);
    if (symbol == '^') s = "|";
    else if (symbol == '_') s = " ";
    // A hit leaves lookupFound_ true, while a miss restores the earlier value.
    const bool was = lookupFound_;
    if (findListWord(s, symbol_)) return " " + s + " ";
    lookupFound_ = was;
    return s;
}

// ---------------------------------------------------------------- building

void SpeechCore::setSegment(int j, std::string name, int folder) {
    if (j < 1 || j > kSegments) return;  // a word needing more entries is cut
    if (name.size() > kSegmentNameMax) name.resize(kSegmentNameMax);
    segments_[std::size_t(j)] = {std::move(name), folder};
}

// A segment named "12" with folder 5 becomes parlun/12.PCM under the base folder.
fs::path SpeechCore::samplePath(const Segment& s) const {
    return base_ / (FolderOfCode(s.folder) + s.name + ".PCM");
}

// Both ends of the silence count: with the end at 1000 and a pause unit of 50, positions 1000 to
// 1050 are silenced and the next sound starts at 1051.
void SpeechCore::wordGap() {
    store_.silence(utteranceEnd_, utteranceEnd_ + pauseUnit_);
    writePosition_ = utteranceEnd_ + pauseUnit_ + 1;
}

// Lays segments 1 to n at writePosition_ and moves on past a word gap. A dry run reads no sample
// and gives the word no length, but still records the segments and advances by the gap.
void SpeechCore::layWord(int n) {
    // Copied first, because the segments are emptied once the word is laid.
    lastWord_.assign(segments_.begin() + 1, segments_.begin() + 1 + std::clamp(n, 0, kSegments));
    if (dryRun_) {
        utteranceEnd_ = writePosition_;
        for (int i = 1; i <= 10; ++i) segments_[std::size_t(i)] = {};
        wordGap();
        return;
    }
    laid_.clear();
    utteranceEnd_ = loadSegments(writePosition_, n);
    wordGap();
    if (layHook_) layHook_(laid_);
}

long long SpeechCore::pauseFor(long long p, char c) {
    int factor = 0;
    switch (c) {
        case ',': factor = 300; break;
        case ';': factor = 450; break;
        case ':': factor = 500; break;
        case '?': case '!': factor = 600; break;
        case '"': case '(': case ')': factor = 400; break;
        default: return p;
    }
    // Widened before multiplying, so a large pause unit cannot overflow int. With a unit of 10, a
    // comma at position 200 silences 200 to 3200 and the result is 3201.
    const long long len = static_cast<long long>(pauseUnit_) * factor;
    store_.silence(p, p + len);
    return p + len + 1;
}

// A character without a pause of its own still adds one word gap.
void SpeechCore::layPause(char c) {
    utteranceEnd_ = pauseFor(writePosition_, c);
    wordGap();
}

// Has three outcomes: the sample's bytes, null with ioError set when it cannot be read or has no
// usable key, or an empty buffer for an empty file. The pointer holds only until the next call,
// which may empty the cache or scratch_.
const std::vector<std::uint8_t>* SpeechCore::cachedSample(const fs::path& path, int folder, bool& ioError) {
    ioError = false;
    const std::string key = path.string();
    if (auto it = cache_.find(key); it != cache_.end()) return &it->second;
    std::vector<std::uint8_t> bytes;
    ui::FileRead failure;
    if (!ReadWholeFile(path, bytes, &failure)) {
        ioError = true;
        // A sample that is there but cannot be read (a folder in its place,
        // a link to a file that is gone) is not seen by the start-up check,
        // which only counts names: the first one is kept to be told.
        if (!failure.absent()) keepSampleFault(key, failure.cause);
        return nullptr;
    }
    if (IsEnciphered(folder)) {
        const CipherKey* k = folderKey(folder);
        if (!k) {
            ioError = true;
            return nullptr;
        }
        // Deciphered before it enters the cache, so a later hit can be laid at once.
        k->decipher(bytes.data(), bytes.data(), bytes.size());
    }
    if (bytes.empty()) {
        // Broken data (a copy cut short, a full stick), told as an
        // unreadable one is; never kept.
        keepSampleFault(key, "il est vide");
        scratch_.clear();
        return &scratch_;
    }
    // The cache is dropped as a whole rather than entry by entry. A sample larger than the limit
    // is still kept, alone.
    if (cacheBytes_ + bytes.size() > kCacheLimit) {
        cache_.clear();
        cacheBytes_ = 0;
    }
    cacheBytes_ += bytes.size();
    return &cache_.emplace(key, std::move(bytes)).first->second;
}

// Writes the samples one after another and returns the position after the last, or start when
// nothing could be laid.
long long SpeechCore::loadSegments(long long start, int n) {
    long long p = start;
    const int last = std::min(n, kSegments);
    for (int i = 1; i <= last; ++i) {
        pump();
        const Segment& s = segments_[std::size_t(i)];
        // An empty name gives the whole word up: returning start makes it count as having no
        // length, so the next sound goes over it.
        if (s.name.empty()) return start;
        // checkData skips the same names, so what is never laid is never reported as missing.
        if (s.name.compare(" ") <= 0 || s.name.compare("z") >= 0) continue;
        // A sample that cannot be read (missing, unreadable or empty) is
        // skipped and the rest of the utterance is spoken: missing samples
        // are reported at start-up, the first one that is there but cannot
        // be read when it is first asked for.
        bool ioError = false;
        const auto* bytes = cachedSample(samplePath(s), s.folder, ioError);
        if (!bytes || bytes->empty()) continue;
        store_.write(p, bytes->data(), bytes->size());
        // The hook is told the length without the part the next sample replaces: 1200 bytes from
        // an enciphered folder are listed as 1150.
        if (layHook_)
            laid_.push_back({s, p, IsEnciphered(s.folder) && bytes->size() > std::size_t(kOverlap)
                                       ? bytes->size() - std::size_t(kOverlap)
                                       : bytes->size()});
        // A 1200-byte enciphered sample laid at 0 moves p to 1200 and then back to 1150. The step
        // back also follows the last segment, so the word gap starts inside that sample; the
        // maximum keeps a very short sample from moving p before the word's start.
        p += static_cast<long long>(bytes->size());
        // The next sample of an enciphered folder begins 50 bytes before this
        // one ends and replaces them.
        if (IsEnciphered(s.folder)) p = std::max(start, p - kOverlap);
    }
    for (int i = 1; i <= 10; ++i) segments_[std::size_t(i)] = {};
    return p;
}

// Only the first fault is kept. Taking it leaves sampleFaultSeen_ set, so a later fault does not
// replace it.
void SpeechCore::keepSampleFault(const std::string& path, const std::string& cause) {
    if (sampleFaultSeen_) return;
    sampleFaultSeen_ = true;
    sampleFault_ = SampleFault{path, cause};
}

std::optional<SpeechCore::SampleFault> SpeechCore::takeSampleFault() {
    return std::exchange(sampleFault_, std::nullopt);
}

std::vector<std::string> SpeechCore::checkData() const {
    std::vector<std::string> problems;
    // One listing per folder, names only: a start-up must stay quick. A
    // folder holding as many samples as the data were made with is whole,
    // and its names are not looked up one by one. A folder dated before the
    // data's record of those counts has not changed since (adding or removing
    // a file dates it anew), so it is not even listed.
    struct stat record {};
    const bool recorded = ::stat((base_ / kDataSettingsFile).c_str(), &record) == 0;
    auto unchangedSinceRecord = [&](int folder) {
        struct stat st {};
        if (!recorded || ::stat((base_ / FolderOfCode(folder)).c_str(), &st) != 0) return false;
        // Equal times do not count as older, so a folder changed at the very moment of the record
        // is still listed.
        return st.st_mtim.tv_sec < record.st_mtim.tv_sec ||
               (st.st_mtim.tv_sec == record.st_mtim.tv_sec && st.st_mtim.tv_nsec < record.st_mtim.tv_nsec);
    };
    std::map<int, std::unordered_set<std::string>> present;
    std::map<int, bool> whole;
    // Settles each folder once, on the first name asked for in it, and answers later names from
    // the two maps.
    auto has = [&](int folder, const std::string& name) {
        auto w = whole.find(folder);
        if (w == whole.end() && keys_.samples.count(folder) && unchangedSinceRecord(folder)) {
            present.emplace(folder, std::unordered_set<std::string>());
            w = whole.emplace(folder, true).first;
        }
        if (w == whole.end()) {
            std::unordered_set<std::string> names;
            std::size_t count = 0;
            const auto expected = keys_.samples.find(folder);
            const bool counting = expected != keys_.samples.end();
            if (DIR* d = ::opendir((base_ / FolderOfCode(folder)).c_str())) {
                while (const dirent* e = ::readdir(d)) {
                    const std::string_view n = e->d_name;
                    if (n.size() > 4 && n.substr(n.size() - 4) == ".PCM") ++count;
                    // Without a recorded count, the names are needed anyway and are gathered in
                    // this one listing.
                    if (!counting) names.insert(e->d_name);
                }
                ::closedir(d);
            }
            // A folder that cannot be opened counts as holding none, so when samples are expected
            // its names are all reported.
            const bool complete = counting && count >= expected->second;
            if (counting && !complete) {  // something is missing: find what
                if (DIR* d = ::opendir((base_ / FolderOfCode(folder)).c_str())) {
                    while (const dirent* e = ::readdir(d)) names.insert(e->d_name);
                    ::closedir(d);
                }
            }
            present.emplace(folder, std::move(names));
            w = whole.emplace(folder, complete).first;
        }
        return w->second || present[folder].count(name + ".PCM") != 0;
    };
    auto check = [&](int folder, const std::string& name) {
        if (name.empty() || name.compare(" ") <= 0 || name.compare("z") >= 0) return;
        // Reported per list entry: two words sharing a code give the same path twice.
        if (!has(folder, name)) problems.push_back((base_ / (FolderOfCode(folder) + name + ".PCM")).string());
    };
    word_.forEach([&](const std::string&, const WordList::Entry& e) { check(5, e.code); });
    for (int n = 1; n <= 8; ++n)
        special_[std::size_t(n)].forEach([&](const std::string&, const WordList::Entry& e) { check(5 + n, e.code); });
    symbol_.forEach([&](const std::string&, const WordList::Entry& e) { check(15, e.code); });
    const std::pair<const WordTable*, int> tables[] = {{&syllables_, 1}, {&finals_, 2}, {&paco_, 4}};
    for (auto [t, folder] : tables)
        for (std::size_t k = 2; k <= t->size(); ++k) check(folder, t->code(k));
    return problems;
}

// Lays the whole text from kStart and returns the position after the last gap. For each word the
// user list comes first, then the exception lists, the sound keys if they are on, the paco table,
// and last the syllables. The first source that has a recording wins, and each one goes through
// layWord, which moves writePosition_.
long long SpeechCore::buildUtterance(const std::string& text) {
    pump();
    utteranceEnd_ = 0;
    bool exceptionPending = false;
    int exceptionNo = 0;
    const std::string scan = TrimLeading(text) + std::string(1, '\0');
    writePosition_ = kStart;
    std::size_t i = 0;
    while (true) {
        pump();
        const ScanWord sw = NextScanWord(scan, i);
        std::string w = TrimLeading(PunctuationWord(sw.word));
        std::string code;
        if (findListWord(w, user_)) {
            // A user word is its own sample name in folder 14. It skips the pause and the other
            // lookups, and the scan resumes at sw.d rather than after it.
            setSegment(1, w, 14);
            layWord(1);
            i = sw.d;
            if (sw.end) break;
            continue;
        }
        if (const int ex = exceptionListOf(w)) {
            exceptionPending = true;
            exceptionNo = ex;
        }
        // The bounds test covers sw.d being 0, where there is no character before it.
        const char lastChar = sw.d >= 1 && sw.d - 1 < scan.size() ? scan[sw.d - 1] : '\0';
        layPause(lastChar);
        // A miss leaves exceptionPending set, so the following words are tried against the same
        // special list until one is found there or another exception word changes the number.
        if (exceptionPending) {
            w = TrimLeading(w);
            if (specialLookup(w, exceptionNo)) {
                // Emptied so that neither findPaco nor the test before syllabify lets the word
                // sound a second time.
                w.clear();
                layWord(1);
                if (hooks_.status2) hooks_.status2("pc ");
                exceptionPending = false;
            }
            i = sw.d;
        } else {
            i = sw.d + 1;
        }
        w = TrimLeading(w);
        if (soundKeys_ && findListWord(w, word_, &code)) {
            setSegment(1, code, 5);
            layWord(1);
        } else if (findPaco(w)) {
            layWord(1);
        } else if (!w.empty() && w != " " && w.compare(" ") > 0) {
            syllabify(TrimLeading(FoldFinalAccent(w)));
        }
        if (sw.end) break;
    }
    return writePosition_;
}

// True only when the text has at least one word and each of its words is in the word list; a blank
// text is not a key. It asks word_ directly and so leaves lookupFound_ alone.
bool SpeechCore::isKeyText(const std::string& text) const {
    const std::string scan = TrimLeading(text) + std::string(1, '\0');
    bool any = false;
    for (std::size_t i = 0;;) {
        const ScanWord sw = NextScanWord(scan, i);
        const std::string w = TrimLeading(PunctuationWord(sw.word));
        if (!w.empty() && w.compare(" ") > 0) {
            if (!word_.find(w)) return false;
            any = true;
        }
        i = sw.d + 1;
        if (sw.end) break;
    }
    return any;
}

// Splits a word into recorded pieces, longest match first come from the left. Each round tries
// longer and longer pieces from the same place, and a longer hit overwrites segment j. If BA and
// BAN are both syllables, BANCO gets BAN in segment 1 and goes on at position 4; if CO is both a
// syllable and a final, the final takes segment 2 and the word ends.
void SpeechCore::syllabify(const std::string& word) {
    static const char* const marks[] = {",", ";", ":", "\"", "?", "!", ".", "(", ")"};
    if (word.compare(" ") <= 0) return;
    // A lone mark has no syllables; its pause has already been laid by layPause.
    for (const char* m : marks)
        if (word == m) return;
    const std::string W = FoldForSyllables(TrimLeading(word));
    for (int k = 1; k <= 10; ++k) segments_[std::size_t(k)].name.clear();
    const std::size_t L = W.size();
    std::size_t from = 1;
    int j = 1;
    std::size_t restStart = 1;
    std::string last, rest;
    int letter = 1;
    // Gives the table group for a piece from its first letter. A piece that starts with anything
    // else reuses the group of the previous call, which is why letter lives outside. Lower case
    // falls into group 26 for syllables but group 1 for finals.
    auto letterFor = [&](const std::string& s, bool forFinals) {
        if (s.empty()) return letter;
        const char c = s[0];
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            letter = c - 64;
            if (!forFinals && letter > 26) letter = 26;
            if (forFinals && letter > 27) letter = 1;
        }
        return letter;
    };
    auto finalOf = [&](const std::string& r, std::string* code) {
        bool hit = false;
        // When several finals are equal to the text, the last one's code is used.
        finals_.forEachEqualInWideGroup(r, std::size_t(letterFor(r, true)), [&](std::size_t k) {
            hit = true;
            *code = finals_.code(k);
        });
        return hit;
    };
    do {
        for (std::size_t n = 1; n <= L; ++n) {
            pump();
            const std::string sub = from - 1 < L ? W.substr(from - 1, n) : std::string();
            std::string acc, code;
            bool pending = false;
            {
                // The symbol test is only a side question and must not show in lookupFound_.
                const bool was = lookupFound_;
                std::string sym;
                if (findListWord(sub, symbol_, &sym)) {
                    setSegment(j, sym, 15);
                    pending = true;
                    ++j;
                }
                lookupFound_ = was;
            }
            if (finalOf(rest, &code)) {
                last = sub;
                setSegment(j, code, 2);
            }
            if (!sub.empty()) {
                syllables_.forEachEqualInWideGroup(sub, std::size_t(letterFor(sub, false)), [&](std::size_t k) {
                    last = sub;
                    restStart = from;
                    pending = true;
                    // Codes of several equal entries are joined into one sample name; acc starts
                    // empty again for each length.
                    acc += syllables_.code(k);
                });
            }
            if (pending) setSegment(j, acc, 1);
            // What is left of the word from the last matched syllable, at most 30 characters. If
            // that is a final, it replaces the syllable just set.
            rest = restStart - 1 < L ? W.substr(restStart - 1, 30) : std::string();
            if (finalOf(rest, &code)) {
                last = sub;
                setSegment(j, code, 2);
            }
        }
        // Moves past the piece matched last. last keeps its text between rounds, so a round
        // without a hit advances by the earlier length; it is empty only when nothing has matched
        // so far, and that ends the loop.
        from += last.size();
        ++j;
    } while (!last.empty() && from <= L);
    // j already points past the last segment, hence the minus one; a single character lays only
    // segment 1.
    layWord(L > 1 ? j - 1 : 1);
}

}  // namespace nb::speech
