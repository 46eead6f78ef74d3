#include "ui/qt/QtFrontEnd.h"

#include <type_traits>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDesktopServices>
#include <QEvent>
#include <QEventLoop>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QStyle>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>
#include <QWindow>

#include "ui/qt/QtClipboard.h"
#include "ui/qt/QtDialogs.h"
#include "ui/qt/QtFonts.h"
#include "ui/qt/QtPrinter.h"

namespace nb::ui::qt {

namespace {

// The text a box shows, with its line breaks as "\n" and the line
// separators that stand for vertical tabs kept (plain text turns them into
// line breaks too).
template <class Area>
QString shownText(Area* area) {
    QString t = area->document()->toRawText();
    t.replace(QChar(0x2029), QLatin1Char('\n'));
    return t;
}


// The layer's form size includes the window frame of a classic desktop.
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 27;
constexpr int kPollMs = 10;
constexpr int kToolBarHeight = 29;

class Flag {
public:
    explicit Flag(bool& f) : f_(f), old_(f) { f_ = true; }
    ~Flag() { f_ = old_; }

private:
    bool& f_;
    bool old_;
};

// The size of a label that sizes itself to its caption: none across while it
// has no caption (Qt would keep one character's width, lying over its neighbours).
QSize autoSized(const QLabel* l) {
    const QSize hint = l->sizeHint();
    return {l->text().isEmpty() ? 0 : hint.width(), hint.height()};
}

bool isMultiLine(Kind k) { return k == Kind::Memo || k == Kind::RichEdit; }
bool isEdit(Kind k) { return k == Kind::Edit || isMultiLine(k); }
// Controls the desktop paints on their parent's own surface rather than in a
// window of their own: they always lie beneath their windowed siblings.
bool isGraphic(Kind k) { return k == Kind::Label || k == Kind::Image || k == Kind::Bevel; }
bool isButton(Kind k) {
    return k == Kind::Button || k == Kind::BitButton || k == Kind::CheckBox || k == Kind::RadioButton;
}

bool isUserInput(QEvent::Type t) {
    switch (t) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::InputMethod:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Close:
            return true;
        default:
            return false;
    }
}

// Keys that the layer's boxes do not handle themselves and Qt's do natively:
// paging through a memo and extending the selection. The widget's new caret
// and selection are read back afterwards.
bool nativeEditingKey(const QKeyEvent& e, bool multiLine) {
    const int k = e.key();
    const bool shift = e.modifiers() & Qt::ShiftModifier;
    switch (k) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return multiLine || shift;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
            return shift;
        default:
            return false;
    }
}

// Runs f on the multi-line text widget w is (plain or rich text); false when
// it is neither. The two have the same calls under no common base class.
template <class F>
bool withTextArea(QWidget* w, F&& f) {
    if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) f(pe);
    else if (auto* te = qobject_cast<QTextEdit*>(w)) f(te);
    else return false;
    return true;
}

// The same for any text box, the one-line one included.
template <class F>
bool withTextBox(QWidget* w, F&& f) {
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
        f(le);
        return true;
    }
    return withTextArea(w, f);
}

QPalette withColor(QWidget* w, QPalette::ColorRole role, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(role, c);
    return p;
}

void setRole(QWidget* w, QPalette::ColorRole role, const QColor& c) {
    if (w->palette().color(role) == c && w->palette().isBrushSet(QPalette::Active, role)) return;
    w->setPalette(withColor(w, role, c));
}

// A caption's colour: set for the enabled states only, so that a disabled
// control greys its caption whatever colour it was given, as on the desktop.
void setTextRole(QWidget* w, QPalette::ColorRole role, const QColor& c) {
    QPalette p = w->palette();
    if (p.color(QPalette::Active, role) == c && p.color(QPalette::Inactive, role) == c &&
        p.isBrushSet(QPalette::Active, role) && p.isBrushSet(QPalette::Inactive, role))
        return;
    p.setColor(QPalette::Active, role, c);
    p.setColor(QPalette::Inactive, role, c);
    w->setPalette(p);
}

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

// ---------------------------------------------------------------- keys

