// A copy of the fraction tutor's twin goes on as the twin itself would: the
// loading check tries every way of a term after its first on one, and a copy
// that stood elsewhere than its original would lay or refuse lines of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>

#include "algebra/fractions/FractionTutor.h"
#include "algebra/fractions/FractionTwin.h"
#include "algebra/fractions/Rational.h"

namespace nb::alg::fractions::testing {
namespace {

// What the tutor holds in the open besides its rows: the window's captions
// and counters, the lesson's record and the step in work.
std::string held(const FractionTutor& t) {
    const Display& d = t.display;
    std::string s;
    for (const std::string* text : {&d.frameCaption, &d.LabInfo8, &d.Label7, &d.FNmErrPar, &d.FNmErrCop, &d.FNmErrSgn,
                                    &d.FNmErrClc, &d.FEsprSvolte, &d.FNmErrTot, &d.PtIndEspr, &d.FLabFatto,
                                    &d.FAlgModalita, &t.FeedbackKey, &t.TaskText, &t.TaskTranscript})
        s += *text + "|";
    for (bool b : {d.frameRed, d.imageVisible, d.answerEnabled, d.saveEnabled, t.Relaying, t.openA.curly,
                   t.openA.square, t.openA.round, t.rowAInWork, t.taskEnded, t.TaskUnderWay, t.worksheet.modified})
        s += b ? '1' : '0';
    for (long n : {long{t.SourceColumn}, long{t.StepLine}, long{t.TaskPos}, long{t.ExprErrors}, long{t.ErrRunningTotal},
                   long{t.TotErrBrackets}, long{t.TotErrCopy}, long{t.TotErrSign}, long{t.TotErrCalc},
                   long{t.worksheet.caret}})
        s += "|" + std::to_string(n);
    return s;
}

// What a twin shows, counts, says and holds after a key.
struct Observed {
    std::string seen;
    long errors = 0;
    bool finished = false;
    std::string result;
    std::vector<std::string> spoken;
    std::string held;
    bool operator==(const Observed&) const = default;
};
Observed observe(TwinTutor& t) {
    return {t.seen(), t.errors(), t.finished(), t.result(), fractionTwinSpoken(t), held(fractionTwinTutor(t))};
}

std::string joined(const std::vector<std::string>& keys, std::size_t from, std::size_t to) {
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

    Shadowed(std::unique_ptr<TwinTutor> twin, Watch& w, bool copy) : twin_(std::move(twin)), w_(w), copy_(copy) {}
    bool lay(std::string_view line) override { return twin_->lay(line); }
    std::string rowInWork() override { return twin_->rowInWork(); }
    std::optional<PlannedStep> plannedStep() override { return twin_->plannedStep(); }
    void key(const std::string& k) override {
        if (typed_.size() % kEvery == 0) {
            auto c = twin_->copy();
            if (c) shadows_.push_back({std::move(c), typed_.size()});
            else note("no copy given after " + joined(typed_, 0, typed_.size()));
        }
        typed_.push_back(k);
        ++w_.keys;
        twin_->key(k);
        const Observed want = observe(*twin_);
        for (const Shadow& s : shadows_) {
            s.twin->key(k);
            if (!(observe(*s.twin) == want))
                note(std::string(copy_ ? "in a copy, " : "") + "a copy made after " + joined(typed_, 0, s.from) +
                     " stands elsewhere after " + joined(typed_, s.from, typed_.size()));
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
        return std::make_unique<Shadowed>(std::move(c), w_, true);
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
    bool copy_;
    std::vector<std::string> typed_;
    std::deque<Shadow> shadows_;
};

TwinVerdict watched(std::string_view line, Watch& w) {
    static const TwinArithmetic exact = twinArithmetic<ExactArithmetic>();
    return workInTwin([&w] { return std::make_unique<Shadowed>(makeFractionTwin(), w, false); }, line, exact);
}

// The lines the check is run on before and after a change to what the
// tutors lay: of those with a fraction, every few.
std::vector<std::string> corpusLines(std::size_t every) {
    const char* src = std::getenv("NUMBREL_SOURCE_DIR");
    const std::filesystem::path root =
        src ? std::filesystem::path(src) : std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
    std::ifstream in(root / "tools/pupil-soak/verdict-corpus.txt");
    std::vector<std::string> lines;
    std::size_t n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find('/') != std::string::npos && n++ % every == 0) lines.push_back(line);
    return lines;
}

// For lines of every kind the check meets (worked, refused at a key, with
// many ways to a term), at every few keys of the walk, a copy of the twin is
// typed the keys that follow into it as into the twin, and stands where the
// twin stands after each; the walk given copies comes to the verdict the
// walk that works twins up again comes to, step for step.
TEST(FractionTwinCopy, ACopyGoesOnAsItsOriginal) {
    std::vector<std::string> lines = {
        "{+8*3}+[+15/11*(+7/8)]:(9^1/6)*[-470]*20/12:[7^3]+6/7*4*[-6/10-16^2/6]^1=",
        "{[(-8):1]:9}^2*7/7=",
        "[(-12/5)]:[(5/5)]+10=",
        "1-[(1)^0*(1/8-2^2)]=",
        "{[1/3+1/2]^2}^2=",
        "1/3+(-2):5=",
        "1/2:3/04=",
    };
    const std::vector<std::string> corpus = corpusLines(4);
    ASSERT_GT(corpus.size(), 40u);
    lines.insert(lines.end(), corpus.begin(), corpus.end());
    long keys = 0;
    int worked = 0;
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        Watch copies, fresh;
        fresh.handOut = false;
        const TwinVerdict a = watched(line, copies);
        const TwinVerdict b = watched(line, fresh);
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
    // Not a walk of a few keys each: lines worked through many steps.
    EXPECT_GT(worked, 100) << keys;
    EXPECT_GT(keys, 10000) << worked;
}

}  // namespace
}  // namespace nb::alg::fractions::testing
