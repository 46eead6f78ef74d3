#pragma once
// The signed tutor's window: the positive grid (GrBxNumPos, controls F...) and
// the signed grid (GrBxNumPosNeg, controls R...) in one place, of which the
// main menu shows one; the worksheet, key map, counters and buttons serve both.
// Its controls mirror the tutor's state (SignedTutor); the logic never touches
// a control.
#include <memory>
#include <optional>
#include <string>

#include "algebra/common/ControlMirror.h"
#include "algebra/common/TutorWindowGlue.h"
#include "algebra/signed/SignedTutor.h"
#include "app/Context.h"
#include "ui/UI.h"

namespace nb::alg::sgn {

class TForm8 : public nb::ui::Form, public nb::app::Tutor, private FormTutorWindow {
public:
    explicit TForm8(nb::app::AppContext& ctx);
    ~TForm8() override;

    nb::ui::Form* form() override { return this; }
    void setExprDone(int n) override;
    void setTaskPos(int n) override;
    double lessonStartTime() const override { return tutor_.TaskStartTime; }
    double lessonEndTime() const override { return tutor_.TaskEndTime; }
    std::optional<nb::app::TaskCounts> taskCounts() const override;

    SignedTutor& tutor() { return tutor_; }
    // The number box of cell k of a row of a grid ("FEdB2", "REdA1").
    nb::ui::Edit* cellBox(Grid g, char row, int k) const;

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
    void buildGrid(Grid g, nb::ui::GroupBox* box);
    void buildPanel();
    void buildButtons();
    void pull() override;
    void push() override;

    nb::app::AppContext& ctx_;
    SignedTutor tutor_;
    ControlMirror mirror_;
    alg::PartialLine shownPartial_;  // the partial-result line of the grid in use
    nb::ui::GroupBox* positiveBox_ = nullptr;
    nb::ui::GroupBox* signedBox_ = nullptr;
    nb::ui::RichEdit* worksheet_ = nullptr;
    nb::ui::Memo* memoSave_ = nullptr;
};

}  // namespace nb::alg::sgn