KeyStroke strokeFromQt(const QKeyEvent& e) {
    KeyStroke k;
    const int qk = e.key();
    const Qt::KeyboardModifiers m = e.modifiers();
    k.shift = m & Qt::ShiftModifier;
    k.ctrl = m & Qt::ControlModifier;
    const bool keypad = m & Qt::KeypadModifier;

    // The digit row comes from the physical key where the platform gives it
    // (X keycodes 10..19 are the keys 1..9 and 0 on every layout), so that
    // the AZERTY key of "é" and "2" is the digit-row key 2; else from the key.
    const quint32 sc = e.nativeScanCode();
    const QString platform = QGuiApplication::platformName();
    const bool xkb = platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
    if (xkb && sc >= 10 && sc <= 19) k.digitRow = int(sc - 9) % 10;
    else if (!keypad && qk >= Qt::Key_0 && qk <= Qt::Key_9) k.digitRow = qk - Qt::Key_0;

    if (k.digitRow >= 0) {
        k.key = '0' + k.digitRow;
    } else if (qk >= Qt::Key_A && qk <= Qt::Key_Z) {
        k.key = qk;  // the desktop's letter codes are the upper-case letters too
    } else if (keypad && qk >= Qt::Key_0 && qk <= Qt::Key_9) {
        k.key = 0x60 + (qk - Qt::Key_0);
    } else if (qk >= Qt::Key_F1 && qk <= Qt::Key_F24) {
        k.key = vk::F1 + (qk - Qt::Key_F1);
    } else {
        switch (qk) {
            case Qt::Key_Backspace: k.key = vk::Back; break;
            case Qt::Key_Tab:
            case Qt::Key_Backtab: k.key = vk::Tab; break;
            case Qt::Key_Return:
            case Qt::Key_Enter: k.key = vk::Return; break;
            case Qt::Key_Shift: k.key = vk::Shift; k.shift = true; break;
            case Qt::Key_Control: k.key = vk::Control; break;
            case Qt::Key_Alt: k.key = 0x12; break;
            case Qt::Key_Escape: k.key = vk::Escape; break;
            case Qt::Key_Space: k.key = vk::Space; break;
            case Qt::Key_PageUp: k.key = 0x21; break;
            case Qt::Key_PageDown: k.key = 0x22; break;
            case Qt::Key_End: k.key = vk::End; break;
            case Qt::Key_Home: k.key = vk::Home; break;
            case Qt::Key_Left: k.key = vk::Left; break;
            case Qt::Key_Up: k.key = vk::Up; break;
            case Qt::Key_Right: k.key = vk::Right; break;
            case Qt::Key_Down: k.key = vk::Down; break;
            case Qt::Key_Insert: k.key = 0x2D; break;
            case Qt::Key_Delete: k.key = vk::Delete; break;
            case Qt::Key_Asterisk: if (keypad) k.key = 0x6A; break;
            case Qt::Key_Plus: if (keypad) k.key = 0x6B; break;
            case Qt::Key_Minus: if (keypad) k.key = 0x6D; break;
            case Qt::Key_Period:
            case Qt::Key_Comma: if (keypad) k.key = 0x6E; break;
            case Qt::Key_Slash: if (keypad) k.key = 0x6F; break;
            default: break;
        }
    }

    switch (qk) {
        case Qt::Key_Backspace: k.ch = U'\b'; break;
        case Qt::Key_Return:
        case Qt::Key_Enter: k.ch = U'\r'; break;
        case Qt::Key_Tab: k.ch = U'\t'; break;
        case Qt::Key_Backtab: k.ch = U'\t'; k.shift = true; break;
        case Qt::Key_Escape: k.ch = 0x1B; break;
        default:
            if (k.ctrl && qk >= Qt::Key_A && qk <= Qt::Key_Z) {
                k.ch = char32_t(qk - Qt::Key_A + 1);  // Ctrl+A .. Ctrl+Z as control characters
            } else {
                const QList<uint> cps = e.text().toUcs4();
                if (!cps.isEmpty() && cps.front() >= 0x20 && cps.front() != 0x7F) k.ch = char32_t(cps.front());
            }
    }
    return k;
}

// ---------------------------------------------------------------- set-up

QtFrontEnd::QtFrontEnd(Application& app) : app_(app) {
    app_.setObserver(this);
    app_.setPlatform(this);
    qApp->installEventFilter(this);
    for (Form* f : app_.forms()) {
        createForm(*f);
        for (const auto& c : f->controls()) controlAdded(*c);
        refreshForm(*f);
    }
    connect(&poll_, &QTimer::timeout, this, &QtFrontEnd::poll);
    poll_.start(kPollMs);
}

QtFrontEnd::~QtFrontEnd() {
    poll_.stop();
    qApp->removeEventFilter(this);
    if (app_.observer() == this) app_.setObserver(nullptr);
    if (&app_.platform() == this) app_.setPlatform(nullptr);
    for (auto& [c, e] : entries_)
        if (c->kind() == Kind::Form && e.widget) {
            e.widget->disconnect(this);
            delete e.widget.data();
        }
    entries_.clear();
}

void QtFrontEnd::installServices() {
    auto printer = std::make_unique<QtPrinter>();
    printer_ = printer.get();
    printer_->onPdfWritten = [this](const std::string& path) {
        const bool none = QPrinterInfo::availablePrinters().isEmpty();
        app_.messageBox(std::string(none ? "Aucune imprimante n'est installée : le" : "Le") +
                            " document a été enregistré dans le fichier\n" + path,
                        "Impression", MsgButtons::Ok, MsgIcon::Information);
    };
    app_.setDialogs(std::make_unique<QtDialogs>(printer_));
    app_.setPrinter(std::move(printer));
    app_.setClipboard(std::make_unique<QtClipboard>());
}

QtFrontEnd::Entry* QtFrontEnd::entry(const Control& c) {
    auto it = entries_.find(&c);
    return it == entries_.end() ? nullptr : &it->second;
}

const QtFrontEnd::Entry* QtFrontEnd::entry(const Control& c) const {
    auto it = entries_.find(&c);
    return it == entries_.end() ? nullptr : &it->second;
}

QWidget* QtFrontEnd::widget(const Control& c) const {
    const Entry* e = entry(c);
    return e ? e->widget.data() : nullptr;
}

QWidget* QtFrontEnd::window(const Form& f) const { return widget(f); }

QWidget* QtFrontEnd::clientArea(const Form& f) const {
    const Entry* e = entry(f);
    return e ? e->inner.data() : nullptr;
}

QAction* QtFrontEnd::action(const Control& c) const {
    const Entry* e = entry(c);
    return e ? e->action.data() : nullptr;
}

// ---------------------------------------------------------------- creation

void QtFrontEnd::formAdded(Form& f) { createForm(f); }

