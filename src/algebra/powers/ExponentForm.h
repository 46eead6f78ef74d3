#pragma once
// What the power tutor's window and the fraction tutor's window share: the
// instructions, the key map, the lesson buttons, the control names of a row's
// cell and its bracket, exponent and operator labels, and the task position
// shown when a test starts. Each window keeps its own number boxes and places.
#include <array>
#include <string>
#include <utility>

#include "algebra/common/TutorForm.h"
#include "algebra/common/TutorPanel.h"
#include "algebra/powers/CellPlacement.h"
#include "algebra/powers/ExponentDisplay.h"
#include "ui/UI.h"

namespace nb::alg::powers {

// The bracket, exponent and operator labels of one cell.
struct CellLabels {
    std::array<nb::ui::Label*, 3> open{};
    std::array<nb::ui::Label*, 4> exp{};
    std::array<nb::ui::Label*, 3> close{};
    nb::ui::Label* op = nullptr;
};

// An exponent stands in a font whose digits a pupil reads (at least 10 px
// high), wholly above the number box it raises.
inline constexpr int kExponentHeight = 18;
inline int exponentTop(int boxTop) { return boxTop - kExponentHeight - 1; }
// A closer's exponent stands at its closer's upper right, as a figure raised
// beside the bracket's top rather than over a row of its own: its digits end
// a little below the bracket's top, and read as that bracket's.
inline int closerExponentTop(int boxTop) { return exponentTop(boxTop) + 8; }

// The opening brackets of cell k of `row`, as tall as its number box.
void buildOpeners(nb::ui::Form& f, nb::ui::GroupBox* frame, char row, int k, int boxHeight, CellLabels& out);
// Its closing brackets, their exponents and the number's, and its operator.
void buildClosers(nb::ui::Form& f, nb::ui::GroupBox* frame, char row, int k, int boxHeight, CellLabels& out);
// Puts a cell's labels where the rows' placement lays them: the brackets
// beside the box at boxTop, the exponents above it, the operator at opTop.
void placeCellLabels(const CellLabels& labels, const CellSpans& s, int boxTop, int boxHeight, int opTop);

// The key map panel, with the given counters, and the instructions beside it.
nb::ui::GroupBox* buildExponentPanel(nb::ui::Form& f, int panelTop, const KeyMap& letters,
                                     std::span<const CounterDef> counters,
                                     const std::function<void(Sym, const std::string&)>& changed);
// The lesson buttons under the frame.
void buildExponentButtons(nb::ui::Form& f, int panelTop);

// A window of either tutor: a test starts the task from its beginning, and the
// position label says so too; the simulated keys are immediate.
template <class Logic>
class ExponentForm : public TutorForm<Logic> {
public:
    using TutorForm<Logic>::TutorForm;

    void setTaskPos(int n) override {
        this->handle([&] {
            this->tutor_.TaskPos = n;
            this->tutor_.display.PtIndEspr = std::to_string(n);
        });
    }

protected:
    // The labels the logic writes, bound to its display, and the lesson flags.
    void bindDisplay() {
        ExponentDisplay& d = this->tutor_.display;
        const std::pair<const char*, std::string*> texts[] = {
            {"GrBxNumPosNeg", &d.frameCaption}, {"LabInfo8", &d.LabInfo8},       {"Label7", &d.Label7},
            {"FNmErrPar", &d.FNmErrPar},        {"FNmErrCop", &d.FNmErrCop},     {"FNmErrSgn", &d.FNmErrSgn},
            {"FNmErrClc", &d.FNmErrClc},        {"FEsprSvolte", &d.FEsprSvolte}, {"FNmErrTot", &d.FNmErrTot},
            {"PtIndEspr", &d.PtIndEspr},        {"FLabFatto", &d.FLabFatto},     {"FAlgModalita", &d.FAlgModalita}};
        for (auto& [control, model] : texts) this->mirror_.bindText(this->find(control), model);
        this->bindLessonFlags();
    }

    void sendKeyStroke(int virtualKey) override { this->sendNow(virtualKey); }
};

}  // namespace nb::alg::powers
