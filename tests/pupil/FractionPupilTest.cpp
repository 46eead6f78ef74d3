// The fraction pupil finds its way by trying keys: what it reads back must
// show every key the tutor took, and a key taken after which no key is taken
// is a key that began no right row (it had to be refused).
#include <gtest/gtest.h>

#include <random>

#include "Fraction.h"
#include "FractionArithmetic.h"
#include "algebra/fractions/FractionWindow.h"
#include "algebra/fractions/steps/TutorSteps.h"

namespace soak {
namespace {

// Each task worked from many seeds: every one ends on its right result, and
// no key is taken that begins no right row.
// - a sign typed before a positive final result ("-" then no digit of 24 was
//   taken) is refused;
// - the first digit of a cross-simplified denominator (1 of 11 over 22)
//   changes no row string, yet the pupil sees it taken in its box;
// - a pair of a negative number in round brackets raised to a power, then
//   divided: its ")" taken back, no wait for the exponent is left behind;
// - a pair's or a run's result closing its round group in a wider one: the
//   exponent after the ")", then the wider closer;
// - a run whose first number has its own square bracket, as a later one.
TEST(FractionPupil, WorksEachTaskToItsResult) {
    for (const char* line : {"12/11*11/4*8=", "8-9*2/9=", "5/22*2=", "(-6:6)^2:(-3/9)=",
                             "1/2*[(-6:3)^2]=", "1/2*[(-6+4)^2]=", "{[-3]+[4]-2}*1/2="}) {
        SCOPED_TRACE(line);
        Tally tally;
        for (unsigned seed = 1; seed <= 30; ++seed) {
            std::mt19937 rng(seed);
            FractionPupil pupil(rng, tally);
            pupil.task({line});
        }
        for (const auto& [what, repro] : tally.repro) ADD_FAILURE() << what << ": " << repro;
        EXPECT_EQ(tally.right, tally.tasks);
        EXPECT_EQ(tally.stuck + tally.loops + tally.wrong + tally.wrongKeysTaken + tally.deadEnds, 0);
    }
}

// The pupil's own reading of the box in work, independent of the tutor's
// checks: a copy of row A (a number carried over, a division's dividend and
// its divisor inverted) takes a copy error for a wrong digit, what the step
// computes (a power, a common denominator) a calculation error; once a
// copy is whole with its brackets, the operator row A copies after it is due
// ("=" at the row's end, where every operator is wrong).
TEST(FractionPupil, KnowsWhatAWrongKeyInTheBoxIsCountedUnder) {
    const struct {
        const char* task;
        const char* keys;  // typed before the box is read
        std::optional<Counted> digit;
        char op;
    } cases[] = {
        {"7+(4/4)^2=", "", Counted::Copy, 0},
        {"7+(4/4)^2=", "7", Counted::Copy, '+'},
        {"7+(4/4)^2=", "7q", Counted::Calc, 0},     // 4^2
        {"1/2:3/4=", " 1", Counted::Copy, 0},       // the dividend's denominator
        {"1/2:3/4=", " 12e", Counted::Copy, 0},     // the divisor inverted
        {"1/2+1/3=", " 6", Counted::Calc, 0},       // 1/2 over the common denominator
        {"(1/2):(4/4)^2=", "d12", Counted::Copy, 0},  // ")" before the operator
        {"(1/2):(4/4)^2=", "d12c", Counted::Copy, ':'},
        {"(4/4)^2*(-3)=", "1616ed-3c", Counted::Copy, '='},  // the row's end: no operator
        {"1/2+1/3=", "", Counted::Calc, 0},          // a run, laid out before any digit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.task) + " keys \"" + c.keys + "\"");
        nb::alg::fractions::headless::FractionFixture f;
        f.tutor.setStepCells(nb::alg::fractions::makeStepCells(f.tutor));
        f.start(c.task);
        f.window.type(c.keys);
        EXPECT_EQ(digitKind(f.tutor.board, f.window.focus), c.digit);
        EXPECT_EQ(operatorDue(f.tutor.board, f.window.focus), c.op);
    }
}

}  // namespace
}  // namespace soak
