#pragma once
// The desktop's clipboard.
#include "ui/Dialogs.h"

namespace nb::ui::qt {

class QtClipboard : public Clipboard {
public:
    std::string text() override;
    void setText(const std::string& t) override;
};

}  // namespace nb::ui::qt
