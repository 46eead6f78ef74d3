#pragma once
// The scenario driver: runs the whole program headless from a script of user
// actions and prints the state asked for (see README.md beside this file).
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "speech/Speech.h"
#include "ui/UI.h"

namespace nb::app {
class Program;
}

namespace nb::driver {

class Driver {
public:
    // speech: the engine the windows speak through, with logging on.
    Driver(ui::Application& app, speech::Speech& speech, std::ostream& out);
    ~Driver();

    // Runs every line; returns the number of lines that failed.
    int run(std::istream& script);
    // Runs one line (1-based number for messages); false when it failed.
    bool runLine(const std::string& line, int number);

    ui::ScriptedDialogs& dialogs() { return *dialogs_; }
    ui::ManualClock& clock() { return *clock_; }
    ui::RecordingPrinter& printer() { return *printer_; }

    // Keys of a typed text: plain characters as typed on a French keyboard,
    // {NAME} for named keys (see README.md). Throws on an unknown name.
    static std::vector<ui::KeyStroke> parseKeys(const std::string& text);

private:
    void drain();
    void printSince();
    ui::Control& control(const std::string& name);
    void showTestForm();

    ui::Application& app_;
    speech::Speech& speech_;
    std::ostream& out_;
    ui::ScriptedDialogs* dialogs_;
    ui::ManualClock* clock_;
    ui::RecordingPrinter* printer_;
    std::unique_ptr<ui::Form> testForm_;
    std::size_t printedDocs_ = 0;
};

}  // namespace nb::driver
