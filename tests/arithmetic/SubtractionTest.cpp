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

// Typed straight into the grid, the subtraction grid speaks and judges
// subtractions, and the addition grid stays out of sight.
TEST_F(Subtraction, TypedDirectlyIsWorkedAsASubtraction) {
    rig.typeInto(*f.St1[0], "305");
    rig.typeInto(*f.St2[0], "178");
    EXPECT_EQ(f.RichOperat->text(), "305");
    EXPECT_EQ(f.RichDivMol->text(), "178");
    rig.speech.clearRequests();
    clickColumn(1);
    EXPECT_EQ(f.borrowLbl[0]->text(), "15");
    rig.type("7");
    rig.type("2");
    rig.type("1");
    EXPECT_EQ(rig.row(f.St3), ".......127");
    EXPECT_EQ(rig.phrases(), (Strings{"5 moins 8" + kRefuse, "15 moins 8 egal ", "9 moins 7 egal ", "2 moins 1 egal ", "un "}));
    EXPECT_EQ(f.NumErr->text(), "");
    EXPECT_EQ(f.state.GridIdle, 1);
    EXPECT_EQ(rig.row(f.Ad3), "..........");
    EXPECT_EQ(f.BbAutomSt->text(), "Avancement manuel");  // the finished grid waits for the pupil
}

// A wrong digit stays legible on its red cell whatever its place's colour;
// the right one is drawn in the place's colour again.
TEST(WrongDigit, StaysLegibleInEveryGrid) {
    for (Section s : {Section::Addition, Section::Subtraction}) {
        Rig rig;
        TFormNUM& f = rig.f();
        rig.open(s);
        const bool sub = s == Section::Subtraction;
        SCOPED_TRACE(sub ? "subtraction" : "addition");
        rig.operands(sub ? "85" : "47", sub ? "23" : "85");
        auto& result = sub ? f.St3 : f.Ad3;
        rig.app.userClick(*result[0]);
        rig.type("2");
        rig.type("9");  // wrong in the tens, whose digits are red
        ASSERT_EQ(result[1]->color(), ui::clRed);
        EXPECT_NE(result[1]->fontColor(), result[1]->color());
        EXPECT_EQ(f.NumErr->text(), "1");
        rig.type(sub ? "6" : "3");
        EXPECT_EQ(result[1]->color(), ui::clAqua);
        EXPECT_EQ(result[1]->fontColor(), place(2).colour);
    }
}

// In a section only its own grid shows: no cell of another lies in sight.
TEST(Sections, EachShowsOnlyItsOwnGrid) {
    Rig rig;
    TFormNUM& f = rig.f();
    for (Section s : {Section::Subtraction, Section::Addition, Section::Subtraction}) {
        rig.open(s);
        const bool sub = s == Section::Subtraction;
        SCOPED_TRACE(sub ? "subtraction" : "addition");
        for (int k = 1; k <= kPlaces; ++k) {
            for (auto* row : {&f.Ad1, &f.Ad2, &f.Ad3}) EXPECT_EQ((*row)[k - 1]->showing(), !sub) << k;
            for (auto* row : {&f.St1, &f.St2, &f.St3}) EXPECT_EQ((*row)[k - 1]->showing(), sub) << k;
            if (f.prest[k - 1]) {
                EXPECT_EQ(f.prest[k - 1]->showing(), sub);
                EXPECT_EQ(f.prest[k - 1]->text(), "Pr\xC3\xAAte");
            }
        }
        EXPECT_FALSE(f.GrBMoltiplicazioni->showing());
        EXPECT_FALSE(f.GrBDivisioni->showing());
    }
}

}  // namespace
}  // namespace nb::arith::test
