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
};
const char* twinOutcomeName(TwinOutcome o);

struct TwinVerdict {
    TwinOutcome outcome = TwinOutcome::NotLaid;
    // Where the walk stopped, for the tests and the simulated pupil: the row
    // the step worked from, the keys typed of it and the key in hand.
    std::string detail;
    bool worked() const { return outcome == TwinOutcome::Worked; }
};

// A tutor as the check drives it: fresh for each line, on its headless window.
class TwinTutor {
public:
    virtual ~TwinTutor() = default;
    // The line laid into row A as the tutor lays a task line, without the
    // loading check; false when nothing is laid.
    virtual bool lay(std::string_view line) = 0;
    // The row the step in work starts from, as the worksheet writes it ("=" last).
    virtual std::string rowInWork() = 0;
    // The keys of that step, "=" last, as the guide has the pupil type them
    // into the box the tutor has focused (each key one string: a character,
    // or the exponent key "^d"); none when the guide has no such step.
    virtual std::optional<std::vector<std::string>> plannedKeys() = 0;
    virtual void key(const std::string& k) = 0;
    // Everything a key may change that a pupil sees: every row, the focus,
    // the worksheet and the counters.
    virtual std::string seen() = 0;
    virtual long errors() = 0;    // errors counted so far
    virtual bool finished() = 0;  // the expression's result is given
    virtual std::string result() = 0;  // the result given, as its last worksheet line writes it
};

// The last number a tutor read aloud (its result, after "Resultats "): a
// whole number or a fraction, with its sign; empty when none.
std::string lastNumberSaid(const std::vector<std::string>& spoken);

namespace detail {
TwinVerdict twinStopped(TwinOutcome o, const std::string& row, const std::vector<std::string>& keys, std::size_t at);
}  // namespace detail

// The line worked in the twin; `steps` bounds the rows it may take (every
// step takes an operation away: far fewer than that).
// `Arith` is the tutor's arithmetic (WholeArithmetic, or the fraction tutor's).
template <class Arith>
TwinVerdict workInTwin(TwinTutor& twin, std::string_view line, int steps = 64) {
    const auto truth = readRowValue<Arith>(line);
    if (!truth.complete || !truth.value) return {TwinOutcome::NoValue, std::string(line)};
    if (!twin.lay(line)) return {TwinOutcome::NotLaid, std::string(line)};
    for (int step = 0; step < steps; ++step) {
        const std::string before = twin.rowInWork();
        const auto keys = twin.plannedKeys();
        if (!keys || keys->empty()) return detail::twinStopped(TwinOutcome::NoPlan, before, {}, 0);
        for (std::size_t i = 0; i < keys->size(); ++i) {
            const long errors = twin.errors();
            const std::string seen = twin.seen();
            twin.key((*keys)[i]);
            if (twin.errors() != errors) return detail::twinStopped(TwinOutcome::KeyRefused, before, *keys, i);
            if (twin.seen() == seen) return detail::twinStopped(TwinOutcome::KeyIgnored, before, *keys, i);
        }
        if (twin.finished()) {
            const std::string result = twin.result() + "=";
            const auto given = readRowValue<Arith>(result);
            if (!given.value || !(*given.value == *truth.value))
                return detail::twinStopped(TwinOutcome::WrongResult, before, *keys, keys->size());
            // A lone number's result may repeat it; any other must be a step.
            if (result != before && !stepOfTheRow<Arith>(before, result))
                return detail::twinStopped(TwinOutcome::NotAStep, before, *keys, keys->size());
            return {TwinOutcome::Worked, {}};
        }
        if (!stepOfTheRow<Arith>(before, twin.rowInWork()))
            return detail::twinStopped(TwinOutcome::NotAStep, before, *keys, keys->size());
    }
    return {TwinOutcome::TooManySteps, std::string(line)};
}

}  // namespace nb::alg
