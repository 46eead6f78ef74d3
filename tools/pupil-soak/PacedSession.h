#pragma once
// A script played on a fresh program in its real windows (the Qt front end
// on the offscreen platform, its time the program's own virtual clock), its
// tutor opened from the main menu: at a pupil's pace or at rest, as Paced.h
// tells. Built with the real windows only.
#include <QPoint>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Paced.h"

namespace nb::ui {
class Application;
}

namespace soak::paced {

// What the pupil can read back, field by field, in order.
using Outcome = std::vector<std::pair<std::string, std::string>>;

// The field a play adds to its outcome where a click on another window of the
// program, made while the tutor held the pointer, changed that window: it was
// brought in front, or a key typed after it went into the task editor's box
// (what changed, as the pupil saw it).
inline constexpr const char* kElsewhereField = "another window clicked while the pointer was held";

// Where the program was in its work when the pupil made a "Stop/Haut" at pace.
struct StopPoint {
    std::size_t index;    // the action's place in the script
    bool busy;            // made while an "Ecoute" read or waited to: it interrupts that reading
    std::size_t taken;    // the "Ecoute" it interrupts is the action before this place
    std::size_t said;     // the utterances it had begun
    bool speaking;        // it was saying the last of them
    // made while that "Ecoute" was still held: it acts at the reading's first
    // look at the events
    bool first = false;
};

// What a play at pace leaves: the outcome, and what the play at rest needs
// of it.
struct PacedRun {
    Outcome outcome;
    // The "Stop/Haut"s made, and where the program was in its work.
    std::vector<StopPoint> stops;
    // Where in its window each click was made (by the action's place).
    std::vector<std::optional<QPoint>> clickedAt;
    // Which clicks on another window were made (the pointer held then).
    std::vector<bool> elsewhereMade;
    long performed = 0, duringSpeech = 0;  // actions made, and made while the program spoke
};

using Plant = std::function<void(nb::ui::Application&)>;

// Each action `gaps[i]` ms after the one before it (see Session::atPace).
PacedRun playAtPace(const std::string& entry, const std::vector<PacedAction>& actions, const std::vector<int>& gaps,
                    const Plant& plant);
// Each action with the program idle before it, the stops and clicks as made
// at pace (see Session::atRest).
Outcome playAtRest(const std::string& entry, const std::vector<PacedAction>& actions, const PacedRun& paced,
                   const Plant& plant);

}  // namespace soak::paced
