// Where windows and controls lie: bounds, the window frame, the pointer
// moved by the program.
#include "ui/qt/QtFrontEnd.h"

#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>

#include "ui/qt/QtMirror.h"

namespace nb::ui::qt {

namespace {

// The layer's form size includes the window frame of a classic desktop.
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 27;
constexpr int kToolBarHeight = 29;

}  // namespace

void QtFrontEnd::applyBounds(Control& c) {
    QWidget* w = widget(c);
    const Rect& r = c.bounds();
    if (c.kind() == Kind::Form) {
        if (r.width > 0 && r.height > 0) {
            // The place is the frame's corner. A window the window manager
            // has not framed yet would be put there by its client area (its
            // frame is not known to be there yet), and would stand lower, by
            // its title bar, once moved again after it was framed: it is put
            // by the frame a framed window of the program shows.
            const QPoint at(r.left, r.top);
            const QSize client(std::max(1, r.width - kFrameWidth), std::max(1, r.height - kFrameHeight));
            const std::optional<QPoint> frame = frameOffset(*w) ? std::nullopt : framedOffset();
            if (frame) {
                w->setGeometry(QRect(at + *frame, client));
            } else {
                w->move(at);
                w->resize(client);
            }
        }
        return;
    }
    if (c.kind() == Kind::StatusBar && c.parent() == c.form()) return;  // docked
    if (c.kind() == Kind::ToolBar && (r.width == 0 || r.height == 0)) {
        // A tool bar without a size runs along the top of its parent.
        QWidget* p = w->parentWidget();
        w->setGeometry(0, 0, p ? p->width() : 0, kToolBarHeight);
        return;
    }
    if (c.kind() == Kind::Label && static_cast<Label&>(c).autoSize) {
        auto* l = static_cast<QLabel*>(w);
        const QSize hint = autoSized(l);
        const bool wrap = static_cast<Label&>(c).wordWrap;
        w->setGeometry(r.left, r.top, wrap ? r.width : hint.width(), wrap ? std::max(r.height, hint.height()) : hint.height());
        return;
    }
    w->setGeometry(r.left, r.top, r.width, r.height);
    if (c.kind() == Kind::Edit) placeLineText(static_cast<QLineEdit*>(w), static_cast<Edit&>(c));
    if (c.kind() == Kind::Bevel) {
        auto* f = static_cast<QFrame*>(w);
        if (r.height <= 4) f->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        else if (r.width <= 4) f->setFrameStyle(QFrame::VLine | QFrame::Sunken);
        else f->setFrameStyle(QFrame::Box | QFrame::Sunken);
    }
}

std::optional<QPoint> QtFrontEnd::frameOffset(const QWidget& window) {
    const QPoint offset = window.geometry().topLeft() - window.frameGeometry().topLeft();
    if (offset.isNull()) return std::nullopt;
    return offset;
}

std::optional<QPoint> QtFrontEnd::framedOffset() const {
    for (const auto& [control, e] : entries_) {
        if (control->kind() != Kind::Form || !e.widget || !e.widget->isVisible()) continue;
        if (auto offset = frameOffset(*e.widget)) return offset;
    }
    return std::nullopt;
}

bool QtFrontEnd::setCursorPos(int x, int y) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;  // only X lets a program move it
    QCursor::setPos(x, y);
    return true;
}

bool QtFrontEnd::screenOrigin(const Form& f, int& x, int& y) {
    QWidget* client = clientArea(f);
    if (!client || !client->isVisible()) return false;
    const QPoint p = client->mapToGlobal(QPoint(0, 0));
    x = p.x();
    y = p.y();
    return true;
}

bool QtFrontEnd::workArea(const Form& f, Rect& area) {
    // The screen the window is on; one not yet shown opens on the screen at
    // its place, or the primary one.
    QWidget* w = widget(f);
    QScreen* s = w && w->isVisible() ? w->screen() : nullptr;
    if (!s) s = QGuiApplication::screenAt(QPoint(f.left(), f.top()));
    if (!s) s = QGuiApplication::primaryScreen();
    if (!s) return false;
    const QRect r = s->availableGeometry();
    area = Rect{r.x(), r.y(), r.width(), r.height()};
    return true;
}

}  // namespace nb::ui::qt
