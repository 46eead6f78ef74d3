#pragma once
// The lesson flow every expression tutor shares, whatever its rows: the
// buttons "Charge  Leçon", "Reponds" and "Efface tous", the counters at the
// window's creation, and the end of an expression and of a task. A tutor
// supplies through small hooks what depends on its rows (clearing them, laying
// an expression of the task into row A, writing and marking row A); what else
// differs between the tutors (texts, how the task is counted)
// is data, one LessonFlowTexts table per tutor.
//
// LessonFlow builds on it for the tutors of the common row model. All of it
// runs without a window: the window is TutorWindow, which the real window
// implements and tests fake.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "algebra/common/Feedback.h"
#include "algebra/common/LessonRecord.h"
#include "algebra/common/RowAEntry.h"
#include "app/Context.h"
#include "app/TaskTextCache.h"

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
    // Its count of changes (app::ShellServices::memoChanges); none where the
    // window cannot tell, and the memo is read at every "Reponds".
    virtual std::optional<unsigned> memoChanges() { return std::nullopt; }
    virtual void showTaskEditor() = 0;
    virtual void setTaskEditorCaption(const std::string& caption) = 0;
    virtual double now() { return 0; }  // date and time (OLE date) for the task's times
    // Work that waits until the handler in hand is done, before the next
    // input is taken (the real window posts it); by default done at once.
    virtual void afterHandler(std::function<void()> work) { work(); }
};

// Trimmed (blanks and control characters at both ends) and a..z upper-cased.
std::string trimUpper(const std::string& s);

// Where the task line that starts at `pos` ends: at its line break or the
// text's end. A line is one expression, "=" last and once: a second "=" or
// anything after the first is of the same line, which is then refused whole
// (TaskFlow::refusedAsNotCoherent), never a line of its own.
std::int32_t expressionEnd(std::string_view text, std::int32_t pos);
// Where the task's next expression starts: the line ends and blanks at `pos`
// passed over.
std::int32_t expressionStart(std::string_view text, std::int32_t pos);
// The task text as a tutor reads its expression [pos, end): the text before
// it as it is, then the expression with the blanks and tabs between its parts
// passed over, as a teacher spaces `(2 + 3) * 4 =`. A run of them between two
// digits stands inside a number (`1 2+3=`) and is kept: the line is then one
// that cannot be worked.
std::string withoutBlanksBetweenParts(std::string_view text, std::int32_t pos, std::int32_t end);

// Shown while a task line the reading stops short of is said.
inline constexpr const char* kUnreadLineCaption = "Attention, expression algébrique erronée ou trop long ";

inline constexpr const char* kHintStart = "Écrit, directement, ou charger une tâche avec \"Charge Leçon\"";

// The window's texts and states the flow writes besides the counters.
struct FlowLabels {
    std::string* info;      // the hint line
    std::string* heading;   // the counters' heading
    std::string* position;  // where the next expression of the task starts
    std::string* mode;      // lesson or test
    std::string* column;    // the source column of the step in work
    bool* picture;          // the cover over the counters
    bool* answerEnabled;    // "Reponds"
};

// A tutor's message for the one key row A answers aloud (RowARefusal).
struct RowARefusalKeys {
    const char* openBrackets = "Open brackets ";
};
inline constexpr RowARefusalKeys kItalianRowAKeys{"Apriparentesi "};

// What differs between the tutors' flows, as data.
struct LessonFlowTexts {
    const char* clearedHint;      // the hint line after "Efface tous"
    const char* useHint;          // the hint line once a task is answered
    const char* lessonMode;       // the mode label of a lesson (a test's is left as the test set it)
    const char* clearedHeading;   // the worksheet after "Efface tous"
    // The worksheet of an expression the task goes on after; none: the
    // worksheet keeps the heading "Efface tous" wrote.
    const char* taskHeading = nullptr;
    // Rows of the common row model (LessonFlow): the table's rows are 'A'..lastRow.
    char lastRow = 'B';
    // Cells after the expression's last are hidden when it has at least this many.
    int hideAfterCells = 2;
    // Pending messages run and the window rests 10 ms between the writes of row A:
    // simulated keys the step rows queued arrive meanwhile.
    bool settle = false;
    // The hint line when the window is created.
    const char* startHint = kHintStart;
    // The counters' heading: at creation, at "Charge  Leçon", once "Reponds"
    // has cleared, after "Efface tous" (none: left as it is) and over the
    // task's totals.
    const char* countersStart = "Réalisations:";
    const char* countersLoaded = "Réalisations:";
    const char* countersAnswered = "Réalisations:";
    const char* countersCleared = nullptr;
    const char* countersTotals = "Résultat global:";
    // Said when the last expression of a task is finished (none: the step
    // rows say it themselves).
    const char* endWord = nullptr;
    // Said when a task ends on a line that cannot be worked, after its
    // worked expressions (the step rows' own end word where they say it).
    const char* refusedEndWord = "Fin ";
    // A task's counts, totals and times start afresh with its first
    // expression; otherwise only its transcript does, and the totals gather
    // every task of the run.
    bool countsPerTask = true;
    // The characters the tutor's task lines are written with, "=" among them.
    // A line holding any other once the blanks between its parts are passed
    // over (a letter, a point, a blank inside a number) cannot be worked, and
    // that is its reason whatever else is wrong with it (too long, no "=",
    // no number first): it is refused with `incoherentKey`.
    const char* lineCharacters = "0123456789{[()]}+-*:=";
    const char* incoherentKey = nullptr;
    RowARefusalKeys rowAKeys{};
};

