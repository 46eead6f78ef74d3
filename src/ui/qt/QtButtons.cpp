// Push and bitmap buttons: their pictures, and which one is the default.
#include "ui/qt/QtFrontEnd.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>

#include "ui/qt/QtMirror.h"

namespace nb::ui::qt {

namespace {

// The editing pictures that no standard pixmap of the style shows, drawn
// plainly: scissors, two sheets, a clipboard with its sheet.
QIcon drawnEditIcon(const QString& glyph, const QPalette& palette) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = palette.color(QPalette::ButtonText);
    p.setPen(QPen(ink, 1));
    if (glyph == QLatin1String("cut")) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(15);
        p.setFont(f);
        p.drawText(pm.rect(), Qt::AlignCenter, QString(QChar(0x2702)));
    } else if (glyph == QLatin1String("copy")) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 1.5, 8, 10));
        p.drawRect(QRectF(5.5, 4.5, 8, 10));
    } else {
        p.setBrush(QColor(0xC8, 0xA0, 0x6E));
        p.drawRect(QRectF(2.5, 2.5, 11, 12.5));
        p.setBrush(ink);
        p.drawRect(QRectF(5.5, 1.5, 5, 2.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5.5, 6.5, 7, 7));
    }
    return QIcon(pm);
}

// The picture of a bitmap button, by its standard name, from the desktop's
// icon theme; else the style's own picture of the same meaning, or a drawn one.
QIcon glyphIcon(const std::string& glyph, QWidget* w) {
    struct Named {
        const char* glyph;
        const char* theme;
        QStyle::StandardPixmap fallback;  // SP_CustomBase: none of the style's pictures means it
    };
    static const Named names[] = {
        {"new", "document-new", QStyle::SP_FileIcon},
        {"open", "document-open", QStyle::SP_DialogOpenButton},
        {"save", "document-save", QStyle::SP_DialogSaveButton},
        {"print", "document-print", QStyle::SP_CustomBase},
        {"cut", "edit-cut", QStyle::SP_CustomBase},
        {"copy", "edit-copy", QStyle::SP_CustomBase},
        {"paste", "edit-paste", QStyle::SP_CustomBase},
        {"ok", "dialog-ok", QStyle::SP_DialogOkButton},
        {"cancel", "dialog-cancel", QStyle::SP_DialogCancelButton},
        {"close", "window-close", QStyle::SP_DialogCloseButton},
        {"help", "help-contents", QStyle::SP_DialogHelpButton},
        {"yes", "dialog-ok", QStyle::SP_DialogYesButton},
        {"no", "dialog-cancel", QStyle::SP_DialogNoButton},
    };
    // A desktop without a theme of its own (a bare X server) looks in the
    // common full-colour theme before the style's pictures.
    static const bool themeSet = [] {
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& dir :
             QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory))
            if (!paths.contains(dir)) paths.append(dir);
        QIcon::setThemeSearchPaths(paths);
        const QString theme = QIcon::themeName();
        if (theme.isEmpty() || theme == QLatin1String("hicolor")) QIcon::setThemeName(QStringLiteral("Adwaita"));
        else QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    (void)themeSet;
    const QString g = toQ(glyph).toLower();
    for (const Named& n : names) {
        if (g != QLatin1String(n.glyph)) continue;
        const QIcon themed = QIcon::fromTheme(QLatin1String(n.theme));
        if (!themed.isNull()) return themed;
        if (n.fallback != QStyle::SP_CustomBase) return w->style()->standardIcon(n.fallback);
        if (g == QLatin1String("print")) return {};
        return drawnEditIcon(g, w->palette());
    }
    return QIcon::fromTheme(g);
}

}  // namespace

void QtFrontEnd::applyButtonExtras(Control& c) {
    auto& b = static_cast<Button&>(c);
    auto* pb = static_cast<QPushButton*>(widget(c));
    pb->setDefault(b.isDefault);
    if (!b.glyph.empty()) pb->setIcon(glyphIcon(b.glyph, pb));
}

}  // namespace nb::ui::qt
