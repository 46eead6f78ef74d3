#include "algebra/integers/IntegerTutor.h"

#include "algebra/integers/TaskParser.h"
#include "algebra/integers/steps/StepChecker.h"
#include "algebra/integers/steps/WorkThrough.h"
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

std::string Worksheet::text() const {
    std::string t;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i) t += "\r\n";
        t += lines_[i];
    }
    return t;
}

void Worksheet::setText(const std::string& text) {
    lines_.clear();
    std::string cur;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines_.push_back(cur);
            cur.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            cur += c;
        }
    }
    // A text that ends with a line break has an empty last line: the pupil who
    // presses Return at the end of the worksheet keeps the new line.
    if (!text.empty()) lines_.push_back(cur);
}

std::string Worksheet::line(int i) const {
    if (i < 0 || i >= static_cast<int>(lines_.size())) return {};
    return lines_[static_cast<std::size_t>(i)];
}

void Worksheet::replaceLine(int i, const std::string& text) {
    if (i < 0) return;
    if (i < static_cast<int>(lines_.size())) lines_.erase(lines_.begin() + i);
    if (i > static_cast<int>(lines_.size())) i = static_cast<int>(lines_.size());
    lines_.insert(lines_.begin() + i, text);
}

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
    : window_(window), flags_(flags), checker_(std::make_unique<StepChecker>(table, v, *this)) {}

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

namespace {
class Surface : public FeedbackSurface {
public:
    Surface(Display& d, TutorWindow& w) : d_(d), w_(w) {}
    // A message stays on the caption after it has been spoken, so that it can be
    // read without sound; the resting title comes back with the next key.
    void showFeedbackCaption(const std::string& caption, bool red) override {
        if (!red) {
            d_.restingTitleDue = true;
            return;
        }
        d_.gridCaption = caption;
        d_.gridCaptionRed = true;
        d_.restingTitleDue = false;
    }
    void processMessages() override { w_.processMessages(); }
    void blockInput(bool on) override { w_.blockInput(on); }
    void readAloud(const std::string& sound) override { w_.readAloud(sound); }

private:
    Display& d_;
    TutorWindow& w_;
};
}  // namespace

void IntegerTutor::sayFeedback(const std::string& key) {
    Surface s(display, window_);
    SayFeedback(kFeedbackTable, kRestingTitle, s, key);
}

void IntegerTutor::countError(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::Brackets: display.NmErrPar = std::to_string(++ErrBrackets); break;
        case ErrorKind::Copy: display.NmErrCop = std::to_string(++ErrCopy); break;
        case ErrorKind::Sign: display.NmErrSgn = std::to_string(++ErrSign); break;
        case ErrorKind::Calc: display.NmErrClc = std::to_string(++ErrCalc); break;
    }
}

void IntegerTutor::showCounters() {
    display.NmErrPar = std::to_string(ErrBrackets);
    display.NmErrCop = std::to_string(ErrCopy);
    display.NmErrSgn = std::to_string(ErrSign);
    display.NmErrClc = std::to_string(ErrCalc);
}

void IntegerTutor::setSourceColumn(int n) {
    v.sourceColumn = n;
    display.LabFatto = std::to_string(n);
}

void IntegerTutor::addCountsToTotals() {
    TotErrBrackets += ErrBrackets;
    TotErrCopy += ErrCopy;
    TotErrSign += ErrSign;
    TotErrCalc += ErrCalc;
    ErrBrackets = ErrCopy = ErrSign = ErrCalc = 0;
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
    replaceWorksheetLine(integers::worksheetLine(letter), rowText(letter));
    worksheet.caret = 0;
}

MarkerFlags IntegerTutor::markRow(char letter) {
    if (letter != 'A') v.feedbackKey.clear();
    marker = markNextOperation(row(letter));
    v.redPairMarked = marker.redPairMarked;
    return marker;
}

std::optional<std::int32_t> IntegerTutor::sumPartialLine(std::int32_t start) {
    return integers::sumPartialLine(v.partial, start);
}

// ---------------------------------------------------------------- worksheet of the window

void IntegerTutor::worksheetChanged() {
    worksheet.modified = true;
    if (!flags_.TestAllowed) display.saveEnabled = true;
}

void IntegerTutor::setWorksheetText(const std::string& text) {
    if (worksheet.text() == text) return;
    worksheet.setText(text);
    worksheetChanged();
}

void IntegerTutor::replaceWorksheetLine(int i, const std::string& text) {
    const std::string before = worksheet.text();
    worksheet.replaceLine(i, text);
    if (worksheet.text() != before) worksheetChanged();
}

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

void IntegerTutor::startTaskCounts() {
    ErrBrackets = ErrCopy = ErrSign = ErrCalc = 0;
    ExprErrors = ErrRunningTotal = 0;
    TotErrBrackets = TotErrCopy = TotErrSign = TotErrCalc = TotErrAll = 0;
    ExprDone = 0;
    showCounters();
    display.EsprSvolte = "0";
    display.NmErrTot = "0";
    TaskStartTime = window_.now();
    TaskEndTime = 0;
    TaskUnderWay = true;
}

