#include "speech/NumberWords.h"

#include <gtest/gtest.h>

#include "speech/RecordingSpeech.h"

namespace nb::speech {
namespace {

TEST(NumberWords, StandardFrenchWithTheReadersPieces) {
    struct Case {
        long long n;
        const char* words;
    } cases[] = {
        {1, "un"},
        {16, "seize"},
        {17, "dix-sept"},
        {21, "vingt et un"},
        {61, "soixante et un"},
        {71, "soixante et onze"},
        {171, " cent soixante et onze"},
        {77, "soixante-dix-sept"},
        {80, "quatre-vingts"},
        {81, "quatre-vingt-un"},
        {90, "quatre-vingt-dix"},
        {99, "quatre-vingt-dix-neuf"},
        {100, " cent \v"},
        {101, " cent un"},
        {200, "deux cents \v"},
        {250, "deux cent cinquante"},
        {1000, " mille \v"},
        {1001, " mille \vun"},
        {1100, " mille \v cent \v"},
        {2000, "deux mille \v"},
        {80000, "quatre-vingt mille \v"},
        {180000, " cent quatre-vingt mille \v"},
        {280000, "deux cent quatre-vingt mille \v"},
        {80000000, "quatre-vingts millions \v"},
        {200000, "deux cent \v mille \v"},
        {21000, "vingt et un mille \v"},
        {1000000, "un million \v"},
        {2000000, "deux millions \v"},
        {2500000, "deux millions \vcinq cent \v mille \v"},
        {200000000, "deux cents \v millions \v"},
        {1000000000, "un milliard \v"},
        {3000000007, "trois milliards \vsept"},
    };
    for (const auto& c : cases) EXPECT_EQ(FrenchNumberWords(c.n), c.words) << c.n;
}

TEST(NumberWords, TheReaderLaysEtUnAndEtOnzeAsOneWord) {
    EXPECT_EQ(SpokenNumberWords(21), "vingt-et-un");
    EXPECT_EQ(SpokenNumberWords(71), "soixante-et-onze");
    EXPECT_EQ(SpokenNumberWords(31000), "trente-et-un mille \v");
    EXPECT_EQ(SpokenNumberWords(22), "vingt-deux");
}

TEST(NumberWords, BelowOneLeavesTheCallersText) {
    RecordingSpeech s;
    for (double v : {0.0, 0.5, -3.0}) {
        std::string r = "avant";
        s.NumberToWords(r, v);
        EXPECT_EQ(r, "avant") << v;
    }
    std::string r;
    s.NumberToWords(r, 7.9);
    EXPECT_EQ(r, "sept");
}

TEST(NumberWords, OrdinalsAndLetterNames) {
    EXPECT_EQ(OrdinalWord(2), " secondo ");
    EXPECT_EQ(OrdinalWord(22), " ventiduesimo ");
    EXPECT_EQ(OrdinalWord(38), " trentottesimo ");
    EXPECT_EQ(OrdinalWord(101), " centounesimo ");
    EXPECT_EQ(OrdinalWord(103), "");
    EXPECT_EQ(LetterName('W'), " doppiavu ");
    EXPECT_EQ(LetterName('a'), "");
}

}  // namespace
}  // namespace nb::speech
