#pragma once
// What the simulated pupil makes of row A: the operations its colours mark,
// worked with the pupil's own arithmetic, and the next row written out. Where
// a tutor may keep or drop a bracket round a lone result (or bracket a
// negative one), every way of writing the row is offered; the pupil types the
// one the tutor takes, key by key.
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Oracle.h"

namespace soak {

// The rows the marked operations of `above` lead to, most likely first; empty
// when nothing is marked or a marked operation cannot be computed.
// `signedRows`: a negative result may need its own round bracket.
// `results`, when given: which numbers of the rows, in order, the step
// computes (the others are copies); every way of writing the row has the
// same numbers in the same order.
std::vector<std::string> nextRows(const Toks& above, bool signedRows, std::vector<bool>* results = nullptr);

// The default key map's letter of a bracket or an operator ("-" the
// operator's, not a sign's); any other character is its own key.
char keyLetter(char c);
// The keys of a row as the pupil types it: brackets and operators by their
// key-map letters, "=" as the space bar; from character `from` of the row on
// (a sign keeps the key it has in the whole row).
// The exponent key of digit d is one character of its own.
std::string keysOf(const std::string& row, std::size_t from = 0);

// Whether the text of a step row can still grow into one of the right rows
// (each ended by "="): a key that leaves the row so may be taken; a key that
// leaves it otherwise must be refused. `signs`: a "+" may stand as a positive
// number's sign (at the start or after an opener).
bool beginsRightRow(const std::string& text, const std::vector<std::string>& rights, bool signs = false);

// The error kind a refusal's spoken message names: a bracket, the copy, or
// none ("Non " alone may follow any kind).
enum class Named { Brackets, Copy, None };
Named kindNamed(const std::string& sound);

// A refusal's spoken messages (`said`, in order) judged against what is due
// where the row stands (`typed`, the step row before the key), for some right
// way of writing it: the closers they ask for are the ones due next, in their
// order; an opener they ask for is one still to type in front of this cell; a
// bracket they say is not wanted is no opener due there. Empty when no
// message names a bracket or each names what is due; else what was named and
// what was due.
std::string bracketNamedWrongly(const std::string& typed, const std::vector<std::string>& said,
                                const std::vector<std::string>& rights, bool signs = false);

// The operator a key types: its key-map letter or the symbol itself; 0 for
// any other key.
char operatorOf(char key);

// What a "+" typed where a number of a signed step row begins must do, by the
// pupil's own reading of every right way of writing the row (`typed`: the
// row before the key; `results` as nextRows gives them). A "+" is never
// written there but where a right row has it (a copy of a number row A
// writes with its "+"): before a number due negative, worked or copied, it is
// a wrong sign, counted as one; before a worked number that is not negative it
// does nothing, says nothing, counts nothing.
enum class PlusFirst {
    NotHere,    // no number begins here
    Written,    // a right row has the "+" here
    SignError,  // every right way has a negative number here
    Nothing,    // every right way has a worked number here that is not negative
    Unsure,     // the ways disagree, or a copy of an unsigned number (its own rule)
};
bool numberBegins(const std::string& typed);
PlusFirst plusFirstDue(const std::string& typed, const std::vector<std::string>& rights, const std::vector<bool>& results);

// The error kinds the tutors count, as their counters show them.
enum class Counted { Brackets, Copy, Sign, Calc };
// The kind the pupil itself knows a wrong key must be counted under, from the
// step row before the key (`typed`) and every right way of writing it: where
// every right way has an operator next, another operator is a sign error;
// where every right way has a digit next, another digit is a calculation
// error in a number the step computes and a copy error in one it copies
// (`results` as nextRows gives them). Nothing where the right ways disagree,
// or for any other key.
std::optional<Counted> kindDue(const std::string& typed, char key, const std::vector<std::string>& rights,
                               const std::vector<bool>& results);
// The errors a tutor has counted so far, kind by kind.
struct KindCounts {
    long brackets = 0, copy = 0, sign = 0, calc = 0;
};
// A refused key judged against the kind the pupil itself expected: the fault
// ("wrong key not counted as a copy error") when the counter of that kind did
// not grow; empty when it did, or when the pupil expected no kind.
std::string notCountedAsDue(std::optional<Counted> due, const KindCounts& before, const KindCounts& now);

// Where a row may leave out a marked operation that every key still lets
// through: the right row `right` up to the result of an operation (each
// prefix returned ends where a computed number begins), then its last number
// alone, typed in the task's last cell by a click past the operation's
// cells. Only the step guard at "=" sees the gap. None when the right row
// does not end with a copied number after an operator, or computes nothing
// before it.
std::vector<std::string> prefixesBeforeResults(const std::string& right, const std::vector<bool>& results);
// The last number of a row as typed (its digits), empty when the row does
// not end with a number.
std::string lastNumber(const std::string& row);
inline char exponentKey(int d) { return static_cast<char>(0x80 + d); }
inline bool isExponentKey(char c) { return static_cast<unsigned char>(c) >= 0x80; }
// A key as the repro lists show it: "^d" for an exponent key.
inline std::string shown(char c) {
    if (!isExponentKey(c)) return std::string(1, c);
    std::string s = "^";  // appended to, not inserted in front of: GCC 12 warns wrongly on the insertion
    return s += std::to_string(static_cast<unsigned char>(c) - 0x80);
}

// A task generator's limits.
struct TaskShape {
    bool signs = false;    // negative numbers
    bool powers = false;   // exponents 0..9
    int maxNumbers = 8;    // numbers in the expression
    int maxValue = 999;    // largest absolute value of any intermediate
    int maxLeaf = 20;      // largest number written
    int cells = 14;        // cells of row A: the most numbers a line may hold
    bool uneven = false;   // now and then a division that does not come out even: a line to refuse
    long cellMin = 0, cellMax = 999;  // the values a cell shows
    bool stepRows = false;  // the integer tutor's rows B to I, each narrower, hold the steps
};
// A random expression line ending in "=", within the shape's limits: every
// quotient whole (but now and then, with `uneven`, one that is not, met at
// once or once earlier steps are worked: a line the tutor must refuse), no
// intermediate past maxValue (nor below 0 without signs).
std::string randomTask(std::mt19937& rng, const TaskShape& shape);
// A line the tutor of that shape must refuse, said and skipped: too long for
// its cells, not workable (a division by 0 or one that does not come out
// even, brackets out of {[( order, with powers 0^0 standing or met after
// steps), not an expression (a letter, fractions,
// a character no task line holds put into a line that works, a blank inside
// a number; now and then a stray character in a line too long besides), or a
// sign first for a tutor without signs.
std::string refusedLine(std::mt19937& rng, const TaskShape& shape);

// A line as a teacher spaces it: blanks and tabs put between its parts (at
// its ends too), at least one, never between two digits. The tutor reads past
// them: the line is the one it was.
std::string spaced(std::mt19937& rng, const std::string& line);
// A blank or a tab put inside a number of the line (a digit added after a
// lone one): a line no tutor can work.
std::string blankInANumber(std::mt19937& rng, const std::string& line);
// Now and then (one line in `oneIn`) the line spaced, else as it is.
std::string spacedNowAndThen(std::mt19937& rng, const std::string& line, int oneIn = 8);

}  // namespace soak
