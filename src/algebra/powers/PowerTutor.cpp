#include "algebra/powers/PowerTutor.h"

#include "algebra/powers/StepRow.h"
#include "algebra/powers/TaskParser.h"
#include "app/Context.h"

namespace nb::alg::powers {

namespace {
const LessonFlowTexts kFlow{
    .clearedHint = kHintStart,
    .useHint = kHintUse,
    .lessonMode = "Modes de leçon",
    .testFlag = &nb::app::Flags::TestRunning,
    .clearedHeading = kHeading,
    .startHint = kHintStart,
    .countersStart = "Réalisations:",
    .countersLoaded = "Réalisations:",
    .countersAnswered = "Resultats:",
    .countersCleared = "Réalisations:",
    .countersTotals = "Réalisations:",
    .endWord = "Fin ",
    .countsPerTask = false,
};
}  // namespace

PowerTutor::PowerTutor(TutorWindow& window, const nb::app::Flags& flags)
    : TaskFlow(window, flags,
               {&display.FNmErrPar, &display.FNmErrCop, &display.FNmErrSgn, &display.FNmErrClc, &display.FEsprSvolte,
                &display.FNmErrTot, &display.saveEnabled},
               {&display.LabInfo8, &display.Label7, &display.PtIndEspr, &display.FAlgModalita, &display.FLabFatto,
                &display.imageVisible, &display.answerEnabled},
               kFlow),
      steps_(std::make_unique<StepRow>(*this)) {
    a_.letter = 'A';
    b_.letter = 'B';
    worksheet.setText(kDesignHeading);
    worksheet.modified = false;
}

PowerTutor::~PowerTutor() = default;

// ---------------------------------------------------------------- feedback

void PowerTutor::showFeedbackCaption(const std::string& caption, bool red) {
    display.frameCaption = caption;
    display.frameRed = red;
}

void PowerTutor::sayFeedback(const std::string& key) { SayFeedback(kFeedbackTable, kRestingTitle, *this, key); }

void PowerTutor::refuse(const std::string& key, ErrorKind kind) {
    FeedbackKey = key;
    sayFeedback(key);
    countError(kind);
}

void PowerTutor::refuseIncoherent() {
    FeedbackKey = kKeyIncoherent;
    sayFeedback(FeedbackKey);
}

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
    if (letter == 'A') rowAKey(k, key, digit);
    else steps_->key(k, key, digit);
}

// ---------------------------------------------------------------- row A entry

namespace {
bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool isSign(char32_t c) { return c == U'-' || c == U'+'; }
}  // namespace

