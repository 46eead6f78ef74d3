#pragma once
// The fraction tutor's window: rows A and B of twelve cells, each a number box
// that becomes a numerator over a bar and a denominator box, with bracket,
// exponent and operator labels, in the frame GrBxNumPosNeg; the result boxes
// under row B; the worksheet, the key map, the counters and the buttons. Its
// controls mirror the tutor's state (FractionTutor); the logic never touches
// a control.
#include <array>
#include <string>

#include "algebra/powers/CellPlacement.h"
#include "algebra/powers/ExponentForm.h"
#include "algebra/fractions/FractionTutor.h"
#include "app/Context.h"
#include "ui/UI.h"

namespace nb::alg::fractions {

class TFormPotFr : public powers::ExponentForm<FractionTutor>, private FocusTarget {
public:
    explicit TFormPotFr(nb::app::AppContext& ctx);
    ~TFormPotFr() override;

    nb::ui::Edit* cellBox(char row, int k) const override { return cellBox(row, k, false); }
    // The numerator box of cell k, or its denominator box.
    nb::ui::Edit* cellBox(char row, int k, bool den) const;

private:
    // TutorWindow and FocusTarget: any box takes the focus.
    void focusCell(char row, int k) override { applyFocus(Focus{Focus::RowCell, row, k, false}); }
    void applyFocus(const Focus& f) override;

    struct CellControls : powers::CellLabels {
        nb::ui::Edit* box = nullptr;
        nb::ui::Edit* den = nullptr;
        nb::ui::Label* bar = nullptr;
    };

    void build();
    void buildRows(nb::ui::GroupBox* frame);
    void buildResultBoxes(nb::ui::GroupBox* frame);
    void buildPanel();
    void buildButtons();
    void pull() override;
    void push() override;
    void pushCell(char row, int k, const powers::RowsPlacement& places);
    void pushResultBoxes(const powers::RowsPlacement& places);
    nb::ui::Edit* focusBox(const Focus& f) const;
    char32_t plainDigit(char32_t key);

    std::array<std::array<CellControls, kWidth>, 2> cells_{};
    nb::ui::Edit* resultNum_ = nullptr;
    nb::ui::Edit* resultDen_ = nullptr;
    nb::ui::Label* resultCaption_ = nullptr;
    alg::PartialLine shownPartial_;
    bool pushing_ = false;  // the boxes are being written: their change handlers stay quiet
    Focus focused_;         // the focus as last given to a box
    nb::ui::KeyEvent lastKeyDown_;
    nb::ui::GroupBox* frame_ = nullptr;
};

}  // namespace nb::alg::fractions
