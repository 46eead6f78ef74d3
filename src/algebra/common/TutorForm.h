#pragma once
// What every algebra tutor's window is besides its own controls: a form the
// shell knows as a tutor, owning the tutor's logic (`Logic`) and the mirror of
// its controls, created the same way, with the same lesson buttons, the focus
// on a number box and the simulated keys. A window builds its controls in its
// constructor and then calls created().
//
// `Logic` has formCreate(), loadLesson(), answer(), clearAll(),
// worksheetChanged(), the lesson's ExprDone and TaskPos, a worksheet and
// display.saveEnabled, display.imageVisible and display.answerEnabled; a
// LessonRecord also gives the task's times and counts to the report.
#include <optional>
#include <string>
#include <type_traits>

#include "algebra/common/ControlMirror.h"
#include "algebra/common/LessonRecord.h"
#include "algebra/common/TutorWindowGlue.h"
#include "app/Context.h"
#include "speech/Speech.h"
#include "ui/UI.h"

namespace nb::alg {

// The window's name and caption, its tutor, and the prefix of its controls' names.
struct TutorFormDef {
    const char* name;
    const char* caption;
    app::TutorKind kind;
    const char* prefix;
};

template <class Logic>
class TutorForm : public ui::Form, public app::Tutor, protected FormTutorWindow {
    static constexpr bool kRecords = std::is_base_of_v<LessonRecord, Logic>;

public:
    ui::Form* form() override { return this; }
    void setExprDone(int n) override { tutor_.ExprDone = n; }
    void setTaskPos(int n) override { tutor_.TaskPos = n; }
    double lessonStartTime() const override {
        if constexpr (kRecords) return tutor_.reportFigures().start;
        else return 0;
    }
    double lessonEndTime() const override {
        if constexpr (kRecords) return tutor_.reportFigures().end;
        else return 0;
    }
    // The task's totals so far and the expression under way, or an ended
    // test's as it ended.
    std::optional<app::TaskCounts> taskCounts() const override {
        if constexpr (kRecords) {
            const LessonRecord::Counts c = tutor_.reportFigures().counts;
            app::TaskCounts t;
            t.brackets = c.brackets;
            t.copy = c.copy;
            t.signs = c.signs;
            t.calculation = c.calculation;
            t.done = c.done;
            return t;
        } else {
            return std::nullopt;
        }
    }

    // The main menu opened the section afresh: the tutor starts clean, and
    // its own "Évaluation" waits until there is work to report.
    void sectionOpened() override {
        if constexpr (requires { tutor_.sectionOpened(); }) handle([&] { tutor_.sectionOpened(); });
        if (auto* b = get<ui::Button>(prefix_ + "BtValutazioneAl")) b->setEnabled(false);
    }

    void testEnded() override {
        if constexpr (kRecords) handle([&] { tutor_.testEnded(); });
    }

    void taskLoaded() override {
        if constexpr (kRecords) handle([&] { tutor_.taskLoaded(); });
    }

    Logic& tutor() { return tutor_; }
    // The number box of cell k of a row (of the rows in use), for the focus,
    // tests and the driver.
    virtual ui::Edit* cellBox(char row, int k) const = 0;

    // Runs logic as a handler of this window: the controls' state is taken in
    // first and the tutor's state written out after.
    template <class F>
    void handle(F&& f) {
        pull();
        f();
        push();
    }

protected:
    TutorForm(app::AppContext& ctx, const TutorFormDef& def)
        : Form(ctx.app, def.name, def.caption),
          Tutor(def.kind),
          FormTutorWindow(*this, ctx),
          ctx_(ctx),
          tutor_(*this, ctx.flags),
          prefix_(def.prefix) {
        // Back from the report or the guide a button opened, the pupil's
        // keys go on in the cell.
        returnFocusToBox = true;
    }

