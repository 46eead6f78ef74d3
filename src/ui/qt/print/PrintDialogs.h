#pragma once
// The print and page set-up dialogs on a printer's own Qt printer, so that
// the document is then written where the dialog says.
#include "ui/Dialogs.h"

class QWidget;

namespace nb::ui::qt {

class QtPrinter;

// printer may be null: the dialog then sets up a printer of its own.
bool runPrintDialog(QtPrinter* printer, PrintOptions& o, QWidget* parent);
bool runPageSetupDialog(QtPrinter* printer, QWidget* parent);
bool printersInstalled();

}  // namespace nb::ui::qt
