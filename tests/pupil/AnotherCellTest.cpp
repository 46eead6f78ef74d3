// A key typed into another cell of the step row, refused or taken back, and
// the pupil back in the cell in work: the step goes on from what that cell
// holds. The integer tutor and both grids of the signed tutor, through the
// headless windows the simulated pupil drives.
#include <gtest/gtest.h>

#include <string>

#include "Keys.h"
#include "Tutors.h"

namespace soak {
namespace {

struct AnotherCellCase {
    const char* tutor;
    const char* task;
    const char* keys;
    const char* rowA;  // row A once the keys are typed; "" when the expression is over
    long errors;       // before the last key: the refusals of the keys typed elsewhere only
};

class AnotherCell : public ::testing::TestWithParam<AnotherCellCase> {};

TEST_P(AnotherCell, TheCellInWorkGoesOn) {
    const AnotherCellCase& c = GetParam();
    auto t = tutorNamed(c.tutor, c.task);
    ASSERT_TRUE(t) << "no tutor " << c.tutor;
    // every key but the last, "=" or the digit that completes the step
    const std::string keys = c.keys;
    typeKeys(*t, keys.substr(0, keys.size() - 1));
    EXPECT_EQ(t->errors(), c.errors) << c.keys;
    typeKeys(*t, keys.substr(keys.size() - 1));
    EXPECT_EQ(afterStep(*t), c.rowA) << c.keys;
}

INSTANTIATE_TEST_SUITE_P(
    Tutors, AnotherCell,
    ::testing::Values(
        // a copy accepted, a wrong digit under the pair refused: back on the
        // copy, its operator goes after it
        AnotherCellCase{"integer", "17-4:4=", "17{click 2}0{click 1}w1 ", "17-1", 1},
        // the whole result typed, a digit refused elsewhere: "=" ends it
        AnotherCellCase{"integer", "5+2+(1)=", "8{click 2}7{click 1} ", "", 1},
        // a refused key in an empty copy cell moves no operator of the pair's result
        AnotherCellCase{"integer", "5*(17)+2-(8)=", "85{click 4}8{click 1}q2wd8c ", "85+2-(8)", 1},
        // a digit in a cell the step leaves empty is refused and erased; the
        // pupil's Backspace after it takes nothing of the result
        AnotherCellCase{"positive", "1+4=", "5{click 6}3{BS}{click 1} ", "", 1},
        AnotherCellCase{"positive", "14*3+(3)=", "42{click 3}0{click 1}qd3c ", "42+(3)", 1},
        AnotherCellCase{"signed", "6-4=", "2{click 5}6{BS}{click 1} ", "", 1},
        // ... also under a pair's second number, in every grid: the row keeps
        // the result and its operator, and "=" in the last cell takes the step
        AnotherCellCase{"integer", "8*9+16=", "72q16{click 2}1{click 3} ", "72+16", 1},
        AnotherCellCase{"positive", "8*9+16=", "72q16{click 2}1{click 3} ", "72+16", 1},
        AnotherCellCase{"signed", "8*9+16=", "72q16{click 2}1{click 3} ", "72+16", 1},
        // ... and in a run's later column
        AnotherCellCase{"integer", "(3+4)*2=", "7{click 2}4{click 1}e2 ", "7*2", 1},
        AnotherCellCase{"positive", "(3+4)*2=", "7{click 2}4{click 1}e2 ", "7*2", 1},
        AnotherCellCase{"signed", "(3+4)*2=", "7{click 2}4{click 1}e2 ", "7*2", 1},
        // ... a "+" after it starts no run of its own: 9 is 4+5, yet refused
        AnotherCellCase{"integer", "(3+4)+5=", "7{click 2}9{click 1}q5 ", "7+5", 1},
        AnotherCellCase{"positive", "(3+4)+5=", "7{click 2}9{click 1}q5 ", "7+5", 1},
        AnotherCellCase{"signed", "(3+4)+5=", "7{click 2}9{click 1}q5 ", "7+5", 1},
        // a cell holding only the sign of its number is in work too; the
        // digit past the row's last number is refused there
        AnotherCellCase{"signed", "-5-4:1=", "-{click 12}3{BS}{click 1}5w4 ", "-5-4", 1},
        AnotherCellCase{"signed", "5-9+(-1)-6:3*(-2)=", "5{click 3}8{click 1}w9qd-1cw2ed-2c ",
                        "5-9+(-1)-2*(-2)", 1},
        // back in a cell already followed by its operator: the Backspace that
        // erases a refused digit leaves the operator
        AnotherCellCase{"integer", "17-4:4=", "17w{click 1}5{click 2}1 ", "17-1", 1},
        AnotherCellCase{"positive", "1+2*3=", "1q{click 1}5{click 2}6 ", "1+6", 1},
        AnotherCellCase{"signed", "6-4*2=", "6w{click 1}3{click 2}8 ", "6-8", 1},
        // the last number of a run alone in its bracket is summed, not copied:
        // a digit in its column is refused
        AnotherCellCase{"integer", "[11+5-(0)]:16+20=", "16r16q{click 3}0{click 5}20 ", "16:16+20", 1},
        AnotherCellCase{"positive", "[11+5-(0)]:16+20=", "16r16q{click 3}0{click 5}20 ", "16:16+20", 1},
        // Backspace in an empty column takes the operator before it; a number
        // after it is then erased digit by digit before the focus goes back
        AnotherCellCase{"integer", "[11+5-(0)]:16+20=", "16r16q{click 3}{BS}{click 5}{BS}{BS}{BS}r16q20 ",
                        "16:16+20", 0},
        AnotherCellCase{"positive", "[11+5-(0)]:16+20=", "16r16q{click 3}{BS}{click 5}{BS}{BS}{BS}r16q20 ",
                        "16:16+20", 0},
        AnotherCellCase{"signed", "[11+5-(0)]:16+20=", "16r16q{click 3}{BS}{click 5}{BS}{BS}{BS}r16q20 ",
                        "16:16+20", 0}));

}  // namespace
}  // namespace soak
