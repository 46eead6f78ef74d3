#pragma once
// Families of task lines, written out whole instead of drawn at random: a
// class of lines the loading check lays and every neighbour of it along
// each axis the class is made of, so that a check holds the family, not the
// line a report named. Each line of a family is walked as a grammar line
// is (LineWalk.h), the lines refused too: a line refused that the pupil's
// own walk works is a fault, and so is a line laid that no keys finish.
// Nothing here asks whether a tutor lays a line.
#include <string>
#include <vector>

namespace soak {

struct LineFamily {
    const char* name;
    const char* what;                 // the class and its axes, one line
    std::vector<std::string> tutors;  // the tutors whose lines they are
    // Every line of the family for the tutor named, "=" last, each once.
    std::vector<std::string> (*lines)(const std::string& tutor);
};

const std::vector<LineFamily>& lineFamilies();
// The family named; none for a name no family has.
const LineFamily* familyNamed(const std::string& name);

}  // namespace soak
