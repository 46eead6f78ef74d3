#pragma once
// The integer tutor's logic: the state of the window (rows, counters, worksheet,
// key map, lesson position) and the routines every handler of the tutor leans
// on. It runs without any window: its side effects (speech, pumping messages,
// focus, simulated keys, the task editor) go through TutorWindow, which the
// window TForm7 implements and tests fake.
//
// The step rows (rows B..I) are checked by the step-row checker, which reaches
// this tutor through StepHost (implemented here) and shares StepValues with it
// (the window's SourceColumn, RedPairMarked, Relaying, FeedbackKey, key map,
// open-bracket flags, row texts and partial-result line). The tutor owns the
// checker and hands it the keys and changes of the number boxes of rows B..I.
// Routines the step rows may use besides StepHost: writeRowToWorksheet(row),
// markRow(row), sumPartialLine(start), addCountsToTotals(), clearAll(), answer().
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "algebra/common/Feedback.h"
#include "algebra/common/KeyMap.h"
#include "algebra/common/LessonRecord.h"
#include "algebra/common/RowAEntry.h"
#include "algebra/common/Rows.h"
#include "algebra/common/steps/StepHost.h"

namespace nb::app {
struct Flags;
}

namespace nb::alg {
class StepChecker;
}

namespace nb::alg::integers {

// What the logic asks of its window.
class TutorWindow {
public:
    virtual ~TutorWindow() = default;
    virtual void processMessages() = 0;     // pending events run; the screen follows the state
    virtual void sleep(int ms) = 0;
    virtual void blockInput(bool on) = 0;
    virtual void readAloud(const std::string& text) = 0;
    virtual void speakText(const std::string& text) = 0;
    virtual void focusCell(char row, int k) = 0;
    virtual void sendKeyStroke(int virtualKey) = 0;  // queued: handled after the running handler
    virtual std::string memoText() = 0;              // the task editor's memo, as stored
    virtual void showTaskEditor() = 0;
    virtual void setTaskEditorCaption(const std::string& caption) = 0;
    virtual double now() { return 0; }  // date and time (OLE date) for the task's times
};

// The feedback table of this tutor: message key, caption shown, sound key.
extern const std::array<FeedbackRow, 26> kFeedbackTable;
inline constexpr const char* kRestingTitle = "Expressions algébriques avec des nombres positifs ";
inline constexpr const char* kDesignTitle = "Expressions algébriques avec des nombres entiers positifs";
inline constexpr const char* kLongHeading = "Express. N°       pag.       ";
inline constexpr const char* kShortHeading = "Express. N°       pag.  ";
inline constexpr const char* kHintStart = "Écrit, directement, ou charger une tâche avec \"Charge Leçon\"";
inline constexpr const char* kKeyIncoherent = "Attention, long algebraic expression too much ";
inline constexpr const char* kKeyNoNumber = "Non, charge une tâche avec des nombres positifs ";

using Worksheet = nb::alg::Worksheet;  // line 0 the heading, line n row n

// Texts and states of the window's other controls that the logic writes.
struct Display {
    std::string gridCaption = kDesignTitle;  // GrBEspressioni
    bool gridCaptionRed = false;
    bool restingTitleDue = false;  // the message shown goes back to the resting title at the next key
    std::string LabInfo7;
    std::string Label7 = "Partial result:";
    std::string NmErrPar = "x", NmErrCop = "x", NmErrSgn = "x", NmErrClc = "x", EsprSvolte = "x", NmErrTot = "x";
    std::string IndEspr = "IndEspr";
    std::string LabFatto;
    std::string EAlgModalita7 = "Modalità lezione";
    bool imageVisible = true;   // ImageAlg over the counters
    bool answerEnabled = true;  // RispondiTuAlg
    bool saveEnabled = true;    // BtnSalvaAlg
};

class IntegerTutor : public StepHost, private RowAEntryHost, public LessonRecord {
public:
    IntegerTutor(TutorWindow& window, const nb::app::Flags& flags);
    ~IntegerTutor() override;

    TutorWindow& window() { return window_; }
    const nb::app::Flags& flags() const { return flags_; }

    // ---- window creation
    void formCreate();

    // ---- feedback and counters
    void sayFeedback(const std::string& key) override;
    void countError(ErrorKind kind) override { count(kind); }
    void setSourceColumn(int n);
    // The resting title back on the caption, once the message shown has been read
    // (the pupil's next key, or a new expression or task).
    void showRestingTitle();

    // ---- rows
    Row& row(char letter) { return table.row(letter); }
    void setCellText(char row, int k, const std::string& text) override;
    void cellChanged(char row, int k);  // the box's change handler
    void keyPress(char row, int k, char32_t& key);
    void writeRowToWorksheet(char row);
    void writeRowAToWorksheet() { writeRowToWorksheet('A'); }
    MarkerFlags markRow(char row);
    std::optional<std::int32_t> sumPartialLine(std::int32_t start);

    // ---- StepHost
    void readAloud(const std::string& text) override { window_.readAloud(text); }
    void focusCell(char row, int k) override { window_.focusCell(row, k); }
    void sendKey(int virtualKey) override;
    void pause() override;  // pending messages, then 10 ms
    std::string worksheetLine(int line) override { return worksheet.line(line); }
    void setWorksheetLine(int line, const std::string& text) override { replaceWorksheetLine(line, text); }
    void showSourceColumn(int column) override { display.LabFatto = std::to_string(column); }
    void hidePicture() override { display.imageVisible = false; }
    void processMessages() override { window_.processMessages(); }
    void addExpressionToRunningTotal() override { recordExpressionErrors(); }
    void countExpressionDone() override { recordExpressionDone(); }
    bool taskHasMoreExpressions() override { return TaskPos < static_cast<std::int32_t>(TaskText.size()); }
    void startNextExpression() override;
    void closeTask() override;

    // ---- key map boxes (GrA, QuA, ToA, ToC, QuC, GrC, Ugl, OpDiv, OpMol, OpMen, OpPiu)
    void setKeyBox(Sym s, const std::string& text);  // the box's change handler reads all boxes
    const std::string& keyBox(Sym s) const { return keyBoxes_.letter(s); }

    // ---- buttons
    void loadLesson();  // "Charge  Leçon"
    void answer();      // "Reponds"
    void clearAll();    // "Efface tous"

    // Address of this tutor's task library, shown by "Charge  Leçon" when the
    // tutor was opened from its own menu entry.
    std::string taskLibraryAddress = "https://numbrel.example/tasks/A_EsprAlgebriche/EsprNumPositivi/";

    // ---- state (the window's variables)
    Table table;
    StepValues v;  // shared with the step rows (SourceColumn, RedPairMarked, Relaying, FeedbackKey, ...)
    Display display;  // the lesson's task, worksheet and counters are LessonRecord's
    MarkerFlags marker;  // the flags of the last marking (RedPairMarked is v.redPairMarked)

    OpenFlags& openFlags(char row) { return v.openIn(row); }
    std::string& rowText(char row) { return v.rowTextOf(row); }

private:
    void rowAKeyPress(int k, char32_t& key);
    void endRowA(int k);
    bool rowAWorkableWithEquals(int k);
    void refuseTask(const std::string& key);

    TutorWindow& window_;
    const nb::app::Flags& flags_;
    int programBackspaces_ = 0;  // Backspaces the checker queued that have not arrived yet
    std::unique_ptr<StepChecker> checker_;  // the key and change handlers of rows B..I
    KeyMap keyBoxes_;
};

// Trimmed (blanks and control characters at both ends) and a..z upper-cased.
std::string trimUpper(const std::string& s);

}  // namespace nb::alg::integers
