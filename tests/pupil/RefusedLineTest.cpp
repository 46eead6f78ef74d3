// The line walk on both sides of the loading check: a line refused after the
// fixed rules is walked on the tutor's twin, and a route of keys to its
// value is a fault; a line laid is compared with the line written before it
// is worked. A tutor here may be the real one or one made to refuse, or to
// lay another line, so that each judgement is seen to fail.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "LineWalk.h"
#include "Tutors.h"

namespace soak {
namespace {

const TutorKind& kindNamed(const std::string& name) {
    for (const TutorKind& k : tutorKinds())
        if (name == k.name) return k;
    throw std::invalid_argument(name);
}

// A tutor that lays `lays(memo)` where the task `memo` is given: all else as
// the tutor it wraps.
class LaysOther : public Driven {
public:
    LaysOther(std::unique_ptr<Driven> t, std::function<std::string(const std::string&)> lays)
        : t_(std::move(t)), lays_(std::move(lays)) {}
    void start(const std::string& memo) override { t_->start(lays_(memo)); }
    void answer() override { t_->answer(); }
    void clearAll() override { t_->clearAll(); }
    void key(const std::string& k) override { t_->key(k); }
    std::optional<Toks> above() override { return t_->above(); }
    Seen labelsAbove() override { return t_->labelsAbove(); }
    std::string stepRowText() override { return t_->stepRowText(); }
    std::pair<char, int> focus() override { return t_->focus(); }
    void click(int k) override { t_->click(k); }
    void clickBack(std::pair<char, int> cell) override { t_->clickBack(cell); }
    int width() override { return t_->width(); }
    bool visible(int k) override { return t_->visible(k); }
    long errors() override { return t_->errors(); }
    Kinds errorKinds() override { return t_->errorKinds(); }
    std::string rowsText() override { return t_->rowsText(); }
    std::vector<char> otherRows() override { return t_->otherRows(); }
    int widthOf(char row) override { return t_->widthOf(row); }
    bool visibleAt(char row, int k) override { return t_->visibleAt(row, k); }
    int steps() override { return t_->steps(); }
    int done() override { return t_->done(); }
    bool ended() override { return t_->ended(); }
    const std::vector<std::string>& spoken() override { return t_->spoken(); }
    bool signedRows() override { return t_->signedRows(); }
    bool cellHolds(char row, int k) override { return t_->cellHolds(row, k); }
    Shown shown() override { return t_->shown(); }

private:
    std::unique_ptr<Driven> t_;
    std::function<std::string(const std::string&)> lays_;
};

const char* const kDriven[] = {"integer", "positive", "signed", "powers"};

WalkBudget walkingRefusedLines() {
    WalkBudget b;
    b.refusedToo = true;
    return b;
}

// A line refused that the twin lays and keys work to its value is a fault
// of the refusal; one the twin lays that no keys finish, or one the fixed
// rules refuse, is no fault.
TEST(RefusedLines, ARouteToTheValueOfALineRefusedIsAFault) {
    for (const char* name : kDriven) {
        const TutorKind& real = kindNamed(name);
        // the tutor refuses every line (it is given none), its twin lays it
        TutorKind refusing = real;
        refusing.make = [&real] {
            return std::make_unique<LaysOther>(real.make(), [](const std::string&) { return std::string(); });
        };
        struct Case {
            const TutorKind& kind;
            const char* line;
            LineVerdict::Kind verdict;
            bool walked;
        } cases[] = {
            {refusing, "2+3*4=", LineVerdict::Fault, true},
            {refusing, "(2+3)*4=", LineVerdict::Fault, true},
            // a division that does not come out even after a step: no keys
            // type its value in a cell
            {real, "(3+4):2=", LineVerdict::Refused, true},
            {refusing, "(3+4):2=", LineVerdict::Refused, true},
        };
        for (const Case& c : cases) {
            Tally tally;
            tally.name = name;
            const LineVerdict v = walkLine(c.kind, c.line, tally, walkingRefusedLines());
            EXPECT_EQ(v.kind, c.verdict) << name << " " << c.line << ": " << v.why << " " << v.repro;
            EXPECT_EQ(v.walked, c.walked) << name << " " << c.line;
            EXPECT_FALSE(v.cutShort) << name << " " << c.line;
            EXPECT_FALSE(v.refusal.empty()) << name << " " << c.line;
            EXPECT_EQ(tally.refusedWorkable, c.verdict == LineVerdict::Fault ? 1 : 0) << name << " " << c.line;
            if (c.verdict == LineVerdict::Fault) {
                EXPECT_EQ(v.why, "refused, workable") << name << " " << c.line;
                // the keys of the route, the result's "=" last
                EXPECT_NE(v.repro.find(std::string("task \"") + c.line + "\" keys \""), std::string::npos) << v.repro;
                EXPECT_NE(v.repro.find("{=}\""), std::string::npos) << v.repro;
            }
            // without the walk of refused lines, a refusal is no fault
            Tally quiet;
            EXPECT_EQ(walkLine(c.kind, c.line, quiet).kind, LineVerdict::Refused) << name << " " << c.line;
            EXPECT_TRUE(quiet.clean()) << name << " " << c.line;
        }
    }
}

// A line the fixed rules refuse (a character the lines are not written
// with, no number first, too long, no fraction, a value past a cell in an
// order of the chain's pairs the tutor may take) is refused by the twin
// too, and not walked, whatever order of the pairs a pupil could take.
TEST(RefusedLines, TheFixedRulesRefuseOnTheTwinToo) {
    struct Case {
        const char* tutor;
        const char* line;
        const char* why;
    } cases[] = {
        {"integer", "1/2+1/3=", "not coherent"},
        {"positive", "-2+3=", "no number first"},
        {"signed", "1+1+1+1+1+1+1+1+1+1+1+1+1=", "too long"},
        {"fractions", "2+3=", "no fraction"},
        // 100*100 is past a cell, 100:50 first is not
        {"signed", "100*100:50=", "not coherent"},
        {"powers", "1000*1000*100:50=", "not coherent"},
        {"fractions", "1*999*999*11/999=", "not coherent"},
    };
    for (const Case& c : cases) {
        Tally tally;
        tally.name = c.tutor;
        const LineVerdict v = walkLine(c.tutor, c.line, tally, walkingRefusedLines());
        EXPECT_EQ(v.kind, LineVerdict::Refused) << c.tutor << " " << c.line << ": " << v.why << " " << v.repro;
        EXPECT_EQ(v.why, c.why) << c.tutor << " " << c.line;
        EXPECT_FALSE(v.walked) << c.tutor << " " << c.line;
        EXPECT_TRUE(tally.clean()) << c.tutor << " " << c.line;
    }
}

// Lines whose fate the order of operations decides, each given to the
// tutors in turn, refused lines walked: none may be a fault, whatever the
// tutors before it made of it (a verdict is the line's own, in each tutor)
// and however its steps end (the last one a step as every other).
TEST(RefusedLines, LinesTheOrderOfOperationsDecides) {
    struct Case {
        std::vector<std::string> tutors;
        const char* line;
        bool worked = false;  // laid and worked to its value by each tutor named
    } cases[] = {
        // refused by the positive grid, laid and worked by the signed grid
        {{"positive", "signed"}, "[(20*11)-[(9)]:3]="},
        // a group after ":" is no part of the chain before it
        {{"integer", "positive", "signed", "powers"}, "18:{20:20}="},
        {{"fractions"}, "1/2:{20:20}="},
        // a group inside a group of the other order, a "-" in front of it:
        // summed whole with the run round it, the whole group subtracted
        {{"signed", "powers"}, "(16-[-20+0]+972)=", true},
        // two groups of different kinds inside a square one: each summed on
        // its own, never one run across both (15-8-(8)+18)
        {{"positive", "signed"}, "[(-2)*{1+2}-[(3)+4]-1]="},
        {{"signed"}, "[(2)*{1+2}-[(3)+4]-1]=", true},
        {{"signed"}, "[(-5)*{+15-8}-[(8)+18]-7*10*0-2-(-8):8:1]=", true},
    };
    for (const Case& c : cases)
        for (const std::string& tutor : c.tutors) {
            Tally tally;
            tally.name = tutor;
            const LineVerdict v = walkLine(tutor, c.line, tally, walkingRefusedLines());
            EXPECT_NE(v.kind, LineVerdict::Fault) << tutor << " " << c.line << ": " << v.why << " " << v.repro;
            if (c.worked) {
                EXPECT_EQ(v.kind, LineVerdict::Worked) << tutor << " " << c.line << ": " << v.why;
            }
            EXPECT_TRUE(tally.clean()) << tutor << " " << c.line;
        }
}

// Each line walked in one tutor, refused lines too: the verdict it must
// have, the walk never cut short, nothing wrong met on the way, and a line
// refused walked for a route.
struct VerdictCase {
    const char* line;
    LineVerdict::Kind verdict;
};
void expectVerdicts(const std::string& tutor, std::initializer_list<VerdictCase> cases) {
    for (const VerdictCase& c : cases) {
        Tally tally;
        tally.name = tutor;
        const LineVerdict v = walkLine(tutor, c.line, tally, walkingRefusedLines());
        EXPECT_EQ(v.kind, c.verdict) << tutor << " " << c.line << ": " << v.why << " " << v.repro;
        EXPECT_FALSE(v.cutShort) << tutor << " " << c.line;
        EXPECT_TRUE(tally.clean()) << tutor << " " << c.line << ": " << v.repro;
        if (c.verdict == LineVerdict::Refused) {
            EXPECT_TRUE(v.walked) << tutor << " " << c.line;
        }
    }
}

// A group holding one of its own kind, which the positive grid's marker
// reads up to the inner group's closer: laid and worked where the rows take
// that stretch as a group (3+1, {3}+1), else refused with no route for the
// pupil either.
TEST(RefusedLines, GroupsHoldingTheirOwnKindInThePositiveGrid) {
    expectVerdicts("positive", {
                                   {"{1+{1+1}+[1]}=", LineVerdict::Worked},
                                   {"{[1]+{1+1}+[1]}=", LineVerdict::Worked},
                                   {"{10+{13+18}+18-14-1-[11]}=", LineVerdict::Worked},
                                   {"{[17]+13:13+{10*{7}+265}-11+14:[2]}=", LineVerdict::Worked},
                                   // the stretch summed would change the value: 2*3+1
                                   {"2*{1+{1+1}+1}=", LineVerdict::Refused},
                                   {"{1+{1+1}+1}=", LineVerdict::Refused},
                               });
}

// The signed grid's step rows close the innermost bracket open in row B, and
// only where row A closes that very bracket: every key walked from the start
// of a line laid takes no closer a copy that left its round bracket out has
// no place for ({-4 of {(-4)}, then ")"); and the line whose step would need
// two ")" after -9 is refused with no route either, a ")" after 15 closing
// nothing ((-13+(-9)+15 of (-13+(-1)*9)+(5*3)).
TEST(RefusedLines, ClosersOfTheInnermostBracketOpenInTheSignedGrid) {
    expectVerdicts("signed", {
                                 {"(1+(1+1)+{(-4)}+1)=", LineVerdict::Worked},
                                 {"(1+(1+1)+[(-4)]+1)=", LineVerdict::Worked},
                                 {"(+3+(-224-(-2)+18)-{(-4)-{17}+1}+10)=", LineVerdict::Worked},
                                 {"(-13+(-1)*9)+(5*3)=", LineVerdict::Refused},
                             });
}

// A tutor that lays another line than the one written, of the same value, a
// line its steps work to that value: a lost line, never one worked.
TEST(LostLines, ALineLaidOtherwiseThanItIsWrittenIsLost) {
    for (const char* name : kDriven) {
        const TutorKind& real = kindNamed(name);
        TutorKind other = real;
        other.make = [&real] {
            return std::make_unique<LaysOther>(real.make(), [](const std::string& memo) {
                return memo == "(8+(7+6)-9)=" ? std::string("(8+7+6)-9=") : memo;
            });
        };
        Tally tally;
        tally.name = name;
        const LineVerdict v = walkLine(other, "(8+(7+6)-9)=", tally);
        EXPECT_EQ(v.kind, LineVerdict::Fault) << name << ": " << v.why;
        EXPECT_EQ(v.why, "a line laid otherwise than it is written") << name;
        EXPECT_EQ(tally.lost, 1) << name;
        EXPECT_NE(v.repro.find("row A (8+7+6)-9"), std::string::npos) << name << ": " << v.repro;
        // the line it lays is one it works, as written
        Tally laid;
        EXPECT_EQ(walkLine(real, "(8+7+6)-9=", laid).kind, LineVerdict::Worked) << name;
        EXPECT_TRUE(laid.clean()) << name;
    }
}

}  // namespace
}  // namespace soak
