#include "DeadEnd.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "Pupil.h"

namespace soak {

void perform(Driven& t, const Act& a) {
    switch (a.kind) {
        case Act::Key: t.key(a.key); break;
        case Act::Click: t.clickBack(a.cell); break;
        case Act::Answer: t.answer(); break;
        case Act::ClearAll: t.clearAll(); break;
        case Act::Start: t.start(a.key); break;
    }
}

std::string stateOf(Driven& t) {
    const auto [row, k] = t.focus();
    return t.rowsText() + "@" + row + std::to_string(k);
}

namespace {

// A walk in depth over the keys the tutor takes (see exploreKeys): each state
// reached once, by the first path that reaches it, no deeper than maxKeys.
struct Walk {
    Walkable& w;
    const int maxKeys;
    const bool toTheFirst;  // stop at the first way that finishes
    const std::function<void(const std::vector<std::string>&)>& finished;
    struct Reached {
        std::vector<std::string> path;  // the keys that reach it
        std::vector<std::string> next;  // the states its keys taken but Backspace reach
        bool finishes = false;          // a key taken there finishes
        bool walked = false;            // every key tried there
    };
    std::map<std::string, Reached> reached;
    std::vector<std::string> way;
    bool spent = false, diverged = false;

    // The walkable brought to state `s` again by its path; false when the
    // budget is spent or the replay shows another state.
    bool reach(const std::string& s) {
        if (!w.reach(reached[s].path)) return !(spent = true);
        if (w.state() != s) return !(diverged = true);
        return true;
    }
    bool over() const { return spent || diverged || (toTheFirst && !way.empty()); }
    // Every key from state `s`, where the walkable stands.
    void from(const std::string& s) {
        const std::vector<std::string> keys = w.keys();
        bool live = true;  // the walkable is in state `s`
        for (const std::string& k : keys) {
            if (!live && !(live = reach(s))) return;
            const long errors = w.errors();
            w.key(k);
            if (w.finished()) {
                std::vector<std::string> path = reached[s].path;
                path.push_back(k);
                reached[s].finishes = true;
                if (way.empty()) way = path;
                if (finished) finished(path);
                if (over()) return;
                live = false;
                continue;
            }
            const std::string now = w.state();
            if (now == s) continue;
            live = false;
            if (w.errors() != errors) continue;
            if (k != "\b") reached[s].next.push_back(now);
            if (auto it = reached.find(now); it != reached.end()) {
                // reached before: the shorter way there is kept
                if (reached[s].path.size() + 1 < it->second.path.size()) {
                    it->second.path = reached[s].path;
                    it->second.path.push_back(k);
                }
                continue;
            }
            if (static_cast<int>(reached[s].path.size()) + 1 >= maxKeys) continue;
            Reached& n = reached[now];
            n.path = reached[s].path;
            n.path.push_back(k);
            from(now);
            if (over()) return;
        }
        reached[s].walked = true;
    }
};

}  // namespace

Exploration exploreKeys(Walkable& w, int maxKeys, const std::function<void(const std::vector<std::string>&)>& finished,
                        bool toTheFirst) {
    Walk walk{w, maxKeys, toTheFirst, finished, {}, {}};
    const std::string start = w.state();
    walk.reached[start];
    walk.from(start);
    Exploration e;
    e.states = static_cast<long>(walk.reached.size());
    e.way = walk.way;
    if (!walk.way.empty()) e.verdict = Verdict::Finishes;
    else if (walk.diverged) e.verdict = Verdict::NotReached;
    else if (walk.spent) e.verdict = Verdict::BudgetSpent;
    if (toTheFirst || e.verdict != Verdict::Finishes) return e;
    // The states from which some keys but Backspace finish, and those that
    // may (not walked to the end): every other state is stranded.
    std::set<std::string> may;
    for (const auto& [s, r] : walk.reached)
        if (r.finishes || !r.walked) may.insert(s);
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [s, r] : walk.reached)
            if (!may.count(s) && std::any_of(r.next.begin(), r.next.end(), [&](const std::string& n) {
                    return may.count(n) > 0 || !walk.reached.count(n);  // a state too deep to walk may
                })) {
                may.insert(s);
                grew = true;
            }
    }
    for (const auto& [s, r] : walk.reached)
        if (!may.count(s) && (e.stranded.empty() || r.path.size() < e.stranded.size())) e.stranded = r.path;
    return e;
}

Verdict walkKeys(Walkable& w, int maxKeys, std::vector<std::string>* way) {
    const Exploration e = exploreKeys(w, maxKeys, {}, true);
    if (way) *way = e.way;
    return e.verdict;
}

namespace {

class Walker : public Walkable {
public:
    Walker(const Search& s, const Acts& acts, Acts* way) : s_(s), acts_(acts), way_(way) {}

    // A fresh tutor in the state searched from, its rights rows read from
    // its row A; a verdict where there is none.
    std::optional<Verdict> setUp(const std::string& state) {
        t_ = fresh({});
        if (!t_) return Verdict::BudgetSpent;
        if (stateOf(*t_) != state) return Verdict::NotReached;
        steps_ = t_->steps();
        done_ = t_->done();
        exponents_ = s_.memo.find('^') != std::string::npos;
        if (const auto above = t_->above()) rights_ = nextRows(*above, t_->signedRows());
        return std::nullopt;
    }

