/*
 * Builds the menu window and turns each of its section buttons into a section opened or taken up
 * again. An entry first asks resumeSection; when that declines, the entry records the section as
 * the one in hand, sets the shared flags, resets the test set-up, shows the tutor's window and
 * calls its sectionOpened. Two constant tables tie sections to flags, control names and tutors,
 * and both the entries and the resuming read them. The state shared with the tutors is in the
 * context: the flags, the section in hand and whether a test is under way.
 */
#include "app/MainMenu.h"

#include <filesystem>

#include "app/Controls.h"
#include "app/Guides.h"
#include "app/Picture.h"
#include "app/RandomWriter.h"
#include "app/TaskEditor.h"
#include "app/TestSetup.h"

namespace nb::app {

// A const at namespace scope is private to its file by default; the extern declaration in
// MainMenu.h is what lets other files link to this one.
const char* const kGridInvitation = "Ecrire directement, ou appuyez \"Écris  Leçon\", ou \"Charge  Leçon\"";

namespace {

// The parent may itself be an item, which is how the menus nest: Exit2 hangs from Tools1, and
// Tools1 from MainMenu1.
ui::MenuItem* item(ui::Form* f, ui::Control* parent, const std::string& name, const std::string& caption) {
    auto* m = f->add<ui::MenuItem>(name, parent);
    m->setCaption(caption);
    return m;
}

// The arithmetic tutor's controls that one operation's entry works on.
struct ArithmeticSection {
    Operation op;
    Section section;
    const char* gridBox;
    const char* button;
    // A pointer to member, so a row can say which flag of Flags is its own without holding a Flags
    // object; it is applied as fl.*(row.area).
    Byte Flags::*area;
    // Copied into Flags::GridOperationOpen when the section is set: 1 for addition and
    // subtraction, 0 for the other two.
    Byte gridOperationOpen;
};
// Each operation the menu opens needs a row here: ArithmeticEntry uses the row it finds for the
// operation without a test for none.
constexpr ArithmeticSection kSections[] = {
    {Operation::Add, Section::Additions, "GrBAddizioni", "BtAddizione", &Flags::AdditionArea, 1},
    {Operation::Sub, Section::Subtractions, "GrBSottrazioni", "BtSottrazione", &Flags::SubtractionArea, 1},
    {Operation::Mul, Section::Multiplications, "GrBMoltiplicazioni", "BtMoltiplicazione", &Flags::MultiplicationArea,
     0},
    {Operation::Div, Section::Divisions, "GrBDivisioni", "BtDivisione", &Flags::DivisionArea, 0},
};

// The algebra sections: the tutor of each and, for the signed tutor, its grid.
struct AlgebraSection {
    Section section;
    TutorKind kind;
    // Tells two rows apart only where the kind is Signed; for the other kinds algebraSection does
    // not compare it.
    bool positiveGrid;
};
// Signed stands twice, so a kind alone does not name a section, while a section does name one
// kind: resumeSection looks up in that direction.
constexpr AlgebraSection kAlgebraSections[] = {
    {Section::IntegerExt, TutorKind::Integer, true}, {Section::PositiveGrid, TutorKind::Signed, true},
    {Section::SignedGrid, TutorKind::Signed, false}, {Section::Powers, TutorKind::Power, false},
    {Section::Fractions, TutorKind::Fraction, false},
};
// For Signed with positiveGrid false, the PositiveGrid row is passed over and SignedGrid is
// returned; for Power the flag is ignored and Powers is returned. A kind with no row gives None,
// which resumeSection refuses.
Section algebraSection(TutorKind k, bool positiveGrid) {
    for (const auto& a : kAlgebraSections)
        if (a.kind == k && (k != TutorKind::Signed || a.positiveGrid == positiveGrid)) return a.section;
    return Section::None;
}

// Lesson buttons enabled, then disabled, by every entry.
constexpr const char* kLessonOn[] = {"CarLez", "ASCOLTA", "RispondiTu", "RISPONDI", "BtStopLez", "BtImpostaVerif"};
constexpr const char* kLessonOff[] = {"BtAiuto", "BtValutazione"};

// A section opens with the calculator's operand fields empty: the operands
// left there belong to the section before and its grid, not to this one.
void clearCalculator(ui::Form* fa) {
    for (const char* field : {"RichOperat", "RichDivMol"}) ctl::setText(fa, field, "");
}

void setLessonButtons(ui::Form* fa) {
    for (auto* n : kLessonOn) ctl::setEnabled(fa, n, true);
    for (auto* n : kLessonOff) ctl::setEnabled(fa, n, false);
}

// Touches the four area flags and no other. Callers clear first and then raise one at most, so two
// areas are not left open together.
void clearAreas(Flags& f) { f.AdditionArea = f.SubtractionArea = f.MultiplicationArea = f.DivisionArea = 0; }

}  // namespace

TNumbrel::TNumbrel(AppContext& ctx, Shell& shell) : ui::Form(ctx.app, "Numbrel", kCaption), ctx_(ctx), shell_(shell) {
    GroupBox1 = addCaptioned<ui::GroupBox>("GroupBox1", nullptr, "En langue Française", 8, 8, 620, 60);
    Image4 = add<ui::Image>("Image4", GroupBox1);
    Image4->setBounds(8, 18, 32, 32);  // below the title's descenders
    Label8 = addCaptioned<ui::Label>("Label8", GroupBox1,
                                     "Software dynamique et interactive avec vocal synthèse. Une nouvelle guide pour",
                                     48, 18, 560, 16);
    Label9 = addCaptioned<ui::Label>("Label9", GroupBox1,
                                     "apprendre les opérations mathématiques en colonne et expressions algebriques ",
                                     48, 34, 560, 16);
    Label1 = addCaptioned<ui::Label>("Label1", nullptr, " Pour apprendre: ", 16, 76, 120, 16);

    // Each box holds a column of entries, one under the other.
    struct Entry {
        // The name the control is registered under, spelled like the member that holds it.
        const char* name;
        const char* caption;
        // A reference to the form's own pointer: column() writes the new button through it, so the
        // member is set by the time the click handlers are attached below. The members hold
        // nothing yet when the list is built; they are bound there, not read.
        ui::Button*& button;
    };
    // Five entries stand at 20, 52, 84, 116 and 148; the last ends at 173, within the box's height
    // of 180. A sixth would start at 180 and fall outside it.
    auto column = [&](ui::GroupBox* box, std::initializer_list<Entry> entries) {
        int y = 20;
        for (const Entry& e : entries) {
            e.button = addCaptioned<ui::Button>(e.name, box, e.caption, 10, y, 200, 25);
            y += 32;
        }
    };
    BoxMath = addCaptioned<ui::GroupBox>("BoxMath", nullptr, " Opérations mathématiques ", 16, 100, 220, 180);
    column(BoxMath, {{"MathOper", "Toutes les opérations", MathOper},
                     {"BtAddiction", "Additions", BtAddiction},
                     {"BtSubtraction", "Soustractions", BtSubtraction},
                     {"BtMoltiplication", "Multiplications", BtMoltiplication},
                     {"BtDivision", "Divisions", BtDivision}});
    BoxAlgebra = addCaptioned<ui::GroupBox>("BoxAlgebra", nullptr, " Expressions algebriques ", 244, 100, 220, 180);
    column(BoxAlgebra, {{"PosNumbExt", "Express. num. positifs ext.", PosNumbExt},
                        {"PosNumbContr", "Express. num. positifs", PosNumbContr},
                        {"RationalNumb", "Exp. nm. rationnels relatifs", RationalNumb},
                        {"RationalNumbPot", "Exp.nm.rat. rel. puissance", RationalNumbPot},
                        {"BitBtn1", "Exp. fractions n. rat. rel. puis.", BitBtn1}});

    Image1 = add<ui::Image>("Image1");
    Image1->setBounds(16, 290, 85, 86);
    Image1->stretch = true;
    Image2 = add<ui::Image>("Image2");
    Image2->setBounds(110, 300, 235, 53);
    Exit = addCaptioned<ui::Button>("Exit", nullptr, "Sortie", 350, 340, 75, 25);
    Bevel3 = add<ui::Bevel>("Bevel3");
    // FormCreate works out the window's size from this frame, so changing it resizes the window
    // too.
    Bevel3->setBounds(0, 0, 636, 393);

    MainMenu1 = add<ui::MenuItem>("MainMenu1");
    mainMenu = MainMenu1;
    auto* tools = item(this, MainMenu1, "Tools1", "Tools");
    SetupPrinter1 = item(this, tools, "SetupPrinter1", "Setup Printer");
    item(this, tools, "N1", "-");
    Exit2 = item(this, tools, "Exit2", "Exit");
    auto* info = item(this, MainMenu1, "Info1", "Info");
    Guida1 = item(this, info, "Guida1", "Sonavel - Mail");
    SonavelWeb1 = item(this, info, "SonavelWeb1", "Sonavel - Web");
    item(this, info, "N2", "-");
    SonavelAbout3 = item(this, info, "SonavelAbout3", "Sonavel - About");
    auto* help = item(this, MainMenu1, "Help1", "Help");
    GuidaOpMath1 = item(this, help, "GuidaOpMath1", "Guide: Opérations mathématiques");
    GuidaAlgebra1 = item(this, help, "GuidaAlgebra1", "Guide: Algebraic Expressions");

    onCreate = [this] { FormCreate(); };
    // Closing the main window ends the program, once unsaved task text has
    // been saved or given up as New and Open ask.
    onClose = [this](ui::CloseAction& a) {
        // A refusal has to return before terminate() below. Without a task window there is no text
        // to ask about, and the program ends at once.
        if (shell_.MainForm && !shell_.MainForm->mayEndProgram()) {
            a = ui::CloseAction::None;
            return;
        }
        ctx_.app.terminate();
    };
    // The entry's second argument is left at false, so pressing the button of the section in hand
    // resumes it and does not wipe the pupil's work.
    BtAddiction->onClick = [this] { ArithmeticEntry(Operation::Add); };
    BtSubtraction->onClick = [this] { ArithmeticEntry(Operation::Sub); };
    BtMoltiplication->onClick = [this] { ArithmeticEntry(Operation::Mul); };
    BtDivision->onClick = [this] { ArithmeticEntry(Operation::Div); };
    MathOper->onClick = [this] { MathOperClick(); };
    // The flag must agree with the section's row in kAlgebraSections; it makes a difference for
    // the two Signed buttons only.
    PosNumbExt->onClick = [this] { AlgebraEntry(TutorKind::Integer, true); };
    PosNumbContr->onClick = [this] { AlgebraEntry(TutorKind::Signed, true); };
    RationalNumb->onClick = [this] { AlgebraEntry(TutorKind::Signed, false); };
    RationalNumbPot->onClick = [this] { AlgebraEntry(TutorKind::Power, false); };
    BitBtn1->onClick = [this] { AlgebraEntry(TutorKind::Fraction, false); };
    Exit->onClick = Exit2->onClick = [this] { ExitClick(); };
    SetupPrinter1->onClick = [this] { SetupPrinter1Click(); };
    Guida1->onClick = [this] { Guida1Click(); };
    SonavelWeb1->onClick = [this] { SonavelWeb1Click(); };
    SonavelAbout3->onClick = [this] { SonavelAbout3Click(); };
    GuidaOpMath1->onClick = [this] { GuidaOpMath1Click(); };
    GuidaAlgebra1->onClick = [this] { GuidaAlgebra1Click(); };
}

// The pictures are installed beside the program: one started from another
// folder (a desktop launcher, a shell elsewhere) still finds them there.
std::filesystem::path pictureFolder(const std::filesystem::path& startDir, const std::filesystem::path& programDir) {
    // With an error code, exists() reports a folder that cannot be looked into as not holding the
    // picture and does not throw.
    std::error_code ec;
    // griff3 alone decides for both pictures: the second is read from whichever folder this
    // returns. An empty programDir means the program's place is unknown.
    if (std::filesystem::exists(startDir / "griff3", ec) || programDir.empty()) return startDir;
    if (std::filesystem::exists(programDir / "griff3", ec)) return programDir;
    return startDir;
}

void TNumbrel::FormCreate() {
    std::error_code ec;
    // If the working folder cannot be told, the path is empty and StartDir with it; the picture
    // names are then relative ones.
    StartDir = std::filesystem::current_path(ec).string();
    // The size first, so that a missing picture does not leave the window unsized.
    setBounds(left(), top(), Bevel3->width() + 52, Bevel3->height() + 82);
    // On Linux this link leads to the running program's file. The call resets ec when it succeeds,
    // so the test on the next line is about this link and not about current_path above.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path folder = pictureFolder(StartDir, ec ? std::filesystem::path() : exe.parent_path());
    LoadScrambledPicture((folder / "griff3").string(), Image1);
    LoadScrambledPicture((folder / "marchioQK").string(), Image2);
}

void TNumbrel::LoadScrambledPicture(const std::string& path, ui::Image* target) {
    // Read outside the try on purpose of the contract in the header: a file that cannot be opened
    // throws to the caller, while bytes that do not decode are passed over below.
    std::vector<unsigned char> data = readWholeFile(path);
    // Changes the bytes in place, and must come before loadJpeg, which is given the result.
    scrambleBytes(ctx_.random, data);
    try {
        target->loadJpeg(data);
    } catch (const std::exception&) {
        // Not a picture: the image stays empty, start-up goes on.
    }
}

// The flags a section sets, the same whether it is opened or resumed.
void TNumbrel::setSectionFlags(Section s) {
    // The entries below set these flags in their own lines and do not call this function, so a
    // flag added to one of them has to be added here as well, or a resumed section would run with
    // another section's value.
    Flags& fl = ctx_.flags;
    fl.SectionOpened = 1;
    clearAreas(fl);
    // Stays 0 for the mixed and the algebra sections, which have no row in kSections.
    fl.GridOperationOpen = 0;
    fl.MixedOperations = s == Section::AllOperations;
    for (const auto& a : kSections)
        if (a.section == s) {
            fl.*(a.area) = 1;
            fl.GridOperationOpen = a.gridOperationOpen;
        }
    for (const auto& a : kAlgebraSections)
        if (a.section == s) {
            // Written for algebra sections only: an arithmetic section leaves these three as they
            // were. For either Signed section all three become 0.
            fl.SectionIntExt = a.kind == TutorKind::Integer;
            fl.SectionRatPow = a.kind == TutorKind::Power;
            fl.SectionFracPow = a.kind == TutorKind::Fraction;
            ctx_.registry.markInUse(a.kind);
        }
}

// A section entered while it is the one in hand, or while a test is under way
// (the test's section whichever button was pressed), comes back as it was
// left: its window shown again, its task, counters, lesson or test and the
// pupil's settings untouched. False: the section is to be opened afresh.
bool TNumbrel::resumeSection(Section s) {
    // With a test under way in Additions, a press on Divisions turns s into Additions here; the
    // comparison below then holds and the test's window comes back.
    if (ctx_.testUnderWay && ctx_.sectionInHand != Section::None) s = ctx_.sectionInHand;
    // None is refused by itself because before the first entry the section in hand is None too,
    // and the two would compare equal.
    if (s == Section::None || s != ctx_.sectionInHand) return false;
    // Stands for the four operations and for AllOperations, none of which is in the algebra table.
    TutorKind kind = TutorKind::Arithmetic;
    for (const auto& a : kAlgebraSections)
        if (a.section == s) kind = a.kind;
    Tutor* t = ctx_.tutor(kind);
    ui::Form* f = t ? t->form() : nullptr;
    // Nothing has been changed up to here, so a caller told false starts from the state it had.
    if (!f) return false;
    // The flags go first, so that whatever show() and sectionResumed() set off finds those of the
    // section coming back.
    setSectionFlags(s);
    f->show();
    t->sectionResumed();
    return true;
}

// A section opened afresh: the test set-up shows nothing of the section
// before, as the first time a section is opened (its tutor's own
// sectionOpened does so for the tutor's window). Done before the section's
// window shows, while the tutor left is still the one in use: the evaluation
// box unticked takes that tutor's "Évaluation" away.
void TNumbrel::testSetUpAsMade() {
    if (shell_.ImpostaVerifica) shell_.ImpostaVerifica->sectionOpened();
}

// The random task writer writes the section's operation.
void TNumbrel::chooseWriterOperation(Operation op) {
    if (TFormRand* w = shell_.FormRand) {
        // Indexed by the operation's numeric value, so this order has to follow that of the
        // Operation enum.
        ui::RadioButton* radios[] = {w->RadioButtonAdd, w->RadioButtonSott, w->RadioButtonMolt, w->RadioButtonDiv};
        radios[static_cast<int>(op)]->setChecked(true);
        if (op == Operation::Div) w->Edit5->setText("6");
    }
}

// With `afresh` set resumeSection is not asked at all, not even while a test is under way.
void TNumbrel::ArithmeticEntry(Operation op, bool afresh) {
    Tutor* t = ctx_.arithmetic;
    ui::Form* fa = t ? t->form() : nullptr;
    Flags& fl = ctx_.flags;
    const ArithmeticSection* sec = nullptr;
    for (const auto& s : kSections)
        if (s.op == op) sec = &s;
    if (!afresh && resumeSection(sec->section)) {
        // During a test the section that came back may not be the one of `op`, so the writer's
        // choice is left alone.
        if (!ctx_.testUnderWay) chooseWriterOperation(op);
        return;
    }
    // Recorded only after resumeSection has compared the old value; set earlier, it would make
    // each entry look like a return to the section in hand.
    ctx_.sectionInHand = sec->section;

    ctl::setText(fa, "NumErr", "");
    shell_.closeArithmeticGuide();
    testSetUpAsMade();
    if (fa) fa->show();
    if (t) t->sectionOpened();
    clearCalculator(fa);
    fl.SectionOpened = 1;

    // Comparing addresses works because sec points into this same table.
    for (const auto& s : kSections) ctl::setVisible(fa, s.gridBox, &s == sec);

    clearAreas(fl);
    fl.*(sec->area) = 1;
    fl.GridOperationOpen = sec->gridOperationOpen;
    ctl::alignBottom(fa);

    ctl::setVisible(fa, sec->button, true);
    // Pressed once the area flag and the grid box are set, so that what the press sets off finds
    // this operation already chosen.
    ctl::press(fa, sec->button);
    for (const auto& s : kSections)
        if (&s != sec) ctl::setVisible(fa, s.button, false);

    fl.MixedOperations = 0;
    setLessonButtons(fa);

    chooseWriterOperation(op);
    // Written last, so it replaces whatever the steps above left in the box.
    ctl::setText(fa, sec->gridBox, kGridInvitation);
}

// Differs from a single operation's entry in that no area flag is raised, the four grid boxes are
// hidden, the four operation buttons are shown with none pressed, and the random writer keeps its
// operation.
void TNumbrel::MathOperClick() {
    if (resumeSection(Section::AllOperations)) return;
    ctx_.sectionInHand = Section::AllOperations;
    Tutor* t = ctx_.arithmetic;
    ui::Form* fa = t ? t->form() : nullptr;
    Flags& fl = ctx_.flags;
    ctl::setText(fa, "NumErr", "");
    shell_.closeArithmeticGuide();
    testSetUpAsMade();
    if (fa) fa->show();
    if (t) t->sectionOpened();
    clearCalculator(fa);
    ctl::alignTop(fa);
    for (const auto& s : kSections) ctl::setVisible(fa, s.gridBox, false);
    clearAreas(fl);
    fl.GridOperationOpen = 0;
    fl.SectionOpened = 1;
    for (const auto& s : kSections) ctl::setVisible(fa, s.button, true);
    fl.MixedOperations = 1;
    setLessonButtons(fa);
}

void TNumbrel::AlgebraEntry(TutorKind k, bool positiveGrid) {
    const Section section = algebraSection(k, positiveGrid);
    if (resumeSection(section)) return;
    ctx_.sectionInHand = section;
    // fa is the arithmetic window, put back to a neutral state although another window is about to
    // show; ft, further down, is the window of the tutor being opened.
    ui::Form* fa = ctx_.arithmetic ? ctx_.arithmetic->form() : nullptr;
    Flags& fl = ctx_.flags;
    // setSectionFlags does not touch this one, so it is reset by a fresh algebra entry and not by
    // a resumed one.
    fl.ReaderVoiceOff = 0;
    ctl::setText(fa, "NumErr", "");
    shell_.closeArithmeticGuide();
    fl.SectionOpened = 1;

    for (const auto& s : kSections) ctl::setVisible(fa, s.gridBox, false);
    clearAreas(fl);
    ctl::alignBottom(fa);
    for (const auto& s : kSections) ctl::setVisible(fa, s.button, false);
    fl.GridOperationOpen = 0;
    fl.MixedOperations = 0;
    setLessonButtons(fa);

    if (k == TutorKind::Integer || k == TutorKind::Signed) ctx_.app.clock().sleepMs(20);
    // Has to stay ahead of markInUse below, which changes the tutor in use.
    testSetUpAsMade();
    if (k == TutorKind::Fraction && ctx_.power && ctx_.power->form()) ctx_.power->form()->close();

    Tutor* t = ctx_.tutor(k);
    ui::Form* ft = t ? t->form() : nullptr;
    if (ft) ft->show();
    // Power and Fraction share a control name, but it is looked up in ft, so each kind's own
    // window is the one changed.
    const char* position = k == TutorKind::Integer ? "IndEspr" : k == TutorKind::Signed ? "FIndEspr" : "PtIndEspr";
    ctl::setText(ft, position, "0");
    ctl::alignTop(ft);
    const char* info = "";
    switch (k) {
        case TutorKind::Integer:
            info = "Write directly, or, loads a task with positive numbers";
            break;
        case TutorKind::Signed:
            // One window serves both Signed sections: its caption and the visible group box are
            // all that is switched here. Resuming need not switch them again, since it only brings
            // back the section last opened.
            if (ft)
                ft->setCaption(positiveGrid ? "Form for algebraic expressions with positive numbers"
                                            : "Form for algebraic expressions with relative rational numbers");
            ctl::setVisible(ft, positiveGrid ? "GrBxNumPosNeg" : "GrBxNumPos", false);
            ctl::setVisible(ft, positiveGrid ? "GrBxNumPos" : "GrBxNumPosNeg", true);
            info = positiveGrid ? "Write directly, or, loads a task with positive numbers"
                                : "Write directly, or, loads a Task with relative rational numbers";
            break;
        case TutorKind::Power:
            if (ft) ft->setCaption("Quillora Numbrel - Algebraic expressions with relative rational numbers and powers");
            info = "Write directly, or, loads a Task with relative rational numbers and powers";
            break;
        case TutorKind::Fraction:
            if (ft)
                ft->setCaption(
                    "Quillora Numbrel - Algebraic expressions with fractions, relative rational numbers and powers");
            info = "Write directly, or, loads a Task with fractions, relative rational numbers and powers";
            break;
        default:
            break;
    }
    if (t) t->sectionOpened();
    fl.SectionIntExt = k == TutorKind::Integer;
    fl.SectionRatPow = k == TutorKind::Power;
    fl.SectionFracPow = k == TutorKind::Fraction;
    ctx_.registry.markInUse(k);
    // After sectionOpened, so that this text is the one left standing. The label has another name
    // in the Integer window than in the other three.
    ctl::setText(ft, k == TutorKind::Integer ? "LabInfo7" : "LabInfo8", info);
}

// Closes the window instead of ending the program directly, so that the question about unsaved
// text in onClose is not bypassed.
void TNumbrel::ExitClick() { close(); }

void TNumbrel::SetupPrinter1Click() { ctx_.app.dialogs().printerSetup(); }

void TNumbrel::Guida1Click() {
    // Only a mail address is opened here; the result is the desktop's affair.
    if (ctx_.settings.makerMail.rfind("mailto:", 0) == 0) ctx_.app.openUrl(ctx_.settings.makerMail);
}

void TNumbrel::SonavelWeb1Click() {
    const std::string& u = ctx_.settings.makerWeb;
    if (u.rfind("http://", 0) == 0 || u.rfind("https://", 0) == 0) ctx_.app.openUrl(u);
}

void TNumbrel::SonavelAbout3Click() {
    if (shell_.AboutBox) shell_.AboutBox->show();
}

void TNumbrel::GuidaOpMath1Click() { shell_.showArithmeticGuide(); }

void TNumbrel::GuidaAlgebra1Click() { shell_.showAlgebraGuide(); }

}  // namespace nb::app
