#include <gtest/gtest.h>

#include "Rig.h"

namespace nb::arith::test {
namespace {

class Multiplication : public ::testing::Test {
protected:
    Rig rig;
    TFormNUM& f = rig.f();
    void SetUp() override { rig.open(Section::Multiplication); }
    std::string mo(int row, std::initializer_list<const char*> places) {
        return rig.cells("Mo" + std::to_string(row), places);
    }
    std::string product() {
        return rig.cells("RSMo9", {"milrd", "Cmiln", "Dmiln", "Umiln", "Cmill", "Dmill", "Umill", "cent", "decn", "unit"});
    }
    std::string label(const std::string& name) { return f.get<ui::Label>(name)->text(); }
    // Phrases without the reader's numbers and digit words.
    Strings columnPhrases() {
        Strings out;
        for (const auto& p : rig.phrases())
            if ((p.find("egal") != std::string::npos && p != " egal ") || p.find("retiens") != std::string::npos ||
                p.find("transcris") != std::string::npos || p == "Non ")
                out.push_back(p);
        return out;
    }
};

TEST_F(Multiplication, FactorsLaidWithZerosAboveAndRetypingTheFirstEmptiesTheSecond) {
    rig.operands("34", "12");
    EXPECT_EQ(mo(1, {"Cmiln", "Umill", "cent", "decn", "unit"}), "00034");
    EXPECT_EQ(mo(2, {"Cmill", "Dmill", "Umill", "cent", "decn", "unit"}), "000012");
    EXPECT_EQ(rig.cell("Mo2decn").fontColor(), ui::clRed);
    // Leading zeros are values: they add no row.
    rig.operands("0034", "012");
    EXPECT_EQ(mo(2, {"cent", "decn", "unit"}), "012");
    rig.typeInto(rig.cell("Mo1unit"), "5");
    EXPECT_EQ(f.RichDivMol->text(), "");
    EXPECT_EQ(mo(2, {"Cmill", "Dmill", "Umill", "cent", "decn", "unit"}), "......");
}

TEST_F(Multiplication, TwoDigitMultiplierKeystrokeByKeystroke) {
    rig.operands("34", "12");
    rig.clickCell("Mo3unit");
    EXPECT_EQ(rig.cell("Mo1unit").color(), ui::clFuchsia);
    EXPECT_EQ(rig.cell("Mo2unit").color(), ui::clFuchsia);
    rig.type("86");
    EXPECT_EQ(mo(3, {"cent", "decn", "unit"}), ".68");
    // Row Mo3 is 34 x 2: row Mo4 starts at once, in the tens.
    EXPECT_TRUE(rig.cell("Mo4decn").focused());
    rig.type("43");
    EXPECT_EQ(mo(4, {"cent", "decn"}), "34");
    // Two multiplier digits: the product row follows.
    EXPECT_TRUE(rig.cell("RSMo9unit").focused());
    rig.type("8");
    rig.type("0");
    EXPECT_EQ(label("MRiporCent"), "1");
    rig.type("4");
    EXPECT_EQ(product(), ".......408");
    EXPECT_EQ(columnPhrases(), (Strings{" deux  multiplie  quatre  egal ", " deux  multiplie  trois  egal ",
                                         " un  multiplie  quatre  egal ", " un  multiplie  trois  egal ",
                                         " transcris unite  huit ", " six  plus  quatre  egal ", " retiens 1",
                                         " un  plus  trois  egal "}));
    EXPECT_EQ(f.RichEdit1->text(), "408");
    EXPECT_EQ(f.NumErr->text(), "");
    EXPECT_EQ(f.state.GridIdle, 1);
    EXPECT_FALSE(f.TimerDivMouse->enabled());  // the lock ends with the task
}

TEST_F(Multiplication, CarriesAndAWrongDigit) {
    rig.operands("47", "3");
    rig.clickCell("Mo3unit");
    rig.type("2");  // 21: the carry is written, the digit is wrong
    EXPECT_EQ(label("MRiporDecine"), "2");
    EXPECT_EQ(rig.cell("Mo3unit").color(), ui::clRed);
    EXPECT_NE(rig.cell("Mo3unit").fontColor(), ui::clRed);
    EXPECT_EQ(f.NumErr->text(), "1");
    rig.type("1");
    rig.type("4");
    rig.type("1");
    EXPECT_EQ(mo(3, {"cent", "decn", "unit"}), "141");
    EXPECT_EQ(columnPhrases(), (Strings{" trois  multiplie  sept  egal ", "Non ", " retiens 2",
                                         " trois  multiplie  quatre  plus-retiens  egal ", " retiens 1",
                                         " trois  multiplie  zero  plus-retiens  egal "}));
    EXPECT_EQ(f.RichEdit1->text(), "141");
    EXPECT_EQ(f.NumErr->text(), "1");
}

// Multiplier digits of 0 give rows of one 0; the rows hand over by the
// multiplier's digit count.
TEST_F(Multiplication, RowsOfZerosAndLongMultipliers) {
    struct Case {
        const char* multiplier;
        const char* keys;
        const char* product;
    };
    const Case cases[] = {{"3000", "000" "141" "000141", "....141000"},
                          {"13000", "000" "141" "74" "000" "1" "1" "6", "....611000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.multiplier);
        f.BtCancella->click();
        rig.operands("47", c.multiplier);
        rig.clickCell("Mo3unit");
        rig.type(c.keys);
        EXPECT_EQ(product(), c.product);
        EXPECT_EQ(f.NumErr->text(), "");
        EXPECT_EQ(f.state.GridIdle, 1);
    }
}

// The billions cell of the first row only takes the last carry: a wrong
// digit there is refused once and counted, like any other.
TEST_F(Multiplication, LastCarryOfTheFirstRow) {
    rig.operands("999999999", "2");
    rig.clickCell("Mo3unit");
    rig.type("899999999");
    EXPECT_TRUE(rig.cell("Mo3milrd").focused());
    EXPECT_EQ(columnPhrases().back(), " transcris-retiens ");
    rig.speech.clearRequests();
    rig.type("3");
    EXPECT_EQ(columnPhrases(), (Strings{"Non "}));
    EXPECT_EQ(f.NumErr->text(), "1");
    EXPECT_EQ(f.state.GridIdle, 0);
    rig.type("1");
    EXPECT_EQ(f.RichEdit1->text(), "1999999998");
    EXPECT_EQ(f.state.GridIdle, 1);
    EXPECT_EQ(f.NumErr->text(), "1");
}

// A product that the digit of a carrying column completes (its left digit
// was typed before) ends the task like any other.
TEST_F(Multiplication, ProductCompletedByACarryingDigitGoesOnToTheNextTask) {
    rig.shell.memo = "55*11=\r\n2*3=";
    f.RispondiTu->click();
    rig.type("55" "55" "5");  // both rows, then the units of the product
    rig.clickCell("RSMo9cent");
    // Out of turn, before the carry of the tens is written: neither judged
    // nor kept, and the tens are awaited again.
    rig.type("6");
    EXPECT_EQ(f.NumErr->text(), "0");
    EXPECT_EQ(rig.cell("RSMo9cent").text(), "");
    EXPECT_TRUE(rig.cell("RSMo9decn").focused());
    rig.type("0");  // 5 + 5: 0 and a carry of 1
    EXPECT_EQ(product(), "........05");
    rig.type("6");  // the product 605 stands
    EXPECT_EQ(mo(1, {"unit"}), "2");
    EXPECT_EQ(mo(2, {"unit"}), "3");
    EXPECT_EQ(f.state.LessonMode, 1);
    EXPECT_EQ(columnPhrases().back(), " trois  multiplie  deux  egal ");
}

TEST_F(Multiplication, ManualAdvanceWaitsButRowsStillHandOver) {
    f.BbAutomAd->click();  // the window's one advance state
    ASSERT_EQ(f.state.ManualAdvance, 1);
    rig.operands("34", "12");
    rig.clickCell("Mo3unit");
    rig.type("8");
    EXPECT_TRUE(rig.cell("Mo3decn").focused());
    rig.type("6");  // not prompted, still judged, and the row is complete
    EXPECT_TRUE(rig.cell("Mo4decn").focused());
    EXPECT_EQ(columnPhrases().back(), " un  multiplie  quatre  egal ");
}

TEST_F(Multiplication, EmptyOrIdleCellsJudgeNothing) {
    rig.operands("34", "12");
    rig.clickCell("Mo3unit");
    rig.cell("Mo3unit").setText("");  // as the Delete key leaves it
    rig.cell("Mo3decn").setText("x");
    EXPECT_EQ(f.NumErr->text(), "");
    EXPECT_TRUE(rig.dialogs->shown().empty());
    f.BtCancella->click();
    rig.typeInto(rig.cell("Mo4cent"), "5");
    EXPECT_EQ(rig.cell("Mo4cent").text(), "");  // wiped while idle
}

TEST_F(Multiplication, AMultiplierWhoseProductDoesNotFitIsTakenBack) {
    rig.typeInto(rig.cell("Mo1unit"), "46341");
    rig.typeInto(rig.cell("Mo2unit"), "46341");
    EXPECT_EQ(f.RichDivMol->text(), "4634");
    ASSERT_EQ(rig.dialogs->shown().size(), 1u);
    EXPECT_EQ(rig.dialogs->shown()[0].text, kTooLarge);
}

TEST_F(Multiplication, LessonGoesFromTaskToTaskAndEndsUnlocked) {
    rig.shell.memo = "7*8=\r\n34*12=\r\n46341*46341=";
    f.RispondiTu->click();
    EXPECT_TRUE(f.TimerDivMouse->enabled());
    EXPECT_EQ(columnPhrases(), (Strings{" huit  multiplie  sept  egal "}));
    rig.type("6");
    rig.type("5");  // 0 x 8 + 5: the product 56
    EXPECT_EQ(mo(1, {"decn", "unit"}), "34");
    rig.type("86" "43" "804");
    // The third task does not fit: refused with the box, the lesson stops.
    ASSERT_EQ(rig.dialogs->shown().size(), 1u);
    EXPECT_EQ(rig.dialogs->shown()[0].text, kTooLarge);
    EXPECT_EQ(f.state.LessonMode, 0);
    EXPECT_FALSE(f.TimerDivMouse->enabled());
    EXPECT_EQ(f.NumErr->text(), "0");
}

}  // namespace
}  // namespace nb::arith::test
