#include "speech/DataBuilder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "SpeechTestData.h"
#include "speech/SpeechCore.h"
#include "speech/WordLists.h"

namespace nb::speech {
namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;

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
}

}  // namespace
}  // namespace nb::speech
