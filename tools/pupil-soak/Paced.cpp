#include "Paced.h"

#include <cstdlib>
#include <cstring>

#if NUMBREL_SOAK_REAL_WINDOWS
#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <optional>

#include "Escapes.h"
#include "PacedSession.h"
#include "Pupil.h"
#include "QtKeys.h"
#include "arithmetic/Columns.h"
#endif

namespace soak {

#if !NUMBREL_SOAK_REAL_WINDOWS

// PacedShare takes a null pacer as "none paced" and then keeps no script, so callers need no check
// of their own for this build.
std::unique_ptr<Pacer> makePacer() { return nullptr; }
PacedScript withControls(const PacedScript& script, std::mt19937&) { return script; }
// The leading "?" is the mark of a line that could not be replayed, so that this answer is not
// read as a differing field.
std::string replayPaced(const std::string&) { return "? built without the real windows"; }

#else

namespace {

using paced::Outcome;
using paced::PacedRun;

// The first field that differs, as "FIELD: at pace ..., at rest ..."; empty when none.
std::string firstDifference(const Outcome& paced, const Outcome& rest) {
    // Fields are matched by name, not by position. Each one matched is taken out of the map, so
    // what remains after the loop was shown at rest only; of those the first by name is reported.
    std::map<std::string, std::string> atRest(rest.begin(), rest.end());
    for (const auto& [field, value] : paced) {
        auto it = atRest.find(field);
        const std::string other = it == atRest.end() ? "not shown" : it->second;
        if (other != value) return field + ": at pace " + value + ", at rest " + other;
        // A field absent at rest gets this far only if its value at pace is itself the text "not
        // shown", hence the test before erasing.
        if (it != atRest.end()) atRest.erase(it);
    }
    if (!atRest.empty()) return atRest.begin()->first + ": at pace not shown, at rest " + atRest.begin()->second;
    return {};
}

// The class a difference is counted under: by what the pupil reads.
std::string kindOf(const std::string& difference) {
    // A difference begins with its field's name, so a test of the beginning is enough: "said: at
    // pace A, at rest B" is counted under "pace differs: what is said". Renaming a field in the
    // outcomes without changing these beginnings would move it to the general class at the end.
    if (difference.rfind(paced::kElsewhereField, 0) == 0) return "held pointer: another window took the click";
    if (difference.rfind("said", 0) == 0) return "pace differs: what is said";
    if (difference.rfind("message box", 0) == 0) return "pace differs: a message box";
    if (difference.rfind("the caret", 0) == 0) return "pace differs: where the caret is";
    return "pace differs: what the window shows";
}

// One action as a word of the reproduction, in the form readActions takes back. Blanks separate
// the words there, so the blank key is written "{=}" and Backspace, which would not show, "{BS}".
std::string written(const PacedAction& a) {
    switch (a.kind) {
        case PacedAction::Key: return a.key == '\b' ? "{BS}" : a.key == ' ' ? "{=}" : shown(a.key);
        case PacedAction::Click: return (a.touch ? "{touch " : "{click ") + a.control + "}";
        // The task's text stands between quotes and is escaped here; readActions finds its end by
        // the quote and bracket together and unescapes it.
        case PacedAction::Memo: {
            return "{task \"" + escaped(a.control) + "\"}";
        }
        case PacedAction::SelectAll: return "{select all " + a.control + "}";
        case PacedAction::Activate: return "{window " + a.control + " to the front}";
        case PacedAction::Elsewhere: return "{elsewhere " + a.control + "}";
    }
    return {};
}

// The pacer on the real windows. The counters it adds to belong to Pacer, and PacedShare reads
// them as differences between two moments, so they must only grow.
class QtPacer : public Pacer {
public:
    // Once this many differences are counted, a new one is reported with its whole script instead
    // of being shortened.
    static constexpr long kShortened = 25;
    using Pacer::check;
    // True when the outcomes agree or there is nothing to play; an empty script is not counted as
    // played.
    bool check(const PacedScript& script, std::mt19937& rng, Tally& tally, Gaps range) override {
        if (script.actions.empty()) return true;
        ++played_;
        std::vector<int> gaps;
        for (std::size_t i = 0; i < script.actions.size(); ++i)
            gaps.push_back(std::uniform_int_distribution<int>(range.fromMs, range.toMs)(rng));
        // The only play that adds to the counters of actions; the plays that shorten the script
        // below would otherwise count the same actions again.
        std::string difference = differs(script.entry, script.actions, gaps, true);
        if (difference.empty()) return true;
        // The shortest beginning of the actions that still differs, within a
        // few plays: the reproduction a developer replays first (for the
        // first differences met; past them only counted, to keep the run short).
        std::size_t n = script.actions.size();
        // Halving over the length of the beginning: with 40 actions, 20 is tried first; if it
        // differs, 10; if that does not, lo becomes 11 and 15 is next. With hi at 1 the loop is
        // not entered and n stays the whole length.
        std::size_t lo = 1, hi = tally.paceDiffers < kShortened ? n : 1;
        // Each try costs a play at pace and one at rest. Six tries bring 200 candidates down to
        // about 4, so in a long script the beginning kept may be a little longer than the
        // shortest.
        for (int tries = 0; lo < hi && tries < 6; ++tries) {
            const std::size_t mid = (lo + hi) / 2;
            const std::vector<PacedAction> head(script.actions.begin(), script.actions.begin() + static_cast<long>(mid));
            // The gaps are those of the full play, so each action of the beginning comes after the
            // same wait as before.
            const std::string d = differs(script.entry, head, gaps);
            if (d.empty()) {
                lo = mid + 1;
            } else {
                // The length and the difference are changed together and only for a beginning that
                // was seen to differ, so the line reported describes a play that took place, even
                // when the tries run out.
                hi = mid;
                n = mid;
                difference = d;
            }
        }
        std::string keys;
        for (std::size_t i = 0; i < n; ++i)
            keys += (keys.empty() ? "" : " ") + std::string("+") + std::to_string(gaps[i]) + "ms " + written(script.actions[i]);
        // replayPaced looks for "paced from ", the first ": " after it and "; first difference" in
        // this text; changing one of them here breaks the replay.
        tally.fault(tally.paceDiffers, kindOf(difference),
                    "paced from " + script.entry + ": " + keys + "; first difference: " + difference);
        return false;
    }

