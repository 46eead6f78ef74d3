// A step's end: the "=" that lays the row or gives the final result, and
// the step guard's verdicts on either.

#include "algebra/common/StepGuard.h"
#include "algebra/fractions/Evaluation.h"
#include "algebra/fractions/Feedback.h"
#include "algebra/fractions/Rational.h"
#include "algebra/fractions/steps/StepKeys.h"

namespace nb::alg::fractions {

using namespace stepkeys;

void StepFamily::refuseEquals() {
    guarded(equalsTakesNoStep<ExactArithmetic>(rowAToString(b_.a), rowBToString(b_.b)));
}

// "=" accepts the step; in cell 1 it may give the expression's final result.
// After a number that takes no step it is refused; in an empty cell, or once
// the expression has ended, it does nothing.
void StepFamily::equalsKey(Ctx& c) {
    const int k = c.k();
    b_.flags.ExponentCopied = false;
    report_.refused = false;
    if (letter(Sym::Equals, c.key)) c.key = U'=';
    if (c.key == U'=' && b_.flags.openB.any() && !B(k).number.text.empty() && !st_.expressionEnded) {
        refuseEquals();
        c.key = 0;
    }
    if (c.key == U'=' && !b_.flags.openB.any()) {
        // "=" in an empty cell does nothing: no line, no step.
        if (B(k).number.text.empty() && !(k == 1 && st_.expressionEnded)) {
            c.key = 0;
        } else if (c.m.endsExpression() && finalResult(c)) {
            c.key = 0;
        } else if (!st_.expressionEnded && !operatorsStandBetween(b_.b, k)) {
            refuseEquals();
        } else if (!st_.expressionEnded) {
            st_.lastEqualsKey = "=";
            // The copy check closes the work under way (operators, bars, result
            // boxes, the result's sign) when it accepts; a guard refusal after it
            // puts all of it back, so the step goes on as it stood: a reduced
            // result still takes its "-".
            std::array<std::string, kWidth> ops, bars;
            for (int j = 1; j <= kWidth; ++j) {
                ops[static_cast<std::size_t>(j - 1)] = B(j).op.text;
                bars[static_cast<std::size_t>(j - 1)] = B(j).barCaption;
            }
            const ResultBoxes boxes = b_.result;
            const bool negative = b_.flags.ResultNegative;
            st_.rowComplete = CheckCopiedExponents(b_, host_.sourceColumn(), report_);
            if (st_.rowComplete && !guarded(judgeRowB())) {
                for (int j = 1; j <= kWidth; ++j) {
                    B(j).op.text = ops[static_cast<std::size_t>(j - 1)];
                    B(j).barCaption = bars[static_cast<std::size_t>(j - 1)];
                }
                b_.result = boxes;
                b_.flags.ResultNegative = negative;
                st_.rowComplete = false;
            }
            // The step is written as the next worksheet line and laid out as row A.
            if (st_.rowComplete) host_.relayStep();
            else if (!report_.refused) refuseEquals();  // "=" short of the row's end
        }
    }
    if (c.key == kSpace && !B(k).number.text.empty() && !B(k).op.text.empty() && c.m.hasRight()) focusNum(k + 1);
}

// The step guard on the row "=" would lay, or on the final result: refused,
// it is said and counted and the row stays as typed.
bool StepFamily::guarded(StepVerdict v) {
    if (v == StepVerdict::Taken) return true;
    report_.refuse(guardKey(v, {kKeyCopy, kKeyNo}), guardErrorKind(v));
    return false;
}

// The row "=" would lay under row A: complete, of its value, and the step
// row A's marking coloured.
StepVerdict StepFamily::judgeRowB() const {
    const std::string after = rowBToString(b_.b);
    const StepVerdict v = judgeStep<ExactArithmetic>(rowAToString(b_.a), after);
    return v == StepVerdict::Taken ? judgeProgress<ExactArithmetic>(markedRowAAsRowB(b_.a), after) : v;
}

// Row A laid anew inside a step (a division turned into the product by the
// inverse, a cross-simplification) keeps its value; a lay that would not is
// undone, said and counted.
bool StepFamily::rowAKeepsItsValue(const Row& before) {
    const StepVerdict v = judgeStep<ExactArithmetic>(rowAToString(before), rowAToString(b_.a));
    if (v == StepVerdict::Taken || v == StepVerdict::NoProgress) return true;
    b_.a = before;
    return guarded(v);
}

std::string StepFamily::finalLine(const Cell& b1) {
    std::string line = b1.number.text;
    if (b1.denVisible && !b1.den.text.empty() && b1.den.text != "1") line += "/" + b1.den.text;
    return line;
}

bool StepFamily::finalResult(Ctx& c) {
    Flags& f = b_.flags;
    if (st_.expressionEnded) return true;  // until the next expression, "=" is ignored
    if (!f.ResultAccepted) return false;
    for (Exp e : {ExpRound, ExpSquare, ExpCurly})
        if (!A(2).exp[e].empty()) return false;
    // The last visible cell of row A decides, recomputed at every "=".
    st_.lastCellBlue = false;
    if (A(2).visible) st_.lastCellBlue = A(2).number.colour == Colour::Blue || A(2).number.colour == Colour::Red;
    for (int j = 3; j <= kWidth; ++j)
        if (A(j).visible)
            st_.lastCellBlue = A(j).number.colour == Colour::Blue && A(j).exp[ExpRound].empty() &&
                               A(j).exp[ExpSquare].empty() && A(j).exp[ExpCurly].empty();
    if (A(1).visible && !A(2).visible && A(1).number.colour == Colour::Fuchsia) {
        st_.lastCellBlue = true;
        for (Exp e : {ExpRound, ExpSquare, ExpCurly})
            if (!A(1).exp[e].empty() && A(1).exp[e].colour != Colour::Fuchsia) st_.lastCellBlue = false;
    }
    const Colour c1 = A(1).number.colour;
    // A task of one fraction is its own result: its copy ends it, never laid
    // back into row A unchanged.
    bool lone = A(1).visible && !A(2).visible && c1 == Colour::Teal;
    for (const Label& e : A(1).exp) lone = lone && e.empty();
    if (lone) st_.lastCellBlue = true;
    const bool final = st_.lastCellBlue && ((c1 == Colour::Red && !A(3).visible) || c1 == Colour::Blue ||
                                            c1 == Colour::Fuchsia || lone);
    if (!final) {
        // A blue last cell never takes an ordinary step here: the "=" is refused.
        if (st_.lastCellBlue) refuseEquals();
        return st_.lastCellBlue;
    }
    Cell b1 = B(1);
    // The result ends the expression only as the step row A's marking
    // coloured: a first power and a last run marked at once leave the
    // operations between them to work ({0}^2*{11}*[1/6-1] never gives 0).
    StepVerdict v = judgeResult<ExactArithmetic>(rowAToString(b_.a), finalLine(b1));
    if (v == StepVerdict::Taken) v = judgeProgress<ExactArithmetic>(markedRowAAsRowB(b_.a), finalLine(b1) + "=");
    if (!guarded(v)) return true;
    // The final result is given as its value in lowest terms, whatever
    // typed it: the copy of a lone fraction, the power of a fraction the
    // task wrote unreduced (6^1/9 is 2/3, as 6/9 is).
    const auto num = valueOf(b1.number.text);
    const auto den = b1.denVisible ? valueOf(b1.den.text) : std::optional<std::int64_t>(1);
    if (num && den)
        if (const auto q = Rational::make(*num, *den))
            if (const auto r = q->reduced(); r && r->den != *den) {
                b1.number.text = toText(r->num);
                b1.den.text = toText(r->den);
            }
    host_.writeFinalLine(finalLine(b1));
    host_.say(" Résultats ");
    st_.crossDone = false;
    const std::string& t = b1.number.text;
    if (!t.empty() && t[0] == '-') host_.say("moins ");
    host_.readAloud(!t.empty() && t[0] == '-' ? t.substr(1) : t);
    if (b1.denVisible && b1.den.text != "1") {
        host_.say("divisé ");
        host_.readAloud(b1.den.text);
        host_.pauseMs(500);
    }
    st_.expressionEnded = true;
    host_.finishExpression();
    return true;
}

}  // namespace nb::alg::fractions
