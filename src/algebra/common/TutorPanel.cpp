/*
 * Creates the controls that the algebra tutors' windows share and places them at pixel positions,
 * from the number cells and the message line to the key map, the counters, the buttons and the
 * instructions. Controls are added to the given form under names, and code such as TutorForm finds
 * some of them again by those names. Texts that follow the tutor's state are bound through
 * ControlMirror, while edits of the key boxes go out through a callback. The group box that
 * buildKeyMapPanel() returns can serve as the panel of buildCounters().
 */
#include "algebra/common/TutorPanel.h"

#include <algorithm>
#include <string_view>

#include "algebra/common/TutorWindowGlue.h"

namespace nb::alg {

using namespace nb::ui;

// `left` is the edge of the number box, not of the cell: with brackets the controls begin 18
// pixels further left, so the caller has to leave that room. The returned controls are what
// ControlMirror::bindCell() takes.
ControlMirror::CellControls buildCell(Form& f, Control* parent, const std::function<std::string(Part)>& name,
                                      int left, int top, int boxWidth, bool brackets) {
    ControlMirror::CellControls cc;
    auto bracket = [&](Part part, int dx) {
        auto* l = f.add<nb::ui::Label>(name(part), parent);
        l->setBounds(left + dx, top, 6, 26);
        l->setFont(tutorFont("Arial", 13, clTeal));
        return l;
    };
    // Each bracket label is 6 pixels wide, and the kinds mirror each other around the box, round
    // ones innermost. With a box 40 wide at left 100, the opening labels start at 82, 88 and 94,
    // the closing ones at 140, 146 and 152.
    if (brackets) {
        cc.open[Curly] = bracket(Part::OpenCurly, -18);
        cc.open[Square] = bracket(Part::OpenSquare, -12);
        cc.open[Round] = bracket(Part::OpenRound, -6);
    }
    cc.box = f.add<Edit>(name(Part::Number), parent);
    cc.box->setBounds(left, top, boxWidth, 26);
    cc.box->setFont(tutorFont("MS Serif", 16, clTeal));
    cc.box->tabStop = true;
    // A cell built without brackets has no operator label either; `name` is then asked for the
    // number box alone.
    if (brackets) {
        cc.close[Round] = bracket(Part::CloseRound, boxWidth);
        cc.close[Square] = bracket(Part::CloseSquare, boxWidth + 6);
        cc.close[Curly] = bracket(Part::CloseCurly, boxWidth + 12);
        cc.op = f.add<nb::ui::Label>(name(Part::Operator), parent);
        // Centred on the 10 pixels between the last closing and the next opening bracket.
        cc.op->setBounds(left + boxWidth + 24 - kOperatorWidth / 2, top + 2, kOperatorWidth, kOperatorHeight);
        cc.op->setFont(operatorFont());
    }
    return cc;
}

void buildTopLine(Form& f, const char* nameHint) {
    auto* info = f.add<nb::ui::Label>("LabInfo8");
    // The line the tutor's messages are written in, in capitals of 10 pixels
    // and as wide as its longest hints.
    info->setBounds(13, 5, 760, 18);
    info->setFont(tutorFont("MS Sans Serif", 12, clTeal));
    auto* mode = f.add<nb::ui::Label>("FAlgModalita");
    mode->setBounds(780, 5, 150, 18);
    mode->setFont(tutorFont("MS Sans Serif", 12, clRed));
    auto* name = f.add<Edit>("FEdNomeAlg");
    name->setBounds(940, 4, 228, 22);
    name->setFontColor(clNavy);
    name->hint = nameHint;
    name->setText("Élève:");
}

// The mirror is given addresses inside `line`, so `line` must stay in place for as long as the
// mirror uses them.
void buildPartialLine(Form& f, ControlMirror& mirror, alg::PartialLine& line, const char* positionLabel) {
    // Under the worksheet, which hides it.
    auto* ind = f.add<nb::ui::Label>(positionLabel);
    ind->setBounds(830, 40, 40, 13);
    for (int k = 1; k <= alg::kMaxWidth; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        auto* op = f.add<Edit>("Fop" + std::to_string(k));
        // One box every 32 pixels, each 20 wide: the first starts at 26, the second at 58, with 12
        // pixels between them.
        op->setBounds(26 + (k - 1) * 32, 76, 20, 21);
        op->setVisible(false);
        mirror.bindText(op, &line.op[i]);
        // These labels stand between two boxes, so there is one fewer than boxes and the last box
        // gets none.
        if (k < alg::kMaxWidth) {
            auto* se = f.add<nb::ui::Label>("Fse" + std::to_string(k));
            se->setVisible(false);
            mirror.bindText(se, &line.se[i]);
        }
    }
    auto* seUgl = f.add<nb::ui::Label>("FseUgl");
    seUgl->setCaption("=");
    seUgl->setVisible(false);
    auto* ris = f.add<Edit>("FRisOp");
    ris->setBounds(488, 76, 52, 21);
    ris->setVisible(false);
    mirror.bindText(ris, &line.result);
}

// The left group box only shows the default keys; the right one holds the boxes in which they are
// changed, each starting with the letter that `letters` has for its symbol. `changed` receives the
// symbol and the new text.
GroupBox* buildKeyMapPanel(Form& f, int top, std::span<const KeyBoxDef> boxes, const KeyMap& letters,
                           const std::array<const char*, 2>& changeNote,
                           const std::function<void(Sym, const std::string&)>& changed) {
    // Wide enough for the titles, tall enough for the notes, in a face whose
    // capitals reach 10 pixels.
    constexpr int kHeight = 215;
    auto* defaults = f.add<GroupBox>("GroupBox2");
    defaults->setBounds(7, top, 212, kHeight);
    defaults->setCaption("Touches de fonction par défaut");
    auto* keysShown = f.add<nb::ui::Label>("LabTasti", defaults);
    // The default keys, row by row as the boxes lie.
    keysShown->setCaption(defaultKeysText(boxes, "  "));
    keysShown->setBounds(8, 18, 160, 80);
    keysShown->setFont(tutorFont("Courier New", 9, clNavy));

    auto* panel = f.add<GroupBox>("GroupBox3");
    panel->setBounds(223, top, 425, kHeight);
    panel->setCaption("Changer les touches de fonction:       Données pour l'évaluation: ");
    panel->setFont(tutorFont("MS Sans Serif", 8, clTeal));
    for (const KeyBoxDef& k : boxes) {
        const Sym s = k.sym;
        // The handler runs after this function has returned, so it holds its own copies of
        // `changed` and the symbol instead of references to the parameter and the loop variable.
        addKeyBox(f, panel, k.name, k.symbolLabel, k.shown, k.left, k.top, letters.letter(s),
                  [changed, s](const std::string& text) { changed(s, text); });
    }
    const std::pair<const char*, const char*> notes[] = {{"Label8", changeNote[0]},
                                                          {"Label9", changeNote[1]},
                                                          {"Label10", "Avec barre d'espace"},
                                                          {"Label11", "insérez un espace"}};
    // The four notes lie 16 pixels apart, at 133, 149, 165 and 181. The last ends at 197, inside
    // the panel's height of 215; a longer list needs a taller panel.
    int y = 133;
    for (auto& [n, caption] : notes) {
        auto* l = f.add<nb::ui::Label>(n, panel);
        l->setCaption(caption);
        l->setBounds(8, y, 156, 16);
        y += 16;
    }
    return panel;
}

// Positions in `at` are relative to the panel, and its caption and value places describe the first
// counter. Each further row moves both down by `pitch`: with a pitch of 20 the third lies 40
// pixels lower.
void buildCounters(Form& f, GroupBox* panel, std::span<const CounterDef> counters, const CounterPlaces& at) {
    auto* heading = f.add<nb::ui::Label>("Label7", panel);
    heading->setBounds(at.heading.left, at.heading.top, at.heading.width, at.heading.height);
    // A face whose capitals reach 10 pixels, as every text a pupil reads.
    heading->setFont(tutorFont("Arial", 11, clTeal));
    int row = 0;
    for (const CounterDef& c : counters) {
        const int dy = row * at.pitch;
        auto* cap = f.add<nb::ui::Label>(std::string("Cap") + c.value, panel);
        cap->setCaption(c.caption);
        cap->setBounds(at.caption.left, at.caption.top + dy, at.caption.width, at.caption.height);
        cap->setFont(tutorFont("Arial", 11, c.colour));
        // The value label carries the counter's plain name and its caption the same name behind
        // "Cap", so the names in `counters` must differ from each other.
        auto* val = f.add<nb::ui::Label>(c.value, panel);
        val->setCaption("x");
        val->setBounds(at.value.left, at.value.top + dy, at.value.width, at.value.height);
        val->setFont(tutorFont("Arial", 11, clRed));
        ++row;
    }
    // TutorForm::bindLessonFlags() looks this image up by its name and ties its visibility to
    // display.imageVisible, so the name must stay the same in both places.
    auto* image = f.add<Image>("ImageAlg", panel);
    image->setBounds(at.cover.left, at.cover.top, at.cover.width, at.cover.height);
    image->stretch = true;
    image->setPicture(coverPicture(at.cover.width, at.cover.height));
}

// The names in the definitions must match what the window looks up, such as its prefix followed by
// "RispondiTuAlg" or "BtnSalvaAlg" in TutorForm. No click handler is set here.
void buildButtons(Form& f, std::span<const ButtonDef> buttons, const ButtonDef& unitDef, int width, int unitHeight) {
    for (const ButtonDef& d : buttons) {
        auto* b = f.add<Button>(d.name, nullptr, nb::ui::Kind::BitButton);
        b->setCaption(d.caption);
        b->setBounds(d.left, d.top, width, 30);
        b->setFont(tutorFont("MS Sans Serif", 11, d.colour));
        b->hint = d.hint;
    }
    // The unit button shares the width of the others but has its own height and a smaller face.
    auto* unit = f.add<Button>(unitDef.name, nullptr, nb::ui::Kind::BitButton);
    unit->setCaption(unitDef.caption);
    unit->setBounds(unitDef.left, unitDef.top, width, unitHeight);
    unit->setFont(tutorFont("MS Sans Serif", 8, unitDef.colour));
    unit->hint = unitDef.hint;
}

void buildInstructions(Form& f, const std::vector<std::string>& lines, const Rect& at) {
    auto* instructions = f.add<RichEdit>("RichEdit1");
    instructions->setBounds(at.left, at.top, at.width, at.height);
    instructions->setReadOnly(true);
    instructions->setColor(clMenu);
    instructions->setFont(tutorFont("MS Sans Serif", 8, clTeal));
    // One paragraph, wrapped at the box's width: the lines were broken for a
    // smaller face than a pupil reads, a word split at a line's end made whole.
    std::string text;
    for (const std::string& line : lines) {
        std::string_view rest = line;
        // A "-" at the end of the text so far counts as a split word: "Appuy-" followed by "  ez"
        // becomes "Appuyez". A hyphen that belongs to the word is dropped there too, so no line
        // may end in one.
        if (!text.empty() && text.back() == '-') {
            text.pop_back();
            // For a line that is empty or all blanks the search returns npos; the minimum turns
            // that into the line's length, as remove_prefix() must not go past the end.
            rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
        } else if (!text.empty() && text.back() != ' ' && !rest.empty() && rest.front() != ' ') {
            // A space goes in only where neither side has one, so words do not run together and
            // blanks do not double. An empty line adds nothing.
            text += ' ';
        }
        text += rest;
    }
    instructions->setLines({text});
}

}  // namespace nb::alg
