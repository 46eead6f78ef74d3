#pragma once
// The power tutor's logic: rows A and B with exponents, the worksheet, the
// counters and totals, the key map and the lesson flow. It runs without a
// window: speech, pumping messages, focus and the task editor go through
// TutorWindow, which the window TFormPt implements and tests fake.
//
// A finished step is written into worksheet line StepLine and laid out again
// into row A, which row B then works on.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "algebra/common/Feedback.h"
#include "algebra/common/KeyMap.h"
#include "algebra/common/TaskFlow.h"
#include "algebra/powers/EndOfStep.h"
#include "algebra/powers/Marker.h"
#include "algebra/powers/PowerFeedback.h"
#include "algebra/powers/ExponentDisplay.h"
#include "algebra/powers/Rows.h"

namespace nb::app {
struct Flags;
}

namespace nb::alg::powers {

using alg::TutorWindow;
using alg::Worksheet;

inline constexpr const char* kWindowCaption =
    "Quillora Numbrel -  Expressions algébriques avec nombres positifs, rationnels relatifs et pouvoirs  ";
inline constexpr const char* kDesignHeading = "Express. N°        pag.";
inline constexpr const char* kHeading = "Express. N°       pag.       ";
using alg::kHintStart;
inline constexpr const char* kHintLoad =
    "Choisissez une tâche qui contient des expr. algébriques avec des nm. rationnels et ses pouvoirs";

using Display = powers::ExponentDisplay;

class StepRow;

class PowerTutor : private CheckReport, public TaskFlow {
public:
    PowerTutor(TutorWindow& window, const nb::app::Flags& flags);
    ~PowerTutor() override;

    Row& row(char letter) { return letter == 'A' ? a_ : b_; }

    // ---- cells: the key (after decoding a digit key) and the box's change
    void keyPress(char row, int k, char32_t& key, DigitKey digit);
    void cellChanged(char row, int k);
    void setCellText(char row, int k, const std::string& text);

    // ---- feedback and counters
    void sayFeedback(const std::string& key) override;
    void countError(ErrorKind kind) { count(kind); }

    // ---- worksheet (the task, its counters and totals are LessonRecord's)
    void writeRowToWorksheet(char row);
    void writeRowAToWorksheet() override { writeRowToWorksheet('A'); }

    // ---- key map boxes
    void setKeyBox(Sym s, const std::string& text);
    const std::string& keyBox(Sym s) const { return keys_.letter(s); }
    const KeyMap& keys() const { return keys_; }

    // The step accepted in row B becomes row A.
    void relayStep();
    void markRowA() override;

    std::string taskLibrary = "https://numbrel.example/tasks";

    // ---- state
    Display display{kFrameCaption};
    MarkerState marker;
    OpenFlags openA, openB;
    alg::PartialLine partial;
    int SourceColumn = 0;
    std::string FeedbackKey;
    bool Relaying = false;

    StepRow& steps() { return *steps_; }
    CheckReport& report() { return *this; }

    // The refusal of an expression that cannot be worked through.
    void refuseIncoherent();

private:
    void rowAKey(int k, char32_t& key, DigitKey digit);

    // CheckReport
    void refuse(const std::string& key, ErrorKind kind) override;
    // TaskFlow
    std::string& feedbackKey() override { return FeedbackKey; }
    FeedbackCaption& feedbackCaption() override { return caption_; }
    void clearExpression() override;
    bool rowsHoldText() override { return !rowToString(a_).empty() || !rowToString(b_).empty(); }
    bool layOutExpression() override;
    void readTaskAhead() override;
    void lineLaid() override;
    // The next line of the task judged ahead: false at the task's end.
    bool judgeNextLine();
    void judgeAheadLater();  // the next line judged once the handler in hand is done
    void focusStepRow() override { window().focusCell('B', 1); }
    std::string loadHint() const override { return kHintLoad; }
    std::string taskEditorCaption() const override;

    FeedbackCaption caption_;
    Row a_, b_;
    KeyMap keys_;
    std::unique_ptr<StepRow> steps_;
    // Whether each expression of the task in work, by its text, can be worked
    // through to its end: judged a few lines ahead of the one laid, once the
    // handler that laid it is done, so that the key that ends an expression
    // lays the next without judging it, and a task of any size starts at once.
    std::vector<std::pair<std::string, bool>> workableAhead_;
    std::size_t aheadNext_ = 0;  // the line of workableAhead_ laid next, in a task worked in order
    static constexpr int kLinesAhead = 4;
    std::int32_t aheadPos_ = 0;  // where the next line to judge starts in TaskText
    int linesJudged_ = 0, linesLaid_ = 0;
    unsigned aheadTask_ = 0;     // the task the judging is for: a new one stops the old one's
    bool judgingPosted_ = false;
};

}  // namespace nb::alg::powers
