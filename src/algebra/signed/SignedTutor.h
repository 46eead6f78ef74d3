#pragma once
// The signed tutor's logic: two independent expression grids, of which the
// window shows one, sharing one worksheet, one partial-result line, one key
// map, one set of counters and one lesson flow.
//
// The positive grid is the integer tutor's row model (rows A and B of 14
// cells) with the shared step checker on this tutor's data (PositiveSteps).
// The signed grid has rows A and B of 12 cells whose numbers carry a sign; its
// marker and step row are SignedRows and SignedSteps. In both grids a finished
// step is written into worksheet line StepLine and laid out again into row A,
// which row B then works on: the grids have two rows only.
//
// As in the integer tutor, all logic runs without a window; TutorWindow is the
// window (TForm8) or a test's fake. SendKeyStroke is immediate here: the key
// and the change it makes are handled before sendKey returns.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "algebra/common/DisplayFirst.h"
#include "algebra/common/Feedback.h"
#include "algebra/common/KeyMap.h"
#include "algebra/common/LessonFlow.h"
#include "algebra/common/RowAEntry.h"
#include "algebra/common/TaskParser.h"
#include "algebra/common/Rows.h"
#include "algebra/common/steps/StepChecker.h"
#include "algebra/common/steps/StepHost.h"
#include "algebra/signed/SignedRows.h"

namespace nb::app {
struct Flags;
}

namespace nb::alg::sgn {

using alg::Cell;
using alg::Colour;
using alg::Row;
using alg::TutorWindow;


enum class Grid { Positive, Signed };

// Whether a task line read into row `a` can be worked to its result on the
// grid: every number fits the grid's cells, and the tutor's own twin works it
// to its value (the twin itself, `inTwin`, keeps the first rule alone).
bool workableOn(Grid grid, const Row& a, bool inTwin = false);

class SignedStepChecker;

extern const std::array<FeedbackRow, 29> kFeedbackTable;
inline constexpr const char* kPositiveTitle = "Expressions algébriques avec nombres positifs ";
inline constexpr const char* kSignedTitle = " Expressions algébriques avec des nombres rationnels relatifs ";
inline constexpr const char* kPositiveResting = "Expressions algébriques avec les nombres positifs";
inline constexpr const char* kSignedResting = "Expressions algébriques avec des nombres rationnels relatifs ";
inline constexpr const char* kDesignHeading = "Express. N°        pag.";
inline constexpr const char* kClearedHeading = "Espress. N°       pag.       ";
inline constexpr const char* kTaskHeading = "Express. N°       pag.       ";
using alg::kKeyIncoherent;
using alg::kKeyNoNumber;

// Texts and states of the window's controls that the logic writes.
struct Display {
    std::string positiveCaption = kPositiveTitle;  // GrBxNumPos
    std::string signedCaption = kSignedTitle;      // GrBxNumPosNeg
    bool captionsRed = false;
    std::string LabInfo8;
    std::string Label7 = "Partial result:";
    std::string FNmErrPar = "x", FNmErrCop = "x", FNmErrSgn = "x", FNmErrClc = "x", FEsprSvolte = "x", FNmErrTot = "x";
    std::string FIndEspr;
    std::string FLabFatto = "F";
    std::string FAlgModalita = "Modes de leçon";
    bool imageVisible = true;
    bool answerEnabled = true;
    bool saveEnabled = true;
};

class SignedTutor : public alg::DisplayFirst<Display>, public LessonFlow {
public:
    SignedTutor(TutorWindow& window, const nb::app::Flags& flags);
    ~SignedTutor() override;

    // ---- the grid in use (the window shows its group box)
    Grid grid = Grid::Positive;
    bool positive() const { return grid == Grid::Positive; }
    GridState& state(Grid g) { return g == Grid::Positive ? pos_ : neg_; }
    const GridState& state(Grid g) const { return g == Grid::Positive ? pos_ : neg_; }
    GridState& current() { return state(grid); }
    Row& row(char letter) override { return current().table.row(letter); }
    alg::StepValues& values() override { return current().v; }

    // ---- cells
    void keyPress(char row, int k, char32_t& key);
    void cellChanged(char row, int k) override;

    // ---- feedback
    void sayFeedback(const std::string& key) override;

    // ---- StepHost: every step is re-laid into row A
    int stepLineOf(char) override { return StepLine; }
    bool relayStep(char row) override;

    // ---- rows
    void markRowA() override;

    void clearAll() override;  // "Efface tous"
    // The main menu opened the grid in use. The grids share the worksheet,
    // the step line and the end of a task: whatever either grid was left with
    // (a finished task, a row half typed) is cleared as "Efface tous" does, so
    // that the pupil starts the grid afresh, its record with nothing in it.
    void sectionOpened() override;

    std::string taskLibrary = "https://numbrel.example/tasks";

    // Everything the tutor holds taken from another one's (a copy of it at a
    // point of its work, which goes on from there as the other does); the
    // window, the flags and the wiring it was made with are kept.
    void takeStateOf(const SignedTutor& o);

    // ---- state (the lesson's is LessonRecord's, the flow's LessonFlow's, the
    // display DisplayFirst's)

private:
    // ---- LessonFlow
    bool workable(const Row& a) override;
    bool signedNumbers() const override { return grid == Grid::Signed; }
    void clearSteps() override;
    bool rowsHoldText() override;
    void keysChanged() override { pos_.v.keys = neg_.v.keys = keyBoxes_; }
    std::string loadHint() const override;
    std::string taskEditorCaption() const override;

    FeedbackCaption& feedbackCaption() override { return caption_; }

    FeedbackCaption caption_;
    GridState pos_, neg_;
    std::unique_ptr<alg::StepChecker> posChecker_;
    std::unique_ptr<SignedStepChecker> negChecker_;
};

}  // namespace nb::alg::sgn
