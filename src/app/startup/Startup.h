#pragma once
// Start-up: the windows of the program (the fourteen of the sections and
// tools, then the evaluation report's), created once in a fixed order, each
// running its creation handler before the next is created.
#include <functional>
#include <memory>
#include <vector>

#include "app/Context.h"
#include "app/Shell.h"
#include "speech/Speech.h"
#include "ui/UI.h"

namespace nb::app {

class TNumbrel;

// The windows that other helpers build; each factory lives in a file of its
// own here, creates its window and sets its pointer in the context (Tutor*).
std::unique_ptr<ui::Form> createArithmeticTutor(AppContext& ctx);  // TFormNUM, ctx.arithmetic
std::unique_ptr<ui::Form> createIntegerTutor(AppContext& ctx);     // TForm7, ctx.integer
std::unique_ptr<ui::Form> createSignedTutor(AppContext& ctx);      // TForm8, ctx.signedTutor
std::unique_ptr<ui::Form> createSpeechHost(AppContext& ctx);       // TForm1, the speech engine's hidden window
std::unique_ptr<ui::Form> createPowerTutor(AppContext& ctx);       // TFormPt, ctx.power
std::unique_ptr<ui::Form> createFractionTutor(AppContext& ctx);    // TFormPotFr, ctx.fraction
std::unique_ptr<ui::Form> createFractionScratch(AppContext& ctx);  // TFrazFunz, hidden

// Everything the program holds for its life. Windows are freed in the reverse
// order of their creation.
class Program {
public:
    Program(ui::Application& app, speech::Speech& speech);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    AppContext ctx;
    Shell shell;
    TNumbrel* mainWindow() const { return shell.Numbrel; }
    const std::vector<std::unique_ptr<ui::Form>>& windows() const { return windows_; }

    // Keeps a created window and runs its creation handler.
    void adopt(std::unique_ptr<ui::Form> f);

private:
    std::vector<std::unique_ptr<ui::Form>> windows_;
};

// A draw of 0 .. n-1 from the program's one generator, for the speech
// engine's code words (so they share the sequence the pictures seeded).
std::function<int(int)> sharedDraw(AppContext& ctx);

// Creates the windows in order and shows the main menu; the caller then runs
// the message loop until the application is terminated (main window closed).
std::unique_ptr<Program> startProgram(ui::Application& app, speech::Speech& speech);
// The same for the desktop: the main menu shows as soon as it is made, and
// the other windows are created, in the same order, by the first task of the
// message loop; input waits until they are. firstFrame, when given, runs
// once the menu is shown and before input is held, and lets no input through
// (the Qt front end's awaitFirstFrame): the busy pointer that holding input
// shows has its images read from the desktop's theme, which would otherwise
// delay the menu's first frame.
std::unique_ptr<Program> startProgramMenuFirst(ui::Application& app, speech::Speech& speech,
                                               const std::function<void(ui::Form& menu)>& firstFrame = {});

}  // namespace nb::app
