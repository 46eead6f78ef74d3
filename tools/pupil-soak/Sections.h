#pragma once
// The pupil leaves its section for another in the middle of a lesson or a
// test, as a class moves on: in a test the teacher ends it first ("Fin Test"
// with the password), the tutor's window is closed, another section is
// opened from the main menu, then the pupil's own section again. Each
// section opened so opens afresh: its report, read by the task editor's
// "Evaluation" and by the tutor's own "Évaluation" where the pupil can press
// it, must count nothing, by the pupil's own count of what was done there
// since (nothing).
#include <string>
#include <vector>

#include "Teacher.h"

namespace soak {

// A section as the main menu and the teacher reach it.
struct SectionDoor {
    std::string entry;   // its button on the main menu
    std::string window;  // its tutor's window
    TestButtons buttons;
    bool column;         // the column tutor's (its report names the pupil)
};
// Every section of the main menu.
const std::vector<SectionDoor>& sectionDoors();
const SectionDoor& doorOf(const std::string& entry);

// What went otherwise than due as the pupil left its section: a section
// that did not come up (`stuck`), or one that reported work (`report`).
struct SectionLeft {
    std::string stuck, report;
};
// The section `own` left for `other` (another section's button), the test
// ended first where `test`, and `own` opened again: both empty when each
// section came up and reported nothing of the work before.
// `pupil`: the name the column tutor's report gives.
SectionLeft leaveForAnotherSection(Desk& desk, const std::string& own, const std::string& other, bool test,
                                   const std::string& pupil);
// Another section's button than `own`'s, the n-th of the others.
const std::string& anotherEntry(const std::string& own, long n);

// The teacher ends the test under way: "Modalité Test", the password, "Fin
// Test". Empty when done.
std::string stopTest(Desk& desk, const TestButtons& b);
// The report of the section just opened, by the tutor's own "Évaluation"
// (`byOwnButton`; none read where the pupil cannot press it) or by the task
// editor's "Evaluation" (the editor shown by "Charge  Leçon"). Empty when
// read or not to be read; `report` holds its lines, empty when none was.
std::string sectionReport(Desk& desk, const TestButtons& b, bool byOwnButton, std::vector<std::string>& report);

}  // namespace soak
