#pragma once
// The pupil at a pupil's pace. What the pupil did in a task (its keys,
// clicks and the task written in the editor) is kept as a script; the script
// is then played twice on a fresh program in its real windows (the Qt front
// end on the offscreen platform): once at a pupil's pace, each action a
// random 0-600 ms after the one before it, many of them while the program
// speaks, refuses, ends a step or lays the next task; and once at rest, each
// action made with the program idle, a click at the point of its window where
// it was made at pace (the pupil aimed there at where the control stood then,
// which the work still held may have moved). Typing speed must not change
// what the program does: the two outcomes, as the pupil can read them back (every
// shown box and label with its colours and place, every shown button and
// whether it can be pressed, where the caret is, whether input is still
// held, what was said, the message boxes shown), must be the same. Presses of the window's other
// controls are mixed in (see withControls). The task written in the task
// editor is the teacher's typing: while the program holds input, it and what
// follows it wait until the program holds none. "Stop/Haut" alone acts at
// once, on a reading of "Ecoute", even in the middle of a sentence read with
// input blocked: one made at pace while an "Ecoute" read is played at rest
// in the work of that "Ecoute", at the same point of it (as many utterances
// begun, within the last if it was then speaking); one made while an
// "Ecoute" before it was still held, at that reading's first look at the
// events; its handler run there, the actions still held at pace after it.
// Any other "Stop/Haut" waits its turn as any action.
//
// Time is the program's own virtual clock: a pause or an utterance takes no
// real time, and the pupil's actions that fall due meanwhile wait, as the
// window system holds them, for the program's next look at its events. The
// speech is a stand-in that records what is said and lasts as long as the
// real engine takes to say it (measured once per text with the engine on the
// program's speech data where they have been built, else on the small speech
// data the speech tests make; 150 ms and 65 ms a character where neither
// can be had), waiting as the engine does: a short phrase with input free,
// a reading with input blocked, and neither past a "Stop/Haut" that stopped
// the reading.
//
// PUPIL_PACED_SHOW=1 prints both outcomes of every task played, field by
// field, the fields that differ marked.
#include <array>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Tally.h"

namespace nb::ui {
class Application;
}

