// The division grid: long division written the short way. The dividend, the
// divisor and the quotient stand on one line; step row k holds the remainder
// of step k and, beside it, the dividend digit brought down, which together
// form the next partial dividend. One step rule set serves every step row k
// and column c: the prompt, the check of a typed digit, and the end.
//
// A one-digit divisor is prompted as a whole step and its one-digit remainder
// judged at once; a divisor of two to five digits is worked one divisor digit
// per column from the units, with loans shown in the hidden rows above the
// step row ("p" and the loan) and raised digits over the upper row. Either
// way a step's subtraction covers as many columns as the divisor has digits,
// ending where the partial dividend ends: a partial dividend one digit longer
// than the divisor leaves its first digit to the last loan, which always
// takes it to 0, so the remainder stands complete once the divisor's highest
// digit has been used.
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "arithmetic/FormNUM.h"
#include "arithmetic/TaskLine.h"

namespace nb::arith {

using namespace nb::ui;

namespace {

constexpr int kColumns = 11;   // 1 = hundred millions .. 9 = units, 10 and 11 past the units
constexpr int kUnitColumn = 9;
constexpr int kStepRows = kMaxQuotientDigits;
constexpr int kDivisorCells = kMaxDivisorDigits;

// The column table: every row's cell name of column c, as the grid spells
// them, and the column's left edge.
struct DivColumn {
    const char* step;      // step rows Dv1 .. Dv6
    const char* dividend;  // Dvd
    const char* raised;    // PrDvd
    const char* hidden;    // PrDv1 .. PrDv6
    int x;
};
constexpr std::array<DivColumn, kColumns + 1> kCols{{
    {"", "", "", "", 0},
    {"CMiln", "Cmiln", "CMiln", "CMiln", 3},
    {"DMiln", "Dmiln", "DMiln", "DMiln", 24},
    {"UMiln", "Umiln", "UMiln", "UMiln", 44},
    {"CMill", "Cmill", "CMill", "Cmill", 64},
    {"DMill", "Dmill", "DMill", "DMill", 85},
    {"UMill", "Umill", "UMill", "UMill", 105},
    {"Cent", "Cent", "Cent", "Cent", 125},
    {"Decn", "Decn", "Decn", "Decn", 145},
    {"Unit", "Unit", "Unit", "Unit", 166},
    {"Dcml1", "", "Dcml1", "Dcml1", 189},
    {"Dcml2", "", "", "Dcml2", 209},
}};

std::string stepCellName(int k, int c) {
    if (k == 3 && c == 3) return "Dv3Umiln";
    return "Dv" + std::to_string(k) + kCols[c].step;
}
std::string hiddenCellName(int k, int c) {
    return (c == 2 ? "Prdv" : "PrDv") + std::to_string(k) + kCols[c].hidden;
}

std::optional<int> digitOf(const Edit* e) {
    if (!e) return std::nullopt;
    const std::string& t = e->text();
    if (t.size() != 1 || t[0] < '0' || t[0] > '9') return std::nullopt;
    return t[0] - '0';
}

using Row = std::array<Edit*, kColumns + 1>;  // [c], null where the row has no cell

class DivisionGrid : public GridExtension {
public:
    explicit DivisionGrid(TFormNUM& f) : f_(f) {
        build();
        wire();
    }

    void layOperand(bool first, const std::string& text) override {
        auto v = fieldValue(text);
        if (!v) return;
        clearWork();
        // A new dividend starts a new task: the old divisor goes.
        if (first) TFormNUM::emptyOperandRow(rowDvs_);
        // Right-aligned from the value: leading zeros take no cell.
        const std::string digits = std::to_string(*v);
        auto& row = first ? rowDvd_ : rowDvs_;
        for (std::size_t i = 0; i < row.cells.size(); ++i)
            row.cells[i]->setText(i < digits.size() ? std::string(1, digits[digits.size() - 1 - i]) : "");
    }

    void clear() override {
        TFormNUM::emptyOperandRow(rowDvd_);
        TFormNUM::emptyOperandRow(rowDvs_);
        clearWork();
    }

    void repondsStarting() override { st_ = {}; }

