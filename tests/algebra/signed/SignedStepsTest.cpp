#include "algebra/signed/SignedSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "algebra/common/steps/QuietStepHost.h"
#include "algebra/signed/SignedCases.h"
#include "algebra/signed/SignedRows.h"

namespace nb::alg::sgn {
namespace {

// The step row alone: row A laid out and coloured by hand, keys typed into
// row B as its boxes take them; simulated keys are handled at once, nested.
struct Grid : alg::test::QuietStepHost {
    GridState g;
    SignedStepChecker checker{g, *this};
    int focus = 1;
    std::string said;  // the message keys, each in brackets
    int errors[4] = {0, 0, 0, 0};
    std::vector<std::string> lines{"", "", ""};

    Grid() {
        for (char l : {'A', 'B'}) g.table.row(l).cells.resize(kSignedWidth);
    }
    // Row A from its text, every number and operator teal.
    void rowA(const std::string& text) {
        layOutRow(g.a(), text, /*signs=*/true);
        hideEmptyCells(g.a());
    }
    void paint(int k, Colour number, Colour op) {
        g.a().cell(k).number.colour = number;
        g.a().cell(k).op.colour = op;
    }
    void pair(int k) {
        paint(k, Colour::Red, Colour::Red);
        g.a().cell(k + 1).number.colour = Colour::Red;
        g.v.redPairMarked = true;
    }
    void type(int k, const std::string& keys) {
        focus = k;
        for (char ch : keys) key(static_cast<unsigned char>(ch));
    }
    // As type(), each key judged as it comes: a key counted as an error is
    // erased, and nothing else with it, so row B stands as it stood before
    // the key (a bracket the same key wrote, then refused, would stay).
    void typeEachErased(int k, const std::string& keys, const std::string& name) {
        focus = k;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::string before = rowB();
            const int counted = errors[0] + errors[1] + errors[2] + errors[3];
            key(static_cast<unsigned char>(keys[i]));
            if (errors[0] + errors[1] + errors[2] + errors[3] != counted) {
                EXPECT_EQ(rowB(), before) << name << ": key " << i + 1 << " \"" << keys[i] << "\" of " << keys;
            }
        }
    }
    void key(char32_t ch) {
        const int k = focus;
        checker.keyPress(k, ch);
        if (ch == 0) return;
        std::string text = g.b().cell(k).number.text;
        if (ch == U'\b') {
            if (text.empty()) return;
            text.pop_back();
        } else {
            text += static_cast<char>(ch);
        }
        setCellText('B', k, text);
    }
    std::string heard() {
        std::string s = said;
        said.clear();
        return s;
    }
    int count(ErrorKind e) const { return errors[static_cast<int>(e)]; }
    std::string rowB() const { return rowToString(g.table.row('B')); }

