#pragma once
// The simulated pupil's own markers: row A's texts read cell by cell and
// coloured by the rule of each tutor as the pupil knows it, never by the
// tutor's own marker; then compared, label by label, with the colours the
// tutor shows.
#include <optional>
#include <string>
#include <vector>

#include "Oracle.h"

namespace soak {

// One label of a row as the pupil sees it, left to right: a number box, an
// exponent (raised over the box or bracket before it) or any other label
// (bracket, operator, "=").
struct LabelSeen {
    std::string text;
    char colour = 'T';  // T teal, R red, B blue, F fuchsia; another letter for another shade
    bool box = false;
    bool raised = false;
};
using Seen = std::vector<LabelSeen>;

// Whose rule colours the row.
enum class Rule {
    Integer,  // the integer tutor and the positive grid: every pair of the level at once
    Signed,   // the signed grid: a round level's chain and the row outside brackets pair by pair
    Powers,   // the power tutor: powers first, fourteen passes
};

// Row A coloured by the pupil's own marker, with every label it sees; nothing
// when the labels are no row (a cell the pupil cannot read).
struct OwnMarking {
    Seen labels;  // as seen, each with the colour the pupil's rule gives it
    Toks toks;    // the row as the pupil works it, with those colours
};
std::optional<OwnMarking> markOwn(const Seen& seen, Rule rule);

// The first label whose colour the tutor shows otherwise than the pupil's
// rule gives it, as "label 5 "*": tutor R, pupil T"; empty when every colour
// agrees. `shown` and `own` are the same labels.
std::string firstColourDiffering(const Seen& shown, const Seen& own);

// The labels of a row written out (tokens, then "="), all teal, as a row A
// laid from them shows them.
Seen seenOf(const Toks& t);

// A row's colours in one line, label by label ("2*3+4=" TRRRT..).
std::string coloursOf(const Seen& s);
std::string textOf(const Seen& s);

}  // namespace soak
