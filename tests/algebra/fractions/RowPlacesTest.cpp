// The fraction tutor's rows as a pupil reads them in its window on a headless
// application: each closer's exponent right after its own closer and before
// the next one, the operator after them, the next column after that, in rows
// A and B, every label inside the frame, a line too wide at the columns' usual
// pitch closed up to fit, and the result boxes under the column they serve.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "algebra/fractions/TFormPotFr.h"
#include "algebra/powers/ReadingOrder.h"
#include "speech/RecordingSpeech.h"
#include "ui/Headless.h"

namespace nb::alg::fractions {
namespace {

struct Laid {
    const char* a;  // row A
    const char* b;  // row B, the step being written under it
};

TEST(FractionRowPlaces, EachClosersExponentStandsAfterItAndBeforeTheNextOne) {
    nb::ui::Application app;
    nb::speech::RecordingSpeech speech;
    nb::app::AppContext ctx{app, speech};
    [[maybe_unused]] auto services = nb::ui::installHeadlessServices(app);
    auto form = std::make_unique<TFormPotFr>(ctx);
    form->show();
    const Laid lines[] = {
        // Two closers with an exponent each, then "=".
        {"1/2-{[(-6)-1]^3}^1=", "1/2-{[-7]^3}^1="},
        // Fractions in three brackets, each with its exponent, then "+" and
        // the next column.
        {"{[(1/2)^2]^3}^2+{[(3/4)^2]^2}^2=", "{[1/4]^3}^2+{[(3/4)^2]^2}^2="},
        // A fraction's own exponent before its closer's.
        {"(2^2/3)^3*[5]^2=", "(4/9)^3*[5]^2="},
        // Twelve columns, the last four full of brackets and exponents: too
        // wide at the usual pitch, closed up inside the frame.
        {"1/2+1+1+1+1+1+1+1+{[(1/2)^2]^3}^2+{[(1/3)^2]^3}^2+{[(1/4)^2]^3}^2+{[(1/7)^2]^3}^2=",
         "1/2+1+1+1+1+1+1+1+{[(1/2)^2]^3}^2+{[(1/3)^2]^3}^2+{[(1/4)^2]^3}^2+{[(1/7)^2]^3}^2="},
    };
    const int frameWidth = form->find("GrBxNumPosNeg")->bounds().width;
    for (const Laid& l : lines) {
        form->handle([&] {
            Board& board = form->tutor().board;
            clearRow(board.a);
            clearRow(board.b);
            readExpression(board.a, l.a);
            readExpression(board.b, l.b);
            board.result.cell = 12;
            board.result.numVisible = true;
        });
        for (char row : {'A', 'B'})
            for (const std::string& fault : powers::testing::readingOrderFaults(*form, row, frameWidth))
                ADD_FAILURE() << l.a << " row " << row << ": " << fault;
        // The result boxes under the last column's box.
        EXPECT_EQ(form->find("EdRisNmr")->bounds().left, form->find("REdB12")->bounds().left) << l.a;
    }
}

}  // namespace
}  // namespace nb::alg::fractions
