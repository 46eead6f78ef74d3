// Row-B cell 1, the left edge of the step family: where its bracket rules
// are its own, and where they are the family's.
#include <functional>

#include <gtest/gtest.h>

#include "StepFixture.h"

namespace nb::alg::fractions::test {
namespace {

using Said = std::vector<std::string>;

// One situation of cell 1: row A as marked from `expr`, a few labels set by
// hand where the marking alone does not reach the state, the keys typed in
// cell 1 (the fixture's notation: "^d" an exponent key, key-map letters
// "a" "{", "s" "[", "d" "(", "x" "]", "q" "+", "w" "-"), what is said, and
// what row B then shows.
struct Situation {
    const char* name;
    const char* expr;
    std::function<void(StepFixture&)> setUp;
    const char* keys;
    Said said;
    std::function<void(const StepFixture&)> check;
};

const Cell& b1(const StepFixture& t) { return t.board.b.cell(1); }

void replay(const Situation& s) {
    SCOPED_TRACE(s.name);
    StepFixture t;
    t.load(s.expr);
    if (s.setUp) s.setUp(t);
    t.focusNum(1);
    t.type(s.keys);
    EXPECT_EQ(t.said, s.said);
    if (s.check) s.check(t);
}

// Cell 1's own rows: each differs from what cells 2-12 do in the same place.
TEST(CellOne, OwnBracketRules) {
    const Situation cases[] = {
        // A power with "[" alone in front: the "[" stays, so it comes first as
        // in cells 2-12 (a value taken before it left a row that no key
        // could finish); once it stands, the value needs no bracket check.
        {"power under [: digit first", "[2^3+1]=", nullptr, "8s8", {"Parentesi errate "},
         [](const StepFixture& t) {
             EXPECT_EQ(b1(t).open[Square].text, "[");
             EXPECT_EQ(b1(t).number.text, "8");
         }},
        // The "[" that carries the power and closes after the cell goes with
        // it, and is named (cells 2-12: "Parentesi errate ").
        {"power of [2]: [ not wanted", "[2]^3+1=", nullptr, "s", {"No, senzaquadra "},
         [](const StepFixture& t) { EXPECT_EQ(b1(t).open[Square].text, ""); }},
        {"power of (2): ( not wanted", "(2)^3+1=", nullptr, "d", {"No, senzatonda "},
         [](const StepFixture& t) { EXPECT_EQ(b1(t).open[Round].text, ""); }},
        // A power on the curly group round cell 1 alone: "{" first, then the
        // value, then "}" (cells 2-12 type the value bare); until "}" stands
        // any other key is reminded of it.
        {"power of {[(2)]}: { first", "{[(2)]}^3+1=", nullptr, "8a8q}", {"Apri graffa ", "Chiudi graffa "},
         [](const StepFixture& t) {
             EXPECT_EQ(b1(t).open[Curly].text, "{");
             EXPECT_EQ(b1(t).number.text, "8");
             EXPECT_EQ(b1(t).close[Curly].text, "}");
         }},
        // "}" while its power's "]" is still owed: the "]" is asked for
        // (cells 2-12 name the square group's exponent at once).
        {"power in {[ ]^2}: } before ]", "{[2^3]^2}+1=", nullptr, "as8}", {"Chiudiquadra "},
         [](const StepFixture& t) { EXPECT_EQ(b1(t).close[Curly].text, ""); }},
        // A run with a fraction term under "(" that closes after the run:
        // the bracket goes with the run and is named (cells 2-12 leave it to
        // the layout, which opens without it).
        {"fraction run under (: ( not wanted", "(1/2+1/3+1/4)*2=", nullptr, "d", {"No, senzatonda "},
         [](const StepFixture& t) {
             EXPECT_EQ(b1(t).open[Round].text, "");
             EXPECT_NE(t.board.a.cell(1).number.colour, Colour::Maroon);
         }},
        // The last step: the final result stands without brackets (cells
        // 2-12 would ask for "[" round a negative result).
        {"final step: negative result bare", "[-2*3]=", nullptr, "-6 ", {" Résultats ", "moins "},
         [](const StepFixture& t) {
             EXPECT_EQ(t.finished, 1);
             EXPECT_EQ(t.finalLine, "-6");
         }},
        // ... but its sign is its own: "-" before a positive result is
        // refused, "+" not written (either was taken, and no digit after it).
        {"final step: minus before a positive result", "8-2=", nullptr, "-6", {"No "},
         [](const StepFixture& t) { EXPECT_EQ(b1(t).number.text, "6"); }},
        {"final step: plus before a positive result", "3*8=", nullptr, "+24", {},
         [](const StepFixture& t) { EXPECT_EQ(b1(t).number.text, "24"); }},
        // ... and an opener typed there is named, not swallowed without a word.
        {"final step: opener named", "[-2*3]=", nullptr, "s", {"No, senzaquadra "},
         [](const StepFixture& t) {
             EXPECT_EQ(b1(t).open[Square].text, "");
             EXPECT_EQ(t.count(ErrorKind::Brackets), 1);
         }},
        // A negative fraction product in the last step: no start state, the
        // space still opens the layout, with no "(" asked for.
        {"final step: negative fraction product", "-1/2*3/4=", nullptr, " ", {},
         [](const StepFixture& t) {
             EXPECT_EQ(t.board.a.cell(1).number.colour, Colour::Maroon);
             EXPECT_TRUE(t.board.focus.den);
         }},
        // A pair under "[" going on past it, negative result: a sign passes;
        // the first digit asks for the bracket (cells 2-12 stop the sign).
        {"pair under [: sign passes", "[-2*3+1]=", nullptr, "-", {},
         [](const StepFixture& t) { EXPECT_EQ(b1(t).number.text, "-"); }},
        {"pair under [: digit asks for [", "[-2*3+1]=", nullptr, "-6", {"Apriquadra "}, nullptr},
        // A product hint: the round case is shown only when the round group
        // closes right after the pair; a refused "(" then opens the layout.
        {"product: no round hint", "1/2*3/4+1=", nullptr, "d", {"No, senzatonda "},
         [](const StepFixture& t) {
             EXPECT_NE(t.board.result.caption, "Résultat positif, appuyez espace");
             EXPECT_EQ(t.board.a.cell(1).number.colour, Colour::Maroon);
         }},
        // Cell 1's product hints keep their own blanks: the square case has
        // a leading one, the curly case a trailing one only.
        {"product hint: square caption", "[1/2*3/4+1]=", nullptr, "s", {},
         [](const StepFixture& t) { EXPECT_EQ(t.board.result.caption, " Résultat positif, appuyez espace "); }},
        {"product hint: curly caption", "{1/2*3/4+1}=", nullptr, "a", {},
         [](const StepFixture& t) { EXPECT_EQ(t.board.result.caption, "Résultat positif, appuyez espace "); }},
        // A run's square group is closed after the run's last column even
        // while a group exponent waits (cells 2-12 wait, and the "]" would
        // land after cell 1).
        {"run under [: ] while an exponent waits", "[1+2+3]^2-4=",
         [](StepFixture& t) { t.board.flags.GroupExponentPending = true; }, "s6x", {},
         [](const StepFixture& t) {
             EXPECT_EQ(b1(t).close[Square].text, "");
             EXPECT_EQ(t.board.b.cell(3).close[Square].text, "]");
         }},
    };
    for (const Situation& s : cases) replay(s);
}

// Where cell 1 does what every member does, a row shows it.
TEST(CellOne, AsTheFamily) {
    const Situation cases[] = {
        // A copied signed number in brackets: ")" after the copy.
        {"copy (-3): ) after it", "(-3)+2*4=", nullptr, "d-3c", {},
         [](const StepFixture& t) {
             EXPECT_EQ(b1(t).open[Round].text, "(");
             EXPECT_EQ(b1(t).close[Round].text, ")");
         }},
        // "]" after a positive pair whose square group row B never opened.
        {"pair [2*3]: stray ]", "[2*3]+1=", nullptr, "6x", {"No, senzaquadra "}, nullptr},
        // A pair whose curly group closes at it: "]" is reminded of "}".
        {"pair in {}: ] before }", "{-1*2}+3=", nullptr, "a-2x", {"Chiudi graffa "},
         [](const StepFixture& t) { EXPECT_EQ(b1(t).close[Curly].text, ""); }},
        // A power with "[" alone in front: "[" is copied.
        {"power under [: [ then the value", "[2^3+1]=", nullptr, "s8", {},
         [](const StepFixture& t) {
             EXPECT_EQ(b1(t).open[Square].text, "[");
             EXPECT_EQ(b1(t).number.text, "8");
         }},
        // A negative pair result bracketed in row B where row A has no round
        // bracket: ")" is due, any other key is reminded of it.
        {"pair -2*3: ( then )", "-2*3+1=", nullptr, "d-6wc", {"Chiuditonda "},
         [](const StepFixture& t) {
             EXPECT_EQ(b1(t).open[Round].text, "(");
             EXPECT_EQ(b1(t).close[Round].text, ")");
         }},
        // After a power's "]", "}" waits for that bracket's exponent.
        {"power in {[ ]^2}: ], } before the exponent", "{[2^3]^2}+1=", nullptr, "as8xz^2z", {"No copiasopra"},
         [](const StepFixture& t) {
             EXPECT_EQ(b1(t).exp[ExpSquare].text, "2");
             EXPECT_EQ(b1(t).close[Curly].text, "}");
         }},
        // The last step: "(" before a fraction product is named, and the
        // layout does not open without it.
        {"final step: opener before a fraction product named", "(1/2*3/4)=", nullptr, "d", {"No, senzatonda "},
         [](const StepFixture& t) {
             EXPECT_EQ(b1(t).open[Round].text, "");
             EXPECT_NE(t.board.a.cell(1).number.colour, Colour::Maroon);
         }},
        // A refused operator leaves its label empty.
        {"copy: wrong operator", "3+2*4=", nullptr, "3w", {"No "},
         [](const StepFixture& t) {
             EXPECT_EQ(b1(t).op.text, "");
             EXPECT_EQ(t.count(ErrorKind::Sign), 1);
         }},
        // The hint of a product sits at cell 1's box.
        {"product hint at cell 1", "{1/2*3/4+1}=", nullptr, "a", {},
         [](const StepFixture& t) { EXPECT_EQ(t.board.result.captionCell, 1); }},
        // Backspace in the empty cell takes back openers only.
        {"backspace: openers only", "(-3)+2*4=", nullptr, "d\b\b", {},
         [](const StepFixture& t) {
             EXPECT_EQ(b1(t).open[Round].text, "");
             EXPECT_EQ(t.board.focus.k, 1);
         }},
    };
    for (const Situation& s : cases) replay(s);
}

// A negative result in cell 1 under an opener that stays: its "-" typed
// first is refused as a digit would be (the opener could never be put in
// front of it afterwards), and the opener then the sign go on.
TEST(CellOne, NegativeSignAfterOpeners) {
    auto opened = [](const char* open, const char* number) {
        return [open, number](const StepFixture& t) {
            EXPECT_EQ(b1(t).number.text, number);
            EXPECT_EQ(b1(t).open[Curly].text + b1(t).open[Square].text + b1(t).open[Round].text, open);
            EXPECT_EQ(t.count(ErrorKind::Brackets), 1);
        };
    };
    const Situation cases[] = {
        {"{(2-3)+1^1/4}: - refused", "{(2-3)+1^1/4}=", nullptr, "-", {"Parentesi errate "}, opened("", "")},
        {"{(2-3)+1^1/4}: {, then -1", "{(2-3)+1^1/4}=", nullptr, "-a-1", {"Parentesi errate "}, opened("{", "-1")},
        {"{(3-12)*1+...}: {, then -9", "{(3-12)*1+9/18*(-10/12)}=", nullptr, "wa-9", {"Parentesi errate "},
         opened("{", "-9")},
        {"{[(2-3)+1]*2+1/2}: {[, then -1", "{[(2-3)+1]*2+1/2}=", nullptr, "-as-1", {"Parentesi errate "},
         opened("{[", "-1")},
        {"[(2-3)+1/2]*2: [(, then -1", "[(2-3)+1/2]*2=", nullptr, "-sd-1", {"Parentesi errate "},
         opened("[(", "-1")},
    };
    for (const Situation& s : cases) replay(s);
}

// A run of fractions over all twelve cells, started in cell 1: the common
// bar reaches cell 12.
TEST(CellOne, TwelveCellRunEndsAtTwelve) {
    std::string e;
    for (int j = 1; j <= 12; ++j) e += (j > 1 ? "+" : "") + std::string("1/") + std::to_string(j + 1);
    StepFixture t;
    t.load(e + "=");
    ASSERT_EQ(t.board.a.cell(12).number.colour, Colour::Blue);
    t.focusNum(1);
    t.type(" ");
    EXPECT_EQ(t.source, 12);
    EXPECT_TRUE(t.board.flags.UsedColumn[12]);
    EXPECT_TRUE(t.board.b.cell(12).barVisible);
    EXPECT_TRUE(t.board.focus.den);
}

}  // namespace
}  // namespace nb::alg::fractions::test
