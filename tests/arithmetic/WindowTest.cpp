/*
 * Drives the tutor's window as a pupil would, through clicks, keys and focus, and checks what it
 * then shows, speaks and sets in the shared flags. Each test builds its own Rig, so no state
 * passes from one to the next. Opening a section sets the area flags before its button is clicked,
 * and the tests that skip open() set the flags they need by hand. Timers run only as the Rig's
 * clock is moved on, which is why the mouse lock tests sleep between a change and its check.
 */
#include <gtest/gtest.h>

#include "Rig.h"

namespace nb::arith::test {
namespace {

TEST(Window, SpeedButtonsShowThePause) {
    Rig rig;
    TFormNUM& f = rig.f();
    rig.speech.SpeechPause = 200;
    Strings shown;
    for (int i = 0; i < 5; ++i) {
        f.BbMeno->click();
        shown.push_back(f.pausaNUM->text());
    }
    // Each press takes off 50 ms. From 50 the next press gives 100 rather than 0, so the pause
    // never reaches zero here.
    EXPECT_EQ(shown, (Strings{"150", "100", "50", "100", "50"}));
    rig.speech.SpeechPause = 8000;
    f.BbPiu->click();
    f.BbPiu->click();
    // The other button does not grow past the top either: two presses from 8000 end at 100.
    EXPECT_EQ(rig.speech.SpeechPause, 100);
}

TEST(Window, VoiceAndMessageBoxes) {
    Rig rig;
    TFormNUM& f = rig.f();
    rig.open(Section::Addition);
    // The caption names the state just entered, not the one a further click would bring.
    f.ChLeggiNumeri->click();
    EXPECT_EQ(f.ChLeggiNumeri->text(), "Sans la voix");
    EXPECT_FALSE(f.settings().voiceOn());
    // Without the voice the reader's words are shown but not read.
    f.RichEdit1->setText("42");
    EXPECT_EQ(f.RichEdit2->text(), "#42");
    // open() emptied the request log, so anything found here would have been spoken by the clicks
    // and the text set since.
    EXPECT_TRUE(rig.spoken().empty());
    f.ChLeggiNumeri->click();
    EXPECT_EQ(f.ChLeggiNumeri->text(), "Avec la voix");
    EXPECT_EQ(rig.ctx.flags.ReaderVoiceOff, 0);

    f.ChMostraOper->click();
    EXPECT_EQ(f.ChMostraOper->text(), "Sans messages");
    EXPECT_FALSE(f.settings().withMessages());
    // Hiding the window also clears the area flags; the Rig's speech engine shows a reading only
    // while one of them is set.
    f.hide();
    EXPECT_FALSE(f.settings().anyAreaSet());
    EXPECT_EQ(f.state.FormNUMShown, 0);
}

TEST(Window, SpokenPhraseBecomesTheGridCaption) {
    Rig rig;
    TFormNUM& f = rig.f();
    rig.open(Section::Addition);
    rig.operands("47", "85");
    rig.app.userClick(*f.Ad3[0]);
    EXPECT_EQ(f.GrBAddizioni->text(), "7  plus 5  egal ");
}

TEST(Window, LessonButtonsAndTheirStates) {
    Rig rig;
    TFormNUM& f = rig.f();
    rig.open(Section::Mixed);
    rig.ctx.settings.arithmeticTaskLibrary = "https://school.example/lib/";
    f.CarLez->click();
    EXPECT_EQ(rig.shell.editorShown, 1);
    EXPECT_EQ(rig.shell.editorCaption,
              "Ecrire une t\xC3\xA2" "che, ou le t\xC3\xA9l\xC3\xA9" "charger sur: "
              "https://school.example/lib/A_OperazMatematiche/OperazioniVarie/");
    // open() had enabled this button, so it is the loading of a lesson that disables it.
    EXPECT_FALSE(f.BtStopLez->enabled());

    // The window is given no pointer to this form, only the application it shares with it. The
    // button moves the form from 0, 0 to 307, 86 and keeps its width.
    ui::Form writer(rig.app, "FormRand", "");
    writer.setBounds(0, 0, 491, 392);
    f.CompRand->click();
    EXPECT_EQ(writer.left(), 307);
    EXPECT_EQ(writer.top(), 86);
    EXPECT_EQ(writer.width(), 491);

    f.NumErr->setText("3");
    // Leaving the section clears the error count, hides the window and resets the flag that open()
    // set for the mixed section.
    f.LogosLog->click();
    EXPECT_EQ(f.NumErr->text(), "");
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(rig.ctx.flags.MixedOperations, 0);
}

TEST(Window, GroupDotsStandBetweenThousandsMillionsAndBillions) {
    Rig rig;
    TFormNUM& f = rig.f();
    const std::pair<const char*, const std::array<ui::Edit*, kPlaces>*> rows[] = {
        {"Ad1", &f.Ad1}, {"Ad2", &f.Ad2}, {"Ad3", &f.Ad3}, {"St1", &f.St1}, {"St2", &f.St2}, {"St3", &f.St3}};
    for (const auto& [prefix, row] : rows) {
        for (int g = 1; g <= 3; ++g) {
            SCOPED_TRACE(std::string(prefix) + " dot " + std::to_string(g));
            const ui::Control* dot = f.find(std::string(prefix) + "Punto" + std::to_string(g));
            ASSERT_NE(dot, nullptr);
            EXPECT_EQ(dot->text(), ".");
            // Positions are relative to the parent, so the comparisons below mean something only
            // if dot and cells share one.
            EXPECT_EQ(dot->parent(), (*row)[0]->parent());
            // Index 0 is the units cell, at the right end, so index k - 1 holds place k. For g =
            // 1, k is 3: the dot must lie between index 3, the thousands, and index 2, the
            // hundreds.
            const int k = 3 * g;  // hundreds, thousands group, millions group
            EXPECT_GT(dot->left(), (*row)[k]->left());
            EXPECT_LT(dot->left(), (*row)[k - 1]->left());
            EXPECT_GE(dot->top(), (*row)[0]->top());
            EXPECT_LT(dot->top(), (*row)[0]->top() + (*row)[0]->height());
        }
    }
}

TEST(Window, CalculatorOperandShownByPlaceValue) {
    Rig rig;
    TFormNUM& f = rig.f();
    rig.open(Section::Addition);
    rig.operands("1234123", "");
    auto visible = [&](const char* name) { return f.find(name)->visible(); };
    EXPECT_TRUE(visible("c1"));
    EXPECT_FALSE(visible("c2"));
    EXPECT_TRUE(visible("d2"));
    EXPECT_TRUE(visible("U3"));
    EXPECT_FALSE(visible("U4"));
    EXPECT_TRUE(visible("BitBMln"));   // one million
    // The bar's height is a whole number, so the half of 58.5 is lost.
    EXPECT_EQ(f.find("BitBMll")->height(), 58);  // 234 thousands: 234 / 4
    rig.operands("5000000", "");
    EXPECT_TRUE(visible("U0"));
    // 5000000 has no thousands, so their bar is hidden rather than drawn with no height.
    EXPECT_FALSE(visible("BitBMll"));
}

TEST(Window, ReaderAcceptsNumbersBelowThe32BitLimit) {
    Rig rig;
    TFormNUM& f = rig.f();
    rig.open(Section::Addition);
    rig.typeInto(*f.RichEdit1, "214748363");
    rig.type("9");
    EXPECT_EQ(f.RichEdit1->text(), "2147483639");
    // Setting the text leaves the focus in the box, and type() writes to whichever control has it.
    f.RichEdit1->setText("");
    rig.type("2147483649");
    // The tenth digit would make 2147483649, above the signed 32-bit maximum of 2147483647, so
    // that key is refused and the nine digits before it stay.
    EXPECT_EQ(f.RichEdit1->text(), "214748364");
    rig.type("\b");
    EXPECT_EQ(f.RichEdit1->text(), "214748364");
}

// A screen on which the window stands at (100, 200).
class Screen : public ui::Platform {
public:
    bool screenOrigin(const ui::Form&, int& x, int& y) override {
        x = 100;
        y = 200;
        return true;
    }
    // Notes the position instead of moving anything; the last entry is where the cursor stands
    // now.
    bool setCursorPos(int x, int y) override {
        cursor.emplace_back(x, y);
        return true;
    }
    std::vector<std::pair<int, int>> cursor;
};

TEST(Window, MouseLockHoldsTheCursorOnTheBoxOnScreen) {
    Rig rig;
    TFormNUM& f = rig.f();
    rig.f().show();
    f.startMouseLock();  // headless: no screen, nothing moves, nothing fails
    Screen screen;
    rig.app.setPlatform(&screen);
    // The area flags choose the box that holds the cursor, so changing them moves a lock already
    // running without starting it again.
    rig.ctx.flags.DivisionArea = 1;
    rig.app.sleep(25);
    ASSERT_FALSE(screen.cursor.empty());
    const ui::Rect div = f.GrBDivisioni->bounds(), mul = f.GrBMoltiplicazioni->bounds();
    // The point is measured from the box's lower right corner, 60 left and 130 up for the
    // division, then shifted by the window's origin on the screen.
    EXPECT_EQ(screen.cursor.back(), std::make_pair(100 + div.left + div.width - 60, 200 + div.top + div.height - 130));
    rig.ctx.flags.DivisionArea = 0;
    rig.ctx.flags.MultiplicationArea = 1;
    rig.app.sleep(25);
    EXPECT_EQ(screen.cursor.back(), std::make_pair(100 + mul.left + mul.width - 40, 200 + mul.top + mul.height - 100));
    // Held there: the pupil's clicks are made there until the lock ends.
    EXPECT_EQ(rig.app.cursorHeld(), std::optional(screen.cursor.back()));
    f.Label42->show();
    f.BtStopLez->click();
    EXPECT_FALSE(rig.app.cursorHeld());
    // The count must stay the same through a sleep four times as long as the one that moved the
    // cursor before, which shows that the stopped lock places it no more.
    const auto held = screen.cursor.size();
    rig.app.sleep(100);
    EXPECT_EQ(screen.cursor.size(), held);
    EXPECT_TRUE(f.Label42->visible());  // only a right click or the grid's end hides the notice
    f.startMouseLock();
    EXPECT_TRUE(rig.app.cursorHeld());
    rig.app.userMouseDown(*f.GrBMoltiplicazioni, ui::MouseDown{ui::MouseButton::Right, false, true});
    EXPECT_FALSE(f.Label42->visible());
    EXPECT_FALSE(f.TimerDivMouse->enabled());
    EXPECT_FALSE(rig.app.cursorHeld());
    // A grid no longer shown holds it no more.
    f.startMouseLock();
    rig.ctx.flags.MultiplicationArea = 0;
    rig.app.sleep(25);
    EXPECT_FALSE(rig.app.cursorHeld());
    // The screen is declared after the Rig and so destroyed before it; the application must not
    // keep a pointer to it.
    rig.app.setPlatform(nullptr);
}

TEST(Window, MouseLockNoticeGoesWithItsGrid) {
    // The notice stands outside the grid boxes: a notice left up by a stopped
    // multiplication does not stay beside the division grid, and the grid
    // still shown keeps its own.
    Rig rig;
    TFormNUM& f = rig.f();
    f.show();
    rig.ctx.flags.MultiplicationArea = 1;
    f.BtMoltiplicazione->click();
    f.startMouseLock();
    f.BtStopLez->click();
    EXPECT_TRUE(f.Label43->visible());
    // Pressing the button of the grid already shown must not take its notice away.
    f.BtMoltiplicazione->click();
    EXPECT_TRUE(f.Label43->visible());
    rig.ctx.flags.MultiplicationArea = 0;
    rig.ctx.flags.DivisionArea = 1;
    f.BtDivisione->click();
    // All six labels are checked, not just the one left up, and a failure prints the label's name.
    for (ui::Label* l : {f.Label40, f.Label41, f.Label42, f.Label43, f.Label44, f.Label45})
        EXPECT_FALSE(l->visible()) << l->name();
}


// Every operand row of the four grids as a pupil types into it: a key the
// row does not take, typed into its units cell or into a cell the focus
// reached some other way (Tab), leaves its cells and its calculator field as
// they were, and the next digit goes on from the number shown.
struct RowCase {
    const char* name;
    Section section;
    const char* hundreds;
    const char* tens;
    const char* units;
    bool first;  // the first operand's row, mirrored into "RichOperat"
};

class OperandRowKeys : public ::testing::TestWithParam<RowCase> {};

TEST_P(OperandRowKeys, AKeyTheRowDoesNotTakeLeavesItAsItWas) {
    const RowCase& c = GetParam();
    // A control combination carries both its control character and its key, such as 0x16 with V;
    // Delete below has a key but no character.
    auto ctrl = [](char32_t ch, int key) {
        ui::KeyStroke k;
        k.ch = ch;
        k.key = key;
        k.ctrl = true;
        return k;
    };
    ui::KeyStroke del;
    del.key = ui::vk::Delete;
    const std::pair<const char*, ui::KeyStroke> keys[] = {
        {"space", ui::strokeForChar(U' ')},  {"letter", ui::strokeForChar(U'x')},
        {"minus", ui::strokeForChar(U'-')},  {"comma", ui::strokeForChar(U',')},
        {"Return", ui::strokeForChar(U'\r')}, {"Tab", ui::strokeForChar(U'\t')},
        {"Delete", del},                     {"Ctrl+V", ctrl(0x16, 'V')},
        {"Ctrl+X", ctrl(0x18, 'X')},
    };
    for (const auto& [keyName, stroke] : keys)
        for (const char* where : {c.units, c.tens}) {
            SCOPED_TRACE(std::string(keyName) + " in " + where);
            // Nine keys in two cells make 18 runs for a row, each on a fresh window so that one
            // refused key cannot affect the next.
            Rig rig;
            rig.open(c.section);
            // A paste that got through would then put a valid digit into the row and show up as a
            // changed number.
            rig.app.clipboard().setText("5");
            ui::RichEdit& field = c.first ? *rig.f().RichOperat : *rig.f().RichDivMol;
            auto shown = [&] { return rig.cell(c.hundreds).text() + rig.cell(c.tens).text() + rig.cell(c.units).text(); };
            // The row fills from the right: the 6 moves to the tens when the 8 is typed, and the
            // hundreds cell stays empty for the 4 typed later.
            rig.typeInto(rig.cell(c.units), "68");
            ASSERT_EQ(fieldValue(field.text()), 68);
            const std::string before = shown();
            ui::Edit& target = rig.cell(where);
            rig.app.userFocus(target);
            // With the cell's digit selected, a key wrongly let through would replace or delete
            // it, so the comparison below would notice.
            target.selectAll();
            rig.app.typeKey(target, stroke);
            rig.app.processMessages();
            EXPECT_EQ(shown(), before);
            EXPECT_EQ(fieldValue(field.text()), 68);
            EXPECT_TRUE(rig.dialogs->shown().empty());
            // Even when typed into the tens cell, the 4 is added at the units end: 68 becomes 684
            // and the focus returns to the units.
            rig.typeInto(target, "4");
            EXPECT_EQ(shown(), "684");
            EXPECT_EQ(fieldValue(field.text()), 684);
            EXPECT_TRUE(rig.cell(c.units).focused());
        }
}

// The row names become part of the test names, so googletest needs them unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Grids, OperandRowKeys,
    ::testing::Values(RowCase{"Addend1", Section::Addition, "Ad1cent", "Ad1decn", "Ad1unit", true},
                      RowCase{"Addend2", Section::Addition, "Ad2cent", "Ad2decn", "Ad2unit", false},
                      RowCase{"Minuend", Section::Subtraction, "St1cent", "St1decn", "St1unit", true},
                      RowCase{"Subtrahend", Section::Subtraction, "St2cent", "St2decn", "St2unit", false},
                      RowCase{"Multiplicand", Section::Multiplication, "Mo1cent", "Mo1decn", "Mo1unit", true},
                      RowCase{"Multiplier", Section::Multiplication, "Mo2cent", "Mo2decn", "Mo2unit", false},
                      RowCase{"Dividend", Section::Division, "DvdCent", "DvdDecn", "DvdUnit", true},
                      RowCase{"Divisor", Section::Division, "DvsCent", "DvsDecn", "DvsUnit", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nb::arith::test
