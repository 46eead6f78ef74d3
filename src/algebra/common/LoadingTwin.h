#pragma once
// The loading check of every algebra tutor: a line is laid only when the tutor
// itself works it to its end. A twin of the tutor (the same logic, its step
// checker, guard and marker, on a headless window with nothing to wait for
// and nothing said) has the line laid as a task line and is typed the steps
// the tutor's guide leads to, key by key, as a pupil types them from the first
// cell, "=" last, row after row to the result. The line is laid when
//   - every key is taken: none refused or counted, none left without effect;
//   - every step the tutor takes is a step of the row before by arithmetic
//     alone (ReadyOperations.h): it works only operations that are ready, each
//     to its own value, and copies the rest;
//   - the result the tutor gives is the line's own value.
// What lays a line is then the checker that judges the pupil: a line the
// checker could not take from a pupil who follows the guide is never laid, and
// a line it lays has a way to its true result.
//
// A tutor supplies its twin (TwinTutor) and the plan of its next step; the
// walk, its judgements and its verdict are written once, here.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "algebra/common/ReadyOperations.h"
#include "algebra/common/StepGuard.h"

namespace nb::alg {

enum class TwinOutcome {
    Worked,        // the line was worked to its own value
    NotLaid,       // the tutor laid nothing of it (its reading refused it)
    NoValue,       // the line itself has no value in the tutor's arithmetic
    NoPlan,        // the guide has no next step for the row the tutor shows
    KeyRefused,    // a key of the plan was refused or counted as an error
    KeyIgnored,    // a key of the plan changed nothing
    NotAStep,      // the tutor took a row that is no step of the row before
    WrongResult,   // the tutor ended the expression on another value
    TooManySteps,  // the steps did not come to an end
    TriesSpent,    // the ways of writing the steps were too many to try
};
const char* twinOutcomeName(TwinOutcome o);

struct TwinVerdict {
    TwinOutcome outcome = TwinOutcome::NotLaid;
    // Where the walk stopped, for the tests and the simulated pupil: the row
    // the step worked from, the keys typed of it and the key in hand.
    std::string detail;
    std::vector<std::string> steps;  // each step the tutor took, as typed ("=" last)
    std::vector<std::string> rows;   // the row each step laid, the last the result read aloud
    std::string result;              // the result it read aloud
    bool worked() const { return outcome == TwinOutcome::Worked; }
};

// The keys of a step as the guide has the pupil type them into the box the
// tutor has focused, term after term (a result or a copy, with its brackets
// and its operator; "=" ends the last), each term with every way a tutor
// may write it, the guide's own first. A key is one string: a character, or
// the exponent key "^d".
using TwinKeys = std::vector<std::string>;
struct PlannedStep {
    std::vector<std::vector<TwinKeys>> terms;
};
// The keys of a row as the pupil types it, one a character, an exponent's
// "^" with its digit.
TwinKeys typedKeys(std::string_view row);
// The step written as one term of one way.
PlannedStep plannedAsTyped(const std::string& row);

// A tutor as the check drives it, on its headless window: fresh for a line,
// and for each later try fresh again or a copy of one (copy).
class TwinTutor {
public:
    virtual ~TwinTutor() = default;
    // The line laid into row A as the tutor lays a task line, without the
    // loading check; false when nothing is laid.
    virtual bool lay(std::string_view line) = 0;
    // The row the step in work starts from, as the worksheet writes it ("=" last).
    virtual std::string rowInWork() = 0;
    // The next step as the guide plans it on the row the tutor shows; none
    // when the guide has no such step.
    virtual std::optional<PlannedStep> plannedStep() = 0;
    virtual void key(const std::string& k) = 0;
    // Everything a key may change that a pupil sees: every row, the focus,
    // the worksheet and the counters.
    virtual std::string seen() = 0;
    virtual long errors() = 0;    // errors counted so far
    virtual bool finished() = 0;  // the expression's result is given
    virtual std::string result() = 0;  // the result given, as it was read aloud
    // A twin that stands where this one stands and goes on from there as
    // this one would, key for key; none where the tutor cannot be copied
    // (the walk then works a fresh twin up again to that point).
    virtual std::unique_ptr<TwinTutor> copy() { return nullptr; }
};
using TwinMaker = std::function<std::unique_ptr<TwinTutor>()>;

// The last number a tutor read aloud (its result, after "Resultats "): a
// whole number or a fraction, with its sign; empty when none.
std::string lastNumberSaid(const std::vector<std::string>& spoken);

// What the check asks of the tutor's arithmetic.
struct TwinArithmetic {
    bool (*hasValue)(std::string_view row);
    bool (*sameValue)(std::string_view a, std::string_view b);
    bool (*isStep)(std::string_view before, std::string_view after);
};
template <class Arith>
TwinArithmetic twinArithmetic() {
    return {
        [](std::string_view row) {
            const auto r = readRowValue<Arith>(row);
            return r.complete && r.value.has_value();
        },
        [](std::string_view a, std::string_view b) {
            const auto x = readRowValue<Arith>(a), y = readRowValue<Arith>(b);
            return x.value && y.value && *x.value == *y.value;
        },
        [](std::string_view before, std::string_view after) { return stepOfTheRow<Arith>(before, after); },
    };
}

// Whose loading check a verdict is.
enum class TwinCheck { Integer, Positive, Signed, Powers, Fractions };
// Whether a tutor's check worked the line in its twin: `work` is asked once
// for a line, however often the line is laid again (the next lesson's
// "Reponds", a task worked twice, every fresh tutor a search works up
// again), for the last lines asked.
bool workedInTwin(TwinCheck check, std::string_view line, const std::function<TwinVerdict()>& work);

// The line worked in fresh twins from `make`: each step's ways are tried in
// order, term by term, each way tried after the first on a copy of the twin
// as it stood where the term began (TwinTutor::copy), or, where the tutor
// cannot be copied, on a twin worked up again to there; at most `tries`
// twins, a copy counted as the twin it stands for; a way that begins
// as one that failed from the same point, up to the key that failed, counts
// as a try, without a twin. `steps` bounds the
// rows (every step takes an operation away: far fewer than that).
TwinVerdict workInTwin(const TwinMaker& make, std::string_view line, const TwinArithmetic& arithmetic,
                       int steps = 64, int tries = 256);

}  // namespace nb::alg
