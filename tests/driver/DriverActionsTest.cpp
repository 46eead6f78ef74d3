// The driver's own actions that have no window of the program to show them:
// the wall clock, timers, closing and activating a window, and actions the
// program ignores.
#include <gtest/gtest.h>

#include <sstream>

#include "Driver.h"
#include "speech/RecordingSpeech.h"
#include "ui/Form.h"

namespace nb::driver {
namespace {

// The members are built in this order: the application first, then the driver, whose constructor
// installs the headless services, then the form. They are destroyed in reverse, so the form goes
// while the application still exists.
struct DriverRig : ::testing::Test {
    ui::Application app;
    speech::RecordingSpeech speech;
    std::ostringstream out;
    Driver driver{app, speech, out};
    ui::Form form{app, "Rig", "Rig"};
    ui::Button* button = form.add<ui::Button>("Button1");
    ui::Edit* edit = form.add<ui::Edit>("Edit1");

    void SetUp() override {
        button->setBounds(0, 0, 75, 25);
        edit->setBounds(0, 30, 100, 21);
        form.show();
    }
    // Expects every line to succeed, and returns all the output since out was last cleared, not
    // only that of this script. A test that compares exact text after earlier output clears out
    // first.
    std::string run(const std::string& script) {
        std::istringstream in(script);
        EXPECT_EQ(driver.run(in), 0) << out.str();
        return out.str();
    }
};

// 1 March 1900 is day 61 because 1900 has no 29 February. The last case leaves the clock at
// 36585.5, from which the advance of half a day reaches 36586, so that case must stay last.
TEST_F(DriverRig, DateSetsTheWallClockAndKeepsItRunning) {
    struct Case {
        const char* text;
        double ole;
    };
    // Days since 30 Dec 1899 at midnight, and a fraction of the day.
    for (const Case c : {Case{"1899-12-30 00:00:00", 0.0}, Case{"1900-03-01 00:00:00", 61.0},
                         Case{"2026-12-16 18:00:00", 46372.75}, Case{"2000-02-29 12:00:00", 36585.5}}) {
        run(std::string("date ") + c.text + "\n");
        EXPECT_DOUBLE_EQ(driver.clock().oleNow(), c.ole) << c.text;
    }
    run("advance 43200000\n");  // half a day later
    EXPECT_DOUBLE_EQ(driver.clock().oleNow(), 36586.0);
    // Goes to the driver directly, since the rig's run expects no failures.
    std::istringstream bad("date 2026-13-01 00:00:00\n");
    EXPECT_EQ(driver.run(bad), 1);
}

// The handler records the clock as it fires, so one jump to 1000 would show as wrong times. The
// second advance starts from 1000: the timer fires at 1200, stops itself, and the clock still
// reaches 6000.
TEST_F(DriverRig, AdvanceRunsEachDueTimerAtItsTime) {
    auto* timer = form.add<ui::Timer>("Timer1");
    std::vector<double> firedAt;
    timer->onTimer = [&] { firedAt.push_back(app.clock().nowMs()); };
    timer->setInterval(300);
    timer->setEnabled(true);
    run("advance 1000\n");
    EXPECT_EQ(firedAt, (std::vector<double>{300, 600, 900}));
    EXPECT_DOUBLE_EQ(app.clock().nowMs(), 1000);
    timer->onTimer = [&] {  // a handler that stops its own timer
        firedAt.push_back(app.clock().nowMs());
        timer->setEnabled(false);
    };
    run("advance 5000\n");
    EXPECT_EQ(firedAt.back(), 1200);
    EXPECT_DOUBLE_EQ(app.clock().nowMs(), 6000);
}

// The first close is refused by setting None; the second leaves the action as it was passed in,
// and the window goes.
TEST_F(DriverRig, CloseAsksTheWindowAndCanBeRefused) {
    int asked = 0;
    form.onClose = [&](ui::CloseAction& a) {
        if (++asked == 1) a = ui::CloseAction::None;
    };
    run("close Rig\n");
    EXPECT_TRUE(form.visible());
    run("close Rig\n");
    EXPECT_FALSE(form.visible());
    EXPECT_EQ(asked, 2);
}

TEST_F(DriverRig, ActivateMakesAShownWindowTheActiveOneAsItsTitleBarDoes) {
    ui::Form other{app, "Other", "Other"};
    int clicks = 0;
    button->onClick = [&] { ++clicks; };
    other.show();
    // Without this the check after activate would prove nothing, as Rig might have been active all
    // along.
    ASSERT_EQ(app.activeForm(), &other);
    EXPECT_EQ(run("activate Rig\n"), "");
    EXPECT_EQ(app.activeForm(), &form);
    EXPECT_EQ(clicks, 0);  // none of its controls is clicked
    other.hide();
    out.str("");
    EXPECT_EQ(run("activate Other\n"), "ignored: activate Other (hidden)\n");
    EXPECT_EQ(app.activeForm(), &form);
}

TEST_F(DriverRig, IgnoredActionsSayWhy) {
    int clicks = 0;
    button->onClick = [&] { ++clicks; };
    struct Case {
        std::function<void()> setUp;
        const char* script;
        const char* said;
    };
    const Case cases[] = {
        {[&] { button->setEnabled(false); }, "click Rig.Button1\n", "ignored: click Rig.Button1 (disabled)\n"},
        {[&] { edit->setVisible(false); }, "type Rig.Edit1 ab\n", "ignored: type Rig.Edit1: 2 of 2 keys (hidden)\n"},
        {[&] { app.blockInput(true); }, "focus Rig.Edit1\n", "ignored: focus Rig.Edit1 (input blocked)\n"},
        {[&] {}, "click Rig.Button1\n", ""},
    };
    // Each case starts from an enabled button, a visible edit and free input, because the one
    // before may have changed them.
    for (const Case& c : cases) {
        button->setEnabled(true);
        edit->setVisible(true);
        app.blockInput(false);
        c.setUp();
        out.str("");
        EXPECT_EQ(run(c.script), c.said) << c.script;
    }
    // The one click is that of the last case, which changes nothing first and so expects no
    // message.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(edit->text(), "");
}

TEST_F(DriverRig, ClicksAndKeysMadeWhileInputIsBlockedAreHeldAndSaidSo) {
    int clicks = 0;
    button->onClick = [&] { ++clicks; };
    // The keys are held while input is blocked and reach the edit only later, so it is given the
    // focus beforehand.
    edit->setFocus();
    app.blockInput(true);
    EXPECT_EQ(run("type Rig.Edit1 ab\nclick Rig.Button1\n"),
              "held: type Rig.Edit1: 2 of 2 keys (input blocked)\nheld: click Rig.Button1 (input blocked)\n");
    EXPECT_EQ(edit->text(), "");
    EXPECT_EQ(clicks, 0);
    app.blockInput(false);
    // Unblocking is followed by a wait line, whose drain lets the held keys and the click arrive.
    run("wait\n");
    EXPECT_EQ(edit->text(), "ab");
    EXPECT_EQ(clicks, 1);
}

TEST_F(DriverRig, PrintShowsTheFontSize) {
    ui::Font f = edit->font();
    f.size = 14;
    edit->setFont(f);
    const std::string printed = run("print Rig.Edit1\n");
    // The output also holds a header line, so the test searches it; the blank after 14 keeps a
    // size such as 140 from matching.
    EXPECT_NE(printed.find("font=black size=14 "), std::string::npos) << printed;
}

}  // namespace
}  // namespace nb::driver