    Verdict run(const std::string& state) {
        if (const auto v = setUp(state)) return *v;
        if (rights_.empty()) return Verdict::Finishes;
        // the short ways first, for each way of writing the row
        for (std::size_t i = 0; i < rights_.size() && i < 32; ++i)
            if (shortWay(rights_[i], false) || shortWay(rights_[i], true)) return Verdict::Finishes;
        if (spent_) return Verdict::BudgetSpent;
        if (way_) way_->clear();
        std::vector<std::string> keys;
        const Verdict v = walkKeys(*this, s_.maxKeys, way_ ? &keys : nullptr);
        for (const std::string& k : keys)
            if (k != kDelete) tried({Act::Key, k, {}});
        return v;
    }

    Exploration explore(const std::string& state, const std::function<void(Driven&, const std::vector<std::string>&)>& taken) {
        if (const auto v = setUp(state)) {
            Exploration e;
            e.verdict = *v;
            return e;
        }
        return exploreKeys(*this, s_.maxKeys, [&](const std::vector<std::string>& keys) { taken(*t_, keys); });
    }

    // The walk's tutor.
    bool reach(const std::vector<std::string>& path) override { return (t_ = fresh(path)) != nullptr; }
    void key(const std::string& k) override {
        if (k != kDelete) t_->key(k);
    }
    std::string state() override { return stateOf(*t_); }
    bool finished() override { return finished(*t_); }
    long errors() override { return t_->errors(); }
    std::vector<std::string> keys() override { return keysFrom(*t_); }

private:
    bool finished(Driven& t) const { return t.steps() > steps_ || t.done() > done_; }

    // The state of the actions and then `path`, on a fresh tutor; nothing once
    // the budget is spent.
    std::unique_ptr<Driven> fresh(const std::vector<std::string>& path) {
        if (replays_++ >= s_.maxReplays) {
            spent_ = true;
            return nullptr;
        }
        auto t = s_.make();
        t->start(s_.memo);
        for (const Act& a : acts_) perform(*t, a);
        for (const std::string& k : path) t->key(k);
        return t;
    }

    // What the way that finishes did, kept where it is asked for.
    void tried(const Act& a) {
        if (way_) way_->push_back(a);
    }
    // A click on cell k of the step row, kept as the cell it put the focus on.
    void click(Driven& t, int k) {
        t.click(k);
        tried({Act::Click, "", t.focus()});
    }
    void key(Driven& t, const std::string& k) {
        t.key(k);
        tried({Act::Key, k, {}});
    }

    // Backspace until the row begins `row` (or, `whole`, is empty), then the rest of it and "=".
    bool shortWay(const std::string& row, bool whole) {
        auto t = fresh({});
        if (!t) return false;
        if (way_) way_->clear();
        const std::string target = row + "=";
        for (int i = 0; i < 80; ++i) {
            const std::string text = t->stepRowText();
            if (whole ? text.empty() : target.compare(0, text.size(), text) == 0) break;
            const std::string before = stateOf(*t);
            key(*t, "\b");
            if (finished(*t)) return true;
            if (stateOf(*t) == before && !backspaceElsewhere(*t)) return false;
        }
        const std::string text = t->stepRowText();
        if (target.compare(0, text.size(), text) != 0) return false;
        if (text.empty() && t->focus().second != 1) click(*t, 1);
        for (char c : keysOf(row, text.size()) + " ") {
            key(*t, std::string(1, c));
            if (finished(*t)) return true;
        }
        return false;
    }

    // Backspace takes nothing where the focus is: the pupil clicks the other
    // cells that show, from the row's last one back, until Backspace takes
    // something. False when it takes nothing anywhere.
    bool backspaceElsewhere(Driven& t) {
        const std::string before = stateOf(t);
        const int at = t.focus().second;
        for (int k = t.width(); k >= 1; --k) {
            if (k == at || !t.visible(k)) continue;
            click(t, k);
            const std::string clicked = stateOf(t);
            key(t, "\b");
            if (stateOf(t) != clicked) return true;
        }
        return stateOf(t) != before;
    }

    // Every key a pupil has, the next keys of a right row first.
    std::vector<std::string> keysFrom(Driven& t) const {
        std::vector<std::string> keys;
        auto add = [&](const std::string& k) {
            for (const std::string& have : keys)
                if (have == k) return;
            keys.push_back(k);
        };
        const std::string text = t.stepRowText();
        for (const std::string& r : rights_) {
            const std::string target = r + "=";
            if (target.compare(0, text.size(), text) == 0 && text.size() < target.size())
                add(std::string(1, (keysOf(r, text.size()) + " ")[0]));
        }
        add("\b");
        add(kDelete);
        for (char c : std::string("0123456789eqwr-asdcxz +*:/()[]{}")) add(std::string(1, c));
        if (exponents_)
            for (int d = 0; d <= 9; ++d) add(std::string(1, exponentKey(d)));
        return keys;
    }

    const Search& s_;
    const Acts& acts_;
    Acts* way_;
    std::vector<std::string> rights_;
    std::unique_ptr<Driven> t_;
    int steps_ = 0, done_ = 0, replays_ = 0;
    bool exponents_ = false, spent_ = false;
};

}  // namespace

Verdict searchFrom(const Search& search, const Acts& acts, const std::string& state, Acts* way) {
    if (way) way->clear();
    return Walker(search, acts, way).run(state);
}

Exploration exploreFrom(const Search& search, const Acts& acts, const std::string& state,
                        const std::function<void(Driven&, const std::vector<std::string>&)>& taken) {
    return Walker(search, acts, nullptr).explore(state, taken);
}

}  // namespace soak
