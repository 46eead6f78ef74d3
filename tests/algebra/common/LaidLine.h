#pragma once
// Whether a tutor lays a task line: the line in the task editor, "Reponds",
// and row A holding it with its "=" last, on each tutor's headless window.
// What was said meanwhile tells why a line was refused.
#include <string>
#include <vector>

#include "algebra/integers/InstantWindow.h"
#include "algebra/powers/PowerWindow.h"
#include "algebra/signed/ImmediateWindow.h"
#include "algebra/common/RowAEntry.h"
#include "app/Context.h"

namespace nb::alg::test {

enum class Tutor { Integer, Positive, Signed, Powers };

struct Laid {
    bool laid = false;
    std::vector<std::string> said;
};

inline Laid layLine(Tutor tutor, const std::string& line) {
    app::Flags flags;
    switch (tutor) {
        case Tutor::Integer: {
            integers::headless::InstantWindow w;
            integers::IntegerTutor t(w, flags);
            w.tutor = &t;
            t.formCreate();
            w.memo = line;
            t.answer();
            return {endsWithEquals(t.row('A')), w.spoken};
        }
        case Tutor::Positive:
        case Tutor::Signed: {
            sgn::headless::ImmediateWindow w;
            sgn::SignedTutor t(w, flags);
            w.tutor = &t;
            t.formCreate();
            t.grid = tutor == Tutor::Positive ? sgn::Grid::Positive : sgn::Grid::Signed;
            w.memo = line;
            t.answer();
            return {endsWithEquals(t.row('A')), w.spoken};
        }
        case Tutor::Powers: {
            powers::headless::PowerFixture f;
            f.start(line);
            return {endsWithEquals(f.tutor.row('A')), f.window.spoken};
        }
    }
    return {};
}

inline bool laidBy(Tutor tutor, const std::string& line) { return layLine(tutor, line).laid; }

// Whether the tutor takes the line typed into row A by the pupil, key by key
// from its first cell, its "=" last.
inline Laid typeRowA(Tutor tutor, const std::string& line) {
    app::Flags flags;
    switch (tutor) {
        case Tutor::Integer: {
            integers::headless::InstantWindow w;
            integers::IntegerTutor t(w, flags);
            w.tutor = &t;
            t.formCreate();
            for (char c : line) {
                w.typeKey(static_cast<unsigned char>(c));
                w.processMessages();
            }
            return {endsWithEquals(t.row('A')), w.spoken};
        }
        case Tutor::Positive:
        case Tutor::Signed: {
            sgn::headless::ImmediateWindow w;
            sgn::SignedTutor t(w, flags);
            w.tutor = &t;
            t.formCreate();
            t.grid = tutor == Tutor::Positive ? sgn::Grid::Positive : sgn::Grid::Signed;
            for (char c : line) w.key(static_cast<unsigned char>(c));
            return {endsWithEquals(t.row('A')), w.spoken};
        }
        case Tutor::Powers: {
            powers::headless::PowerFixture f;
            f.window.type(line);
            return {endsWithEquals(f.tutor.row('A')), f.window.spoken};
        }
    }
    return {};
}

}  // namespace nb::alg::test
