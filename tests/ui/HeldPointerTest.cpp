// While a form holds the pointer, the program's other windows take nothing
// from the user: every kind of input aimed at one of them goes to the holding
// form, a press or click where the pointer is held, a key to the box with the
// focus there, at rest as when it waited while the program worked. Only the
// window manager's close of a window is no input made where the pointer is.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "ui/Headless.h"
#include "ui/UI.h"

using namespace nb::ui;

namespace {

constexpr int kHeldX = 300, kHeldY = 200;

// A desktop where the pointer can be put, and where the held point shows one
// control of the holding window.
class HeldDesk : public Platform {
public:
    Control* spot = nullptr;
    bool setCursorPos(int, int) override { return true; }
    Control* controlAtScreen(int sx, int sy, int& x, int& y) override {
        if (sx != kHeldX || sy != kHeldY) return nullptr;
        x = 7;
        y = 9;
        return spot;
    }
};

// The tutor's window holding the pointer over its grid, its caret in a cell,
// and the task editor beside it with its memo and its menu.
struct Rig {
    Application app;
    HeldDesk desk;
    Form tutor{app, "Tutor", "Tutor"};
    Form editor{app, "Editor", "Editor"};
    Edit* cell = tutor.add<Edit>("Cell");
    GroupBox* grid = tutor.add<GroupBox>("Grid");
    Memo* memo = editor.add<Memo>("Memo");
    Edit* line = editor.add<Edit>("Line");
    MenuItem* bar = editor.add<MenuItem>("Bar");
    MenuItem* file = editor.add<MenuItem>("File", bar);
    MenuItem* open = editor.add<MenuItem>("Open", file);
    std::vector<std::string> log;

    Rig() {
        installHeadlessServices(app);
        app.setPlatform(&desk);
        desk.spot = grid;
        editor.mainMenu = bar;
        memo->setText("47*36=");
        editor.show();
        line->setFocus();
        tutor.show();
        cell->setFocus();
        grid->onClick = [this] { log.push_back("grid click"); };
        grid->onDblClick = [this] { log.push_back("grid double click"); };
        grid->onMouseDown = [this](const MouseDown& m) {
            log.push_back(std::string("grid ") + (m.button == MouseButton::Right ? "right" : "left") + " press at " +
                          std::to_string(m.x) + "," + std::to_string(m.y));
        };
        for (Control* c : std::initializer_list<Control*>{memo, line, file, open, &editor}) {
            c->onClick = [this, c] { log.push_back(c->name() + " click"); };
            c->onDblClick = [this, c] { log.push_back(c->name() + " double click"); };
            c->onMouseDown = [this, c](const MouseDown&) { log.push_back(c->name() + " press"); };
        }
        editor.onActivate = [this] { log.push_back("editor activated"); };
        editor.onHide = [this] { log.push_back("editor hidden"); };
    }
    ~Rig() { app.setPlatform(nullptr); }
};

struct Aimed {
    const char* what;
    std::function<void(Rig&)> make;  // the input, aimed at the editor's window
    std::vector<std::string> held;   // what it does while the tutor holds the pointer
    std::vector<std::string> free;   // and once the pointer is free, as the editor's own
    const char* cellHeld;            // the tutor's cell after it, held
};

const std::vector<Aimed>& aimedInputs() {
    static const std::vector<Aimed> rows = {
        {"a digit typed into the memo", [](Rig& r) { r.app.typeKey(*r.memo, strokeForChar(U'8')); }, {}, {}, "8"},
        {"a click on the memo", [](Rig& r) { r.app.userClick(*r.memo, WindowPoint{5, 5}); }, {"grid click"},
         {"editor activated", "Memo click"}, ""},
        {"a left press in the memo",
         [](Rig& r) { r.app.userMouseDown(*r.memo, MouseDown{MouseButton::Left, true}, WindowPoint{5, 5}); },
         {"grid left press at 7,9"}, {"Memo press", "editor activated"}, ""},
        {"a right press in the memo",
         [](Rig& r) { r.app.userMouseDown(*r.memo, MouseDown{MouseButton::Right, false, true}, WindowPoint{5, 5}); },
         {"grid right press at 7,9"}, {"Memo press"}, ""},
        {"a double click on the memo", [](Rig& r) { r.app.userDblClick(*r.memo, WindowPoint{5, 5}); },
         {"grid double click"}, {"Memo double click"}, ""},
        {"a click on the menu title", [](Rig& r) { r.app.userClick(*r.file); }, {"grid click"}, {"File click"}, ""},
        {"a click on a menu command", [](Rig& r) { r.app.userClick(*r.open); }, {"grid click"}, {"Open click"}, ""},
        {"a click on the window itself", [](Rig& r) { r.app.userClick(r.editor); }, {"grid click"}, {"Editor click"},
         ""},
        {"a focus move to the memo", [](Rig& r) { r.app.userFocus(*r.memo); }, {}, {"editor activated"}, ""},
        // The window manager's close (Alt+F4) is no click where the pointer is.
        {"the window closed", [](Rig& r) { r.app.userClose(r.editor); }, {"editor hidden"}, {"editor hidden"}, ""},
    };
    return rows;
}

}  // namespace

