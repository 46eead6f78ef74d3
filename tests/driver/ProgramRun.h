#pragma once
// The whole program under the scenario driver, for table tests that run
// script lines and read controls back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "Driver.h"
#include "app/MainMenu.h"
#include "app/startup/Startup.h"
#include "speech/RecordingSpeech.h"

namespace nb::driver {

class ProgramRun {
protected:
    // The program loads its pictures from the folder it starts in, and never
    // reads the user's own settings. For a fixture's SetUpTestSuite.
    static void startInPicturesFolder() {
        std::filesystem::current_path(NUMBREL_PICTURES);
        setenv("XDG_CONFIG_HOME", NUMBREL_TEST_CONFIG, 1);
    }

    ui::Application app;
    speech::RecordingSpeech speech;
    std::ostringstream out;
    Driver driver{app, speech, out};
    std::unique_ptr<app::Program> program = app::startProgram(app, speech);

    // Runs the lines and returns what they printed.
    std::string run(const std::string& script) {
        out.str({});
        std::istringstream in(script);
        EXPECT_EQ(driver.run(in), 0) << out.str();
        return out.str();
    }
    // A control's text as the driver prints it (escapes kept).
    std::string text(const std::string& control) {
        const std::string line = run("print " + control + "\n");
        const auto from = line.find("text=\"");
        const auto to = line.find("\" font=");
        if (from == std::string::npos || to == std::string::npos) return line;
        return line.substr(from + 6, to - from - 6);
    }
};

}  // namespace nb::driver
