#pragma once
// The fraction tutor's logic around its board: the lesson flow (tasks loaded
// from the task editor, "Reponds", "Efface tous", the end of an expression and
// of a task with its totals), direct entry of an expression in row A with its
// denominators, the layout of row A's cells, and the result boxes. It runs
// without a window: speech, pending messages, focus and the task editor go
// through TutorWindow and FocusTarget, which the window TFormPotFr implements
// and tests fake.
//
// Row B belongs to the step cells (StepCells.h), which the tutor is given; the
// tutor routes row B's keys and changes to them and offers them, through its
// public members, what every cell needs: feedback, counters, focus, simulated
// keys, the worksheet, the re-lay of a finished step and the end of an
// expression.
#include <cstdint>
#include <memory>
#include <string>

#include "algebra/common/Feedback.h"
#include "algebra/common/KeyMap.h"
#include "algebra/fractions/Feedback.h"
#include "algebra/fractions/ResultBoxHandlers.h"
#include "algebra/fractions/Rows.h"
#include "algebra/fractions/StepCells.h"
#include "algebra/common/TaskFlow.h"
#include "algebra/powers/EndOfStep.h"
#include "algebra/powers/ExponentDisplay.h"

namespace nb::app {
struct Flags;
}

namespace nb::alg::fractions {

inline constexpr const char* kWindowCaption =
    "Quillora Numbrel -  Expressions algébriques avec fractions, nombres rationnels relatifs et pouvoirs  ";
inline constexpr const char* kDesignHeading = "Express. N°        pag.";
inline constexpr const char* kHeading = "Espress. N°       pag.       ";
inline constexpr const char* kHintLoad =
    "Choisissez une tâche contenant des expr. algébriques avec des fractions, des nm. rationnels et pouvoirs";
inline constexpr const char* kHintTest = "Scrivi la password per impostare la verifica";
inline constexpr const char* kKeyOpenBrackets = "Apriparentesi ";
// Spoken as free text when a task line is too long or has no "=".
inline constexpr const char* kSpokenTooLong = "Attenzione, espressione algebrica errata o troppo lunga ";

using alg::TutorWindow;

// Besides the algebra tutors' window services, the focus goes to any box of
// the window: a numerator, a denominator or a result box. The window hands
// itself to its tutor (setFocusTarget); until then only number boxes take
// the focus.
class FocusTarget {
public:
    virtual ~FocusTarget() = default;
    // The focus on the box `focus` names, at once.
    virtual void applyFocus(const Focus& focus) = 0;
};

using Display = powers::ExponentDisplay;

class FractionTutor : public TaskFlow, private powers::CheckReport, private ResultBoxHost {
public:
    FractionTutor(TutorWindow& window, const nb::app::Flags& flags);
    ~FractionTutor() override;

    void formCreate() override;

    void setFocusTarget(FocusTarget& target) { focusTarget_ = &target; }

    // The step cells of row B; without them row B takes no key.
    void setStepCells(std::unique_ptr<StepCells> cells);
    StepCells* stepCells() { return steps_.get(); }

    // Everything this tutor holds taken from another of the same make (its
    // lesson and flow, its board, display, key map, caption and step cells):
    // it then goes on from where the other stands, on its own window, flags
    // and focus target. False, and nothing taken, where their step cells are
    // not of one kind.
    bool takeStateOf(const FractionTutor& o);

    Row& row(char letter) { return letter == 'A' ? board.a : board.b; }

    // ---- keys and changes of the boxes, as the window receives them
    void numeratorKey(char row, int k, char32_t& key, DigitKey digit);
    void denominatorKey(char row, int k, char32_t& key);
    void numeratorChanged(char row, int k);
    void denominatorChanged(char row, int k);
    void resultKey(bool denominator, char32_t& key);
    void resultChanged(bool denominator);

    // ---- what the step cells and the services ask of the tutor
    // A box's text written by the program; its change handler runs at once.
    void setNumber(char row, int k, const std::string& text);
    void setDenominator(char row, int k, const std::string& text);
    void setResult(bool denominator, const std::string& text);
    void sayFeedback(const std::string& key) override;
    void countError(ErrorKind kind) { count(kind); }
    // The key shown and spoken, its error counted: one refusal per key.
    void refuse(const std::string& key, ErrorKind kind) override;
    void focus(const Focus& f);
    void focusCell(char row, int k, bool den = false);
    // One simulated key into the box with the focus, handled before this returns.
    void sendKeyStroke(int virtualKey) { sendProgramKey(virtualKey); }
    void pause();
    void writeRowAToWorksheet() override;
    void writeRowBToWorksheet();
    // Marks row A's next operation; the source column goes back to cell 1.
    void markRowA() override;
    // The step just accepted in row B, written to the worksheet, becomes row A.
    void relayStep();

    // ---- key map boxes
    void setKeyBox(Sym s, const std::string& text);
    const KeyMap& keys() const { return keys_; }

    // "Efface tous": besides, the focus goes to row A's first cell, where an
    // expression can be typed straight away.
    void clearAll() override;

    // ---- worksheet
    void worksheetEdited(const std::string& text);

    std::string taskLibrary = "https://numbrel.example/tasks";

    // ---- state (the lesson's is LessonRecord's)
    Board board;
    Display display{kFrameCaption};
    OpenFlags openA;  // brackets open in row A as the last key of direct entry left them
    int SourceColumn = 1;
    std::string FeedbackKey;
    bool Relaying = false;

private:
    void rowAKey(int k, char32_t& key, DigitKey digit);
    void rowADenKey(int k, char32_t& key);
    void rowANumberChanged(int k);
    void rowADenChanged(int k);
    void endRowA(int k);
    bool workable(const std::string& line);
    void skipExpression(const char* key, bool spoken);

    // ResultBoxHost
    void refuseCharacter() override;
    // TaskFlow
    std::string& feedbackKey() override { return FeedbackKey; }
    FeedbackCaption& feedbackCaption() override { return caption_; }
    void clearExpression() override;
    bool rowsHoldText() override { return !rowAToString(board.a).empty() || !rowBToString(board.b).empty(); }
    bool layOutExpression() override;
    void focusStepRow() override { focusCell('B', 1); }
    std::string loadHint() const override { return kHintLoad; }
    std::string taskEditorCaption() const override;

    FeedbackCaption caption_;
    FocusTarget* focusTarget_ = nullptr;
    // Row A takes keys while an expression is typed straight into it: from
    // rows cleared to an accepted "=". Once an expression is laid (by that
    // "=" or by "Reponds") the pupil works in row B, and row A takes none.
    bool directEntry_ = true;
    KeyMap keys_;
    std::unique_ptr<StepCells> steps_;
};

}  // namespace nb::alg::fractions