void QtFrontEnd::createForm(Form& f) {
    if (entry(f)) return;
    auto* win = new QMainWindow;
    win->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* client = new QWidget(win);
    client->setObjectName(toQ(f.name()));
    win->setCentralWidget(client);
    win->setObjectName(toQ(f.name()));
    client->setAutoFillBackground(true);
    entries_[&f] = Entry{win, client, nullptr};
    byWidget_.insert(win, &f);
    byWidget_.insert(client, &f);
    refresh(f);
}

void QtFrontEnd::formRemoved(Form& f) {
    Entry* e = entry(f);
    if (!e) return;
    menusDirty_.remove(&f);
    if (e->widget) {
        forget(e->widget);
        forget(e->inner);
        e->widget->hide();
        e->widget->deleteLater();
    }
    entries_.erase(&f);
}

QWidget* QtFrontEnd::containerFor(Control& c) {
    Control* p = c.parent();
    if (!p || p == &c) return nullptr;
    Entry* pe = entry(*p);
    if (!pe) {
        if (p->kind() == Kind::Form) createForm(*static_cast<Form*>(p));
        else controlAdded(*p);
        pe = entry(*p);
    }
    return pe ? pe->inner.data() : nullptr;
}

void QtFrontEnd::controlAdded(Control& c) {
    if (entry(c)) return;
    if (c.kind() == Kind::Form) {
        createForm(static_cast<Form&>(c));
        return;
    }
    if (c.kind() == Kind::MenuItem) {
        entries_[&c] = Entry{};
        scheduleMenu(c.form());
        return;
    }
    if (c.kind() == Kind::Timer) {
        entries_[&c] = Entry{};
        return;
    }
    createControl(c);
}

void QtFrontEnd::createControl(Control& c) {
    QWidget* parent = containerFor(c);
    QWidget* w = nullptr;
    switch (c.kind()) {
        case Kind::Edit: w = new QLineEdit(parent); break;
        case Kind::Memo: {
            auto* m = new QPlainTextEdit(parent);
            byWidget_.insert(m->viewport(), &c);
            w = m;
            break;
        }
        case Kind::RichEdit: {
            auto* r = new QTextEdit(parent);
            r->setAcceptRichText(false);
            byWidget_.insert(r->viewport(), &c);
            w = r;
            break;
        }
        case Kind::Label: {
            auto* l = new QLabel(parent);
            l->setTextFormat(Qt::PlainText);
            w = l;
            break;
        }
        case Kind::Button:
        case Kind::BitButton: {
            auto* b = new QPushButton(parent);
            b->setAutoDefault(false);
            w = b;
            break;
        }
        case Kind::CheckBox: w = new QCheckBox(parent); break;
        case Kind::RadioButton: {
            auto* r = new QRadioButton(parent);
            r->setAutoExclusive(false);  // the layer keeps a group's buttons exclusive
            w = r;
            break;
        }
        case Kind::GroupBox: w = new QGroupBox(parent); break;
        case Kind::Image: {
            auto* l = new QLabel(parent);
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            w = l;
            break;
        }
        case Kind::Bevel: {
            auto* f = new QFrame(parent);
            f->setAttribute(Qt::WA_TransparentForMouseEvents);
            w = f;
            break;
        }
        case Kind::Panel: {
            auto* l = new QLabel(parent);  // a panel shows its caption centred
            l->setTextFormat(Qt::PlainText);
            l->setAlignment(Qt::AlignCenter);
            l->setFrameStyle(QFrame::Panel | QFrame::Raised);
            w = l;
            break;
        }
        case Kind::ToolBar: {
            auto* f = new QFrame(parent);
            f->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
            w = f;
            break;
        }
        case Kind::StatusBar: {
            auto* bar = new QStatusBar;
            auto* win = qobject_cast<QMainWindow*>(c.form() ? widget(*c.form()) : nullptr);
            if (win && c.parent() == c.form()) win->setStatusBar(bar);  // docked at the bottom
            else bar->setParent(parent);
            bar->setSizeGripEnabled(false);
            w = bar;
            break;
        }
        default: w = new QWidget(parent); break;
    }
    if (parent && isGraphic(c.kind())) {
        // Beneath the lowest windowed sibling, above the graphic ones made before.
        for (QObject* o : parent->children()) {
            Control* sibling = o != w ? byWidget_.value(o) : nullptr;
            if (sibling && sibling->parent() == c.parent() && !isGraphic(sibling->kind())) {
                w->stackUnder(static_cast<QWidget*>(o));
                break;
            }
        }
    }
    w->setObjectName(toQ(c.name()));
    entries_[&c] = Entry{w, w, nullptr};
    byWidget_.insert(w, &c);
    connectSignals(c, w);
    refresh(c);
}

void QtFrontEnd::connectSignals(Control& c, QWidget* w) {
    Control* ctl = &c;
    const bool textBox = withTextBox(w, [this, ctl](auto* box) {
        using Box = std::remove_pointer_t<decltype(box)>;
        connect(box, &Box::textChanged, this, [this, ctl] { pushTextBack(*ctl); });
        connect(box, &Box::cursorPositionChanged, this, [this, ctl] { pushSelectionBack(*ctl); });
        connect(box, &Box::selectionChanged, this, [this, ctl] { pushSelectionBack(*ctl); });
    });
    if (textBox) return;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        // Qt may have toggled a check box itself: the layer decides, the widget follows.
        connect(b, &QAbstractButton::clicked, this, [this, ctl] {
            app_.userClick(*ctl);
            if (entry(*ctl)) apply(*ctl, Prop::Checked);
            QMetaObject::invokeMethod(this, &QtFrontEnd::poll, Qt::QueuedConnection);
        });
    }
}

