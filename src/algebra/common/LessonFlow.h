#pragma once
// The lesson flow (TaskFlow) of the tutors built on the common row model:
// the rows cleared and a task's expression laid into row A, the end of an
// expression and of a task as the step rows report them (StepHost), and the
// end of an expression typed straight into row A. A tutor supplies its rows,
// its values in use, its marker and what it can work through; the rest that
// differs between tutors is data (LessonFlowTexts) or a small hook below.
#include <cstdint>
#include <string>

#include "algebra/common/KeyMap.h"
#include "algebra/common/RowAEntry.h"
#include "algebra/common/Rows.h"
#include "algebra/common/TaskFlow.h"
#include "algebra/common/steps/StepHost.h"
#include "app/Context.h"

namespace nb::alg {

inline constexpr const char* kKeyIncoherent = "Attention, long algebraic expression too much ";
inline constexpr const char* kKeyNoNumber = "Non, charge une tâche avec des nombres positifs ";

class LessonFlow : public StepHost, protected RowAEntryHost, public TaskFlow {
public:
    LessonFlow(TutorWindow& window, const app::Flags& flags, LessonLabels counters, FlowLabels labels,
               const LessonFlowTexts& texts);
    ~LessonFlow() override;

    // ---- window creation: the counters at zero under their picture, the key map read
    void formCreate() override;

    // ---- rows
    virtual Row& row(char letter) = 0;
    virtual void cellChanged(char row, int k) = 0;  // the box's change handler
    void setCellText(char row, int k, const std::string& text) override;
    void writeRowAToWorksheet() override;  // row A's expression string into worksheet line 1

    // ---- key map boxes (the box's change handler reads all boxes)
    void setKeyBox(Sym s, const std::string& text);
    const std::string& keyBox(Sym s) const { return keyBoxes_.letter(s); }

    // ---- StepHost (and the row A entry's host)
    // Shows and speaks a message key through the tutor's feedback table.
    void sayFeedback(const std::string& key) override = 0;
    void countError(ErrorKind kind) override { count(kind); }
    void readAloud(const std::string& text) override { window().readAloud(text); }
    void focusCell(char row, int k) override { window().focusCell(row, k); }
    void sendKey(int virtualKey) override { sendProgramKey(virtualKey); }
    void pause() override;  // pending messages, then 10 ms
    std::string worksheetLine(int line) override { return worksheet.line(line); }
    void setWorksheetLine(int line, const std::string& text) override { replaceWorksheetLine(line, text); }
    void showSourceColumn(int column) override { *flowLabels().column = std::to_string(column); }
    void hidePicture() override { *flowLabels().picture = false; }
    void processMessages() override { window().processMessages(); }
    void addExpressionToRunningTotal() override { recordExpressionErrors(); }
    void countExpressionDone() override { recordExpressionDone(); }
    bool taskHasMoreExpressions() override { return TaskFlow::taskHasMoreExpressions(); }
    void startNextExpression() override { TaskFlow::startNextExpression(); }
    void closeTask() override { TaskFlow::closeTask(); }

protected:
    // ---- hooks
    virtual StepValues& values() = 0;  // of the rows in use
    // The row can be worked through in the table by the pupil.
    virtual bool workable(const Row& a) = 0;
    // The rows' numbers carry a sign (the task is read so).
    virtual bool signedNumbers() const { return false; }
    // The step rows' state back to a new expression's, once the rows are empty.
    virtual void clearSteps() = 0;
    // The key map changed: every set of values takes it.
    virtual void keysChanged() = 0;

    // TaskFlow
    std::string& feedbackKey() override { return values().feedbackKey; }
    void clearExpression() override;
    bool rowsHoldText() override;
    bool layOutExpression() override;
    void focusStepRow() override { focusCell('B', 1); }

    // RowAEntryHost
    void refuseRowAKey(RowARefusal why) override { TaskFlow::refuseRowAKey(why); }
    bool rowAWorkableWithEquals(int k) override;
    void endRowA(int k) override;
    bool rowAInWorkOfSteps() const override { return rowAInWork; }

    KeyMap keyBoxes_;
};

}  // namespace nb::alg
