#pragma once
// The lesson flow every expression tutor built on the row model shares: the
// buttons "Charge  Leçon", "Reponds" and "Efface tous", the end of an
// expression and of a task as the step rows report them, and the end of an
// expression typed straight into row A. A tutor supplies its rows, its values
// in use, its marker and what it can work through; the rest that differs
// between tutors is data (LessonFlowTexts) or a small hook below.
//
// All of it runs without a window: the window is TutorWindow, which the real
// window implements and tests fake.
#include <cstdint>
#include <string>

#include "algebra/common/KeyMap.h"
#include "algebra/common/LessonRecord.h"
#include "algebra/common/RowAEntry.h"
#include "algebra/common/Rows.h"
#include "algebra/common/steps/StepHost.h"
#include "app/Context.h"

namespace nb::alg {

// What the logic of an algebra tutor asks of its window.
class TutorWindow {
public:
    virtual ~TutorWindow() = default;
    virtual void processMessages() = 0;  // pending events run; the screen follows the state
    virtual void sleep(int ms) = 0;
    virtual void blockInput(bool on) = 0;
    virtual void readAloud(const std::string& text) = 0;
    virtual void speakText(const std::string& text) = 0;
    virtual void focusCell(char row, int k) = 0;
    // One simulated key-down for the focused cell: queued (handled after the
    // running handler) or immediate, as the window delivers it.
    virtual void sendKeyStroke(int virtualKey) = 0;
    virtual std::string memoText() = 0;  // the task editor's memo, as stored
    virtual void showTaskEditor() = 0;
    virtual void setTaskEditorCaption(const std::string& caption) = 0;
    virtual double now() { return 0; }  // date and time (OLE date) for the task's times
};

// Trimmed (blanks and control characters at both ends) and a..z upper-cased.
std::string trimUpper(const std::string& s);

inline constexpr const char* kHintStart = "Écrit, directement, ou charger une tâche avec \"Charge Leçon\"";
inline constexpr const char* kKeyIncoherent = "Attention, long algebraic expression too much ";
inline constexpr const char* kKeyNoNumber = "Non, charge une tâche avec des nombres positifs ";

// The window's texts and states the flow writes besides the counters.
struct FlowLabels {
    std::string* info;      // the hint line
    std::string* heading;   // the counters' heading ("Réalisations:")
    std::string* position;  // where the next expression of the task starts
    std::string* mode;      // lesson or test
    std::string* column;    // the source column of the step in work
    bool* picture;          // the cover over the counters
    bool* answerEnabled;    // "Reponds"
};

// What differs between the tutors' flows, as data.
struct LessonFlowTexts {
    const char* clearedHint;      // the hint line after "Efface tous"
    const char* useHint;          // the hint line once a task is answered
    const char* lessonMode;       // the mode label of a lesson
    app::Byte app::Flags::*testFlag;  // while it is set the mode label is left as it is
    const char* clearedHeading;   // the worksheet after "Efface tous"
    const char* taskHeading;      // the worksheet of an expression the task goes on after
    char lastRow;                 // the table's rows are 'A'..lastRow
    // Cells after the expression's last are hidden when it has at least this many.
    int hideAfterCells;
    // An expression too long for the row is skipped (the next "Reponds" takes
    // the one after it) instead of starting the task again.
    bool skipTooLong;
    // Pending messages run and the window rests 10 ms between the writes of row A:
    // simulated keys the step rows queued arrive meanwhile.
    bool settle;
};

class LessonFlow : public StepHost, protected RowAEntryHost, public LessonRecord {
public:
    LessonFlow(TutorWindow& window, const app::Flags& flags, LessonLabels counters, FlowLabels labels,
               const LessonFlowTexts& texts);
    ~LessonFlow() override;

    TutorWindow& window() { return window_; }
    const app::Flags& flags() const { return flags_; }

    // ---- window creation: the counters at zero under their picture
    void formCreate();

    // ---- rows
    virtual Row& row(char letter) = 0;
    virtual void cellChanged(char row, int k) = 0;  // the box's change handler
    void setCellText(char row, int k, const std::string& text) override;
    void writeRowAToWorksheet() override;  // row A's expression string into worksheet line 1

    // ---- key map boxes (the box's change handler reads all boxes)
    void setKeyBox(Sym s, const std::string& text);
    const std::string& keyBox(Sym s) const { return keyBoxes_.letter(s); }

    // ---- buttons
    void loadLesson();      // "Charge  Leçon"
    void answer();          // "Reponds"
    virtual void clearAll();  // "Efface tous"

    // ---- StepHost (and the row A entry's host)
    // Shows and speaks a message key through the tutor's feedback table.
    void sayFeedback(const std::string& key) override = 0;
    void countError(ErrorKind kind) override { count(kind); }
    void readAloud(const std::string& text) override { window_.readAloud(text); }
    void focusCell(char row, int k) override { window_.focusCell(row, k); }
    void sendKey(int virtualKey) override { window_.sendKeyStroke(virtualKey); }
    void pause() override;  // pending messages, then 10 ms
    std::string worksheetLine(int line) override { return worksheet.line(line); }
    void setWorksheetLine(int line, const std::string& text) override { replaceWorksheetLine(line, text); }
    void showSourceColumn(int column) override { *labels_.column = std::to_string(column); }
    void hidePicture() override { *labels_.picture = false; }
    void processMessages() override { window_.processMessages(); }
    void addExpressionToRunningTotal() override { recordExpressionErrors(); }
    void countExpressionDone() override { recordExpressionDone(); }
    bool taskHasMoreExpressions() override { return TaskPos < static_cast<std::int32_t>(TaskText.size()); }
    void startNextExpression() override;
    void closeTask() override;

    // The worksheet line the step in work is written into, for tutors that
    // re-lay every step into row A (from 2 at each new expression).
    std::int32_t StepLine = 0;
    // The last expression of the task is done: until "Efface tous".
    bool taskEnded = false;

protected:
    // ---- hooks
    virtual StepValues& values() = 0;  // of the rows in use
    virtual void markRowA() = 0;       // marks row A's next operation
    // The row can be worked through in the table by the pupil.
    virtual bool workable(const Row& a) = 0;
    // The rows' numbers carry a sign (the task is read so).
    virtual bool signedNumbers() const { return false; }
    // The step rows' state back to a new expression's, once the rows are empty.
    virtual void clearSteps() = 0;
    // The key map changed: every set of values takes it.
    virtual void keysChanged() = 0;
    // A message shown on the caption goes (a new expression or task).
    virtual void showRestingTitle() {}
    // The hint line and the task editor's caption of "Charge  Leçon"; no
    // caption when empty.
    virtual std::string loadHint() const = 0;
    virtual std::string taskEditorCaption() const = 0;

    void refuse(const std::string& key);  // says the refusal, kept as the feedback key

    // RowAEntryHost
    bool rowAWorkableWithEquals(int k) override;
    void endRowA(int k) override;

    KeyMap keyBoxes_;

private:
    void settle();

    TutorWindow& window_;
    const app::Flags& flags_;
    FlowLabels labels_;
    const LessonFlowTexts& texts_;
};

}  // namespace nb::alg