class TaskFlow : public LessonRecord {
public:
    TaskFlow(TutorWindow& window, const app::Flags& flags, LessonLabels counters, FlowLabels labels,
             const LessonFlowTexts& texts);
    virtual ~TaskFlow();

    TutorWindow& window() { return window_; }
    // A key the program sends to the focused cell; a Backspace of its own is
    // not the pupil's next key for a message standing on the caption.
    void sendProgramKey(int virtualKey);
    const app::Flags& flags() const { return flags_; }

    // ---- window creation: the counters at zero under their picture
    virtual void formCreate();

    // ---- buttons
    void loadLesson();        // "Charge  Leçon"
    void answer();            // "Reponds"
    virtual void clearAll();  // "Efface tous"

    // ---- the main menu opened the tutor's section afresh: the rows, the
    // task and its record start from nothing, so the report counts only
    // what is done in the section from now on.
    virtual void sectionOpened();
    // ---- the teacher's "Fin Test": the report keeps the test as it ended.
    void testEnded() { testEndedAt(window_.now()); }

    // ---- the end of an expression
    // The final result is in: the expression is counted once, then the next
    // expression of the task, or the task's totals and its end word.
    void finishExpression();
    bool taskHasMoreExpressions() const { return TaskPos < static_cast<std::int32_t>(TaskText.size()); }
    void startNextExpression();  // "Efface tous", pending messages, "Reponds"
    void closeTask();            // the worksheet shows the whole task, the task totals shown
    void closeTaskAloud(const char* endWord);  // closeTask, then the end word said (none: nothing)

    // The worksheet line the step in work is written into, for tutors that
    // re-lay every step into row A (from 2 at each new expression).
    std::int32_t StepLine = 0;
    // Row A is the expression the steps work from: laid from the task, or
    // with something typed under it. It takes no key then (a key there would
    // change the expression under the steps); the pupil's own expression,
    // ended with "=" and nothing typed under it yet, may still be edited.
    bool rowAInWork = false;
    // The last expression of the task is done: until "Efface tous".
    bool taskEnded = false;
    // This tutor is the loading check's twin of another (LoadingTwin.h): the
    // line it is handed is laid without being worked in a twin again, for the
    // twin itself judges it; the fixed rules of a line (its numbers fit the
    // cells, its brackets pair, the section's kind of number) hold for it too.
    bool loadingTwin = false;

    // The line of the step in work shows the row as far as the last operator
    // typed, written at that key. What the pupil takes back (Backspace over
    // the operator, or over the cell before it) leaves the line at once: a
    // line that shows more than the row `row` now holds is written again from
    // it. What the pupil only adds (digits after the last operator, or in a
    // cell a click went back to) waits for the next operator key. A line not
    // written yet stays so.
    void followStepLine(int line, const std::string& row);
    // Whether worksheet line `line` is one a step row follows now.
    bool followsStepLine(int line) const;
    // The same after a key typed into a box of a step row, before the box
    // applies it: `box` is that box's text in a copy of the row, which
    // Backspace shortens; `write` gives the row's expression string.
    // The row is read as it will be, then left as it is: no copy of it is
    // made for each key.
    template <class StepRow, class Box, class Write>
    void followStepLine(int line, StepRow& row, char32_t key, Box box, Write write) {
        // A key under row A: its expression is the step's now. A key that
        // ended the task and left the rows empty (its last line could not be
        // worked) leaves row A free for a line of the pupil's own.
        if (!taskEnded) rowAInWork = true;
        if (!followsStepLine(line)) return;
        std::string& text = box(row);
        if (key != U'\b' || text.empty()) {
            followStepLine(line, write(row));
            return;
        }
        const char taken = text.back();
        text.pop_back();
        const std::string written = write(row);
        text.push_back(taken);
        followStepLine(line, written);
    }
    // The number box of cell k, as followStepLine takes a box.
    static auto numberBox(int k) {
        return [k](auto& row) -> std::string& { return row.cell(k).number.text; };
    }

