// The end-of-step checks: exponents carried over on "=", and the closing
// bracket due after a run's result.
#include <gtest/gtest.h>

#include <vector>

#include "algebra/powers/EndOfStep.h"
#include "algebra/powers/Marker.h"
#include "RowText.h"

namespace nb::alg::powers {
namespace {

using test::rowOf;

struct Log : CheckReport {
    std::vector<std::string> keys;
    int brackets = 0, copies = 0;
    void refuse(const std::string& key, ErrorKind kind) override {
        keys.push_back(key);
        (kind == ErrorKind::Brackets ? brackets : copies) += 1;
    }
};

// Row A as the tutor shows it: cells after the "=" hidden.
Row rowA(const std::string& line) {
    Row a = rowOf(line);
    for (int k = 2; k <= kWidth; ++k)
        if (a.cell(k).number.empty()) a.cell(k).visible = false;
    return a;
}

struct CopyCase {
    const char* a;       // row A
    int source;          // SourceColumn
    const char* b;       // row B as typed before "="
    int acceptedAt;      // the cell whose operator gets "=", 0 for none
    int copyErrors;
    void (*tweak)(Row& a) = nullptr;
};

void fuchsiaNumberExp(Row& a) { a.cell(1).exp[ExpNumber].colour = Colour::Fuchsia; }
void fuchsiaRoundExp4(Row& a) { a.cell(4).exp[ExpRound].colour = Colour::Fuchsia; }
void red3(Row& a) { a.cell(3).number.colour = Colour::Red; }
void red5(Row& a) { a.cell(5).number.colour = Colour::Red; }

TEST(PowerCopiedExponents, Columns) {
    const CopyCase cases[] = {
        // Column 1: a fuchsia number exponent is computed, not copied.
        {"2^2=", 1, "9", 1, 0, fuchsiaNumberExp},
        {"5^3=", 1, "5", 0, 1},
        {"5^3=", 1, "5^3", 1, 0},
        {"7=", 1, "", 0, 0},
        // The expression goes on after the column, or its next cell is shown: nothing happens.
        {"1+2+3+4=", 3, "9", 0, 0},
        {"1+2+(3)^2=", 0, "1", 0, 0},
        {"1+2+(3)^2=", 13, "1", 0, 0},
        // Column 4, exponent of a round bracket: fuchsia passes, teal must be copied.
        {"1+2+3+(4)^2=", 4, "1+2+3+7", 4, 0, fuchsiaRoundExp4},
        {"1+2+3+(4)^2=", 4, "1+2+3+7", 0, 1},
        // A red right operand with nothing to copy closes the step, even from an earlier cell.
        {"1+2*3=", 3, "1+6", 3, 0, red3},
        // ... also after a copy error on what row B wrongly holds there.
        {"1+2*3=", 3, "1+6+1^2", 3, 1, red3},
        // Round scan: the cell left of the column carries the bracket's exponent.
        {"(1+2+3)^2=", 3, "(1+10)^2", 2, 0},
        {"(1+2+3)^2=", 3, "(1+10)", 0, 1},
        // Square scan: "=" goes after the column whose closer row B wrote.
        {"[1+2+3]=", 3, "6", 3, 0},
        // A number exponent of its own on the cell found is a copy error.
        {"(1+2+3)=", 3, "(1+2^2", 0, 1},
        // Column 5 red with a round exponent: one report only, not two.
        {"(1+2+3+4*5)^2=", 5, "6", 0, 1, red5},
        // Column 12: no cell after it to test.
        {"1+1+1+1+1+1+1+1+1+1+1+1=", 12, "1+1+1+1+1+1+1+1+1+1+1+1", 12, 0},
    };
    for (const CopyCase& c : cases) {
        Row a = rowA(c.a);
        if (c.tweak) c.tweak(a);
        Row b = rowOf(c.b, 'B');
        // Row B's last cell as typed: the step's "=" is not there yet.
        for (Cell& x : b.cells) if (x.op.holds('=')) x.op.text.clear();
        if (c.a == std::string("[1+2+3]=")) b.cell(3).close[Square].text = "]";
        Log log;
        const bool ok = CheckCopiedExponents(a, b, c.source, log);
        EXPECT_EQ(ok, c.acceptedAt != 0) << c.a << " / " << c.b;
        EXPECT_EQ(log.copies, c.copyErrors) << c.a << " / " << c.b;
        for (int k = 1; k <= kWidth; ++k)
            EXPECT_EQ(b.cell(k).op.holds('='), k == c.acceptedAt) << c.a << " / " << c.b << " cell " << k;
    }
}

TEST(PowerClosingBracket, Demands) {
    // Row A closes "]" and "}" after column 3; row B has both open.
    const Row a = rowA("{[1+2+3]}=");
    struct Case {
        char key;
        bool square, curly;  // what is open in row B
        bool missing;
        const char* said;
        bool squareWritten, curlyWritten;
    } cases[] = {
        {']', true, true, false, "", true, false},
        {'}', false, true, false, "", false, true},
        {'+', true, true, true, "Chiudiquadra ", false, false},  // one refusal per key
        {'}', true, true, true, "Chiudiquadra ", false, false},  // the dropped key writes nothing
        {'+', false, true, true, "Chiudi graffa ", false, false},
        {'+', false, false, false, "", false, false},
    };
    for (const Case& c : cases) {
        Row b = rowOf("{[6", 'B');
        OpenFlags open;
        open.square = c.square;
        open.curly = c.curly;
        Log log;
        const ClosingCheck r = CheckClosingBracket(a, b, open, 3, c.key, log);
        EXPECT_EQ(r.missing, c.missing) << c.key;
        EXPECT_EQ(log.keys.empty() ? std::string() : log.keys.front(), c.said) << c.key;
        EXPECT_LE(log.keys.size(), 1u);
        EXPECT_EQ(log.brackets, static_cast<int>(log.keys.size()));
        EXPECT_EQ(b.cell(3).closes(Square), c.squareWritten) << c.key;
        EXPECT_EQ(b.cell(3).closes(Curly), c.curlyWritten) << c.key;
        EXPECT_EQ(r.squareClosed, c.squareWritten);
        EXPECT_EQ(r.curlyClosed, c.curlyWritten);
    }
    // Source column 1, or a bracket row B already closed: nothing.
    Row b = rowOf("{[6", 'B');
    Log log;
    EXPECT_FALSE(CheckClosingBracket(a, b, OpenFlags{true, true, false}, 1, '+', log).missing);
    b.cell(3).close[Square].text = "]";
    b.cell(3).close[Curly].text = "}";
    EXPECT_FALSE(CheckClosingBracket(a, b, OpenFlags{true, true, false}, 3, '+', log).missing);
    EXPECT_TRUE(log.keys.empty());
}

TEST(PowerClosingBracket, KeyOfAnEarlierEventDoesNotCount) {
    // The closing key belongs to one key event: a later "+" is refused even
    // after a "]" that was typed while the check did not run.
    const Row a = rowA("[1+2+3]=");
    Row b = rowOf("[6", 'B');
    Log log;
    EXPECT_TRUE(CheckClosingBracket(a, b, OpenFlags{false, true, false}, 3, '+', log).missing);
    EXPECT_EQ(log.keys, std::vector<std::string>{"Chiudiquadra "});
}

}  // namespace
}  // namespace nb::alg::powers
