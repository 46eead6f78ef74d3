#pragma once
// A task line given to a tutor without the pupil saying beforehand whether
// the tutor can work it: the tutor lays it or refuses it. A line laid is
// worked from its start by the search for keys that finish a step (DeadEnd.h),
// step after step: the keys the tutor takes, never one it refuses, the
// pupil's own right row tried first and then every key a pupil has. Each
// step the tutor takes is judged by the pupil's own reckoning: the row keeps
// the line's exact value (else `wrong results`) and is a right step from the
// row before it (RightStep.h; else `wrong rows`); the result said is the
// line's exact value (the fraction tutor's in lowest terms) and a right step
// from the row before it, as every other step. A step no keys finish within
// the search's budget is a dead end; no row A, or one the pupil cannot read,
// leaves the pupil stuck; a row laid again or no end after 40 steps is a
// loop; a line laid otherwise than it is written is a lost line.
//
// A refusal is counted by the reason its message gives. A line refused that
// the tutor's loading check's twin lays (its `loadingTwin` flag set: the
// line passed the fixed rules, its numbers fit the cells, its brackets pair,
// it holds the section's kind of number, and the twin's own walk refused it)
// is walked on such twins, over every row a right step reaches, each judged
// as above: a route of keys, every one taken, none refused or counted, that
// ends at the line's exact value is a line refused that a pupil can work,
// `refused, workable`.
//
// A line also typed into row A (WalkBudget::typedToo) must show there what
// the pupil's own reading of row A's rules says each key takes, say nothing
// but the sign rule's message, and at its "=" be laid where the task line the
// row shows is laid, or refused with that line's message (else `wrong row A`).
#include <map>
#include <string>

#include "Grammar.h"
#include "Tally.h"

namespace soak {

// The search's budget for each step: the deepest walk in keys, and the fresh
// tutors worked up for it; whether a line refused after the fixed rules is
// walked for a route, and the rows such a walk works from at most.
struct WalkBudget {
    int maxKeys = 80;
    int maxReplays = 400;
    bool refusedToo = false;
    int maxRoutes = 40;
    // The line also typed into row A of a fresh tutor by the pupil, as row
    // A's rules let it (TypedRowA.h), where it has keys for it.
    bool typedToo = false;
};

struct LineVerdict {
    enum Kind { Refused, Worked, Fault } kind = Refused;
    // Refused: the reason ("too long", "not coherent", "no number first",
    // "no fraction", the message itself where no reason is known, "nothing
    // said"); Fault: the fault's class, as the tally counts it.
    std::string why;
    std::string repro;  // Fault: the line and the keys that reach the fault
    std::string refusal{};  // the reason of the tutor's refusal; empty where it laid the line
    // A line refused by the loading check after the fixed rules, walked for a
    // route (Fault: one was found), and whether its walk was cut short by
    // the budget before it settled anything.
    bool walked = false, cutShort = false;
    // Typed into row A (WalkBudget::typedToo), and laid there by its "=".
    bool typed = false, typedLaid = false;
};

// The line worked as above by the tutor named (integer, positive, signed,
// powers, fractions); its faults counted in `tally`.
LineVerdict walkLine(const std::string& tutor, const std::string& line, Tally& tally, const WalkBudget& budget = {});
struct TutorKind;
// The same on a tutor kind of the driven four (Tutors.h), its `make` and
// `twin` as given.
LineVerdict walkLine(const TutorKind& kind, const std::string& line, Tally& tally, const WalkBudget& budget = {});

// Whether the tutor named lays the line (row A shows it), its walk left out.
bool lays(const std::string& tutor, const std::string& line);

// What a run of lines met, tutor by tutor: how many were laid, and why the
// others were refused.
struct LineCounts {
    long lines = 0, laid = 0, worked = 0;
    long walked = 0, cutShort = 0;        // refused lines walked for a route, walks cut short
    long typed = 0, typedLaid = 0;        // lines typed into row A, and laid there
    std::map<std::string, long> refused;  // by reason
    void count(const LineVerdict& v);
    // "lines N, laid N (P%), worked N, refused N (too long N, ...)", and
    // ", refused lines walked N" where the run walks them (`walking`), and
    // ", typed into row A N (laid N)" where it types them
    std::string summary(bool walking = false) const;
    double laidShare() const { return lines ? static_cast<double>(laid) / static_cast<double>(lines) : 0.0; }
    // The share laid is below `floor` on a run long enough to judge it.
    bool laidBelow(double floor) const { return lines >= kShareLines && laidShare() < floor; }
};

}  // namespace soak
