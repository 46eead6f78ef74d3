#pragma once
// The stand-ins for the desktop's services in a run with no desktop (tests,
// the scenario driver): dialogs answered from a script, a printer that keeps
// what it prints, and a clock that moves only when told.
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/Printer.h"

namespace nb::ui {

// The installed services; the application owns them.
struct HeadlessServices {
    ScriptedDialogs* dialogs;
    RecordingPrinter* printer;
    ManualClock* clock;
};

// Gives the application a fresh one of each.
HeadlessServices installHeadlessServices(Application& app);

}  // namespace nb::ui
