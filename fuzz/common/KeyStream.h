#pragma once
// Key streams into a tutor's cells through the scenario driver: the input
// chooses a section entry and a task text, presses the tutor's answer button,
// then types keys into the window's cells, focuses them, clicks its buttons
// and lets the clock run.
#include "common/Input.h"

namespace nb::fuzz {

struct TutorStart {
    const char* form;             // the tutor's window ("FormNUM", "Form7")
    const char* const* entries;   // main menu entries that open it (null-terminated)
    const char* answerButton;     // the button that lays out the next task
    const char* const* tasks;     // sample task texts (null-terminated)
    const char* alphabet;         // characters a fuzzed task text is made of
};

void runKeyStream(const TutorStart& start, Input& in);

}  // namespace nb::fuzz
