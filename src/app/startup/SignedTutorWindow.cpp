// The signed tutor's window (TForm8). Replace this file's body when the real window is built.
#include "app/startup/PlaceholderTutor.h"
#include "app/startup/Startup.h"

namespace nb::app {

std::unique_ptr<ui::Form> createSignedTutor(AppContext& ctx) {
    auto f = std::make_unique<PlaceholderTutor>(ctx, TutorKind::Signed, "Form8", "Form for algebraic expressions with positive numbers");
    ctx.signedTutor = f.get();
    return f;
}

}  // namespace nb::app
