#pragma once
// Makes the engine's speech data from plain source lists: the word lists,
// the three enciphered tables, the header template, the key settings and the
// sample folders, the samples synthesised in French by espeak-ng and
// converted by sox. Each entry's word is computed with the engine's own text
// passes, so every listed phrase is found exactly as the engine looks it up.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "speech/DataRecord.h"     // kPieceRecordFile: the record of what a build made
#include "speech/LookedUpWords.h"  // SpokenWords, ReadWords: the words a build makes the data for

namespace nb::speech {

struct BuildOptions {
    std::filesystem::path sourceFolder;  // phrases.txt, letters.txt, symbols.txt
    std::filesystem::path outFolder;     // the data folder made
    // Words whose syllables and finals make the syllable and finals tables
    // (one word a line, UTF-8); empty: only letters.
    std::filesystem::path wordList;
    // Phrase files used instead of every *.txt phrase list of the source
    // folder other than symbols.txt (tests use a small one).
    std::vector<std::filesystem::path> phraseFiles;
    // Words recorded whole (vocabulary.txt of the source folder when empty).
    std::filesystem::path vocabularyFile;
    std::size_t maxSyllables = 2500;
    std::size_t maxFinals = 2500;
    int jobs = 0;  // 0: one per processor
    std::string voice = "fr";
    std::function<void(const std::string&)> log;
};

struct BuildReport {
    std::size_t words = 0, symbols = 0, syllables = 0, finals = 0, paco = 0, samples = 0;
};

// Throws std::runtime_error on failure (a tool missing, a file not written).
// Removes first the scratch folders that killed builds left, as below.
BuildReport BuildSpeechData(const BuildOptions& options);

// Removes the scratch folders that this account's killed builds left in the
// system's temporary folder: its own, closed to others, unlocked, holding
// nothing but the builder's scratch names (ui::removeScratchOfEndedRuns).
// Returns how many.
std::size_t RemoveScratchOfKilledBuilds();

// Orthographic French syllables of one word in the engine's letters.
std::vector<std::string> FrenchSyllables(const std::string& word);

}  // namespace nb::speech
