// Speech-data files: one file of a small, whole data set removed or replaced
// by the input (a word list, a table given before enciphering, the key
// settings, the header template or a sample); the readers take any bytes, and the engine
// starts on the data and speaks. Damage is reported at most once, and nothing
// escapes from speaking.
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "common/Input.h"
#include "common/MiniSpeechData.h"
#include "common/Target.h"
#include "common/TempDir.h"
#include "speech/SampleStore.h"
#include "speech/SpeechCore.h"
#include "speech/WordLists.h"

using namespace nb;
namespace fs = std::filesystem;

namespace {

const fuzz::MiniSpeechData& base() {
    static const fuzz::MiniSpeechData d;
    return d;
}

// The whole data set, written once; each input replaces one file and puts it back.
const fs::path& folder() {
    static const fs::path f = [] {
        const fs::path p = fuzz::tempDir() / "speechdata";
        base().write(p);
        return p;
    }();
    return f;
}

// One file of the data replaced, or removed (no bytes given), until the end of the input.
struct Replaced {
    fs::path path;
    std::string original;
    Replaced(const std::string& name, const std::optional<std::string>& bytes)
        : path(folder() / name), original(base().files.at(name)) {
        if (bytes) fuzz::writeFile(path, *bytes);
        else fs::remove(path);
    }
    ~Replaced() { fuzz::writeFile(path, original); }
};

void readers(const std::string& bytes) {
    using namespace speech;
    const fs::path file = fuzz::tempDir() / "file";
    fuzz::writeFile(file, bytes);
    for (ListMode mode : {ListMode::WordCode, ListMode::WordOnly, ListMode::User}) {
        WordList list;
        const LoadResult r = LoadWordList(list, file, mode);
        FUZZ_CHECK(r != LoadResult::Missing, "a list file not found");
        if (mode == ListMode::User) FUZZ_CHECK(list.size() <= 250, "the user list holds more than 250 words");
    }
    WordTable t;
    t.loadText(bytes);
    FUZZ_CHECK(t.size() <= WordTable::kMaxEntries, "a table larger than its limit");
    for (std::size_t l = 0; l <= t.indexSize() + 1; ++l) {
        const std::size_t e = t.indexEntry(l);
        FUZZ_CHECK(e <= t.size(), "an index entry past the table");
        (void)t.inGroup(bytes.substr(0, 3), l);
        t.forEachEqualInWideGroup(bytes.substr(0, 2), l, [&](std::size_t k) { (void)t.code(k); });
    }
    try {
        const speech::DataKeys keys = speech::ReadDataKeys(file);
        FUZZ_CHECK(keys.tables.size() == 54, "a settings file taken with a tables key of another length");
    } catch (const speech::SpeechIoError&) {
        // Damaged settings are refused by their path.
    }
    SampleStore store(4096);
    if (store.loadHeaderTemplate(file).empty()) {
        store.setHeaderFields(100, 44100);
        FUZZ_CHECK(store.channels() == 1 && store.bitsPerSample() == 8, "a header taken in another format");
    }
}

}  // namespace

FUZZ_TARGET(speech_data) {
    fuzz::Input in(data, size);
    const fuzz::MiniSpeechData& d = base();
    static const std::vector<std::string> names = [&d] {
        std::vector<std::string> n;
        for (const auto& [name, bytes] : d.files) n.push_back(name);
        return n;
    }();
    const std::string name = names[in.pick(names.size())];
    const bool removed = in.byte() == 0;
    const std::string bytes = in.rest();
    readers(bytes);
    const Replaced replaced(name, removed ? std::nullopt
                                          : std::optional(d.tables.count(name) ? d.encipherTable(bytes) : bytes));
    fuzz::EngineRig r(folder(), fuzz::tempDir() / "engine");
    const bool started = r.engine->ready();
    const std::size_t atStart = r.reports.size();
    FUZZ_CHECK(atStart <= 1, "damaged data reported " + std::to_string(atStart) + " times at start-up");
    if (started) {
        r.engine->SpeakText("Bonjour non, 12 plus 3 egal 15 chat SP3 table nation EST");
        r.engine->ReadAloud("Bonjour! Le chat: 1 234,5 + 7 % = 1 241,5. \xC3\xA9l\xC3\xA9phant SP2 @ | partir.");
        r.collect();
    }
    FUZZ_CHECK(r.reports.size() <= 1, "damaged data reported more than once: " + name);
    // Only a sample made empty is told while speaking, when it is first laid;
    // everything else is told at start or not at all.
    const bool emptySample = !removed && bytes.empty() && name.ends_with(".PCM");
    if (started && r.reports.size() != atStart)
        FUZZ_CHECK(emptySample && r.reports.back().find(name + " ne peut pas être lu (il est vide)") != std::string::npos,
                   "damaged data reported while speaking: " + name + ": " + r.reports.back());
}
