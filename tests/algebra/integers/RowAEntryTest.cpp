#include <gtest/gtest.h>

#include "FakeTutorWindow.h"

namespace nb::alg::integers {
namespace {

using testing::TutorFixture;

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

struct EntryCase {
    std::string keys;  // typed from cell 1 with the default key map; "\b" is Backspace
    std::string row;   // row A read back
    char focusRow;
    int focusCell;
    std::string said = "";  // the sounds of the refusals, each in brackets
};

class RowAEntry : public ::testing::TestWithParam<EntryCase> {};

// A key that does not fit where it is typed is dropped without a word; what
// row A takes it shows, and "=" judges that line.
TEST_P(RowAEntry, TakesOnlyAWellBracketedExpression) {
    const EntryCase& c = GetParam();
    TutorFixture f;
    f.type(c.keys);
    EXPECT_EQ(rowToString(f.tutor.row('A')), c.row);
    EXPECT_EQ(f.window.focus, std::make_pair(c.focusRow, c.focusCell));
    std::string said;
    for (const std::string& t : f.window.spoken) said += "[" + t + "]";
    EXPECT_EQ(said, c.said);
}

INSTANTIATE_TEST_SUITE_P(Keys, RowAEntry, ::testing::Values(
    EntryCase{"3q4 ", "3+4=", 'B', 1},                    // space is the "=" letter
    EntryCase{"1234", "123", 'A', 1},                      // at most three digits typed
    EntryCase{"6/2=", "6:2=", 'B', 1},                     // "/" is the division
    EntryCase{"1Q2E3 ", "1+2*3=", 'B', 1},                 // letters in either case
    EntryCase{"d1c", "(1)", 'A', 1},
    EntryCase{"ds1", "[(1", 'A', 1},                      // cell 1 takes brackets in any order
    EntryCase{"1qds2", "1+(2", 'A', 2},                    // no "[" inside an open "("
    EntryCase{"d1qs2", "(1+2", 'A', 2},                    // ... nor in a later cell
    EntryCase{"d1qd2", "(1+2", 'A', 2},                    // no bracket inside one of its kind
    EntryCase{"s1qd2x", "[1+(2", 'A', 2},                  // the innermost closes first
    EntryCase{"s1qd2cx ", "[1+(2)]=", 'B', 1},
    EntryCase{"a1qs2qd3cxz ", "{1+[2+(3)]}=", 'B', 1},
    EntryCase{"1c", "1", 'A', 1},                          // nothing to close
    EntryCase{"d1cc", "(1)", 'A', 1},
    EntryCase{"q", "", 'A', 1},                            // an operator needs a number
    EntryCase{"d1q2 ", "(1+2", 'A', 2},                    // no "=" with a bracket open
    EntryCase{"1 ", "1=", 'A', 1},                         // "=" in cell 1 does not end the row
    EntryCase{"1 q", "1+", 'A', 2},                        // ... and an operator replaces it
    EntryCase{"1q2w", "1+2-", 'A', 3},
    EntryCase{"1qasd\b\b\b", "1+", 'A', 2},                // innermost bracket first
    EntryCase{"1qasd\b\b\b\b", "1", 'A', 1},               // then the operator before, and back
    EntryCase{"d\b", "", 'A', 1},
    EntryCase{"12\b", "1", 'A', 1},
    EntryCase{"12c\b", "1", 'A', 1},
    EntryCase{repeat("1q", 6) + "asd\b", repeat("1+", 6), 'A', 7},  // cell 7: all at once
    EntryCase{repeat("1q", 13) + "1q", repeat("1+", 13) + "1", 'A', 14},  // no operator in cell 14
    EntryCase{repeat("1q", 13) + "1 ", repeat("1+", 13) + "1=", 'B', 1},
    // "=" refused when a result could not be typed: the row stays to be corrected
    EntryCase{"999e999 ", "999*999", 'A', 2, "[Attdefpascoher ]"},
    EntryCase{"5r0 ", "5:0", 'A', 2, "[Attdefpascoher ]"},
    EntryCase{"3w5 ", "3-5", 'A', 2, "[Attdefpascoher ]"},
    EntryCase{"3w5\b2 ", "3-2=", 'B', 1},
    // "=" refused when the steps would not fit the table: nine steps, one past row F
    EntryCase{repeat("1e", 9) + "2 ", repeat("1*", 9) + "2", 'A', 10, "[Attdefpascoher ]"},
    EntryCase{repeat("1e", 5) + "2q" + repeat("1q", 6) + "1 ", repeat("1*", 5) + "2+" + repeat("1+", 6) + "1", 'A', 13,
              "[Attdefpascoher ]"},
    EntryCase{repeat("1e", 8) + "2 ", repeat("1*", 8) + "2=", 'B', 1},
    // a bracket inside one of its kind is dropped, and its closer: the row
    // shows what it took, and that line is laid
    EntryCase{"d1qd2e3ce4c ", "(1+2*3)*4=", 'B', 1},
    EntryCase{"d8qd7q6cw9c ", "(8+7+6)-9=", 'B', 1}));

TEST(RowAEntry, AnUnworkableExpressionIsRefusedAloudAndNotMarked) {
    TutorFixture f;
    f.type("5r0 ");
    EXPECT_EQ(f.window.spoken, std::vector<std::string>{"Attdefpascoher "});
    EXPECT_EQ(f.tutor.display.gridCaption, "Attention, la définition ne est pas cohérente ");
    EXPECT_EQ(f.tutor.worksheet.line(1), "5:");
    EXPECT_EQ(f.tutor.row('A').cell(1).number.colour, Colour::Teal);
    EXPECT_TRUE(f.tutor.row('A').cell(3).visible);
}

TEST(RowAEntry, EndingTheRowWritesMarksAndMovesOn) {
    TutorFixture f;
    f.type("3q4 ");
    IntegerTutor& t = f.tutor;
    EXPECT_EQ(t.worksheet.line(1), "3+4=");
    EXPECT_EQ(t.rowText('A'), "3+4=");
    EXPECT_EQ(t.v.sourceColumn, 1);
    EXPECT_EQ(t.row('A').cell(1).number.colour, Colour::Blue);
    EXPECT_FALSE(t.v.redPairMarked);
    EXPECT_TRUE(t.row('A').cell(2).visible);
    for (int k = 3; k <= 14; ++k) EXPECT_FALSE(t.row('A').cell(k).visible) << k;
    EXPECT_FALSE(t.display.imageVisible);
}

TEST(RowAEntry, EditingAnEndedRowShowsTheCellsAgainAndRemarks) {
    TutorFixture f;
    f.type("3q4 ");
    f.window.focus = {'A', 2};  // the pupil clicks back into cell 2
    f.type("e5 ");
    IntegerTutor& t = f.tutor;
    EXPECT_EQ(rowToString(t.row('A')), "3+4*5=");
    EXPECT_EQ(t.worksheet.line(1), "3+4*5=");
    EXPECT_EQ(t.row('A').cell(1).number.colour, Colour::Teal);  // no blue left from the first marking
    EXPECT_EQ(t.row('A').cell(2).number.colour, Colour::Red);
    EXPECT_TRUE(t.v.redPairMarked);
}

TEST(RowAEntry, OnceTheStepIsBegunTheEndedRowTakesNoKey) {
    TutorFixture f;
    f.type("3q4 ");
    f.type("7");                // the step begun in row B
    f.window.focus = {'A', 2};  // then a click back into row A
    f.type("e5\b");
    EXPECT_EQ(rowToString(f.tutor.row('A')), "3+4=");
    EXPECT_EQ(rowToString(f.tutor.row('B')), "7");
}

// The first cell's "=" stands after its number; a row carried on past it by
// a click into the next cell holds two "=" and is no line: refused aloud at
// its last "=", never laid as another line than it shows.
TEST(RowAEntry, AnEqualsLeftInTheFirstCellIsNoLine) {
    TutorFixture f;
    f.type("1 ");
    f.window.focus = {'A', 2};
    f.type("2 ");
    EXPECT_EQ(rowToString(f.tutor.row('A')), "1=2");
    EXPECT_EQ(f.window.spoken, std::vector<std::string>{"Attdefpascoher "});
    EXPECT_EQ(f.window.focus, std::make_pair('A', 2));
}

TEST(RowAEntry, OpenBracketsShowRedUntilClosed) {
    TutorFixture f;
    f.type("d1qc2cqd3");
    Row& a = f.tutor.row('A');
    EXPECT_EQ(a.cell(1).open[Round].colour, Colour::Red);
    EXPECT_EQ(a.cell(3).open[Round].colour, Colour::Red);
    f.type("c");
    EXPECT_EQ(a.cell(1).open[Round].colour, Colour::Teal);
    EXPECT_EQ(a.cell(3).open[Round].colour, Colour::Teal);
    EXPECT_EQ(a.cell(3).close[Round].colour, Colour::Teal);
}

TEST(RowAEntry, FollowsTheKeyMap) {
    TutorFixture f;
    f.tutor.setKeyBox(Sym::Times, "M");
    f.tutor.setKeyBox(Sym::Equals, "g");
    f.type("2e");  // "e" no longer stands for "*"
    EXPECT_EQ(rowToString(f.tutor.row('A')), "2");
    f.type("m3G");
    EXPECT_EQ(rowToString(f.tutor.row('A')), "2*3=");
    EXPECT_EQ(f.window.focus, std::make_pair('B', 1));
}

// One letter for a bracket and an operator: the bracket where it can be
// typed, else the operator, never a refusal.
TEST(RowAEntry, ALetterOfABracketAndAnOperatorIsTheOperatorWhereTheBracketIsNotTaken) {
    TutorFixture f;
    f.tutor.setKeyBox(Sym::Plus, "a");  // "{" too
    f.type("a2a3z ");
    EXPECT_EQ(rowToString(f.tutor.row('A')), "{2+3}=");
    EXPECT_TRUE(f.window.spoken.empty());
}

TEST(RowAEntry, SpaceMovesOnOnlyWhenItIsNotTheEqualsKey) {
    TutorFixture f;
    f.tutor.setKeyBox(Sym::Equals, "");
    f.type("2q3 ");  // the blank stands for nothing now
    EXPECT_EQ(f.window.focus, std::make_pair('A', 2));
    f.window.focus = {'A', 1};
    f.type(" ");
    EXPECT_EQ(f.window.focus, std::make_pair('A', 2));
    f.type("=");  // its own character still works
    EXPECT_EQ(rowToString(f.tutor.row('A')), "2+3=");
}

TEST(KeyMapBoxes, DigitsAreRefusedAndTheLastKeyStays) {
    EXPECT_TRUE(KeyMap::refusedInBox(U'5'));
    EXPECT_FALSE(KeyMap::refusedInBox(U'm'));
    KeyMap m;
    m.letter(Sym::Plus) = "";
    EXPECT_FALSE(m.isLetter(Sym::Plus, U'q'));
    EXPECT_FALSE(m.isLetter(Sym::Plus, 0));
    EXPECT_TRUE(m.means(Sym::Plus, U'+'));
}

TEST(KeyMapBoxes, OperatorLettersBecomeTheirOperators) {
    KeyMap m;
    m.letter(Sym::Times) = "k";
    const std::pair<char32_t, char32_t> cases[] = {
        {U'r', U':'}, {U'K', U'*'}, {U'w', U'-'}, {U'q', U'+'},  // letters, either case
        {U'e', U'e'},                                            // a letter given away
        {U'+', U'+'}, {U'a', U'a'}, {U'7', U'7'}};               // anything else stays
    for (const auto& [key, want] : cases) EXPECT_EQ(m.operatorOf(key), want) << static_cast<char>(key);
}

}  // namespace
}  // namespace nb::alg::integers
