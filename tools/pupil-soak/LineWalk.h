#pragma once
// A task line given to a tutor without the pupil saying beforehand whether
// the tutor can work it: the tutor lays it or refuses it. A refusal is
// counted by the reason its message gives, and is no fault. A line laid is
// worked from its start by the search for keys that finish a step (DeadEnd.h),
// step after step: the keys the tutor takes, never one it refuses, the
// pupil's own right row tried first and then every key a pupil has. Each
// step the tutor takes is judged by the pupil's own reckoning: the row keeps
// the line's exact value (else `wrong results`) and is a right step from the
// row before it (RightStep.h; else `wrong rows`); the result said is the
// line's exact value (the fraction tutor's in lowest terms). A step no keys
// finish within the search's budget is a dead end; no row A, or one the
// pupil cannot read, leaves the pupil stuck; a row laid again or
// no end after 40 steps is a loop; a line laid otherwise than it is written
// is a lost line.
#include <map>
#include <string>

#include "Tally.h"

namespace soak {

// The search's budget for each step: the deepest walk in keys, and the fresh
// tutors worked up for it.
struct WalkBudget {
    int maxKeys = 80;
    int maxReplays = 400;
};

struct LineVerdict {
    enum Kind { Refused, Worked, Fault } kind = Refused;
    // Refused: the reason ("too long", "not coherent", "no number first",
    // "no fraction", the message itself where no reason is known, "nothing
    // said"); Fault: the fault's class, as the tally counts it.
    std::string why;
    std::string repro;  // Fault: the line and the keys that reach the fault
};

// The line worked as above by the tutor named (integer, positive, signed,
// powers, fractions); its faults counted in `tally`.
LineVerdict walkLine(const std::string& tutor, const std::string& line, Tally& tally, const WalkBudget& budget = {});

// What a run of lines met, tutor by tutor: how many were laid, and why the
// others were refused.
struct LineCounts {
    long lines = 0, laid = 0, worked = 0;
    std::map<std::string, long> refused;  // by reason
    void count(const LineVerdict& v);
    // "lines N, laid N (P%), worked N, refused N (too long N, ...)"
    std::string summary() const;
};

}  // namespace soak
