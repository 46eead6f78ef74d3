// Set-up, the mirrors made and removed, the layer's changes dispatched to
// the files of each control kind, focus and shown forms, and the event loop.
#include "ui/qt/QtFrontEnd.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QEvent>
#include <QEventLoop>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QUrl>
#include <QWindow>

#include <algorithm>

#include "ui/qt/QtCaptionStyle.h"
#include "ui/qt/QtClipboard.h"
#include "ui/qt/QtDialogs.h"
#include "ui/qt/QtMirror.h"
#include "ui/qt/PrintModule.h"

namespace nb::ui::qt {

namespace {

constexpr int kPollMs = 10;

// A check box or radio button is clicked anywhere on it, the free width of
// its row included, as on the desktop the windows are laid out for; Qt's own
// take only the mark and the caption's text. A click that waited while the
// program spoke lands the same way.
template <class Base>
class WholeButton : public Base {
public:
    using Base::Base;

protected:
    bool hitButton(const QPoint& at) const override { return this->rect().contains(at); }
};

}  // namespace

// ---------------------------------------------------------------- set-up

QtFrontEnd::QtFrontEnd(Application& app) : app_(app) {
    app_.setObserver(this);
    app_.setPlatform(this);
    // Menus, message boxes and hints in the desktop's face, as large as the
    // windows' own texts.
    QApplication::setFont(toScreenFont(Font{}));
    // Captions whole in controls shorter than their line.
    useCaptionStyle();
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
    printModule_ = std::make_unique<PrintModule>();
    auto printer = std::make_unique<ModulePrinter>(*printModule_, [this](const std::string& path) {
        const bool none = !printModule_->get().printersInstalled();
        app_.messageBox(std::string(none ? "Aucune imprimante n'est installée : le" : "Le") +
                            " document a été enregistré dans le fichier\n" + path,
                        "Impression", MsgButtons::Ok, MsgIcon::Information);
    });
    app_.setDialogs(std::make_unique<QtDialogs>(*printModule_, printer.get()));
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
            // Reached by Tab, not taken by a click: the focus stays in the text.
            if (!c.takesFocusOnClick()) b->setFocusPolicy(Qt::TabFocus);
            w = b;
            break;
        }
        case Kind::CheckBox: w = new WholeButton<QCheckBox>(parent); break;
        case Kind::RadioButton: {
            auto* r = new WholeButton<QRadioButton>(parent);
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
    // A change Qt makes itself in a memo's widget, told before its caret
    // moves: the widget no longer shows the memo's lines as they were.
    withTextArea(w, [this, ctl](auto* area) {
        connect(area->document(), &QTextDocument::contentsChange, this, [this, ctl](int, int, int) {
            if (Entry* e = syncing_ ? nullptr : entry(*ctl)) e->linesShown = false;
        });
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
    mapping_.remove(w);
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
        applyMenuItem(c);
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
            if (app_.activeForm() == &c) bringToFront(w);
        } else if (!c.visible() && w->isVisible()) {
            w->hide();
        }
    } else if (w->isHidden() == c.visible()) {
        w->setVisible(c.visible());
    }
}

void QtFrontEnd::applyText(Control& c) {
    QWidget* w = widget(c);
    // Read where it is shown whole: a memo's text is shown by its lines.
    auto t = [&c] { return toQ(c.text()); };
    switch (c.kind()) {
        case Kind::Form: w->setWindowTitle(t()); break;
        case Kind::Edit:
        case Kind::Memo:
        case Kind::RichEdit: applyBoxText(c); break;
        case Kind::Label:
        case Kind::Panel:
        case Kind::Image: applyLabelText(c); break;
        case Kind::Button:
        case Kind::BitButton:
        case Kind::CheckBox:
        case Kind::RadioButton: {
            auto* b = static_cast<QAbstractButton*>(w);
            if (const QString text = t(); b->text() != text) b->setText(text);
            break;
        }
        case Kind::GroupBox:
            static_cast<QGroupBox*>(w)->setTitle(static_cast<GroupBox&>(c).captionLabel() ? QString() : t());
            break;
        case Kind::StatusBar: applyStatusPanels(c); break;
        default: break;
    }
}

void QtFrontEnd::applyFont(Control& c) {
    QWidget* w = widget(c);
    QWidget* target = c.kind() == Kind::Form ? entry(c)->inner.data() : w;
    const QFont f = toScreenFont(c.font());
    if (target->font() != f) target->setFont(f);
    if (c.kind() == Kind::Edit) placeLineText(static_cast<QLineEdit*>(w), static_cast<Edit&>(c));
    applyInk(c);
}

void QtFrontEnd::applyExtras(Control& c) {
    QWidget* w = widget(c);
    // A hint is "short|long": the tip shows the short part.
    if (!c.hint.empty()) w->setToolTip(toQ(c.hint.substr(0, c.hint.find('|'))));
    switch (c.kind()) {
        case Kind::Edit:
        case Kind::Memo:
        case Kind::RichEdit: applyBoxExtras(c); break;
        case Kind::Label: static_cast<QLabel*>(w)->setWordWrap(static_cast<Label&>(c).wordWrap); break;
        case Kind::Button:
        case Kind::BitButton: applyButtonExtras(c); break;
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
    if (QApplication::activeWindow() != win && QApplication::activeModalWidget() == nullptr) bringToFront(win);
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
        bringToFront(win);
    }
    applyFocus();
}

void QtFrontEnd::dropSettledRequests() {
    const auto now = std::chrono::steady_clock::now();
    std::erase_if(activating_, [now](const Request& r) { return !r.window || now - r.at > kAnswerTime; });
}

void QtFrontEnd::bringToFront(QWidget* win) {
    dropSettledRequests();
    // Where it is the active window already, no activation comes back; where
    // it is asked for already, the window system answers both requests as
    // one.
    const bool pending =
        std::any_of(activating_.begin(), activating_.end(), [win](const Request& r) { return r.window == win; });
    if (QApplication::activeWindow() != win && !pending)
        activating_.push_back({win, std::chrono::steady_clock::now()});
    win->raise();
    // A window X has not mapped yet is brought to the front by the window
    // manager as it maps it. Asked for as well, it would be activated a
    // second time once mapped, after any window mapped meanwhile (the task
    // editor over the report that "Évaluation" opens with it): it is asked
    // for once mapped, and only if it is still the one to stand in front.
    if (QGuiApplication::platformName() == QLatin1String("xcb") &&
        !(win->windowHandle() && win->windowHandle()->isExposed())) {
        mapping_.insert(win);
        return;
    }
    win->activateWindow();
}

void QtFrontEnd::exposed(QObject* o) {
    QWidget* win = mirrorWindowOf(o);
    if (!win || !mapping_.remove(win)) return;
    QMetaObject::invokeMethod(this, &QtFrontEnd::applyFocus, Qt::QueuedConnection);
}

bool QtFrontEnd::answersRequest(QWidget* win) {
    // An answer is its own window's, whatever other window's answer came
    // before it.
    dropSettledRequests();
    auto it = std::find_if(activating_.begin(), activating_.end(), [win](const Request& r) { return r.window == win; });
    if (it == activating_.end()) return false;
    activating_.erase(it);
    return true;
}

void QtFrontEnd::timerChanged(Timer&) {}

void QtFrontEnd::inputBlockChanged(bool blocked) {
    // The pointer says the program is busy while what the pupil does waits.
    if (blocked) QApplication::setOverrideCursor(Qt::BusyCursor);
    else QApplication::restoreOverrideCursor();
}

// ---------------------------------------------------------------- event loop

void QtFrontEnd::poll() {
    // Re-entered from a handler's own waits and modal dialogs, as timers run
    // on a desktop while a message box is up; the layer's loop allows it.
    skipPump_ = true;  // already inside Qt's loop: the first pump is not needed
    app_.processMessages();
    skipPump_ = false;
    for (Form* f : QSet<Form*>(menusDirty_)) rebuildMenu(*f);
    holdPointer();
}

void QtFrontEnd::holdPointer() {
    QWindow* want = nullptr;
    const bool dialogOrMenu = QApplication::activeModalWidget() || QApplication::activePopupWidget();
    if (Form* holder = app_.pointerHolder(); holder && !dialogOrMenu)
        if (QWidget* win = window(*holder); win && win->isVisible()) want = win->windowHandle();
    if (want != grabbed_) {
        // A menu's own grab has replaced this one: letting go now would end
        // the menu's.
        if (grabbed_ && grabTaken_ && !QApplication::activePopupWidget()) grabbed_->setMouseGrabEnabled(false);
        grabbed_ = want;
        grabTaken_ = false;
        grabAsked_ = {};
    }
    // Only X lets a program grab the pointer. Refused while the window is
    // not mapped yet or another client holds a grab of its own (the window
    // manager moving a window): asked again a little later.
    const auto now = std::chrono::steady_clock::now();
    if (!grabbed_ || grabTaken_ || QGuiApplication::platformName() != QLatin1String("xcb") ||
        now - grabAsked_ < std::chrono::milliseconds(100))
        return;
    grabAsked_ = now;
    grabTaken_ = grabbed_->isExposed() && grabbed_->setMouseGrabEnabled(true);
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
    holdPointer();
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

bool QtFrontEnd::openUrl(const std::string& url) { return QDesktopServices::openUrl(QUrl(toQ(url))); }

void QtFrontEnd::quit() { QCoreApplication::quit(); }

}  // namespace nb::ui::qt
