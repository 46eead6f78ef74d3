/*
 * Pins the words that numbers, ordinals and letters turn into when spoken, first as exact strings
 * with the reader's blanks and vertical tabs, then as plain French. For the plain form,
 * frenchByRule builds the expected wording on its own, and heard strips the joints from the
 * engine's output so that the two can be compared. A table written by hand checks both sides
 * before a broad sweep takes frenchByRule as its reference. The remaining tests cover the
 * hyphenated spoken form, values below one, and lookups that yield an empty string.
 */
#include "speech/NumberWords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "speech/RecordingSpeech.h"

namespace nb::speech {
namespace {

// The joints are part of the expected value here: a round hundred ends in " \v" (200 is "deux
// cents \v") while 250 has none, and "cent" and "mille" carry a leading blank when no multiplier
// precedes them. Changing a blank in the engine's pieces therefore fails this test even where the
// later ones, which go through heard, still pass.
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

// The words as a French speaker writes them, worked out here from the rules
// and not from the engine: groups of three digits, "cent" and "vingt" plural
// only where they end the number or stand before "millions" or "milliards",
// never before "mille", which itself never takes an s nor an "un" in front.
std::string frenchByRule(long long n) {
    // Indexed by value from 0 to 16; the empty entry at 0 only keeps the indices aligned.
    static const char* const kSmall[] = {"",     "un",    "deux",   "trois",    "quatre", "cinq",  "six",
                                         "sept", "huit",  "neuf",   "dix",      "onze",   "douze", "treize",
                                         "quatorze", "quinze", "seize"};
    // Stops at 60 because 70 to 99 are built from "soixante" and "quatre-vingt" and return before
    // this table is read.
    static const char* const kTensWord[] = {"", "dix", "vingt", "trente", "quarante", "cinquante", "soixante"};
    // 1 to 99; `ends`: nothing multiplied by "mille" follows
    auto upTo99 = [](int v, bool ends) -> std::string {
        if (v <= 16) return kSmall[v];
        if (v < 20) return std::string("dix-") + kSmall[v - 10];
        const int tens = v / 10, unit = v % 10;
        // 81 takes a hyphen and no "et", unlike 21 or 61, so the eighties cannot fall through to
        // the general case at the end.
        if (tens == 8) return unit == 0 ? (ends ? "quatre-vingts" : "quatre-vingt") : std::string("quatre-vingt-") + kSmall[unit];
        if (tens == 9 || tens == 7) {
            const std::string base = tens == 9 ? "quatre-vingt" : "soixante";
            // Seventies and nineties count on from ten: 77 gives rest 17, hence "dix-sept" and
            // "soixante-dix-sept". Only 71 takes "et"; 91 is "quatre-vingt-onze".
            const int rest = 10 + unit;
            const std::string restWord = rest <= 16 ? kSmall[rest] : std::string("dix-") + kSmall[rest - 10];
            return base + (tens == 7 && unit == 1 ? " et " : "-") + restWord;
        }
        if (unit == 0) return kTensWord[tens];
        return std::string(kTensWord[tens]) + (unit == 1 ? " et " : "-") + kSmall[unit];
    };
    // Spells one group from 1 to 999; a zero group would give an empty string, so the callers
    // below skip it. With `ends` false, 280 becomes "deux cent quatre-vingt", ready for "mille".
    auto group = [&](int g, bool ends) {
        std::string w;
        const int hundreds = g / 100, rest = g % 100;
        if (hundreds > 1) w = std::string(kSmall[hundreds]) + " ";
        // The s needs a multiplier, nothing after it in the group, and `ends`: 200 gives "deux
        // cents", while 100, 201 and the 200 of 200 000 keep "cent".
        if (hundreds) w += hundreds > 1 && rest == 0 && ends ? "cents" : "cent";
        if (rest) w += (w.empty() ? "" : " ") + upTo99(rest, ends);
        return w;
    };
    std::vector<std::string> parts;
    // Holds for n from 1 to 999 999 999 999. The milliards are not reduced modulo 1000, so a
    // larger n would hand group more than three digits; 0 yields an empty string.
    const int milliards = static_cast<int>(n / 1000000000LL), millions = static_cast<int>(n / 1000000 % 1000),
              thousands = static_cast<int>(n / 1000 % 1000), units = static_cast<int>(n % 1000);
    if (milliards) parts.push_back(group(milliards, true) + (milliards > 1 ? " milliards" : " milliard"));
    if (millions) parts.push_back(group(millions, true) + (millions > 1 ? " millions" : " million"));
    if (thousands) parts.push_back(thousands == 1 ? "mille" : group(thousands, false) + " mille");
    if (units) parts.push_back(group(units, true));
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : " ") + p;
    return out;
}

// The engine's words read as a listener hears them: the vertical tabs and
// the pieces' blanks are only the reader's joints.
std::string heard(std::string s) {
    for (char& c : s)
        if (c == kVT) c = ' ';
    // A blank is kept only after a non-blank, which drops leading ones and folds runs: " mille \v
    // cent \v" comes out as "mille cent" once the trailing blank is popped.
    std::string out;
    for (char c : s)
        if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// "cent" and "vingt" in every position: alone, before and after "mille",
// before and after "millions" and "milliards"; up to the twelve digits the
// reader speaks as one number.
TEST(NumberWords, CentAndVingtTakeTheirPluralOnlyWhereFrenchGivesIt) {
    struct Case { long long n; const char* words; };
    const Case cases[] = {
        {80, "quatre-vingts"},
        {200, "deux cents"},
        {280, "deux cent quatre-vingts"},
        {201, "deux cent un"},
        {3200, "trois mille deux cents"},
        {1080, "mille quatre-vingts"},
        {1200, "mille deux cents"},
        {5280, "cinq mille deux cent quatre-vingts"},
        {80000, "quatre-vingt mille"},
        {200000, "deux cent mille"},
        {280000, "deux cent quatre-vingt mille"},
        {201000, "deux cent un mille"},
        {200200, "deux cent mille deux cents"},
        {80080, "quatre-vingt mille quatre-vingts"},
        {1000080, "un million quatre-vingts"},
        {2000200, "deux millions deux cents"},
        {80000000, "quatre-vingts millions"},
        {200000000, "deux cents millions"},
        {280000000, "deux cent quatre-vingts millions"},
        {200080000, "deux cents millions quatre-vingt mille"},
        {80000000000, "quatre-vingts milliards"},
        {200000000200, "deux cents milliards deux cents"},
        {999999999999, "neuf cent quatre-vingt-dix-neuf milliards neuf cent quatre-vingt-dix-neuf millions neuf cent "
                       "quatre-vingt-dix-neuf mille neuf cent quatre-vingt-dix-neuf"},
    };
    // A failure of the first check alone points at frenchByRule, of the second alone at the
    // engine. The sweep in the next test relies on the first one holding.
    for (const auto& c : cases) {
        EXPECT_EQ(frenchByRule(c.n), c.words) << c.n;  // the rule above, checked by hand
        EXPECT_EQ(heard(FrenchNumberWords(c.n)), c.words) << c.n;
    }
}

// Every number up to 200 000, and every mix of telling groups of three in
// the four places up to the milliards, against the rule.
TEST(NumberWords, EveryNumberTheReaderSpeaksFollowsTheRule) {
    // Counts every mismatch but prints only the first ten, so a broken rule does not flood the
    // log; the final check reports the total.
    int wrong = 0;
    auto check = [&](long long n) {
        const std::string got = heard(FrenchNumberWords(n)), want = frenchByRule(n);
        if (got != want && ++wrong <= 10) ADD_FAILURE() << n << ": \"" << got << "\", French says \"" << want << "\"";
    };
    for (long long n = 1; n <= 200000; ++n) check(n);
    // Each value exercises a form: 1 for the bare "mille" and the singular "million", 21 and 71
    // for "et", 81 and 91 for its absence, 80, 180, 200 and 280 for the plural s, 201 for losing
    // it.
    const int groups[] = {0, 1, 2, 16, 21, 71, 80, 81, 91, 100, 180, 200, 201, 280, 999};
    for (int a : groups)
        for (int b : groups)
            for (int c : groups)
                for (int d : groups) {
                    // The LL factor makes the whole sum 64-bit, as it reaches 999 999 999 999. For
                    // example 0, 80, 1, 200 gives 80 001 200.
                    const long long n = ((a * 1000LL + b) * 1000 + c) * 1000 + d;
                    if (n) check(n);
                }
    EXPECT_EQ(wrong, 0);
}

// Unlike FrenchNumberWords, which gives "vingt et un" for 21, this form hyphenates the "et"; the
// joint after "mille" stays, and 22 has no "et" to join.
TEST(NumberWords, TheReaderLaysEtUnAndEtOnzeAsOneWord) {
    EXPECT_EQ(SpokenNumberWords(21), "vingt-et-un");
    EXPECT_EQ(SpokenNumberWords(71), "soixante-et-onze");
    EXPECT_EQ(SpokenNumberWords(31000), "trente-et-un mille \v");
    EXPECT_EQ(SpokenNumberWords(22), "vingt-deux");
}

TEST(NumberWords, BelowOneLeavesTheCallersText) {
    RecordingSpeech s;
    // 0.5 would show a conversion that rounds up to one before testing the range.
    for (double v : {0.0, 0.5, -3.0}) {
        std::string r = "avant";
        s.NumberToWords(r, v);
        EXPECT_EQ(r, "avant") << v;
    }
    std::string r;
    // The fraction is dropped, not rounded: 7.9 is "sept", not "huit".
    s.NumberToWords(r, 7.9);
    EXPECT_EQ(r, "sept");
}

TEST(NumberWords, OrdinalsAndLetterNames) {
    EXPECT_EQ(OrdinalWord(2), " secondo ");
    EXPECT_EQ(OrdinalWord(22), " ventiduesimo ");
    EXPECT_EQ(OrdinalWord(38), " trentottesimo ");
    EXPECT_EQ(OrdinalWord(101), " centounesimo ");
    // An empty string is the answer where there is no word, as for 103 although 101 has one, and
    // for the lowercase 'a' below.
    EXPECT_EQ(OrdinalWord(103), "");
    EXPECT_EQ(LetterName('W'), " doppiavu ");
    EXPECT_EQ(LetterName('a'), "");
}

}  // namespace
}  // namespace nb::speech
