#pragma once
// The signed tutor's window: the positive grid (GrBxNumPos, controls F...) and
// the signed grid (GrBxNumPosNeg, controls R...) in one place, of which the
// main menu shows one; the worksheet, key map, counters and buttons serve both.
// Its controls mirror the tutor's state (SignedTutor); the logic never touches
// a control.
#include "algebra/common/TutorForm.h"
#include "algebra/signed/SignedTutor.h"
#include "app/Context.h"
#include "ui/UI.h"

namespace nb::alg::sgn {

class TForm8 : public TutorForm<SignedTutor> {
public:
    explicit TForm8(nb::app::AppContext& ctx);
    ~TForm8() override;

    // The number box of cell k of a row of a grid ("FEdB2", "REdA1"), or of
    // the grid in use.
    nb::ui::Edit* cellBox(Grid g, char row, int k) const;
    nb::ui::Edit* cellBox(char row, int k) const override;

private:
    // TutorWindow: the simulated keys are immediate; the rest is TutorForm's.
    void sendKeyStroke(int virtualKey) override;

    void build();
    void buildGrid(Grid g, nb::ui::GroupBox* box);
    void buildPanel();
    void buildButtons();
    void pull() override;
    void push() override;

    alg::PartialLine shownPartial_;  // the partial-result line of the grid in use
    nb::ui::GroupBox* positiveBox_ = nullptr;
    nb::ui::GroupBox* signedBox_ = nullptr;
};

}  // namespace nb::alg::sgn
