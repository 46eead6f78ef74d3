#include "speech/DataBuilder.h"

#include <gtest/gtest.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string_view>

#include "speech/Blowfish.h"
#include "speech/TextPasses.h"

#include "FileCases.h"
#include "SpeechTestData.h"
#include "speech/SpeechCore.h"
#include "speech/WordLists.h"
#include "ui/FileWrites.h"

namespace nb::speech {
namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;

// A stand-in for another account in a temporary folder open to all without
// the sticky bit, at the one moment no real account can be made to hit: the
// next `swapsLeft` folders made (by mkdtemp, below) are renamed away at once,
// before the program holds them, and another account's folder (made as root
// and given to "nobody"; where root is not had, a link to a folder) is put
// at the name, as that account's rename would leave them.
std::atomic<int> swapsLeft{0};

void swapAway(const char* made) {
    const std::string name = made, moved = name + ".moved";
    if (::rename(name.c_str(), moved.c_str()) != 0) return;
    if (::geteuid() == 0) {
        if (::mkdir(name.c_str(), 0700) == 0) (void)::chown(name.c_str(), 65534, 65534);
    } else {
        (void)::symlink(moved.c_str(), name.c_str());
    }
}

}  // namespace
}  // namespace nb::speech

extern "C" char* mkdtemp(char* name) noexcept {
    using Real = char* (*)(char*);
    static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "mkdtemp"));
    char* made = real(name);
    int left = nb::speech::swapsLeft.load();
    while (made && left > 0 && !nb::speech::swapsLeft.compare_exchange_weak(left, left - 1)) {
    }
    if (made && left > 0) nb::speech::swapAway(made);
    return made;
}

