#include "ui/qt/LoadAhead.h"

#include <QDBusConnection>
#include <QGuiApplication>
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

std::jthread connectSessionBusAhead() {
    // Only where Qt's accessibility layer itself would connect.
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && platform != QLatin1String("wayland")) return {};
    return std::jthread([] { QDBusConnection::sessionBus(); });
}

}  // namespace nb::ui::qt
