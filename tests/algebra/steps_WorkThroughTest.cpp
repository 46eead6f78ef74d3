// Whole expressions worked through rows B to I: the loading check's steps typed
// key by key into the headless step-row checker, and what the check refuses.
#include <gtest/gtest.h>

#include "algebra/integers/steps/WorkThrough.h"
#include "steps_Bench.h"

namespace nb::alg::integers::test {
namespace {

// Row A is built here without a bench, because workThrough takes a laid-out row, not a string.
// Empty cells are hidden last, once it is settled which ones the expression fills.
Row rowA(std::string_view expression) {
    Row a = makeRow('A');
    layOutRow(a, expression);
    hideEmptyCells(a);
    return a;
}

struct WorkRow {
    const char* name;
    const char* expression;
    char lastRow;        // the row that holds the result
    const char* result;
};

class WorkThroughTable : public ::testing::TestWithParam<WorkRow> {};

TEST_P(WorkThroughTable, StepsTypedKeyByKeyEndWithTheResult) {
    const WorkRow& r = GetParam();
    const WorkedThrough w = workThrough(rowA(r.expression));
    ASSERT_TRUE(w.workable);
    // Row B takes the first step, so the count is the distance from A: 2*3*4*5+1 passes through 6,
    // 24, 120 and 121, four steps, and 'E' - 'A' is 4. Every table row ends in B or later, so past
    // this check back() has an element to return.
    ASSERT_EQ(static_cast<int>(w.steps.size()), r.lastRow - 'A');
    EXPECT_EQ(w.steps.back().line, r.result);

    StepBench b(r.expression);
    char row = 'B';
    for (const Step& s : w.steps) {
        // Each step has to leave the focus in cell 1 of the next row. The test stops otherwise,
        // since further keys would land in the wrong cell.
        ASSERT_EQ(b.focusRow, row) << s.keys;
        ASSERT_EQ(b.focusCellK, 1) << s.keys;
        b.type(s.keys);
        EXPECT_EQ(b.worksheetLine(integers::worksheetLine(row)), s.line);
        ASSERT_EQ(b.said.size(), s.last ? 2u : 0u) << "row " << row << " " << s.keys << ": "
                                                  << (b.said.empty() ? "" : b.said.front());
        ++row;
    }
    EXPECT_EQ(b.totalErrors(), 0);
    EXPECT_EQ(b.expressionsDone, 1);
    EXPECT_EQ(b.read.back(), r.result);
    EXPECT_EQ(b.said, (std::vector<std::string>{"Resultats ", "Fin "}));
}

// Products are worked one at a time, but a run of additions is a single step: FourteenNumbers does
// 2*3, then adds twelve ones and 6 at once, and so ends in C with 18.
const WorkRow kWork[] = {
    {"CurlySquareRound", "{[(2+3)*4]-5}:3=", 'E', "5"},
    {"EightRows", "(2*1*1*1*1*1)+[(1+2)+3]=", 'I', "8"},
    {"FourteenNumbers", "1+1+1+1+1+1+1+1+1+1+1+1+2*3=", 'C', "18"},
    {"CurlyRound", "{(2*3+1)*4-2}:2=", 'F', "13"},
    {"EndsInB", "6*7=", 'B', "42"},
    {"EndsInC", "2*3+4=", 'C', "10"},
    {"EndsInD", "(1+2)*(3+4)+5=", 'D', "26"},
    {"EndsInE", "2*3*4*5+1=", 'E', "121"},
    {"EndsInF", "[(1+2)*3+4]:13+5=", 'F', "6"},
    {"EndsInG", "{[(8-2)*3-(1+1)]:4}*5+1=", 'G', "21"},
    {"EndsInH", "1*1*1*1*1*1*1*2=", 'H', "2"},
    {"EndsInI", "1*1*1*1*1*1*1*1*2=", 'I', "2"},
    {"RunPastTheLastCell", "2*3+1+1+1+1+1+1+1+1+1+1+1=", 'C', "17"},
    {"SquareRunThenChain", "1*1*1*1*1*2+[1+1+1+1+(1+1)]=", 'I', "8"},
};
INSTANTIATE_TEST_SUITE_P(Table, WorkThroughTable, ::testing::ValuesIn(kWork),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefuseRow {
    const char* name;
    const char* expression;
    bool workable;
};
class LoadingCheck : public ::testing::TestWithParam<RefuseRow> {};

TEST_P(LoadingCheck, RefusesWhatTheTableCannotFinish) {
    EXPECT_EQ(workThrough(rowA(GetParam().expression)).workable, GetParam().workable);
}

const RefuseRow kRefuse[] = {
    {"NineSteps", "1*1*1*1*1*1*1*1*1*2=", false},
    {"StepPastRowFsLastCell", "1*1*1*1*1*2+1+1+1+1+1+1+1=", false},
    {"EightSteps", "1*1*1*1*1*1*1*1*2=", true},
    {"DivisionByZero", "(2-2)+4:(1-1)=", false},
    {"ValueOver999", "[(500+500)-1]*1=", false},
    {"NegativeRun", "(2-5)+4=", false},
    {"SingleNumber", "7=", false},
};
INSTANTIATE_TEST_SUITE_P(Table, LoadingCheck, ::testing::ValuesIn(kRefuse),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nb::alg::integers::test
