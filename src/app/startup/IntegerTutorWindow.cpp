// The integer tutor's window (TForm7).
#include "algebra/integers/TForm7.h"
#include "app/startup/Startup.h"

namespace nb::app {

std::unique_ptr<ui::Form> createIntegerTutor(AppContext& ctx) {
    auto f = std::make_unique<alg::integers::TForm7>(ctx);
    ctx.integer = f.get();
    return f;
}

}  // namespace nb::app
