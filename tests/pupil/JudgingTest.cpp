// The pupil judges a tutor by its own reckoning alone: a stand-in tutor of
// one step, 2+3 to 5, with a fault planted or not, worked from many seeds. A
// wrong digit erased without a word nor a count, a line refused that the
// pupil's own reckoning says fits, or refused with another message than its
// reason's, a task that ends without "Fin ", totals or a counter shown
// otherwise than the pupil's own tally (after "Efface tous" too), a test's report that counts otherwise
// than the pupil, are faults; the same tutor without them is clean.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AlgebraPupil.h"
#include "Tutors.h"

namespace soak {
namespace {

struct Plan {
    bool silentErase = false;     // a wrong digit erased without a word, counted nowhere
    const char* refuses = "";     // the line it refuses at loading ("" none)
    const char* says = "Attdefpascoher ";  // ... and what it says then
    bool noEnd = false;           // the last expression ends without "Fin "
    bool totalsLag = false;       // the task's totals shown without the last expression's errors
    bool counterLags = false;     // a refusal counted, its counter shown as before
    bool reportMiscounts = false; // a test's report gives one calculation error more than were counted
    bool clearedToZero = false;   // after "Efface tous" the counters show 0, not the task's errors
    const char* result = "5";     // the result read aloud after "Resultats "
};

class Stand : public Driven {
public:
    explicit Stand(Plan p) : p_(p) {}
    void start(const std::string& memo) override {
        row_.clear();
        done_ = 0;
        calc_ = left_ = 0;
        emptied_ = false;
        focus_ = {'B', 1};
        laid_ = memo != p_.refuses;
        if (!laid_) spoken_.push_back(p_.says);
    }
    void answer() override {}
    // The rows emptied, the counters into the task's: the task is laid again after it.
    void clearAll() override {
        row_.clear();
        left_ += calc_;
        calc_ = 0;
        emptied_ = true;
    }
    void key(const std::string& k) override {
        if (!laid_ || emptied_ || done_ || focus_ != std::pair<char, int>{'B', 1}) return;
        const char c = k[0];
        if (c == '\b' && !row_.empty()) row_.pop_back();
        if (c == ' ' && row_ == "5") {
            done_ = 1;
            spoken_.insert(spoken_.end(), {"Resultats ", p_.result});
            if (!p_.noEnd) spoken_.push_back("Fin ");
        }
        if (c < '0' || c > '9') return;
        if (row_.empty() && c == '5') {
            row_ = "5";
        } else if (!p_.silentErase) {
            spoken_.push_back("Non ");
            ++calc_;
        }
    }
    std::optional<Toks> above() override {
        if (!laid_) return std::nullopt;
        auto t = parse("2+3");
        for (Tok& k : *t) k.colour = 'B';
        return t;
    }
    // row A as it shows: the whole row blue, its "=" too
    Seen labelsAbove() override {
        if (!laid_) return {};
        Seen s = seenOf(*parse("2+3"));
        for (LabelSeen& l : s) l.colour = 'B';
        return s;
    }
    std::string stepRowText() override { return row_; }
    std::pair<char, int> focus() override { return focus_; }
    void click(int k) override { focus_ = {'B', k}; }
    void clickBack(std::pair<char, int> cell) override { focus_ = cell; }
    int width() override { return 1; }
    bool visible(int) override { return true; }
    long errors() override { return left_ + calc_; }
    Kinds errorKinds() override { return {0, 0, 0, left_ + calc_}; }
    std::string rowsText() override { return (laid_ ? "2+3=|" : "|") + row_; }
    std::vector<char> otherRows() override { return {'A'}; }
    int widthOf(char) override { return 1; }
    bool visibleAt(char, int) override { return true; }
    bool cellHolds(char r, int) override { return r == 'A' ? laid_ && !emptied_ : !row_.empty(); }
    int steps() override { return 0; }
    int done() override { return done_; }
    bool ended() override { return done_ != 0 || !laid_; }
    const std::vector<std::string>& spoken() override { return spoken_; }
    bool signedRows() override { return false; }
    // A test: begun as a lesson is, its report the counters' as the program writes it.
    bool takesTests() override { return true; }
    std::string startTest(const std::string& memo, bool) override {
        ++tests;
        start(memo);
        return {};
    }
    std::string endTest(bool, std::vector<std::string>& report) override {
        const std::string calc = std::to_string(calc_ + (p_.reportMiscounts ? 1 : 0));
        report = {"Errori parentesi:0", "Errori copiatura:0", "Errori operatori:0", "Errori calcolo:    " + calc, " ",
                  "Espressioni svolte N\xC2\xB0:" + std::to_string(done_), "TOTALE ERRORI  N\xC2\xB0:" + calc};
        return {};
    }
    int tests = 0;
    // The line's calculation errors beside those of the lines left before it;
    // with the rows emptied, the task's beside their sum; at the task's end in
    // all, under the totals' heading.
    Shown shown() override {
        const std::string left = std::to_string(left_);
        if (emptied_) return {"0", "0", "0", p_.clearedToZero ? "0" : left, p_.clearedToZero ? "0" : left, "0", "Réalisations:"};
        const std::string calc = std::to_string(p_.counterLags && calc_ ? calc_ - 1 : done_ && p_.totalsLag ? 0 : calc_);
        if (!done_) return {"0", "0", "0", calc, left, "0", "Réalisations:"};
        return {"0", "0", "0", calc, calc, "1", "Résultat global:"};
    }

private:
    Plan p_;
    std::string row_;
    std::pair<char, int> focus_{'B', 1};
    bool laid_ = false;
    int done_ = 0;
    long calc_ = 0;   // the line's calculation errors
    long left_ = 0;   // those of the lines "Efface tous" left unfinished
    bool emptied_ = false;  // "Efface tous" emptied the rows
    std::vector<std::string> spoken_;
};

struct JudgingCase {
    const char* name;
    Plan plan;
    const char* line;
    const char* fault;  // the fault class the pupil must find; "" for none
    bool test = false;  // the task taken as a test
};

class Judging : public testing::TestWithParam<JudgingCase> {};

TEST_P(Judging, FindsThePlantedFaultAndNoOther) {
    const JudgingCase& c = GetParam();
    const TutorKind kind{"stand-in", TaskShape{false, false, 14, 999, 20, 14, true, 0, 999},
                         [p = c.plan] { return std::make_unique<Stand>(p); }};
    Tally tally;
    int tests = 0;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        std::mt19937 rng(seed);
        Stand tutor(c.plan);
        AlgebraPupil(tutor, kind, rng, tally).task({c.line}, {false}, c.test, seed % 2 == 0);
        tests += tutor.tests;
    }
    EXPECT_EQ(tests, c.test ? 30 : 0);
    EXPECT_EQ(tally.tests, tests);
    std::string found;
    for (const auto& [what, repro] : tally.repro) found += what + "; ";
    if (std::string(c.fault).empty()) {
        EXPECT_TRUE(tally.clean()) << found;
    } else {
        EXPECT_NE(found.find(c.fault), std::string::npos) << found;
    }
}

INSTANTIATE_TEST_SUITE_P(
    StandIn, Judging,
    testing::Values(
        JudgingCase{"WrongDigitsSaidAndCounted", {}, "2+3=", ""},
        JudgingCase{"WrongDigitErasedSilently", {true}, "2+3=", "wrong key refused silently, counted nowhere"},
        JudgingCase{"ADivisionByZeroRefused", {false, "2:0+3="}, "2:0+3=", ""},
        JudgingCase{"AWorkableLineRefused", {false, "2+3="}, "2+3=", "a line the tutor could show refused"},
        JudgingCase{"RefusedWithAnotherReasonsMessage", {false, "2:0+3=", "Attexpreserrlong "}, "2:0+3=",
                    "a line refused without its message"},
        JudgingCase{"NoEndWord", {.noEnd = true}, "2+3=", "the task's last expression ended without its end word"},
        JudgingCase{"TotalsWithoutTheLastExpression", {.totalsLag = true}, "2+3=",
                    "the task's totals shown otherwise than tallied"},
        JudgingCase{"ACounterShownLate", {.counterLags = true}, "2+3=",
                    "counters shown otherwise than tallied after a key"},
        JudgingCase{"ResultReadWithItsPlusSign", {.result = "+5"}, "2+3=", ""},
        JudgingCase{"TheTasksErrorsNotShownAfterEffaceTous", {.clearedToZero = true}, "2+3=",
                    "counters shown otherwise than tallied after \"Efface tous\""},
        JudgingCase{"AWrongResultRead", {.result = "6"}, "2+3=", "result announced"},
        JudgingCase{"AResultReadWithTheWrongSign", {.result = "-5"}, "2+3=", "result announced"},
        JudgingCase{"ATestTaken", {}, "2+3=", "", true},
        JudgingCase{"ATestsReportMiscounts", {.reportMiscounts = true}, "2+3=",
                    "a report other than the pupil's own count of the test", true}),
    [](const testing::TestParamInfo<JudgingCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace soak
