// A key a step row refuses because a closing bracket is due, through the
// whole program over the algebra tutors: the bracket is named once and
// counted as one bracket error, and the key leaves no trace: the cell, the
// worksheet and the focus stay as they were, so the bracket typed next and
// the same key after it take the step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ProgramRun.h"

namespace nb::driver {
namespace {

struct Case {
    const char* name;
    const DrivenTutor* tutor;
    const char* task;
    const char* keys;     // cells and keys as cellScript takes them, up to the key refused
    const char* refused;  // one cell and the key it refuses: "B1 w"
    const char* said;     // the closer named
    const char* goOn;     // the keys that then finish the step
    const char* taken;    // the worksheet's lines from row A on
};

const Case kCases[] = {
    // The signed grid: a result whose pair held numbers alone in their
    // brackets keeps the square bracket round it, and "]" comes first.
    {"SignedSquareBeforeAnOperator", &kSigned, "{[(2)*(9)]-1}=", "B1 as18", "B1 w", "Fermercroc ",
     "B1 xw|B3 1z{SPACE}", "{[(2)*(9)]-1}=\\r\\n{[18]-1}="},
    {"SignedSquareBeforeEquals", &kSigned, "{[(2)*(9)]-1}=", "B1 as18", "B1 {SPACE}", "Fermercroc ",
     "B1 xw|B3 1z{SPACE}", "{[(2)*(9)]-1}=\\r\\n{[18]-1}="},
    {"SignedSquareBeforeADigit", &kSigned, "{[(2)*(9)]-1}=", "B1 as18", "B1 5", "Fermercroc ",
     "B1 xw|B3 1z{SPACE}", "{[(2)*(9)]-1}=\\r\\n{[18]-1}="},
    {"SignedSquareOfNegativesBeforeAnOperator", &kSigned, "{[(-12)*(-9)]-[9-(8)]}=", "B1 as108", "B1 w",
     "Fermercroc ", "B1 xw|B3 s9w|B4 d8cxz{SPACE}", "{[(-12)*(-9)]-[9-(8)]}=\\r\\n{[108]-[9-(8)]}="},
    {"SignedSquareBeforeTheCurly", &kSigned, "7*0-{[(6):(2)]}=", "B1 7e|B2 0w|B3 as3", "B3 z", "Fermercroc ",
     "B3 xz{SPACE}", "7*0-{[(6):(2)]}=\\r\\n7*0-{[3]}="},
    // A negative result in its own round bracket, the square and curly
    // brackets both closing after the pair: the square one first.
    {"SignedSquareBeforeTheCurlyAfterANegativeResult", &kSigned, "{[9-(-40)*1]}=", "B1 as9w|B2 d-40c", "B2 z",
     "Fermercroc ", "B2 xz{SPACE}", "{[9-(-40)*1]}=\\r\\n{[9-(-40)]}="},
    // The same, whatever the second number's shape, in the first cell or a later one.
    {"SignedSquareAfterANegativeResultInItsRoundBracket", &kSigned, "[(-1)*2]+1=", "B1 sd-2c", "B1 q",
     "Fermercroc ", "B1 xq|B3 1{SPACE}", "[(-1)*2]+1=\\r\\n[(-2)]+1="},
    {"SignedSquareAfterANegativeResultInALaterCell", &kSigned, "2+[(-1)*2]+1=", "B1 2q|B2 sd-2c", "B2 q",
     "Fermercroc ", "B2 xq|B4 1{SPACE}", "2+[(-1)*2]+1=\\r\\n2+[(-2)]+1="},
    // A result that is not negative keeps the first number's round bracket
    // inside the square and curly ones: ")" is due first, and only it is named.
    {"SignedRoundBeforeTheSquareOfAPositiveResult", &kSigned, "{[(3)*2]}+1=", "B1 asd6", "B1 q", "Fermerronde ",
     "B1 cxzq|B3 1{SPACE}", "{[(3)*2]}+1=\\r\\n{[(6)]}+1="},
    // The square bracket goes with the pair, the curly one stays round the result.
    {"SignedCurlyBeforeAnOperator", &kSigned, "{[2*9]}-1=", "B1 a18", "B1 w", "Fermeracc ", "B1 zw|B3 1{SPACE}",
     "{[2*9]}-1=\\r\\n{18}-1="},
    {"SignedCurlyAfterACopy", &kSigned, "1-{[4]:[2]}-3=", "B1 1w|B2 a2", "B2 w", "Fermeracc ",
     "B2 zw|B4 3{SPACE}", "1-{[4]:[2]}-3=\\r\\n1-{2}-3="},
    {"SignedCurlyAfterANegativeCopy", &kSigned, "-7-{[24]:[8]}-[2]=", "B1 -7w|B2 a3", "B2 w", "Fermeracc ",
     "B2 zw|B4 s2x{SPACE}", "-7-{[24]:[8]}-[2]=\\r\\n-7-{3}-[2]="},
    // The other tutors, the same rule.
    {"PositiveSquareBeforeAnOperator", &kPositive, "{[(2)*(9)]-1}=", "B1 as18", "B1 w", "Fermercroc ",
     "B1 xw|B3 1z{SPACE}", "{[(2)*(9)]-1}=\\r\\n{[18]-1}="},
    {"IntegerSquareBeforeAnOperator", &kInteger, "{[(2)*(9)]-1}=", "B1 as18", "B1 w", "Fermercroc ",
     "B1 xw|B3 1z{SPACE}", "{[(2)*(9)]-1}=\\r\\n{[18]-1}="},
    {"PowerCurlyBeforeAnOperator", &kPower, "{[2*9]}-1=", "B1 a{1}{8}", "B1 w", "Fermeracc ",
     "B1 zw|B3 {1}{SPACE}", "{[2*9]}-1=\\r\\n{18}-1="},
    {"FractionCurlyBeforeAnOperator", &kFraction, "{[2*9]}-1/2=", "B1 a{1}{8}", "B1 w", "Fermeracc ",
     "B1 zw|B3 {1}|B3D {2}|B3 {SPACE}", "{[2*9]}-1/2=\\r\\n{18}-1/2="},
};

class RefusedKey : public ::testing::TestWithParam<Case>, protected ProgramRun {
protected:
    static void SetUpTestSuite() { startInPicturesFolder(); }
};

TEST_P(RefusedKey, IsNamedCountedAndLeavesNoTrace) {
    const Case& c = GetParam();
    const DrivenTutor& t = *c.tutor;
    answerTask(t, c.task);
    std::string cell;
    run(cellScript(t.cells, c.keys, cell) + "wait\n");
    std::string refusedCell;
    const std::string refusedLines = cellScript(t.cells, c.refused, refusedCell);
    const std::string box = std::string(t.cells) + refusedCell;
    const int brackets = count(t.brackets), copy = count(t.copy), calc = count(t.calc);
    const std::string sheet = text(t.worksheet), typed = text(box);
    const bool hadFocus = focused(box);

    const std::string output = run(refusedLines + "wait\n");
    EXPECT_EQ(said(output), std::vector<std::string>{std::string("speech: ReadAloud \"") + c.said + "\""}) << output;
    EXPECT_EQ(count(t.brackets), brackets + 1);
    EXPECT_EQ(count(t.copy), copy);
    EXPECT_EQ(count(t.calc), calc);
    EXPECT_EQ(text(box), typed) << "the key is not written";
    EXPECT_EQ(text(t.worksheet), sheet) << "the row is not written";
    EXPECT_EQ(focused(box), hadFocus) << "the focus stays";

    run(cellScript(t.cells, c.goOn, cell));
    EXPECT_NE(text(t.worksheet).find(std::string("\\r\\n") + c.taken), std::string::npos) << text(t.worksheet);
}

INSTANTIATE_TEST_SUITE_P(Tutors, RefusedKey, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nb::driver
