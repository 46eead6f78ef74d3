#include "algebra/powers/PowerTutor.h"

#include <algorithm>

#include "algebra/common/RowAEntry.h"
#include "algebra/common/StepGuard.h"
#include "algebra/powers/ExponentEntry.h"
#include "algebra/powers/Power.h"
#include "algebra/common/Twins.h"
#include "algebra/powers/StepRow.h"
#include "algebra/powers/TaskParser.h"
#include "app/Context.h"

namespace nb::alg::powers {

namespace {
// The window's texts of the lesson flow. As in the other tutors each task
// (and so each test) has its own counts and times.
const LessonFlowTexts kFlow{
    .clearedHint = kHintStart,
    .useHint = "Utilisations: touches de fonction, les chiffres, la touche Back-Space",
    .lessonMode = "Modes de leçon",
    .clearedHeading = kHeading,
    .countersAnswered = "Resultats:",
    .countersCleared = "Réalisations:",
    .countersTotals = "Réalisations:",
    .endWord = "Fin ",
    .lineCharacters = "0123456789{[()]}+-*:^=",
    .incoherentKey = kKeyIncoherent,
    .rowAKeys = kItalianRowAKeys,
};

// Lays the task's expression that starts at `pos` into the emptied row as it
// is worked: tidied, and a complete one's cells after its last hidden.
ParseResult layOutTaskExpression(std::string_view text, int pos, Row& row) {
    const ParseResult r = parseExpression(text, pos, row);
    for (int k = 1; k <= kWidth; ++k) tidyCell(row.cell(k));
    if (r.outcome == ParseOutcome::Complete) {
        if (r.lastCell >= 2)
            for (int k = r.lastCell + 1; k <= kWidth; ++k) row.cell(k).visible = false;
        if (r.lastCell == 1)  // a one-cell task: the step row has one cell too
            for (int k = 2; k <= kWidth; ++k) row.cell(k).visible = false;
    }
    return r;
}

// Whether a complete expression laid out from `line` is one the pupil can
// work through: nothing passed over, every value in range (a division that
// does not come out even has none), every step the tutor asks for taken, and
// the row showing the line as it was written (the openers of a cell are laid
// in their own order: "([2+3)]" would be worked as "[(2+3)]"). The loading
// check's twin (`inTwin`) keeps these rules and leaves the steps to the check.
bool workableExpression(std::string_view line, const ParseResult& r, const Row& row, bool inTwin = false) {
    return !r.stray && rowToString(row) == line && checkWorkable(row) == Unworkable::None &&
           (inTwin || powerTwinWorks(line));
}
}  // namespace

PowerTutor::PowerTutor(TutorWindow& window, const nb::app::Flags& flags)
    : TaskFlow(window, flags, powers::lessonLabels(display), powers::flowLabels(display), kFlow),
      caption_(kRestingTitle,
               [this](const std::string& caption, bool red) {
                   display.frameCaption = caption;
                   display.frameRed = red;
               }),
      steps_(std::make_unique<StepRow>(*this)) {
    a_.letter = 'A';
    b_.letter = 'B';
    worksheet.setText(kDesignHeading);
    worksheet.modified = false;
}

PowerTutor::~PowerTutor() = default;

// ---------------------------------------------------------------- feedback

void PowerTutor::sayFeedback(const std::string& key) { caption_.say(kFeedbackTable, window(), key); }

void PowerTutor::refuse(const std::string& key, ErrorKind kind) {
    TaskFlow::refuse(key);
    countError(kind);
}

void PowerTutor::refuseIncoherent() { TaskFlow::refuse(kKeyIncoherent); }

// ---------------------------------------------------------------- cells

void PowerTutor::setCellText(char letter, int k, const std::string& text) {
    Row& r = row(letter);
    if (!Row::has(k) || r.cell(k).number.text == text) return;
    r.cell(k).number.text = text;
    cellChanged(letter, k);
}

void PowerTutor::cellChanged(char letter, int k) {
    if (!Row::has(k)) return;
    if (letter == 'A') {
        tidyCell(a_.cell(k));
        return;
    }
    // Emptying row B during a re-lay triggers nothing.
    if (a_.cell(k).number.empty()) return;
    tidyCell(b_.cell(k));
    steps_->change(k);
}

void PowerTutor::keyPress(char letter, int k, char32_t& key, DigitKey digit) {
    if (!Row::has(k)) return;
    caption_.keyArrived(key);
    if (letter == 'A') {
        rowAKey(k, key, digit);
        return;
    }
    steps_->key(k, key, digit);
    followStepLine(StepLine, b_, key, numberBox(k),
                   [](const auto& r) { return rowToString(r); });
}

// ---------------------------------------------------------------- row A entry

namespace {
bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool isSign(char32_t c) { return c == U'-' || c == U'+'; }
constexpr std::size_t kRowAChars = 4;
}  // namespace

void PowerTutor::rowAKey(int k, char32_t& key, DigitKey digit) {
    Row& a = a_;
    if (rowAInWork) {
        key = 0;
        return;
    }
    Cell& c = a.cell(k);
    if (k == 1) display.imageVisible = false;
    const bool empty = c.number.empty();
    const bool isNumber = holdsNumber(c.number.text);
    if (digit.role == DigitKey::Digit) key = digit.ch();

    typeRowABracket(a, k, keys_, openA, key);
    // An exponent goes after a number; in front of none it is dropped.
    if (digit.role == DigitKey::Exponent) {
        if (!empty) typeExponent(c, digit.value);
        key = 0;
    }
    // Operators after a number; cell 12, the last, takes none (its "-" and
    // "+" meet the sign rule below).
    if (isNumber && k < kWidth) {
        const char32_t op = keys_.operatorOf(key) == U'/' ? U':' : keys_.operatorOf(key);
        if (op == U'+' || op == U'-' || op == U'*' || op == U':') {
            key = 0;
            c.op.text = std::string(1, static_cast<char>(op));
            writeRowToWorksheet('A');
            for (int j = k + 1; j <= kWidth; ++j) a.cell(j).visible = true;
            window().focusCell('A', k + 1);
        }
    }
    // "=" with every bracket closed ends the entry from cell 2 on, if the
    // line is one the tutor lays as a task line: an expression the pupil
    // could not work through is refused, and the row stays to be corrected.
    // In cell 1 it only stands after the number; an operator takes its place.
    if (!empty && key != 0) {
        if (keys_.isLetter(Sym::Equals, key)) key = U'=';
        if (key == U'=' && !openA.any() && k == 1) {
            c.op.text = "=";
            key = 0;
        } else if (key == U'=' && !openA.any()) {
            c.op.text = "=";
            if (checkWorkable(a) != Unworkable::None || !powerTwinWorks(rowToString(a))) {
                c.op.text.clear();
                refuseIncoherent();
            } else {
                rowATaken();
                StepLine = 2;
                writeRowToWorksheet('A');
                markRowA();
                SourceColumn = 1;
                if (k < kWidth) {
                    for (Label& l : a.cell(k + 1).open) l.text.clear();
                    for (int j = k + 1; j <= kWidth; ++j) a.cell(j).visible = false;
                }
                // row B shows the cells row A does, as for a task line
                for (int j = 1; j <= kWidth; ++j) b_.cell(j).visible = a.cell(j).visible;
                window().focusCell('B', 1);
            }
            key = 0;
        } else if (k >= 2 && k < kWidth) {
            for (int j = k + 1; j <= kWidth; ++j) a.cell(j).visible = true;
        }
        // A blank after an operator moves on when the blank is not "=".
        if (key == U' ' && !c.op.empty() && k < kWidth) window().focusCell('A', k + 1);
    }
    if (keys_.isLetter(Sym::Minus, key)) key = U'-';
    else if (keys_.isLetter(Sym::Plus, key)) key = U'+';
    if (key != 0 && !isDigit(key) && !isSign(key) && key != U'\b') key = 0;
    if (key != 0 && key != U'\b') {
        // four characters typed, a sign included (a task line's number may have more)
        if (c.number.text.size() >= kRowAChars) {
            key = 0;
        } else if (isSign(key)) {
            const SignKey sign = judgeSign(c, k == 1);
            if (sign != SignKey::Taken) key = 0;
            if (sign == SignKey::NeedsBracket) refuseRowAKey(RowARefusal::OpenBrackets);
        }
    }
    if (key == U'\b' && eraseBracket(a, k, key, false)) window().focusCell('A', k - 1);
    // The open brackets after this key, and their colours, up to this cell.
    openA = colourOpenBrackets(a, k);
    tidyCell(c);
}

// ---------------------------------------------------------------- rows and worksheet

void PowerTutor::writeRowToWorksheet(char letter) {
    if (letter == 'A') rowATyped();
    replaceWorksheetLine(letter == 'A' ? 1 : StepLine, rowToString(row(letter)));
    worksheet.caret = 0;
}

void PowerTutor::markRowA() {
    marker = markNextOperation(a_);
    steps_->reset();  // a new marking: nothing of the last step waits to be copied
}

void PowerTutor::relayStep() {
    writeRowToWorksheet('B');
    ++StepLine;
    const std::string line = worksheet.line(StepLine - 1);
    clearRow(a_);
    FeedbackKey.clear();
    Relaying = true;
    for (Cell& c : b_.cells) {
        const bool shown = c.visible;
        clearCell(c);
        c.visible = shown;
    }
    display.imageVisible = false;
    layOutStep(a_, line);
    markRowA();
    SourceColumn = 1;
    Relaying = false;
    for (int k = 1; k <= kWidth; ++k) a_.cell(k).visible = b_.cell(k).visible;
    hideEmptyCells(a_, b_);
    steps_->reset();
    window().focusCell('B', 1);
}

void PowerTutor::setKeyBox(Sym s, const std::string& text) { keys_.letter(s) = text; }

// ---------------------------------------------------------------- lesson flow

void PowerTutor::clearExpression() {
    steps_->reset();
    clearRow(b_);
    clearRow(a_);
    openA = openB = OpenFlags{};
    marker = MarkerState{};
}

std::string PowerTutor::taskEditorCaption() const {
    if (!flags().SectionRatPow) return {};
    return "Ecrire une tâche, ou le télécharger sur: " + taskLibrary + "/A_EsprAlgebriche/EsprPotenze/";
}

bool PowerTutor::layOutExpression() {
    const std::string line = TaskText.substr(static_cast<std::size_t>(TaskPos));  // this expression alone
    const ParseResult r = layOutTaskExpression(TaskText, TaskPos, a_);
    TaskPos = r.pos;
    switch (r.outcome) {
        case ParseOutcome::Complete: {
            for (int k = 1; k <= kWidth; ++k) b_.cell(k).visible = a_.cell(k).visible;
            // An expression the pupil could not work through is skipped: with
            // nothing laid out, nothing is written, so no bare heading reaches
            // the task's transcript.
            // The lines come in the order they were judged: the next one
            // judged is looked at first, the others only when it is not it.
            auto ahead = workableAhead_.end();
            if (aheadNext_ < workableAhead_.size() && workableAhead_[aheadNext_].first == line)
                ahead = workableAhead_.begin() + std::ptrdiff_t(aheadNext_);
            else
                ahead = std::find_if(workableAhead_.begin(), workableAhead_.end(),
                                     [&](const auto& judged) { return judged.first == line; });
            if (ahead != workableAhead_.end()) aheadNext_ = std::size_t(ahead - workableAhead_.begin()) + 1;
            const bool workable = ahead != workableAhead_.end() ? ahead->second
                                                                : workableExpression(line, r, a_, loadingTwin);
            if (!workable) {
                refuseIncoherent();
                clearAll();
                window().processMessages();
                return false;
            }
            break;
        }
        case ParseOutcome::TooLong:
        case ParseOutcome::EndsEarly:
            // Said once; the task goes on after this line (TaskFlow::answer).
            refuseUnreadLine(kKeyTooLong);
            clearAll();
            return false;
    }
    return true;
}

void PowerTutor::readTaskAhead() {
    workableAhead_.clear();
    aheadNext_ = 0;
    ++aheadTask_;
    aheadPos_ = expressionStart(TaskText, 0);
    linesJudged_ = linesLaid_ = 0;
    for (int i = 0; i < kLinesAhead && judgeNextLine(); ++i) {
    }
}

bool PowerTutor::judgeNextLine() {
    const auto len = static_cast<std::int32_t>(TaskText.size());
    const std::int32_t pos = aheadPos_;
    if (pos >= len) return false;
    const std::int32_t end = expressionEnd(TaskText, pos);
    // the expression alone, as answerLine() hands it over: the blanks between its parts passed over
    const std::string line = withoutBlanksBetweenParts(
        std::string_view(TaskText).substr(static_cast<std::size_t>(pos), static_cast<std::size_t>(end - pos)), 0,
        end - pos);
    Row row;
    const ParseResult r = layOutTaskExpression(line, 0, row);
    if (r.outcome == ParseOutcome::Complete && !loadingTwin)
        workableAhead_.emplace_back(line, workableExpression(line, r, row));
    aheadPos_ = end > pos ? expressionStart(TaskText, end) : len;
    ++linesJudged_;
    return true;
}

void PowerTutor::lineLaid() {
    ++linesLaid_;
    // The verdicts of lines laid long ago go: the next ones are looked at.
    if (aheadNext_ > 256) {
        workableAhead_.erase(workableAhead_.begin(), workableAhead_.begin() + std::ptrdiff_t(aheadNext_));
        aheadNext_ = 0;
    }
    judgeAheadLater();
}

void PowerTutor::judgeAheadLater() {
    if (judgingPosted_ || linesJudged_ >= linesLaid_ + kLinesAhead) return;
    judgingPosted_ = true;
    const unsigned task = aheadTask_;
    window().afterHandler([this, task] {
        judgingPosted_ = false;
        if (task != aheadTask_ || linesJudged_ >= linesLaid_ + kLinesAhead) return;
        if (judgeNextLine()) judgeAheadLater();  // one line at a time, each in a turn of its own
    });
}

}  // namespace nb::alg::powers
