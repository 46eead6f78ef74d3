// The power tutor's step-row family: one key and one value checker over every
// cell, the member differences, the decision tables, the run extent and last
// operation of cell 1, and the mended faults, each shown on a worked task.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "algebra/powers/PowerWindow.h"
#include "RowText.h"
#include "algebra/powers/PowerFeedback.h"
#include "algebra/powers/RunExtent.h"
#include "algebra/powers/StepRow.h"
#include "algebra/powers/StepTables.h"

namespace nb::alg::powers {
namespace {

using headless::PowerFixture;

int errors(const PowerTutor& t) { return t.ErrBrackets + t.ErrCopy + t.ErrSign + t.ErrCalc; }
long said(const PowerFixture& f, const std::string& sound) {
    return std::count(f.window.spoken.begin(), f.window.spoken.end(), sound);
}
std::string repeat(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}
std::pair<char, int> B(int k) { return {'B', k}; }

// ---------------------------------------------------------------- cell 1: run extent, last operation

TEST(PowerRunExtent, ColumnsAndLastOperation) {
    struct Case {
        const char* row;
        std::vector<int> used;  // columns set, from all clear
        bool last;
        bool reaches;
    } cases[] = {
        {"3+4-2=", {1, 2, 3}, true, true},
        {"3+4*5=", {1}, false, false},         // the pair is red, the rest teal
        {"(3+4)^2=", {1, 2}, false, false},    // the bracket carries an exponent
        {"3*4=", {1}, true, true},              // a pair of the only two numbers
        {"2^3=", {1}, false, true},             // a lone power: no last operation, but the end is reached
        {"7=", {1}, false, false},
        {"1+1+1+1+1+1+1+1+1+1+1+1=", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, true, true},
    };
    for (const Case& c : cases) {
        PowerFixture f;
        f.start(c.row);
        const Row& a = f.tutor.row('A');
        UsedColumns used{};
        MarkSumRunExtent(a, used);
        for (int k = 1; k <= kWidth; ++k)
            EXPECT_EQ(used[static_cast<std::size_t>(k - 1)],
                      std::find(c.used.begin(), c.used.end(), k) != c.used.end())
                << c.row << " column " << k;
        EXPECT_EQ(DetectLastOperation(a), c.last) << c.row;
        EXPECT_EQ(SumReachesEnd(a), c.reaches) << c.row;
    }
    // Flags after the walk's stop keep what they held.
    PowerFixture f;
    f.start("3+4*5=");
    UsedColumns used{};
    used[5] = true;
    MarkSumRunExtent(f.tutor.row('A'), used);
    EXPECT_TRUE(used[5]);
}

// SumReachesEnd is worked out at every key of cell 1, from row A as it stands:
// nothing of the expression before survives in it.
TEST(PowerRunExtent, SumReachesEndAtEveryKey) {
    PowerFixture f;
    f.start("2+3=\r\n2^2-1=");
    f.window.type("5");
    EXPECT_TRUE(f.tutor.steps().sumReachesEnd());
    EXPECT_TRUE(f.tutor.steps().finalStep());
    f.window.type(" ");
    EXPECT_EQ(f.tutor.ExprDone, 1);
    f.window.type("4");
    EXPECT_FALSE(f.tutor.steps().sumReachesEnd());
    EXPECT_FALSE(f.tutor.steps().finalStep());
    f.window.type("-1 3");
    EXPECT_TRUE(f.tutor.steps().sumReachesEnd());
    f.window.type(" ");
    EXPECT_TRUE(f.tutor.taskEnded);
    EXPECT_EQ(errors(f.tutor), 0);
}

// ---------------------------------------------------------------- one situation in five members

// A run in round brackets with a negative sum, at cell k after k-1 copies.
// The members differ where the member table says: cell 2 checks the openers
// on a sign too ("Apritonda "), the others let the sign pass to the sign
// rules ("Apriparentesi "); cell 2 marks a run's group exponent pending once
// the sum is accepted, the others when its ")" is typed. All else is the same.
TEST(PowerStepFamily, OneSituationInEveryMember) {
    for (int k : {2, 3, 6, 10, 11}) {
        SCOPED_TRACE("cell " + std::to_string(k));
        const bool cell2 = k == 2;
        const std::string copies = repeat("1+", k - 1);
        {
            PowerFixture f;
            f.start(copies + "(2-5)=");
            f.window.type(copies);
            EXPECT_EQ(f.window.focus, B(k));
            EXPECT_EQ(said(f, " "), k - 1);  // every copy ends with a blank read
            // "=" in the empty cell does nothing.
            f.window.type(" ");
            EXPECT_EQ(f.tutor.StepLine, 2);
            EXPECT_EQ(f.tutor.worksheet.line(2), copies);
            f.window.type("-");
            EXPECT_EQ(said(f, "Ouvreronde "), 1);
            EXPECT_EQ(f.tutor.ErrBrackets, 1);
            EXPECT_EQ(errors(f.tutor), 1);
            EXPECT_EQ(f.tutor.row('B').cell(k).number.text, "");
            f.window.type("(-3");
            EXPECT_TRUE(f.tutor.steps().resultAccepted());
            EXPECT_EQ(f.tutor.SourceColumn, k + 1);
            f.window.type("=");  // the round bracket is still open
            EXPECT_EQ(said(f, "Fermerronde "), 1);
            f.window.type(") ");
            EXPECT_EQ(f.tutor.worksheet.line(2), copies + "(-3)=");
            EXPECT_EQ(errors(f.tutor), 2);
        }
        {
            PowerFixture f;
            f.start(copies + "(2+5)^2=");
            f.window.type(copies + "(7");
            EXPECT_EQ(f.tutor.steps().groupExponentPending(), cell2);
            f.window.type("*");  // the bracket first
            EXPECT_EQ(said(f, "Fermerronde "), 1);
            f.window.type(")");
            EXPECT_TRUE(f.tutor.steps().groupExponentPending());
            f.window.type("^3");  // not the exponent of row A
            EXPECT_EQ(f.tutor.ErrCopy, 1);
            f.window.type("^2");
            EXPECT_FALSE(f.tutor.steps().groupExponentPending());
            f.window.type(" ");
            EXPECT_EQ(f.tutor.worksheet.line(2), copies + "(7)^2=");
            EXPECT_EQ(errors(f.tutor), 2);
        }
    }
}

// A sign, as a digit, starts the check of the openers the step keeps: while
// one is missing it cannot begin a right row, in any cell: refused, said,
// counted as a bracket error, and the cell left empty.
TEST(PowerStepFamily, WhichKeysStartTheOpenerCheck) {
    struct Case {
        const char* task;
        const char* before;
        const char* key;
        const char* sound;
    } cases[] = {
        {"1+[(-2*3)+1]=", "1+", "-", "parentherreur "},      // in front of a red pair's negative result
        {"1+1+[(-2*3)+1]=", "1+1+", "-", "parentherreur "},
        {"1+1+{(-2*3)+1}=", "1+1+", "-", "parentherreur "},
        {"1+[-5-2*3]*2=", "1+", "-", "parentherreur "},      // in front of a copy's sign
        {"1+1+[-5-2*3]*2=", "1+1+", "-", "parentherreur "},
        {"1+1+1+1+{-5-2*3}*2=", "1+1+1+1+", "-", "parentherreur "},
        {"1+1+{-5-2*3}*2=", "1+1+", "+", "Ouvreaccolade "},  // the sign it does not have
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.task) + " " + c.key);
        const int k = static_cast<int>(std::string(c.before).size() / 2) + 1;
        PowerFixture f;
        f.start(c.task);
        f.window.type(c.before);
        f.window.type(c.key);
        EXPECT_EQ(said(f, c.sound), 1);
        EXPECT_EQ(f.tutor.ErrBrackets, 1);
        EXPECT_EQ(errors(f.tutor), 1);
        EXPECT_EQ(f.tutor.row('B').cell(k).number.text, "");
        EXPECT_FALSE(f.tutor.row('B').cell(k).opens(Square) || f.tutor.row('B').cell(k).opens(Curly));
    }
}

