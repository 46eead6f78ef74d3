// The pupil at a pupil's pace judges only what pace changes: a task whose
// keys come seconds apart, each after the program has long finished
// speaking, ends exactly as the same keys made at rest, in every tutor
// (wrong keys, a refused line and a task's change included). A difference
// found there would be the player's own, counted against the program. And
// it hides none: a program planted with a fault that depends on pace is
// found out, with its reproduction.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "Paced.h"
#include "RealWindow.h"
#include "ui/Application.h"
#include "ui/Form.h"

namespace soak {
namespace {

// These rows pace their scripts at set moments of the program's speech: they
// time it on the small data, whatever data another test has built meanwhile.
const bool kSmallSpeechData = setenv("PUPIL_SPEECH_DATA", "small", 1) == 0;


// The program's real windows, made as its start-up makes them, and their pacer.
class Paced : public ::testing::Test {
protected:
    void SetUp() override {
        if (!pacer) GTEST_SKIP() << "the Qt front end is not built";
    }
    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    RealWindows windows{argc, argv};
    Pacer* pacer = windows.pacer();
    // The script ends at pace as at rest.
    void expectAlike(const PacedScript& script, Pacer::Gaps gaps) {
        std::mt19937 rng(1);
        Tally tally;
        EXPECT_TRUE(pacer->check(script, rng, tally, gaps));
        for (const auto& [kind, repro] : tally.repro) ADD_FAILURE() << kind << ": " << repro;
    }
};

struct SlowCase {
    const char* tutor;  // one driven on the real windows, or "" for a script written here
    const char* task;
    const char* keys;
};

TEST_F(Paced, KeysSecondsApartEndAsAtRest) {
    const SlowCase cases[] = {
        {"integer", "12-3*2=\r\n8-2*3=", "1d2-7 6 "},
        {"positive", "3+4*2=", "3+9 8 "},
        {"signed", "(-3)+5=", "2 "},
        {"powers", "2^2+1=", "4+1 5 "},
    };
    for (const SlowCase& c : cases) {
        SCOPED_TRACE(c.tutor);
        PacedScript script;
        {
            auto t = windows.make(c.tutor, false, &script);
            ASSERT_TRUE(t);
            t->start(c.task);
            for (const char* k = c.keys; *k; ++k) t->key(std::string(1, *k));
            t->answer();
        }
        ASSERT_GT(script.actions.size(), 3u);
        std::mt19937 rng(1);
        Tally tally;
        EXPECT_TRUE(pacer->check(script, rng, tally, {20000, 20000}));
        EXPECT_EQ(tally.paceDiffers, 0);
        for (const auto& [kind, repro] : tally.repro) ADD_FAILURE() << kind << ": " << repro;
    }
    // The column tutor: an addition in its grid, a wrong units digit first,
    // then "Reponds" on the lesson's next line, one it must refuse.
    PacedScript column;
    column.entry = "BtAddiction";
    column.memo("47+85=\r\nbonjour");
    column.click("FormNUM.RispondiTu");
    for (char k : std::string("5231")) column.key(k);
    column.click("FormNUM.RispondiTu");
    expectAlike(column, {20000, 20000});
}

// A click that waits lands on what is under its point once delivered, as a
// click made there at rest would. In the fraction tutor a second "Reponds"
// (held while "Non" is said) clears the rows, so row A's fraction in cell 3
// drops to a whole number's height; the click the pupil aimed at the raised
// box meanwhile meets what stands at that point now, not the box. At rest the
// pupil clicks at that same point: the two runs do the same action and end
// alike.
TEST_F(Paced, AClickMadeWhileABoxWaitsToMoveIsMadeAtTheSamePointAtRest) {
    PacedScript script;
    script.entry = "BitBtn1";
    script.memo("2*3+1/2=");
    script.click("FormPotFr.FCaricaLezAlg");
    script.click("FormPotFr.FRispondiTuAlg");
    script.key('9');  // refused: "Non" is said
    script.click("FormPotFr.FRispondiTuAlg");
    script.click("FormPotFr.REdA3");
    script.key('5');
    expectAlike(script, {100, 100});
}

// A click made at the moment the program opens another window, on the
// window now behind it, goes through the window manager, which has by then
// brought the new window to the front as the program asked: the click brings
// its own window back in front of it, as at rest. "Charge  Leçon" shows the
// task editor; "Reponds" clicked at the same moment must start the task in
// the tutor, the digit after it typed there.
TEST_F(Paced, AClickAtTheMomentAWindowOpensBringsItsOwnWindowBackToTheFront) {
    PacedScript script;
    script.entry = "BitBtn1";
    script.memo("8/11:4/3=");
    script.click("FormPotFr.FCaricaLezAlg");
    script.click("FormPotFr.FRispondiTuAlg");
    script.key('6');
    expectAlike(script, {0, 0});
}

// A multiplication lesson with its factors typed into the grid, the caret
// at the units of the first partial product.
PacedScript multiplicationTyped(const char* first, const char* second) {
    PacedScript script;
    script.entry = "BtMoltiplication";
    script.click("FormNUM.Mo1unit");
    for (const char* k = first; *k; ++k) script.key(*k);
    script.click("FormNUM.Mo2unit");
    for (const char* k = second; *k; ++k) script.key(*k);
    script.click("FormNUM.Mo3unit");
    return script;
}

// While a multiplication's partial products are worked the column tutor
// holds the pointer on its grid: a control of its window clicked through
// the window system (the pointer put there and pressed at once, as a touch
// screen or a pen does) lands on the grid and does nothing, at rest as
// while the program speaks (at the prompt of the next digit, or while a
// wrong digit's "Non" is said), and the digits after it go into the grid.
TEST_F(Paced, AClickWhileThePointerIsHeldLandsOnTheGridAtEveryPace) {
    struct HeldCase {
        const char* before;   // typed at the units of 47 x 36's first row
        const char* control;  // then clicked
        const char* after;
    };
    const HeldCase cases[] = {
        {"2", "FormNUM.ChMostraOper", "821"},
        {"3", "FormNUM.BtCancella", "282"},
        {"3", "FormNUM.ChLeggiNumeri", "282"},
    };
    for (const HeldCase& c : cases) {
        PacedScript script = multiplicationTyped("47", "36");
        for (const char* k = c.before; *k; ++k) script.key(*k);
        script.touch(c.control);
        for (const char* k = c.after; *k; ++k) script.key(*k);
        for (const int gap : {100, 300}) {
            SCOPED_TRACE(std::string(c.before) + ", " + c.control + ", " + c.after + ", " + std::to_string(gap) +
                         " ms apart");
            expectAlike(script, {gap, gap});
        }
    }
}

// While the tutor holds the pointer, a click on another window of the
// program where it shows beside the tutor's, made through the window system
// (the titles of the task editor's menu bar, above the tutor), lands on
// the grid, at rest as at every pace: that window is not brought in front,
// the editor's text stays as the teacher left it, and the digits after the
// click go into the grid. A hold that keeps no window from the pupil (the
// pointer held for no form) is found: the click brings its window in front.
TEST_F(Paced, AClickOnAnotherWindowWhileThePointerIsHeldChangesNothingThere) {
    for (const char* target : {"MainForm.File1", "MainForm.Edit1"}) {
        PacedScript script = multiplicationTyped("47", "36");
        script.actions.insert(script.actions.begin(), {PacedAction::Click, 0, "FormNUM.CarLez"});
        script.key('2');
        script.elsewhere(target);
        for (const char k : std::string("82")) script.key(k);
        // the pointer held by then (the factors' numbers said), the click
        // made while a prompt is said or with the program idle
        for (const int gap : {300, 600, 1000, 3000}) {
            SCOPED_TRACE(std::string(target) + ", " + std::to_string(gap) + " ms apart");
            const long made = pacer->elsewhere();
            expectAlike(script, {gap, gap});
            EXPECT_EQ(pacer->elsewhere(), made + 1) << "the click made while the pointer was held";
        }
        SCOPED_TRACE(std::string(target) + ", held for no window");
        pacer->plant = [](nb::ui::Application& app) {
            auto* timer = dynamic_cast<nb::ui::Timer*>(app.findControl("FormNUM.TimerDivMouse"));
            ASSERT_TRUE(timer);
            timer->onTimer = [&app, inner = timer->onTimer] {
                if (inner) inner();
                if (const auto held = app.cursorHeld()) app.holdCursor(held->first, held->second);
            };
        };
        std::mt19937 rng(1);
        Tally tally;
        EXPECT_FALSE(pacer->check(script, rng, tally, {300, 300}));
        pacer->plant = nullptr;
        ASSERT_EQ(tally.repro.size(), 1u);
        EXPECT_EQ(tally.repro.begin()->first, "held pointer: another window took the click");
        EXPECT_NE(tally.repro.begin()->second.find("brought its window in front"), std::string::npos)
            << tally.repro.begin()->second;
    }
}

// An "Ecoute" clicked while the pointer is held on the grid lands there and
// reads nothing: a "Stop/Haut" after it, made while the program still holds
// input, stops no reading and waits its turn as any click, on the grid while
// the pointer is held, on "Stop/Haut" once the product is done and the
// pointer freed.
TEST_F(Paced, AStopAfterAnEcouteThatLandedOnTheGridWaitsItsTurn) {
    struct StopCase {
        const char* before;  // typed at the units of 47 x 3's row after "Ecoute"
        const char* after;   // typed after "Stop/Haut"
    };
    const StopCase cases[] = {
        {"14", "1"},  // the pointer still held
        {"141", ""},  // the product done: the pointer freed
    };
    for (const StopCase& c : cases) {
        PacedScript script = multiplicationTyped("47", "3");
        script.click("FormNUM.ASCOLTA");
        for (const char* k = c.before; *k; ++k) script.key(*k);
        script.click("FormNUM.BtStopLez");
        for (const char* k = c.after; *k; ++k) script.key(*k);
        for (const int gap : {100, 300}) {
            SCOPED_TRACE(std::string(c.before) + ", Stop/Haut, " + c.after + ", " + std::to_string(gap) + " ms apart");
            expectAlike(script, {gap, gap});
        }
    }
}

// A stand-in program whose outcome depends on pace: the integer tutor's
// boxes drop a key that comes less than 300 ms after the key before it (by
// the program's clock). At a pupil's pace keys come closer than that; at rest
// never.
TEST_F(Paced, APlantedFaultOfPaceIsFound) {
    PacedScript script;
    {
        auto t = windows.make("integer", false, &script);
        ASSERT_TRUE(t);
        t->start("12-3*2=");
        for (char k : std::string("12-6 6 ")) t->key(std::string(1, k));
    }
    pacer->plant = [](nb::ui::Application& app) {
        nb::ui::Form* form = app.findForm("Form7");
        ASSERT_TRUE(form);
        auto last = std::make_shared<double>(-1e9);
        for (const auto& c : form->controls()) {
            if (c->kind() != nb::ui::Kind::Edit) continue;
            auto* box = static_cast<nb::ui::Edit*>(c.get());
            auto inner = box->onKeyPress;
            box->onKeyPress = [&app, last, inner](char32_t& k) {
                const double now = app.clock().nowMs();
                const bool soon = now - *last < 300;
                *last = now;
                if (soon) k = 0;
                else if (inner) inner(k);
            };
        }
    };
    std::mt19937 rng(1);
    Tally tally;
    EXPECT_FALSE(pacer->check(script, rng, tally, {0, 100}));
    EXPECT_EQ(tally.paceDiffers, 1);
    ASSERT_EQ(tally.repro.size(), 1u);
    EXPECT_NE(tally.repro.begin()->second.find("paced from PosNumbExt: "), std::string::npos) << tally.repro.begin()->second;
    EXPECT_NE(tally.repro.begin()->second.find("first difference: "), std::string::npos) << tally.repro.begin()->second;
    pacer->plant = nullptr;
}

// "Stop/Haut" interrupts: made while "Ecoute" reads the first task (a
// number read with input blocked, a word said between them), it ends the
// reading at once, at pace as at rest, where it is made at the same point of
// the reading, and leaves the caret on the button its click focused. Planted
// with a fault that holds it until the reading ends (a "Stop/Haut" that does
// not interrupt), the two differ.
TEST_F(Paced, AStopHeldUntilTheReadingEndsIsFound) {
    PacedScript script;
    script.entry = "BtAddiction";
    script.memo("47+85=\r\n12+5=");
    script.click("FormNUM.ASCOLTA");
    script.click("FormNUM.BtStopLez");
    for (const int gap : {1200, 1800, 2100, 2500}) {
        for (const bool planted : {false, true}) {
            SCOPED_TRACE(std::to_string(gap) + " ms apart, " + (planted ? "held until the reading ends" : "as the program is"));
            pacer->plant = nullptr;
            if (planted)
                pacer->plant = [](nb::ui::Application& app) {
                    nb::ui::Control* stop = app.findControl("FormNUM.BtStopLez");
                    ASSERT_TRUE(stop);
                    stop->interrupts = false;
                };
            std::mt19937 rng(1);
            Tally tally;
            EXPECT_EQ(pacer->check(script, rng, tally, {gap, gap}), !planted);
            EXPECT_EQ(tally.paceDiffers, planted ? 1 : 0);
            if (!planted)
                for (const auto& [kind, repro] : tally.repro) ADD_FAILURE() << kind << ": " << repro;
        }
    }
    pacer->plant = nullptr;
}

}  // namespace
}  // namespace soak
