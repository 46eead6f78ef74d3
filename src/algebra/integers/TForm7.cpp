#include "algebra/integers/TForm7.h"

#include <stdexcept>

#include "app/Printing.h"
#include "app/TaskFile.h"
#include "speech/Speech.h"

namespace nb::alg::integers {

using namespace nb::ui;

namespace {

// Cells 88 px apart: three brackets on each side of a box wide enough for
// three digits in the cells' font, and the operator after them, edge to edge.
constexpr int kCellLeft[kMaxWidth] = {37, 125, 213, 301, 389, 477, 565, 653, 741, 829, 917, 1005, 1093, 1181};
constexpr int kRowTop[9] = {26, 59, 91, 124, 156, 189, 221, 254, 286};

Color toColor(Colour c) { return c == Colour::Red ? clRed : c == Colour::Blue ? clBlue : clTeal; }

const char* const kInstructions[] = {
    "Pour continuer de suivre les instructions ", "écrites dans la barre supérieure. Pour ",
    "mener à bien les expressions algébriques ", "appuyez sur les touches de fonction, ",
    "comme indiqué dans l'image. Type avec", "trois doigts de sa main gauche pour ",
    "écrire les parenthèses et les opérateurs, ", "en utilisant le pouce sur la barre ",
    "d'espace pour écrire '='. Avec votre ", "presse d'autre part le nombre ou le ",
    "pavé numérique et la touche d'effa-", "cement arrière. Le réglage des touches ",
    "de fonction peuvent être modifiés par ", "fenêtre en bas à gauche. Au cours de",
    "la conduite n'est pas utiliser le mouse."};

struct KeyBox {
    const char* name;
    Sym sym;
    const char* shown;  // the symbol label beside the box
    int left, top;
};
// Laid out like the left-hand keys they stand for.
constexpr KeyBox kKeyBoxes[] = {
    {"OpPiu", Sym::Plus, "+", 10, 20},      {"OpMen", Sym::Minus, "-", 50, 20},
    {"OpMol", Sym::Times, "x", 90, 20},     {"OpDiv", Sym::Divide, ":", 130, 20},
    {"GrA", Sym::OpenCurly, "{", 20, 50},   {"QuA", Sym::OpenSquare, "[", 60, 50},
    {"ToA", Sym::OpenRound, "(", 100, 50},  {"GrC", Sym::CloseCurly, "}", 30, 80},
    {"QuC", Sym::CloseSquare, "]", 70, 80}, {"ToC", Sym::CloseRound, ")", 110, 80},
    {"Ugl", Sym::Equals, "=", 10, 115}};

// A plain cover in the grid's teal with a lighter frame: it hides the counters
// until the work on an expression starts.
Picture coverPicture(int w, int h) {
    Picture p;
    p.width = w;
    p.height = h;
    p.rgb.resize(static_cast<std::size_t>(w * h * 3));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool frame = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
            unsigned char* px = &p.rgb[static_cast<std::size_t>((y * w + x) * 3)];
            px[0] = frame ? 180 : 0;
            px[1] = frame ? 220 : 128;
            px[2] = frame ? 220 : 128;
        }
    return p;
}

Font makeFont(const char* name, int size, Color color, bool bold = false) {
    Font f;
    f.name = name;
    f.size = size;
    f.color = color;
    f.style.bold = bold;
    return f;
}

}  // namespace

TForm7::TForm7(nb::app::AppContext& ctx)
    : Form(ctx.app, "Form7",
           "Quillora Numbrel - Table pour les expressions algébriques avec des nombres entiers positifs (extended)"),
      Tutor(nb::app::TutorKind::Integer),
      ctx_(ctx),
      tutor_(*this, ctx.flags) {
    build();
    // Creation: the speech pause starts here, the counters at zero, the key map read.
    ctx_.speech.SpeechPause = 10;
    handle([&] { tutor_.formCreate(); });
    get<Button>("BtValutazioneAl")->setEnabled(false);

    onShow = onActivate = [this] { ctx_.registry.markInUse(nb::app::TutorKind::Integer); };
    onHide = [this] { ctx_.registry.clearMark(nb::app::TutorKind::Integer); };
    onClose = [this](CloseAction&) { ctx_.registry.clearMark(nb::app::TutorKind::Integer); };
}

TForm7::~TForm7() = default;

void TForm7::setExprDone(int n) { tutor_.ExprDone = n; }
void TForm7::setTaskPos(int n) { tutor_.TaskPos = n; }

