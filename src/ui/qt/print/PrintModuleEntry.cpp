// The print module's entry point: Qt's print support behind the program's
// PrintSupport interface.
#include "ui/qt/print/PrintDialogs.h"
#include "ui/qt/print/PrintSupport.h"
#include "ui/qt/print/QtPrinter.h"

namespace nb::ui::qt {
namespace {

class QtPrintSupport : public PrintSupport {
public:
    std::unique_ptr<Printer> makePrinter(std::function<void(const std::string& path)> onPdfWritten) override {
        auto p = std::make_unique<QtPrinter>();
        p->onPdfWritten = std::move(onPdfWritten);
        return p;
    }
    bool printDialog(Printer* printer, PrintOptions& o, QWidget* parent) override {
        // The cast is unchecked: the printer must come from makePrinter() or be null, which stays
        // null.
        return runPrintDialog(static_cast<QtPrinter*>(printer), o, parent);
    }
    bool pageSetupDialog(Printer* printer, QWidget* parent) override {
        return runPageSetupDialog(static_cast<QtPrinter*>(printer), parent);
    }
    // The qualified name reaches the free function; without it the method would call itself.
    bool printersInstalled() override { return qt::printersInstalled(); }
};

}  // namespace
}  // namespace nb::ui::qt

extern "C" __attribute__((visibility("default"))) nb::ui::qt::PrintSupport* numbrelPrintSupport() {
    // Built at the first call and shared by later ones; the module keeps ownership, so callers
    // must not delete it.
    static nb::ui::qt::QtPrintSupport support;
    return &support;
}
