#include "algebra/common/TaskFlow.h"

#include <algorithm>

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

std::int32_t expressionEnd(std::string_view text, std::int32_t pos) {
    const auto end = text.find_first_of("\r\n", static_cast<std::size_t>(std::max(pos, 0)));
    return static_cast<std::int32_t>(end == std::string_view::npos ? text.size() : end);
}

std::int32_t expressionStart(std::string_view text, std::int32_t pos) {
    const auto len = static_cast<std::int32_t>(text.size());
    while (pos < len && static_cast<unsigned char>(text[static_cast<std::size_t>(pos)]) <= ' ') ++pos;
    return pos;
}

std::string withoutBlanksBetweenParts(std::string_view text, std::int32_t pos, std::int32_t end) {
    const auto from = std::min(static_cast<std::size_t>(std::max(pos, 0)), text.size());
    const auto to = std::clamp(static_cast<std::size_t>(std::max(end, 0)), from, text.size());
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::string out(text.substr(0, from));
    for (std::size_t i = from; i < to;) {
        if (!blank(text[i])) {
            out += text[i++];
            continue;
        }
        std::size_t j = i;
        while (j < to && blank(text[j])) ++j;
        if (i > from && j < to && digit(text[i - 1]) && digit(text[j])) out.append(text.substr(i, j - i));
        i = j;
    }
    out.append(text.substr(to));
    return out;
}

TaskFlow::TaskFlow(TutorWindow& window, const app::Flags& flags, LessonLabels counters, FlowLabels labels,
                   const LessonFlowTexts& texts)
    : LessonRecord(counters, flags), window_(window), flags_(flags), labels_(labels), texts_(texts) {}

TaskFlow::~TaskFlow() = default;

void TaskFlow::formCreate() {
    *labels_.heading = texts_.countersStart;
    ExprDone = 0;
    *counterLabels().done = "0";
    *labels_.picture = true;
    ErrBrackets = ErrCopy = ErrSign = ErrCalc = 0;
    showCounters();
    ExprErrors = 0;
    *counterLabels().total = "0";
    *labels_.info = texts_.startHint;
    // What the window shows as it is made, for each section opened afresh.
    firstMode_ = *labels_.mode;
    firstWorksheet_ = worksheet.text();
}

bool TaskFlow::followsStepLine(int line) const {
    return !taskEnded && line >= 2 && line < static_cast<int>(worksheet.lines().size());
}

void TaskFlow::followStepLine(int line, const std::string& row) {
    if (!followsStepLine(line)) return;
    const std::string& shown = worksheet.lines()[static_cast<std::size_t>(line)];
    // Only a take-back rewrites the line: while every character it shows is
    // still in the row, in order, the pupil has only added to it (digits
    // typed after the last operator, or into a cell a click went back to),
    // and the line waits for the next operator key.
    std::size_t held = 0;
    for (char c : row)
        if (held < shown.size() && c == shown[held]) ++held;
    if (held == shown.size()) return;
    replaceWorksheetLine(line, row);
}

void TaskFlow::refuse(const std::string& key) {
    feedbackKey() = key;
    sayFeedback(key);
}

void TaskFlow::refuseRowAKey(RowARefusal why) {
    switch (why) {
        case RowARefusal::OpenBrackets: refuse(texts_.rowAKeys.openBrackets); break;
    }
}

void TaskFlow::rowATyped() {
    if (!TaskClosed || rowAInWork) return;
    taskEnded = false;
    resumeTask();
    *labels_.heading = texts_.countersAnswered;
    lineInHand();
    setWorksheetText(texts_.clearedHeading);
}

void TaskFlow::rowATaken() {
    rowATyped();
    if (!TaskUnderWay) startTaskCounts(window_.now());
    lineInHand();
}

bool TaskFlow::refusedAsNotCoherent() {
    const std::string_view line = std::string_view(TaskText).substr(static_cast<std::size_t>(TaskPos));
    const auto equals = line.find('=');
    const bool equalsLastAndOnce = equals == std::string_view::npos || equals + 1 == line.size();
    if (!texts_.incoherentKey ||
        (equalsLastAndOnce && line.find_first_not_of(texts_.lineCharacters) == std::string_view::npos))
        return false;
    refuse(texts_.incoherentKey);
    clearAll();
    window_.processMessages();
    return true;
}

void TaskFlow::refuseUnreadLine(const std::string& spoken) {
    feedbackCaption().show(kUnreadLineCaption);
    window_.speakText(spoken);
}

void TaskFlow::settle() {
    if (texts_.settle) window_.sleep(10);
}

// ---------------------------------------------------------------- buttons

void TaskFlow::clearAll() {
    *labels_.info = texts_.clearedHint;
    if (texts_.countersCleared) *labels_.heading = texts_.countersCleared;
    clearExpression();
    feedbackCaption().forgetProgramKeys();
    // The counters go into the totals once: a second press adds nothing
    // again. With no line in hand they show the task's result.
    addCountsToTotals();
    showCounters();
    // The worksheet of an expression of a task that goes on is kept; a second
    // press finds only the heading and keeps nothing.
    if (taskHasMoreExpressions() && worksheet.lines().size() > 1) appendToTranscript(worksheet.text());
    setWorksheetText(texts_.clearedHeading);
    taskEnded = false;
    rowAInWork = false;
}

