#pragma once
// The program's printer and print dialogs on the print module (print/
// PrintSupport.h), which is loaded from beside the program the first time it
// is needed: opening the menu never waits for Qt's print support.
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "ui/Printer.h"
#include "ui/qt/print/PrintSupport.h"

namespace nb::ui::qt {

class PrintModule {
public:
    // The module is looked for in folder (the program's own when empty).
    explicit PrintModule(QString folder = {});
    // Loads the module at the first call; throws when it cannot be loaded.
    PrintSupport& get();

private:
    QString folder_;
    PrintSupport* support_ = nullptr;
};

// The application's printer: the module's own, made at its first use, every
// call passed on to it (with the font set on this one).
class ModulePrinter : public Printer {
public:
    ModulePrinter(PrintModule& module, std::function<void(const std::string& path)> onPdfWritten);
    ~ModulePrinter() override;

    void beginDoc(const std::string& title) override;
    void newPage() override;
    void endDoc() override;
    void abort() override;
    bool printing() const override { return real_ && real_->printing(); }
    int pageNumber() const override { return real_ ? real_->pageNumber() : 0; }
    int pageWidth() const override;
    int pageHeight() const override;
    int dpiX() const override;
    int dpiY() const override;
    void textOut(int x, int y, const std::string& text) override;
    int textWidth(const std::string& text) override;
    int textHeight(const std::string& text) override;
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;

    // The module's printer, made now if not yet.
    Printer& real() const;

private:
    PrintModule& module_;
    std::function<void(const std::string& path)> onPdfWritten_;
    mutable std::unique_ptr<Printer> real_;
};

}  // namespace nb::ui::qt