    void sayFeedback(const std::string& key) override { said += "[" + key + "]"; }
    void countError(ErrorKind kind) override { ++errors[static_cast<int>(kind)]; }
    void focusCell(char, int k) override { focus = k; }
    void sendKey(int vk) override {
        if (vk == 8) key(U'\b');
    }
    void setCellText(char, int k, const std::string& text) override {
        if (g.b().cell(k).number.text == text) return;
        g.b().cell(k).number.text = text;
        checker.change(k);
    }
    std::string worksheetLine(int line) override { return lines.at(static_cast<std::size_t>(line)); }
    void setWorksheetLine(int line, const std::string& text) override {
        lines.resize(std::max(lines.size(), static_cast<std::size_t>(line + 1)));
        lines[static_cast<std::size_t>(line)] = text;
    }
};

constexpr Colour T = Colour::Teal, R = Colour::Red, B = Colour::Blue;

// One situation of the opening-bracket tables: row A, the colours of cell 5
// and its operator (a pair: red with the next cell), the keys typed into cell
// 5 of row B, what is said, and what row B then holds.
struct BracketCase5 {
    const char* name;
    const char* rowA;
    Colour number, op;
    bool pair;
    const char* keys;
    const char* said;
    const char* rowB;
    int span = 1;  // cells coloured as cell 5, its run
};

class SignedOpeningTables : public ::testing::TestWithParam<BracketCase5> {};

TEST_P(SignedOpeningTables, AnswerEachKey) {
    const BracketCase5& c = GetParam();
    Grid grid;
    grid.rowA(c.rowA);
    if (c.pair)
        grid.pair(5);
    else
        for (int j = 5; j < 5 + c.span; ++j) grid.paint(j, c.number, j == 5 || j + 1 < 5 + c.span ? c.op : T);
    grid.typeEachErased(5, c.keys, c.name);
    EXPECT_EQ(grid.heard(), c.said) << c.name;
    EXPECT_EQ(grid.rowB(), c.rowB) << c.name;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Signed, SignedOpeningTables, ::testing::Values(
    // The run: an empty cell, nothing red.
    BracketCase5{"run {[( blue", "1+2+3+4+{[(5+6+7)]}=", B, B, false, "d1a1s1",
                 "[No, without round ][Open curly and square ][Open square ]", "{[1"},
    // The curly bracket in front of a copy is due whatever opener came
    // first: a digit after "(" alone waits for it.
    BracketCase5{"run {( teal", "1+2+3+4+{(5+6*7)+8}=", T, T, false, "s5d5a5",
                 "[No, without square ][Open curly ][Open curly ]", "{(5"},
    BracketCase5{"run {[ teal: the brackets first", "1+2+3+4+{[5+6*7]+8}=", T, T, false, "5a5ds5",
                 "[No, Open curly ][ opensquare ][ opensquare ]", "{[5"},
    BracketCase5{"run {[ blue", "1+2+3+4+{[5+6+7]+8}=", B, B, false, "s1a1",
                 "[No, without square ][Open curly ]", "{1"},
    BracketCase5{"run [( blue", "1+2+3+4+[(5+6+7)+8]=", B, B, false, "ad1s1",
                 "[No, without curly ][No, without round ][Error brackets ]", "[1"},
    BracketCase5{"run { not negative", "1+2+3+4+{5+6+7}=", B, B, false, "a1", "[No, without curly ]", "1"},
    BracketCase5{"run { negative: curly first", "1+2+3+4+{5-6-7}=", B, B, false, "1sa-8",
                 "[Open curly ][Open curly ]", "{-8", 3},
    BracketCase5{"run {[( negative: a sign waits for the square bracket", "1+2+3+4+{[(5-6-7)]}=", B, B, false, "a-s-8",
                 "[Open square ]", "{[-8", 3},
    BracketCase5{"run ( under a teal operator", "1+2+3+4+(5+6+7)=", B, T, false, "d", "", "("},
    BracketCase5{"run ( under a blue operator", "1+2+3+4+(5+6+7)=", B, B, false, "d1", "[No, without round ]", "1"},
    BracketCase5{"run ( negative", "1+2+3+4+(5-6-7)=", B, B, false, "-ad-8",
                 "[Open round ][Open round ]", "(-8", 3},
    BracketCase5{"run, no bracket", "1+2+3+4+5+6=", B, B, false, "d1", "[No, without round ]", "1"},
    // The innermost bracket holds the two columns worked here.
    BracketCase5{"enclosed {[( done now", "1+2+3+4+{[(5+6)]}=", B, B, false, "da1s1",
                 "[No, without round ][Open square ]", "{[1"},
    BracketCase5{"enclosed {[( copied", "1+2+3+4+{[(5+6)]}=", T, T, false, "as5d5", "[Error brackets ]", "{[(5"},
    BracketCase5{"enclosed {[( negative: a sign waits for the square bracket", "1+2+3+4+{[(5-6)*2]}=", B, B, false,
                 "a-s-1", "[Open square ]", "{[-1", 2},
    BracketCase5{"enclosed {[ copied: a copy's sign waits for the square bracket", "1+2+3+4+{[-4+(-14)]+6}=", T, T,
                 false, "a-s-4", "[Error brackets ]", "{[-4"},
    BracketCase5{"enclosed {( copied: the round bracket stays, the sign waits for it", "1+2+3+4+{(-3-4)-2*3}=", T, T,
                 false, "a-d-3", "[Open round ]", "{(-3"},
    BracketCase5{"run {[( copied, signed: the sign waits for the curly and square brackets",
                 "1+2+3+4+{[(-2)*2+8]+4}=", T, T, false, "a-s-2", "[Open square ]", "{[-2"},
    BracketCase5{"enclosed ( negative", "1+2+3+4+(5-6)=", B, B, false, "-d-1", "[Open round ]", "(-1", 2},
    BracketCase5{"enclosed ( not negative: no minus", "1+2+3+4+(6-5)=", B, B, false, "d-1",
                 "[No, without round ][Non ]", "1", 2},
    BracketCase5{"inside ), red, not negative", "(1+2+3+4+5*6)=", R, R, true, "d3", "[No, without round ]", "3"},
    BracketCase5{"inside ), red, negative", "(1+2+3+4+5*(-6))=", R, R, true, "3d-3",
                 "[Open brackets ]", "(-3"},
    BracketCase5{"no bracket over red", "1+2+3+4+5*6=", R, R, true, "d3", "[No, without round ]", "3"},
    // A pair marked: its brackets stay, exactly.
    BracketCase5{"pair {[(", "1+2+3+4+{[(5*6+1)]}=", R, R, true, "1a3sd3",
                 "[Error brackets ][Open square and round ]", "{[(3"},
    BracketCase5{"pair {( judges a sign like a digit", "1+2+3+4+{(-5*6+1)}=", R, R, true, "-s(ad-",
                 "[Open curly and round ][No, without square ]", "{(-"},
    BracketCase5{"pair [: a sign waits for its bracket", "1+2+3+4+[-5*6+1]=", R, R, true, "-", "[Open square ]", ""},
    BracketCase5{"pair {: another bracket, as character or letter", "1+2+3+4+{5*6+1}=", R, R, true, "(d3a3",
                 "[No, without round ][No, without round ][Open curly ]", "{3"}));
// clang-format on

// The value check, one character at a time, under the immediate Backspace.
struct ValueCase {
    const char* name;
    const char* rowA;
    bool pair;  // cell 5 is a pair; else a copy
    const char* keys;
    const char* said;
    const char* cell;
    bool accepted;
    int calc, copy;
};

class SignedValueCheck : public ::testing::TestWithParam<ValueCase> {};

TEST_P(SignedValueCheck, RefusesAndErasesAtOnce) {
    const ValueCase& c = GetParam();
    Grid grid;
    grid.rowA(c.rowA);
    if (c.pair)
        grid.pair(5);
    else
        grid.paint(5, T, T);
    grid.typeEachErased(5, c.keys, c.name);
    EXPECT_EQ(grid.heard(), c.said) << c.name;
    EXPECT_EQ(grid.g.b().cell(5).number.text, c.cell) << c.name;
    EXPECT_EQ(grid.g.v.resultAccepted, c.accepted) << c.name;
    EXPECT_EQ(grid.count(ErrorKind::Calc), c.calc) << c.name;
    EXPECT_EQ(grid.count(ErrorKind::Copy), c.copy) << c.name;
    if (c.pair && c.accepted) {
        EXPECT_EQ(grid.g.v.sourceColumn, 6) << c.name;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Signed, SignedValueCheck, ::testing::Values(
    ValueCase{"65 for 6: the 5 erased, 6 accepted again", "1+2+3+4+2*3=", true, "65", "[Non ]", "6", true, 1, 0},
    ValueCase{"13 for 12", "1+2+3+4+3*4=", true, "13", "[Non ]", "1", false, 1, 0},
    ValueCase{"a negative result begins with its sign", "1+2+3+4+(-3)*4=", true, "d1", "[Non ]", "", false, 1, 0},
    ValueCase{"-12", "1+2+3+4+(-3)*4=", true, "d-12", "", "-12", true, 0, 0},
    ValueCase{"a negative quotient", "1+2+3+4+(-8):2=", true, "d-4", "", "-4", true, 0, 0},
    ValueCase{"0 without leading zeros", "1+2+3+4+3*0=", true, "00", "[Non ]", "0", true, 1, 0},
    ValueCase{"four characters", "1+2+3+4+(-41)*3=", true, "d-124", "[Non ]", "-12", false, 1, 0},
    ValueCase{"-123 accepted", "1+2+3+4+(-41)*3=", true, "d-123", "", "-123", true, 0, 0},
    ValueCase{"copy of 7: 77", "1+2+3+4+7=", false, "77", "[No, copy above ]", "7", true, 0, 1},
    ValueCase{"copy of 12 typed 13", "1+2+3+4+12=", false, "13", "[No, copy above ]", "1", false, 0, 1},
    ValueCase{"copy of (-7): -8", "1+2+3+4+(-7)=", false, "(-8", "[No, copy above ]", "-", false, 0, 1},
    ValueCase{"copy of 12: 123", "1+2+3+4+12=", false, "123", "[Non ]", "12", true, 0, 1}));
// clang-format on

// A text of five characters set into a pair cell: each erase runs the check
// again on the shorter text, down to the result.
TEST(SignedValueCheck, APastedTextIsErasedDownToTheResult) {
    Grid grid;
    grid.rowA("3*4+1=");
    grid.pair(1);
    grid.focus = 1;
    grid.setCellText('B', 1, "12345");
    EXPECT_EQ(grid.g.b().cell(1).number.text, "12");
    EXPECT_TRUE(grid.g.v.resultAccepted);
    EXPECT_EQ(grid.heard(), "[Non ][Non ][Non ]");
    EXPECT_EQ(grid.count(ErrorKind::Calc), 3);
}

// Closing brackets after the number, one rule list.
TEST(SignedClosingRules, ANegativePairResultClosesItsOwnBracket) {
    Grid grid;
    grid.rowA("1+2+3+4+(-3)*4+1=");
    grid.pair(5);
    grid.type(5, "d-12");
    EXPECT_EQ(grid.heard(), "");
    grid.type(5, "q");  // "+" before ")"
    EXPECT_EQ(grid.heard(), "[Close round ]");
    grid.type(5, "c");
    EXPECT_EQ(grid.rowB(), "(-12)");
    grid.type(5, "q");
    EXPECT_EQ(grid.heard(), "");
    EXPECT_EQ(grid.rowB(), "(-12)+");
    EXPECT_EQ(grid.focus, 7);
}

// Both numbers of the pair alone in round brackets, inside a square bracket
// opened before them: the result's own round bracket closes before the "]"
// (a "]" typed first is refused, not written).
TEST(SignedClosingRules, TheOwnRoundBracketClosesBeforeTheSquareOne) {
    Grid grid;
    grid.rowA("1+2+3+[4-(8)*(-2)]=");
    grid.pair(5);
    grid.type(5, "d-16");
    EXPECT_EQ(grid.heard(), "");
    grid.type(5, "x");  // "]" before ")"
    EXPECT_EQ(grid.heard(), "[Close round ]");
    EXPECT_EQ(grid.count(ErrorKind::Brackets), 1);
    EXPECT_EQ(grid.rowB(), "(-16");
    grid.type(5, "c");
    EXPECT_EQ(grid.heard(), "");
    EXPECT_EQ(grid.rowB(), "(-16)");
}

// A whole step row typed from cell 1, row A marked as the tutor marks it:
// what is said meanwhile, and what row B then holds.
struct RowKeysCase {
    const char* name;
    const char* rowA;
    const char* keys;
    const char* said;
    const char* rowB;
};

class SignedClosingKeys : public ::testing::TestWithParam<RowKeysCase> {};

TEST_P(SignedClosingKeys, AnswerEachKey) {
    const RowKeysCase& c = GetParam();
    Grid grid;
    grid.rowA(c.rowA);
    grid.g.v.redPairMarked = markSignedOperation(grid.g.a());
    grid.typeEachErased(1, c.keys, c.name);
    EXPECT_EQ(grid.heard(), c.said) << c.name;
    EXPECT_EQ(grid.rowB(), c.rowB) << c.name;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Signed, SignedClosingKeys, ::testing::Values(
    // The pair's second number alone in its own square bracket: that bracket
    // goes with the pair, so no "]" has a place after the result.
    RowKeysCase{"a square closer with no square bracket open, result not negative", "{2+(-8)*[-7]}=", "a2qd56cxz",
                "[No, without square ]", "{2+(56)}"},
    RowKeysCase{"a square closer with no square bracket open, negative result", "{2+(8)*[-7]}=", "a2qd-56cxz",
                "[No, without square ]", "{2+(-56)}"},
    // A closer closes the innermost bracket open in row B as typed, and only
    // where row A closes that very bracket: a copy that left its own round
    // bracket out under its curly or square one has none to close, whatever
    // group of its kind is open round it; the row goes on as it stood.
    RowKeysCase{"a round closer after a copy that left its round bracket out, under its curly one",
                "(1+(1+1)+{(-4)}+1)=", "d1q2qa-4czq1c", "[No, without round ]", "(1+2+{-4}+1)"},
    RowKeysCase{"a round closer after a copy that left its round bracket out, under its square one",
                "(1+(1+1)+[(-4)]+1)=", "d1q2qs-4cxq1c", "[No, without round ]", "(1+2+[-4]+1)"},
    RowKeysCase{"a round closer after such a copy, after a times", "(1*(1+1)*{(-4)}+1)=", "d1e2ea-4czq1c",
                "[No, without round ]", "(1*2*{-4}+1)"},
    RowKeysCase{"a round closer after such a copy, after a minus", "(1-(1+1)-{(-4)}+1)=", "d1w2wa-4czq1c",
                "[No, without round ]", "(1-2-{-4}+1)"},
    RowKeysCase{"a round closer after such a copy, after an inner square group", "(2*[1+1]+{(-4)}+1)=",
                "d2e2qa-4czq1c", "[No, without round ]", "(2*2+{-4}+1)"},
    RowKeysCase{"a round closer after such a copy, after an inner curly group", "(2*{1+1}+[(-4)]+1)=",
                "d2e2qs-4cxq1c", "[No, without round ]", "(2*2+[-4]+1)"},
    // The copy in its own round bracket closes it, and its curly one after it.
    RowKeysCase{"a copy's own round bracket under its curly one, closed", "(1+(1+1)+{(-4)}+1)=", "d1q2qad-4czq1c",
                "", "(1+2+{(-4)}+1)"},
    // The "(" open in row B is the group's that row A closes after the 9; the
    // ")" of the pair 5*3 went with the pair and closes nothing.
    RowKeysCase{"a round closer after a pair, the round group open in row B closed before it",
                "(-13+(-1)*9)+(5*3)=", "d-13qd-9cq15c", "[No, without round ]", "(-13+(-9)+15"},
    // Both numbers of the pair alone in round brackets, in a square or curly
    // bracket that closes after them: the negative result's own round
    // bracket closes before any other key.
    RowKeysCase{"an operator before the own round bracket, in a square one", "[0+(-28):(4)]+4=", "s0qd-7qcxq4",
                "[Close round ]", "[0+(-7)]+4"},
    RowKeysCase{"an operator before the own round bracket, in a curly one", "{4-(8)*(-2)}+1=", "a4wd-16qczq1",
                "[Close round ]", "{4-(-16)}+1"},
    RowKeysCase{"a curly closer before the own round bracket", "{4-(8)*(-2)}+1=", "a4wd-16zczq1",
                "[Close round ]", "{4-(-16)}+1"},
    // The second number alone in a square bracket: one ")" is due, named once.
    RowKeysCase{"a curly closer before the own round bracket, the second number in a square one", "{4-(8)*[-2]}+1=",
                "a4wd-16zczq1", "[Close round ]", "{4-(-16)}+1"},
    RowKeysCase{"an operator before the own round bracket, the second number in a square one", "{4-(8)*[-2]}+1=",
                "a4wd-16qczq1", "[Close round ]", "{4-(-16)}+1"},
    // A square bracket open round the pair still takes its closer there.
    RowKeysCase{"the square bracket round the pair closes after the result", "[2+(-8)*7]=", "s2qd-56cx", "",
                "[2+(-56)]"},
    // A negative result in its own round bracket, then a square bracket that
    // closes after the pair: "]" and nothing else, whatever the second
    // number's shape, in the first cell or a later one, and the curly
    // bracket round them after it.
    RowKeysCase{"an operator before the square bracket, the second number bare", "[(-1)*2]+1=", "sd-2cqxq1",
                "[Close square ]", "[(-2)]+1"},
    RowKeysCase{"an operator before the square bracket, in a later cell", "2+[(-1)*2]+1=", "2qsd-2cqxq1",
                "[Close square ]", "2+[(-2)]+1"},
    RowKeysCase{"an operator before the square bracket, then before the curly one", "{[(-1)*2]}+1=",
                "asd-2cqxqzq1", "[Close square ][Close curly ]", "{[(-2)]}+1"},
    // A result that is not negative keeps the first number's round bracket
    // with the square and curly ones: each right closer is taken without a
    // word, and a key before it is told that closer.
    RowKeysCase{"the closers of a positive result, each right one taken", "{[(3)*2]}+1=", "asd6cxzq1", "",
                "{[(6)]}+1"},
    RowKeysCase{"the closers of a positive result, each named in turn", "{[(3)*2]}+1=", "asd6qcqxqzq1",
                "[Close round ][Close square ][Close curly ]", "{[(6)]}+1"},
    // "}" while row B's own "[" is still open after the result: refused for
    // the square bracket, and not written (each refused key leaves row B as
    // it stood).
    RowKeysCase{"a curly closer before the square one, both opened in the result's cell", "{[(3)*2]}+1=",
                "asd6czxzq1", "[Close square ]", "{[(6)]}+1"},
    RowKeysCase{"a curly closer before the square one, both opened in a later cell", "4-{[(3)*2]}+1=",
                "4wasd6czxzq1", "[Close square ]", "4-{[(6)]}+1"},
    RowKeysCase{"a curly closer before the first number's own square bracket", "{[3]*2}+1=", "as6zxzq1",
                "[Close square ]", "{[6]}+1"},
    RowKeysCase{"a curly closer before the first number's own square bracket, in a later cell", "4-{[3]*2}+1=",
                "4was6zxzq1", "[Close square ]", "4-{[6]}+1"},
    // The same closers where the curly bracket opens in an earlier cell: the
    // square one comes first, and neither an operator nor "}" stands before
    // it, whatever the result, 0 included.
    RowKeysCase{"the square bracket round a positive result in a curly one opened before", "{5-[(3)*2]}+4=",
                "a5wsd6cqxqzq4", "[Close square ][Close curly ]", "{5-[(6)]}+4"},
    RowKeysCase{"a curly closer before the square one, the curly bracket opened before", "{5-[(3)*2]}+4=",
                "a5wsd6czxzq4", "[Close square ]", "{5-[(6)]}+4"},
    RowKeysCase{"an operator after a zero result in its round bracket", "2+{5-[(-9):466]}+0=", "2qa5wsd0cqxzq0",
                "[Close square ]", "2+{5-[(0)]}+0"},
    // A pair of lone numbers in a square bracket inside a curly one: the
    // square bracket stays round the result and closes first.
    RowKeysCase{"the square bracket round a positive result, then the curly one", "{1+[(3)*(9)]}+1=",
                "a1qs27qxqzq1", "[Close square ][Close curly ]", "{1+[27]}+1"},
    // The square bracket holding the pair alone goes where the result is
    // negative under a curly one: no "]" is due after it.
    RowKeysCase{"no square bracket to close where row B left it out", "{[6*(-2)]+1}=", "a-12q1z", "", "{-12+1}"},
    // A signed copy closed by its square bracket without its round ones has
    // no place left for a "(".
    RowKeysCase{"no round bracket in front of a copy already closed", "-20*[(4)-3+15]:9:[(-12)]-20=",
                "-20es16xr9rs-12xdw20", "", "-20*[16]:9:[-12]-20"},
    // A sum's group inside a group of its kind, its result not negative:
    // its brackets go with it, and the closer of the group round it is due
    // where that group ends, not where the inner one did.
    RowKeysCase{"a square sum in a square group, its result bare", "[2+[3+4]-1]=", "s2q7w1x", "", "[2+7-1]"},
    RowKeysCase{"a curly sum in a curly group, its result bare", "{6-{3+4}-1}=", "a6w7w1z", "", "{6-7-1}"},
    RowKeysCase{"a square sum in a square group, a product taking it", "[1+[6+1]*4]=", "s1q7e4x", "", "[1+7*4]"},
    // A copy first in its group without its own bracket: that bracket's
    // closer goes with it, the one of its kind still open in row B is the
    // outer group's.
    RowKeysCase{"a copy's own round bracket left out in a curly group in a round one", "(1*{(9)+11}:5)-(-15+7)=",
                "d1ea9q11zr5cwd-8c", "", "(1*{9+11}:5)-(-8)"},
    // A number's own round bracket under a wider one may be left out of its
    // copy, as a group's may not: {(7)} is copied {7}, [(7)] only [7].
    RowKeysCase{"a copy's own round bracket left out under its curly one", "{(7)}+16+{13+7}=", "a7zq16q20", "",
                "{7}+16+20"},
    RowKeysCase{"a copy's own round bracket left out under its square one", "[(7)]+16+{13+7}=", "sd7xq16q20",
                "[No, without round ]", "[7]+16+20"}));

// A key typed while a bracket is still due in front of its number, or after
// the result in front of the next key, would leave a row no key finishes:
// refused with the bracket named, one bracket error, row B as it stood.
INSTANTIATE_TEST_SUITE_P(DueBrackets, SignedClosingKeys, ::testing::Values(
    // A copy in its curly and its own round bracket: the "(" typed first
    // stands, the digit waits for the "{" in front of it.
    RowKeysCase{"a copy's digit after its round bracket alone, cell 1", "{(7)}+16+{13+7}=", "d7a7czq16q20",
                "[Open curly ]", "{(7)}+16+20"},
    RowKeysCase{"a copy's digit after its round bracket alone, a later cell", "(6-17)-{(10)}:10-1=",
                "d-11cwd1a10czr10w1", "[Open curly ]", "(-11)-{(10)}:10-1"},
    // A copy whose round bracket opens a group going on past it, under a
    // wider opener, while a group inside that one is worked: the "(" is the
    // group's, never the number's own, so it is copied and the digit (or the
    // sign) waits for it; without it no row could be finished.
    RowKeysCase{"a copy's digit before its round group's bracket, under a curly one", "{(1+(1+1)+1)}=",
                "a1d1q2q1cz", "[Open round ]", "{(1+2+1)}"},
    RowKeysCase{"a copy's digit before its round group's bracket, a later cell",
                "12:3-{(12*(-15+561):[19+7]:126)*150}=", "12r3wa1d12e546rs19q7xr126ce150z", "[Open round ]",
                "12:3-{(12*546:[19+7]:126)*150}"},
    RowKeysCase{"a copy's sign before its round group's bracket", "{(-1+(1+1)+1)}=", "a-d-1q2q1cz",
                "[Open round ]", "{(-1+2+1)}"},
    RowKeysCase{"a copy's digit before its round group's bracket, under a square one", "[(1+(1+1)+1)]=",
                "s1d1q2q1cx", "[Open round ]", "[(1+2+1)]"},
    RowKeysCase{"a copy's digit before its round group's bracket, under a curly and a square one",
                "{[(1+(1+1)+1)]}=", "as1d1q2q1cxz", "[Open round ]", "{[(1+2+1)]}"},
    // A copy's "+" waits for the brackets row A gives it, as its "-" does:
    // the round one too, which a "+" never leaves out.
    RowKeysCase{"a copy's plus before its curly bracket, cell 1", "{+18}*3*(12+5)=", "qa+18ze3e17",
                "[Open brackets ]", "{+18}*3*17"},
    RowKeysCase{"a copy's plus before its square bracket", "[4+20]-0+[+12]-{17}=", "24w0q+s+12xwa17z",
                "[Open brackets ]", "24-0+[+12]-{17}"},
    RowKeysCase{"a copy's plus before its round bracket", "[7]+{12+1+3}-18+(+4)-3=", "s7xq16w18q+d+4cw3",
                "[Open brackets ]", "[7]+16-18+(+4)-3"},
    RowKeysCase{"a copy's plus after its curly bracket alone", "(1+2)+{[(+2)]:2}=", "3qa+sd+2cxr2z",
                "[Open square and round ]", "3+{[(+2)]:2}"},
    // A pair of lone numbers in square brackets whose result keeps the
    // first one's: "]" after it, before any other key.
    RowKeysCase{"an operator after a positive result, its square bracket open", "[(4)]*[13]+579-[19]=",
                "sd52cqxq579ws19x", "[Close square ]", "[(52)]+579-[19]"},
    RowKeysCase{"an operator after a negative result, its square bracket open", "2+[18]:[(-18)]-1=", "2qs-1wxw1",
                "[Close square ]", "2+[-1]-1"},
    RowKeysCase{"a divide after a negative result, its square bracket open", "2+[(-7)]*[(16)]:112+1=",
                "2qs-112rxr112q1", "[Close square ]", "2+[-112]:112+1"},
    RowKeysCase{"a curly closer after a negative result, its square bracket open", "11+{[(15)]*[(-6)]}+3=",
                "11qas-90zxzq3", "[Close square ]", "11+{[-90]}+3"}));
// clang-format on

// After a copy each missing closer is named, innermost first.
TEST(SignedClosingRules, ACopyNamesEachMissingCloser) {
    Grid grid;
    grid.rowA("1+2+3+4+[(-5)]=");
    grid.paint(5, T, T);
    grid.type(5, "sd-5");  // "(" of a signed copy: written without a word
    EXPECT_EQ(grid.heard(), "");
    grid.type(5, "x");
    EXPECT_EQ(grid.heard(), "[Close round ][Close square ]");
    EXPECT_EQ(grid.count(ErrorKind::Brackets), 2);
    grid.type(5, "cx");
    EXPECT_EQ(grid.heard(), "");
    EXPECT_EQ(grid.rowB(), "[(-5)]");
}

TEST(SignedClosingRules, ANegativeSumClosesItsRoundBracket) {
    Grid grid;
    grid.rowA("1+2+3+4+(5-6-7)=");
    for (int k = 5; k <= 7; ++k) grid.paint(k, B, B);
    grid.paint(7, B, T);
    grid.type(5, "d-8");
    grid.type(5, "q");
    EXPECT_EQ(grid.heard(), "[Close round ]");
    grid.type(5, "c");
    EXPECT_EQ(grid.rowB(), "(-8)");
}

// A signed number in its own round bracket inside a run's bracket is one of
// the run's numbers: the run ends at the outer bracket, which goes with it.
TEST(SignedClosingRules, ARunEndsAtItsOuterBracket) {
    Grid grid;
    grid.rowA("(1+(-2)+3)*2=");
    markSignedOperation(grid.g.a());
    grid.type(1, "2");
    EXPECT_TRUE(grid.g.v.resultAccepted);
    EXPECT_EQ(grid.g.v.sourceColumn, 3);
    grid.type(1, "e");
    EXPECT_EQ(grid.heard(), "");
    EXPECT_EQ(grid.rowB(), "2*");
    EXPECT_EQ(grid.focus, 4);
}

// In {[a*b]} the result that is not negative loses the square bracket and
// keeps the curly one, written after the pair: nothing is said while the
// number is typed, and only then a key other than "}", which is not written.
TEST(SignedClosingRules, TwoBracketsRoundAPairWaitForTheResult) {
    Grid grid;
    grid.rowA("1+2+3+4+{[5*6]}+1=");
    grid.pair(5);
    grid.type(5, "a30");
    EXPECT_EQ(grid.heard(), "");
    EXPECT_TRUE(grid.g.v.resultAccepted);
    grid.type(5, "q");
    EXPECT_EQ(grid.heard(), "[Close curly ]");
    EXPECT_EQ(grid.rowB(), "{30");
    grid.type(5, "zq");
    EXPECT_EQ(grid.rowB(), "{30}+");
}

// One situation at several cells: what differs is the member's data only.
// A teal copy under "{[" whose square closes after the next column.
TEST(SignedMembers, OneSituationAtSeveralCells) {
    for (int k : {2, 4, 6, 7, 10}) {
        Grid grid;
        std::string text;
        for (int j = 1; j < k; ++j) text += "1+";
        text += "{[5+6]}=";
        grid.rowA(text);
        grid.paint(k, T, T);
        grid.type(k, "as5");
        EXPECT_EQ(grid.heard(), "") << k;
        EXPECT_TRUE(grid.g.v.resultAccepted) << k;
        // The operator goes after the copy and the focus on.
        grid.type(k, "q");
        EXPECT_EQ(grid.g.b().cell(k).op.text, "+") << k;
        EXPECT_EQ(grid.focus, k + 1) << k;
        // Back: the operator, the number, then the openers, one by one but in cell 7.
        grid.type(k, "\b");
        grid.type(k, "\b");
        EXPECT_EQ(grid.rowB(), k == 7 ? "" : "{") << k;
    }
}

// Under a teal number in curly and square brackets the brackets come first,
// in every cell that can have them, the last but one too.
TEST(SignedMembers, TealCurlyAndSquareArePromptedInEveryCell) {
    for (int k : {2, 11}) {
        Grid grid;
        std::string text;
        for (int j = 1; j < k; ++j) text += "1+";
        text += "{[5]+6}=";
        grid.rowA(text);
        grid.type(k, "5a5s5");
        EXPECT_EQ(grid.heard(), "[No, Open curly ][ opensquare ]") << k;
        EXPECT_EQ(grid.rowB(), "{[5") << k;
    }
}

// Cell 1 at the final step takes a negative result without brackets; cell 12
// writes no operator and copies a number alone in its bracket.
TEST(SignedMembers, FirstAndLastCells) {
    Grid first;
    first.rowA("-2*3=");
    first.pair(1);
    first.type(1, "-6");
    EXPECT_EQ(first.heard(), "");
    EXPECT_TRUE(first.g.v.resultAccepted);

    Grid last;
    last.rowA("1+2+3+4+5+6+7+8+9+1+2+(-5)=");
    last.paint(12, T, T);
    last.type(12, "d-5");
    EXPECT_EQ(last.heard(), "");
    last.type(12, "q");
    EXPECT_EQ(last.heard(), "[Close round ]");
    last.type(12, "c");
    EXPECT_EQ(last.rowB(), "(-5)");
    last.type(12, "e");
    EXPECT_EQ(last.rowB(), "(-5)");
    // A number alone in its square or curly bracket too: its bracket is
    // taken in front of it, which a negative one's sign waits for; a
    // positive one may stand bare.
    struct Copy {
        const char* aboveText;  // the number copied into cell 12
        const char* keys;
        const char* rowB;
        const char* heard;
    };
    const Copy copies[] = {
        {"[-5]", "s-5x", "[-5]", ""},
        {"{-5}", "a-5z", "{-5}", ""},
        {"[5]", "s5x", "[5]", ""},
        {"{5}", "5", "5", ""},
        {"[-5]", "-", "", "[Open brackets ]"},
    };
    for (const Copy& c : copies) {
        Grid g;
        g.rowA(std::string("1+2+3+4+5+6+7+8+9+1+2+") + c.aboveText + "=");
        g.paint(12, T, T);
        g.type(12, c.keys);
        EXPECT_EQ(g.rowB(), c.rowB) << c.aboveText << " " << c.keys;
        EXPECT_EQ(g.heard(), c.heard) << c.aboveText << " " << c.keys;
    }
    // Backspace in the empty cell 12 takes its round bracket away too.
    Grid back;
    back.rowA("1+2+3+4+5+6+7+8+9+1+2+(-5)=");
    back.type(12, "d");
    back.type(12, "\b");
    EXPECT_EQ(back.rowB(), "");
}

}  // namespace
}  // namespace nb::alg::sgn
