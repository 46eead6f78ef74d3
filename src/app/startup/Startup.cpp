#include "app/startup/Startup.h"

#include "app/Guides.h"
#include "app/MainMenu.h"
#include "app/RandomWriter.h"
#include "app/TaskEditor.h"
#include "app/TestSetup.h"

namespace nb::app {

Program::Program(ui::Application& app, speech::Speech& speech) : ctx(app, speech), shell(ctx) { ctx.shell = &shell; }

Program::~Program() {
    // Tutor pointers die with their windows.
    ctx.arithmetic = ctx.integer = ctx.signedTutor = ctx.power = ctx.fraction = nullptr;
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
template <class T, class... Args>
std::unique_ptr<T> make(Args&&... args) {
    return std::make_unique<T>(std::forward<Args>(args)...);
}
}  // namespace

std::unique_ptr<Program> startProgram(ui::Application& app, speech::Speech& speech) {
    auto p = std::make_unique<Program>(app, speech);
    AppContext& ctx = p->ctx;
    Shell& sh = p->shell;

    auto menu = make<TNumbrel>(ctx, sh);
    sh.Numbrel = menu.get();
    p->adopt(std::move(menu));                                  // 1
    p->adopt(createArithmeticTutor(ctx));                       // 2
    auto editor = make<TMainForm>(ctx, sh);
    sh.MainForm = editor.get();
    p->adopt(std::move(editor));                                // 3
    p->adopt(createIntegerTutor(ctx));                          // 4
    auto test = make<TImpostaVerifica>(ctx, sh);
    sh.ImpostaVerifica = test.get();
    p->adopt(std::move(test));                                  // 5
    p->adopt(createSignedTutor(ctx));                           // 6
    auto guideAlg = make<TGuidaAlg>(ctx);
    sh.GuidaAlg = guideAlg.get();
    p->adopt(std::move(guideAlg));                              // 7
    auto guideOp = make<TGuidaOpMat>(ctx);
    sh.GuidaOpMat = guideOp.get();
    p->adopt(std::move(guideOp));                               // 8
    auto rand = make<TFormRand>(ctx, sh);
    sh.FormRand = rand.get();
    p->adopt(std::move(rand));                                  // 9
    p->adopt(createSpeechHost(ctx));                            // 10
    auto about = make<TAboutBox>(ctx);
    sh.AboutBox = about.get();
    p->adopt(std::move(about));                                 // 11
    p->adopt(createPowerTutor(ctx));                            // 12
    p->adopt(createFractionTutor(ctx));                         // 13
    p->adopt(createFractionScratch(ctx));                       // 14

    sh.Numbrel->show();
    return p;
}

}  // namespace nb::app