void QtFrontEnd::forget(QWidget* w) {
    if (!w) return;
    w->disconnect(this);
    byWidget_.remove(w);
    if (auto* a = qobject_cast<QAbstractScrollArea*>(w)) byWidget_.remove(a->viewport());
    if (suppressRelease_ == w) suppressRelease_ = nullptr;
}

void QtFrontEnd::controlRemoved(Control& c) {
    Entry* e = entry(c);
    if (!e) return;
    if (c.kind() == Kind::MenuItem) scheduleMenu(c.form());
    if (e->widget) {
        forget(e->widget);
        e->widget->hide();
        e->widget->deleteLater();
    }
    entries_.erase(&c);
}

// ---------------------------------------------------------------- layer -> widgets

void QtFrontEnd::propertyChanged(Control& c, Prop p) {
    if (!entry(c)) return;  // not added yet: it is read whole when it is
    apply(c, p);
}

void QtFrontEnd::apply(Control& c, Prop p) {
    Flag guard(syncing_);
    if (c.kind() == Kind::MenuItem) {
        if (QAction* a = action(c)) {
            auto& m = static_cast<MenuItem&>(c);
            if (a->isSeparator() != (m.text() == "-")) {  // became a separator, or stopped being one
                scheduleMenu(c.form());
                return;
            }
            if (!a->isSeparator()) a->setText(toQ(m.text()));  // a separator's "-" would show as a heading
            a->setEnabled(m.enabled());
            a->setVisible(m.visible());
            a->setCheckable(m.checked);
            a->setChecked(m.checked);
        } else {
            scheduleMenu(c.form());
        }
        return;
    }
    if (c.kind() == Kind::Timer || !widget(c)) return;
    switch (p) {
        case Prop::Text: applyText(c); applySelection(c); break;
        case Prop::Font: applyFont(c); break;
        case Prop::Color: applyColor(c); break;
        case Prop::Bounds: applyBounds(c); break;
        case Prop::Selection: applySelection(c); break;
        case Prop::Picture: applyPicture(c); break;
        case Prop::Checked:
            if (auto* box = dynamic_cast<CheckBox*>(&c))
                static_cast<QAbstractButton*>(widget(c))->setChecked(box->checked());
            break;
        case Prop::ReadOnly:
        case Prop::Enabled:
        case Prop::Visible:
        case Prop::Other: refresh(c); break;
    }
}

void QtFrontEnd::refresh(Control& c) {
    QWidget* w = widget(c);
    if (!w) return;
    Flag guard(syncing_);
    applyExtras(c);
    applyText(c);
    applyFont(c);
    applyColor(c);
    applyBounds(c);
    applyPicture(c);
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && (c.kind() == Kind::CheckBox || c.kind() == Kind::RadioButton))
        b->setChecked(static_cast<CheckBox&>(c).checked());
    if (auto* e = dynamic_cast<Edit*>(&c)) {
        withTextBox(w, [e](auto* box) { box->setReadOnly(e->readOnly()); });
        applySelection(c);
    }
    w->setEnabled(c.enabled());
    if (c.kind() == Kind::Form) {
        if (c.visible() && !w->isVisible()) {
            w->show();
            if (app_.activeForm() == &c) {
                w->raise();
                w->activateWindow();
            }
        } else if (!c.visible() && w->isVisible()) {
            w->hide();
        }
    } else if (w->isHidden() == c.visible()) {
        w->setVisible(c.visible());
    }
}

void QtFrontEnd::applyText(Control& c) {
    QWidget* w = widget(c);
    const QString t = toQ(c.text());
    switch (c.kind()) {
        case Kind::Form: w->setWindowTitle(t); break;
        case Kind::Edit: {
            auto* le = static_cast<QLineEdit*>(w);
            if (le->text() != t) le->setText(t);
            break;
        }
        case Kind::Memo:
        case Kind::RichEdit: {
            const QString lines = linesToQ(c.text());
            withTextArea(w, [&lines](auto* area) {
                if (shownText(area) != lines) area->setPlainText(lines);
            });
            break;
        }
        case Kind::Label:
        case Kind::Panel:
        case Kind::Image: {
            auto* l = static_cast<QLabel*>(w);
            if (c.kind() != Kind::Image && l->text() != t) l->setText(t);
            if (c.kind() == Kind::Label && static_cast<Label&>(c).autoSize) l->resize(autoSized(l));
            break;
        }
        case Kind::Button:
        case Kind::BitButton:
        case Kind::CheckBox:
        case Kind::RadioButton: {
            auto* b = static_cast<QAbstractButton*>(w);
            if (b->text() != t) b->setText(t);
            break;
        }
        case Kind::GroupBox: static_cast<QGroupBox*>(w)->setTitle(t); break;
        case Kind::StatusBar: {
            auto& s = static_cast<StatusBar&>(c);
            auto* bar = static_cast<QStatusBar*>(w);
            std::vector<std::string> texts = s.simplePanel ? std::vector<std::string>{s.text()} : s.panels;
            QList<QLabel*> labels = bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
            while (labels.size() > qsizetype(texts.size())) {
                delete labels.takeLast();
            }
            while (labels.size() < qsizetype(texts.size())) {
                auto* l = new QLabel(bar);
                l->setTextFormat(Qt::PlainText);
                bar->addWidget(l, 1);
                labels.append(l);
            }
            for (std::size_t i = 0; i < texts.size(); ++i) labels[qsizetype(i)]->setText(toQ(texts[i]));
            break;
        }
        default: break;
    }
}

