#pragma once
// The printer canvas through Qt's print support. A document goes to the PDF
// file the print dialog names (with no printer installed, one in the user's
// documents folder); onPdfWritten says where.
#include <functional>
#include <memory>
#include <string>

#include "ui/Printer.h"

class QPainter;
class QPrinter;

namespace nb::ui::qt {

class QtPrinter : public Printer {
public:
    QtPrinter();
    ~QtPrinter() override;

    void beginDoc(const std::string& title) override;
    void newPage() override;
    void endDoc() override;
    void abort() override;
    bool printing() const override { return printing_; }
    int pageNumber() const override { return printing_ ? page_ : 0; }
    int pageWidth() const override;
    int pageHeight() const override;
    int dpiX() const override;
    int dpiY() const override;
    void textOut(int x, int y, const std::string& text) override;
    int textWidth(const std::string& text) override;
    int textHeight(const std::string& text) override;
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;

    QPrinter& qprinter() { return device(); }
    // Forces PDF output to this file (empty: decided at each document).
    void setOutputFile(const std::string& path) { forcedFile_ = path; }
    const std::string& lastPdfFile() const { return lastPdf_; }
    std::function<void(const std::string& path)> onPdfWritten;

private:
    void applyFont();
    QPrinter& device() const;
    mutable std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    bool printing_ = false;
    bool toPdf_ = false;
    int page_ = 0;
    int penX_ = 0, penY_ = 0;
    std::string forcedFile_;
    std::string currentPdf_;
    std::string lastPdf_;
};

// Folder and file name of the PDF written for a job title.
std::string pdfPathFor(const std::string& title);

}  // namespace nb::ui::qt
