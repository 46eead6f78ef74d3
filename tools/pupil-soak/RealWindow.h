#pragma once
// The algebra tutors in the program's own windows: the windows the program's
// start-up creates, mirrored by the Qt front end on the offscreen platform.
// The pupil's keys and clicks go to the real widgets as Qt key and mouse
// events, and what it reads back (the rows and their colours, the counters,
// where the caret is) is read from those widgets, as a pupil sees them.
#include <memory>
#include <string>

#include "Paced.h"
#include "Teacher.h"
#include "Tutors.h"

namespace soak {

// The program's real windows for the run: made on the first task that needs
// them and freed, with the Qt application, when this goes out of scope
// (before main returns, while Qt can still tear its windows down).
class RealWindows {
public:
    // Takes "--windows N" out of the arguments: one task in N of each algebra
    // tutor goes through the real windows (1: every task; 0: none); 10
    // without it.
    RealWindows(int& argc, char** argv);
    ~RealWindows();
    RealWindows(const RealWindows&) = delete;
    RealWindows& operator=(const RealWindows&) = delete;

    int share() const { return share_; }
    // The tutor of that name on the real windows, or null where the front end
    // is not built or the tutor is not one driven so. The program is created
    // once for each tutor, on its first task, and kept for the next ones
    // ("Charge  Leçon" and "Reponds" start each task).
    // `apart`: on a second program of its own, for the searches that work
    // the pupil's state up again while the pupil's program keeps it. With
    // `record`, what the pupil does on it is kept there, to be played again
    // at pace.
    std::unique_ptr<Driven> make(const std::string& name, bool apart = false, PacedScript* record = nullptr);
    // The program of that tutor (the fraction tutor's too) as the teacher
    // uses it around a test; null where the front end is not built.
    Desk* desk(const std::string& name);
    // The player of those scripts at a pupil's pace; null where the front end
    // is not built.
    Pacer* pacer();

private:
    struct Programs;
    std::unique_ptr<Programs> programs_;
    int share_ = 10;
};

}  // namespace soak
