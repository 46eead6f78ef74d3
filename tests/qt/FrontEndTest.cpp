// The Qt front end under the offscreen platform: forms and controls are
// mirrored into real widgets, real input goes through the layer, the layer's
// changes show in the widgets.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QStyle>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBlock>
#include <QTest>
#include <QTextEdit>
#include <QWindow>

#include <functional>
#include <string>
#include <vector>

#include "ui/UI.h"
#include "ui/qt/QtFonts.h"
#include "ui/qt/QtFrontEnd.h"

using namespace nb::ui;
using namespace nb::ui::qt;

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // One screen of a school laptop, 1366×768, at 96 dots to the inch.
        screens_ = QDir::temp().filePath(QStringLiteral("numbrel-test-screen-%1.json").arg(QCoreApplication::applicationPid()));
        QFile f(screens_);
        if (f.open(QIODevice::WriteOnly))
            f.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768,
                        "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        f.close();
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens_).toUtf8());
        static int argc = 1;
        static char name[] = "test_qt";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
        QApplication::setStyle(QStringLiteral("Fusion"));
    }
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete app_;
        QFile::remove(screens_);
    }

private:
    QApplication* app_ = nullptr;
    QString screens_;
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// One application with the front end and one shown form.
struct Rig {
    Application app;
    QtFrontEnd frontEnd{app};
    Form form{app, "F", "Fenêtre"};
    std::vector<std::string> log;

    Rig() { form.setBounds(10, 10, 400, 300); }
    ~Rig() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void showAndSettle() {
        form.show();
        settle();
    }
    static void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    template <class W>
    W* mirror(const Control& c) {
        return qobject_cast<W*>(frontEnd.widget(c));
    }
};

void sendKey(QWidget* w, int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// A real press and release of a mouse button at a point of the widget.
void clickAt(QWidget* w, QPoint at, Qt::MouseButton button) {
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), button, button, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// The front end as the platform, but the pointer moves where offscreen Qt
// cannot move it, as on a desktop.
class MovablePointer : public Platform {
public:
    explicit MovablePointer(QtFrontEnd& frontEnd) : frontEnd_(frontEnd) {}
    bool setCursorPos(int, int) override { return true; }
    bool screenOrigin(const Form& f, int& x, int& y) override { return frontEnd_.screenOrigin(f, x, y); }
    Control* controlAtScreen(int sx, int sy, int& x, int& y) override {
        return frontEnd_.controlAtScreen(sx, sy, x, y);
    }
    void pumpEvents() override { frontEnd_.pumpEvents(); }

private:
    QtFrontEnd& frontEnd_;
};

}  // namespace

TEST(QtFrontEnd, EveryControlKindIsMirroredAtItsPlace) {
    Rig r;
    auto* group = r.form.add<GroupBox>("Group");
    group->setBounds(200, 10, 180, 120);
    struct Case {
        Control* control;
        const char* widgetClass;
        Rect bounds;
    } cases[] = {
        {r.form.add<Edit>("Edit"), "QLineEdit", {8, 8, 100, 21}},
        {r.form.add<Memo>("Memo"), "QPlainTextEdit", {8, 40, 100, 60}},
        {r.form.add<RichEdit>("Rich"), "QTextEdit", {8, 110, 100, 60}},
        {r.form.add<Label>("Label"), "QLabel", {8, 180, 0, 0}},
        {r.form.add<Button>("Button"), "QPushButton", {8, 200, 75, 25}},
        {r.form.add<Button>("BitButton", nullptr, Kind::BitButton), "QPushButton", {90, 200, 75, 25}},
        {r.form.add<CheckBox>("Check", group), "QCheckBox", {8, 20, 100, 17}},
        {r.form.add<RadioButton>("Radio", group), "QRadioButton", {8, 40, 100, 17}},
        {group, "QGroupBox", {200, 10, 180, 120}},
        {r.form.add<Image>("Image"), "QLabel", {200, 140, 30, 30}},
        {r.form.add<Bevel>("Bevel"), "QFrame", {200, 180, 100, 2}},
        {r.form.add<Panel>("Panel"), "QLabel", {200, 190, 100, 40}},
        {r.form.add<ToolBar>("Tools"), "QFrame", {0, 240, 300, 29}},
    };
    for (const Case& c : cases)
        if (c.control != group) c.control->setBounds(c.bounds.left, c.bounds.top, c.bounds.width, c.bounds.height);
    auto* status = r.form.add<StatusBar>("Status");
    status->setText("prêt");
    auto* timer = r.form.add<Timer>("Timer");
    r.form.mainMenu = r.form.add<MenuItem>("Menu");
    auto* file = r.form.add<MenuItem>("File", r.form.mainMenu);
    file->setCaption("&Fichier");
    auto* open = r.form.add<MenuItem>("Open", file);
    open->setCaption("&Ouvrir");
    r.showAndSettle();

    for (const Case& c : cases) {
        QWidget* w = r.frontEnd.widget(*c.control);
        ASSERT_NE(w, nullptr) << c.control->name();
        EXPECT_STREQ(w->metaObject()->className(), c.widgetClass) << c.control->name();
        EXPECT_EQ(w->objectName().toStdString(), c.control->name());
        QWidget* expectedParent = c.control->parent() == &r.form ? r.frontEnd.clientArea(r.form)
                                                                 : r.frontEnd.widget(*c.control->parent());
        EXPECT_EQ(w->parentWidget(), expectedParent) << c.control->name();
        if (c.control->kind() != Kind::Label) {  // a label sizes itself to its caption
            EXPECT_EQ(w->geometry(), QRect(c.bounds.left, c.bounds.top, c.bounds.width, c.bounds.height))
                << c.control->name();
        }
        EXPECT_TRUE(w->isVisible()) << c.control->name();
    }
    auto* win = qobject_cast<QMainWindow*>(r.frontEnd.window(r.form));
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Fenêtre"));
    EXPECT_TRUE(win->isVisible());
    auto* bar = r.mirror<QStatusBar>(*status);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(win->statusBar(), bar);
    ASSERT_EQ(bar->findChildren<QLabel*>().size(), 1);
    EXPECT_EQ(bar->findChildren<QLabel*>().front()->text(), QStringLiteral("prêt"));
    EXPECT_EQ(r.frontEnd.widget(*timer), nullptr);
    ASSERT_NE(win->menuWidget(), nullptr);
    auto* menuBar = qobject_cast<QMenuBar*>(win->menuWidget());
    ASSERT_EQ(menuBar->actions().size(), 1);
    EXPECT_EQ(menuBar->actions().front()->text(), QStringLiteral("&Fichier"));
    ASSERT_NE(menuBar->actions().front()->menu(), nullptr);
    QAction* openAction = r.frontEnd.action(*open);
    ASSERT_NE(openAction, nullptr);
    int opened = 0;
    open->onClick = [&] { ++opened; };
    openAction->trigger();
    EXPECT_EQ(opened, 1);
}

