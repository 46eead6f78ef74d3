/*
 * Builds the control groups of an algebra tutor's window and carries out what the tutor asks of
 * the program around it: messages, speech, key strokes, printing and saving. The build functions
 * add controls to a Form under fixed names or names from the caller's tables, and evaluation()
 * finds its buttons again by such names. Services that can run the window's handlers call
 * pushState before and pullState after, so the tutor's state and the controls agree on both sides.
 * Requests to the task editor go through ctx_.shell, which may be null; they then do nothing or
 * give an empty text.
 */
#include "algebra/common/AlgebraWindow.h"

#include <fstream>
#include <stdexcept>

#include "app/Printing.h"
#include "speech/Speech.h"

namespace nb::alg {

using namespace nb::ui;

Font makeFont(const char* name, int size, Color color, bool bold) {
    Font f;
    f.name = name;
    f.size = size;
    f.color = color;
    f.style.bold = bold;
    return f;
}

// Fills a w by h picture with teal, three bytes to a pixel: red stays 0 from the assign, green and
// blue become 128. A 163 by 161 cover takes 78729 bytes.
Picture coverPicture(int w, int h) {
    Picture p;
    p.width = w;
    p.height = h;
    p.rgb.assign(static_cast<std::size_t>(w * h * 3), 0);
    for (int i = 0; i < w * h; ++i) {
        p.rgb[static_cast<std::size_t>(i * 3 + 1)] = 128;
        p.rgb[static_cast<std::size_t>(i * 3 + 2)] = 128;
    }
    return p;
}

void buildTopLine(Form& f, const char* nameHint) {
    auto* info = f.add<nb::ui::Label>("LabInfo8");
    info->setBounds(13, 6, 460, 16);
    info->setFont(makeFont("MS Sans Serif", 11, clTeal));
    auto* mode = f.add<nb::ui::Label>("FAlgModalita");
    mode->setBounds(481, 6, 110, 16);
    mode->setFont(makeFont("MS Sans Serif", 11, clRed));
    auto* name = f.add<Edit>("FEdNomeAlg");
    name->setBounds(592, 4, 228, 22);
    name->setFontColor(clNavy);
    name->hint = nameHint;
    name->setText("Élève:");
}

// The mirror is given the addresses of the strings inside line, so line must stay in place for as
// long as the mirror uses them.
void buildPartialLine(Form& f, ControlMirror& mirror, integers::PartialLine& line, const char* positionLabel) {
    auto* ind = f.add<nb::ui::Label>(positionLabel);
    ind->setBounds(215, 50, 40, 13);
    for (int k = 1; k <= integers::kMaxWidth; ++k) {
        // Control names count from 1, the arrays from 0: "Fop1" is tied to op[0].
        const auto i = static_cast<std::size_t>(k - 1);
        auto* op = f.add<Edit>("Fop" + std::to_string(k));
        op->setBounds(26 + (k - 1) * 32, 76, 20, 21);
        mirror.bindText(op, &line.op[i]);
        // These labels stand between two boxes, so there is one fewer of them and the last box has
        // none after it.
        if (k < integers::kMaxWidth) mirror.bindText(f.add<nb::ui::Label>("Fse" + std::to_string(k)), &line.se[i]);
    }
    f.add<nb::ui::Label>("FseUgl")->setCaption("=");
    auto* ris = f.add<Edit>("FRisOp");
    ris->setBounds(488, 76, 52, 21);
    mirror.bindText(ris, &line.result);
}

// Each box shows the letter now set for its symbol and hands any new text to changed, together
// with that symbol.
void buildKeyBoxes(Form& f, GroupBox* panel, std::span<const KeyBoxDef> boxes, const KeyMap& letters,
                   const std::function<void(Sym, const std::string&)>& changed) {
    for (const KeyBoxDef& k : boxes) {
        auto* edit = f.add<Edit>(k.name, panel);
        edit->setBounds(k.left, k.top, 18, 21);
        edit->setText(letters.letter(k.sym));
        auto* sym = f.add<nb::ui::Label>(k.symbolLabel, panel);
        sym->setCaption(k.shown);
        sym->setBounds(k.left + 20, k.top + 2, 8, 16);
        // The bold style depends on the order of the Sym values: Equals and those after it are
        // bold.
        sym->setFont(makeFont("MS Sans Serif", 9, clRed, k.sym >= Sym::Equals));
        // The handlers run long after this loop, so they keep copies of the symbol and of changed,
        // not references to the loop's variables.
        const Sym s = k.sym;
        // The old letter is cleared at each key press, so a typed letter replaces it instead of
        // joining it. A refused key is set to 0 to drop it, but the box is emptied all the same.
        edit->onKeyPress = [edit](char32_t& key) {
            if (KeyMap::refusedInBox(key)) key = 0;
            edit->setText("");
        };
        edit->onChange = [edit, s, changed] { changed(s, edit->text()); };
    }
}

void buildCounters(Form& f, GroupBox* panel, std::span<const CounterDef> counters) {
    auto* heading = f.add<nb::ui::Label>("Label7", panel);
    heading->setBounds(134, 16, 150, 13);
    heading->setFontColor(clTeal);
    int row = 0;
    // Rows are 20 pixels apart: the first counter stands at 34, the third at 74.
    for (const CounterDef& c : counters) {
        auto* cap = f.add<nb::ui::Label>(std::string("Cap") + c.value, panel);
        cap->setCaption(c.caption);
        cap->setBounds(134, 34 + row * 20, 120, 13);
        cap->setFontColor(c.colour);
        auto* val = f.add<nb::ui::Label>(c.value, panel);
        val->setCaption("x");
        val->setBounds(262, 34 + row * 20, 30, 13);
        val->setFont(makeFont("MS Sans Serif", 9, clRed));
        ++row;
    }
    // The cover spans 130 to 293 across and 15 to 176 down, the area of the heading and the
    // counters. Seven rows fit within it; an eighth would start at 174 and stick out.
    auto* image = f.add<Image>("ImageAlg", panel);
    image->setBounds(130, 15, 163, 161);
    image->stretch = true;
    image->setPicture(coverPicture(163, 161));
}

void buildButtons(Form& f, std::span<const ButtonDef> buttons) {
    for (const ButtonDef& d : buttons) {
        auto* b = f.add<Button>(d.name, nullptr, nb::ui::Kind::BitButton);
        b->setCaption(d.caption);
        b->setBounds(d.left, d.top, 95, 30);
        b->setFont(makeFont("MS Sans Serif", 11, d.colour));
        b->hint = d.hint;
    }
    auto* unit = f.add<Button>("FUDidAlg", nullptr, nb::ui::Kind::BitButton);
    unit->setCaption("Unité Didactique");
    unit->setBounds(717, 496, 94, 52);
    unit->setFont(makeFont("MS Sans Serif", 8, clRed));
}

void buildInstructions(Form& f, const std::vector<std::string>& lines) {
    auto* instructions = f.add<RichEdit>("RichEdit1");
    instructions->setBounds(480, 384, 130, 178);
    instructions->setReadOnly(true);
    instructions->setColor(clMenu);
    instructions->setFont(makeFont("Small Fonts", 7, clTeal));
    instructions->setLines(lines);
}

// ---------------------------------------------------------------- services

void AlgebraWindowServices::processMessages() {
    // Handlers of the window may run inside processMessages, so a value the caller read before
    // this call can be out of date after it.
    pushState();
    form_.application().processMessages();
    pullState();
}

void AlgebraWindowServices::sleep(int ms) {
    // Only pushes, so that the window is up to date during the pause; nothing is pulled back
    // afterwards.
    pushState();
    form_.application().clock().sleepMs(ms);
}

void AlgebraWindowServices::blockInput(bool on) { form_.application().blockInput(on); }

void AlgebraWindowServices::readAloud(const std::string& text) {
    pushState();
    ctx_.speech.ReadAloud(text);
    pullState();
}

void AlgebraWindowServices::speakText(const std::string& text) {
    pushState();
    ctx_.speech.SpeakText(text);
    pullState();
}

void AlgebraWindowServices::focusCell(char row, int k) {
    pushState();
    // A row or column without a box leaves the focus where it was.
    if (Edit* e = box(row, k)) e->setFocus();
}

// The key reaches the focused cell, its key and change handlers included,
// before this returns.
void AlgebraWindowServices::sendKeyStroke(int virtualKey) {
    KeyStroke s;
    s.key = virtualKey;
    // Backspace is the one key given its character as well; any other goes out with its key code
    // alone.
    if (virtualKey == vk::Back) s.ch = U'\b';
    pushState();
    form_.application().sendKeyStroke(s, Delivery::Immediate);
    pullState();
}

// Without a shell the result looks the same as an empty memo.
std::string AlgebraWindowServices::memoText() { return ctx_.shell ? ctx_.shell->memoText() : std::string(); }

void AlgebraWindowServices::showTaskEditor() {
    if (ctx_.shell) ctx_.shell->showTaskEditor();
}

void AlgebraWindowServices::setTaskEditorCaption(const std::string& caption) {
    if (ctx_.shell) ctx_.shell->setTaskEditorCaption(caption);
}

void AlgebraWindowServices::printWorksheet(const std::vector<std::string>& lines, const Font& font) {
    PrintOptions opts;
    // A cancelled dialog ends here with nothing printed, and the caller is not told.
    if (!form_.application().dialogs().print(opts)) return;
    // The open dialog that would name the worksheet is never run: no name.
    const std::string fileName;
    nb::app::printLines(form_.application().printer(), "RivozudEdi - " + fileName, fileName, lines, font);
}

// Returns false when the user cancels and throws when writing fails, so true means the file was
// written. The memo keeps the new lines in each case.
bool AlgebraWindowServices::saveWorksheet(Memo* memo, const std::vector<std::string>& lines, const FileDialogOptions& o) {
    memo->clear();
    memo->setLines(lines);
    auto path = form_.application().dialogs().saveFile(o);
    if (!path) return false;
    std::ofstream out(*path, std::ios::binary | std::ios::trunc);
    // Writes the lines as the memo holds them, not the argument. Binary mode keeps each CR LF as
    // it is: "a" and "b" give six bytes.
    for (const std::string& line : memo->lines()) out << line << "\r\n";
    // Closing flushes what is still buffered, so the test comes after it; a disk that fills up at
    // the last write would otherwise go unnoticed.
    out.close();
    if (!out) throw std::runtime_error("Impossible d'écrire le fichier " + *path);
    return true;
}

void AlgebraWindowServices::evaluation() {
    if (ctx_.shell) ctx_.shell->showTaskEditor();
    for (const char* name :
         {"FCaricaLezAlg", "FRispondiTuAlg", "FBtnSalvaAlg", "FBtnStampaAlg", "FBitCancellaAlg", "FBtnGuidaAlg"})
        if (auto* b = form_.find(name)) b->setEnabled(false);
    // The buttons were disabled on the controls themselves, so the state is pulled before messages
    // run and before a later pushState.
    pullState();
    form_.application().processMessages();
    if (ctx_.shell) ctx_.shell->pressEvaluation();
}

}  // namespace nb::alg
