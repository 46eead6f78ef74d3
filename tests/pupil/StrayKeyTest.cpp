// A key that no right way of writing the step begins with, or a key where no
// key belongs (row A during a step), changes no row; the step then goes
// through as the pupil types it. Through the headless windows the simulated
// pupil drives.
#include <gtest/gtest.h>

#include <string>

#include "Keys.h"
#include "Tutors.h"

namespace soak {
namespace {

struct StrayCase {
    const char* tutor;
    const char* task;
    const char* before;  // keys typed first
    const char* stray;   // the key that must change no row (clicks round it)
    const char* after;   // the rest of the step
    const char* rowA;    // row A after the step; "" when the expression is over
};

class StrayKey : public ::testing::TestWithParam<StrayCase> {};

TEST_P(StrayKey, ChangesNoRowAndTheStepGoesThrough) {
    const StrayCase& c = GetParam();
    auto t = tutorNamed(c.tutor, c.task);
    ASSERT_TRUE(t) << "no tutor " << c.tutor;
    typeKeys(*t, c.before);
    const std::string rows = t->rowsText();
    typeKeys(*t, c.stray);
    EXPECT_EQ(t->rowsText(), rows) << c.task << " " << c.stray;
    typeKeys(*t, c.after);
    EXPECT_EQ(afterStep(*t), c.rowA) << c.task;
}

INSTANTIATE_TEST_SUITE_P(
    Tutors, StrayKey,
    ::testing::Values(
        // row A during a step: its expression is in, no key changes it
        StrayCase{"integer", "8:1*2=", "8", "{click A1}8{click 1}", "e2 ", "8*2"},
        StrayCase{"integer", "8:1*2=", "8", "{click A3}{BS}{click 1}", "e2 ", "8*2"},
        StrayCase{"positive", "7:7*4=", "", "{click A2}9{click 1}", "1e4 ", "1*4"},
        StrayCase{"signed", "6*5=", "3", "{click A1}5{click 1}", "0 ", ""},
        StrayCase{"powers", "6*5=", "3", "{click A1}5{click 1}", "0 ", ""},
        StrayCase{"powers", "6*8^0*3=", "6", "{click A3}a{click 1}", "e1e3 ", "6*1*3"},
        // a result's digit past its last is refused, whatever its length
        StrayCase{"powers", "54*(-10)=", "-540", "0", " ", ""},
        StrayCase{"powers", "54*10=", "540", "0", " ", ""},
        // the last step's result alone: a sign against its own is refused
        StrayCase{"signed", "12-4+8=", "", "w", "16 ", ""},
        StrayCase{"signed", "4-12=", "", "q", "-8 ", ""},
        // a "+" before a positive result of a signed pair goes nowhere
        StrayCase{"signed", "6:6+(-13)*(-5)-(-1)+(-9)=", "1q", "+", "65wd-1cqd-9c ", "1+65-(-1)+(-9)"},
        // a signed copy's round bracket closes after its number, not after its sign alone
        StrayCase{"signed", "(-8+1+5+1)+(-8)=", "d-1cqd-", "c", "8c ", "(-1)+(-8)"},
        StrayCase{"signed", "9-(-16)-[1+8+3-(-18)]=", "9wd-1", "c", "6cw30 ", "9-(-16)-30"},
        // a bracket the step has no place for is refused alike typed as itself
        // or as its key-map letter ("{" only as "a": it starts a word of the
        // key text): no curly or round bracket opens in front of
        // a product worked inside a square bracket ...
        StrayCase{"integer", "2+[3*4+1]=", "2q", "a", "s12q1x ", "2+[12+1]"},
        StrayCase{"integer", "2+[3*4+1]=", "2q", "(", "s12q1x ", "2+[12+1]"},
        StrayCase{"integer", "2+[3*4+1]=", "2q", "d", "s12q1x ", "2+[12+1]"},
        StrayCase{"positive", "2+[3*4+1]=", "2q", "(", "s12q1x ", "2+[12+1]"},
        StrayCase{"positive", "2+[3*4+1]=", "2q", "d", "s12q1x ", "2+[12+1]"},
        StrayCase{"signed", "2+[3*4+1]=", "2q", "(", "s12q1x ", "2+[12+1]"},
        StrayCase{"signed", "2+[3*4+1]=", "2q", "d", "s12q1x ", "2+[12+1]"},
        StrayCase{"powers", "2+[3*4+1]=", "2q", "(", "s12q1x ", "2+[12+1]"},
        StrayCase{"powers", "2+[3*4+1]=", "2q", "d", "s12q1x ", "2+[12+1]"},
        // ... nor a square one joins a round bracket copied round a number
        StrayCase{"integer", "1*9*8:(3)=", "9e8r3d3c 72r3d3c", "[", " ", "72:(3)"},
        StrayCase{"integer", "1*9*8:(3)=", "9e8r3d3c 72r3d3c", "s", " ", "72:(3)"},
        StrayCase{"positive", "(6)*6*(2)*4+(4)=", "d", "[", "36ced2ce4qd4c ", "(36)*(2)*4+(4)"},
        StrayCase{"positive", "(6)*6*(2)*4+(4)=", "d", "s", "36ced2ce4qd4c ", "(36)*(2)*4+(4)"}));

}  // namespace
}  // namespace soak
