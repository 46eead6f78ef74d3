// The addition and subtraction grids: operand rows, the result cells' key
// family, and the column handlers, each written once for the ten places.
#include "arithmetic/FormNUM.h"
#include "arithmetic/TaskLine.h"

namespace nb::arith {

using namespace nb::ui;

namespace {

int digitOf(const Edit& cell) {
    const std::string& t = cell.text();
    return t.size() == 1 && t[0] >= '0' && t[0] <= '9' ? t[0] - '0' : 0;
}

std::optional<int> labelValue(const Label* l) {
    if (!l || l->text().empty()) return std::nullopt;
    try {
        return std::stoi(l->text());
    } catch (...) {
        return std::nullopt;
    }
}

// Cells joined from the highest place down; empty cells add nothing.
std::string joinRow(const std::array<Edit*, kPlaces>& row) {
    std::string s;
    for (int k = kPlaces; k >= 1; --k) s += row[k - 1]->text();
    return s;
}

}  // namespace

// ---------------------------------------------------------------- operand rows and result cells

// Every cell of an operand row is written by the program alone: a key typed
// in any of them goes to the row, entered at the units as a calculator does.
void TFormNUM::wireOperandRow(OperandRow& row) {
    for (Edit* cell : row.cells) {
        cell->setReadOnly(true);
        cell->onKeyPress = [this, &row](char32_t& key) { operandRowKeyPress(row, key); };
    }
}

// The row takes a digit and Backspace; any other key is swallowed and leaves
// the cells, the typed digits and the calculator field as they were, so that
// what the row shows is always the operand.
void TFormNUM::operandRowKeyPress(OperandRow& row, char32_t& key) {
    const char32_t typed = key;
    key = 0;  // the cells are read-only: the row is written below, never by the key
    const bool digit = typed >= U'0' && typed <= U'9';
    if (!digit && typed != U'\b') return;
    // A lesson's task is the lesson's: its operands stay as they were laid.
    if (state.LessonMode) return;
    state.AdditionAwaited = state.SubtractionAwaited = 1;
    editdiv1->setText("");
    state.TranscriptText.clear();
    if (row.sendsEnd) {
        state.TaskLaidOut = 0;
        SendKeyStroke(vk::End);
    }
    if (digit) {
        // The number shown is what the row's cells hold; one that does not fit
        // (32 bits, or the row's own test) is refused and the row left as it was.
        const std::string reversed = static_cast<char>(typed) + row.reversed;
        const std::string shown = reversed.substr(0, row.cells.size());
        const auto v = operandValue(std::string(shown.rbegin(), shown.rend()));
        if (!v || (row.fits && !row.fits(*v))) {
            ctx_.app.messageBox(kTooLarge, kTooLargeCaption, MsgButtons::Ok, MsgIcon::Warning);
            row.cells[0]->setFocus();
            return;
        }
        row.reversed = reversed;
    } else {
        // Backspace: the row as shown, less its units digit, one place further right.
        row.cells[0]->setText("");
        state.BackspacePressed = 1;
        row.reversed.clear();
    }
    redistributeRow(row);
}

void TFormNUM::redistributeRow(OperandRow& row) {
    if (state.BackspacePressed) {
        row.reversed.clear();
        for (Edit* c : row.cells) row.reversed += c->text();
        state.BackspacePressed = 0;
    }
    if (!row.reversed.empty()) {
        for (Edit* c : row.cells) c->setText("");
        for (std::size_t i = 0; i < row.cells.size() && i < row.reversed.size(); ++i)
            row.cells[i]->setText(std::string(1, row.reversed[i]));
        // Digits beyond the row drop out of the number for good.
        if (row.reversed.size() > row.cells.size()) row.reversed.resize(row.cells.size());
    }
    std::string number;
    for (auto it = row.cells.rbegin(); it != row.cells.rend(); ++it) number += (*it)->text();
    row.cells[0]->setFocus();
    row.field->setText(number);
    row.cells[0]->setFocus();
}

void TFormNUM::operandCellChange(Edit& cell, int k, bool secondRow, GroupBox* box) {
    if (secondRow && k == 1) {
        box->setText("");
        editdiv1->setText("");
        state.TranscriptText.clear();
        RichEdit2->setText("");
    }
    if (cell.text().empty()) {
        cell.setColor(clMenu);
        return;
    }
    cell.setColor(clAqua);
    if (secondRow) cell.setFontColor(place(k).colour);
}

Edit* TFormNUM::awaitedColumn(bool subtraction) const {
    const int k = subtraction ? state.SubtractionAwaited : state.AdditionAwaited;
    return k >= 1 && k <= kPlaces ? (subtraction ? St3 : Ad3)[k - 1] : nullptr;
}

void TFormNUM::resultKeyPress(Edit& cell, char32_t& key, Edit* awaited) {
    editdiv1->setText("");
    state.TranscriptText.clear();
    const char32_t typed = key;
    key = 0;
    if (typed < U'0' || typed > U'9') return;
    if (&cell != awaited && !state.GridIdle) {
        if (awaited) {
            awaited->setFocus();
            awaited->click();
        }
        return;
    }
    // A key is judged even when it writes the digit the cell holds (the same
    // wrong digit typed again): writing an unchanged text runs no change
    // handler, so it is run here.
    const std::string digit(1, static_cast<char>(typed));
    if (cell.text() != digit) cell.setText(digit);
    else if (cell.onChange) cell.onChange();
}

void TFormNUM::colourOperands(const std::array<Edit*, kPlaces>& r1, const std::array<Edit*, kPlaces>& r2, int k,
                              Color c) {
    r1[k - 1]->setColor(c);
    r2[k - 1]->setColor(c);
}

// ---------------------------------------------------------------- addition

void TFormNUM::additionClick(int k) {
    // Only the column awaited answers a click.
    if (Ad3[k - 1] != awaitedColumn(false)) return;
    restartTranscript();
    state.GridIdle = 0;
    SendKeyStroke(vk::End);
    for (int j = 1; j < k; ++j) colourOperands(Ad1, Ad2, j, clAqua);
    if (k >= 3) carry[k - 2]->setFontColor(clTeal);
    if (k == 1) carry[kPlaces - 1]->setFontColor(clTeal);
    colourOperands(Ad1, Ad2, k, clFuchsia);
    std::string carried;
    if (k >= 2 && !carry[k - 1]->text().empty()) {
        carry[k - 1]->setFontColor(clFuchsia);
        carried = carry[k - 1]->text();
    }
    SpeakPhrase(additionPhrase(carried, cellDigit(*Ad1[k - 1]), cellDigit(*Ad2[k - 1])));
}

void TFormNUM::acceptDigit(Edit& cell, const std::string& readerText, const std::string& carryPhrase) {
    ++state.AnswersRight;
    cell.setColor(clAqua);
    RichEdit1->setText("");
    if (carryPhrase.empty()) {
        if (cell.text() == "0") state.ZeroTyped = 1;
        if (cell.text() == "1") state.UnWordShown = 0;
    }
    RichEdit1->setText(readerText);
    if (!carryPhrase.empty()) SpeakPhrase(carryPhrase);
}

void TFormNUM::refuseDigit(Edit& cell, bool toReader) {
    if (toReader) RichEdit1->setText(cell.text());
    cell.setColor(clRed);
    cell.setFontColor(clWhite);
    SpeakText("Non ");
    cell.setFocus();
    countError();
}

// While the grid shows a finished operation, a digit typed into a result
// cell is wiped and the grid's advance goes back to automatic.
bool TFormNUM::wipedWhileIdle(Edit& cell, Byte& manualAdvance) {
    if (!state.GridIdle) return false;
    cell.setText("");
    cell.setColor(clMenu);
    setAdvance(manualAdvance, false);
    return true;
}

void TFormNUM::additionChange(int k) {
    Edit& cell = *Ad3[k - 1];
    restartTranscript();
    if (wipedWhileIdle(cell, state.ManualAdvance)) return;
    if (cell.text().empty()) return;
    if (k == 1) colourOperands(Ad1, Ad2, 1, clFuchsia);
    const int c = k >= 2 ? labelValue(carry[k - 1]).value_or(0) : 0;
    const AdditionDigit d = additionDigit(k, digitOf(*Ad1[k - 1]), digitOf(*Ad2[k - 1]), c);
    if (!d.judged) return;
    if (d.carryOut) carry[k]->setText("1");
    cell.setFontColor(place(k).colour);
    if (cell.text() != std::to_string(d.expected)) {
        // With a carry the reader is not given the wrong digit.
        if (d.carryOut) ChLeggiNumeri->setFocus();
        refuseDigit(cell, !d.carryOut);
        return;
    }
    colourOperands(Ad1, Ad2, k, clAqua);
    state.AdditionAwaited = k + 1;
    acceptDigit(cell, d.carryOut ? std::to_string(d.columnSum) : cell.text(), d.carryOut ? " retiens-un " : "");
    if (k < kPlaces) Ad3[k]->setFocus();
    checkAdditionComplete();
    if (k == kPlaces || state.ManualAdvance || state.SumCompleted) return;
    if (k == 1 && RichOperat->text().size() < 2 && RichDivMol->text().size() < 2) return;
    pause();
    Ad3[k]->click();
}

// Whether a result row holds the calculator's first operand plus (sign +1)
// or minus (sign -1) its second; the row's digits are left in rowText.
bool TFormNUM::rowHoldsResult(const std::array<Edit*, kPlaces>& row, int sign, std::string& rowText) {
    auto a = fieldValue(RichOperat->text());
    auto b = fieldValue(RichDivMol->text());
    rowText = joinRow(row);
    auto r = fieldValue(rowText);
    return a && b && r && *r == *a + sign * *b;
}

void TFormNUM::checkAdditionComplete() {
    if (state.GridIdle) return;
    if (!rowHoldsResult(Ad3, +1, state.SumRowText)) {
        state.SumCompleted = 0;
        return;
    }
    if (state.LessonMode) {
        state.GridIdle = 1;
        setAdvance(state.ManualAdvance, false);
        RichEdit1->setText(state.SumRowText);
        pause(2);
        BtCancella->click();
        RispondiTu->click();
        state.SumCompleted = 1;
    }
    if (!state.LessonMode) {
        state.GridIdle = 1;
        setAdvance(state.ManualAdvance, true);
        RichEdit1->setText(state.SumRowText);
    }
}

// ---------------------------------------------------------------- subtraction

void TFormNUM::subtractionClick(int k) {
    // Only the column awaited answers a click.
    if (St3[k - 1] != awaitedColumn(true)) return;
    restartTranscript();
    state.GridIdle = 0;
    SendKeyStroke(vk::End);
    for (int j = 1; j < k; ++j) colourOperands(St1, St2, j, clAqua);
    borrowLbl[k >= 2 ? k - 2 : kPlaces - 1]->setFontColor(clTeal);

    Edit& m = *St1[k - 1];
    Edit& s = *St2[k - 1];
    Label& label = *borrowLbl[k - 1];
    // A borrow rewrites the labels and the column is worked out again from
    // them: at most a borrow (or a lending 0 turned into 9) and then the
    // subtraction with the new value.
    for (int round = 0; round < 3; ++round) {
        const std::string left = k < kPlaces ? cellDigit(*St1[k]) : std::string();
        const SubtractionStep st = subtractionStep(k, cellDigit(m), cellDigit(s), label.text(), left);
        if (st.kind == SubtractionStep::Kind::None) return;
        if (st.fromLabel) {
            m.setColor(clMenu);
            label.setFontColor(clFuchsia);
        } else {
            m.setColor(clFuchsia);
        }
        s.setColor(clFuchsia);
        switch (st.kind) {
            case SubtractionStep::Kind::Say:
            case SubtractionStep::Kind::Refuse:
                SpeakPhrase(st.phrase);
                return;
            case SubtractionStep::Kind::ResolveMinusOne:
                label.setText("9");
                borrowLbl[k]->setText(st.leftLabel);
                break;
            case SubtractionStep::Kind::Borrow: {
                SpeakPhrase(st.phrase);
                state.BorrowedValue = st.borrowedValue;
                state.LenderValue = st.lenderValue;
                state.LenderAwaited = k + 1;
                Button* lender = prest[k];
                lender->setFontColor(clRed);
                lender->setFocus();
                if (state.ManualAdvanceSub) return;
                const std::string before = label.text();
                pause();
                lender->click();
                if (label.text() == before) return;
                break;
            }
            case SubtractionStep::Kind::None:
                return;
        }
    }
}

void TFormNUM::borrowClick(int j) {
    if (j != state.LenderAwaited) return;
    state.LenderAwaited = 0;
    St1[j - 1]->setColor(clMenu);
    St1[j - 2]->setColor(clMenu);
    borrowLbl[j - 1]->setText(std::to_string(state.LenderValue));
    pause();
    borrowLbl[j - 2]->setText(state.BorrowedValue);
    St3[j - 2]->setFocus();
}

void TFormNUM::subtractionChange(int k) {
    Edit& cell = *St3[k - 1];
    restartTranscript();
    if (wipedWhileIdle(cell, state.ManualAdvanceSub)) return;
    if (!cell.text().empty()) {
        const int e = subtractionExpected(digitOf(*St1[k - 1]), digitOf(*St2[k - 1]), labelValue(borrowLbl[k - 1]));
        cell.setFontColor(place(k).colour);
        if (e <= 9) {
            if (cell.text() == std::to_string(e)) {
                colourOperands(St1, St2, k, clAqua);
                state.SubtractionAwaited = k + 1;
                acceptDigit(cell, cell.text(), "");
                if (k < kPlaces) St3[k]->setFocus();
                checkSubtractionComplete();
                if (k < kPlaces && !state.ManualAdvanceSub) {
                    pause();
                    St3[k]->click();
                }
            } else {
                refuseDigit(cell);
            }
        }
    }
    if (state.LessonMode && state.GridIdle) {
        BtCancella->click();
        RispondiTu->click();
    }
}

void TFormNUM::checkSubtractionComplete() {
    if (state.GridIdle) return;
    if (!rowHoldsResult(St3, -1, state.DifferenceRowText)) return;
    state.GridIdle = 1;
    setAdvance(state.ManualAdvanceSub, true);
    RichEdit1->setText(state.DifferenceRowText);
    pause(2);
}

}  // namespace nb::arith
