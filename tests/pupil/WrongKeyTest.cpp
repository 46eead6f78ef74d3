// What the simulated pupil decides about the state a key leaves: whether the
// row can still become a right row (else the key must be refused), which
// error kind a refusal's message names, and whether any keys still finish
// the step from where the pupil is (else it is a dead end).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DeadEnd.h"
#include "Pupil.h"
#include "Tutors.h"

namespace soak {
namespace {

struct PrefixCase {
    const char* text;   // the step row after the key
    bool mayBeTaken;    // it still begins a right row
};

TEST(PupilWrongKey, OnlyTheBeginningOfARightRowMayBeTaken) {
    // the right rows of a step: a bracket round a lone result kept or dropped,
    // a negative result bare at the start or in its own bracket
    const std::vector<std::string> rights = {"-6+(4)", "-6+4", "(-6)+4"};
    const PrefixCase cases[] = {
        {"", true},       {"-", true},         {"-6", true},       {"-6+", true},     {"-6+(", true},
        {"-6+(4)=", true}, {"(-", true},       {"-6+4=", true},    {"6", false},      {"-60", false},
        {"-6-", false},   {"-6+(4", true},     {"-6+(4]", false},  {"[", false},      {"-6+4=5", false},
        {"-6+4)", false}, {"(-6)+(", false},
    };
    for (const PrefixCase& c : cases) EXPECT_EQ(beginsRightRow(c.text, rights), c.mayBeTaken) << c.text;
}

TEST(PupilWrongKey, TheOpenersOfACellMayBeTypedInAnyOrder) {
    // the cell shows its brackets in their order however they were typed: an
    // opener typed before another due with it still begins the row, each once
    struct Case {
        std::vector<std::string> rights;
        std::vector<PrefixCase> cases;
    };
    const Case tables[] = {
        {{"5-[(9*0-4)*1]"},
         {{"5-(", true}, {"5-[(", true}, {"5-(9", false}, {"5-{", false}, {"5-((", false}, {"5-(]", false},
          {"(", false}}},
        {{"1-{[90+8]", "[(24)]"},
         {{"1-[", true}, {"1-{", true}, {"1-{[", true}, {"1-(", false}, {"1-[9", false}, {"(", true}, {"[", true},
          {"[(", true}, {"{", false}, {"(2", false}}},
    };
    for (const Case& t : tables)
        for (const PrefixCase& c : t.cases) EXPECT_EQ(beginsRightRow(c.text, t.rights), c.mayBeTaken) << c.text;
}

TEST(PupilWrongKey, TheRestOfARowIsTypedWithTheKeysOfTheWholeRow) {
    // a minus after a number is the operator key; a sign after an opener is "-";
    // an exponent and its digit are one key
    EXPECT_EQ(keysOf("(5)^2-4", 5), "w4");
    EXPECT_EQ(keysOf("(5)^2-4", 3), std::string(1, exponentKey(2)) + "w4");
    EXPECT_EQ(keysOf("3*(-2)", 3), "-2c");
    EXPECT_EQ(keysOf("3*(-2)", 0), "3ed-2c");
    EXPECT_EQ(keysOf("7", 1), "");
}

TEST(PupilWrongKey, ARefusalNamesTheKindItIsCountedUnder) {
    const std::pair<const char*, Named> cases[] = {
        {"Noncopiesdessus ", Named::Copy},      {"Ouvreaccolade ", Named::Brackets},
        {"Fermerronde ", Named::Brackets},      {"Nonsanscrocetronde ", Named::Brackets},
        {"parentherreur ", Named::Brackets},    {"Nonsansparenth ", Named::Brackets},
        {"Non ", Named::None},                  {"Attdefpascoher ", Named::None},
    };
    for (const auto& [sound, kind] : cases) EXPECT_EQ(kindNamed(sound), kind) << sound;
}

struct DueCase {
    const char* typed;  // the step row before the key
    char key;
    std::optional<Counted> due;
};

TEST(PupilWrongKey, ThePupilKnowsTheKindAWrongKeyIsCountedUnder) {
    // an operator where an operator is due is a sign error; a digit where a
    // digit is due a calculation error in a result, a copy error in a copy;
    // where the right ways disagree, or for other keys, nothing of its own
    struct Table {
        std::vector<std::string> rights;
        std::vector<bool> results;
        std::vector<DueCase> cases;
    };
    const auto none = std::nullopt;
    const Table tables[] = {
        {{"2+12-1"},
         {false, true, false},
         {{"", '3', Counted::Copy}, {"", '2', none}, {"2+", '3', Counted::Calc}, {"2+1", '3', Counted::Calc},
          {"2+12-", '7', Counted::Copy}, {"2+12", 'e', Counted::Sign}, {"2+12", '*', Counted::Sign},
          {"2+12", 'w', none}, {"2+12", 'x', none}, {"2", '-', Counted::Sign}, {"2", 'r', Counted::Sign}}},
        {{"6+20"},
         {true, true},
         {{"6", 'w', Counted::Sign}, {"6", '7', none}, {"6+", '3', Counted::Calc}, {"6+20", '5', none}}},
        // a lone result kept in its bracket or not: only the operator is sure
        {{"5*5", "5*(5)", "(5)*5", "(5)*(5)"},
         {true, true},
         {{"", '3', none}, {"5*", '3', none}, {"5", 'q', Counted::Sign}, {"(5", 'q', none}, {"(5)", 'q', Counted::Sign}}},
        // a sign after an opener is no operator
        {{"-6+1", "(-6)+1"},
         {true, false},
         {{"(", 'w', none}, {"-6", 'e', Counted::Sign}, {"-6", 'q', none}, {"-6+", '2', Counted::Copy}, {"-", '5', Counted::Calc}}},
        // an exponent's digit is no number of its own
        {{"2^3+8"}, {false, true}, {{"2^3+", '9', Counted::Calc}, {"", '5', Counted::Copy}}},
    };
    for (const Table& t : tables)
        for (const DueCase& c : t.cases)
            EXPECT_EQ(kindDue(c.typed, c.key, t.rights, t.results), c.due) << c.typed << " then " << c.key;
}

// A "+" where a number of a signed row begins, as the pupil reads the right
// rows: a sign error before a number due negative (past the brackets due in
// front of it), nothing before a worked number that is not negative, its own
// key where a right row has it, no reckoning of its own before a copy of an
// unsigned number or where the ways disagree, and none where no number begins.
TEST(PupilWrongKey, APlusWhereANumberBeginsIsJudgedByTheRightRows) {
    struct Case {
        const char* typed;
        std::vector<std::string> rights;
        std::vector<bool> results;
        PlusFirst due;
    };
    const Case cases[] = {
        {"", {"9"}, {true}, PlusFirst::Nothing},
        {"", {"-5"}, {true}, PlusFirst::SignError},
        {"1+", {"1+(-6)"}, {false, true}, PlusFirst::SignError},
        {"", {"(-12)+6", "-12+6"}, {false, true}, PlusFirst::SignError},
        {"", {"[6]+1"}, {true, false}, PlusFirst::Nothing},
        {"[", {"[6]+1"}, {true, false}, PlusFirst::Nothing},
        {"1+", {"1+6"}, {false, true}, PlusFirst::Nothing},
        {"", {"+7-6"}, {false, true}, PlusFirst::Written},
        {"", {"2+12"}, {false, true}, PlusFirst::Unsure},
        {"", {"-6+1", "6+1"}, {true, false}, PlusFirst::Unsure},
        // a number begun, or its sign typed: no number begins here
        {"6", {"6+1"}, {true, false}, PlusFirst::NotHere},
        {"(-", {"(-6)+1"}, {true, false}, PlusFirst::NotHere},
        {"-", {"-5"}, {true}, PlusFirst::NotHere},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int>(plusFirstDue(c.typed, c.rights, c.results)), static_cast<int>(c.due))
            << "\"" << c.typed << "\" before " << c.rights.front();
}

TEST(PupilWrongKey, ARowMayLeaveOutAnOperationBeforeItsCopiedLastNumber) {
    struct Case {
        const char* right;
        std::vector<bool> results;
        std::vector<std::string> prefixes;
        const char* last;
    };
    const Case cases[] = {
        {"2+12-1", {false, true, false}, {"2+"}, "1"},
        {"80+5+2", {true, true, false}, {"", "80+"}, "2"},
        {"-6+1", {true, false}, {""}, "1"},
        {"2^3+8-1", {false, true, false}, {"2^3+"}, "1"},
        // the last number computed, bracketed, or signed: no such row
        {"6+20", {true, true}, {}, "20"},
        {"2+12-(1)", {false, true, false}, {}, ""},
        {"2+12+(-1)", {false, true, false}, {}, ""},
        // a result in its own bracket is left out with the bracket
        {"3*(-6)+1", {false, true, false}, {}, "1"},
        {"(6)+1", {true, false}, {}, "1"},
        // numbers and results that do not match up: nothing
        {"2+12-1", {true, false}, {}, "1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(prefixesBeforeResults(c.right, c.results), c.prefixes) << c.right;
        EXPECT_EQ(lastNumber(c.right), c.last) << c.right;
    }
}

// A tutor of one step, "2+3" to "5": a digit goes into the row, Backspace
// takes the last character, "=" after "5" ends the expression; a wrong digit
// is taken (the pupil must Backspace it). Planted: "x" (the close-square
// letter) locks the row, and after it no key changes anything.
class OneStep : public Driven {
public:
    void start(const std::string&) override { row_.clear(), locked_ = false, done_ = 0; }
    void answer() override {}
    void clearAll() override { row_.clear(); }
    void key(const std::string& k) override {
        if (locked_ || done_) return;
        const char c = k[0];
        if (c == 'x') locked_ = true;
        else if (c == '\b' && !row_.empty()) row_.pop_back();
        else if (c >= '0' && c <= '9') row_ += c;
        else if (c == ' ' && row_ == "5") done_ = 1;
    }
    std::optional<Toks> above() override {
        auto t = parse("2+3");
        for (Tok& k : *t) k.colour = 'B';
        return t;
    }
    // row A as it shows: the whole row blue, its "=" too
    Seen labelsAbove() override {
        Seen s = seenOf(*parse("2+3"));
        for (LabelSeen& l : s) l.colour = 'B';
        return s;
    }
    std::string stepRowText() override { return row_; }
    std::pair<char, int> focus() override { return {'B', 1}; }
    void click(int) override {}
    void clickBack(std::pair<char, int>) override {}
    int width() override { return 1; }
    bool visible(int) override { return true; }
    long errors() override { return 0; }
    Kinds errorKinds() override { return {}; }
    std::string rowsText() override { return "2+3=|" + row_ + (locked_ ? "|locked" : ""); }
    std::vector<char> otherRows() override { return {'A'}; }
    int widthOf(char) override { return 1; }
    bool visibleAt(char, int) override { return true; }
    bool cellHolds(char, int) override { return true; }
    int steps() override { return 0; }
    int done() override { return done_; }
    bool ended() override { return done_ != 0; }
    const std::vector<std::string>& spoken() override { return spoken_; }
    bool signedRows() override { return false; }
    Shown shown() override { return {"0", "0", "0", "0", "0", std::to_string(done_), ""}; }

private:
    std::string row_;
    bool locked_ = false;
    int done_ = 0;
    std::vector<std::string> spoken_;
};

struct DeadEndCase {
    const char* keys;  // what the pupil typed
    Verdict verdict;
    const char* searchedFrom = nullptr;  // the state the pupil says it is in; its own when none
};

TEST(PupilDeadEnd, FoundOnlyWhereNoKeysFinishTheStep) {
    const DeadEndCase cases[] = {
        {"", Verdict::Finishes},    // nothing typed yet
        {"5", Verdict::Finishes},   // the row is right, "=" ends it
        {"47", Verdict::Finishes},  // wrong digits taken: Backspace, then the row
        {"x", Verdict::DeadEnd},    // the planted lock, at once
        {"4x", Verdict::DeadEnd},   // ... after a wrong digit
        {"5x", Verdict::DeadEnd},   // ... on the right row
        // the task and keys worked again do not reach the state searched from: nothing settled
        {"5", Verdict::NotReached, "2+3=|6@B1"},
    };
    for (const DeadEndCase& c : cases) {
        Search search{[] { return std::make_unique<OneStep>(); }, "2+3="};
        Acts acts;
        for (const char* k = c.keys; *k; ++k) acts.push_back({Act::Key, std::string(1, *k), {}});
        OneStep pupils;
        pupils.start(search.memo);
        for (const Act& a : acts) perform(pupils, a);
        EXPECT_EQ(searchFrom(search, acts, c.searchedFrom ? c.searchedFrom : stateOf(pupils)), c.verdict) << c.keys;
    }
}

}  // namespace
}  // namespace soak
