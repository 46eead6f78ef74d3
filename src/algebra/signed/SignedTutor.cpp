#include "algebra/signed/SignedTutor.h"

#include "algebra/common/TaskParser.h"
#include "algebra/signed/PositiveSteps.h"
#include "algebra/signed/SignedRows.h"
#include "algebra/signed/SignedSteps.h"
#include "app/Context.h"

namespace nb::alg::sgn {

using namespace integers;

const std::array<FeedbackRow, 29> kFeedbackTable{{
    {"No, without round ", "Non, sans ronde ", "Nonsansron "},
    {"No, without square ", "Non, sans crochet ", "Nonsanscroc "},
    {"No, without curly ", "Non, sans accolade ", "Nonsansacc "},
    {"No, without round, open curly ", "Non, sans ronde, ouvre accolade ", "Nonsansrondouvracc "},
    {"No, without round, open square ", "Non, sans ronde, ouvre crochet ", "Nonsansrondouvrcroc "},
    {"No, without curly, open square ", "Non, sans accolade, ouvre crochet ", "Nonsansaccouvrcroc "},
    {"No, without curly, open round ", "Non, sans accolade, ouvre ronde ", "Nonsansaccouvrronde "},
    {"No, without square, open round ", "Non, sans crochet, ouvre ronde ", "Nonsanscrocouvrronde "},
    {"No, without square, open curly ", "Non, sans crochet, ouvre accolade ", "Nonsanscrocouvracc "},
    {"No, without square and round ", "Non, sans crochet et ronde ", "Nonsanscrocetronde "},
    {"No, without curly and square ", "Non, sans accolade at crochet ", "Nonsansaccatcroc "},
    // Said by the bracket rules but missing from the first table of this tutor.
    {"No, without curly and round ", "Non, sans accolade at ronde ", "Nonsansaccatronde "},
    {"No, copy above ", "Non, copies le dessus ", "Noncopiesdessus "},
    {"Open round ", "Ouvre ronde ", "Ouvreronde "},
    {"Open square ", "Ouvre crochet ", "Ouvrecrochet "},
    {"Open curly ", "Ouvre accolade ", "Ouvreaccolade "},
    // Two spellings the step rows use for the rows above.
    {"No, Open curly ", "Ouvre accolade ", "Ouvreaccolade "},
    {" opensquare ", "Ouvre crochet ", "Ouvrecrochet "},
    {"Open square and round ", "Ouvre crochet et ronde ", "Ouvrecrocronde "},
    {"Open curly and round ", "Ouvre accolade et ronde ", "Ouvreaccronde "},
    {"Open curly and square ", "Ouvre accolade et crochet ", "Ouvreacccroc "},
    {"Close round ", "Fermer ronde ", "Fermerronde "},
    {"Close square ", "Fermer crochet ", "Fermercroc "},
    {"Close curly ", "Fermer accolade ", "Fermeracc "},
    {"Open brackets ", "Ouvre parenthèses ", "Ouvreparenth "},
    {"Error brackets ", "Parenthèses erreur ", "parentherreur "},
    {"Attention, long algebraic expression too much ", "Attention, la définition ne est pas cohérente ",
     "Attdefpascoher "},
    {"Non ", "Non ", "Non "},
    {kKeyNoNumber, kKeyNoNumber, "Nonchargenomposit "},
}};

SignedTutor::SignedTutor(TutorWindow& window, const nb::app::Flags& flags)
    : LessonRecord({&display.FNmErrPar, &display.FNmErrCop, &display.FNmErrSgn, &display.FNmErrClc,
                    &display.FEsprSvolte, &display.FNmErrTot, &display.saveEnabled},
                   flags),
      window_(window),
      flags_(flags),
      posChecker_(std::make_unique<StepChecker>(pos_.table, pos_.v, *this, positiveFamily())),
      negChecker_(std::make_unique<SignedStepChecker>(neg_, *this)) {
    for (char l : {'A', 'B'}) neg_.table.row(l).cells.resize(kSignedWidth);
    worksheet.setText(kDesignHeading);
    worksheet.modified = false;
}

SignedTutor::~SignedTutor() = default;

void SignedTutor::formCreate() {
    display.Label7 = "Réalisations:";
    ExprDone = 0;
    display.FEsprSvolte = "0";
    display.imageVisible = true;
    pos_.v.redPairMarked = neg_.v.redPairMarked = false;
    ErrBrackets = ErrCopy = ErrSign = ErrCalc = 0;
    showCounters();
    ExprErrors = 0;
    display.FNmErrTot = "0";
    pos_.v.keys = neg_.v.keys = keyBoxes_;
    display.LabInfo8 = "Écrit, directement, ou charger une tâche avec \"Charge Leçon\"";
}

// ---------------------------------------------------------------- feedback

// Both grid titles show the message; at rest each takes its own title.
void SignedTutor::sayFeedback(const std::string& key) {
    WindowFeedback<TutorWindow> s(window_, [this](const std::string& caption, bool red) {
        display.signedCaption = red ? caption : kSignedResting;
        display.positiveCaption = red ? caption : kPositiveResting;
        display.captionsRed = red;
    });
    SayFeedback(kFeedbackTable, kPositiveResting, s, key);
}

// ---------------------------------------------------------------- cells

void SignedTutor::setCellText(char letter, int k, const std::string& text) {
    Row& r = row(letter);
    if (!r.has(k) || r.cell(k).number.text == text) return;
    r.cell(k).number.text = text;
    cellChanged(letter, k);
}

void SignedTutor::cellChanged(char letter, int k) {
    Row& r = row(letter);
    if (!r.has(k)) return;
    if (letter == 'B') {
        if (positive()) posChecker_->change('B', k);
        else negChecker_->change(k);
        return;
    }
    // Row A: the smaller font from three characters on (a signed cell from five).
    const std::size_t len = r.cell(k).number.text.size();
    r.cell(k).fontSize = len <= (positive() ? 2u : 3u) ? 8 : 5;
}

void SignedTutor::keyPress(char letter, int k, char32_t& key) {
    if (!row(letter).has(k)) return;
    if (letter == 'A') {
        RowAEntryOptions o;
        if (!positive()) o = {4, true};
        rowAEntryKey(row('A'), values().openIn('A'), values().keys, k, key, *this, o);
        return;
    }
    if (letter != 'B') return;
    // The task is over: the result stays, and "=" counts it no second time.
    if (taskEnded && k == 1 && values().keys.means(Sym::Equals, key)) {
        key = 0;
        return;
    }
    if (positive()) posChecker_->keyPress('B', k, key);
    else negChecker_->keyPress(k, key);
}

// ---------------------------------------------------------------- rows

void SignedTutor::writeRowAToWorksheet() {
    std::string& text = values().rowTextOf('A');
    text = rowToString(row('A'));
    setWorksheetLine(1, text);
    worksheet.caret = 0;
}

void SignedTutor::markRowA() {
    Row& a = row('A');
    values().redPairMarked = positive() ? markNextOperation(a).redPairMarked : markSignedOperation(a);
}

void SignedTutor::setWorksheetLine(int line, const std::string& text) { replaceWorksheetLine(line, text); }

// The finished step, written into worksheet line StepLine, becomes row A.
bool SignedTutor::relayStep(char) {
    GridState& g = current();
    Row& a = g.a();
    Row& b = g.b();
    ++StepLine;
    clearRow(a);
    g.v.feedbackKey.clear();
    g.v.relaying = true;
    // The step is laid out again from the text just written, not from the
    // worksheet, which the pupil may have edited meanwhile.
    const std::string line = g.v.rowTextOf('B');
    for (int k = 1; k <= b.width(); ++k) setCellText('B', k, "");
    clearRow(b);
    hidePicture();
    layOutRow(a, line, !positive());
    for (int k = 1; k <= a.width(); ++k) cellChanged('A', k);
    markRowA();
    g.v.sourceColumn = 1;
    showSourceColumn(1);
    g.v.relaying = false;
    // The cells the new row A leaves empty are hidden in both rows; a step
    // always keeps two numbers, so cells 1 and 2 stay.
    for (int k = 3; k <= a.width(); ++k)
        if (a.cell(k).number.empty()) a.cell(k).visible = b.cell(k).visible = false;
    focusCell('B', 1);
    return true;
}

// ---------------------------------------------------------------- worksheet

void SignedTutor::setKeyBox(Sym s, const std::string& text) {
    if (keyBoxes_.letter(s) == text) return;
    keyBoxes_.letter(s) = text;
    pos_.v.keys = neg_.v.keys = keyBoxes_;
}

// ---------------------------------------------------------------- lesson flow

void SignedTutor::pause() {
    window_.processMessages();
    window_.sleep(10);
}

void SignedTutor::startNextExpression() {
    clearAll();
    window_.processMessages();
    answer();
}

void SignedTutor::closeTask() {
    showTaskTotals();
    endTask(window_.now());
    display.Label7 = "Résultat global:";
    taskEnded = true;
}

void SignedTutor::clearAll() {
    GridState& g = current();
    g.finalStep = false;
    display.LabInfo8 = "Write directly, or, load an assignment with \"Load lesson\"";
    display.Label7 = "Réalisations:";
    // Row B first: its change handlers read row A as it was.
    for (char l : {'B', 'A'}) {
        for (int k = 1; k <= row(l).width(); ++k) setCellText(l, k, "");
        clearRow(row(l));
    }
    pos_.v.redPairMarked = neg_.v.redPairMarked = false;
    g.v.clearSteps();
    addCountsToTotals();
    showCounters();
    // The worksheet of an expression of a task that goes on is kept; a second
    // press finds only the heading and keeps nothing.
    if (TaskPos < static_cast<std::int32_t>(TaskText.size()) && worksheet.lines().size() > 1)
        appendToTranscript(worksheet.text());
    setWorksheetText(kClearedHeading);
    taskEnded = false;
}

void SignedTutor::loadLesson() {
    display.Label7 = "Réalisations:";
    clearAll();
    display.FIndEspr = "0";
    display.answerEnabled = true;
    window_.showTaskEditor();
    display.LabInfo8 = positive()
                           ? "Choisissez une tâche qui contient des expr. algébriques avec des numéros positifs"
                           : "Choisissez une tâche qui contient des expr. algébriques avec des fractions, des nm. "
                             "rationnels relatifs";
    window_.setTaskEditorCaption("Ecrire une tâche, ou le télécharger sur: " + taskLibrary +
                                 (positive() ? "/A_EsprAlgebriche/EsprNumPositivi/"
                                             : "/A_EsprAlgebriche/EprNumRazRelativi/"));
}

void SignedTutor::refuse(const std::string& key) {
    values().feedbackKey = key;
    sayFeedback(key);
}

CellLimits SignedTutor::limits() const {
    if (grid == Grid::Positive) return {};
    return {4, -999, 9999, true};
}

void SignedTutor::answer() {
    display.Label7 = "Réalisations:";
    StepLine = 2;
    values().feedbackKey.clear();
    clearAll();
    display.imageVisible = false;
    TaskPos = 0;
    const std::string memo = window_.memoText();
    TaskText = integers::trimUpper(memo);
    if (!memo.empty()) {
        display.LabInfo8 = "Utilisations: touches de fonction, les chiffres, la touche Back-Space";
        if (!flags_.TestRunning) display.FAlgModalita = "Modes de leçon";
    }
    const auto shown = parseNumber(display.FIndEspr);
    const std::int32_t start = shown ? *shown : 0;
    const auto len = static_cast<std::int32_t>(TaskText.size());
    if (TaskText.empty() || start >= len) return;
    if (start == 0) startTaskCounts(window_.now());
    // The next expression starts after the "=" of the last one and the line
    // end and blanks that follow it, whichever line ends the text uses (a
    // fixed step over "\r\n" would eat a digit of a text with "\n" alone).
    TaskPos = start;
    while (TaskPos < len && static_cast<unsigned char>(TaskText[static_cast<std::size_t>(TaskPos)]) <= ' ') ++TaskPos;

    Row& a = row('A');
    const ParseResult r = parseExpression(TaskText, TaskPos, a, !positive());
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
                if (r.lastCell >= 2)
                    for (int k = r.lastCell + 1; k <= a.width(); ++k) a.cell(k).visible = false;
            }
            // A division by 0, a number longer than a cell or a value the pupil
            // could not type would leave the pupil stuck: the expression is refused.
            if (checkWorkable(a, limits()) != Unworkable::None) refuseTask(kKeyIncoherent);
            break;
        case ParseOutcome::NoNumber:
            refuseTask(positive() ? kKeyNoNumber : kKeyIncoherent);
            break;
        case ParseOutcome::TooLong:
        case ParseOutcome::EndsEarly:
            window_.speakText("Attexpreserrlong ");
            TaskPos = 0;
            clearAll();
            break;
    }
    display.FIndEspr = std::to_string(TaskPos);
    if (TaskPos < len) setWorksheetText(kTaskHeading);
    writeRowAToWorksheet();
    markRowA();
    focusCell('B', 1);
}

