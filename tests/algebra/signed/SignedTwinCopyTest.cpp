// A copy of either grid's twin goes on as the twin itself would: the loading
// check tries every way of a term after its first on one, and a copy that
// stood elsewhere than its original would lay or refuse lines of its own.
#include <gtest/gtest.h>

#include "../common/ShadowedTwin.h"
#include "algebra/common/Twins.h"
#include "algebra/signed/SignedTutor.h"

namespace nb::alg::sgn {
namespace {

// What the tutor holds in the open besides its rows: the window's captions
// and counters, the lesson's record and the step in work in either grid.
std::string held(const SignedTutor& t) {
    const Display& d = t.display;
    std::string s;
    for (const std::string* text : {&d.positiveCaption, &d.signedCaption, &d.LabInfo8, &d.Label7, &d.FNmErrPar,
                                    &d.FNmErrCop, &d.FNmErrSgn, &d.FNmErrClc, &d.FEsprSvolte, &d.FNmErrTot, &d.FIndEspr,
                                    &d.FLabFatto, &d.FAlgModalita, &t.TaskText, &t.TaskTranscript})
        s += *text + "|";
    for (bool b : {d.captionsRed, d.imageVisible, d.answerEnabled, d.saveEnabled, t.rowAInWork, t.taskEnded,
                   t.TaskUnderWay, t.TaskClosed, t.worksheet.modified})
        s += b ? '1' : '0';
    // the report's figures, kept as a test ended
    const LessonRecord::ReportFigures r = t.reportFigures();
    for (int n : {r.counts.brackets, r.counts.copy, r.counts.signs, r.counts.calculation, r.counts.done})
        s += "|" + std::to_string(n);
    s += "|" + std::to_string(r.start) + "|" + std::to_string(r.end);
    for (long n : {long{t.StepLine}, long{t.TaskPos}, long{t.ExprErrors}, long{t.ErrRunningTotal},
                   long{t.TotErrBrackets}, long{t.TotErrCopy}, long{t.TotErrSign}, long{t.TotErrCalc},
                   long{t.worksheet.caret}})
        s += "|" + std::to_string(n);
    for (Grid g : {Grid::Positive, Grid::Signed}) {
        const GridState& st = t.state(g);
        const StepValues& v = st.v;
        s += "|" + std::to_string(v.sourceColumn) + (v.redPairMarked ? "r" : "") + (v.resultAccepted ? "a" : "") +
             (v.rowComplete ? "c" : "") + (st.finalStep ? "f" : "") + v.feedbackKey + "|" + v.partial.result;
        if (v.expectedValue) s += std::to_string(*v.expectedValue);
    }
    return s;
}

// For lines of every kind the check meets in either grid (worked, refused at
// a key, with many ways to a term: numbers in two and three own brackets), at
// every few keys of the walk, a copy of the twin is typed the keys that
// follow into it as into the twin, and stands where the twin stands after
// each; the walk given copies comes to the verdict the walk that works twins
// up again comes to, step for step.
TEST(SignedTwinCopy, ACopyGoesOnAsItsOriginal) {
    const std::vector<std::string> own = {
        "{(7)}*{[5]}+{(3)}+{[2]}+{[(5)]}-{[(1)]}-[(6)]+{[(7)]}+[3]+{[(0)]}+[5]+{[(9)]}+[4]+{5}=",
        "{[(2)]}+[(4)]+(1+(-2*3)*4)*{(4)}+{[(9)]}+{[9]}+{(8)}+{[(5)]}=",
        "9:(1)*9+[3+17+15+(6)-3]+(19*8)-[(19)*4:76*1]=",
        "[(-9)+11]*(-0*10)*(1+[-13]+702)*[-19*2*7]*(-16-19)=",
        "(5-{1+1}+1)=",
        "{1+{1+1}+[1]}=",
    };
    const std::vector<std::string> corpus =
        alg::test::corpusLines(4, [](const std::string& l) { return l.find('/') == std::string::npos; });
    ASSERT_GT(corpus.size(), 200u);
    static const TwinArithmetic whole = twinArithmetic<WholeArithmetic>();
    const alg::test::Observe observe = [](TwinTutor& t) {
        return alg::test::Observed{t.seen(),   t.errors(),         t.finished(),
                                   t.result(), signedTwinSpoken(t), held(signedTwinTutor(t))};
    };
    for (Grid grid : {Grid::Positive, Grid::Signed}) {
        SCOPED_TRACE(grid == Grid::Positive ? "positive grid" : "signed grid");
        std::vector<std::string> lines = own;
        lines.insert(lines.end(), corpus.begin(), corpus.end());
        const auto [worked, keys] = alg::test::expectCopiesGoOnAsTheirOriginals(
            lines, [grid] { return makeSignedTwin(grid); }, whole, observe);
        // Not a walk of a few keys each: lines worked through many steps.
        EXPECT_GT(worked, 100) << keys;
        EXPECT_GT(keys, 5000) << worked;
    }
}

}  // namespace
}  // namespace nb::alg::sgn
