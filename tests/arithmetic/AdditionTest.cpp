#include <gtest/gtest.h>

#include "Rig.h"

namespace nb::arith::test {
namespace {

class Addition : public ::testing::Test {
protected:
    Rig rig;
    TFormNUM& f = rig.f();
    void SetUp() override { rig.open(Section::Addition); }
    void startUnits() {
        rig.app.userClick(*f.Ad3[0]);
        rig.app.processMessages();
    }
};

TEST_F(Addition, OperandsFromTheCalculatorFillTheRowsWithLeadingZeros) {
    rig.operands("47", "85");
    EXPECT_EQ(rig.row(f.Ad1), "0000000047");
    EXPECT_EQ(rig.row(f.Ad2), "0000000085");
    EXPECT_EQ(f.Ad1[0]->color(), ui::clAqua);
    EXPECT_EQ(f.Ad2[1]->fontColor(), ui::clRed);  // the tens colour
}

TEST_F(Addition, CarriesAndAutomaticAdvancementKeystrokeByKeystroke) {
    rig.operands("47", "85");
    startUnits();
    EXPECT_EQ(f.Ad1[0]->color(), ui::clFuchsia);
    EXPECT_EQ(f.Ad2[0]->color(), ui::clFuchsia);
    rig.type("2");
    EXPECT_EQ(f.carry[1]->text(), "1");
    EXPECT_EQ(f.Ad3[0]->color(), ui::clAqua);
    EXPECT_EQ(f.carry[1]->fontColor(), ui::clFuchsia);  // the tens column is being spoken
    rig.type("3");
    EXPECT_EQ(f.carry[2]->text(), "1");
    rig.type("1");
    EXPECT_EQ(rig.row(f.Ad3), ".......132");
    EXPECT_EQ(rig.spoken(), (Strings{"7 plus 5 egal ", "#12 ", " retiens-un ", "1 plus 4 plus 8 egal ", "#13 ",
                                     " retiens-un ", "1 plus 0 plus 0 egal ", "un ", "#132 "}));
    EXPECT_EQ(f.state.GridIdle, 1);
    EXPECT_EQ(f.state.ManualAdvance, 1);  // a finished sum outside a lesson waits for the pupil
    EXPECT_EQ(f.NumErr->text(), "");
}

TEST_F(Addition, OneDigitOperandsDoNotAdvanceToTheTens) {
    rig.operands("7", "5");
    startUnits();
    rig.type("2");
    EXPECT_TRUE(f.Ad3[1]->focused());
    EXPECT_EQ(rig.spoken(), (Strings{"7 plus 5 egal ", "#12 ", " retiens-un "}));
    rig.type("1");
    EXPECT_EQ(rig.row(f.Ad3), "........12");
    EXPECT_EQ(f.state.GridIdle, 1);
    // A digit typed into the finished grid is emptied at once.
    rig.typeInto(*f.Ad3[2], "5");
    EXPECT_EQ(f.Ad3[2]->text(), "");
    EXPECT_EQ(f.state.ManualAdvance, 0);
}

// Outside a lesson, new numbers from the calculator start a new sum at the
// units, wherever the last one ended.
TEST_F(Addition, NewNumbersAfterAFinishedSumStartAtTheUnits) {
    rig.operands("7", "5");
    startUnits();
    rig.type("21");
    ASSERT_EQ(f.state.GridIdle, 1);
    rig.operands("47", "85");
    startUnits();
    EXPECT_EQ(rig.spoken(), (Strings{"7 plus 5 egal "}));
    rig.type("2");
    EXPECT_EQ(f.Ad3[0]->color(), ui::clAqua);
    EXPECT_EQ(f.carry[1]->text(), "1");
    EXPECT_EQ(f.NumErr->text(), "");
}

TEST_F(Addition, WrongDigitIsRedCountedAndAnsweredWithNon) {
    struct Case {
        const char *a, *b, *wrong, *right;
        bool readerSaysWrongDigit;  // not when the column carries
    };
    const Case cases[] = {{"7", "5", "3", "2", false}, {"3", "4", "8", "7", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + "+" + c.b);
        f.BtCancella->click();
        rig.operands(c.a, c.b);
        f.state.ErrorCount = 0;
        startUnits();
        rig.speech.clearRequests();
        rig.type(c.wrong);
        EXPECT_EQ(f.Ad3[0]->color(), ui::clRed);
        EXPECT_EQ(f.Ad3[0]->text(), c.wrong);
        EXPECT_TRUE(f.Ad3[0]->focused());
        EXPECT_EQ(f.NumErr->text(), "1");
        Strings expected{"Non "};
        if (c.readerSaysWrongDigit) expected.insert(expected.begin(), "#" + std::string(c.wrong) + " ");
        EXPECT_EQ(rig.spoken(), expected);
        rig.type(c.right);
        EXPECT_EQ(f.Ad3[0]->color(), ui::clAqua);
        EXPECT_EQ(f.NumErr->text(), "1");
    }
}

TEST_F(Addition, ManualAdvancementWaitsForTheClick) {
    f.BbAutomAd->click();
    EXPECT_EQ(f.BbAutomAd->text(), "Avancement manuel");
    rig.operands("47", "85");
    startUnits();
    rig.type("2");
    EXPECT_EQ(rig.phrases(), (Strings{"7 plus 5 egal ", " retiens-un "}));
    rig.app.userClick(*f.Ad3[1]);
    EXPECT_EQ(rig.phrases().back(), "1 plus 4 plus 8 egal ");
    f.BbAutomAd->click();
    EXPECT_EQ(f.BbAutomAd->text(), "Avancement automatique");
}

TEST_F(Addition, DirectEntryIntoTheOperandRow) {
    f.state.TaskLaidOut = 0;
    rig.typeInto(*f.Ad1[0], "123");
    EXPECT_EQ(f.RichOperat->text(), "123");
    EXPECT_EQ(rig.row(f.Ad1), "0000000123");
    rig.type("\b");
    EXPECT_EQ(f.RichOperat->text(), "000000012");
    EXPECT_EQ(rig.row(f.Ad1), "0000000012");
    rig.type("x");  // not a digit: the row stays as it is
    EXPECT_EQ(rig.row(f.Ad1), "0000000012");
    EXPECT_EQ(f.RichOperat->text(), "000000012");

    f.BtCancella->click();
    rig.typeInto(*f.Ad2[0], "21111111111");  // eleven digits: the first drops out
    EXPECT_EQ(f.RichDivMol->text(), "1111111111");

    // A number beyond 32 bits is refused with a message and the digit dropped.
    f.BtCancella->click();
    rig.typeInto(*f.Ad2[0], "3000000000");
    EXPECT_EQ(f.RichDivMol->text(), "300000000");
    ASSERT_EQ(rig.dialogs->shown().size(), 1u);
    EXPECT_EQ(rig.dialogs->shown()[0].text, "    Le nombre est trop grand");

    // With a laid-out task in the way no zeros are laid: Backspace on a
    // single typed digit empties the row and the field.
    f.BtCancella->click();
    f.state.TaskLaidOut = 1;
    rig.typeInto(*f.Ad2[0], "7");
    EXPECT_EQ(rig.row(f.Ad2), ".........7");
    rig.type("\b");
    EXPECT_EQ(f.RichDivMol->text(), "");
    EXPECT_EQ(rig.row(f.Ad2), "..........");
}

TEST_F(Addition, ClearAllEmptiesEveryCellAndKeepsTheCounters) {
    rig.operands("7", "5");
    startUnits();
    rig.type("3");  // red, carry written, one error
    f.IndPrzComp->setText("9");
    f.BbAutomSt->click();  // the subtraction grid is empty and manual
    f.BtCancella->click();
    for (auto* row : {&f.Ad1, &f.Ad2, &f.Ad3}) {
        EXPECT_EQ(rig.row(*row), "..........");
        for (auto* c : *row) EXPECT_EQ(c->color(), ui::clMenu);
    }
    for (auto* l : f.carry)
        if (l) { EXPECT_EQ(l->text(), ""); }
    EXPECT_EQ(f.RichOperat->text(), "");
    EXPECT_EQ(f.state.GridIdle, 1);
    // Even the cells that were already empty ran their change handlers.
    EXPECT_EQ(f.state.ManualAdvanceSub, 0);
    EXPECT_EQ(f.NumErr->text(), "1");
    EXPECT_EQ(f.IndPrzComp->text(), "9");
}

}  // namespace
}  // namespace nb::arith::test
