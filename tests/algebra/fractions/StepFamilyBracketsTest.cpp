// The row-B step cells of the fraction tutor: the brackets of one family
// over cells 1..12, openers and closers round copies, powers, pairs and
// runs, and a negative value's own round bracket.
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "StepFixture.h"

namespace nb::alg::fractions::test {
namespace {

// Row A of twelve terms: `term` in cell k, 1 elsewhere, joined by "+"; the
// pupil in cell k of row B, the operator in front of it typed.
void termAt(StepFixture& t, int k, const std::string& term) {
    std::string expr;
    for (int j = 1; j <= 12; ++j) expr += (j > 1 ? "+" : "") + (j == k ? term : std::string("1"));
    t.load(expr + "=");
    if (k > 1) t.board.b.cell(k - 1).op.text = "+";
    t.focusNum(k);
}

// A negative power in lone round brackets keeps its bracket: "-" first is
// refused, "(" is written, and then the digits of the value pass, in cell 12
// as in every other cell.
TEST(StepFamily, NegativePowerInLoneRoundBrackets) {
    for (int k : {1, 12}) {
        SCOPED_TRACE("cell " + std::to_string(k));
        StepFixture t;
        termAt(t, k, "(-2)^3");
        ASSERT_EQ(t.board.a.cell(k).number.colour, Colour::Fuchsia);
        t.type("-");
        EXPECT_EQ(t.said, std::vector<std::string>{"No, "});
        EXPECT_EQ(t.count(ErrorKind::Brackets), 1);
        t.type("d-8c");  // the key map's "(" and ")"
        const Cell& b = t.board.b.cell(k);
        EXPECT_EQ(b.open[Round].text, "(");
        EXPECT_EQ(b.number.text, "-8");
        EXPECT_EQ(b.close[Round].text, ")");
        EXPECT_EQ(t.said.size(), 1u);
    }
}

// A power group, {[(2^2)^3]}, replayed in cells 1, 2, 3, 7 and 12: the
// brackets outermost first, the value, ")" and its exponent, "]" and "}";
// each wrong key is refused once, and every member does the same.
TEST(StepFamily, PowerGroupReplayedAcrossTheRow) {
    for (int k : {1, 2, 3, 7, 12}) {
        SCOPED_TRACE("cell " + std::to_string(k));
        StepFixture t;
        termAt(t, k, "{[(2^2)^3]}");
        ASSERT_EQ(t.board.a.cell(k).number.colour, Colour::Fuchsia);
        t.type("d");  // "(" before "{" and "["
        t.type("as4");
        t.type("d4");
        t.type("x");  // "]" before ")"
        t.type("c");
        t.type("x");  // "]" before the round group's exponent
        t.type("^3xz");
        EXPECT_EQ(t.said, (std::vector<std::string>{"Apri graffa ", "Apritonda ", "Chiuditonda ", "No, copiasopra "}));
        EXPECT_EQ(t.count(ErrorKind::Brackets), 3);
        EXPECT_EQ(t.count(ErrorKind::Copy), 1);
        const Cell& b = t.board.b.cell(k);
        EXPECT_EQ(b.open[Curly].text + b.open[Square].text + b.open[Round].text + b.number.text +
                      b.close[Round].text + b.exp[ExpRound].text + b.close[Square].text + b.close[Curly].text,
                  "{[(4)3]}");
    }
}

// The number's power, or the curly group's, in a group of all three kinds:
// the number's positive value is written bare, its negative one in round
// brackets (the reminders said, not counted); the curly group's value keeps
// its curly bracket.
TEST(StepFamily, PowerOfANumberAloneInAGroup) {
    struct Case {
        const char* expr;
        const char* keys;
        std::vector<std::string> said;
        int brackets;  // errors counted
        const char* line;
    };
    const Case cases[] = {
        {"1+{[(2^2)]}=", "asd4c ", std::vector<std::string>(4, "No, senza parentesi "), 0, "1+4="},
        {"1+{[(-2^3)]}=", "-d-8qc ", {"Apritonda ", "No, chiuditonda "}, 0, "1+(-8)="},
        {"1+{[(2)]}^3=", "8as8z ", {"Apri graffa ", "No, senzaquadra "}, 2, "1+{8}="},
        {"1+{[(-2)]}^3=", "-ad-8z ", {"Apri graffa ", "No, senzatonda "}, 2, "1+{-8}="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        StepFixture t;
        t.load(c.expr);
        t.board.b.cell(1).number.text = "1";
        t.board.b.cell(1).op.text = "+";
        t.focusNum(2);
        t.type(c.keys);
        EXPECT_EQ(t.said, c.said);
        EXPECT_EQ(t.count(ErrorKind::Brackets), c.brackets);
        EXPECT_EQ(t.sheet[2], c.line);
    }
}

// A negative value after an operator, row A showing no bracket there: "("
// first (the sign asks for it), the value, ")", and the step goes on. A pair
// of whole numbers with a negative product; a negative run of whole numbers,
// whose "(" the no-bracket rules once refused while its sign asked for it.
TEST(StepFamily, NegativeValueAfterAnOperatorInRoundBrackets) {
    struct Case {
        const char* name;
        const char* expr;
        std::function<void(StepFixture&)> setUp;
        const char* cellOne;  // the keys up to cell 2
        const char* message;  // said for the bare sign
        const char* value;
        std::function<void(StepFixture&)> after;
    };
    const Case cases[] = {
        {"product 3*(-4)", "2+3*4-20=",
         [](StepFixture& t) {
             t.board.a.cell(3).number.text = "-4";  // 2+3*(-4)-20, written as the rows hold it
             MarkNextOperation(t.board);
             ASSERT_EQ(t.board.a.cell(2).number.colour, Colour::Red);
         },
         "2q", "Apritonda ", "-12",
         [](StepFixture& t) {
             t.type("w");
             EXPECT_EQ(t.board.b.cell(3).op.text, "-");
             EXPECT_EQ(t.board.focus.k, 4);
         }},
        {"run 7-8 in {5^1/2+7-8}", "{5^1/2+7-8}=", nullptr, "a5/2q", "Apriparentesi ", "-1",
         [](StepFixture& t) {
             t.type("}");
             EXPECT_EQ(t.board.b.cell(3).close[Curly].text, "}");  // after the run's last column
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepFixture t;
        t.load(c.expr);
        if (c.setUp) c.setUp(t);
        t.focusNum(1);
        t.type(c.cellOne);
        ASSERT_EQ(t.board.focus.k, 2);
        t.type("-");
        EXPECT_EQ(t.said, std::vector<std::string>{c.message});
        t.type(std::string("d") + c.value + "c");
        const Cell& b = t.board.b.cell(2);
        EXPECT_EQ(b.open[Round].text, "(");
        EXPECT_EQ(b.number.text, c.value);
        EXPECT_EQ(b.close[Round].text, ")");
        c.after(t);
        EXPECT_EQ(t.said.size(), 1u);
    }
}

// A pair in its own round group: the bracket goes with the pair, the result
// is typed bare and the step ends.
TEST(StepFamily, PairInItsOwnGroup) {
    StepFixture t;
    t.load("1+(2*3)=");
    ASSERT_EQ(t.board.a.cell(2).number.colour, Colour::Red);
    t.focusNum(1);
    t.type("1q");
    t.type("d");
    EXPECT_EQ(t.said, std::vector<std::string>{"No, senzatonda "});
    t.type("6 ");
    EXPECT_EQ(t.said.size(), 1u);
    EXPECT_EQ(t.sheet[2], "1+6=");
    EXPECT_EQ(t.line, 3);
    EXPECT_EQ(t.board.a.cell(2).number.text, "6");
}

// A group that closes after a copied number: its closer is due before the
// operator, and a reminder refuses anything else once.
TEST(StepFamily, DueCloserBeforeTheOperator) {
    StepFixture t;
    t.load("[2*3+4]-1=");
    t.focusNum(1);
    t.type("s6q");  // "[" stays round the rest of the group
    EXPECT_EQ(t.board.b.cell(1).open[Square].text, "[");
    ASSERT_EQ(t.board.focus.k, 3);
    t.type("4w");
    EXPECT_EQ(t.said, std::vector<std::string>{"Chiudiquadra "});
    EXPECT_EQ(t.count(ErrorKind::Brackets), 1);
    t.type("xw1 ");
    EXPECT_EQ(t.said.size(), 1u);
    EXPECT_EQ(t.sheet[2], "[6+4]-1=");
}

// A negative number copied at the start of the row needs no bracket; after
// an operator its bracket is copied first.
TEST(StepFamily, CopiedNegativeNumberAndItsBracket) {
    StepFixture t;
    t.load("-3+2*4=");
    ASSERT_EQ(t.board.a.cell(1).number.colour, Colour::Teal);
    t.focusNum(1);
    t.type("-3");
    EXPECT_TRUE(t.said.empty());
    EXPECT_EQ(t.board.b.cell(1).number.text, "-3");

    StepFixture u;
    u.load("2*3+4=");
    u.board.a.cell(3).number.text = "-4";
    u.board.a.cell(3).open[Round].text = "(";
    u.board.a.cell(3).close[Round].text = ")";
    u.board.b.cell(2).op.text = "+";
    u.focusNum(3);
    u.type("-");
    EXPECT_EQ(u.said, std::vector<std::string>{"Parentesi errate "});
    EXPECT_EQ(u.count(ErrorKind::Brackets), 1);
    u.type("d-4c");
    EXPECT_EQ(u.said.size(), 1u);
    EXPECT_EQ(u.board.b.cell(3).number.text, "-4");
    EXPECT_EQ(u.board.b.cell(3).close[Round].text, ")");
}

// A product of fractions inside a group that goes on after it: the group's
// opener first, then the result's layout.
TEST(StepFamily, FractionProductInsideAGroup) {
    StepFixture t;
    t.load("{1/2*3/4+1}=");
    ASSERT_EQ(t.board.a.cell(1).number.colour, Colour::Red);
    t.focusNum(1);
    t.type(" ");
    EXPECT_NE(t.board.a.cell(1).number.colour, Colour::Maroon);  // no layout without "{"
    t.type("a");
    EXPECT_EQ(t.board.b.cell(1).open[Curly].text, "{");
    // Cell 1's curly-case caption ends with a blank only.
    EXPECT_EQ(t.board.result.caption, "Résultat positif, appuyez espace ");
    t.type(" ");
    EXPECT_EQ(t.board.a.cell(1).number.colour, Colour::Maroon);
    EXPECT_TRUE(t.board.focus.den);
    EXPECT_TRUE(t.said.empty());
}

// A negative product in cell 1 is the row's first number: no bracket.
TEST(StepFamily, NegativeProductInCellOne) {
    StepFixture t;
    t.load("-2*3=");
    t.focusNum(1);
    t.type("-6 ");
    EXPECT_EQ(t.said, (std::vector<std::string>{" Résultats ", "moins "}));
    EXPECT_EQ(t.spoken, std::vector<std::string>{"6"});
    EXPECT_EQ(t.finished, 1);
    EXPECT_EQ(t.finalLine, "-6");
}

// A negative product of fractions after an operator: no start state until
// its round bracket stands, so the space neither lays it out nor hints; "("
// is written and opens the layout.
TEST(StepFamily, NegativeFractionProductOpensWithItsRoundBracket) {
    StepFixture t;
    t.load("1+1/2*(-3/4)=");
    ASSERT_EQ(t.board.a.cell(2).number.colour, Colour::Red);
    t.board.b.cell(1).number.text = "1";
    t.board.b.cell(1).number.text = "1";
    t.board.b.cell(1).op.text = "+";
    t.focusNum(2);
    t.type(" ");
    EXPECT_TRUE(t.said.empty());
    EXPECT_NE(t.board.a.cell(2).number.colour, Colour::Maroon);
    EXPECT_FALSE(t.board.result.captionVisible && t.board.result.caption.rfind("Résultat", 0) == 0);
    t.type("(");
    EXPECT_EQ(t.board.b.cell(2).open[Round].text, "(");
    EXPECT_EQ(t.board.a.cell(2).number.colour, Colour::Maroon);
    EXPECT_EQ(t.board.result.caption, " Résultats");
    EXPECT_TRUE(t.said.empty());
}

// A run's square or curly group closes after the run's last column: the
// closer is written there, and the group's exponent is then copied onto it.
TEST(StepFamily, RunClosesItsGroupAfterTheLastColumn) {
    struct Case {
        const char* expr;
        const char* keys;  // up to the run's sum
        char closer;       // its key-map letter
        Kind kind;
        Exp exp;
        const char* reminder;
    } cases[] = {
        {"4*[2+3]^2=", "4*s5", 'x', Square, ExpSquare, "Chiudiquadra "},
        {"4*{2+3}^2=", "4*a5", 'z', Curly, ExpCurly, "Chiudi graffa "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        StepFixture t;
        t.load(c.expr);
        t.focusNum(1);
        t.type(c.keys);
        ASSERT_EQ(t.board.focus.k, 2);
        ASSERT_EQ(t.board.b.cell(2).number.text, "5");
        t.type("*");
        EXPECT_EQ(t.lastSaid(), c.reminder);
        EXPECT_EQ(t.count(ErrorKind::Brackets), 1);
        t.type(std::string(1, c.closer));
        EXPECT_EQ(t.board.b.cell(3).close[c.kind].text, std::string(1, closeChar(c.kind)));
        EXPECT_TRUE(t.board.b.cell(2).close[c.kind].empty());
        t.type("^2");
        EXPECT_EQ(t.board.b.cell(3).exp[c.exp].text, "2");
        EXPECT_EQ(t.said.size(), 1u);
    }
}

// A run in a square group inside a curly one, each closing after the run's
// last column: "]" and its exponent, then "}" and its own. Each exponent goes
// on the bracket just closed, the curly one too once a square one stood
// before it, and "=" then takes the step without a word. "}" typed right
// after the "]", while the square group still owes its exponent, is refused
// as the copy that is due (one copy error), and the step goes on as written.
TEST(StepFamily, CurlyExponentAfterTheSquareGroupsClosed) {
    struct Case {
        const char* expr;
        const char* keys;  // the whole row, "=" (the blank) last
        const char* line;  // the step as written
    } cases[] = {
        {"{[2+3]^2}^2=", "as5x^2z^2 ", "{[5]^2}^2="},
        {"{[2-7]^3}^2=", "as-5x^3z^2 ", "{[-5]^3}^2="},
        {"{[(-2)-3]^2}^3=", "as-5x^2z^3 ", "{[-5]^2}^3="},
        {"{1+[2+3]^2}^3=", "a1qs5x^2z^3 ", "{1+[5]^2}^3="},
        {"{2*[1+3]^2}^2=", "a2es4x^2z^2 ", "{2*[4]^2}^2="},
        {"{[1+1+1]^2-1}^3=", "as3x^2w1z^3 ", "{[3]^2-1}^3="},
        // every exponent digit a label holds, the two unlike, on runs of
        // three numbers and runs whose first number is signed
        {"{[2+3+4]^0}^8=", "as9x^0z^8 ", "{[9]^0}^8="},
        {"{[2-3-4]^6}^1=", "as-5x^6z^1 ", "{[-5]^6}^1="},
        {"{[(-1)-1+1]^9}^7=", "as-1x^9z^7 ", "{[-1]^9}^7="},
        {"1/2+{[(-1)-1+1]^5}^4=", "12qas-1x^5z^4 ", "1/2+{[-1]^5}^4="},
    };
    for (const Case& c : cases)
        for (bool curlyEarly : {false, true}) {
            SCOPED_TRACE(std::string(c.expr) + (curlyEarly ? " with \"}\" before the square exponent" : ""));
            std::string keys = c.keys;
            if (curlyEarly) keys.insert(keys.find('x') + 1, "z");
            StepFixture t;
            t.load(c.expr);
            t.focusNum(1);
            t.type(keys);
            EXPECT_EQ(t.said, curlyEarly ? std::vector<std::string>{"No, copiasopra "} : std::vector<std::string>{});
            EXPECT_EQ(t.count(ErrorKind::Copy), curlyEarly ? 1 : 0);
            EXPECT_EQ(t.sheet[2], c.line);
        }
}

// Backspace in a pair's or a run's result takes back the closers written
// behind its last column first, outermost first and each with its exponent,
// then the digits: none of them is left standing where no key could reach
// it, and the row typed again goes on to its step without a word. Results
// of every width (a pair, runs of three and four; one digit or two), each
// taken back to its last digit.
TEST(StepFamily, BackspaceTakesTheClosersBehindARunsLastColumnFirst) {
    struct Case {
        const char* expr;
        const char* keys;   // up to the curly exponent copied
        const char* after;  // row B after each Backspace, one a "|"
        const char* again;  // the rest typed again, "=" last
        const char* line;
    } cases[] = {
        {"{[1+1+1]^2}^3=", "as3x^2z^3", "{[3]^2|{[3|{[", "3x^2z^3 ", "{[3]^2}^3="},
        {"{5/8:[3+9+8]^1}^1*11/14=", "a58rs20x^1z^1", "{5/8:[20]^1|{5/8:[20|{5/8:[2", "0x^1z^1e1114 ",
         "{5/8:[20]^1}^1*11/14="},
        {"{5/8:[3+9]^1}^1*11/14=", "a58rs12x^1z^1", "{5/8:[12]^1|{5/8:[12|{5/8:[1|{5/8:[", "12x^1z^1e1114 ",
         "{5/8:[12]^1}^1*11/14="},
        {"{5/8:[3+4]^1}^1*11/14=", "a58rs7x^1z^1", "{5/8:[7]^1|{5/8:[7|{5/8:[", "7x^1z^1e1114 ",
         "{5/8:[7]^1}^1*11/14="},
        {"{5/8:[3+9+8+1]^1}^1*11/14=", "a58rs21x^1z^1", "{5/8:[21]^1|{5/8:[21|{5/8:[2|{5/8:[",
         "21x^1z^1e1114 ", "{5/8:[21]^1}^1*11/14="},
        {"{[2+3]^2}^3=", "as5x^2z^3", "{[5]^2|{[5|{[", "5x^2z^3 ", "{[5]^2}^3="},
        {"1/2+{7+5}^2=", "12qa12z^2", "1/2+{12|1/2+{1|1/2+{", "12z^2 ", "1/2+{12}^2="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        StepFixture t;
        t.load(c.expr);
        t.focusNum(1);
        t.type(c.keys);
        ASSERT_TRUE(t.said.empty()) << t.lastSaid();
        const std::string after = c.after;
        const auto backspaces = std::count(after.begin(), after.end(), '|') + 1;
        std::string rows;
        for (int i = 0; i < backspaces; ++i) {
            t.type("\b");
            rows += (i ? "|" : "") + rowBToString(t.board.b);
        }
        EXPECT_EQ(rows, c.after);
        t.type(c.again);
        EXPECT_TRUE(t.said.empty()) << t.lastSaid();
        EXPECT_EQ(t.sheet[2], c.line);
    }
}

// "}" typed after a negative power while its "]" is owed inside a curly
// group: where the square group has an exponent to copy it is refused as
// that copy (one copy error), where it has none as the "]" owed (one bracket
// error); "]", the exponent and "}" then go on to the step.
TEST(StepFamily, CurlyWhileAPowersSquareCloserIsOwed) {
    struct Case {
        const char* expr;
        const char* value;  // the power's, after "1/2+{["
        const char* said;
        ErrorKind kind;
        const char* rest;
        const char* line;
    } cases[] = {
        {"1/2+{[(-2)^3]^2}^1=", "-8", "No copiasopra ", ErrorKind::Copy, "x^2z^1 ", "1/2+{[-8]^2}^1="},
        {"1/2+{[(-1)^7]^9}^4=", "-1", "No copiasopra ", ErrorKind::Copy, "x^9z^4 ", "1/2+{[-1]^9}^4="},
        {"1/2+{[(-2)^3]}^1=", "-8", "Chiudiquadra ", ErrorKind::Brackets, "xz^1 ", "1/2+{[-8]}^1="},
        {"1/2+{[(-1)^5]}^6=", "-1", "Chiudiquadra ", ErrorKind::Brackets, "xz^6 ", "1/2+{[-1]}^6="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        StepFixture t;
        t.load(c.expr);
        t.focusNum(1);
        t.type(std::string("12qas") + c.value);
        ASSERT_TRUE(t.said.empty()) << t.lastSaid();
        t.type("z");
        EXPECT_EQ(t.said, std::vector<std::string>{c.said});
        EXPECT_EQ(t.count(c.kind), 1);
        t.type(c.rest);
        EXPECT_EQ(t.said.size(), 1u) << t.lastSaid();
        EXPECT_EQ(t.sheet[2], c.line);
    }
}

// A square group with its exponent round a run whose first number is signed
// keeps "[" in front of the negative result as of a positive one: the sign
// typed after "{" alone is refused (one bracket error), or "}" would follow
// the result with the square group and its exponent never asked for. With
// "[" typed the row goes on to its step without a word.
TEST(StepFamily, SquareGroupWithItsExponentKeptRoundASignedRun) {
    struct Case {
        const char* expr;
        const char* before;  // up to the opener typed alone
        const char* rest;    // "[" and the rest of the row, "=" last
        const char* line;
    } cases[] = {
        {"1/2-{[(-6)-1]^3}^1=", "12wa", "s-7x^3z^1 ", "1/2-{[-7]^3}^1="},
        {"1/2-{[(-6)-1]^3}=", "12wa", "s-7x^3z ", "1/2-{[-7]^3}="},
        {"1/2+{[(-6)-1-1]^9}^2=", "12qa", "s-8x^9z^2 ", "1/2+{[-8]^9}^2="},
        {"1/2*{[(-6)-1]^3-1}^0=", "12ea", "s-7x^3w1z^0 ", "1/2*{[-7]^3-1}^0="},
        {"{[(-6)-1]^3}^1+1/2=", "a", "s-7x^3z^1q12 ", "{[-7]^3}^1+1/2="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        StepFixture t;
        t.load(c.expr);
        t.focusNum(1);
        t.type(c.before);
        ASSERT_TRUE(t.said.empty()) << t.lastSaid();
        t.type("-");
        EXPECT_EQ(t.said, std::vector<std::string>{"Parentesi errate "});
        EXPECT_EQ(t.count(ErrorKind::Brackets), 1);
        t.type(c.rest);
        EXPECT_EQ(t.said.size(), 1u) << t.lastSaid();
        EXPECT_EQ(t.sheet[2], c.line);
    }
}

// A pair of fractions with a negative result in a square group inside a
// curly one, each holding more than the pair or closing on it with a power
// (the curly one also where it closes on the square one's power alone):
// the result's layout opens only once both openers stand in row B, whichever
// is typed first; with one of them the layout would open without the other,
// whose group, and its power, could then never be written.
TEST(StepFamily, ProductLayoutWaitsForTheGroupsItKeeps) {
    struct Case {
        const char* expr;
        int k;
        const char* first;  // the opener typed first: the layout stays shut
        const char* then;   // the other one: the layout opens
    } cases[] = {
        {"{[(-1)*9/4+7]^2}^1=", 1, "a", "s"},
        {"{[(-1)*9/4+7]^2}^1=", 1, "s", "a"},
        {"2+{[(-3)*1/5+1/6]^2-(-4)}^2=", 2, "s", "a"},
        // both groups closing on the pair, each with its power
        {"{[(-1)*1/2]^2}^2=", 1, "s", "a"},
        // the curly group with no power of its own, round the square one's
        {"{[(-3)*4/16]^2}+1=", 1, "s", "a"},
        {"{[(-3)*4/16]^2}+1=", 1, "a", "s"},
        {"2+{[(-1)*1/2]^3}=", 2, "s", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expr) + " " + c.first);
        StepFixture t;
        t.load(c.expr);
        ASSERT_EQ(t.board.a.cell(c.k).number.colour, Colour::Red);
        if (c.k > 1) {
            t.board.b.cell(1).number.text = "2";
            t.board.b.cell(1).op.text = "+";
        }
        t.focusNum(c.k);
        t.type(c.first);
        EXPECT_FALSE(t.board.b.cell(c.k).denVisible);
        t.type(c.then);
        const Cell& b = t.board.b.cell(c.k);
        EXPECT_TRUE(b.denVisible);
        EXPECT_EQ(b.open[Curly].text + b.open[Square].text, "{[");
        EXPECT_TRUE(t.said.empty()) << t.lastSaid();
    }
}

// A pair's result in a square group inside a curly one: ":" typed before the
// curly exponent is refused (one sign error) and leaves the result accepted,
// so the exponent and ":" then go on as written.
TEST(StepFamily, OperatorRefusedBeforeTheCurlyExponentComesAgain) {
    StepFixture t;
    t.load("{[(-1)*(-3/5)]^1}^2:(-5/2)=");
    t.focusNum(1);
    t.type("as 53x^1z");
    ASSERT_TRUE(t.said.empty()) << t.lastSaid();
    t.type("r");
    EXPECT_EQ(t.said, std::vector<std::string>{"No "});
    EXPECT_EQ(t.count(ErrorKind::Sign), 1);
    EXPECT_TRUE(t.board.flags.ResultAccepted);
    t.type("^2r");
    EXPECT_EQ(t.said.size(), 1u);
    EXPECT_EQ(t.board.b.cell(2).op.text, ":");
    EXPECT_EQ(t.board.focus.k, 3);
}

// After the number, an opener is refused by name (one bracket error) and
// nothing is written: one row B already has in front of a pair's result,
// whether its group goes on past the pair or has closed, and, whatever the
// cell, one of a kind that row B has closed behind the number or of a
// narrower one (it would open a group inside the closed one).
TEST(StepFamily, OpenerTypedAfterTheNumber) {
    struct Case {
        const char* expr;
        Colour cell2;      // row A's cell 2: the pair or the run worked
        const char* keys;  // cell 1, the number in cell 2 and its closers
        const char* before;
        char opener;
        const char* message;
    } cases[] = {
        {"1+{2*(-3)+1}=", Colour::Red, "1qa-6", "1+{-6", 'a', "No senzagraffa "},
        {"1+2*(-3)=", Colour::Red, "1qd-6c", "1+(-6)", 'd', "No, senzatonda "},
        // A run's result in "{[(", the square bracket left out: "}" stands
        // behind the run's last column.
        {"3+{[(-3)-0]}^3-5=", Colour::Blue, "3qa-3z", "3+{-3}", 's', "No, senzaquadra "},
        {"3+{[(-3)-0]}^3-5=", Colour::Blue, "3qa-3z", "3+{-3}", 'd', "No, senzatonda "},
        {"3+{[(-3)-0]}^3-5=", Colour::Blue, "3qa-3z", "3+{-3}", 'a', "No senzagraffa "},
        // A copied number in its closed round bracket.
        {"(-4)+2*3=", Colour::Red, "d-4c", "(-4)", 'd', "No, senzatonda "},
        // A run's result in "{[", the round bracket gone with the run: the
        // number is right so far and stays, only the key is erased.
        {"1+{[(-5)-(-30)]-(-8)}=", Colour::Blue, "1qas25", "1+{[25", 'd', "No, senzatonda "},
        {"1+{[(-5)-(-30)]-2}=", Colour::Blue, "1qas2", "1+{[2", 'd', "No, senzatonda "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expr) + " " + c.opener);
        StepFixture t;
        t.load(c.expr);
        ASSERT_EQ(t.board.a.cell(2).number.colour, c.cell2);
        t.focusNum(1);
        t.type(c.keys);
        ASSERT_TRUE(t.said.empty()) << t.lastSaid();
        ASSERT_EQ(rowBToString(t.board.b), c.before);
        t.type(std::string(1, c.opener));
        EXPECT_EQ(t.said, std::vector<std::string>{c.message});
        EXPECT_EQ(t.count(ErrorKind::Brackets), 1);
        EXPECT_EQ(rowBToString(t.board.b), c.before);
    }
}

// The round bracket round a positive power of a number goes: ")" is refused
// by name although the square bracket is still due.
TEST(StepFamily, DroppedBracketOfAPowerNamed) {
    StepFixture t;
    t.load("2+[1+(2^2)]=");
    ASSERT_EQ(t.board.a.cell(3).number.colour, Colour::Fuchsia);
    t.focusNum(1);
    t.type("2qs1q4");
    ASSERT_TRUE(t.said.empty());
    t.type("c");
    EXPECT_EQ(t.said, std::vector<std::string>{"No, senzatonda "});
    EXPECT_EQ(t.count(ErrorKind::Brackets), 1);
    t.type("x");
    EXPECT_EQ(rowBToString(t.board.b), "2+[1+4]");
    EXPECT_EQ(t.said.size(), 1u);
}

// A copied number in a group that closes after it: an opener typed where the
// closer is due is reminded of it, like any other key.
TEST(StepFamily, OpenerWhereACloserIsDue) {
    StepFixture t;
    t.load("[2*3+4]-1=");
    t.focusNum(1);
    t.type("s6q4");
    t.type("s");
    EXPECT_EQ(t.said, std::vector<std::string>{"Chiudiquadra "});
    EXPECT_EQ(t.count(ErrorKind::Brackets), 1);
    t.type("x");
    EXPECT_EQ(rowBToString(t.board.b), "[6+4]");
}

}  // namespace
}  // namespace nb::alg::fractions::test