std::optional<nb::app::TaskCounts> TForm7::taskCounts() const {
    // The task's totals so far and the expression under way.
    const IntegerTutor& t = tutor_;
    nb::app::TaskCounts c;
    c.brackets = t.TotErrBrackets + t.ErrBrackets;
    c.copy = t.TotErrCopy + t.ErrCopy;
    c.signs = t.TotErrSign + t.ErrSign;
    c.calculation = t.TotErrCalc + t.ErrCalc;
    c.done = t.ExprDone;
    return c;
}

double TForm7::now() { return ctx_.clock.now(); }

Edit* TForm7::cellBox(char row, int k) const {
    return dynamic_cast<Edit*>(find(controlName(row, Part::Number, k)));
}

// ---------------------------------------------------------------- building

void TForm7::build() {
    setBounds(0, 0, 1278, 740);
    setFont(makeFont("MS Sans Serif", 8, clWindowText));

    auto* bevel = add<Bevel>("Bevel7");
    bevel->setBounds(7, 0, 848, 20);
    auto* info = add<nb::ui::Label>("LabInfo7");
    info->setBounds(13, 4, 840, 14);
    info->setFontColor(clTeal);

    worksheet_ = add<RichEdit>("RichEspresL");
    worksheet_->setBounds(7, 21, 1048, 202);
    worksheet_->setFont(makeFont("Verdana", 11, clWindowText));
    worksheet_->setText(kLongHeading);
    worksheet_->onChange = [this] {
        if (mirroring_) return;
        handle([&] {
            tutor_.worksheetChanged();
        });
    };

    auto* name = add<Edit>("EdNomeAlg");
    name->setBounds(1058, 0, 205, 24);
    name->setFontColor(clNavy);
    name->hint = "Write your name";
    name->setText("Élève:");

    auto* instructions = add<RichEdit>("RichEdit1");
    instructions->setBounds(1058, 24, 205, 198);
    instructions->setReadOnly(true);
    instructions->setColor(clMenu);
    instructions->setFont(makeFont("MS Sans Serif", 7, clTeal));
    instructions->setLines(std::vector<std::string>(std::begin(kInstructions), std::end(kInstructions)));

    grid_ = add<GroupBox>("GrBEspressioni");
    grid_->setBounds(7, 225, 1256, 341);
    grid_->setFont(makeFont("Verdana", 8, clTeal));
    grid_->setCaption(kDesignTitle);

    auto* mode = add<nb::ui::Label>("EAlgModalita7");
    mode->setBounds(860, 0, 195, 20);
    mode->setFont(makeFont("MS Sans Serif", 11, clRed));

    memoSave_ = add<Memo>("MemoAAlg");
    memoSave_->setVisible(false);

    buildRows(grid_);
    buildKeyMap(grid_);
    buildButtons(grid_);
    bindDisplay();
}

