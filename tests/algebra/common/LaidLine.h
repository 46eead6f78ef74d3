#pragma once
// Whether a tutor lays a task line: the line in the task editor, "Reponds",
// and row A holding it with its "=" last, on each tutor's headless window.
// What was said meanwhile tells why a line was refused.
#include <string>
#include <vector>

#include "algebra/fractions/FractionWindow.h"
#include "algebra/fractions/steps/TutorSteps.h"
#include "algebra/integers/InstantWindow.h"
#include "algebra/powers/PowerWindow.h"
#include "algebra/signed/ImmediateWindow.h"
#include "algebra/common/RowAEntry.h"
#include "app/Context.h"

namespace nb::alg::test {

enum class Tutor { Integer, Positive, Signed, Powers, Fractions };

struct Laid {
    bool laid = false;  // row A ends with "=" and the worksheet holds it: the steps work from it
    std::vector<std::string> said;
    std::string row;  // row A as its expression string
};

// Row A ends with its "=" and stands in the worksheet as the expression the
// steps work from (a first cell's "=" ends nothing, and writes nothing).
template <class T, class AnyRow>
bool ended(const T& tutor, const AnyRow& a, const std::string& row) {
    return endsWithEquals(a) && tutor.worksheet.line(1) == row;
}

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
            return {ended(t, t.row('A'), rowToString(t.row('A'))), w.spoken, rowToString(t.row('A'))};
        }
        case Tutor::Positive:
        case Tutor::Signed: {
            sgn::headless::ImmediateWindow w;
            sgn::SignedTutor t(w, flags);
            w.tutor = &t;
            t.formCreate();
            t.grid = tutor == Tutor::Positive ? sgn::Grid::Positive : sgn::Grid::Signed;
            act(w, t);
            return {ended(t, t.row('A'), rowToString(t.row('A'))), w.spoken, rowToString(t.row('A'))};
        }
        case Tutor::Powers: {
            powers::headless::PowerFixture f;
            act(f.window, f.tutor);
            return {ended(f.tutor, f.tutor.row('A'), rowToString(f.tutor.row('A'))), f.window.spoken,
                    rowToString(f.tutor.row('A'))};
        }
        case Tutor::Fractions: {
            fractions::headless::FractionFixture f;
            f.tutor.setStepCells(fractions::makeStepCells(f.tutor));  // as its window has them
            f.window.focus = fractions::Focus{fractions::Focus::RowCell, 'A', 1, false};
            act(f.window, f.tutor);
            const auto& a = f.tutor.board.a;
            return {ended(f.tutor, a, fractions::rowAToString(a)), f.window.spoken, fractions::rowAToString(a)};
        }
    }
    return {};
}

// The line laid as a task line, then `then` done to the tutor (its window
// and itself).
template <class Then>
Laid layLineThen(Tutor tutor, const std::string& line, Then then) {
    return onTutor(tutor, [&](auto& window, auto& t) {
        window.memo = line;
        t.answer();
        window.processMessages();
        then(window, t);
    });
}

inline Laid layLine(Tutor tutor, const std::string& line) {
    return layLineThen(tutor, line, [](auto&, auto&) {});
}

inline bool laidBy(Tutor tutor, const std::string& line) { return layLine(tutor, line).laid; }

// Keys typed into row A by the pupil from its first cell, one at a time,
// what each queued handled before the next, as the real window does ("^" and
// its digit are one exponent key).
inline Laid typeRowA(Tutor tutor, const std::string& keys) {
    return onTutor(tutor, [&](auto& window, auto&) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            window.type(keys.substr(i, keys[i] == '^' ? 2 : 1));
            if (keys[i] == '^') ++i;
            window.processMessages();
        }
    });
}

}  // namespace nb::alg::test
