/*
 * Builds a speech data folder in memory and starts a silent engine on such a folder. The
 * constructor fills `files` from word lists and tables, adding a sound sample for the codes they
 * name, then the settings that carry the same keys the samples and tables were enciphered with. A
 * harness may change `files` before write puts them on disk, and EngineRig then opens the folder.
 * What the engine reports through onFatal or a scripted dialog ends up in `reports`.
 */
#include "common/MiniSpeechData.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "speech/Blowfish.h"
#include "speech/SpeechCore.h"
#include "ui/Headless.h"

namespace nb::fuzz {

namespace fs = std::filesystem;
using speech::FolderOfCode;

namespace {

// Indexed by folder code, so a folder for which IsEnciphered holds needs an entry here. The
// settings file must give out the same keys.
const char* const kFolderKeys[] = {"", "a2key0123456789", "a3key0123456789", "", "a1key0123456789"};

// Bytes from 96 to 159, around 0x80. As 7 and 64 share no factor, 64 steps visit each value once;
// the seed shifts the start. Seed 0 begins 96, 103, 110.
std::string sample(std::size_t n, int seed) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = char(0x80 + int((i * 7 + std::size_t(seed)) % 64) - 32);
    return s;
}

// The entries are a copy, sorted here. The silent line and the closing line are added outside the
// sort, so they stay first and last.
std::string tableText(std::vector<std::pair<std::string, std::string>> entries, const std::string& silent) {
    std::sort(entries.begin(), entries.end());
    std::string text = "\x01=" + silent + "\r\n";
    for (const auto& [w, c] : entries) text += w + "=" + c + "\r\n";
    return text + "ZZZZZZZ\r\n";
}

}  // namespace

