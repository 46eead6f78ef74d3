// What the simulated pupil reads from the program's real windows is what a
// pupil sees of each row: its cells, their brackets and operators, and
// nothing else that stands in the row's band of the grid.
#include <gtest/gtest.h>

#include <string>

#include "RealWindow.h"

namespace soak {
namespace {

struct Reading {
    const char* tutor;
    const char* task;
    const char* rows;  // every row as read once the task is laid, "|" after each
};

class RealWindowReading : public ::testing::TestWithParam<Reading> {};

TEST_P(RealWindowReading, EachRowAsLaid) {
    const Reading& r = GetParam();
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    RealWindows windows(argc, argv);
    auto t = windows.make(r.tutor);
    if (!t) GTEST_SKIP() << "the Qt front end is not built";
    t->start(r.task);
    EXPECT_EQ(t->rowsText(), r.rows);
}

INSTANTIATE_TEST_SUITE_P(Tutors, RealWindowReading,
                         ::testing::Values(
                             // Row I's one box stands beside the values the tutor keeps under the
                             // key-map box; the last cell's bracket and "=" stand past its box.
                             Reading{"integer", "1+2+3+4+5+6+7+8+9+1+2+3+4+(5)=",
                                     "1+2+3+4+5+6+7+8+9+1+2+3+4+(5)=|||||||||"},
                             Reading{"signed", "1+2+3+4+5+6+7+8+9+1+2+(-3)=", "1+2+3+4+5+6+7+8+9+1+2+(-3)=||"},
                             Reading{"powers", "1+2+3+4+5+6+7+8+9+1+2+(3)^2=", "1+2+3+4+5+6+7+8+9+1+2+(3)^2=||"}),
                         [](const auto& info) { return std::string(info.param.tutor); });

}  // namespace
}  // namespace soak
