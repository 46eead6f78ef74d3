#include "algebra/common/LoadingTwin.h"

#include <algorithm>
#include <deque>

namespace nb::alg {

const char* twinOutcomeName(TwinOutcome o) {
    switch (o) {
        case TwinOutcome::Worked: return "worked";
        case TwinOutcome::NotLaid: return "not laid";
        case TwinOutcome::NoValue: return "no value";
        case TwinOutcome::NoPlan: return "no step planned";
        case TwinOutcome::KeyRefused: return "key refused";
        case TwinOutcome::KeyIgnored: return "key without effect";
        case TwinOutcome::NotAStep: return "not a step of the row";
        case TwinOutcome::WrongResult: return "wrong result";
        case TwinOutcome::TooManySteps: return "too many steps";
        case TwinOutcome::TriesSpent: return "tries spent";
    }
    return "?";
}

TwinKeys typedKeys(std::string_view row) {
    TwinKeys keys;
    keys.reserve(row.size());
    for (std::size_t i = 0; i < row.size();) {
        const std::size_t n = row[i] == '^' && i + 1 < row.size() ? 2 : 1;
        keys.emplace_back(row.substr(i, n));
        i += n;
    }
    return keys;
}

PlannedStep plannedAsTyped(const std::string& row) {
    PlannedStep step;
    step.terms.emplace_back().push_back(typedKeys(row));
    return step;
}

std::string lastNumberSaid(const std::vector<std::string>& spoken) {
    for (auto it = spoken.rbegin(); it != spoken.rend(); ++it) {
        const std::string& s = *it;
        const std::size_t from = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
        if (s.size() > from && s.find_first_not_of("0123456789/", from) == std::string::npos) return s;
    }
    return {};
}

namespace {

std::string joined(const TwinKeys& keys, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    std::string s;
    for (std::size_t i = from; i < keys.size() && i < to; ++i) s += keys[i];
    return s;
}

// One line's walk: the twin in hand, the keys of the steps taken, and the
// twins worked up so far.
class Walk {
public:
    Walk(const TwinMaker& make, std::string_view line, const TwinArithmetic& arithmetic, int tries)
        : make_(make), line_(line), arithmetic_(arithmetic), tries_(tries) {}

    TwinVerdict run(int steps) {
        if (!arithmetic_.hasValue(line_)) return verdict(TwinOutcome::NoValue, line_);
        twin_ = make_();
        if (!twin_->lay(line_)) return verdict(TwinOutcome::NotLaid, line_);
        for (int step = 0; step < steps; ++step) {
            const std::string before = twin_->rowInWork();
            const auto plan = twin_->plannedStep();
            if (!plan || plan->terms.empty()) return stopped(TwinOutcome::NoPlan, before, {}, 0);
            TwinKeys typed;
            if (auto refused = typeStep(*plan, before, typed)) return *refused;
            done_.insert(done_.end(), typed.begin(), typed.end());
            steps_.push_back(joined(typed));
            if (twin_->finished()) {
                const std::string result = twin_->result() + "=";
                if (!arithmetic_.sameValue(result, line_))
                    return stopped(TwinOutcome::WrongResult, before, typed, typed.size());
                // A lone number's result may repeat it, its own brackets
                // gone ((7) gives 7); any other must be a step.
                if (result != withoutRedundantGroups(before) && !arithmetic_.isStep(before, result))
                    return stopped(TwinOutcome::NotAStep, before, typed, typed.size());
                rows_.push_back(twin_->result());
                TwinVerdict worked = verdict(TwinOutcome::Worked, {});
                worked.result = twin_->result();
                return worked;
            }
            const std::string after = twin_->rowInWork();
            if (!arithmetic_.isStep(before, after)) return stopped(TwinOutcome::NotAStep, before, typed, typed.size());
            rows_.push_back(after);
        }
        return verdict(TwinOutcome::TooManySteps, line_);
    }

private:
    const TwinMaker& make_;
    std::string line_;
    const TwinArithmetic& arithmetic_;
    int tries_;
    std::unique_ptr<TwinTutor> twin_;
    TwinKeys done_;  // the keys of the steps taken
    std::vector<std::string> steps_, rows_;

    TwinVerdict verdict(TwinOutcome o, std::string detail) const {
        TwinVerdict v;
        v.outcome = o;
        v.detail = std::move(detail);
        v.steps = steps_;
        v.rows = rows_;
        return v;
    }

    TwinVerdict stopped(TwinOutcome o, const std::string& row, const TwinKeys& keys, std::size_t at) const {
        std::string d = row + " | " + joined(keys, 0, at);
        if (at < keys.size()) d += " [" + keys[at] + "]";
        return verdict(o, d);
    }

    // What the twin shows and has counted at a point of the walk.
    struct Shown {
        long errors = 0;
        std::string seen;
        bool operator==(const Shown&) const = default;
    };
    Shown shown() const { return {twin_->errors(), twin_->seen()}; }

    // One key into the twin, `now` what it showed before the key and, once
    // the key is taken, after it: taken when it counts no error and changes
    // what the pupil sees.
    std::optional<TwinOutcome> type(const std::string& k, Shown& now) {
        twin_->key(k);
        // A key counted is refused whatever it shows: what it shows is not
        // asked for.
        const long errors = twin_->errors();
        if (errors != now.errors) return TwinOutcome::KeyRefused;
        std::string seen = twin_->seen();
        if (seen == now.seen) return TwinOutcome::KeyIgnored;
        now.seen = std::move(seen);
        return std::nullopt;
    }