void QtFrontEnd::applyFont(Control& c) {
    QWidget* w = widget(c);
    QWidget* target = c.kind() == Kind::Form ? entry(c)->inner.data() : w;
    const QFont f = toScreenFont(c.font());
    if (target->font() != f) target->setFont(f);
    applyInk(c);
}

QColor QtFrontEnd::textBackground(const Control& c) const {
    for (const Control* p = &c; p; p = p->parent()) {
        const Kind k = p->kind();
        if ((k == Kind::Label && static_cast<const Label*>(p)->transparent) || k == Kind::Image || k == Kind::Bevel)
            continue;  // drawn on its parent's surface
        if (k == Kind::Button || k == Kind::BitButton) {
            const QWidget* w = widget(*p);
            return w ? w->palette().color(QPalette::Button) : QApplication::palette().color(QPalette::Button);
        }
        return toQColor(p->color());
    }
    return QApplication::palette().color(QPalette::Window);
}

void QtFrontEnd::applyInk(Control& c) {
    QWidget* w = widget(c);
    if (!w) return;
    const QColor fc = readableInk(c.fontColor(), textBackground(c));
    switch (c.kind()) {
        case Kind::Edit:
        case Kind::Memo:
        case Kind::RichEdit: setTextRole(w, QPalette::Text, fc); break;
        case Kind::Button:
        case Kind::BitButton: setTextRole(w, QPalette::ButtonText, fc); break;
        case Kind::Form: break;
        default: setTextRole(w, QPalette::WindowText, fc); break;
    }
}

void QtFrontEnd::applyColor(Control& c) {
    applyBackground(c);
    // The texts drawn on this background take their shade from it.
    applyInk(c);
    for (Control* child : c.children())
        if (child->kind() == Kind::Label && static_cast<Label*>(child)->transparent && entry(*child)) applyInk(*child);
}

void QtFrontEnd::applyBackground(Control& c) {
    QWidget* w = widget(c);
    const QColor bg = toQColor(c.color());
    switch (c.kind()) {
        case Kind::Form:
            setRole(entry(c)->inner, QPalette::Window, bg);
            break;
        case Kind::Edit:
        case Kind::Memo:
        case Kind::RichEdit:
            setRole(w, QPalette::Base, bg);
            break;
        case Kind::Label: {
            const bool opaque = !static_cast<Label&>(c).transparent;
            w->setAutoFillBackground(opaque);
            if (opaque) setRole(w, w->backgroundRole(), bg);
            break;
        }
        case Kind::Button:
        case Kind::BitButton:
        case Kind::Image:
        case Kind::Bevel:
            break;  // drawn by the system's own colours, as on the desktop
        default:
            // Filled from the widget's own background role: a check box's
            // is the button colour, not the window's.
            w->setAutoFillBackground(true);
            setRole(w, w->backgroundRole(), bg);
            break;
    }
}

