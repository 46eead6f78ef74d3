#pragma once
// The integer tutor's window. Its controls mirror the tutor's state
// (IntegerTutor): before a handler runs, what other windows or the pupil wrote
// into the controls is taken into the state; after it, the state is written
// back into the controls. The logic itself never touches a control.
#include <memory>
#include <string>
#include <vector>

#include "algebra/common/ControlMirror.h"
#include "algebra/common/TutorWindowGlue.h"
#include "algebra/integers/IntegerTutor.h"
#include "app/Context.h"
#include "ui/UI.h"

namespace nb::alg::integers {

class TForm7 : public nb::ui::Form, public nb::app::Tutor, private FormTutorWindow {
public:
    explicit TForm7(nb::app::AppContext& ctx);
    ~TForm7() override;

    nb::ui::Form* form() override { return this; }
    void setExprDone(int n) override;
    void setTaskPos(int n) override;
    double lessonStartTime() const override { return tutor_.TaskStartTime; }
    double lessonEndTime() const override { return tutor_.TaskEndTime; }
    std::optional<nb::app::TaskCounts> taskCounts() const override;

    IntegerTutor& tutor() { return tutor_; }

    // The number box of cell k of a row ("EdB2"), for tests and the driver.
    nb::ui::Edit* cellBox(char row, int k) const;

    // Runs logic as a handler of this window: the controls' state is
    // taken in first and the tutor's state written out after.
    template <class F>
    void handle(F&& f) {
        pull();
        f();
        push();
    }

private:
    // TutorWindow: the focus and the simulated keys; the rest is FormTutorWindow's.
    void focusCell(char row, int k) override;
    void sendKeyStroke(int virtualKey) override;

    void build();
    void buildRows(nb::ui::Control* grid);
    void buildKeyMap(nb::ui::Control* grid);
    void buildButtons(nb::ui::Control* grid);
    void bindDisplay();

    void pull() override;
    void push() override;

    nb::app::AppContext& ctx_;
    IntegerTutor tutor_;
    ControlMirror mirror_;

    nb::ui::GroupBox* grid_ = nullptr;
    nb::ui::RichEdit* worksheet_ = nullptr;
    nb::ui::Memo* memoSave_ = nullptr;
};

}  // namespace nb::alg::integers