void TForm7::buildRows(Control* grid) {
    for (char letter = 'A'; letter <= 'I'; ++letter) {
        auto* rowLabel = add<nb::ui::Label>(std::string("Lettre") + letter, grid);
        rowLabel->setCaption(std::string(1, letter));
        rowLabel->setBounds(4, kRowTop[letter - 'A'], 10, 16);
        rowLabel->setFontColor(clTeal);

        Row& row = tutor_.row(letter);
        for (int k = 1; k <= row.width(); ++k) {
            const int left = kCellLeft[k - 1], top = kRowTop[letter - 'A'];
            CellBinding b{&row.cell(k), nullptr, {}, {}, nullptr};
            auto bracket = [&](Part part, int dx) {
                auto* l = add<nb::ui::Label>(controlName(letter, part, k), grid);
                l->setBounds(left + dx, top, 6, 26);
                l->setFont(makeFont("Arial", 13, clTeal));
                return l;
            };
            if (letter != 'I') {
                b.open[Curly] = bracket(Part::OpenCurly, -18);
                b.open[Square] = bracket(Part::OpenSquare, -12);
                b.open[Round] = bracket(Part::OpenRound, -6);
            }
            b.box = add<Edit>(controlName(letter, Part::Number, k), grid);
            b.box->setBounds(left, top, 41, 26);
            b.box->setFont(makeFont("MS Serif", 16, clTeal));
            b.box->tabStop = true;
            if (letter != 'I') {
                b.close[Round] = bracket(Part::CloseRound, 41);
                b.close[Square] = bracket(Part::CloseSquare, 47);
                b.close[Curly] = bracket(Part::CloseCurly, 53);
                b.op = add<nb::ui::Label>(controlName(letter, Part::Operator, k), grid);
                b.op->setBounds(left + 60, top + 6, 10, 14);
                b.op->setFont(makeFont("Verdana", 8, clTeal, true));
            }
            Edit* box = b.box;
            box->onKeyPress = [this, letter, k](char32_t& key) {
                handle([&] { tutor_.keyPress(letter, k, key); });
            };
            box->onChange = [this, letter, k, box] {
                if (mirroring_) return;
                handle([&] {
                    tutor_.row(letter).cell(k).number.text = box->text();
                    tutor_.cellChanged(letter, k);
                });
            };
            cells_.push_back(b);
        }
    }

    // The hidden partial-result line.
    for (int k = 1; k <= kMaxWidth; ++k) {
        auto* op = add<Edit>("op" + std::to_string(k), grid);
        op->setVisible(false);
        texts_.push_back({op, &tutor_.v.partial.op[static_cast<std::size_t>(k - 1)], {}});
        if (k < kMaxWidth) {
            auto* se = add<nb::ui::Label>("se" + std::to_string(k), grid);
            se->setVisible(false);
            texts_.push_back({se, &tutor_.v.partial.se[static_cast<std::size_t>(k - 1)], {}});
        }
    }
    auto* seUgl = add<nb::ui::Label>("seUgl", grid);
    seUgl->setCaption("=");
    seUgl->setVisible(false);
    auto* ris = add<Edit>("RisOp", grid);
    ris->setVisible(false);
    texts_.push_back({ris, &tutor_.v.partial.result, {}});

    // Counters.
    auto* counters = add<GroupBox>("GroupBox3", grid);
    counters->setBounds(549, 217, 172, 119);
    counters->setCaption("Données pour l'évaluation");
    counters->setFontColor(clTeal);
    auto* heading = add<nb::ui::Label>("Label7", counters);
    heading->setBounds(4, 14, 160, 13);
    struct Counter {
        const char* caption;
        const char* captionText;
        const char* value;
        Color colour;
    };
    const Counter list[] = {{"Label15", "N° Err.parenthesis", "NmErrPar", clTeal},
                            {"Label16", "N° Err.copy number", "NmErrCop", clTeal},
                            {"Label17", "N° Err.operator-sign", "NmErrSgn", clTeal},
                            {"Label18", "N° Err.calculation", "NmErrClc", clTeal},
                            {"Label19", "N° TotalExp.maked", "EsprSvolte", clNavy},
                            {"Label20", "N° Total errors", "NmErrTot", clNavy}};
    int y = 30;
    for (const Counter& c : list) {
        auto* cap = add<nb::ui::Label>(c.caption, counters);
        cap->setCaption(c.captionText);
        cap->setBounds(4, y, 112, 13);
        cap->setFontColor(c.colour);
        auto* val = add<nb::ui::Label>(c.value, counters);
        val->setCaption("x");
        val->setBounds(120, y, 48, 13);
        val->setFontColor(clRed);
        y += 14;
    }
    auto* image = add<Image>("ImageAlg", counters);
    image->setBounds(0, 0, 172, 119);
    image->stretch = true;
    image->setPicture(coverPicture(172, 119));

    auto* mode = add<nb::ui::Label>("AlgModalita", grid);
    mode->setBounds(7, 319, 200, 13);
    auto* ind = add<nb::ui::Label>("IndEspr", grid);
    ind->setBounds(1075, 300, 40, 13);
    auto* fatto = add<nb::ui::Label>("LabFatto", grid);
    fatto->setBounds(1120, 300, 40, 13);
}

