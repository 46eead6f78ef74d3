// The power tutor's window (TFormPt). Replace this file's body when the real window is built.
#include "app/startup/PlaceholderTutor.h"
#include "app/startup/Startup.h"

namespace nb::app {

std::unique_ptr<ui::Form> createPowerTutor(AppContext& ctx) {
    auto f = std::make_unique<PlaceholderTutor>(ctx, TutorKind::Power, "FormPt", "Quillora Numbrel - Algebraic expressions with relative rational numbers and powers");
    ctx.power = f.get();
    return f;
}

}  // namespace nb::app
