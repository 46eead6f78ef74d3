#pragma once
// What an algebra tutor's window does for its logic, the same in every tutor:
// pending messages, sleeping, blocking input, speech, the task editor, and the
// worksheet's printing, saving and the evaluation button. The window mirrors
// the tutor's state into its controls (push) and back (pull) around each of
// them; it keeps the focus and the simulated keys, which differ per tutor.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "algebra/common/KeyMap.h"
#include "algebra/common/LessonFlow.h"
#include "algebra/common/Worksheet.h"
#include "app/Context.h"
#include "ui/UI.h"

namespace nb::alg {

ui::Font tutorFont(const char* name, int size, ui::Color color, bool bold = false);

// The operator between two cells: a sign as tall as most of the digits beside
// it, in a label a little wider than the gap between the cells' brackets (the
// brackets' glyphs stand clear of the sign). A minus is shown as the minus
// sign, as wide as the plus: the hyphen typed for it is a dash too short to
// be told from a speck.
inline constexpr int kOperatorWidth = 16, kOperatorHeight = 22;
ui::Font operatorFont();
std::string shownOperator(const std::string& op);
// A plain cover in the grid's teal with a lighter frame: it hides the counters
// until the work on an expression starts.
ui::Picture coverPicture(int w, int h);

// A box of the key map: its name, the symbol it stands for, the symbol shown
// beside it, and its place (laid out like the left-hand keys they stand for).
struct KeyBoxPlace {
    const char* name;
    Sym sym;
    const char* shown;
    int left, top;
};
// The key-map boxes of the integer and the signed window, laid out like the
// left-hand keys they stand for; a window's box names add its prefix.
inline constexpr KeyBoxPlace kKeyBoxPlaces[] = {
    {"OpPiu", Sym::Plus, "+", 10, 20},      {"OpMen", Sym::Minus, "-", 50, 20},
    {"OpMol", Sym::Times, "x", 90, 20},     {"OpDiv", Sym::Divide, ":", 130, 20},
    {"GrA", Sym::OpenCurly, "{", 20, 50},   {"QuA", Sym::OpenSquare, "[", 60, 50},
    {"ToA", Sym::OpenRound, "(", 100, 50},  {"GrC", Sym::CloseCurly, "}", 30, 80},
    {"QuC", Sym::CloseSquare, "]", 70, 80}, {"ToC", Sym::CloseRound, ")", 110, 80},
    {"Ugl", Sym::Equals, "=", 10, 115}};

// The default keys, row by row as the boxes lie ("q +   w -   e x   r :" ...,
// `gap` between two keys of a row), for the box that shows them. A box has
// `sym`, `shown` and `top`.
template <class Boxes>
std::string defaultKeysText(const Boxes& boxes, const char* gap = "   ") {
    const KeyMap defaultKeys;
    std::string keys;
    bool first = true;
    int rowTop = 0;
    for (const auto& k : boxes) {
        if (!first && k.top != rowTop) keys += "\n";
        else if (!first) keys += gap;
        first = false;
        rowTop = k.top;
        const std::string& letter = defaultKeys.letter(k.sym);
        keys += (letter == " " ? std::string("espace") : letter) + " " + k.shown;
    }
    return keys;
}

// One box of the key map with its red symbol label beside it. Every key typed
// into the box empties it first and a digit is refused, so the box holds the
// last letter typed; `changed` gets the box's text after every change.
void addKeyBox(ui::Form& form, ui::Control* parent, const std::string& name, const std::string& symbolName,
               const char* shown, int left, int top, const std::string& letter,
               std::function<void(const std::string&)> changed);

class FormTutorWindow : public TutorWindow {
public:
    FormTutorWindow(ui::Form& form, app::AppContext& ctx) : form_(form), ctx_(ctx), windowName_(form.caption()) {}

protected:
    virtual void pull() = 0;
    virtual void push() = 0;

    void processMessages() override;
    void sleep(int ms) override;
    void blockInput(bool on) override;
    void readAloud(const std::string& text) override;
    void speakText(const std::string& text) override;
    std::string memoText() override;
    std::optional<unsigned> memoChanges() override;
    void afterHandler(std::function<void()> work) override;
    void showTaskEditor() override;
    void setTaskEditorCaption(const std::string& caption) override;
    double now() override;  // the program's clock, for the task's times

    // "Imprimer": the worksheet's lines after the print dialog.
    void printWorksheet(const std::vector<std::string>& lines, const ui::Font& font);
    // "Sauver": the lines through the hidden carrier memo into a text file the
    // save dialog names (".txt" added when it has no extension), written whole
    // or not at all (a failed save keeps the old file). Returns whether a file
    // was written; throws when it cannot be.
    bool saveWorksheet(ui::Memo& carrier, const std::vector<std::string>& lines);
    // "Évaluation": the report of the task, in a window of its own; the task
    // text, the buttons and the work under way (a test) stay as they are.
    void pressEvaluation();

    // The end of the window's creation: "Évaluation" disabled until a test
    // allows it, and the window marks its tutor as the one in use while shown.
    void finishCreation(const std::string& prefix, app::TutorKind kind);

    // The tutor's part of its buttons.
    struct LessonHooks {
        std::function<void()> loadLesson, answer, clearAll;
        std::function<void()> saved;                       // the worksheet was written to a file
        std::function<void(const std::string&)> showInfo;  // the hint line
        // The hint line of "Modalité Test", until the teacher's password is in.
        const char* testHint = "Ajouter un mot de passe pour commencer la tâche de vérification";
        const Worksheet* worksheet = nullptr;
        ui::Memo* carrier = nullptr;              // the hidden memo a save goes through
        const ui::Control* worksheetBox = nullptr;  // its font prints
    };
    // Binds the buttons named with the window's prefix: "Charge  Leçon",
    // "Reponds", "Efface tous", "Sauver", "Imprimer", "Modalité Test",
    // "Évaluation", "Guide" and "Unité Didactique"; each runs as a handler of
    // the window (pull, the work, push).
    void wireLessonButtons(const std::string& prefix, LessonHooks hooks);

private:
    ui::Form& form_;
    app::AppContext& ctx_;
    const std::string windowName_;  // the window's caption as it was made
};

}  // namespace nb::alg
