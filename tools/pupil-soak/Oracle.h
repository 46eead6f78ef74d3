#pragma once
// The simulated pupil's own arithmetic: an expression text read into tokens
// and valued exactly with GMP rationals. Written apart from the tutors' code
// on purpose, so that a fault in a tutor's evaluator cannot hide itself.
//
// Text: numbers (a sign right at the start or after an opening bracket is the
// number's), "a/b" fractions, the brackets { [ ( ) ] }, the operators + - * :,
// "^" and one exponent digit after a number or a closing bracket; "=" ends it.
// As in the tutors' rows, a number carries its sign and its exponent raises
// the signed number: -2^2 is 4 there (tasks write (-2)^2).
#include <gmpxx.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace soak {

struct Tok {
    enum Type { Num, Op, Open, Close } type = Num;
    mpq_class value;       // Num: its value, sign included, before its exponent
    char ch = 0;           // Op: + - * :   Open/Close: the bracket
    int exp = -1;          // Num and Close: the exponent digit, -1 without
    char colour = 'T';     // as the tutor shows it: T teal, R red, B blue, F fuchsia
    bool plus = false;     // Num: written with its "+" sign, "+3", and copied so
    mpz_class num = 0, den = 1;  // Num: its fraction as written, before it is reduced
};
using Toks = std::vector<Tok>;

// A line as the pupil reads it: the blanks and tabs a teacher spaces its
// parts with read past (`(2 + 3) * 4 =` is `(2+3)*4=`); nothing where one
// stands between two digits, inside a number (`1 2+3=`): no line to work.
std::optional<std::string> readPastBlanks(std::string_view text);

// The tokens of a text, up to "=" or its end, its blanks read past as above;
// nothing when it is not one.
std::optional<Toks> parse(std::string_view text);

// What the evaluation met on the way, for the generator's limits.
struct Trace {
    bool inexactDivision = false;  // a quotient that is not whole
    mpq_class largest;             // largest absolute value of any intermediate
    mpq_class smallest;            // smallest intermediate (a partial sum included)
    int maxDen = 1;                // largest denominator met (fractions)
};
// Exact value (":" of two whole numbers that do not divide is a fraction);
// nothing for a division by 0, 0^0, or brackets that do not pair.
std::optional<mpq_class> evaluate(const Toks& toks, Trace* trace = nullptr);
inline std::optional<mpq_class> evaluate(std::string_view text, Trace* trace = nullptr) {
    auto t = parse(text);
    if (!t) return std::nullopt;
    return evaluate(*t, trace);
}

// base^e exactly (e < 0: no exponent); nothing for 0^0.
std::optional<mpq_class> power(const mpq_class& base, int e);

// The text of tokens: numbers with their sign, "^" and exponents.
std::string write(const Toks& toks);
std::string numberText(const mpq_class& v);

}  // namespace soak
