// The loading check's twin: which rows are steps of the row before by the
// order of operations alone, and the walk's verdict on a scripted tutor for
// every way a line can fail (a key refused or ignored, a row that is no step,
// a wrong result, no plan, too many tries) and for the ways of a term tried
// in turn.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "algebra/common/LoadingTwin.h"
#include "algebra/common/ReadyOperations.h"

namespace nb::alg::test {
namespace {

// The characters a ready operation covers, between "<" and ">".
std::string shownReady(std::string_view row) {
    const MarkedExpression m = readyOperations(row);
    std::string s;
    bool in = false;
    for (std::size_t i = 0; i < m.text.size(); ++i) {
        if (m.marked[i] != in) s += m.marked[i] ? '<' : '>';
        in = m.marked[i];
        s += m.text[i];
    }
    return s;
}

TEST(ReadyOperations, OnlyOperationsWhoseOperandsAreNumbers) {
    const std::pair<const char*, const char*> rows[] = {
        {"2+3*4=", "2+<3*4>="},
        {"(1+(2+3)*4)=", "1+(<2+3>)*4="},  // the row's own group groups nothing more
        {"12:2*3=", "<12:2*3>="},          // from the chain's start
        {"(5+1):2*3=", "(<5+1>):2*3="},    // 2*3 would divide by 6
        {"10-2+3=", "<10-2+3>="},
        {"(5+5)-2+3=", "<5+5-2+3>="},      // a sum's group at its start groups nothing
        {"9-(5*5)-2+3=", "9-<5*5>-2+3="},  // never 2+3 after a "-"
        {"9-(5+5)-2+3=", "<9-(5+5)-2+3>="},  // a group of a sum one of its run's numbers
        {"2*3-(4+1)=", "<2*3>-(<4+1>)="},    // ... never after a product
        {"8+(7+6)-9=", "<8+7+6-9>="},      // nor a group of a sum after a "+"
        {"(2^3:4)*5=", "<2^3>:4*5="},      // nor a group of a product at a product's start
        {"-18+[-28]^1-13=", "<-18+[-28]^1-13>="},  // a number raised to 1 is that number
        {"12:(4+0)*2*3=", "12:(<4+0>)*<2*3>="},  // after a "*"
        {"[(7)]-1=", "<7-1>="},            // a number alone in its brackets is a number,
        {"[2*2-[(2)]-1]=", "<2*2>-2-1="},  // its own brackets no part of the order
        {"2*3^2+1=", "2*<3^2>+1="},        // a power first
        {"(-2)^3+4*5=", "<(-2)^3>+<4*5>="},
        {"[(2^3)^1]=", "[<(2^3)^1>]="},    // a power of a power, as a whole
        {"{[(3)^2]}^2-1=", "<{[(3)^2]}^2>-1="},  // ... a bracket between them grouping nothing
        {"{[3^2]}^2-1=", "<{[3^2]}^2>-1="},
        {"1/2:3/4+1=", "<1/2:3/4>+1="},    // fractions are numbers
        {"7=", "7="},
        {"(2+3=", "(2+3="},  // not an expression: nothing marked
    };
    for (const auto& [row, ready] : rows) EXPECT_EQ(shownReady(row), ready) << row;
}

// A row before, a row after, and whether the step check takes the one for a
// step of the other.
struct StepCase {
    const char* before;
    const char* after;
    bool step;
};
template <std::size_t N>
void expectSteps(const StepCase (&cases)[N]) {
    for (const StepCase& c : cases)
        EXPECT_EQ(stepOfTheRow<WholeArithmetic>(c.before, c.after), c.step) << c.before << " -> " << c.after;
}

TEST(ReadyOperations, AStepWorksReadyOperationsOnlyEachToItsValue) {
    const StepCase cases[] = {
        {"(1+(2+3)*4)=", "(1+5*4)=", true},
        {"(1+(2+3)*1)=", "(6*1)=", false},  // the sum before the product, of the same value
        {"(8+(7+6)-9)=", "(21-9)=", true},  // the inner group groups nothing the sum does not
        {"(14+[16*15]+(12*16)+11+[14-7]+172)=", "(14+240+192+11+[14-7]+172)=", true},
        {"(14+240+192+11+[14-7]+172)=", "636=", true},
        {"9-(7+6)-2=", "9-7+4=", false},  // a group after a "-" groups
        {"(5-{1+1}+1)=", "4=", true},      // ... and its run takes it whole
        {"(5-{1+1}+1)=", "(5-2+1)=", true},
        {"(5-{1+1}+1)=", "(4-1+1)=", false},  // 5-1 no part of the run: the group is whole
        {"(12-{10-0}+3)=", "5=", true},
        {"(12-{10-0}+3)=", "(2-0+3)=", false},
        {"2*3-(4+1)=", "1=", false},
        {"(8+(7+6)-9)=", "(8+13-9)=", true},
        {"2*3*4*5=", "6*20=", true},        // pairs of one chain of "*"
        {"12:2*3=", "12:6=", false},        // 2*3 first is another value
        {"12:2*3=", "6*3=", true},
        {"[3]*5+7=", "[15]+7=", true},      // a bracket may stay round a result
        {"10-{[(7)]-1}=", "10-6=", true},   // or go
        // a negative number first in its group needs no bracket of its own
        // there: kept or left out, it groups nothing
        {"{[-5]*{[(15)]-13}*13}=", "{-5*{[2]}*13}=", true},
        {"{[-5]*{[(15)]-13}*13}=", "{[-5]*{[2]}*13}=", true},
        // a number's own brackets outside the step: any of them kept or gone,
        // as the tutor's row keeps them
        {"[2*2-[(2)]-1]=", "[4-(2)-1]=", true},
        {"[2*2-[(2)]-1]=", "[4-[2]-1]=", true},
        {"{4*3-{[2]}+3}=", "{12-[2]+3}=", true},
        {"1+1+1+1+1+1+1+1+1+1+1+1*1-{(2)}=", "1+1+1+1+1+1+1+1+1+1+1+1-2=", true},
        {"[2*2-[(2)]-1]=", "[2-1]=", false},  // never worked with the operations round it
        {"3*[1]+[(8)^0]^7+3=", "3+(2097152)^0+3=", true},  // a power of a power, either exponent first
        // ... also with a bracket of no exponent between the two, which groups nothing
        {"(2*1)+{[(3)^2]}^2=", "2+{[(9)^2]}=", true},
        {"(2*1)+{[(3)^2]}^2=", "2+{[9]}^2=", true},
        {"{[(3)^2]}^3-1=", "{[(27)^2]}-1=", true},
        {"{[(3)^2]}^2-1=", "80=", false},  // the power and the difference at once
        {"{[(3)^2]}^2*2=", "{[(9)^2]}*2=", true},
        {"{[(3)^2]}^2*2=", "162=", false},
        {"[(2^3)^1]=", "[(8)^1]=", true},
        {"[(2^3)^1]+2^2=", "[(8)^1]+2=", false},  // 2^2 worked to another value
        {"2+3=", "2+3=", false},            // no progress
        {"2+3=", "6=", false},              // another value
        // a group is worked before what stands round it takes part of it:
        // whole with its neighbours, or among its own numbers
        {"1+{2+3+4}=", "6+4=", false},
        {"1+{2+3+4}=", "1+9=", true},
        {"1+{2+3+4}=", "10=", true},
        {"{2+3+4}+1=", "2+8=", false},
        {"{2+3+4}+1=", "9+1=", true},
        {"{2+3+4}+1=", "5+4+1=", true},
        {"(8+(7+6)-9)=", "(15+6-9)=", false},
        {"2*{3*4}*5=", "6*4*5=", false},
        {"2*{3*4}*5=", "24*5=", true},
        {"[(7)+{[(0)+2]+(9)}+(1)]=", "[9]+9+1=", false},  // a square group read from the first "]"
        {"[(7)+{[(0)+2]+(9)}+(1)]=", "[(7)+{2+(9)}+(1)]=", true},
    };
    expectSteps(cases);
}

// A ready run a whole number cannot work (4:8 after a "*") is copied, or
// worked up to the operation that has no value: it never lets a row through
// unjudged, so a row that works a power and the product it stands in at
// once, or a group and what stands round it, is no step however its value
// comes out ("*1", ":1", "+0", "^1", "^0", a result equal to the operand
// beside it).
TEST(ReadyOperations, AStepIsJudgedByItsOperationsNotByACoincidenceOfValues) {
    const StepCase cases[] = {
        {"2*{1}^2*4:8=", "2*4:8=", false},  // the power and the product it stands in, at once
        {"2*{1}^2*4:2=", "2*4:2=", false},  // the same where 4:2 has a value
        {"2*{1}^2*4:8=", "2*1*4:8=", true},
        // a raised group is no operand of the run round it: its power first
        {"(7-[1+17]^1+201552)=", "201541=", false},
        {"(7-[1+17]^1+201552)=", "(7-[18]^1+201552)=", true},
        {"2*{5}^0*4:8=", "2*4:8=", false},
        {"2*{1}^2*1*4:8=", "2*4:8=", false},
        {"2*{1}^2*1*4:8=", "2*1*4:8=", true},  // 1*4 worked up to the division with no value
        {"{1+1}*5*2:4=", "{1+1}*10:4=", true},
        // a piece after a "*", and a number's power, each ready alone
        {"[+17-10]^1*6:[7]*[-1*7]-8=", "[+17-10]^1*6:[7]*[-7]-8=", true},
        {"{13}*(-12:12)^4+459^2*9^1:243=", "{13}*(-1)^4+210681*9:243=", true},
        {"{1+1}*5*2:4=", "{2}*5*2:4=", true},
        // a first number's "+" is its sign: the run is a product all the same
        {"(1-6)*(+4:4):5=", "(1-6)*1:5=", true},
        {"{1-6}*{+4*1}:5=", "{1-6}*4:5=", true},
        {"{1+1}*5*2:4=", "5=", false},
        {"(1+1)*4:8=", "1=", false},       // the group, the product and the division in one
        {"(1+1)*4:8=", "2*4:8=", true},
        {"{(1+1)}^1*4:8=", "1=", false},
        {"{3-1}*4:8=", "1=", false},
        {"{3-1}*4:8=", "2*4:8=", true},
        {"5+{0}^2*4:8=", "5=", false},     // "+0" read as gone
        {"5+{0}^2*4:8=", "5+0*4:8=", true},
        {"6:{1}^3*4:8=", "6*4:8=", false},  // ":1" read as gone
        {"2*3^2=", "18=", false},           // a power before the product it stands in
        {"2*3^2=", "2*9=", true},
    };
    expectSteps(cases);
}

// A tutor played from a script: each row it shows has its step's plan, and
// each key it takes, refuses or ignores; "=" lays the row the script names.
struct Script {
    std::map<std::string, PlannedStep> plans;     // by the row in work
    std::map<std::string, std::string> next;      // the row "=" lays after a row typed, or "#N" the result N
    std::set<std::string> refused, ignored;       // keys, as typed after the row in work: "ROW|KEYS"
    std::set<std::string> ignoredAfterFirst;      // keys every twin but the first ignores
    bool lays = true;
    bool copies = false;  // a twin may be copied
    int made = 0;         // twins made
    int copied = 0;       // copies made
};

class ScriptedTwin : public TwinTutor {
public:
    explicit ScriptedTwin(Script& s) : s_(s), n_(++s_.made) {}
    bool lay(std::string_view line) override {
        row_ = std::string(line);
        return s_.lays;
    }
    std::string rowInWork() override { return row_; }
    std::optional<PlannedStep> plannedStep() override {
        const auto it = s_.plans.find(row_);
        if (it == s_.plans.end()) return std::nullopt;
        return it->second;
    }
    void key(const std::string& k) override {
        const std::string at = row_ + "|" + typed_ + k;
        if (s_.refused.count(at)) {
            ++errors_;
            return;
        }
        if (s_.ignored.count(at) || (n_ > 1 && s_.ignoredAfterFirst.count(at))) return;
        typed_ += k;
        if (k != "=") return;
        const auto it = s_.next.find(row_ + "|" + typed_);
        if (it == s_.next.end()) return;  // a row the script has no step for stays typed
        const std::string next = it->second;
        typed_.clear();
        if (next[0] == '#') result_ = next.substr(1);
        else row_ = next;
    }
    std::string seen() override { return row_ + "|" + typed_ + "|" + result_; }
    long errors() override { return errors_; }
    bool finished() override { return !result_.empty(); }
    std::string result() override { return result_; }
    std::unique_ptr<TwinTutor> copy() override {
        if (!s_.copies) return nullptr;
        ++s_.copied;
        return std::make_unique<ScriptedTwin>(*this);
    }

private:
    Script& s_;
    int n_;  // which twin of the walk this is, from 1
    std::string row_, typed_, result_;
    long errors_ = 0;
};

TwinKeys keys(const std::string& s) { return plannedAsTyped(s).terms[0][0]; }

// 2*3+4=: the product, then the sum.
Script twoSteps() {
    Script s;
    s.plans["2*3+4="] = plannedAsTyped("6+4=");
    s.next["2*3+4=|6+4="] = "6+4=";
    s.plans["6+4="] = plannedAsTyped("10=");
    s.next["6+4=|10="] = "#10";
    return s;
}

TwinVerdict walk(Script& s, const std::string& line, int tries = 256) {
    static const TwinArithmetic whole = twinArithmetic<WholeArithmetic>();
    return workInTwin([&s] { return std::make_unique<ScriptedTwin>(s); }, line, whole, 64, tries);
}

TEST(LoadingTwin, WorksALineToItsValueStepByStep) {
    Script s = twoSteps();
    const TwinVerdict v = walk(s, "2*3+4=");
    EXPECT_EQ(v.outcome, TwinOutcome::Worked) << v.detail;
    EXPECT_EQ(v.steps, (std::vector<std::string>{"6+4=", "10="}));
    EXPECT_EQ(v.result, "10");
    EXPECT_EQ(s.made, 1);
}

TEST(LoadingTwin, RefusesWhereTheTutorWouldStopOrMislead) {
    struct Failing {
        const char* name;
        void (*change)(Script&);
        const char* line;
        TwinOutcome outcome;
    };
    const Failing cases[] = {
        {"AKeyRefused", [](Script& s) { s.refused.insert("6+4=|1"); }, "2*3+4=", TwinOutcome::KeyRefused},
        {"AKeyIgnored", [](Script& s) { s.ignored.insert("2*3+4=|6+"); }, "2*3+4=", TwinOutcome::KeyIgnored},
        {"ARowOfAnotherValue", [](Script& s) { s.next["6+4=|10="] = "#11"; }, "2*3+4=", TwinOutcome::WrongResult},
        {"NoPlan", [](Script& s) { s.plans.erase("6+4="); }, "2*3+4=", TwinOutcome::NoPlan},
        {"NotLaid", [](Script& s) { s.lays = false; }, "2*3+4=", TwinOutcome::NotLaid},
        {"NoValue", [](Script&) {}, "7:2=", TwinOutcome::NoValue},
        // the sum 1+2+3 before the product, a row of the line's value all the same
        {"NotAStep",
         [](Script& s) {
             s.plans["(1+(2+3)*1)="] = plannedAsTyped("(6*1)=");
             s.next["(1+(2+3)*1)=|(6*1)="] = "(6*1)=";
         },
         "(1+(2+3)*1)=", TwinOutcome::NotAStep},
        // the product and the sum at once, the line's value all the same
        {"ALastStepThatIsNoStep",
         [](Script& s) {
             s.plans["2*3+4="] = plannedAsTyped("10=");
             s.next["2*3+4=|10="] = "#10";
         },
         "2*3+4=", TwinOutcome::NotAStep},
        {"ARowLaidBackUnchanged",
         [](Script& s) {
             s.plans["2*3+4="] = plannedAsTyped("2*3+4=");
             s.next["2*3+4=|2*3+4="] = "2*3+4=";
         },
         "2*3+4=", TwinOutcome::NotAStep},
    };
    for (const Failing& c : cases) {
        Script s = twoSteps();
        c.change(s);
        const TwinVerdict v = walk(s, c.line);
        EXPECT_EQ(v.outcome, c.outcome) << c.name << ": " << twinOutcomeName(v.outcome) << " " << v.detail;
    }
}

// A term's ways are tried in turn, each on a twin worked up again: the
// first way refused at its bracket, the second taken; a way that fails at the
// next term sends the walk back to the term before.
TEST(LoadingTwin, TriesATermsWaysInTurnOnFreshTwins) {
    Script s;
    s.plans["[2]*3+1="].terms = {{keys("6+"), keys("[6]+")}, {keys("1="), keys("(1)=")}};
    s.refused.insert("[2]*3+1=|6");
    s.refused.insert("[2]*3+1=|[6]+1");  // only (1) after [6]
    s.next["[2]*3+1=|[6]+(1)="] = "[6]+1=";
    s.plans["[6]+1="] = plannedAsTyped("7=");
    s.next["[6]+1=|7="] = "#7";
    const TwinVerdict v = walk(s, "[2]*3+1=");
    EXPECT_EQ(v.outcome, TwinOutcome::Worked) << v.detail;
    EXPECT_EQ(v.steps.front(), "[6]+(1)=");
    EXPECT_EQ(s.made, 3);
    // With too few twins to try them all, the line is refused.
    Script t = s;
    t.made = 0;
    EXPECT_EQ(walk(t, "[2]*3+1=", 2).outcome, TwinOutcome::TriesSpent);
    // When no way is taken, the guide's own way is the one told.
    Script u = s;
    u.refused.insert("[2]*3+1=|[");
    const TwinVerdict w = walk(u, "[2]*3+1=");
    EXPECT_EQ(w.outcome, TwinOutcome::KeyRefused);
    EXPECT_EQ(w.detail, "[2]*3+1= |  [6]");
}

// [2]*3+1= planned with `terms`, the keys after the line's row in `refused`
// refused, the step `taken` laying [6]+1=, which 7 then ends.
Script sixPlusOne(std::vector<std::vector<TwinKeys>> terms, std::initializer_list<const char*> refused,
                  const std::string& taken) {
    Script s;
    s.plans["[2]*3+1="].terms = std::move(terms);
    for (const char* k : refused) s.refused.insert(k);
    s.next["[2]*3+1=|" + taken] = "[6]+1=";
    s.plans["[6]+1="] = plannedAsTyped("7=");
    s.next["[6]+1=|7="] = "#7";
    return s;
}

// A way that begins as one that failed from the same point, up to the key
// that failed, fails there again: it is passed over without a twin, yet
// counted as the try it would have been.
TEST(LoadingTwin, PassesOverAWayThatFailsAsOneBeforeIt) {
    Script s = sixPlusOne({{keys("6+"), keys("6)+"), keys("[6]+")}, {keys("1="), keys("(1)=")}},
                          {"[2]*3+1=|6", "[2]*3+1=|[6]+1"}, "[6]+(1)=");
    const TwinVerdict v = walk(s, "[2]*3+1=");
    EXPECT_EQ(v.outcome, TwinOutcome::Worked) << v.detail;
    EXPECT_EQ(v.steps, (std::vector<std::string>{"[6]+(1)=", "7="}));
    EXPECT_EQ(s.made, 3);  // the line's twin, one for [6]+, one for (1)
    for (const auto& [tries, outcome] : {std::pair{3, TwinOutcome::TriesSpent}, {4, TwinOutcome::Worked}}) {
        Script t = s;
        t.made = 0;
        EXPECT_EQ(walk(t, "[2]*3+1=", tries).outcome, outcome) << tries << " tries";
    }
    // What failed after 6+ says nothing of what follows [6]+: 1 is refused
    // after the one and taken after the other.
    Script u = sixPlusOne({{keys("6+"), keys("[6]+")}, {keys("(1)="), keys("1=")}},
                          {"[2]*3+1=|6+(", "[2]*3+1=|6+1", "[2]*3+1=|[6]+("}, "[6]+1=");
    const TwinVerdict w = walk(u, "[2]*3+1=");
    EXPECT_EQ(w.outcome, TwinOutcome::Worked) << twinOutcomeName(w.outcome) << " " << w.detail;
    EXPECT_EQ(w.steps, (std::vector<std::string>{"[6]+1=", "7="}));
}

// A twin worked up again types the steps taken without judging each key, as
// the twin before took them; one that does not then stand where that twin
// stood (here the "=" of the first step does nothing in it) is no way on.
TEST(LoadingTwin, ATwinWorkedUpAgainMustStandWhereTheFirstStood) {
    Script s = twoSteps();
    s.plans["6+4="].terms = {{keys("10="), keys("(10)=")}};
    s.refused.insert("6+4=|1");
    s.next["6+4=|(10)="] = "#10";
    const TwinVerdict worked = walk(s, "2*3+4=");
    EXPECT_EQ(worked.outcome, TwinOutcome::Worked) << worked.detail;
    EXPECT_EQ(worked.steps, (std::vector<std::string>{"6+4=", "(10)="}));
    EXPECT_EQ(s.made, 2);
    Script t = s;
    t.made = 0;
    t.ignoredAfterFirst.insert("2*3+4=|6+4=");
    const TwinVerdict v = walk(t, "2*3+4=");
    EXPECT_EQ(v.outcome, TwinOutcome::TriesSpent) << twinOutcomeName(v.outcome) << " " << v.detail;
}

// A twin that can be copied is not worked up again: each way after a
// term's first goes on from a copy of the twin as the term began, counted
// as the twin it stands for, and the walk comes where it came with twins
// worked up again, with as many tries.
TEST(LoadingTwin, TriesWaysOnCopiesAsOnTwinsWorkedUpAgain) {
    const auto later = [] {  // the way taken is the last of each term
        return sixPlusOne({{keys("6+"), keys("6)+"), keys("[6]+")}, {keys("1="), keys("(1)=")}},
                          {"[2]*3+1=|6", "[2]*3+1=|[6]+1"}, "[6]+(1)=");
    };
    const auto back = [] {  // the second term fails after the first way of the first
        return sixPlusOne({{keys("6+"), keys("[6]+"), keys("{6}+")}, {keys("(1)="), keys("1=")}},
                          {"[2]*3+1=|6+(", "[2]*3+1=|6+1", "[2]*3+1=|[6]+("}, "[6]+1=");
    };
    const auto passed = [] {  // the second term's last way passed over, then tried again after the first's next
        return sixPlusOne({{keys("6+"), keys("[6]+")}, {keys("(1)="), keys("1="), keys("(1]=")}},
                          {"[2]*3+1=|6+(", "[2]*3+1=|6+1", "[2]*3+1=|[6]+("}, "[6]+1=");
    };
    const auto far = [] {  // the third term fails first: no way has failed before it, no copy since the first
        Script s;
        s.plans["[2]*3+1+1="].terms = {{keys("6+"), keys("[6]+")}, {keys("1+"), keys("(1)+")},
                                        {keys("1="), keys("(1)=")}};
        s.refused.insert("[2]*3+1+1=|6+1+1");
        s.next["[2]*3+1+1=|6+1+(1)="] = "6+1+1=";
        s.plans["6+1+1="] = plannedAsTyped("8=");
        s.next["6+1+1=|8="] = "#8";
        return s;
    };
    const auto none = [] {  // no way of the last step is taken
        Script s = twoSteps();
        s.plans["6+4="].terms = {{keys("10="), keys("(10)="), keys("[10]=")}};
        s.refused.insert("6+4=|1");
        s.refused.insert("6+4=|(");
        s.refused.insert("6+4=|[");
        return s;
    };
    const struct {
        const char* name;
        std::function<Script()> script;
        const char* line;
    } cases[] = {{"later", later, "[2]*3+1="}, {"back", back, "[2]*3+1="},
                   {"passed", passed, "[2]*3+1="}, {"far", far, "[2]*3+1+1="}, {"none", none, "2*3+4="}};
    for (const auto& c : cases) {
        for (int tries = 1; tries <= 6; ++tries) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(tries) + " tries");
            Script fresh = c.script(), copies = c.script();
            copies.copies = true;
            const TwinVerdict a = walk(fresh, c.line, tries), b = walk(copies, c.line, tries);
            EXPECT_EQ(b.outcome, a.outcome) << twinOutcomeName(b.outcome) << " " << b.detail;
            EXPECT_EQ(b.detail, a.detail);
            EXPECT_EQ(b.steps, a.steps);
            EXPECT_EQ(copies.made, 1);
            EXPECT_GE(copies.copied, fresh.made - 1);  // a copy for each twin worked up again
        }
    }
}

}  // namespace
}  // namespace nb::alg::test
