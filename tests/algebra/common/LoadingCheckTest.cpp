// The loading check of every tutor: a task is laid only if the tutor's own
// twin works it to the end, every step a step of the row before and none the
// guard refuses (a division by 0 a step makes, a copy loop, a pair computed
// from a base instead of its power).
#include <gtest/gtest.h>

#include <algorithm>

#include "LaidLine.h"
#include "algebra/common/StepGuard.h"
#include "algebra/common/Twins.h"
#include "algebra/fractions/FractionTwin.h"
#include "algebra/signed/SignedTutor.h"

namespace nb::alg::test {
namespace {

bool integerTutor(std::string_view line) { return laidBy(Tutor::Integer, std::string(line)); }
bool positiveGrid(std::string_view line) { return laidBy(Tutor::Positive, std::string(line)); }
bool signedGrid(std::string_view line) { return laidBy(Tutor::Signed, std::string(line)); }
bool powerTutor(std::string_view line) { return laidBy(Tutor::Powers, std::string(line)); }

struct LoadRow {
    const char* name;
    const char* line;
    bool integer, positive, signedGrid, power;  // the line is taken
};

class LoadingCheckTable : public ::testing::TestWithParam<LoadRow> {};

TEST_P(LoadingCheckTable, TakesOnlyWhatTheTutorsStepsFinish) {
    const LoadRow& r = GetParam();
    EXPECT_EQ(integerTutor(r.line), r.integer) << "integer tutor";
    EXPECT_EQ(positiveGrid(r.line), r.positive) << "positive grid";
    EXPECT_EQ(signedGrid(r.line), r.signedGrid) << "signed grid";
    EXPECT_EQ(powerTutor(r.line), r.power) << "power tutor";
}

const LoadRow kRows[] = {
    {"Brackets", "{[(2+3)*4]-5}:3=", true, true, true, true},
    {"PairAndRuns", "2+3*4+5=", true, true, true, true},
    {"DivisionByZeroAStepMakes", "8:(2-2)=", false, false, false, false},
    // a division that does not come out even, at once or once a step is
    // worked, has no whole quotient for the pupil to type
    {"UnevenQuotient", "7:2=", false, false, false, false},
    {"UnevenQuotientAStepMeets", "(8-1):2=", false, false, false, false},
    {"UnevenQuotientAfterAProduct", "2*3:4+1=", false, false, false, false},
    {"UnevenQuotientOfANegative", "9-1:(-7)=", false, false, false, false},
    {"UnevenQuotientInsideABracket", "8:(2:4)=", false, false, false, false},
    // a chain of quotients is worked from the left in every tutor, so no
    // step pairs 1:6 into a quotient that does not come out even (24:1:6,
    // 24:0) nor 24:2 out of turn
    {"QuotientChainFromTheLeft", "(48):(2):1:6=", true, true, true, true},
    {"ChainPairedOneAtATime", "(48):(2):4:2=", true, true, true, true},
    // a number alone in a bracket inside a group of that kind is one of the
    // group's numbers in the integer tutor and both grids ([4:2], 2; the
    // signed grid's pair keeps the group's opening bracket); the power
    // tutor's planner takes the round one and lays the square and curly
    // rows back: it does not finish those
    {"LoneNumberInItsGroupSquare", "[8:[2]:2]=", true, true, true, false},
    {"LoneNumberInItsGroupRound", "(2*(3)*4)=", true, true, true, true},
    {"LoneNumberInItsGroupCurly", "{8:{2}:2}=", true, true, true, false},
    // a lone number: the step rows of these tutors could never end it
    {"LoneNumber", "5=", false, false, false, true},
    {"NegativeFirst", "(-12)+3*2=", false, false, true, true},
    // the signed marker pairs 8*[-351] beside (0):(-4): -2808 fits no signed
    // cell, though the task's value and its left-to-right products all do
    {"PairedProductTooWideForACell", "(0):(-4)*8*[-351]=", false, false, false, true},
    // Lines the step rules once took and no key finished: the twin's keys
    // stop where a pupil's would (the power tutor works some of them).
    // A number in two own brackets of different kinds in the signed grid's
    // last cell: the cell drops the square or curly one.
    {"TwoOwnBracketsInTheLastCell", "2+1+1+1+1+1+1+1+1+1*3*[(-4)]=", false, false, false, true},
    {"TwoOwnBracketsInTheLastCellCurly", "2+1+1+1+1+1+1+1+1+1*3*{[-4]}=", false, false, false, true},
    // A group holding a sum inside a group of its kind.
    // (the power tutor sums the inner group with the sum round it, a step
    // of the same sum: 21-9, [23-10]; the signed grid works the inner group
    // first, its brackets going with it: [12+11-10])
    {"SumInItsKindRound", "(8+(7+6)-9)=", false, false, true, true},
    {"SumInItsKindSquare", "[12+[8+3]-10]=", false, false, true, true},
    // ... where the sum before the product would have the line's value
    {"SumInItsKindBeforeAProduct", "(1+(2+3)*1)=", false, false, true, false},
    // ... inside a round group under a wider bracket: the copy of the round
    // group's first number keeps its "(", the group's and not the number's
    // own (the signed grid once refused that "(" under a square bracket; the
    // power tutor sums the inner group with the sum round it)
    {"SumInARoundGroupUnderASquareOne", "[(1+(1+1)+1)]=", false, false, true, true},
    {"SumInARoundGroupUnderACurlyAndASquareOne", "{[(1+(1+1)+1)]}=", false, false, true, true},
    {"CurlySumInARoundChainUnderASquareOne", "[(2*{3+4}*1)]=", false, false, true, false},
    // A wider bracket round the first factor of a pair ending its group.
    {"CurlyRoundAFactorInARoundGroup", "(6+{8}*8)=", false, false, false, true},
    {"SquareRoundAFactorInARoundGroup", "(7+[9]*6)=", false, false, false, true},
    // ... and round a negative factor: the signed grid works it, the round
    // bracket in front of the result being the group's
    {"SquareRoundANegativeFactor", "(10*[-9]+4)=", false, false, true, true},
    // ... and first in a curly group beside a sum holding a number's own
    // brackets: the signed grid copies it with its square bracket
    // ({[-5]*{[2]}*13})
    {"NegativeFirstInItsCurlyGroupCopied", "{[-5]*{[(15)]-13}*13}=", false, false, true, false},
    // A number's own square or curly bracket with its power inside a round
    // group, beside a pair: the power tutor works the power first (its
    // marker once paired 2*{0} over the power, a step the twin refused)
    {"OwnCurlyPowerBesideAPairInARoundGroup", "(2*{0}^2*4)=", false, false, false, true},
    {"OwnSquarePowerBesideAPairInARoundGroup", "(2*[2]^2*4:8)=", false, false, false, true},
    // A number in two brackets of its own, the outer of its group's kind,
    // beside a pair worked in the same step: the expression tutor and the
    // positive grid copy it with one of them ([4-(2)-1], {12-[2]+3}), the
    // signed grid with both, the power tutor with both as well.
    {"TwoOwnBracketsBesideAPairSquare", "[2*2-[(2)]-1]=", true, true, true, true},
    {"TwoOwnBracketsBesideAPairCurly", "{4*3-{[2]}+3}=", true, true, true, true},
    // ... in the fourteenth cell, the pair in cells 12 and 13: the cell
    // drops both (the signed grid and the power tutor have twelve cells)
    {"TwoOwnBracketsInTheFourteenthCell", "1+1+1+1+1+1+1+1+1+1+1+1*1-{(2)}=", true, true, false, false},
    {"TwoOwnBracketsInTheFourteenthCellSquare", "1+1+1+1+1+1+1+1+1+1+1+1*1-[(2)]=", true, true, false, false},
    {"TwoOwnBracketsInTheFourteenthCellCurly", "1+1+1+1+1+1+1+1+1+1+1+1*1-{[2]}=", true, true, false, false},
    {"TwoOwnBracketsInTheFourteenthCellAdded", "1+1+1+1+1+1+1+1+1+1+1+1*1+{(2)}=", true, true, false, false},
    // A square group inside a curly one inside a square one: the integer
    // tutor's marker reads the outer "[" up to the inner "]" and sums 7 with
    // part of the curly group ([9]+9+1), no step of the line. A group is
    // worked whole or from within, in every tutor.
    // The signed grid's marker works the inner square group first.
    {"PartOfAGroupSummedWithWhatStandsRoundIt", "[(7)+{[(0)+2]+(9)}+(1)]=", false, false, true, false},
    // Two groups of different kinds inside a square one: the signed grid
    // sums each group on its own ([(3)+4] to 7, then {1+2}), never one run
    // across both (1+2-(3)+4, no step of the line).
    {"TwoGroupsInASquareGroupSummedApart", "[2*{1+2}-[(3)+4]-1]=", false, false, true, false},
    {"TwoGroupsInASquareGroupAfterAnOwnBracket", "[(2)*{1+2}-[(3)+4]-1]=", false, false, true, false},
    {"TwoGroupsInASquareGroupInALongChain", "[(-5)*{+15-8}-[(8)+18]-7*10*0-2-(-8):8:1]=", false, false, true, false},
    {"AGroupWorkedFromWithin", "1+{2+3+4}=", true, true, true, true},
    // A group of one product or quotient whose first number carries "+",
    // after a group of a sum and before a ":": the "+" is the number's sign,
    // so the group is worked first ((1-6)*1:5), as without it.
    {"SignedFirstFactorOfAGroupBeforeAQuotientRound", "(1-6)*(+4:4):5=", false, false, true, true},
    {"SignedFirstFactorOfAGroupBeforeAQuotientCurly", "{1-6}*{+4:4}:5=", false, false, true, true},
    {"SignedFirstFactorOfAGroupBeforeAQuotientSquare", "{1-6}*[+4:4]:5=", false, false, true, true},
    {"SignedFirstFactorOfAGroupOfAProduct", "{1-6}*{+4*1}:5=", false, false, true, true},
    {"SignedFirstFactorOfAGroupBeforeAQuotientAndAProduct", "{13-18}*{+421:421}:5*18=", false, false, true, true},
    // A raised group of a run: the power tutor's rows would take the power
    // and the run at once (201541 under (7-[1+17]^1+201552)), no step.
    {"ARaisedGroupWorkedWithItsRun", "(7-[1+17]^1+816*247)=", false, false, false, false},
    // A "-" in front of a wider group inside a narrower one subtracts the
    // whole group: the run is worked to its value, (5-{1+1}+1) to 4, never
    // to 6, the minus of the group's first number alone.
    {"MinusBeforeAWiderCurlyGroup", "(5-{1+1}+1)=", true, true, true, true},
    {"MinusBeforeAWiderSquareGroup", "(9-[3-1]-1)=", true, true, true, true},
    {"MinusBeforeAWiderGroupOfSigns", "(-1+15-{8-6}-12)=", false, false, true, true},
    // ... where that reading came to the value (12-10-0+3), the step is
    // one of the line's all the same
    {"MinusBeforeAWiderGroupWorkedWhole", "(12-{10-0}+3)=", true, true, true, true},
    // A number's own square or curly bracket in a sum of its kind.
    {"OwnSquareBracketInASumOfItsKind", "[2+[3]-4]=", true, true, true, true},
    {"OwnCurlyBracketInASumOfItsKind", "{2+{3}+4}*2=", true, true, true, true},
    // A group holding one of its own kind: the positive grid's marker reads
    // it up to the inner group's closer, and its step rows work that stretch
    // with its opener gone (3+1) or closed after it ({3}+1), the true closer
    // gone with it. The signed grid works the inner group first ({1+2+[1]}),
    // the power tutor sums it with the sum round it ({3+[1]}).
    {"AGroupReadToTheCloserOfTheGroupItHolds", "{1+{1+1}+[1]}=", true, true, true, true},
    {"AGroupReadShortClosedAfterTheStretch", "{[1]+{1+1}+[1]}=", true, true, true, true},
};
INSTANTIATE_TEST_SUITE_P(Lines, LoadingCheckTable, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The power tutor's marker closes a square or curly group at the first
// closer of its kind, so that it reads a number's own square or curly
// bracket inside a group of that kind as the group's end and works the sum
// before the product ([2+[-12]*1] to [-10*1]): no step of the line, even
// where that reading comes to the line's value (a factor 1), so the line is
// refused. Where that reading is a step, the line is laid.
TEST(LoadingCheck, ThePowerTutorTakesASquareOrCurlyBracketInsideItsKindWhereItsStepsWorkIt) {
    for (const char* line : {"[2+[-12]*1]=", "4-[18*2+[-12]*1]=", "[1+[3]*1+2]=", "[2+[-12]:1]=", "2*[3+[4]*1]=",
                             "{1+{3}*1}=", "{2+[3]+{1}*1}=", "[2^2+[3]*1]="})
        EXPECT_FALSE(powerTutor(line)) << line;
    for (const char* line : {"(2*(3)*4)=", "{2+[3]*1}=", "{2+[(3)*1]}=", "[2+[3]-4]=", "{2+{3}+4}*2=",
                             "[1+[2*3]*4]=", "{14+{-12}+17}="})
        EXPECT_TRUE(powerTutor(line)) << line;
}

// A "-" in front of a wider group inside a narrower one takes the whole
// group: each tutor that works whole numbers types the run's value, the
// line's, as one step, and reads it out.
TEST(LoadingCheck, ARunSubtractsTheWholeGroupAfterItsMinus) {
    using Work = TwinVerdict (*)(std::string_view);
    const struct {
        const char* tutor;
        Work work;
        bool negativeNumbers;  // whether the tutor takes negative numbers
    } tutors[] = {
        {"integer", [](std::string_view l) { return workInIntegerTwin(l); }, false},
        {"positive", [](std::string_view l) { return workInSignedTwin(sgn::Grid::Positive, l); }, false},
        {"signed", [](std::string_view l) { return workInSignedTwin(sgn::Grid::Signed, l); }, true},
        {"powers", [](std::string_view l) { return workInPowerTwin(l); }, true},
    };
    const struct {
        const char* line;
        const char* value;
        bool negativeNumbers;  // only the signed grid and the power tutor read -1
    } lines[] = {
        {"(5-{1+1}+1)=", "4", false},
        {"(9-[3-1]-1)=", "6", false},
        {"(12-{10-0}+3)=", "5", false},
        {"(-1+15-{8-6}-12)=", "0", true},
    };
    for (const auto& [tutor, work, negativeNumbers] : tutors)
        for (const auto& l : lines) {
            if (l.negativeNumbers && !negativeNumbers) continue;
            const TwinVerdict v = work(l.line);
            EXPECT_TRUE(v.worked()) << tutor << " " << l.line << ": " << twinOutcomeName(v.outcome) << " " << v.detail;
            EXPECT_EQ(v.steps, std::vector<std::string>{std::string(l.value) + "="}) << tutor << " " << l.line;
            EXPECT_EQ(v.result, l.value) << tutor << " " << l.line;
        }
}

// A wider bracket inside a narrower group in the fraction tutor: laid and
// worked where a number stands between their openers and between their
// closers (a cell shows one opener of each kind, "{[(" in that order, and
// one closer, ")]}"), as the other tutors lay it; refused where the two
// would share a cell, and where a "-" stands in front of the group, which
// the fraction tutor's run would subtract by its first number alone.
TEST(LoadingCheck, TheFractionTutorTakesAWiderBracketInsideANarrowerGroup) {
    const std::pair<const char*, const char*> worked[] = {
        {"(2*[5]+1)+1/3=", "34/3"},
        {"(1+[5]+1)+1/3=", "22/3"},
        {"(9+{1+4}+1)+8/3=", "53/3"},
    };
    for (const auto& [line, value] : worked) {
        EXPECT_TRUE(laidBy(Tutor::Fractions, line)) << line;
        const TwinVerdict v = fractions::workInFractionTwin(line);
        EXPECT_TRUE(v.worked()) << line << ": " << twinOutcomeName(v.outcome) << " " << v.detail;
        EXPECT_EQ(v.result, value) << line;
    }
    for (const char* line : {"([5]+1)+1/3=", "(1+[5])+1/3=", "({[(+2/5)]}+{3/2}^2)+11+4=", "(9-{1+4}+1)+8/3="})
        EXPECT_FALSE(laidBy(Tutor::Fractions, line)) << line;
}

// A number alone in its brackets pairs with 4 once its power is worked: the
// pair is never computed from the base 2 (4:2 would change the value), nor
// from 10 where the power leaves the value as it is (20:10 is 20:10^1, yet
// the step 2^1 would be no step of the line).
TEST(LoadingCheck, APairWaitsForItsOperandsPower) {
    EXPECT_TRUE(powerTutor("4:[(2^2)]+1="));
    EXPECT_TRUE(powerTutor("4:2^2+1="));
    EXPECT_TRUE(powerTutor("20:[(10^1)^1]="));
}

// Repeated brackets a layout merges change the expression's value.
TEST(LoadingCheck, ARowLaidOutWithAnotherValueThanItsLineIsRefused) {
    EXPECT_FALSE(laidOutAsWritten<WholeArithmetic>("(6*((6)+1))=", "(6*(6)+1)="));
    EXPECT_TRUE(laidOutAsWritten<WholeArithmetic>("(6*((6)+1))=", "(6*(7))="));
    EXPECT_TRUE(laidOutAsWritten<WholeArithmetic>("2+A=", ""));  // left to the tutor's own parser
}

}  // namespace
}  // namespace nb::alg::test
