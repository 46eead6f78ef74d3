/*
 * Carries state between a tutor's logic and its window's controls. When the logic calls out, push
 * shows its current state first, and pull reads the controls back where handlers or speech ran
 * meanwhile. A lesson button mostly goes the other way: pull, the work, then push. Requests for
 * the task editor or the evaluation go to the shell, and nothing is shown without one. Buttons are
 * looked up by prefixed name, so they must be in the form before finishCreation and
 * wireLessonButtons run.
 */
#include "algebra/common/TutorWindowGlue.h"

#include "app/Printing.h"
#include "app/TaskFile.h"
#include "speech/Speech.h"

namespace nb::alg {

ui::Font tutorFont(const char* name, int size, ui::Color color, bool bold) {
    ui::Font f;
    f.name = name;
    f.size = size;
    f.color = color;
    f.style.bold = bold;
    return f;
}

ui::Font operatorFont() { return tutorFont("Verdana", 14, ui::clTeal, true); }

std::string shownOperator(const std::string& op) { return op == "-" ? std::string("\xE2\x88\x92") : op; }

ui::Picture coverPicture(int w, int h) {
    ui::Picture p;
    p.width = w;
    p.height = h;
    p.rgb.resize(static_cast<std::size_t>(w * h * 3));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool frame = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
            unsigned char* px = &p.rgb[static_cast<std::size_t>((y * w + x) * 3)];
            px[0] = frame ? 180 : 0;
            px[1] = frame ? 220 : 128;
            px[2] = frame ? 220 : 128;
        }
    return p;
}

void addKeyBox(ui::Form& form, ui::Control* parent, const std::string& name, const std::string& symbolName,
               const char* shown, int left, int top, const std::string& letter,
               std::function<void(const std::string&)> changed) {
    auto* edit = form.add<ui::Edit>(name, parent);
    edit->setBounds(left, top, 18, 21);
    // Set before onChange is attached, so filling in the starting letter is not reported to
    // `changed` as an edit.
    edit->setText(letter);
    auto* sym = form.add<ui::Label>(symbolName, parent);
    sym->setCaption(shown);
    sym->setBounds(left + 20, top + 2, 8, 16);
    // Bold: the thin strokes of ":" and "-" drawn faint would not stand out.
    ui::Font bold = sym->font();
    bold.style.bold = true;
    bold.color = ui::clRed;
    sym->setFont(bold);
    edit->onKeyPress = [edit](char32_t& key) {
        if (KeyMap::refusedInBox(key)) key = 0;
        edit->setText("");
    };
    edit->onChange = [edit, changed] { changed(edit->text()); };
}

// Handlers run here can change the controls: the push keeps them from seeing outdated values, and
// the pull keeps the tutor from working on with its old ones.
void FormTutorWindow::processMessages() {
    push();
    form_.application().processMessages();
    pull();
}

void FormTutorWindow::sleep(int ms) {
    push();
    form_.application().clock().sleepMs(ms);
}

void FormTutorWindow::blockInput(bool on) { form_.application().blockInput(on); }

void FormTutorWindow::readAloud(const std::string& text) {
    push();
    ctx_.speech.ReadAloud(text);
    pull();
}

void FormTutorWindow::speakText(const std::string& text) {
    push();
    ctx_.speech.SpeakText(text);
    pull();
}

std::string FormTutorWindow::memoText() { return ctx_.shell ? ctx_.shell->memoText() : std::string(); }

void FormTutorWindow::afterHandler(std::function<void()> work) { ctx_.app.post(std::move(work)); }

std::optional<unsigned> FormTutorWindow::memoChanges() {
    return ctx_.shell ? ctx_.shell->memoChanges() : std::nullopt;
}

void FormTutorWindow::showTaskEditor() {
    if (ctx_.shell) ctx_.shell->showTaskEditor();
}

void FormTutorWindow::setTaskEditorCaption(const std::string& caption) {
    if (ctx_.shell) ctx_.shell->setTaskEditorCaption(caption);
}