void QtFrontEnd::applyBounds(Control& c) {
    QWidget* w = widget(c);
    const Rect& r = c.bounds();
    if (c.kind() == Kind::Form) {
        if (r.width > 0 && r.height > 0) {
            w->move(r.left, r.top);
            w->resize(std::max(1, r.width - kFrameWidth), std::max(1, r.height - kFrameHeight));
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
    if (c.kind() == Kind::Bevel) {
        auto* f = static_cast<QFrame*>(w);
        if (r.height <= 4) f->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        else if (r.width <= 4) f->setFrameStyle(QFrame::VLine | QFrame::Sunken);
        else f->setFrameStyle(QFrame::Box | QFrame::Sunken);
    }
}

void QtFrontEnd::applySelection(Control& c) {
    auto* e = dynamic_cast<Edit*>(&c);
    QWidget* w = widget(c);
    if (!e || !w) return;
    const bool multi = isMultiLine(c.kind());
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
        const QString t = le->text();
        const int start = qtPosFromLayer(t, e->selStart(), false);
        const int end = qtPosFromLayer(t, e->selStart() + e->selLength(), false);
        const int curStart = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
        const int curEnd = le->hasSelectedText() ? le->selectionEnd() : le->cursorPosition();
        if (curStart == start && curEnd == end) return;
        if (end > start) le->setSelection(start, end - start);
        else le->setCursorPosition(start);
        return;
    }
    QTextCursor cur;
    QString t;
    if (!withTextArea(w, [&](auto* area) { cur = area->textCursor(), t = shownText(area); })) return;
    const int start = qtPosFromLayer(t, e->selStart(), multi);
    const int end = qtPosFromLayer(t, e->selStart() + e->selLength(), multi);
    if (cur.selectionStart() == start && cur.selectionEnd() == end) return;
    cur.setPosition(start);
    if (end > start) cur.setPosition(end, QTextCursor::KeepAnchor);
    withTextArea(w, [&cur](auto* area) { area->setTextCursor(cur); });
}

void QtFrontEnd::applyPicture(Control& c) {
    if (c.kind() != Kind::Image) return;
    auto& img = static_cast<Image&>(c);
    auto* l = static_cast<QLabel*>(widget(c));
    const Picture& p = img.picture();
    l->setScaledContents(img.stretch);
    if (p.empty()) {
        l->clear();
        return;
    }
    QImage q(p.rgb.data(), p.width, p.height, p.width * 3, QImage::Format_RGB888);
    l->setPixmap(QPixmap::fromImage(q.copy()));
}

void QtFrontEnd::applyExtras(Control& c) {
    QWidget* w = widget(c);
    // A hint is "short|long": the tip shows the short part.
    if (!c.hint.empty()) w->setToolTip(toQ(c.hint.substr(0, c.hint.find('|'))));
    switch (c.kind()) {
        case Kind::Edit: {
            auto& e = static_cast<Edit&>(c);
            auto* le = static_cast<QLineEdit*>(w);
            le->setEchoMode(e.passwordChar ? QLineEdit::Password : QLineEdit::Normal);
            le->setMaxLength(e.maxLength > 0 ? e.maxLength : 32767);
            le->setFrame(e.frame);
            // A one-digit cell gives its digit the margins inside its frame,
            // and a mark without a frame its text the whole box: a large digit
            // or a two-character mark shows whole rather than scrolled against
            // the edge.
            if (e.maxLength == 1 || !e.frame) le->setTextMargins(-2, 0, -2, 0);
            else le->setTextMargins(0, 0, 0, 0);
            break;
        }
        case Kind::Memo:
        case Kind::RichEdit: {
            const bool wrap = static_cast<Memo&>(c).wordWrap;
            withTextArea(w, [wrap](auto* area) {
                using Area = std::remove_pointer_t<decltype(area)>;
                area->setLineWrapMode(wrap ? Area::WidgetWidth : Area::NoWrap);
            });
            break;
        }
        case Kind::Label: static_cast<QLabel*>(w)->setWordWrap(static_cast<Label&>(c).wordWrap); break;
        case Kind::Button:
        case Kind::BitButton: {
            auto& b = static_cast<Button&>(c);
            auto* pb = static_cast<QPushButton*>(w);
            pb->setDefault(b.isDefault);
            if (!b.glyph.empty()) pb->setIcon(glyphIcon(b.glyph, pb));
            break;
        }
        default: break;
    }
}

void QtFrontEnd::refreshForm(Form& f) {
    refresh(f);
    auto inMainMenu = [&f](const Control* c) {
        for (const Control* p = c->parent(); p && p != &f; p = p->parent())
            if (p == f.mainMenu) return true;
        return false;
    };
    bool menuItemsMirrored = true;
    for (const auto& c : f.controls()) {
        if (c->kind() != Kind::MenuItem) refresh(*c);
        else if (action(*c)) apply(*c, Prop::Other);
        else if (inMainMenu(c.get())) menuItemsMirrored = false;
    }
    // The bar is built again only when its entries changed: a menu command
    // may be running from the bar that is there now.
    if (!menuItemsMirrored || menusDirty_.contains(&f)) rebuildMenu(f);
}

// ---------------------------------------------------------------- menus

void QtFrontEnd::scheduleMenu(Form* f) {
    if (!f || menusDirty_.contains(f)) return;
    menusDirty_.insert(f);
    QMetaObject::invokeMethod(
        this,
        [this, f] {
            if (!menusDirty_.contains(f)) return;  // rebuilt meanwhile, or the form is gone
            rebuildMenu(*f);
        },
        Qt::QueuedConnection);
}

void QtFrontEnd::rebuildMenu(Form& f) {
    menusDirty_.remove(&f);
    auto* win = qobject_cast<QMainWindow*>(widget(f));
    if (!win) return;
    for (auto& [c, e] : entries_)
        if (c->kind() == Kind::MenuItem && c->form() == &f) e.action = nullptr;
    if (!f.mainMenu || f.mainMenu->children().empty()) {
        if (win->menuWidget()) win->setMenuBar(nullptr);
        return;
    }
    auto* bar = new QMenuBar;
    addMenuItems(*f.mainMenu, bar);
    win->setMenuBar(bar);  // deletes the previous bar
}

void QtFrontEnd::addMenuItems(Control& parent, QWidget* menuOrBar) {
    for (Control* child : parent.children()) {
        if (child->kind() != Kind::MenuItem) continue;
        auto& item = static_cast<MenuItem&>(*child);
        QAction* a = nullptr;
        if (item.text() == "-") {
            a = new QAction(menuOrBar);
            a->setSeparator(true);
        } else if (!item.children().empty()) {
            auto* sub = new QMenu(toQ(item.text()), menuOrBar);
            addMenuItems(item, sub);
            a = sub->menuAction();
        } else {
            a = new QAction(toQ(item.text()), menuOrBar);
            if (!item.shortcut.empty()) a->setShortcut(QKeySequence(toQ(item.shortcut)));
            MenuItem* ptr = &item;
            connect(a, &QAction::triggered, this, [this, ptr] {
                app_.userClick(*ptr);
                QMetaObject::invokeMethod(this, &QtFrontEnd::poll, Qt::QueuedConnection);
            });
        }
        a->setEnabled(item.enabled());
        a->setVisible(item.visible());
        a->setCheckable(item.checked);
        a->setChecked(item.checked);
        menuOrBar->addAction(a);
        if (Entry* e = entry(item)) e->action = a;
    }
}

// ---------------------------------------------------------------- focus and forms

void QtFrontEnd::focusChanged(Control*) {
    // Deferred: focus may move several times inside one handler.
    QMetaObject::invokeMethod(this, &QtFrontEnd::applyFocus, Qt::QueuedConnection);
}

void QtFrontEnd::applyFocus() {
    Flag guard(syncing_);
    Form* f = app_.activeForm();
    if (!f) return;
    QWidget* win = widget(*f);
    if (!win || !win->isVisible()) return;
    if (QApplication::activeWindow() != win && QApplication::activeModalWidget() == nullptr) {
        win->raise();
        win->activateWindow();
    }
    Control* c = app_.focused();
    QWidget* w = c ? widget(*c) : nullptr;
    if (w && w->isVisible() && w->isEnabled()) {
        if (!w->hasFocus()) w->setFocus(Qt::OtherFocusReason);
    } else if (QWidget* fw = QApplication::focusWidget(); fw && fw->window() == win) {
        fw->clearFocus();
    }
}

void QtFrontEnd::formShown(Form& f) {
    refreshForm(f);
    if (QWidget* win = widget(f)) {
        win->show();
        win->raise();
        win->activateWindow();
    }
    applyFocus();
}

void QtFrontEnd::timerChanged(Timer&) {}

// ---------------------------------------------------------------- widgets -> layer

void QtFrontEnd::pushTextBack(Control& c) {
    if (syncing_) return;
    auto* e = dynamic_cast<Edit*>(&c);
    QWidget* w = widget(c);
    if (!e || !w) return;
    QString wt;
    int caret = 0;
    const bool multi = isMultiLine(c.kind());
    if (auto* le = qobject_cast<QLineEdit*>(w)) wt = le->text(), caret = le->cursorPosition();
    else withTextArea(w, [&](auto* area) { wt = shownText(area), caret = area->textCursor().position(); });
    const std::string t = multi ? linesFromQ(wt) : fromQ(wt);
    if (t == e->text()) return;
    if (app_.inputBlocked() || e->readOnly() || !e->enabled()) {
        refresh(c);  // the box refuses the change
        return;
    }
    // A change Qt made itself (paste from the context menu, drag and drop,
    // middle-click): the layer takes the new text and runs the change handler.
    app_.dispatch([&] {
        e->setText(t);
        e->modified = true;
        e->setSelection(layerPosFromQt(wt, caret, multi), 0);
    });
    if (entry(c) && e->text() != t) {
        Control* ptr = &c;
        QMetaObject::invokeMethod(
            this, [this, ptr] { if (entry(*ptr)) refresh(*ptr); }, Qt::QueuedConnection);
    }
    QMetaObject::invokeMethod(this, &QtFrontEnd::poll, Qt::QueuedConnection);
}

void QtFrontEnd::pushSelectionBack(Control& c) {
    if (syncing_) return;
    auto* e = dynamic_cast<Edit*>(&c);
    QWidget* w = widget(c);
    if (!e || !w) return;
    const bool multi = isMultiLine(c.kind());
    QString t;
    int start = 0, end = 0;
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
        t = le->text();
        start = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
        end = le->hasSelectedText() ? le->selectionEnd() : start;
    } else {
        QTextCursor cur;
        withTextArea(w, [&](auto* area) { cur = area->textCursor(), t = shownText(area); });
        start = cur.selectionStart();
        end = cur.selectionEnd();
    }
    const std::string lt = multi ? linesFromQ(t) : fromQ(t);
    if (lt != e->text()) return;  // the text change that follows carries the caret
    Flag guard(syncing_);
    const int ls = layerPosFromQt(t, start, multi);
    e->setSelection(ls, layerPosFromQt(t, end, multi) - ls);
}