void TForm7::buildKeyMap(Control* grid) {
    auto* box = add<GroupBox>("GroupBox1", grid);
    box->setBounds(725, 185, 340, 151);
    box->setCaption("Changer les touches de fonction");
    box->setFontColor(clTeal);
    auto* bevel = add<Bevel>("BevelTasti", box);
    bevel->setBounds(4, 14, 170, 135);
    bevel->hint = "Personalizza i tasti funzione della keyboard";
    for (const KeyBox& k : kKeyBoxes) {
        auto* edit = add<Edit>(k.name, box);
        edit->setBounds(k.left, k.top, 18, 21);
        edit->setText(tutor_.keyBox(k.sym));
        auto* sym = add<nb::ui::Label>(std::string("Simb") + k.name, box);
        sym->setCaption(k.shown);
        sym->setBounds(k.left + 20, k.top + 2, 8, 16);
        sym->setFontColor(clRed);
        const Sym s = k.sym;
        edit->onKeyPress = [this, edit](char32_t& key) {
            if (KeyMap::refusedInBox(key)) key = 0;
            edit->setText("");
        };
        edit->onChange = [this, edit, s] { handle([&] { tutor_.setKeyBox(s, edit->text()); }); };
    }
    auto* l1 = add<nb::ui::Label>("LabSpazio1", box);
    l1->setCaption("Avec barre d'espace");
    l1->setBounds(42, 112, 128, 13);
    auto* l2 = add<nb::ui::Label>("LabSpazio2", box);
    l2->setCaption("insérez un espace");
    l2->setBounds(42, 126, 128, 13);

    auto* defaults = add<GroupBox>("GroupBox2", grid);
    defaults->setBounds(373, 250, 172, 86);
    defaults->setCaption("Touches par défaut");
    // The default keys, row by row as the boxes above lie.
    const KeyMap defaultKeys;
    std::string keys;
    int rowTop = kKeyBoxes[0].top;
    for (const KeyBox& k : kKeyBoxes) {
        if (k.top != rowTop) keys += "\n";
        else if (!keys.empty()) keys += "   ";
        rowTop = k.top;
        const std::string& letter = defaultKeys.letter(k.sym);
        keys += (letter == " " ? std::string("espace") : letter) + " " + k.shown;
    }
    auto* keysShown = add<nb::ui::Label>("LabTasti", defaults);
    keysShown->setCaption(keys);
    keysShown->setBounds(8, 18, 156, 62);
    keysShown->setFont(makeFont("Courier New", 9, clNavy));
}

void TForm7::buildButtons(Control* grid) {
    Control* box = find("GroupBox1");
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
    int y = 14;
    for (const ButtonDef& d : defs) {
        auto* b = add<Button>(d.name, box, nb::ui::Kind::BitButton);
        b->setCaption(d.caption);
        b->setBounds(180, y, 155, 15);
        b->setFont(makeFont("MS Sans Serif", 11, d.colour));
        b->hint = d.hint;
        y += 15;
    }
    (void)grid;
    get<Button>("CaricaLezAlg")->onClick = [this] { handle([&] { tutor_.loadLesson(); }); };
    get<Button>("RispondiTuAlg")->onClick = [this] { handle([&] { tutor_.answer(); }); };
    get<Button>("BitCancellaAlg")->onClick = [this] { handle([&] { tutor_.clearAll(); }); };
    get<Button>("BtnSalvaAlg")->onClick = [this] { handle([&] { save(); }); };
    get<Button>("BtnStampaAlg")->onClick = [this] { handle([&] { print(); }); };
    get<Button>("BtImpostaVerAl")->onClick = [this] {
        handle([&] { tutor_.display.LabInfo7 = "Ajouter un mot de passe pour commencer la tâche de vérification"; });
        if (ctx_.shell) ctx_.shell->showTestSetup();
    };
    get<Button>("BtValutazioneAl")->onClick = [this] { evaluation(); };
    get<Button>("BtnGuidaAlg")->onClick = [this] {
        if (ctx_.shell) ctx_.shell->showAlgebraGuide();
    };
    get<Button>("UDidAlg")->onClick = [this] {
        close();
        if (ctx_.shell) ctx_.shell->closeAlgebraGuide();
    };
}

void TForm7::bindDisplay() {
    Display& d = tutor_.display;
    const std::pair<const char*, std::string*> texts[] = {
        {"GrBEspressioni", &d.gridCaption}, {"LabInfo7", &d.LabInfo7},   {"Label7", &d.Label7},
        {"NmErrPar", &d.NmErrPar},          {"NmErrCop", &d.NmErrCop},   {"NmErrSgn", &d.NmErrSgn},
        {"NmErrClc", &d.NmErrClc},          {"EsprSvolte", &d.EsprSvolte}, {"NmErrTot", &d.NmErrTot},
        {"IndEspr", &d.IndEspr},            {"LabFatto", &d.LabFatto},   {"EAlgModalita7", &d.EAlgModalita7}};
    for (auto& [name, model] : texts) {
        Control* c = find(name);
        c->setText(*model);
        texts_.push_back({c, model, *model});
    }
    flags_.push_back({find("ImageAlg"), &d.imageVisible, false, d.imageVisible});
    flags_.push_back({find("RispondiTuAlg"), &d.answerEnabled, true, d.answerEnabled});
    flags_.push_back({find("BtnSalvaAlg"), &d.saveEnabled, true, d.saveEnabled});
    worksheetLast_ = worksheet_->text();
    push();
}

// ---------------------------------------------------------------- mirroring

