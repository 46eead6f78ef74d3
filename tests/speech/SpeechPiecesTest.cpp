#include "speech/SpeechPieces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace nb::speech {
namespace {

// A tone of the given amplitude between silences, as espeak-ng leaves a piece.
std::vector<std::int16_t> tone(double amplitude, int lead, int body, int tail, double offset = 0) {
    std::vector<std::int16_t> v(std::size_t(lead + body + tail), std::int16_t(offset));
    for (int i = 0; i < body; ++i)
        v[std::size_t(lead + i)] = std::int16_t(offset + amplitude * std::sin(2 * 3.14159265 * 220.0 * i / 44100.0));
    return v;
}

double rmsDb(const std::vector<std::uint8_t>& p) {
    double sum = 0;
    for (auto b : p) sum += (double(b) - 128) * (double(b) - 128);
    return 20 * std::log10(std::sqrt(sum / double(p.size())) / 128.0);
}

// Every piece starts and ends on silence, with no step over 2 at its
// edges, and loud and quiet sources come out equally loud.
TEST(SpeechPieces, ShapedPiecesJoinOnSilenceAtOneLoudness) {
    struct Case {
        const char* name;
        std::vector<std::int16_t> pcm;
    } cases[] = {
        {"loud", tone(30000, 2000, 8000, 3000)},
        {"quiet", tone(900, 1500, 8000, 2500)},
        {"cut mid-wave, no silence around", tone(20000, 0, 5001, 0)},
        {"on an offset", tone(8000, 300, 6000, 300, 2000)},
        {"very short", tone(20000, 10, 40, 10)},
    };
    std::vector<double> loudness;
    for (const auto& c : cases) {
        const auto p = ShapePiece(c.pcm);
        ASSERT_GE(p.size(), 2u) << c.name;
        EXPECT_EQ(p.front(), 0x80) << c.name;
        EXPECT_EQ(p.back(), 0x80) << c.name;
        EXPECT_LE(std::abs(int(p[1]) - 0x80), 2) << c.name;
        EXPECT_LE(std::abs(int(p[p.size() - 2]) - 0x80), 2) << c.name;
        EXPECT_LT(p.size(), c.pcm.size() + 1) << c.name;
        if (std::string(c.name) != "very short") loudness.push_back(rmsDb(p));
    }
    // The first two only differ in loudness at the source (30 dB apart).
    EXPECT_NEAR(loudness[0], loudness[1], 0.5);
    EXPECT_NEAR(loudness[0], kPieceLoudnessDb, 1.5);
    // Silence only, or nothing: one silent sample.
    EXPECT_EQ(ShapePiece({}), std::vector<std::uint8_t>{0x80});
    EXPECT_EQ(ShapePiece(std::vector<std::int16_t>(500, 3)), std::vector<std::uint8_t>{0x80});
}

// espeak-ng's trace of "attention" (its -X output) and the pieces the engine
// cuts it into: a doubled consonant opens the next piece.
const char* kTrace =
    "Translate 'attention'\n"
    "  1\ta        [a]\n\n"
    "  1\tt        [t]\n 22\ttt       [t]\n\n"
    "  1\te        [@]\n 33\te (CC    [E]\n 55\ten (CA   [A~]\n\n"
    "  1\tt        [t]\n 46\tt (ion   [s]\n\n"
    "  1\ti        [i]\n\n"
    " 42\ton (K    [O~]\n  1\to        [O]\n\n"
    "Found: 'tr\xC3\xA8s' [trEz2]  $u+\n"
    "Translate 'tres'\n"
    "  1\tt        [t]\n\n  1\tr        [r]\n\n  1\te        [@]\n 22\te (_     []\n\n  1\ts        [s]\n 22\ts (_S1   [z2]\n\n"
    "Translate 'b\xC3\xA9tes'\n"
    "  1\tb        [b]\n\n  1\t\xC3\xA9        [e]\n\n  1\tt        [t]\n\n 22\tes (_    [@]\n\n"
    "atA~sj'O~ trE\n";

TEST(SpeechPieces, TraceGivesTheRulesChosenAndEachPieceItsPhonemes) {
    const auto t = ParseTrace(kTrace);
    ASSERT_TRUE(t.count("attention"));
    EXPECT_FALSE(t.count("tr\xC3\xA8s"));  // read from the dictionary: no rules
    const auto& a = t.at("attention");
    ASSERT_EQ(a.size(), 6u);
    EXPECT_EQ(a[1].letters, "tt");
    EXPECT_EQ(a[2].letters, "en");
    EXPECT_EQ(a[2].phonemes, "A~");
    EXPECT_EQ(a[5].phonemes, "O~");  // the higher score, not the last line
    // A liaison-only consonant is not said at the end of a word alone.
    EXPECT_EQ(t.at("tres")[3].phonemes, "");

    struct Case {
        const char *word, *folded;
        std::vector<std::string> pieces, phonemes;
    } cases[] = {
        {"attention", "ATTENTION", {"AT", "TEN", "TION"}, {"a", "tA~", "sjO~"}},
        {"attention", "ATTENTION", {"ATTEN", "TION"}, {"atA~", "sjO~"}},
        {"b\xE9tes", "BE'TES", {"BE'", "TES"}, {"be", "t@"}},
        {"attention", "ATTENTION", {"AT", "TEN"}, {}},  // pieces short of the word
        {"attention", "ATENTION", {"ATEN", "TION"}, {}},  // letters that do not fold so
    };
    for (const auto& c : cases) {
        const std::string utf8 = c.word[1] == '\xE9' ? "b\xC3\xA9tes" : c.word;
        EXPECT_EQ(PiecePhonemes(c.word, c.folded, c.pieces, t.at(utf8)), c.phonemes) << c.folded;
    }
}

}  // namespace
}  // namespace nb::speech
