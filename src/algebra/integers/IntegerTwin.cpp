#include "algebra/integers/IntegerTwin.h"

#include "algebra/common/steps/PlannedSteps.h"
#include "algebra/integers/InstantWindow.h"

namespace nb::alg::integers {

namespace {

class IntegerTwin : public TwinTutor {
public:
    explicit IntegerTwin(const app::Flags& flags) : t_(w_, flags) {
        w_.tutor = &t_;
        t_.loadingTwin = true;
        t_.formCreate();
    }

    bool lay(std::string_view line) override {
        w_.memo = std::string(line);
        t_.answer();
        w_.processMessages();
        return endsWithEquals(t_.row('A'));
    }
    std::string rowInWork() override { return rowToString(t_.row(static_cast<char>(stepRow() - 1))); }
    std::optional<PlannedStep> plannedStep() override {
        const char r = stepRow();
        if (r > 'I') return std::nullopt;
        const auto step = nextStep(t_.row(static_cast<char>(r - 1)), t_.v.redPairMarked, r);
        if (!step) return std::nullopt;
        return plannedAsTyped(step->keys);
    }
    void key(const std::string& k) override {
        w_.typeKey(static_cast<unsigned char>(k[0]));
        w_.processMessages();
    }
    std::string seen() override {
        std::string s;
        for (char r = 'A'; r <= 'I'; ++r) s += rowToString(t_.row(r)) + "|";
        s += w_.focus.first;
        s += std::to_string(w_.focus.second) + "|" + t_.worksheet.text() + "|" + std::to_string(t_.ExprDone);
        return s;
    }
    long errors() override {
        return t_.ErrBrackets + t_.ErrCopy + t_.ErrSign + t_.ErrCalc + t_.TotErrAll;
    }
    bool finished() override { return t_.ExprDone > 0; }
    std::string result() override { return lastNumberSaid(w_.spoken); }

private:
    // The row in work: the one under the last row ended with "=".
    char stepRow() {
        char r = 'B';
        while (r <= 'I' && endsWithEquals(t_.row(r))) ++r;
        return r;
    }

    headless::InstantWindow w_;
    IntegerTutor t_;
};

}  // namespace

TwinVerdict workInIntegerTwin(std::string_view line, const app::Flags& flags) {
    static const TwinArithmetic whole = twinArithmetic<WholeArithmetic>();
    return workInTwin([&flags] { return std::make_unique<IntegerTwin>(flags); }, line, whole);
}

}  // namespace nb::alg::integers
