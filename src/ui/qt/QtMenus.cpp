// Window menus: the bar built from the layer's menu items, their states,
// and their shortcuts ahead of a box's own keys.
#include "ui/qt/QtFrontEnd.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

#include "ui/qt/QtMirror.h"

namespace nb::ui::qt {

// Builds a form's menu bar from its menu items and keeps the resulting actions in step with them.
// Requests through scheduleMenu collapse into one queued rebuild per form; rebuildMenu then makes
// a fresh bar, and addMenuItems records each item's action in its entry. Later, applyMenuItem
// updates that action in place, and the click and opening methods use it to match items with what
// Qt shows.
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
    // Cleared first, so a call still queued does nothing and a later change can schedule again.
    menusDirty_.remove(&f);
    auto* win = qobject_cast<QMainWindow*>(widget(f));
    if (!win) return;
    // The old actions go with the old bar, so no entry may keep pointing at one.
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

// Recurses depth first: a submenu is filled before its own action is added to the parent, so items
// appear in child order at each level.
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
                // Queued, so poll runs from the event loop once the triggered signal has returned.
                QMetaObject::invokeMethod(this, &QtFrontEnd::poll, Qt::QueuedConnection);
            });
        }
        a->setEnabled(item.enabled());
        a->setVisible(item.visible());
        // Checkable must come before checked, because Qt ignores setChecked(true) on an action
        // that is not checkable.
        a->setCheckable(item.checked);
        a->setChecked(item.checked);
        menuOrBar->addAction(a);
        if (Entry* e = entry(item)) e->action = a;
    }
}

void QtFrontEnd::applyMenuItem(Control& c) {
    QAction* a = action(c);
    // Without an action there is nothing to update in place; the rebuild will read the item's
    // current state.
    if (!a) {
        scheduleMenu(c.form());
        return;
    }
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
}

// Returns true when a left press on a bar title was passed to the layer as a click on its item,
// and false for other events, buttons or empty bar space.
bool QtFrontEnd::holdMenuBarClick(QObject* o, QEvent* e) {
    auto* bar = qobject_cast<QMenuBar*>(o);
    if (!bar || e->type() != QEvent::MouseButtonPress) return false;
    auto& me = static_cast<QMouseEvent&>(*e);
    QAction* a = me.button() == Qt::LeftButton ? bar->actionAt(me.position().toPoint()) : nullptr;
    if (!a) return false;
    Control* form = byWidget_.value(bar->window());
    if (!form || form->kind() != Kind::Form) return false;
    for (const auto& c : static_cast<Form*>(form)->controls())
        if (c->kind() == Kind::MenuItem && action(*c) == a) {
            app_.userClick(*c);
            return true;
        }
    return false;
}

void QtFrontEnd::openMenu(Control& title) {
    QAction* a = action(title);
    QMenu* menu = a ? a->menu() : nullptr;  // a title's menu lies in the bar
    // A nested submenu's parent is a QMenu, so the cast gives null and nothing opens.
    auto* bar = menu ? qobject_cast<QMenuBar*>(menu->parentWidget()) : nullptr;
    if (bar && bar->isVisible() && a->isEnabled()) bar->setActiveAction(a);
}

bool QtFrontEnd::menuShortcut(Control& c, const QKeyEvent& e) const {
    // Only where the key press itself goes to the layer (handleKey).
    if (!isEdit(c.kind()) && !isButton(c.kind()) && c.kind() != Kind::Form) return false;
    // The shortcut is looked up in the form of the control that receives the key, which may differ
    // from c.
    const Control& target = keyTarget(c);
    return target.form() && target.form()->menuItemFor(strokeFromQt(e));
}

}  // namespace nb::ui::qt
