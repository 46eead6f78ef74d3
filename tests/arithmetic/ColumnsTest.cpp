/*
 * Checks the digit rules behind the column grids by calling plain functions on digits, cell texts
 * and whole numbers, with no window opened. The longer tests walk a table in which a row holds the
 * inputs and the results wanted, so a new rule or limit is covered by adding a row. Some results
 * have a meaning only for certain outcomes, and the loops compare those fields only then. The
 * tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arithmetic/Columns.h"

namespace nb::arith {
namespace {

// Places count from 1 at the units up to the billions at 10. The units have an empty carry label
// and borrow button, since no column stands to their right to carry into them or borrow from them.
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

// The blank is added to whatever already follows the number, so "12 plus" ends up with two. A
// number that closes the caption gets none: "9moins0" gains a blank after the 9 but not after the
// 0.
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
    // Each result is fed into the next call: 200 goes down to 50, the next step would reach 0,
    // which is out of range and gives 100, and from there it steps down again to 50.
    for (int i = 0; i < 5; ++i) seen.push_back(p = nextSpeechPause(p, -50));
    EXPECT_EQ(seen, (std::vector<unsigned>{150, 100, 50, 100, 50}));
    // A pause need not be a multiple of 50: 60 - 50 = 10 is still in range, while the 0 reached
    // above is not. At the other end 8050 is accepted and 8100 falls back to 100.
    EXPECT_EQ(nextSpeechPause(60, -50), 10u);
    EXPECT_EQ(nextSpeechPause(8000, +50), 8050u);
    EXPECT_EQ(nextSpeechPause(8050, +50), 100u);
}

TEST(PlaceDigits, RightAlignedWithZerosAbove) {
    auto d = splitPlaceDigits("123");
    ASSERT_TRUE(d);
    // The units are at index 9 and the billions at index 0, so the place numbered p is found at
    // index 10 - p. Text that is too long or holds a non-digit gives no array at all, not a
    // partial one.
    EXPECT_EQ(*d, (std::array<int, 10>{0, 0, 0, 0, 0, 0, 0, 1, 2, 3}));
    EXPECT_EQ(splitPlaceDigits("12345678901"), std::nullopt);
    EXPECT_EQ(splitPlaceDigits("1x"), std::nullopt);
}

// Up to 500 the height is a quarter of the value: 64 gives 16 and 500 gives 125. The two rules do
// not meet smoothly, as 501 already gives 131.
TEST(PlaceBars, GrowSlowerAboveFiveHundred) {
    EXPECT_EQ(groupBarHeight(0), 0);
    EXPECT_EQ(groupBarHeight(1), kBarCaptionHeight);  // as tall as its caption, not 0
    EXPECT_EQ(groupBarHeight(64), 16);
    EXPECT_EQ(groupBarHeight(500), 125);
    EXPECT_EQ(groupBarHeight(501), 131);
}

TEST(AdditionColumns, PhraseAndExpectedDigit) {
    // The first argument is the carry. When it is empty, its " plus " is dropped with it.
    EXPECT_EQ(additionPhrase("", "7", "5"), "7 plus 5 egal ");
    EXPECT_EQ(additionPhrase("1", "4", "8"), "1 plus 4 plus 8 egal ");

    // The carry coming in is c, and expected is the units digit of a + b + c: 4 + 8 + 1 = 13 gives
    // 3 and a carry. In column 10 a sum of 10 or more has nowhere to carry, so the column is not
    // judged.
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
        // The raw sum is reported even for a column that is not judged, 10 for the row 9 + 1 in
        // column 10.
        EXPECT_EQ(r.columnSum, c.a + c.b + c.c);
    }
}

using K = SubtractionStep::Kind;

// A label stands in for the top digit: 2 labelled 12 is worked as 12 - 7. If the value is still
// too small, ten is added and the left neighbour drops by one, so 2 - 7 gives 12 and turns a 5
// into 4, or a 0 into -1. A column left at -1 is resolved first by passing the debt on: a left 0
// becomes -1, a left 1 becomes 0. Column 10 has no neighbour to borrow from and refuses.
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
        // The table holds just the sum for these two kinds; the refusal text is appended here
        // because both end with it.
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
    // The label wins over the digit even when the digit could be subtracted: a 0 labelled 9
    // expects 9 - 0 = 9, not 0.
    EXPECT_EQ(subtractionExpected(0, 0, 9), 9);
}

// ---- multiplication and division rules

TEST(ProductColumn, DigitAndCarryOfAColumn) {
    // The column is worth a * m + carryIn; its units digit is expected and its tens are carried: 4
    // * 3 + 2 = 14 gives 4 and 1. As 9 * 9 + 8 = 89 carries 8, a carry can never grow beyond 8.
    struct Case { int a, m, carryIn, expected, carryOut; };
    const Case cases[] = {
        {4, 2, 0, 8, 0}, {7, 3, 0, 1, 2}, {4, 3, 2, 4, 1}, {0, 3, 1, 1, 0},
        {9, 9, 8, 9, 8},  // the largest column: 89
        {0, 0, 0, 0, 0}, {5, 2, 0, 0, 1},
    };
    for (const Case& c : cases) {
        const ColumnDigit d = productColumn(c.a, c.m, c.carryIn);
        EXPECT_EQ(d.expected, c.expected) << c.a << "x" << c.m << "+" << c.carryIn;
        EXPECT_EQ(d.carry, c.carryOut) << c.a << "x" << c.m << "+" << c.carryIn;
    }
}

TEST(ProductColumn, SumOfTheDigitsStandingInIt) {
    // A text that is not a single digit is left out of both the sum and the count, so {"x", "12",
    // "3"} gives 3 from one digit.
    struct Case { std::vector<std::string> texts; int sum, digits; };
    const Case cases[] = {
        {{"1", "4", "7", "2"}, 14, 4},
        {{"", "6", "4"}, 10, 2},        // no carry: the partial products alone
        {{"", "", ""}, 0, 0},           // nothing reaches the column
        {{"x", "12", "3"}, 3, 1},       // only one-digit texts are digits
    };
    for (const Case& c : cases) {
        const ColumnSum s = productColumnSum(c.texts);
        EXPECT_EQ(s.sum, c.sum);
        EXPECT_EQ(s.digits, c.digits);
    }
}

// The loan is the smallest number of tens that lifts the digit to at least the product. For digit
// 3 and product 56, 53 is too small, so the loan is 6 and the raised number 63; when the units
// match, as with 0 and 90, equality is enough.
TEST(Raise, LoanAndRaisedNumber) {
    struct Case { int digit, product, loan, raised; };
    const Case cases[] = {{5, 42, 4, 45}, {5, 27, 3, 35}, {4, 6, 1, 14}, {0, 90, 9, 90}, {3, 56, 6, 63}, {3, 8, 1, 13}};
    for (const Case& c : cases) {
        const Raise r = raiseDigit(c.digit, c.product);
        EXPECT_EQ(r.loan, c.loan) << c.digit << "/" << c.product;
        EXPECT_EQ(r.raised, c.raised) << c.digit << "/" << c.product;
        // This keeps the difference from going below zero, whatever the row.
        EXPECT_GE(r.raised, c.product);
    }
}

// The partial dividend is the shortest run of leading digits not smaller than the divisor. One
// step is made for it and one for each digit left to bring down: 84 : 4 starts with 8 and has one
// digit left, so 2 steps. A division that cannot start gives zeros throughout.
TEST(FirstPartial, LeadingDigitsAndSteps) {
    struct Case { std::int64_t dividend, divisor, partial; int digits, steps; };
    const Case cases[] = {
        {84, 4, 8, 1, 2},
        {125, 25, 125, 3, 1},  // 12 is smaller than 25: one digit more
        {25, 25, 25, 2, 1},
        {999999, 9, 9, 1, 6},
        {9999999, 9, 9, 1, 7},  // seven quotient digits: more than the grid's rows
        {3, 7, 0, 0, 0},        // cannot start
        {5, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const FirstPartial f = firstPartial(c.dividend, c.divisor);
        EXPECT_EQ(f.value, c.partial) << c.dividend << ":" << c.divisor;
        EXPECT_EQ(f.digits, c.digits) << c.dividend << ":" << c.divisor;
        EXPECT_EQ(stepCount(c.dividend, c.divisor), c.steps) << c.dividend << ":" << c.divisor;
    }
}

// Size is limited by the grid as well as by the result: 2 * 1000000 is a small product but is
// refused for its multiplier, and 999999999 : 123456 has a four-digit quotient but is refused for
// its divisor. 46340 and 46341 are the last square that fits in 32 signed bits and the first that
// does not. Equal operands fit in both subtraction and division.
TEST(TaskFit, LimitsOfTheGrids) {
    struct Case { char op; std::int64_t a, b; TaskFit fit; };
    const Case cases[] = {
        {'*', 46340, 46340, TaskFit::Fits},
        {'*', 46341, 46341, TaskFit::TooLarge},  // beyond 2,147,483,647
        {'*', 300000000, 9, TaskFit::TooLarge},
        {'*', 123456789, 9, TaskFit::Fits},
        {'*', 2, 1000000, TaskFit::TooLarge},    // a seven-digit multiplier has no row
        {'*', 999999999, 2, TaskFit::Fits},
        {'/', 5, 0, TaskFit::Impossible},
        {'/', 3, 7, TaskFit::Impossible},
        {'/', 7, 7, TaskFit::Fits},
        {'/', 9999999, 9, TaskFit::TooLarge},    // seven quotient digits
        {'/', 999999, 9, TaskFit::Fits},
        {'/', 999999999, 123456, TaskFit::TooLarge},  // six-digit divisor
        {'-', 3, 5, TaskFit::NegativeDifference},
        {'-', 5, 5, TaskFit::Fits},
        {'+', 3, 5, TaskFit::Fits},
    };
    for (const Case& c : cases) EXPECT_EQ(taskFit(c.op, c.a, c.b), c.fit) << c.a << c.op << c.b;
}

}  // namespace
}  // namespace nb::arith
