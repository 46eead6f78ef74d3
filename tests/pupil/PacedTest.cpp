// The pupil at a pupil's pace judges only what pace changes: a task whose
// keys come seconds apart, each after the program has long finished
// speaking, ends exactly as the same keys made at rest, in every tutor
// (wrong keys, a refused line and a task's change included). A difference
// found there would be the player's own, counted against the program.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "Paced.h"
#include "RealWindow.h"

namespace soak {
namespace {

struct SlowCase {
    const char* tutor;  // one driven on the real windows, or "" for a script written here
    const char* task;
    const char* keys;
};

TEST(Paced, KeysSecondsApartEndAsAtRest) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    RealWindows windows(argc, argv);
    Pacer* pacer = windows.pacer();
    if (!pacer) GTEST_SKIP() << "the Qt front end is not built";
    const SlowCase cases[] = {
        {"integer", "12-3*2=\r\n8-2*3=", "1d2-7 6 "},
        {"positive", "3+4*2=", "3+9 8 "},
        {"signed", "(-3)+5=", "2 "},
        {"powers", "2^2+1=", "4+1 5 "},
    };
    for (const SlowCase& c : cases) {
        SCOPED_TRACE(c.tutor);
        PacedScript script;
        {
            auto t = windows.make(c.tutor, false, &script);
            ASSERT_TRUE(t);
            t->start(c.task);
            for (const char* k = c.keys; *k; ++k) t->key(std::string(1, *k));
            t->answer();
        }
        ASSERT_GT(script.actions.size(), 3u);
        std::mt19937 rng(1);
        Tally tally;
        EXPECT_TRUE(pacer->check(script, rng, tally, {20000, 20000}));
        EXPECT_EQ(tally.paceDiffers, 0);
        for (const auto& [kind, repro] : tally.repro) ADD_FAILURE() << kind << ": " << repro;
    }
    // The column tutor: an addition in its grid, a wrong units digit first,
    // then "Reponds" on the lesson's next line, one it must refuse.
    PacedScript column;
    column.entry = "BtAddiction";
    column.memo("47+85=\r\nbonjour");
    column.click("FormNUM.RispondiTu");
    for (char k : std::string("5231")) column.key(k);
    column.click("FormNUM.RispondiTu");
    std::mt19937 rng(1);
    Tally tally;
    EXPECT_TRUE(pacer->check(column, rng, tally, {20000, 20000}));
    for (const auto& [kind, repro] : tally.repro) ADD_FAILURE() << kind << ": " << repro;
}

}  // namespace
}  // namespace soak
