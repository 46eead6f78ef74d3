#include "algebra/powers/PowerTwin.h"

#include "algebra/powers/PowerWindow.h"
#include "algebra/powers/StepPlan.h"

namespace nb::alg::powers {

namespace {

class PowerTwin : public TwinTutor {
public:
    explicit PowerTwin(const app::Flags& flags) : t_(w_, flags) {
        w_.tutor = &t_;
        t_.loadingTwin = true;
        t_.formCreate();
    }

    bool lay(std::string_view line) override {
        w_.memo = std::string(line);
        t_.answer();
        return endsWithEquals(t_.row('A'));
    }
    std::string rowInWork() override { return rowToString(t_.row('A')); }
    std::optional<PlannedStep> plannedStep() override {
        const auto plan = planStep(t_.row('A'));
        if (!plan || plan->empty()) return std::nullopt;
        Row b;
        for (const StepItem& it : *plan) b.cell(it.column) = it.want;
        return plannedAsTyped(rowToString(b));
    }
    void key(const std::string& k) override { w_.type(k); }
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
    headless::PowerWindow w_;
    PowerTutor t_;
};

}  // namespace

TwinVerdict workInPowerTwin(std::string_view line, const app::Flags& flags) {
    static const TwinArithmetic whole = twinArithmetic<WholeArithmetic>();
    return workInTwin([&flags] { return std::make_unique<PowerTwin>(flags); }, line, whole);
}

}  // namespace nb::alg::powers
