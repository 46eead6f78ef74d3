/*
 * Creates the window controls for rows with exponents and moves the row labels to computed places.
 * A cell's labels are made in two calls, openers and then the rest, which fill one CellLabels;
 * brackets start with no width, and placeCellLabels later gives every label its bounds from a
 * CellSpans. The panel with key map, counters and instructions and the lesson buttons are built
 * separately, and both must get the same panelTop to line up.
 */
#include "algebra/powers/ExponentForm.h"

#include "algebra/common/TutorWindowGlue.h"

#include <iterator>
#include <vector>

namespace nb::alg::powers {

using namespace nb::ui;

namespace {

// Sentences run on from one entry to the next, so the order of the entries matters.
const char* const kInstructions[] = {
    "Suivez les instructions dans ", "la barre du haut. Rédaction ",  "signes et entre parenthèses, ",
    "comme indiqué dans l'image, ",  "en utilisant trois doigts de la ", "main gauche avec votre ",
    "pouce sur la barre d'espace. ", "Avec l'autre main, écrire les ", "nombres et supprimé avec le ",
    "Back-Space. Ecrire pouvoirs ",  "avec la touche Maj + nombre",  "(0 pouvoir avec \"o\"). ",
    "Définissez les touches de ",    "fonction sur le panneau de ",  "commande qui vous ",
    "convient. ",                    "Procéder sans mouse."};

// The lesson buttons in two columns beside the key map, the instructions after them.
constexpr int kButtonsLeft = 652;
// The pitch is 116, so the second button column starts at 652 + 116 = 768 and ends at 880.
constexpr int kButtonWidth = 112, kButtonPitch = kButtonWidth + 4;
// 652 + 2 * 116 + 6 = 890, which leaves 10 free after the second button column. Wider buttons push
// the instructions to the right by themselves.
constexpr int kInstructionsLeft = kButtonsLeft + 2 * kButtonPitch + 6;

// Laid out like the left-hand keys they stand for, row by row.
constexpr KeyBoxDef kKeyBoxes[] = {
    {"FOpPiu", "Label56", Sym::Plus, "+", 8, 20},       {"FOpMen", "Label55", Sym::Minus, "-", 40, 20},
    {"FOpMol", "Label54", Sym::Times, "x", 72, 20},     {"FOpDiv", "Label53", Sym::Divide, ":", 104, 20},
    {"FGrA", "Label46", Sym::OpenCurly, "{", 16, 48},   {"FQuA", "Label47", Sym::OpenSquare, "[", 48, 48},
    {"FToA", "Label48", Sym::OpenRound, "(", 80, 48},   {"FGrC", "Label51", Sym::CloseCurly, "}", 24, 76},
    {"FQuC", "Label50", Sym::CloseSquare, "]", 56, 76}, {"FToC", "Label49", Sym::CloseRound, ")", 88, 76},
    {"FUgl", "Label52", Sym::Equals, "=", 48, 110}};

// Control names: row A "RAta2", "RAtc3", "APtN3", "RAs3"; row B "RBta2", "BPtN3", "RBs3".
std::string rowName(char row) { return std::string("R") + row; }
// The index e counts as Exp does, so the letters must keep that order: number, round, square,
// curly.
std::string expName(char row, int e, int k) {
    static constexpr const char* kinds[] = {"N", "T", "Q", "G"};
    return std::string(row == 'A' ? "APt" : "BPt") + kinds[e] + std::to_string(k);
}
// Openers are numbered by the cell before: the round opener of cell 3 in row A is "RAta2", and
// cell 1 gets number 0. Closers, exponents and operators use k itself, so the round closer of that
// same cell is "RAtc3".
std::string openName(char row, Kind kind, int k) {
    return rowName(row) + (kind == Curly ? "ga" : kind == Square ? "qa" : "ta") + std::to_string(k - 1);
}
std::string closeName(char row, Kind kind, int k) {
    return rowName(row) + (kind == Curly ? "gc" : kind == Square ? "qc" : "tc") + std::to_string(k);
}

// The full name nb::ui::Label is needed because plain Label finds the rows' text label of the
// enclosing namespaces first. The width stays 0 until the cell is placed.
nb::ui::Label* bracketLabel(Form& f, GroupBox* frame, const std::string& name, int boxHeight) {
    auto* l = f.add<nb::ui::Label>(name, frame);
    l->setBounds(0, 0, 0, boxHeight);
    l->setFont(tutorFont("Arial", 13, clTeal));
    return l;
}

}  // namespace

// Fills only out.open. The closers, exponents and operator of the same CellLabels come from
// buildClosers, and both must have run before placeCellLabels, which uses all of these pointers.
void buildOpeners(Form& f, GroupBox* frame, char row, int k, int boxHeight, CellLabels& out) {
    for (Kind kind : {Curly, Square, Round}) out.open[kind] = bracketLabel(f, frame, openName(row, kind, k), boxHeight);
}

void buildClosers(Form& f, GroupBox* frame, char row, int k, int boxHeight, CellLabels& out) {
    for (Kind kind : {Round, Square, Curly})
        out.close[kind] = bracketLabel(f, frame, closeName(row, kind, k), boxHeight);
    // Exponent and operator labels get only a font here; their bounds, height included, come with
    // the first placement.
    for (int e = 0; e < 4; ++e) {
        auto* l = f.add<nb::ui::Label>(expName(row, e, k), frame);
        l->setFont(tutorFont("Arial", 11, clTeal));
        out.exp[static_cast<std::size_t>(e)] = l;
    }
    out.op = f.add<nb::ui::Label>(rowName(row) + "s" + std::to_string(k), frame);
    out.op->setFont(operatorFont());
}

// Only left and width come from the spans; the vertical places follow from boxTop and opTop. A
// label that shows nothing has a span of width 0 and so takes no room. The number's exponent and
// those of the closers take their tops from different functions, which is why ExpNumber is singled
// out below.
void placeCellLabels(const CellLabels& labels, const CellSpans& s, int boxTop, int boxHeight, int opTop) {
    for (std::size_t i = 0; i < 3; ++i) {
        labels.open[i]->setBounds(s.open[i].left, boxTop, s.open[i].width, boxHeight);
        labels.close[i]->setBounds(s.close[i].left, boxTop, s.close[i].width, boxHeight);
    }
    for (std::size_t i = 0; i < 4; ++i)
        labels.exp[i]->setBounds(s.exp[i].left, i == ExpNumber ? exponentTop(boxTop) : closerExponentTop(boxTop),
                                 s.exp[i].width, kExponentHeight);
    labels.op->setBounds(s.op.left, opTop, s.op.width, kOperatorHeight);
}

GroupBox* buildExponentPanel(Form& f, int panelTop, const KeyMap& letters, std::span<const CounterDef> counters,
                             const std::function<void(Sym, const std::string&)>& changed) {
    // The key map panel has to come first, since the counters are put into it. The instructions
    // get the form instead, so their rectangle includes panelTop.
    GroupBox* panel = buildKeyMapPanel(f, panelTop, kKeyBoxes, letters,
                                       {"Pour changer, tapez ", "une lettre de votre choix"}, changed);
    buildCounters(f, panel, counters);
    buildInstructions(f, std::vector<std::string>(std::begin(kInstructions), std::end(kInstructions)),
                      {kInstructionsLeft, panelTop + 4, 370, 226});
    return panel;
}

void buildExponentButtons(Form& f, int panelTop) {
    // Built on each call because the tops depend on panelTop. The unit button is handed over apart
    // from this table but fills the fourth place of the second column, level with "Sauver" at
    // panelTop + 111.
    const ButtonDef kButtons[] = {
        {"FCaricaLezAlg", "Charge  Leçon", clBlue, "Per caricare un compito da file.txt", kButtonsLeft, panelTop + 13},
        {"FRispondiTuAlg", "Reponds", clBlue, "Per iniziare lo svolgimento", kButtonsLeft, panelTop + 46},
        {"FBitCancellaAlg", "Efface tous", clBlue, "Per cancellare tutte le espressioni", kButtonsLeft,
         panelTop + 78},
        {"FBtnSalvaAlg", "Sauver", clBlue, "Per salvare le espressioni svolte", kButtonsLeft, panelTop + 111},
        {"FBtnStampaAlg", "Imprimer", clBlue, "Per stampare le espressioni svolte", kButtonsLeft, panelTop + 143},
        {"FBtImpostaVerAl", "Modalité Test", clMaroon, "Per impostare compiti e verifiche tramite pwrd",
         kButtonsLeft + kButtonPitch, panelTop + 13},
        {"FBtValutazioneAl", "Évaluation", clMaroon, "Per vedere e salvare i risultati", kButtonsLeft + kButtonPitch,
         panelTop + 46},
        {"FBtnGuidaAlg", "Guide", clNavy, "", kButtonsLeft + kButtonPitch, panelTop + 78}};
    buildButtons(f, kButtons, {"FUDidAlg", "Unité Didactique", clRed, "", kButtonsLeft + kButtonPitch, panelTop + 111},
                 kButtonWidth);
}

}  // namespace nb::alg::powers
