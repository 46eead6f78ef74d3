// A bracket key is judged the same whether the pupil types the bracket itself
// or its key-map letter: where the step has no such bracket, both are refused
// at the key, counted once as a bracket error, and the row stays as it was;
// the step then goes through. Through the headless windows the simulated
// pupil drives.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Keys.h"
#include "Tutors.h"

namespace soak {
namespace {

struct BracketKeyCase {
    const char* tutor;
    const char* task;
    const char* before;  // keys typed first
    char bracket;        // the bracket the step has no place for
    const char* after;   // the rest of the step
    const char* rowA;    // row A after the step
};

void PrintTo(const BracketKeyCase& c, std::ostream* os) { *os << c.tutor << " " << c.task << " " << c.bracket; }

// The default key-map letter of each bracket.
char letterOf(char bracket) {
    const std::string brackets = "{[()]}", letters = "asdcxz";
    return letters[brackets.find(bracket)];
}

class BracketKey : public ::testing::TestWithParam<BracketKeyCase> {};

TEST_P(BracketKey, SymbolAndLetterAreRefusedAlike) {
    const BracketKeyCase& c = GetParam();
    for (const char key : {c.bracket, letterOf(c.bracket)}) {
        auto t = tutorNamed(c.tutor, c.task);
        ASSERT_TRUE(t) << "no tutor " << c.tutor;
        typeKeys(*t, c.before);
        const std::string rows = t->rowsText();
        const long brackets = t->errorKinds().brackets;
        t->key(std::string(1, key));
        EXPECT_EQ(t->rowsText(), rows) << c.tutor << " " << c.task << " key " << key;
        EXPECT_EQ(t->errorKinds().brackets, brackets + 1) << c.tutor << " " << c.task << " key " << key;
        typeKeys(*t, c.after);
        EXPECT_EQ(afterStep(*t), c.rowA) << c.tutor << " " << c.task << " key " << key;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tutors, BracketKey,
    ::testing::Values(
        // a product worked inside a square bracket: no curly or round bracket opens before it
        BracketKeyCase{"integer", "2+[3*4+1]=", "2q", '{', "s12q1x ", "2+[12+1]"},
        BracketKeyCase{"integer", "2+[3*4+1]=", "2q", '(', "s12q1x ", "2+[12+1]"},
        BracketKeyCase{"positive", "2+[3*4+1]=", "2q", '{', "s12q1x ", "2+[12+1]"},
        BracketKeyCase{"positive", "2+[3*4+1]=", "2q", '(', "s12q1x ", "2+[12+1]"},
        BracketKeyCase{"signed", "2+[3*4+1]=", "2q", '{', "s12q1x ", "2+[12+1]"},
        BracketKeyCase{"powers", "2+[3*4+1]=", "2q", '{', "s12q1x ", "2+[12+1]"},
        // a round bracket copied round a number: no square bracket joins it
        BracketKeyCase{"integer", "1*9*8:(3)=", "9e8r3d3c 72r3d3c", '[', " ", "72:(3)"},
        BracketKeyCase{"positive", "(6)*6*(2)*4+(4)=", "d", '[', "36ced2ce4qd4c ", "(36)*(2)*4+(4)"}));

}  // namespace
}  // namespace soak