// The exponent of the square or curly bracket closed after a copied cell,
// once copied, is compared again at every exponent key: the same digit is
// written again without a word, another one is a copy error that leaves the
// right copy standing, in every cell.
// The run in round brackets goes first, and cell k copies the "3" after it.
TEST(PowerStepFamily, BracketExponentTypedAgain) {
    struct Case {
        int k;
        const char* group;  // the bracket round the run and cell k
    } cases[] = {
        {3, "{}"}, {8, "{}"}, {9, "{}"}, {12, "{}"}, {3, "[]"}, {10, "[]"},
    };
    for (const Case& c : cases) {
        const std::string copies = repeat("1+", c.k - 3);
        const std::string open(1, c.group[0]), close(1, c.group[1]);
        SCOPED_TRACE("cell " + std::to_string(c.k) + " " + c.group);
        PowerFixture f;
        f.start(copies + open + "(1+2)+3" + close + "^2=");
        f.window.type(copies + open + "3+3" + close + "^2");
        const Exp e = c.group[0] == '{' ? ExpCurly : ExpSquare;
        const Label& copied = f.tutor.row('B').cell(c.k).exp[e];
        EXPECT_EQ(copied.text, "2");
        f.window.type("^2");
        EXPECT_EQ(copied.text, "2");
        EXPECT_EQ(errors(f.tutor), 0);
        f.window.type("^5");
        EXPECT_EQ(said(f, "Noncopiesdessus "), 1);
        EXPECT_EQ(f.tutor.ErrCopy, 1);
        // The wrong digit leaves the right copy standing.
        EXPECT_EQ(copied.text, "2");
        f.window.type(" ");
        EXPECT_EQ(f.tutor.worksheet.line(2), copies + open + "3+3" + close + "^2=");
        EXPECT_EQ(errors(f.tutor), 1);
    }
}

