// The lesson driver: "Reponds" lays out the next task of the task text and
// starts its first column; "Ecoute" plays every task by itself.
#include "app/TaskFile.h"
#include "arithmetic/FormNUM.h"
#include "arithmetic/TaskLine.h"

namespace nb::arith {

using namespace nb::ui;

namespace {

const char* operatorWord(char op) {
    switch (op) {
        case '+': return " plus ";
        case '-': return " moins ";
        case '*': return " multiplie ";
        case '/': return " divise ";
        default: return "";
    }
}

}  // namespace

void TFormNUM::sayFin() {
    SpeakText("Fin ");
    ctx_.LessonEndTime = ctx_.clock.now();
    state.TimingStarted = 0;
    // A test's report is whole at its end: an operation typed into a grid
    // after it is the pupil's own practice.
    state.Test.end(figures());
}

app::ColumnFigures TFormNUM::figures() const {
    return {NumErr->text(),     IndPrzComp->text(),    LblIndiceCfrTotale->text(), state.TasksGiven,
            state.AnswersRight, state.LessonStartTime, ctx_.LessonEndTime};
}

// The cells a grid has for an operand; the calculator fields hold ten digits.
bool TFormNUM::operandFits(const std::string& text, bool first) {
    const auto& f = ctx_.flags;
    int maxDigits = 10;
    if (!f.MixedOperations) {
        if (f.MultiplicationArea) maxDigits = first ? 9 : 6;
        if (f.DivisionArea) maxDigits = first ? 9 : 5;
    }
    switch (checkOperand(text, maxDigits)) {
        case OperandCheck::Ok: return true;
        case OperandCheck::NotANumber: refuseTask({}); return false;
        case OperandCheck::TooLarge: refuseTask(kTooLarge); return false;
    }
    return false;
}

// A task that cannot be worked (an operand that is not a number or does not
// fit, a division by zero): it is refused like a task of another section,
// the lesson stops and no column is started.
void TFormNUM::refuseTask(const std::string& message) {
    const auto& f = ctx_.flags;
    if (!message.empty()) {
        ctx_.app.messageBox(message, kTooLargeCaption, MsgButtons::Ok, MsgIcon::Warning);
    } else if (f.AdditionArea) {
        ctx_.speech.ReadAloud("noloadadd ");
    } else if (f.SubtractionArea) {
        ctx_.speech.ReadAloud("noloadsub ");
    } else if (f.MultiplicationArea) {
        ctx_.speech.ReadAloud("noloadmul ");
    } else if (f.DivisionArea) {
        ctx_.speech.ReadAloud("noloaddiv ");
    } else {
        SpeakText("Non ");
    }
    BtStopLez->click();
}

void TFormNUM::refuseOperator(char op, bool listening) {
    const auto& f = ctx_.flags;
    if (op != '*' || listening) SpeakText(operatorWord(op));
    if (f.AdditionArea) ctx_.speech.ReadAloud("noloadadd ");
    else if (f.SubtractionArea) (listening ? SpeakText("noloadsub ") : ctx_.speech.ReadAloud("noloadsub "));
    else if (f.MultiplicationArea) ctx_.speech.ReadAloud("noloadmul ");
    else if (f.DivisionArea) (listening ? SpeakText("noloaddiv ") : ctx_.speech.ReadAloud("noloaddiv "));
    BtStopLez->click();
}

// Scans one task from p and lays it out into the calculator (and from there
// into the grid). False when the task was refused and the press must end.
bool TFormNUM::layOutTask(std::size_t& p, const std::string& text, bool listening) {
    RichEdit1->setText("");
    RichProdot->setText("");
    // The task is read alone, up to its "=" or its line's end, and the lesson
    // goes on after it whatever is made of it: a line refused is skipped, and
    // never takes the line after it along.
    const std::size_t end = app::taskEnd(text, p);
    const TaskScan scan = scanTask(std::string_view(text).substr(0, end), p);
    p = end;
    while (p < text.size() && static_cast<unsigned char>(text[p]) <= ' ') ++p;
    if (p >= text.size()) p = text.size() + 2;  // past the last task
    const auto& f = ctx_.flags;
    const bool inArea = f.MixedOperations || (scan.op == '+' && f.AdditionArea) ||
                        (scan.op == '-' && f.SubtractionArea) || (scan.op == '*' && f.MultiplicationArea) ||
                        (scan.op == '/' && f.DivisionArea);

    // A line that is not a task (no operator, an operand that is not a
    // number, more than two operands, no "=", a division by zero) or a task
    // of another section is refused before any of it is laid out.
    const bool wellFormed = scan.op && scan.operand2End == '=' &&
                            checkOperand(scan.operand1) != OperandCheck::NotANumber &&
                            checkOperand(scan.operand2) != OperandCheck::NotANumber &&
                            !(scan.op == '/' && operandValue(scan.operand2) == 0);
    if (!wellFormed) {
        refuseTask({});
        return false;
    }
    if (!inArea) {
        refuseOperator(scan.op, listening);
        return false;
    }

    // A task its grid could never finish is refused before anything is laid
    // out. The calculator of "Toutes les opérations" has no rows to fill, so
    // only a negative difference, which no digit key can type, is refused there.
    if (inArea && scan.op) {
        const auto a = operandValue(scan.operand1), b = operandValue(scan.operand2);
        const TaskFit fit = a && b ? taskFit(scan.op, *a, *b) : TaskFit::Fits;
        if (fit == TaskFit::NegativeDifference) {
            refuseTask(kNegativeDifference);
            return false;
        }
        if (!f.MixedOperations && fit != TaskFit::Fits) {
            refuseTask(fit == TaskFit::TooLarge ? kTooLarge : std::string());
            return false;
        }
    }

    // "Stop/Haut" ends a reading where it comes: nothing more of the task is
    // laid out, shown or said (its click is taken even while a number is read).
    auto stopped = [&] { return listening && state.StopRequested; };
    if (!operandFits(scan.operand1, true)) return false;
    RichEdit2->setText("");
    RichOperat->setText("");
    RichOperat->setText(scan.operand1);
    if (stopped()) return true;

    Button* button = scan.op == '+'   ? BtAddizione
                     : scan.op == '-' ? BtSottrazione
                     : scan.op == '*' ? BtMoltiplicazione
                                      : BtDivisione;
    button->click();
    SpeakText(operatorWord(scan.op));
    if (stopped()) return true;

    state.UnWordShown = 0;
    if (!operandFits(scan.operand2, false)) return false;
    if (!RichDivMol->text().empty()) {
        RichProdot->setText("");
        Rimanenza->setText("");
    }
    RichEdit2->setText("");
    RichDivMol->setText("");
    RichDivMol->setText(scan.operand2);
    if (stopped()) return true;

    SpeakText(" egal ");
    if (stopped()) return true;
    if (!listening) {
        RichDivMol->setColor(clInfoBk);
        Controllo->setText("   Reponds ");
        Controllo->setFontColor(clNavy);
        ++state.TasksGiven;
        BtAiuto->setEnabled(true);
    }
    state.UnWordShown = 0;

    const std::int64_t a = *operandValue(scan.operand1);
    const std::int64_t b = *operandValue(scan.operand2);
    // The operation button of the operator has set the calculator's operation.
    const char op = scan.op;
    const auto result = taskResult(op, a, b);
    if (!result) {
        refuseTask({});
        return false;
    }
    state.Operand1Value = a;
    state.Operand2Value = b;
    if (op == '/' && a % b != 0) {
        if (f.DivisionArea && !listening) Rimanenza->setText("");
        else Rimanenza->setText(std::to_string(a % b));
    }
    if (listening) {
        RichDivMol->setColor(clInfoBk);
        RichDivMol->setFontColor(clNavy);
        Controllo->setText("   correct");
        Controllo->setFontColor(clNavy);
        RichEdit1->setColor(clAqua);
        RichEdit1->setFontColor(clNavy);
        RichEdit1->setText(std::to_string(*result));
        if (stopped()) return true;
        pause(2);
    } else {
        state.ExpectedResult = *result;
        state.DriverActive = 1;
    }
    return true;
}

// A press of "Reponds" or "Ecoute" runs: the lesson buttons wait and
// "Stop/Haut" can end it.
void TFormNUM::startPress() {
    for (Button* b : {CarLez, ASCOLTA, RispondiTu, RISPONDI, BtAiuto, BtValutazione}) b->setEnabled(false);
    BtStopLez->setEnabled(true);
    state.StopRequested = 0;
}

// The task text holds no task: one can be loaded, the lesson so far evaluated.
void TFormNUM::showNoTasks() {
    for (Button* b : {ASCOLTA, RISPONDI, BtStopLez, BtAiuto}) b->setEnabled(false);
    CarLez->setEnabled(true);
    BtValutazione->setEnabled(true);
}

// The tasks are over: the settings a press holds back are free again.
void TFormNUM::releaseSettings() {
    for (Button* b : {BbAutomAd, BbAutomSt, BtCancella, BtImpostaVerif, LogosLog}) b->setEnabled(true);
}

// In a lesson a press stops at the task just laid out: the pupil answers in
// the result field, and the next press goes on from `next`.
bool TFormNUM::holdForAnswer(std::size_t next) {
    if (!state.LessonMode) return false;
    RichProdot->setFocus();
    state.TaskPosition = static_cast<int>(next);
    return true;
}

void TFormNUM::RispondiTuClick() {
    // A press that meets a line that cannot be worked ends with it (said
    // once, skipped); where nothing else would press "Reponds" after it,
    // the next press follows at once (answerPress).
    while (answerPress()) {
    }
}

bool TFormNUM::answerPress() {
    bool endedLesson = false;
    state.CalcResultRight = 0;
    // A lesson (or test) that starts takes its own start time.
    if (!state.TimingStarted || !state.LessonStarted) {
        state.LessonStartTime = ctx_.clock.now();
        state.TimingStarted = 1;
    }
    if (GrBDivisioni->visible()) GrBDivisioni->setText(" Reponds");
    if (GrBMoltiplicazioni->visible()) GrBMoltiplicazioni->setText(" Reponds");
    if (GrBSottrazioni->visible()) GrBSottrazioni->setText(" Reponds");
    if (GrBAddizioni->visible()) GrBAddizioni->setText(" Reponds ");
    if (ctx_.flags.DivisionArea && div_) div_->repondsStarting();
    if (ctx_.flags.MultiplicationArea && mult_) mult_->repondsStarting();

    for (Button* b : {BbAutomAd, BbAutomSt, BtCancella, CompRand, LogosLog}) b->setEnabled(false);
    if (!state.LessonStarted) {
        state.Test.begin(ctx_.flags.TestRunning != 0);
        BtCancella->click();
        state.TasksGiven = 0;
        state.TaskPosition = 0;
        state.TaskTextLength = 0;
        state.ErrorCount = 0;  // a new lesson counts its own errors
        NumErr->setText("0");
        state.ErrorCount = 0;  // no error of an earlier lesson counts in this one
        state.AnswersRight = 0;
        RichEdit1->setText("");
        RichProdot->setText("");
        state.LessonStarted = 1;
    }
    startPress();
    state.LessonMode = 1;
    state.ListenMode = 0;
    state.TaskLaidOut = 0;

    pause();
    if (!state.RepondsSpoken) {
        SpeakText("Reponds ");
        state.RepondsSpoken = 1;
    }

    state.DriverActive = 1;
    state.UnWordShown = 0;
    std::size_t p = static_cast<std::size_t>(state.TaskPosition);
    LblIndiceCfrTotale->setText(std::to_string(state.TaskTextLength));
    IndPrzComp->setText(std::to_string(state.TaskPosition));

    std::string fresh;
    if (taskRead_.refresh(fresh, ctx_.shell ? ctx_.shell->memoChanges() : std::nullopt,
                          [this] { return ctx_.shell ? ctx_.shell->memoText() : std::string(); }, prepareTaskText))
        taskText_ = std::make_shared<const std::string>(std::move(fresh));
    if (taskRead_.memoEmpty()) {
        BtStopLez->click();
        return false;
    }
    const std::shared_ptr<const std::string> held = taskText_;
    const std::string& text = *held;
    state.TaskTextLength = static_cast<int>(text.size());
    setAdvance(state.ManualAdvance, false);
    setAdvance(state.ManualAdvanceSub, false);

    if (p > text.size()) {
        sayFin();
        endedLesson = true;
        state.LessonStarted = 0;
        BtStopLez->click();
    } else if (text.empty()) {
        showNoTasks();
        return false;
    }

    while (!state.StopRequested) {
        if (!layOutTask(p, text, false)) {
            // The refused line is skipped, and the lesson (or test) goes on
            // after it where its refusal stopped it.
            state.TaskPosition = static_cast<int>(p);
            state.TaskTextLength = static_cast<int>(text.size());
            state.LessonStarted = 1;
            // The refused line is worked through too: a lesson whose last line
            // it is, none of its lines laid, is whole for its report.
            IndPrzComp->setText(std::to_string(state.TaskPosition));
            // The press after it: at once in a test, which hides "Reponds"
            // from the pupil, and after the last line of a lesson that laid a
            // task (that press says "Fin "); else the pupil's "Reponds".
            return !RispondiTu->visible() || (p > text.size() && state.TasksGiven > 0);
        }
        if (state.TaskPosition >= state.TaskTextLength) break;
        if (!state.TaskLaidOut) {
            state.TaskLaidOut = 1;
            state.RepondsSpoken = 0;
        }
        if (holdForAnswer(p)) break;
        // "Stop/Haut" came while the task was being spoken.
        if (p >= text.size()) {
            sayFin();
            state.LessonStarted = 0;
            BtStopLez->click();
            releaseSettings();
            break;
        }
    }

    if (endedLesson) return false;
    if (ctx_.flags.SectionOpened) RichProdot->setFocus();
    startFirstColumn();
    return false;
}

void TFormNUM::startFirstColumn() {
    const auto& f = ctx_.flags;
    Control* cell = f.SubtractionArea        ? St3[0]
                    : f.AdditionArea         ? Ad3[0]
                    : f.MultiplicationArea   ? (mult_ ? mult_->firstResultCell() : nullptr)
                    : f.DivisionArea         ? (div_ ? div_->firstResultCell() : nullptr)
                                             : nullptr;
    if (!cell) return;
    cell->setFocus();
    pause();
    cell->click();
}

void TFormNUM::ASCOLTAClick() {
    // The tasks are read aloud one after the other to the end, or until
    // "Stop/Haut": the click on it is taken in the pauses of the reading and
    // while a number is read, which it cuts short.
    Application::UserWait listening(ctx_.app, [this] { return state.StopRequested != 0; });
    for (Button* b : {BbAutomAd, BbAutomSt, BtCancella, LogosLog}) b->setEnabled(false);
    BtCancella->click();
    // The listening shows its figures in navy, from its start: a reading
    // stopped before its first result leaves the fields as one read through.
    for (Control* c : {static_cast<Control*>(RichDivMol), static_cast<Control*>(Controllo),
                       static_cast<Control*>(RichEdit1)})
        c->setFontColor(clNavy);
    if (ctx_.flags.ReaderVoiceOff) ChLeggiNumeri->setChecked(true);
    state.SumCompleted = 0;
    state.TaskLaidOut = 0;
    state.LessonStarted = 0;
    startPress();
    state.ListenMode = 1;
    state.DriverActive = 1;
    if (!state.LessonMode) SpeakText("Reponds ");
    std::size_t p = state.LessonMode ? static_cast<std::size_t>(state.TaskPosition) : 0;

    const std::string memo = ctx_.shell ? ctx_.shell->memoText() : std::string();
    state.TaskTextCopy = prepareTaskText(memo);
    if (memo.empty()) {
        BtStopLez->click();
        return;
    }
    const std::string& text = state.TaskTextCopy;
    state.TaskTextLength = static_cast<int>(text.size());
    if (text.empty()) {
        showNoTasks();
        return;
    }

    // Stopped by the pupil: the task read so far goes as after every task
    // read, at once, and nothing else of the reading follows; the lesson
    // buttons stay as "Stop/Haut" left them and the caret where its click
    // put it, on the button, as when it is pressed once the reading is over
    // (a number cut short leaves the rest of its reading's work undone, the
    // move of the caret to its field included).
    auto stopped = [this] {
        if (!state.StopRequested) return false;
        if (ctx_.flags.SectionOpened) BtCancella->click();
        if (BtStopLez->canFocus()) BtStopLez->setFocus();
        return true;
    };
    if (stopped()) return;
    while (!state.StopRequested) {
        state.TaskLaidOut = 0;
        if (!layOutTask(p, text, true)) return;
        if (stopped()) return;
        if (state.TaskPosition >= state.TaskTextLength) break;
        state.UnWordShown = 0;
        state.TaskLaidOut = 1;
        state.RepondsSpoken = 0;
        if (holdForAnswer(p)) break;
        const bool last = p >= text.size();
        if (last) {
            sayFin();
            BtStopLez->click();
            state.StopRequested = 0;  // the pupil's own press is still told apart in the pause after
        }
        if (ctx_.flags.SectionOpened) {
            pause(3);
            if (stopped()) return;
            BtCancella->click();
        }
        if (last) {
            state.StopRequested = 1;
            break;
        }
    }

    releaseSettings();
    RichProdot->setFocus();
}

}  // namespace nb::arith
