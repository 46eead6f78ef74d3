// The simulated pupil's own arithmetic and its reading of a marked row: the
// truth the soak checks the tutors against must itself be right.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "Escapes.h"
#include "LineFit.h"
#include "Oracle.h"
#include "Pupil.h"
#include "Tutors.h"

namespace soak {
namespace {

struct ValueCase {
    const char* text;
    const char* value;  // "none": no value
};

TEST(PupilOracle, ValuesExactlyWithUsualPrecedence) {
    const ValueCase cases[] = {
        {"2+3*4=", "14"},          {"48:2:4:2=", "3"},         {"{[(2+3)*4]-5}:3=", "5"},
        {"(-2)^3+4*5=", "12"},     {"-2^2=", "4"},            {"4:[(2^2)]+1=", "2"},
        {"(6*((6)+1))=", "42"},    {"2*(3+4)^2-[1+1]^2=", "94"}, {"1/2:3/4=", "2/3"},
        {"1/2+1/3=", "5/6"},       {"7:2=", "7/2"},            {"5=", "5"},
        {"(8):(2):1:6=", "2/3"},   {"4:0=", "none"},           {"0^0+1=", "none"},
        {"(2+3]=", "none"},        {"2+=", "none"},            {"2x3=", "none"},
        {"-3^2/4+1/2=", "17/16"},  {"(2/3)^2=", "4/9"},         {"{[1/2+(1/3)^0]}^2=", "9/4"},
    };
    for (const ValueCase& c : cases) {
        const auto v = evaluate(c.text);
        if (std::string(c.value) == "none") {
            EXPECT_FALSE(v) << c.text;
        } else {
            ASSERT_TRUE(v) << c.text;
            EXPECT_EQ(numberText(*v), c.value) << c.text;
        }
    }
}

// The pupil's reading of a line a teacher spaced, and its own writers of
// such lines: a spaced line reads as the line it was, a blank put inside a
// number leaves none to read.
TEST(PupilOracle, ReadsPastBlanksBetweenPartsButNotInsideANumber) {
    const struct {
        const char* written;
        const char* read;  // "none": no line
    } cases[] = {
        {"( 2 + 3 ) * 4 =", "(2+3)*4="},
        {"\t1/2 +\t1/3 = ", "1/2+1/3="},
        {"- 2 ^ 3=", "-2^3="},
        {"1 2+3=", "none"},
        {"4+5\t 6=", "none"},
    };
    for (const auto& c : cases) {
        const auto read = readPastBlanks(c.written);
        EXPECT_EQ(read ? *read : "none", c.read) << c.written;
    }
    std::mt19937 rng(7);
    for (const char* line : {"2+3=", "{[(2+3)*4]-5}:3=", "(-12)*3^2=", "1/2+10/3=", "7="}) {
        for (int i = 0; i < 50; ++i) {
            const std::string s = spaced(rng, line);
            EXPECT_NE(s.find_first_of(" \t"), std::string::npos) << s;
            EXPECT_EQ(readPastBlanks(s).value_or("none"), line) << s;
            const std::string split = blankInANumber(rng, line);
            EXPECT_FALSE(readPastBlanks(split)) << split;
        }
    }
}

// A reproduction's task text: line ends, tabs and backslashes escaped, so
// that the one-line reproduction gives the task back as it was written.
TEST(PupilReproductions, TaskTextsComeBackFromTheirEscapes) {
    for (const std::string task : {"2 +\t3=\r\n4*5=", "1/2\\3=\n", "\\t+1="}) {
        const std::string shown = escaped(task);
        EXPECT_EQ(shown.find_first_of("\r\n\t"), std::string::npos) << shown;
        EXPECT_EQ(unescaped(shown), task) << shown;
    }
}

TEST(PupilOracle, TraceFlagsQuotientsThatAreNotWhole) {
    Trace t;
    ASSERT_TRUE(evaluate("7:2*2=", &t));
    EXPECT_TRUE(t.inexactDivision);
    Trace even;
    ASSERT_TRUE(evaluate("8:2*3-20=", &even));
    EXPECT_FALSE(even.inexactDivision);
    EXPECT_EQ(even.smallest, -8);
}

// Row A's text with one colour letter per token (T teal, R red, B blue, F fuchsia).
Toks coloured(const char* text, const char* colours) {
    Toks t = *parse(text);
    for (std::size_t i = 0; i < t.size(); ++i) t[i].colour = colours[i];
    return t;
}

struct StepCase {
    const char* row;
    const char* colours;
    bool signedRows;
    std::vector<std::string> next;  // every way of writing it, most likely first
};

TEST(PupilReadsColours, WorksTheMarkedOperations) {
    const StepCase cases[] = {
        // a red chain: its first pair only
        {"2*3*4", "RRRRR", false, {"6*4"}},
        // a blue run: summed whole
        {"1+2-3+4", "BBBBBBB", false, {"4"}},
        // a group in it one term: a "-" in front of it takes all of it
        {"(5-{1+1}+1)", "TBBTBBBTBBT", false, {"4"}},
        {"(-1+15-{8-6}-12)", "TBBBBTBBBTBBT", true, {"0"}},
        // two groups marked at once
        {"(1+2)*(3+4)", "TBBBTTTBBBT", false, {"3*7"}},
        // the bracket that held exactly the operation goes with it
        {"{(3+4)-(2*3)}+1", "TTTTTTTTRRRTTTT", false, {"{(3+4)-6}+1"}},
        // a lone operand's bracket taken in, or kept round the result
        {"(4)*3", "TRTRR", false, {"12", "(12)"}},
        {"[4]*3", "TRTRR", false, {"12", "[12]", "(12)"}},
        // lone operand brackets taken in close round the result innermost first
        {"10-{[(7)]-1}", "TTTTTBTTBBT", false, {"10-6", "10-{6}", "10-(6)", "10-{[6]}", "10-{(6)}", "10-{[(6)]}"}},
        // a negative result may take its own round bracket
        {"5-9+1", "TTTTT", true, {}},
        {"2*(-3)+1", "RRTRTTT", true, {"-6+1", "(-6)+1"}},
        {"-7*7*(-6)", "RRRTTTT", true, {"-49*(-6)", "(-49)*(-6)"}},
        // a power on a number, and on a bracket round one number
        {"(-2)^3+4", "TTFTT", true, {"-8+4", "(-8)+4"}},
        {"2^3-1", "FTT", true, {"8-1"}},
        // a power and a pair of other groups in the same step
        {"5*6*(3^2)", "RRRTTFT", true, {"30*9"}},
        // a power of a power: the outer bracket's exponent raises the number
        // and that bracket goes; the inner one stays with its own exponent
        {"{[(669)^0]^0-2*[9]}-(-6)", "TTTFTFTRRTRTTTTTT", true,
         {"{(1)^0-18}-(-6)", "{(1)^0-[18]}-(-6)", "{(1)^0-(18)}-(-6)"}},
        {"[(-2)^3]^1-2*[9]", "TTFTFTRRTRT", true, {"(-2)^3-18", "(-2)^3-[18]", "(-2)^3-(18)"}},
        {"{(2)^3}^2-2*{9}", "TTFTFTRRTRT", false, {"(4)^3-18", "(4)^3-{18}", "(4)^3-(18)"}},
        {"2*[9]-{[(2)^3]^2}^2", "RRTRTTTTTFTFT", false, {"18-{(4)^3}^2", "[18]-{(4)^3}^2", "(18)-{(4)^3}^2"}},
    };
    for (const StepCase& c : cases) EXPECT_EQ(nextRows(coloured(c.row, c.colours), c.signedRows), c.next) << c.row;
}

TEST(PupilReadsColours, KnowsWhichNumbersTheStepComputes) {
    struct Case {
        const char* row;
        const char* colours;
        std::vector<bool> results;  // per number of the next rows, in order
    };
    const Case cases[] = {
        {"2+3*4-1", "TTRRRTT", {false, true, false}},
        {"2*3*4", "RRRRR", {true, false}},
        {"(1+2)*(3+4)", "TBBBTTTBBBT", {true, true}},
        {"2^3-1", "FTT", {true, false}},
        {"5*6*(3^2)", "RRRTTFT", {true, true}},
    };
    for (const Case& c : cases) {
        std::vector<bool> results;
        nextRows(coloured(c.row, c.colours), false, &results);
        EXPECT_EQ(results, c.results) << c.row;
    }
}

TEST(PupilKeys, BracketsAndOperatorsByLetterSignsAsTyped) {
    EXPECT_EQ(keysOf("{[(-2)+3]*4}:5="), "asd-2cq3xe4zr5 ");
    EXPECT_EQ(keysOf("-3-(-1)"), "-3wd-1c");
    // an exponent is one key
    EXPECT_EQ(keysOf("(2)^3+4^0"), std::string("d2c") + exponentKey(3) + "q4" + exponentKey(0));
}

TEST(PupilTasks, EveryTaskKeepsItsShape) {
    std::mt19937 rng(7);
    const TaskShape shapes[] = {{false, false, 8, 999, 20}, {true, true, 9, 999, 12}};
    for (const TaskShape& shape : shapes) {
        for (int i = 0; i < 300; ++i) {
            const std::string task = randomTask(rng, shape);
            Trace t;
            const auto v = evaluate(task, &t);
            ASSERT_TRUE(v) << task;
            EXPECT_FALSE(t.inexactDivision) << task;
            EXPECT_LE(t.largest, shape.maxValue) << task;
            if (!shape.signs) {
                EXPECT_GE(t.smallest, 0) << task;
            }
            if (!shape.powers) {
                EXPECT_EQ(task.find('^'), std::string::npos) << task;
            }
            EXPECT_EQ(task.back(), '=');
        }
    }
}

// The power tutor's lines to refuse hold 0^0 now and then, standing or met
// after steps: each has a value once its powers of 0 go, and the pupil's own
// reckoning refuses it as a line with no value.
TEST(PupilTasks, LinesToRefuseHoldZeroToTheZero) {
    const TaskShape& shape = [] {
        for (const TutorKind& k : tutorKinds())
            if (std::string(k.name) == "powers") return k.shape;
        return TaskShape{};
    }();
    ASSERT_TRUE(shape.powers);
    std::mt19937 rng(11);
    std::set<std::string> zeroToZero;
    for (int i = 0; i < 400; ++i) {
        const std::string line = refusedLine(rng, shape);
        std::string without = line;
        for (std::size_t at; (at = without.find("^0")) != std::string::npos;) without.erase(at, 2);
        if (evaluate(line) || !evaluate(without)) continue;
        zeroToZero.insert(line);
        EXPECT_EQ(ownUnfit(line, shape), Unfit::Incoherent) << line;
    }
    EXPECT_FALSE(zeroToZero.empty());
}

// The pupil reads the power tutor's colours as its step plan does: a
// bracket's power is worked when its number is fuchsia with the exponent; an
// exponent left fuchsia over a teal number (the marker's run pass turned the
// number back) is copied.
TEST(PupilReading, ABracketPowerIsWorkedOnlyWithItsNumber) {
    const struct {
        const char* task;
        const char* next;  // the first row the pupil would type
    } cases[] = {
        {"-5-(0)^2*1*12*(3^1-2)+(-5)=", "-5-(0)^2*1*12*(3-2)+(-5)"},
        {"1+(3)^2*4+(5^2+1)=", "1+(3)^2*4+(25+1)"},
        {"2*(3)^2+1=", "2*9+1"},
        // the pair and the power of a power are worked in one step
        {"{[(669)^0]^0-2*[9]}-(-6)=", "{(1)^0-18}-(-6)"},
    };
    for (const auto& c : cases) {
        for (const TutorKind& kind : tutorKinds()) {
            if (std::string(kind.name) != "powers") continue;
            auto t = kind.make();
            t->start(c.task);
            const auto above = t->above();
            ASSERT_TRUE(above) << c.task;
            const auto rows = nextRows(*above, t->signedRows());
            ASSERT_FALSE(rows.empty()) << c.task;
            EXPECT_EQ(rows[0], c.next) << c.task;
        }
    }
}

// Every way of writing a row is offered, however many lone numbers it holds:
// here the signed first number's kept bracket is the only way the tutor takes.
TEST(PupilReading, EveryWayOfARowWithManyLoneNumbers) {
    for (const TutorKind& kind : tutorKinds()) {
        if (std::string(kind.name) != "signed") continue;
        auto t = kind.make();
        t->start("(-3)*[8-(-13)]+(7)-[15-(-6)]+14=");
        const auto above = t->above();
        ASSERT_TRUE(above);
        const auto rows = nextRows(*above, t->signedRows());
        EXPECT_EQ(rows.size(), 64u);
        EXPECT_NE(std::find(rows.begin(), rows.end(), "(-3)*21+7-21+14"), rows.end());
    }
}

}  // namespace
}  // namespace soak
