// Step row B in the real window: keys typed where the focus is, through the
// toolkit's key path, with the value check's Backspace queued as a real
// simulated keystroke.
#include <gtest/gtest.h>

#include "algebra/integers/WindowFixture.h"

namespace nb::alg::integers {
namespace {

struct StepWindow : testing::WindowFixture {
    void load(const std::string& task) {
        answer(task);
        speech.clearRequests();
    }
    std::vector<std::string> spoken() const {
        std::vector<std::string> out;
        for (const auto& r : speech.requests())
            if (r.text != " ") out.push_back(r.text);
        return out;
    }
};

// The first step of {[(2+3)*4]-5}:3= typed with the key-map letters, with a
// round bracket that the step drops and a wrong sum on the way.
TEST_F(StepWindow, FirstStepWithTwoMistakes) {
    load("{[(2+3)*4]-5}:3=");
    ASSERT_EQ(app.focused(), form->cellBox('B', 1));
    type("asd");  // "{" and "[" are copied, "(" is refused
    EXPECT_EQ(text("Bga0") + text("Bqa0") + text("Bta0"), "{[");
    type("6");    // 2+3 is not 6: refused and erased by the simulated Backspace
    EXPECT_EQ(text("EdB1"), "");
    // the message stays readable after it was spoken, the erasing Backspace
    // being the program's own, until the pupil's next key
    EXPECT_EQ(text("GrBEspressioni"), "Non ");
    EXPECT_EQ(form->find("GrBEspressioni")->fontColor(), nb::ui::clRed);
    type("5");
    EXPECT_EQ(text("GrBEspressioni"), kRestingTitle);
    EXPECT_EQ(form->find("GrBEspressioni")->fontColor(), nb::ui::clTeal);
    type("e4xw5zr3 ");
    EXPECT_EQ(form->tutor().worksheet.line(2), "{[5*4]-5}:3=");
    EXPECT_EQ(text("NmErrPar"), "1");
    EXPECT_EQ(text("NmErrClc"), "1");
    EXPECT_EQ(text("NmErrSgn"), "0");
    EXPECT_EQ(text("NmErrCop"), "0");
    EXPECT_EQ(spoken(), (std::vector<std::string>{"Nonsansron ", "Non "}));
    // Row B laid out again without gaps and marked: 5*4 is the next pair.
    EXPECT_EQ(text("EdB1"), "5");
    EXPECT_EQ(text("EdB2"), "4");
    EXPECT_EQ(form->cellBox('B', 1)->fontColor(), nb::ui::clRed);
    EXPECT_FALSE(form->cellBox('B', 5)->visible());
    EXPECT_EQ(app.focused(), form->cellBox('C', 1));
}

// The expression worked from row B to row I, the result in row I's one cell.
TEST_F(StepWindow, RowsBToI) {
    load("(2*1*1*1*1*1)+[(1+2)+3]=");
    for (const char* keys : {"d2e1e1e1e1cqsd1q2cq3x ", "d2e1e1e1cqsd1q2cq3x ", "d2e1e1cqsd1q2cq3x ",
                             "d2e1cqsd1q2cq3x ", "2qsd1q2cq3x ", "2qs3q3x ", "2q6 "})
        type(keys);
    ASSERT_EQ(app.focused(), form->cellBox('I', 1));
    type("a+8 ");
    EXPECT_EQ(text("EdI1"), "8");
    EXPECT_EQ(form->tutor().worksheet.line(9), "8");
    EXPECT_EQ(spoken(), (std::vector<std::string>{"Resultats ", "8", "Fin "}));
    EXPECT_EQ(text("NmErrTot"), "0");
}

// The last step of an expression ends it in cell 1 of row B.
TEST_F(StepWindow, LastStepEndsTheTask) {
    load("6*7=");
    type("42 ");
    EXPECT_EQ(form->tutor().ExprDone, 1);
    EXPECT_EQ(spoken(), (std::vector<std::string>{"Resultats ", "42", "Fin "}));
    EXPECT_EQ(text("Label7"), "Résultat global:");
}

}  // namespace
}  // namespace nb::alg::integers