// ---------------------------------------------------------------- row A entry

bool SignedTutor::rowAWorkableWithEquals(int k) {
    // An expression the pupil could not work through is refused at its "=", as
    // it would be at loading; the row stays as typed, to be corrected.
    Cell& c = row('A').cell(k);
    const std::string before = c.op.text;
    c.op.text = "=";
    const bool workable = checkWorkable(row('A'), limits()) == Unworkable::None;
    c.op.text = before;
    if (!workable) refuse(kKeyIncoherent);
    return workable;
}

void SignedTutor::endRowA(int k) {
    if (!TaskUnderWay) startTaskCounts(window_.now());  // an expression typed directly is a task of its own
    Row& a = row('A');
    a.cell(k).op.text = "=";
    StepLine = 2;
    writeRowAToWorksheet();
    // A row ended again after an edit must not keep the colours of its last marking.
    for (Cell& c : a.cells) c.number.colour = c.op.colour = Colour::Teal;
    markRowA();
    values().sourceColumn = 1;
    if (k < a.width()) {
        for (Label& lb : a.cell(k + 1).open) lb.text.clear();
        for (int j = k + 1; j <= a.width(); ++j) a.cell(j).visible = false;
    }
    focusCell('B', 1);
}

}  // namespace nb::alg::sgn
