#pragma once
// A copy of a tutor's twin goes on as the twin itself would: the loading
// check tries every way of a term after its first on one, and a copy that
// stood elsewhere than its original would lay or refuse lines of its own.
// The twin a walk types into is shadowed by copies of it, and the walk given
// copies is held to the walk that works twins up again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "algebra/common/LoadingTwin.h"

namespace nb::alg::test {

// What a twin shows, counts, says and holds after a key.
struct Observed {
    std::string seen;
    long errors = 0;
    bool finished = false;
    std::string result;
    std::vector<std::string> spoken;
    std::string held;  // what the tutor holds in the open besides its rows
    bool operator==(const Observed&) const = default;
};
using Observe = std::function<Observed(TwinTutor&)>;

inline std::string joinedKeys(const std::vector<std::string>& keys, std::size_t from, std::size_t to) {
    std::string s;
    for (std::size_t i = from; i < to; ++i) s += keys[i];
    return s;
}

// One line's walk: whether it is handed copies (or works twins up again), the
// keys typed, and the first copy seen standing elsewhere than its original.
struct Watch {
    bool handOut = true;
    long keys = 0;
    std::string diverged;
};

// The twin the walk types into, shadowed by copies of it: one made every few
// keys, each typed the keys that follow for a while, and after every key
// each must show, count and say what the twin does. A copy handed to the walk
// is shadowed in its turn.
class Shadowed : public TwinTutor {
public:
    static constexpr std::size_t kEvery = 3, kSpan = 40;

    Shadowed(std::unique_ptr<TwinTutor> twin, Watch& w, const Observe& observe, bool copy)
        : twin_(std::move(twin)), w_(w), observe_(observe), copy_(copy) {}
    bool lay(std::string_view line) override { return twin_->lay(line); }
    std::string rowInWork() override { return twin_->rowInWork(); }
    std::optional<PlannedStep> plannedStep() override { return twin_->plannedStep(); }
    void key(const std::string& k) override {
        if (typed_.size() % kEvery == 0) {
            auto c = twin_->copy();
            if (c) shadows_.push_back({std::move(c), typed_.size()});
            else note("no copy given after " + joinedKeys(typed_, 0, typed_.size()));
        }
        typed_.push_back(k);
        ++w_.keys;
        twin_->key(k);
        const Observed want = observe_(*twin_);
        for (const Shadow& s : shadows_) {
            s.twin->key(k);
            if (!(observe_(*s.twin) == want))
                note(std::string(copy_ ? "in a copy, " : "") + "a copy made after " + joinedKeys(typed_, 0, s.from) +
                     " stands elsewhere after " + joinedKeys(typed_, s.from, typed_.size()));
        }
        while (!shadows_.empty() && typed_.size() - shadows_.front().from >= kSpan) shadows_.pop_front();
    }
    std::string seen() override { return twin_->seen(); }
    long errors() override { return twin_->errors(); }
    bool finished() override { return twin_->finished(); }
    std::string result() override { return twin_->result(); }
    std::unique_ptr<TwinTutor> copy() override {
        if (!w_.handOut) return nullptr;
        auto c = twin_->copy();
        if (!c) return nullptr;
        return std::make_unique<Shadowed>(std::move(c), w_, observe_, true);
    }

private:
    struct Shadow {
        std::unique_ptr<TwinTutor> twin;
        std::size_t from;  // the keys typed when it was made
    };
    void note(const std::string& what) {
        if (w_.diverged.empty()) w_.diverged = what;
    }
    std::unique_ptr<TwinTutor> twin_;
    Watch& w_;
    const Observe& observe_;
    bool copy_;
    std::vector<std::string> typed_;
    std::deque<Shadow> shadows_;
};

// The lines the check is run on before and after a change to what the
// tutors lay: of those `take` keeps, every few.
inline std::vector<std::string> corpusLines(std::size_t every, const std::function<bool(const std::string&)>& take) {
    const char* src = std::getenv("NUMBREL_SOURCE_DIR");
    const std::filesystem::path root =
        src ? std::filesystem::path(src)
            : std::filesystem::path(__FILE__).lexically_normal().parent_path().parent_path().parent_path().parent_path();
    std::ifstream in(root / "tools/pupil-soak/verdict-corpus.txt");
    std::vector<std::string> lines;
    std::size_t n = 0;
    for (std::string line; std::getline(in, line);)
        if (take(line) && n++ % every == 0) lines.push_back(line);
    return lines;
}

// For each line, at every few keys of the walk, a copy of the twin is typed
// the keys that follow into it as into the twin, and stands where the twin
// stands after each; the walk given copies comes to the verdict the walk
// that works twins up again comes to, step for step. Returns the lines
// worked and the keys typed, for the caller to hold them to a walk of many.
inline std::pair<int, long> expectCopiesGoOnAsTheirOriginals(const std::vector<std::string>& lines,
                                                             const TwinMaker& make,
                                                             const TwinArithmetic& arithmetic,
                                                             const Observe& observe) {
    long keys = 0;
    int worked = 0;
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        Watch copies, fresh;
        fresh.handOut = false;
        auto watched = [&](Watch& w) {
            return workInTwin([&] { return std::make_unique<Shadowed>(make(), w, observe, false); }, line,
                              arithmetic);
        };
        const TwinVerdict a = watched(copies);
        const TwinVerdict b = watched(fresh);
        EXPECT_EQ(copies.diverged, "");
        EXPECT_EQ(fresh.diverged, "");
        EXPECT_EQ(twinOutcomeName(a.outcome), std::string(twinOutcomeName(b.outcome))) << a.detail;
        EXPECT_EQ(a.detail, b.detail);
        EXPECT_EQ(a.steps, b.steps);
        EXPECT_EQ(a.rows, b.rows);
        EXPECT_EQ(a.result, b.result);
        keys += copies.keys;
        worked += a.worked();
    }
    return {worked, keys};
}

}  // namespace nb::alg::test
