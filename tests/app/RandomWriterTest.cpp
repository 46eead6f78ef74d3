/*
 * Drives the task generator window through its controls in a fresh Shell_ per scenario, from digit
 * and count boxes to the confirmed task. BitBtn1 fills RichCompito with generated lines, and
 * InizioCompito then hands them to the editor's Memo and hides the window. The operation is chosen
 * beforehand, by a radio button or a menu entry, because it decides the digit limits and what
 * confirming opens.
 */
#include <gtest/gtest.h>

#include "Support.h"
#include "app/Controls.h"

namespace nb::app {
namespace {

using test::Shell_;

void typeInto(Shell_& s, ui::Edit* e, char32_t ch) {
    s.rand->show();
    s.app.typeKey(*e, ch == U'\b' ? ui::KeyStroke{ui::vk::Back, U'\b'} : ui::strokeForChar(ch));
}

TEST(RandomWriter, DigitCountBoxesHoldOneAllowedDigit) {
    struct Case { const char* radio; bool first; char32_t key; const char* text; };
    const Case cases[] = {
        {"RadioButtonAdd", true, U'7', "7"},   {"RadioButtonAdd", true, U'0', "4"},
        {"RadioButtonAdd", true, U'\b', "4"},  {"RadioButtonAdd", true, U'a', "4"},
        {"RadioButtonAdd", false, U'9', "9"},  {"RadioButtonAdd", false, U'0', "3"},
        {"RadioButtonDiv", false, U'8', "5"},  {"RadioButtonDiv", false, U'4', "4"},
        {"RadioButtonMolt", false, U'8', "6"}, {"RadioButtonMolt", false, U'x', "3"},
        {"RadioButtonDiv", true, U'9', "9"},
    };
    // The radio button is clicked before typing because the limit depends on it: an 8 in the
    // second box ends as 5 for division and as 6 for multiplication. A refused key leaves the
    // starting digit, such as 4 in the first box.
    for (const auto& c : cases) {
        Shell_ s;
        s.rand->get<ui::RadioButton>(c.radio)->click();
        ui::Edit* box = c.first ? s.rand->Edit5 : s.rand->Edit6;
        typeInto(s, box, c.key);
        EXPECT_EQ(box->text(), c.text) << c.radio << " " << static_cast<char>(c.key);
    }
}

TEST(RandomWriter, CountBoxRefusesLongOrLargeCounts) {
    Shell_ s;
    s.rand->Edit3->setText("");
    // The third digit empties the box instead of being dropped, so 12 does not remain.
    for (char32_t c : {U'1', U'2', U'3'}) typeInto(s, s.rand->Edit3, c);
    EXPECT_EQ(s.rand->Edit3->text(), "");
    s.rand->Edit3->setText("75");
    s.rand->Edit3->click();
    EXPECT_EQ(s.rand->Edit3->text(), "");
    s.rand->Edit3->setText("40");
    s.rand->Edit3->click();
    EXPECT_EQ(s.rand->Edit3->text(), "40");
}

TEST(RandomWriter, GeneratesThenConfirmsIntoTheTaskEditor) {
    Shell_ s;
    s.ctx.random.seed(42);
    s.menu->BtSubtraction->click();
    // Forgets presses made by the menu entry, so the check below sees just the one caused by
    // confirming.
    s.arith->presses.clear();
    s.rand->Edit3->setText("");
    s.rand->BitBtn1->click();
    EXPECT_EQ(s.rand->Edit3->text(), "12");
    auto lines = s.rand->RichCompito->lines();
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines.back(), s.rand->Edit1->text() + "-" + s.rand->Edit2->text() + "=");

    // Old text and a set modified flag make sure that confirming both replaces the text and clears
    // the flag.
    s.editor->Memo->setText("old");
    s.editor->Memo->modified = true;
    s.rand->show();
    s.rand->InizioCompito->click();
    EXPECT_EQ(s.editor->Memo->lines(), lines);
    EXPECT_FALSE(s.editor->Memo->modified);
    EXPECT_EQ(s.arith->taskTextCopy, s.rand->RichCompito->text());
    EXPECT_EQ(s.arith->presses, std::vector<std::string>{"BtSottrazione"});
    EXPECT_FALSE(s.rand->visible());
}

TEST(RandomWriter, MixedOperationsConfirmWithoutOpeningASection) {
    Shell_ s;
    s.menu->MathOper->click();
    s.rand->BitBtn1->click();
    s.rand->InizioCompito->click();
    EXPECT_EQ(s.editor->Memo->lineCount(), 12);
    EXPECT_TRUE(s.arith->presses.empty());
    EXPECT_EQ(s.ctx.flags.MixedOperations, 1);
}

TEST(RandomWriter, ImpossibleDigitCountsGiveAnEmptyTask) {
    Shell_ s;
    s.rand->RadioButtonDiv->click();
    s.rand->Edit5->setText("2");
    s.rand->BitBtn1->click();
    EXPECT_EQ(s.rand->RichCompito->text(), kImpossibleDigits);
    // The editor is given a task first, so the empty text below proves that confirming cleared it
    // and did not copy the message.
    s.editor->setTaskLines({"1+1="});
    s.rand->InizioCompito->click();
    EXPECT_EQ(s.editor->Memo->text(), "");
}

}  // namespace
}  // namespace nb::app