// An inner opener typed before the outer one in front of a copy under "[" and
// "(" (a red pair marked inside): the refusal empties the next cell's box, so
// that its number is typed again behind the brackets, except in cell 3, which
// leaves the next cell alone.
TEST(PowerStepFamily, CopyOpenerRefusalEmptiesABox) {
    for (int k : {2, 3, 4, 6}) {
        SCOPED_TRACE("cell " + std::to_string(k));
        const std::string copies = repeat("1+", k - 1);
        PowerFixture f;
        f.start(copies + "[(1+2*3+1)*2]=");
        f.tutor.setCellText('B', k + 1, "6");
        f.window.type(copies + "(");
        EXPECT_EQ(said(f, "Ouvrecrochet "), 1);
        EXPECT_EQ(f.tutor.ErrBrackets, 1);
        EXPECT_EQ(errors(f.tutor), 1);
        EXPECT_EQ(f.tutor.row('B').cell(k + 1).number.text, k == 3 ? "6" : "");
        EXPECT_FALSE(f.tutor.row('B').cell(k).opens(Round));
    }
}

// ---------------------------------------------------------------- worked examples

// "Reponds" lays each expression of the task out in turn.
TEST(PowerStepFamily, AnsweringWorkedExample) {
    PowerFixture f;
    f.start("(-2)^3+4*5=\r\n2^2-1=");
    const Row& a = f.tutor.row('A');
    EXPECT_TRUE(a.cell(1).opens(Round));
    EXPECT_EQ(a.cell(1).number.text, "-2");
    EXPECT_TRUE(a.cell(1).closes(Round));
    EXPECT_EQ(a.cell(1).exp[ExpRound].text, "3");
    EXPECT_EQ(a.cell(1).op.text, "+");
    EXPECT_EQ(a.cell(2).number.text, "4");
    EXPECT_EQ(a.cell(2).op.text, "*");
    EXPECT_EQ(a.cell(3).number.text, "5");
    EXPECT_EQ(a.cell(3).op.text, "=");
    for (int k = 4; k <= kWidth; ++k) EXPECT_FALSE(a.cell(k).visible) << k;
    EXPECT_EQ(f.tutor.display.PtIndEspr, "11");
    f.tutor.answer();
    EXPECT_EQ(a.cell(1).number.text, "2");
    EXPECT_EQ(a.cell(1).exp[ExpNumber].text, "2");
    EXPECT_EQ(a.cell(1).op.text, "-");
    EXPECT_EQ(a.cell(2).number.text, "1");
    EXPECT_EQ(a.cell(2).op.text, "=");
    EXPECT_EQ(f.tutor.display.PtIndEspr, "19");
    f.tutor.answer();  // nothing left: only cleared
    EXPECT_EQ(a.cell(1).number.text, "");
}

// Operators after a run's negative result: the round bracket first, then the
// operator under the run's last column, judged by block P.
TEST(PowerStepFamily, OperatorWorkedExample) {
    PowerFixture f;
    f.start("6:(1-2)*3=");
    f.window.type("6:(-1");
    EXPECT_EQ(f.tutor.SourceColumn, 3);
    f.window.type("*");
    EXPECT_EQ(said(f, "Fermerronde "), 1);
    EXPECT_EQ(f.tutor.ErrBrackets, 1);
    f.window.type(")");
    EXPECT_FALSE(f.tutor.steps().groupExponentPending());
    f.window.type("*");
    EXPECT_EQ(f.window.focus, B(4));
    EXPECT_EQ(f.tutor.worksheet.line(2), "6:(-1)*");
    f.window.type("3 ");
    EXPECT_EQ(f.tutor.worksheet.line(2), "6:(-1)*3=");
    EXPECT_EQ(errors(f.tutor), 1);
}

