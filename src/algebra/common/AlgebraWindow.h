#pragma once
// What the algebra tutors' windows have in common, built once: the lesson
// panel (key-map boxes, counters, cover picture, instructions), the row of
// lesson buttons, the worksheet's printing, saving and the evaluation, and the
// TutorWindow services a window gives its tutor's logic (speech, messages,
// focus, simulated keys, the task editor). A window supplies its own names,
// captions and places as data, and its push/pull of the logic's state.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "algebra/common/ControlMirror.h"
#include "algebra/common/KeyMap.h"
#include "algebra/integers/IntegerTutor.h"
#include "app/Context.h"
#include "ui/UI.h"

namespace nb::alg {

ui::Font makeFont(const char* name, int size, ui::Color color, bool bold = false);
// A plain teal cover over the counters, until work starts.
ui::Picture coverPicture(int w, int h);

struct KeyBoxDef {
    const char* name;         // the one-letter box ("FGrA")
    const char* symbolLabel;  // the label beside it ("Label46")
    Sym sym;
    const char* shown;        // what that label shows
    int left, top;
};
struct CounterDef {
    const char* caption;
    const char* value;  // the counter label's name
    ui::Color colour;   // of the caption
};
struct ButtonDef {
    const char* name;
    const char* caption;
    ui::Color colour;
    const char* hint;
    int left, top;
};

// The top line of a tutor's window: the hint line "LabInfo8", the mode label
// "FAlgModalita" and the pupil's name "FEdNomeAlg" (with its hint).
void buildTopLine(ui::Form& f, const char* nameHint);
// The hidden partial-result line "Fop1".."Fop14", "Fse1".."Fse13", "FseUgl",
// "FRisOp", bound to the line of the state, and the task position label.
void buildPartialLine(ui::Form& f, ControlMirror& mirror, integers::PartialLine& line, const char* positionLabel);

// The key-map boxes in a panel: a digit typed into a box is refused, any other
// key replaces the box's letter; every change is handed on.
void buildKeyBoxes(ui::Form& f, ui::GroupBox* panel, std::span<const KeyBoxDef> boxes, const KeyMap& letters,
                   const std::function<void(Sym, const std::string&)>& changed);
// The counters under their heading "Label7", each beside its caption, and the
// cover picture "ImageAlg" over them.
void buildCounters(ui::Form& f, ui::GroupBox* panel, std::span<const CounterDef> counters);
// The lesson buttons and "Unité Didactique" ("FUDidAlg").
void buildButtons(ui::Form& f, std::span<const ButtonDef> buttons);
// The read-only instructions "RichEdit1".
void buildInstructions(ui::Form& f, const std::vector<std::string>& lines);

// The TutorWindow services of a tutor's window: before each service that lets
// other events run, the state is pushed into the controls, and pulled back after.
class AlgebraWindowServices : public integers::TutorWindow {
public:
    AlgebraWindowServices(ui::Form& form, nb::app::AppContext& ctx) : form_(form), ctx_(ctx) {}

    void processMessages() override;
    void sleep(int ms) override;
    void blockInput(bool on) override;
    void readAloud(const std::string& text) override;
    void speakText(const std::string& text) override;
    void focusCell(char row, int k) override;
    void sendKeyStroke(int virtualKey) override;
    std::string memoText() override;
    void showTaskEditor() override;
    void setTaskEditorCaption(const std::string& caption) override;

    // "Imprimer": the worksheet's lines, with the page footer.
    void printWorksheet(const std::vector<std::string>& lines, const ui::Font& font);
    // "Sauver": the lines through the hidden memo into a file chosen in the
    // save dialog, each ending with CR LF; false when cancelled.
    bool saveWorksheet(ui::Memo* memo, const std::vector<std::string>& lines, const ui::FileDialogOptions& o);
    // "Évaluation": the task editor shown, the lesson buttons disabled, the report written.
    void evaluation();

protected:
    virtual void pushState() = 0;
    virtual void pullState() = 0;
    virtual ui::Edit* box(char row, int k) const = 0;

private:
    ui::Form& form_;
    nb::app::AppContext& ctx_;
};

}  // namespace nb::alg