void PowerTutor::rowAKey(int k, char32_t& key, DigitKey digit) {
    Row& a = a_;
    Cell& c = a.cell(k);
    if (k == 1) display.imageVisible = false;
    // The open brackets as the row stands up to this cell's openers.
    auto scanTo = [&](int last) {
        OpenFlags f;
        for (int j = 1; j <= last; ++j) {
            const Cell& x = a.cell(j);
            if (x.opens(Curly)) f.curly = true;
            if (x.opens(Square)) f.square = true;
            if (x.opens(Round)) f.round = true;
            if (j == last) break;
            if (x.closes(Round)) f.round = false;
            if (x.closes(Square)) f.square = false;
            if (x.closes(Curly)) f.curly = false;
        }
        return f;
    };
    openA = scanTo(k);
    if (c.closes(Round)) openA.round = false;
    if (c.closes(Square)) openA.square = false;
    if (c.closes(Curly)) openA.curly = false;
    const bool empty = c.number.empty();
    const bool isNumber = !empty && (isDigit(static_cast<unsigned char>(c.number.text[0])) ||
                                     (c.number.text.size() > 1 && isDigit(static_cast<unsigned char>(c.number.text[1]))));
    if (digit.role == DigitKey::Digit) key = digit.ch();

    // Opening brackets in front of an empty box, outermost first.
    if (empty) {
        if (keys_.means(Sym::OpenCurly, key) && (k == 1 || !openA.any())) key = U'{', c.open[Curly].text = "{";
        else if (keys_.means(Sym::OpenSquare, key) && (k == 1 || (!openA.square && !openA.round)))
            key = U'[', c.open[Square].text = "[";
        else if (keys_.means(Sym::OpenRound, key) && (k == 1 || !openA.round)) key = U'(', c.open[Round].text = "(";
    } else {
        // Closing brackets after the number, innermost first.
        if (keys_.means(Sym::CloseRound, key) && openA.round) key = U')', c.close[Round].text = ")";
        else if (keys_.means(Sym::CloseSquare, key) && openA.square && !openA.round)
            key = U']', c.close[Square].text = "]";
        else if (keys_.means(Sym::CloseCurly, key) && openA.curly && !openA.square && !openA.round)
            key = U'}', c.close[Curly].text = "}";
    }
    // An exponent: on the last bracket closed after the number, or on the number.
    if (digit.role == DigitKey::Exponent) {
        if (!empty) {
            Exp e = ExpNumber;
            if (c.closes(Curly)) e = ExpCurly;
            else if (c.closes(Square)) e = ExpSquare;
            else if (c.closes(Round)) e = ExpRound;
            c.exp[e].text = std::string(1, static_cast<char>('0' + digit.value));
        }
        key = 0;
    }
    // Operators after a number; cell 12 takes none.
    if (isNumber && k < kWidth) {
        key = keys_.operatorOf(key);
        if (key == U'/') key = U':';
        if (key == U'+' || key == U'-' || key == U'*' || key == U':') {
            c.op.text = std::string(1, static_cast<char>(key));
            key = 0;
            writeRowToWorksheet('A');
            for (int j = k + 1; j <= kWidth; ++j) a.cell(j).visible = true;
            window().focusCell('A', k + 1);
        }
    }
    // "=" ends the entry when every bracket is closed.
    if (!empty && key != 0) {
        if (keys_.isLetter(Sym::Equals, key)) key = U'=';
        if (key == U'=' && !openA.any()) {
            c.op.text = "=";
            StepLine = 2;
            if (k >= 2) {
                // An expression the pupil could not work through is refused; the row stays to be corrected.
                if (checkWorkable(a) != Unworkable::None) {
                    c.op.text.clear();
                    refuseIncoherent();
                } else {
                    writeRowToWorksheet('A');
                    markRowA();
                    SourceColumn = 1;
                    if (k < kWidth) {
                        for (Label& l : a.cell(k + 1).open) l.text.clear();
                        for (int j = k + 1; j <= kWidth; ++j) a.cell(j).visible = false;
                    }
                    window().focusCell('B', 1);
                }
            }
            key = 0;
        } else if (k >= 2) {
            for (int j = k + 1; j <= kWidth; ++j) a.cell(j).visible = true;
        }
        // A blank after an operator moves on when the blank is not "=".
        if (key == U' ' && !c.op.empty() && k < kWidth) window().focusCell('A', k + 1);
    }
    if (keys_.isLetter(Sym::Minus, key)) key = U'-';
    else if (keys_.isLetter(Sym::Plus, key)) key = U'+';
    if (key != 0 && !isDigit(key) && !isSign(key) && key != U'\b') key = 0;
    if (key != 0 && key != U'\b') {
        if (c.number.text.size() >= 4) key = 0;  // four characters at most, a sign included
        else if (isSign(key)) {
            if (c.number.text == "-" || c.number.text == "+" || !empty) key = 0;
            else if (k > 1 && c.open[Curly].empty() && c.open[Square].empty() && c.open[Round].empty()) {
                key = 0;
                FeedbackKey = kKeyOpenBrackets;
                sayFeedback(FeedbackKey);
            }
        }
    }
    if (key == U'\b') {
        if (empty) {
            if (c.open[Round].holds('(')) c.open[Round].text.clear();
            else if (c.open[Square].holds('[')) c.open[Square].text.clear();
            else if (c.open[Curly].holds('{')) c.open[Curly].text.clear();
            else if (k > 1) a.cell(k - 1).op.text.clear();
        } else if (c.closes(Curly)) {
            c.close[Curly].text.clear(), c.exp[ExpCurly].text.clear(), key = 0;
        } else if (c.closes(Square)) {
            c.close[Square].text.clear(), c.exp[ExpSquare].text.clear(), key = 0;
        } else if (c.closes(Round)) {
            c.close[Round].text.clear(), c.exp[ExpRound].text.clear(), key = 0;
        }
        if (key == U'\b' && empty && k > 1 && a.cell(k - 1).op.empty()) window().focusCell('A', k - 1);
    }
    // The open brackets after this key, and their colours, up to this cell.
    openA = scanTo(k);
    if (c.closes(Round)) openA.round = false;
    if (c.closes(Square)) openA.square = false;
    if (c.closes(Curly)) openA.curly = false;
    for (int j = 1; j <= k; ++j)
        for (Kind kind : {Curly, Square, Round}) {
            a.cell(j).open[kind].colour = openA[kind] ? Colour::Red : Colour::Teal;
            if (!openA[kind]) a.cell(j).close[kind].colour = Colour::Teal;
        }
    tidyCell(c);
}

// ---------------------------------------------------------------- rows and worksheet

void PowerTutor::writeRowToWorksheet(char letter) {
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
    for (int k = 1; k <= kWidth; ++k) {
        const bool shown = b_.cell(k).visible;
        b_.cell(k) = Cell{};
        b_.cell(k).visible = shown;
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
    const ParseResult r = parseExpression(TaskText, TaskPos, a_);
    for (int k = 1; k <= kWidth; ++k) tidyCell(a_.cell(k));
    TaskPos = r.pos;
    switch (r.outcome) {
        case ParseOutcome::Complete:
            if (r.lastCell >= 2)
                for (int k = r.lastCell + 1; k <= kWidth; ++k) a_.cell(k).visible = false;
            if (r.lastCell == 1)  // a one-cell task: the step row has one cell too
                for (int k = 2; k <= kWidth; ++k) a_.cell(k).visible = false;
            for (int k = 1; k <= kWidth; ++k) b_.cell(k).visible = a_.cell(k).visible;
            // An expression the pupil could not work through is skipped.
            if (r.stray || checkWorkable(a_) != Unworkable::None) {
                refuseIncoherent();
                clearAll();
                window().processMessages();
            }
            break;
        case ParseOutcome::TooLong:
        case ParseOutcome::EndsEarly:
            window().speakText(kKeyTooLong);
            TaskPos = 0;
            clearAll();
            break;
    }
    return true;
}

}  // namespace nb::alg::powers
