#include "algebra/common/LessonFlow.h"

#include "algebra/common/StepGuard.h"
#include "algebra/common/TaskParser.h"

namespace nb::alg {

LessonFlow::LessonFlow(TutorWindow& window, const app::Flags& flags, LessonLabels counters, FlowLabels labels,
                       const LessonFlowTexts& texts)
    : TaskFlow(window, flags, counters, labels, texts) {}

LessonFlow::~LessonFlow() = default;

void LessonFlow::formCreate() {
    TaskFlow::formCreate();
    keysChanged();
}

// ---------------------------------------------------------------- rows

void LessonFlow::setCellText(char letter, int k, const std::string& text) {
    Row& r = row(letter);
    if (!r.has(k) || r.cell(k).number.text == text) return;
    r.cell(k).number.text = text;
    cellChanged(letter, k);
}

void LessonFlow::writeRowAToWorksheet() {
    rowATyped();
    std::string& text = values().rowTextOf('A');
    text = rowToString(row('A'));
    replaceWorksheetLine(1, text);
    worksheet.caret = 0;
}

void LessonFlow::setKeyBox(Sym s, const std::string& text) {
    if (keyBoxes_.letter(s) == text) return;
    keyBoxes_.letter(s) = text;
    keysChanged();
}

void LessonFlow::pause() {
    window().processMessages();
    window().sleep(10);
}

// ---------------------------------------------------------------- "Efface tous" and "Reponds"

void LessonFlow::clearExpression() {
    // From the bottom row up, so that each row's change handlers still see the
    // row above them as it was.
    for (char l = flowTexts().lastRow; l >= 'A'; --l) {
        for (int k = 1; k <= row(l).width(); ++k) setCellText(l, k, "");
        clearRow(row(l));
    }
    // Nothing of a row left half typed (open brackets, an accepted number, a
    // re-lay cut short) may carry over into the next expression.
    clearSteps();
}

bool LessonFlow::rowsHoldText() {
    for (char l = 'A'; l <= flowTexts().lastRow; ++l)
        if (!rowToString(row(l)).empty()) return true;
    return false;
}

bool LessonFlow::layOutExpression() {
    const LessonFlowTexts& texts = flowTexts();
    Row& a = row('A');
    const std::int32_t start = TaskPos;
    const ParseResult r = parseExpression(TaskText, TaskPos, a, signedNumbers());
    for (int k = 1; k <= a.width(); ++k) cellChanged('A', k);
    TaskPos = r.pos;
    // A refused expression leaves nothing to write, mark or type into: the
    // worksheet keeps only the heading "Efface tous" wrote, so that no bare
    // heading of it reaches the task's transcript.
    bool laidOut = true;
    auto refuseTask = [&](const char* key) {
        refuse(key);
        clearAll();
        window().processMessages();
        laidOut = false;
    };
    switch (r.outcome) {
        case ParseOutcome::Complete:
            if (r.lastCell < a.width()) {
                for (Label& lb : a.cell(r.lastCell + 1).open) lb.text.clear();
                if (r.lastCell >= texts.hideAfterCells)
                    for (int k = r.lastCell + 1; k <= a.width(); ++k) a.cell(k).visible = false;
            }
            // Numbers that do not fit a cell, a division by 0 or one that does not
            // come out even, or a value the pupil could not type would leave the
            // pupil stuck: the expression is refused. So is a line the row does
            // not show as it was written (the task text ends with this
            // expression): the reading passes over what has no place in a cell
            // (a fraction's bar, a letter, a blank), keeps a repeated bracket
            // once and writes a cell's brackets in their own order, and the
            // pupil would work another expression than the teacher's.
            if (!workable(a) || rowToString(a) != std::string_view(TaskText).substr(static_cast<std::size_t>(start)))
                refuseTask(kKeyIncoherent);
            break;
        case ParseOutcome::NoNumber:
            refuseTask(signedNumbers() ? kKeyIncoherent : kKeyNoNumber);
            break;
        case ParseOutcome::TooLong:
        case ParseOutcome::EndsEarly:
            // Said once; the task goes on after this line (TaskFlow::answer).
            refuseUnreadLine("Attexpreserrlong ");
            clearAll();
            laidOut = false;
            break;
    }
    return laidOut;
}

// ---------------------------------------------------------------- row A entry

bool LessonFlow::rowAWorkableWithEquals(int k) {
    // A typed expression the pupil could not work through (a division by 0, a
    // value that does not fit a cell) would leave the pupil stuck in the step
    // rows: the "=" is refused, as such a task is at loading, and the row stays
    // as typed so that it can be corrected.
    Cell& c = row('A').cell(k);
    const std::string before = c.op.text;
    c.op.text = "=";
    const bool ok = workable(row('A'));
    c.op.text = before;
    if (!ok) refuse(kKeyIncoherent);
    return ok;
}

void LessonFlow::endRowA(int k) {
    Row& a = row('A');
    const bool settling = flowTexts().settle;
    rowATaken();
    a.cell(k).op.text = "=";
    StepLine = 2;
    if (settling) pause();
    writeRowAToWorksheet();
    if (settling) pause();
    // A row ended again after an edit must not keep the colours of its last marking.
    for (Cell& c : a.cells) c.number.colour = c.op.colour = Colour::Teal;
    markRowA();
    values().sourceColumn = 1;
    if (k < a.width()) {
        for (Label& lb : a.cell(k + 1).open) lb.text.clear();
        for (int j = k + 1; j <= a.width(); ++j) a.cell(j).visible = false;
    } else if (settling) {
        pause();
    }
    focusCell('B', 1);
}

}  // namespace nb::alg
