// The pupil's own markers, one rule per tutor: each row's labels (numbers,
// exponents, operators, brackets and "=") with the colour the rule gives.
#include <gtest/gtest.h>

#include "Marks.h"

namespace soak {
namespace {

struct MarkCase {
    Rule rule;
    const char* row;      // without its "="
    const char* colours;  // one letter per label, "=" last
};

class OwnMarker : public ::testing::TestWithParam<MarkCase> {};

TEST_P(OwnMarker, ColoursEveryLabel) {
    const MarkCase& c = GetParam();
    const auto m = markOwn(seenOf(*parse(c.row)), c.rule);
    ASSERT_TRUE(m) << c.row;
    std::string colours;
    for (const LabelSeen& l : m->labels) colours += l.colour;
    EXPECT_EQ(colours, c.colours) << c.row;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, OwnMarker,
    ::testing::Values(
        // every pair of the level at once, the whole row blue with its "="
        MarkCase{Rule::Integer, "6:3*2", "RRRRRT"}, MarkCase{Rule::Integer, "9-4+2", "BBBBBB"},
        MarkCase{Rule::Integer, "(7)+2*3", "TBTTRRRT"},
        // the signed grid: chains from the left, a ":" waits for the pair before it
        MarkCase{Rule::Signed, "2*3*4*5", "RRRTRRRT"}, MarkCase{Rule::Signed, "8*2*6:6", "RRRTTTTT"},
        MarkCase{Rule::Signed, "2+3*4-5:5", "TTRRRTRRRT"}, MarkCase{Rule::Signed, "3*(-2)", "RRTRTT"},
        MarkCase{Rule::Signed, "(2+3)*(4+5)", "TBBBTTTBBBTT"},
        // the power tutor: powers first, a chain from the left, a lone number unmarked
        MarkCase{Rule::Powers, "2^3*4+(5*6)", "FFTTTTRRRTT"}, MarkCase{Rule::Powers, "(2*3*4)", "TRRRTTTT"},
        MarkCase{Rule::Powers, "[2+3]*4", "TBBBTTTT"}, MarkCase{Rule::Powers, "{2^2+3^2+4}", "TFFTFFTBTT"},
        MarkCase{Rule::Powers, "[2+3^2+4]", "TTTFFTTTT"}, MarkCase{Rule::Powers, "2+3-4", "BBBBBB"},
        MarkCase{Rule::Powers, "7", "TT"}, MarkCase{Rule::Powers, "[4+1]+[2]*[3]", "TTTTTTTRTRTRTT"}));

// The first label whose colour differs is named; the same colours give nothing.
TEST(OwnMarker, NamesTheFirstColourDiffering) {
    const auto m = markOwn(seenOf(*parse("2*3+4*5")), Rule::Integer);
    ASSERT_TRUE(m);
    EXPECT_EQ(firstColourDiffering(m->labels, m->labels), "");
    Seen shown = m->labels;
    shown[4].colour = 'T';  // the second pair's first number
    EXPECT_EQ(firstColourDiffering(shown, m->labels), "label 5 \"4\": tutor T, pupil R");
}

}  // namespace
}  // namespace soak
