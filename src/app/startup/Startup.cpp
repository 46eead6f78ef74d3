#include "app/startup/Startup.h"

#include <exception>

#include "app/Guides.h"
#include "app/MainMenu.h"
#include "app/RandomWriter.h"
#include "app/ReportWindow.h"
#include "app/TaskEditor.h"
#include "app/TestSetup.h"
#include "speech/Engine.h"

namespace nb::app {

Program::Program(ui::Application& app, speech::Speech& speech) : ctx(app, speech), shell(ctx) {
    ctx.shell = &shell;
    // Hints of the controls under the mouse show in the task editor's status bar.
    app.onHint = [this](const std::string& hint) { shell.showHint(hint); };
}

Program::~Program() {
    // Tutor pointers die with their windows.
    ctx.arithmetic = ctx.integer = ctx.signedTutor = ctx.power = ctx.fraction = nullptr;
    ctx.app.onHint = nullptr;
    // The engine may outlive the program: it gets a generator of its own back.
    if (auto* engine = dynamic_cast<speech::Engine*>(&ctx.speech))
        engine->setRandom([r = Random{}](int n) mutable { return static_cast<int>(r.next(n)); });
    while (!windows_.empty()) windows_.pop_back();
}

void Program::adopt(std::unique_ptr<ui::Form> f) {
    if (!f) return;
    ui::Form* raw = f.get();
    windows_.push_back(std::move(f));
    // An error in a creation handler is shown and start-up goes on.
    if (raw->onCreate) ctx.app.dispatch(raw->onCreate);
}

namespace {
// Creates one of the shell's own windows, records it in its place in the
// shell and hands it to the program.
template <class T, class... Args>
void adoptShellWindow(Program& p, T*& slot, Args&&... args) {
    auto w = std::make_unique<T>(std::forward<Args>(args)...);
    slot = w.get();
    p.adopt(std::move(w));
}
}  // namespace

std::function<int(int)> sharedDraw(AppContext& ctx) {
    return [&ctx](int n) { return static_cast<int>(ctx.random.next(n)); };
}

namespace {
// The main menu, the first window, with the pictures it shows.
void createMainMenu(Program& p, speech::Speech& speech) {
    AppContext& ctx = p.ctx;
    Shell& sh = p.shell;
    // One generator for the whole program: the speech engine's code words
    // draw from the one the random task writer uses.
    if (auto* engine = dynamic_cast<speech::Engine*>(&speech)) engine->setRandom(sharedDraw(ctx));
    adoptShellWindow(p, sh.Numbrel, ctx, sh);                   // 1
    // The main menu's introduction shows the program's picture beside its text.
    sh.Numbrel->Image4->setPicture(sh.Numbrel->Image1->picture());
    sh.Numbrel->Image4->stretch = true;
}

// The other thirteen windows, in their order.
void createOtherWindows(Program& p) {
    AppContext& ctx = p.ctx;
    Shell& sh = p.shell;
    p.adopt(createArithmeticTutor(ctx));                        // 2
    adoptShellWindow(p, sh.MainForm, ctx, sh);                  // 3
    p.adopt(createIntegerTutor(ctx));                           // 4
    adoptShellWindow(p, sh.ImpostaVerifica, ctx, sh);           // 5
    p.adopt(createSignedTutor(ctx));                            // 6
    adoptShellWindow(p, sh.GuidaAlg, ctx);                      // 7
    adoptShellWindow(p, sh.GuidaOpMat, ctx);                    // 8
    adoptShellWindow(p, sh.FormRand, ctx, sh);                  // 9
    p.adopt(createSpeechHost(ctx));                             // 10
    adoptShellWindow(p, sh.AboutBox, ctx);                      // 11
    p.adopt(createPowerTutor(ctx));                             // 12
    p.adopt(createFractionTutor(ctx));                          // 13
    p.adopt(createFractionScratch(ctx));                        // 14
    adoptShellWindow(p, sh.ReportForm, ctx);                    // 15: the evaluation report
    // The About box shows the program's picture, as the main menu does.
    sh.AboutBox->ProgramIcon->setPicture(sh.Numbrel->Image1->picture());
    sh.AboutBox->ProgramIcon->stretch = true;
}
}  // namespace

std::unique_ptr<Program> startProgram(ui::Application& app, speech::Speech& speech) {
    auto p = std::make_unique<Program>(app, speech);
    createMainMenu(*p, speech);
    createOtherWindows(*p);
    p->shell.Numbrel->show();
    return p;
}

std::unique_ptr<Program> startProgramMenuFirst(ui::Application& app, speech::Speech& speech,
                                               const std::function<void(ui::Form& menu)>& firstFrame) {
    auto p = std::make_unique<Program>(app, speech);
    createMainMenu(*p, speech);
    p->shell.Numbrel->show();
    if (firstFrame) firstFrame(*p->shell.Numbrel);
    // Nothing reaches the menu until the windows its buttons open exist.
    app.blockInput(true);
    app.post([&app, prog = p.get()] {
        try {
            createOtherWindows(*prog);
        } catch (const std::exception& e) {
            app.messageBox(e.what(), "Numbrel", ui::MsgButtons::Ok, ui::MsgIcon::Error);
            app.terminate();
        }
        app.blockInput(false);
    });
    return p;
}

}  // namespace nb::app