    Control* firstResultCell() override { return qzn_[0]; }

private:
    // The working state of one division; "Efface tous" and a new operand
    // reset all of it.
    struct State {
        enum class Phase { Idle, Quotient, Remainder, BringDown, Done } phase = Phase::Idle;
        std::int64_t dividend = 0, divisor = 0;
        int step = 0;              // 1 .. 6 while a division runs
        std::int64_t partial = 0;  // the step's partial dividend
        int endCol = 0;            // the column where it ends
        int quotientDigit = 0;
        std::string quotient;      // accepted quotient digits
        int workCol = 0;           // the column whose remainder digit is awaited
        int firstWorkCol = 0;      // the leftmost column of the step's subtraction
        int divisorIndex = 0;      // divisor digits multiplied in this step (1 = units)
        std::array<int, kColumns + 1> loan{};
        int expected = 0;          // the digit awaited in workCol (or the digit to bring down)
        std::vector<std::string> prompt;  // the prompt now standing, piece by piece, repeated on a click
    };

    // ---- construction

    void build() {
        GroupBox* box = f_.GrBDivisioni;
        auto cell = [&](const std::string& name, int x, int y, int h, int size, Color font) {
            Edit* e = f_.add<Edit>(name, box);
            e->setBounds(x, y, 20, h);
            e->setFont(boldVerdana(size, font));
            e->setColor(clMenu);
            e->maxLength = 1;
            return e;
        };
        // One line holds the dividend, ":", the divisor, "=" and the quotient;
        // under the dividend each step row has its loan row just above it,
        // tall enough for a loan mark's letters, the descender of its "p"
        // included, clear of the rows above and below.
        constexpr int kOperandTop = 30, kOperandHeight = 28, kStepTop = 76, kStepHeight = 22, kLoanHeight = 16;
        constexpr int kStepPitch = kStepHeight + kLoanHeight;
        for (int c = 1; c <= kUnitColumn; ++c)
            dvd_[c] = cell(std::string("Dvd") + kCols[c].dividend, kCols[c].x, kOperandTop, kOperandHeight, 19, clBlack);
        const char* divisorNames[] = {"DvsUnit", "DvsDecn", "DvsCent", "DvsUmill", "DvsDmill"};
        for (int i = 0; i < kDivisorCells; ++i)
            dvs_[i] = cell(divisorNames[i], 276 - 20 * i, kOperandTop, kOperandHeight, 19, clBlack);
        const char* quotientNames[] = {"QznUnit", "QznDecn", "QznCent", "QznUmill", "QznDMill", "QznCMill"};
        for (int i = 0; i < kStepRows; ++i)
            qzn_[i] = cell(quotientNames[i], 414 - 20 * i, kOperandTop, kOperandHeight, 19, clNavy);
        for (int k = 1; k <= kStepRows; ++k) {
            const int top = kStepTop + kStepPitch * (k - 1);
            for (int c = k; c <= kColumns; ++c) {
                step_[k][c] = cell(stepCellName(k, c), kCols[c].x, top, kStepHeight, 16, clTeal);
                if (c == kColumns) step_[k][c]->hide();
            }
            for (int c = std::max(1, k - 1); c <= kColumns; ++c)
                hidden_[k][c] = hiddenCell(hiddenCellName(k, c), kCols[c].x, top - kLoanHeight, kLoanHeight);
        }
        for (int c = 1; c <= 10; ++c)
            hidden_[0][c] = hiddenCell(std::string("PrDvd") + kCols[c].raised, kCols[c].x, kOperandTop - 16, 14);
        for (auto [name, text, x] : {std::tuple{"LabDivise", ":", 187}, std::tuple{"LabUgualeDv", "=", 296}})
            f_.addCaptioned<Label>(name, box, text, x, kOperandTop, 12, kOperandHeight)->setFont(boldVerdana(16, clTeal));
        dvd_[kUnitColumn]->hint = "\xC3\x89" "cris le dividende";
        dvs_[0]->hint = "\xC3\x89" "cris le diviseur";
        qzn_[0]->hint = "\xC3\x89" "cris le quotient";
        qzn_[0]->setReadOnly(true);
        std::vector<Edit*> dividendCells;
        for (int c = kUnitColumn; c >= 1; --c) dividendCells.push_back(dvd_[c]);
        rowDvd_ = {dividendCells, f_.RichOperat, {}, true, {}};
        rowDvs_ = {{dvs_.begin(), dvs_.end()}, f_.RichDivMol, {}, true, {}};
    }