void IntegerTutor::addExpressionToRunningTotal() {
    ExprErrors = ErrBrackets + ErrCopy + ErrSign + ErrCalc;
    ErrRunningTotal += ExprErrors;
    display.NmErrTot = std::to_string(ErrRunningTotal);
}

void IntegerTutor::countExpressionDone() { display.EsprSvolte = std::to_string(++ExprDone); }

void IntegerTutor::startNextExpression() {
    clearAll();
    window_.processMessages();
    answer();
}

void IntegerTutor::appendToTranscript(const std::string& text) {
    // Each worksheet starts on a line of its own, so that the last line of one
    // expression (its result) and the heading of the next are never run together.
    if (!TaskTranscript.empty() && TaskTranscript.back() != '\n') TaskTranscript += "\r\n";
    TaskTranscript += text;
}

void IntegerTutor::closeTask() {
    appendToTranscript(worksheet.text());
    setWorksheetText(TaskTranscript);
    display.Label7 = "Résultat global:";
    TaskEndTime = window_.now();
    TaskUnderWay = false;
    addCountsToTotals();
    TotErrAll = TotErrBrackets + TotErrCopy + TotErrSign + TotErrCalc;
    display.NmErrTot = std::to_string(TotErrAll);
    display.NmErrPar = std::to_string(TotErrBrackets);
    display.NmErrCop = std::to_string(TotErrCopy);
    display.NmErrSgn = std::to_string(TotErrSign);
    display.NmErrClc = std::to_string(TotErrCalc);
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
    if (start == 0) startTaskCounts();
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
    Row& a = row('A');
    const int n = a.width();
    Cell& c = a.cell(k);
    OpenFlags& open = openFlags('A');
    constexpr char32_t kBack = 8;
    const bool first = k == 1, last = k == n;

    if (first) display.imageVisible = false;

    // Opening brackets, only in front of an empty box; the first cell takes them in any order.
    if (c.number.empty()) {
        if (v.keys.means(Sym::OpenCurly, key) && (first || !open.any())) {
            key = U'{';
            c.open[Curly].text = "{";
        }
        if (v.keys.means(Sym::OpenSquare, key) && (first || (!open.square && !open.round))) {
            key = U'[';
            c.open[Square].text = "[";
        }
        if (v.keys.means(Sym::OpenRound, key) && (first || !open.round)) {
            key = U'(';
            c.open[Round].text = "(";
        }
    } else {
        // After the number: closing brackets, innermost first, then the operator or "=".
        if (v.keys.means(Sym::CloseRound, key) && open.round) {
            key = U')';
            c.close[Round].text = ")";
        }
        if (v.keys.means(Sym::CloseSquare, key) && open.square && !open.round) {
            key = U']';
            c.close[Square].text = "]";
        }
        if (v.keys.means(Sym::CloseCurly, key) && open.curly && !open.square && !open.round) {
            key = U'}';
            c.close[Curly].text = "}";
        }
        if (!last) {
            if (v.keys.isLetter(Sym::Divide, key)) key = U':';
            else if (v.keys.isLetter(Sym::Times, key)) key = U'*';
            else if (v.keys.isLetter(Sym::Minus, key)) key = U'-';
            else if (v.keys.isLetter(Sym::Plus, key)) key = U'+';
            if (key == U'/') key = U':';
            if (key == U'+' || key == U'-' || key == U'*' || key == U':') {
                c.op.text = std::string(1, static_cast<char>(key));
                writeRowAToWorksheet();
                for (int j = k + 1; j <= n; ++j) a.cell(j).visible = true;
                if (first) pause();
                window_.focusCell('A', k + 1);
            }
        }
        if (v.keys.isLetter(Sym::Equals, key)) key = U'=';
        const bool ends = key == U'=' && !open.any();
        if (ends && first) {
            c.op.text = "=";
        } else if (ends && rowAWorkableWithEquals(k)) {
            endRowA(k);
        } else if (!first && !last) {
            for (int j = k + 1; j <= n; ++j) a.cell(j).visible = true;
        }
    }

    // A space in a cell with its number and operator moves on.
    if (key == U' ' && !last && !c.number.empty() && !c.op.empty()) window_.focusCell('A', k + 1);

    // Only digits and Backspace reach the box, at most three digits typed.
    const int len = static_cast<int>(c.number.text.size());
    if (key >= U'0' && key <= U'9') {
        c.number.colour = Colour::Teal;
        c.fontSize = len < 2 ? 8 : 5;
        if (len == 3) key = 0;
    } else if (key == kBack) {
        c.number.colour = Colour::Teal;
        c.fontSize = 8;
    } else {
        key = 0;
    }

    // In the seventh cell one Backspace removes every opening bracket at once.
    if (key == kBack && backspaceCleanUp(a, k, k == 7)) window_.focusCell('A', k - 1);

    open = scanOpenBrackets(a, k);
    colourBracketLabels(a, open, k);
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
    if (!TaskUnderWay) startTaskCounts();  // an expression typed directly is a task of its own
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
