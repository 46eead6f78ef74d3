// The speech engine's hidden host window (TForm1). Until the engine's own
// window is plugged in here, an empty hidden window holds its place in the
// creation order.
#include "app/startup/Startup.h"

namespace nb::app {

std::unique_ptr<ui::Form> createSpeechHost(AppContext& ctx) { return std::make_unique<ui::Form>(ctx.app, "Form1", "Form1"); }

}  // namespace nb::app