void FormTutorWindow::printWorksheet(const std::vector<std::string>& lines, const ui::Font& font) {
    // The open dialog that would name the worksheet is never opened: no
    // heading. The printout is named after the window the worksheet is
    // worked in, by the name it was made with (its caption changes with the
    // sections and the lessons).
    const std::string fileName;
    ui::PrintOptions opts;
    opts.title = app::printTitle(windowName_);
    if (!form_.application().dialogs().print(opts)) return;
    app::printLines(form_.application().printer(), opts.title, fileName, lines, font);
}

// The carrier is filled before the dialog opens, so it keeps the new lines even when the dialog is
// cancelled. The file is written from the carrier's lines, not from `lines` directly.
bool FormTutorWindow::saveWorksheet(ui::Memo& carrier, const std::vector<std::string>& lines) {
    carrier.clear();
    carrier.setLines(lines);
    ui::FileDialogOptions o;
    o.title = "Salva file algebra";
    o.filter = "Files(*.txt)|*.txt";
    o.defaultExt = "txt";
    auto path = form_.application().dialogs().saveFile(o);
    if (!path) return false;
    std::string file = *path;
    const auto slash = file.find_last_of('/');
    const auto dot = file.find_last_of('.');
    // A dot counts only after the last slash: "/a.b/work" has its dot at 2 and its slash at 4, so
    // it becomes "/a.b/work.txt". Without the npos test on slash, any dot in a name without a
    // slash would compare as smaller.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) file += ".txt";
    std::string bytes;
    // Each line gets its CR LF, the last one too, unlike Worksheet::text, which puts breaks only
    // between lines.
    for (const std::string& line : carrier.lines()) bytes += line + "\r\n";
    app::writeFileAtomically(file, bytes);
    return true;
}

// Calls the application directly, because the member processMessages would push the tutor's state
// over the controls. For the same reason its button is bound without the pull and push wrapper.
void FormTutorWindow::pressEvaluation() {
    pull();
    form_.application().processMessages();
    if (ctx_.shell) ctx_.shell->pressEvaluation();
}

double FormTutorWindow::now() { return ctx_.clock.now(); }

void FormTutorWindow::finishCreation(const std::string& prefix, app::TutorKind kind) {
    form_.get<ui::Button>(prefix + "BtValutazioneAl")->setEnabled(false);
    form_.onShow = form_.onActivate = [this, kind] { ctx_.registry.markInUse(kind); };
    form_.onHide = [this, kind] { ctx_.registry.clearMark(kind); };
    form_.onClose = [this, kind](ui::CloseAction&) { ctx_.registry.clearMark(kind); };
}

// The hooks are copied into the handlers, but worksheet, carrier and worksheetBox remain plain
// pointers: they must be set and stay alive as long as the buttons can be pressed.
void FormTutorWindow::wireLessonButtons(const std::string& prefix, LessonHooks h) {
    auto handler = [this](std::function<void()> f) {
        return [this, f] {
            pull();
            f();
            push();
        };
    };
    auto button = [&](const char* name) { return form_.get<ui::Button>(prefix + name); };
    button("CaricaLezAlg")->onClick = handler(h.loadLesson);
    button("RispondiTuAlg")->onClick = handler(h.answer);
    button("BitCancellaAlg")->onClick = handler(h.clearAll);
    button("BtnSalvaAlg")->onClick = handler([this, h] {
        if (saveWorksheet(*h.carrier, h.worksheet->lines())) h.saved();
    });
    button("BtnStampaAlg")->onClick = handler([this, h] { printWorksheet(h.worksheet->lines(), h.worksheetBox->font()); });
    button("BtImpostaVerAl")->onClick = [this, h, handler] {
        // The trailing call runs the wrapped hint at once, with its own pull and push, so the text
        // is in the controls before the test setup is shown.
        handler([h] { h.showInfo(h.testHint); })();
        if (ctx_.shell) ctx_.shell->showTestSetup();
    };
    button("BtValutazioneAl")->onClick = [this] { pressEvaluation(); };
    button("BtnGuidaAlg")->onClick = [this] {
        if (ctx_.shell) ctx_.shell->showAlgebraGuide();
    };
    button("UDidAlg")->onClick = [this] {
        form_.close();
        if (ctx_.shell) ctx_.shell->closeAlgebraGuide();
    };
}

}  // namespace nb::alg
