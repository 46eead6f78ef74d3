/*
 * Works a task line through a headless power tutor so that its verdict comes from the tutor's own
 * rows. Each step is planned from row A as it then stands, and the text of both rows is what the
 * twin shows of its state.
 */
#include "algebra/common/TwinOf.h"
#include "algebra/common/Twins.h"
#include "algebra/powers/PowerWindow.h"
#include "algebra/powers/StepPlan.h"

namespace nb::alg {

namespace {

class PowerTwin : public TwinOf<powers::PowerTutor, powers::headless::PowerWindow> {
public:
    using TwinOf::TwinOf;

    std::string rowInWork() override { return powers::rowToString(t_.row('A')); }
    std::optional<PlannedStep> plannedStep() override {
        const auto plan = powers::planStep(t_.row('A'));
        if (!plan || plan->empty()) return std::nullopt;
        // The planned cells go into a blank row, so rowToString writes the step in the form of a
        // real row B.
        powers::Row b;
        for (const powers::StepItem& it : *plan) b.cell(it.column) = it.want;
        return plannedAsTyped(powers::rowToString(b));
    }

private:
    void rowsSeen(std::string& s) override {
        s += powers::rowToString(t_.row('A'));
        s += '|';
        s += powers::rowToString(t_.row('B'));
    }
};

}  // namespace

TwinVerdict workInPowerTwin(std::string_view line) {
    static const TwinArithmetic whole = twinArithmetic<WholeArithmetic>();
    return workInTwin([] { return std::make_unique<PowerTwin>(); }, line, whole);
}

bool powerTwinWorks(std::string_view line) {
    return workedInTwin(TwinCheck::Powers, line, [line] { return workInPowerTwin(line); });
}

}  // namespace nb::alg
