// The fraction pupil finds its way by trying keys: what it reads back must
// show every key the tutor took, and a key taken after which no key is taken
// is a key that began no right row (it had to be refused).
#include <gtest/gtest.h>

#include <random>

#include "Fraction.h"

namespace soak {
namespace {

// Each task worked from many seeds: every one ends on its right result, and
// no key is taken that begins no right row.
// - a sign typed before a positive final result ("-" then no digit of 24 was
//   taken) is refused;
// - the first digit of a cross-simplified denominator (1 of 11 over 22)
//   changes no row string, yet the pupil sees it taken in its box.
TEST(FractionPupil, WorksEachTaskToItsResult) {
    for (const char* line : {"12/11*11/4*8=", "8-9*2/9=", "5/22*2="}) {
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

}  // namespace
}  // namespace soak
