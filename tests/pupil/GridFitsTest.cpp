// Which lines the pupil counts as lost when a grid refuses them: only those
// whose every step fits the grid's cells.
#include <gtest/gtest.h>

#include <string>

#include "Tutors.h"

namespace {

using nb::alg::sgn::Grid;

struct FitsCase {
    const char* name;
    Grid grid;
    const char* line;
    bool fits;
};

class GridFits : public testing::TestWithParam<FitsCase> {};

TEST_P(GridFits, ALineFitsWhenEveryStepDoes) {
    const FitsCase& c = GetParam();
    EXPECT_EQ(soak::signedGridFits(c.grid, c.line), c.fits) << c.line;
}

const FitsCase kFits[] = {
    {"ShortSigned", Grid::Signed, "2*3+1=", true},
    {"NegativeSigned", Grid::Signed, "-18-(-8)*7+9*[-10-(2)]:(-6)=", true},
    // A step works 1:[4] and [-847]*8 at once: -6776 needs five characters.
    {"TwoPairsInOneStepTooWide", Grid::Signed, "5+1:[16+(-4)*(3)]*[(8)+5*(-9)*19]*8=", false},
    {"ShortPositive", Grid::Positive, "2+3*4=", true},
    {"ProductTooWideForACell", Grid::Positive, "999*999*999=", false},
    {"PartialSumBelowZeroOnThePositiveGrid", Grid::Positive, "2-5+7=", false},
    {"PartialSumBelowZeroOnTheSignedGrid", Grid::Signed, "2-5+7=", true},
    {"OneNumberHasNothingToStep", Grid::Positive, "7=", false},
    {"DivisionByZero", Grid::Signed, "4+6:0=", false},
};
INSTANTIATE_TEST_SUITE_P(Lines, GridFits, testing::ValuesIn(kFits),
                         [](const testing::TestParamInfo<FitsCase>& i) { return std::string(i.param.name); });

// The integer tutor's rows narrow down the table (14 cells to 1): a line
// refused for its values, or with nothing to step, does not fit; a short one
// does.
TEST(IntegerFits, ByThePupilsOwnReckoning) {
    const struct {
        const char* line;
        bool fits;
    } cases[] = {
        {"2*3+4=", true},
        {"1+2+3+4+5+6+7+8+9=", true},
        {"998+1+1=", false},
        {"3-4+5=", false},
        {"7=", false},
        {"9:0+1=", false},
    };
    for (const auto& c : cases) EXPECT_EQ(soak::integerFits(c.line), c.fits) << c.line;
}

}  // namespace