    // A raised number ("18") or a loan mark ("p1") stands in the room
    // between two rows, as wide as a column: no frame, and a plain narrow
    // font whose two characters fill the column and whose digits are as
    // tall as a capital of the captions.
    Edit* hiddenCell(const std::string& name, int x, int y, int height) {
        Edit* e = f_.add<Edit>(name, f_.GrBDivisioni);
        e->setBounds(x, y, 20, height);
        Font font = readableFont(11);
        font.color = clAqua;
        font.style.bold = false;
        e->setFont(font);
        e->frame = false;
        e->setColor(clBtnFace);
        e->setReadOnly(true);
        e->hide();
        return e;
    }

    void wire() {
        for (std::size_t i = 0; i < rowDvd_.cells.size(); ++i) {
            Edit* e = rowDvd_.cells[i];
            e->onChange = [this, e, i] { f_.operandCellChange(*e, static_cast<int>(i) + 1, false, f_.GrBDivisioni); };
            e->onClick = [this] { rowDvd_.cells[0]->setFocus(); };
        }
        for (int i = 0; i < kDivisorCells; ++i) {
            Edit* e = dvs_[i];
            e->onChange = [e] { e->setColor(e->text().empty() ? clMenu : clAqua); };
            e->onClick = [this] { dvs_[0]->setFocus(); };
        }
        f_.wireOperandRow(rowDvd_);
        f_.wireOperandRow(rowDvs_);
        for (int i = 0; i < kStepRows; ++i) {
            Edit* e = qzn_[i];
            e->onChange = [this, e] {
                f_.RichEdit2->setText("");
                e->setColor(e->text().empty() ? clMenu : clAqua);
                e->setFontColor(clNavy);
            };
            e->onClick = [this] { qzn_[0]->setFocus(); };
        }
        qzn_[0]->onClick = [this] { quotientClick(); };
        qzn_[0]->onKeyPress = [this](char32_t& c) { quotientKey(c); };
        for (int k = 1; k <= kStepRows; ++k)
            for (int c = k; c <= kColumns; ++c) {
                Edit* e = step_[k][c];
                if (c > kUnitColumn) {
                    // Past the units no digit is ever written.
                    e->onKeyPress = [](char32_t& key) { key = 0; };
                    if (c == kUnitColumn + 1) e->onClick = [this, k] { decimalClick(k); };
                    continue;
                }
                e->onClick = [this, k, c] { stepClick(k, c); };
                e->onChange = [this, k, c] { stepChange(k, c); };
                e->onKeyPress = [this, e](char32_t& key) { f_.resultKeyPress(*e, key, awaitedCell()); };
            }
    }

    // ---- the rows of step k

    Edit* upperCell(int k, int c) const { return k == 1 ? dvd_[c] : step_[k - 1][c]; }
    Edit* raisedCell(int k, int c) const { return hidden_[k - 1][c]; }  // PrDvd for step 1
    Edit* loanCell(int k, int c) const { return c >= 1 ? hidden_[k][c] : nullptr; }
    std::int64_t divisorDigits() const { return digitCount(st_.divisor); }

    void clearWork() {
        st_ = {};
        for (Edit* e : qzn_) TFormNUM::writeClearMark(*e);
        for (auto& row : step_)
            for (Edit* e : row)
                if (e) TFormNUM::writeClearMark(*e);
        hideRaised();
        restMarks(0);
        f_.Rimanenza->setText("");
    }
    void hideRaised() {
        for (auto& row : hidden_)
            for (Edit* e : row)
                if (e) {
                    e->setText("");
                    e->hide();
                }
    }
    // A phrase is spoken one request per piece, as the speech engine joins
    // its recorded words and numbers; the group box shows the pieces joined.
    void speak(const std::vector<std::string>& pieces) {
        f_.state.TranscriptAppend = 1;
        for (const std::string& piece : pieces) f_.SpeakPhrase(piece);
        f_.state.TranscriptAppend = 0;
    }
    // A prompt stands until the next one; a click on its cell repeats it.
    void say(std::vector<std::string> pieces) {
        st_.prompt = std::move(pieces);
        sayAgain();
    }
    void sayAgain() {
        f_.restartTranscript();
        speak(st_.prompt);
    }
    bool multiDigit() const { return divisorDigits() > 1; }
    // The cell whose digit is awaited now, if any.
    Edit* awaitedCell() const {
        switch (st_.phase) {
            case State::Phase::Quotient: return qzn_[0];
            case State::Phase::Remainder: return step_[st_.step][st_.workCol];
            case State::Phase::BringDown: return step_[st_.step][st_.endCol + 1];
            default: return nullptr;
        }
    }
    void colourDivisor(Color c) {
        for (int i = 0; i < kDivisorCells; ++i) dvs_[i]->setColor(i < divisorDigits() ? c : clMenu);
    }

