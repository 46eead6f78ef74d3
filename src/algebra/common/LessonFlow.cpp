#include "algebra/common/LessonFlow.h"

#include "algebra/common/TaskParser.h"

namespace nb::alg {

std::string trimUpper(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    std::string out = s.substr(b, e - b);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

LessonFlow::LessonFlow(TutorWindow& window, const app::Flags& flags, LessonLabels counters, FlowLabels labels,
                       const LessonFlowTexts& texts)
    : LessonRecord(counters, flags), window_(window), flags_(flags), labels_(labels), texts_(texts) {}

LessonFlow::~LessonFlow() = default;

void LessonFlow::formCreate() {
    *labels_.heading = "Réalisations:";
    ExprDone = 0;
    *counterLabels().done = "0";
    *labels_.picture = true;
    ErrBrackets = ErrCopy = ErrSign = ErrCalc = 0;
    showCounters();
    ExprErrors = 0;
    *counterLabels().total = "0";
    keysChanged();
    *labels_.info = kHintStart;
}

// ---------------------------------------------------------------- rows

void LessonFlow::setCellText(char letter, int k, const std::string& text) {
    Row& r = row(letter);
    if (!r.has(k) || r.cell(k).number.text == text) return;
    r.cell(k).number.text = text;
    cellChanged(letter, k);
}

void LessonFlow::writeRowAToWorksheet() {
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

// ---------------------------------------------------------------- the end of an expression

void LessonFlow::pause() {
    window_.processMessages();
    window_.sleep(10);
}

void LessonFlow::settle() {
    if (texts_.settle) window_.sleep(10);
}

void LessonFlow::startNextExpression() {
    clearAll();
    window_.processMessages();
    answer();
}

void LessonFlow::closeTask() {
    showTaskTotals();
    *labels_.heading = "Résultat global:";
    endTask(window_.now());
    taskEnded = true;
}

void LessonFlow::refuse(const std::string& key) {
    values().feedbackKey = key;
    sayFeedback(key);
}

// ---------------------------------------------------------------- buttons

void LessonFlow::clearAll() {
    *labels_.info = texts_.clearedHint;
    // From the bottom row up, so that each row's change handlers still see the
    // row above them as it was.
    for (char l = texts_.lastRow; l >= 'A'; --l) {
        for (int k = 1; k <= row(l).width(); ++k) setCellText(l, k, "");
        clearRow(row(l));
    }
    // Nothing of a row left half typed (open brackets, an accepted number, a
    // re-lay cut short) may carry over into the next expression.
    clearSteps();
    addCountsToTotals();
    showCounters();
    // The worksheet of an expression of a task that goes on is kept; a second
    // press finds only the heading and keeps nothing.
    if (TaskPos < static_cast<std::int32_t>(TaskText.size()) && worksheet.lines().size() > 1)
        appendToTranscript(worksheet.text());
    setWorksheetText(texts_.clearedHeading);
    taskEnded = false;
}

// A message about the last expression or task goes when a new one is loaded.
void LessonFlow::loadLesson() {
    showRestingTitle();
    *labels_.heading = "Réalisations:";
    clearAll();
    *labels_.position = "0";
    *labels_.answerEnabled = true;
    window_.showTaskEditor();
    *labels_.info = loadHint();
    const std::string caption = taskEditorCaption();
    if (!caption.empty()) window_.setTaskEditorCaption(caption);
}

void LessonFlow::answer() {
    showRestingTitle();
    *labels_.heading = "Réalisations:";
    StepLine = 2;
    values().feedbackKey.clear();
    clearAll();
    *labels_.picture = false;
    TaskPos = 0;
    const std::string memo = window_.memoText();
    TaskText = trimUpper(memo);
    if (!memo.empty()) {
        *labels_.info = texts_.useHint;
        if (!(flags_.*texts_.testFlag)) *labels_.mode = texts_.lessonMode;
    }
    const auto shown = parseNumber(*labels_.position);
    const std::int32_t start = shown ? *shown : 0;
    const auto len = static_cast<std::int32_t>(TaskText.size());
    if (TaskText.empty() || start >= len) return;
    if (start == 0) startTaskCounts(window_.now());
    // The next expression starts after the "=" of the last one and whatever
    // line ends and blanks follow it; one written on the same line follows at once.
    TaskPos = start;
    while (TaskPos < len && static_cast<unsigned char>(TaskText[static_cast<std::size_t>(TaskPos)]) <= ' ')
        ++TaskPos;

    Row& a = row('A');
    const ParseResult r = parseExpression(TaskText, TaskPos, a, signedNumbers());
    for (int k = 1; k <= a.width(); ++k) cellChanged('A', k);
    TaskPos = r.pos;
    auto refuseTask = [&](const char* key) {
        refuse(key);
        clearAll();
        window_.processMessages();
    };
    switch (r.outcome) {
        case ParseOutcome::Complete:
            if (r.lastCell < a.width()) {
                for (Label& lb : a.cell(r.lastCell + 1).open) lb.text.clear();
                if (r.lastCell >= texts_.hideAfterCells)
                    for (int k = r.lastCell + 1; k <= a.width(); ++k) a.cell(k).visible = false;
            }
            // Numbers that do not fit a cell, a division by 0 or a value the pupil
            // could not type would leave the pupil stuck: the expression is refused.
            if (!workable(a)) refuseTask(kKeyIncoherent);
            break;
        case ParseOutcome::NoNumber:
            refuseTask(signedNumbers() ? kKeyIncoherent : kKeyNoNumber);
            break;
        case ParseOutcome::TooLong:
            window_.speakText("Attexpreserrlong ");
            if (texts_.skipTooLong) {
                // Said once: the next "Reponds" goes on after this expression's "=".
                const auto eq = TaskText.find('=', static_cast<std::size_t>(TaskPos > 0 ? TaskPos - 1 : 0));
                TaskPos = eq == std::string::npos ? len : static_cast<std::int32_t>(eq) + 1;
            } else {
                TaskPos = 0;
            }
            clearAll();
            break;
        case ParseOutcome::EndsEarly:
            window_.speakText("Attexpreserrlong ");
            TaskPos = 0;
            clearAll();
            break;
    }
    *labels_.position = std::to_string(TaskPos);
    if (TaskPos < len) setWorksheetText(texts_.taskHeading);
    settle();
    writeRowAToWorksheet();
    settle();
    markRowA();
    settle();
    focusCell('B', 1);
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
    if (!TaskUnderWay) startTaskCounts(window_.now());  // an expression typed directly is a task of its own
    a.cell(k).op.text = "=";
    StepLine = 2;
    if (texts_.settle) pause();
    writeRowAToWorksheet();
    if (texts_.settle) pause();
    // A row ended again after an edit must not keep the colours of its last marking.
    for (Cell& c : a.cells) c.number.colour = c.op.colour = Colour::Teal;
    markRowA();
    values().sourceColumn = 1;
    if (k < a.width()) {
        for (Label& lb : a.cell(k + 1).open) lb.text.clear();
        for (int j = k + 1; j <= a.width(); ++j) a.cell(j).visible = false;
    } else if (texts_.settle) {
        pause();
    }
    focusCell('B', 1);
}

}  // namespace nb::alg
