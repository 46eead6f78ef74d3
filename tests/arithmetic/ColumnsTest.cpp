#include <gtest/gtest.h>

#include "arithmetic/Columns.h"

namespace nb::arith {
namespace {

TEST(Places, NamesAndColoursFollowThePlaceValue) {
    EXPECT_STREQ(place(1).operandSuffix, "unit");
    EXPECT_STREQ(place(1).carryLabel, "");
    EXPECT_STREQ(place(1).borrowButton, "");
    EXPECT_STREQ(place(10).operandSuffix, "milrd");
    EXPECT_STREQ(place(10).resultSuffix, "Milrd");
    EXPECT_STREQ(place(2).carryLabel, "RiporDecine");
    EXPECT_STREQ(place(2).borrowLabel, "RiporStDecine");
    EXPECT_EQ(place(3).colour, ui::clGreen);
    for (int k = 1; k <= kPlaces; ++k) EXPECT_EQ(place(k).k, k);
    EXPECT_THROW(place(11), std::out_of_range);
}

TEST(DigitWords, OnlyTheTenDigitsHaveWords) {
    EXPECT_EQ(digitWord(0), " zero ");
    EXPECT_EQ(digitWord(7), " sept ");
    EXPECT_EQ(digitWord(9), " neuf ");
    EXPECT_EQ(digitWord(10), std::nullopt);
    EXPECT_EQ(digitWord(-1), std::nullopt);
}

TEST(Transcript, ABlankFollowsEveryNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"12 plus 7 egal ", "12  plus 7  egal "},
        {"9moins0", "9 moins0"},
        {"0 plus 9", "0  plus 9"},
        {"", ""},
    };
    for (auto [in, out] : cases) EXPECT_EQ(transcriptCaption(in), out) << in;
}

TEST(SpeechPause, StepsOfFiftyInsideTheRangeElseOneHundred) {
    unsigned p = 200;
    std::vector<unsigned> seen;
    for (int i = 0; i < 5; ++i) seen.push_back(p = nextSpeechPause(p, -50));
    EXPECT_EQ(seen, (std::vector<unsigned>{150, 100, 50, 100, 50}));
    EXPECT_EQ(nextSpeechPause(60, -50), 10u);
    EXPECT_EQ(nextSpeechPause(8000, +50), 8050u);
    EXPECT_EQ(nextSpeechPause(8050, +50), 100u);
}

TEST(PlaceDigits, RightAlignedWithZerosAbove) {
    auto d = splitPlaceDigits("123");
    ASSERT_TRUE(d);
    EXPECT_EQ(*d, (std::array<int, 10>{0, 0, 0, 0, 0, 0, 0, 1, 2, 3}));
    EXPECT_EQ(splitPlaceDigits("12345678901"), std::nullopt);
    EXPECT_EQ(splitPlaceDigits("1x"), std::nullopt);
}

TEST(PlaceBars, GrowSlowerAboveFiveHundred) {
    EXPECT_EQ(groupBarHeight(0), 0);
    EXPECT_EQ(groupBarHeight(500), 125);
    EXPECT_EQ(groupBarHeight(501), 131);
}

TEST(AdditionColumns, PhraseAndExpectedDigit) {
    EXPECT_EQ(additionPhrase("", "7", "5"), "7 plus 5 egal ");
    EXPECT_EQ(additionPhrase("1", "4", "8"), "1 plus 4 plus 8 egal ");

    struct Case { int k, a, b, c; bool judged, carry; int expected; };
    const Case cases[] = {
        {1, 7, 5, 0, true, true, 2},
        {2, 4, 8, 1, true, true, 3},
        {3, 0, 0, 1, true, false, 1},
        {9, 9, 9, 1, true, true, 9},
        {10, 9, 1, 0, false, false, 0},  // no eleventh column: nothing happens
        {10, 4, 4, 1, true, false, 9},
    };
    for (const auto& c : cases) {
        auto r = additionDigit(c.k, c.a, c.b, c.c);
        EXPECT_EQ(r.judged, c.judged) << c.k;
        EXPECT_EQ(r.carryOut, c.carry) << c.k;
        if (c.judged) { EXPECT_EQ(r.expected, c.expected) << c.k; }
        EXPECT_EQ(r.columnSum, c.a + c.b + c.c);
    }
}

using K = SubtractionStep::Kind;

TEST(SubtractionColumns, StepFromTheColumnAsItStands) {
    struct Case {
        const char* name;
        int k;
        const char *m, *s, *label, *left;
        K kind;
        const char* phrase;
        const char* borrowed;
        int lender;
        const char* leftLabel;
    };
    const std::string refuse = kCannotBorrow;
    const Case cases[] = {
        {"plain", 2, "5", "2", "", "0", K::Say, "5 moins 2 egal ", "", 0, ""},
        {"mustBorrow", 1, "2", "7", "", "5", K::Borrow, "2 moins 7", "12", 4, ""},
        {"borrowAcrossZero", 1, "0", "1", "", "0", K::Borrow, "0 moins 1", "10", -1, ""},
        {"borrowedValue", 1, "2", "7", "12", "5", K::Say, "12 moins 7 egal ", "", 0, ""},
        {"lentDigit", 2, "5", "2", "4", "0", K::Say, "4 moins 2 egal ", "", 0, ""},
        {"zeroThatLent", 2, "0", "0", "-1", "0", K::ResolveMinusOne, "", "", 0, "-1"},
        {"zeroThatLentNextOne", 3, "0", "0", "-1", "1", K::ResolveMinusOne, "", "", 0, "0"},
        {"lentDigitMustBorrow", 2, "5", "5", "4", "3", K::Borrow, "4 moins 5", "14", 2, ""},
        {"billionsCannotBorrow", 10, "0", "1", "", "", K::Refuse, "0 moins 1", "", 0, ""},
        {"billionsMinusOne", 10, "0", "0", "-1", "", K::Refuse, "-1 moins 0", "", 0, ""},
        {"emptyCell", 4, "", "1", "", "1", K::None, "", "", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto st = subtractionStep(c.k, c.m, c.s, c.label, c.left);
        EXPECT_EQ(st.kind, c.kind);
        std::string phrase = c.phrase;
        if (c.kind == K::Borrow || c.kind == K::Refuse) phrase += refuse;
        EXPECT_EQ(st.phrase, phrase);
        if (c.kind == K::Borrow) {
            EXPECT_EQ(st.borrowedValue, c.borrowed);
            EXPECT_EQ(st.lenderValue, c.lender);
        }
        if (c.kind == K::ResolveMinusOne) { EXPECT_EQ(st.leftLabel, c.leftLabel); }
    }
}

TEST(SubtractionColumns, ExpectedDigitUsesTheLabelWhenThere) {
    EXPECT_EQ(subtractionExpected(2, 7, std::nullopt), -5);  // must borrow first: every digit is wrong
    EXPECT_EQ(subtractionExpected(2, 7, 12), 5);
    EXPECT_EQ(subtractionExpected(0, 0, 9), 9);
}

}  // namespace
}  // namespace nb::arith
