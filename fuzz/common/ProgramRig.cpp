/*
 * Starts the program in-process and runs script lines on it, turning driver failures and error
 * boxes into findings through fail. The constructor sets the process's folders before
 * startProgram. After that each run handles one line, checks the boxes it raised and clears what
 * was recorded, so a finding belongs to the line just run. Callers stop when run gives false.
 */
#include "common/ProgramRig.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/MainMenu.h"
#include "common/Target.h"
#include "common/TempDir.h"

namespace nb::fuzz {

namespace {
// The program starts in the folder of its pictures, with configuration and
// cache folders of the harness's own.
void enterProgramFolder() {
    // The static runs this once per process, so later rigs share the same configuration and cache
    // folders.
    static const bool done = [] {
        ::setenv("XDG_CONFIG_HOME", (tempDir() / "config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (tempDir() / "cache").c_str(), 1);
        std::filesystem::current_path(NUMBREL_FUZZ_PICTURES);
        return true;
    }();
    (void)done;
}
}  // namespace

ProgramRig::ProgramRig() {
    enterProgramFolder();
    const char* e = std::getenv("NUMBREL_FUZZ_SCRIPT");
    // Unset, empty or starting with "0" means no echo.
    echo_ = e && *e && *e != '0';
    program = app::startProgram(app, speech);
    app.setMainForm(program->mainWindow());
}

// The program goes while the app, speech and driver it ran with still stand.
ProgramRig::~ProgramRig() { program.reset(); }

bool ProgramRig::run(const std::string& line) {
    if (app.terminated()) return false;
    if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
    // Emptied first, so that a failure quotes only this line's output.
    out.str({});
    const bool ok = driver.runLine(line, ++line_);
    if (!ok) fail("driver: " + out.str());
    // Only message boxes captioned "Erreur" count; other boxes are dropped below. fail does not
    // return: it aborts or throws past this method.
    for (const auto& d : driver.dialogs().shown())
        if (d.kind == "message" && d.caption == "Erreur") fail("error box from a handler: " + d.text);
    driver.dialogs().clearShown();
    speech.clearRequests();
    return !app.terminated();
}

std::vector<std::string> ProgramRig::controlsOf(const std::string& form, ui::Kind kind) const {
    std::vector<std::string> names;
    for (ui::Form* f : app.forms()) {
        if (f->name() != form) continue;
        for (const auto& c : f->controls())
            if (c->kind() == kind) names.push_back(form + "." + c->name());
    }
    return names;
}

const std::vector<std::string>& fuzzKeys() {
    // runKeyStream picks keys by index modulo the size, so adding, removing or moving an entry
    // changes what a stored input types.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (char c = '0'; c <= '9'; ++c) k.push_back(std::string("{S+") + c + "}");
        for (char c = 'a'; c <= 'z'; ++c) k.push_back(std::string(1, c));
        for (const char* s : {"{BS}", "{RET}", "{TAB}", "{S+TAB}", "{ESC}", "{SPACE}", "{DEL}", "{LEFT}", "{RIGHT}",
                              "{UP}", "{DOWN}", "{HOME}", "{END}", "{F1}", "{F2}", "{^V}", "{^C}", "{^X}", "{^Z}",
                              "+", "-", "*", "/", ":", "=", "(", ")", "[", "]", "{{}", "{}}", "A", "Z", ",", ".",
                              "{0}", "{3}", "{6}", "\xC3\xA9"})
            k.push_back(s);
        return k;
    }();
    return keys;
}

}  // namespace nb::fuzz
