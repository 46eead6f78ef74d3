#pragma once
// Rows of the power tutor written and read as text in the tests.
#include <string>

#include "algebra/powers/Rows.h"

namespace nb::alg::powers::test {

inline Row rowOf(const std::string& line, char letter = 'A') {
    Row r;
    r.letter = letter;
    layOutStep(r, line);
    return r;
}

inline char ink(Colour c) {
    switch (c) {
        case Colour::Teal: return 't';
        case Colour::Red: return 'r';
        case Colour::Blue: return 'b';
        case Colour::Fuchsia: return 'f';
        case Colour::Navy: return 'n';
        case Colour::Maroon: return 'm';
        case Colour::Olive: return 'o';
    }
    return '?';
}

// The row's expression string with each number, written exponent and
// operator followed by its colour letter: "(2r*r3r)+t4t=t"; a fraction's
// denominator likewise ("1b/2b+b1b/3b=t").
inline std::string colours(const Row& r) {
    std::string s;
    for (const Cell& c : r.cells) {
        for (Kind k : {Curly, Square, Round}) s += c.open[k].text;
        if (!c.number.empty()) s += c.number.text + ink(c.number.colour);
        if (!c.exp[ExpNumber].empty()) s += "^" + c.exp[ExpNumber].text + ink(c.exp[ExpNumber].colour);
        if (c.barVisible) s += "/" + c.den.text + ink(c.den.colour);  // fraction rows only
        for (Kind k : {Round, Square, Curly}) {
            if (!c.closes(k)) continue;
            s += c.close[k].text;
            const Label& e = c.exp[expOf(k)];
            if (!e.empty()) s += "^" + e.text + ink(e.colour);
        }
        if (!c.op.empty()) s += c.op.text + ink(c.op.colour);
    }
    return s;
}

}  // namespace nb::alg::powers::test
