#pragma once
// A small, complete speech data set written by the harnesses themselves (no
// synthesis): every list, the three enciphered tables with an entry for each
// letter, the key settings, the header template and a short sample for every
// code the lists and tables name. A harness may replace any one file.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "speech/Engine.h"
#include "ui/UI.h"

namespace nb::fuzz {

struct MiniSpeechData {
    MiniSpeechData();
    // File name (relative to the data folder) -> bytes, as written.
    std::map<std::string, std::string> files;
    std::string tableKey;
    // Tables as plain text before enciphering (name -> text).
    std::map<std::string, std::string> tables;
    // Writes every file into the folder (emptied first).
    void write(const std::filesystem::path& folder) const;
    // Enciphers a table text with the data's table key.
    std::string encipherTable(std::string text) const;
};

// An engine, silent, started on a data folder; a fatal report or a message box
// is recorded instead of ending the program.
struct EngineRig {
    explicit EngineRig(const std::filesystem::path& dataFolder, const std::filesystem::path& writeFolder);
    ui::Application app;
    std::vector<std::string> reports;  // fatal reports and message boxes, in order
    std::unique_ptr<speech::Engine> engine;
    // Message boxes shown since the last call, appended to reports.
    void collect();
};

}  // namespace nb::fuzz
