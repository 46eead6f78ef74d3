/*
 * Copies values both ways between bound controls and the tutor's state, through raw pointers that
 * must stay valid as long as the mirror is used. For texts, flags and the worksheet it remembers
 * what was last shown, so pull takes a control's value only when that differs, and a change the
 * logic made meanwhile survives until push writes it out. When both sides changed, the control
 * wins.
 */
#include "algebra/common/ControlMirror.h"
#include "algebra/common/TutorWindowGlue.h"

namespace nb::alg {

ui::Color toColor(alg::Colour c) {
    return c == alg::Colour::Red ? ui::clRed : c == alg::Colour::Blue ? ui::clBlue : ui::clTeal;
}

void ControlMirror::bindText(ui::Control* c, std::string* model) {
    c->setText(*model);
    texts_.push_back({c, model, *model});
}

// The control is not touched here and the model's value counts as shown, so a pull before the
// first push takes a differing control's state into the flag.
void ControlMirror::bindFlag(ui::Control* c, bool* model, bool enabled) { flags_.push_back({c, model, enabled, *model}); }

void ControlMirror::bindCell(alg::Cell* cell, const CellControls& controls) { cells_.push_back({cell, controls}); }

void ControlMirror::bindWorksheet(ui::RichEdit* box, Worksheet* worksheet) {
    worksheetBox_ = box;
    worksheet_ = worksheet;
    worksheetShown_ = box->text();
}

void ControlMirror::pull() {
    for (Text& t : texts_)
        if (t.c->text() != t.shown) *t.model = t.shown = t.c->text();
    for (Flag& f : flags_) {
        const bool now = f.enabled ? f.c->enabled() : f.c->visible();
        if (now != f.shown) *f.model = f.shown = now;
    }
    // Cells keep no last-shown copy, so the box wins on any difference: a number changed by the
    // logic must be pushed before the next pull, or the box's old text replaces it.
    for (CellBinding& b : cells_)
        if (b.c.box->text() != b.cell->number.text) b.cell->number.text = b.c.box->text();
    if (worksheetBox_ && worksheetBox_->text() != worksheetShown_) {
        worksheetShown_ = worksheetBox_->text();
        worksheet_->setText(worksheetShown_);
    }
}

void ControlMirror::push() {
    // The former value is restored at the end, so a push nested in another does not end the outer
    // one's quiet early.
    const bool was = writing_;
    writing_ = true;
    for (Text& t : texts_) {
        t.c->setText(*t.model);
        t.shown = *t.model;
    }
    for (Flag& f : flags_) {
        if (f.enabled) f.c->setEnabled(*f.model);
        else f.c->setVisible(*f.model);
        f.shown = *f.model;
    }
    auto label = [](ui::Label* l, const alg::Label& m) {
        if (!l) return;
        l->setText(m.text);
        l->setFontColor(toColor(m.colour));
    };
    for (CellBinding& b : cells_) {
        const alg::Cell& c = *b.cell;
        b.c.box->writeBack(c.number.text);
        // The box keeps its own font size: the model's smaller size for long
        // numbers would make them unreadable in boxes wide enough for them.
        b.c.box->setFontColor(toColor(c.number.colour));
        b.c.box->setVisible(c.visible);
        for (int i = 0; i < 3; ++i) {
            label(b.c.open[static_cast<std::size_t>(i)], c.open[static_cast<std::size_t>(i)]);
            label(b.c.close[static_cast<std::size_t>(i)], c.close[static_cast<std::size_t>(i)]);
        }
        label(b.c.op, c.op);
        if (b.c.op) b.c.op->setText(shownOperator(c.op.text));
    }
    if (worksheetBox_) {
        const std::string ws = worksheet_->text();
        // Rewritten only on a difference, so an unchanged worksheet keeps the selection it has;
        // after a rewrite the caret is put back from the state.
        if (worksheetBox_->text() != ws) {
            worksheetBox_->setText(ws);
            worksheetBox_->setSelection(worksheet_->caret, 0);
        }
        worksheetShown_ = ws;
    }
    writing_ = was;
}

}  // namespace nb::alg
