#include "ui/qt/print/PrintDialogs.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "ui/qt/QtFonts.h"
#include "ui/qt/print/QtPrinter.h"

namespace nb::ui::qt {

bool printersInstalled() { return !QPrinterInfo::availablePrinters().isEmpty(); }

bool runPrintDialog(QtPrinter* own, PrintOptions& o, QWidget* parent) {
    QPrinter fallback;
    QPrinter& printer = own ? own->qprinter() : fallback;
    // With no printer the document goes to a file: the dialog offers one of
    // its own name in the documents folder, and the document is written
    // wherever the dialog's output file then says.
    if (own && !printersInstalled()) {
        printer.setDocName(toQ(o.title));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(toQ(pdfPathFor(o.title)));
    }
    QPrintDialog d(&printer, parent);
    d.setWindowTitle(QStringLiteral("Imprimer"));
    if (o.fromPage > 0) d.setFromTo(o.fromPage, o.toPage > 0 ? o.toPage : o.fromPage);
    if (d.exec() != QDialog::Accepted) return false;
    o.copies = printer.copyCount();
    o.fromPage = printer.fromPage();
    o.toPage = printer.toPage();
    return true;
}

bool runPageSetupDialog(QtPrinter* own, QWidget* parent) {
    QPrinter fallback;
    QPrinter& printer = own ? own->qprinter() : fallback;
    QPageSetupDialog d(&printer, parent);
    d.setWindowTitle(QStringLiteral("Configuration de l'impression"));
    return d.exec() == QDialog::Accepted;
}

}  // namespace nb::ui::qt
