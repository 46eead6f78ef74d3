// Row A typed by the pupil in each tutor, key by key from its first cell: a
// key that does not fit where it is typed is dropped without a word and
// counts nothing (the row shows what it took), the first cell takes its
// opening brackets in any order, its "=" ends nothing, and only a sign where
// none may stand is answered. A row ended with "=" from cell 2 on is judged
// as the task line it shows is.
#include <gtest/gtest.h>

#include <algorithm>

#include "LaidLine.h"

namespace nb::alg::test {
namespace {

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

struct Typed {
    Tutor tutor;
    std::string keys;  // the default key map's letters, or the symbols; "^d" the exponent d
    std::string row;   // row A as its expression string once they are typed
    std::string said = "";  // each sound said, in brackets
    bool laid = false;
};

std::string bracketed(const std::vector<std::string>& said) {
    std::string s;
    for (const std::string& t : said) s += "[" + t + "]";
    return s;
}

class RowATyped : public ::testing::TestWithParam<Typed> {};

TEST_P(RowATyped, TakesWhatFitsAndSaysOnlyTheSignRule) {
    const Typed& c = GetParam();
    const Laid got = typeRowA(c.tutor, c.keys);
    EXPECT_EQ(got.row, c.row) << c.keys;
    EXPECT_EQ(bracketed(got.said), c.said) << c.keys;
    EXPECT_EQ(got.laid, c.laid) << c.keys;
}

const Tutor I = Tutor::Integer, P = Tutor::Positive, S = Tutor::Signed, W = Tutor::Powers, F = Tutor::Fractions;

INSTANTIATE_TEST_SUITE_P(Keys, RowATyped, ::testing::Values(
    // Cell 1 takes "{", "[" and "(" in any order; its labels show them "{[(".
    Typed{I, "ads1", "{[(1"}, Typed{I, "sda1", "{[(1"}, Typed{P, "ds1", "[(1"}, Typed{S, "([-3", "[(-3"},
    Typed{W, "({2", "{(2"}, Typed{F, "([1", "[(1"},
    // From cell 2 on they are typed outermost first: no "[" after "(", no
    // bracket inside one of its kind.
    Typed{I, "1qds2", "1+(2"}, Typed{I, "1qsd2", "1+[(2"}, Typed{I, "d1qd2", "(1+2"}, Typed{P, "s1qs2", "[1+2"},
    Typed{S, "1q(-[2", "1+(-2"}, Typed{W, "1+([2", "1+(2"}, Typed{F, "1+([2", "1+(2"},
    // A closer only after a number, of a kind open, the innermost first.
    Typed{I, "a1qd2z", "{1+(2"}, Typed{I, "1c", "1"}, Typed{I, "d1cc", "(1)"}, Typed{I, "s1qd2x", "[1+(2"},
    Typed{S, "(-)", "(-"}, Typed{W, "[1+(2]", "[1+(2"}, Typed{F, "{1+(2}", "{1+(2"},
    // The positive grid's first cell closes outermost first: "]" while "(" is
    // still open, so "[(5)]" is typed "]" first; a lone "[" is closed later.
    Typed{P, "sd5xc", "[(5)]"}, Typed{P, "sd5cx", "[(5)"}, Typed{P, "s5x", "[5"}, Typed{I, "sd5cx", "[(5)]"},
    // The digits a number box holds, no more.
    Typed{I, "d5007", "(500"}, Typed{P, "1234", "123"}, Typed{S, "-1234", "-123"}, Typed{S, "12345", "1234"},
    Typed{W, "12345", "1234"}, Typed{F, "12345678", "1234567"},
    // One sign at most, and from cell 2 on only behind an opener of its own:
    // the one key answered aloud.
    Typed{S, "--3", "-3"}, Typed{W, "-+3", "-3"}, Typed{S, "3e-", "3*", "[Ouvreparenth ]"},
    Typed{W, "3*-", "3*", "[Ouvreparenth ]"}, Typed{F, "3*-", "3*", "[Ouvreparenth ]"},
    Typed{S, "3ed-2", "3*(-2"}, Typed{F, "3*(-2", "3*(-2"},
    // An operator or "=" needs a number; the last cell takes no operator (a
    // sign there meets the sign rule).
    Typed{I, "q", ""}, Typed{S, "-q", "-"}, Typed{I, repeat("1q", 14), repeat("1+", 13) + "1"},
    Typed{S, repeat("1q", 11) + "1r", repeat("1+", 11) + "1"},
    Typed{S, repeat("1q", 11) + "1w", repeat("1+", 11) + "1", "[Ouvreparenth ]"},
    Typed{W, repeat("1+", 11) + "1*", repeat("1+", 11) + "1"}, Typed{F, repeat("1+", 11) + "1:", repeat("1+", 11) + "1"},
    Typed{W, repeat("1+", 11) + "1-", repeat("1+", 11) + "1", "[Ouvreparenth ]"},
    Typed{F, repeat("1+", 11) + "1+", repeat("1+", 11) + "1", "[Ouvreparenth ]"},
    Typed{W, repeat("1+", 11) + "(1-", repeat("1+", 11) + "(1"},
    // "=" with a bracket open is dropped.
    Typed{I, "d1q2 ", "(1+2"}, Typed{P, "s1q2 ", "[1+2"}, Typed{S, "(-1+2 ", "(-1+2"}, Typed{W, "(1+2 ", "(1+2"},
    Typed{F, "(1 2+1 3 ", "(1/2+1/3"}, Typed{F, "1 2q1 3=", "1/2+1/3"},
    // In cell 1 "=" only stands after the number; an operator takes its place.
    Typed{I, "1 ", "1="}, Typed{P, "7 ", "7="}, Typed{S, "-5 ", "-5="}, Typed{W, "5 ", "5="}, Typed{W, "(-2^2) ", "(-2^2)="},
    Typed{F, "5 3 ", "5/3="}, Typed{I, "1 q2 ", "1+2=", "", true}, Typed{F, "1 2 +1 3 ", "1/2+1/3=", "", true},
    // A key dropped leaves the row as it shows, and that line is judged.
    Typed{I, "d8qd7q6cw9c ", "(8+7+6)-9=", "", true}, Typed{S, "(1q(2e3)e4) ", "(1+2*3)*4=", "", true},
    // A fraction's space in an empty denominator closes it and ends the row.
    Typed{F, "1 2q3  ", "1/2+3=", "", true},
    // The line the row shows is judged at "=" as a task line: refused aloud
    // where it cannot be worked, the row kept to be corrected.
    Typed{I, "5r0 ", "5:0", "[Attdefpascoher ]"}, Typed{F, "1q3=", "1+3", "[Nochargeravecfractions ]"},
    Typed{P, "sd5xq3c ", "[(5]+3)", "[Attdefpascoher ]"}));

// The line typed from its first cell, as its tutor's row takes it, gets the
// verdict the same line gets as a task line: laid as it is typed, or refused
// with the same message.
TEST(RowATyped, GetsTheVerdictOfItsTaskLine) {
    struct Case {
        Tutor tutor;
        const char* line;
    };
    const Case cases[] = {
        {I, "{[(2+3)*4]-5}:3="}, {I, "1*1*1*1*1*1*1*1*1*2="}, {I, "999*999="}, {P, "{[(2+3)*4]-5}:3="},
        {P, "[1+2]*3="},         {S, "[10*(-9)+4]="},        {S, "(1+2)*(-3)="},      {W, "3*[1]+[(8)^0]^7+3="},
        {W, "(-2^2)+1="},        {W, "5:0="},                {F, "1/2+(1/3)="},       {F, "1/2:0="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Laid loaded = layLine(c.tutor, c.line);
        std::string keys = c.line;
        if (c.tutor == F) std::replace(keys.begin(), keys.end(), '/', ' ');  // a space opens a denominator
        const Laid typed = typeRowA(c.tutor, keys);
        EXPECT_EQ(typed.laid, loaded.laid);
        EXPECT_EQ(typed.said, loaded.said);
        if (typed.laid) {
            EXPECT_EQ(typed.row, c.line);
        }
    }
}

}  // namespace
}  // namespace nb::alg::test
