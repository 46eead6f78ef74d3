#include "algebra/common/TwinOf.h"
#include "algebra/common/Twins.h"
#include "algebra/common/steps/PlannedSteps.h"
#include "algebra/signed/ImmediateWindow.h"

namespace nb::alg {

namespace {

class SignedTwin : public TwinOf<sgn::SignedTutor, sgn::headless::ImmediateWindow> {
public:
    explicit SignedTwin(sgn::Grid grid) { t_.grid = grid; }
    // A twin standing where `o` stands, going on from there as `o` would:
    // the loading check tries each way of a term after its first on one,
    // instead of working a fresh twin up again to where the term begins.
    SignedTwin(const SignedTwin& o) : TwinOf(o) { t_.takeStateOf(o.t_); }
    std::unique_ptr<TwinTutor> copy() override { return std::make_unique<SignedTwin>(*this); }
    const sgn::SignedTutor& tutor() const { return t_; }
    const std::vector<std::string>& spoken() const { return w_.spoken; }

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
            for (const std::string& w : ways) term.push_back(typedKeys(w));
        }
        return step;
    }

private:
    void rowsSeen(std::string& s) override {
        appendRowString(s, t_.row('A'));
        s += '|';
        appendRowString(s, t_.row('B'));
    }
};

}  // namespace

std::unique_ptr<TwinTutor> makeSignedTwin(sgn::Grid grid) { return std::make_unique<SignedTwin>(grid); }

const sgn::SignedTutor& signedTwinTutor(const TwinTutor& twin) { return dynamic_cast<const SignedTwin&>(twin).tutor(); }

const std::vector<std::string>& signedTwinSpoken(const TwinTutor& twin) {
    return dynamic_cast<const SignedTwin&>(twin).spoken();
}

TwinVerdict workInSignedTwin(sgn::Grid grid, std::string_view line) {
    static const TwinArithmetic whole = twinArithmetic<WholeArithmetic>();
    return workInTwin([grid] { return makeSignedTwin(grid); }, line, whole);
}

bool signedTwinWorks(sgn::Grid grid, std::string_view line) {
    const TwinCheck check = grid == sgn::Grid::Positive ? TwinCheck::Positive : TwinCheck::Signed;
    return workedInTwin(check, line, [grid, line] { return workInSignedTwin(grid, line); });
}

}  // namespace nb::alg
