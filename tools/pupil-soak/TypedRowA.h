#pragma once
// A line typed straight into row A by the pupil, key by key from its first
// cell, and what the pupil itself expects of each key by row A's rules,
// written from those rules alone, apart from the tutors' code: a key that
// does not fit where it is typed is dropped without a word and counts
// nothing (an opener the nesting does not allow: "{" only with no bracket
// open, "[" with no square or round one, "(" with no round one; a closer
// whose kind is not open or with a narrower one still open; an operator or
// "=" after no number; "=" with a bracket open; a character past what a box
// holds; a second sign); the first cell takes its openers in any order (the
// pupil types them shuffled) and shows them "{[(" whatever the order; the
// positive grid's first cell closes outermost first; a sign after an
// operator with no opener of its own in front is answered, the one key said;
// "=" ends the row from cell 2 on with every bracket closed, in cell 1 it
// only stands after the number. The row then shows what it took, and is
// judged as the task line it shows.
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace soak {

// What row A of a tutor takes.
struct RowARules {
    int cells = 14;             // row A's cells
    int numberChars = 3;        // characters a number box takes, its sign included
    int denChars = 7;           // a denominator's (the fraction tutor)
    bool signs = false;         // a number may begin with "-" or "+"
    bool powers = false;        // exponent keys "^0".."^6" after a number or a closer
    bool fractions = false;     // the space opens a denominator, and ends the row from one
    bool firstClosesOutermost = false;  // the positive grid's first cell
};
// The rules of the tutor named (integer, positive, signed, powers, fractions).
RowARules rowARulesOf(const std::string& tutor);

struct TypedRowA {
    std::vector<std::string> keys;  // one key each ("^d" the exponent key d), the last one "="
    std::string shown;              // row A before the last key, as the pupil expects to read it
    int said = 0;                   // keys answered aloud (the sign rule)
    bool ends = false;              // the last key ends the row (it is then judged as a task line)
};

// The keys of `line` (a task line, "=" last) as the pupil types them into an
// empty row A, brackets and operators by their symbols or now and then by
// their key-map letters, and what the row takes; none where the pupil has
// no keys for the line (more numbers than cells, an exponent without a key).
std::optional<TypedRowA> typeIntoRowA(const std::string& line, const RowARules& rules, std::mt19937& rng);

}  // namespace soak
