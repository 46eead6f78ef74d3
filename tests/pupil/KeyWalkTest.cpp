// The search for keys that finish a step, over a small stand-in tutor whose
// states and keys are a table: it must find a way through keys the tutor
// refuses and past states it has seen, and find none where none is.
#include <gtest/gtest.h>

#include <map>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DeadEnd.h"

namespace soak {
namespace {

// A tutor as a table: (state, key) -> state; a key not in the table is
// refused (one error, the state kept); "end" is the step taken. `strays`:
// every replay after the first lands elsewhere than its path leads.
class TableTutor : public Walkable {
public:
    TableTutor(std::map<std::pair<std::string, std::string>, std::string> moves, std::vector<std::string> keys,
               int budget, bool strays = false)
        : moves_(std::move(moves)), keys_(std::move(keys)), budget_(budget), strays_(strays) {}
    bool reach(const std::vector<std::string>& path) override {
        if (budget_-- <= 0) return false;
        state_ = "start";
        for (const std::string& k : path) key(k);
        if (strays_ && replays_++ > 0) state_ = "elsewhere";
        return true;
    }
    void key(const std::string& k) override {
        auto it = moves_.find({state_, k});
        if (it == moves_.end()) ++errors_;
        else state_ = it->second;
    }
    std::string state() override { return state_; }
    bool finished() override { return state_ == "end"; }
    long errors() override { return errors_; }
    std::vector<std::string> keys() override { return keys_; }

private:
    std::map<std::pair<std::string, std::string>, std::string> moves_;
    std::vector<std::string> keys_;
    int budget_;
    bool strays_;
    int replays_ = 0;
    std::string state_ = "start";
    long errors_ = 0;
};

TEST(KeyWalk, FindsAWayWhereThereIsOne) {
    struct Case {
        const char* name;
        std::map<std::pair<std::string, std::string>, std::string> moves;
        int maxKeys;
        Verdict verdict;
    } cases[] = {
        {"one key", {{{"start", "b"}, "end"}}, 80, Verdict::Finishes},
        // the first key taken leads nowhere; Backspace comes back; the other way ends
        {"a way past a dead branch",
         {{{"start", "a"}, "x"}, {{"x", "\b"}, "start"}, {{"start", "b"}, "y"}, {{"y", "a"}, "end"}},
         80, Verdict::Finishes},
        // Delete passes through as a key like any other
        {"through Delete", {{{"start", kDelete}, "y"}, {{"y", "b"}, "end"}}, 80, Verdict::Finishes},
        {"a loop only", {{{"start", "a"}, "x"}, {{"x", "a"}, "start"}}, 80, Verdict::DeadEnd},
        {"no key taken", {}, 80, Verdict::DeadEnd},
        {"deeper than allowed", {{{"start", "a"}, "1"}, {{"1", "a"}, "2"}, {{"2", "a"}, "end"}}, 2, Verdict::DeadEnd},
    };
    for (const Case& c : cases) {
        TableTutor t(c.moves, {"a", "b", "\b", kDelete}, 50);
        ASSERT_TRUE(t.reach({}));
        EXPECT_EQ(walkKeys(t, c.maxKeys), c.verdict) << c.name;
    }
}

// The walk goes back to a state by working it up again on a fresh tutor:
// when those run out, or a replay lands elsewhere than the walk had been,
// nothing is settled, neither a way nor a dead end.
TEST(KeyWalk, NothingSettledOnceTheFreshTutorsRunOutOrAReplayStrays) {
    const std::map<std::pair<std::string, std::string>, std::string> moves = {
        {{"start", "a"}, "x"}, {{"x", "\b"}, "start"}, {{"start", "b"}, "y"}, {{"y", "a"}, "end"}};
    TableTutor spent(moves, {"a", "b", "\b"}, 1);
    ASSERT_TRUE(spent.reach({}));
    EXPECT_EQ(walkKeys(spent, 80), Verdict::BudgetSpent);
    TableTutor strays(moves, {"a", "b", "\b"}, 50, true);
    ASSERT_TRUE(strays.reach({}));
    EXPECT_EQ(walkKeys(strays, 80), Verdict::NotReached);
}

// The walk over every state the keys taken reach: each key that finishes is
// met, and a state only Backspace leaves is stranded, the shortest way there
// given; a state the budget left unwalked is not taken for stranded.
TEST(KeyWalk, EveryStateWalkedAndTheStrandedFound) {
    struct Case {
        const char* name;
        std::map<std::pair<std::string, std::string>, std::string> moves;
        int budget;
        Verdict verdict;
        std::vector<std::string> stranded;
        int finishes;  // keys met that finish
    } cases[] = {
        {"two ways, none stranded",
         {{{"start", "a"}, "x"}, {{"x", "b"}, "end"}, {{"start", "b"}, "y"}, {{"y", "a"}, "end"}}, 50,
         Verdict::Finishes, {}, 2},
        // "b" is taken after "a", and then only Backspace leads anywhere
        {"a key taken into a state only Backspace leaves",
         {{{"start", "a"}, "x"}, {{"x", "a"}, "end"}, {{"x", "b"}, "xb"}, {{"xb", "\b"}, "x"}}, 50,
         Verdict::Finishes, {"a", "b"}, 1},
        {"the shortest way to a stranded state",
         {{{"start", "a"}, "x"}, {{"x", "a"}, "end"}, {{"x", "b"}, "xb"}, {{"xb", "b"}, "xbb"}, {{"start", "b"}, "xbb"}},
         50, Verdict::Finishes, {"b"}, 1},
        {"a loop that leads nowhere but back",
         {{{"start", "a"}, "x"}, {{"x", "a"}, "start"}, {{"start", "b"}, "end"}}, 50, Verdict::Finishes, {}, 1},
        {"the budget spent before the dead branch is walked",
         {{{"start", "a"}, "end"}, {{"start", "b"}, "y"}, {{"y", "b"}, "yy"}}, 1, Verdict::Finishes, {}, 1},
        {"nothing finishes", {{{"start", "a"}, "x"}, {{"x", "\b"}, "start"}}, 50, Verdict::DeadEnd, {}, 0},
    };
    for (const Case& c : cases) {
        TableTutor t(c.moves, {"a", "b", "\b"}, c.budget);
        ASSERT_TRUE(t.reach({}));
        int finishes = 0;
        const Exploration e = exploreKeys(t, 80, [&](const std::vector<std::string>&) { ++finishes; });
        EXPECT_EQ(e.verdict, c.verdict) << c.name;
        EXPECT_EQ(e.stranded, c.stranded) << c.name;
        EXPECT_EQ(finishes, c.finishes) << c.name;
        if (c.verdict == Verdict::Finishes) {
            EXPECT_FALSE(e.way.empty()) << c.name;
        }
    }
}

}  // namespace
}  // namespace soak
