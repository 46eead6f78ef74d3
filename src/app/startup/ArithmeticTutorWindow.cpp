// The column-arithmetic tutor's window (TFormNUM).
#include "app/startup/Startup.h"
#include "arithmetic/FormNUM.h"

namespace nb::app {

std::unique_ptr<ui::Form> createArithmeticTutor(AppContext& ctx) {
    // The window registers itself as ctx.arithmetic and as the speech
    // engine's arithmetic settings.
    return std::make_unique<arith::TFormNUM>(ctx);
}

}  // namespace nb::app