    // ---- the quotient cell drives the division

    void quotientClick() {
        f_.restartTranscript();
        if (st_.phase == State::Phase::Done) return;
        if (st_.phase != State::Phase::Idle) {
            // At any step a click repeats the prompt that stands.
            sayAgain();
            return;
        }
        auto a = fieldValue(f_.RichOperat->text());
        auto b = fieldValue(f_.RichDivMol->text());
        if (!a || !b) return;
        switch (taskFit('/', *a, *b)) {
            case TaskFit::Impossible:
                f_.GrBDivisioni->setText("Op\xC3\xA9ration impossible ");
                return;
            case TaskFit::TooLarge:
                f_.ctx().app.messageBox(kTooLarge, kTooLargeCaption, MsgButtons::Ok, MsgIcon::Warning);
                return;
            default:
                break;
        }
        st_.dividend = *a;
        st_.divisor = *b;
        const FirstPartial fp = firstPartial(*a, *b);
        const int firstCol = kUnitColumn - digitCount(*a) + 1;
        st_.step = 1;
        st_.partial = fp.value;
        st_.endCol = firstCol + fp.digits - 1;
        st_.phase = State::Phase::Quotient;
        f_.startMouseLock();
        f_.state.GridIdle = 0;
        for (int c = 1; c <= kUnitColumn; ++c)
            dvd_[c]->setColor(c < firstCol ? clMenu : c <= st_.endCol ? clFuchsia : clAqua);
        colourDivisor(clFuchsia);
        qzn_[0]->setFocus();
        say({std::to_string(st_.partial) + " divise " + std::to_string(st_.divisor) + " egal "});
    }

    void layQuotient(const std::string& digits) {
        for (int i = 0; i < kStepRows; ++i) {
            const std::size_t n = digits.size();
            qzn_[i]->setText(static_cast<std::size_t>(i) < n ? std::string(1, digits[n - 1 - i]) : "");
        }
    }

    void quotientKey(char32_t& key) {
        const char32_t k = key;
        key = 0;  // the handler writes the row itself
        f_.editdiv1->setText("");
        f_.state.TranscriptText.clear();
        if (k < U'0' || k > U'9') return;
        // A digit typed before the division has started (the cell reached by
        // a click on another quotient cell, or by the keyboard) starts it as
        // the cell's click does, so that the first partial dividend is said;
        // the digit itself is not taken. While a step row is worked, or once
        // the division is done, a digit here is not the pupil's turn: nothing
        // is judged or counted.
        if (st_.phase == State::Phase::Idle) {
            quotientClick();
            return;
        }
        if (st_.phase != State::Phase::Quotient) return;
        const int d = static_cast<int>(k - U'0');
        layQuotient(st_.quotient + static_cast<char>(k));
        // The reader reads the digit that entered; a 1 is also said "un".
        f_.RichEdit1->setText("");
        f_.RichEdit1->setText(std::string(1, static_cast<char>(k)));
        if (d == 1) f_.SpeakPhrase("un");
        const std::int64_t expected = st_.partial / st_.divisor;
        if (d != expected) {
            // Red while "Non " is said, then the refused digit goes: the unit
            // cell is emptied and the digits before it stay where they are
            // until the next digit.
            f_.refuseDigit(*qzn_[0], false);
            qzn_[0]->setText("");
            return;
        }
        // a right quotient digit is an answer judged right, as any right digit of a result
        ++f_.state.AnswersRight;
        st_.quotient += static_cast<char>(k);
        st_.quotientDigit = d;
        colourDivisor(clAqua);
        st_.phase = State::Phase::Remainder;
        startSubtraction();
    }

    // ---- the step: multiply and subtract

    void startSubtraction() {
        const int k = st_.step;
        st_.loan = {};
        st_.divisorIndex = 0;
        st_.workCol = st_.endCol;
        // One column per divisor digit. A step row starts far enough right
        // that the divisor's columns always lie inside it.
        st_.firstWorkCol = st_.endCol - static_cast<int>(divisorDigits()) + 1;
        if (!multiDigit()) {
            // One digit: the whole step at once, the remainder in one cell.
            st_.expected = static_cast<int>(st_.partial - st_.quotientDigit * st_.divisor);
            step_[k][st_.endCol]->setFocus();
            for (int c = std::max(1, st_.endCol - digitCount(st_.partial) + 1); c <= st_.endCol; ++c)
                if (Edit* u = upperCell(k, c)) u->setColor(clFuchsia);
            say({std::to_string(st_.quotientDigit), " multiplie ", std::to_string(st_.divisor), " difference-avec ",
                 std::to_string(st_.partial), " egal "});
            return;
        }
        promptColumn();
    }