void TaskFlow::sectionOpened() {
    // A window never worked in keeps what its creation showed.
    if (holdsWork()) clearAll();
    forgetTask();
    TaskText.clear();
    taskRead_.forget();
    TaskPos = 0;
    *labels_.position = "0";
    StepLine = 0;
    taskEnded = false;
    rowAInWork = false;
    // Nothing of the section before stays on show: its end word or last
    // message, the mode a test ended on, its worksheet's heading, its
    // counters shown without their cover.
    showRestingTitle();
    *labels_.mode = firstMode_;
    *labels_.picture = true;
    if (worksheet.text() != firstWorksheet_) {
        setWorksheetText(firstWorksheet_);
        worksheet.modified = false;
    }
}

void TaskFlow::sendProgramKey(int virtualKey) {
    if (virtualKey == 0x08) feedbackCaption().programBackspaceSent();
    window_.sendKeyStroke(virtualKey);
}

// A message about the last expression or task goes when a new one is loaded.
void TaskFlow::loadLesson() {
    showRestingTitle();
    *labels_.heading = texts_.countersLoaded;
    clearAll();
    *labels_.position = "0";
    *labels_.answerEnabled = true;
    window_.showTaskEditor();
    *labels_.info = loadHint();
    const std::string caption = taskEditorCaption();
    if (!caption.empty()) window_.setTaskEditorCaption(caption);
}

void TaskFlow::answer() {
    // In a test the pupil has no "Reponds": after a line that cannot be
    // worked the next line is laid at once, as after one worked.
    while (answerLine() && flags_.TestRunning) {
        clearAll();
        window_.processMessages();
    }
}

bool TaskFlow::answerLine() {
    showRestingTitle();
    StepLine = 2;
    feedbackKey().clear();
    clearAll();
    *labels_.heading = texts_.countersAnswered;
    *labels_.picture = false;
    TaskPos = 0;
    taskRead_.refresh(TaskText, window_.memoChanges(), [this] { return window_.memoText(); }, trimUpper);
    if (!taskRead_.memoEmpty()) {
        *labels_.info = texts_.useHint;
        if (!flags_.TestRunning) *labels_.mode = texts_.lessonMode;
    }
    const auto shown = parseNumber(*labels_.position);
    const std::int32_t start = shown ? *shown : 0;
    const auto len = static_cast<std::int32_t>(TaskText.size());
    if (TaskText.empty() || start >= len) {
        // No line is left: the task stays at its end, so that a line the
        // pupil types now ends as one typed after the last line does (its
        // totals and end word, the report's end time), never as one the
        // task would go on after.
        TaskPos = len;
        return false;
    }
    if (start == 0) {
        if (texts_.countsPerTask) startTaskCounts(window_.now());
        else TaskTranscript.clear();  // the worksheet at the end shows this task alone
        readTaskAhead();
        doneBeforeTask_ = ExprDone;
    }
    // The next expression starts on the next line, after the line ends and
    // blanks that follow the last one (the text is trimmed: something follows).
    TaskPos = expressionStart(TaskText, start);

    // The tutor reads this expression alone, and the task goes on after it
    // whatever the tutor made of it: a line that cannot be worked is said once
    // and skipped, never offered again, never sends the task back to its first
    // line, and never takes the line after it along.
    // The blanks between the parts of the line are passed over, as a teacher
    // spaces it. The tutor is handed the expression as a text of its own,
    // from its first character: it reads nothing before it or after it, and
    // nothing of the task is copied for it.
    const std::int32_t end = expressionEnd(TaskText, TaskPos);
    bool laidOut = false;
    {
        struct Whole {
            std::string& text;
            std::string kept;
            ~Whole() { text = std::move(kept); }  // the task text again, whatever the laying did
        } whole{TaskText, std::move(TaskText)};
        const std::string_view line = std::string_view(whole.kept).substr(static_cast<std::size_t>(TaskPos),
                                                                           static_cast<std::size_t>(end - TaskPos));
        TaskText = withoutBlanksBetweenParts(line, 0, end - TaskPos);
        TaskPos = 0;
        laidOut = !refusedAsNotCoherent() && layOutExpression();
    }
    TaskPos = end;
    lineLaid();
    *labels_.position = std::to_string(TaskPos);
    if (!laidOut) {
        if (TaskPos < len) return true;
        // A task whose last line cannot be worked still ends: its worked
        // expressions' totals and the end word are due as after any last
        // line. A test ends there even when none of its lines could be worked.
        if (ExprDone > doneBeforeTask_ || flags_.TestRunning)
            closeTaskAloud(texts_.endWord ? texts_.endWord : texts_.refusedEndWord);
        return false;
    }
    rowAInWork = true;  // the task's expression: the pupil works from it, never edits it
    lineInHand();
    if (texts_.taskHeading && TaskPos < len) setWorksheetText(texts_.taskHeading);
    settle();
    writeRowAToWorksheet();
    settle();
    markRowA();
    settle();
    focusStepRow();
    return false;
}

// ---------------------------------------------------------------- the end of an expression

void TaskFlow::finishExpression() {
    recordExpressionErrors();
    recordExpressionDone();
    feedbackKey().clear();
    if (taskHasMoreExpressions()) {
        startNextExpression();
        return;
    }
    closeTaskAloud(texts_.endWord);
}

void TaskFlow::closeTaskAloud(const char* endWord) {
    closeTask();
    if (endWord) {
        feedbackKey() = endWord;
        sayFeedback(feedbackKey());
        feedbackKey().clear();
    }
}

void TaskFlow::startNextExpression() {
    clearAll();
    window_.processMessages();
    answer();
}

void TaskFlow::closeTask() {
    showTaskTotals();
    *labels_.heading = texts_.countersTotals;
    if (texts_.countsPerTask) endTask(window_.now());
    taskEnded = true;
}

}  // namespace nb::alg
