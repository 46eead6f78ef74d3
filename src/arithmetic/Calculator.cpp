// The calculator fields, the place-value panel and the number reader.
#include "arithmetic/FormNUM.h"
#include "arithmetic/TaskLine.h"

namespace nb::arith {

using namespace nb::ui;

// Turns typed numbers into place digits, spoken words and judged answers. An edited operand or the
// reader field names itself in state.Source, is split into state.PlaceDigits (billions at index 0,
// units at 9) and is shown in the place cells, which the stacks and bars then draw. Words go into
// RichEdit2, whose change handler speaks them. Results typed in RichProdot pass through
// judgeResult, which compares them with taskResult and moves a lesson on. Source must be set
// before splitting, and splitting must come before showing.
std::optional<std::int64_t> fieldValue(const std::string& t) {
    // Eighteen digits stay below the 64-bit limit, so the loop cannot overflow; an empty or longer
    // text has no value.
    if (t.empty() || t.size() > 18) return std::nullopt;
    std::int64_t v = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

namespace {

std::string trimmedUpper(const std::string& t) { return prepareTaskText(t); }

}  // namespace

// Runs for either operand; first picks the field, its colours and its grid row. Nothing happens
// while TaskLaidOut is set, so a task being written into the fields does not trigger it.
void TFormNUM::operandFieldChange(bool first) {
    if (state.TaskLaidOut) return;
    RichEdit* field = first ? RichOperat : RichDivMol;
    if (first) {
        RichOperat->setColor(clAqua);
        RichDivMol->setColor(clInfoBk);
    } else {
        RichDivMol->setColor(clAqua);
        RichOperat->setColor(clInfoBk);
    }
    RichProdot->setColor(clWhite);
    RichEdit1->setColor(clWhite);
    RichEdit1->setFontColor(clBlack);
    if (first) RichDivMol->setText("");
    // Assigned after the second field is cleared, so the split below reads this field whatever the
    // clearing set off.
    state.Source = first ? PlaceSource::Operand1 : PlaceSource::Operand2;
    if (field->text().empty()) {
        RichEdit2->setText("");
        return;
    }
    // A text that is not a plain number leaves the operand value, the place digits and the grid as
    // they were.
    auto v = fieldValue(field->text());
    if (!v) return;
    (first ? state.Operand1Value : state.Operand2Value) = *v;
    state.ReaderNumber = *v;
    RichProdot->setText("");
    Rimanenza->setText("");
    splitPlaceDigits();
    showPlaceDigits();

    const auto& f = ctx_.flags;
    if (f.AdditionArea || f.SubtractionArea) {
        state.AdditionAwaited = state.SubtractionAwaited = 1;  // a new sum starts at the units
        auto& row = f.AdditionArea ? (first ? Ad1 : Ad2) : (first ? St1 : St2);
        // Grid rows run from the units upwards, the digits from the billions down: for 472 row[0]
        // gets 2, row[1] gets 7 and row[2] gets 4.
        for (int k = 1; k <= kPlaces; ++k) row[k - 1]->setText(std::to_string(state.PlaceDigits[kPlaces - k]));
    } else if (f.MultiplicationArea && mult_) {
        mult_->layOperand(first, field->text());
    } else if (f.DivisionArea && div_) {
        div_->layOperand(first, field->text());
    }

    ChLeggiNumeri->setFocus();
    RichEdit2->setText(ctx_.speech.NumberToWords(state.ReaderNumber));
    // A second operand of 1 entered outside a driver run or lesson always reads "un". Otherwise
    // only the first number gets that chance: UnWordShown is raised by it, whether it is 1 or not.
    const bool once = first || state.DriverActive || state.LessonMode;
    if (!once) {
        if (state.ReaderNumber == 1) RichEdit2->setText("un");
    } else if (!state.UnWordShown) {
        if (state.ReaderNumber == 1) RichEdit2->setText("un");
        state.UnWordShown = 1;
    }
    field->setFocus();
}

void TFormNUM::splitPlaceDigits() {
    const Edit* src = state.Source == PlaceSource::Operand1   ? static_cast<Edit*>(RichOperat)
                      : state.Source == PlaceSource::Operand2 ? static_cast<Edit*>(RichDivMol)
                                                               : static_cast<Edit*>(RichEdit1);
    // A text that cannot be split keeps the previous digits.
    if (auto d = arith::splitPlaceDigits(trimmedUpper(src->text()))) state.PlaceDigits = *d;
}

void TFormNUM::showPlaceDigits() {
    for (int i = 0; i < kPlaces; ++i) placeCells[i]->setText(std::to_string(state.PlaceDigits[i]));
}

// Draws one digit as a pile of pieces; s is 0 for units, 1 for tens, 2 for hundreds. All pieces
// are hidden first, so a smaller digit leaves none behind: 3 in the units shows U1 to U3, 0 shows
// only U0, and an empty cell shows nothing.
void TFormNUM::placeStack(int s) {
    static const char* const zero[] = {"U0", "D0", "C0"};
    static const char* const prefix[] = {"U", "d", "c"};
    find(zero[s])->hide();
    for (int n = 1; n <= 9; ++n) find(prefix[s] + std::to_string(n))->hide();
    const std::string& t = placeCells[9 - s]->text();
    if (t.size() != 1 || t[0] < '0' || t[0] > '9') return;
    int d = t[0] - '0';
    if (d == 0) find(zero[s])->show();
    for (int n = 1; n <= d; ++n) find(prefix[s] + std::to_string(n))->show();
}

void TFormNUM::placeBars() {
    const int foot = find("c1")->top() + 24;
    // Thousands and millions: one bar for the three digits of the group, its
    // foot level with the hundreds stack.
    auto group = [&](const char* name, int hi) {
        Control* bar = find(name);
        // hi is the index of the group's highest digit: for 45072 the thousands group holds 0, 4,
        // 5 and gives 45.
        int v = 100 * state.PlaceDigits[hi] + 10 * state.PlaceDigits[hi + 1] + state.PlaceDigits[hi + 2];
        int h = groupBarHeight(v);
        if (v == 0) {
            bar->setBounds(bar->left(), bar->top(), bar->width(), 30);
            bar->hide();
            return;
        }
        // The top moves up by the height, so bars of different values stand on the same foot.
        bar->setBounds(bar->left(), foot - h, bar->width(), h);
        bar->show();
    };
    group("BitBMll", 4);
    group("BitBMln", 1);
    Control* bar = find("BitBMlrd");
    const int r = placeCells[0]->top() - 65;
    const int b = state.PlaceDigits[0];
    if (placeCells[0]->text().empty() || b == 0) {
        bar->setBounds(bar->left(), r, bar->width(), 30);
        bar->hide();
    } else {
        // Integer division makes the height 30 for digits 1 to 4 and 31 for 5 to 9; the foot stays
        // at r + 30.
        int h = b * 100 / 500 + 30;
        bar->setBounds(bar->left(), r - h + 30, bar->width(), h);
        bar->show();
    }
}

// A digit is taken while the field holds at most maxChars characters besides
// the selection the digit replaces.
void TFormNUM::calcKeyPress(Edit& e, char32_t& key, int maxChars) {
    // A key set to 0 is dropped. That includes Return and backspace, so a caller that wants them
    // must handle them first. With maxChars 9, a tenth digit is the last one taken.
    if (key < U'0' || key > U'9' || e.length() - e.selLength() > maxChars) key = 0;
}

void TFormNUM::readerKeyPress(char32_t& key) {
    const std::string& t = RichEdit1->text();
    if (t.size() <= 9 && (key < U'0' || key > U'9')) key = 0;
    if (key == 0 || t.empty()) return;
    auto v = fieldValue(t);
    // A digit typed at the end of 214748363 gives at most 2147483639, which still fits a signed
    // 32-bit integer; from 214748364 on no further digit is taken.
    if (t.size() + 1 > 10 || !v || *v >= 214748364) key = 0;
}

void TFormNUM::resultFieldKey(char32_t& key) {
    // In a lesson of a grid's section the result is worked in the grid:
    // the calculator's result field takes no key.
    if (state.LessonMode && !ctx_.flags.MixedOperations) key = 0;
    if (key == U'\r') {
        key = 0;
        judgeResult(ResultEntry::Return);
        return;
    }
    if (key == U'\b') {
        // The last digit (or the selection) taken back, as in the grid's
        // rows; what is left is not judged until it is typed on or Return.
        key = 0;
        // Raised only around applyChar, so a change handler run inside it can tell a deletion from
        // typing.
        takingBack_ = true;
        RichProdot->applyChar(U'\b');
        takingBack_ = false;
        return;
    }
    calcKeyPress(*RichProdot, key, 9);
}

void TFormNUM::RISPONDIClick() { judgeResult(ResultEntry::Button); }

void TFormNUM::judgeResult(ResultEntry how) {
    // A copy, because the clicks and field updates below may change the field while the answer is
    // still needed.
    const std::string typed = RichProdot->text();
    // Return on an empty field, and Return or "Rispondi" on the answer just
    // judged, have nothing new to judge: an answer counts once, right or wrong.
    const bool asked = how == ResultEntry::Return || how == ResultEntry::Button;
    if (how == ResultEntry::Return && typed.empty()) return;
    if (asked && !typed.empty() && typed == state.ResultJudged) return;
    // Any different text forgets the judged answer, so a wrong 12 cut back to 1 and typed again as
    // 12 is judged, and counted, once more.
    if (typed != state.ResultJudged) state.ResultJudged.clear();
    RichProdot->setColor(clWhite);
    RichDivMol->setColor(clInfoBk);
    RichOperat->setColor(clInfoBk);
    state.DriverActive = 0;
    Rimanenza->setText("");
    RichProdot->setFocus();
    if (!typed.empty()) {
        auto a = fieldValue(RichOperat->text());
        auto b = fieldValue(RichDivMol->text());
        auto t = fieldValue(typed);
        if (a && b && t) {
            state.Operand1Value = *a;
            state.Operand2Value = *b;
            state.TypedResult = *t;
            char op = state.CalcAdd ? '+' : state.CalcSubtract ? '-' : state.CalcMultiply ? '*' : state.CalcDivide ? '/' : 0;
            // With no operation chosen the expected result is 0. The remainder below needs a
            // divisor other than 0, so taskResult must give no value for a zero divisor.
            std::optional<std::int64_t> e = op ? taskResult(op, *a, *b) : std::optional<std::int64_t>(0);
            if (e) {
                if (op == '/' && *a % *b != 0) Rimanenza->setText(std::to_string(*a % *b));
                // An answer is judged while being typed only once it has as many digits as the
                // expected one. For 144, typing 14 just prompts and 145 is an error, but 14 with
                // Return is judged wrong at once. Leading zeros do not count, since the numbers
                // are compared.
                const bool whole = std::to_string(*t).size() == std::to_string(*e).size();
                if (how == ResultEntry::TakenBack || (!whole && how != ResultEntry::Return)) {
                    state.CalcResultRight = 0;
                    Controllo->setText("   Reponds");
                    Controllo->setFontColor(clNavy);
                    RichProdot->setColor(clAqua);
                } else if (*t == *e) {
                    state.ResultJudged = typed;
                    ++state.AnswersRight;
                    Controllo->setText("   correct");
                    state.CalcResultRight = 1;
                    RichProdot->setColor(clAqua);
                    RichProdot->setFontColor(clNavy);
                    RichDivMol->setColor(clInfoBk);
                    RichOperat->setColor(clInfoBk);
                    Controllo->setFontColor(clNavy);
                    // Emptied first, so the text set next is a change even if the reader already
                    // held this number.
                    RichEdit1->setText("");
                    RichEdit1->setText(RichProdot->text());
                    // Without a task text both counts can be 0: the closing words are then
                    // skipped, but the stop button is still clicked.
                    if (state.TaskPosition >= state.TaskTextLength) {
                        if (state.TaskPosition != 0) {
                            IndPrzComp->setText(std::to_string(state.TaskPosition));
                            sayFin();
                        }
                        BtStopLez->click();
                    }
                    RichProdot->setFocus();
                } else {
                    state.ResultJudged = typed;
                    Controllo->setText("    erreur");
                    Controllo->setFontColor(clRed);
                    countError();
                    state.CalcResultRight = 0;
                    RichProdot->setColor(clWhite);
                    RichProdot->setFontColor(clRed);
                    RichDivMol->setColor(clInfoBk);
                    RichOperat->setColor(clInfoBk);
                    SpeakText("Non ");
                    RichEdit1->setText("");
                    Rimanenza->setText("");
                    RichProdot->setFocus();
                }
            }
        }
        // Frees the operand fields to react to edits again, even when one of the numbers could not
        // be read.
        state.TaskLaidOut = 0;
    }
    // Comes last, so whatever the click starts finds TaskLaidOut already cleared and the answer
    // recorded.
    if (state.CalcResultRight && state.LessonMode) {
        if (state.TaskPosition < state.TaskTextLength) {
            RispondiTu->click();
        } else {
            IndPrzComp->setText(std::to_string(state.TaskPosition));
            sayFin();
        }
    }
}

void TFormNUM::LeggiClick() {
    state.Source = PlaceSource::Reader;
    if (RichEdit1->text().empty()) {
        RichEdit2->setText("");
        for (int i = 7; i < kPlaces; ++i) placeCells[i]->setText("0");
        return;
    }
    auto n = fieldValue(RichEdit1->text());
    if (!n) return;
    state.ReaderNumber = *n;
    // Drops leading zeros, 007 becoming 7, before the field is split into places.
    RichEdit1->setText(std::to_string(*n));
    if (!state.UnWordShown) {
        if (*n == 1) RichEdit2->setText("un");
        state.UnWordShown = 1;
    }
    if (ctx_.flags.GridOperationOpen) {
        if (state.ZeroTyped) {
            RichEdit2->setText("zero ");
            state.ZeroTyped = 0;
        }
    } else if (*n == 0) {
        RichEdit2->setText("zero");
        ctx_.app.sleep(2);
    }
    splitPlaceDigits();
    showPlaceDigits();
    ChLeggiNumeri->setFocus();
    if (BtAiuto->enabled()) BtAiuto->setEnabled(false);
    {
        // Input is held only for this scope, while the words are made and set, and is released
        // before the focus returns.
        Application::InputBlock block(ctx_.app);
        RichEdit2->setText(ctx_.speech.NumberToWords(*n));
    }
    RichEdit1->setFocus();
}

void TFormNUM::RichEdit2Change() {
    const std::string t = RichEdit2->text();
    if (ctx_.flags.ReaderVoiceOff) {
        // Remembered even when silent, so turning the voice on does not make old words count as
        // new.
        state.LastWords = t;
        return;
    }
    // Unchanged words are not repeated; emptying the field resets LastWords, so the same number
    // can be read again afterwards.
    if (!t.empty() && t != state.LastWords) ctx_.speech.ReadAloud(t + " ");
    state.LastWords = t;
}

}  // namespace nb::arith