    // A twin brought to where the keys `then` of the step in work lead, where
    // an earlier twin showed `there`: from the nearest twin kept as a term of
    // the step began, at or before the term that begins there (`kept`, each
    // where its term began in `then`), or, where the tutor gave no copy, a
    // fresh twin worked up again from the line. The twin kept where this term
    // began is taken itself when no other way will start from there
    // (`last`); one kept earlier is copied, the keys since it typed again.
    // Each of the keys was taken once already, judged, from the same line
    // laid: the tutor does the same again, so the keys are typed without
    // judging each, and the twin is only held to show and count at their end
    // what the earlier one did (a twin that does not is no way on). Either
    // counts as a twin.
    bool workUpAgain(const TwinKeys& then, const Shown& there, std::vector<std::unique_ptr<TwinTutor>>& kept,
                     const std::vector<std::size_t>& start, std::size_t term, bool last) {
        if (--tries_ <= 0) return false;
        std::size_t from = term + 1;
        while (from > 0 && !kept[from - 1]) --from;
        if (from > 0) {
            std::unique_ptr<TwinTutor>& k = kept[--from];
            twin_ = from == term && last ? std::move(k) : k->copy();
            if (twin_) {
                for (std::size_t i = start[from]; i < then.size(); ++i) twin_->key(then[i]);
                return shown() == there;
            }
        }
        twin_ = make_();
        if (!twin_->lay(line_)) return false;
        for (const TwinKeys* keys : {static_cast<const TwinKeys*>(&done_), &then})
            for (const std::string& k : *keys) twin_->key(k);
        return shown() == there;
    }

    // Whether a way of a term begins with the keys of one that failed from
    // where the term begins, up to the key that failed: typed from there, it
    // fails at that key again, as the tutor does the same again.
    static bool failsAsBefore(const TwinKeys& keys, const std::vector<TwinKeys>& failed) {
        for (const TwinKeys& f : failed)
            if (keys.size() >= f.size() && std::equal(f.begin(), f.end(), keys.begin())) return true;
        return false;
    }

    // The step's terms typed, each in the first of its ways the twin takes
    // (a term's way that fails sends the walk back to try the next way of it,
    // or of the terms before it). None when the step is taken; else why the
    // guide's own way failed.
    std::optional<TwinVerdict> typeStep(const PlannedStep& plan, const std::string& before, TwinKeys& typed) {
        const std::size_t n = plan.terms.size();
        std::vector<std::size_t> way(n, 0), start(n, 0);
        std::vector<Shown> atStart(n);  // what the twin showed as each term began
        // A copy of the twin as a term began, while the term has a way left
        // to start from there. A copy costs as much as some keys typed
        // again, and most steps are taken in the guide's ways: until a way of
        // the step fails, only the first term with another way keeps one, and
        // a later term's other way starts from it, the keys since typed again;
        // once one has failed, each term with another way keeps its own.
        std::vector<std::unique_ptr<TwinTutor>> kept(n);
        // Of each term, the keys of its ways that failed from where it begins
        // now, each up to the key that failed.
        std::vector<std::vector<TwinKeys>> failed(n);
        std::optional<TwinVerdict> first;
        Shown now = shown();
        std::size_t t = 0;
        while (t < n) {
            start[t] = typed.size();
            atStart[t] = now;
            // One kept already (the walk came back to this term) stands where it begins.
            const bool keptBefore = std::any_of(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(t),
                                                [](const auto& k) { return k != nullptr; });
            if (!kept[t] && way[t] + 1 < plan.terms[t].size() && (first || !keptBefore)) kept[t] = twin_->copy();
            const TwinKeys& keys = plan.terms[t][way[t]];
            std::optional<TwinOutcome> failing;
            for (const std::string& k : keys) {
                typed.push_back(k);
                if ((failing = type(k, now))) break;
            }
            if (!failing) {
                if (++t < n) kept[t].reset();  // the twin stands elsewhere as this term begins now
                continue;
            }
            if (!first) first = stopped(*failing, before, typed, typed.size() - 1);
            failed[t].emplace_back(typed.begin() + static_cast<std::ptrdiff_t>(start[t]), typed.end());
            // The next way of this term, or of the nearest term before it that
            // has one; a way that fails as one before it did is passed over,
            // counted as the twin it would have taken.
            for (;;) {
                while (way[t] + 1 >= plan.terms[t].size()) {
                    way[t] = 0;
                    failed[t].clear();
                    if (t == 0) return first;
                    --t;
                }
                ++way[t];
                if (!failsAsBefore(plan.terms[t][way[t]], failed[t])) break;
                if (--tries_ <= 0) {
                    first->outcome = TwinOutcome::TriesSpent;
                    return first;
                }
            }
            typed.resize(start[t]);
            now = atStart[t];
            if (!workUpAgain(typed, now, kept, start, t, way[t] + 1 >= plan.terms[t].size())) {
                first->outcome = TwinOutcome::TriesSpent;
                return first;
            }
        }
        return std::nullopt;
    }
};

}  // namespace

bool workedInTwin(TwinCheck check, std::string_view line, const std::function<TwinVerdict()>& work) {
    struct Kept {
        TwinCheck check;
        std::string line;
        bool worked;
    };
    // A verdict depends on the line alone; few lines are laid again soon after.
    static thread_local std::deque<Kept> kept;
    for (const Kept& k : kept)
        if (k.check == check && k.line == line) return k.worked;
    const bool worked = work().worked();
    kept.push_back({check, std::string(line), worked});
    if (kept.size() > 64) kept.pop_front();
    return worked;
}

TwinVerdict workInTwin(const TwinMaker& make, std::string_view line, const TwinArithmetic& arithmetic, int steps,
                       int tries) {
    return Walk(make, line, arithmetic, tries).run(steps);
}

}  // namespace nb::alg
