#pragma once
// The pupil's own tally of the errors its keys drew in a task, and the
// counters a tutor shows judged against it: after a key, once a task or the
// next expression is laid, after "Efface tous", and at the task's end with
// its end word and the totals' heading.
#include <string>

#include "Pupil.h"
#include "Tally.h"

namespace soak {

// What the counters of an algebra tutor show (their labels' texts): the
// expression's errors by kind, the errors in all, the expressions done, and
// the heading over them.
struct ShownCounters {
    std::string brackets, copy, sign, calc, total, done, heading;
};

class OwnTally {
public:
    // A task laid from its start: everything from nothing.
    void restart() { *this = {}; }
    // A key that did not end the expression: each error it drew under the
    // kind counted (the checks at the key judge that it is one, and of the
    // kind the pupil knows where it knows one).
    void drew(const KindCounts& before, const KindCounts& now) {
        expr_.brackets += now.brackets - before.brackets;
        expr_.copy += now.copy - before.copy;
        expr_.sign += now.sign - before.sign;
        expr_.calc += now.calc - before.calc;
    }
    // `n` expressions ended: their errors into the task's.
    void ended(int n) {
        cleared();
        done_ += n;
    }
    // "Efface tous": the expression's errors into the task's, its counters at 0.
    void cleared() {
        task_.brackets += expr_.brackets;
        task_.copy += expr_.copy;
        task_.sign += expr_.sign;
        task_.calc += expr_.calc;
        expr_ = {};
    }

    // During a task each counter shown must read as the tally has it: the
    // expression's errors by kind, the errors of the task's lines before it
    // (finished, or left by "Efface tous") and how many were finished. False
    // on a fault (counted under `wrong tallies`, once a task).
    bool judged(Tally& tally, const ShownCounters& s, const std::string& when, const std::string& repro) {
        return agrees(tally, s, expr_, sum(task_), "counters shown otherwise than tallied " + when, repro);
    }
    // No line in hand (the rows emptied by "Efface tous", or left empty by
    // a line refused): the counters show the task's errors by kind, a line
    // left among them, beside their sum, as a report would print them.
    // False on a fault (counted).
    bool judgedAtRest(Tally& tally, const ShownCounters& s, const std::string& when, const std::string& repro) {
        return agrees(tally, s, task_, sum(task_), "counters shown otherwise than tallied " + when, repro);
    }
    // The key that ended an expression (`last`: of the task's last line),
    // `endWords` the times the end word was said by it: once and the task's
    // totals shown, by kind and in all, under their heading (where the tutor
    // has one of its own) when it was the last; neither when it was not,
    // the next line laid (`nextLaid`) or refused, the rows left empty.
    // False on a fault (counted).
    bool judgedEnd(Tally& tally, bool last, long endWords, const ShownCounters& s, const char* totalsHeading,
                   const std::string& repro, bool nextLaid = true) {
        if (faulted_) return false;
        const bool heading = totalsHeading && s.heading == totalsHeading;
        if (!last) {
            if (endWords || heading) {
                faulted_ = true;
                tally.fault(endWords ? tally.wrongSpeech : tally.wrongTallies,
                            endWords ? "the end word said before the task's last expression ended"
                                     : "the totals' heading shown before the task's last expression ended",
                            repro);
                return false;
            }
            return nextLaid ? judged(tally, s, "once the next expression is laid", repro)
                            : judgedAtRest(tally, s, "once the next line is refused", repro);
        }
        if (endWords != 1) {
            faulted_ = true;
            if (endWords == 0) tally.fault(tally.stuck, "the task's last expression ended without its end word", repro);
            else tally.fault(tally.wrongSpeech, "the end word said more than once", repro);
            return false;
        }
        if (totalsHeading && !heading) {
            faulted_ = true;
            tally.fault(tally.wrongTallies, "the task's totals shown without their heading",
                        "heading \"" + s.heading + "\"; " + repro);
            return false;
        }
        return agrees(tally, s, task_, sum(task_), "the task's totals shown otherwise than tallied", repro);
    }
    // The end word said in the middle of an expression. False (counted).
    bool endedEarly(Tally& tally, const std::string& repro) {
        if (!faulted_) tally.fault(tally.wrongSpeech, "the end word said in the middle of an expression", repro);
        faulted_ = true;
        return false;
    }
    bool faulted() const { return faulted_; }
    // The task's errors by kind, of its finished and cleared expressions, and the expressions finished.
    const KindCounts& taskErrors() const { return task_; }
    long done() const { return done_; }

private:
    static long sum(const KindCounts& k) { return k.brackets + k.copy + k.sign + k.calc; }
    bool agrees(Tally& tally, const ShownCounters& s, const KindCounts& kinds, long total, const std::string& what,
                const std::string& repro) {
        if (faulted_) return false;
        const std::string differs = Tally::countersDiffer({{"brackets", s.brackets, kinds.brackets},
                                                           {"copy", s.copy, kinds.copy},
                                                           {"sign", s.sign, kinds.sign},
                                                           {"calculation", s.calc, kinds.calc},
                                                           {"total", s.total, total},
                                                           {"done", s.done, done_}});
        if (differs.empty()) return true;
        faulted_ = true;
        tally.fault(tally.wrongTallies, what, differs + "; " + repro);
        return false;
    }

    KindCounts expr_, task_;  // the expression's errors by kind; the task's (finished and cleared expressions)
    long done_ = 0;           // the expressions finished
    bool faulted_ = false;    // a fault found in this task: counted once
};

}  // namespace soak
