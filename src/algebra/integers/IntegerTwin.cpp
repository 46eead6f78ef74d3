/*
 * Works an integer expression through in a windowless tutor to learn whether the lesson can finish
 * it. Each step is planned from the last ended row and meant for the row below it. The planning
 * reads the tutor's own marking, so it follows what the tutor shows.
 */
#include "algebra/common/TwinOf.h"
#include "algebra/common/Twins.h"
#include "algebra/common/steps/PlannedSteps.h"
#include "algebra/integers/InstantWindow.h"

namespace nb::alg {

namespace {

class IntegerTwin : public TwinOf<integers::IntegerTutor, integers::headless::InstantWindow> {
public:
    using TwinOf::TwinOf;

    std::string rowInWork() override { return rowToString(t_.row(static_cast<char>(stepRow() - 1))); }
    std::optional<PlannedStep> plannedStep() override {
        const char r = stepRow();
        if (r > 'I') return std::nullopt;
        const auto step = nextStep(t_.row(static_cast<char>(r - 1)), t_.v.redPairMarked, r);
        if (!step) return std::nullopt;
        return plannedAsTyped(step->keys);
    }

private:
    void rowsSeen(std::string& s) override {
        for (char r = 'A'; r <= 'I'; ++r) {
            appendRowString(s, t_.row(r));
            // Without the bar, a text moving from one row to the next could give the same string.
            s += '|';
        }
    }
    // The row in work: the one under the last row ended with "=".
    char stepRow() {
        char r = 'B';
        while (r <= 'I' && endsWithEquals(t_.row(r))) ++r;
        return r;
    }
};

}  // namespace

TwinVerdict workInIntegerTwin(std::string_view line) {
    static const TwinArithmetic whole = twinArithmetic<WholeArithmetic>();
    return workInTwin([] { return std::make_unique<IntegerTwin>(); }, line, whole);
}

bool integerTwinWorks(std::string_view line) {
    return workedInTwin(TwinCheck::Integer, line, [line] { return workInIntegerTwin(line); });
}

}  // namespace nb::alg
