// numbrel-driver: runs the program headless from a script (a file, or
// standard input) and prints what the script asks for. See README.md.
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "Driver.h"
#include "app/MainMenu.h"
#include "app/startup/Startup.h"
#include "speech/Engine.h"
#include "speech/RecordingSpeech.h"

// Exits 0 when the script had no failures or help was asked for, 1 when it had some or the speech
// data was fatal, and 2 when the script file could not be opened.
int main(int argc, char** argv) {
    std::string scriptPath, speechData;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--speech-data" && i + 1 < argc) {
            speechData = argv[++i];
        } else if (a == "-h" || a == "--help") {
            std::cout << "usage: numbrel-driver [--speech-data DIR] [SCRIPT | -]\n";
            return 0;
        } else {
            // The last such argument wins: given "a.txt b.txt", only b.txt runs.
            scriptPath = a;
        }
    }
    std::ifstream file;
    if (!scriptPath.empty() && scriptPath != "-") {
        file.open(scriptPath);
        if (!file) {
            std::cerr << "numbrel-driver: cannot read " << scriptPath << '\n';
            return 2;
        }
    }
    std::istream& script = file.is_open() ? static_cast<std::istream&>(file) : std::cin;

    // Declared ahead of the speech, driver and program that are handed it, so it is destroyed
    // after them.
    nb::ui::Application app;
    // The recording engine by default; the real engine, silent, on given speech data.
    std::unique_ptr<nb::speech::Speech> speech;
    if (speechData.empty()) {
        speech = std::make_unique<nb::speech::RecordingSpeech>();
    } else {
        nb::speech::Engine::Options o;
        o.dataFolder = speechData;
        o.onFatal = [](const std::string& m) {
            std::cout << "error: speech data: " << m << '\n';
            // Ends the process at once, without destroying main's locals.
            std::exit(1);
        };
        speech = std::make_unique<nb::speech::Engine>(app, std::make_unique<nb::speech::SilentOutput>(), o);
    }
    nb::driver::Driver driver(app, *speech, std::cout);
    auto program = nb::app::startProgram(app, *speech);
    app.setMainForm(program->mainWindow());
    const int failures = driver.run(script);
    program.reset();
    // The count is folded to 1 because a POSIX exit status keeps only eight bits: 256 failures
    // would read as 0.
    return failures == 0 ? 0 : 1;
}
