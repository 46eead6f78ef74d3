#pragma once
// The Qt 6 front end: mirrors every form of the toolkit layer into a top-level
// window and every control into a real widget, and feeds real input back
// through the layer (keys through Application::typeKey, clicks through
// userClick, focus through userFocus), so that all behaviour stays in the
// layer. It also serves as the layer's Platform (event pump, cursor, window
// position, web and mail links, quitting).
#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "ui/Application.h"
#include "ui/Form.h"

class QAction;
class QColor;
class QMainWindow;
class QMenu;
class QWidget;
class QKeyEvent;


namespace nb::ui::qt {

class PrintModule;

// The key stroke a Qt key event stands for: character, key code, the digit-row
// key from the physical key (so Shift and a digit is recognised on AZERTY),
// Shift and Ctrl.
KeyStroke strokeFromQt(const QKeyEvent& e);

class QtFrontEnd : public QObject, public Observer, public Platform {
    Q_OBJECT
public:
    // Plugs into app as its observer and platform and mirrors the forms that
    // already exist. Needs a QApplication.
    explicit QtFrontEnd(Application& app);
    ~QtFrontEnd() override;

    // Installs real dialogs, a real printer and the real clipboard in the
    // application. Tests that script their dialogs skip this.
    void installServices();

    QWidget* widget(const Control& c) const;   // a form's is its window
    QWidget* window(const Form& f) const;
    QWidget* clientArea(const Form& f) const;  // where the form's controls sit
    QAction* action(const Control& menuItem) const;
    // Re-reads every control of the form (fields without notifications, such
    // as word wrap or a label's transparency, are read here too).
    void refreshForm(Form& f);
    // Handles posted tasks and due layer timers; a timer calls it every few ms.
    void poll();
    // Runs Qt's event loop, without the layer's tasks and timers, until the
    // form's window has been drawn on the screen for the first time (at most
    // timeoutMs): work posted for later cannot hold up that first frame.
    void awaitFirstFrame(Form& f, int timeoutMs);
    // The window that grabs the pointer from the window system for the form
    // holding it (Application::holdCursor); null while none does.
    QWindow* pointerGrab() const { return grabbed_; }

    // Observer
    void controlAdded(Control& c) override;
    void controlRemoved(Control& c) override;
    void propertyChanged(Control& c, Prop p) override;
    void focusChanged(Control* c) override;
    void formShown(Form& f) override;
    void timerChanged(Timer& t) override;
    void formAdded(Form& f) override;
    void formRemoved(Form& f) override;
    void inputBlockChanged(bool blocked) override;