namespace soak {

// One thing the pupil does.
struct PacedAction {
    // SelectAll: what the box with the caret holds selected, as a pupil
    // selects it to type over it (End, then Shift+Home).
    // Activate: the pupil brings the window of that form to the front.
    // Elsewhere: a click on a control of another window of the program (the
    // task editor, the main menu), made through the window system, and only
    // while the tutor holds the pointer ("Mouse n'est pas active"): it must
    // land where the pointer is held and change nothing in that window.
    enum Kind { Key, Click, Memo, SelectAll, Activate, Elsewhere } kind = Key;
    char key = 0;         // Key: a character, '\b' Backspace, an exponent key
    std::string control;  // Click, SelectAll: "Form.Control"; Memo: the text written in the editor
    int x = -1, y = -1;   // Click: where in the control (-1: its middle)
    // Click: made through the window system, the pointer put on the control
    // and pressed at once, as a touch screen or a pen does (else handed to
    // the control's widget itself).
    bool touch = false;
};

// A task as the pupil worked it: the main menu's entry to its tutor, then
// what it did.
struct PacedScript {
    std::string entry;  // the main menu's control that opens the tutor
    std::vector<PacedAction> actions;
    void key(char k) { actions.push_back({PacedAction::Key, k, {}}); }
    void click(const std::string& control, int x = -1, int y = -1) {
        actions.push_back({PacedAction::Click, 0, control, x, y});
    }
    void touch(const std::string& control) {
        click(control);
        actions.back().touch = true;
    }
    void memo(const std::string& text) { actions.push_back({PacedAction::Memo, 0, text}); }
    void selectAll(const std::string& control) { actions.push_back({PacedAction::SelectAll, 0, control}); }
    void activate(const std::string& form) { actions.push_back({PacedAction::Activate, 0, form}); }
    void elsewhere(const std::string& control) { actions.push_back({PacedAction::Elsewhere, 0, control}); }
    void clear() {
        entry.clear();
        actions.clear();
    }
};

// Plays scripts at pace and at rest and counts a difference under "pace
// differs", with the shortest reproduction: the task, the actions with the
// gap before each, and the first field that differs.
class Pacer {
public:
    virtual ~Pacer() = default;
    // The gaps between the pupil's actions, drawn evenly from this range.
    struct Gaps {
        int fromMs = 0, toMs = 600;
    };
    // Returns whether the two outcomes were the same.
    virtual bool check(const PacedScript& script, std::mt19937& rng, Tally& tally, Gaps gaps) = 0;
    bool check(const PacedScript& script, std::mt19937& rng, Tally& tally) { return check(script, rng, tally, Gaps{}); }
    long played() const { return played_; }
    // The actions played at pace, and how many of them came while the
    // program was speaking.
    long actions() const { return actions_; }
    long whileSpeaking() const { return whileSpeaking_; }
    // The clicks on another window of the program made at pace while the
    // tutor held the pointer.
    long elsewhere() const { return elsewhere_; }
    // Done on each program played, once its tutor is open: the self-test
    // plants there a fault that depends on pace, to see it found.
    std::function<void(nb::ui::Application&)> plant;

protected:
    long played_ = 0, actions_ = 0, whileSpeaking_ = 0, elsewhere_ = 0;
};

// The script with one to three presses of the controls of the tutor's window
// put in at random places: "Reponds", "Efface tous" and "Guide" in the
// algebra and fraction tutors; in the column tutor "Reponds",
// "Ecoute", "Stop/Haut", "Aide/Error", "Guide", "Avec la voix", "Avec
// messages", "Efface tous", the pause's "-" and "+", and in the subtraction
// grid the lending buttons. "Ecoute" comes after a "Stop/Haut" (it waits
// while a lesson runs); it and "Reponds" are followed, one time in two, by
// "Stop/Haut" (so that it often comes while the program speaks);
// "Guide" by the tutor's window brought to the front again. In the
// multiplication and division grids (and "Toutes les opérations"), one to
// three clicks on another window of the program (Elsewhere). The controls
// that open another part of the program (the task editor, tests,
// evaluation, the random task writer, the didactic unit, saving and
// printing) are left out: the pupil's own "Charge  Leçon" starts each task.
PacedScript withControls(const PacedScript& script, std::mt19937& rng);

// Every `share`-th task of a tutor is kept as the pupil worked it and played
// again at a pupil's pace and at rest; the gaps come from a generator of
// their own, so that pacing leaves the tasks and keys of a seed as they were.
class PacedShare {
public:
    PacedShare(Pacer* pacer, int share, unsigned seed) : pacer_(pacer), share_(share), seed_(seed) {}
    // Where the next task is to be kept; null when it is not paced.
    PacedScript* next() {
        if (!pacer_ || share_ <= 0 || ++given_ % share_ != 1 % share_) return nullptr;
        script_.clear();
        taking_ = true;
        return &script_;
    }
    // The task played at pace and at rest, with presses of the window's
    // other controls mixed in at random moments (see withControls).
    void check(Tally& tally) {
        if (taking_) pacer_->check(withControls(script_, rng_), rng_, tally);
        taking_ = false;
    }
    // "N paced (M actions, K while the program spoke)" for this tutor, and
    // the clicks on another window made while the pointer was held, if any.
    std::string summary() const {
        if (!pacer_) return "none paced";
        const long elsewhere = pacer_->elsewhere() - before_[3];
        return std::to_string(pacer_->played() - before_[0]) + " paced (" +
               std::to_string(pacer_->actions() - before_[1]) + " actions, " +
               std::to_string(pacer_->whileSpeaking() - before_[2]) + " while the program spoke" +
               (elsewhere ? ", " + std::to_string(elsewhere) + " clicks on another window while the pointer was held"
                          : std::string()) +
               ")";
    }
    // Ready for the next tutor: its count and gaps from the start.
    void restart() {
        given_ = 0;
        rng_.seed(seed_ ^ 0x5eed);
        if (pacer_) before_ = {pacer_->played(), pacer_->actions(), pacer_->whileSpeaking(), pacer_->elsewhere()};
    }

private:
    Pacer* pacer_ = nullptr;
    int share_ = 0;
    unsigned seed_ = 0;
    long given_ = 0;
    std::array<long, 4> before_{};
    bool taking_ = false;
    PacedScript script_;
    std::mt19937 rng_;
};

// The player on the program's real windows (the Qt application must exist).
std::unique_ptr<Pacer> makePacer();

// Plays a reproduction as the soak prints it ("paced from ENTRY: +Nms KEY
// ..."; what follows "; first difference" is ignored) at its pace and at
// rest, prints both outcomes field by field, and returns the first field that
// differs (empty when none); "?" and the reason when the line cannot be read.
std::string replayPaced(const std::string& line);

}  // namespace soak
