#pragma once
// Printing on Qt's print support, in a module of its own beside the program
// (numbrel-print), loaded the first time something is printed or a print
// dialog opens (PrintModule.h): the program itself does not link Qt's print
// support, which the first window would otherwise wait for.
#include <functional>
#include <memory>
#include <string>

#include "ui/Dialogs.h"
#include "ui/Printer.h"

class QWidget;

namespace nb::ui::qt {

class PrintSupport {
public:
    virtual ~PrintSupport() = default;
    // A printer on Qt's print support (QtPrinter.h); onPdfWritten is told
    // where each document that went to a file is.
    virtual std::unique_ptr<Printer> makePrinter(std::function<void(const std::string& path)> onPdfWritten) = 0;
    // The print and page set-up dialogs for a printer this module made (for
    // one of their own when null).
    virtual bool printDialog(Printer* printer, PrintOptions& o, QWidget* parent) = 0;
    virtual bool pageSetupDialog(Printer* printer, QWidget* parent) = 0;
    virtual bool printersInstalled() = 0;
};

// The module's one entry point, by this name.
inline constexpr const char* kPrintSupportEntry = "numbrelPrintSupport";
using OpenPrintSupport = PrintSupport* (*)();

}  // namespace nb::ui::qt
