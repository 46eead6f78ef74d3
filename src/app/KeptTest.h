#pragma once
// A test's report holds the test alone. Once a test has ended (on its last
// line, or stopped by the teacher's "Fin Test" before it) the pupil may go on
// in the tutor: a line typed in, the rest of the task worked, a digit typed
// into a grid. None of that is the test's. So the figures the report reads
// are kept as the test left them, until the next lesson or test begins or
// the section is opened afresh; a lesson's are read as they stand, with
// whatever followed its end. Each tutor family keeps its own figures.
#include <optional>

namespace nb::app {

template <class Figures>
class KeptTest {
public:
    // A lesson (test false) or a test begins: nothing is kept of the one before.
    void begin(bool test) {
        test_ = test;
        kept_.reset();
    }
    // The test in hand ends with these figures. A lesson's end keeps nothing,
    // and a test kept already stays as it ended.
    void end(const Figures& figures) {
        if (test_ && !kept_) kept_ = figures;
    }
    void forget() { begin(false); }
    // The figures a report reads: the ended test's, else the work's as it stands.
    Figures report(const Figures& current) const { return kept_ ? *kept_ : current; }
    const std::optional<Figures>& kept() const { return kept_; }

private:
    bool test_ = false;
    std::optional<Figures> kept_;
};

}  // namespace nb::app
