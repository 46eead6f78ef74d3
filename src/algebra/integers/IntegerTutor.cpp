#include "algebra/integers/IntegerTutor.h"

#include "algebra/common/TaskParser.h"
#include "algebra/common/steps/StepChecker.h"
#include "algebra/common/steps/WorkThrough.h"
#include "app/Context.h"

namespace nb::alg::integers {

const std::array<FeedbackRow, 26> kFeedbackTable{{
    {"No, without round ", "Non, sans ronde ", "Nonsansron "},
    {"No, without square ", "Non, sans crochet ", "Nonsanscroc "},
    {"No, without curly ", "Non, sans accolade ", "Nonsansacc "},
    {"No, without round, open curly ", "Non, sans ronde, ouvre accolade ", "Nonsansrondouvracc "},
    {"No, without round, open square ", "Non, sans ronde, ouvre crochet ", "Nonsansrondouvrcroc "},
    {"No, without curly, open square ", "Non, sans accolade, ouvre crochet ", "Nonsansaccouvrcroc "},
    {"No, without curly, open round ", "Non, sans accolade, ouvre ronde ", "Nonsansaccouvrronde "},
    {"No, without square and round ", "Non, sans crochet et ronde ", "Nonsanscrocetronde "},
    {"No, without square, open curly ", "Non, sans crochet, ouvre accolade ", "Nonsanscrocouvracc "},
    {"No, without curly and square ", "Non, sans accolade at crochet ", "Nonsansaccatcroc "},
    {"No, without square, open round ", "Non, sans crochet, ouvre ronde ", "Nonsanscrocouvrronde "},
    {"No, without curly and round ", "Non, sans accolade at ronde ", "Nonsansaccatronde "},
    {"Open square and round ", "Ouvre crochet et ronde ", "Ouvrecrocronde "},
    {"Open curly and round ", "Ouvre accolade et ronde ", "Ouvreaccronde "},
    {"Open curly and square ", "Ouvre accolade et crochet ", "Ouvreacccroc "},
    {"No, copy above ", "Non, copies le dessus ", "Noncopiesdessus "},
    {"Open round ", "Ouvre ronde ", "Ouvreronde "},
    {"Open square ", "Ouvre crochet ", "Ouvrecrochet "},
    {"Open curly ", "Ouvre accolade ", "Ouvreaccolade "},
    {"Close round ", "Fermer ronde ", "Fermerronde "},
    {"Close square ", "Fermer crochet ", "Fermercroc "},
    {"Close curly ", "Fermer accolade ", "Fermeracc "},
    {"Error brackets ", "parenthèses erreur ", "parentherreur "},
    {"Attention, long algebraic expression too much ", "Attention, la définition ne est pas cohérente ",
     "Attdefpascoher "},
    {"Non ", "Non ", "Non "},
    {"Non, charge une tâche avec des nombres positifs ", "Non, charge une tâche avec des nombres positifs ",
     "Nonchargenomposit "},
}};

// ---------------------------------------------------------------- worksheet

std::string trimUpper(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    std::string out = s.substr(b, e - b);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// ---------------------------------------------------------------- tutor

IntegerTutor::IntegerTutor(TutorWindow& window, const nb::app::Flags& flags)
    : LessonRecord({&display.NmErrPar, &display.NmErrCop, &display.NmErrSgn, &display.NmErrClc, &display.EsprSvolte,
                    &display.NmErrTot, &display.saveEnabled},
                   flags),
      window_(window), flags_(flags), checker_(std::make_unique<StepChecker>(table, v, *this)) {}

IntegerTutor::~IntegerTutor() = default;

namespace {
// Rows whose cells the step-row checker handles.
bool stepRow(char letter) { return letter >= 'B' && letter <= 'I'; }

// An expression the pupil can finish in the table: every value fits a cell
// and every step its row, the result coming by row I.
bool workable(const Row& a) { return checkWorkable(a) == Unworkable::None && workThrough(a).workable; }
}  // namespace

void IntegerTutor::formCreate() {
    display.Label7 = "Réalisations:";
    ExprDone = 0;
    display.EsprSvolte = "0";
    display.imageVisible = true;
    v.redPairMarked = false;
    ErrBrackets = ErrCopy = ErrSign = ErrCalc = 0;
    showCounters();
    ExprErrors = 0;
    display.NmErrTot = "0";
    v.keys = keyBoxes_;
    display.LabInfo7 = kHintStart;
}

// A message stays on the caption after it has been spoken, so that it can be
// read without sound; the resting title comes back with the next key.
void IntegerTutor::sayFeedback(const std::string& key) {
    WindowFeedback<TutorWindow> s(window_, [this](const std::string& caption, bool red) {
        if (!red) {
            display.restingTitleDue = true;
            return;
        }
        display.gridCaption = caption;
        display.gridCaptionRed = true;
        display.restingTitleDue = false;
    });
    SayFeedback(kFeedbackTable, kRestingTitle, s, key);
}

void IntegerTutor::setSourceColumn(int n) {
    v.sourceColumn = n;
    display.LabFatto = std::to_string(n);
}

// ---------------------------------------------------------------- rows

void IntegerTutor::setCellText(char letter, int k, const std::string& text) {
    Row& r = row(letter);
    if (!r.has(k) || r.cell(k).number.text == text) return;
    r.cell(k).number.text = text;
    cellChanged(letter, k);
}

void IntegerTutor::cellChanged(char letter, int k) {
    Row& r = row(letter);
    if (!r.has(k)) return;
    if (stepRow(letter)) {
        checker_->change(letter, k);
        return;
    }
    r.cell(k).fontSize = fontSizeFor(r.cell(k).number.text);
}

void IntegerTutor::keyPress(char letter, int k, char32_t& key) {
    if (!row(letter).has(k)) return;
    // The Backspace that erases a refused digit is the program's own: the
    // message stays for the pupil's next key.
    const bool programKey = key == 8 && programBackspaces_ > 0;
    if (programKey) --programBackspaces_;
    if (!programKey) showRestingTitle();
    if (letter == 'A') rowAKeyPress(k, key);
    else if (stepRow(letter)) checker_->keyPress(letter, k, key);
}

void IntegerTutor::showRestingTitle() {
    if (!display.restingTitleDue) return;
    display.gridCaption = kRestingTitle;
    display.gridCaptionRed = false;
    display.restingTitleDue = false;
}

void IntegerTutor::sendKey(int virtualKey) {
    if (virtualKey == 0x08) ++programBackspaces_;
    window_.sendKeyStroke(virtualKey);
}

void IntegerTutor::writeRowToWorksheet(char letter) {
    Row& r = row(letter);
    rowText(letter) = rowToString(r);
    replaceWorksheetLine(alg::worksheetLine(letter), rowText(letter));
    worksheet.caret = 0;
}

MarkerFlags IntegerTutor::markRow(char letter) {
    if (letter != 'A') v.feedbackKey.clear();
    marker = markNextOperation(row(letter));
    v.redPairMarked = marker.redPairMarked;
    return marker;
}

std::optional<std::int32_t> IntegerTutor::sumPartialLine(std::int32_t start) {
    return alg::sumPartialLine(v.partial, start);
}

// ---------------------------------------------------------------- worksheet of the window

// ---------------------------------------------------------------- key map

void IntegerTutor::setKeyBox(Sym s, const std::string& text) {
    if (keyBoxes_.letter(s) == text) return;
    keyBoxes_.letter(s) = text;
    v.keys = keyBoxes_;
}

// ---------------------------------------------------------------- buttons

void IntegerTutor::pause() {
    window_.processMessages();
    window_.sleep(10);
}

void IntegerTutor::startNextExpression() {
    clearAll();
    window_.processMessages();
    answer();
}

void IntegerTutor::closeTask() {
    showTaskTotals();
    display.Label7 = "Résultat global:";
    endTask(window_.now());
}

void IntegerTutor::clearAll() {
    display.LabInfo7 = kHintStart;
    // From the bottom row up, so that each row's change handlers still see the
    // row above them as it was.
    for (char l = 'I'; l >= 'A'; --l) {
        for (int k = 1; k <= row(l).width(); ++k) setCellText(l, k, "");
        clearRow(row(l));
    }
    // Nothing of a row left half typed (open brackets, an accepted number, a
    // re-lay cut short) may carry over into the next expression.
    v.clearSteps();
    programBackspaces_ = 0;
    addCountsToTotals();
    showCounters();
    if (TaskPos < static_cast<std::int32_t>(TaskText.size())) appendToTranscript(worksheet.text());
    setWorksheetText(kShortHeading);
}

// A message about the last expression or task goes when a new one is loaded.
void IntegerTutor::loadLesson() {
    showRestingTitle();
    display.Label7 = "Réalisations:";
    clearAll();
    display.IndEspr = "0";
    display.answerEnabled = true;
    window_.showTaskEditor();
    display.LabInfo7 = "Choisissez une tâche qui contient des expr. algébriques avec des nm. positifs";
    if (flags_.SectionIntExt)
        window_.setTaskEditorCaption("Ecrire une tâche, ou le télécharger sur: " + taskLibraryAddress);
}

void IntegerTutor::refuseTask(const std::string& key) {
    v.feedbackKey = key;
    sayFeedback(v.feedbackKey);
}

void IntegerTutor::answer() {
    showRestingTitle();
    display.Label7 = "Réalisations:";
    v.feedbackKey.clear();
    clearAll();
    display.imageVisible = false;
    TaskPos = 0;
    const std::string memo = window_.memoText();
    TaskText = trimUpper(memo);
    if (!memo.empty()) {
        display.LabInfo7 = "Use: the keys function, the numbers, the key Backspace";
        if (!flags_.TestAllowed) display.EAlgModalita7 = "Lesson modality";
    }
    const auto shown = parseNumber(display.IndEspr);
    const std::int32_t start = shown ? *shown : 0;
    if (start == 0) startTaskCounts(window_.now());
    const auto len = static_cast<std::int32_t>(TaskText.size());
    if (TaskText.empty() || start >= len) return;
    // The next expression starts after the "=" of the last one and whatever
    // line ends and blanks follow it; one written on the same line follows at once.
    TaskPos = start;
    while (TaskPos < len && static_cast<unsigned char>(TaskText[static_cast<std::size_t>(TaskPos)]) <= ' ')
        ++TaskPos;

    Row& a = row('A');
    ParseResult r = parseExpression(TaskText, TaskPos, a);
    for (int k = 1; k <= a.width(); ++k) a.cell(k).fontSize = fontSizeFor(a.cell(k).number.text);
    TaskPos = r.pos;
    switch (r.outcome) {
        case ParseOutcome::Complete:
            if (r.lastCell < a.width()) {
                for (Label& lb : a.cell(r.lastCell + 1).open) lb.text.clear();
                for (int k = r.lastCell + 1; k <= a.width(); ++k) a.cell(k).visible = false;
            }
            if (!workable(a)) {
                // Numbers that do not fit a cell, a division by 0 or a result the pupil
                // could not type would leave the pupil stuck: the expression is skipped.
                refuseTask(kKeyIncoherent);
                clearAll();
                window_.processMessages();
            }
            break;
        case ParseOutcome::NoNumber:
            refuseTask(kKeyNoNumber);
            a.cell(1).op.text.clear();
            clearAll();
            window_.processMessages();
            break;
        case ParseOutcome::TooLong: {
            // Said once: the next "Reponds" goes on after this expression's "=".
            window_.speakText("Attexpreserrlong ");
            const auto eq = TaskText.find('=', static_cast<std::size_t>(TaskPos > 0 ? TaskPos - 1 : 0));
            TaskPos = eq == std::string::npos ? len : static_cast<std::int32_t>(eq) + 1;
            clearAll();
            break;
        }
        case ParseOutcome::EndsEarly:
            window_.speakText("Attexpreserrlong ");
            TaskPos = 0;
            clearAll();
            break;
    }
    display.IndEspr = std::to_string(TaskPos);
    if (!TaskText.empty() && TaskPos < len) setWorksheetText(kLongHeading);
    window_.sleep(10);
    writeRowAToWorksheet();
    window_.sleep(10);
    markRow('A');
    window_.sleep(10);
    window_.focusCell('B', 1);
}

// ---------------------------------------------------------------- row A entry

void IntegerTutor::rowAKeyPress(int k, char32_t& key) {
    rowAEntryKey(row('A'), openFlags('A'), v.keys, k, key, *this);
}

bool IntegerTutor::rowAWorkableWithEquals(int k) {
    // A typed expression whose result could not be typed into a cell (a
    // division by 0, a product over 999, a negative value) would leave the
    // pupil stuck in the step rows: the "=" is refused, as such a task is at
    // loading, and the row stays as typed so that it can be corrected.
    Cell& c = row('A').cell(k);
    const std::string before = c.op.text;
    c.op.text = "=";
    const bool ok = workable(row('A'));
    c.op.text = before;
    if (!ok) refuseTask(kKeyIncoherent);
    return ok;
}

void IntegerTutor::endRowA(int k) {
    Row& a = row('A');
    const int n = a.width();
    if (!TaskUnderWay) startTaskCounts(window_.now());  // an expression typed directly is a task of its own
    a.cell(k).op.text = "=";
    pause();
    writeRowAToWorksheet();
    pause();
    // A row ended again after an edit must not keep the colours of its last marking.
    for (Cell& c : a.cells) c.number.colour = c.op.colour = Colour::Teal;
    markRow('A');
    v.sourceColumn = 1;
    if (k < n) {
        for (Label& lb : a.cell(k + 1).open) lb.text.clear();
        for (int j = k + 1; j <= n; ++j) a.cell(j).visible = false;
    } else {
        pause();
    }
    window_.focusCell('B', 1);
}

}  // namespace nb::alg::integers