    // ---- hooks of every tutor
    // Shows and speaks a message key through the tutor's feedback table.
    virtual void sayFeedback(const std::string& key) = 0;
    // Row A as an expression string into worksheet line 1.
    virtual void writeRowAToWorksheet() = 0;
    // Marks row A's next operation.
    virtual void markRowA() = 0;

protected:
    // The message key last handed to the feedback.
    virtual std::string& feedbackKey() = 0;
    // Both rows and every step's state back to an empty expression's.
    virtual void clearExpression() = 0;
    // Whether a row holds something the pupil or the task wrote.
    virtual bool rowsHoldText() = 0;
    // Lays the expression of the task that starts at TaskPos into row A and
    // leaves TaskPos after it. False when the expression is skipped and there
    // is nothing to write, mark or type into.
    virtual bool layOutExpression() = 0;
    // A task starts at its first expression, TaskText holding the whole task:
    // a tutor may judge all its expressions now, so that the key that ends one
    // lays the next without judging it.
    virtual void readTaskAhead() {}
    // A line of the task was laid (or refused), TaskText the whole task again
    // and TaskPos after the line.
    virtual void lineLaid() {}
    // The pupil's next key goes into row B's first cell.
    virtual void focusStepRow() = 0;
    // The caption the tutor's messages show on.
    virtual FeedbackCaption& feedbackCaption() = 0;
    // A message shown on the caption goes (a new expression or task).
    void showRestingTitle() { feedbackCaption().rest(); }
    // The hint line and the task editor's caption of "Charge  Leçon"; no
    // caption when empty.
    virtual std::string loadHint() const = 0;
    virtual std::string taskEditorCaption() const = 0;

    // Whether the window holds anything of a task or of the pupil's work.
    bool holdsWork() { return taskEnded || StepLine != 0 || TaskUnderWay || ExprDone != 0 || rowsHoldText(); }
    void refuse(const std::string& key);  // says the refusal, kept as the feedback key
    // A key row A refuses, answered with the tutor's message for it.
    void refuseRowAKey(RowARefusal why);
    // Row A typed by the pupil is written to the worksheet or ended. Once the
    // task has ended (the rows left empty by a last line that could not be
    // worked, or emptied since by "Reponds" or "Efface tous"), the line is a
    // new expression after the task's: the task is under way again, with its
    // counts and times, and its "=" ends it; the worksheet starts afresh, and
    // at the end the transcript shows it after the task's expressions.
    void rowATyped();
    // Row A typed by the pupil is taken at its "=": rowATyped, and outside
    // any task (none begun in the section, or none since it was opened
    // afresh) the expression is a task of its own, its counts and times
    // begun now.
    void rowATaken();
    // A task line the reading stops short of (no "=", or more numbers than
    // row A has cells): `spoken` is said, and its message stands in red
    // above the table as every refusal's does, to be read without sound.
    void refuseUnreadLine(const std::string& spoken);
    void settle();  // pending messages and a rest, where the tutor's texts ask for it
    // The task line at TaskPos holds a character the tutor's lines are not
    // written with, or an "=" that is not its last character: refused as not
    // coherent, the rows cleared.
    bool refusedAsNotCoherent();
    const FlowLabels& flowLabels() const { return labels_; }
    const LessonFlowTexts& flowTexts() const { return texts_; }
    // The flow's state and its record's taken from another tutor's (a copy
    // of it at a point of its work); the window, flags, labels and texts it
    // was made with are kept.
    void takeStateOf(const TaskFlow& o) {
        LessonRecord::takeStateOf(o);
        StepLine = o.StepLine;
        rowAInWork = o.rowAInWork;
        taskEnded = o.taskEnded;
        loadingTwin = o.loadingTwin;
        doneBeforeTask_ = o.doneBeforeTask_;
        firstMode_ = o.firstMode_;
        firstWorksheet_ = o.firstWorksheet_;
        taskRead_ = o.taskRead_;
    }

private:
    TutorWindow& window_;
    const app::Flags& flags_;
    FlowLabels labels_;
    const LessonFlowTexts& texts_;
    std::int32_t doneBeforeTask_ = 0;  // ExprDone when the task's first line was laid
    std::string firstMode_, firstWorksheet_;  // the mode label and the worksheet as the window was made
    app::TaskTextCache taskRead_;      // TaskText is the memo's text as read then
    // One line of the task laid out from the position shown; true when it
    // cannot be worked and the task goes on after it.
    bool answerLine();
};

}  // namespace nb::alg
