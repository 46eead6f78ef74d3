#pragma once
// The power tutor's window: rows A and B of twelve cells with their exponent
// labels in the frame GrBxNumPosNeg, the worksheet, the key map, the counters
// and the buttons. Its controls mirror the tutor's state (PowerTutor); the
// logic never touches a control.
#include <array>
#include <string>

#include "algebra/common/TutorForm.h"
#include "algebra/powers/PowerTutor.h"
#include "app/Context.h"
#include "ui/UI.h"

namespace nb::alg::powers {

class TFormPt : public TutorForm<PowerTutor> {
public:
    explicit TFormPt(nb::app::AppContext& ctx);
    ~TFormPt() override;

    // A test starts the task from its beginning: the position label says so too.
    void setTaskPos(int n) override {
        handle([&] {
            tutor_.TaskPos = n;
            tutor_.display.PtIndEspr = std::to_string(n);
        });
    }

    nb::ui::Edit* cellBox(char row, int k) const override;

private:
    // TutorWindow: the simulated keys are immediate; the rest is TutorForm's.
    void sendKeyStroke(int virtualKey) override { sendNow(virtualKey); }

    struct CellControls {
        nb::ui::Edit* box = nullptr;
        std::array<nb::ui::Label*, 3> open{};
        std::array<nb::ui::Label*, 4> exp{};
        std::array<nb::ui::Label*, 3> close{};
        nb::ui::Label* op = nullptr;
    };

    void build();
    void buildRows(nb::ui::GroupBox* frame);
    void buildPanel();
    void buildButtons();
    void pull() override;
    void push() override;

    std::array<std::array<CellControls, kWidth>, 2> cells_{};
    alg::PartialLine shownPartial_;
    std::string worksheetShown_;
    bool writingWorksheet_ = false;
    bool pushing_ = false;  // the cells are being written: their change handlers stay quiet
    nb::ui::KeyEvent lastKeyDown_;
    nb::ui::GroupBox* frame_ = nullptr;
};

}  // namespace nb::alg::powers
