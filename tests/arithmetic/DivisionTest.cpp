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
    // Every phrase said since the requests were last cleared, but the
    // number reader's words.
    Strings said() {
        Strings out;
        for (const std::string& p : rig.phrases())
            if (p != "un " && p != "zero ") out.push_back(p);
        return out;
    }
    // What follows each " reste " said.
    Strings remaindersSaid() {
        Strings out;
        const Strings p = said();
        for (std::size_t i = 0; i + 1 < p.size(); ++i)
            if (p[i] == " reste ") out.push_back(p[i + 1]);
        return out;
    }
    void start(const std::string& dividend, const std::string& divisor) {
        rig.operands(dividend, divisor);
        rig.clickCell("QznUnit");
    }
};

// A division typed through, keys into whatever cell the tutor focuses: the
// remainder said at the end of each step, then the last row's first cell
// past the units takes the focus, and its click reads the result out.
struct LongDivision {
    const char *dividend, *divisor, *keys, *quotient, *remainder;
    Strings stepRemainders;  // what follows each " reste " before that click
};

class Divisions : public Division, public ::testing::WithParamInterface<LongDivision> {};

TEST_P(Divisions, WorkedKeystrokeByKeystrokeToQuotientAndRemainder) {
    const LongDivision& c = GetParam();
    start(c.dividend, c.divisor);
    EXPECT_TRUE(f.TimerDivMouse->enabled());
    rig.type(c.keys);
    EXPECT_EQ(f.NumErr->text(), "");
    EXPECT_EQ(f.state.GridIdle, 1);
    EXPECT_FALSE(f.TimerDivMouse->enabled());
    const int steps = static_cast<int>(std::string(c.quotient).size());
    ASSERT_NE(rig.app.focused(), nullptr);
    EXPECT_EQ(rig.app.focused()->name(), "Dv" + std::to_string(steps) + "Dcml1");
    EXPECT_EQ(remaindersSaid(), c.stepRemainders);

    rig.speech.clearRequests();
    rig.clickCell("Dv" + std::to_string(steps) + "Dcml1");
    EXPECT_EQ(f.Rimanenza->text(), c.remainder);
    EXPECT_EQ(f.RichEdit1->text(), c.quotient);
    EXPECT_EQ(said(), (Strings{" reste ", c.remainder, "quotient "}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Divisions,
    ::testing::Values(
        // One digit: the remainder is said only at the end.
        LongDivision{"84", "4", "20" "4" "10", "21", "0", {"0"}},
        LongDivision{"7", "2", "3" "1", "3", "1", {"1"}},
        LongDivision{"1015", "5", "20" "1" "01" "5" "30", "203", "0", {"0"}},
        LongDivision{"999999", "9", "10" "9" "10" "9" "10" "9" "10" "9" "10" "9" "10", "111111", "0", {"0"}},
        // Two digits, the partial dividend as long as the divisor or longer.
        LongDivision{"7845", "23", "3" "90" "4" "4" "20" "5" "1" "20", "341", "2", {"9", "2", "2"}},
        LongDivision{"961", "31", "3" "30" "1" "1" "00", "31", "0", {"3", "0"}},
        LongDivision{"5304", "68", "7" "45" "4" "8" "00", "78", "0", {"54", "0"}},
        LongDivision{"285", "47", "6" "30", "6", "3", {"3"}},
        LongDivision{"125", "25", "5" "00", "5", "0", {"0"}},
        // Three digits; in 43215 : 432 the later partial dividends (1, 15)
        // are shorter than the divisor.
        LongDivision{"98765", "432", "2" "321" "6" "2" "273" "5" "8" "962", "228", "269", {"123", "372", "269"}},
        LongDivision{"43215", "432", "1" "000" "1" "0" "100" "5" "0" "510", "100", "15", {"0", "1", "15"}},
        // Four and five digits.
        LongDivision{"9876543", "1234", "8" "4000" "5" "0" "5400" "4" "0" "4540" "3" "3" "1480", "8003", "841",
                     {"4", "45", "454", "841"}},
        LongDivision{"123456789", "12345",
                     "1" "00000" "6" "0" "60000" "7" "0" "76000" "8" "0" "87600" "9" "0" "98760", "10000", "6789",
                     {"0", "6", "67", "678", "6789"}}),
    [](const auto& info) { return std::string(info.param.dividend) + "_" + info.param.divisor; });

// 5304 : 68 by its steps: the subtraction takes the divisor's two columns
// under 530, and the 5 left of them goes to the last loan.
TEST_F(Division, LongerDivisorStepByStepWithItsLoansAndColours) {
    start("5304", "68");
    EXPECT_EQ(said(), (Strings{"530 divise 68 egal "}));
    rig.speech.clearRequests();
    rig.type("7");
    EXPECT_TRUE(rig.cell("Dv1Decn").focused());
    EXPECT_EQ(said(), (Strings{"7", " multiplie ", "8", " difference-avec ", "60", " egal "}));
    EXPECT_EQ(f.GrBDivisioni->text(), transcriptCaption("7 multiplie 8 difference-avec 60 egal "));
    EXPECT_EQ(rig.cell("PrDvdDecn").text(), "60");
    EXPECT_TRUE(rig.cell("PrDvdDecn").visible());
    EXPECT_EQ(rig.cell("PrDv1Cent").text(), "p6");
    EXPECT_EQ(rig.cell("QznUnit").font().color, ui::clYellow);
    EXPECT_EQ(rig.cell("DvsUnit").font().color, ui::clYellow);
    EXPECT_EQ(rig.cell("DvsDecn").font().color, ui::clBlack);

    rig.type("3");  // 60 - 56 is 4
    EXPECT_EQ(f.NumErr->text(), "1");
    EXPECT_TRUE(rig.cell("Dv1Decn").focused());
    rig.speech.clearRequests();
    rig.type("4");
    EXPECT_EQ(rig.cell("Dv1Decn").font().color, ui::clYellow);
    EXPECT_TRUE(rig.cell("Dv1Cent").focused());
    EXPECT_EQ(said(), (Strings{"7", " multiplie ", "6", " plus 6 du-pret ", " difference-avec ", "53", " egal "}));
    EXPECT_EQ(rig.cell("PrDvdCent").text(), "53");
    EXPECT_EQ(rig.cell("PrDv1UMill").text(), "p5");
    EXPECT_EQ(rig.cell("DvsDecn").font().color, ui::clYellow);

    // The divisor's highest digit is used and 54 is the remainder: the step
    // ends without a digit under the 5.
    rig.speech.clearRequests();
    rig.type("5");
    EXPECT_EQ(said(), (Strings{" reste ", "54", " transcris 4"}));
    EXPECT_EQ(f.GrBDivisioni->text(), transcriptCaption(" reste 54 transcris 4"));
    EXPECT_EQ(stepRow(1), "......54.");
    EXPECT_FALSE(rig.cell("PrDvdCent").visible());
    EXPECT_FALSE(rig.cell("PrDv1UMill").visible());
    EXPECT_TRUE(rig.cell("Dv1Unit").focused());
    EXPECT_EQ(rig.cell("DvdUnit").color(), ui::clFuchsia);

    rig.speech.clearRequests();
    rig.type("4");
    EXPECT_EQ(said(), (Strings{"544 divise 68 egal "}));
    EXPECT_TRUE(rig.cell("QznUnit").focused());
    for (const char* name : {"Dv1Cent", "Dv1Decn", "Dv1Unit", "DvsUnit", "DvsDecn", "DvdDecn"})
        EXPECT_EQ(rig.cell(name).font().color, ui::clBlack) << name;
    for (const char* name : {"Dv1Cent", "Dv1Decn", "Dv1Unit"}) EXPECT_EQ(rig.cell(name).color(), ui::clFuchsia) << name;

    // The last step ends outside a lesson with the quotient, then the remainder.
    rig.type("8" "00");
    const Strings p = said();
    ASSERT_GE(p.size(), 4u);
    EXPECT_EQ(Strings(p.end() - 4, p.end()), (Strings{"quotient ", "78", " reste ", "0"}));
}

TEST_F(Division, OneDigitDivisorStepIsSpokenPieceByPiece) {
    start("84", "4");
    rig.speech.clearRequests();
    rig.type("2");
    EXPECT_EQ(said(), (Strings{"2", " multiplie ", "4", " difference-avec ", "8", " egal "}));
    rig.speech.clearRequests();
    rig.type("0");
    EXPECT_EQ(said(), (Strings{" transcris 4"}));
}

// A quotient digit 1 is read by the number reader and said "un" as well.
TEST_F(Division, QuotientDigitOneIsAlsoSaidUn) {
    start("84", "4");
    rig.type("20" "4");
    rig.speech.clearRequests();
    rig.type("1");
    const Strings s = rig.spoken();
    const auto reader = std::find(s.begin(), s.end(), "un ");
    ASSERT_NE(reader, s.end());
    ASSERT_NE(reader + 1, s.end());
    EXPECT_EQ(*(reader + 1), "un");
}

TEST_F(Division, WrongDigitsAreRedCountedAndReplaced) {
    start("84", "4");
    std::string whileNon;  // the quotient cell while "Non " is said
    rig.speech.onSpeak = [&](std::string_view t) {
        if (t == "Non ") whileNon = rig.cell("QznUnit").text() + (rig.cell("QznUnit").color() == ui::clRed ? " red" : "");
    };
    rig.type("3");  // 8 : 4 is 2
    EXPECT_EQ(whileNon, "3 red");
    // then the refused digit goes and the cell waits for the next one
    EXPECT_EQ(quotient(), "......");
    EXPECT_EQ(rig.cell("QznUnit").color(), ui::clMenu);
    EXPECT_TRUE(rig.cell("QznUnit").focused());
    EXPECT_EQ(f.NumErr->text(), "1");
    rig.speech.onSpeak = nullptr;
    rig.type("2");
    EXPECT_EQ(quotient(), ".....2");
    rig.type("1");  // the remainder of 8 - 8 is 0
    EXPECT_EQ(rig.cell("Dv1Decn").color(), ui::clRed);
    EXPECT_EQ(f.NumErr->text(), "2");
    rig.type("0");
    rig.type("5");  // the digit brought down is 4
    EXPECT_EQ(f.NumErr->text(), "3");
    EXPECT_EQ(said().back(), "Non ");
    rig.type("4");
    EXPECT_EQ(said().back(), "4 divise 4 egal ");
    // A wrong second quotient digit goes too; the first stays where it stood.
    rig.type("2");
    EXPECT_EQ(quotient(), "....2.");
    EXPECT_EQ(f.NumErr->text(), "4");
    rig.type("1");
    EXPECT_EQ(quotient(), "....21");
}

TEST_F(Division, QuotientCellTakesDigitsOnlyInTurn) {
    // Before the start a digit is not judged: it starts the division as the
    // unit cell's click does, whose first partial dividend is said.
    // A click on another quotient cell only moves the focus to the unit cell.
    rig.operands("84", "4");
    rig.clickCell("QznCMill");
    EXPECT_TRUE(rig.cell("QznUnit").focused());
    EXPECT_TRUE(said().empty());
    rig.type("2");
    EXPECT_EQ(quotient(), "......");
    EXPECT_EQ(f.NumErr->text(), "");
    EXPECT_EQ(said(), (Strings{"8 divise 4 egal "}));
    EXPECT_TRUE(f.TimerDivMouse->enabled());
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
    EXPECT_EQ(said(), (Strings{"2", " multiplie ", "4", " difference-avec ", "8", " egal "}));
}

// A digit out of turn is neither judged nor kept: the focus goes back to
// the cell whose digit is awaited, whose prompt is said again. Past the
// units nothing is typed, and the first cell there reads nothing out before
// the division is done.
TEST_F(Division, CellsOutOfTurnAndPastTheUnitsDoNothing) {
    start("84", "4");
    rig.type("2");
    rig.speech.clearRequests();
    rig.clickCell("Dv1Unit");  // not its turn: no prompt
    EXPECT_TRUE(said().empty());
    rig.typeInto(rig.cell("Dv1Unit"), "4");
    EXPECT_EQ(rig.cell("Dv1Unit").text(), "");
    EXPECT_TRUE(rig.cell("Dv1Decn").focused());
    EXPECT_EQ(said(), (Strings{"2", " multiplie ", "4", " difference-avec ", "8", " egal "}));
    rig.speech.clearRequests();
    rig.typeInto(rig.cell("Dv1Dcml1"), "7");
    EXPECT_EQ(rig.cell("Dv1Dcml1").text(), "");
    rig.clickCell("Dv1Dcml1");
    EXPECT_EQ(f.NumErr->text(), "");
    EXPECT_TRUE(said().empty());
    EXPECT_EQ(f.Rimanenza->text(), "");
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
    EXPECT_EQ(said().back(), "8 divise 4 egal ");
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

// In a lesson a longer divisor's last step says its remainder, then the
// quotient; a one-digit divisor's end says the remainder, shown, then the
// quotient. Each goes on to the next task.
TEST_F(Division, LessonEndsEachTaskInOrderAndGoesOn) {
    rig.shell.memo = "961/31=\r\n84/4=\r\n7/2=\r\n5/0=";
    f.RispondiTu->click();
    rig.speech.clearRequests();
    rig.type("3" "30" "1" "1" "00");
    Strings p = said();
    auto quotient = std::find(p.begin(), p.end(), "quotient ");
    ASSERT_NE(quotient, p.end());
    EXPECT_EQ(Strings(p.begin(), quotient), (Strings{"3", " multiplie ", "1", " difference-avec ", "6", " egal ",
                                                     "3", " multiplie ", "3", " difference-avec ", "9", " egal ",
                                                     " reste ", "3", " transcris 1", "31 divise 31 egal ",
                                                     "un", "1", " multiplie ", "1", " difference-avec ", "1", " egal ",
                                                     "1", " multiplie ", "3", " difference-avec ", "3", " egal ",
                                                     " reste ", "0"}));
    EXPECT_EQ(p.back(), "8 divise 4 egal ");

    rig.speech.clearRequests();
    rig.type("20" "4" "10");
    p = said();
    auto reste = std::find(p.begin(), p.end(), " reste ");
    ASSERT_NE(reste, p.end());
    EXPECT_EQ(Strings(reste, reste + 3), (Strings{" reste ", "0", "quotient "}));
    EXPECT_EQ(p.back(), "7 divise 2 egal ");
    EXPECT_EQ(f.Rimanenza->text(), "");  // "Efface tous" came before the next task
    rig.type("31");
    // A divisor of 0 is refused as the lesson loads it; the last line, it
    // ends the lesson.
    p = rig.spoken();
    ASSERT_GE(p.size(), 2u);
    EXPECT_EQ(Strings(p.end() - 2, p.end()), (Strings{"noloaddiv ", "Fin "}));
    EXPECT_EQ(f.state.LessonMode, 0);
    EXPECT_FALSE(f.TimerDivMouse->enabled());
    EXPECT_TRUE(rig.dialogs->shown().empty());
    EXPECT_EQ(f.NumErr->text(), "0");
}

}  // namespace
}  // namespace nb::arith::test