// Each kind of input to the editor's window, made at rest or while the
// program works (held, then delivered): with the pointer held by the tutor it
// lands on the tutor's grid or in its cell, and the editor stays as it was,
// not brought in front, its memo's text and its caret unchanged.
TEST(HeldPointer, InputToAnotherWindowGoesToTheHoldingForm) {
    for (const Aimed& row : aimedInputs()) {
        for (const bool whileBusy : {false, true}) {
            SCOPED_TRACE(std::string(row.what) + (whileBusy ? ", made while the program works" : ", at rest"));
            Rig r;
            ASSERT_TRUE(r.app.holdCursor(kHeldX, kHeldY, &r.tutor));
            {
                std::optional<Application::InputBlock> block;
                if (whileBusy) block.emplace(r.app);
                row.make(r);
                if (whileBusy) {
                    EXPECT_TRUE(r.log.empty());
                }
            }
            r.app.processMessages();
            EXPECT_EQ(r.log, row.held);
            EXPECT_EQ(r.memo->text(), "47*36=");
            EXPECT_EQ(r.cell->text(), row.cellHeld);
            EXPECT_EQ(r.app.activeForm(), &r.tutor);
            EXPECT_TRUE(r.cell->focused());
            EXPECT_EQ(r.editor.activeControl(), r.line);
        }
    }
}

// Once the pointer is free, or while the form that held it is hidden, the
// same input is the editor's own: the guard holds nothing else.
TEST(HeldPointer, AFreedPointerOrAHiddenHolderGivesTheWindowsBack) {
    for (const Aimed& row : aimedInputs()) {
        for (const char* how : {"released", "holder hidden", "held with no holder"}) {
            SCOPED_TRACE(std::string(row.what) + ", " + how);
            Rig r;
            const std::string was = how;
            ASSERT_TRUE(r.app.holdCursor(kHeldX, kHeldY, was == "held with no holder" ? nullptr : &r.tutor));
            if (was == "released") r.app.releaseCursor();
            if (was == "holder hidden") {
                r.tutor.hide();
                r.editor.show();
                r.log.clear();
            }
            row.make(r);
            r.app.processMessages();
            std::vector<std::string> expected = row.free;
            // shown last, the editor is active already where the tutor is hidden
            if (was == "holder hidden") std::erase(expected, std::string("editor activated"));
            EXPECT_EQ(r.log, expected);
            // the key goes into the memo, nothing else changes its text
            EXPECT_EQ(r.memo->text() != "47*36=", std::string(row.what) == "a digit typed into the memo");
        }
    }
}

// A paste the desktop's own box would make in the other window (a middle
// click, text dropped on it) is refused while the tutor holds the pointer.
TEST(HeldPointer, AnotherWindowsBoxTakesNoPasteWhileHeld) {
    Rig r;
    EXPECT_TRUE(r.app.takesPaste(*r.memo));
    ASSERT_TRUE(r.app.holdCursor(kHeldX, kHeldY, &r.tutor));
    EXPECT_FALSE(r.app.takesPaste(*r.memo));
    EXPECT_TRUE(r.app.takesPaste(*r.cell));
}
