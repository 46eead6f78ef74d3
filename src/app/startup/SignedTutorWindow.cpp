// The signed tutor's window (TForm8).
#include "algebra/signed/TForm8.h"
#include "app/startup/Startup.h"

namespace nb::app {

std::unique_ptr<ui::Form> createSignedTutor(AppContext& ctx) {
    auto f = std::make_unique<alg::sgn::TForm8>(ctx);
    ctx.signedTutor = f.get();
    return f;
}

}  // namespace nb::app
