/*
 * Directs the work of the integer lesson: a key or change arrives with its row letter and goes to
 * the task entry for row A and to the step checker for rows B to I. Before the checker sees a key,
 * keyPress settles whether that row is the one in work and whether the task is over. Tutor and
 * checker meet in the shared StepValues v, so marking a row or setting the source column updates v
 * together with the tutor's own copy.
 */
#include "algebra/integers/IntegerTutor.h"

#include "algebra/common/TaskParser.h"
#include "algebra/common/steps/StepChecker.h"
#include "algebra/common/Twins.h"
#include "app/Context.h"

namespace nb::alg::integers {

// The trailing spaces are part of the keys and captions. The count of 26 stands in the header too:
// an added row needs both raised, and a row removed without lowering them would leave a default
// entry at the end.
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

// ---------------------------------------------------------------- tutor

namespace {
const LessonFlowTexts kFlow{
    .clearedHint = kHintStart,
    .useHint = "Use: the keys function, the numbers, the key Backspace",
    .lessonMode = "Lesson modality",
    .clearedHeading = kShortHeading,
    .taskHeading = kLongHeading,
    .lastRow = 'I',
    .hideAfterCells = 1,
    .settle = true,
    .incoherentKey = kKeyIncoherent,
};
}  // namespace

// LessonFlow is handed the addresses of display members, which works because DisplayFirst is the
// first base and so builds display before it. The checker is made last, once table and v exist,
// and as the last member it is destroyed before them.
IntegerTutor::IntegerTutor(TutorWindow& window, const nb::app::Flags& flags)
    : LessonFlow(window, flags,
                 {&display.NmErrPar, &display.NmErrCop, &display.NmErrSgn, &display.NmErrClc, &display.EsprSvolte,
                  &display.NmErrTot, &display.saveEnabled},
                 {&display.LabInfo7, &display.Label7, &display.IndEspr, &display.EAlgModalita7, &display.LabFatto,
                  &display.imageVisible, &display.answerEnabled},
                 kFlow),
      caption_(kRestingTitle,
               [this](const std::string& caption, bool red) {
                   display.gridCaption = caption;
                   display.gridCaptionRed = red;
               }),
      checker_(std::make_unique<StepChecker>(table, v, *this)) {}

// Defined here because the header only forward-declares StepChecker, and unique_ptr needs the
// complete type to delete it.
IntegerTutor::~IntegerTutor() = default;

namespace {
// Rows whose cells the step-row checker handles.
bool stepRow(char letter) { return letter >= 'B' && letter <= 'I'; }

bool ended(const Row& r) { return endsWithEquals(r); }

}  // namespace

void IntegerTutor::sayFeedback(const std::string& key) { caption_.say(kFeedbackTable, window(), key); }

// Number and text change together; writing v.sourceColumn alone would leave LabFatto showing the
// old column.
void IntegerTutor::setSourceColumn(int n) {
    v.sourceColumn = n;
    display.LabFatto = std::to_string(n);
}

// ---------------------------------------------------------------- rows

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
    caption_.keyArrived(key);
    if (letter == 'A') {
        rowAKeyPress(k, key);
    } else if (stepRow(letter)) {
        // Only the row in work takes keys, the one under the last row ended:
        // a key into a row already done, or into one further down, never
        // reaches it. With no expression under way nothing is counted.
        if (!ended(row(static_cast<char>(letter - 1))) || ended(row(letter))) {
            // With row A ended by "=" and row B still open, a key into row C lands here and is
            // refused as stray. With row A unfinished or the task over, the key is set to 0 and
            // nothing more happens.
            if (taskEnded || !ended(row('A'))) key = 0;
            else refuseStrayKey(*this, v, key);
            return;
        }
        // The task is over: the result stays, no key into its row changes
        // it (Backspace neither), and nothing typed there is judged or
        // counted: the report holds the lesson's work alone.
        if (taskEnded) {
            key = 0;
            return;
        }
        checker_->keyPress(letter, k, key);
        // The worksheet line follows only after the checker has had the key, and is given the row
        // through rowToString, the same text writeRowToWorksheet stores.
        followStepLine(alg::worksheetLine(letter), row(letter), key, numberBox(k),
                       [](const auto& r) { return rowToString(r); });
    }
}


void IntegerTutor::writeRowToWorksheet(char letter) {
    Row& r = row(letter);
    rowText(letter) = rowToString(r);
    replaceWorksheetLine(alg::worksheetLine(letter), rowText(letter));
    worksheet.caret = 0;
}

// Marks the next operation of a row and keeps the red-pair flag twice: in marker and in v, where
// the step rows and the twin's planning read it. Marking a step row drops the pending feedback
// key; marking row A leaves it.
MarkerFlags IntegerTutor::markRow(char letter) {
    if (letter != 'A') v.feedbackKey.clear();
    marker = markNextOperation(row(letter));
    v.redPairMarked = marker.redPairMarked;
    return marker;
}

std::optional<std::int32_t> IntegerTutor::sumPartialLine(std::int32_t start) {
    return alg::sumPartialLine(v.partial, start);
}

// ---------------------------------------------------------------- lesson flow

// An expression the pupil can finish in the table: every number a whole one
// that fits a cell, and the tutor's own twin works it to its value by row I.
bool IntegerTutor::workable(const Row& a) {
    if (checkWorkable(a) != Unworkable::None) return false;
    // The twin is a tutor of this same class, so one with loadingTwin set stops here; otherwise a
    // twin could start a twin of its own without end.
    return loadingTwin || integerTwinWorks(rowToString(a));
}

void IntegerTutor::clearSteps() {
    v.clearSteps();
}

std::string IntegerTutor::loadHint() const {
    return "Choisissez une tâche qui contient des expr. algébriques avec des nm. positifs";
}

std::string IntegerTutor::taskEditorCaption() const {
    if (!flags().SectionIntExt) return {};
    return "Ecrire une tâche, ou le télécharger sur: " + taskLibraryAddress;
}

// ---------------------------------------------------------------- row A entry

void IntegerTutor::rowAKeyPress(int k, char32_t& key) {
    // Passes the key map the step rows use, so a changed key holds for row A as well.
    rowAEntryKey(row('A'), openFlags('A'), v.keys, k, key, *this);
}

}  // namespace nb::alg::integers