// The value checker of a run: the sum of the columns up to the run's end.
TEST(PowerStepFamily, ValueWorkedExample) {
    PowerFixture f;
    f.start("6:(1+2)=");
    f.window.type("6:");
    f.window.type("4");
    EXPECT_EQ(said(f, "Non "), 1);
    EXPECT_EQ(f.tutor.ErrCalc, 1);
    EXPECT_EQ(f.tutor.row('B').cell(2).number.text, "");
    EXPECT_EQ(f.tutor.SourceColumn, 3);
    f.window.type("3");
    EXPECT_TRUE(f.tutor.steps().resultAccepted());
    // The run on the partial-result line, in row A's columns.
    const alg::PartialLine& line = f.tutor.partial;
    EXPECT_EQ(line.op[0], "0");
    EXPECT_EQ(line.op[1], "1");
    EXPECT_EQ(line.se[1], "+");
    EXPECT_EQ(line.op[2], "2");
    EXPECT_EQ(line.se[2], "=");
    EXPECT_EQ(line.op[3], "0");
    EXPECT_EQ(line.result, "3");
    f.window.type(" ");
    EXPECT_EQ(f.tutor.worksheet.line(2), "6:3=");
}

// The length rule: a prefix is checked character by character, the whole
// value once the number has the expected length; a copy character by character.
TEST(PowerStepFamily, ValueCheckerLengthRule) {
    struct Case {
        const char* task;
        const char* before;  // keys up to the cell
        const char* keys;
        const char* box;     // what the box holds afterwards
        bool accepted;
        int calc, copy;
    } cases[] = {
        {"25*4=", "", "100", "100", true, 0, 0},
        {"25*4=", "", "11", "1", false, 1, 0},       // wrong at the second character
        {"3*0+2^2=", "", "00", "0", true, 1, 0},     // 0 is written without leading zeros
        {"2*(-2)^3=", "2*(", "-8", "-8", true, 0, 0},
        {"2*(-2)^3=", "2*(", "8", "", false, 1, 0},   // the sign's place
        {"(-2)^3+1=", "", "+", "", false, 0, 0},      // "+" before a power goes without a word
        // A copy too long: "Non " as a copy error; the erased box holds the copy again.
        {"12+3^2=", "", "123", "12", true, 0, 1},
        {"7+3^2=", "", "71", "7", true, 0, 1},
        {"-5+3^2=", "", "5", "", false, 0, 1},
        {"-5+3^2=", "", "-5", "-5", true, 0, 0},
        {"1000*1000=", "", "1000001", "100000", false, 1, 0},  // seven characters: only the whole value
        {"1000*1000=", "", "1000000", "1000000", true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.task) + " " + c.keys);
        PowerFixture f;
        f.start(c.task);
        f.window.type(c.before);
        const int k = f.window.focus.second;
        f.window.type(c.keys);
        EXPECT_EQ(f.tutor.row('B').cell(k).number.text, c.box);
        EXPECT_EQ(f.tutor.steps().resultAccepted(), c.accepted);
        EXPECT_EQ(f.tutor.ErrCalc, c.calc);
        EXPECT_EQ(f.tutor.ErrCopy, c.copy);
    }
}

// ---------------------------------------------------------------- the tables

// Every message the decision tables can give has a row of the feedback table,
// so that it is shown and spoken in French.
TEST(PowerStepTables, EveryMessageHasAFeedbackRow) {
    std::vector<std::string> messages{std::string(kNoBrackets), "Non ", kKeyCopy, kKeyOpenBrackets,
                                      "Parentesi errate "};
    for (std::uint8_t m = 1; m < 8; ++m) messages.emplace_back(missingOpenersMessage(m));
    for (Kind k : {Round, Square, Curly}) {
        messages.emplace_back(closeMessage(k));
        for (std::uint8_t outer = 0; outer < 8; ++outer) messages.emplace_back(unwantedOpenerMessage(k, outer));
    }
    for (const ClosingRule& r : closingRules())
        if (r.outcome == Outcome::Refuse && r.message != kCloseDue && r.message != kResultDue &&
            r.message != kWithoutPressed)
            messages.emplace_back(r.message);
    // Every refusing opener case in every arrangement of missing openers.
    for (const OpenerCase& c : openerCases()) {
        if (c.outcome != Outcome::Refuse) continue;
        for (Kind k : {Round, Square, Curly})
            for (std::uint8_t m = 1; m < 8; ++m) {
                OpenerSituation s;
                s.pressed = k;
                s.missing = s.missingOuter = m;
                s.key = OpenerKey::Number;
                messages.emplace_back(openerMessage(c, s));
                s.key = c.key;
                messages.emplace_back(openerMessage(c, s));
            }
    }
    for (const std::string& m : messages) {
        EXPECT_FALSE(m.empty());
        const bool found = std::any_of(kFeedbackTable.begin(), kFeedbackTable.end(),
                                       [&](const FeedbackRow& r) { return r.key == m; });
        EXPECT_TRUE(found) << m;
    }
    // Every situation after the number has a rule for every key.
    for (Due d : {Due::Number, Due::Exponent, Due::Closer, Due::Operator, Due::Done, Due::RoundAroundPower,
                  Due::NumberInRoundPair})
        for (KeyClass k : {KeyClass::Closer, KeyClass::Exponent, KeyClass::Operator, KeyClass::Equals}) {
            const ClosingRule& r = closingRule(d, k, false);
            EXPECT_TRUE(r.due == d && r.key == k);
        }
}