bool QtFrontEnd::menuShortcut(const Control& c, const QKeyEvent& e) const {
    if (!c.form() || e.modifiers() == Qt::NoModifier) return false;
    const QKeySequence pressed(e.keyCombination());
    for (const auto& [ctl, en] : entries_)
        if (ctl->kind() == Kind::MenuItem && ctl->form() == c.form() && en.action && en.action->isEnabled() &&
            en.action->isVisible() && en.action->shortcut() == pressed)
            return true;
    return false;
}

bool QtFrontEnd::belongsToMirror(QObject* o) const {
    if (!o->isWidgetType()) return false;
    QWidget* win = static_cast<QWidget*>(o)->window();
    auto it = byWidget_.find(win);
    return it != byWidget_.end() && it.value()->kind() == Kind::Form;
}

bool QtFrontEnd::handleKey(Control& c, QKeyEvent& ke, QObject* receiver) {
    const bool edit = isEdit(c.kind());
    if (edit && nativeEditingKey(ke, isMultiLine(c.kind()))) return false;  // Qt moves; read back by signals
    if (c.kind() == Kind::Form) {
        // Only keys that reach the window itself: a key that a box let pass
        // up to its parents has been handled already.
        QWidget* fw = QApplication::focusWidget();
        if (fw && fw != receiver && byWidget_.value(fw) != &c) return false;
    }
    const KeyStroke k = strokeFromQt(ke);
    QPointer<QObject> alive(receiver);
    app_.typeKey(c, k);
    if (alive && entry(c)) {
        refresh(c);
    }
    QMetaObject::invokeMethod(this, &QtFrontEnd::poll, Qt::QueuedConnection);
    return true;
}

