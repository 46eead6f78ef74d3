// The fraction tutor's window (TFormPotFr).
#include "algebra/fractions/TFormPotFr.h"
#include "algebra/fractions/steps/TutorSteps.h"
#include "app/startup/Startup.h"

namespace nb::app {

// Creates the tutor window, fills its step cells before ctx.fraction points at it, and leaves
// ownership with the caller; the context only borrows it.
std::unique_ptr<ui::Form> createFractionTutor(AppContext& ctx) {
    auto f = std::make_unique<alg::fractions::TFormPotFr>(ctx);
    f->tutor().setStepCells(alg::fractions::makeStepCells(f->tutor()));
    ctx.fraction = f.get();
    return f;
}

}  // namespace nb::app
