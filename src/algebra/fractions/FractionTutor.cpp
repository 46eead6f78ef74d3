#include "algebra/fractions/FractionTutor.h"

#include "algebra/common/RowAEntry.h"
#include "algebra/common/StepGuard.h"
#include "algebra/fractions/FractionTwin.h"
#include "algebra/fractions/Marker.h"
#include "algebra/powers/ExponentEntry.h"
#include "app/Context.h"
#include "ui/Keys.h"

namespace nb::alg::fractions {

namespace {

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool isSign(char32_t c) { return c == U'-' || c == U'+'; }
bool isOperator(char32_t c) { return c == U'+' || c == U'-' || c == U'*' || c == U':'; }
bool isCloser(char32_t c) { return c == U')' || c == U']' || c == U'}'; }

// The characters a number or a denominator of row A may have, a sign included.
constexpr std::size_t kMaxChars = static_cast<std::size_t>(kMaxTypedChars);

// A fraction whose denominator was opened and left empty becomes a whole number again.
void undoEmptyFraction(Cell& c) {
    if (!c.den.empty()) return;
    c.barVisible = c.denVisible = false;
}

// The window's texts of the lesson flow. The hint at creation has a comma
// after "oppure", the one after "Efface tous" none.
const LessonFlowTexts kFlow{
    .clearedHint = "Scrivi direttamente, oppure carica una lezione con \"Carica lezione\"",
    .useHint = "Usa: i tasti funzione, i numeri, il tasto BackSpace",
    .lessonMode = "Modalità lezione",
    .clearedHeading = kHeading,
    .startHint = "Scrivi direttamente, oppure, carica una lezione con \"Carica lezione\"",
    .countersStart = "Risultati conseguiti:",
    .countersLoaded = " Résultats:",
    .countersAnswered = " Résultats:",
    .countersCleared = "Risultati conseguiti:",
    .countersTotals = "Risultati complessivi:",
    .endWord = "Fine ",
    .lineCharacters = "0123456789{[()]}+-*:/^=",
    .incoherentKey = kKeyIncoherent,
    .rowAKeys = {kKeyOpenBrackets},
};
}  // namespace

FractionTutor::FractionTutor(TutorWindow& window, const nb::app::Flags& flags)
    : TaskFlow(window, flags, powers::lessonLabels(display), powers::flowLabels(display), kFlow),
      caption_(kRestingTitle, [this](const std::string& caption, bool red) {
          display.frameCaption = caption;
          display.frameRed = red;
      }) {
    worksheet.setText(kDesignHeading);
    worksheet.modified = false;
}

FractionTutor::~FractionTutor() = default;

void FractionTutor::setStepCells(std::unique_ptr<StepCells> cells) { steps_ = std::move(cells); }

bool FractionTutor::takeStateOf(const FractionTutor& o) {
    if (!steps_ != !o.steps_ || (steps_ && !steps_->takeStateOf(*o.steps_))) return false;
    TaskFlow::takeStateOf(o);
    taskLibrary = o.taskLibrary;
    board = o.board;
    display = o.display;
    openA = o.openA;
    SourceColumn = o.SourceColumn;
    FeedbackKey = o.FeedbackKey;
    Relaying = o.Relaying;
    caption_.takeStateOf(o.caption_);
    directEntry_ = o.directEntry_;
    keys_ = o.keys_;
    return true;
}

void FractionTutor::formCreate() {
    board.flags.FinalStep = false;
    TaskFlow::formCreate();
    for (Cell& c : board.b.cells) c.barVisible = c.denVisible = false;
    CloseResultBoxes(board);
}

// ---------------------------------------------------------------- feedback

void FractionTutor::sayFeedback(const std::string& key) { caption_.say(kFeedbackTable, window(), key); }

void FractionTutor::refuse(const std::string& key, ErrorKind kind) {
    TaskFlow::refuse(key);
    count(kind);
}

void FractionTutor::refuseCharacter() {
    refuse(kKeyNo, ErrorKind::Calc);
    sendKeyStroke(nb::ui::vk::Back);
}

// ---------------------------------------------------------------- focus and pauses

void FractionTutor::focus(const Focus& f) {
    board.focus = f;
    if (focusTarget_) focusTarget_->applyFocus(f);
    else if (f.where == Focus::RowCell && !f.den) window().focusCell(f.row, f.k);
}

void FractionTutor::focusCell(char row, int k, bool den) { focus(Focus{Focus::RowCell, row, k, den}); }

void FractionTutor::pause() {
    window().processMessages();
    window().sleep(10);
}

// ---------------------------------------------------------------- boxes

void FractionTutor::setNumber(char letter, int k, const std::string& text) {
    Row& r = row(letter);
    if (!Row::has(k) || r.cell(k).number.text == text) return;
    r.cell(k).number.text = text;
    numeratorChanged(letter, k);
}

void FractionTutor::setDenominator(char letter, int k, const std::string& text) {
    Row& r = row(letter);
    if (!Row::has(k) || r.cell(k).den.text == text) return;
    r.cell(k).den.text = text;
    denominatorChanged(letter, k);
}

void FractionTutor::setResult(bool den, const std::string& text) {
    Label& box = den ? board.result.den : board.result.num;
    if (box.text == text) return;
    box.text = text;
    resultChanged(den);
}

void FractionTutor::numeratorKey(char letter, int k, char32_t& key, DigitKey digit) {
    if (!Row::has(k)) return;
    caption_.keyArrived(key);
    if (letter == 'A') {
        if (directEntry_) rowAKey(k, key, digit);
        else key = 0;
        return;
    }
    // The task is over: the result stays, and "=" counts it no second time.
    if (taskEnded && keys_.means(Sym::Equals, key)) key = 0;
    if (key == 0) return;
    if (steps_) steps_->numeratorKey(k, key, digit);
    else key = 0;
    followStepLine(StepLine, board.b, key, numberBox(k),
                   [](const auto& r) { return rowBToString(r); });
}

void FractionTutor::denominatorKey(char letter, int k, char32_t& key) {
    if (!Row::has(k)) return;
    caption_.keyArrived(key);
    if (letter == 'A') {
        if (directEntry_) rowADenKey(k, key);
        else key = 0;
        return;
    }
    if (steps_) steps_->denominatorKey(k, key);
    else key = 0;
    followStepLine(StepLine, board.b, key, [k](auto& r) -> std::string& { return r.cell(k).den.text; },
                   [](const auto& r) { return rowBToString(r); });
}

void FractionTutor::numeratorChanged(char letter, int k) {
    if (!Row::has(k)) return;
    if (letter == 'A') rowANumberChanged(k);
    else if (steps_) steps_->numeratorChanged(k);
}

void FractionTutor::denominatorChanged(char letter, int k) {
    if (!Row::has(k)) return;
    if (letter == 'A') rowADenChanged(k);
    else if (steps_) steps_->denominatorChanged(k);
}

void FractionTutor::resultKey(bool den, char32_t& key) {
    caption_.keyArrived(key);
    if (!resultBoxOpen(board, den)) key = 0;
    else key = resultBoxKey(keys_, (den ? board.result.den : board.result.num).text, key);
}

void FractionTutor::resultChanged(bool den) {
    const Focus before = board.focus;
    if (den) ResultDenominatorChanged(board, *this);
    else ResultNumeratorChanged(board, *this);
    // A move of the focus made by the handler or the services it called.
    const Focus& f = board.focus;
    if (f.where != before.where || f.row != before.row || f.k != before.k || f.den != before.den) focus(f);
}

// ---------------------------------------------------------------- row A: cell layout

// A number emptied takes its fraction with it; a number changed while its
// denominator holds text makes the cell a whole number again (the pupil
// retypes the fraction). A cell under cross-simplification is left alone.
void FractionTutor::rowANumberChanged(int k) {
    Cell& c = board.a.cell(k);
    if (c.number.colour == Colour::Olive) return;
    if (c.number.empty()) {
        c.barVisible = false;
        setDenominator('A', k, "");
        c.denVisible = false;
    }
    powers::tidyCell(c);
    if (!c.number.empty() && c.denVisible) setDenominator('A', k, "");
}

void FractionTutor::rowADenChanged(int k) {
    Cell& c = board.a.cell(k);
    const bool fraction = !c.den.empty();
    c.barVisible = c.denVisible = fraction;
    focusCell('A', k, fraction);
}

// ---------------------------------------------------------------- row A: direct entry

void FractionTutor::rowAKey(int k, char32_t& key, DigitKey digit) {
    Row& a = board.a;
    Cell& c = a.cell(k);
    const bool first = k == 1, last = k == kWidth;
    if (first) display.imageVisible = false;
    if (digit.role == DigitKey::Digit) key = digit.ch();
    // The letters of the brackets and operators become their characters once, here.
    if (digit.role != DigitKey::Exponent) key = keys_.symbolOf(key);

    typeRowABracket(a, k, keys_, openA, key);
    if (!c.number.empty()) {
        if (digit.role == DigitKey::Exponent) {
            powers::typeExponent(c, digit.value);
            key = 0;
        }
        // The space opens the denominator.
        if (key == U' ') {
            c.barVisible = c.denVisible = true;
            key = 0;
            focusCell('A', k, true);
        }
        // An operator after a number moves on; the last cell takes none (its
        // "-" and "+" meet the sign rule below, its ":" and "*" are dropped).
        if (holdsNumber(c.number.text) && isOperator(key) && !last) {
            undoEmptyFraction(c);
            c.op.text = std::string(1, static_cast<char>(key));
            writeRowAToWorksheet();
            for (int j = k + 1; j <= kWidth; ++j) a.cell(j).visible = true;
            focusCell('A', k + 1);
            key = 0;
        }
        // "=" with every bracket closed ends the entry from cell 2 on; in
        // cell 1 it only stands after the number, and an operator takes its
        // place.
        if (keys_.isLetter(Sym::Equals, key)) key = U'=';
        if (key == U'=' && !openA.any() && first) {
            undoEmptyFraction(c);
            c.op.text = "=";
            key = 0;
        } else if (key == U'=' && !openA.any()) {
            undoEmptyFraction(c);
            endRowA(k);
            key = 0;
        } else if (!first && !last) {
            // Any other key after a number shows the later cells again (an
            // expression ended before can be carried on).
            for (int j = k + 1; j <= kWidth; ++j) a.cell(j).visible = true;
        }
    }
    if (key != 0 && !isDigit(key) && !isSign(key) && key != U'\b') key = 0;
    if (key != 0) c.number.colour = Colour::Teal;
    // Backspace always passes: a wrong seventh character can be taken back.
    if (key != 0 && key != U'\b' && c.number.text.size() >= kMaxChars) key = 0;
    if (isSign(key)) {
        const powers::SignKey sign = powers::judgeSign(c, first);
        if (sign != powers::SignKey::Taken) key = 0;
        if (sign == powers::SignKey::NeedsBracket) refuseRowAKey(RowARefusal::OpenBrackets);
    }
    // In front of cell 7 one Backspace takes every opener away.
    if (key == U'\b' && powers::eraseBracket(a, k, key, k == 7)) focusCell('A', k - 1);
    // The open brackets after this key, and their colours, up to this cell.
    openA = powers::colourOpenBrackets(a, k);
}

// Keys typed into a denominator of row A: digits and Backspace stay; an
// operator, a closing bracket or the space (for "=") go to the numerator's
// handler as if typed there. The space in a denominator left empty closes the
// fraction first (the first cell's numerator does it as it takes the "="), so
// the expression ends on the whole number the row then shows.
void FractionTutor::rowADenKey(int k, char32_t& key) {
    Cell& c = board.a.cell(k);
    if (key == U'\b') return;  // always, also at seven characters
    key = keys_.symbolOf(key);  // a letter is judged as its character
    if (holdsNumber(c.number.text)) {
        // The space ends the row from here (the "=" key itself is no
        // denominator's).
        const bool typedSpace = key == U' ' && c.denVisible;
        if (typedSpace) {
            if (k > 1) undoEmptyFraction(c);
            key = U'=';
        }
        if (isOperator(key) || isCloser(key) || (key == U'=' && typedSpace)) {
            focusCell('A', k);
            rowAKey(k, key, DigitKey{});
            key = 0;
            return;
        }
    }
    // Only digits enter a denominator.
    if (!isDigit(key) || c.den.text.size() >= kMaxChars) key = 0;
}

// "=" after cell k (2..12) with every bracket closed: an expression that can
// be worked through goes to row B; any other is refused aloud and stays in
// row A, to be corrected. As a task, it must hold a fraction.
void FractionTutor::endRowA(int k) {
    Row& a = board.a;
    Cell& c = a.cell(k);
    c.op.text = "=";
    const std::string line = rowAToString(a);
    const char* refusal = line.find('/') == std::string::npos ? kKeyNoFractions
                          : !workable(line)                    ? kKeyIncoherent
                                                               : nullptr;
    if (refusal) {
        c.op.text.clear();
        TaskFlow::refuse(refusal);
        return;
    }
    rowATaken();
    directEntry_ = false;
    StepLine = 2;
    writeRowAToWorksheet();
    // A row ended again after an edit must not keep the colours of its last marking.
    for (Cell& x : a.cells) x.number.colour = x.den.colour = x.op.colour = Colour::Teal;
    markRowA();
    if (k < kWidth) {
        for (Label& l : a.cell(k + 1).open) l.text.clear();
        for (int j = k + 1; j <= kWidth; ++j) a.cell(j).visible = false;
    }
    for (int j = 1; j <= kWidth; ++j) board.b.cell(j).visible = a.cell(j).visible;
    focusCell('B', 1);
}

// ---------------------------------------------------------------- rows and worksheet

void FractionTutor::writeRowAToWorksheet() {
    rowATyped();
    const std::string before = worksheet.text();
    WriteRowAToWorksheet(worksheet, board.a);
    worksheet.caret = 0;
    if (worksheet.text() != before) worksheetChanged();
}

void FractionTutor::writeRowBToWorksheet() {
    const std::string before = worksheet.text();
    WriteRowBToWorksheet(worksheet, board.b, StepLine);
    if (worksheet.text() != before) worksheetChanged();
}

void FractionTutor::markRowA() {
    MarkNextOperation(board);
    SourceColumn = 1;
}

void FractionTutor::relayStep() {
    const std::string before = worksheet.text();
    const std::string line = WriteRowBToWorksheet(worksheet, board.b, StepLine);
    if (worksheet.text() != before) worksheetChanged();
    ++StepLine;
    FeedbackKey.clear();
    Relaying = true;
    ClearRowA(board.a);
    LoadStepIntoRowA(board, line);
    display.imageVisible = false;
    markRowA();
    Relaying = false;
    HideEmptyCells(board.a, board.b);
    if (steps_) steps_->reset();
    focusCell('B', 1);
}

void FractionTutor::worksheetEdited(const std::string& text) {
    if (worksheet.text() == text) return;
    worksheet.setText(text);
    worksheetChanged();
}

void FractionTutor::setKeyBox(Sym s, const std::string& text) { keys_.letter(s) = text; }

// ---------------------------------------------------------------- lesson flow

void FractionTutor::clearExpression() {
    if (steps_) steps_->reset();
    // Both rows back to empty whole-number cells, teal, every box shown.
    clearRow(board.b);
    clearRow(board.a);
    CloseResultBoxes(board);
    directEntry_ = true;
    board.flags = Flags{};
    board.partial = alg::PartialLine{};
    openA = OpenFlags{};
    SourceColumn = 1;
}

void FractionTutor::clearAll() {
    TaskFlow::clearAll();
    focusCell('A', 1);
}

std::string FractionTutor::taskEditorCaption() const {
    if (!flags().SectionFracPow) return {};
    return "Ecrire une tâche, ou le télécharger sur: " + taskLibrary + "/A_EsprAlgebriche/EsprNumRelPotFraz/";
}

// The expression cannot be worked: said, the rows cleared, and the task goes
// on after it at the next "Reponds" (never the same line again).
void FractionTutor::skipExpression(const char* key, bool spoken) {
    if (spoken) refuseUnreadLine(key);
    else TaskFlow::refuse(key);
    clearAll();
    window().processMessages();
}

// The loading check of a task line and of row A typed by the pupil: every
// value fits a box in every order a chain's pairs may be worked, and the
// line is worked to its value in a twin of this tutor, its steps typed as the
// guide has them typed (FractionTwin.h). The twin lays its own line without
// working it in a twin again: the boxes' rule holds for it too.
bool FractionTutor::workable(const std::string& line) {
    return checkWorkable(line).ok && (loadingTwin || fractionTwinWorks(line));
}

bool FractionTutor::layOutExpression() {
    const auto len = static_cast<std::int32_t>(TaskText.size());
    const auto eq = TaskText.find('=', static_cast<std::size_t>(TaskPos));
    if (eq == std::string::npos) {
        // The text ends inside an expression: nothing more of it can be read.
        TaskPos = len;
        skipExpression(kSpokenTooLong, true);
        return false;
    }
    const std::string line = TaskText.substr(static_cast<std::size_t>(TaskPos), eq - static_cast<std::size_t>(TaskPos) + 1);
    TaskPos = static_cast<std::int32_t>(eq) + 1;  // the position of its "=", counted from 1
    Row& a = board.a;
    ClearRowA(a);
    readExpression(a, line);
    int lastCell = 0;
    for (int k = 1; k <= kWidth && !lastCell; ++k)
        if (a.cell(k).op.holds('=')) lastCell = k;
    const char* skipped = nullptr;
    bool spoken = false;
    if (!lastCell) skipped = kSpokenTooLong, spoken = true;  // more than twelve terms
    else if (line.find('/') == std::string::npos) skipped = kKeyNoFractions;
    else if (!laidOutAsWritten<ExactArithmetic>(line, rowAToString(a)) || !workable(line))
        skipped = kKeyIncoherent;
    if (skipped) {
        skipExpression(skipped, spoken);
        return false;
    }
    // The cells after the last term are hidden in both rows, for one term too.
    if (lastCell < kWidth) {
        for (Label& l : a.cell(lastCell + 1).open) l.text.clear();
        for (int k = lastCell + 1; k <= kWidth; ++k) a.cell(k).visible = false;
    }
    for (int k = 1; k <= kWidth; ++k) board.b.cell(k).visible = a.cell(k).visible;
    directEntry_ = false;
    return true;
}

}  // namespace nb::alg::fractions