TEST(PowerStepTables, OpenerMessages) {
    EXPECT_EQ(missingOpenersMessage(kCurlyBit | kSquareBit), "Apri graffa e quadra ");
    EXPECT_EQ(missingOpenersMessage(kSquareBit | kRoundBit), "Apriquadra etonda ");
    EXPECT_EQ(unwantedOpenerMessage(Round, kCurlyBit), "No, senzatonda, apri graffa ");
    EXPECT_EQ(unwantedOpenerMessage(Square, 0), "No, senzaquadra ");
    EXPECT_EQ(blockFor(4, 4), Block::K);
    EXPECT_EQ(blockFor(4, 5), Block::P);
    EXPECT_EQ(blockFor(4, 9), Block::R);
}

// The openers in front of a result, on a worked task: a digit before them is
// a wrong bracket; a dropped one, and an inner one, typed before the outer
// one name the outer one.
TEST(PowerStepFamily, OpenersInFrontOfAResult) {
    PowerFixture f;
    f.start("1+{[(2-5)]*2}:3=");  // the round bracket goes with the run: {[-3]*2}
    f.window.type("1+");
    f.window.type("3");
    EXPECT_EQ(said(f, "parentherreur "), 1);
    f.window.type("(");
    EXPECT_EQ(said(f, "Ouvreaccolade "), 1);
    f.window.type("[");
    EXPECT_EQ(said(f, "Ouvreaccolade "), 2);
    EXPECT_EQ(f.tutor.ErrBrackets, 3);
    f.window.type("{[-3]*2}:3 ");
    EXPECT_EQ(f.tutor.worksheet.line(2), "1+{[-3]*2}:3=");
    EXPECT_EQ(errors(f.tutor), 3);
}

