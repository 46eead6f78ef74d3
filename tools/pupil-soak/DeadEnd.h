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

// True when some keys finish the step from the state `acts` reach; false for a
// dead end. A state the actions do not reach again as `state` (stateOf the
// pupil's tutor), or with nothing to finish, counts as finishable.
bool canFinish(const Search& search, const Acts& acts, const std::string& state);

}  // namespace soak
