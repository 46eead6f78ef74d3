/*
 * Passes text between the layer's UTF-8 strings and the desktop's clipboard, converting with fromQ
 * and toQ.
 */
#include "ui/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "ui/qt/QtFonts.h"

namespace nb::ui::qt {

std::string QtClipboard::text() { return fromQ(QGuiApplication::clipboard()->text()); }

void QtClipboard::setText(const std::string& t) { QGuiApplication::clipboard()->setText(toQ(t)); }

}  // namespace nb::ui::qt