    // Counted in `counts` where given.
    std::string differs(const std::string& entry, const std::vector<PacedAction>& actions, const std::vector<int>& gaps,
                        bool counted = false) {
        return differs(entry, actions, gaps, counted ? this : nullptr, plant);
    }
    // Static, so that replayPaced can play without a pacer; with `counts` null nothing is counted.
    static std::string differs(const std::string& entry, const std::vector<PacedAction>& actions,
                               const std::vector<int>& gaps, QtPacer* counts,
                               const std::function<void(nb::ui::Application&)>& plant = {}) {
        const PacedRun run = paced::playAtPace(entry, actions, gaps, plant);
        if (counts) {
            counts->actions_ += run.performed;
            counts->whileSpeaking_ += run.duringSpeech;
            counts->elsewhere_ += std::count(run.elsewhereMade.begin(), run.elsewhereMade.end(), true);
        }
        // The run at pace is handed over because the play at rest follows it, for instance in
        // where a click was made.
        const Outcome rest = paced::playAtRest(entry, actions, run, plant);
        // A click that went to another window is a fault by itself. It is looked for before the
        // comparison, since the same fault in both plays would compare as equal.
        const Outcome& paced = run.outcome;
        // what the pupil saw of another window clicked while the pointer was
        // held, by its own judgement, in either play
        for (const Outcome* o : {&paced, &rest})
            for (const auto& [field, value] : *o)
                if (field == paced::kElsewhereField) return field + ": " + value;
        if (std::getenv("PUPIL_PACED_SHOW")) {
            // both outcomes whole, side by side where they differ
            std::map<std::string, std::string> r(rest.begin(), rest.end());
            for (const auto& [field, value] : paced)
                std::fprintf(stderr, "%s %s: %s%s\n", r.count(field) && r[field] == value ? " " : "*", field.c_str(),
                             value.c_str(), r.count(field) && r[field] == value ? "" : (" | at rest " + r[field]).c_str());
        }
        return firstDifference(paced, rest);
    }
};

// The actions of a reproduction as `written` writes them, with their gaps.
bool readActions(const std::string& text, std::vector<PacedAction>& actions, std::vector<int>& gaps,
                 std::string& error) {
    // In "+120ms 7" the "+" is at 0 and "ms " at 4, so the action starts at 4 + 3 = 7. A gap is
    // stored before its action is read: the two lists have the same length only when true is
    // returned.
    std::size_t i = 0;
    auto skipSpaces = [&] { while (i < text.size() && text[i] == ' ') ++i; };
    for (skipSpaces(); i < text.size(); skipSpaces()) {
        if (text[i] != '+') return error = "a gap expected at " + text.substr(i, 20), false;
        const std::size_t ms = text.find("ms ", i);
        if (ms == std::string::npos) return error = "a gap without ms", false;
        gaps.push_back(std::atoi(text.c_str() + i + 1));
        i = ms + 3;
        if (i >= text.size()) return error = "a gap without its action", false;
        PacedAction a;
        // "{" alone is the key itself
        if (text[i] != '{' || i + 1 == text.size() || text[i + 1] == ' ') {
            a.key = text[i++];
            // "^" with a digit right after it is one exponent key; "^" followed by a blank or the
            // end is the plain character.
            if (a.key == '^' && i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
                a.key = exponentKey(text[i++] - '0');
        } else {
            std::size_t end = text.find('}', i);
            // A task's text may hold brackets of its own, as in {task "{2+3}*4="}, where the first
            // "}" is not the end. The search gives the quote, and one more the bracket; when
            // nothing is found, npos + 1 wraps to 0, which the next line tests for.
            if (text.compare(i, 7, "{task \"") == 0) end = text.find("\"}", i) + 1;
            if (end == std::string::npos || end == 0) return error = "an unclosed {", false;
            const std::string word = text.substr(i + 1, end - i - 1);
            i = end + 1;
            auto after = [&](const char* head) { return word.substr(std::strlen(head)); };
            if (word == "BS") {
                a.key = '\b';
            } else if (word == "=") {
                a.key = ' ';
            } else if (word.rfind("click ", 0) == 0) {
                a.kind = PacedAction::Click, a.control = after("click ");
            } else if (word.rfind("touch ", 0) == 0) {
                a.kind = PacedAction::Click, a.control = after("touch "), a.touch = true;
            } else if (word.rfind("elsewhere ", 0) == 0) {
                a.kind = PacedAction::Elsewhere, a.control = after("elsewhere ");
            } else if (word.rfind("select all ", 0) == 0) {
                a.kind = PacedAction::SelectAll, a.control = after("select all ");
            } else if (word.rfind("window ", 0) == 0 && word.size() > 20) {
                // "window " has 7 characters and " to the front" 13, so a word longer than 20
                // leaves at least one for the form's name.
                a.kind = PacedAction::Activate, a.control = word.substr(7, word.size() - 7 - 13);
            } else if (word.rfind("task \"", 0) == 0) {
                // Six characters go before the text (task, a blank, the quote) and one quote after
                // it, 7 in all.
                a.kind = PacedAction::Memo, a.control = unescaped(word.substr(6, word.size() - 7));
            } else {
                return error = "an unknown action {" + word + "}", false;
            }
        }
        actions.push_back(a);
    }
    return true;
}

// The window each entry of the main menu opens, and the controls of it the
// pupil presses besides its own keys and clicks.
struct WindowControls {
    // A name of an entry belongs to the main menu and one of a control to the form: "BitBtn1" is
    // found as both, for two different windows.
    std::vector<std::string> entries;
    std::string form;
    std::vector<std::string> controls;
};
// Built at the first call and kept to the program's end, so withControls may hold a pointer into
// it.
const std::vector<WindowControls>& windowControls() {
    static const std::vector<WindowControls> all = [] {
        const std::vector<std::string> algebra = {"RispondiTuAlg", "BitCancellaAlg", "BtnGuidaAlg"};
        auto prefixed = [&](const std::string& prefix) {
            std::vector<std::string> out;
            for (const std::string& c : algebra) out.push_back(prefix + c);
            return out;
        };
        const std::vector<std::string> column = {"RispondiTu", "ASCOLTA",      "BtStopLez",   "BtAiuto", "BitBtn1",
                                                 "ChLeggiNumeri", "ChMostraOper", "BtCancella", "BbMeno", "BbPiu"};
        std::vector<std::string> subtraction = column;
        // The lending buttons come from the grid's own table of places, where a place without one
        // has a null or empty name; they go into a copy, so the other operations do not get them.
        for (const nb::arith::Place& p : nb::arith::places())
            if (p.borrowButton && *p.borrowButton) subtraction.push_back(p.borrowButton);
        return std::vector<WindowControls>{
            {{"PosNumbExt"}, "Form7", algebra},
            {{"PosNumbContr", "RationalNumb"}, "Form8", prefixed("F")},
            {{"RationalNumbPot"}, "FormPt", prefixed("F")},
            {{"BitBtn1"}, "FormPotFr", prefixed("F")},
            {{"MathOper", "BtAddiction", "BtMoltiplication", "BtDivision"}, "FormNUM", column},
            {{"BtSubtraction"}, "FormNUM", subtraction},
        };
    }();
    return all;
}

}  // namespace

// The script comes back unchanged when its entry is not in the table or it has no actions. The
// draws come from the caller's generator, so the same script and generator state give the same
// result.
PacedScript withControls(const PacedScript& script, std::mt19937& rng) {
    const WindowControls* w = nullptr;
    for (const WindowControls& c : windowControls())
        if (std::find(c.entries.begin(), c.entries.end(), script.entry) != c.entries.end()) w = &c;
    if (!w || script.actions.empty()) return script;
    // Both ends are included, so an index into a list is drawn up to its size less one.
    auto pick = [&](std::size_t lo, std::size_t hi) { return std::uniform_int_distribution<std::size_t>(lo, hi)(rng); };
    PacedScript out = script;
    for (std::size_t n = pick(1, 3); n > 0; --n) {
        const std::string& control = w->controls[pick(0, w->controls.size() - 1)];
        std::vector<PacedAction> press{{PacedAction::Click, 0, w->form + "." + control}};
        // "Ecoute" waits while a lesson runs: the pupil stops it first
        if (control == "ASCOLTA") press.insert(press.begin(), {PacedAction::Click, 0, w->form + ".BtStopLez"});
        if ((control == "ASCOLTA" || control == "RispondiTu") && pick(0, 1) == 0)
            press.push_back({PacedAction::Click, 0, w->form + ".BtStopLez"});
        if (control.find("Guida") != std::string::npos || control == "BitBtn1")
            press.push_back({PacedAction::Activate, 0, w->form});
        // after the task is written (the first action), anywhere
        const std::size_t at = pick(1, out.actions.size());
        // The presses of one round go in together and in order, but a later round may land between
        // them. The position is drawn from 1 up to the size at that moment: never before the first
        // action, possibly after the last.
        out.actions.insert(out.actions.begin() + static_cast<long>(at), press.begin(), press.end());
    }
    // Where the tutor holds the pointer, clicks on the program's other
    // windows, where they show: the task editor's box, its "File" menu and a
    // tool button, the main menu's heading and its entries to other tutors.
    static const std::vector<std::string> elsewhere = {"MainForm.Memo",  "MainForm.File1",      "MainForm.InizioLez",
                                                       "Numbrel.Label8", "Numbrel.BtAddiction", "Numbrel.MathOper"};
    static const std::vector<std::string> holding = {"BtMoltiplication", "BtDivision", "MathOper"};
    if (std::find(holding.begin(), holding.end(), script.entry) != holding.end())
        for (std::size_t n = pick(1, 3); n > 0; --n) {
            // after a key, where the pointer is held the longest: while the
            // digits of the partial products and the quotient are typed
            std::vector<std::size_t> afterKeys;
            // Gathered anew in each round, since every insertion moves the positions behind it. i
            // + 1 is the place just after the key; a script without keys gets no such click.
            for (std::size_t i = 0; i < out.actions.size(); ++i)
                if (out.actions[i].kind == PacedAction::Key) afterKeys.push_back(i + 1);
            if (afterKeys.empty()) break;
            const std::size_t at = afterKeys[pick(0, afterKeys.size() - 1)];
            out.actions.insert(out.actions.begin() + static_cast<long>(at),
                               {PacedAction::Elsewhere, 0, elsewhere[pick(0, elsewhere.size() - 1)]});
        }
    return out;
}

std::unique_ptr<Pacer> makePacer() { return std::make_unique<QtPacer>(); }

std::string replayPaced(const std::string& line) {
    const std::string head = "paced from ";
    const std::size_t from = line.find(head), colon = line.find(": ", from);
    // Without the heading or the ": " after the entry's name there is nothing to split, and the
    // answer starts with "?" as for an action that cannot be read.
    if (from == std::string::npos || colon == std::string::npos) return "? not a reproduction";
    const std::string entry = line.substr(from + head.size(), colon - from - head.size());
    std::string rest = line.substr(colon + 2);
    // When "; first difference" is absent, find gives npos and substr keeps the whole text, so a
    // line cut before it can be replayed too.
    rest = rest.substr(0, rest.find("; first difference"));
    std::vector<PacedAction> actions;
    std::vector<int> gaps;
    std::string error;
    if (!readActions(rest, actions, gaps, error)) return "? " + error;
    // Set before the play because `differs` reads it after both plays to decide whether to print
    // the outcomes; it stays set for the rest of the process.
    setenv("PUPIL_PACED_SHOW", "1", 1);
    return QtPacer::differs(entry, actions, gaps, nullptr);
}

#endif

}  // namespace soak
