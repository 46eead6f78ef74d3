#include <gtest/gtest.h>

#include <algorithm>

#include "Rig.h"

namespace nb::arith::test {
namespace {

class Division : public ::testing::Test {
protected:
    Rig rig;
    TFormNUM& f = rig.f();
    void SetUp() override { rig.open(Section::Division); }
    std::string quotient() { return rig.cells("Qzn", {"CMill", "DMill", "Umill", "Cent", "Decn", "Unit"}); }
    std::string stepRow(int k) {
        static const char* const cols[] = {"CMiln", "DMiln", "UMiln", "CMill", "DMill", "UMill", "Cent", "Decn", "Unit"};
        std::string s;
        for (int c = k; c <= 9; ++c) {
            const std::string name = k == 3 && c == 3 ? "Dv3Umiln" : "Dv" + std::to_string(k) + cols[c - 1];
            s += rig.cell(name).text().empty() ? "." : rig.cell(name).text();
        }
        return s;
    }
    // The prompts of the grid: what a step, a column or the end says.
    Strings prompts() {
        Strings out;
        for (const auto& p : rig.phrases())
            if (p.find("divise") != std::string::npos || p.find("multiplie") != std::string::npos ||
                p.find("transcris") != std::string::npos || p.find("difference") != std::string::npos ||
                p == " reste " || p == "quotient " || p == "Non ")
                out.push_back(p);
        return out;
    }
    void start(const std::string& dividend, const std::string& divisor) {
        rig.operands(dividend, divisor);
        rig.clickCell("QznUnit");
    }
};

struct LongDivision {
    const char *dividend, *divisor, *keys, *quotient, *remainder;
};

class Divisions : public Division, public ::testing::WithParamInterface<LongDivision> {};

TEST_P(Divisions, WorkedKeystrokeByKeystrokeToQuotientAndRemainder) {
    const LongDivision& c = GetParam();
    start(c.dividend, c.divisor);
    EXPECT_TRUE(f.TimerDivMouse->enabled());
    rig.type(c.keys);
    EXPECT_EQ(f.Rimanenza->text(), c.remainder);
    EXPECT_EQ(f.RichEdit1->text(), c.quotient);
    EXPECT_EQ(f.NumErr->text(), "");
    EXPECT_EQ(f.state.GridIdle, 1);
    EXPECT_FALSE(f.TimerDivMouse->enabled());
    const Strings p = prompts();
    ASSERT_GE(p.size(), 2u);
    EXPECT_EQ(Strings(p.end() - 2, p.end()), (Strings{" reste ", "quotient "}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Divisions,
    ::testing::Values(LongDivision{"84", "4", "20" "4" "10", "21", "0"},
                      LongDivision{"7845", "23", "3" "90" "4" "4" "20" "5" "1" "20", "341", "2"},
                      LongDivision{"285", "47", "6" "300", "6", "3"},
                      LongDivision{"125", "25", "5" "000", "5", "0"},
                      LongDivision{"7", "2", "3" "1", "3", "1"},
                      LongDivision{"1015", "5", "20" "1" "01" "5" "30", "203", "0"},
                      LongDivision{"999999", "9", "10" "9" "10" "9" "10" "9" "10" "9" "10" "9" "10", "111111", "0"}),
    [](const auto& info) { return std::string(info.param.dividend) + "_" + info.param.divisor; });

TEST_F(Division, TwoDigitDivisorSpeaksEachColumnWithItsLoan) {
    start("7845", "23");
    rig.type("3");
    EXPECT_TRUE(rig.cell("Dv1Cent").focused());
    EXPECT_EQ(rig.cell("PrDvdCent").text(), "18");
    EXPECT_TRUE(rig.cell("PrDvdCent").visible());
    EXPECT_EQ(rig.cell("PrDv1UMill").text(), "p1");
    rig.type("9");
    rig.type("0");
    EXPECT_FALSE(rig.cell("PrDvdCent").visible());  // the step's marks go with its remainder
    EXPECT_EQ(rig.cell("DvdDecn").color(), ui::clFuchsia);  // the digit to bring down
    rig.type("4");
    EXPECT_EQ(stepRow(1), ".....094.");
    rig.type("4");
    EXPECT_EQ(rig.cell("PrDv1Decn").text(), "14");
    EXPECT_EQ(rig.cell("PrDv2Cent").text(), "p1");
    EXPECT_EQ(prompts(), (Strings{"78 divise 23 egal ", "3 multiplie 3 difference-avec 18 egal ",
                                  "3 multiplie 2 plus 1 du-pret  difference-avec 7 egal ", " transcris 4",
                                  "94 divise 23 egal ", "4 multiplie 3 difference-avec 14 egal "}));
}

TEST_F(Division, WrongDigitsAreRedCountedAndReplaced) {
    start("84", "4");
    rig.type("3");  // 8 : 4 is 2
    EXPECT_EQ(rig.cell("QznUnit").color(), ui::clRed);
    EXPECT_EQ(f.NumErr->text(), "1");
    rig.type("2");
    EXPECT_EQ(quotient(), ".....2");
    rig.type("1");  // the remainder of 8 - 8 is 0
    EXPECT_EQ(rig.cell("Dv1Decn").color(), ui::clRed);
    EXPECT_EQ(f.NumErr->text(), "2");
    rig.type("0");
    rig.type("5");  // the digit brought down is 4
    EXPECT_EQ(f.NumErr->text(), "3");
    EXPECT_EQ(prompts().back(), "Non ");
    rig.type("4");
    EXPECT_EQ(prompts().back(), "4 divise 4 egal ");
}

TEST_F(Division, QuotientCellTakesDigitsOnlyInTurn) {
    // Before the start a digit is not judged.
    rig.operands("84", "4");
    rig.typeInto(rig.cell("QznUnit"), "2");
    EXPECT_EQ(quotient(), "......");
    EXPECT_EQ(f.NumErr->text(), "");
    rig.clickCell("QznUnit");
    rig.type("2");
    // Backspace does not take an accepted digit back.
    rig.typeInto(rig.cell("QznUnit"), "\b");
    EXPECT_EQ(quotient(), ".....2");
    // While the step row is worked a quotient digit is not its turn.
    rig.typeInto(rig.cell("QznUnit"), "7");
    EXPECT_EQ(quotient(), ".....2");
    EXPECT_EQ(f.NumErr->text(), "");
    // A click repeats the prompt that stands, at any step.
    rig.speech.clearRequests();
    rig.clickCell("QznUnit");
    EXPECT_EQ(prompts(), (Strings{"2 multiplie 4 difference-avec 8 egal "}));
}

TEST_F(Division, CellsOutOfTurnAndPastTheUnitsDoNothing) {
    start("84", "4");
    rig.type("2");
    rig.speech.clearRequests();
    rig.clickCell("Dv1Unit");  // not its turn: no prompt
    EXPECT_TRUE(prompts().empty());
    rig.typeInto(rig.cell("Dv1Unit"), "4");
    EXPECT_EQ(rig.cell("Dv1Unit").text(), "");
    rig.typeInto(rig.cell("Dv1Dcml1"), "7");
    EXPECT_EQ(rig.cell("Dv1Dcml1").text(), "");
    EXPECT_EQ(f.NumErr->text(), "");
    EXPECT_TRUE(prompts().empty());
    rig.typeInto(rig.cell("Dv1Decn"), "0");  // its turn
    EXPECT_EQ(rig.cell("Dv1Decn").color(), ui::clAqua);
}

TEST_F(Division, ClearAllResetsTheDivision) {
    start("7845", "23");
    rig.type("3");
    f.BtCancella->click();
    EXPECT_EQ(quotient(), "......");
    EXPECT_FALSE(rig.cell("PrDvdCent").visible());
    EXPECT_EQ(rig.cell("PrDv1UMill").text(), "");
    EXPECT_EQ(stepRow(1), ".........");
    EXPECT_EQ(rig.cells("Dvd", {"Umill", "Cent", "Decn", "Unit"}), "....");
    // The next division starts afresh.
    start("84", "4");
    EXPECT_EQ(prompts().back(), "8 divise 4 egal ");
}

// Typed straight into the grid: operands right-aligned from their values.
TEST_F(Division, TypedOperandsAndTheirRefusals) {
    rig.typeInto(rig.cell("DvdUnit"), "0084");
    EXPECT_EQ(rig.cells("Dvd", {"Cent", "Decn", "Unit"}), ".84");
    rig.typeInto(rig.cell("DvsUnit"), "0");
    rig.clickCell("QznUnit");
    EXPECT_EQ(f.GrBDivisioni->text(), "Op\xC3\xA9ration impossible ");
    EXPECT_FALSE(f.TimerDivMouse->enabled());
    rig.typeInto(rig.cell("DvsUnit"), "\b" "85");
    rig.clickCell("QznUnit");
    EXPECT_EQ(f.GrBDivisioni->text(), "Op\xC3\xA9ration impossible ");
    EXPECT_TRUE(rig.dialogs->shown().empty());

    f.BtCancella->click();
    rig.operands("9999999", "9");  // seven quotient digits
    rig.clickCell("QznUnit");
    ASSERT_EQ(rig.dialogs->shown().size(), 1u);
    EXPECT_EQ(rig.dialogs->shown()[0].text, kTooLarge);
    EXPECT_FALSE(f.TimerDivMouse->enabled());
}

TEST_F(Division, LessonEndsEachTaskInOrderAndGoesOn) {
    rig.shell.memo = "84/4=\r\n7/2=\r\n5/0=";
    f.RispondiTu->click();
    rig.type("20" "4" "10");
    // The end: the remainder, the quotient, and the next task.
    const Strings p = prompts();
    auto reste = std::find(p.begin(), p.end(), " reste ");
    ASSERT_NE(reste, p.end());
    EXPECT_EQ(*(reste + 1), "quotient ");
    EXPECT_EQ(p.back(), "7 divise 2 egal ");
    EXPECT_EQ(f.Rimanenza->text(), "");  // "Efface tous" came before the next task
    rig.type("31");
    // A divisor of 0 is refused as the lesson loads it.
    EXPECT_EQ(rig.spoken().back(), "noloaddiv ");
    EXPECT_EQ(f.state.LessonMode, 0);
    EXPECT_FALSE(f.TimerDivMouse->enabled());
    EXPECT_TRUE(rig.dialogs->shown().empty());
}

}  // namespace
}  // namespace nb::arith::test
