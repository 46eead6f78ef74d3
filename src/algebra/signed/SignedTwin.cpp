#include "algebra/signed/SignedTwin.h"

#include "algebra/common/steps/PlannedSteps.h"
#include "algebra/signed/ImmediateWindow.h"

namespace nb::alg::sgn {

namespace {

class SignedTwin : public TwinTutor {
public:
    SignedTwin(Grid grid, const app::Flags& flags) : t_(w_, flags) {
        w_.tutor = &t_;
        t_.loadingTwin = true;
        t_.formCreate();
        t_.grid = grid;
    }

    bool lay(std::string_view line) override {
        w_.memo = std::string(line);
        t_.answer();
        return endsWithEquals(t_.row('A'));
    }
    std::string rowInWork() override { return rowToString(t_.row('A')); }
    std::optional<PlannedStep> plannedStep() override {
        // The positive grid's step rows read the row above as its marker
        // does, a bracket round a single number inside a group of its kind as
        // none ((2*(3)*4) steps to (6*4)); the signed grid's keep it, the
        // bracket of a negative number.
        const Row& a = t_.row('A');
        const auto terms = stepTermsByValues(t_.positive() ? withoutEnclosedSingles(a) : a);
        if (!terms) return std::nullopt;
        PlannedStep step;
        for (const auto& ways : *terms) {
            auto& term = step.terms.emplace_back();
            for (const std::string& w : ways) term.push_back(plannedAsTyped(w).terms[0][0]);
        }
        return step;
    }
    void key(const std::string& k) override { w_.key(static_cast<unsigned char>(k[0])); }
    std::string seen() override {
        std::string s = rowToString(t_.row('A')) + "|" + rowToString(t_.row('B')) + "|";
        s += w_.focus.first;
        s += std::to_string(w_.focus.second) + "|" + t_.worksheet.text() + "|" + std::to_string(t_.ExprDone);
        return s;
    }
    long errors() override { return t_.ErrBrackets + t_.ErrCopy + t_.ErrSign + t_.ErrCalc + t_.TotErrAll; }
    bool finished() override { return t_.ExprDone > 0; }
    std::string result() override { return lastNumberSaid(w_.spoken); }

private:
    headless::ImmediateWindow w_;
    SignedTutor t_;
};

}  // namespace

TwinVerdict workInSignedTwin(Grid grid, std::string_view line, const app::Flags& flags) {
    static const TwinArithmetic whole = twinArithmetic<WholeArithmetic>();
    return workInTwin([grid, &flags] { return std::make_unique<SignedTwin>(grid, flags); }, line, whole);
}

}  // namespace nb::alg::sgn
