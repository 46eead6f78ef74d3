// The fraction tutor's window (TFormPotFr). Replace this file's body when the real window is built.
#include "app/startup/PlaceholderTutor.h"
#include "app/startup/Startup.h"

namespace nb::app {

std::unique_ptr<ui::Form> createFractionTutor(AppContext& ctx) {
    auto f = std::make_unique<PlaceholderTutor>(ctx, TutorKind::Fraction, "FormPotFr", "Quillora Numbrel - Algebraic expressions with fractions, relative rational numbers and powers");
    ctx.fraction = f.get();
    return f;
}

}  // namespace nb::app