    // One column of a longer divisor: the quotient digit times the next
    // divisor digit, plus the loan that came in, taken from the upper digit,
    // raised by a loan of its own when it is smaller. The quotient digit and
    // each divisor digit used turn yellow, and so does the upper digit, or
    // the raised number that stands for it.
    void promptColumn() {
        const int k = st_.step, c = st_.workCol;
        const int j = ++st_.divisorIndex;
        const int dj = digitAt(st_.divisor, j - 1);
        const int loanIn = st_.loan[c];
        const int product = st_.quotientDigit * dj + loanIn;
        Edit* upper = upperCell(k, c);
        const int u = digitOf(upper).value_or(0);
        int top = u;
        qzn_[0]->setFontColor(clYellow);
        dvs_[j - 1]->setFontColor(clYellow);
        if (u < product) {
            const Raise r = raiseDigit(u, product);
            top = r.raised;
            if (Edit* raised = raisedCell(k, c)) {
                raised->setText(std::to_string(r.raised));
                raised->setFontColor(clYellow);
                raised->show();
            }
            st_.loan[c - 1] = r.loan;
            if (Edit* mark = loanCell(k, c - 1)) {
                mark->setText("p" + std::to_string(r.loan));
                mark->show();
            }
        } else if (upper) {
            upper->setFontColor(clYellow);
        }
        st_.expected = top - product;
        step_[k][c]->setFocus();
        std::vector<std::string> pieces{std::to_string(st_.quotientDigit), " multiplie ", std::to_string(dj)};
        if (loanIn) pieces.push_back(" plus " + std::to_string(loanIn) + " du-pret ");
        for (std::string p : {std::string(" difference-avec "), std::to_string(top), std::string(" egal ")})
            pieces.push_back(std::move(p));
        say(std::move(pieces));
    }

    void stepClick(int k, int c) {
        f_.restartTranscript();
        // Only the cell whose turn it is answers: it repeats its prompt.
        if (step_[k][c] == awaitedCell()) sayAgain();
    }

    // The first cell past the units: once the division is done, a click on
    // the last row's cell reads the remainder and the quotient out.
    void decimalClick(int k) {
        f_.restartTranscript();
        if (st_.phase != State::Phase::Done || k != st_.step) return;
        readOut();
        step_[k][kUnitColumn + 1]->setFocus();
    }

    void stepChange(int k, int c) {
        Edit& cell = *step_[k][c];
        f_.restartTranscript();
        if (f_.wipedWhileIdle(cell, f_.state.ManualAdvance)) return;
        const auto typed = digitOf(&cell);
        if (!typed) {
            if (cell.text().empty()) cell.setColor(clMenu);
            return;
        }
        if (&cell != awaitedCell()) {
            cell.setText("");  // written from code: nothing out of turn is kept
            return;
        }
        const bool bringDown = st_.phase == State::Phase::BringDown;
        cell.setFontColor(clBlack);
        if (*typed != st_.expected) {
            f_.refuseDigit(cell);
            return;
        }
        f_.acceptDigit(cell, cell.text(), "");
        if (bringDown) {
            nextStep();
            return;
        }
        if (multiDigit()) cell.setFontColor(clYellow);
        if (st_.workCol > st_.firstWorkCol) {
            --st_.workCol;
            promptColumn();
            return;
        }
        stepDone();
    }

    bool lastStep() const { return st_.endCol >= kUnitColumn; }

    // The step's remainder stands. With a longer divisor it is said (after
    // the quotient, when the last step ends outside a lesson); a one-digit
    // remainder was said as it was typed. Then the next dividend digit is
    // brought down, or, past the units, the division ends.
    void stepDone() {
        const int k = st_.step;
        hideRaised();
        std::vector<std::string> told;
        if (multiDigit()) {
            if (lastStep() && !f_.state.LessonMode) told = {"quotient ", std::to_string(st_.dividend / st_.divisor)};
            told.push_back(" reste ");
            told.push_back(std::to_string(st_.partial % st_.divisor));
        }
        if (lastStep()) {
            f_.restartTranscript();
            speak(told);
            finish();
            return;
        }
        const int next = st_.endCol + 1;
        st_.phase = State::Phase::BringDown;
        st_.expected = digitOf(dvd_[next]).value_or(0);
        dvd_[next]->setColor(clFuchsia);
        step_[k][next]->setFocus();
        told.push_back(" transcris " + std::to_string(st_.expected));
        say(std::move(told));
    }

