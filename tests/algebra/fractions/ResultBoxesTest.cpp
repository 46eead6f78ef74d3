// The result boxes: their key filter, the character check against the
// expected text, and a product typed denominator first, a wrong digit refused
// and erased once.
#include <gtest/gtest.h>

#include "algebra/fractions/FractionWindow.h"
#include "algebra/fractions/steps/TutorSteps.h"

namespace nb::alg::fractions::testing {
namespace {

using headless::FractionFixture;
using headless::FractionWindow;

TEST(ResultBoxes, KeyFilter) {
    const KeyMap keys;
    struct Case {
        std::string text;
        char32_t key, want;
    };
    const Case cases[] = {
        {"", U'w', U'-'},         {"", U'W', U'-'},        {"", U'q', U'+'},   {"", U'5', U'5'},
        {"", U'a', 0},            {"", U'/', 0},           {"", U' ', 0},      {"12", U'\b', U'\b'},
        {"1234567", U'8', 0},     {"1234567", U'\b', U'\b'}, {"123456", U'7', U'7'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resultBoxKey(keys, c.text, c.key), c.want) << c.text << " " << static_cast<int>(c.key);
}

TEST(ResultBoxes, WrongCharacter) {
    struct Case {
        const char* text;
        const char* expected;
        bool wrong;
    };
    const Case cases[] = {
        {"", "-7", false},  {"-", "-7", false},  {"+", "-7", true},    {"7", "-7", true},
        {"12", "125", false}, {"126", "125", true}, {"1256", "125", true}, {"5", "5", false},
        {"6", "5", true},   {"1", "", true},
        // A number is written without leading zeros: 0 is "0", never "00" or "-00".
        {"0", "0", false},  {"00", "0", true},   {"-0", "-0", false},  {"-00", "-00", true},
    };
    for (const Case& c : cases) EXPECT_EQ(wrongCharacter(c.text, c.expected), c.wrong) << c.text << " " << c.expected;
}

// A product awaited: the denominator first, then the numerator; a wrong digit
// is said once, counted once and erased.
TEST(ResultBoxes, AProductTypedDenominatorFirst) {
    FractionFixture f;
    f.start("1/2*3/4=");
    Board& b = f.tutor.board;
    b.flags.ResultAwaitsProduct = true;
    b.scratch.productNum = 3;
    b.scratch.productDen = 8;
    b.result.numVisible = b.result.denVisible = true;
    f.window.focus = Focus{Focus::ResultDen, 'B', 1, false};
    f.window.type("9");
    EXPECT_EQ(b.result.den.text, "");
    EXPECT_EQ(f.tutor.ErrCalc, 1);
    EXPECT_EQ(f.tutor.FeedbackKey, kKeyNo);
    f.window.type("8");
    EXPECT_EQ(b.result.den.text, "8");
    EXPECT_EQ(f.window.focus.where, Focus::ResultNum);
    EXPECT_FALSE(b.flags.ResultAccepted);
    f.window.type("3");
    EXPECT_EQ(f.tutor.ErrCalc, 1);
    EXPECT_FALSE(b.flags.ResultAwaitsProduct);
}

// A value accepted stays: keys clicked into either box while the pupil
// reduces the sum in row B, or into the denominator the tutor wrote, take
// nothing, and the reduction goes on (a digit once turned 3/6 into 37/6
// while 1/2 was then taken under it).
// A product typed in row B and shown yellow in the boxes likewise (a digit
// there was refused three times over and erased the shown product).
TEST(ResultBoxes, AnAcceptedValueTakesNoKey) {
    struct Case {
        const char* task;
        const char* work;  // keys up to the result shown, accepted
        const char* shown;
        Focus::Where box;
        const char* keys;
        const char* rest;  // the reduction, to the final result
        const char* result;
    } cases[] = {
        {"1/3+1/6=", " 62q13", "3/6", Focus::ResultNum, "7", "21 ", "1/2"},  // over 6: 2 + 1, the sum 3
        {"1/3+1/6=", " 62q13", "3/6", Focus::ResultNum, "\b", "21 ", "1/2"},
        {"1/3+1/6=", " 62q13", "3/6", Focus::ResultDen, "4", "21 ", "1/2"},
        {"1/3+1/6=", " 62q13", "3/6", Focus::ResultDen, "\b-", "21 ", "1/2"},
        {"5*3/3=", " 315", "15/3", Focus::ResultNum, "7", "15 ", "5"},  // 5 * 3/3 over 3, then 5/1
        {"5*3/3=", " 315", "15/3", Focus::ResultDen, "\b", "15 ", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.task) + (c.box == Focus::ResultNum ? " numerator " : " denominator ") + c.keys);
        FractionFixture f;
        f.tutor.setStepCells(makeStepCells(f.tutor));
        f.start(c.task);
        f.window.type(c.work);
        const Board& b = f.tutor.board;
        ASSERT_EQ(b.result.num.text + "/" + b.result.den.text, c.shown);
        const long errors = f.tutor.ErrCalc + f.tutor.ErrCopy + f.tutor.ErrSign + f.tutor.ErrBrackets;
        const Focus back = f.window.focus;
        f.window.focus = Focus{c.box, 'B', 1, false};
        f.window.type(c.keys);
        EXPECT_EQ(b.result.num.text + "/" + b.result.den.text, c.shown);
        EXPECT_EQ(f.tutor.ErrCalc + f.tutor.ErrCopy + f.tutor.ErrSign + f.tutor.ErrBrackets, errors);
        f.window.focus = back;
        f.window.type(c.rest);
        EXPECT_EQ(f.tutor.worksheet.line(2), c.result);
    }
}

}  // namespace
}  // namespace nb::alg::fractions::testing
