#include "DeadEnd.h"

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

struct Walk {
    Walkable& w;
    const int maxKeys;
    std::vector<std::string> path;
    std::vector<std::string> states;  // what each path's end showed when it was walked
    std::set<std::string> visited;
    bool spent = false, diverged = false;

    // The walkable brought to the state `path` reaches again; false when the
    // budget is spent or the replay shows another state.
    bool reach() {
        if (!w.reach(path)) return !(spent = true);
        if (w.state() != states.back()) return !(diverged = true);
        return true;
    }
    bool from() {
        const std::vector<std::string> keys = w.keys();
        bool live = true;  // the walkable is in the state `path` reaches
        for (const std::string& k : keys) {
            if (!live && !(live = reach())) return false;
            const std::string before = w.state();
            const long errors = w.errors();
            w.key(k);
            if (w.finished()) return true;
            const std::string now = w.state();
            if (now == before) continue;
            if (w.errors() == errors && static_cast<int>(path.size()) + 1 < maxKeys && visited.insert(now).second) {
                path.push_back(k);
                states.push_back(now);
                if (from()) return true;
                if (spent || diverged) return false;
                path.pop_back();
                states.pop_back();
            }
            live = false;
        }
        return false;
    }
};

}  // namespace

Verdict walkKeys(Walkable& w, int maxKeys) {
    Walk walk{w, maxKeys, {}, {w.state()}, {w.state()}};
    if (walk.from()) return Verdict::Finishes;
    return walk.diverged ? Verdict::NotReached : walk.spent ? Verdict::BudgetSpent : Verdict::DeadEnd;
}

namespace {

class Walker : public Walkable {
public:
    Walker(const Search& s, const Acts& acts) : s_(s), acts_(acts) {}

    Verdict run(const std::string& state) {
        auto base = fresh({});
        if (!base) return Verdict::BudgetSpent;
        if (stateOf(*base) != state) return Verdict::NotReached;
        steps_ = base->steps();
        done_ = base->done();
        const auto above = base->above();
        if (!above) return Verdict::Finishes;
        rights_ = nextRows(*above, base->signedRows());
        if (rights_.empty()) return Verdict::Finishes;
        exponents_ = s_.memo.find('^') != std::string::npos;
        // the short ways first, for each way of writing the row
        for (std::size_t i = 0; i < rights_.size() && i < 32; ++i)
            if (shortWay(rights_[i], false) || shortWay(rights_[i], true)) return Verdict::Finishes;
        if (spent_) return Verdict::BudgetSpent;
        t_ = std::move(base);
        return walkKeys(*this, s_.maxKeys);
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

    // Backspace until the row begins `row` (or, `whole`, is empty), then the rest of it and "=".
    bool shortWay(const std::string& row, bool whole) {
        auto t = fresh({});
        if (!t) return false;
        const std::string target = row + "=";
        for (int i = 0; i < 80; ++i) {
            const std::string text = t->stepRowText();
            if (whole ? text.empty() : target.compare(0, text.size(), text) == 0) break;
            const std::string before = stateOf(*t);
            t->key("\b");
            if (finished(*t)) return true;
            if (stateOf(*t) == before && !backspaceElsewhere(*t)) return false;
        }
        const std::string text = t->stepRowText();
        if (target.compare(0, text.size(), text) != 0) return false;
        if (text.empty() && t->focus().second != 1) t->click(1);
        for (char c : keysOf(row, text.size()) + " ") {
            t->key(std::string(1, c));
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
            t.click(k);
            const std::string clicked = stateOf(t);
            t.key("\b");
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
    std::vector<std::string> rights_;
    std::unique_ptr<Driven> t_;
    int steps_ = 0, done_ = 0, replays_ = 0;
    bool exponents_ = false, spent_ = false;
};

}  // namespace

Verdict searchFrom(const Search& search, const Acts& acts, const std::string& state) {
    return Walker(search, acts).run(state);
}

}  // namespace soak
