#pragma once
// The whole program started headless as the scenario driver starts it, driven
// by driver script lines that a harness makes from its input. Set
// NUMBREL_FUZZ_SCRIPT=1 to have the lines printed: a finding then replays as
// a scenario (numbrel-driver -).
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Driver.h"
#include "app/startup/Startup.h"
#include "speech/RecordingSpeech.h"
#include "ui/UI.h"

namespace nb::fuzz {

class ProgramRig {
public:
    ProgramRig();
    ~ProgramRig();

    // Runs one script line. A line the driver cannot run (an exception out
    // of the program, an event queue that never drains) or an error box from
    // a handler is a finding. False once the program has ended.
    bool run(const std::string& line);

    // The names of the visible or hidden controls of a kind in a window, as
    // "Form.Control", in the window's order.
    std::vector<std::string> controlsOf(const std::string& form, ui::Kind kind) const;

    ui::Application app;
    speech::RecordingSpeech speech;
    std::ostringstream out;
    driver::Driver driver{app, speech, out};
    std::unique_ptr<app::Program> program;

private:
    int line_ = 0;
    bool echo_ = false;
};

// The keys a harness types: the characters a pupil types and the editing keys.
const std::vector<std::string>& fuzzKeys();

}  // namespace nb::fuzz