TEST(QtFrontEnd, KeyTypedInTheRealBoxRunsTheLayersHandlersInOrder) {
    Rig r;
    auto* e = r.form.add<Edit>("E");
    e->setBounds(8, 8, 100, 21);
    e->onKeyDown = [&](KeyEvent& k) { r.log.push_back("down " + std::to_string(k.key) + (k.shift ? " shift" : "")); };
    e->onKeyPress = [&](char32_t& ch) {
        r.log.push_back("press " + utf8::encode(ch));
        if (ch == U'x') ch = 0;  // this box refuses x
    };
    e->onChange = [&] { r.log.push_back("change " + e->text()); };
    e->onKeyUp = [&](KeyEvent& k) { r.log.push_back("up " + std::to_string(k.key)); };
    r.showAndSettle();
    auto* le = r.mirror<QLineEdit>(*e);
    ASSERT_NE(le, nullptr);

    sendKey(le, Qt::Key_5, QStringLiteral("5"), Qt::ShiftModifier);
    sendKey(le, Qt::Key_X, QStringLiteral("x"));
    sendKey(le, Qt::Key_Backspace, QString());
    EXPECT_EQ(r.log, (std::vector<std::string>{"down 53 shift", "press 5", "change 5", "up 53", "down 88", "press x",
                                               "up 88", "down 8", "press \b", "change ", "up 8"}));
    EXPECT_EQ(le->text(), QString());
    EXPECT_EQ(e->text(), "");
}

TEST(QtFrontEnd, KeyStrokesFromQtEvents) {
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        QString text;
        KeyStroke want;
    } cases[] = {
        {Qt::Key_7, Qt::ShiftModifier, "7", {'7', U'7', 7, true, false}},
        {Qt::Key_A, Qt::NoModifier, "a", {'A', U'a', -1, false, false}},
        {Qt::Key_2, Qt::KeypadModifier, "2", {0x62, U'2', -1, false, false}},
        {Qt::Key_V, Qt::ControlModifier, "\x16", {'V', 0x16, -1, false, true}},
        {Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier, "", {'Z', 0x1A, -1, false, true, true}},
        {Qt::Key_Return, Qt::NoModifier, "\r", {vk::Return, U'\r', -1, false, false}},
        {Qt::Key_Backtab, Qt::ShiftModifier, "", {vk::Tab, U'\t', -1, true, false}},
        {Qt::Key_Left, Qt::NoModifier, "", {vk::Left, 0, -1, false, false}},
        {Qt::Key_Shift, Qt::NoModifier, "", {vk::Shift, 0, -1, true, false}},
        {Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("é"), {0, U'é', -1, false, false}},
    };
    for (const Case& c : cases) {
        QKeyEvent e(QEvent::KeyPress, c.key, c.mods, c.text);
        KeyStroke k = strokeFromQt(e);
        EXPECT_EQ(k.key, c.want.key) << c.key;
        EXPECT_EQ(k.ch, c.want.ch) << c.key;
        EXPECT_EQ(k.digitRow, c.want.digitRow) << c.key;
        EXPECT_EQ(k.shift, c.want.shift) << c.key;
        EXPECT_EQ(k.ctrl, c.want.ctrl) << c.key;
        EXPECT_EQ(k.alt, c.want.alt) << c.key;
    }
}

TEST(QtFrontEnd, LayerChangesShowInTheWidgets) {
    Rig r;
    auto* e = r.form.add<Edit>("E");
    auto* m = r.form.add<Memo>("M");
    auto* g = r.form.add<GroupBox>("G");
    auto* c = r.form.add<CheckBox>("C");
    r.showAndSettle();
    auto* le = r.mirror<QLineEdit>(*e);
    auto* pe = r.mirror<QPlainTextEdit>(*m);
    auto* gb = r.mirror<QGroupBox>(*g);
    auto* cb = r.mirror<QCheckBox>(*c);
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool()> shown;
    } cases[] = {
        {"text", [&] { e->setText("42"); }, [&] { return le->text() == "42"; }},
        {"memo lines", [&] { m->setLines({"a", "b"}); }, [&] { return pe->toPlainText() == "a\nb"; }},
        // Colours that stand out by 4.5:1 as they are, as a text of the default size needs.
        {"font colour", [&] { e->setFontColor(clMaroon); },
         [&] { return le->palette().color(QPalette::Text) == QColor(128, 0, 0); }},
        {"background", [&] { e->setColor(clAqua); },
         [&] { return le->palette().color(QPalette::Base) == QColor(0, 255, 255); }},
        {"hidden", [&] { e->hide(); }, [&] { return le->isHidden(); }},
        {"shown again", [&] { e->show(); }, [&] { return le->isVisible(); }},
        {"disabled, its maroon caption greyed", [&] { e->setEnabled(false); },
         [&] { return !le->isEnabled() && le->palette().color(QPalette::Disabled, QPalette::Text) != QColor(128, 0, 0); }},
        {"read-only", [&] { m->setReadOnly(true); }, [&] { return pe->isReadOnly(); }},
        {"moved", [&] { e->setBounds(5, 6, 70, 22); }, [&] { return le->geometry() == QRect(5, 6, 70, 22); }},
        {"selection", [&] { m->setSelection(3, 1); },  // "a\r\n" is three characters in the layer, "a\n" two in Qt
         [&] { return pe->textCursor().selectionStart() == 2 && pe->textCursor().selectedText() == "b"; }},
        {"group caption and its colour", [&] { g->setCaption("Titre"), g->setFontColor(clNavy); },
         [&] { return gb->title() == "Titre" && gb->palette().color(QPalette::WindowText) == QColor(0, 0, 128); }},
        {"checked", [&] { c->setChecked(true); }, [&] { return cb->isChecked(); }},
        {"check box background",
         [&] {
             c->setBounds(0, 0, 100, 17);
             c->setColor(clYellow);
         },
         [&] { return cb->grab().toImage().pixelColor(95, 8) == QColor(255, 255, 0); }},
        {"bold font",
         [&] {
             Font f = c->font();
             f.name = "Arial";
             f.style.bold = true;
             f.size = 12;
             c->setFont(f);
         },
         [&] { return cb->font().bold() && cb->font().pixelSize() == 16; }},
        {"form caption", [&] { r.form.setCaption("Autre"); },
         [&] { return r.frontEnd.window(r.form)->windowTitle() == "Autre"; }},
    };
    for (const Case& k : cases) {
        k.change();
        EXPECT_TRUE(k.shown()) << k.what;
    }
}

