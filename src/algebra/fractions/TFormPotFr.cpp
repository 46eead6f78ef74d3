#include "algebra/fractions/TFormPotFr.h"

#include "algebra/common/TutorWindowGlue.h"
#include "algebra/powers/CellPlacement.h"
#include "algebra/powers/ExponentForm.h"

namespace nb::alg::fractions {

using namespace nb::ui;

namespace {

// Columns 104 px apart while the line has room, as in the power tutor: a box
// wide enough for four characters in the cells' font (longer numbers scroll
// in it), with its brackets, their exponents above and the operator after
// them; a bracket label 7 px wide (the widest bracket), the first closer
// 2 px clear of the box, an exponent's label 8 px a digit and one more; the
// operator 19 px after the box while its closers leave it room.
constexpr int kFirstCellLeft = 30;
constexpr int kBoxWidth = 50;
constexpr int kBoxHeight = 26;
constexpr powers::RowMetrics kMetrics{.firstLeft = kFirstCellLeft,
                                      .pitch = 104,
                                      .frameRight = 1258,
                                      .boxWidth = kBoxWidth,
                                      .bracketWidth = 7,
                                      .closerGap = 2,
                                      .exponentDigit = 8,
                                      .exponentPad = 1,
                                      .operatorLeft = kBoxWidth + 19,
                                      .operatorWidth = kOperatorWidth};
// A fraction stands as numerator, bar and denominator; a whole number, and
// every bracket and operator, at the height of the bar.
constexpr int kBarHeight = 20;
struct RowPlace {
    int fractionTop;  // the numerator of a fraction
    int wholeTop() const { return fractionTop + kBoxHeight + kBarHeight / 2 - kBoxHeight / 2; }
    int barTop() const { return fractionTop + kBoxHeight; }
    int denTop() const { return barTop() + kBarHeight; }
};
// Rows A and B in the frame, each exponent over a numerator clear of the
// frame's caption and of the denominators of the row above; the result
// boxes under row B.
constexpr RowPlace kRows[2] = {{40}, {134}};
constexpr int kResultTop = 210;
constexpr int kFrameHeight = 276;
// The panel, the counters and the buttons under the frame.
constexpr int kFrameTop = 184;
constexpr int kPanelTop = kFrameTop + kFrameHeight + 6;

Color shownColour(Colour c) {
    switch (c) {
        case Colour::Red: return clRed;
        case Colour::Blue: return clBlue;
        case Colour::Fuchsia: return clFuchsia;
        case Colour::Navy: return clNavy;
        case Colour::Maroon: return clMaroon;
        case Colour::Olive: return clOlive;
        case Colour::Teal: break;
    }
    return clTeal;
}

Color background(Background b) {
    switch (b) {
        case Background::Aqua: return clAqua;
        case Background::Hint: return clInfoBk;
        case Background::Lime: return clLime;
        case Background::Yellow: return clYellow;
        case Background::Window: break;
    }
    return clWindow;
}

// Control names: row A "REdA3", "REdA3D", "LinA3" beside the labels' names;
// row B "REdB3", "REdB3D", "LinB3".

// The bar's caption drawn in the cells' proportions: each "_" of it stands
// for two in the bar's font, so "___" spans most of a box.
std::string barShown(const std::string& caption) { return std::string(caption.size() * 2, '_'); }

bool sameFocus(const Focus& x, const Focus& y) {
    return x.where == y.where && (x.where != Focus::RowCell || (x.row == y.row && x.k == y.k && x.den == y.den));
}

}  // namespace

TFormPotFr::TFormPotFr(nb::app::AppContext& ctx)
    : ExponentForm(ctx, {"FormPotFr", kWindowCaption, nb::app::TutorKind::Fraction, "F"}) {
    tutor_.setFocusTarget(*this);
    build();
    created();
}

TFormPotFr::~TFormPotFr() = default;

Edit* TFormPotFr::cellBox(char row, int k, bool den) const {
    if (!Row::has(k)) return nullptr;
    const CellControls& cc = cells_[row == 'A' ? 0 : 1][static_cast<std::size_t>(k - 1)];
    return den ? cc.den : cc.box;
}

// ---------------------------------------------------------------- building

void TFormPotFr::build() {
    setBounds(0, 0, 1278, 764);  // the whole window, frame included, on a 768-line screen
    setFont(tutorFont("MS Sans Serif", 8, clWindowText));

    buildTopLine(*this, "Scrivi il nome");
    // Under the worksheet, never seen: the task position and the partial-result line.
    buildPartialLine(*this, mirror_, shownPartial_, "PtIndEspr");

    worksheet_ = add<RichEdit>("PtFrRichEspresL");
    worksheet_->setBounds(7, 30, 1260, kFrameTop - 34);
    worksheet_->setFont(tutorFont("Verdana", 12, clWindowText));
    worksheet_->setText(tutor_.worksheet.text());
    watchWorksheet();

    frame_ = add<GroupBox>("GrBxNumPosNeg");
    frame_->setBounds(7, kFrameTop, 1260, kFrameHeight);
    frame_->setFont(tutorFont("Verdana", 12, clTeal));
    buildRows(frame_);
    buildResultBoxes(frame_);

    memoSave_ = add<Memo>("MemoAAlg2");
    memoSave_->setBounds(384, 150, 100, 40);
    memoSave_->setVisible(false);
    auto* fatto = add<nb::ui::Label>("FLabFatto");
    fatto->setBounds(880, 40, 20, 13);  // under the worksheet, which hides it

    buildPanel();
    buildButtons();

    bindDisplay();
    mirror_.bindWorksheet(worksheet_, &tutor_.worksheet);
    push();
}

void TFormPotFr::buildRows(GroupBox* frame) {
    for (char letter : {'A', 'B'}) {
        const RowPlace& place = kRows[letter == 'A' ? 0 : 1];
        const int whole = place.wholeTop();
        auto& row = cells_[letter == 'A' ? 0 : 1];
        for (int k = 1; k <= kWidth; ++k) {
            CellControls& cc = row[static_cast<std::size_t>(k - 1)];
            const int left = kFirstCellLeft;  // placed with the rows' placement at each push
            powers::buildOpeners(*this, frame, letter, k, kBoxHeight, cc);
            auto box = [&](const std::string& n) {
                auto* e = add<Edit>(n, frame);
                e->setBounds(left, whole, kBoxWidth, kBoxHeight);
                e->setFont(tutorFont("MS Serif", 16, clTeal));
                e->tabStop = true;
                return e;
            };
            const std::string name = std::string("REd") + letter + std::to_string(k);
            cc.box = box(name);
            cc.den = box(name + "D");
            cc.den->setBounds(left, place.denTop(), kBoxWidth, kBoxHeight);
            cc.den->setVisible(false);
            cc.bar = add<nb::ui::Label>(std::string("Lin") + letter + std::to_string(k), frame);
            cc.bar->setBounds(left + 4, place.barTop(), kBoxWidth - 8, kBarHeight);
            cc.bar->setFont(tutorFont("Arial", 10, clTeal, true));
            cc.bar->autoSize = false;  // the line ends where its fraction does, whatever its face
            cc.bar->setVisible(false);
            powers::buildClosers(*this, frame, letter, k, kBoxHeight, cc);

            Edit* num = cc.box;
            Edit* den = cc.den;
            // The key-down event carries the Shift state and the key's place on the keyboard.
            num->onKeyDown = [this](KeyEvent& e) { lastKeyDown_ = e; };
            num->onKeyPress = [this, letter, k](char32_t& key) {
                const DigitKey d = decodeDigitKey(lastKeyDown_, key);
                lastKeyDown_ = KeyEvent{};
                handle([&] { tutor_.numeratorKey(letter, k, key, d); });
            };
            num->onChange = [this, letter, k, num] {
                if (mirror_.writing() || pushing_) return;
                handle([&] {
                    tutor_.row(letter).cell(k).number.text = num->text();
                    tutor_.numeratorChanged(letter, k);
                });
            };
            den->onKeyDown = [this](KeyEvent& e) { lastKeyDown_ = e; };
            den->onKeyPress = [this, letter, k](char32_t& key) {
                key = plainDigit(key);
                if (key == 0) return;
                handle([&] { tutor_.denominatorKey(letter, k, key); });
            };
            den->onChange = [this, letter, k, den] {
                if (mirror_.writing() || pushing_) return;
                handle([&] {
                    tutor_.row(letter).cell(k).den.text = den->text();
                    tutor_.denominatorChanged(letter, k);
                });
            };
        }
    }
}

void TFormPotFr::buildResultBoxes(GroupBox* frame) {
    auto box = [&](const char* name, int top) {
        auto* e = add<Edit>(name, frame);
        e->setBounds(kFirstCellLeft, top, kBoxWidth, kBoxHeight);
        e->setFont(tutorFont("MS Serif", 16, clBlack));
        e->setVisible(false);
        return e;
    };
    resultNum_ = box("EdRisNmr", kResultTop);
    resultDen_ = box("EdRisDnm", kResultTop + kBoxHeight + 4);
    for (bool den : {false, true}) {
        Edit* e = den ? resultDen_ : resultNum_;
        e->onKeyDown = [this](KeyEvent& ev) { lastKeyDown_ = ev; };
        e->onKeyPress = [this, den](char32_t& key) {
            key = plainDigit(key);
            if (key == 0) return;
            handle([&] { tutor_.resultKey(den, key); });
        };
        e->onChange = [this, den, e] {
            if (mirror_.writing() || pushing_) return;
            handle([&] {
                (den ? tutor_.board.result.den : tutor_.board.result.num).text = e->text();
                tutor_.resultChanged(den);
            });
        };
    }
    resultCaption_ = add<nb::ui::Label>("LbRisOpr", frame);
    resultCaption_->setBounds(kFirstCellLeft + kBoxWidth + 6, kResultTop + 18, 90, 16);
    resultCaption_->setFont(tutorFont("Small Fonts", 9, clRed));
    resultCaption_->setVisible(false);
}

void TFormPotFr::buildPanel() {
    static constexpr CounterDef kCounters[] = {
        {"N° Errors brackets:", "FNmErrPar", clTeal},  {"N° Err.copy number:", "FNmErrCop", clTeal},
        {"N° Err.operator-sign:", "FNmErrSgn", clTeal}, {"N° Err. calculation:", "FNmErrClc", clTeal},
        {"N° Total Exp.maked:", "FEsprSvolte", clNavy}, {"N° Total errors:", "FNmErrTot", clTeal}};
    powers::buildExponentPanel(*this, kPanelTop, tutor_.keys(), kCounters,
                       [this](Sym s, const std::string& text) { handle([&] { tutor_.setKeyBox(s, text); }); });
}

void TFormPotFr::buildButtons() {
    powers::buildExponentButtons(*this, kPanelTop);

    LessonHooks hooks = lessonHooks(tutor_.display.LabInfo8);
    hooks.loadLesson = [this] {
        tutor_.loadLesson();
        ctx_.TaskText = trimUpper(memoText());
    };
    hooks.testHint = kHintTest;
    wireLessonButtons("F", hooks);
}

// ---------------------------------------------------------------- mirroring

void TFormPotFr::pull() {
    mirror_.pull();
    for (char letter : {'A', 'B'})
        for (int k = 1; k <= kWidth; ++k) {
            Cell& c = tutor_.row(letter).cell(k);
            if (cellBox(letter, k)->text() != c.number.text) c.number.text = cellBox(letter, k)->text();
            if (cellBox(letter, k, true)->text() != c.den.text) c.den.text = cellBox(letter, k, true)->text();
        }
    ResultBoxes& r = tutor_.board.result;
    if (resultNum_->text() != r.num.text) r.num.text = resultNum_->text();
    if (resultDen_->text() != r.den.text) r.den.text = resultDen_->text();
    // The box the pupil is in, wherever the focus came from (a click, Tab).
    const Control* now = application().focused();
    std::optional<Focus> at;
    if (now == resultNum_) at = Focus{Focus::ResultNum, 'B', 1, false};
    else if (now == resultDen_) at = Focus{Focus::ResultDen, 'B', 1, false};
    for (char letter : {'A', 'B'})
        for (int k = 1; k <= kWidth && !at; ++k)
            for (bool den : {false, true})
                if (now == cellBox(letter, k, den)) at = Focus{Focus::RowCell, letter, k, den};
    if (at) tutor_.board.focus = focused_ = *at;
}

namespace {
// The numerators of a sum typed over one common denominator stand side by side
// over one bar: the cell holding the denominator, then the aqua cells after it
// that have none of their own.
bool inCommonNumerator(const Row& row, int k) {
    const Cell& c = row.cell(k);
    return c.visible && c.numberBg == Background::Aqua && !c.denVisible;
}
// The first cell of the common bar over cell k, or 0.
int commonBarStart(const Row& row, int k) {
    int s = k;
    while (s > 1 && inCommonNumerator(row, s)) --s;
    const Cell& first = row.cell(s);
    if (!first.visible || !first.barVisible || !first.denVisible || first.numberBg != Background::Aqua) return 0;
    return s < k || (k < kWidth && inCommonNumerator(row, k + 1)) ? s : 0;
}
// The last cell under the common bar that starts at s.
int commonBarEnd(const Row& row, int s) {
    int e = s;
    while (e < kWidth && inCommonNumerator(row, e + 1)) ++e;
    return e;
}
}  // namespace

void TFormPotFr::pushCell(char letter, int k, const powers::RowsPlacement& places) {
    const CellControls& cc = cells_[letter == 'A' ? 0 : 1][static_cast<std::size_t>(k - 1)];
    const Row& row = tutor_.row(letter);
    const Cell& c = row.cell(k);
    const RowPlace& place = kRows[letter == 'A' ? 0 : 1];
    const int left = places.left(k);
    const int barStart = letter == 'B' ? commonBarStart(row, k) : 0;
    const int barEnd = barStart ? commonBarEnd(row, barStart) : 0;
    // A numerator over a bar without a denominator of its own (a term of a
    // sum laid out over one common denominator) stands raised too.
    const bool fraction = c.denVisible || c.barVisible || barStart != 0;
    const int top = fraction ? place.fractionTop : place.wholeTop();
    cc.box->writeBack(c.number.text);
    cc.box->setFontColor(shownColour(c.number.colour));
    cc.box->setColor(background(c.numberBg));
    cc.box->setBounds(left, top, kBoxWidth, kBoxHeight);
    cc.box->setVisible(c.visible);
    cc.den->writeBack(c.den.text);
    cc.den->setFontColor(shownColour(c.den.colour));
    cc.den->setColor(background(c.denBg));
    cc.den->setBounds(left + c.denShift, place.denTop(), kBoxWidth, kBoxHeight);
    cc.den->setVisible(c.visible && c.denVisible);
    // A common bar spans every numerator over it; any other is as wide as
    // its caption.
    const int barCells = barStart == k ? barEnd - k + 1 : 1;
    const auto restChars = static_cast<int>(barShown(kBar).size());
    const auto ownChars = static_cast<int>(barShown(c.barCaption).size());
    const int barWidth =
        barCells > 1 ? places.left(barEnd) - left + kBoxWidth - 8 : (kBoxWidth - 8) * ownChars / restChars;
    const int barChars = restChars * barWidth / (kBoxWidth - 8);
    cc.bar->setText(std::string(static_cast<std::size_t>(barChars), '_'));
    cc.bar->setBounds(left + 4, place.barTop(), barWidth, kBarHeight);
    cc.bar->setVisible(c.visible && c.barVisible);
    cc.bar->setFontColor(shownColour(c.number.colour));
    auto label = [](nb::ui::Label* l, const Label& m) {
        l->setText(m.text);
        l->setFontColor(shownColour(m.colour));
    };
    for (std::size_t i = 0; i < 3; ++i) {
        label(cc.open[i], c.open[i]);
        label(cc.close[i], c.close[i]);
    }
    for (std::size_t i = 0; i < 4; ++i) label(cc.exp[i], c.exp[i]);
    label(cc.op, c.op);
    cc.op->setText(shownOperator(c.op.text));
    // An operator between two numerators over one bar stands at their height.
    const bool opOverBar = barStart != 0 && k < barEnd;
    const powers::CellSpans& spans = places.cell(letter, k);
    powers::placeCellLabels(cc, spans, place.wholeTop(), kBoxHeight,
                            (opOverBar ? place.fractionTop : place.wholeTop()) + 2);
    // The number's exponent stands over the number, wherever the number stands.
    const powers::Span& own = spans.exp[ExpNumber];
    cc.exp[ExpNumber]->setBounds(own.left, powers::exponentTop(top), own.width, powers::kExponentHeight);
}

void TFormPotFr::pushResultBoxes(const powers::RowsPlacement& places) {
    const ResultBoxes& r = tutor_.board.result;
    // The boxes stand under the row-B cell they serve (cell 1 at first), the
    // label beside them.
    const int left = places.left(std::max(1, std::min(kWidth, r.cell)));
    auto box = [&](Edit* e, const Label& m, bool visible, Background bg, int top) {
        e->writeBack(m.text);
        e->setVisible(visible);
        e->setColor(background(bg));
        e->setBounds(left, top, kBoxWidth, kBoxHeight);
    };
    box(resultNum_, r.num, r.numVisible, r.numBg, kResultTop);
    box(resultDen_, r.den, r.denVisible, r.denBg, kResultTop + kBoxHeight + 4);
    resultCaption_->setText(r.caption);
    resultCaption_->setFontColor(r.captionColour);
    resultCaption_->setVisible(r.captionVisible);
    resultCaption_->setBounds(left + kBoxWidth + 6, kResultTop + 18, 90, 16);
}

void TFormPotFr::push() {
    shownPartial_ = tutor_.board.partial;
    mirror_.push();
    const bool wasPushing = pushing_;
    pushing_ = true;
    const powers::RowsPlacement places = powers::placeRows(tutor_.board.a, tutor_.board.b, kMetrics);
    for (char letter : {'A', 'B'})
        for (int k = 1; k <= kWidth; ++k) pushCell(letter, k, places);
    pushResultBoxes(places);
    frame_->setFontColor(tutor_.display.frameRed ? clRed : clTeal);
    pushing_ = wasPushing;
    // A move of the focus that a handler or a service made on the board.
    if (!sameFocus(tutor_.board.focus, focused_)) {
        focused_ = tutor_.board.focus;
        if (Edit* e = focusBox(focused_)) e->setFocus();
    }
}

// A key typed into a box that takes no exponents (a denominator, a result
// box): a digit key is its digit, whatever the keyboard puts on it; the
// exponent keys type nothing there.
char32_t TFormPotFr::plainDigit(char32_t key) {
    const DigitKey d = decodeDigitKey(lastKeyDown_, key);
    lastKeyDown_ = KeyEvent{};
    if (d.role == DigitKey::Digit) return d.ch();
    if (d.role == DigitKey::Exponent) return 0;
    return key;
}

// ---------------------------------------------------------------- TutorWindow

Edit* TFormPotFr::focusBox(const Focus& f) const {
    switch (f.where) {
        case Focus::ResultNum: return resultNum_;
        case Focus::ResultDen: return resultDen_;
        case Focus::RowCell: break;
    }
    return cellBox(f.row, f.k, f.den);
}

void TFormPotFr::applyFocus(const Focus& f) {
    tutor_.board.focus = f;
    push();
    focused_ = f;
    if (Edit* e = focusBox(f)) e->setFocus();
}

}  // namespace nb::alg::fractions
