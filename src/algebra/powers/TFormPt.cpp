#include "algebra/powers/TFormPt.h"

#include "algebra/common/TutorWindowGlue.h"
#include "algebra/powers/CellPlacement.h"
#include "algebra/powers/ExponentForm.h"

namespace nb::alg::powers {

using namespace nb::ui;

namespace {

// The top of the key map, counters and buttons, under the rows' frame.
constexpr int kPanelTop = 390;
// Tops of the number boxes of rows A and B in the frame; exponents stand
// above, under the frame's caption.
constexpr int kRowTop[2] = {40, 98};

Color toColor(Colour c) { return uiColour(c); }

// Columns 104 px apart while the line has room: a box wide enough for four
// characters in the cells' font (longer numbers scroll in it), with its
// brackets, their exponents and the operator around it; a bracket label 6 px
// wide, the first closer 2 px clear of the box, an exponent's label 8 px a
// digit and one more; the operator 17 px after the box while its closers
// leave it room.
constexpr int kBoxWidth = 48, kBoxHeight = 26;
constexpr RowMetrics kMetrics{.firstLeft = 30,
                              .pitch = 104,
                              .frameRight = 1258,
                              .boxWidth = kBoxWidth,
                              .bracketWidth = 6,
                              .closerGap = 2,
                              .exponentDigit = 8,
                              .exponentPad = 1,
                              .operatorLeft = kBoxWidth + 17,
                              .operatorWidth = kOperatorWidth};

}  // namespace

TFormPt::TFormPt(nb::app::AppContext& ctx)
    : ExponentForm(ctx, {"FormPt", kWindowCaption, nb::app::TutorKind::Power, "F"}) {
    build();
    created();
}

TFormPt::~TFormPt() = default;

Edit* TFormPt::cellBox(char row, int k) const {
    if (k < 1 || k > kWidth) return nullptr;
    return cells_[row == 'A' ? 0 : 1][static_cast<std::size_t>(k - 1)].box;
}

// ---------------------------------------------------------------- building

void TFormPt::build() {
    setBounds(0, 0, 1278, 740);
    setFont(tutorFont("MS Sans Serif", 8, clWindowText));

    buildTopLine(*this, "Scrivi il nome");
    // Under the worksheet, never seen: the task position and the partial-result line.
    buildPartialLine(*this, mirror_, shownPartial_, "PtIndEspr");

    worksheet_ = add<RichEdit>("PtRichEspresL");
    worksheet_->setBounds(7, 32, 1260, 218);
    worksheet_->setFont(tutorFont("Verdana", 12, clWindowText));
    worksheet_->setText(tutor_.worksheet.text());
    worksheet_->onChange = [this] {
        if (mirror_.writing() || writingWorksheet_) return;
        handle([&] { tutor_.worksheetChanged(); });
    };

    frame_ = add<GroupBox>("GrBxNumPosNeg");
    frame_->setBounds(7, 254, 1260, kPanelTop - 254);
    frame_->setFont(tutorFont("Verdana", 12, clTeal));
    buildRows(frame_);

    memoSave_ = add<Memo>("MemoAAlg2");
    memoSave_->setBounds(384, 150, 100, 40);
    memoSave_->setVisible(false);
    auto* fatto = add<nb::ui::Label>("FLabFatto");
    fatto->setBounds(880, 40, 20, 13);  // under the worksheet, which hides it

    buildPanel();
    buildButtons();

    bindDisplay();
    worksheetShown_ = worksheet_->text();
    push();
}

void TFormPt::buildRows(GroupBox* frame) {
    for (char letter : {'A', 'B'}) {
        const int top = kRowTop[letter == 'A' ? 0 : 1];
        auto& row = cells_[letter == 'A' ? 0 : 1];
        for (int k = 1; k <= kWidth; ++k) {
            CellControls& cc = row[static_cast<std::size_t>(k - 1)];
            buildOpeners(*this, frame, letter, k, kBoxHeight, cc);
            cc.box = add<Edit>(std::string("REd") + letter + std::to_string(k), frame);
            cc.box->setBounds(0, top, kBoxWidth, kBoxHeight);
            cc.box->setFont(tutorFont("MS Serif", 16, clTeal));
            cc.box->tabStop = true;
            buildClosers(*this, frame, letter, k, kBoxHeight, cc);
            Edit* edit = cc.box;
            // The key-down event carries the Shift state and the key's place on the keyboard.
            edit->onKeyDown = [this](KeyEvent& e) { lastKeyDown_ = e; };
            edit->onKeyPress = [this, letter, k](char32_t& key) {
                const DigitKey d = decodeDigitKey(lastKeyDown_, key);
                lastKeyDown_ = KeyEvent{};
                handle([&] { tutor_.keyPress(letter, k, key, d); });
            };
            edit->onChange = [this, letter, k, edit] {
                if (mirror_.writing() || pushing_) return;
                handle([&] {
                    tutor_.row(letter).cell(k).number.text = edit->text();
                    tutor_.cellChanged(letter, k);
                });
            };
        }
    }
}

void TFormPt::buildPanel() {
    static constexpr CounterDef kCounters[] = {
        {"N° Errors brackets:", "FNmErrPar", clTeal},    {"N° Err.copy number:", "FNmErrCop", clTeal},
        {"N° Err.operator-sign", "FNmErrSgn", clTeal},   {"N° Err. calculation::", "FNmErrClc", clTeal},
        {"N° Total errors:", "FNmErrTot", clNavy},       {"N° TotalExp.maked:", "FEsprSvolte", clNavy}};
    buildExponentPanel(*this, kPanelTop, tutor_.keys(), kCounters,
                       [this](Sym s, const std::string& text) { handle([&] { tutor_.setKeyBox(s, text); }); });
}

void TFormPt::buildButtons() {
    buildExponentButtons(*this, kPanelTop);

    LessonHooks hooks = lessonHooks(tutor_.display.LabInfo8);
    hooks.loadLesson = [this] {
        tutor_.loadLesson();
        ctx_.TaskText = alg::trimUpper(memoText());
    };
    // "Reponds" parses only while the rows' frame is shown.
    hooks.answer = [this] {
        if (frame_->visible()) tutor_.answer();
    };
    wireLessonButtons("F", hooks);
}

// ---------------------------------------------------------------- mirroring

void TFormPt::pull() {
    mirror_.pull();
    for (char letter : {'A', 'B'})
        for (int k = 1; k <= kWidth; ++k) {
            Edit* box = cellBox(letter, k);
            Cell& c = tutor_.row(letter).cell(k);
            if (box->text() != c.number.text) c.number.text = box->text();
        }
    if (worksheet_->text() != worksheetShown_) {
        worksheetShown_ = worksheet_->text();
        tutor_.worksheet.setText(worksheetShown_);
    }
}

void TFormPt::push() {
    shownPartial_ = tutor_.partial;
    mirror_.push();
    const bool was = writingWorksheet_, wasPushing = pushing_;
    writingWorksheet_ = pushing_ = true;
    auto label = [](nb::ui::Label* l, const powers::Label& m) {
        l->setText(m.text);
        l->setFontColor(toColor(m.colour));
    };
    const RowsPlacement places = placeRows(tutor_.row('A'), tutor_.row('B'), kMetrics);
    for (char letter : {'A', 'B'})
        for (int k = 1; k <= kWidth; ++k) {
            const CellControls& cc = cells_[letter == 'A' ? 0 : 1][static_cast<std::size_t>(k - 1)];
            const Cell& c = tutor_.row(letter).cell(k);
            const int top = kRowTop[letter == 'A' ? 0 : 1];
            cc.box->setBounds(places.left(k), top, kBoxWidth, kBoxHeight);
            placeCellLabels(cc, places.cell(letter, k), top, kBoxHeight, top + 2);
            cc.box->writeBack(c.number.text);
            cc.box->setFontColor(toColor(c.number.colour));
            cc.box->setVisible(c.visible);
            for (std::size_t i = 0; i < 3; ++i) {
                label(cc.open[i], c.open[i]);
                label(cc.close[i], c.close[i]);
            }
            for (std::size_t i = 0; i < 4; ++i) label(cc.exp[i], c.exp[i]);
            label(cc.op, c.op);
            cc.op->setText(shownOperator(c.op.text));
        }
    frame_->setFontColor(tutor_.display.frameRed ? clRed : clTeal);
    const std::string ws = tutor_.worksheet.text();
    if (worksheet_->text() != ws) {
        worksheet_->setText(ws);
        worksheet_->setSelection(tutor_.worksheet.caret, 0);
    }
    worksheetShown_ = ws;
    writingWorksheet_ = was;
    pushing_ = wasPushing;
}

}  // namespace nb::alg::powers
