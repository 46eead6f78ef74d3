#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "speech/Blowfish.h"
#include "speech/SpeechCore.h"

namespace nb::speech {
namespace {

namespace fs = std::filesystem;

// A data folder holding only what each case lays.
struct Folder {
    fs::path path = fs::temp_directory_path() / ("numbrel-utter-" + std::to_string(::getpid()));
    Folder() {
        fs::remove_all(path);
        for (int c = 1; c <= 15; ++c) fs::create_directories(path / FolderOfCode(c));
    }
    ~Folder() { fs::remove_all(path); }
    void sample(int folder, const std::string& name, std::vector<std::uint8_t> bytes, const std::string& key = {}) {
        if (IsEnciphered(folder)) EncipherBuffer(key, bytes.data(), bytes.size());
        std::ofstream(path / (FolderOfCode(folder) + name + ".PCM"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
};

struct Core : ::testing::Test {
    Folder dir;
    SpeechCore core{200000};
    Core() {
        core.setBaseFolder(dir.path);
        core.setSampleFolder(dir.path);
    }
};

TEST_F(Core, OneListedWordFollowsTheWorkedExample) {
    core.wordList().add("NON", "N1");
    dir.sample(5, "N1", std::vector<std::uint8_t>(1000, 0x33));
    EXPECT_EQ(core.buildUtterance("NON"), 1067);
    EXPECT_EQ(core.utteranceEnd(), 1056);
    EXPECT_EQ(core.store().at(55), SampleStore::kSilence);
    EXPECT_EQ(core.store().at(56), 0x33);
    EXPECT_EQ(core.store().at(1055), 0x33);
    EXPECT_EQ(core.store().at(1056), SampleStore::kSilence);
}

TEST_F(Core, EncipheredSamplesOverlapByFifty) {
    DataKeys keys;
    keys.folders[1] = "clef";
    core.setKeys(keys);
    std::vector<std::uint8_t> a(2000, 0x11), b(2000, 0x22);
    dir.sample(1, "SA", a, "clef");
    dir.sample(1, "SB", b, "clef");
    core.segment(1) = {"SA", 1};
    core.segment(2) = {"SB", 1};
    EXPECT_EQ(core.loadSegments(56, 2), 3956);
    EXPECT_EQ(core.store().at(2005), 0x11);
    EXPECT_EQ(core.store().at(2006), 0x22);
    EXPECT_EQ(core.store().at(4005), 0x22);
    // A missing enciphered sample is skipped; the rest is laid.
    core.segment(1) = {"NONE", 1};
    core.segment(2) = {"SB", 1};
    EXPECT_EQ(core.loadSegments(56, 2), 56 + 2000 - 50);
    EXPECT_EQ(core.store().at(56), 0x22);
}

TEST_F(Core, SegmentEntriesSkippedAbandonedOrCut) {
    dir.sample(5, "P1", std::vector<std::uint8_t>(100, 1));
    dir.sample(5, "P2", std::vector<std::uint8_t>(100, 2));
    // A name from "z" on is skipped, the entries after it still laid.
    core.segment(1) = {"P1", 5};
    core.segment(2) = {"zeta", 5};
    core.segment(3) = {"P2", 5};
    EXPECT_EQ(core.loadSegments(56, 3), 256);
    // An empty entry abandons the whole word.
    core.segment(1) = {"P1", 5};
    core.segment(2) = {"", 5};
    EXPECT_EQ(core.loadSegments(56, 2), 56);
    // A plain sample that is missing or empty is skipped; the rest is laid.
    dir.sample(5, "EMPTY", {});
    core.segment(1) = {"P1", 5};
    core.segment(2) = {"MISSING", 5};
    core.segment(3) = {"EMPTY", 5};
    core.segment(4) = {"P2", 5};
    EXPECT_EQ(core.loadSegments(56, 4), 256);
    EXPECT_EQ(core.store().at(156), 2);
}

TEST_F(Core, PausesAndGaps) {
    core.setPositions(45, 0);
    core.layPause('?');
    EXPECT_EQ(core.utteranceEnd(), 45 + 6001);
    EXPECT_EQ(core.writePosition(), 45 + 6012);
    core.layPause('x');
    EXPECT_EQ(core.writePosition(), 45 + 6012 + 11);
    // "CIAO , BELLO": a comma standing apart lays its silence, one right
    // after a word does not.
    core.setDryRun(true);
    const long long apart = core.buildUtterance("CIAO , BELLO");
    const long long joined = core.buildUtterance("CIAO, BELLO");
    EXPECT_EQ(apart - joined, 3001 + 11 + 11);  // the comma's silence, its gap and its word's gap
}

TEST_F(Core, AnUtterancePastTheEndOfTheStoreIsCut) {
    SpeechCore small(3000);
    small.setBaseFolder(dir.path);
    small.wordList().add("LONG", "L1");
    dir.sample(5, "L1", std::vector<std::uint8_t>(5000, 9));
    const long long end = small.buildUtterance("LONG LONG");
    EXPECT_GT(end, 3000);
    EXPECT_EQ(small.store().capacity(), 3000u);
    EXPECT_EQ(small.store().at(2999), 9);
}

TEST(SampleStoreGrowth, ReservesAsUtterancesNeedUpToItsSize) {
    SampleStore store(5u << 20);
    EXPECT_EQ(store.reserved(), 0u);  // a start-up touches nothing
    store.silence(44, 39999999);
    EXPECT_EQ(store.reserved(), 0u);
    const std::vector<std::uint8_t> bytes(100, 7);
    store.write(10, bytes.data(), bytes.size());
    const std::size_t first = store.reserved();
    EXPECT_GE(first, 110u);
    EXPECT_LT(first, store.capacity());
    // Past the first size: the store grows and keeps what was laid.
    EXPECT_EQ(store.write(static_cast<long long>(first) + 5, bytes.data(), bytes.size()), 100u);
    EXPECT_GT(store.reserved(), first + 100);
    EXPECT_EQ(store.at(10), 7);
    EXPECT_EQ(store.at(first + 104), 7);
    EXPECT_EQ(store.at(first), SampleStore::kSilence);
    // Never past its size: the end of a long utterance is cut.
    EXPECT_EQ(store.write(static_cast<long long>(5u << 20) - 40, bytes.data(), bytes.size()), 40u);
    EXPECT_EQ(store.reserved(), store.capacity());
    EXPECT_EQ(store.dataFor(std::size_t(1) << 30)[(5u << 20) - 1], 7);
}

// A table text in the engine's form: an unsearched first line, every letter
// beginning at least one word, sorted, the end mark.
std::string tableText(std::vector<std::string> words, const std::string& prefix, bool lettersAsWords) {
    for (char c = 'A'; c <= 'Z'; ++c) words.push_back(std::string(1, c) + (lettersAsWords ? "" : "~"));
    std::sort(words.begin(), words.end());
    std::string t = "\x01=" + prefix + "0\r\n";
    for (const auto& w : words) t += w + "=" + prefix + w + "\r\n";
    return t + "ZZZZZZZ\r\n";
}

// The syllabifier on a small table set, looked at through the segments laid.
TEST_F(Core, Syllabifier) {
    core.syllables().loadText(tableText({"MA", "MAI", "ON", "PAR", "TI", "TIR"}, "s", true));
    core.finals().loadText(tableText({"SON", "TION"}, "f", false));
    core.setDryRun(true);
    using Names = std::vector<std::string>;
    auto names = [&](const std::string& w) {
        core.setPositions(45, 0);
        core.syllabify(w);
        Names n;
        for (const auto& s : core.lastWord()) n.push_back(s.name + "/" + std::to_string(s.folder));
        return n;
    };
    struct Case {
        const char* word;
        Names segments;
    } cases[] = {
        {"PARTIR", Names{"sPAR/1", "sTIR/1"}},  // the longest syllable at each start
        {"MAISON", Names{"sMAI/1", "fSON/2"}},  // a remainder that is a final ends the word
        {"PARTITION", Names{"sPAR/1", "sTI/1", "fTION/2"}},
        {"MA\xCETRE", Names{"sMAI/1", "sT/1", "sR/1", "sE/1"}},  // a circumflexed letter read as its base
        {"A", Names{"sA/1"}},
    };
    for (const auto& c : cases) EXPECT_EQ(names(c.word), c.segments) << c.word;
    // A piece that no syllable covers leaves an empty entry: the word is
    // then not heard.
    names("MA9");
    ASSERT_EQ(core.lastWord().size(), 2u);
    EXPECT_EQ(core.lastWord()[1].name, "");
    // Nothing at all for punctuation or a blank.
    core.setPositions(45, 0);
    core.syllabify("?");
    EXPECT_EQ(core.writePosition(), 45);
}

}  // namespace
}  // namespace nb::speech
