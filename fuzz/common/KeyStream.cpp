/*
 * Turns one fuzz input into driver script lines and runs them on a fresh ProgramRig. The opening
 * lines click a menu entry, show the form, fill the memo and press the answer button, in that
 * order, so that the task is laid out before keys arrive. Then each turn of the loop spends a byte
 * on the kind of action and, for some kinds, more on the control or the time. Controls are picked
 * by their state at that moment, and a false from the rig ends the stream.
 */
#include "common/KeyStream.h"

#include <cstring>

#include "common/ProgramRig.h"

namespace nb::fuzz {

namespace {

std::size_t count(const char* const* list) {
    std::size_t n = 0;
    while (list[n]) ++n;
    return n;
}

// A task text as the driver's settext writes it (\r \n \\ escaped).
std::string escaped(const std::string& s) {
    // Each character is looked at once, so a backslash added here is not escaped again.
    std::string out;
    for (char c : s) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out;
}

std::string taskText(const TutorStart& start, Input& in) {
    const std::size_t samples = count(start.tasks);
    // One choice more than there are samples: with 3 samples a byte of 7 gives 7 % 4 = 3, which
    // means a made-up text.
    const std::size_t choice = in.pick(samples + 1);
    if (choice < samples) return start.tasks[choice];
    // A text of the alphabet's characters, one input byte each.
    const std::size_t n = std::strlen(start.alphabet);
    std::string s;
    // Up to 47 characters. The loop stops when the input runs out, as further picks would all give
    // 0 and pad the text with the alphabet's first character.
    for (std::size_t len = in.pick(48); len > 0 && !in.empty(); --len) s += start.alphabet[in.pick(n)];
    return s;
}

// The controls of the list a user can reach now (showing and enabled); all of
// them when none can.
std::vector<std::string> reachable(const ProgramRig& rig, const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const auto& n : names)
        if (const ui::Control* c = rig.app.findControl(n); c && c->showing() && c->enabled()) out.push_back(n);
    // Falling back on the whole list keeps the result non-empty for pickOf, as long as `names` is
    // not empty; runKeyStream checks that for cells and for buttons.
    return out.empty() ? names : out;
}

const ui::Form* tutorForm(const ProgramRig& rig, const std::string& name) {
    for (const ui::Form* f : rig.app.forms())
        if (f->name() == name) return f;
    return nullptr;
}

std::string pickOf(const ProgramRig& rig, const std::vector<std::string>& names, Input& in) {
    const auto r = reachable(rig, names);
    return r[in.pick(r.size())];
}

}  // namespace

void runKeyStream(const TutorStart& start, Input& in) {
    ProgramRig rig;
    const std::string form = start.form;
    if (!rig.run("click Numbrel." + std::string(start.entries[in.pick(count(start.entries))]))) return;
    if (!rig.run("show " + form)) return;
    if (!rig.run("settext MainForm.Memo " + escaped(taskText(start, in)))) return;
    if (!rig.run("click " + form + "." + start.answerButton)) return;

    const std::vector<std::string> cells = rig.controlsOf(form, ui::Kind::Edit);
    std::vector<std::string> buttons = rig.controlsOf(form, ui::Kind::Button);
    for (const auto& b : rig.controlsOf(form, ui::Kind::BitButton)) buttons.push_back(b);
    const auto& keys = fuzzKeys();
    if (cells.empty()) return;
    std::string cell = pickOf(rig, cells, in);
    // The cap of 400 actions bounds the time a long input can take.
    for (int actions = 0; !in.empty() && actions < 400; ++actions) {
        const std::uint8_t op = in.byte();
        std::string line;
        // The byte's range picks the action: 0-199 a key, 200-219 focus, 220-235 a click on a
        // cell, 236-249 a button, the rest the clock. Without buttons 236-249 also move the clock.
        // For a key the same byte picks which: with 75 keys, 85 gives 85 % 75 = 10, the letter
        // "a".
        if (op < 200) {  // most actions are keys, into the cell that has the focus as a pupil types
            // A key or a click may have moved the focus, so the cell is looked up anew before each
            // key. When no visible edit has the focus, the last cell stays.
            if (const ui::Form* f = tutorForm(rig, form))
                if (const ui::Control* a = f->activeControl(); a && a->kind() == ui::Kind::Edit && a->showing())
                    cell = form + "." + a->name();
            line = "type " + cell + " " + keys[op % keys.size()];
        } else if (op < 220) {
            cell = pickOf(rig, cells, in);
            line = "focus " + cell;
        } else if (op < 236) {
            cell = pickOf(rig, cells, in);
            line = "click " + cell;
        } else if (op < 250 && !buttons.empty()) {
            line = "click " + pickOf(rig, buttons, in);
        } else {
            // Steps of 100 from 100 to 2000: a pick of 4 gives 500.
            line = "advance " + std::to_string(100 * (1 + in.pick(20)));
        }
        if (!rig.run(line)) return;
    }
}

}  // namespace nb::fuzz
