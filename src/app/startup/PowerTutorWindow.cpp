// The power tutor's window (TFormPt).
#include "algebra/powers/TFormPt.h"
#include "app/startup/Startup.h"

namespace nb::app {

std::unique_ptr<ui::Form> createPowerTutor(AppContext& ctx) {
    auto f = std::make_unique<alg::powers::TFormPt>(ctx);
    ctx.power = f.get();
    return f;
}

}  // namespace nb::app
