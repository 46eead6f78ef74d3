// The power tutor's pure core: powers and limits, key decoding, the
// expression string, the task reader and its refusals, the feedback table.
#include <gtest/gtest.h>

#include "algebra/common/KeyMap.h"
#include "algebra/powers/Power.h"
#include "algebra/powers/PowerFeedback.h"
#include "algebra/powers/TaskParser.h"
#include "RowText.h"

namespace nb::alg::powers {
namespace {

using test::rowOf;

// A result is a value only if it fits a cell, from -999999 to 9999999, seven characters with the
// sign. 65536^2 would wrap to 0 in 32 bits and pass for a valid number, so the size has to be
// checked without wrapping. 3^10 is 59049 and would fit: there the two-digit exponent is refused,
// as is the negative one of 2^-1.
TEST(PowerIntPower, Table) {
    struct Case {
        std::int64_t base;
        int exponent;
        std::optional<std::int64_t> want;
    } cases[] = {
        // 0^0 has no value; 0 to another power and another base to the power 0 have one
        {7, 0, 1},        {-3, 0, 1},       {0, 0, std::nullopt}, {0, 1, 0},    {5, 1, 5},      {-3, 1, -3},
        {-3, 2, 9},       {-3, 3, -27},     {0, 4, 0},          {2, 6, 64},     {10, 6, 1000000},
        // Beyond the cell: the 32-bit wrap of 65536^2 and 50^6 is refused, not wrapped.
        {65536, 2, std::nullopt}, {50, 6, std::nullopt}, {-10, 6, 1000000}, {-10, 7, std::nullopt},
        {10, 7, std::nullopt},    {3, 10, std::nullopt}, {2, -1, std::nullopt}, {99, 3, 970299},
    };
    for (const Case& c : cases) EXPECT_EQ(IntPower(c.base, c.exponent), c.want) << c.base << "^" << c.exponent;
}

// The range is lopsided because the sign takes a place: 9999999 passes, while -999999 is the
// least. 3333333*3 is exactly 9999999, but 3333334*3 is 10000002 and gives no value.
TEST(PowerIntPower, Limits) {
    EXPECT_EQ(checkedProduct(3333333, 3), 9999999);
    EXPECT_EQ(checkedProduct(3333334, 3), std::nullopt);
    EXPECT_EQ(checkedProduct(-999999, 1), -999999);
    EXPECT_EQ(checkedProduct(-1000000, 1), std::nullopt);
    EXPECT_EQ(checkedQuotient(7, 0), std::nullopt);
    // Division drops the remainder towards zero: -3.5 becomes -3, not -4.
    EXPECT_EQ(checkedQuotient(-7, 2), -3);
    EXPECT_EQ(checkedSum(9999999, 1), std::nullopt);
    EXPECT_EQ(checkedSum(-999999, -1), std::nullopt);
}

TEST(PowerKeys, DigitRowShiftKeypadAndCapitalO) {
    using ui::KeyEvent;
    // The key event's second value is Shift and its last the digit of the top row, -1 for any
    // other key. A key on that row wins over its character, so AZERTY's unshifted '"' is still 3.
    // Shift makes an exponent of a digit only on that row; a keypad digit stays a digit. With key
    // code 0 the character alone decides.
    struct Case {
        KeyEvent e;
        char32_t ch;
        DigitKey::Role role;
        int value;
    } cases[] = {
        {{'3', true, false, 3}, U'3', DigitKey::Exponent, 3},   // Shift + digit-row 3
        {{'7', true, false, 7}, U'7', DigitKey::Exponent, 7},   // 7..9 are exponents too
        {{'0', true, false, 0}, U'0', DigitKey::Exponent, 0},
        {{'3', false, false, 3}, U'"', DigitKey::Digit, 3},     // AZERTY's unshifted key 3
        {{'1', false, false, 1}, U'&', DigitKey::Digit, 1},
        {{0x65, false, false, -1}, U'5', DigitKey::Digit, 5},   // keypad 5, with or without Shift
        {{0x60, true, false, -1}, U'0', DigitKey::Digit, 0},
        {{'O', true, false, -1}, U'O', DigitKey::Exponent, 0},  // capital O
        {{'O', false, false, -1}, U'o', DigitKey::None, -1},
        {{0, false, false, -1}, U'4', DigitKey::Digit, 4},      // a character without its key
        {{'A', false, false, -1}, U'a', DigitKey::None, -1},
        {{0, false, false, -1}, U'!', DigitKey::None, -1},      // no longer an exponent key
    };
    for (const Case& c : cases) {
        const DigitKey d = decodeDigitKey(c.e, c.ch);
        EXPECT_EQ(d.role, c.role) << static_cast<int>(c.ch);
        EXPECT_EQ(d.value, c.value) << static_cast<int>(c.ch);
    }
}

TEST(PowerRows, ExpressionStringRoundTrip) {
    // Brackets need not balance to be read: "(2+3)^2]=" comes back with its unopened "]". The last
    // line has twelve terms, the most a row takes; thirteen are TooLong for the task parser below.
    for (const char* line : {"{2^3-[(-3)^2+4]}:5=", "-7^2+3=", "(2+3)^2]=", "[(1+2)^2]^3*{4}^2=", "7=",
                             "1+2+3+4+5+6+7+8+9+10+11+12="}) {
        const Row r = rowOf(line);
        EXPECT_EQ(rowToString(r), line);
    }
    const Row r = rowOf("{2^3-[(-3)^2+4]}:5=");
    EXPECT_EQ(r.cell(1).number.text, "2");
    EXPECT_EQ(r.cell(1).exp[ExpNumber].text, "3");
    // A cell holds its opening brackets, the number, the exponents, the closing brackets and the
    // operator. An exponent is filed by what it stands on: (-3)^2 keeps -3 as the number and 2
    // under ExpRound, not ExpNumber, because the power belongs to the bracket. The minus goes into
    // the number because it follows an opening bracket.
    EXPECT_TRUE(r.cell(2).opens(Square) && r.cell(2).opens(Round));
    EXPECT_EQ(r.cell(2).number.text, "-3");
    EXPECT_EQ(r.cell(2).exp[ExpRound].text, "2");
    EXPECT_TRUE(r.cell(3).closes(Square) && r.cell(3).closes(Curly));
    EXPECT_EQ(r.cell(3).op.text, ":");
    // A sign after an operator is the operator; a closer not followed by what may follow it is passed over.
    const Row s = rowOf("-7^2+3=");
    EXPECT_EQ(s.cell(1).number.text, "-7");
    EXPECT_EQ(s.cell(1).op.text, "+");
    // The ")" is followed by 3, which may not follow it; both are left out and the row goes on at
    // "+".
    EXPECT_EQ(rowToString(rowOf("(2)3+1=")), "(2+1=");
    // The line may end anywhere without harm.
    for (const char* cut : {"", "(", "2^", "(2)^", "-", "3+"}) EXPECT_NO_THROW(rowOf(cut));
}

TEST(PowerRows, TidyAndHide) {
    Row a = rowOf("1234+5=");
    EXPECT_EQ(a.cell(1).fontSize, 5);
    EXPECT_EQ(a.cell(2).fontSize, 8);
    Row b;
    hideEmptyCells(a, b);
    // Cells are hidden by column: b is empty, but its cell 2 stays visible because row A uses that
    // column.
    EXPECT_TRUE(a.cell(1).visible && a.cell(2).visible && b.cell(2).visible);
    for (int k = 3; k <= kWidth; ++k) EXPECT_FALSE(a.cell(k).visible || b.cell(k).visible) << k;
    Cell c;
    c.exp[ExpNumber].text = "2";
    c.exp[ExpRound].text = "3";
    // An exponent needs its base: with no number and no ")" in the cell, both exponents are
    // emptied.
    tidyCell(c);
    EXPECT_TRUE(c.exp[ExpNumber].empty() && c.exp[ExpRound].empty());
}

// A cleared cell is a blank one whatever it held: every label, box and
// fraction part of a worked fraction cell goes back to its default.
TEST(PowerRows, ClearedCellIsBlank) {
    Cell c;
    for (Label* l : {&c.open[Curly], &c.open[Square], &c.open[Round], &c.number, &c.exp[ExpNumber], &c.exp[ExpRound],
                     &c.exp[ExpSquare], &c.exp[ExpCurly], &c.close[Round], &c.close[Square], &c.close[Curly], &c.op,
                     &c.den}) {
        l->text = "a label long enough to leave the string's own buffer";
        l->colour = Colour::Olive;
    }
    // These members get values other than their defaults, so that the comparison with Cell{} finds
    // any that clearing forgets. A member added to Cell has to be set here too, or its clearing
    // goes untested.
    c.visible = false;
    c.fontSize = 5;
    c.denVisible = c.barVisible = true;
    c.barCaption = "______";
    c.numberBg = c.denBg = Background::Yellow;
    c.denShift = 7;
    Row r;
    r.cell(3) = c;
    clearRow(r);
    for (int k = 1; k <= kWidth; ++k) EXPECT_TRUE(r.cell(k) == Cell{}) << k;
    clearCell(c);
    EXPECT_TRUE(c == Cell{});
}

TEST(PowerRows, BracketScanOfRowB) {
    struct Case {
        const char* line;
        bool round, square, curly;
    } cases[] = {
        {"", false, false, false},       {"(2+3)=", false, false, false}, {"(2+3)*(4", true, false, false},
        {"{[2+3]*4", false, false, true}, {"[2+", false, true, false},
    };
    for (const Case& c : cases) {
        Row b = rowOf(c.line, 'B');
        // A flag tells that a bracket of that kind is still open at the end of the row: "(2+3)="
        // sets none, "{[2+3]*4" only curly.
        const OpenFlags f = scanRowBrackets(b);
        EXPECT_EQ(f.round, c.round) << c.line;
        EXPECT_EQ(f.square, c.square) << c.line;
        EXPECT_EQ(f.curly, c.curly) << c.line;
    }
    Row b = rowOf("(2+3)*(4", 'B');
    scanRowBrackets(b);
    EXPECT_EQ(b.cell(1).open[Round].colour, Colour::Red);  // closed earlier, red while any "(" is open
    EXPECT_EQ(b.cell(3).open[Round].colour, Colour::Red);
    Row d = rowOf("{[2+3]*4", 'B');
    scanRowBrackets(d);
    EXPECT_EQ(d.cell(1).open[Curly].colour, Colour::Red);
    // Each kind is judged on its own: "[" was closed and is teal though "{" is still open.
    EXPECT_EQ(d.cell(1).open[Square].colour, Colour::Teal);
}

TEST(PowerTaskParser, WorkedExample) {
    const std::string text = "(-2)^3+4*5=\r\n2^2-1=";
    Row a;
    ParseResult r = parseExpression(text, 0, a);
    EXPECT_EQ(r.outcome, ParseOutcome::Complete);
    // The position is just after "=", 11 characters in, with the line break unread. The next call
    // skips those 2 and reads 6 more: 11 + 2 + 6 = 19.
    EXPECT_EQ(r.pos, 11);
    EXPECT_EQ(r.lastCell, 3);
    EXPECT_TRUE(a.cell(1).opens(Round));
    EXPECT_EQ(a.cell(1).number.text, "-2");
    EXPECT_EQ(a.cell(1).exp[ExpRound].text, "3");
    EXPECT_EQ(a.cell(2).number.text, "4");
    EXPECT_EQ(a.cell(3).op.text, "=");
    Row b;
    r = parseExpression(text, 11, b);
    EXPECT_EQ(r.outcome, ParseOutcome::Complete);
    EXPECT_EQ(r.pos, 19);
    EXPECT_EQ(rowToString(b), "2^2-1=");
}

TEST(PowerTaskParser, OutcomesAndStrays) {
    // The stray flag tells that something was passed over in a line that otherwise completed:
    // "2^10=" keeps exponent 1 and drops the 0. Leading blanks and line breaks do not count as
    // stray. Twelve terms and a trailing "+" end early; only a thirteenth term makes the row too
    // long.
    struct Case {
        const char* text;
        ParseOutcome outcome;
        bool stray;
    } cases[] = {
        {"7=", ParseOutcome::Complete, false},
        {"  \r\n2*(-3)=", ParseOutcome::Complete, false},
        {"2^10=", ParseOutcome::Complete, true},  // an exponent is one character
        {"2+3", ParseOutcome::EndsEarly, false},
        {"(2+", ParseOutcome::EndsEarly, false},
        {"2^", ParseOutcome::EndsEarly, false},
        {"1+2+3+4+5+6+7+8+9+10+11+12+13=", ParseOutcome::TooLong, false},
        {"1+2+3+4+5+6+7+8+9+10+11+12+", ParseOutcome::EndsEarly, false},
    };
    for (const Case& c : cases) {
        Row a;
        const ParseResult r = parseExpression(c.text, 0, a);
        EXPECT_EQ(r.outcome, c.outcome) << c.text;
        EXPECT_EQ(r.stray, c.stray) << c.text;
    }
}

TEST(PowerTaskParser, Workable) {
    // A row is refused if a step on the way cannot be worked, not only for its final value:
    // (99+1)^4 fails at 100^4. A plain run of sums counts as one step, so 9999999+1-5 passes with
    // 9999995 though 9999999+1 alone does not. -1234567 is too large because the sign takes one of
    // the seven places.
    struct Case {
        const char* text;
        Unworkable want;
    } cases[] = {
        {"(-2)^3+4*5=", Unworkable::None},
        {"2^2-1=", Unworkable::None},
        {"{2^3-[(-3)^2+4]}:5=", Unworkable::None},
        {"9999999+0=", Unworkable::None},
        {"12345678+1=", Unworkable::NumberTooLarge},
        {"-1234567+1=", Unworkable::NumberTooLarge},
        {"2^A+1=", Unworkable::BadExponent},
        {"(2+1)^X=", Unworkable::BadExponent},
        {"5:0=", Unworkable::DivisionByZero},
        {"5:(2-2)=", Unworkable::DivisionByZero},  // a divisor a step produces
        {"10^7=", Unworkable::ResultDoesNotFit},
        {"(99+1)^4=", Unworkable::ResultDoesNotFit},
        {"5000*2000=", Unworkable::ResultDoesNotFit},
        {"9999999+1=", Unworkable::ResultDoesNotFit},
        {"9999999+1-5=", Unworkable::None},  // only the run's value is typed
        {"2*-3=", Unworkable::NotANumber},   // a sign after an operator
        {"(2+3=", Unworkable::Brackets},
        {"(2+3]=", Unworkable::Brackets},
        // 0*5000*2000: worked from the left the values stay small.
        {"0*5000*2000=", Unworkable::None},
        // 2*3*1000*1000*10: between two "*" the later pair 1000*1000 is worked at once.
        {"2*3*4000*4000=", Unworkable::ResultDoesNotFit},
        // 0^0 has no value, standing or met once earlier steps are worked;
        // 0 to another power and another value to the power 0 are worked
        {"0^0=", Unworkable::NoValue},
        {"0^0+1=", Unworkable::NoValue},
        {"2+0^0=", Unworkable::NoValue},
        {"0^0:1=", Unworkable::NoValue},
        {"(3-3)^0+1=", Unworkable::NoValue},
        {"[0]^0+1=", Unworkable::NoValue},
        {"(-0)^0+1=", Unworkable::NoValue},
        {"{2-[1+1]}^0*5=", Unworkable::NoValue},
        {"[(2-2)^1]^0+1=", Unworkable::NoValue},
        {"2^0+1=", Unworkable::None},
        {"0^2+1=", Unworkable::None},
        {"(3-3)^2+1=", Unworkable::None},
        {"(3-2)^0+1=", Unworkable::None},
        {"{2-[1+1]}^1*5=", Unworkable::None},
    };
    for (const Case& c : cases) {
        Row a;
        // The parser must accept all of these, even "(2+3]=" and "2^A+1=": it only splits the text
        // into cells, and whether the row can be worked is left to checkWorkable.
        ASSERT_EQ(parseExpression(c.text, 0, a).outcome, ParseOutcome::Complete) << c.text;
        EXPECT_EQ(checkWorkable(a), c.want) << c.text;
    }
}

TEST(PowerFeedback, TableRowsAndAddedKeys) {
    // Caption and sound are separate texts and may say different things: the incoherent definition
    // shows a sentence but speaks only "Non ". The blank that ends each key and text is part of
    // it.
    struct Case {
        const char* key;
        const char* caption;
        const char* sound;
    } cases[] = {
        {"No, copiasopra ", "Non, copies le dessus ", "Noncopiesdessus "},
        {"Attenzione, definizione non coerente ", "définition n'est pas cohérente ", "Non "},
        {"Non ", "Non ", "Non "},
        {"No, senza parentesi ", "Non, sans parenthèses ", "Nonsansparenth "},
        {"No, chiuditonda ", "Non, ferme ronde ", "Nonfermeronde "},
        {"Apri graffa e quadra ", "Ouvre accolade et crochet ", "Ouvreacccroc "},
        {"parentesi errate ", "parenthèses erreur ", "parentherreur "},
        {"Nocopiasopra ", "Non, copies le dessus ", "Noncopiesdessus "},  // comma and blank variants
        {"Fin ", "Fin ", "Fin "},
        {"Resultats ", "Resultats ", "Resultats "},
        {"moins ", "moins ", "moins "},
    };
    for (const Case& c : cases) {
        const FeedbackText t = lookupFeedback(kFeedbackTable, c.key);
        EXPECT_EQ(t.caption, c.caption) << c.key;
        EXPECT_EQ(t.sound, c.sound) << c.key;
    }
}

}  // namespace
}  // namespace nb::alg::powers
