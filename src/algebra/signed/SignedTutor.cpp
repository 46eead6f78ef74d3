#include "algebra/signed/SignedTutor.h"

#include "algebra/common/TaskParser.h"
#include "algebra/common/Twins.h"
#include "algebra/signed/PositiveSteps.h"
#include "algebra/signed/SignedCases.h"
#include "algebra/signed/SignedRows.h"
#include "algebra/signed/SignedSteps.h"
#include "app/Context.h"

namespace nb::alg::sgn {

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

namespace {
const LessonFlowTexts kFlow{
    .clearedHint = "Write directly, or, load an assignment with \"Load lesson\"",
    .useHint = "Utilisations: touches de fonction, les chiffres, la touche Back-Space",
    .lessonMode = "Modes de leçon",
    .clearedHeading = kClearedHeading,
    .taskHeading = kTaskHeading,
    .lastRow = 'B',
    .hideAfterCells = 2,
    .settle = false,
    .countersCleared = "Réalisations:",
    .incoherentKey = kKeyIncoherent,
};
}  // namespace

SignedTutor::SignedTutor(TutorWindow& window, const nb::app::Flags& flags)
    : LessonFlow(window, flags,
                 {&display.FNmErrPar, &display.FNmErrCop, &display.FNmErrSgn, &display.FNmErrClc,
                  &display.FEsprSvolte, &display.FNmErrTot, &display.saveEnabled},
                 {&display.LabInfo8, &display.Label7, &display.FIndEspr, &display.FAlgModalita, &display.FLabFatto,
                  &display.imageVisible, &display.answerEnabled},
                 kFlow),
      // Both grid titles show the message; at rest each takes its own title.
      caption_(kPositiveResting,
               [this](const std::string& caption, bool red) {
                   display.signedCaption = red ? caption : kSignedResting;
                   display.positiveCaption = red ? caption : kPositiveResting;
                   display.captionsRed = red;
               }),
      posChecker_(std::make_unique<StepChecker>(pos_.table, pos_.v, *this, positiveFamily())),
      negChecker_(std::make_unique<SignedStepChecker>(neg_, *this)) {
    for (char l : {'A', 'B'}) neg_.table.row(l).cells.resize(kSignedWidth);
    worksheet.setText(kDesignHeading);
    worksheet.modified = false;
}

SignedTutor::~SignedTutor() = default;

void SignedTutor::takeStateOf(const SignedTutor& o) {
    TaskFlow::takeStateOf(o);
    display = o.display;
    keyBoxes_ = o.keyBoxes_;
    caption_.takeStateOf(o.caption_);
    // The step checkers hold the rows and values of their grid by reference:
    // the grids' contents are taken, the checkers stay this tutor's. A grid
    // has rows A and B; its table's other rows stay empty.
    for (Grid g : {Grid::Positive, Grid::Signed}) {
        GridState& to = state(g);
        const GridState& from = o.state(g);
        for (char l : {'A', 'B'}) to.table.row(l) = from.table.row(l);
        to.v = from.v;
        to.finalStep = from.finalStep;
    }
    grid = o.grid;
    taskLibrary = o.taskLibrary;
}

// ---------------------------------------------------------------- feedback

void SignedTutor::sayFeedback(const std::string& key) { caption_.say(kFeedbackTable, window(), key); }

// ---------------------------------------------------------------- cells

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
    caption_.keyArrived(key);
    if (letter == 'A') {
        RowAEntryOptions o;
        if (!positive()) o = {4, true};
        // The positive grid's first cell closes round its number outermost first.
        else o.firstCellClosers = FirstCellClosers::OutermostFirst;
        rowAEntryKey(row('A'), values().openIn('A'), values().keys, k, key, *this, o);
        return;
    }
    if (letter != 'B') return;
    // The task is over: the result stays, no key into its row changes it
    // (Backspace neither), and nothing typed there is judged or counted: the
    // report holds the lesson's work alone.
    if (taskEnded) {
        key = 0;
        return;
    }
    if (positive()) posChecker_->keyPress('B', k, key);
    else negChecker_->keyPress(k, key);
    followStepLine(StepLine, row('B'), key, numberBox(k),
                   [](const auto& r) { return rowToString(r); });
}

// ---------------------------------------------------------------- rows

void SignedTutor::markRowA() {
    Row& a = row('A');
    values().redPairMarked = positive() ? markNextOperation(a).redPairMarked : markSignedOperation(a);
}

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

// ---------------------------------------------------------------- lesson flow

void SignedTutor::clearAll() {
    current().finalStep = false;
    LessonFlow::clearAll();
}

bool SignedTutor::rowsHoldText() {
    for (GridState* g : {&pos_, &neg_})
        for (char l : {'A', 'B'})
            if (!rowToString(g->table.row(l)).empty()) return true;
    return false;
}

void SignedTutor::sectionOpened() {
    if (holdsWork()) {
        GridState& hidden = state(positive() ? Grid::Signed : Grid::Positive);
        for (char l : {'B', 'A'}) clearRow(hidden.table.row(l));
        hidden.v.clearSteps();
        hidden.finalStep = false;
    }
    LessonFlow::sectionOpened();
    // Both grid titles as made, which differ from the titles at rest.
    display.positiveCaption = kPositiveTitle;
    display.signedCaption = kSignedTitle;
}

void SignedTutor::clearSteps() {
    pos_.v.redPairMarked = neg_.v.redPairMarked = false;
    current().v.clearSteps();
}

std::string SignedTutor::loadHint() const {
    return grid == Grid::Positive
               ? "Choisissez une tâche qui contient des expr. algébriques avec des numéros positifs"
               : "Choisissez une tâche qui contient des expr. algébriques avec des fractions, des nm. "
                 "rationnels relatifs";
}

std::string SignedTutor::taskEditorCaption() const {
    return "Ecrire une tâche, ou le télécharger sur: " + taskLibrary +
           (grid == Grid::Positive ? "/A_EsprAlgebriche/EsprNumPositivi/" : "/A_EsprAlgebriche/EprNumRazRelativi/");
}

bool workableOn(Grid grid, const Row& a, bool inTwin) {
    CellLimits limits;
    if (grid == Grid::Signed) limits = kSignedLimits;
    if (checkWorkable(a, limits) != Unworkable::None) return false;
    // A task that is one number already has no step to take.
    if (a.cell(1).op.holds('=')) return false;
    return inTwin || signedTwinWorks(grid, rowToString(a));
}

bool SignedTutor::workable(const Row& a) { return workableOn(grid, a, loadingTwin); }

}  // namespace nb::alg::sgn
