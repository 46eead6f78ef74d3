#pragma once
// A tutor window not built yet: an empty window with its caption that marks
// itself as the tutor in use when shown or activated, as every tutor does.
#include <string>

#include "app/Context.h"
#include "ui/UI.h"

namespace nb::app {

class PlaceholderTutor : public ui::Form, public Tutor {
public:
    PlaceholderTutor(AppContext& ctx, TutorKind k, const std::string& name, const std::string& caption)
        : ui::Form(ctx.app, name, caption), Tutor(k) {
        setBounds(0, 0, 1020, 736);
        onShow = onActivate = [&ctx, k] { ctx.registry.markInUse(k); };
        onHide = [&ctx, k] { ctx.registry.clearMark(k); };
    }
    ui::Form* form() override { return this; }
};

}  // namespace nb::app
