#include <gtest/gtest.h>

#include "Rig.h"

namespace nb::arith::test {
namespace {

const std::string kRefuse = " on-ne-peut-pas  emprunter-un  ";

class Subtraction : public ::testing::Test {
protected:
    Rig rig;
    TFormNUM& f = rig.f();
    void SetUp() override { rig.open(Section::Subtraction); }
    void clickColumn(int k) {
        rig.app.userClick(*f.St3[k - 1]);
        rig.app.processMessages();
    }
};

TEST_F(Subtraction, BorrowMadeAutomatically) {
    rig.operands("52", "27");
    clickColumn(1);
    EXPECT_EQ(f.borrowLbl[1]->text(), "4");
    EXPECT_EQ(f.borrowLbl[0]->text(), "12");
    EXPECT_EQ(f.prest[1]->fontColor(), ui::clRed);
    EXPECT_TRUE(f.St3[0]->focused());
    rig.type("52");
    EXPECT_EQ(rig.row(f.St3), "........25");
    EXPECT_EQ(rig.spoken(), (Strings{"2 moins 7" + kRefuse, "12 moins 7 egal ", "#5 ", "4 moins 2 egal ", "#2 ", "#25 "}));
    EXPECT_EQ(f.state.GridIdle, 1);
    EXPECT_EQ(f.state.ManualAdvanceSub, 1);
}

TEST_F(Subtraction, BorrowLeftToThePupil) {
    f.BbAutomSt->click();
    rig.operands("52", "27");
    clickColumn(1);
    EXPECT_EQ(rig.spoken(), (Strings{"2 moins 7" + kRefuse}));
    EXPECT_TRUE(f.prest[1]->focused());
    EXPECT_EQ(f.borrowLbl[0]->text(), "");

    // A digit typed before the borrow is wrong whatever it is.
    rig.typeInto(*f.St3[0], "5");
    EXPECT_EQ(f.St3[0]->color(), ui::clRed);
    EXPECT_EQ(f.NumErr->text(), "1");

    rig.app.userClick(*f.prest[1]);
    EXPECT_EQ(f.borrowLbl[1]->text(), "4");
    EXPECT_EQ(f.borrowLbl[0]->text(), "12");
    EXPECT_TRUE(f.St3[0]->focused());
    rig.speech.clearRequests();
    rig.type("6");  // replaces the red digit and is judged afresh
    rig.type("5");
    EXPECT_EQ(f.St3[0]->color(), ui::clAqua);
    EXPECT_EQ(f.NumErr->text(), "2");
    EXPECT_TRUE(f.St3[1]->focused());
    EXPECT_EQ(rig.phrases(), (Strings{"Non "}));  // no column spoken without the click
    clickColumn(2);
    rig.type("2");
    EXPECT_EQ(rig.row(f.St3), "........25");
}

TEST_F(Subtraction, BorrowAcrossZeros) {
    rig.operands("1000", "1");
    clickColumn(1);
    EXPECT_EQ(f.borrowLbl[1]->text(), "-1");
    EXPECT_EQ(f.borrowLbl[0]->text(), "10");
    rig.type("9");
    EXPECT_EQ(f.borrowLbl[1]->text(), "9");
    EXPECT_EQ(f.borrowLbl[2]->text(), "-1");
    rig.type("9");
    EXPECT_EQ(f.borrowLbl[2]->text(), "9");
    EXPECT_EQ(f.borrowLbl[3]->text(), "0");
    rig.type("9");
    EXPECT_EQ(rig.row(f.St3), ".......999");
    EXPECT_EQ(f.state.GridIdle, 1);
    EXPECT_EQ(rig.phrases(), (Strings{"0 moins 1" + kRefuse, "10 moins 1 egal ", "9 moins 0 egal ", "9 moins 0 egal "}));
}

TEST_F(Subtraction, SmallerMinuendBorrowsUpToTheBillions) {
    rig.operands("1", "2");
    clickColumn(1);
    for (int k = 2; k <= kPlaces; ++k) EXPECT_EQ(f.borrowLbl[k - 1]->text(), k == 2 ? "-1" : "") << k;
    rig.type("9");
    // Each laid 0 lends in turn; the billions column can only say it cannot.
    for (int k = 2; k < kPlaces; ++k) rig.type("9");
    EXPECT_EQ(rig.phrases().back(), "-1 moins 0" + kRefuse);
    EXPECT_EQ(f.NumErr->text(), "");
}

}  // namespace
}  // namespace nb::arith::test