TEST(QtFrontEnd, ScreenFontsAreSizedOnTheLayersPixelGrid) {
    struct Case {
        const char* name;
        int points;
        int pixels;
        bool bold = false;
    } cases[] = {{"Arial", 12, 16}, {"Arial", 16, 21}, {"Courier New", 14, 19}, {"MS Sans Serif", 22, 27},
                 {"Verdana", 12, 16, true}};
    for (const Case& c : cases) {
        Font f;
        f.name = c.name;
        f.size = c.points;
        f.style.bold = c.bold;
        EXPECT_EQ(toScreenFont(f).pixelSize(), c.pixels) << c.name << ' ' << c.points;
        EXPECT_EQ(toQFont(f).pointSize(), c.points) << c.name;  // paper keeps points
    }
    // A small face is drawn at the least size whose capitals are 10 pixels
    // tall; paper keeps its points.
    for (const char* name : {"MS Sans Serif", "Arial", "Courier New", "Times New Roman", "Verdana"})
        for (int points : {6, 8, 9}) {
            Font f;
            f.name = name;
            f.size = points;
            const QFont q = toScreenFont(f);
            QFont less(q);
            less.setPixelSize(q.pixelSize() - 1);
            EXPECT_GE(QFontMetrics(q).tightBoundingRect(QStringLiteral("H")).height(), kMinCapitalPixels) << name << ' ' << points;
            EXPECT_LT(QFontMetrics(less).tightBoundingRect(QStringLiteral("H")).height(), kMinCapitalPixels) << name << ' ' << points;
            EXPECT_EQ(toQFont(f).pointSize(), points) << name;
        }
    // A caption laid out 560 pixels wide in the default face fits there.
    const QFontMetrics m(toScreenFont(Font{}));
    EXPECT_LE(m.horizontalAdvance(QStringLiteral("Software dynamique et interactive avec vocal synthèse. Une nouvelle guide pour")),
              560);
}

TEST(QtFrontEnd, GraphicControlsLieBeneathWindowedSiblings) {
    Rig r;
    auto* edit = r.form.add<Edit>("E");
    edit->setBounds(10, 10, 100, 21);
    auto* bevel = r.form.add<Bevel>("B");
    bevel->setBounds(0, 0, 200, 60);
    auto* line = r.form.add<Label>("L");
    line->setCaption("______________");
    line->setBounds(0, 12, 0, 0);
    auto* button = r.form.add<Button>("Btn");
    button->setBounds(120, 10, 60, 25);
    r.showAndSettle();
    // Bottom to top: graphic ones in the order made, then windowed ones in theirs.
    QList<QWidget*> order;
    for (QObject* o : r.frontEnd.clientArea(r.form)->children())
        if (auto* w = qobject_cast<QWidget*>(o)) order.append(w);
    EXPECT_EQ(order, (QList<QWidget*>{r.frontEnd.widget(*bevel), r.frontEnd.widget(*line), r.frontEnd.widget(*edit),
                                      r.frontEnd.widget(*button)}));
    // The line drawn across the box shows only around it.
    EXPECT_EQ(r.frontEnd.clientArea(r.form)->childAt(20, 20), r.frontEnd.widget(*edit));
}

TEST(QtFrontEnd, MenuSeparatorsStayPlainLines) {
    Rig r;
    r.form.mainMenu = r.form.add<MenuItem>("Menu");
    auto* file = r.form.add<MenuItem>("File", r.form.mainMenu);
    file->setCaption("Fichier");
    for (const char* name : {"Open", "N1", "Quit"}) r.form.add<MenuItem>(name, file)->setCaption(name[0] == 'N' ? "-" : name);
    r.showAndSettle();
    r.frontEnd.refreshForm(r.form);  // as when the window is shown again
    QAction* separator = r.frontEnd.action(*r.form.find("N1"));
    ASSERT_NE(separator, nullptr);
    EXPECT_TRUE(separator->isSeparator());
    EXPECT_TRUE(separator->text().isEmpty());
    EXPECT_EQ(r.frontEnd.action(*r.form.find("Quit"))->text(), QStringLiteral("Quit"));
}

// A shortcut of the window's menu, typed as Qt's own shortcut handling
// delivers it, goes to the menu by the layer's one rule, before the box's
// own keys: an enabled item runs; a greyed one does nothing, and the box
// does not paste in its stead; a stroke that is no shortcut of the menu's is
// the box's own (Ctrl+A selects all), and so is one with more keys held than
// the menu shows (Ctrl+Alt+Z, Ctrl+Shift+Z are not Ctrl+Z).
TEST(QtFrontEnd, MenuShortcutsComeBeforeTheBoxsOwnKeys) {
    Rig r;
    r.form.mainMenu = r.form.add<MenuItem>("Menu");
    auto* edit = r.form.add<MenuItem>("EditMenu", r.form.mainMenu);
    edit->setCaption("Edit");
    int undos = 0, pastes = 0;
    auto* undo = r.form.add<MenuItem>("Undo", edit);
    undo->setCaption("Undo");
    undo->shortcut = "Ctrl+Z";
    undo->onClick = [&] { ++undos; };
    auto* paste = r.form.add<MenuItem>("Paste", edit);
    paste->setCaption("Paste");
    paste->shortcut = "Ctrl+V";
    paste->setEnabled(false);
    paste->onClick = [&] { ++pastes; };
    auto* memo = r.form.add<Memo>("M");
    memo->setBounds(0, 0, 200, 100);
    memo->setText("12");
    r.app.clipboard().setText("34");
    r.showAndSettle();
    memo->setFocus();
    auto* pe = r.mirror<QPlainTextEdit>(*memo);
    pe->window()->activateWindow();
    for (int i = 0; i < 100 && QApplication::focusWidget() != pe; ++i) Rig::settle();
    ASSERT_EQ(QApplication::focusWidget(), pe);
    struct Case {
        int key;
        Qt::KeyboardModifiers with;
        int undos, pastes;  // the items' runs so far
        int selected;       // characters selected in the box after it
    } cases[] = {{Qt::Key_Z, Qt::ControlModifier, 1, 0, 0},
                 {Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier, 1, 0, 0},
                 {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, 1, 0, 0},
                 {Qt::Key_V, Qt::ControlModifier, 1, 0, 0},
                 {Qt::Key_A, Qt::ControlModifier, 1, 0, 2}};
    for (const Case& c : cases) {
        QTest::keyClick(pe, Qt::Key(c.key), c.with);
        Rig::settle();
        EXPECT_EQ(undos, c.undos) << c.key;
        EXPECT_EQ(pastes, c.pastes) << c.key;
        EXPECT_EQ(memo->text(), "12") << c.key;
        EXPECT_EQ(pe->toPlainText(), QStringLiteral("12")) << c.key;
        EXPECT_EQ(memo->selLength(), c.selected) << c.key;
    }
}

