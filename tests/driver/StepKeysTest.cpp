// Keys a pupil may type into a step through the whole program, in any cell
// and any order, over the algebra tutors: each case types its keys, checks
// what was said meanwhile (the refusals only), then types the keys that
// finish the step and finds the right row in the worksheet. A key that
// reached a row it has no place in, or a state no key leads out of, leaves
// the step unfinished.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramRun.h"

namespace nb::driver {
namespace {

struct Case {
    const char* name;
    const DrivenTutor* tutor;
    const char* task;
    // Cells and keys as cellScript takes them: "B1 6q|click B5|B5 59".
    const char* keys;
    const char* said;      // the refusals spoken meanwhile, "|" between them
    const char* goOn;      // the keys that then finish the step
    const char* taken;     // the worksheet's lines from row A on
};

const Case kCases[] = {
    // A number typed past the row above's last number: each digit is refused
    // where it is typed, any other key there does nothing, and the row keeps
    // only what the step asks for.
    {"SignedPastTheRow", &kSigned, "2*3+1=", "B1 6q|click B5|B5 59(q{BS}",
     "Noncopiesdessus |Noncopiesdessus ", "click B3|B3 1{SPACE}", "2*3+1=\\r\\n6+1="},
    {"PositivePastTheRow", &kPositive, "2+3*4=", "B1 2q|click B4|B4 59{BS}",
     "Noncopiesdessus |Noncopiesdessus ", "click B2|B2 12{SPACE}", "2+3*4=\\r\\n2+12="},
    {"IntegerPastTheRow", &kInteger, "{[(2+3)*4]-5}:3=", "B1 as5e|B3 4xw|click B8|B8 7",
     "Noncopiesdessus ", "click B4|B4 5zr|B5 3{SPACE}", "{[(2+3)*4]-5}:3=\\r\\n{[5*4]-5}:3="},
    // A later number of a red chain typed before the chain's first column:
    // each digit is refused as a copy, and "=" takes no row that skips the
    // pair, even one of the same value.
    {"IntegerChainCopyBeforeThePair", &kInteger, "(8)*(18):12=", "click B3|B3 12{SPACE}",
     "Noncopiesdessus |Noncopiesdessus ", "click B1|B1 144r|B3 12{SPACE}", "(8)*(18):12=\\r\\n144:12="},
    {"PositiveChainCopyBeforeThePair", &kPositive, "(8)*(18):12=", "click B3|B3 12{SPACE}",
     "Noncopiesdessus |Noncopiesdessus ", "click B1|B1 144r|B3 12{SPACE}", "(8)*(18):12=\\r\\n144:12="},
    {"IntegerChainCopyPastAnEmptyCopy", &kInteger, "9*4:18:1=", "B1 36r|click B4|B4 1{SPACE}", "Noncopiesdessus ",
     "click B3|B3 18r|B4 1{SPACE}", "9*4:18:1=\\r\\n36:18:1="},
    {"PositiveChainCopyPastAnEmptyCopy", &kPositive, "9*4:18:1=", "B1 36r|click B4|B4 1{SPACE}", "Noncopiesdessus ",
     "click B3|B3 18r|B4 1{SPACE}", "9*4:18:1=\\r\\n36:18:1="},
    // The last number of a run, alone in its bracket, is summed, not copied:
    // its column is left empty.
    {"SignedRunsLastNumberAloneInItsBracket", &kSigned, "7+(4)=", "B1 11|click B2|B2 4", "Noncopiesdessus ",
     "click B1|B1 {SPACE}", "7+(4)=\\r\\n11"},
    {"PositiveRunsLastNumberAloneInItsBracket", &kPositive, "7+(4)=", "B1 11|click B2|B2 4", "Noncopiesdessus ",
     "click B1|B1 {SPACE}", "7+(4)=\\r\\n11"},
    // The same in the power tutor, a number digit and an exponent digit alike.
    {"PowerDigitInAColumnTheStepLeavesEmpty", &kPower, "8*1+2=", "click B2|B2 {9}9q",
     "Noncopiesdessus |Noncopiesdessus ", "click B1|B1 {8}q|B3 {2}{SPACE}", "8*1+2=\\r\\n8+2="},
    // A row other than the one in work: the row below it, and a row done.
    {"IntegerRowBelow", &kInteger, "2*3+1=", "B1 6q|click C3|C3 7q",
     "Noncopiesdessus ", "click B3|B3 1{SPACE}", "2*3+1=\\r\\n6+1="},
    {"IntegerRowDone", &kInteger, "2*3+4*5=", "B1 6q|B3 20{SPACE}|click B1|B1 {BS}5q|click B2|B2 4",
     "Noncopiesdessus |Noncopiesdessus ", "click C1|C1 26{SPACE}", "2*3+4*5=\\r\\n6+20=\\r\\n26"},
    // The Backspace a tutor sends after a refused digit takes back that digit
    // alone, not the exponent copied before it.
    {"PowerDigitAfterACopiedExponent", &kPower, "2*3+4^2=", "B1 {6}q|B3 {4}2{7}", "Noncopiesdessus ",
     "B3 {SPACE}", "2*3+4^2=\\r\\n6+4^2="},
    // Backspace over a run's sum takes the closers typed after it, which
    // stand in the run's last column: none is left where no key reaches it.
    {"IntegerBackspaceOverARunsSum", &kInteger, "{1+8*[(7)+24+2-14]}=", "B1 a1q|B2 8e|B3 s19x{BS}{BS}{BS}|B3 s19x", "",
     "B3 z{SPACE}", "{1+8*[(7)+24+2-14]}=\\r\\n{1+8*[19]}="},
    {"SignedBackspaceOverARunsSum", &kSigned, "{7-[(8)-17-(-19)]}=", "B1 a7w|B2 s10x{BS}{BS}{BS}|B2 s10x", "",
     "B2 z{SPACE}", "{7-[(8)-17-(-19)]}=\\r\\n{7-[10]}="},
    // A negative pair's result in its own round bracket inside a curly one:
    // ")" closes the own bracket and is not told the curly one is missing.
    {"SignedOwnRoundBeforeTheCurly", &kSigned, "{(-6):6}-(0)=", "B1 ad-1c", "", "B1 }w|B3 d0c{SPACE}",
     "{(-6):6}-(0)=\\r\\n{(-1)}-(0)="},
    // A number alone in its brackets inside the group worked: the innermost
    // bracket in front of the first number goes with the operation, the
    // others stay round the result and are closed after it, innermost first;
    // an operator before them is refused.
    {"PositiveLoneNumberStartsARun", &kPositive, "{[9]-0}+7=", "B1 9|B1 a9q", "Ouvreaccolade |Fermeracc ",
     "B1 }q|B3 7{SPACE}", "{[9]-0}+7=\\r\\n{9}+7="},
    {"PositiveLoneNumberInTwoBracketsStartsARun", &kPositive, "10-{[(7)]-1}=", "B1 10w|B2 as6x", "",
     "B2 z{SPACE}", "10-{[(7)]-1}=\\r\\n10-{[6]}="},
    {"IntegerLoneNumberInTwoBracketsStartsARun", &kInteger, "10-{[(7)]-1}=", "B1 10w|B2 as6x", "", "B2 z{SPACE}",
     "10-{[(7)]-1}=\\r\\n10-{[6]}="},
    {"SignedLoneNumberInTwoBracketsStartsARun", &kSigned, "10-{[(7)]-1}=", "B1 10w|B2 as6x", "", "B2 z{SPACE}",
     "10-{[(7)]-1}=\\r\\n10-{[6]}="},
    {"PositiveLoneNumbersInAPair", &kPositive, "{(9)*(1)}+2=", "B1 9|B1 a9z", "Ouvreaccolade ",
     "B1 q|B3 2{SPACE}", "{(9)*(1)}+2=\\r\\n{9}+2="},
    {"SignedLoneNumbersInAPair", &kSigned, "{(9)*(1)}+2=", "B1 9|B1 a9z", "Ouvreaccolade ", "B1 q|B3 2{SPACE}",
     "{(9)*(1)}+2=\\r\\n{9}+2="},
    {"SignedLoneNumbersInAPairAfterACopy", &kSigned, "2+{(9)*(1)}=", "B1 2q|B2 a9z", "", "B2 {SPACE}",
     "2+{(9)*(1)}=\\r\\n2+{9}="},
    {"SignedPairInItsOwnGroup", &kSigned, "{(2*3)}+1=", "B1 a6q|B1 z", "Fermeracc ", "B1 q|B3 1{SPACE}",
     "{(2*3)}+1=\\r\\n{6}+1="},
    {"SignedPairInASquareInACurly", &kSigned, "{2*[(3)*(1)]}+1=", "B1 a2e|B2 s3xz", "", "B2 q|B4 1{SPACE}",
     "{2*[(3)*(1)]}+1=\\r\\n{2*[3]}+1="},
    // A result's closing bracket stands in the empty column where its run
    // ends: Backspace over the result takes it too, so "=" waits for it again.
    {"IntegerCloserGoesWithItsRun", &kInteger, "1+{[20-5]}=", "B1 1q|B2 a15z{BS}{BS}{BS}a15{SPACE}", "Fermeracc ",
     "B2 z{SPACE}", "1+{[20-5]}=\\r\\n1+{15}="},
    {"PositiveCloserGoesWithItsRun", &kPositive, "1+{[20-5]}=", "B1 1q|B2 a15z{BS}{BS}{BS}a15{SPACE}", "Fermeracc ",
     "B2 z{SPACE}", "1+{[20-5]}=\\r\\n1+{15}="},
    // A negative result's own round bracket closes before the square one
    // round the run it stands in: a "]" typed first is refused, not written.
    {"SignedOwnRoundBeforeTheSquare", &kSigned, "[2-0-3-(8)*(-2)]=", "B1 s2w|B2 0w|B3 3w|B4 d-16x", "Fermerronde ",
     "B4 cx{SPACE}", "[2-0-3-(8)*(-2)]=\\r\\n[2-0-3-(-16)]="},
    // The second number of the pair alone in its own square bracket: that
    // bracket goes with the pair, and a "]" after the result has none to close.
    {"SignedNoSquareOpenAfterThePair", &kSigned, "{2+(-8)*[-7]}=", "B1 a2q|B2 d56cx", "Nonsanscroc ",
     "B2 z{SPACE}", "{2+(-8)*[-7]}=\\r\\n{2+(56)}="},
    // A copy's sign waits for the square bracket due in front of it.
    {"SignedCopiedSignAfterItsBrackets", &kSigned, "{[-4+(-14)]+(1+5)}=", "B1 a-", "parentherreur ",
     "B1 s-4q|B2 d-14cxq|B3 6z{SPACE}", "{[-4+(-14)]+(1+5)}=\\r\\n{[-4+(-14)]+6}="},
    // A signed copy in its brackets: its sign waits for the square bracket
    // due in front of it.
    {"SignedCopiedSignInItsBrackets", &kSigned, "(1+2)+{[(-2)*2+8]+4}=", "B1 3q|B3 a-", "Ouvrecrochet ",
     "B3 sd-2ce|B4 2q|B5 8xq|B6 4z{SPACE}", "(1+2)+{[(-2)*2+8]+4}=\\r\\n3+{[(-2)*2+8]+4}="},
    // A copied number first in a round bracket that stays: its sign waits for it.
    {"SignedCopiedSignInAGroupThatStays", &kSigned, "{(-3-4)-(2*3)}=", "B1 a-", "Ouvreronde ",
     "B1 d-3w|B2 4cw|B3 6z{SPACE}", "{(-3-4)-(2*3)}=\\r\\n{(-3-4)-6}="},
    // A negative result's own round bracket closes before an operator, also
    // in a curly bracket that closes after the pair.
    {"SignedOwnRoundBeforeAnOperator", &kSigned, "{4-(8)*(-2)}+1=", "B1 a4w|B2 d-16q", "Fermerronde ",
     "B2 czq|B4 1{SPACE}", "{4-(8)*(-2)}+1=\\r\\n{4-(-16)}+1="},
    // The second number alone in a square bracket: the one ")" due is named once.
    {"SignedOwnRoundBeforeACurly", &kSigned, "{4-(8)*[-2]}+1=", "B1 a4w|B2 d-16z", "Fermerronde ",
     "B2 czq|B4 1{SPACE}", "{4-(8)*[-2]}+1=\\r\\n{4-(-16)}+1="},
    // A pair of numbers alone in their round brackets keeps the square bracket
    // round it, inside a curly one: "]" comes before "}" and is not refused.
    {"SignedSquareKeptInsideACurly", &kSigned, "7*0-{[(6):(2)]}=", "B1 7e|B2 0w|B3 as3x", "", "B3 z{SPACE}",
     "7*0-{[(6):(2)]}=\\r\\n7*0-{[3]}="},
    // A power of a power in brackets: laid out, and its first step goes through.
    {"PowerPowerOfAPowerInASquare", &kPower, "[(2^3)^1]=", "", "", "B1 sd{8}c1x{SPACE}", "[(2^3)^1]=\\r\\n[(8)^1]="},
    {"PowerPowerOfAPowerInACurly", &kPower, "{(2^3)^1}+1=", "", "", "B1 ad{8}c1zq|B2 {1}{SPACE}",
     "{(2^3)^1}+1=\\r\\n{(8)^1}+1="},
    {"PowerSquaredPowerInASquare", &kPower, "[(2^3)^2]-1=", "", "", "B1 sd{8}c2xw|B2 {1}{SPACE}",
     "[(2^3)^2]-1=\\r\\n[(8)^2]-1="},
    {"PowerSquarePowerInACurly", &kPower, "{[2^3]^1}=", "", "", "B1 as{8}x1z{SPACE}", "{[2^3]^1}=\\r\\n{[8]^1}="},
    {"PowerCubeInTwoBrackets", &kPower, "{(6^3)^1}=", "", "", "B1 ad{2}{1}{6}c1z{SPACE}",
     "{(6^3)^1}=\\r\\n{(216)^1}="},
    // Two bracketed numbers multiplied beside a group of their bracket kind:
    // the pair is worked first, its operator as red as its numbers.
    {"PowerPairOfBracketedNumbersBesideASquareGroup", &kPower, "[4+1]+[2]*[3]=", "", "",
     "B1 s{4}q|B2 {1}xq|B3 {6}{SPACE}", "[4+1]+[2]*[3]=\\r\\n[4+1]+6="},
    {"PowerPairOfBracketedNumbersBesideACurlyGroup", &kPower, "{4+1}+{2}*{3}=", "", "",
     "B1 a{4}q|B2 {1}zq|B3 {6}{SPACE}", "{4+1}+{2}*{3}=\\r\\n{4+1}+6="},
    // A negative power keeps the bracket it carries, in cell 1 as in every
    // cell: "[" starts the step (no key did).
    {"FractionNegativePowerOfASquareInCellOne", &kFraction, "[-2/3]^1+1/2=", "", "",
     "B1 s-{2}|B1D {3}|B1 xq|B2 {1}|B2D {2}|B2 =", "[-2/3]^1+1/2=\\r\\n[-2/3]+1/2="},
    {"FractionNegativePowerOfASquareInCellTwo", &kFraction, "1/2+[-2/3]^1=", "", "",
     "B1 {1}|B1D {2}|B1 q|B2 s-{2}|B2D {3}|B2 x=", "1/2+[-2/3]^1=\\r\\n1/2+[-2/3]="},
    {"SignedCloserGoesWithItsRun", &kSigned, "2*4*[-5-5]=", "B1 2e|B2 4e|B3 s-10x{BS}{BS}{BS}{BS}s-10{SPACE}",
     "Fermercroc ", "B3 x{SPACE}", "2*4*[-5-5]=\\r\\n2*4*[-10]="},
};

class StepKeys : public ::testing::TestWithParam<Case>, protected ProgramRun {
protected:
    static void SetUpTestSuite() { startInPicturesFolder(); }
};

TEST_P(StepKeys, TheRightStepStillGoesThrough) {
    const Case& c = GetParam();
    const DrivenTutor& t = *c.tutor;
    answerTask(t, c.task);
    std::string cell;
    const std::string output = run(cellScript(t.cells, c.keys, cell) + "wait\n");
    std::string spoken;
    for (const std::string& line : said(output)) {
        const auto from = line.find('"');
        spoken += (spoken.empty() ? "" : "|") + line.substr(from + 1, line.size() - from - 2);
    }
    EXPECT_EQ(spoken, c.said) << output;
    run(cellScript(t.cells, c.goOn, cell));
    EXPECT_NE(text(t.worksheet).find(std::string("\\r\\n") + c.taken), std::string::npos) << text(t.worksheet);
}

// Once the task's last result is given, a digit into a cell no step takes
// any more is neither said nor counted: the task's totals are final.
TEST_F(StepKeys, AfterTheTasksLastResultNothingIsCounted) {
    struct Done {
        const DrivenTutor* tutor;
        const char* stray;  // a cell outside every step, clicked and typed into
    };
    for (const Done& d : {Done{&kInteger, "C3"}, Done{&kPositive, "B5"}, Done{&kSigned, "B5"}}) {
        const DrivenTutor& t = *d.tutor;
        app.setMainForm(program->mainWindow());
        run(std::string(t.open) + "\nsettext MainForm.Memo 2+3=\n" + t.answer + "\n");
        run(std::string("type ") + t.cells + "B1 5{SPACE}\n");
        const std::string copy = text(t.copy);
        std::string cell;
        const std::string output = run(cellScript(t.cells, std::string("click ") + d.stray + "|" + d.stray + " 7", cell));
        EXPECT_TRUE(said(output).empty()) << t.open << output;
        EXPECT_EQ(text(t.copy), copy) << t.open;
    }
}

INSTANTIATE_TEST_SUITE_P(Tutors, StepKeys, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nb::driver