    // The end of the window's creation, its controls built: the speech pause
    // starts here, the counters at zero, the key map read.
    void created() {
        ctx_.speech.SpeechPause = 10;
        handle([&] { tutor_.formCreate(); });
        finishCreation(prefix_, Tutor::kind());
    }

    // The worksheet box: a change the pupil makes marks the worksheet modified.
    void watchWorksheet() {
        worksheet_->onChange = [this] {
            if (mirror_.writing()) return;
            handle([&] { tutor_.worksheetChanged(); });
        };
    }

    // The key-map boxes of kKeyBoxPlaces in `parent`, named with the window's
    // prefix, each with its symbol label named by symbolName(box, index).
    template <class SymbolName>
    void addKeyMapBoxes(ui::Control* parent, SymbolName symbolName) {
        int i = 0;
        for (const KeyBoxPlace& k : kKeyBoxPlaces) {
            const Sym s = k.sym;
            addKeyBox(*this, parent, prefix_ + k.name, symbolName(k, i++), k.shown, k.left, k.top, tutor_.keyBox(s),
                      [this, s](const std::string& text) { handle([&] { tutor_.setKeyBox(s, text); }); });
        }
    }

    // The picture over the counters, "Reponds" and "Sauver" follow the display.
    void bindLessonFlags() {
        auto& d = tutor_.display;
        mirror_.bindFlag(find("ImageAlg"), &d.imageVisible, false);
        mirror_.bindFlag(find(prefix_ + "RispondiTuAlg"), &d.answerEnabled, true);
        mirror_.bindFlag(find(prefix_ + "BtnSalvaAlg"), &d.saveEnabled, true);
    }

    // The lesson buttons as the tutor runs them, the hint line being `info`.
    LessonHooks lessonHooks(std::string& info) {
        LessonHooks h;
        h.loadLesson = [this] { tutor_.loadLesson(); };
        h.answer = [this] { tutor_.answer(); };
        h.clearAll = [this] { tutor_.clearAll(); };
        h.saved = [this] {
            tutor_.display.saveEnabled = false;
            tutor_.worksheet.modified = false;
        };
        h.showInfo = [&info](const std::string& text) { info = text; };
        h.worksheet = &tutor_.worksheet;
        h.carrier = memoSave_;
        h.worksheetBox = worksheet_;
        return h;
    }

    // The number box of a cell takes its keys and changes to the tutor, and
    // the cell's controls mirror the cell.
    void wireCell(const ControlMirror::CellControls& cc, Cell& cell, char letter, int k) {
        ui::Edit* box = cc.box;
        box->onKeyPress = [this, letter, k](char32_t& key) { handle([&] { tutor_.keyPress(letter, k, key); }); };
        box->onChange = [this, &cell, letter, k, box] {
            if (mirror_.writing()) return;
            handle([&] {
                cell.number.text = box->text();
                tutor_.cellChanged(letter, k);
            });
        };
        mirror_.bindCell(&cell, cc);
    }

    void focusCell(char row, int k) override {
        push();
        if (ui::Edit* box = cellBox(row, k)) box->setFocus();
    }

    // A simulated key for the focused box: handled after the running handler,
    // or at once, its key and change handlers included, before this returns.
    void sendQueued(int virtualKey) { application().sendKeyStroke(stroke(virtualKey), ui::Delivery::Queued); }
    void sendNow(int virtualKey) {
        push();
        application().sendKeyStroke(stroke(virtualKey), ui::Delivery::Immediate);
        pull();
    }

    app::AppContext& ctx_;
    Logic tutor_;
    ControlMirror mirror_;
    ui::RichEdit* worksheet_ = nullptr;
    ui::Memo* memoSave_ = nullptr;  // the hidden memo a save goes through

private:
    static ui::KeyStroke stroke(int virtualKey) {
        ui::KeyStroke s;
        s.key = virtualKey;
        if (virtualKey == ui::vk::Back) s.ch = U'\b';
        return s;
    }

    std::string prefix_;
};

}  // namespace nb::alg
