#pragma once
// Whether the step in work can still be finished. Tutors cannot be copied, so
// a state is reached again by working the task and the pupil's actions on a
// fresh tutor. From there the pupil first goes the short way: Backspace until
// the row is the beginning of a right row, then the rest of it typed (or the
// row emptied and typed whole); failing that, a walk in depth over every key a
// pupil has, following the keys the tutor takes. A state from which neither
// finishes the step within the budget is a dead end.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Tutors.h"

namespace soak {

// The Delete key, among the keys a search tries. The headless boxes keep the
// caret at the end of what they hold, where typing leaves it: Delete there
// takes nothing, as in a real box.
inline const std::string kDelete = "{Delete}";

// A tutor a search walks: put in the state searched from, then keys typed
// after it, on a fresh tutor each time (tutors cannot be copied).
class Walkable {
public:
    virtual ~Walkable() = default;
    // A fresh tutor in the state searched from, `path` typed after it; false
    // once the budget of fresh tutors is spent.
    virtual bool reach(const std::vector<std::string>& path) = 0;
    virtual void key(const std::string& k) = 0;
    virtual std::string state() = 0;  // what a pupil sees
    virtual bool finished() = 0;      // the step (or the expression) taken
    virtual long errors() = 0;
    virtual std::vector<std::string> keys() = 0;  // every key a pupil has, the likeliest first
};
// What a search for keys that finish the step found.
enum class Verdict {
    Finishes,     // some keys finish it
    DeadEnd,      // every walk ran out of keys: none finishes it
    BudgetSpent,  // the fresh tutors ran out first: nothing settled
    NotReached,   // a replay did not reach the state it was to search from
};
// A walk in depth over the keys the tutor takes, from the state the walkable
// is in now (no deeper than `maxKeys`), each state walked once; a refused key
// leaves the tutor as it was, so the next key goes on on the same tutor. Each
// replay of a path must reach the state the path reached when it was walked.
// It ends at the first keys that finish the step (`way`, when given, gets
// them, the last one the key that did).
Verdict walkKeys(Walkable& w, int maxKeys, std::vector<std::string>* way = nullptr);

// The same walk over every state the keys the tutor takes reach, to the end:
// `finished` is called at each key that finishes the step, the walkable in
// the state it left, with the keys from the start. A state some keys reach
// from which no keys but Backspace ("\b") finish the step is stranded: the
// key that led there should not have been taken, for Backspace only takes it
// back. (A state the budget or the depth left unwalked is taken to finish.)
// `toTheFirst`: as walkKeys, to the first way.
struct Exploration {
    Verdict verdict = Verdict::DeadEnd;
    std::vector<std::string> way;       // the first keys found that finish, the likeliest keys first
    std::vector<std::string> stranded;  // the shortest keys to a stranded state; empty for none
    long states = 0;                    // states reached
};
Exploration exploreKeys(Walkable& w, int maxKeys, const std::function<void(const std::vector<std::string>&)>& finished,
                        bool toTheFirst = false);

// What the pupil did to a tutor: a key, a click on a cell, "Reponds", "Efface
// tous", the task laid again.
struct Act {
    enum Kind { Key, Click, Answer, ClearAll, Start } kind = Key;
    std::string key;                     // Key: as Driven::key takes it; Start: the task
    std::pair<char, int> cell{'B', 1};   // Click
};
using Acts = std::vector<Act>;
void perform(Driven& t, const Act& a);
// What a pupil sees of a tutor: every row and the focus.
std::string stateOf(Driven& t);

struct Search {
    std::function<std::unique_ptr<Driven>()> make;
    std::string memo;  // the task, laid as at the start
    int maxKeys = 80;     // the deepest walk, in keys: a long row and a few more
    int maxReplays = 150; // tutors worked up again for the walk
};

// Whether some keys finish the step from the state `acts` reach: the actions
// must reach it again as `state` (stateOf the pupil's tutor), or nothing is
// settled (NotReached). A state with nothing to finish finishes. `way`,
// when given, gets the acts that finished the step (none where nothing was
// to finish).
Verdict searchFrom(const Search& search, const Acts& acts, const std::string& state, Acts* way = nullptr);

// Every state the keys the tutor takes reach from the state `acts` reach
// (which must be `state`), explored as exploreKeys does on fresh tutors, the
// pupil's own right rows' keys first; `taken` is called at each key that
// takes the step, with the tutor that took it and the keys from `state`.
Exploration exploreFrom(const Search& search, const Acts& acts, const std::string& state,
                        const std::function<void(Driven&, const std::vector<std::string>&)>& taken);

}  // namespace soak
