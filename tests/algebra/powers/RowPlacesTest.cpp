// The power tutor's rows as a pupil reads them in its window on a headless
// application: each closer's exponent right after its own closer and before
// the next one, the operator after them, the next column after that, in rows
// A and B, every label inside the frame, a line too wide at the columns' usual
// pitch closed up to fit.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "algebra/powers/ReadingOrder.h"
#include "algebra/powers/TFormPt.h"
#include "speech/RecordingSpeech.h"
#include "ui/Headless.h"

namespace nb::alg::powers {
namespace {

struct Laid {
    const char* a;  // row A
    const char* b;  // row B, the step being written under it
};

TEST(PowerRowPlaces, EachClosersExponentStandsAfterItAndBeforeTheNextOne) {
    nb::ui::Application app;
    nb::speech::RecordingSpeech speech;
    nb::app::AppContext ctx{app, speech};
    [[maybe_unused]] auto services = nb::ui::installHeadlessServices(app);
    auto form = std::make_unique<TFormPt>(ctx);
    form->show();
    const Laid lines[] = {
        // Three closers with an exponent each, then ":" and the next column.
        {"{[(2+1)^2]^3}^2:3=", "{[3^2]^3}^2:3="},
        // A number's exponent before its closer's; a pair in brackets worked.
        {"(2^3)^2*[(4-1)^2]^3-{6^2}^2=", "8^2*[3^2]^3-{6^2}^2="},
        // Twelve columns, the last five full of brackets and exponents: too
        // wide at the usual pitch, closed up inside the frame.
        {"1+2+3+4+6+6+7+{[(8)^2]^3}^2+{[(9)^2]^3}^2+{[(1)^2]^3}^2+{[(2)^2]^3}^2+{[(3)^2]^3}^2=",
         "1+2+3+4+6+6+7+{[(8)^2]^3}^2+{[(9)^2]^3}^2+{[(1)^2]^3}^2+{[(2)^2]^3}^2+{[(3)^2]^3}^2="},
    };
    const int frameWidth = form->find("GrBxNumPosNeg")->bounds().width;
    for (const Laid& l : lines) {
        form->handle([&] {
            Row& a = form->tutor().row('A');
            Row& b = form->tutor().row('B');
            clearRow(a);
            clearRow(b);
            layOutStep(a, l.a);
            layOutStep(b, l.b);
            hideEmptyCells(a, b);
        });
        ASSERT_EQ(rowToString(form->tutor().row('A')), l.a);
        ASSERT_EQ(rowToString(form->tutor().row('B')), l.b);
        for (char row : {'A', 'B'})
            for (const std::string& fault : testing::readingOrderFaults(*form, row, frameWidth))
                ADD_FAILURE() << l.a << " row " << row << ": " << fault;
    }
}

}  // namespace
}  // namespace nb::alg::powers
