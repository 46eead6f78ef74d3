#pragma once
// Real message boxes and common dialogs, with French button texts.
#include "ui/Dialogs.h"

class QWidget;

namespace nb::ui::qt {

class ModulePrinter;
class PrintModule;

class QtDialogs : public Dialogs {
public:
    // The print dialogs come from module, on printer (on a printer of their
    // own when null).
    explicit QtDialogs(PrintModule& module, ModulePrinter* printer = nullptr) : module_(module), printer_(printer) {}

    MsgResult messageBox(const std::string& text, const std::string& caption, MsgButtons b, MsgIcon i) override;
    std::optional<std::string> openFile(const FileDialogOptions& o) override;
    std::optional<std::string> saveFile(const FileDialogOptions& o) override;
    bool print(PrintOptions& o) override;
    bool printerSetup() override;
    std::optional<FindRequest> find(const FindRequest& initial, bool withReplace) override;
    std::optional<std::string> inputText(const std::string& caption, const std::string& prompt, bool secret) override;

private:
    PrintModule& module_;
    ModulePrinter* printer_;
};

// "Texte (*.txt)|*.txt|Tous (*.*)|*.*" as Qt writes it: "Texte (*.txt);;Tous (*)".
std::string qtFilter(const std::string& desktopFilter);

}  // namespace nb::ui::qt
