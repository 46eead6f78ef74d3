#pragma once
// The integer tutor's window. Its controls mirror the tutor's state
// (IntegerTutor): before a handler runs, what other windows or the pupil wrote
// into the controls is taken into the state; after it, the state is written
// back into the controls. The logic itself never touches a control.
#include <memory>
#include <string>
#include <vector>

#include "algebra/integers/IntegerTutor.h"
#include "app/Context.h"
#include "ui/UI.h"

namespace nb::alg::integers {

class TForm7 : public nb::ui::Form, public nb::app::Tutor, private TutorWindow {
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
    // TutorWindow
    void processMessages() override;
    void sleep(int ms) override;
    void blockInput(bool on) override;
    void readAloud(const std::string& text) override;
    void speakText(const std::string& text) override;
    void focusCell(char row, int k) override;
    void sendKeyStroke(int virtualKey) override;
    std::string memoText() override;
    void showTaskEditor() override;
    void setTaskEditorCaption(const std::string& caption) override;
    double now() override;

    void build();
    void buildRows(nb::ui::Control* grid);
    void buildKeyMap(nb::ui::Control* grid);
    void buildButtons(nb::ui::Control* grid);
    void bindDisplay();

    void pull();
    void push();

    void print();
    void save();
    void evaluation();

    struct TextBinding {
        nb::ui::Control* c;
        std::string* model;
        std::string last;
    };
    struct FlagBinding {
        nb::ui::Control* c;
        bool* model;
        bool enabled;  // the control's enabled state, else its visibility
        bool last;
    };
    struct CellBinding {
        Cell* cell;
        nb::ui::Edit* box;
        std::array<nb::ui::Label*, 3> open;
        std::array<nb::ui::Label*, 3> close;
        nb::ui::Label* op;
    };

    nb::app::AppContext& ctx_;
    IntegerTutor tutor_;
    std::vector<TextBinding> texts_;
    std::vector<FlagBinding> flags_;
    std::vector<CellBinding> cells_;
    std::string worksheetLast_;
    bool mirroring_ = false;

    nb::ui::GroupBox* grid_ = nullptr;
    nb::ui::RichEdit* worksheet_ = nullptr;
    nb::ui::Memo* memoSave_ = nullptr;
};

}  // namespace nb::alg::integers
