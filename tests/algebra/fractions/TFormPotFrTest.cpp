// The fraction tutor's real window on a headless application: its controls,
// the worksheet saved one line per line, and the result boxes' refusal,
// whose Backspace reaches the box at once through the window's key path; the
// caret after a refused digit and the bars of a sum over one denominator.
#include "algebra/fractions/TFormPotFr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "FileCases.h"
#include "algebra/fractions/steps/TutorSteps.h"
#include "algebra/integers/WindowFixture.h"
#include "speech/RecordingSpeech.h"
#include "ui/Headless.h"

namespace nb::alg::fractions {
namespace {

using nb::ui::Button;
using nb::ui::Edit;

// The task editor's memo is `shell.memo`, as for the integer tutor's window.
using Shell = nb::alg::integers::testing::Shell;

struct FractionWindowTest : ::testing::Test {
    nb::ui::Application app;
    nb::speech::RecordingSpeech speech;
    nb::app::AppContext ctx{app, speech};
    Shell shell;
    std::unique_ptr<TFormPotFr> form;
    nb::ui::ScriptedDialogs* dialogs = nullptr;

    void SetUp() override {
        dialogs = nb::ui::installHeadlessServices(app).dialogs;
        ctx.shell = &shell;
        form = std::make_unique<TFormPotFr>(ctx);
        form->show();
    }
    void press(const std::string& button) { form->get<Button>(button)->click(); }
    // Keys where the focus is: a digit is the digit-row key without Shift
    // (a digit of the number), any other character as typed.
    void type(const std::string& keys) {
        for (char ch : keys) {
            nb::ui::KeyStroke k = nb::ui::strokeForChar(static_cast<unsigned char>(ch));
            k.shift = false;
            app.typeKey(*app.focused(), k);
            app.processMessages();
        }
    }
    void answer(const std::string& task) {
        shell.memo = task;
        form->find("PtIndEspr")->setText("0");
        press("FRispondiTuAlg");
    }
};

TEST_F(FractionWindowTest, AnswerLaysOutFractionsAndMarksTheFirstOperation) {
    EXPECT_EQ(ctx.registry.inUse(), nb::app::TutorKind::Fraction);
    answer("1/2:3/4=");
    EXPECT_EQ(form->find("REdA1")->text(), "1");
    EXPECT_EQ(form->find("REdA1D")->text(), "2");
    EXPECT_TRUE(form->find("REdA1D")->visible());
    EXPECT_TRUE(form->find("LinA1")->visible());
    // The numerator stands over the bar, the denominator under it.
    EXPECT_LT(form->find("REdA1")->bounds().top, form->find("LinA1")->bounds().top);
    EXPECT_GT(form->find("REdA1D")->bounds().top, form->find("LinA1")->bounds().top);
    EXPECT_EQ(form->find("REdA1")->fontColor(), nb::ui::clRed);
    EXPECT_FALSE(form->find("REdA3")->visible());
    EXPECT_FALSE(form->find("REdB3")->visible());
    EXPECT_EQ(app.focused(), form->cellBox('B', 1));
}

// A worksheet line longer than the hidden memo it is saved through stays one line.
// The texts around the rows: the window's caption, the rows' frame at rest
// and after a message (its own resting title, in English), and the hint line
// of "Modalité Test", the fraction window's own.
TEST_F(FractionWindowTest, CaptionsAndTheTestHint) {
    EXPECT_EQ(form->caption(),
              "Quillora Numbrel -  Expressions algébriques avec fractions, nombres rationnels relatifs et pouvoirs  ");
    EXPECT_EQ(form->find("GrBxNumPosNeg")->caption(),
              "Expressions algébriques avec fractions, nombres rationnels relatifs et pouvoirs ");
    press("FBtImpostaVerAl");
    EXPECT_EQ(form->find("LabInfo8")->caption(), "Scrivi la password per impostare la verifica");
    answer("3+4=");  // no fraction: said, and skipped; the message stays to be read
    EXPECT_EQ(form->find("GrBxNumPosNeg")->caption(), "Non, charger une tâche avec des fractions numériques ");
    EXPECT_EQ(form->find("GrBxNumPosNeg")->fontColor(), nb::ui::clRed);
    answer("1/2+1/3=");  // a new expression: the frame's resting title
    EXPECT_EQ(form->find("GrBxNumPosNeg")->caption(),
              " Algebraic expressions with fractions, relative rational numbers and powers ");
}

TEST_F(FractionWindowTest, SavesOneLinePerWorksheetLine) {
    std::string longLine;
    for (int i = 0; i < 12; ++i) longLine += "(123/456)^2*";
    longLine += "1/2=";
    form->handle([&] { form->tutor().setWorksheetText(std::string(kHeading) + "\r\n" + longLine + "\r\n1/2="); });
    const auto dir = nb::test::freshFolder("numbrel-frac-save-");
    ASSERT_FALSE(dir.empty());
    dialogs->answerFile((dir / "feuille").string());
    press("FBtnSalvaAlg");
    std::ifstream in(dir / "feuille.txt", std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content, std::string(kHeading) + "\r\n" + longLine + "\r\n1/2=\r\n");
    EXPECT_FALSE(form->get<Button>("FBtnSalvaAlg")->enabled());
    std::filesystem::remove_all(dir);
}

// The refusal's Backspace is handled before the refusing handler goes on: the
// wrong digit is gone, said and counted once; the right one is then taken.
TEST_F(FractionWindowTest, AResultBoxRefusesAWrongDigitAtOnce) {
    answer("1/2*3/4=");
    form->handle([&] {
        Board& b = form->tutor().board;
        b.flags.ResultAwaitsProduct = true;
        b.scratch.productNum = 3;
        b.scratch.productDen = 8;
        b.result.numVisible = b.result.denVisible = true;
        b.focus = Focus{Focus::ResultDen, 'B', 1, false};
    });
    ASSERT_EQ(app.focused(), form->find("EdRisDnm"));
    type("9");
    EXPECT_EQ(form->find("EdRisDnm")->text(), "");
    EXPECT_EQ(form->find("FNmErrClc")->text(), "1");
    // the message stays after the program's Backspace, until the pupil's next key
    EXPECT_EQ(form->find("GrBxNumPosNeg")->fontColor(), nb::ui::clRed);
    type("8");
    EXPECT_EQ(form->find("GrBxNumPosNeg")->fontColor(), nb::ui::clTeal);
    EXPECT_EQ(form->find("EdRisDnm")->text(), "8");
    EXPECT_EQ(app.focused(), form->find("EdRisNmr"));
    type("w");  // the letter for minus types "-", which is wrong here
    EXPECT_EQ(form->find("EdRisNmr")->text(), "");
    EXPECT_EQ(form->find("FNmErrClc")->text(), "2");
}

// A refused character is erased by the tutor: the caret stays at the end of
// what is left, so the pupil's next Backspace or digit goes there.
TEST_F(FractionWindowTest, ARefusedCharacterLeavesTheCaretAtTheEnd) {
    form->tutor().setStepCells(makeStepCells(form->tutor()));
    answer("3*0+1/2=");
    ASSERT_EQ(app.focused(), form->find("REdB1"));
    auto* box = form->get<Edit>("REdB1");
    type("00");  // 0 is written without leading zeros
    EXPECT_EQ(box->text(), "0");
    EXPECT_EQ(form->find("FNmErrClc")->text(), "1");
    EXPECT_EQ(box->selStart(), 1);
    type("\b");
    EXPECT_EQ(box->text(), "");
}

TEST_F(FractionWindowTest, NumeratorsOverACommonDenominatorShareOneBar) {
    answer("1/2+1/3=");
    const int barWidth = form->find("LinB1")->bounds().width;
    form->handle([&] {
        Row& b = form->tutor().board.b;
        Cell& first = b.cell(1);
        first.number.text = "3";
        first.den.text = "6";
        first.denVisible = first.barVisible = true;
        first.op.text = "+";
        Cell& second = b.cell(2);
        second.number.text = "2";
        second.denVisible = second.barVisible = false;
        for (Cell* c : {&first, &second}) {
            c->visible = true;
            c->numberBg = Background::Aqua;
        }
    });
    const auto top = [&](const char* name) { return form->find(name)->bounds().top; };
    // "3 + 2" stand side by side over one bar, the "+" between them.
    EXPECT_EQ(top("REdB2"), top("REdB1"));
    EXPECT_LT(top("RBs1"), top("LinB1"));
    EXPECT_GE(form->find("LinB1")->bounds().left + form->find("LinB1")->bounds().width,
              form->find("REdB2")->bounds().left + form->find("REdB2")->bounds().width - 8);
    EXPECT_GT(form->find("LinB1")->bounds().width, barWidth);
    // Row A's own fractions keep a bar each.
    EXPECT_EQ(form->find("LinA1")->bounds().width, barWidth);
    EXPECT_GT(top("RAs1"), top("REdA1"));
}

// The space that lays a sum out over one common denominator: the first bar
// widens to meet the next, and the next numerator stands as high as the first.
TEST_F(FractionWindowTest, ASumLaidOutOverOneDenominatorJoinsItsBars) {
    form->tutor().setStepCells(makeStepCells(form->tutor()));
    answer("1/2+1/3=");
    type(" ");
    const nb::ui::Rect one = form->find("LinB1")->bounds(), two = form->find("LinB2")->bounds();
    EXPECT_TRUE(form->find("LinB1")->showing() && form->find("LinB2")->showing());
    EXPECT_GE(one.left + one.width, two.left);
    EXPECT_EQ(form->find("REdB2")->bounds().top, form->find("REdB1")->bounds().top);
    EXPECT_LT(form->find("REdB2")->bounds().top + form->find("REdB2")->bounds().height, two.top + two.height);
}

// A refused digit is taken out of the box the pupil types in and the caret
// stays after the number, so the right digit goes on at its end.
TEST_F(FractionWindowTest, ARefusedDigitLeavesTheCaretAfterTheNumber) {
    form->tutor().setStepCells(makeStepCells(form->tutor()));
    answer("2^2+1234/5=");
    type("4q128");
    Edit* box = form->cellBox('B', 2);
    ASSERT_EQ(app.focused(), box);
    EXPECT_EQ(box->text(), "12");
    EXPECT_EQ(box->selStart(), 2);
    type("3");
    EXPECT_EQ(box->text(), "123");
    EXPECT_EQ(form->find("FNmErrCop")->text(), "1");
}

}  // namespace
}  // namespace nb::alg::fractions
