#pragma once
// Whether a task line can be worked in a tutor's cells, by the pupil's own
// reckoning alone (the blanks between its parts read past, see
// readPastBlanks): what it reads of the line, its own arithmetic and its own
// markers of the integer and power tutors' steps, never the tutor's own checks
// (a tutor that wrongly refuses a line must not excuse itself).
#include <string>

#include "Oracle.h"
#include "Pupil.h"

namespace soak {

// Why a line cannot be worked; None when it can, Unknown where the pupil's
// reckoning cannot tell (a product chain whose pairs a tutor may work in an
// order that meets a value outside a cell, which the pupil's order does not;
// in the power tutor, ways of writing a step after which its own marker's
// steps meet such a value and others that do not).
enum class Unfit {
    None,
    TooLong,     // more numbers than row A has cells
    Incoherent,  // a character the tutor's lines are not written with, a blank inside a
                 // number among them (judged first: a line too long with one is this),
                 // not an expression, brackets that do not pair or nest out of {[( order,
                 // a division by 0, 0^0, a value outside a cell (also one only a step row
                 // shows), more steps than the rows hold
    NoNumber,    // row A's first cell ends with an operator before any number
    Unknown,
    NoFraction,  // a line for the fraction tutor without a fraction
};
Unfit ownUnfit(const std::string& line, const TaskShape& shape);

// The same for the fraction tutor, whose boxes hold seven characters (a sign
// among them) and whose row holds twelve terms: every number, power, run's
// common denominator, numerator over it, sum, product before and after it is
// reduced must fit a box.
Unfit fractionUnfit(const std::string& line);

// The integer tutor's marker, as the pupil reads the rule: one bracket kind at
// a time over the whole row (round groups of two or more cells, else square,
// else curly, else the row without brackets); every product pair of that kind
// red at once, or, without any, every group's numbers and inner operators
// blue (the whole row without groups). `t` comes teal.
void markAsTheIntegerTutor(Toks& t);

}  // namespace soak
