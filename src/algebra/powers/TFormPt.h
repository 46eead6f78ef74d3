#pragma once
// The power tutor's window: rows A and B of twelve cells with their exponent
// labels in the frame GrBxNumPosNeg, the worksheet, the key map, the counters
// and the buttons. Its controls mirror the tutor's state (PowerTutor); the
// logic never touches a control.
#include <array>
#include <string>

#include "algebra/powers/ExponentForm.h"
#include "algebra/powers/PowerTutor.h"
#include "app/Context.h"
#include "ui/UI.h"

namespace nb::alg::powers {

class TFormPt : public ExponentForm<PowerTutor> {
public:
    explicit TFormPt(nb::app::AppContext& ctx);
    ~TFormPt() override;

    nb::ui::Edit* cellBox(char row, int k) const override;

private:
    struct CellControls : CellLabels {
        nb::ui::Edit* box = nullptr;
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
