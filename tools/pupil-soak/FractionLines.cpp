// The fraction pupil's writer of lines the tutor can work: random shapes of
// terms, operators and brackets, kept within what the boxes hold.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <random>
#include <string>

#include "Fraction.h"
#include "Oracle.h"

namespace soak {

std::string FractionPupil::workableLine() {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); };
    auto den = [&] {
        const int c = pick(1, 100);
        return c <= 8 ? 1 : c <= 15 ? pick(13, 24) : pick(2, 12);
    };
    // Every exponent a label holds, 0 to 9, the small ones most often (a
    // large one is kept only where its value fits the boxes).
    auto power = [&] { return "^" + std::to_string(pick(1, 100) <= 70 ? pick(0, 3) : pick(4, 9)); };
    auto term = [&](bool inRound) {
        const int kind = inRound ? pick(52, 100) : pick(1, 100);  // no round bracket inside a round one
        // whole numbers (zero among them) and "(-3)", negative fractions and
        // powers of fractions in their round bracket, "a^e/b", fractions with
        // a zero numerator, a denominator 1 or above 12, common factors
        if (kind <= 10) return "(-" + std::to_string(pick(1, 9)) + ")";
        if (kind <= 25) return "(-" + std::to_string(pick(1, 12)) + "/" + std::to_string(den()) + ")";
        if (kind <= 37)
            return "(" + std::to_string(pick(0, 5)) + "/" + std::to_string(pick(1, 6)) + ")" + power();
        if (kind <= 51) return std::to_string(pick(1, 6)) + power() + "/" + std::to_string(pick(1, 7));
        if (kind <= 65) return std::to_string(pick(0, 12));
        return std::to_string(pick(0, 12)) + "/" + std::to_string(den());
    };
    auto op = [&](const char* ops) { return std::string(1, ops[pick(0, static_cast<int>(std::strlen(ops)) - 1)]); };
    auto exponent = power;
    // 2 to 12 terms: a round bracket round two terms, now and then inside a
    // square one round three, or a curly one round the whole
    auto terms = [&] {
        std::string s;
        // now and then one term alone ("3/4=": its copy in lowest terms)
        const int shape = pick(1, 100);
        const int terms = shape <= 4 ? 1 : shape <= 29 ? pick(6, 12) : pick(2, 5);
        const int group = terms >= 2 && pick(1, 100) <= 40 ? pick(0, terms - 2) : -1;
        const int outer = group >= 0 && pick(1, 100) <= 40 ? pick(1, 2) : 0;
        const int outerFrom = outer == 1 ? std::max(0, group - pick(0, 1)) : 0;
        const int outerTo = outer == 1 ? std::min(terms - 1, std::max(group + 2, outerFrom + 2)) : terms - 1;
        const bool outerFits = outer == 1 && outerTo - outerFrom >= 2 && outerFrom <= group && group + 1 <= outerTo &&
                               !(outerFrom == group && outerTo == group + 1);
        const char* open = outer == 2 ? "{" : "[";
        const char* close = outer == 2 ? "}" : "]";
        const bool withOuter = outer == 2 || outerFits;
        for (int i = 0; i < terms; ++i) {
            if (i > 0) s += op("+-*:");
            if (withOuter && i == (outer == 2 ? 0 : outerFrom)) s += open;
            if (i == group) s += "(";
            s += term(i == group || i == group + 1);
            if (group >= 0 && i == group + 1) s += ")";
            if (withOuter && i == (outer == 2 ? terms - 1 : outerTo)) s += close;
        }
        if (withOuter && outer == 2 && pick(1, 100) <= 30) s += power();
        return s;
    };
    // A square group, with or without its own exponent, inside a curly group
    // with one: its "}" right after the "]" or a term later, a term now and
    // then in front of either group or after the curly one ({[1/3+1/2]^2}^2,
    // {[(-2/5)-2/3]}^3, 1+{2/3-[1/2+1/4]^2}^2); positive and negative values.
    auto squareInCurly = [&] {
        std::string s;
        if (pick(1, 100) <= 30) s += term(false) + op("+-*:");
        s += "{";
        if (pick(1, 100) <= 30) s += term(false) + op("+-*:");
        s += "[" + term(false);
        for (int i = pick(1, 2); i > 0; --i) s += op("+-+-*:") + term(false);
        s += "]";
        if (pick(1, 100) <= 50) s += exponent();
        if (pick(1, 100) <= 20) s += op("+-*:") + term(false);
        s += "}" + exponent();
        if (pick(1, 100) <= 30) s += op("+-*:") + term(false);
        return s;
    };
    // A bracket with an exponent round a pair or run whose first number
    // carries a sign, in its own round bracket or at the bracket's start:
    // a round, square or curly group alone, or a square group inside a curly
    // one, each with its exponent or the curly one's alone
    // ({[(-6)-1]^3}^1, [(-1/2)*3/4]^2, {-6+1}^3, (-2-1/3)^2, {[-5:2]}^4), a
    // term now and then in front, inside the curly group or after it.
    auto signedGroup = [&] {
        std::string s;
        if (pick(1, 100) <= 60) s += term(false) + op("+-*:");
        const int kind = pick(1, 4);  // round, square, curly, square in curly
        const std::string number = std::to_string(pick(1, 9)) + (pick(1, 100) <= 40 ? "/" + std::to_string(den()) : "");
        // no round bracket inside a round one: there the sign stands at its start
        const std::string first = kind != 1 && pick(1, 100) <= 70 ? "(-" + number + ")" : "-" + number;
        std::string group = first;
        for (int i = pick(1, 100) <= 80 ? 1 : 2; i > 0; --i) group += op("+-*:") + term(kind == 1);
        const char* open[] = {"(", "[", "{", "["};
        const char* close[] = {")", "]", "}", "]"};
        if (kind == 4) {
            s += "{";
            if (pick(1, 100) <= 20) s += term(false) + op("+-*:");
        }
        s += open[kind - 1] + group + close[kind - 1];
        const bool curlyExponent = kind == 4 && pick(1, 100) <= 80;
        if (!curlyExponent || pick(1, 100) <= 70) s += power();
        if (kind == 4) {
            if (pick(1, 100) <= 20) s += op("+-*:") + term(false);
            s += "}";
            if (curlyExponent) s += power();
        }
        if (pick(1, 100) <= 30) s += op("+-*:") + term(false);
        return s;
    };
    for (;;) {
        // one line in ten a square group in a curly one with its exponent,
        // one in ten a bracket with its exponent round a signed pair
        const int shape = pick(1, 10);
        std::string s = shape == 1 ? squareInCurly() : shape == 2 ? signedGroup() : terms();
        // now and then a positive first number written with its sign, "+3"
        if (std::isdigit(static_cast<unsigned char>(s[0])) && pick(1, 100) <= 4) s.insert(0, "+");
        Trace t;
        const auto v = evaluate(s, &t);
        // within what the boxes hold: every value and common denominator short
        if (!v || t.largest > 999 || t.maxDen > 999) continue;
        if (s.find('/') == std::string::npos) continue;
        return s + "=";
    }
}

}  // namespace soak
