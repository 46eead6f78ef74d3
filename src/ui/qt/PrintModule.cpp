/*
 * Puts off loading the print module until printing needs it. ModulePrinter passes its calls
 * through real(), which asks PrintModule::get for the module and has it make the printer once,
 * then reuses it. Because of this, even a page size or text width query may load the module, and
 * throws when that fails.
 */
#include "ui/qt/PrintModule.h"

#include <QCoreApplication>
#include <QLibrary>
#include <stdexcept>

namespace nb::ui::qt {

namespace {
const char* const kModule = "numbrel-print";
}  // namespace

PrintModule::PrintModule(QString folder) : folder_(std::move(folder)) {}

PrintSupport& PrintModule::get() {
    if (support_) return *support_;
    const QString folder = folder_.isEmpty() ? QCoreApplication::applicationDirPath() : folder_;
    // Never unloaded: its printer and dialogs live as long as the program.
    QLibrary module(folder + QLatin1Char('/') + QLatin1String(kModule));
    // resolve loads the library and gives null when the library or the entry is not found;
    // support_ then stays null, so a later call tries again.
    if (auto entry = reinterpret_cast<OpenPrintSupport>(module.resolve(kPrintSupportEntry))) support_ = entry();
    if (!support_) throw std::runtime_error("Impossible d'imprimer : le module d'impression est introuvable.");
    return *support_;
}

ModulePrinter::ModulePrinter(PrintModule& module, std::function<void(const std::string& path)> onPdfWritten)
    : module_(module), onPdfWritten_(std::move(onPdfWritten)) {}

ModulePrinter::~ModulePrinter() = default;

Printer& ModulePrinter::real() const {
    if (!real_) real_ = module_.get().makePrinter(onPdfWritten_);
    // Callers set font on this object while the module's printer draws and measures with its own,
    // so it is copied before each forwarded call.
    real_->font = font;
    return *real_;
}

void ModulePrinter::beginDoc(const std::string& title) { real().beginDoc(title); }
void ModulePrinter::newPage() { real().newPage(); }
void ModulePrinter::endDoc() { real().endDoc(); }
void ModulePrinter::abort() {
    // Does not go through real(): with no printer made there is nothing to abort, and the module
    // is not loaded for it.
    if (real_) real_->abort();
}
int ModulePrinter::pageWidth() const { return real().pageWidth(); }
int ModulePrinter::pageHeight() const { return real().pageHeight(); }
int ModulePrinter::dpiX() const { return real().dpiX(); }
int ModulePrinter::dpiY() const { return real().dpiY(); }
void ModulePrinter::textOut(int x, int y, const std::string& text) { real().textOut(x, y, text); }
int ModulePrinter::textWidth(const std::string& text) { return real().textWidth(text); }
int ModulePrinter::textHeight(const std::string& text) { return real().textHeight(text); }
void ModulePrinter::moveTo(int x, int y) { real().moveTo(x, y); }
void ModulePrinter::lineTo(int x, int y) { real().lineTo(x, y); }

}  // namespace nb::ui::qt
