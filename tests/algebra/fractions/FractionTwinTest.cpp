// The fraction tutor's loading check: a line is laid only when a twin of the
// tutor, typed the keys the guide has the pupil type, works it to its value.
// The rows each line steps through are worked out by hand.
#include <gtest/gtest.h>

#include "algebra/fractions/FractionTwin.h"
#include "algebra/fractions/FractionWindow.h"
#include "algebra/fractions/steps/TutorSteps.h"

namespace nb::alg::fractions::testing {
namespace {

using headless::FractionFixture;

// What is said for a line that cannot be worked (the sound of kKeyIncoherent).
constexpr const char* kSaidIncoherent = "Attdefpascoher ";

// Lines the twin works to their end, through each path of the fraction
// tutor's steps: the rows it took, the last the result read aloud.
TEST(FractionTwin, WorksEachPathOfTheSteps) {
    const struct {
        const char* line;
        std::vector<std::string> rows;
    } cases[] = {
        // a sum over one bar, its common denominator first, reduced: 1/6+2/6 is 3/6
        {"1/2+1/3=", {"5/6"}},
        {"1/6+1/3=", {"1/2"}},
        // a signed number in all three of its brackets beside a pair, copied
        // sign first, its openers written in front of the sign
        {"1/2*3+{[(+6)]}=", {"3/2+{[(+6)]}=", "15/2"}},
        // a sum in its round group, which goes with it; then 2 and 6 simplified crosswise
        {"2*(1/2+1/3)=", {"2*5/6=", "5/3"}},
        // a division: the divisor inverted, 1/2*4/3 simplified crosswise in row A
        {"1/2:3/4=", {"2/3"}},
        // ... or multiplied in the result boxes
        {"1/2:5/7=", {"7/10"}},
        // a product simplified in both slots
        {"3/5*10/9=", {"2/3"}},
        // a power of a fraction, unreduced
        {"(2/3)^2+1/9=", {"4/9+1/9=", "5/9"}},
        // whole numbers: a pair typed as one number, a quotient that does not come out even as a division
        {"2*3+1/2=", {"6+1/2=", "13/2"}},
        {"7:9*1/2=", {"7/9*1/2=", "7/18"}},
        // a chain worked a pair at a time, two at once between two "*"
        {"2*3*4*5/7=", {"6*20/7=", "120/7"}},
        // a negative result after an operator in its round bracket
        {"1/3+(-2):5=", {"1/3+(-2/5)=", "-1/15"}},
        // a product inside a curly group that goes on
        {"{1/2*3/4+1}=", {"{3/8+1}=", "11/8"}},
        // exponents copied onto the brackets just closed; a group's power
        {"{[1/3+1/2]^2}^2=", {"{[5/6]^2}^2=", "{25/36}^2=", "625/1296"}},
        {"{[(-8)+0/4]}^2=", {"{[-8]}^2=", "64"}},
        // after a group, the curly power of a number in all three brackets is
        // worked first: the square bracket keeps its exponent, a power to come
        {"(2*1/1)+{[(3)]^2}^2=", {"2+{[9]^2}=", "2+{81}=", "83"}},
        {"(1/2+1)+{[(3)]^1}^2=", {"3/2+{[9]^1}=", "3/2+{9}=", "21/2"}},
        // a pair's own round group with its exponent
        {"[(-6:6)^2]*1/2=", {"[(-1)^2]*1/2=", "[1]*1/2=", "1/2"}},
        // the own bracket of a negative first operand kept round the result
        {"{[(-8):1]:9}^2*7/7=", {"{[(-8)]:9}^2*7/7=", "{-8/9}^2*7/7=", "64/81*7/7=", "64/81"}},
        // a division laid out again as a product once simplified in row A,
        // the dividend's round bracket typed in front of that product
        {"[(-12/5)]:[(5/5)]+10=", {"[(-12/5)]+10=", "38/5"}},
        // a division's operands copied as row A writes them, leading zeros
        // kept: the whole divisor 03 inverted is 1/03
        {"1/2:03=", {"1/6"}},
        {"1/2:(-03)=", {"-1/6"}},
        {"1/2:05=", {"1/10"}},
        {"1/02:3=", {"1/6"}},
        {"1/2:3/04=", {"2/3"}},
        // a task of one fraction: its copy, given in lowest terms
        {"6/9=", {"2/3"}},
        // an exponent the marker colours as computed while its number stays
        // teal is not copied: (1)^0 steps to (1)
        {"1-[(1)^0*(1/8-2^2)]=", {"1-[(1)*(1/8-4)]=", "1-[(1)*(-31/8)]=", "1-[-31/8]=", "39/8"}},
    };
    const app::Flags flags;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const TwinVerdict v = workInFractionTwin(c.line);
        EXPECT_EQ(twinOutcomeName(v.outcome), std::string("worked")) << v.detail;
        EXPECT_EQ(v.rows, c.rows);
    }
}

// Lines the twin refuses, each for why: the tutor laid nothing, the line has
// no value, or a key the guide has the pupil type is refused or changes
// nothing, where every route of keys strands the pupil.
TEST(FractionTwin, RefusesLinesTheTutorCannotWork) {
    const struct {
        const char* line;
        TwinOutcome outcome;
        const char* stop;  // where the walk stopped: the row, the keys typed, the key in hand
    } cases[] = {
        {"3+4=", TwinOutcome::NotLaid, "3+4="},       // no fraction
        {"1/2:0/3=", TwinOutcome::NoValue, "1/2:0/3="},  // a division by 0
        // the copy of a number alone in all three kinds of bracket, beside a
        // pair: its own "{" is refused ("No, sans accolade") and stays written
        {"{[(0/1)]}+1*9=", TwinOutcome::KeyRefused, "{[(0)]}+1*9= |  [{]"},
        // the curly group round a power, beside a pair: "{" taken, then
        // neither the round bracket that keeps its exponent ({(4)^2}) nor a
        // digit of 4 ({4}) nor any other key
        {"{(2)^2}^2+15:[1/2]=", TwinOutcome::KeyIgnored, "{(2)^2}^2+15:[1/2]= | { [(]"},
        // a division of a number in all three kinds of bracket after an
        // operator: no key lays it out
        {"11+{[(3/6)]}:10=", TwinOutcome::KeyIgnored, "11+{[(3/6)]}:10= | 11+ [ ]"},
        // a number's own round bracket whose exponent the marker colours as
        // computed while the number stays teal: (2)^2 is neither copied nor
        // worked, and (2), another value, is refused at "="
        {"1/2-[(2)^2*(1-2^2)]=", TwinOutcome::KeyRefused, "1/2-[(2)^2*(1-2^2)]= | 12-[(2)*(1-4)] [=]"},
    };
    const app::Flags flags;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const TwinVerdict v = workInFractionTwin(c.line);
        EXPECT_EQ(twinOutcomeName(v.outcome), std::string(twinOutcomeName(c.outcome)));
        EXPECT_EQ(v.detail, c.stop);
    }
}

