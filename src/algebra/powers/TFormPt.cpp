#include "algebra/powers/TFormPt.h"

#include "algebra/common/TutorPanel.h"


namespace nb::alg::powers {

using namespace nb::ui;

namespace {

const char* const kInstructions[] = {
    "Suivez les instructions dans ", "la barre du haut. Rédaction ",  "signes et entre parenthèses, ",
    "comme indiqué dans l'image, ",  "en utilisant trois doigts de la ", "main gauche avec votre ",
    "pouce sur la barre d'espace. ", "Avec l'autre main, écrire les ", "nombres et supprimé avec le ",
    "Back-Space. Ecrire pouvoirs ",  "avec la touche Maj + nombre",  "(0 pouvoir avec \"o\"). ",
    "Définissez les touches de ",    "fonction sur le panneau de ",  "commande qui vous ",
    "convient. ",                    "Procéder sans mouse."};

// Laid out like the left-hand keys they stand for, row by row.
constexpr KeyBoxDef kKeyBoxes[] = {
    {"FOpPiu", "Label56", Sym::Plus, "+", 8, 20},       {"FOpMen", "Label55", Sym::Minus, "-", 40, 20},
    {"FOpMol", "Label54", Sym::Times, "x", 72, 20},     {"FOpDiv", "Label53", Sym::Divide, ":", 104, 20},
    {"FGrA", "Label46", Sym::OpenCurly, "{", 16, 48},   {"FQuA", "Label47", Sym::OpenSquare, "[", 48, 48},
    {"FToA", "Label48", Sym::OpenRound, "(", 80, 48},   {"FGrC", "Label51", Sym::CloseCurly, "}", 24, 76},
    {"FQuC", "Label50", Sym::CloseSquare, "]", 56, 76}, {"FToC", "Label49", Sym::CloseRound, ")", 88, 76},
    {"FUgl", "Label52", Sym::Equals, "=", 48, 110}};

// Cells 104 px apart: three brackets on each side of a box wide enough for
// four characters in the cells' font (longer numbers scroll in it), the exponents above the closers, and
// the operator after them.
constexpr int kCellPitch = 104;
// The top of the key map, counters and buttons, under the rows' frame.
constexpr int kPanelTop = 390;
constexpr int kFirstCellLeft = 30;
// Tops of the number boxes of rows A and B in the frame; exponents stand above.
constexpr int kRowTop[2] = {34, 92};

Color toColor(Colour c) { return uiColour(c); }

// Control names: row A "REdA3", "RAta2", "RAtc3", "APtN3", "RAs3"; row B "REdB3", "RBta2", "BPtN3", "RBs3".
std::string rowName(char row) { return std::string("R") + row; }
std::string expName(char row, int e, int k) {
    static constexpr const char* kinds[] = {"N", "T", "Q", "G"};
    return std::string(row == 'A' ? "APt" : "BPt") + kinds[e] + std::to_string(k);
}
std::string openName(char row, Kind kind, int k) {
    return rowName(row) + (kind == Curly ? "ga" : kind == Square ? "qa" : "ta") + std::to_string(k - 1);
}
std::string closeName(char row, Kind kind, int k) {
    return rowName(row) + (kind == Curly ? "gc" : kind == Square ? "qc" : "tc") + std::to_string(k);
}

}  // namespace

TFormPt::TFormPt(nb::app::AppContext& ctx)
    : TutorForm(ctx, {"FormPt", kWindowCaption, nb::app::TutorKind::Power, "F"}) {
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
    frame_->setBounds(7, 254, 1260, 130);
    frame_->setFont(tutorFont("Verdana", 12, clTeal));
    buildRows(frame_);

    memoSave_ = add<Memo>("MemoAAlg2");
    memoSave_->setBounds(384, 150, 100, 40);
    memoSave_->setVisible(false);
    auto* fatto = add<nb::ui::Label>("FLabFatto");
    fatto->setBounds(880, 8, 20, 13);

    buildPanel();
    buildButtons();

    Display& d = tutor_.display;
    const std::pair<const char*, std::string*> texts[] = {
        {"GrBxNumPosNeg", &d.frameCaption}, {"LabInfo8", &d.LabInfo8},       {"Label7", &d.Label7},
        {"FNmErrPar", &d.FNmErrPar},        {"FNmErrCop", &d.FNmErrCop},     {"FNmErrSgn", &d.FNmErrSgn},
        {"FNmErrClc", &d.FNmErrClc},        {"FEsprSvolte", &d.FEsprSvolte}, {"FNmErrTot", &d.FNmErrTot},
        {"PtIndEspr", &d.PtIndEspr},        {"FLabFatto", &d.FLabFatto},     {"FAlgModalita", &d.FAlgModalita}};
    for (auto& [control, model] : texts) mirror_.bindText(find(control), model);
    bindLessonFlags();
    worksheetShown_ = worksheet_->text();
    push();
}

void TFormPt::buildRows(GroupBox* frame) {
    for (char letter : {'A', 'B'}) {
        const int top = kRowTop[letter == 'A' ? 0 : 1];
        auto& row = cells_[letter == 'A' ? 0 : 1];
        for (int k = 1; k <= kWidth; ++k) {
            CellControls& cc = row[static_cast<std::size_t>(k - 1)];
            const int left = kFirstCellLeft + (k - 1) * kCellPitch;
            auto bracket = [&](const std::string& n, int dx) {
                auto* l = add<nb::ui::Label>(n, frame);
                l->setBounds(left + dx, top, 6, 26);
                l->setFont(tutorFont("Arial", 13, clTeal));
                return l;
            };
            cc.open[Curly] = bracket(openName(letter, Curly, k), -18);
            cc.open[Square] = bracket(openName(letter, Square, k), -12);
            cc.open[Round] = bracket(openName(letter, Round, k), -6);
            cc.box = add<Edit>(std::string("REd") + letter + std::to_string(k), frame);
            cc.box->setBounds(left, top, 48, 26);
            cc.box->setFont(tutorFont("MS Serif", 16, clTeal));
            cc.box->tabStop = true;
            cc.close[Round] = bracket(closeName(letter, Round, k), 48);
            cc.close[Square] = bracket(closeName(letter, Square, k), 54);
            cc.close[Curly] = bracket(closeName(letter, Curly, k), 60);
            // The number's exponent over the box's right end, each bracket's over its closer.
            static constexpr int kExpLeft[4] = {40, 50, 56, 62};
            for (int e = 0; e < 4; ++e) {
                auto* l = add<nb::ui::Label>(expName(letter, e, k), frame);
                l->setBounds(left + kExpLeft[e], top - 13, 6, 12);
                l->setFont(tutorFont("Small Fonts", 8, clTeal));
                cc.exp[static_cast<std::size_t>(e)] = l;
            }
            cc.op = add<nb::ui::Label>(rowName(letter) + "s" + std::to_string(k), frame);
            cc.op->setBounds(left + 68, top + 6, 10, 14);
            cc.op->setFont(tutorFont("Verdana", 9, clTeal, true));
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
    GroupBox* panel = buildKeyMapPanel(
        *this, kPanelTop, kKeyBoxes, tutor_.keys(), {"Pour changer, tapez ", "une lettre de votre choix"},
        [this](Sym s, const std::string& text) { handle([&] { tutor_.setKeyBox(s, text); }); });

    static constexpr CounterDef kCounters[] = {
        {"N° Errors brackets:", "FNmErrPar", clTeal},    {"N° Err.copy number:", "FNmErrCop", clTeal},
        {"N° Err.operator-sign", "FNmErrSgn", clTeal},   {"N° Err. calculation::", "FNmErrClc", clTeal},
        {"N° Total errors:", "FNmErrTot", clNavy},       {"N° TotalExp.maked:", "FEsprSvolte", clNavy}};
    buildCounters(*this, panel, kCounters);
    buildInstructions(*this, std::vector<std::string>(std::begin(kInstructions), std::end(kInstructions)), 494,
                      kPanelTop + 4);
}

void TFormPt::buildButtons() {
    const ButtonDef kButtons[] = {
        {"FCaricaLezAlg", "Charge  Leçon", clBlue, "Per caricare un compito da file.txt", 630, kPanelTop + 13},
        {"FRispondiTuAlg", "Reponds", clBlue, "Per iniziare lo svolgimento", 630, kPanelTop + 46},
        {"FBitCancellaAlg", "Efface tous", clBlue, "Per cancellare tutte le espressioni", 630, kPanelTop + 78},
        {"FBtnSalvaAlg", "Sauver", clBlue, "Per salvare le espressioni svolte", 630, kPanelTop + 111},
        {"FBtnStampaAlg", "Imprimer", clBlue, "Per stampare le espressioni svolte", 630, kPanelTop + 143},
        {"FBtImpostaVerAl", "Modalité Test", clMaroon, "Per impostare compiti e verifiche tramite pwrd", 727, kPanelTop + 13},
        {"FBtValutazioneAl", "Évaluation", clMaroon, "Per vedere e salvare i risultati", 727, kPanelTop + 46},
        {"FBtnGuidaAlg", "Guide", clNavy, "", 727, kPanelTop + 78}};
    nb::alg::buildButtons(*this, kButtons, {"FUDidAlg", "Unité Didactique", clRed, "", 727, kPanelTop + 111});

    LessonHooks hooks = lessonHooks(tutor_.display.LabInfo8);
    hooks.loadLesson = [this] {
        tutor_.loadLesson();
        ctx_.TaskText = integers::trimUpper(memoText());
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
    for (char letter : {'A', 'B'})
        for (int k = 1; k <= kWidth; ++k) {
            const CellControls& cc = cells_[letter == 'A' ? 0 : 1][static_cast<std::size_t>(k - 1)];
            const Cell& c = tutor_.row(letter).cell(k);
            if (cc.box->text() != c.number.text) cc.box->setText(c.number.text);
            cc.box->setFontColor(toColor(c.number.colour));
            cc.box->setVisible(c.visible);
            for (std::size_t i = 0; i < 3; ++i) {
                label(cc.open[i], c.open[i]);
                label(cc.close[i], c.close[i]);
            }
            for (std::size_t i = 0; i < 4; ++i) label(cc.exp[i], c.exp[i]);
            label(cc.op, c.op);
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