TEST(QtFrontEnd, DesktopFontsMapToInstalledFamilies) {
    for (const char* name : {"MS Sans Serif", "Verdana", "Arial", "Courier New", "Times New Roman"}) {
        const QString family = familyFor(name);
        EXPECT_FALSE(family.isEmpty()) << name;
        QFont f(family);
        EXPECT_EQ(QFontInfo(f).family(), family) << name << " -> " << family.toStdString();
    }
    EXPECT_TRUE(QFontInfo(QFont(familyFor("Courier New"))).fixedPitch());
}

TEST(QtFrontEnd, EditsMadeByQtItselfReachTheLayer) {
    Rig r;
    auto* m = r.form.add<Memo>("M");
    int changes = 0;
    m->onChange = [&] { ++changes; };
    m->setLines({"un", "deux"});
    changes = 0;
    r.showAndSettle();
    auto* pe = r.mirror<QPlainTextEdit>(*m);
    // A paste from the context menu or a middle click goes straight into the widget.
    QTextCursor cur = pe->textCursor();
    cur.movePosition(QTextCursor::End);
    pe->setTextCursor(cur);
    pe->insertPlainText(QStringLiteral("\ntrois"));
    EXPECT_EQ(m->text(), "un\r\ndeux\r\ntrois");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(m->modified);
    // Extending the selection is Qt's own; the layer's selection follows, and
    // the next key typed through the layer replaces it.
    for (int i = 0; i < 5; ++i) sendKey(pe, Qt::Key_Left, QString(), Qt::ShiftModifier);
    EXPECT_EQ(m->selText(), "trois");
    sendKey(pe, Qt::Key_X, QStringLiteral("x"));
    EXPECT_EQ(m->text(), "un\r\ndeux\r\nx");
    // Lines are walked by the layer; the real caret follows.
    sendKey(pe, Qt::Key_Up, QString());
    sendKey(pe, Qt::Key_Home, QString());
    EXPECT_EQ(m->selStart(), 4);  // after "un\r\n"
    EXPECT_EQ(pe->textCursor().position(), 3);
    sendKey(pe, Qt::Key_Y, QStringLiteral("y"));
    EXPECT_EQ(m->text(), "un\r\nydeux\r\nx");
    // Read-only: Qt refuses, and so does the layer.
    m->setReadOnly(true);
    pe->insertPlainText(QStringLiteral("!"));
    EXPECT_EQ(m->text(), "un\r\nydeux\r\nx");
    EXPECT_EQ(pe->toPlainText(), QStringLiteral("un\nydeux\nx"));
}

// Keys typed in a memo's real widget: after each the widget shows the memo's
// text and selection, and lines the key did not change are the widget's own
// still (a mark kept on the first line survives: the text is not written
// into the widget whole). Ctrl+Home and Ctrl+End reach the ends of the text,
// with Shift selecting up to there, as Qt's own widget does.
TEST(QtFrontEnd, AMemoShowsEachKeyByTheLinesItChanged) {
    Rig r;
    auto* m = r.form.add<Memo>("M");
    m->setBounds(0, 0, 380, 280);
    std::vector<std::string> lines;
    for (int i = 0; i < 300; ++i) lines.push_back("ligne " + std::to_string(i) + " é=");
    m->setLines(lines);
    r.showAndSettle();
    auto* pe = r.mirror<QPlainTextEdit>(*m);
    m->setFocus();
    m->setSelection(int(utf8::length(m->text().substr(0, m->text().find("ligne 150")))) + 3, 0);
    r.settle();
    pe->document()->firstBlock().setUserState(7);
    // The widget's position of a layer's: each CR LF before it is one
    // character there.
    auto qtPos = [&](int pos) {
        const std::string before = m->text().substr(0, utf8::offset(m->text(), pos));
        int pairs = 0;
        for (std::size_t i = 0; i + 1 < before.size(); ++i) pairs += before[i] == '\r' && before[i + 1] == '\n';
        return pos - pairs;
    };
    struct Row {
        const char* what;
        int key;
        QString text;
        Qt::KeyboardModifiers mods;
        int selStart = -1, selLength = -1;  // where the layer's selection must be, when checked
    };
    const int n = m->length();
    const Row rows[] = {
        {"a letter", Qt::Key_X, "x", Qt::NoModifier},
        // What is alike at the start and at the end of the changed line
        // overlaps in a run of one letter: only the one taken goes.
        {"the same letter again", Qt::Key_X, "x", Qt::NoModifier},
        {"backspace in a run of one letter", Qt::Key_Backspace, "", Qt::NoModifier},
        {"return", Qt::Key_Return, "\r", Qt::NoModifier},
        {"backspace takes the break back whole", Qt::Key_Backspace, "", Qt::NoModifier},
        {"delete", Qt::Key_Delete, "", Qt::NoModifier},
        {"up", Qt::Key_Up, "", Qt::NoModifier},
        {"end", Qt::Key_End, "", Qt::NoModifier},
        {"down", Qt::Key_Down, "", Qt::NoModifier},
        {"ctrl+end", Qt::Key_End, "", Qt::ControlModifier, n, 0},
        {"a letter at the end", Qt::Key_Y, "y", Qt::NoModifier, n + 1, 0},
        {"page up", Qt::Key_PageUp, "", Qt::NoModifier},
        {"shift+down", Qt::Key_Down, "", Qt::ShiftModifier},
        {"a letter over the selection", Qt::Key_Z, "z", Qt::NoModifier},
        {"left", Qt::Key_Left, "", Qt::NoModifier},
        {"ctrl+home", Qt::Key_Home, "", Qt::ControlModifier, 0, 0},
        {"ctrl+end again", Qt::Key_End, "", Qt::ControlModifier},
        {"shift+ctrl+home", Qt::Key_Home, "", Qt::ShiftModifier | Qt::ControlModifier},
        {"shift+ctrl+end", Qt::Key_End, "", Qt::ShiftModifier | Qt::ControlModifier},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const int caret = m->selStart() + m->selLength();
        sendKey(pe, row.key, row.text, row.mods);
        r.settle();
        ASSERT_EQ(pe->toPlainText(), linesToQ(m->text()));
        const QTextCursor cur = pe->textCursor();
        EXPECT_EQ(cur.selectionStart(), qtPos(m->selStart()));
        EXPECT_EQ(cur.selectionEnd(), qtPos(m->selStart() + m->selLength()));
        if (row.selStart >= 0) {
            EXPECT_EQ(m->selStart(), row.selStart);
            EXPECT_EQ(m->selLength(), row.selLength);
        }
        if (row.mods == (Qt::ShiftModifier | Qt::ControlModifier)) {
            // From the caret to the start, or to the end, of the text.
            const bool home = row.key == Qt::Key_Home;
            EXPECT_EQ(m->selStart(), home ? 0 : caret);
            EXPECT_EQ(m->selStart() + m->selLength(), home ? caret : m->length());
        }
        EXPECT_EQ(pe->document()->firstBlock().userState(), 7);
    }
}

