#pragma once
// The controls every algebra tutor's window lays out the same way, built once
// from each window's own names, captions and places: the top line, the hidden
// partial-result line, the counters under their cover picture, the lesson
// buttons and the instructions.
#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "algebra/common/KeyMap.h"
#include "algebra/common/ControlMirror.h"
#include "algebra/common/Rows.h"
#include "ui/UI.h"

namespace nb::alg {

// The controls of one cell of a row at (left, top): the opening brackets
// left of the number box, the closing ones right of it and the operator after
// them, each named by `name`; without `brackets`, the number box alone.
ControlMirror::CellControls buildCell(ui::Form& f, ui::Control* parent, const std::function<std::string(Part)>& name,
                                      int left, int top, int boxWidth, bool brackets = true);

// The hint line "LabInfo8", the mode label "FAlgModalita" and the pupil's name
// "FEdNomeAlg" (with its hint).
void buildTopLine(ui::Form& f, const char* nameHint);
// The hidden partial-result line "Fop1".."Fop14", "Fse1".."Fse13", "FseUgl",
// "FRisOp", bound to the line of the state, and the task position label.
void buildPartialLine(ui::Form& f, ControlMirror& mirror, alg::PartialLine& line, const char* positionLabel);

struct KeyBoxDef {
    const char* name;         // the one-letter box ("FGrA")
    const char* symbolLabel;  // the red label beside it ("Label46")
    Sym sym;
    const char* shown;        // what that label shows
    int left, top;
};
// The default keys in "GroupBox2" (the label "LabTasti", row by row as the
// boxes lie) and the panel "GroupBox3" with the key-map boxes and the two
// notes under them (`changeNote`) and about the space bar. Returns the panel,
// where the counters go.
ui::GroupBox* buildKeyMapPanel(ui::Form& f, int top, std::span<const KeyBoxDef> boxes, const KeyMap& letters,
                               const std::array<const char*, 2>& changeNote,
                               const std::function<void(Sym, const std::string&)>& changed);

struct CounterDef {
    const char* caption;
    const char* value;  // the counter label's name
    ui::Color colour;   // of the caption
};
// Where the counters lie in their panel: the heading, the first caption and
// its value, the rows' pitch, the cover picture. All stand below the foot of
// the panel's title, its descenders included.
struct CounterPlaces {
    ui::Rect heading{170, 20, 240, 17};
    ui::Rect caption{170, 40, 180, 17};
    ui::Rect value{354, 40, 60, 17};
    int pitch = 22;
    ui::Rect cover{166, 18, 254, 192};
};
// The counters under their heading "Label7", each beside its caption, and the
// cover picture "ImageAlg" over them.
void buildCounters(ui::Form& f, ui::GroupBox* panel, std::span<const CounterDef> counters,
                   const CounterPlaces& places = {});

struct ButtonDef {
    const char* name;
    const char* caption;
    ui::Color colour;
    const char* hint;
    int left, top;
};
// The lesson buttons, `width` wide, and "Unité Didactique" (`unit`, whose
// colour is its caption's; it is `unitHeight` tall, for its two words).
void buildButtons(ui::Form& f, std::span<const ButtonDef> buttons, const ButtonDef& unit, int width = 95,
                  int unitHeight = 52);
// The read-only instructions "RichEdit1" at the place given, its lines joined
// in one paragraph wrapped at the box's width.
void buildInstructions(ui::Form& f, const std::vector<std::string>& lines, const ui::Rect& at);

}  // namespace nb::alg
