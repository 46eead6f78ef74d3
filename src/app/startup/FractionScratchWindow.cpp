// The fraction tutor's hidden scratch window (TFrazFunz). Replace this file's
// body when the real window is built.
#include "app/startup/Startup.h"

namespace nb::app {

std::unique_ptr<ui::Form> createFractionScratch(AppContext& ctx) {
    return std::make_unique<ui::Form>(ctx.app, "FrazFunz", "FrazFunz");
}

}  // namespace nb::app
