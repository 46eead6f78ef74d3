// Rows of the fraction tutor: the expression string both ways, the re-lay of
// a step, hiding, the worksheet lines, the feedback table and the work-through
// that keeps unworkable expressions out.
#include <gtest/gtest.h>

#include "algebra/fractions/Feedback.h"
#include "FractionBoard.h"

namespace nb::alg::fractions {
namespace {

using test::boardOf;

TEST(FractionRows, StringsReadAndWrittenBack) {
    const char* lines[] = {
        "(-3^2/4)+1/2=",
        "{2*[3+(4-1)*2]}:5=",
        "(1/2+1/3)^2*6=",
        "[1/2]^3-{2/3}^2:(5)^2=",
        "-7/8=",
        // A fraction with an empty denominator is written with "/" alone.
        "1/+2=",
    };
    for (const char* line : lines) {
        Row a{'A', {}};
        readExpression(a, line);
        EXPECT_EQ(rowAToString(a), line);
    }
}

TEST(FractionRows, ReadingRules) {
    Row a{'A', {}};
    readExpression(a, "(-3^2/4)+1/2=9+9=");
    const Cell& c = a.cell(1);
    EXPECT_TRUE(c.opens(Round));
    EXPECT_EQ(c.number.text, "-3");
    EXPECT_EQ(c.exp[ExpNumber].text, "2");
    EXPECT_TRUE(c.isFraction());
    EXPECT_EQ(c.den.text, "4");
    EXPECT_TRUE(c.closes(Round));
    EXPECT_EQ(c.op.text, "+");
    EXPECT_EQ(a.cell(2).number.text + "/" + a.cell(2).den.text, "1/2");
    EXPECT_EQ(a.cell(2).op.text, "=");
    EXPECT_TRUE(a.cell(3).number.empty());  // reading ends at the first "="
    EXPECT_FALSE(a.cell(3).isFraction());
    // A ")" followed by "/" is dropped; "-" after an operator is an operator.
    Row b{'A', {}};
    readExpression(b, "(2)/3+4=");
    EXPECT_FALSE(b.cell(1).closes(Round));
    // Thirteen terms: the thirteenth is not read.
    Row t{'A', {}};
    readExpression(t, "1+2+3+4+5+6+7+8+9+10+11+12+13=");
    EXPECT_EQ(t.cell(12).number.text, "12");
    EXPECT_EQ(rowAToString(t), "1+2+3+4+5+6+7+8+9+10+11+12+");
}

TEST(FractionRows, RowBString) {
    Row b{'B', {}};
    readExpression(b, "(3/4+1/2)^2=");
    EXPECT_EQ(rowBToString(b), "(3/4+1/2)^2=");
    // A term over 1 is a whole number; a hidden number is not written, its labels are.
    b = Row{'B', {}};
    readExpression(b, "5/1*2/3+7=");
    b.cell(2).visible = false;
    b.cell(2).barVisible = false;
    EXPECT_EQ(rowBToString(b), "5*+7=");
}

TEST(FractionRows, ClearLoadAndHide) {
    Board board = boardOf("1/2+1/3=");
    board.a.cell(3).visible = false;
    board.b.cell(1).den.text = "6";
    board.b.cell(1).denVisible = board.b.cell(1).barVisible = true;
    board.b.cell(1).numberBg = Background::Aqua;
    board.b.cell(1).denShift = 40;
    board.result.numVisible = board.result.captionVisible = true;
    board.flags.ResultIrreducible = board.flags.ResultAccepted = true;
    ClearRowA(board.a);
    for (const Cell& c : board.a.cells) {
        EXPECT_TRUE(c.visible);
        EXPECT_TRUE(c.number.empty());
        EXPECT_FALSE(c.isFraction());
        EXPECT_EQ(c.number.colour, Colour::Teal);
    }
    LoadStepIntoRowA(board, "5/6=");
    EXPECT_EQ(rowAToString(board.a), "5/6=");
    EXPECT_TRUE(board.a.cell(1).isFraction());
    for (const Cell& c : board.b.cells) {
        EXPECT_TRUE(c.number.empty() && c.den.empty() && c.op.empty());
        EXPECT_TRUE(c.visible);
        EXPECT_EQ(c.numberBg, Background::Window);
        EXPECT_EQ(c.denShift, 0);
    }
    EXPECT_FALSE(board.result.numVisible || board.result.captionVisible);
    EXPECT_FALSE(board.flags.ResultIrreducible || board.flags.ResultAccepted);
    EXPECT_EQ(test::cellsOf(board.flags.BlueFraction), "");
    HideEmptyCells(board.a, board.b);
    EXPECT_TRUE(board.a.cell(1).visible && board.b.cell(1).visible);
    EXPECT_FALSE(board.a.cell(2).visible || board.b.cell(2).visible);
    for (const Cell& c : board.b.cells) EXPECT_FALSE(c.denVisible || c.barVisible);
    // An empty line leaves row A empty.
    ClearRowA(board.a);
    LoadStepIntoRowA(board, "");
    EXPECT_EQ(rowAToString(board.a), "");
}

TEST(FractionRows, WorksheetLinesHaveNoCap) {
    Worksheet sheet;
    Row a{'A', {}};
    readExpression(a, "1/2+1/3=");
    EXPECT_EQ(WriteRowAToWorksheet(sheet, a), "1/2+1/3=");
    Row b{'B', {}};
    for (int line = 2; line <= 15; ++line) {
        readExpression(b, std::to_string(line) + "=");
        WriteRowBToWorksheet(sheet, b, line);
    }
    ASSERT_EQ(sheet.lines().size(), 16u);
    EXPECT_EQ(sheet.line(1), "1/2+1/3=");
    EXPECT_EQ(sheet.line(13), "13=");
    EXPECT_EQ(sheet.line(15), "15=");
}

TEST(FractionFeedback, Lookup) {
    struct Case {
        const char* key;
        const char* caption;
        const char* sound;
    } cases[] = {
        {"No ", "Non ", "Non "},
        {"No, copiasopra ", "Non, copies le dessus ", "Noncopiesdessus "},
        {"No, carica una lezione con frazioni", "Non, charger une tâche avec des fractions numériques ",
         "Nochargeravecfractions "},
        // Keys the handlers give without a row of their own reach the row they mean.
        {"No", "Non ", "Non "},
        {"No, ", "Non ", "Non "},
        {"No copiasopra ", "Non, copies le dessus ", "Noncopiesdessus "},
        {"No copiasopra", "Non, copies le dessus ", "Noncopiesdessus "},
        {"No senzagraffa ", "Non, sans accolade ", "Nonsansacc "},
        {"Apri quadra ", "Ouvre crochet ", "Ouvrecrochet "},
        {"Apri graffa e tonda ", "Ouvre accolade et ronde ", "Ouvreaccronde "},
        {"Apri graffa equadra ", "Ouvre accolade et crochet ", "Ouvreacccroc "},
        {"No, senza parentesi ", "Non, sans parenthèses ", "Nonsansparenth "},
        {"No, chiuditonda ", "Non, ferme ronde ", "Nonfermeronde "},
        // A sound key, or the final-result words, are spoken as they are.
        {"Non ", "Non ", "Non "},
        {"Fine ", "Fine ", "Fine "},
    };
    for (const Case& c : cases) {
        const FeedbackText t = lookupFeedback(kFeedbackTable, c.key);
        EXPECT_EQ(t.caption, c.caption) << c.key;
        EXPECT_EQ(t.sound, c.sound) << c.key;
    }
    // No sound key is the message key of another row.
    for (const FeedbackRow& r : kFeedbackTable)
        for (const FeedbackRow& other : kFeedbackTable)
            if (&r != &other) {
                EXPECT_NE(r.sound, other.key) << r.key;
            }
}

TEST(FractionWorkThrough, RefusalsAndAcceptances) {
    struct Case {
        const char* line;
        bool ok;
    } cases[] = {
        {"1/2:3/4=", true},
        {"1/2+1/3=", true},
        {"{2*[3+(4-1)*2]}:5=", true},
        {"(1/2+1/3)^2*6=", true},
        {"-3/4+(-1/2)^3=", true},
        {"99/99=", true},
        // Impossible steps.
        {"1/0+1=", false},          // zero denominator
        {"1/2:0=", false},          // division by 0
        {"1/2:(1/3-1/3)=", false},  // a division by 0 that a step makes
        {"0^0+1=", false},
        {"(1/2-1/2)^0=", false},
        // What the grammar does not know.
        {"1/2+x=", false},
        {"2^a+1=", false},
        {"1 /2+1=", false},
        {"1/2+1/3", false},
        {"(1/2+1/3=", false},
        // What the rows cannot show: a sign without its number, a bracket
        // inside one of its own kind (also through a wider one), one of an
        // inner kind whose opener or closer would share a cell with the
        // group's ("[(" and ")]" in one cell read another way), a
        // thirteenth term.
        {"-(1+2)=", false},
        {"((1+2)*3)=", false},
        {"([1+2]*3)=", false},
        {"(3*[1+2])=", false},
        {"(2*[3+(4)]+1)=", false},
        {"(2*[5]+1)+1/3=", true},
        {"(9+{1+4}^2+1)+8/3=", true},
        {"{(1+2)*3}=", true},
        {"1+1+1+1+1+1+1+1+1+1+1+1=", true},
        {"1+1+1+1+1+1+1+1+1+1+1+1+1=", false},
        // Values no box can hold.
        {"12345678+1=", false},
        {"1/1000+1/999=", true},
        {"1/10007+1/10009=", false},  // common denominator 100160063
        {"1234*5678=", true},         // product 7006652: seven characters
        {"12345*6789=", false},       // product 83810205
        {"99^4=", false},             // 96059601
        {"(5/1000)^3=", false},       // 125/1000000000 as typed, before its reduction to 1/8000000
        {"9999999+1=", false},        // the sum has eight characters
        {"-999999-1=", false},
        // A chain's pairs as a step may take them, several at once: 2*0/5
        // and (-5/11)*279936/8192 go together, and the second makes
        // -1399680, though from the left every product is 0.
        {"2*0/5*(-5/11)*279936/8192=", false},
        {"(1/1)^3*8:(7/4-8/12)+9/13*2/1*9/7*0/5*(-10/11)*6^7/4-1/7=", false},
        {"2*0/5*(-5/11)*2799/8192=", true},
        {"(1/1)^3*8:(7/4-8/12)+9/13*2/1*9/7*0/5*(-10/11)*6^5/4-1/7=", true},
        // Divisions go left to right: 1/9999:9999 is never a pair.
        {"9999*1/9999:9999=", true},
        {"9999:9999*1/9999=", true},
        {"9999*1/9999*1/9999=", false},  // 1/9999*1/9999 may be: 1/99980001
        // Every split of every run is met, not only the first: from the left
        // 999*999 makes 998001, whose product with 11/999 is 10978011/999,
        // in chains of three, four and five factors, wherever the two 999
        // stand; the same chains of 99 fit the boxes.
        {"999*999*11/999=", false},
        {"999*999*11/999*1=", false},
        {"1*999*999*11/999=", false},
        {"1*1*999*999*11/999=", false},
        {"99*99*11/99=", true},
        {"1*1*99*99*11/99=", true},
    };
    for (const Case& c : cases) {
        const Workability w = checkWorkable(c.line);
        EXPECT_EQ(w.ok, c.ok) << c.line << ": " << w.why;
        if (!c.ok) {
            EXPECT_EQ(w.key, "Attenzione, definizione non coerente ") << c.line;
        }
    }
}

}  // namespace
}  // namespace nb::alg::fractions