bool QtFrontEnd::eventFilter(QObject* o, QEvent* e) {
    const QEvent::Type type = e->type();
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::InputMethod:
        case QEvent::Shortcut:
        case QEvent::FocusIn:
        case QEvent::WindowActivate:
        case QEvent::Close:
        case QEvent::Enter:
            break;
        default:
            return false;
    }
    // Input blocked around speech: nothing reaches the program's own windows.
    if (app_.inputBlocked() && isUserInput(type) && belongsToMirror(o)) {
        if (type == QEvent::Close) e->ignore();
        return true;
    }
    auto it = byWidget_.find(o);
    if (it == byWidget_.end()) return false;
    Control& c = *it.value();
    QWidget* w = widget(c);

    switch (type) {
        case QEvent::KeyPress: {
            if (!isEdit(c.kind()) && !isButton(c.kind()) && c.kind() != Kind::Form) return false;
            return handleKey(c, static_cast<QKeyEvent&>(*e), o);
        }
        case QEvent::ShortcutOverride: {
            // The window's menu shortcuts come before a box's own editing
            // keys (Ctrl+Z undoes through the menu, not inside the box).
            if (!menuShortcut(c, static_cast<QKeyEvent&>(*e))) return false;
            e->ignore();
            return true;
        }
        case QEvent::KeyRelease: {
            // The layer ran key up with key down; Qt's own release handling
            // (a button clicking on Space) must not run again.
            if (isEdit(c.kind())) return !nativeEditingKey(static_cast<QKeyEvent&>(*e), isMultiLine(c.kind()));
            return isButton(c.kind());
        }
        case QEvent::InputMethod: {
            auto& im = static_cast<QInputMethodEvent&>(*e);
            if (!isEdit(c.kind()) || im.commitString().isEmpty()) return false;
            for (uint cp : im.commitString().toUcs4()) {
                KeyStroke k;
                k.ch = char32_t(cp);
                app_.typeKey(c, k);
            }
            if (entry(c)) refresh(c);
            return true;
        }
        case QEvent::FocusIn: {
            if (syncing_ || !c.canFocus()) return false;
            if (app_.focused() != &c) {
                app_.userFocus(c);
                QMetaObject::invokeMethod(this, &QtFrontEnd::applyFocus, Qt::QueuedConnection);
            }
            return false;
        }
        case QEvent::Enter: {
            app_.showHint(c);  // the mouse came to rest on the control
            return false;
        }
        case QEvent::WindowActivate: {
            if (c.kind() == Kind::Form && o == w && c.visible() && app_.activeForm() != &c) {
                Form* f = static_cast<Form*>(&c);
                app_.dispatch([&] { app_.activate(f); });
            }
            return false;
        }
        case QEvent::Close: {
            if (c.kind() != Kind::Form || o != w) return false;
            e->ignore();
            Form* f = static_cast<Form*>(&c);
            app_.dispatch([&] { f->close(); });
            return true;
        }
        case QEvent::MouseButtonDblClick: {
            auto& me = static_cast<QMouseEvent&>(*e);
            if (me.button() != Qt::LeftButton || isButton(c.kind())) return false;
            suppressRelease_ = o;
            if (c.enabled() && c.showing() && c.onDblClick) app_.dispatch(c.onDblClick);
            return !isEdit(c.kind());
        }
        case QEvent::MouseButtonPress:
            return !isEdit(c.kind()) && !isButton(c.kind()) && c.kind() != Kind::StatusBar &&
                   static_cast<QMouseEvent&>(*e).button() == Qt::LeftButton;
        case QEvent::MouseButtonRelease: {
            auto& me = static_cast<QMouseEvent&>(*e);
            if (isButton(c.kind()) || me.button() != Qt::LeftButton) return false;
            if (suppressRelease_ == o) {
                suppressRelease_ = nullptr;
                return !isEdit(c.kind());
            }
            auto* ow = static_cast<QWidget*>(o);
            if (ow->rect().contains(me.position().toPoint())) {
                app_.userClick(c);
                QMetaObject::invokeMethod(this, &QtFrontEnd::poll, Qt::QueuedConnection);
            }
            return !isEdit(c.kind());
        }
        default:
            return false;
    }
}

// ---------------------------------------------------------------- event loop and platform

void QtFrontEnd::poll() {
    // Re-entered from a handler's own waits and modal dialogs, as timers run
    // on a desktop while a message box is up; the layer's loop allows it.
    skipPump_ = true;  // already inside Qt's loop: the first pump is not needed
    app_.processMessages();
    skipPump_ = false;
    for (Form* f : QSet<Form*>(menusDirty_)) rebuildMenu(*f);
}

void QtFrontEnd::awaitFirstFrame(Form& f, int timeoutMs) {
    QWidget* win = widget(f);
    // A window is painted, and its picture handed to the screen, within the
    // handling of its first exposure (on some platforms inside show itself);
    // the loop ends right after it.
    if (!win || !win->isVisible() || (win->windowHandle() && win->windowHandle()->isExposed())) return;
    class FirstPaint : public QObject {
    public:
        explicit FirstPaint(QEventLoop& loop) : loop_(loop) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) QMetaObject::invokeMethod(&loop_, &QEventLoop::quit, Qt::QueuedConnection);
            return false;
        }

    private:
        QEventLoop& loop_;
    };
    QEventLoop loop;
    FirstPaint watch(loop);
    win->installEventFilter(&watch);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    poll_.stop();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    poll_.start(kPollMs);
    win->removeEventFilter(&watch);
}

void QtFrontEnd::pumpEvents() {
    if (skipPump_) {
        skipPump_ = false;
        return;
    }
    if (pumpDepth_ > 16) return;  // deep re-entrant waits: let the outer ones pump
    ++pumpDepth_;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    --pumpDepth_;
}

void QtFrontEnd::waitForEvents(int ms) {
    if (ms <= 0) {
        pumpEvents();
        return;
    }
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(ms);
    ++pumpDepth_;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    --pumpDepth_;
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

bool QtFrontEnd::openUrl(const std::string& url) { return QDesktopServices::openUrl(QUrl(toQ(url))); }

void QtFrontEnd::quit() { QCoreApplication::quit(); }

}  // namespace nb::ui::qt
