#pragma once
// The fraction pupil's tutor: the tutor's logic on a headless window of the
// tests, and what the pupil reads back from it (the rows as typed, every box
// of row B, the counters, what was said, the fractions of row A).
#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DeadEnd.h"

#include "Fraction.h"
#include "FractionArithmetic.h"
#include "Pupil.h"
#include "algebra/fractions/FractionWindow.h"
#include "algebra/fractions/Rows.h"
#include "algebra/fractions/steps/TutorSteps.h"
#include "algebra/powers/Rows.h"

namespace soak {

namespace fr = nb::alg::fractions;

// What the fraction tutor says when it refuses a line: too long, no
// fraction, not coherent.
inline constexpr const char* kFractionRefusals[] = {"Attenzione, espressione algebrica errata o troppo lunga ",
                                                    "Nochargeravecfractions ", "Attdefpascoher "};

struct FractionPupil::Fixture : fr::headless::FractionFixture {
    Fixture() { tutor.setStepCells(fr::makeStepCells(tutor)); }
    std::string rowA() { return nb::alg::powers::rowToString(tutor.row('A'), {}); }
    std::string rowB() { return fr::rowBToString(tutor.row('B')); }
    // Every box and label of row B the pupil sees, as typed: a box whose
    // number is still empty (a denominator typed first, a cross-simplified
    // slot) shows what it holds, which the row's expression string leaves out.
    std::string rowBBoxes() {
        std::string s;
        for (const auto& c : tutor.row('B').cells) {
            if (!c.visible) {
                s += "~";
                continue;
            }
            for (const auto& l : c.open) s += l.text;
            s += c.number.text;
            for (const auto& e : c.exp)
                if (!e.text.empty()) s += "^" + e.text;
            if (c.denVisible) s += "/" + c.den.text;
            for (const auto& l : c.close) s += l.text;
            s += c.op.text + "|";
        }
        return s;
    }
    // What the rows and the result boxes hold, the focus left out.
    std::string held() {
        const auto& b = tutor.board;
        return rowA() + "|" + rowB() + "|" + b.result.num.text + "/" + b.result.den.text + "|" + rowBBoxes();
    }
    // Everything a key can change that the pupil sees.
    std::string seen() {
        return held() + "|" + std::to_string(window.focus.where) + window.focus.row + std::to_string(window.focus.k) +
               (window.focus.den ? "d" : "n");
    }
    long errors() {
        return tutor.ErrBrackets + tutor.ErrCopy + tutor.ErrSign + tutor.ErrCalc + tutor.TotErrBrackets +
               tutor.TotErrCopy + tutor.TotErrSign + tutor.TotErrCalc;
    }
    KindCounts kinds() {
        return {tutor.ErrBrackets + tutor.TotErrBrackets, tutor.ErrCopy + tutor.TotErrCopy,
                tutor.ErrSign + tutor.TotErrSign, tutor.ErrCalc + tutor.TotErrCalc};
    }
    long copyErrors() { return tutor.ErrCopy + tutor.TotErrCopy; }
    long bracketErrors() { return tutor.ErrBrackets + tutor.TotErrBrackets; }
    // The result said after " Résultats ": its numbers, "moins " and "divisé " read back.
    std::string resultSaidSince(std::size_t from) {
        const auto& s = window.spoken;
        std::string r;
        for (std::size_t i = from; i < s.size(); ++i) {
            if (s[i] != " Résultats " && s[i] != "Resultats ") continue;
            for (std::size_t j = i + 1; j < s.size(); ++j) {
                if (s[j] == "moins ") r += "-";
                else if (s[j] == "divisé ") r += "/";
                else if (!s[j].empty() && s[j].find_first_not_of("+-0123456789") == std::string::npos) r += s[j];
                else break;
            }
            break;
        }
        return r;
    }
    // The fractions row A shows, as "n/d", each once per cell.
    std::multiset<std::string> fractionsOfRowA() {
        std::multiset<std::string> out;
        for (const auto& c : tutor.row('A').cells)
            if (c.visible && c.denVisible && !c.number.text.empty() && !c.den.text.empty())
                out.insert(c.number.text + "/" + c.den.text);
        return out;
    }
    // The fractions a power of row A gives, unreduced as the tutor asks them.
    std::multiset<std::string> powersOfRowA() {
        std::multiset<std::string> out;
        for (int k = 1; k <= fr::kWidth; ++k) {
            const fr::Cell& c = tutor.row('A').cell(k);
            if (!c.visible || c.number.colour != fr::Colour::Fuchsia || !c.denVisible) continue;
            const auto n = expected(tutor.board, fr::Focus{fr::Focus::RowCell, 'B', k, false});
            const auto d = expected(tutor.board, fr::Focus{fr::Focus::RowCell, 'B', k, true});
            if (n && d) out.insert(*n + "/" + *d);
        }
        return out;
    }
};

// What the pupil did to the tutor, to do it again on a fresh one.
struct FractionPupil::Did {
    enum Kind { Key, Focus, Answer } kind;
    std::string key;
    fr::Focus at;
};

// The search for keys that finish the step, each way tried on a fresh tutor
// brought to the pupil's state: the task laid, everything the pupil did.
class FractionPupil::FractionWalk : public Walkable {
public:
    // `replays`: the fresh tutors it may work up; `twin`: each of them the
    // loading check's twin (its `loadingTwin` flag set).
    FractionWalk(const std::string& memo, const std::vector<Did>& did, int stepLine, int done, int replays = 60,
                 bool twin = false)
        : memo_(memo), did_(did), stepLine_(stepLine), done_(done), maxReplays_(replays), twin_(twin) {}
    bool reach(const std::vector<std::string>& path) override {
        if (replays_++ >= maxReplays_) return false;
        f_ = std::make_unique<Fixture>();
        f_->tutor.loadingTwin = twin_;
        f_->window.memo = memo_;
        f_->tutor.loadLesson();
        f_->tutor.answer();
        for (const Did& d : did_) {
            if (d.kind == Did::Key) f_->window.type(d.key);
            else if (d.kind == Did::Focus) f_->window.focus = d.at;
            else f_->tutor.answer();
        }
        for (const std::string& k : path) key(k);
        return true;
    }
    void key(const std::string& k) override {
        if (k != kDelete) f_->window.type(k);
    }
    std::string state() override { return f_->seen(); }
    Fixture& fixture() { return *f_; }  // the tutor the walk stands on
    bool finished() override { return f_->tutor.StepLine != stepLine_ || f_->tutor.ExprDone != done_; }
    long errors() override { return f_->errors(); }
    // The digit the pupil's arithmetic gives first, then every key a pupil
    // has, Backspace and Delete last.
    std::vector<std::string> keys() override {
        std::vector<std::string> out;
        const fr::Focus at = f_->window.focus;
        const std::string holds = at.where == fr::Focus::RowCell && at.row != 'B' ? "" : f_->window.textOf(at);
        if (const auto due = expected(f_->tutor.board, at);
            due && due->size() > holds.size() && due->compare(0, holds.size(), holds) == 0)
            out.emplace_back(1, (*due)[holds.size()]);
        for (char c : std::string("0123456789 eqwr-asdcxz+*:/()[]{}"))
            if (out.empty() || out.front() != std::string(1, c)) out.emplace_back(1, c);
        for (char d = '0'; d <= '9'; ++d) out.push_back(std::string("^") + d);
        out.push_back("\b");
        out.push_back(kDelete);
        return out;
    }

private:
    const std::string& memo_;
    const std::vector<Did>& did_;
    const int stepLine_, done_, maxReplays_;
    const bool twin_;
    int replays_ = 0;
    std::unique_ptr<Fixture> f_;
};

}  // namespace soak
