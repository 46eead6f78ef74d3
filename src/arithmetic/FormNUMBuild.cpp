// The arithmetic tutor's window built: its controls (operation buttons,
// grids, calculator, place-value panel, lesson buttons) laid out, and their
// handlers wired.
#include "arithmetic/FormNUM.h"
#include "arithmetic/PlaceBlocks.h"

#include <utility>

namespace nb::arith {

using namespace nb::ui;

namespace {

constexpr int kPlacePanelLeft = 868;
// The grid boxes: the cells fill kGridHeight; under them, within the box, the
// line that invites and transcribes, in the face of the texts a pupil reads.
constexpr int kGridHeight = 292;
constexpr int kCaptionHeight = 64;
constexpr int kPlacePitch = 38;

const char* const kInvitation =
    "Ecrire directement, ou appuyez \"\xC3\x89" "cris  Le\xC3\xA7on\", ou \"Charge  Le\xC3\xA7on\"";

}  // namespace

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
    // Each caption over its box, its descenders clear of the box's frame.
    PrCifra = label("PrCifra", "", 20, 76);
    SecCifra = label("SecCifra", "", 20, 141);
    TerCifra = label("TerCifra", "", 20, 223);
    // Between the verdict and the remainder, as tall as the ink of its caption
    // (a capital, the tail of its "p") and its frame need.
    RISPONDI = addCaptioned<Button>("RISPONDI", nullptr, "Rispondi", 150, 323, 60, 16);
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
    BtStopLez->interrupts = true;
    BtAiuto->onClick = [this] { BtAiutoClick(); };
    BtValutazione->onClick = [this] { BtValutazioneClick(); };
    // The set-up window alone: a test under way goes on until the teacher's
    // "Fin Test" there, whatever else is done with the window.
    BtImpostaVerif->onClick = [this] {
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
    RichProdot->onChange = [this] { judgeResult(takingBack_ ? ResultEntry::TakenBack : ResultEntry::Typed); };
    RichProdot->onEnter = [this] { RichProdot->setColor(clAqua); };
    RichOperat->onKeyPress = [this](char32_t& k) { calcKeyPress(*RichOperat, k, 9); };
    RichDivMol->onKeyPress = [this](char32_t& k) { calcKeyPress(*RichDivMol, k, 9); };
    RichProdot->onKeyPress = [this](char32_t& k) { resultFieldKey(k); };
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

}  // namespace nb::arith