MiniSpeechData::MiniSpeechData() : tableKey("0123456789abcdef0123456789abcdef0123456789abcdef012345") {
    int seed = 0;
    auto addSample = [&](int folder, const std::string& code) {
        // Lengths run from 120 to 200 by the running seed: seed 7 gives 120 + 2 * 20 = 160 bytes.
        std::string pcm = sample(120 + std::size_t(seed % 5) * 20, seed);
        ++seed;
        if (speech::IsEnciphered(folder)) {
            // The 0x80 tail goes on before enciphering, so it is enciphered along with the sample.
            pcm += std::string(speech::SpeechCore::kOverlap, char(0x80));
            speech::EncipherBuffer(kFolderKeys[folder], reinterpret_cast<std::uint8_t*>(pcm.data()), pcm.size());
        }
        files[FolderOfCode(folder) + code + ".PCM"] = pcm;
    };
    auto list = [&](const std::string& name, int folder, std::vector<std::pair<std::string, std::string>> entries) {
        std::string text;
        for (const auto& [w, c] : entries) {
            // An empty code writes the bare word, and the word then names the sample: BONJOUR in
            // folder 14 gets BONJOUR.PCM. Folder 0 means a list without samples of its own.
            text += c.empty() ? w + "\r\n" : w + "=" + c + "\r\n";
            if (folder) addSample(folder, c.empty() ? w : c);
        }
        files[name] = text;
    };
    list("parole.db", 5, {{"NON", "N1"}, {"PLUS", "P1"}, {"EGAL", "E1"}, {"MOINS", "M1"}, {"ZERO", "Z0"},
                          {"UN", "U1"}, {"DEUX", "D2"}, {"TROIS", "T3"}, {"CENT", "C100"}, {"MILLE", "M1000"},
                          {"PREMIER", "PR1"}, {"VIRGULE", "V1"}, {"POINT", "PT1"}, {"non,", "N2"}});
    list("speciali.db", 6, {{"CHAT", "CH1"}});
    // spec1.db goes with folder 7 and spec7.db with folder 13.
    for (int n = 1; n <= 7; ++n) list("spec" + std::to_string(n) + ".db", 6 + n, {{"SP" + std::to_string(n), "S" + std::to_string(n)}});
    list("simb_spe", 15, {{"+", "PLS"}, {"-", "MNS"}, {"%", "PCT"}, {"|", "BAR"}, {"@", "AT"}});
    list("eccz.db", 0, {{"CHAT", ""}});
    // There are eight of these lists but only seven SP words, so the eighth takes SP1 again.
    for (int n = 1; n <= 8; ++n) list("eccz" + std::to_string(n) + ".db", 0, {{"SP" + std::to_string(n <= 7 ? n : 1), ""}});
    list("utente.db", 14, {{"BONJOUR", ""}});

    // Tables: every letter and its form with "'", a few syllables and finals.
    std::vector<std::pair<std::string, std::string>> syl, fin, paco;
    for (char c = 'A'; c <= 'Z'; ++c) {
        const std::string l(1, c);
        syl.push_back({l, "S" + l});
        syl.push_back({l + "'", "SQ" + l});
        fin.push_back({l, "F" + l});
        paco.push_back({l + "~", "K" + l});
    }
    for (const char* s : {"BON", "JOUR", "MAI", "SON", "ON", "TA", "BLE", "NA", "TION", "PAR", "TIR", "QUA", "TRE"})
        syl.push_back({s, std::string("S") + s});
    for (const char* s : {"ON", "ION", "RE", "LE", "ES"}) fin.push_back({s, std::string("F") + s});
    for (const char* s : {"EST", "ET", "LA"}) paco.push_back({s, std::string("K") + s});
    const std::pair<const char*, std::pair<int, std::vector<std::pair<std::string, std::string>>*>> named[] = {
        {"sillabe", {1, &syl}}, {"finali", {2, &fin}}, {"paco", {4, &paco}}};
    for (const auto& [name, what] : named) {
        const auto [folder, entries] = what;
        // The table's first letter makes the code: Qs, Qf and Qp. It needs a sample too, because
        // tableText names it in the first line.
        const std::string silent = std::string("Q") + name[0];
        for (const auto& [w, c] : *entries) addSample(folder, c);
        addSample(folder, silent);
        tables[name] = tableText(*entries, silent);
        // The plain text stays in `tables`, so a harness can alter it and encipher it again with
        // encipherTable.
        files[name] = encipherTable(tables[name]);
    }

    // a1, a2 and a3 take entries 4, 1 and 2 of kFolderKeys, not the order of the array. A change
    // on one side alone would leave samples that no longer match their key.
    files[speech::kDataSettingsFile] = "# keys\ntables=" + tableKey + "\na1=" + kFolderKeys[4] + "\na2=" +
                                       kFolderKeys[1] + "\na3=" + kFolderKeys[2] + "\n";
    files["head4_16.wav"] = std::string(speech::kWavHeaderTemplate.begin(), speech::kWavHeaderTemplate.end());
}

std::string MiniSpeechData::encipherTable(std::string text) const {
    speech::EncipherBuffer(tableKey, reinterpret_cast<std::uint8_t*>(text.data()), text.size());
    return text;
}

// Everything already in `folder` is deleted. The code folders are made before the files, since
// ofstream creates no folders.
void MiniSpeechData::write(const fs::path& folder) const {
    fs::remove_all(folder);
    for (int code = 1; code <= 15; ++code) fs::create_directories(folder / FolderOfCode(code));
    for (const auto& [name, bytes] : files)
        std::ofstream(folder / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

EngineRig::EngineRig(const fs::path& dataFolder, const fs::path& writeFolder) {
    // Must come before the engine is made, so that a message box during its start finds the
    // headless services.
    ui::installHeadlessServices(app);
    speech::Engine::Options o;
    o.dataFolder = dataFolder;
    o.writeFolder = writeFolder;
    o.storeSize = 4u << 20;
    // The callback holds `this`, so the rig must stay where it was built. `engine` is declared
    // after `reports` and is therefore destroyed first.
    o.onFatal = [this](const std::string& m) { reports.push_back("fatal: " + m); };
    engine = std::make_unique<speech::Engine>(app, std::make_unique<speech::SilentOutput>(), o);
    collect();
}

void EngineRig::collect() {
    // With another kind of dialogs there is nothing to gather.
    auto* d = dynamic_cast<ui::ScriptedDialogs*>(&app.dialogs());
    if (!d) return;
    for (const auto& s : d->shown()) reports.push_back(s.kind + ": " + s.text);
    // Without clearing, the next call would add the same boxes again.
    d->clearShown();
}

}  // namespace nb::fuzz
