#include "ui/qt/LoadAhead.h"

#include <QImageReader>

#include <fontconfig/fontconfig.h>

namespace nb::ui::qt {

std::jthread loadFontConfigAhead() {
    // Safe beside Qt's own lookup: fontconfig keeps the first configuration
    // made, and Qt's FcInit then finds it loaded.
    return std::jthread([] { FcInit(); });
}

std::jthread loadImageReadersAhead() {
    // Listing the formats asks each plugin what it reads, which loads it.
    return std::jthread([] { QImageReader::supportedImageFormats(); });
}

}  // namespace nb::ui::qt
