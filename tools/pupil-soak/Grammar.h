#pragma once
// Task lines written from the grammar the tutors' task parsers read, not
// from a list of shapes: a sum of products of factors, a factor a number or
// any bracket kind round any number (its own bracket, one to three of them,
// repeated or nested in any order) or round any group (a sum or a chain of
// "*" and ":"), nested in any order of kinds to any depth the row holds and
// past it; a sign where the tutor reads one (the line's start, right after
// an opener), now and then where it reads none; exponents on numbers and
// closers in the power and fraction tutors, fractions in the fraction tutor.
// Most lines hold every value within the cells (quotients whole where the
// tutor takes whole numbers, every value the pupil's own order meets within
// the cell's range, the numbers within the row's cells); the others are left
// as they come, some past the row's last cell. Nothing here asks whether a
// tutor lays a line: that is for the tutor to say (LineWalk.h).
#include <random>
#include <string>

namespace soak {

struct GrammarShape {
    bool signs = false;      // numbers carry signs
    bool powers = false;     // "^" and an exponent digit
    bool fractions = false;  // "a/b", "a^e/b"
    int cells = 14;          // numbers row A holds
    long cellMin = 0, cellMax = 999;  // the values a cell shows
    int maxChars = 3;        // characters of a number, its sign included
    // The least share of these lines the tutor lays, over a run of at
    // least kShareLines lines: the lowest share measured over sixteen seeds
    // of 3,000 lines, one point less. A generator that stops writing a shape
    // the tutor lays, or a tutor that stops laying one, falls below it.
    double laidAtLeast = 0;
};
// The fewest lines a laid share is judged on: over 3,000 a share varies
// from seed to seed by about a point (its standard deviation).
constexpr long kShareLines = 3000;
// The grammar of the tutor named (integer, positive, signed, powers, fractions).
GrammarShape grammarOf(const std::string& tutor);

// One line ending in "=", the same for a seed on any machine.
std::string grammarLine(std::mt19937& rng, const GrammarShape& shape);

}  // namespace soak