    // Platform
    void pumpEvents() override;
    void waitForEvents(int ms) override;
    bool setCursorPos(int x, int y) override;
    bool screenOrigin(const Form& f, int& x, int& y) override;
    bool workArea(const Form& f, Rect& area) override;
    bool openUrl(const std::string& url) override;
    void quit() override;
    void openMenu(Control& title) override;
    bool nativeKey(Control& box, const KeyStroke& k) override;
    Control* controlAt(Form& f, WindowPoint p, int& x, int& y) override;
    Control* controlAtScreen(int sx, int sy, int& x, int& y) override;
    void nativePress(Control& box, const MouseDown& m) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct Entry {
        QPointer<QWidget> widget;  // the mirror (a form's window)
        QPointer<QWidget> inner;   // where children go (a form's client area)
        QPointer<QAction> action;  // a menu item's
        // A memo's widget shows the memo's lines as they were at its last
        // line change taken: a change is then shown by the lines it replaced.
        bool linesShown = false;
    };
    // Where a window's client area lies from its frame's corner; none while
    // the window manager has not framed it (or where windows have no frame).
    static std::optional<QPoint> frameOffset(const QWidget& window);
    // The same for the program's windows: of one framed already.
    std::optional<QPoint> framedOffset() const;
    Entry* entry(const Control& c);
    const Entry* entry(const Control& c) const;
    void createForm(Form& f);
    void createControl(Control& c);
    QWidget* containerFor(Control& c);
    void connectSignals(Control& c, QWidget* w);
    void apply(Control& c, Prop p);
    void refresh(Control& c);
    void applyText(Control& c);
    // The parts of each kind of control, in the file of that kind.
    void applyBoxText(Control& c);
    void applyBoxExtras(Control& c);
    void applyLabelText(Control& c);
    void applyStatusPanels(Control& c);
    void applyButtonExtras(Control& c);
    void applyMenuItem(Control& c);
    void applyFont(Control& c);
    void applyColor(Control& c);
    void applyBackground(Control& c);
    // The caption's or text's colour, in a shade readable on its background.
    void applyInk(Control& c);
    QColor textBackground(const Control& c) const;
    void applyBounds(Control& c);
    void applySelection(Control& c);
    // Whether a memo's widget shows the memo's text: known, or found so by a
    // look at the whole text (after a change Qt made itself).
    bool showsMemoText(Memo& m, QWidget* w);
    void applyPicture(Control& c);
    void applyExtras(Control& c);
    void applyFocus();
    // Brings a window to the front for the layer. The window system answers
    // later with its activation; until then the request waits in activating_.
    void bringToFront(QWidget* win);
    // A window of the program shown on the screen: brought to the front now
    // if it was asked for while not mapped yet and is still the layer's.
    void exposed(QObject* o);
    // Whether the window's activation answers a request the front end made
    // for it (within kAnswerTime), that request then answered.
    bool answersRequest(QWidget* win);
    void dropSettledRequests();  // those older than kAnswerTime, or of a window gone
    void rebuildMenu(Form& f);
    void scheduleMenu(Form* f);
    void addMenuItems(Control& parent, QWidget* menuOrBar);
    void pushTextBack(Control& c);
    void pushSelectionBack(Control& c);
    bool handleKey(Control& c, QKeyEvent& e, QObject* receiver);
    // The control a key received by receiver's widget goes to.
    Control& keyTarget(Control& receiver) const;
    // Feeds one input event on c's widget to the layer; whether Qt's own
    // handling of it is to be skipped.
    bool feedInput(Control& c, QObject* o, QEvent* e, bool blocked);
    // A click on a window's menu bar made while input is blocked or held, held
    // as a click on the item under it; false when it is on no item.
    bool holdMenuBarClick(QObject* o, QEvent* e);
    // A press, release or double click made while the program holds the
    // pointer (Application::holdCursor), sent where the pointer is held
    // instead: whether e was one, to be dropped.
    bool madeWhereHeld(QObject* o, QEvent* e);
    // The program's window an object is or lies in: a widget of a mirror, or
    // the window system's window of a mirror's top-level widget; else null.
    QWidget* mirrorWindowOf(QObject* o) const;
    // The widget of the program's windows shown in front at a point of the
    // screen; null on none of them.
    QWidget* mirrorWidgetAt(QPoint global) const;
    // Whether e, pressed in c, is a shortcut of the menu of the window its
    // key goes to (Form::menuItemFor), greyed or not.
    bool menuShortcut(Control& c, const QKeyEvent& e) const;
    bool belongsToMirror(QObject* o) const;
    void forget(QWidget* w);
    // While a form holds the pointer its window grabs it, so that a press
    // anywhere on the screen is reported to that window: the window manager
    // brings no other window in front and gives it no keys. Let go while a
    // dialog or a menu is open (they take the pointer themselves) and while
    // the window is hidden; taken again after.
    void holdPointer();

    Application& app_;
    std::unordered_map<const Control*, Entry> entries_;
    QHash<const QObject*, Control*> byWidget_;
    QSet<Form*> menusDirty_;
    QTimer poll_;
    std::unique_ptr<PrintModule> printModule_;  // what the print dialogs and the printer load
    bool syncing_ = false;        // applying the layer's state to widgets
    bool replaying_ = false;      // a held editing key given to Qt's own box
    bool skipPump_ = false;
    int pumpDepth_ = 0;
    QObject* suppressRelease_ = nullptr;  // the release after a double click
    struct Request {
        QPointer<QWidget> window;
        std::chrono::steady_clock::time_point at;
    };
    // Long enough for a loaded window manager's answer: a request older than
    // that is settled, so that the user's own choice of the window later is
    // never taken for its answer.
    static constexpr std::chrono::milliseconds kAnswerTime{1500};
    std::vector<Request> activating_;  // windows brought to the front, their activation not yet in
    QSet<QWidget*> mapping_;  // brought to the front before X mapped them
    QPointer<QWindow> grabbed_;  // the window grabbing the pointer for the form holding it
    bool grabTaken_ = false;     // whether the window system has granted that grab
    std::chrono::steady_clock::time_point grabAsked_{};  // when it was last asked for
};

}  // namespace nb::ui::qt