void TForm7::pull() {
    for (TextBinding& b : texts_)
        if (b.c->text() != b.last) *b.model = b.last = b.c->text();
    for (FlagBinding& b : flags_) {
        const bool now = b.enabled ? b.c->enabled() : b.c->visible();
        if (now != b.last) *b.model = b.last = now;
    }
    for (CellBinding& b : cells_)
        if (b.box->text() != b.cell->number.text) b.cell->number.text = b.box->text();
    if (worksheet_->text() != worksheetLast_) {
        worksheetLast_ = worksheet_->text();
        tutor_.worksheet.setText(worksheetLast_);
    }
}

void TForm7::push() {
    const bool was = mirroring_;
    mirroring_ = true;
    for (TextBinding& b : texts_) {
        b.c->setText(*b.model);
        b.last = *b.model;
    }
    for (FlagBinding& b : flags_) {
        if (b.enabled) b.c->setEnabled(*b.model);
        else b.c->setVisible(*b.model);
        b.last = *b.model;
    }
    grid_->setFontColor(tutor_.display.gridCaptionRed ? clRed : clTeal);
    for (CellBinding& b : cells_) {
        const Cell& c = *b.cell;
        b.box->setText(c.number.text);
        b.box->setFontColor(toColor(c.number.colour));
        b.box->setVisible(c.visible);
        for (int i = 0; i < 3; ++i) {
            if (b.open[i]) {
                b.open[i]->setText(c.open[i].text);
                b.open[i]->setFontColor(toColor(c.open[i].colour));
            }
            if (b.close[i]) {
                b.close[i]->setText(c.close[i].text);
                b.close[i]->setFontColor(toColor(c.close[i].colour));
            }
        }
        if (b.op) {
            b.op->setText(c.op.text);
            b.op->setFontColor(toColor(c.op.colour));
        }
    }
    const std::string ws = tutor_.worksheet.text();
    if (worksheet_->text() != ws) {
        worksheet_->setText(ws);
        worksheet_->setSelection(tutor_.worksheet.caret, 0);
    }
    worksheetLast_ = ws;
    mirroring_ = was;
}

// ---------------------------------------------------------------- TutorWindow

void TForm7::processMessages() {
    push();
    application().processMessages();
    pull();
}

void TForm7::sleep(int ms) {
    push();
    application().clock().sleepMs(ms);
}

void TForm7::blockInput(bool on) { application().blockInput(on); }

void TForm7::readAloud(const std::string& text) {
    push();
    ctx_.speech.ReadAloud(text);
    pull();
}

void TForm7::speakText(const std::string& text) {
    push();
    ctx_.speech.SpeakText(text);
    pull();
}

void TForm7::focusCell(char row, int k) {
    push();
    if (Edit* box = cellBox(row, k)) box->setFocus();
}

void TForm7::sendKeyStroke(int virtualKey) {
    KeyStroke s;
    s.key = virtualKey;
    if (virtualKey == vk::Back) s.ch = U'\b';
    application().sendKeyStroke(s, Delivery::Queued);
}

std::string TForm7::memoText() { return ctx_.shell ? ctx_.shell->memoText() : std::string(); }

void TForm7::showTaskEditor() {
    if (ctx_.shell) ctx_.shell->showTaskEditor();
}

void TForm7::setTaskEditorCaption(const std::string& caption) {
    if (ctx_.shell) ctx_.shell->setTaskEditorCaption(caption);
}

// ---------------------------------------------------------------- worksheet buttons

void TForm7::print() {
    PrintOptions opts;
    if (!application().dialogs().print(opts)) return;
    // The open dialog that would name the worksheet is never opened: no name.
    const std::string fileName;
    nb::app::printLines(application().printer(), "RivozudEdi - " + fileName, fileName, tutor_.worksheet.lines(),
                        worksheet_->font());
}

void TForm7::save() {
    memoSave_->clear();
    memoSave_->setLines(tutor_.worksheet.lines());
    FileDialogOptions o;
    o.title = "Salva file algebra";
    o.filter = "Files(*.txt)|*.txt";
    o.defaultExt = "txt";
    auto path = application().dialogs().saveFile(o);
    if (!path) return;
    std::string file = *path;
    const auto slash = file.find_last_of('/');
    const auto dot = file.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) file += ".txt";
    std::string bytes;
    for (const std::string& line : memoSave_->lines()) bytes += line + "\r\n";
    nb::app::writeFileAtomically(file, bytes);  // a failed save keeps the old worksheet
    tutor_.display.saveEnabled = false;
    tutor_.worksheet.modified = false;
}

void TForm7::evaluation() {
    // The report shows in a window of its own; the task text, the buttons
    // and the work under way (a test) stay as they are.
    pull();
    application().processMessages();
    if (ctx_.shell) ctx_.shell->pressEvaluation();
}

}  // namespace nb::alg::integers
