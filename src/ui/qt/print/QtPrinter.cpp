#include "ui/qt/print/QtPrinter.h"

#include <algorithm>
#include <stdexcept>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include "ui/qt/QtFonts.h"

namespace nb::ui::qt {

namespace {
constexpr int kPdfDpi = 600;

QString safeFileName(const QString& title) {
    QString out;
    for (QChar c : title) {
        bool ok = c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_') ||
                  c == QLatin1Char('.');
        out += ok ? c : QLatin1Char('_');
    }
    out = out.trimmed();
    while (out.startsWith(QLatin1Char('.'))) out.remove(0, 1);  // never a hidden file or a way up
    if (out.isEmpty()) out = QStringLiteral("document");
    return out.left(120);
}
}  // namespace

std::string pdfPathFor(const std::string& title) {
    // The user's documents folder, made when it is not there yet; the home
    // folder when it cannot be; never a hidden one.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!dir.isEmpty()) QDir().mkpath(dir);
    if (dir.isEmpty() || !QFileInfo(dir).isDir() || !QFileInfo(dir).isWritable()) dir = QDir::homePath();
    if (!QFileInfo(dir).isDir() || !QFileInfo(dir).isWritable()) dir = QDir::tempPath();
    QString base = safeFileName(toQ(title));
    QString path = QDir(dir).filePath(base + QStringLiteral(".pdf"));
    for (int n = 2; QFile::exists(path); ++n)
        path = QDir(dir).filePath(QStringLiteral("%1 (%2).pdf").arg(base).arg(n));
    return fromQ(path);
}

QtPrinter::QtPrinter() = default;

QPrinter& QtPrinter::device() const {
    // Made at the first use: setting up print support asks the print system
    // for its printers, which start-up need not wait for.
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setResolution(kPdfDpi);
        printer_->setPageSize(QPageSize(QPageSize::A4));
    }
    return *printer_;
}

QtPrinter::~QtPrinter() {
    if (printing_) abort();
}

void QtPrinter::beginDoc(const std::string& title) {
    if (printing_) abort();
    device().setDocName(toQ(title));
    // The file the print dialog named is written; with no printer and no
    // file named, the document gets a file of its own.
    const std::string named = fromQ(device().outputFileName());
    toPdf_ = !forcedFile_.empty() || !named.empty() || QPrinterInfo::availablePrinters().isEmpty();
    if (toPdf_) {
        currentPdf_ = !forcedFile_.empty() ? forcedFile_ : !named.empty() ? named : pdfPathFor(title);
        device().setOutputFormat(QPrinter::PdfFormat);
        device().setResolution(kPdfDpi);
        device().setOutputFileName(toQ(currentPdf_));
    } else if (device().outputFormat() == QPrinter::PdfFormat) {
        device().setOutputFormat(QPrinter::NativeFormat);  // no file named: the printer itself
    }
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(&device())) {
        painter_.reset();
        throw std::runtime_error("Impossible d'imprimer : l'imprimante ne répond pas.");
    }
    printing_ = true;
    page_ = 1;
    penX_ = penY_ = 0;
}

void QtPrinter::newPage() {
    if (!printing_) return;
    device().newPage();
    ++page_;
}

void QtPrinter::endDoc() {
    if (!printing_) return;
    painter_->end();
    painter_.reset();
    printing_ = false;
    page_ = 0;
    if (toPdf_) {
        lastPdf_ = currentPdf_;
        device().setOutputFileName(QString());  // the next document is written where its own dialog says
        if (onPdfWritten) onPdfWritten(lastPdf_);
    }
}

void QtPrinter::abort() {
    if (!printing_) return;
    device().abort();
    if (painter_ && painter_->isActive()) painter_->end();
    painter_.reset();
    printing_ = false;
    page_ = 0;
    if (toPdf_) {
        QFile::remove(toQ(currentPdf_));
        device().setOutputFileName(QString());
    }
}

int QtPrinter::pageWidth() const { return device().width(); }
int QtPrinter::pageHeight() const { return device().height(); }
int QtPrinter::dpiX() const { return device().logicalDpiX(); }
int QtPrinter::dpiY() const { return device().logicalDpiY(); }

void QtPrinter::applyFont() {
    painter_->setFont(toQFont(font));
    painter_->setPen(QPen(readableInk(font.color, Qt::white, 0), std::max(1, dpiX() / 200)));  // on white paper
}

void QtPrinter::textOut(int x, int y, const std::string& text) {
    if (!printing_) return;
    applyFont();
    // The position is the top left of the text, as on the desktop's canvas.
    QFontMetrics fm(painter_->font(), &device());
    painter_->drawText(QPoint(x, y + fm.ascent()), toQ(text));
}

int QtPrinter::textWidth(const std::string& text) {
    QFontMetrics fm(toQFont(font), &device());
    return fm.horizontalAdvance(toQ(text));
}

int QtPrinter::textHeight(const std::string&) {
    QFontMetrics fm(toQFont(font), &device());
    return fm.height();
}

void QtPrinter::moveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
}

void QtPrinter::lineTo(int x, int y) {
    if (printing_) {
        painter_->setPen(QPen(Qt::black, std::max(1, dpiX() / 200)));  // the canvas pen, not the font, draws rules
        painter_->drawLine(penX_, penY_, x, y);
    }
    penX_ = x;
    penY_ = y;
}

}  // namespace nb::ui::qt
