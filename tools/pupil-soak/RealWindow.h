#pragma once
// The algebra tutors in the program's own windows: the windows the program's
// start-up creates, mirrored by the Qt front end on the offscreen platform.
// The pupil's keys and clicks go to the real widgets as Qt key and mouse
// events, and what it reads back (the rows and their colours, the counters,
// where the caret is) is read from those widgets, as a pupil sees them.
#include <memory>
#include <string>

#include "Tutors.h"

namespace soak {

// The tutor of that name on the real windows, or null where the front end is
// not built or the tutor is not one of those driven so. The program is
// created once for each tutor, on its first task, and kept for the next ones
// ("Charge  Leçon" and "Reponds" start each task).
std::unique_ptr<Driven> realWindow(const std::string& name);

// Takes "--windows N" out of the arguments: one task in N of each algebra
// tutor goes through the real windows (1: every task; 0: none). 10 without it.
int takeWindowsOption(int& argc, char** argv);

}  // namespace soak
