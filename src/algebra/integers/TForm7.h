#pragma once
// The integer tutor's window. Its controls mirror the tutor's state
// (IntegerTutor): before a handler runs, what other windows or the pupil wrote
// into the controls is taken into the state; after it, the state is written
// back into the controls. The logic itself never touches a control.
#include "algebra/common/TutorForm.h"
#include "algebra/integers/IntegerTutor.h"
#include "app/Context.h"
#include "ui/UI.h"

namespace nb::alg::integers {

class TForm7 : public TutorForm<IntegerTutor> {
public:
    explicit TForm7(nb::app::AppContext& ctx);
    ~TForm7() override;

    // The number box of cell k of a row ("EdB2"), for tests and the driver.
    nb::ui::Edit* cellBox(char row, int k) const override;

private:
    // TutorWindow: the simulated keys are queued; the rest is TutorForm's.
    void sendKeyStroke(int virtualKey) override { sendQueued(virtualKey); }

    void build();
    void buildRows(nb::ui::Control* grid);
    void buildKeyMap(nb::ui::Control* grid);
    void buildCounters();
    void buildButtons(nb::ui::Control* grid);
    void bindDisplay();

    void pull() override;
    void push() override;

    nb::ui::GroupBox* grid_ = nullptr;
};

}  // namespace nb::alg::integers
