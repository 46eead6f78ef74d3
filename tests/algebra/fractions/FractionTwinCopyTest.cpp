// A copy of the fraction tutor's twin goes on as the twin itself would: the
// loading check tries every way of a term after its first on one, and a copy
// that stood elsewhere than its original would lay or refuse lines of its own.
#include <gtest/gtest.h>

#include "../common/ShadowedTwin.h"
#include "algebra/fractions/FractionTutor.h"
#include "algebra/fractions/FractionTwin.h"
#include "algebra/fractions/Rational.h"

namespace nb::alg::fractions::testing {
namespace {

// What the tutor holds in the open besides its rows: the window's captions
// and counters, the lesson's record and the step in work.
std::string held(const FractionTutor& t) {
    const Display& d = t.display;
    std::string s;
    for (const std::string* text : {&d.frameCaption, &d.LabInfo8, &d.Label7, &d.FNmErrPar, &d.FNmErrCop, &d.FNmErrSgn,
                                    &d.FNmErrClc, &d.FEsprSvolte, &d.FNmErrTot, &d.PtIndEspr, &d.FLabFatto,
                                    &d.FAlgModalita, &t.FeedbackKey, &t.TaskText, &t.TaskTranscript})
        s += *text + "|";
    for (bool b : {d.frameRed, d.imageVisible, d.answerEnabled, d.saveEnabled, t.Relaying, t.openA.curly,
                   t.openA.square, t.openA.round, t.rowAInWork, t.taskEnded, t.TaskUnderWay, t.worksheet.modified})
        s += b ? '1' : '0';
    for (long n : {long{t.SourceColumn}, long{t.StepLine}, long{t.TaskPos}, long{t.ExprErrors}, long{t.ErrRunningTotal},
                   long{t.TotErrBrackets}, long{t.TotErrCopy}, long{t.TotErrSign}, long{t.TotErrCalc},
                   long{t.worksheet.caret}})
        s += "|" + std::to_string(n);
    return s;
}

// For lines of every kind the check meets (worked, refused at a key, with
// many ways to a term), at every few keys of the walk, a copy of the twin is
// typed the keys that follow into it as into the twin, and stands where the
// twin stands after each; the walk given copies comes to the verdict the
// walk that works twins up again comes to, step for step.
TEST(FractionTwinCopy, ACopyGoesOnAsItsOriginal) {
    std::vector<std::string> lines = {
        "{+8*3}+[+15/11*(+7/8)]:(9^1/6)*[-470]*20/12:[7^3]+6/7*4*[-6/10-16^2/6]^1=",
        "{[(-8):1]:9}^2*7/7=",
        "[(-12/5)]:[(5/5)]+10=",
        "1-[(1)^0*(1/8-2^2)]=",
        "{[1/3+1/2]^2}^2=",
        "1/3+(-2):5=",
        "1/2:3/04=",
    };
    const std::vector<std::string> corpus =
        alg::test::corpusLines(4, [](const std::string& l) { return l.find('/') != std::string::npos; });
    ASSERT_GT(corpus.size(), 40u);
    lines.insert(lines.end(), corpus.begin(), corpus.end());
    static const TwinArithmetic exact = twinArithmetic<ExactArithmetic>();
    const alg::test::Observe observe = [](TwinTutor& t) {
        return alg::test::Observed{t.seen(),   t.errors(),           t.finished(),
                                   t.result(), fractionTwinSpoken(t), held(fractionTwinTutor(t))};
    };
    const auto [worked, keys] = alg::test::expectCopiesGoOnAsTheirOriginals(lines, makeFractionTwin, exact, observe);
    // Not a walk of a few keys each: lines worked through many steps.
    EXPECT_GT(worked, 100) << keys;
    EXPECT_GT(keys, 10000) << worked;
}

}  // namespace
}  // namespace nb::alg::fractions::testing