// The opener cases and the dropped closer, one arrangement each: the keys, the
// sound said for the last of them, the labels in front of the cell, and the
// errors by kind. Keys end in the cell that follows the copies.
TEST(PowerStepTables, OpenerAndCloserCases) {
    struct Case {
        const char* why;
        const char* task;
        const char* keys;
        const char* sound;  // said once
        const char* openers;  // row B's openers in front of cell 2, outermost first
        int brackets, sign, calc;
        int copy = 0;
        const char* box = nullptr;   // cell 2's number afterwards, where it matters
        const char* third = nullptr; // cell 3's number before the keys (the pupil typed it there
                                     // first), which the refusal empties
    } cases[] = {
        {"a power under two openers: the inner one may come first", "1+[(2^2)^3+1]=", "1+(", nullptr, "(", 0, 0, 0},
        {"... the number then waits for the outer one", "1+[(2^2)^3+1]=", "1+(4", "parentherreur ", "(", 1, 0, 0},
        {"a power under three openers: the outer ones first", "1+{[(2^2)^3+1]-1}=", "1+{(", "Ouvrecrochet ", "{", 1,
         0, 0},
        {"a lone bracket a power takes with it: a wrong bracket", "1+[2^2]*3=", "1+[", "parentherreur ", "", 1, 0, 0},
        {"... but \"(\" round a power on the number: not wanted", "1+(2^2)*3=", "1+(", "Nonsansron ", "", 1, 0, 0},
        {"a power alone in three brackets, one with an exponent: the outermost missing is named",
         "1+{[(2^2)]}^3*2=", "1+[", "Ouvreaccolade ", "", 1, 0, 0},
        {"... for a digit too", "1+{[(2^2)]}^3*2=", "1+4", "Ouvreaccolade ", "", 1, 0, 0},
        {"... and a bracket that goes is not wanted", "1+{[(2^2)]}^3*2=", "1+{[", "Nonsanscroc ", "{", 1, 0, 0},
        {"a lone \"(\" round a power on the bracket: a wrong bracket", "1+(2)^3=", "1+(", "parentherreur ", "", 1, 0,
         0},
        {"... but in cell 1 it is not wanted", "(2)^3+1=", "(", "Nonsansron ", "", 1, 0, 0},
        {"a negative power alone in three bare brackets: \"(\" is asked for, not counted", "1+{[(-2^3)]}*2=",
         "1+{", "Ouvreronde ", "", 0, 0, 0},
        {"... \"-\" too, in any cell", "1+1+{[(-2^3)]}*2=", "1+1+-", "Ouvreronde ", "", 0, 0, 0},
        {"... after the value only \")\" is taken", "1+{[(-2^3)]}*2=", "1+(-8+", "Nonfermeronde ", "(", 0, 0, 0},
        {"... and then nothing is missing", "1+{[(-2^3)]}*2=", "1+(-8)*2", nullptr, "(", 0, 0, 0},
        {"\"-\" before a negative power's lone opener", "1+(-2)^3=", "1+-", "Non ", "", 1, 0, 0},
        {"a red pair in a wider bracket: the openers in any order", "1+{[2*3+1]-1}=", "1+[", nullptr, "[", 0, 0, 0},
        {"... the number names the ones missing", "1+{[2*3+1]-1}=", "1+[6", "Ouvreaccolade ", "[", 1, 0, 0},
        {"a copy's inner opener before the outer one", "2+{[1+2]*3+1}*2+5^2=", "2+[", "Ouvreaccolade ", "", 1, 0,
         0},
        {"... and a digit before both", "2+{[1+2]*3+1}*2+5^2=", "2+1", "parentherreur ", "", 1, 0, 0},
        {"an opener row A lacks", "1+[2+3]*2=", "1+{", "Nonsansacc ", "", 1, 0, 0},
        {"a run's lone opener kept for its negative sum is named", "1+(2-5)*2=", "1+-", "Ouvreronde ", "", 1, 0, 0},
        {"a copy's lone opener is not: a wrong bracket", "1+(2-5)*2^2=", "1+2", "parentherreur ", "", 1, 0, 0},
        {"cell 1: the lone opener a run keeps for its negative sum is named before \"-\" too", "(2-5)*2=", "-",
         "Ouvreronde ", "", 1, 0, 0},
        {"cell 1: a negative result that is not the last takes a round bracket", "(-2)*3+1=", "-", "Ouvreronde ",
         "", 1, 0, 0},
        {"... also where row A has none", "-2*3+1=", "-", "parentherreur ", "", 1, 0, 0},
        {"a closer that goes with the run", "1+(2+3)*2=", "1+5)", "Nonsansron ", "", 1, 0, 0},
        {"round a negative pair's result, a bracket row A closes before the pair: a further \")\" is not wanted",
         "1+(-3)*4=", "1+(-12))", "Nonsansron ", "(", 1, 0, 0},
        {"... nor \"]\", by its kind", "1+(-3)*4=", "1+(-12)]", "Nonsanscroc ", "(", 1, 0, 0},
        {"... nor that bracket opened again", "1+(-3)*4=", "1+(-12)(", "Nonsansron ", "(", 1, 0, 0},
        {"cell 1: a negative pair's result inside a wider bracket: a closer is not wanted, by its kind",
         "{-3*2+1}=", "{-6)", "Nonsansron ", "", 1, 0, 0},
        {"... \"]\" too", "{-3*2+1}=", "{-6]", "Nonsanscroc ", "", 1, 0, 0},
        {"... and the bracket opened again", "{-3*2+1}=", "{-6{", "Nonsansacc ", "", 1, 0, 0},
        {"a power's value: a closer before its bracket's exponent is copied asks for the copy, counted as one",
         "1+[(2^3)^2+1]=", "1+[(8)]", "Noncopiesdessus ", "[(", 0, 0, 0, 1},
        {"... inside a square bracket row B holds open, an operator too", "1+[(2^3)^2+1]=", "1+[(8)+",
         "Noncopiesdessus ", "[(", 0, 0, 0, 1},
        {"... and a closer of another kind after the bracket round the power", "7+[8-6-(-9)^0]^2=", "7+[8-6-1]}",
         "Noncopiesdessus ", "[", 0, 0, 0, 1},
        {"... outside one an operator is a copy error", "1+(2^3)^2=", "1+(8)+", "Noncopiesdessus ", "(", 0, 0, 0, 1},
        {"... but the closer that stands, typed again, is a wrong bracket", "1+[(2^3)^2+1]=", "1+[(8))",
         "parentherreur ", "[(", 1, 0, 0},
        {"a dropped inner opener under kept outer ones empties the cell's own box", "1+{[(2-5)+1]*2}=", "1+{[-(",
         "Nonsansron ", "{[", 1, 0, 0, 0, ""},
        {"an inner opener before the outer one in front of a copy empties the next box", "1+{[5+2^2]*2}=", "1+[",
         "Ouvreaccolade ", "", 1, 0, 0, 0, "", "4"},
        {"a red pair marked elsewhere: \"+\" in front of a copy names the openers missing", "5+{[1+2*3]-1}=",
         "5++", "Ouvreacccroc ", "", 1, 0, 0},
        {"... in a later cell under \"{\" with \"(\" too", "5+5+{(1+2*3)-1}=", "5+5++", "Ouvreaccronde ", "", 1,
         0, 0},
        {"a power on the curly bracket round a square group keeps the curly bracket", "1+{[(2)]}^3*2=", "1+{8",
         nullptr, "{", 0, 0, 0, 0, "8"},
        {"... asked for before any key", "1+{[(2)]}^3*2=", "1+[", "Ouvreaccolade ", "", 1, 0, 0},
        {"... the square one after it is not wanted", "1+{[(2)]}^3*2=", "1+{[", "Nonsanscroc ", "{", 1, 0, 0},
        {"... without a round group: a digit before it names it", "1+{[2]}^3*2=", "1+8", "Ouvreaccolade ", "", 1, 0,
         0, 0, ""},
        {"a negative power's value in its round pair: an operator before it is complete is answered, not counted",
         "1+{[(-3^3)]}*2=", "1+(-2*", "Nonfermeronde ", "(", 0, 0, 0, 0, "-2"},
        {"... \":\" after a lone sign too", "1+{[(-3^3)]}*2=", "1+(-:", "Nonfermeronde ", "(", 0, 0, 0, 0, "-"},
        {"... and a bracket", "1+{[(-3^3)]}*2=", "1+(-[", "Nonfermeronde ", "(", 0, 0, 0, 0, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        PowerFixture f;
        f.start(c.task);
        if (c.third) f.tutor.setCellText('B', 3, c.third);
        f.window.type(c.keys);
        if (c.sound) {
            EXPECT_EQ(said(f, c.sound), 1);
        }
        const Cell& b = f.tutor.row('B').cell(2);
        if (c.box) { EXPECT_EQ(b.number.text, c.box); }
        if (c.third) { EXPECT_EQ(f.tutor.row('B').cell(3).number.text, ""); }
        std::string openers;
        for (Kind k : {Curly, Square, Round})
            if (b.opens(k)) openers += alg::openChar(k);
        EXPECT_EQ(openers, c.openers);
        EXPECT_EQ(f.tutor.ErrBrackets, c.brackets);
        EXPECT_EQ(f.tutor.ErrSign, c.sign);
        EXPECT_EQ(f.tutor.ErrCalc, c.calc);
        EXPECT_EQ(f.tutor.ErrCopy, c.copy);
    }
}

// ---------------------------------------------------------------- mended faults

// Mends shown on one step each: the keys, the step's line, the message said
// once (a sound key) and the errors counted by kind.
TEST(PowerStepMends, OneStepEach) {
    struct Case {
        const char* why;
        const char* task;
        const char* keys;
        const char* line;
        const char* sound;
        int brackets, copy, sign, calc;
    } cases[] = {
        {"a power's brackets all go with it: a bracket key is answered, not counted", "{[(2^3)]}+1=", "(8+1 ",
         "8+1=", "Nonsansparenth ", 0, 0, 0, 0},
        {"a negative power inside another bracket keeps its round one", "[(-2)^3]+1=", "[(-8)]+1 ", "[(-8)]+1=",
         nullptr, 0, 0, 0, 0},
        {"one refusal per key: \"+\" under a negative pair without opener", "1+1+4:(-2)=", "1+1++(-2) ",
         "1+1+(-2)=", "parentherreur ", 1, 0, 0, 0},
        {"a lone number in three brackets, worked in a pair: the group goes, its digits are taken",
         "1+{[(3)]}*2=", "1+{6 ", "1+6=", "Nonsansacc ", 1, 0, 0, 0},
        {"exponents 7 to 9 are typed as the others", "(1+1)^7=", "(2)^7 ", "(2)^7=", nullptr, 0, 0, 0, 0},
        {"\"-\" in front of a power that is not negative", "2^2+1=", "-4+1 ", "4+1=", "Non ", 0, 0, 0, 1},
        {"a digit after a closer: exponents are typed as exponents", "(1+1)^2+1=", "(2)5^2+1 ", "(2)^2+1=",
         "Noncopiesdessus ", 0, 1, 0, 0},
        {"an opener after the number", "1+2*3=", "1+6( ", "1+6=", "parentherreur ", 1, 0, 0, 0},
        {"cell 1: a negative result that is not the last stands in its round bracket", "(-2)*3+1=", "(-6)+1 ",
         "(-6)+1=", nullptr, 0, 0, 0, 0},
        {"... the final result bare", "(-2)*3=", "-6 ", "-6", nullptr, 0, 0, 0, 0},
        {"a sign before the copy of an unsigned number is a copy error", "2+3*4=", "-", "", "Noncopiesdessus ", 0,
         1, 0, 0},
        {"Backspace over an operator takes it from the step's line", "2*3+4=", "6+\b", "6", nullptr, 0, 0, 0, 0},
        {"a pair's result closes the square bracket row A closes after the pair, once", "[2-6*27]=", "[2-162] ",
         "[2-162]=", nullptr, 0, 0, 0, 0},
        {"... and a negative result in its round bracket", "[6-(-6)*3]=", "[6-(-18)] ", "[6-(-18)]=", nullptr, 0, 0,
         0, 0},
        {"... the curly one too", "{5+2*3}=", "{5+6} ", "{5+6}=", nullptr, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        PowerFixture f;
        f.start(c.task);
        f.window.type(c.keys);
        EXPECT_EQ(f.tutor.worksheet.line(2), c.line);
        if (c.sound) { EXPECT_EQ(said(f, c.sound), 1); }
        EXPECT_EQ(f.tutor.ErrBrackets, c.brackets);
        EXPECT_EQ(f.tutor.ErrCopy, c.copy);
        EXPECT_EQ(f.tutor.ErrSign, c.sign);
        EXPECT_EQ(f.tutor.ErrCalc, c.calc);
    }
}

// A task worked in more than eleven steps: every step has its worksheet line.
TEST(PowerStepMends, NoLineLimit) {
    PowerFixture f;
    f.start("4096" + repeat(":2", 10) + ":2^1=");
    f.window.type("4096" + repeat(":2", 11) + " ");
    int value = 4096;
    for (int left = 11; left >= 1; --left) {
        value /= 2;
        f.window.type(std::to_string(value) + repeat(":2", left - 1) + " ");
    }
    EXPECT_EQ(f.tutor.ExprDone, 1);
    EXPECT_EQ(errors(f.tutor), 0);
    EXPECT_EQ(f.tutor.worksheet.line(12), "4:2=");
    EXPECT_EQ(f.tutor.worksheet.line(13), "2");
}

// The round exponent a negative pair's ")" leaves to be copied is emptied once
// copied, at every marking and at "Efface tous", so it never judges a later key.
TEST(PowerStepMends, RoundExponentToCopyEmptied) {
    {
        PowerFixture f;
        f.start("1+(-2*3)^2=");
        f.window.type("1+(-6)");
        EXPECT_EQ(f.tutor.steps().roundExponentToCopy(), "2");
        f.window.type("^2");
        EXPECT_EQ(f.tutor.steps().roundExponentToCopy(), "");
        f.window.type(" ");
        EXPECT_EQ(f.tutor.worksheet.line(2), "1+(-6)^2=");
    }
    {
        PowerFixture f;
        f.start("1+(-2*3)^2=");
        f.window.type("1+(-6)");
        f.tutor.markRowA();
        EXPECT_EQ(f.tutor.steps().roundExponentToCopy(), "");
    }
    {
        PowerFixture f;
        f.start("1+(-2*3)^2=");
        f.window.type("1+(-6)");
        f.tutor.clearAll();
        EXPECT_EQ(f.tutor.steps().roundExponentToCopy(), "");
        EXPECT_FALSE(f.tutor.steps().groupExponentPending());
    }
}

// Cell 12: the exponent still to be copied holds back "=", never Backspace;
// the square bracket is closed before the curly one, so neither waits on the other.
TEST(PowerStepMends, LastCellNeitherBlocksNorDeadlocks) {
    PowerFixture f;
    f.start("(1+1)+" + repeat("1+", 9) + "{[4]^2}=");
    f.window.type("2+" + repeat("1+", 9));
    EXPECT_EQ(f.window.focus, B(12));
    f.window.type("{[4");
    f.window.type("}");  // the square one first
    EXPECT_EQ(said(f, "Fermercroc "), 1);
    f.window.type("]");
    f.window.type(" ");  // the exponent first
    EXPECT_EQ(f.tutor.ErrCopy, 1);
    f.window.type("\b");  // takes the "]" back
    EXPECT_FALSE(f.tutor.row('B').cell(12).closes(Square));
    f.window.type("\b");  // and the 4
    EXPECT_EQ(f.tutor.row('B').cell(12).number.text, "");
    EXPECT_EQ(said(f, " "), 9);  // no blank is read after cell 12's copy
    f.window.type("4");
    EXPECT_EQ(said(f, " "), 9);
    f.window.type("]^2} ");
    EXPECT_EQ(f.tutor.worksheet.line(2), "2+" + repeat("1+", 9) + "{[4]^2}=");
    EXPECT_EQ(errors(f.tutor), 2);
}

}  // namespace
}  // namespace nb::alg::powers
