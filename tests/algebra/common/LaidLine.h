#pragma once
// Whether a tutor lays a task line: the line in the task editor, "Reponds",
// and row A holding it with its "=" last, on each tutor's headless window.
// What was said meanwhile tells why a line was refused.
#include <string>
#include <vector>

#include "algebra/fractions/FractionWindow.h"
#include "algebra/integers/InstantWindow.h"
#include "algebra/powers/PowerWindow.h"
#include "algebra/signed/ImmediateWindow.h"
#include "algebra/common/RowAEntry.h"
#include "app/Context.h"

namespace nb::alg::test {

enum class Tutor { Integer, Positive, Signed, Powers, Fractions };

struct Laid {
    bool laid = false;
    std::vector<std::string> said;
    std::string row;  // row A as its expression string
};

// A fresh tutor of the kind on its headless window, created as the program
// creates it, `act` done to it (its window and itself), and what came of it.
template <class Act>
Laid onTutor(Tutor tutor, Act act) {
    app::Flags flags;
    switch (tutor) {
        case Tutor::Integer: {
            integers::headless::InstantWindow w;
            integers::IntegerTutor t(w, flags);
            w.tutor = &t;
            t.formCreate();
            act(w, t);
            return {endsWithEquals(t.row('A')), w.spoken, rowToString(t.row('A'))};
        }
        case Tutor::Positive:
        case Tutor::Signed: {
            sgn::headless::ImmediateWindow w;
            sgn::SignedTutor t(w, flags);
            w.tutor = &t;
            t.formCreate();
            t.grid = tutor == Tutor::Positive ? sgn::Grid::Positive : sgn::Grid::Signed;
            act(w, t);
            return {endsWithEquals(t.row('A')), w.spoken, rowToString(t.row('A'))};
        }
        case Tutor::Powers: {
            powers::headless::PowerFixture f;
            act(f.window, f.tutor);
            return {endsWithEquals(f.tutor.row('A')), f.window.spoken, rowToString(f.tutor.row('A'))};
        }
        case Tutor::Fractions: {
            fractions::headless::FractionFixture f;
            f.window.focus = fractions::Focus{fractions::Focus::RowCell, 'A', 1, false};
            act(f.window, f.tutor);
            const auto& a = f.tutor.board.a;
            return {endsWithEquals(a), f.window.spoken, fractions::rowAToString(a)};
        }
    }
    return {};
}

inline Laid layLine(Tutor tutor, const std::string& line) {
    return onTutor(tutor, [&](auto& window, auto& t) {
        window.memo = line;
        t.answer();
        window.processMessages();
    });
}

inline bool laidBy(Tutor tutor, const std::string& line) { return layLine(tutor, line).laid; }

// Whether the tutor takes the line typed into row A by the pupil, key by key
// from its first cell, its "=" last (in the fraction tutor a space opens a
// denominator where the line has its bar).
inline Laid typeRowA(Tutor tutor, const std::string& line) {
    return onTutor(tutor, [&](auto& window, auto&) {
        // one key at a time, what it queued handled before the next, as the
        // real window does ("^" and its digit are one exponent key)
        for (std::size_t i = 0; i < line.size(); ++i) {
            const std::string key = line[i] == '/' && tutor == Tutor::Fractions ? " " : line.substr(i, line[i] == '^' ? 2 : 1);
            window.type(key);
            if (line[i] == '^') ++i;
            window.processMessages();
        }
    });
}

}  // namespace nb::alg::test
