/*
 * Builds the one form that carries both expression grids and keeps its controls in step with the
 * logic held in tutor_. build() creates the controls by name, ties their texts to strings of the
 * tutor's state through mirror_, and ends with a first push(). After that pull() takes the
 * controls' contents and the choice of grid into the tutor, and push() writes the tutor's state
 * back to the controls. Names tie the parts together: cells, bindings and the shell's access all
 * look controls up by them, so a renamed control has to be renamed everywhere.
 */
#include "algebra/signed/TForm8.h"

#include "algebra/common/TutorPanel.h"


namespace nb::alg::sgn {

using namespace nb::ui;
using alg::Kind;
using alg::Part;

namespace {

// Each string is one line of the text, and sentences run on from one to the next, even splitting a
// word ("modi-", "fiés"), so a changed wording must be refitted across its neighbours.
const char* const kInstructions[] = {
    " Pour continuer de suivre les", " instructions écrites dans la", " barre supérieure. Appuyez sur",
    " les touches de fonction,",     " comme illustré, en utilisant",  " trois doigts de sa main",
    " gauche, le pouce sur la barre", " espace. Avec votre presse",    " d'autre part le nombre et la",
    " touche d'effacement arrière.", " Le réglage des touches de",     " fonction peuvent être modi-",
    " fiés par panneau de vos",      " besoins. Au cours de la",       " conduite n'est pas utiliser ",
    "le mouse."};

// Cell geometry of a grid: the boxes are wide enough for the numbers they take
// (three digits, or a sign and three digits) in the cells' font, with three
// brackets on each side and the operator after them.
struct CellPlace {
    // pitch is the distance from one cell's left edge to the next one's, box the width of the
    // number box alone; the difference is left for brackets and operator.
    int pitch, box;
};
// With 14 cells the last starts at 37 + 13 * 88 = 1181 and its number box ends at 1222, inside the
// 1256 wide group box.
constexpr CellPlace kPositiveCells{88, 41};
// With 12 cells the last starts at 37 + 11 * 100 = 1137 and its number box ends at 1189.
constexpr CellPlace kSignedCells{100, 52};
constexpr int kFirstCell = 37;
// Indexed by letter - 'A', so a third row would need a third entry here.
constexpr int kRowTop[2] = {20, 54};

// Both grids live in one form and repeat the same row letters and cell numbers; this letter alone
// keeps their control names apart.
const char* prefixOf(Grid g) { return g == Grid::Positive ? "F" : "R"; }

// The window's name of a part of cell k: prefix, then the row's own names
// ("Bga1", "EdB2", "Bs7").
std::string partName(Grid g, char letter, Part part, int k) {
    // Operator 7 of row B is "FBs7" on the positive grid and "RBs7" on the signed one.
    if (part == Part::Operator) return prefixOf(g) + std::string(1, letter) + "s" + std::to_string(k);
    return prefixOf(g) + alg::controlName(letter, part, k);
}

}  // namespace

TForm8::TForm8(nb::app::AppContext& ctx)
    : TutorForm(ctx, {"Form8",
                      "Quillora Numbrel -  Expressions algébriques avec des nombres positifs et rationnels relatifs ",
                      nb::app::TutorKind::Signed, "F"}) {
    // build() runs here and not in the base constructor because it fills this class's own members
    // and calls its push(); created() follows once the controls exist.
    build();
    created();
}

TForm8::~TForm8() = default;

// Gives null when no control has that name, for instance for k beyond the row's width, or when it
// is not an Edit.
Edit* TForm8::cellBox(Grid g, char row, int k) const {
    return dynamic_cast<Edit*>(find(partName(g, row, Part::Number, k)));
}

Edit* TForm8::cellBox(char row, int k) const { return cellBox(tutor_.grid, row, k); }

// ---------------------------------------------------------------- building

void TForm8::build() {
    setBounds(0, 0, 1278, 740);
    setFont(tutorFont("MS Sans Serif", 8, clWindowText));

    auto* info = add<nb::ui::Label>("LabInfo8");
    info->setBounds(13, 4, 700, 18);
    info->setFont(tutorFont("MS Sans Serif", 12, clTeal));
    auto* mode = add<nb::ui::Label>("FAlgModalita");
    mode->setBounds(720, 4, 300, 18);
    mode->setFont(tutorFont("MS Sans Serif", 12, clRed));
    auto* name = add<Edit>("FEdNomeAlg");
    name->setBounds(1030, 2, 233, 22);
    name->setFontColor(clNavy);
    name->hint = "Write your name";
    name->setText("Élève:");

    // Never seen by the pupil: the task position and the partial-result line.
    auto* ind = add<nb::ui::Label>("FIndEspr");
    ind->setVisible(false);
    // An expression of n operands has n - 1 signs between them, so the last operand gets no sign
    // label. Names count from 1, the arrays from 0.
    for (int k = 1; k <= alg::kMaxWidth; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        auto* op = add<Edit>("Fop" + std::to_string(k));
        op->setVisible(false);
        // Bound to the window's own copy, not to a grid's partial line, because the binding is
        // made once while the grid in use can change.
        mirror_.bindText(op, &shownPartial_.op[i]);
        if (k < alg::kMaxWidth) {
            auto* sign = add<nb::ui::Label>("Fse" + std::to_string(k));
            sign->setVisible(false);
            mirror_.bindText(sign, &shownPartial_.se[i]);
        }
    }
    auto* equals = add<nb::ui::Label>("FseUgl");
    equals->setCaption("=");
    equals->setVisible(false);
    auto* ris = add<Edit>("FRisOp");
    ris->setVisible(false);
    mirror_.bindText(ris, &shownPartial_.result);

    worksheet_ = add<RichEdit>("FRichEspresL");
    worksheet_->setBounds(7, 26, 1256, 260);
    worksheet_->setFont(tutorFont("Verdana", 12, clWindowText));
    worksheet_->setText(tutor_.worksheet.text());
    watchWorksheet();

    positiveBox_ = add<GroupBox>("GrBxNumPos");
    signedBox_ = add<GroupBox>("GrBxNumPosNeg");
    for (GroupBox* box : {positiveBox_, signedBox_}) {
        // Both boxes take the same place, so just one of them should be visible at a time.
        box->setBounds(7, 290, 1256, 90);
        box->setFont(tutorFont("Verdana", 11, clTeal));
    }
    // Matches the tutor's starting grid, Positive; pull() reads the choice back from this
    // visibility.
    signedBox_->setVisible(false);
    buildGrid(Grid::Positive, positiveBox_);
    buildGrid(Grid::Signed, signedBox_);

    memoSave_ = add<Memo>("MemoAAlg2");
    memoSave_->setBounds(384, 150, 100, 40);
    memoSave_->setVisible(false);
    auto* fatto = add<nb::ui::Label>("FLabFatto");
    fatto->setVisible(false);

    buildPanel();
    buildButtons();

    Display& d = tutor_.display;
    const std::pair<const char*, std::string*> texts[] = {
        {"GrBxNumPos", &d.positiveCaption}, {"GrBxNumPosNeg", &d.signedCaption}, {"LabInfo8", &d.LabInfo8},
        {"Label7", &d.Label7},              {"FNmErrPar", &d.FNmErrPar},         {"FNmErrCop", &d.FNmErrCop},
        {"FNmErrSgn", &d.FNmErrSgn},        {"FNmErrClc", &d.FNmErrClc},         {"FEsprSvolte", &d.FEsprSvolte},
        {"FNmErrTot", &d.FNmErrTot},        {"FIndEspr", &d.FIndEspr},           {"FLabFatto", &d.FLabFatto},
        {"FAlgModalita", &d.FAlgModalita}};
    // The bindings keep pointers into tutor_.display and look controls up by name, so they come
    // after the panel and buttons are built.
    for (auto& [control, model] : texts) mirror_.bindText(find(control), model);
    bindLessonFlags();
    mirror_.bindWorksheet(worksheet_, &tutor_.worksheet);
    // Needs both group boxes and the bindings in place, since it writes to them all.
    push();
}

void TForm8::buildGrid(Grid g, GroupBox* box) {
    const bool positive = g == Grid::Positive;
    // Taken by g, not from the grid in use: both grids are built and wired at the start, whichever
    // is shown.
    GridState& state = tutor_.state(g);
    const CellPlace place = positive ? kPositiveCells : kSignedCells;
    for (char letter : {'A', 'B'}) {
        const int top = kRowTop[letter - 'A'];
        auto* rowLabel = add<nb::ui::Label>(std::string(prefixOf(g)) + "Lettre" + letter, box);
        rowLabel->setCaption(std::string(1, letter));
        rowLabel->setBounds(4, top + 4, 13, 17);
        rowLabel->setFont(tutorFont("Arial", 11, clTeal, true));
        Row& row = state.table.row(letter);
        for (int k = 1; k <= row.width(); ++k) {
            // k counts from 1, so cell 3 of the signed grid starts at 37 + 2 * 100 = 237.
            const int left = kFirstCell + (k - 1) * place.pitch;
            const auto cc = buildCell(
                *this, box, [&](Part part) { return partName(g, letter, part, k); }, left, top, place.box);
            wireCell(cc, row.cell(k), letter, k);
        }
    }
}

void TForm8::buildPanel() {
    constexpr int top = 386;
    auto* defaults = add<GroupBox>("GroupBox2");
    // Wide enough for the titles in a face whose capitals reach 10 pixels.
    constexpr int kHeight = 183;
    defaults->setBounds(7, top, 212, kHeight);
    defaults->setCaption("Touches de fonction par défaut ");
    // The default keys, row by row as the boxes of the key map lie.
    auto* keysShown = add<nb::ui::Label>("LabTasti", defaults);
    // The text is made from the same table of places as the key boxes, and the fixed-pitch font
    // keeps its columns aligned.
    keysShown->setCaption(defaultKeysText(kKeyBoxPlaces));
    keysShown->setBounds(8, 20, 162, 80);
    keysShown->setFont(tutorFont("Courier New", 9, clNavy));

    auto* panel = add<GroupBox>("GroupBox3");
    panel->setBounds(223, top, 430, kHeight);
    panel->setCaption("Changer les touches de fonction:       Données pour l'évaluation: ");
    panel->setFontColor(clTeal);
    // Their symbol labels are Label46 to Label56 in the boxes' order.
    addKeyMapBoxes(panel, [](const KeyBoxPlace&, int i) { return "Label" + std::to_string(46 + i); });
    struct Note {
        const char* name;
        const char* caption;
        int left, top;
    };
    // The lowest note ends at 162 + 16 = 178, just inside the panel's height of 183.
    const Note notes[] = {{"Label10", "Avec barre d'espace", 42, 112},
                          {"Label11", "insérez un espace", 42, 128},
                          {"Label8", "To modify to insert", 8, 146},
                          {"Label9", "a letter to choice", 8, 162}};
    for (const Note& n : notes) {
        auto* l = add<nb::ui::Label>(n.name, panel);
        l->setCaption(n.caption);
        l->setBounds(n.left, n.top, 150, 16);
    }

    // The second column must match the names in build()'s table of texts, through which the counts
    // reach these labels.
    static constexpr CounterDef kCounters[] = {
        {"N° Errors brackets:", "FNmErrPar", clTeal},    {"N° Err.copy number:", "FNmErrCop", clTeal},
        {"N° Err.operator-sign:", "FNmErrSgn", clTeal},  {"N° Err. calculation:", "FNmErrClc", clTeal},
        {"N° TotalExp.maked:", "FEsprSvolte", clNavy},   {"N° Total errors:", "FNmErrTot", clNavy}};
    buildCounters(*this, panel, kCounters,
                  {{172, 20, 240, 17}, {172, 40, 180, 17}, {356, 40, 60, 17}, 22, {168, 18, 254, 160}});

    buildInstructions(*this, std::vector<std::string>(std::begin(kInstructions), std::end(kInstructions)),
                      {659, top, 300, 206});
}

void TForm8::buildButtons() {
    // The shell presses and enables buttons by these names and skips one it cannot find, so a
    // wrong name fails silently.
    const ButtonDef buttons[] = {
        {"FCaricaLezAlg", "Charge  Leçon", clBlue, "To load an assignment from file.txt", 965, 390},
        {"FRispondiTuAlg", "Reponds", clBlue, "To begin the development", 965, 425},
        {"FBitCancellaAlg", "Efface tous", clBlue, "To cancel all the expressions", 965, 460},
        {"FBtnSalvaAlg", "Sauver", clBlue, "To save the developed expressions", 965, 495},
        {"FBtnStampaAlg", "Imprimer", clBlue, "To stamp the developed expressions", 965, 530},
        {"FBtImpostaVerAl", "Modalité Test", clMaroon, "To assign tasks and verifications through pwrd", 1095, 390},
        {"FBtValutazioneAl", "Évaluation", clMaroon, "To see and to save the results", 1095, 425},
        {"FBtnGuidaAlg", "Guide", clNavy, "", 1095, 460}};
    // Qualified because the member function of the same name would otherwise hide the shared
    // helper.
    nb::alg::buildButtons(*this, buttons, {"FUDidAlg", "Unité Didactique", clRed, "", 1095, 495}, 124, 65);

    wireLessonButtons("F", lessonHooks(tutor_.display.LabInfo8));
}

// ---------------------------------------------------------------- mirroring

void TForm8::pull() {
    // The main menu chooses the grid by showing its group box.
    tutor_.grid = positiveBox_->visible() || !signedBox_->visible() ? Grid::Positive : Grid::Signed;
    // The grid is worked out afresh on each pull: Signed only when its box is visible and the
    // positive one is not; with both or neither visible it is Positive.
    mirror_.pull();
}

void TForm8::push() {
    // Copied before mirror_.push(), which shows this copy; the other way round the line would lag
    // one push behind, or still show the other grid's after a switch.
    shownPartial_ = tutor_.values().partial;
    mirror_.push();
    const Color caption = tutor_.display.captionsRed ? clRed : clTeal;
    positiveBox_->setFontColor(caption);
    signedBox_->setFontColor(caption);
}

// ---------------------------------------------------------------- TutorWindow

// The key reaches the focused cell, its key and change handlers included,
// before this returns; what is pending runs before and after it.
void TForm8::sendKeyStroke(int virtualKey) {
    // Handlers run inside this call, so a caller must expect the tutor's cells and state to have
    // changed when it returns.
    processMessages();
    sendNow(virtualKey);
    processMessages();
}

}  // namespace nb::alg::sgn