TEST(QtFrontEnd, VerticalTabsShowAsLineBreaksAndComeBackUnchanged) {
    Rig r;
    auto* m = r.form.add<Memo>("Words");
    m->setText("quatre mille \vsept");
    r.showAndSettle();
    auto* pe = r.mirror<QPlainTextEdit>(*m);
    EXPECT_EQ(pe->document()->toRawText(), QStringLiteral("quatre mille ") + QChar(0x2028) + QStringLiteral("sept"));
    QTextCursor cur = pe->textCursor();
    cur.movePosition(QTextCursor::End);
    pe->setTextCursor(cur);
    pe->insertPlainText(QStringLiteral("!"));
    EXPECT_EQ(m->text(), "quatre mille \vsept!");
}

TEST(QtFrontEnd, TheMouseOnAControlShowsItsHint) {
    Rig r;
    auto* b = r.form.add<Button>("B");
    b->hint = "Nuovo|Crea un nuovo file";
    auto* plain = r.form.add<Button>("Plain");
    std::vector<std::string> hints;
    r.app.onHint = [&](const std::string& h) { hints.push_back(h); };
    r.showAndSettle();
    for (Control* c : {static_cast<Control*>(b), static_cast<Control*>(plain)}) {
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(r.frontEnd.widget(*c), &enter);
    }
    EXPECT_EQ(hints, std::vector<std::string>{"Nuovo|Crea un nuovo file"});
}

TEST(QtFrontEnd, ClicksGoThroughTheLayer) {
    Rig r;
    auto* b = r.form.add<Button>("B");
    auto* c = r.form.add<CheckBox>("C");
    auto* l = r.form.add<Label>("L");
    l->setCaption("cellule");
    int clicks = 0, checks = 0, labelClicks = 0;
    b->onClick = [&] { ++clicks; };
    c->onClick = [&] { ++checks; };
    l->onClick = [&] { ++labelClicks; };
    r.showAndSettle();
    r.mirror<QPushButton>(*b)->click();
    r.mirror<QCheckBox>(*c)->click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(c->checked());
    EXPECT_TRUE(r.mirror<QCheckBox>(*c)->isChecked());
    QWidget* lw = r.frontEnd.widget(*l);
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, lw->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, lw->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(lw, &press);
    QApplication::sendEvent(lw, &release);
    EXPECT_EQ(labelClicks, 1);
    // While input is blocked, the user's clicks and keys reach nothing.
    {
        Application::InputBlock block(r.app);
        QApplication::sendEvent(lw, &press);
        QApplication::sendEvent(lw, &release);
        r.mirror<QCheckBox>(*c)->click();
    }
    EXPECT_EQ(labelClicks, 1);
    EXPECT_TRUE(c->checked());
    EXPECT_TRUE(r.mirror<QCheckBox>(*c)->isChecked());
}

