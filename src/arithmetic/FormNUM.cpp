// The arithmetic tutor's window: its controls, its own handlers (creation,
// showing, settings, lesson buttons, mouse lock), the shared speech helpers,
// the transcript and "Efface tous".
#include "arithmetic/FormNUM.h"
#include "arithmetic/PlaceBlocks.h"

#include <memory>
#include <utility>

namespace nb::arith {

using namespace nb::ui;

namespace {

// The window holds the calculator, the grids, the lesson buttons and, at
// its right, the place-value panel.
constexpr int kWindowWidth = 1260;
constexpr int kPlacePanelLeft = 868;
// The grid boxes: the cells fill kGridHeight; under them, within the box, the
// line that invites and transcribes, in the face of the texts a pupil reads.
constexpr int kGridHeight = 292;
constexpr int kCaptionHeight = 64;
constexpr int kPlacePitch = 38;

const char* const kAutomaticAdvance = "Avancement automatique";
const char* const kManualAdvance = "Avancement manuel";

const char* const kInvitation =
    "Ecrire directement, ou appuyez \"\xC3\x89" "cris  Le\xC3\xA7on\", ou \"Charge  Le\xC3\xA7on\"";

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
    void setTimingStarted(app::Byte b) override { f_.state.TimingStarted = b; }
    void setTaskTextCopy(const std::string& t) override { f_.state.TaskTextCopy = t; }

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

void TFormNUM::build() {
    OPERAZIONI = addCaptioned<GroupBox>("OPERAZIONI", nullptr, "OPERATIONS", 7, 0, 676, 44);
    const char* opNames[] = {"BtAddizione", "BtSottrazione", "BtMoltiplicazione", "BtDivisione"};
    const char* opCaptions[] = {"Additions", "Soustractions", "Multiplications", "Divisions"};
    std::array<Button*, 4> ops{};
    for (int i = 0; i < 4; ++i)
        ops[i] = addCaptioned<Button>(opNames[i], OPERAZIONI, opCaptions[i], 13 + i * 110, 16, 108, 24);
    BtAddizione = ops[0];
    BtSottrazione = ops[1];
    BtMoltiplicazione = ops[2];
    BtDivisione = ops[3];
    BtAddizione->hint = "Develop the additions";
    AlunnoNum = add<Edit>("AlunnoNum", OPERAZIONI);
    AlunnoNum->setText("\xC3\x89l\xC3\xA8ve:");
    AlunnoNum->hint = "Write your name";
    AlunnoNum->setBounds(456, 16, 210, 24);

    GrBAddizioni = add<GroupBox>("GrBAddizioni");
    GrBAddizioni->setBounds(247, 44, 436, kGridHeight + kCaptionHeight);
    // The subtraction grid stands at the addition grid's place as a box of
    // its own: one of the two is shown, so no cell of the other lies over it.
    GrBSottrazioni = add<GroupBox>("GrBSottrazioni");
    GrBSottrazioni->setBounds(247, 44, 436, kGridHeight + kCaptionHeight);
    GrBSottrazioni->hide();
    GrBMoltiplicazioni = add<GroupBox>("GrBMoltiplicazioni");
    GrBMoltiplicazioni->setBounds(247, 44, 436, kGridHeight + kCaptionHeight);
    GrBDivisioni = add<GroupBox>("GrBDivisioni");
    GrBDivisioni->setBounds(247, 44, 436, kGridHeight + kCaptionHeight);
    GrBDivisioni->hide();
    for (GroupBox* g : {GrBAddizioni, GrBSottrazioni, GrBMoltiplicazioni, GrBDivisioni}) {
        auto* caption = add<Label>(g->name() + "Titre", g);
        caption->setBounds(6, kGridHeight + 2, g->width() - 12, kCaptionHeight - 6);
        caption->autoSize = false;
        caption->wordWrap = true;
        Font f = readableFont(11);
        f.color = clRed;
        caption->setFont(f);
        g->showCaptionIn(caption);
        g->setText(kInvitation);
        g->setFontColor(clRed);
    }
    // The right button on the grid frees the pointer held there and stops the lesson.
    GrBMoltiplicazioni->onMouseDown = [this](const MouseDown& m) { gridMouseDown(false, m.rightHeld); };
    GrBDivisioni->onMouseDown = [this](const MouseDown& m) { gridMouseDown(true, m.rightHeld); };
    buildGrid(GrBAddizioni, false);
    buildGrid(GrBSottrazioni, true);

    // The product row fills the foot of the multiplication box: the mode
    // stands in its free upper left corner.
    LabModalita3 = add<Label>("LabModalita3", GrBMoltiplicazioni);
    LabModalita3->setBounds(3, 17, 120, 16);
    LabModalita4 = add<Label>("LabModalita4", GrBDivisioni);
    LabModalita4->setBounds(300, 266, 120, 16);
    // The notice of the mouse lock stands under the transcript, in the clear:
    // the grids fill their boxes. One of the two shows at a time.
    auto lockLabel = [&](const char* name, const char* text, int line) {
        Label* l = addCaptioned<Label>(name, nullptr, text, 247, 566 + 19 * line, 570, 18);
        Font f = readableFont(11);
        f.color = l->fontColor();
        l->setFont(f);
        return l;
    };
    Label42 = lockLabel("Label42", "Mouse n'est pas active", 0);
    Label43 = lockLabel("Label43", "Appuyez la touche droite du muose pour ", 1);
    Label45 = lockLabel("Label45", "r\xC3\xA9tablir interrompre le travail", 2);
    Label40 = lockLabel("Label40", "Mouse n'est pas active", 0);
    Label41 = lockLabel("Label41", "Appuyez la touche droite du muose pour", 1);
    Label44 = lockLabel("Label44", "r\xC3\xA9tablir les fonctions et interrompre le travail", 2);

    buildCalculator();
    buildPlacePanel();
    buildButtons();


    EditOper = add<Edit>("EditOper");
    EditOper->hide();
    editdiv1 = add<RichEdit>("editdiv1");
    editdiv1->hide();
    TimerDivMouse = add<Timer>("TimerDivMouse");
    TimerDivMouse->setInterval(20);
    TimerDivMouse->setEnabled(false);
}

void TFormNUM::buildGrid(GroupBox* box, bool sub) {
    const std::string p1 = sub ? "St1" : "Ad1", p2 = sub ? "St2" : "Ad2", p3 = sub ? "St3" : "Ad3";
    auto& r1 = sub ? St1 : Ad1;
    auto& r2 = sub ? St2 : Ad2;
    auto& r3 = sub ? St3 : Ad3;
    for (int k = 1; k <= kPlaces; ++k) {
        const Place& pl = place(k);
        const int x = 371 - 39 * (k - 1);
        auto cell = [&](const std::string& name, int y) {
            Edit* e = add<Edit>(name, box);
            e->setBounds(x, y, 33, 50);
            e->setFont(boldVerdana(26, pl.colour));
            e->setColor(clMenu);
            e->maxLength = 1;
            if (k == 1) e->setReadOnly(true);
            return e;
        };
        r1[k - 1] = cell(p1 + pl.operandSuffix, 43);
        r2[k - 1] = cell(p2 + pl.operandSuffix, 115);
        r3[k - 1] = cell(p3 + pl.resultSuffix, 197);
        r3[k - 1]->setReadOnly(k == 1);
        if (sub) {
            Label* l = add<Label>(pl.borrowLabel, box);
            l->setBounds(375 - 39 * (k - 1), 12, 6, 25);
            l->setFont(boldVerdana(18, clTeal));
            borrowLbl[k - 1] = l;
            if (k >= 2) {
                Button* b = addCaptioned<Button>(pl.borrowButton, box, "Pr\xC3\xAAte", 330 - 39 * (k - 2), 93, 39, 13);
                Font bf;
                bf.name = "Arial";
                bf.size = 8;
                bf.color = clTeal;
                b->setFont(bf);
                prest[k - 1] = b;
            }
        } else if (k >= 2) {
            Label* l = add<Label>(pl.carryLabel, box);
            l->setBounds(341 - 39 * (k - 2), 12, 6, 25);
            l->setFont(boldVerdana(18, clTeal));
            carry[k - 1] = l;
        }
    }
    r1[0]->hint = sub ? "\xC3\x89" "cris le nombre plus grand" : "\xC3\x89" "cris le premier terme";
    r2[0]->hint = sub ? "\xC3\x89" "cris le nombre \xC3\xA0 soustraire" : "\xC3\x89" "cris le second terme";
    r3[0]->hint = sub ? "\xC3\x89" "cris la diff\xC3\xA9rence" : "\xC3\x89" "cris la somme";

    auto sign = [&](const char* name, const char* text, int y) {
        addCaptioned<Label>(name, box, text, 405, y, 20, 40)->setFont(boldVerdana(23, clTeal));
    };
    sign(sub ? "LabMeno" : "LabPiu", sub ? "-" : "+", sub ? 46 : 52);
    sign(sub ? "LabUgualeSt" : "LabUgualeAd", "=", 124);
    addCaptioned<Label>(sub ? "LabRigaSt" : "LabRigaAd", box, "_________________", 18, 168, 400, 12);

    // Group dots between the hundreds and the thousands, the thousands and the
    // millions, the millions and the billions, in every row.
    const std::pair<const std::string*, int> rowsY[] = {{&p1, 43}, {&p2, 115}, {&p3, 197}};
    const int dotX[] = {287, 170, 53};  // in the gaps between the cells
    for (const auto& [prefix, y] : rowsY)
        for (int g = 0; g < 3; ++g)
            addCaptioned<Label>(*prefix + "Punto" + std::to_string(g + 1), box, ".", dotX[g], y + 32, 5, 16)
                ->setFont(boldVerdana(9, clTeal));

    Button* autom =
        addCaptioned<Button>(sub ? "BbAutomSt" : "BbAutomAd", box, kAutomaticAdvance, 13, 256, 196, 27);
    Label* mode = add<Label>(sub ? "LabModalita" : "LabModalita2", box);
    mode->setBounds(286, 260, 120, 16);
    if (sub) {
        BbAutomSt = autom;
        LabModalita = mode;
    } else {
        BbAutomAd = autom;
        LabModalita2 = mode;
    }
}

void TFormNUM::buildCalculator() {
    auto rich = [&](const char* name, int x, int y, int w, int h) {
        RichEdit* r = add<RichEdit>(name);
        r->setBounds(x, y, w, h);
        r->wordWrap = false;
        return r;
    };
    RichOperat = rich("RichOperat", 20, 94, 189, 47);
    RichOperat->setReadOnly(true);
    RichDivMol = rich("RichDivMol", 20, 158, 189, 47);
    RichDivMol->setReadOnly(true);
    RichProdot = rich("RichProdot", 20, 241, 189, 47);
    Controllo = add<Edit>("Controllo");
    Controllo->setBounds(20, 291, 189, 30);
    Controllo->setReadOnly(true);
    Rimanenza = add<Edit>("Rimanenza");
    Rimanenza->setBounds(91, 340, 118, 30);
    Rimanenza->setReadOnly(true);
    auto label = [&](const char* name, const char* text, int x, int y) {
        return addCaptioned<Label>(name, nullptr, text, x, y, 120, 16);
    };
    Resto = label("Resto", "Reste", 20, 348);
    Operat = label("Operat", "", 212, 158);
    Uguale = label("Uguale", "", 212, 241);
    PrCifra = label("PrCifra", "", 20, 78);
    SecCifra = label("SecCifra", "", 20, 142);
    TerCifra = label("TerCifra", "", 20, 225);
    RISPONDI = addCaptioned<Button>("RISPONDI", nullptr, "Rispondi", 150, 325, 60, 14);
    RichEdit1 = rich("RichEdit1", 20, 406, 208, 47);
    RichEdit2 = rich("RichEdit2", 247, 405, 570, 154);
    RichEdit2->setReadOnly(true);
    RichEdit2->wordWrap = true;
    RichEdit2->setFont(readableFont(12));
    Leggi = add<Button>("Leggi");
    Leggi->setText("LeggiAgg.");
    Leggi->hide();
}

void TFormNUM::buildPlacePanel() {
    // The panel stands right of the lesson buttons, clear of every grid box:
    // the place cells in a row, units at the right, the blocks of the units,
    // tens and hundreds stacked upward over their cells and each group bar
    // over the cells of its group.
    for (int i = 0; i < kPlaces; ++i) {
        Edit* e = add<Edit>(places()[kPlaces - 1 - i].placeCell);
        e->setBounds(kPlacePanelLeft + kPlacePitch * i, 343, 33, 50);
        e->setFont(boldVerdana(20, places()[kPlaces - 1 - i].colour));
        e->setReadOnly(true);
        placeCells[i] = e;
    }
    const char* zero[] = {"U0", "D0", "C0"};
    const char* prefix[] = {"U", "d", "c"};
    for (int s = 0; s < 3; ++s) {
        const int x = placeCells[9 - s]->left();
        Image* z = add<Image>(zero[s]);
        z->setBounds(x, 308, 33, 20);
        z->setPicture(placeBlockPicture(s, true, 33, 20, color()));
        z->hide();
        for (int n = 1; n <= 9; ++n) {
            Image* b = add<Image>(std::string(prefix[s]) + std::to_string(n));
            b->setBounds(x, 284 - 24 * (n - 1), 33, 20);
            b->setPicture(placeBlockPicture(s, false, 33, 20, color()));
            b->hide();
        }
    }
    // Thousands and millions over their three cells, billions over its one.
    const char* bars[] = {"BitBMll", "BitBMln", "BitBMlrd"};
    const char* captions[] = {"Hundred", "Million", "Blln"};
    for (int i = 0; i < 3; ++i) {
        const Edit* first = placeCells[i == 2 ? 0 : 4 - 3 * i];
        const Edit* last = placeCells[6 - 3 * i];
        Button* b = addCaptioned<Button>(bars[i], nullptr, captions[i], first->left(), 250,
                                         last->left() + last->width() - first->left(), 30);
        b->hide();
    }
}

void TFormNUM::buildButtons() {
    auto button = [&](const char* name, const char* text, int y, const char* hintText = "") {
        Button* b = addCaptioned<Button>(name, nullptr, text, 694, y, 121, 25);
        b->hint = hintText;
        return b;
    };
    BitBtn1 = button("BitBtn1", "Guide", 13);
    CarLez = button("CarLez", "Charge  Le\xC3\xA7on", 51, "Loads the assignment from to develop");
    CompRand = button("CompRand", "\xC3\x89" "cris  Le\xC3\xA7on", 80, "Create a task from to assign ");
    RispondiTu = button("RispondiTu", "Reponds", 108, "Develop the task assignment ");
    ASCOLTA = button("ASCOLTA", "Ecoute", 137, "Listen to the development of the operations");
    BtStopLez = button("BtStopLez", "Stop/Haut", 165, "Interrupt the job and returns to head");
    BtImpostaVerif = button("BtImpostaVerif", "Modalit\xC3\xA9 Test", 202,
                            "Imposes the modality of execution for the tests");
    BtAiuto = button("BtAiuto", "Aide/Error", 237, "Ask help to proceed in the job");
    BtValutazione = button("BtValutazione", "\xC3\x89valuation", 318, "Saves the result of tasks and tests");
    LogosLog = button("LogosLog", "Unit\xC3\xA9" "Didactique", 358);

    // Three lines between "Aide/Error" and "Évaluation", in a font a pupil
    // reads across the room.
    auto counter = [&](const char* name, const char* text, int x, int y, int w) {
        Label* l = addCaptioned<Label>(name, nullptr, text, x, y, w, 16);
        Font f = readableFont(11);
        f.color = l->fontColor();
        l->setFont(f);
        return l;
    };
    AErrori = counter("AErrori", "N\xC2\xB0 fautes:", 694, 264, 114);
    NumErr = counter("NumErr", "0", 810, 264, 52);
    Label46 = counter("Label46", "Longu. test:", 694, 281, 114);
    LblIndiceCfrTotale = counter("LblIndiceCfrTotale", "0", 810, 281, 52);
    StaticText1 = counter("StaticText1", "Test d\xC3\xA9roul\xC3\xA9:", 694, 298, 114);
    IndPrzComp = counter("IndPrzComp", "0", 810, 298, 52);

    ChLeggiNumeri = addCaptioned<CheckBox>("ChLeggiNumeri", nullptr, "Avec la voix", 20, 462, 200, 17);
    ChMostraOper = addCaptioned<CheckBox>("ChMostraOper", nullptr, "Avec messages", 20, 480, 200, 17);
    // Checked at design: set before any handler is attached.
    ChLeggiNumeri->setChecked(true);
    ChMostraOper->setChecked(true);
    BtCancella = addCaptioned<Button>("BtCancella", nullptr, "Efface tous", 134, 498, 90, 25);
    BbMeno = addCaptioned<Button>("BbMeno", nullptr, "-", 134, 531, 25, 25);
    BbMeno->hint = "Slow job";
    BbPiu = addCaptioned<Button>("BbPiu", nullptr, "+", 208, 531, 25, 25);
    BbPiu->hint = "Speed of job";
    pausaNUM = addCaptioned<Label>("pausaNUM", nullptr, "Pause", 162, 535, 44, 16);
}

void TFormNUM::wire() {
    onShow = [this] { state.FormNUMShown = 1; };
    onActivate = [this] { FormActivate(); };
    onHide = [this] { FormHidden(); };

    BtAddizione->onClick = [this] { operationButton(0); };
    BtSottrazione->onClick = [this] { operationButton(1); };
    BtMoltiplicazione->onClick = [this] { operationButton(2); };
    BtDivisione->onClick = [this] { operationButton(3); };

    BitBtn1->onClick = [this] {
        if (ctx_.shell) ctx_.shell->showArithmeticGuide();
    };
    CompRand->onClick = [this] {
        // The writer opens beside the grids, over the calculator.
        if (Form* writer = ctx_.app.findForm("FormRand")) writer->setBounds(307, 86, writer->width(), writer->height());
        if (ctx_.shell) ctx_.shell->showRandomWriter();
    };
    CarLez->onClick = [this] { CarLezClick(); };
    ASCOLTA->onClick = [this] { ASCOLTAClick(); };
    RispondiTu->onClick = [this] { RispondiTuClick(); };
    RISPONDI->onClick = [this] { RISPONDIClick(); };
    BtCancella->onClick = [this] { BtCancellaClick(); };
    BtStopLez->onClick = [this] { BtStopLezClick(); };
    BtAiuto->onClick = [this] { BtAiutoClick(); };
    BtValutazione->onClick = [this] { BtValutazioneClick(); };
    BtImpostaVerif->onClick = [this] {
        ctx_.flags.TestRunning = 0;
        if (ctx_.shell) ctx_.shell->showTestSetup();
    };
    LogosLog->onClick = [this] { LogosLogClick(); };
    BbMeno->onClick = [this] { speedButton(-50); };
    BbPiu->onClick = [this] { speedButton(+50); };
    ChLeggiNumeri->onClick = [this] { ChLeggiNumeriClick(); };
    ChMostraOper->onClick = [this] { ChMostraOperClick(); };
    EditOper->onChange = [this] { EditOperChange(); };
    TimerDivMouse->onTimer = [this] { moveMouseLock(); };

    // calculator and reader
    RichOperat->onChange = [this] { operandFieldChange(true); };
    RichDivMol->onChange = [this] { operandFieldChange(false); };
    RichProdot->onChange = [this] { RISPONDIClick(); };
    RichProdot->onEnter = [this] { RichProdot->setColor(clAqua); };
    RichOperat->onKeyPress = [this](char32_t& k) { calcKeyPress(*RichOperat, k, 9); };
    RichDivMol->onKeyPress = [this](char32_t& k) { calcKeyPress(*RichDivMol, k, 9); };
    RichProdot->onKeyPress = [this](char32_t& k) {
        // In a lesson of a grid's section the result is worked in the grid:
        // the calculator's result field takes no key.
        if (state.LessonMode && !ctx_.flags.MixedOperations) k = 0;
        calcKeyPress(*RichProdot, k, 9);
    };
    Rimanenza->onKeyPress = [this](char32_t& k) { calcKeyPress(*Rimanenza, k, 8); };
    RichEdit1->onChange = [this] { LeggiClick(); };
    Leggi->onClick = [this] { LeggiClick(); };
    RichEdit1->onKeyPress = [this](char32_t& k) { readerKeyPress(k); };
    RichEdit2->onChange = [this] { RichEdit2Change(); };
    for (int i = 0; i < 3; ++i) placeCells[9 - i]->onChange = [this, i] { placeStack(i); };
    for (int i = 0; i < 7; ++i) placeCells[i]->onChange = [this] { placeBars(); };

    // the two grids: one family of handlers, parameterised by place
    rowAd1 = {{Ad1.begin(), Ad1.end()}, RichOperat, {}, false, {}};
    rowAd2 = {{Ad2.begin(), Ad2.end()}, RichDivMol, {}, false, {}};
    rowSt1 = {{St1.begin(), St1.end()}, RichOperat, {}, true, {}};
    rowSt2 = {{St2.begin(), St2.end()}, RichDivMol, {}, true, {}};
    for (int k = 1; k <= kPlaces; ++k) {
        Edit* a1 = Ad1[k - 1];
        Edit* a2 = Ad2[k - 1];
        Edit* s1 = St1[k - 1];
        Edit* s2 = St2[k - 1];
        a1->onChange = [this, a1, k] { operandCellChange(*a1, k, false, GrBAddizioni); };
        a2->onChange = [this, a2, k] { operandCellChange(*a2, k, true, GrBAddizioni); };
        s1->onChange = [this, s1, k] { operandCellChange(*s1, k, false, GrBSottrazioni); };
        s2->onChange = [this, s2, k] { operandCellChange(*s2, k, true, GrBSottrazioni); };
        if (k == 1) {
            a1->onClick = a2->onClick = [this] {
                state.SumCompleted = 0;
                state.TaskLaidOut = 0;
            };
        } else {
            a1->onClick = [this] {
                state.SumCompleted = 0;
                Ad1[0]->setFocus();
            };
            a2->onClick = [this] {
                state.SumCompleted = 0;
                Ad2[0]->setFocus();
            };
            s1->onClick = [this] { St1[0]->setFocus(); };
            s2->onClick = [this] { St2[0]->setFocus(); };
            prest[k - 1]->onClick = [this, k] { borrowClick(k); };
        }
        Edit* a3 = Ad3[k - 1];
        Edit* s3 = St3[k - 1];
        a3->onClick = [this, k] { additionClick(k); };
        a3->onChange = [this, k] { additionChange(k); };
        a3->onKeyPress = [this, a3](char32_t& c) { resultKeyPress(*a3, c, awaitedColumn(false)); };
        s3->onClick = [this, k] { subtractionClick(k); };
        s3->onChange = [this, k] { subtractionChange(k); };
        s3->onKeyPress = [this, s3](char32_t& c) { resultKeyPress(*s3, c, awaitedColumn(true)); };
    }
    for (OperandRow* row : {&rowAd1, &rowAd2, &rowSt1, &rowSt2}) wireOperandRow(*row);
    BbAutomAd->onClick = [this] { setAdvance(state.ManualAdvance, !state.ManualAdvance); };
    BbAutomSt->onClick = [this] { setAdvance(state.ManualAdvanceSub, !state.ManualAdvanceSub); };
}

// ---------------------------------------------------------------- window and settings

void TFormNUM::FormCreate() {
    for (Button* b : {ASCOLTA, RISPONDI, BtStopLez, BtAiuto, RispondiTu, BtValutazione}) b->setEnabled(false);
    RichEdit2->setColor(clGreen);
    RichEdit1->setColor(clWhite);
    Controllo->setColor(clSilver);
    Rimanenza->setColor(clSilver);
    Resto->setEnabled(false);
    ctx_.speech.SpeechPause = 50;
    for (Label* l : {LabModalita, LabModalita2, LabModalita3, LabModalita4}) l->setText("Modalit\xC3\xA9 le\xC3\xA7on");
    for (Label* l : {Label40, Label41, Label44, Label42, Label43, Label45}) l->hide();
}

void TFormNUM::FormActivate() {
    for (const char* n : {"U", "d", "c"})
        for (int i = 1; i <= 9; ++i) find(n + std::to_string(i))->hide();
    for (const char* n : {"U0", "D0", "C0", "BitBMll", "BitBMln", "BitBMlrd"}) find(n)->hide();
    ChLeggiNumeri->setChecked(true);
    ChMostraOper->setChecked(true);
}

void TFormNUM::FormHidden() {
    auto& f = ctx_.flags;
    f.MixedOperations = 0;
    f.AdditionArea = f.SubtractionArea = f.MultiplicationArea = f.DivisionArea = 0;
    state.FormNUMShown = 0;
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
    TimerDivMouse->setEnabled(false);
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
    TimerDivMouse->setEnabled(false);
    for (Label* l : {Label40, Label41, Label44, Label42, Label43, Label45}) l->hide();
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
    if (!box) return;
    // The box lies at its bounds within the window; the window's own place on
    // the screen turns that into the cursor's point. Without a screen there
    // is no cursor to hold.
    int ox = 0, oy = 0;
    if (!ctx_.app.platform().screenOrigin(*this, ox, oy)) return;
    ctx_.app.setCursorPos(ox + box->left() + box->width() - dx, oy + box->top() + box->height() - dy);
}

void TFormNUM::gridMouseDown(bool divisionBox, bool rightButtonHeld) {
    if (!rightButtonHeld) return;
    TimerDivMouse->setEnabled(false);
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
