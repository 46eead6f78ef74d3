#pragma once
// Keeps an algebra tutor's window and its logic's state in step. Before a
// handler runs, what the pupil or another window wrote into a bound control is
// taken into the state (pull); after it, the state is written back into the
// controls (push), with the controls' own change handlers kept quiet.
#include <array>
#include <string>
#include <vector>

#include "algebra/common/Worksheet.h"
#include "algebra/common/Rows.h"
#include "ui/UI.h"

namespace nb::alg {

class ControlMirror {
public:
    // A control's text and a string of the state.
    void bindText(ui::Control* c, std::string* model);
    // A control's enabled state (or its visibility) and a flag of the state.
    void bindFlag(ui::Control* c, bool* model, bool enabled);
    // A cell of a row: its number box and its bracket and operator labels (any may be null).
    struct CellControls {
        ui::Edit* box = nullptr;
        std::array<ui::Label*, 3> open{};
        std::array<ui::Label*, 3> close{};
        ui::Label* op = nullptr;
    };
    void bindCell(alg::Cell* cell, const CellControls& controls);
    // The worksheet: its lines and the caret the program puts back.
    void bindWorksheet(ui::RichEdit* box, Worksheet* worksheet);

    void pull();
    void push();
    // While the mirror writes the controls, their change handlers must not run the logic.
    bool writing() const { return writing_; }

private:
    struct Text {
        ui::Control* c;
        std::string* model;
        std::string shown;
    };
    struct Flag {
        ui::Control* c;
        bool* model;
        bool enabled;
        bool shown;
    };
    struct CellBinding {
        alg::Cell* cell;
        CellControls c;
    };
    std::vector<Text> texts_;
    std::vector<Flag> flags_;
    std::vector<CellBinding> cells_;
    ui::RichEdit* worksheetBox_ = nullptr;
    Worksheet* worksheet_ = nullptr;
    std::string worksheetShown_;
    bool writing_ = false;
};

// The toolkit colour of a marker colour.
ui::Color toColor(alg::Colour c);

}  // namespace nb::alg
