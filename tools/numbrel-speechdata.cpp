// Makes the speech data folder of the tutor from the source lists.
//
//   numbrel-speechdata --out DIR [--source DIR] [--words FILE | --no-words]
//                      [--phrases FILE]... [--syllables N] [--finals N] [--jobs N]
//   numbrel-speechdata --sweep
//
// --sweep only removes the scratch folders that killed builds of this
// account left in the temporary folder (a build does so first too); the
// other options are then read but not used.
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "speech/DataBuilder.h"

namespace {
int usage() {
    std::cerr << "usage: numbrel-speechdata --out DIR [--source DIR] [--words FILE | --no-words]\n"
                 "                          [--phrases FILE]... [--syllables N] [--finals N] [--jobs N]\n"
                 "       numbrel-speechdata --sweep\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    nb::speech::BuildOptions o;
    o.sourceFolder = NUMBREL_SPEECHDATA_SOURCE;
    o.wordList = "/usr/share/dict/french";
    bool sweep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument("missing value after " + a);
            return argv[++i];
        };
        try {
            if (a == "--out") o.outFolder = value();
            else if (a == "--source") o.sourceFolder = value();
            else if (a == "--words") o.wordList = value();
            else if (a == "--no-words") o.wordList.clear();
            else if (a == "--phrases") o.phraseFiles.push_back(value());
            else if (a == "--syllables") o.maxSyllables = std::stoul(value());
            else if (a == "--finals") o.maxFinals = std::stoul(value());
            else if (a == "--jobs") o.jobs = std::stoi(value());
            else if (a == "--sweep") sweep = true;
            else return usage();
        } catch (const std::exception& e) {
            std::cerr << e.what() << "\n";
            return usage();
        }
    }
    if (sweep) {
        nb::speech::RemoveScratchOfKilledBuilds();
        return 0;
    }
    if (o.outFolder.empty()) return usage();
    o.log = [](const std::string& s) { std::cerr << "numbrel-speechdata: " << s << "\n"; };
    try {
        nb::speech::BuildSpeechData(o);
    } catch (const std::exception& e) {
        std::cerr << "numbrel-speechdata: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
