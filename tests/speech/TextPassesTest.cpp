/*
 * Pins the exact output of the text passes, from raw typed text down to the words, code words and
 * digits drawn from it. Blanks count: each expected string spells out its doubled and trailing
 * spaces. The sentence cases go through read, which feeds the result of CharacterPass to WordPass
 * with sym as the symbol lookup; the other tests call one pass at a time. Accented letters are
 * single bytes here, not UTF-8.
 */
#include "speech/TextPasses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nb::speech {
namespace {

// Symbol list of these tests: "+" and "|".
std::string sym(char c) {
    std::string s(1, c);
    if (c == '^') s = "|";
    else if (c == '_') s = " ";
    // Must follow the mapping above, so that a caret, by now a bar, is padded like a plus.
    if (s == "+" || s == "|") return " " + s + " ";
    return s;
}

std::vector<std::string> read(const std::string& text) {
    std::string working = CharacterPass(text);
    return WordPass(working, sym);
}

TEST(TextPasses, TrimFoldAndSpace) {
    EXPECT_EQ(TrimLeading("   ABC"), "ABC");
    EXPECT_EQ(TrimLeading("   "), " ");
    EXPECT_EQ(TrimLeading(""), " ");
    EXPECT_EQ(TrimLeading("A^B"), "A | ^B");
    // The caret itself stays in the text, so a second pass puts another bar before it: the pass is
    // not idempotent.
    EXPECT_EQ(TrimLeading(TrimLeading("^")), "|  | ^");

    EXPECT_EQ(FoldFinalAccent("PERCH\xE8"), "PERCHE'");
    EXPECT_EQ(FoldFinalAccent("PERCH\x8A"), "PERCHE'");
    EXPECT_EQ(FoldFinalAccent("CITT\xE0"), "CITTA'");
    EXPECT_EQ(FoldFinalAccent("PERCHE"), "PERCHE");

    EXPECT_EQ(SpacePunctuation("Oui, non."), "Oui  , non  . ");
    EXPECT_EQ(SpacePunctuation("a 5"), "a  - 5");
    EXPECT_EQ(SpacePunctuation("l'eau~"), "l' eau");
    EXPECT_EQ(CleanSentence("a-b\tc"), "abc");
    // Only the t is raised; bytes above 127 keep their case.
    EXPECT_EQ(UpperAscii("\xE9t\xE9"), "\xE9T\xE9");
}

TEST(TextPasses, CharacterPass) {
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"(3+4)", ",  3+4  "},
        {"\xE8", "e' "},
        {"\xE8.", "e'. "},
        // Only a word-final accent is cut off; inside a word the letter stays.
        {"citt\xE0 tr\xE8s", "citta'  tr\xE8s"},
        {"r\xE9sultat parenth\xE8se", "r\xE9sultat parenth\xE8se"},
        {"\xC9" "cris V\xE9rifie", "\xC9" "cris V\xE9rifie"},
        {"caf\xE9!", "cafe'. "},
        {"a_b", "a underscore  b"},
        {"'oui' dit", "  oui   dit"},
        {"a  b", "a b"},
        {"x\x85", "x;;"},
        {"\xAB" "a" "\xBB", ",  a,  "},
    };
    for (const auto& c : cases) EXPECT_EQ(CharacterPass(c.in), c.out) << c.in;
}

TEST(TextPasses, SentencesOfTheReader) {
    using V = std::vector<std::string>;
    // Each entry of out is one stretch of speech. A comma ends a stretch, even inside a number:
    // "3,5" gives one ending in virgola and one for cinq.
    struct Case {
        const char* in;
        V out;
    } cases[] = {
        {"ciao.", V{"ciaoo", " "}},
        {"No, copy above ", V{"No,", "copy above "}},
        {"\xE8.", V{"e''", " "}},
        {"(3+4)", V{",", "  trois  +  quatre "}},
        {"1.000.000 et 2 3", V{" un million  et  deux  trois "}},
        {"007", V{"zero zero  sept "}},
        {"00", V{"zero zero "}},
        {"0", V{" zero "}},
        {"1", V{" un "}},
        {"21 71", V{" vingtetun  soixanteetonze "}},
        {"01", V{"zero  un "}},
        {"3,5", V{" trois  virgola ", " cinq "}},
        {"2\xB0 x", V{" secondo x"}},
        {"103\xB0 x", V{"x"}},
        {"BCD", V{" bi  ci  di  "}},
        {"NASA", V{"NASA "}},
        {"X.", V{"X "}},
        {"BCDFGHJK", V{" "}},
        {"a-b", V{"ab"}},
    };
    for (const auto& c : cases) EXPECT_EQ(read(c.in), c.out) << c.in;
}

TEST(TextPasses, ScanWordsOfTheBuilder) {
    // The added NUL is a real character of the string, where the scan of the last word stops.
    const std::string scan = std::string("CIAO , BELLO") + '\0';
    auto w = NextScanWord(scan, 0);
    EXPECT_EQ(w.word, "CIAO");
    // d is the index of the blank after the word, so the next scan starts at d + 1 = 5, on the
    // comma.
    EXPECT_EQ(w.d, 4u);
    w = NextScanWord(scan, 5);
    EXPECT_EQ(PunctuationWord(w.word), "VRGLVRGLL");
    w = NextScanWord(scan, 7);
    EXPECT_EQ(w.word, "BELLO");
    EXPECT_TRUE(w.end);
}

TEST(TextPasses, CodeWords) {
    EXPECT_EQ(CodeWordDigit("14:05:37", 0), 7);
    EXPECT_EQ(CodeWordDigit("2:05:37 PM", 0), 7);
    EXPECT_EQ(CodeWordDigit("2:05:3x PM", 0), 4);
    // With no time in the text, the second argument comes back.
    EXPECT_EQ(CodeWordDigit("kein", 5), 5);
    // Every draw gives three equal letters and a blank, never W.
    for (int digit = 0; digit <= 9; ++digit)
        for (int r = 0; r < 24; ++r) {
            // The lambda repeats the same r, so a refused draw would be refused again each time.
            if (r + (digit ? digit : 3) > 25) continue;  // would be drawn again
            const std::string c = CodeWord(digit, [r] { return r; });
            ASSERT_EQ(c.size(), 4u);
            EXPECT_EQ(c[0], c[1]);
            EXPECT_EQ(c[1], c[2]);
            EXPECT_EQ(c[3], ' ');
            EXPECT_NE(c[0], 'W');
        }
    int calls = 0;
    // 23 + 9 = 32 is past 25 and refused twice; the third draw gives 0 + 9, the ninth letter, I.
    EXPECT_EQ(CodeWord(9, [&] { return ++calls < 3 ? 23 : 0; }), "III ");
    EXPECT_EQ(CodeWord(0, [] { return 19; }), "VVV ");
    // Digit 0 counts as 3: 19 + 3 = 22 is V, while 20 + 3 = 23 would be W and moves on to X.
    EXPECT_EQ(CodeWord(0, [] { return 20; }), "XXX ");
}

}  // namespace
}  // namespace nb::speech
