// The result boxes: their key filter, the character check against the
// expected text, and a product typed denominator first, a wrong digit refused
// and erased once.
#include <gtest/gtest.h>

#include "algebra/fractions/FractionWindow.h"

namespace nb::alg::fractions::testing {
namespace {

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

}  // namespace
}  // namespace nb::alg::fractions::testing
