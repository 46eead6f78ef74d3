// The speech engine's hidden host window (TForm1). The engine makes its own
// window when it is created; only a program run without the engine (tests on
// a recording speech) gets an empty hidden window in its place, so the
// creation order stays the same.
#include "app/startup/Startup.h"

namespace nb::app {

std::unique_ptr<ui::Form> createSpeechHost(AppContext& ctx) {
    if (ctx.app.findForm("Form1")) return nullptr;
    return std::make_unique<ui::Form>(ctx.app, "Form1", "Form1");
}

}  // namespace nb::app
