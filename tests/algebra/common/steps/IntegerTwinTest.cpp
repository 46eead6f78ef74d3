// Whole expressions worked through rows B to I: the rows the integer tutor's
// loading check took in its twin, typed again key by key into a step-row
// checker of the tests' own, and what the tutor refuses to lay.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <random>

#include "algebra/common/TaskParser.h"
#include "algebra/common/steps/Bench.h"
#include "algebra/integers/InstantWindow.h"
#include "algebra/common/Twins.h"
#include "app/Context.h"

namespace nb::alg::integers::test {
namespace {

Row rowA(std::string_view expression) {
    Row a = makeRow('A');
    layOutRow(a, expression);
    hideEmptyCells(a);
    return a;
}

// Whether the tutor lays the line as a task line: row A holds it, its "=" last.
bool laid(const std::string& line) {
    headless::InstantWindow w;
    app::Flags flags;
    IntegerTutor t(w, flags);
    w.tutor = &t;
    t.formCreate();
    w.memo = line;
    t.answer();
    return endsWithEquals(t.row('A'));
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
    app::Flags flags;
    const TwinVerdict w = workInIntegerTwin(r.expression);
    ASSERT_TRUE(w.worked()) << twinOutcomeName(w.outcome) << ": " << w.detail;
    ASSERT_EQ(static_cast<int>(w.steps.size()), r.lastRow - 'A');
    EXPECT_EQ(w.result, r.result);
    EXPECT_TRUE(laid(r.expression));

    StepBench b(r.expression);
    char row = 'B';
    for (std::size_t i = 0; i < w.steps.size(); ++i) {
        const bool last = i + 1 == w.steps.size();
        const std::string& keys = w.steps[i];
        ASSERT_EQ(b.focusRow, row) << keys;
        ASSERT_EQ(b.focusCellK, 1) << keys;
        b.type(keys);
        EXPECT_EQ(b.worksheetLine(alg::worksheetLine(row)), last ? r.result : keys);
        ASSERT_EQ(b.said.size(), last ? 2u : 0u) << "row " << row << " " << keys << ": "
                                                 << (b.said.empty() ? "" : b.said.front());
        ++row;
    }
    EXPECT_EQ(b.totalErrors(), 0);
    EXPECT_EQ(b.expressionsDone, 1);
    EXPECT_EQ(b.read.back(), r.result);
    EXPECT_EQ(b.said, (std::vector<std::string>{"Resultats ", "Fin "}));
}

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
    // a number alone in a bracket inside a group of that kind is one of its numbers
    {"LoneNumberPairedInItsGroup", "(2*(3)+4)*5=", 'D', "50"},
    {"LoneNumberPairedLastInItsGroup", "(1+(3)*2)=", 'C', "7"},
    {"LoneNumberInARunOfItsGroup", "(2+(3)+4)*5=", 'C', "45"},
    // a number alone in its bracket reaches row H's last cell
    {"LoneBracketInRowHsLastCell", "1*1*1*1*1*1*1*1+1+[2]=", 'I', "4"},
    // a number in two brackets of its own beside a pair, copied with one of
    // them, and in the fourteenth cell with none
    {"TwoOwnBracketsBesideAPair", "[2*2-[(2)]-1]=", 'C', "1"},
    {"TwoOwnBracketsBesideAPairCurly", "{4*3-{[2]}+3}=", 'C', "13"},
    {"TwoOwnBracketsInTheFourteenthCell", "1+1+1+1+1+1+1+1+1+1+1+1*1-{(2)}=", 'C', "10"},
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
    EXPECT_EQ(laid(GetParam().expression), GetParam().workable);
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

// ---------------------------------------------------------------- generated expressions

// The value of an expression string, brackets of any kind, left to right, in
// whole numbers; nothing when it does not read, or where a divisor is 0 or a
// quotient is not whole.
std::optional<long long> valueOf(std::string_view t) {
    if (!t.empty() && t.back() == '=') t.remove_suffix(1);
    std::size_t i = 0;
    bool bad = false;
    std::function<long long()> sum;
    auto factor = [&]() -> long long {
        if (i < t.size() && std::string_view("{[(").find(t[i]) != std::string_view::npos) {
            ++i;
            const long long v = sum();
            if (i < t.size() && std::string_view("}])").find(t[i]) != std::string_view::npos) ++i;
            else bad = true;
            return v;
        }
        long long v = 0;
        const std::size_t from = i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) v = v * 10 + (t[i++] - '0');
        bad = bad || i == from;
        return v;
    };
    auto product = [&] {
        long long v = factor();
        while (i < t.size() && (t[i] == '*' || t[i] == ':')) {
            const char op = t[i++];
            const long long w = factor();
            if (op == ':' && (w == 0 || v % w != 0)) bad = true;
            v = op == '*' ? v * w : w ? v / w : 0;
        }
        return v;
    };
    sum = [&] {
        long long v = product();
        while (i < t.size() && (t[i] == '+' || t[i] == '-')) {
            const char op = t[i++];
            const long long w = product();
            v = op == '+' ? v + w : v - w;
        }
        return v;
    };
    const long long v = sum();
    if (bad || i != t.size()) return std::nullopt;
    return v;
}

// Random expressions of up to fourteen numbers, brackets nested curly, square,
// round. Every one the tutor lays has its twin's rows typed through the tests'
// own checker without a refusal, and every step keeps the expression's value
// with its brackets paired; none with a division by 0 or one that does not
// come out even is laid.
TEST(IntegerTwin, GeneratedExpressionsTypeWithoutARefusal) {
    std::mt19937 rng(7);
    auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    std::function<std::string(int, int&)> gen = [&](int depth, int& numbers) {
        std::string s;
        const int terms = 1 + below(4);
        for (int i = 0; i < terms && numbers < 14; ++i) {
            if (i) s += "+-*:"[below(4)];
            if (depth < 3 && numbers < 12 && below(4) == 0) {
                const int kind = depth + below(3 - depth);
                s += "{[("[kind] + gen(kind + 1, numbers) + "}])"[kind];
            } else {
                s += std::to_string(1 + below(below(2) ? 9 : 30));
                ++numbers;
            }
        }
        return s;
    };
    int typed = 0;
    for (int n = 0; typed < 300; ++n) {
        ASSERT_LT(n, 10000);
        int numbers = 0;
        const std::string e = gen(0, numbers) + "=";
        const Row a = rowA(e);
        if (numbers > 14 || checkWorkable(a) != Unworkable::None) continue;
        const bool taken = laid(e);
        if (!valueOf(e)) {
            EXPECT_FALSE(taken) << e;
            continue;
        }
        if (!taken) continue;
        ++typed;
        app::Flags flags;
        const TwinVerdict w = workInIntegerTwin(e);
        ASSERT_TRUE(w.worked()) << e;
        StepBench b(e);
        char row = 'B';
        for (std::size_t i = 0; i < w.steps.size(); ++i) {
            const bool last = i + 1 == w.steps.size();
            const std::string& keys = w.steps[i];
            ASSERT_EQ(b.focusRow, row) << e;
            b.type(keys);
            ASSERT_EQ(b.totalErrors(), 0) << e << " row " << row << ": " << keys;
            const std::string line = last ? w.result : keys;
            ASSERT_EQ(b.worksheetLine(alg::worksheetLine(row)), line) << e;
            ASSERT_EQ(valueOf(line), valueOf(e)) << e << " row " << row << ": " << line;
            ++row;
        }
        EXPECT_EQ(b.expressionsDone, 1) << e;
    }
}

}  // namespace
}  // namespace nb::alg::integers::test