namespace nb::speech {
namespace {

TEST(DataBuilder, WordsAsTheEngineLooksThemUp) {
    struct Case {
        const char* key;
        V spoken, read;
    } cases[] = {
        {"Nonsansron ", V{"NONSANSRON"}, V{"NONSANSRON"}},
        {"plus-retiens", V{"PLUS-RETIENS"}, V{"PLUSRETIENS"}},
        {"divis\xE9", V{"DIVIS\xE9"}, V{"DIVISE'"}},
        {"R\xE9sultats ", V{"R\xE9SULTATS"}, V{"R\xE9SULTATS"}},
        {"71", V{"71"}, V{"SOIXANTEETONZE"}},
        {"No, copy above ", V{"NO", "COPY", "ABOVE"}, V{"NO", "COPY", "ABOVE"}},
        {"", V{"LLL"}, V{}},
        {"97", V{"97"}, V{"QUATREVINGTDIXSEPT"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SpokenWords(c.key, "+"), c.spoken) << c.key;
        EXPECT_EQ(ReadWords(c.key, "+"), c.read) << c.key;
    }
}

TEST(DataBuilder, FrenchSyllables) {
    struct Case {
        const char* word;
        V syllables;
    } cases[] = {
        {"MAISON", V{"MAI", "SON"}},       {"PARTIR", V{"PAR", "TIR"}},
        {"TABLE", V{"TA", "BLE"}},         {"ABSTRAIT", V{"ABS", "TRAIT"}},
        {"QUATRE", V{"QUA", "TRE"}},       {"E'LE'PHANT", V{"E'", "LE'", "PHANT"}},
        {"L'", V{"L'"}},                   {"ST", V{"ST"}},
    };
    for (const auto& c : cases) EXPECT_EQ(FrenchSyllables(c.word), c.syllables) << c.word;
}

// Every entry of the small set names a sample that exists, and its tables
// decipher with the key of its own settings file.
TEST(DataBuilder, SmallSetIsComplete) {
    const fs::path data = test::SmallSpeechData();
    std::ifstream in(data / "parole.db");
    std::string line;
    int entries = 0;
    while (std::getline(in, line)) {
        auto [w, c] = SplitEntry(line.substr(0, line.size() - 1));
        EXPECT_TRUE(fs::file_size(data / "parlun" / (c + ".PCM")) > 0) << w;
        ++entries;
    }
    EXPECT_GT(entries, 100);
    SpeechCore core(1000);
    core.setBaseFolder(data);
    core.setSampleFolder(data);
    core.setKeys(ReadDataKeys(data / kDataSettingsFile));
    core.loadWordTables();
    EXPECT_EQ(core.syllables().indexSize(), 27u);  // every letter, and the closing entry
    EXPECT_EQ(core.paco().indexSize(), 27u);
    EXPECT_EQ(core.finals().indexSize(), 27u);
    EXPECT_TRUE(core.findPaco("NONSANSCROCOUVRRONDE"));
    for (std::size_t k = 1; k <= core.syllables().size(); ++k)
        EXPECT_TRUE(fs::exists(data / "a2" / (core.syllables().code(k) + ".PCM"))) << core.syllables().word(k);
    // Every sample folder is dated before the record of its sample count, so
    // that a start-up takes the count for it without listing it.
    const auto recorded = fs::last_write_time(data / kDataSettingsFile);
    for (int code = 1; code <= 15; ++code)
        EXPECT_LT(fs::last_write_time(data / FolderOfCode(code)), recorded) << FolderOfCode(code);
    core.loadLists();
    EXPECT_EQ(core.checkData(), std::vector<std::string>());
}

// The builder keeps the keys of data it made before, but settings cut short
// (a build or a copy stopped midway) are no keys: it makes the data again
// with new ones rather than stop.
TEST(DataBuilder, MakesTheDataAgainOverCutShortSettings) {
    const fs::path root = fs::temp_directory_path() / ("numbrel-rebuild-" + std::to_string(::getpid()));
    const fs::path source = test::SourceDir() / "tools" / "speechdata";
    std::string whole;
    std::getline(std::ifstream(test::SmallSpeechData() / kDataSettingsFile), whole, '\0');
    const std::string cuts[] = {"", whole.substr(0, whole.find("tables=") + 20), whole.substr(0, whole.find("a2=")),
                                whole.substr(0, whole.size() - 1)};
    for (const auto& cut : cuts) {
        SCOPED_TRACE("cut to " + std::to_string(cut.size()) + " bytes");
        fs::remove_all(root);
        fs::create_directories(root / "data");
        std::ofstream(root / "data" / kDataSettingsFile, std::ios::binary) << cut;
        test::WriteTestPhrases(root / "phrases.txt");
        BuildOptions o;
        o.sourceFolder = source;
        o.outFolder = root / "data";
        o.wordList.clear();
        o.phraseFiles = {root / "phrases.txt", source / "letters.txt"};
        o.maxSyllables = o.maxFinals = 0;
        EXPECT_NO_THROW(BuildSpeechData(o));
        SpeechCore core(1000);
        core.setBaseFolder(root / "data");
        core.setSampleFolder(root / "data");
        EXPECT_NO_THROW(core.setKeys(ReadDataKeys(root / "data" / kDataSettingsFile)));
        EXPECT_NO_THROW(core.loadWordTables());
        EXPECT_NO_THROW(core.loadLists());
        EXPECT_EQ(core.checkData(), std::vector<std::string>());
    }
    fs::remove_all(root);
}

// The pieces are the ones the engine asks for: every syllable and final of
// more than one letter serves some word of the word list as the engine cuts
// it; each piece starts and ends on silence; the record says what each says.
TEST(DataBuilder, PiecesAreTheEnginesOwnAndJoinOnSilence) {
    const fs::path data = test::SmallSpeechData();
    SpeechCore core(1000);
    core.setBaseFolder(data);
    core.setSampleFolder(data);
    const DataKeys keys = ReadDataKeys(data / kDataSettingsFile);
    core.setKeys(keys);
    core.loadWordTables();
    core.setDryRun(true);
    std::set<std::pair<int, std::string>> asked;
    for (const char* w : {"BONJOUR", "MAISON", "PARTIR", "NATION", "\xE9L\xE9PHANT", "TABLE"}) {
        core.syllabify(TrimLeading(FoldFinalAccent(w)));
        for (const auto& s : core.lastWord()) asked.insert({s.folder, s.name});
    }
    std::ifstream record(data / kPieceRecordFile);
    std::map<std::string, std::string> said;
    std::string line;
    while (std::getline(record, line))
        if (auto tab = line.find('\t'); tab != std::string::npos && line[0] != '#')
            said[line.substr(0, tab)] = line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
    const std::pair<WordTable*, int> tables[] = {{&core.syllables(), 1}, {&core.finals(), 2}};
    for (auto [table, folder] : tables) {
        for (std::size_t k = 2; k <= table->size(); ++k) {
            const std::string& code = table->code(k);
            const std::string path = FolderOfCode(folder) + code;
            ASSERT_TRUE(said.count(path)) << path;
            if (FoldForSyllables(table->word(k)).size() > 2 && table->word(k).find('~') == std::string::npos) {
                EXPECT_TRUE(asked.count({folder, code})) << table->word(k) << " is recorded but never asked for";
            }
            std::ifstream in(data / (path + ".PCM"), std::ios::binary);
            std::vector<std::uint8_t> pcm((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            DecipherBuffer(keys.folders.at(folder), pcm.data(), pcm.size());
            ASSERT_GT(pcm.size(), std::size_t(SpeechCore::kOverlap)) << path;
            // Without the padding the next piece replaces.
            const std::size_t sounding = pcm.size() - std::size_t(SpeechCore::kOverlap);
            EXPECT_LE(std::abs(int(pcm[0]) - 0x80), 2) << table->word(k);
            EXPECT_LE(std::abs(int(pcm[sounding - 1]) - 0x80), 2) << table->word(k);
        }
    }
    core.loadLists();
    EXPECT_NE(said.at("parlun/" + core.wordList().find("NON")->code).find("\xC9\x94\xCC\x83"), std::string::npos);  // [nɔ̃]
}

// A small build into root/data with the system's temporary folder at
// `temp`: its error, empty when it succeeded.
std::string BuildWithTemporaryFolder(const fs::path& root, const fs::path& temp) {
    const char* before = std::getenv("TMPDIR");
    const std::string kept = before ? before : "";
    ::setenv("TMPDIR", temp.c_str(), 1);
    BuildOptions o;
    o.sourceFolder = test::SourceDir() / "tools" / "speechdata";
    o.outFolder = root / "data";
    std::ofstream(root / "phrases.txt") << "Non\tnon\n";
    std::ofstream(root / "words.txt") << "maison\n";
    std::ofstream(root / "vocabulary.txt") << "as\t[[a]]\n";
    o.phraseFiles = {root / "phrases.txt"};
    o.wordList = root / "words.txt";
    o.vocabularyFile = root / "vocabulary.txt";
    o.jobs = 1;
    std::string failure;
    try {
        BuildSpeechData(o);
        if (!fs::exists(o.outFolder / "parole.db")) failure = "no parole.db made";
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (before) ::setenv("TMPDIR", kept.c_str(), 1);
    else ::unsetenv("TMPDIR");
    return failure;
}

// A folder of the test's own, `shared` in it standing for the system's
// temporary folder (open to every account, sticky, as that one is).
struct TestTemporaryFolder {
    fs::path root, shared;
    explicit TestTemporaryFolder(const std::string& name)
        : root(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()))), shared(root / "tmp") {
        fs::remove_all(root);
        fs::create_directories(shared);
        fs::permissions(shared, fs::perms(01777));
    }
    ~TestTemporaryFolder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// The builder's scratch files go to new folders of its own in the system's
// temporary folder: a folder that is there already under a name it could
// have meant (made by another account, open to all, holding links to a
// user's file) is neither written in nor removed.
TEST(DataBuilder, ScratchFoldersAreItsOwn) {
    const TestTemporaryFolder t("numbrel-builder-scratch");
    const fs::path &root = t.root, &shared = t.shared, notes = root / "notes.txt";
    std::ofstream(notes) << "mes notes";
    // Every name the builder could have given its one worker's folder.
    const fs::path taken = shared / ("numbrel-speechdata-" + std::to_string(::getpid()) + "-0");
    fs::create_directories(taken);
    fs::permissions(taken, fs::perms(0777));
    for (const char* name : {"t.txt", "t.wav", "t.raw", "t.ipa", "w.txt", "trace.txt"})
        fs::create_symlink(notes, taken / name);
    EXPECT_EQ(BuildWithTemporaryFolder(root, shared), "");
    EXPECT_EQ(nb::test::fileBytes(notes), "mes notes");
    EXPECT_TRUE(fs::is_directory(taken));
    if (fs::is_directory(taken)) {
        EXPECT_EQ(nb::test::entries(taken), 6u);  // the links, left as they were
    }
    EXPECT_EQ(nb::test::entries(shared), 1u);  // its own folders gone
}

// In a temporary folder open to all without the sticky bit, another account
// renames each worker's scratch folder away as soon as it appears and puts a
// link to a folder of its own at the name: the build goes on in the folders
// it made, wherever they now are, leaves them empty, and writes and reads
// nothing through the link.
TEST(DataBuilder, AScratchFolderSwappedForALinkGetsNothingThroughIt) {
    const TestTemporaryFolder t("numbrel-builder-swapped");
    fs::permissions(t.shared, fs::perms(0777));  // no sticky bit
    const std::string prefix = "numbrel-speechdata-";
    const fs::path theirs = t.shared / "theirs";
    nb::test::AnotherAccountMeanwhile other([&] {
        if (!fs::exists(theirs) && ::mkdir(theirs.c_str(), 0777) != 0) return 0;
        int swapped = 0;
        std::error_code ec;
        for (fs::directory_iterator it(t.shared, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename();
            if (!name.starts_with(prefix) || name.size() != prefix.size() + 6 || !it->is_directory(ec) ||
                it->is_symlink(ec))
                continue;
            if (::rename(it->path().c_str(), (t.shared / ("moved-" + name)).c_str()) == 0 &&
                ::symlink(theirs.c_str(), it->path().c_str()) == 0)
                ++swapped;
        }
        return swapped;
    });
    const std::string failure = BuildWithTemporaryFolder(t.root, t.shared);
    const long swapped = other.stop();
    if (swapped < 0) GTEST_SKIP() << "no other account to run as";
    ASSERT_LT(swapped, 256) << "the other account's process failed";
    EXPECT_GT(swapped, 0) << "no scratch folder was swapped while the build ran";
    EXPECT_EQ(failure, "");
    EXPECT_EQ(nb::test::entries(theirs), 0u) << "the build wrote through the other account's link";
    for (const auto& e : fs::directory_iterator(t.shared))
        if (e.path().filename().string().starts_with("moved-")) {
            EXPECT_EQ(nb::test::entries(e.path()), 0u) << e.path();
        }
}

// A worker's new scratch folder that another account swaps away before the
// worker holds it (its folder put there, or a link) is given up for
// another, as often as that happens: the build goes on, in folders of its
// own, and leaves what the other account put at the names as it is.
TEST(DataBuilder, AScratchFolderSwappedAsItIsMadeIsMadeAgain) {
    const TestTemporaryFolder t("numbrel-builder-taken");
    fs::permissions(t.shared, fs::perms(0777));  // no sticky bit
    swapsLeft = 2;  // the first worker's first two folders
    const std::string failure = BuildWithTemporaryFolder(t.root, t.shared);
    EXPECT_EQ(swapsLeft.exchange(0), 0) << "no folder was swapped";
    EXPECT_EQ(failure, "");
    std::size_t moved = 0;
    for (const auto& e : fs::directory_iterator(t.shared)) {
        const std::string name = e.path().filename();
        if (!name.ends_with(".moved")) continue;
        ++moved;
        EXPECT_EQ(nb::test::entries(e.path()), 0u) << e.path();
        // What stands at its name is the other account's still.
        const fs::path at = t.shared / name.substr(0, name.size() - 6);
        struct stat st {};
        ASSERT_EQ(::lstat(at.c_str(), &st), 0) << at;
        EXPECT_TRUE(::geteuid() == 0 ? S_ISDIR(st.st_mode) && st.st_uid == 65534 : S_ISLNK(st.st_mode)) << at;
    }
    EXPECT_EQ(moved, 2u);
}

// A scratch folder is held for its owner's life: a sweep beside it (another
// build's, at work at once) leaves it; once its process has died without a
// word (killed), the next sweep removes it.
TEST(DataBuilder, AScratchFolderIsHeldWhileItsRunLives) {
    const TestTemporaryFolder t("numbrel-builder-held");
    const std::string prefix = (t.shared / "numbrel-speechdata-").string();
    constexpr std::string_view files[] = {"t.wav"};
    {
        const ui::ScratchFolder live(prefix);
        ASSERT_EQ(live.folder().error, 0);
        std::ofstream(live.folder().path / "t.wav") << "RIFF";
        EXPECT_EQ(ui::removeScratchOfEndedRuns(prefix, files), 0u);
        EXPECT_TRUE(fs::exists(live.folder().path / "t.wav"));
    }
    EXPECT_EQ(nb::test::entries(t.shared), 0u);  // removed with its object
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const ui::ScratchFolder killed(prefix);
        std::ofstream(killed.folder().path / "t.wav") << "RIFF";
        ::_exit(killed.folder().error);  // no destructor runs, as with SIGKILL
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(nb::test::entries(t.shared), 1u);
    EXPECT_EQ(ui::removeScratchOfEndedRuns(prefix, files), 1u);
    EXPECT_EQ(nb::test::entries(t.shared), 0u);
}

// A scratch folder is emptied through the folder it holds: where its name
// was taken away while the run lived (renamed in a temporary folder open to
// all, another folder put there), what now stands at the name is left whole,
// and the run's own folder is emptied wherever it went.
TEST(DataBuilder, AScratchFolderMovedAwayLeavesWhatStandsAtItsName) {
    const TestTemporaryFolder t("numbrel-builder-moved");
    const std::string prefix = (t.shared / "numbrel-speechdata-").string();
    const fs::path moved = t.root / "moved";
    fs::path name;
    {
        const ui::ScratchFolder live(prefix);
        ASSERT_EQ(live.folder().error, 0);
        name = live.folder().path;
        std::ofstream(name / "t.wav") << "RIFF";
        fs::rename(name, moved);
        fs::create_directory(name);
        std::ofstream(name / "t.wav") << "someone else's";
    }
    EXPECT_EQ(nb::test::fileBytes(name / "t.wav"), "someone else's");
    EXPECT_TRUE(fs::is_directory(moved));
    if (fs::is_directory(moved)) {
        EXPECT_EQ(nb::test::entries(moved), 0u);
    }
}

// A build removes the scratch folders that killed builds of this account
// left in the temporary folder, and nothing else there: not a live build's
// (its lock held), not another account's, not one that others may enter,
// not a link, not a folder holding a file the builder never writes there,
// not a name of another form.
TEST(DataBuilder, RemovesTheScratchFoldersOfKilledBuilds) {
    const TestTemporaryFolder t("numbrel-builder-killed");
    const fs::path &root = t.root, &shared = t.shared, elsewhere = root / "elsewhere";
    fs::create_directories(elsewhere);
    // A folder as a killed worker leaves it: mode 0700, holding `files`.
    const auto killed = [](const fs::path& dir, std::vector<std::string> files) {
        fs::create_directory(dir);
        fs::permissions(dir, fs::perms(0700));
        for (const auto& f : files) std::ofstream(dir / f) << "RIFF";
        return true;
    };
    int held = -1;
    struct Case {
        const char* name;
        std::function<bool(const fs::path&)> make;  // false: cannot be made here
        bool removed;
    } cases[] = {
        {"a killed worker's folder", [&](const fs::path& d) { return killed(d, {"t.txt", "t.wav", "t.ipa"}); }, true},
        {"a killed worker's folder of the word list", [&](const fs::path& d) { return killed(d, {"w.txt", "trace.txt"}); },
         true},
        {"a worker's folder killed as soon as it was made", [&](const fs::path& d) { return killed(d, {}); }, true},
        {"a live worker's folder",
         [&](const fs::path& d) {
             killed(d, {"t.raw"});
             held = ::open(d.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
             return held >= 0 && ::flock(held, LOCK_EX) == 0;
         },
         false},
        {"another account's folder",
         [&](const fs::path& d) {
             return nb::test::asAnotherAccount([&] { return ::mkdir(d.c_str(), 0700) == 0 ? 0 : 1; }) == 0;
         },
         false},
        {"a folder others may enter",
         [&](const fs::path& d) {
             killed(d, {"t.wav"});
             fs::permissions(d, fs::perms(0755));
             return true;
         },
         false},
        {"a link to a folder of the account's",
         [&](const fs::path& d) {
             killed(elsewhere / "scratch", {"t.wav"});
             fs::create_directory_symlink(elsewhere / "scratch", d);
             return true;
         },
         false},
        {"a folder holding a file the builder never writes there",
         [&](const fs::path& d) { return killed(d, {"t.wav", "notes.txt"}); }, false},
        {"a folder holding a link named as a scratch file",
         [&](const fs::path& d) {
             killed(d, {});
             std::ofstream(elsewhere / "notes.txt") << "mes notes";
             fs::create_symlink(elsewhere / "notes.txt", d / "t.wav");
             return true;
         },
         false},
        {"a folder holding a folder", [&](const fs::path& d) { return killed(d, {}) && fs::create_directory(d / "t.wav"); },
         false},
        {"a file of the name",
         [&](const fs::path& d) { return bool(std::ofstream(d) << "mes notes"); }, false},
    };
    // Names of the form mkdtemp gives, one per case; and two of other forms.
    std::vector<fs::path> made;
    std::vector<std::string> notMade;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const fs::path at = shared / ("numbrel-speechdata-kill" + std::string(1, char('A' + i)) + "z");
        if (cases[i].make(at)) made.push_back(at);
        else {
            made.emplace_back();
            notMade.push_back(cases[i].name);
        }
    }
    const fs::path longer = shared / "numbrel-speechdata-notes-2025", dotted = shared / "numbrel-speechdata-ab.cde";
    killed(longer, {"t.wav"});
    killed(dotted, {"t.wav"});

    EXPECT_EQ(BuildWithTemporaryFolder(root, shared), "");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        if (made[i].empty()) continue;
        EXPECT_EQ(!fs::exists(fs::symlink_status(made[i])), cases[i].removed) << cases[i].name;
    }
    EXPECT_TRUE(fs::exists(longer / "t.wav"));
    EXPECT_TRUE(fs::exists(dotted / "t.wav"));
    EXPECT_TRUE(fs::exists(elsewhere / "scratch" / "t.wav"));
    EXPECT_EQ(nb::test::fileBytes(elsewhere / "notes.txt"), "mes notes");
    if (held >= 0) ::close(held);
    if (!notMade.empty()) GTEST_SKIP() << "not made here: " << notMade.front();
}

}  // namespace
}  // namespace nb::speech