    void nextStep() {
        const int k = st_.step;
        const int next = st_.endCol + 1;
        // The row's digits from the subtraction to the digit brought down
        // are the next partial dividend: they turn fuchsia.
        std::string rowText;
        for (int c = st_.firstWorkCol; c <= next; ++c) rowText += step_[k][c]->text();
        restMarks(next);
        for (int c = st_.firstWorkCol; c <= next; ++c) step_[k][c]->setColor(clFuchsia);
        st_.partial = fieldValue(rowText).value_or(0);
        st_.endCol = next;
        st_.step = k + 1;
        st_.phase = State::Phase::Quotient;
        colourDivisor(clFuchsia);
        qzn_[0]->setFocus();
        say({std::to_string(st_.partial) + " divise " + std::to_string(st_.divisor) + " egal "});
    }

    // The marks of a finished step go: every digit's font back to black, the
    // dividend digits used up to column `upTo` and the upper row's digits,
    // whose partial dividend is used up, aqua.
    void restMarks(int upTo) {
        if (st_.step > 1)
            for (Edit* e : step_[st_.step - 1])
                if (e && !e->text().empty()) e->setColor(clAqua);
        for (Edit* e : dvs_) e->setFontColor(clBlack);
        for (int c = 1; c <= kUnitColumn; ++c) {
            dvd_[c]->setFontColor(clBlack);
            if (c <= upTo && !dvd_[c]->text().empty()) dvd_[c]->setColor(clAqua);
            for (int r = 1; r <= kStepRows; ++r)
                if (step_[r][c]) step_[r][c]->setFontColor(clBlack);
        }
    }

    // The end of a division. In a lesson the result is said, a one-digit
    // divisor's remainder first (a longer one's was said with its step), and
    // the next task follows after a pause. In free practice the focus rests
    // on the last row's first cell past the units, whose click reads the
    // result out; a one-digit divisor's division reads it out at once. The
    // mouse is freed either way, so that the pupil can click that cell.
    void finish() {
        restMarks(kUnitColumn);
        qzn_[0]->setFontColor(clNavy);
        st_.phase = State::Phase::Done;
        st_.prompt.clear();
        f_.state.GridIdle = 1;
        if (f_.state.LessonMode) {
            if (!multiDigit()) sayRemainder();
            sayQuotient();
            f_.endMouseLock();
            f_.pause(2);
            f_.BtCancella->click();
            f_.RispondiTu->click();
            return;
        }
        if (multiDigit()) f_.endMouseLock();
        else readOut();
        step_[st_.step][kUnitColumn + 1]->setFocus();
    }

    // The remainder and the quotient said and shown; the number reader takes
    // the focus as it reads, so the caller puts it where it belongs.
    void readOut() {
        sayRemainder();
        sayQuotient();
        f_.endMouseLock();
    }
    void sayRemainder() {
        const std::string remainder = std::to_string(st_.dividend % st_.divisor);
        f_.Rimanenza->setColor(clAqua);
        f_.SpeakPhrase(" reste ");
        f_.Rimanenza->setText(remainder);
        f_.SpeakPhrase(remainder);
        f_.Rimanenza->setColor(clWindow);
    }
    void sayQuotient() {
        f_.RichEdit1->setText("");
        f_.RichEdit1->setColor(clAqua);
        f_.SpeakPhrase("quotient ");
        f_.RichEdit1->setText(std::to_string(st_.dividend / st_.divisor));
        f_.RichEdit1->setColor(clWindow);
    }

    TFormNUM& f_;
    State st_;
    Row dvd_{};
    std::array<Edit*, kDivisorCells> dvs_{};  // [0] = units
    std::array<Edit*, kStepRows> qzn_{};      // [0] = units
    std::array<Row, kStepRows + 1> step_{};    // [k][c], k = 1 .. 6
    std::array<Row, kStepRows + 1> hidden_{};  // [0] = PrDvd, [k] = PrDvk
    OperandRow rowDvd_, rowDvs_;
};

}  // namespace

std::unique_ptr<GridExtension> makeDivisionGrid(TFormNUM& form) { return std::make_unique<DivisionGrid>(form); }

}  // namespace nb::arith