TEST(QtFrontEnd, KeysHeldWhileInputWasBlockedLandWhereTheTypingLeftTheCaret) {
    // The pupil types two letters while the tutor speaks, then acts on the
    // same box in the moment after the speech, before the held letters are
    // delivered: Qt's own handling of that act must not move the caret
    // ahead of them.
    struct Case {
        const char* name;
        std::function<void(QLineEdit*)> act;
    } cases[] = {
        {"a click at the start of the box", [](QLineEdit* le) { clickAt(le, QPoint(2, 5), Qt::LeftButton); }},
        {"Shift+Home", [](QLineEdit* le) { sendKey(le, Qt::Key_Home, QString(), Qt::ShiftModifier); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Rig r;
        auto* e = r.form.add<Edit>("E");
        e->setBounds(10, 10, 120, 24);
        e->setText("ab");
        r.showAndSettle();
        e->setFocus();
        e->setSelection(2, 0);
        Rig::settle();
        auto* le = r.mirror<QLineEdit>(*e);
        ASSERT_TRUE(le->hasFocus());
        {
            Application::InputBlock block(r.app);
            sendKey(le, Qt::Key_C, QStringLiteral("c"));
            sendKey(le, Qt::Key_D, QStringLiteral("d"));
        }
        ASSERT_TRUE(r.app.holdingInput());
        k.act(le);
        r.app.processMessages();
        Rig::settle();
        EXPECT_FALSE(r.app.holdingInput());
        EXPECT_EQ(e->text(), "abcd");
        EXPECT_EQ(le->text(), QStringLiteral("abcd"));
    }
}

TEST(QtFrontEnd, MenuBarClicksMadeWhileInputIsBlockedWaitAndReachTheirItem) {
    // A pupil clicks a button, then the menu bar, while the tutor speaks:
    // nothing happens until the speech ends, then each click in the order
    // made, to what it was aimed at.
    struct Click {
        const char* on;  // a menu bar title, or the button "B"
        Qt::MouseButton button;
    };
    struct Case {
        const char* name;
        std::vector<Click> clicks;
        std::vector<std::string> ran;  // the handlers, in order
        const char* opened;            // the title whose menu is open at the end
    } cases[] = {
        {"a plain item after the button", {{"B", Qt::LeftButton}, {"Aide", Qt::LeftButton}}, {"B", "Aide"}, nullptr},
        {"a title after the button", {{"B", Qt::LeftButton}, {"Fichier", Qt::LeftButton}}, {"B", "Fichier"}, "Fichier"},
        {"a right click on a title", {{"Fichier", Qt::RightButton}}, {}, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Rig r;
        r.form.mainMenu = r.form.add<MenuItem>("Menu");
        auto* file = r.form.add<MenuItem>("Fichier", r.form.mainMenu);
        file->setCaption("Fichier");
        r.form.add<MenuItem>("Ouvrir", file)->setCaption("Ouvrir");
        auto* help = r.form.add<MenuItem>("Aide", r.form.mainMenu);
        help->setCaption("Aide");
        auto* b = r.form.add<Button>("B");
        b->setBounds(10, 10, 80, 25);
        for (Control* c : {static_cast<Control*>(file), static_cast<Control*>(help), static_cast<Control*>(b)})
            c->onClick = [&r, c] { r.log.push_back(c->name()); };
        r.showAndSettle();
        auto* bar = qobject_cast<QMainWindow*>(r.frontEnd.window(r.form))->menuBar();
        ASSERT_NE(bar, nullptr);
        {
            Application::InputBlock block(r.app);
            for (const Click& c : k.clicks) {
                if (std::string(c.on) == "B") clickAt(r.frontEnd.widget(*b), QPoint(5, 5), c.button);
                else clickAt(bar, bar->actionGeometry(r.frontEnd.action(*r.form.find(c.on))).center(), c.button);
            }
            Rig::settle();
            EXPECT_TRUE(r.log.empty());
            EXPECT_EQ(bar->activeAction(), nullptr);
        }
        r.app.processMessages();
        Rig::settle();
        EXPECT_EQ(r.log, k.ran);
        QMenu* open = nullptr;
        for (auto* m : bar->findChildren<QMenu*>())
            if (m->isVisible()) open = m;
        if (k.opened) {
            ASSERT_NE(open, nullptr);
            EXPECT_EQ(open->menuAction(), r.frontEnd.action(*r.form.find(k.opened)));
            open->close();
        } else {
            EXPECT_EQ(open, nullptr);
        }
    }
}

TEST(QtFrontEnd, FocusFollowsTheLayerBothWays) {
    Rig r;
    auto* a = r.form.add<Edit>("A");
    auto* b = r.form.add<Edit>("B");
    auto* c = r.form.add<Edit>("C");
    a->setBounds(8, 8, 80, 21);
    b->setBounds(8, 40, 80, 21);
    c->setBounds(8, 70, 80, 21);
    a->tabOrder = 0, b->tabOrder = 2, c->tabOrder = 1;
    std::vector<std::string> log;
    a->onExit = [&] { log.push_back("exit A"); };
    b->onEnter = [&] { log.push_back("enter B"); };
    r.showAndSettle();
    a->setFocus();
    Rig::settle();
    EXPECT_TRUE(r.frontEnd.widget(*a)->hasFocus());
    r.frontEnd.widget(*b)->setFocus(Qt::MouseFocusReason);  // the user clicks into B
    Rig::settle();
    EXPECT_TRUE(b->focused());
    EXPECT_EQ(log, (std::vector<std::string>{"exit A", "enter B"}));
    // Tab walks the layer's tab order, past a disabled box.
    c->setEnabled(false);
    sendKey(r.frontEnd.widget(*b), Qt::Key_Tab, QStringLiteral("\t"));
    Rig::settle();
    EXPECT_TRUE(a->focused());
    EXPECT_TRUE(r.frontEnd.widget(*a)->hasFocus());
}

// A click on a tool bar's button leaves the keyboard in the text: the next
// letter goes on there, a Return does not press the button again. Qt gives
// a widget the focus on a user's click by its focus policy alone, so the
// real button must not take a click's focus; a button elsewhere does.
TEST(QtFrontEnd, AToolBarButtonClickedLeavesTheCaretInTheText) {
    Rig r;
    auto* memo = r.form.add<Memo>("M");
    memo->setBounds(8, 40, 300, 120);
    auto* bar = r.form.add<ToolBar>("Tools");
    bar->setBounds(0, 0, 400, 29);
    auto* save = r.form.add<Button>("Save", bar);
    save->setBounds(4, 2, 23, 22);
    auto* other = r.form.add<Button>("Other");
    other->setBounds(8, 200, 80, 25);
    int saves = 0;
    save->onClick = [&] { ++saves; };
    r.showAndSettle();
    EXPECT_FALSE(r.frontEnd.widget(*save)->focusPolicy() & Qt::ClickFocus);
    EXPECT_TRUE(r.frontEnd.widget(*save)->focusPolicy() & Qt::TabFocus);  // still reached by Tab
    EXPECT_TRUE(r.frontEnd.widget(*other)->focusPolicy() & Qt::ClickFocus);
    memo->setFocus();
    Rig::settle();
    sendKey(QApplication::focusWidget(), Qt::Key_A, QStringLiteral("a"));
    clickAt(r.frontEnd.widget(*save), QPoint(5, 5), Qt::LeftButton);
    Rig::settle();
    EXPECT_EQ(saves, 1);
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget(), r.frontEnd.widget(*memo));
    EXPECT_TRUE(memo->focused());
    sendKey(QApplication::focusWidget(), Qt::Key_B, QStringLiteral("b"));
    sendKey(QApplication::focusWidget(), Qt::Key_Return, QStringLiteral("\r"));
    Rig::settle();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(memo->text().substr(0, 2), "ab");
}

// The layer moves the focus in a window and opens another before Qt has
// followed (clicks that waited while the program spoke, the last opening a
// window): brought back to the front, the first window gives the focus to the
// box the layer had focused there, not to the one Qt remembered.
TEST(QtFrontEnd, AWindowBackInFrontFocusesTheLayersBox) {
    Rig r;
    auto* a = r.form.add<Edit>("A");
    auto* b = r.form.add<Edit>("B");
    a->setBounds(8, 8, 80, 21);
    b->setBounds(8, 40, 80, 21);
    Form other{r.app, "G", "Autre"};
    other.setBounds(200, 200, 200, 100);
    other.add<Edit>("C")->setBounds(8, 8, 80, 21);
    r.showAndSettle();
    a->setFocus();
    Rig::settle();
    ASSERT_TRUE(r.frontEnd.widget(*a)->hasFocus());
    b->setFocus();
    other.show();
    Rig::settle();
    ASSERT_EQ(r.app.activeForm(), &other);
    QApplication::setActiveWindow(r.frontEnd.window(r.form));  // the user brings it back
    Rig::settle();
    EXPECT_EQ(r.app.activeForm(), &r.form);
    EXPECT_TRUE(b->focused());
    EXPECT_TRUE(r.frontEnd.widget(*b)->hasFocus());
}

// A window that gives the focus back to its box, its button having opened
// another window: brought back by the user (its title bar, or the other
// window closed), the real focus is in the box, and the keys typed there go
// to it, not to the button.
TEST(QtFrontEnd, AWindowBackFromTheOneItsButtonOpenedFocusesItsBox) {
    for (const bool closeOther : {false, true}) {
        SCOPED_TRACE(closeOther ? "the other window closed" : "by the title bar");
        Rig r;
        r.form.returnFocusToBox = true;
        auto* a = r.form.add<Edit>("A");
        a->setBounds(8, 8, 80, 21);
        auto* open = r.form.add<Button>("Open");
        open->setBounds(8, 40, 80, 25);
        Form other{r.app, "G", "Autre"};
        other.setBounds(200, 200, 200, 100);
        other.add<Button>("Ok")->setBounds(8, 8, 80, 25);
        int opened = 0;
        open->onClick = [&] {
            ++opened;
            other.show();
        };
        r.showAndSettle();
        a->setFocus();
        Rig::settle();
        sendKey(r.frontEnd.widget(*a), Qt::Key_7, QStringLiteral("7"));
        clickAt(r.frontEnd.widget(*open), QPoint(10, 10), Qt::LeftButton);
        Rig::settle();
        ASSERT_EQ(r.app.activeForm(), &other);
        if (closeOther) {
            r.frontEnd.window(other)->close();
            Rig::settle();
            ASSERT_FALSE(other.visible());
        }
        QApplication::setActiveWindow(r.frontEnd.window(r.form));
        Rig::settle();
        EXPECT_TRUE(a->focused());
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget(), r.frontEnd.widget(*a));
        sendKey(QApplication::focusWidget(), Qt::Key_Space, QStringLiteral(" "));
        Rig::settle();
        EXPECT_EQ(a->text(), "7 ");
        EXPECT_EQ(opened, 1);
    }
}

// While a form holds the pointer its window grabs it from the window system,
// so that a press anywhere on the screen is reported to it and the window
// manager brings no other window in front. It lets go while a dialog or a
// menu is open (they take the pointer themselves) and while the window is
// hidden, and takes it again after; once the pointer is free nothing grabs.
TEST(QtFrontEnd, TheWindowHoldingThePointerGrabsIt) {
    Rig r;
    MovablePointer pointer(r.frontEnd);
    r.app.setPlatform(&pointer);
    Form other{r.app, "G", "Autre"};
    other.setBounds(500, 10, 200, 200);
    other.show();
    Rig::settle();
    r.showAndSettle();
    QWidget* win = r.frontEnd.window(r.form);
    QWindow* held = win->windowHandle();
    ASSERT_TRUE(held);
    auto grabAfter = [&](const std::function<void()>& step) {
        step();
        Rig::settle();
        r.frontEnd.poll();
        return r.frontEnd.pointerGrab();
    };
    EXPECT_EQ(grabAfter([] {}), nullptr) << "nothing held";
    EXPECT_EQ(grabAfter([&] { r.app.holdCursor(60, 60, &r.form); }), held) << "held";
    {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Numbrel"), QStringLiteral("Bravo"));
        box.setWindowModality(Qt::ApplicationModal);
        EXPECT_EQ(grabAfter([&] { box.show(); }), nullptr) << "a dialog open";
        EXPECT_EQ(grabAfter([&] { box.hide(); }), held) << "the dialog closed";
    }
    {
        QMenu menu(win);
        menu.addAction(QStringLiteral("Copier"));
        EXPECT_EQ(grabAfter([&] { menu.popup(win->mapToGlobal(QPoint(80, 80))); }), nullptr) << "a menu open";
        EXPECT_EQ(grabAfter([&] { menu.close(); }), held) << "the menu closed";
    }
    EXPECT_EQ(grabAfter([&] { r.form.hide(); }), nullptr) << "the window hidden";
    EXPECT_EQ(grabAfter([&] { r.form.show(); }), held) << "shown again";
    EXPECT_EQ(grabAfter([&] { r.app.releaseCursor(); }), nullptr) << "the pointer free";
    r.app.setPlatform(&r.frontEnd);
}

// Where the window system lets another window of the program become the
// active one while a form holds the pointer (its grab not granted yet), the
// holding window comes back in front and keeps the caret: a key the other
// window's box gets goes into the holding window's box. Once the pointer is
// free the user's choice of window counts again.
TEST(QtFrontEnd, NoOtherWindowBecomesActiveWhileAFormHoldsThePointer) {
    Rig r;
    MovablePointer pointer(r.frontEnd);
    r.app.setPlatform(&pointer);
    auto* cell = r.form.add<Edit>("Cell");
    cell->setBounds(8, 8, 80, 21);
    Form other{r.app, "G", "Autre"};
    other.setBounds(500, 10, 200, 200);
    auto* memo = other.add<Memo>("M");
    memo->setBounds(8, 8, 150, 100);
    other.show();
    Rig::settle();
    r.showAndSettle();
    cell->setFocus();
    Rig::settle();
    ASSERT_TRUE(r.app.holdCursor(60, 60, &r.form));
    QApplication::setActiveWindow(r.frontEnd.window(other));
    Rig::settle();
    EXPECT_EQ(r.app.activeForm(), &r.form);
    EXPECT_EQ(QApplication::activeWindow(), r.frontEnd.window(r.form));
    sendKey(r.frontEnd.widget(*memo), Qt::Key_8, QStringLiteral("8"));
    Rig::settle();
    EXPECT_EQ(memo->text(), "");
    EXPECT_EQ(cell->text(), "8");
    r.app.releaseCursor();
    QApplication::setActiveWindow(r.frontEnd.window(other));
    Rig::settle();
    EXPECT_EQ(r.app.activeForm(), &other);
    r.app.setPlatform(&r.frontEnd);
}

TEST(QtFrontEnd, ClosingTheMainWindowEndsTheProgram) {
    Rig r;
    Form other(r.app, "Other", "Autre");
    other.show();
    r.showAndSettle();
    QCloseEvent close1;
    QApplication::sendEvent(r.frontEnd.window(other), &close1);
    EXPECT_FALSE(other.visible());
    EXPECT_FALSE(r.app.terminated());
    QCloseEvent close2;
    QApplication::sendEvent(r.frontEnd.window(r.form), &close2);
    EXPECT_FALSE(r.form.visible());
    EXPECT_TRUE(r.app.terminated());
}

// The close box of a window (the main one too) while the program works:
// the window stays as it is until the input before the close has been
// delivered, then it closes, as at rest.
TEST(QtFrontEnd, AWindowClosedWhileInputIsHeldClosesInItsTurn) {
    for (const bool mainWindow : {false, true}) {
        SCOPED_TRACE(mainWindow ? "the main window" : "another window");
        Rig r;
        Form other(r.app, "Other", "Autre");
        other.show();
        r.showAndSettle();
        Form& closed = mainWindow ? r.form : other;
        auto* button = closed.add<Button>("B");
        button->setBounds(8, 8, 80, 25);
        r.frontEnd.refreshForm(closed);
        button->onClick = [&] { r.log.push_back("click"); };
        closed.onHide = [&] { r.log.push_back("hidden"); };
        {
            Application::InputBlock block(r.app);
            r.app.userClick(*button);
            QCloseEvent close;
            QApplication::sendEvent(r.frontEnd.window(closed), &close);
            EXPECT_FALSE(close.isAccepted());
            r.app.processMessages();
            EXPECT_TRUE(closed.visible());
            EXPECT_TRUE(r.log.empty());
        }
        r.app.processMessages();
        Rig::settle();
        EXPECT_EQ(r.log, (std::vector<std::string>{"click", "hidden"}));
        EXPECT_FALSE(closed.visible());
        EXPECT_FALSE(r.frontEnd.window(closed)->isVisible());
        EXPECT_EQ(r.app.terminated(), mainWindow);
    }
}

// The program puts another window in front (a click opened it) before the
// window system has followed: a key the window system still gives to the
// box of the window behind goes to the box with the caret in the window in
// front.
TEST(QtFrontEnd, AKeyGivenToTheWindowBehindGoesToTheWindowInFront) {
    Rig r;
    auto* cell = r.form.add<Edit>("Cell");
    cell->setBounds(8, 8, 80, 21);
    r.showAndSettle();
    cell->setFocus();
    Rig::settle();
    Form guide{r.app, "G", "Guide"};
    auto* memo = guide.add<Memo>("M");
    memo->setBounds(8, 8, 150, 100);
    guide.show();
    memo->setFocus();
    sendKey(r.frontEnd.widget(*cell), Qt::Key_8, QStringLiteral("8"));
    EXPECT_EQ(cell->text(), "");
    EXPECT_EQ(memo->text(), "8");
    EXPECT_EQ(r.app.activeForm(), &guide);
}

TEST(QtFrontEnd, PollRunsPostedTasksAndDueTimers) {
    Rig r;
    auto clock = std::make_unique<ManualClock>();
    ManualClock* c = clock.get();
    r.app.setClock(std::move(clock));
    auto* t = r.form.add<Timer>("T");
    t->setInterval(20);
    int ticks = 0, tasks = 0;
    t->onTimer = [&] { ++ticks; };
    r.app.post([&] { ++tasks; });
    r.frontEnd.poll();
    EXPECT_EQ(tasks, 1);
    EXPECT_EQ(ticks, 0);
    c->advance(20);
    r.frontEnd.poll();
    EXPECT_EQ(ticks, 1);
}

TEST(QtFrontEnd, EditToolPicturesAreTheDesktopsStandardOnes) {
    for (const bool themed : {true, false}) {
        Rig r;
        const QStringList paths = QIcon::themeSearchPaths();
        // Without any icon theme the pictures are drawn, never another meaning's.
        if (!themed) QIcon::setThemeSearchPaths({});
        for (const char* glyph : {"cut", "copy", "paste"}) {
            auto* b = r.form.add<Button>(std::string("B") + glyph, nullptr, Kind::BitButton);
            b->glyph = glyph;
            b->setBounds(0, 0, 23, 22);
            r.frontEnd.refreshForm(r.form);
            const QIcon icon = r.mirror<QPushButton>(*b)->icon();
            ASSERT_FALSE(icon.isNull()) << glyph;
            if (themed) {
                const QIcon standard = QIcon::fromTheme(QStringLiteral("edit-") + QLatin1String(glyph));
                ASSERT_FALSE(standard.isNull()) << "no icon theme holds edit-" << glyph;
                EXPECT_EQ(icon.pixmap(16, 16).toImage(), standard.pixmap(16, 16).toImage()) << glyph;
            } else {
                const QImage shown = icon.pixmap(16, 16).toImage();
                for (auto sp : {QStyle::SP_DialogDiscardButton, QStyle::SP_FileDialogNewFolder, QStyle::SP_DialogApplyButton})
                    EXPECT_NE(shown, QApplication::style()->standardIcon(sp).pixmap(16, 16).toImage()) << glyph;
            }
        }
        QIcon::setThemeSearchPaths(paths);
    }
}

TEST(QtFrontEnd, AwaitingTheFirstFrameLeavesTheLayersQueuedWorkForLater) {
    Rig r;
    r.form.add<Label>("Label")->setText("premier");
    bool ran = false;
    r.app.post([&] { ran = true; });
    r.form.show();
    // The offscreen platform never draws a window: the wait ends at its limit,
    // with Qt's loop run meanwhile and the layer's queue untouched.
    r.frontEnd.awaitFirstFrame(r.form, 100);
    EXPECT_FALSE(ran);
    r.frontEnd.poll();  // as the event loop's timer does afterwards
    EXPECT_TRUE(ran);
}
