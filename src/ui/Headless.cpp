#include "ui/Headless.h"

#include <memory>

namespace nb::ui {

HeadlessServices installHeadlessServices(Application& app) {
    auto d = std::make_unique<ScriptedDialogs>();
    auto p = std::make_unique<RecordingPrinter>();
    auto c = std::make_unique<ManualClock>();
    // Taken before the moves below leave these pointers null.
    const HeadlessServices s{d.get(), p.get(), c.get()};
    app.setDialogs(std::move(d));
    app.setPrinter(std::move(p));
    app.setClock(std::move(c));
    return s;
}

}  // namespace nb::ui
