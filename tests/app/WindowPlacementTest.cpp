// Where the shell puts a window: at the top or the bottom of the work area of
// the screen it is on, and always wholly inside it, whatever the screen's
// size and place (a laptop's 1366×768, a taller screen, a second screen
// right of the first with a panel along its top).
#include <gtest/gtest.h>

#include "app/Controls.h"
#include "ui/UI.h"

using namespace nb::ui;

namespace {

class Screen : public Platform {
public:
    explicit Screen(Rect area) : area_(area) {}
    bool workArea(const Form&, Rect& area) override {
        area = area_;
        return true;
    }

private:
    Rect area_;
};

enum class Place { Top, Bottom, Shown };

struct Case {
    const char* what;
    Rect area;          // the screen's work area
    Rect window;        // the window's bounds before, frame included
    Place place;
    int left, top;      // where it stands after
};

const Case kCases[] = {
    {"bottom of a laptop screen", {0, 0, 1366, 768}, {0, 0, 1260, 736}, Place::Bottom, 0, 32},
    {"bottom of a 1600×1000 screen", {0, 0, 1600, 1000}, {0, 0, 1260, 736}, Place::Bottom, 0, 264},
    {"top under a panel", {1366, 24, 1920, 1056}, {1366, 500, 1278, 740}, Place::Top, 1366, 24},
    {"bottom above a taller window's top", {0, 0, 1366, 768}, {0, 0, 800, 900}, Place::Bottom, 0, 0},
    {"shown past the bottom right", {0, 0, 1366, 768}, {900, 600, 600, 300}, Place::Shown, 766, 468},
    {"shown above and left of the area", {1366, 24, 1920, 1056}, {1000, 0, 400, 300}, Place::Shown, 1366, 24},
    {"shown inside stays", {0, 0, 1366, 768}, {100, 80, 600, 300}, Place::Shown, 100, 80},
};

}  // namespace

TEST(WindowPlacement, EveryWindowStandsWhollyInItsScreensWorkArea) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Application app;
        Screen screen(c.area);
        app.setPlatform(&screen);
        Form f(app, "F");
        f.setBounds(c.window.left, c.window.top, c.window.width, c.window.height);
        switch (c.place) {
            case Place::Top: nb::app::ctl::alignTop(&f); break;
            case Place::Bottom: nb::app::ctl::alignBottom(&f); break;
            case Place::Shown: f.show(); break;
        }
        EXPECT_EQ(f.left(), c.left);
        EXPECT_EQ(f.top(), c.top);
        EXPECT_EQ(f.width(), c.window.width);
        EXPECT_EQ(f.height(), c.window.height);
        app.setPlatform(nullptr);
    }
}

TEST(WindowPlacement, WithoutAScreenTheLaptopsIsAssumed) {
    Application app;
    Form f(app, "F");
    f.setBounds(0, 0, 1260, 736);
    nb::app::ctl::alignBottom(&f);
    EXPECT_EQ(f.top(), Application::kLeastScreen.height - 736);
}
