// The row-B step cells of the fraction tutor: one family over cells 1..12.
// Copies, exponents, operators, denominators, result cells, Backspace and
// the row's end; the brackets of every cell are in StepFamilyBracketsTest.cpp.
#include <gtest/gtest.h>

#include "StepFixture.h"

namespace nb::alg::fractions::test {
namespace {

// Row A of twelve terms whose cell k holds the teal fraction 3/4; a pair of
// whole numbers is marked red away from it.
std::string withFractionAt(int k) {
    std::string e;
    const bool pairFirst = k >= 3;
    for (int j = 1; j <= 12; ++j) {
        if (j > 1) e += (pairFirst && j == 2) || (!pairFirst && j == 12) ? "*" : "+";
        e += j == k ? "3/4" : (pairFirst && j <= 2) || (!pairFirst && j >= 11) ? "2" : "1";
    }
    return e + "=";
}

// One situation, replayed in cells 2, 3, 6, 10, 11 and 12: a teal fraction is
// copied (a wrong digit first), its denominator copied ("*" never enters the
// box), then the operator. Only cell 12, which has no operator after it,
// differs.
TEST(StepFamily, OneCopyReplayedAcrossTheRow) {
    for (int k : {2, 3, 6, 10, 11, 12}) {
        SCOPED_TRACE("cell " + std::to_string(k));
        StepFixture t;
        t.load(withFractionAt(k));
        ASSERT_EQ(t.board.a.cell(k).number.colour, Colour::Teal);
        // The cells before it are typed: the operator in front of cell k stands.
        t.board.b.cell(k - 1).op.text = t.board.a.cell(k - 1).op.text;
        t.focusNum(k);
        t.type("5");
        EXPECT_EQ(t.lastSaid(), "No, copiasopra ");
        EXPECT_EQ(t.count(ErrorKind::Copy), 1);
        EXPECT_EQ(t.board.b.cell(k).number.text, "");
        t.type("3");
        EXPECT_EQ(t.board.b.cell(k).number.text, "3");
        EXPECT_TRUE(t.board.b.cell(k).denVisible);
        EXPECT_TRUE(t.board.focus.den);
        t.type("*:4");
        EXPECT_EQ(t.board.b.cell(k).den.text, "4");
        EXPECT_EQ(t.said.size(), 1u);
        EXPECT_TRUE(t.board.flags.ResultAccepted);
        EXPECT_FALSE(t.board.focus.den);
        t.type("q");  // the key map's "+"
        if (k < 12) {
            EXPECT_EQ(t.board.b.cell(k).op.text, "+");
            EXPECT_EQ(t.board.focus.k, k + 1);
            EXPECT_EQ(t.said.size(), 1u);
        } else {
            EXPECT_EQ(t.board.b.cell(k).op.text, "");
            EXPECT_EQ(t.board.focus.k, 12);
        }
    }
}

// Row A of twelve terms whose cell k holds `term`; a pair of whole numbers
// is marked red away from it.
std::string withTermAt(int k, const std::string& term) {
    std::string e;
    const bool pairFirst = k >= 3;
    for (int j = 1; j <= 12; ++j) {
        if (j > 1) e += (pairFirst && j == 2) || (!pairFirst && j == 12) ? "*" : "+";
        e += j == k ? term : (pairFirst && j <= 2) || (!pairFirst && j >= 11) ? "2" : "1";
    }
    return e + "=";
}

// One situation, replayed in cells 2, 3, 6, 10, 11 and 12: a number copied in
// a square or curly group whose exponent row A shows in teal. Every exponent
// digit is judged, also once the exponent is copied: the right one is
// written again and consumed, a wrong one refused while the copy stays; then
// the operator moves on. Only cell 12, with no operator after it, differs.
TEST(StepFamily, GroupExponentJudgedAtEveryDigit) {
    for (Kind kind : {Square, Curly}) {
        const Exp e = kind == Square ? ExpSquare : ExpCurly;
        const std::string open(1, kind == Square ? '[' : '{'), close(1, kind == Square ? ']' : '}');
        for (int k : {2, 3, 6, 10, 11, 12}) {
            SCOPED_TRACE(open + " cell " + std::to_string(k));
            StepFixture t;
            t.load(withTermAt(k, open + "5" + close + "^2"));
            Cell& a = t.board.a.cell(k);
            ASSERT_TRUE(a.closes(kind));
            // The group's exponent is copied in this step: teal.
            a.number.colour = a.exp[e].colour = Colour::Teal;
            t.board.b.cell(k - 1).op.text = t.board.a.cell(k - 1).op.text;
            Cell& b = t.board.b.cell(k);
            b.open[kind].text = open;
            b.number.text = "5";
            b.close[kind].text = close;
            t.source = k;
            t.board.flags.ResultAccepted = true;
            t.focusNum(k);
            t.type("^2");
            EXPECT_EQ(b.exp[e].text, "2");
            t.type("^2");
            EXPECT_TRUE(t.said.empty());
            EXPECT_EQ(b.number.text, "5");
            EXPECT_EQ(b.exp[e].text, "2");
            t.type("^7");
            EXPECT_EQ(t.said, std::vector<std::string>{"No, copiasopra "});
            EXPECT_EQ(t.count(ErrorKind::Copy), 1);
            EXPECT_EQ(b.number.text, "5");
            EXPECT_EQ(b.exp[e].text, "2");
            t.type("q");  // the key map's "+"
            if (k < 12) {
                EXPECT_EQ(b.op.text, "+");
                EXPECT_EQ(t.board.focus.k, k + 1);
                EXPECT_EQ(t.said.size(), 1u);
            } else {
                EXPECT_EQ(b.op.text, "");
            }
        }
    }
}

// One situation, replayed in cells 2, 3, 6, 10, 11 and 12: a copied number
// whose own exponent (teal) is not copied yet. The key that would end the
// number is refused with "No, copiasopra ", one copy error, in every cell
// (in cell 12, which has no operator after it, before the sign rules see
// the "+"). Once the exponent is copied the operator moves on.
TEST(StepFamily, NumberExponentAskedForBeforeTheNextKey) {
    for (int k : {2, 3, 6, 10, 11, 12}) {
        SCOPED_TRACE("cell " + std::to_string(k));
        StepFixture t;
        t.load(withTermAt(k, "5^2"));
        Cell& a = t.board.a.cell(k);
        a.number.colour = a.exp[ExpNumber].colour = Colour::Teal;
        t.board.b.cell(k - 1).op.text = t.board.a.cell(k - 1).op.text;
        Cell& b = t.board.b.cell(k);
        b.number.text = "5";
        t.source = k;
        t.board.flags.ResultAccepted = true;
        t.focusNum(k);
        t.type("q");  // the key map's "+"
        EXPECT_EQ(t.said, std::vector<std::string>{"No, copiasopra "});
        EXPECT_EQ(t.count(ErrorKind::Copy), 1);
        EXPECT_EQ(t.count(ErrorKind::Sign), 0);
        EXPECT_EQ(b.op.text, "");
        EXPECT_EQ(b.number.text, "5");
        t.type("^2");
        EXPECT_EQ(b.exp[ExpNumber].text, "2");
        if (k < 12) {
            t.type("q");
            EXPECT_EQ(b.op.text, "+");
            EXPECT_EQ(t.board.focus.k, k + 1);
            EXPECT_EQ(t.said.size(), 1u);
        }
    }
}

TEST(StepFamily, WrongOperatorIsOneSignError) {
    StepFixture t;
    t.load(withFractionAt(6));
    t.board.b.cell(5).op.text = "+";
    t.focusNum(6);
    t.type("34");
    t.type("e");  // "*" where row A has "+"
    EXPECT_EQ(t.said, std::vector<std::string>{"No "});
    EXPECT_EQ(t.count(ErrorKind::Sign), 1);
    EXPECT_EQ(t.board.b.cell(6).op.text, "");
    EXPECT_EQ(t.board.focus.k, 6);
}

// "=" in an empty cell writes nothing and starts no step.
TEST(StepFamily, EqualsInAnEmptyCellDoesNothing) {
    StepFixture t;
    t.load("2*3=");
    t.focusNum(1);
    t.type(" ");
    EXPECT_TRUE(t.sheet.empty());
    EXPECT_EQ(t.line, 2);
    EXPECT_TRUE(t.said.empty());
}

// A pair of whole numbers is the last operation: its value in cell 1 and "="
// give the final result, once; a further "=" is ignored.
TEST(StepFamily, FinalResultOnceAndItsLine) {
    StepFixture t;
    t.load("7*3=");
    t.focusNum(1);
    t.type("22");
    EXPECT_EQ(t.said, std::vector<std::string>{"No "});
    EXPECT_EQ(t.count(ErrorKind::Calc), 1);
    t.type("1");
    EXPECT_EQ(t.board.b.cell(1).number.text, "21");
    t.type(" ");
    EXPECT_EQ(t.finished, 1);
    EXPECT_EQ(t.finalLine, "21");
    EXPECT_EQ(t.spoken, std::vector<std::string>{"21"});
    t.type(" ");
    EXPECT_EQ(t.finished, 1);
}

TEST(StepFamily, FinalLineWritesTheFraction) {
    Cell c;
    c.number.text = "5";
    c.den.text = "6";
    c.denVisible = c.barVisible = true;
    EXPECT_EQ(StepFamily::finalLine(c), "5/6");
    c.den.text = "1";
    EXPECT_EQ(StepFamily::finalLine(c), "5");
    c.denVisible = false;
    c.den.text = "6";
    EXPECT_EQ(StepFamily::finalLine(c), "5");
}

// A run of whole numbers whose sum has four characters: a fifth digit is
// refused at once.
TEST(StepFamily, DigitPastAFourCharacterValueIsRefused) {
    StepFixture t;
    t.load("1000+234=");
    t.focusNum(1);
    t.type("1234");
    EXPECT_TRUE(t.said.empty());
    EXPECT_TRUE(t.board.flags.ResultAccepted);
    t.type("5");
    EXPECT_EQ(t.said, std::vector<std::string>{"No "});
    EXPECT_EQ(t.board.b.cell(1).number.text, "1234");
}

// A teal exponent is copied with Shift and a digit key, 7 to 9 included; a
// wrong digit is refused and the box keeps the number.
TEST(StepFamily, ExponentsSevenToNineAreCopied) {
    StepFixture t;
    t.load("2*3+5^8=");
    t.focusNum(3);
    t.source = 3;
    t.type("5");
    t.type("^7");
    EXPECT_EQ(t.lastSaid(), "No, copiasopra ");
    EXPECT_EQ(t.board.b.cell(3).exp[ExpNumber].text, "");
    t.type("^8");
    EXPECT_EQ(t.board.b.cell(3).exp[ExpNumber].text, "8");
    EXPECT_EQ(t.board.b.cell(3).number.text, "5");
}

// The denominator box: digits and Backspace; Backspace still passes at seven
// characters; "*" and ":" never enter it.
TEST(StepFamily, DenominatorKeyFilter) {
    StepFixture t;
    t.load(withFractionAt(4));
    for (int k : {4, 12}) {
        t.board.b.cell(k).den.text = "1234567";
        for (char32_t key : {U'*', U':', U'8', U'a'}) {
            char32_t c = key;
            t.steps.denominatorKey(k, c);
            EXPECT_EQ(c, 0u);
        }
        char32_t bs = 8;
        t.steps.denominatorKey(k, bs);
        EXPECT_EQ(bs, 8u);
    }
    EXPECT_TRUE(t.said.empty());
}

// The examples of the denominator checker on a product and a division.
TEST(StepFamily, DenominatorOfAProductAndOfADivision) {
    StepFixture t;
    t.load("1+2/3*5/7=");
    for (int j : {2, 3})
        for (Label* l : {&t.board.a.cell(j).number, &t.board.a.cell(j).den}) l->colour = Colour::Maroon;
    t.board.a.cell(2).op.colour = Colour::Maroon;
    t.board.b.cell(2).denVisible = true;
    t.focusDen(2);
    t.type("3");
    EXPECT_EQ(t.said, std::vector<std::string>{"No "});
    EXPECT_EQ(t.board.b.cell(2).den.text, "");
    t.type("25");
    EXPECT_EQ(t.said.size(), 2u);
    EXPECT_EQ(t.source, 2);  // withdrawn
    EXPECT_EQ(t.board.b.cell(2).den.text, "2");
    t.type("1");
    EXPECT_EQ(t.source, 3);
    EXPECT_FALSE(t.board.focus.den);
    EXPECT_EQ(t.count(ErrorKind::Calc), 2);

    // 3/4 : -5/6 with the dividend copied: the inverted divisor is -6 over 5.
    StepFixture d;
    d.load("3/4:5/6=");
    d.board.a.cell(2).number.text = "-5";
    for (int j : {1, 2})
        for (Label* l : {&d.board.a.cell(j).number, &d.board.a.cell(j).den}) l->colour = Colour::Maroon;
    d.board.a.cell(1).op.colour = Colour::Maroon;
    d.board.b.cell(1).number.text = "3";
    d.board.b.cell(1).den.text = "4";
    d.board.b.cell(1).op.text = "*";  // the times letter typed under the dividend
    d.focusNum(2);
    d.type("6");
    EXPECT_EQ(d.lastSaid(), "No, inverti operandi ");
    d.type("-6");
    EXPECT_TRUE(d.board.focus.den);
    d.type("5");
    EXPECT_EQ(d.count(ErrorKind::Copy), 1);
    // 4 and 6 share 2: the product 3/4 * -6/5 goes up into row A, in red, to be
    // simplified crosswise first.
    EXPECT_EQ(d.board.a.cell(1).op.text, "*");
    EXPECT_EQ(d.board.a.cell(2).number.text, "-6");
    EXPECT_EQ(d.board.a.cell(2).den.text, "5");
    EXPECT_EQ(d.board.a.cell(2).number.colour, Colour::Red);
    EXPECT_EQ(d.board.result.caption, "Appuyez sur espace pour simplifier");
    EXPECT_EQ(d.board.b.cell(2).number.text, "");
    EXPECT_EQ(d.board.focus.k, 1);
}

// The reduced denominator of a result cell: "13" against 15 is one "No ".
TEST(StepFamily, ReducedDenominatorOfAResultCell) {
    StepFixture t;
    t.load("1/2+1/3=");
    t.board.scratch.simpleDen = 15;
    t.board.b.cell(1).numberBg = t.board.b.cell(1).denBg = Background::Hint;
    t.board.flags.ResultReducible = true;
    for (int k : {1, 2}) t.board.a.cell(k).number.colour = Colour::Navy;  // the run waits for its reduced form
    t.focusDen(1);
    t.type("13");
    EXPECT_EQ(t.said, std::vector<std::string>{"No "});
    EXPECT_EQ(t.board.b.cell(1).den.text, "1");
    t.type("5");
    EXPECT_FALSE(t.board.focus.den);  // the reduced numerator is typed next
}

// 81/9:(-4/2) worked: its reduced result -9/2 accepted in cell 1, the pair
// red again in row A, cell 2 hidden by the collapse.
Cell& keptResult(StepFixture& t) {
    t.load("81/9:(-4/2)*0=");
    Cell& b1 = t.board.b.cell(1);
    b1.number.text = "-9";
    b1.den.text = "2";
    b1.numberBg = b1.denBg = Background::Hint;
    t.board.b.cell(2).visible = false;
    return b1;
}

// An accepted result cell (its pair red again in row A) keeps its value: no
// key could type it again, so Backspace takes back only a closer after it.
TEST(StepFamily, AcceptedResultCellKeepsItsValue) {
    StepFixture t;
    Cell& b1 = keptResult(t);
    ASSERT_EQ(t.board.a.cell(1).number.colour, Colour::Red);
    b1.close[Round].text = ")";
    t.focusNum(1);
    t.type("\b");
    EXPECT_TRUE(b1.close[Round].empty());
    t.type("\b\b9");
    EXPECT_EQ(b1.number.text, "-9");
    t.focusDen(1);
    t.type("\b3");
    EXPECT_EQ(b1.den.text, "2");
    EXPECT_EQ(t.said, std::vector<std::string>{});
}

// Backspace in an empty cell takes back the operator before it and goes back
// to the nearest number typed: past the empty second cell of a pair of whole
// numbers, past the cells a collapsed pair hid. That number stands accepted,
// so the operator typed again goes back where it was.
TEST(StepFamily, BackspaceGoesBackToTheNearestNumber) {
    struct Case {
        const char* name;
        void (*prepare)(StepFixture&);  // leaves the operator after cell 2, the focus in cell 3
        const char* op;
    } cases[] = {
        {"a pair of whole numbers", [](StepFixture& t) {
             t.load("2*0+3=");
             t.focusNum(1);
             t.type("0+");
         }, "+"},
        {"a kept result", [](StepFixture& t) {
             keptResult(t);
             t.board.b.cell(2).op.text = "*";
             t.source = 3;
             t.focusNum(3);
         }, "*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepFixture t;
        c.prepare(t);
        ASSERT_EQ(t.board.b.cell(2).op.text, c.op);
        ASSERT_EQ(t.board.focus.k, 3);
        t.type("\b");
        EXPECT_EQ(t.board.b.cell(2).op.text, "");
        EXPECT_EQ(t.board.focus.k, 1);
        t.type(c.op);
        EXPECT_EQ(t.board.b.cell(2).op.text, c.op);
        EXPECT_EQ(t.board.focus.k, 3);
        EXPECT_EQ(t.said, std::vector<std::string>{});
    }
}

// A red pair's round exponent waits to be copied; once copied, nothing waits.
TEST(StepFamily, RoundExponentToCopyEmptiedWhenCopied) {
    StepFixture t;
    t.load("1+(2*3)^2=");
    ASSERT_EQ(t.board.a.cell(2).number.colour, Colour::Red);
    t.board.flags.RoundExponentToCopy = "2";
    t.board.flags.GroupExponentPending = true;
    t.board.b.cell(2).open[Round].text = "(";
    t.board.b.cell(2).number.text = "6";
    t.board.b.cell(2).close[Round].text = ")";
    t.board.flags.ResultAccepted = true;
    t.focusNum(2);
    t.type("^2");
    EXPECT_EQ(t.board.b.cell(2).exp[ExpRound].text, "2");
    EXPECT_TRUE(t.board.flags.RoundExponentToCopy.empty());
    EXPECT_FALSE(t.board.flags.GroupExponentPending);
    EXPECT_TRUE(t.said.empty());
}

// A wrong digit at a curly group's exponent is refused once, and what was
// copied stays.
TEST(StepFamily, WrongCurlyExponentKeepsTheCopy) {
    StepFixture t;
    t.load("2*3+{5}^2=");
    // A group whose exponent is copied: teal.
    t.board.a.cell(3).number.colour = t.board.a.cell(3).exp[ExpCurly].colour = Colour::Teal;
    t.board.b.cell(2).op.text = "+";
    t.source = 3;
    Cell& b = t.board.b.cell(3);
    b.open[Curly].text = "{";
    b.number.text = "5";
    b.close[Curly].text = "}";
    t.focusNum(3);
    t.type("^3");
    EXPECT_EQ(t.said, std::vector<std::string>{"No, copiasopra "});
    EXPECT_EQ(t.count(ErrorKind::Copy), 1);
    EXPECT_EQ(b.exp[ExpCurly].text, "");
    t.type("^2");
    EXPECT_EQ(b.exp[ExpCurly].text, "2");
}

// The common bar of a run of three fractions: its end is recorded wherever
// the run starts, and its bars join.
TEST(StepFamily, ThreeTermRunEndRecorded) {
    for (int k : {1, 9, 10}) {
        SCOPED_TRACE("cell " + std::to_string(k));
        std::string expr;
        for (int j = 1; j < k; ++j) expr += "1*";
        expr += "1/2+1/3+1/4=";
        StepFixture t;
        t.load(expr);
        // The pair before the run is worked first; here the run is the step.
        for (int j = 1; j < k; ++j) {
            t.board.a.cell(j).number.colour = t.board.a.cell(j).op.colour = Colour::Teal;
            t.board.b.cell(j).op.text = t.board.a.cell(j).op.text;
        }
        for (int j = k; j <= k + 2; ++j) {
            Cell& c = t.board.a.cell(j);
            c.number.colour = c.den.colour = Colour::Blue;
            if (j < k + 2) c.op.colour = Colour::Blue;
            t.board.flags.BlueFraction[static_cast<std::size_t>(j)] = true;
        }
        t.focusNum(k);
        t.type(" ");
        EXPECT_TRUE(t.board.focus.den);
        EXPECT_EQ(t.source, k + 2);
        EXPECT_TRUE(t.board.flags.UsedColumn[static_cast<std::size_t>(k + 2)]);
        EXPECT_TRUE(t.board.b.cell(k + 2).barVisible);
        // Every bar of the run but the last widens to reach the next one.
        EXPECT_EQ(t.board.b.cell(k).barCaption, kWideBar);
        EXPECT_EQ(t.board.b.cell(k + 1).barCaption, kWideBar);
        EXPECT_EQ(t.board.b.cell(k + 2).barCaption, kBar);
    }
}

// A pair whose divisor is 0 has no value: typing fails nothing.
TEST(StepFamily, ZeroDivisorFailsNoHandler) {
    StepFixture t;
    t.load("6:0+1=");
    t.focusNum(1);
    t.type("12");
    EXPECT_TRUE(t.said.empty());
    EXPECT_FALSE(t.board.flags.ResultAccepted);
}

// Backspace in an empty cell takes back one opener a press; in cell 7 every
// opener at once; then the operator in front, and the focus goes back.
TEST(StepFamily, BackspaceTakesBackOpeners) {
    for (int k : {6, 7}) {
        SCOPED_TRACE("cell " + std::to_string(k));
        StepFixture t;
        t.load(withFractionAt(k));
        Cell& b = t.board.b.cell(k);
        t.board.b.cell(k - 1).number.text = "1";
        t.board.b.cell(k - 1).op.text = "+";
        b.open[Curly].text = "{";
        b.open[Square].text = "[";
        b.open[Round].text = "(";
        t.focusNum(k);
        t.type("\b");
        EXPECT_EQ(b.open[Round].text, "");
        EXPECT_EQ(b.open[Curly].text, k == 7 ? "" : "{");
        EXPECT_EQ(t.board.focus.k, k);
        if (k == 6) t.type("\b\b");
        t.type("\b");
        EXPECT_EQ(t.board.b.cell(k - 1).op.text, "");
        EXPECT_EQ(t.board.focus.k, k - 1);
    }
}

// A sign in front of the copy of a number that has none is counted as the
// copy error its message names.
TEST(StepFamily, SignBeforeAnUnsignedCopyIsACopyError) {
    StepFixture t;
    t.load("2+3*4=");
    ASSERT_EQ(t.board.a.cell(1).number.colour, Colour::Teal);
    t.focusNum(1);
    t.type("-");
    EXPECT_EQ(t.said, std::vector<std::string>{"No, copiasopra "});
    EXPECT_EQ(t.count(ErrorKind::Copy), 1);
    EXPECT_EQ(t.count(ErrorKind::Sign), 0);
}

// After a power inside a curly group, the exponent row A puts on the inner
// bracket is copied before "}": a "}" first is refused (a copy error, as its
// message names), then written.
TEST(StepFamily, InnerGroupExponentBeforeTheCurlyCloser) {
    for (const char* expr : {"{[2^2]^3}+1=", "{(2^2)^3}+1="}) {
        SCOPED_TRACE(expr);
        const bool square = expr[1] == '[';
        StepFixture t;
        t.load(expr);
        ASSERT_EQ(t.board.a.cell(1).number.colour, Colour::Fuchsia);
        t.focusNum(1);
        t.type(square ? "as4x" : "ad4c");
        ASSERT_TRUE(t.said.empty());
        t.type("z");
        EXPECT_EQ(t.said, std::vector<std::string>{"No copiasopra"});
        EXPECT_EQ(t.count(ErrorKind::Copy), 1);
        EXPECT_TRUE(t.board.b.cell(1).close[Curly].empty());
        t.type("^3z");
        EXPECT_EQ(t.board.b.cell(1).exp[square ? ExpSquare : ExpRound].text, "3");
        EXPECT_EQ(t.board.b.cell(1).close[Curly].text, "}");
        EXPECT_EQ(t.said.size(), 1u);
    }
}

}  // namespace
}  // namespace nb::alg::fractions::test
