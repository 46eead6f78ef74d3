/*
 * Builds the integer tutor's window and ties its controls to the tutor's state. The constructor
 * lays out worksheet, grid, key map and buttons, wires the number boxes to their cells as they are
 * made, and at the end binds the remaining texts by control name. From then on pull and push carry
 * values between controls and state through the mirror, with the colour of the grid's caption set
 * separately. Positions are fixed pixels and some controls lie hidden under others, so moving one
 * can uncover another or cover cells.
 */
#include "algebra/integers/TForm7.h"

#include "algebra/common/TutorPanel.h"

namespace nb::alg::integers {

using namespace nb::ui;

namespace {

// Cells 88 px apart: three brackets on each side of a box wide enough for
// three digits in the cells' font, and the operator after them, edge to edge.
constexpr int kCellLeft[kMaxWidth] = {37, 125, 213, 301, 389, 477, 565, 653, 741, 829, 917, 1005, 1093, 1181};
// One top for each row A to I, by turns 33 and 32 pixels apart.
constexpr int kRowTop[9] = {26, 59, 91, 124, 156, 189, 221, 254, 286};

// The text runs on from entry to entry, so the breaks and the hyphen in "d'effa-" belong to the
// layout. A lost comma would join two lines into one.
const char* const kInstructions[] = {
    "Pour continuer de suivre les instructions ", "écrites dans la barre supérieure. Pour ",
    "mener à bien les expressions algébriques ", "appuyez sur les touches de fonction, ",
    "comme indiqué dans l'image. Type avec", "trois doigts de sa main gauche pour ",
    "écrire les parenthèses et les opérateurs, ", "en utilisant le pouce sur la barre ",
    "d'espace pour écrire '='. Avec votre ", "presse d'autre part le nombre ou le ",
    "pavé numérique et la touche d'effa-", "cement arrière. Le réglage des touches ",
    "de fonction peuvent être modifiés par ", "fenêtre en bas à gauche. Au cours de",
    "la conduite n'est pas utiliser le mouse."};

}  // namespace

// Calling push at the end of build() reaches TForm7's own override, because the body of this
// constructor is already running.
TForm7::TForm7(nb::app::AppContext& ctx)
    : TutorForm(ctx, {"Form7",
                      "Quillora Numbrel - Table pour les expressions algébriques avec des nombres entiers positifs "
                      "(extended)",
                      nb::app::TutorKind::Integer, ""}) {
    build();
    created();
}

TForm7::~TForm7() = default;

// Gives null when the control found under that name is not an Edit.
Edit* TForm7::cellBox(char row, int k) const {
    return dynamic_cast<Edit*>(find(controlName(row, Part::Number, k)));
}

// ---------------------------------------------------------------- building

void TForm7::build() {
    setBounds(0, 0, 1278, 740);
    setFont(tutorFont("MS Sans Serif", 8, clWindowText));

    auto* bevel = add<Bevel>("Bevel7");
    bevel->setBounds(7, 0, 848, 20);
    auto* info = add<nb::ui::Label>("LabInfo7");
    info->setBounds(13, 1, 840, 18);
    info->setFont(tutorFont("MS Sans Serif", 12, clTeal));

    worksheet_ = add<RichEdit>("RichEspresL");
    worksheet_->setBounds(7, 21, 836, 202);
    worksheet_->setFont(tutorFont("Verdana", 11, clWindowText));
    worksheet_->setText(kLongHeading);
    watchWorksheet();

    auto* name = add<Edit>("EdNomeAlg");
    name->setBounds(1058, 0, 205, 24);
    name->setFontColor(clNavy);
    name->hint = "Write your name";
    name->setText("Élève:");

    buildInstructions(*this, std::vector<std::string>(std::begin(kInstructions), std::end(kInstructions)),
                      {850, 24, 413, 198});

    grid_ = add<GroupBox>("GrBEspressioni");
    grid_->setBounds(7, 225, 1256, 341);
    // Its caption is where a refusal stays written: capitals of 10 pixels.
    grid_->setFont(tutorFont("Verdana", 11, clTeal));
    grid_->setCaption(kDesignTitle);

    // Never seen: under the instructions, which hide it.
    auto* mode = add<nb::ui::Label>("EAlgModalita7");
    mode->setBounds(1000, 60, 195, 20);
    mode->setFont(tutorFont("MS Sans Serif", 11, clRed));

    memoSave_ = add<Memo>("MemoAAlg");
    memoSave_->setVisible(false);

    buildRows(grid_);
    buildKeyMap(grid_);
    buildButtons(grid_);
    // Has to come last: it looks up by name controls that the steps above create, such as NmErrPar
    // from buildCounters, and its push uses grid_.
    bindDisplay();
}

void TForm7::buildRows(Control* grid) {
    for (char letter = 'A'; letter <= 'I'; ++letter) {
        auto* rowLabel = add<nb::ui::Label>(std::string("Lettre") + letter, grid);
        rowLabel->setCaption(std::string(1, letter));
        rowLabel->setBounds(4, kRowTop[letter - 'A'] + 4, 13, 17);
        rowLabel->setFont(tutorFont("Arial", 11, clTeal, true));

        Row& row = tutor_.row(letter);
        // The tutor's row decides how many boxes are made. Cells count from 1 and the position
        // tables from 0: cell B3 lies at left kCellLeft[2] = 213 and top kRowTop[1] = 59.
        for (int k = 1; k <= row.width(); ++k) {
            const int left = kCellLeft[k - 1], top = kRowTop[letter - 'A'];
            // Row I holds the result alone.
            const auto b = buildCell(
                *this, grid, [&](Part part) { return controlName(letter, part, k); }, left, top, 41, letter != 'I');
            wireCell(b, row.cell(k), letter, k);
        }
    }

    // The hidden partial-result line.
    for (int k = 1; k <= kMaxWidth; ++k) {
        auto* op = add<Edit>("op" + std::to_string(k), grid);
        op->setVisible(false);
        mirror_.bindText(op, &tutor_.v.partial.op[static_cast<std::size_t>(k - 1)]);
        // There is one se fewer than op, as the last op has none after it.
        if (k < kMaxWidth) {
            auto* se = add<nb::ui::Label>("se" + std::to_string(k), grid);
            se->setVisible(false);
            mirror_.bindText(se, &tutor_.v.partial.se[static_cast<std::size_t>(k - 1)]);
        }
    }
    auto* seUgl = add<nb::ui::Label>("seUgl", grid);
    seUgl->setCaption("=");
    seUgl->setVisible(false);
    auto* ris = add<Edit>("RisOp", grid);
    ris->setVisible(false);
    mirror_.bindText(ris, &tutor_.v.partial.result);

    buildCounters();

    auto* mode = add<nb::ui::Label>("AlgModalita", grid);
    mode->setBounds(7, 319, 200, 13);
    // Values kept for the tutor, under the key-map box, which hides them.
    auto* ind = add<nb::ui::Label>("IndEspr", grid);
    ind->setBounds(860, 300, 40, 13);
    auto* fatto = add<nb::ui::Label>("LabFatto", grid);
    fatto->setBounds(905, 300, 40, 13);
}

// The counters stand under the grid, in the clear, in two columns of three:
// six rows in a face whose capitals reach 10 pixels are taller than the room
// the grid leaves at its foot, and than the room under it.
void TForm7::buildCounters() {
    // The third row starts at 40 + 2 * 21 = 82 and its 18-pixel labels end at 100, within kHeight.
    // Across, the second column's values end at 262 + 194 + 56 = 512, within kWidth = 520.
    constexpr int kPitch = 21, kColumn = 256, kRows = 3, kWidth = 2 * kColumn + 8, kHeight = 110;
    auto* counters = add<GroupBox>("GroupBox3");
    counters->setBounds(549, 568, kWidth, kHeight);
    counters->setCaption("Données pour l'évaluation");
    counters->setFontColor(clTeal);
    auto* heading = add<nb::ui::Label>("Label7", counters);
    heading->setBounds(6, 20, kWidth - 12, 18);
    heading->setFont(tutorFont("Arial", 11, clWindowText));
    struct Counter {
        const char* caption;
        const char* captionText;
        const char* value;
        Color colour;
    };
    // The value names are the ones bindDisplay looks up, so a name changed here has to change
    // there.
    const Counter list[] = {{"Label15", "N° Err.parenthesis", "NmErrPar", clTeal},
                            {"Label16", "N° Err.copy number", "NmErrCop", clTeal},
                            {"Label17", "N° Err.operator-sign", "NmErrSgn", clTeal},
                            {"Label18", "N° Err.calculation", "NmErrClc", clTeal},
                            {"Label19", "N° TotalExp.maked", "EsprSvolte", clNavy},
                            {"Label20", "N° Total errors", "NmErrTot", clNavy}};
    int i = 0;
    for (const Counter& c : list) {
        // Fills one column before the next, the division coming before the multiplication. For i =
        // 4 (Label19), x = 6 + 1 * 256 = 262 and y = 40 + 1 * 21 = 61.
        const int x = 6 + i / kRows * kColumn, y = 40 + i % kRows * kPitch;
        auto* cap = add<nb::ui::Label>(c.caption, counters);
        cap->setCaption(c.captionText);
        cap->setBounds(x, y, 190, 18);
        cap->setFont(tutorFont("Arial", 11, c.colour));
        auto* val = add<nb::ui::Label>(c.value, counters);
        val->setCaption("x");
        val->setBounds(x + 194, y, 56, 18);
        val->setFont(tutorFont("Arial", 11, clRed));
        ++i;
    }
    auto* image = add<Image>("ImageAlg", counters);
    // Under the title, which shows.
    image->setBounds(0, 18, kWidth, kHeight - 18);
    image->stretch = true;
    image->setPicture(coverPicture(kWidth, kHeight - 18));
}

void TForm7::buildKeyMap(Control* grid) {
    auto* box = add<GroupBox>("GroupBox1", grid);
    // Spans 725 to 949 across and 185 to 336 down, which covers IndEspr and LabFatto at height
    // 300. Row F starts at 189, so a ninth cell (left 741) in row F or lower would fall into this
    // box.
    box->setBounds(725, 185, 224, 151);
    box->setCaption("Changer les touches de fonction");
    box->setFontColor(clTeal);
    auto* bevel = add<Bevel>("BevelTasti", box);
    bevel->setBounds(4, 18, 170, 131);  // below the title's descenders
    bevel->hint = "Personalizza i tasti funzione della keyboard";
    addKeyMapBoxes(box, [](const KeyBoxPlace& k, int) { return std::string("Simb") + k.name; });
    auto* l1 = add<nb::ui::Label>("LabSpazio1", box);
    l1->setCaption("Avec barre d'espace");
    l1->setBounds(42, 112, 150, 16);
    auto* l2 = add<nb::ui::Label>("LabSpazio2", box);
    l2->setCaption("insérez un espace");
    l2->setBounds(42, 128, 150, 16);

    auto* defaults = add<GroupBox>("GroupBox2", grid);
    // Sets a similar limit for rows H and I: a fifth cell there (left 389) would fall into this
    // box.
    defaults->setBounds(373, 250, 200, 86);
    defaults->setCaption("Touches par défaut");
    // The default keys, row by row as the boxes above lie.
    auto* keysShown = add<nb::ui::Label>("LabTasti", defaults);
    keysShown->setCaption(defaultKeysText(kKeyBoxPlaces));
    keysShown->setBounds(8, 18, 184, 66);  // below the title's descenders
    keysShown->setFont(tutorFont("Courier New", 9, clNavy));
}

// The lesson buttons under the grid, left of the counters, three by three:
// tall enough for captions whose capitals reach 10 pixels.
void TForm7::buildButtons(Control* grid) {
    constexpr int kLeft = 7, kTop = 572, kWidth = 170, kHeight = 26, kColumn = kWidth + 6, kRow = kHeight + 6;
    struct ButtonDef {
        const char* name;
        const char* caption;
        Color colour;
        const char* hint;
    };
    const ButtonDef defs[] = {
        {"CaricaLezAlg", "Charge  Leçon", clBlue, "To load an assignment from file.txt"},
        {"RispondiTuAlg", "Reponds", clBlue, "To begin the development"},
        {"BitCancellaAlg", "Efface tous", clBlue, "To cancel all the expressions"},
        {"BtnSalvaAlg", "Sauver", clBlue, "To save the developed expressions"},
        {"BtnStampaAlg", "Imprimer", clBlue, "To stamp the developed expressions"},
        {"BtImpostaVerAl", "Modalité Test", clMaroon, "To assign tasks and verifications through pwrd"},
        {"BtValutazioneAl", "Évaluation", clMaroon, "To see and to save the results"},
        {"BtnGuidaAlg", "Guide", clNavy, ""},
        {"UDidAlg", "Unité Didactique", clRed, ""}};
    int i = 0;
    for (const ButtonDef& d : defs) {
        auto* b = add<Button>(d.name, nullptr, nb::ui::Kind::BitButton);
        b->setCaption(d.caption);
        // Fills downwards, three to a column: for i = 5 (BtImpostaVerAl), x = 7 + 1 * 176 = 183
        // and y = 572 + 2 * 32 = 636. The third column ends at 7 + 2 * 176 + 170 = 529, short of
        // the counters at 549.
        b->setBounds(kLeft + i / 3 * kColumn, kTop + i % 3 * kRow, kWidth, kHeight);
        b->setFont(tutorFont("MS Sans Serif", 11, d.colour));
        b->hint = d.hint;
        ++i;
    }
    (void)grid;
    // Comes after the loop, once all nine buttons exist.
    wireLessonButtons("", lessonHooks(tutor_.display.LabInfo7));
}

// Ties controls to the tutor's display strings by address. The names must match those given while
// building, and the strings have to be changed in place, since the mirror holds pointers to them.
void TForm7::bindDisplay() {
    Display& d = tutor_.display;
    const std::pair<const char*, std::string*> texts[] = {
        {"GrBEspressioni", &d.gridCaption}, {"LabInfo7", &d.LabInfo7},   {"Label7", &d.Label7},
        {"NmErrPar", &d.NmErrPar},          {"NmErrCop", &d.NmErrCop},   {"NmErrSgn", &d.NmErrSgn},
        {"NmErrClc", &d.NmErrClc},          {"EsprSvolte", &d.EsprSvolte}, {"NmErrTot", &d.NmErrTot},
        {"IndEspr", &d.IndEspr},            {"LabFatto", &d.LabFatto},   {"EAlgModalita7", &d.EAlgModalita7}};
    for (auto& [name, model] : texts) mirror_.bindText(find(name), model);
    bindLessonFlags();
    mirror_.bindWorksheet(worksheet_, &tutor_.worksheet);
    // Writes the starting state out at once: LabInfo7 and Label7 were made without a caption and
    // get their text here.
    push();
}

// ---------------------------------------------------------------- mirroring

void TForm7::pull() { mirror_.pull(); }

void TForm7::push() {
    mirror_.push();
    // The text binding carries no colour, so the caption's red or teal is set here on each push;
    // pull takes no colour back.
    grid_->setFontColor(tutor_.display.gridCaptionRed ? clRed : clTeal);
}

}  // namespace nb::alg::integers