// The tutor lays a task line, or row A the pupil typed, only when its twin
// works it: a line the twin refuses is said and skipped, the next one laid;
// row A typed so is refused at its "=" and stays to be corrected.
TEST(FractionTwin, TheTutorLaysOnlyWhatItsTwinWorks) {
    FractionFixture f;
    f.tutor.setStepCells(makeStepCells(f.tutor));
    f.start("{[(0/1)]}+1*9=\r\n1/2+1/3=");
    ASSERT_FALSE(f.window.spoken.empty());
    EXPECT_EQ(f.window.spoken.front(), kSaidIncoherent);
    EXPECT_EQ(rowAToString(f.tutor.board.a), "");
    f.tutor.answer();
    EXPECT_EQ(rowAToString(f.tutor.board.a), "1/2+1/3=");

    for (const auto& [keys, laid] : {std::pair{"{[(0 1)]}+1*9=", false}, std::pair{"1 2+1 3 ", true}}) {
        SCOPED_TRACE(keys);
        FractionFixture typed;
        typed.tutor.setStepCells(makeStepCells(typed.tutor));
        typed.tutor.clearAll();  // the focus in row A's first cell
        typed.window.type(keys);
        EXPECT_EQ(typed.tutor.StepLine == 2, laid);
        EXPECT_EQ(typed.window.focus.row, laid ? 'B' : 'A');
        EXPECT_EQ(!typed.window.spoken.empty() && typed.window.spoken.back() == kSaidIncoherent, !laid);
    }
}

}  // namespace
}  // namespace nb::alg::fractions::testing
