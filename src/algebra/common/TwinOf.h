#pragma once
// What every tutor's loading twin is besides its rows and its plan: a fresh
// tutor on its headless window, its `loadingTwin` flag set so that it lays
// its line without working it in a twin again (the line's fixed rules still
// hold), the line laid as a task line by "Reponds", and the
// counters, the expressions done and the result read aloud as the check
// reads them. A tutor's twin gives the rows a key may change, the row the
// step works from and the plan of the step.
#include <string>
#include <string_view>

#include "algebra/common/LoadingTwin.h"
#include "algebra/common/RowAEntry.h"
#include "app/Context.h"

namespace nb::alg {

template <class Tutor, class Window>
class TwinOf : public TwinTutor {
public:
    TwinOf() : t_(w_, flags_) {
        w_.tutor = &t_;
        t_.loadingTwin = true;
        t_.formCreate();
    }

    bool lay(std::string_view line) override {
        w_.memo = std::string(line);
        t_.answer();
        w_.processMessages();
        return endsWithEquals(t_.row('A'));
    }
    // A key as the pupil types it, into the box the tutor has focused, and
    // whatever the key had the window queue handled after it.
    void key(const std::string& k) override {
        w_.type(k);
        w_.processMessages();
    }
    // Asked after every key the check types: written into one string, room
    // for a worksheet of a few steps taken at once.
    std::string seen() override {
        std::string s;
        s.reserve(1024);
        rowsSeen(s);
        s += '|';
        s += w_.focus.first;
        s += std::to_string(w_.focus.second);
        s += '|';
        t_.worksheet.appendText(s);
        s += '|';
        s += std::to_string(t_.ExprDone);
        return s;
    }
    long errors() override { return t_.ErrBrackets + t_.ErrCopy + t_.ErrSign + t_.ErrCalc + t_.TotErrAll; }
    bool finished() override { return t_.ExprDone > 0; }
    std::string result() override { return lastNumberSaid(w_.spoken); }

protected:
    // A fresh tutor on a copy of `o`'s window (its memo, what it said, its
    // focus), wired as the first; the tutor's own state is the derived
    // twin's to take (a tutor that can be copied gives it a takeStateOf).
    TwinOf(const TwinOf& o) : flags_(o.flags_), w_(o.w_), t_(w_, flags_) { w_.tutor = &t_; }

    // Every row's text, appended to `s`: what a key may change in the table.
    virtual void rowsSeen(std::string& s) = 0;

    // The program's flags name sections for captions only: the twin's own
    // leave its verdict a matter of the line alone.
    app::Flags flags_;
    Window w_;
    Tutor t_;
};

}  // namespace nb::alg
