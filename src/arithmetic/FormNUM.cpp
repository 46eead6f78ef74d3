// The arithmetic tutor's window: its own handlers (creation, showing,
// settings, lesson buttons, mouse lock), the shared speech helpers, the
// transcript and "Efface tous". Its controls are built and wired in
// FormNUMBuild.cpp.
#include "arithmetic/FormNUM.h"

#include <memory>
#include <utility>

namespace nb::arith {

using namespace nb::ui;

namespace {

// The window holds the calculator, the grids, the lesson buttons and, at
// its right, the place-value panel (FormNUMBuild.cpp lays them out).
constexpr int kWindowWidth = 1260;

}  // namespace

Font boldVerdana(int size, Color c) {
    Font f;
    f.name = "Verdana";
    f.size = size;
    f.color = c;
    f.style.bold = true;
    return f;
}

// The teal bold of the window, in the narrower Arial.
Font readableFont(int size) {
    Font f = boldVerdana(size, clTeal);
    f.name = "Arial";
    return f;
}

std::string cellDigit(const Edit& cell) { return cell.text().empty() ? std::string("0") : cell.text(); }

// ---------------------------------------------------------------- the parts the shell and the speech engine see

class TFormNUM::TutorPart : public app::Tutor {
public:
    explicit TutorPart(TFormNUM& f) : app::Tutor(app::TutorKind::Arithmetic), f_(f) {}
    ui::Form* form() override { return &f_; }
    double lessonStartTime() const override { return f_.state.LessonStartTime; }
    int tasksGiven() const override { return f_.state.TasksGiven; }
    int answersRight() const override { return f_.state.AnswersRight; }
    std::optional<app::ColumnFigures> columnFigures() const override { return f_.state.Test.report(f_.figures()); }
    // A test stopped before its "Fin " ends now.
    void testEnded() override {
        app::ColumnFigures c = f_.figures();
        c.end = f_.ctx_.clock.now();
        f_.state.Test.end(c);
    }
    void setTimingStarted(app::Byte b) override { f_.state.TimingStarted = b; }
    void setTaskTextCopy(const std::string& t) override { f_.state.TaskTextCopy = t; }
    void sectionOpened() override { f_.openAfresh(); }
    void sectionResumed() override { f_.resume(); }

private:
    TFormNUM& f_;
};

class TFormNUM::SettingsPart : public speech::ArithmeticSettings {
public:
    explicit SettingsPart(TFormNUM& f) : f_(f) {}
    bool voiceOn() const override { return !f_.ctx_.flags.ReaderVoiceOff; }
    bool withMessages() const override { return f_.ChMostraOper->checked(); }
    bool anyAreaSet() const override {
        const auto& fl = f_.ctx_.flags;
        return fl.AdditionArea || fl.SubtractionArea || fl.MultiplicationArea || fl.DivisionArea;
    }
    void showReading(const std::string& text) override { f_.EditOper->setText(text); }

private:
    TFormNUM& f_;
};

// ---------------------------------------------------------------- construction

TFormNUM::TFormNUM(app::AppContext& ctx)
    : Form(ctx.app, "FormNUM", "Quillora Numbrel - Op\xC3\xA9rations math\xC3\xA9matiques"),
      ctx_(ctx),
      tutor_(std::make_unique<TutorPart>(*this)),
      settings_(std::make_unique<SettingsPart>(*this)) {
    setBounds(0, 0, kWindowWidth, 736);
    Font f = font();
    f.color = clTeal;
    f.style.bold = true;
    setFont(f);
    // Back from the report or the guide a button opened, the pupil's keys
    // go on in the grid.
    returnFocusToBox = true;
    build();
    wire();
    // The multiplication and division grids plug into the window's boxes.
    ownMult_ = makeMultiplicationGrid(*this);
    ownDiv_ = makeDivisionGrid(*this);
    setMultiplicationGrid(ownMult_.get());
    setDivisionGrid(ownDiv_.get());
    ctx_.arithmetic = tutor_.get();
    ctx_.speech.setArithmeticSettings(settings_.get());
    FormCreate();
}

TFormNUM::~TFormNUM() {
    if (ctx_.arithmetic == tutor_.get()) ctx_.arithmetic = nullptr;
    if (ctx_.speech.arithmeticSettings() == settings_.get()) ctx_.speech.setArithmeticSettings(nullptr);
}

app::Tutor& TFormNUM::tutor() { return *tutor_; }
speech::ArithmeticSettings& TFormNUM::settings() { return *settings_; }

// ---------------------------------------------------------------- window and settings

void TFormNUM::FormCreate() {
    for (Button* b : {ASCOLTA, RISPONDI, BtStopLez, BtAiuto, RispondiTu, BtValutazione}) b->setEnabled(false);
    RichEdit2->setColor(clGreen);
    RichEdit1->setColor(clWhite);
    for (Edit* field : {RichOperat, RichDivMol, RichProdot}) {
        field->setColor(clWhite);
        field->setFontColor(clBlack);
    }
    Controllo->setFontColor(clBlack);
    Controllo->setColor(clSilver);
    Rimanenza->setColor(clSilver);
    ctx_.speech.SpeechPause = 50;
    for (Label* l : {LabModalita, LabModalita2, LabModalita3, LabModalita4}) l->setText("Modalit\xC3\xA9 le\xC3\xA7on");
    for (const auto& c : controls()) {
        // The error counter is the main menu's to empty as it opens a section,
        // and the pause shown is the speech's, which the window keeps.
        const bool caption = !dynamic_cast<Edit*>(c.get()) && c.get() != NumErr && c.get() != pausaNUM;
        madeLook_.push_back({c.get(), c->fontColor(), c->color(), caption ? std::optional(c->text()) : std::nullopt});
    }
    showAsMade();
}

// What a lesson, a test or the pupil's own use of a section leaves on show
// goes, so that the next section opens on the window as it was made: the
// mode labels and "Modalité Test" as a test's end wrote them, the grids'
// captions, the calculator's operation, fields and judgement, the reader's
// last number and its place panel, the advance buttons, the colours the
// grids and the calculator gave their cells and fields, the mouse lock's
// notice, and the box last in the focus.
void TFormNUM::showAsMade() {
    // The edits first: emptying one runs its handler, which recolours the
    // fields and writes the reader's "0"s into the place panel.
    for (Edit* field : std::initializer_list<Edit*>{RichOperat, RichDivMol, RichProdot, Controllo, Rimanenza, RichEdit1, RichEdit2})
        field->setText("");
    for (Edit* cell : placeCells) cell->setText("");
    Resto->setEnabled(false);
    hidePlaceBlocks();
    // A lesson stopped in the multiplication or division grid leaves the
    // notice of its mouse lock standing; the section after has no lock.
    for (Label* l : {Label40, Label41, Label44, Label42, Label43, Label45}) l->hide();
    for (const auto& [control, font, back, caption] : madeLook_) {
        control->setFontColor(font);
        control->setColor(back);
        if (caption) control->setText(*caption);
    }
    unfocus();
}

// The place-value panel's blocks wait, hidden, for a number to split.
void TFormNUM::hidePlaceBlocks() {
    for (const char* n : {"U", "d", "c"})
        for (int i = 1; i <= 9; ++i) find(n + std::to_string(i))->hide();
    for (const char* n : {"U0", "D0", "C0", "BitBMll", "BitBMln", "BitBMlrd"}) find(n)->hide();
}

// A section opened afresh starts clean: a lesson or test of the section
// before, still under way, is stopped and its grids emptied; everything its
// report would read (errors, operations done and judged right, how far the
// task went, the times) is forgotten, the voice and the messages on again. Coming back to the window
// (from the task editor, the report, a guide, or the section resumed) changes
// none of this: the pupil's settings stay as the pupil left them.
void TFormNUM::openAfresh() {
    if (state.LessonStarted || state.DriverActive) BtStopLez->click();
    // The grids hold nothing of the section before: a lesson stopped half
    // way or operands the pupil typed in leave their digits there too.
    BtCancella->click();
    state.ErrorCount = 0;
    state.TasksGiven = 0;
    state.AnswersRight = 0;
    state.TaskPosition = state.TaskTextLength = 0;
    IndPrzComp->setText("0");
    LblIndiceCfrTotale->setText("0");
    state.LessonStartTime = 0;
    state.TimingStarted = 0;
    ctx_.LessonEndTime = 0;
    state.Test.forget();
    ChLeggiNumeri->setChecked(true);
    ctx_.flags.ReaderVoiceOff = 0;
    ChLeggiNumeri->setText("Avec la voix");
    ChMostraOper->setChecked(true);
    heldWhenHidden_ = false;  // the pointer of the section left is not held again
    showAsMade();
    // What the calculator, the reader and the grids were working on goes with
    // what they showed; the lesson driver's part is as "Stop/Haut" left it.
    static_cast<WorkState&>(state) = WorkState{};
}

// The section in hand shown again: the pointer held again where the task
// holds it (the window hidden let it go).
void TFormNUM::resume() {
    if (heldWhenHidden_) startMouseLock();
    heldWhenHidden_ = false;
}

void TFormNUM::FormHidden() {
    auto& f = ctx_.flags;
    f.MixedOperations = 0;
    f.AdditionArea = f.SubtractionArea = f.MultiplicationArea = f.DivisionArea = 0;
    state.FormNUMShown = 0;
    // A hidden window holds no pointer: the pupil has the other windows.
    heldWhenHidden_ = TimerDivMouse->enabled();
    releaseMouseLock();
}

void TFormNUM::ChLeggiNumeriClick() {
    Byte& off = ctx_.flags.ReaderVoiceOff;
    off = off ? 0 : 1;
    ChLeggiNumeri->setText(off ? "Sans la voix" : "Avec la voix");
    RichEdit1->setFocus();
}

void TFormNUM::ChMostraOperClick() { ChMostraOper->setText(ChMostraOper->checked() ? "Avec messages" : "Sans messages"); }

void TFormNUM::speedButton(int delta) {
    auto& sp = ctx_.speech;
    sp.SpeechPause = static_cast<int>(nextSpeechPause(static_cast<unsigned>(sp.SpeechPause), delta));
    pausaNUM->setText(std::to_string(sp.SpeechPause));
}

void TFormNUM::BtStopLezClick() {
    releaseMouseLock();
    state.SumCompleted = 0;
    state.TaskPosition = 0;
    state.TaskTextLength = 0;
    state.StopRequested = 1;
    state.LessonMode = 0;
    state.DriverActive = 0;
    state.LessonStarted = 0;
    for (Button* b : {CarLez, ASCOLTA, RispondiTu, RISPONDI, BtStopLez, BtValutazione, CompRand, BbAutomAd, BbAutomSt,
                      BtCancella, BtImpostaVerif, LogosLog})
        b->setEnabled(true);
    BtAiuto->setEnabled(false);
}

void TFormNUM::BtAiutoClick() {
    countError();
    state.LessonMode = 0;
    RichEdit1->setText(std::to_string(state.ExpectedResult));
    BtAiuto->setEnabled(false);
    RispondiTu->click();
}

void TFormNUM::BtValutazioneClick() {
    // The report shows in a window of its own and the task stays in the
    // editor: a lesson under way goes on, its buttons as they are.
    if (ctx_.shell) ctx_.shell->showTaskEditor();
    if (ctx_.shell) ctx_.shell->pressEvaluation();
}

void TFormNUM::CarLezClick() {
    state.SumCompleted = 0;
    state.ErrorCount = 0;
    for (Button* b : {ASCOLTA, RISPONDI, RispondiTu}) b->setEnabled(true);
    BtStopLez->setEnabled(false);
    BtAiuto->setEnabled(false);
    if (ctx_.shell) ctx_.shell->showTaskEditor();
    state.LessonStarted = 0;
    const auto& f = ctx_.flags;
    std::string folder;
    if (f.MixedOperations) folder = "OperazioniVarie/";
    else if (f.AdditionArea) folder = "Addizioni/";
    else if (f.SubtractionArea) folder = "Sottrazioni/";
    else if (f.MultiplicationArea) folder = "Moltiplicazioni/";
    else if (f.DivisionArea) folder = "Divisioni/";
    if (ctx_.shell)
        ctx_.shell->setTaskEditorCaption("Ecrire une t\xC3\xA2" "che, ou le t\xC3\xA9l\xC3\xA9" "charger sur: " +
                                         ctx_.settings.arithmeticTaskLibrary +
                                         "A_OperazMatematiche/" + folder);
}

void TFormNUM::LogosLogClick() {
    NumErr->setText("");
    state.ErrorCount = 0;
    BtStopLez->click();
    BtCancella->click();
    if (ctx_.shell) ctx_.shell->closeArithmeticGuide();
    close();
    ctx_.flags.MixedOperations = 0;
    // The unit is left on purpose: the next entry opens its section afresh.
    ctx_.sectionInHand = app::Section::None;
}

void TFormNUM::setAdvance(Byte& which, bool manual) {
    which = manual ? 1 : 0;
    BbAutomAd->setText(state.ManualAdvance ? kManualAdvance : kAutomaticAdvance);
    BbAutomSt->setText(state.ManualAdvanceSub ? kManualAdvance : kAutomaticAdvance);
}

void TFormNUM::showSectionGrid() {
    const auto& f = ctx_.flags;
    if (f.MixedOperations) return;
    const std::array<std::pair<GroupBox*, Byte>, 4> grids{{{GrBAddizioni, f.AdditionArea},
                                                           {GrBSottrazioni, f.SubtractionArea},
                                                           {GrBMoltiplicazioni, f.MultiplicationArea},
                                                           {GrBDivisioni, f.DivisionArea}}};
    bool any = false;
    for (const auto& g : grids) any = any || g.second;
    if (!any) return;
    for (const auto& [box, area] : grids) box->setVisible(area != 0);
}

void TFormNUM::operationButton(int op) {
    struct Row { const char *first, *second, *result, *sign; };
    static const Row rows[] = {
        {"Terme", "Terme", "Somme", "+"},
        {"Nombre plus grand", "Terme soustactif", "Difference", "-"},
        {"Facteur", "Facteur", "Produit", "x"},
        {"Dividende", "Diviseur", "Quotient", ":"},
    };
    state.CalcAdd = op == 0;
    state.CalcSubtract = op == 1;
    state.CalcMultiply = op == 2;
    state.CalcDivide = op == 3;
    PrCifra->setText(rows[op].first);
    SecCifra->setText(rows[op].second);
    TerCifra->setText(rows[op].result);
    Operat->setText(rows[op].sign);
    Resto->setEnabled(op == 3);
    Rimanenza->setColor(op == 3 ? clWhite : clSilver);
    Uguale->setText("=");
    RichProdot->setText("");
    Rimanenza->setText("");
    std::array<Button*, 4> buttons{BtAddizione, BtSottrazione, BtMoltiplicazione, BtDivisione};
    for (int i = 0; i < 4; ++i) buttons[i]->setFontColor(i == op ? clRed : clBlue);
    LblIndiceCfrTotale->setText(std::to_string(state.TaskTextLength));
    if (op != 0) IndPrzComp->setText(std::to_string(state.TaskPosition));
    showSectionGrid();
    // A mouse-lock notice belongs to its grid: it goes when another grid takes the place.
    for (auto [box, notice] : {std::pair{GrBMoltiplicazioni, std::array<Label*, 3>{Label42, Label43, Label45}},
                               std::pair{GrBDivisioni, std::array<Label*, 3>{Label40, Label41, Label44}}})
        if (!box->visible())
            for (Label* l : notice) l->hide();
}

// ---------------------------------------------------------------- mouse lock

void TFormNUM::startMouseLock() {
    TimerDivMouse->setEnabled(true);
    for (Label* l : ctx_.flags.DivisionArea ? std::array<Label*, 3>{Label40, Label41, Label44}
                                            : std::array<Label*, 3>{Label42, Label43, Label45})
        l->show();
    moveMouseLock();
}

void TFormNUM::endMouseLock() {
    releaseMouseLock();
    for (Label* l : {Label40, Label41, Label44, Label42, Label43, Label45}) l->hide();
}

// The cursor is free again; the notice stays as it is.
void TFormNUM::releaseMouseLock() {
    TimerDivMouse->setEnabled(false);
    ctx_.app.releaseCursor();
}

void TFormNUM::moveMouseLock() {
    if (!TimerDivMouse->enabled()) return;
    GroupBox* box = nullptr;
    int dx = 0, dy = 0;
    if (ctx_.flags.DivisionArea) {
        box = GrBDivisioni;
        dx = 60;
        dy = 130;
    } else if (ctx_.flags.MultiplicationArea) {
        box = GrBMoltiplicazioni;
        dx = 40;
        dy = 100;
    }
    // The box lies at its bounds within the window; the window's own place on
    // the screen turns that into the cursor's point. Without a screen (or a
    // grid shown) there is no cursor to hold. Held, the cursor takes the
    // pupil's clicks where it stands: a stray click anywhere lands on the box.
    int ox = 0, oy = 0;
    if (!box || !ctx_.app.platform().screenOrigin(*this, ox, oy)) {
        ctx_.app.releaseCursor();
        return;
    }
    ctx_.app.holdCursor(ox + box->left() + box->width() - dx, oy + box->top() + box->height() - dy, this);
}

void TFormNUM::gridMouseDown(bool divisionBox, bool rightButtonHeld) {
    if (!rightButtonHeld) return;
    releaseMouseLock();
    for (Label* l : divisionBox ? std::array<Label*, 3>{Label40, Label41, Label44}
                                : std::array<Label*, 3>{Label42, Label43, Label45})
        l->hide();
    BtStopLez->setEnabled(true);
    BtStopLez->click();
}

// ---------------------------------------------------------------- speech helpers and transcript

void TFormNUM::SpeakPhrase(const std::string& phrase) {
    RichEdit2->setText("");
    Application::InputBlock block(ctx_.app);
    ctx_.speech.ReadAloud(phrase);
}

void TFormNUM::SpeakText(const std::string& text) { ctx_.speech.SpeakText(text); }

void TFormNUM::DigitWord(int digit) {
    if (auto w = digitWord(digit)) state.DigitWordText = *w;
}

void TFormNUM::SendKeyStroke(int virtualKey) {
    KeyStroke k;
    k.key = virtualKey;
    if (virtualKey == vk::Back) k.ch = U'\b';
    ctx_.app.sendKeyStroke(k, Delivery::Queued);
}

void TFormNUM::pause(int times) { ctx_.app.sleep(ctx_.speech.SpeechPause * times); }

void TFormNUM::countError() {
    ++state.ErrorCount;
    NumErr->setText(std::to_string(state.ErrorCount));
}

void TFormNUM::writeClearMark(Edit& e) {
    if (!e.text().empty()) e.setText("");
    else if (e.onChange) e.onChange();
}

void TFormNUM::emptyOperandRow(OperandRow& row) {
    row.reversed.clear();
    for (Edit* e : row.cells) writeClearMark(*e);
}

void TFormNUM::restartTranscript() {
    editdiv1->setText("");
    state.TranscriptText.clear();
    state.TranscriptRestart = 1;
}

void TFormNUM::EditOperChange() {
    editdiv1->setText("");
    GroupBox* box = state.CalcDivide     ? GrBDivisioni
                    : state.CalcMultiply ? GrBMoltiplicazioni
                    : state.CalcSubtract ? GrBSottrazioni
                    : state.CalcAdd      ? GrBAddizioni
                                         : nullptr;
    if (state.TranscriptRestart) {
        editdiv1->setText(transcriptCaption(EditOper->text()));
        if (box) box->setText(editdiv1->text());
        state.TranscriptRestart = 0;
    }
    if (state.TranscriptAppend) {
        // A phrase said in pieces is shown whole, as if said at once.
        state.TranscriptRestart = 0;
        state.TranscriptText += EditOper->text();
        editdiv1->setText(transcriptCaption(state.TranscriptText));
        if (box) box->setText(editdiv1->text());
    }
}

void TFormNUM::BtCancellaClick() {
    // transcript
    editdiv1->setText("");
    state.TranscriptText.clear();
    // calculator and reader
    RichProdot->setColor(clWindow);
    RichEdit1->setColor(clWindow);
    state.GridIdle = 1;
    state.AdditionAwaited = state.SubtractionAwaited = 1;
    state.LenderAwaited = 0;
    setAdvance(state.ManualAdvance, false);
    for (Edit* e : {static_cast<Edit*>(RichOperat), static_cast<Edit*>(RichDivMol), static_cast<Edit*>(RichProdot),
                    static_cast<Edit*>(RichEdit1)})
        writeClearMark(*e);
    Controllo->setText("");
    Controllo->setColor(clSilver);
    if (!Rimanenza->text().empty()) writeClearMark(*Rimanenza);
    // addition
    rowAd1.reversed.clear();
    rowAd2.reversed.clear();
    state.SumRowText.clear();
    for (Edit* e : Ad1) writeClearMark(*e);
    for (Edit* e : Ad2) writeClearMark(*e);
    for (Label* l : carry)
        if (l) l->setText("");
    for (Edit* e : Ad3) writeClearMark(*e);
    // subtraction, first half
    rowSt1.reversed.clear();
    rowSt2.reversed.clear();
    state.DifferenceRowText.clear();
    for (Label* l : borrowLbl) l->setText("");
    for (Edit* e : St1) writeClearMark(*e);
    for (Edit* e : St2) writeClearMark(*e);
    // the other grids
    if (mult_) mult_->clear();
    if (div_) div_->clear();
    // subtraction, second half
    rowSt1.reversed.clear();
    rowSt2.reversed.clear();
    state.SumRowText.clear();
    for (Label* l : borrowLbl) l->setText("");
    for (Button* b : prest)
        if (b) b->setFontColor(clTeal);
    for (Edit* e : St3) writeClearMark(*e);
}

}  // namespace nb::arith
