/*
 * Lets a teacher start and end a test in the tutor in use, behind a password checked at every
 * keystroke. A match sets TestAllowed, which the start and end steps check before they change
 * anything, and each activation of the window clears it again. Starting and ending both ask the
 * registry which tutor is in use, then take the arithmetic or the algebra path, switching that
 * tutor's controls by name through ctl. TestRunning and testUnderWay are set together at the start
 * and cleared together at the end, so they outlive the closing of this window while TestAllowed
 * does not survive its next activation.
 */
#include "app/TestSetup.h"

#include <algorithm>
#include <stdexcept>

#include "app/Controls.h"
#include "app/Password.h"

namespace nb::app {

namespace {

const char* const kUseKeys = "Use: the keys function, the numbers, the key Backspace.";

// The controls of one algebra tutor that the test switches.
struct AlgebraControls {
    std::string prefix;       // "" for the integer tutor, "F" for the others
    std::string position;     // expression-position label
    std::string info;         // information label
    // Control names are the prefix and a fixed stem: with "F" this gives "FRispondiTuAlg", with ""
    // plain "RispondiTuAlg".
    std::string reponds() const { return prefix + "RispondiTuAlg"; }
    std::string efface() const { return prefix + "BitCancellaAlg"; }
    std::string mode() const { return prefix + "AlgModalita"; }
    std::string evaluation() const { return prefix + "BtValutazioneAl"; }
    // The buttons a test disables and its end enables again. The evaluation button is left out,
    // because its state follows the xValutareNum check box instead.
    std::vector<std::string> buttons() const {
        return {reponds(),          prefix + "BtnSalvaAlg", prefix + "CaricaLezAlg", prefix + "BtnGuidaAlg",
                prefix + "BtnStampaAlg", efface(),          prefix + "UDidAlg"};
    }
    // Counters set to "0" at the start (the bracket counter only on the integer tutor).
    std::vector<std::string> counters() const {
        // The position label carries its full name already, so the prefix is not put before it.
        // The integer tutor gets seven names (IndEspr, NmErrPar and the five of the loop), the
        // others six, such as FIndEspr and FNmErrCop.
        std::vector<std::string> c{position};
        if (prefix.empty()) c.push_back("NmErrPar");
        for (const char* n : {"NmErrCop", "NmErrSgn", "NmErrClc", "EsprSvolte", "NmErrTot"}) c.push_back(prefix + n);
        return c;
    }
};

// The default case takes Power and any other kind, Arithmetic included, so callers must branch off
// Arithmetic before they ask.
AlgebraControls controlsOf(TutorKind k) {
    switch (k) {
        case TutorKind::Integer: return {"", "IndEspr", "LabInfo7"};
        case TutorKind::Signed: return {"F", "FIndEspr", "LabInfo8"};
        default: return {"F", "PtIndEspr", "LabInfo8"};
    }
}

// The arithmetic tutor's buttons hidden during a test.
constexpr const char* kArithmeticHidden[] = {"CarLez",  "ASCOLTA",  "RispondiTu", "RISPONDI", "BtStopLez",
                                             "BtValutazione", "LogosLog", "BtCancella", "CompRand"};
constexpr const char* kModeLabels[] = {"LabModalita", "LabModalita2", "LabModalita3", "LabModalita4"};

}  // namespace

TImpostaVerifica::TImpostaVerifica(AppContext& ctx, Shell& shell)
    : ui::Form(ctx.app, "ImpostaVerifica", kCaption), ctx_(ctx), shell_(shell) {
    auto label = [&](const std::string& name, const std::string& caption, int y) {
        return addCaptioned<ui::Label>(name, nullptr, caption, 16, y, 0, 13);
    };
    Label3 = label("Label3", "Avant de mettre en place la procédure de vérification pour le choix de la tâche avec une", 8);
    Label2 = label("Label2", "«Leçon de charge\", par écrit, directement ou en téléchargeant un fichier file.txt le ", 24);
    Label10 = label("Label10", "contenu correspondant à la fonction choisie: mathématiques ou de l'algèbre", 40);
    Label4 = label("Label4", "", 70);
    Label1 = label("Label1", "", 95);
    Edit1 = add<ui::Edit>("Edit1");
    Edit1->passwordChar = U'*';
    Edit1->setBounds(16, 115, 200, 21);
    Label5 = label("Label5", "", 145);
    Label6 = label("Label6", "", 161);
    Label7 = label("Label7", "", 177);
    Label8 = label("Label8", "", 193);
    Label9 = label("Label9", "", 209);
    InizioVer = addCaptioned<ui::Button>("InizioVer", nullptr, "Commencer le test", 16, 235, 140, 25);
    AnnulVer = addCaptioned<ui::Button>("AnnulVer", nullptr, "Fin Test", 170, 235, 140, 25);
    Label11 = label("Label11", "D'autres caractéristiques propres à l'enseignant. ", 275);
    GroupBox1 = addCaptioned<ui::GroupBox>("GroupBox1", nullptr,
                                           "Entrez password d'activer ou de désactiver les fonctions: ", 16, 295, 410, 70);
    xValutareNum = addCaptioned<ui::CheckBox>("xValutareNum", GroupBox1, "évaluation", 10, 25, 100, 17);
    CheckBox2 = add<ui::CheckBox>("CheckBox2", GroupBox1);
    CheckBox2->setBounds(120, 25, 100, 17);
    CheckBox2->setEnabled(false);
    BitBtn1 = addCaptioned<ui::Button>("BitBtn1", GroupBox1, "OK", 320, 20, 75, 25);
    Bevel3 = add<ui::Bevel>("Bevel3");
    Bevel3->setBounds(0, 0, 580, 377);
    // Runs before the handlers below are attached, so nothing it sets can call them on a form
    // still being built.
    showAsMade();

    onCreate = [this] { FormCreate(); };
    onActivate = [this] { FormActivate(); };
    // Hiding the window ends a showing: a password file still faulty is reported again at the next
    // one.
    onHide = [this] { fileReported_ = false; };
    Edit1->onChange = [this] { Edit1Change(); };
    Edit1->onKeyPress = [this](char32_t& key) {
        if (key != U'\r') return;
        key = 0;
        confirmPassword();
    };
    InizioVer->onClick = [this] { InizioVerClick(); };
    AnnulVer->onClick = [this] { AnnulVerClick(); };
    xValutareNum->onClick = [this] { xValutareNumClick(); };
    BitBtn1->onClick = [this] { BitBtn1Click(); };
}

void TImpostaVerifica::showAsMade() {
    Edit1->setText("");  // a match made before is withdrawn with it
    Edit1->show();
    Label4->setCaption("Réservés Enseignants");
    Label1->setCaption("Ecrire password");
    Label1->setFontColor(ui::clNavy);
    for (auto* l : {Label5, Label6, Label7, Label8, Label9}) {
        l->setCaption("");
        l->show();
    }
    for (auto* b : {InizioVer, AnnulVer}) {
        b->setEnabled(false);
        b->setFontColor(ui::clBlack);
    }
    xValutareNum->setChecked(false);
    xValutareNum->setEnabled(false);
}

void TImpostaVerifica::sectionOpened() { showAsMade(); }

// The form is sized from the bevel that frames it: 580 + 35 = 615 wide and 377 + 52 = 429 high.
void TImpostaVerifica::FormCreate() { setBounds(left(), top(), Bevel3->width() + 35, Bevel3->height() + 52); }

void TImpostaVerifica::FormActivate() {
    xValutareNum->setEnabled(false);
    CheckBox2->setEnabled(false);
    // Every showing asks for the password again: a match made before is withdrawn.
    ctx_.flags.TestAllowed = 0;
    InizioVer->setEnabled(false);
    std::string memo = shell_.memoText();
    // Blank means no byte above 32, so a memo of spaces, tabs and line ends counts as empty, as
    // does one with no character. The cast matters where char is signed: a byte 0xC3 would be -61
    // there and pass for a blank.
    const bool empty = std::all_of(memo.begin(), memo.end(), [](char c) { return static_cast<unsigned char>(c) <= 32; });
    if (empty) {
        Edit1->hide();
        Label4->setCaption("      Attention!");
        Label1->setCaption("Select first the task from to develop with \"Load Lesson\"");
        // With no task there is nothing to start, but the window can still be left: TestAllowed is
        // 0 here, so AnnulVerClick only closes it.
        AnnulVer->setEnabled(true);
        return;
    }
    Edit1->show();
    Edit1->setFocus();
    Label4->show();
    for (auto* l : {Label5, Label6, Label7, Label8, Label9}) l->hide();
    Label4->setCaption("Reserved to the Teacher");
    Label1->setCaption("Write the Password");
    Edit1->setText("");
    Label1->setFontColor(ui::clRed);
    reportPasswordFile();
}

namespace {
// What is wrong with the password file; empty when it gives a password.
std::string passwordFileProblem(const Settings& s) {
    try {
        storedPassword(s);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return {};
}
}  // namespace

void TImpostaVerifica::reportPasswordFile() {
    const std::string problem = passwordFileProblem(ctx_.settings);
    if (problem.empty() || fileReported_) return;
    // Set before the box is shown, so that an activation caused by the box opening or closing does
    // not report the same problem again.
    fileReported_ = true;
    ctx_.app.messageBox(problem, kPasswordCaption, ui::MsgButtons::Ok, ui::MsgIcon::Warning);
}

// Enter and OK come here only to explain a failure. A right password needs no confirming:
// Edit1Change has accepted it at its last character and hidden the box, hence the early return.
void TImpostaVerifica::confirmPassword() {
    if (ctx_.flags.TestAllowed || !Edit1->visible()) return;
    // A file that gives no password is named as the cause, since no typed text could have been
    // right; only with a readable file is the text itself called wrong.
    const std::string problem = passwordFileProblem(ctx_.settings);
    ctx_.app.messageBox(problem.empty() ? kWrongPassword : problem, kPasswordCaption, ui::MsgButtons::Ok,
                        ui::MsgIcon::Warning);
    Edit1->setText("");
    Edit1->setFocus();
}

void TImpostaVerifica::Edit1Change() {
    // Read at every change, so that an edited file counts at once; the
    // stored password lives only in this call. A file that gives no
    // password matches nothing; it was reported when the window showed.
    std::string stored;
    try {
        stored = storedPassword(ctx_.settings);
    } catch (const std::runtime_error&) {
    }
    const bool match = passwordMatches(Edit1->text(), stored);
    if (!match) {
        xValutareNum->setEnabled(false);
        InizioVer->setEnabled(false);
        AnnulVer->setFontColor(ui::clRed);
        for (auto* l : {Label7, Label8, Label9}) l->show();
        // A match is not kept once the text changes: both the flag and the start button fall back
        // together.
        ctx_.flags.TestAllowed = 0;
        return;
    }
    xValutareNum->setEnabled(true);
    Edit1->hide();
    InizioVer->setEnabled(true);
    Label1->setCaption("      OK");
    Label1->setFontColor(ui::clBlack);
    Label5->setCaption("Press \"Begin Test\" to start.");
    Label6->setCaption("Press \"End Test\" to go out.");
    Label7->setCaption("Concluded the test to restore all the functions of the");
    Label8->setCaption("program, to insert the password and to press \"End Test\".");
    Label9->setCaption("To see and to save the result of the test, press \"Evaluation\".");
    for (auto* l : {Label5, Label6, Label7, Label8, Label9}) l->show();
    InizioVer->setFontColor(ui::clRed);
    AnnulVer->setFontColor(ui::clRed);
    AnnulVer->setEnabled(true);
    ctx_.flags.TestAllowed = 1;
}

void TImpostaVerifica::InizioVerClick() {
    if (!ctx_.flags.TestAllowed) return;
    // Both marks are set before any tutor control is pressed, so that the handlers run by those
    // presses already find the test on.
    ctx_.flags.TestRunning = 1;
    ctx_.testUnderWay = true;
    const TutorKind k = ctx_.registry.inUse();
    if (k == TutorKind::Arithmetic) startArithmeticTest();
    else startAlgebraTest(k);
}

void TImpostaVerifica::startArithmeticTest() {
    ui::Form* fa = ctx_.arithmetic ? ctx_.arithmetic->form() : nullptr;
    ctl::press(fa, "BtStopLez");
    ctl::setText(fa, "BtImpostaVerif", "Close Test");
    for (auto* n : kModeLabels) ctl::setText(fa, n, "Test Modality");
    ctl::setEnabled(fa, "BbAutomAd", false);
    ctl::setEnabled(fa, "BbAutomSt", false);
    ctl::setEnabled(fa, "BtValutazione", true);
    Label1->setFontColor(ui::clBlack);
    // The list holds BtValutazione too, so it is hidden although just enabled; endArithmeticTest
    // shows it again and sets it from the check box.
    for (auto* n : kArithmeticHidden) ctl::setVisible(fa, n, false);
    ctl::press(fa, "RispondiTu");
    close();
}

void TImpostaVerifica::startAlgebraTest(TutorKind k) {
    Tutor* t = ctx_.tutor(k);
    ui::Form* f = t ? t->form() : nullptr;
    const AlgebraControls c = controlsOf(k);
    const std::string done = c.prefix + "EsprSvolte";

    if (t) t->setExprDone(0);
    ctl::setText(f, done, "0");
    // The signed tutor's erase button is pressed in its own case below, not here.
    if (k != TutorKind::Signed) ctl::press(f, c.efface());
    // The signed tutor's answer button stays enabled for its press below and is disabled right
    // after it, so it ends in the same state as the others.
    for (const auto& b : c.buttons())
        if (!(k == TutorKind::Signed && b == c.reponds())) ctl::setEnabled(f, b, false);
    ctl::setText(f, c.mode(), k == TutorKind::Power ? "Modalità verifica" : "Test Modality");
    if (t) t->setTaskPos(0);
    for (const auto& n : c.counters()) ctl::setText(f, n, "0");

    switch (k) {
        case TutorKind::Integer:
            // The integer tutor has its window closed before the presses, and so returns from
            // here; the other kinds share the closing and the information text after the switch.
            close();
            ctl::setEnabled(f, "BtnSalvaAlg", false);
            ctl::press(f, c.efface());
            // Messages pending after the erase are handled before the answer button is pressed.
            ctx_.app.processMessages();
            ctl::press(f, c.reponds());
            ctl::setText(f, c.info, kUseKeys);
            return;
        case TutorKind::Signed:
            ctl::press(f, c.efface());
            ctx_.app.processMessages();
            ctl::press(f, c.reponds());
            ctx_.app.processMessages();
            ctl::setEnabled(f, c.reponds(), false);
            break;
        case TutorKind::Power:
            ctl::press(f, c.efface());
            ctx_.app.processMessages();
            ctl::press(f, c.reponds());
            break;
        // No second erase for the remaining kinds: the press before the buttons were disabled is
        // the only one.
        default:
            ctx_.app.processMessages();
            ctl::press(f, c.reponds());
            break;
    }
    close();
    // Written after the last press, so that no text a press puts in this label stays over it.
    ctl::setText(f, c.info, kUseKeys);
}

void TImpostaVerifica::AnnulVerClick() {
    // A test ends only with the teacher's password given in this showing.
    const TutorKind k = ctx_.registry.inUse();
    if (!ctx_.flags.TestAllowed) {
        ctx_.app.processMessages();
        close();
        return;
    }
    // Taken before testUnderWay is cleared: testEnded is called only when a test was really under
    // way. With the password given and no test on, the controls are still restored below.
    Tutor* t = ctx_.testUnderWay ? ctx_.tutor(k) : nullptr;
    // The marks go first, so that testEnded and the presses and messages that follow see the test
    // as over.
    ctx_.flags.TestRunning = 0;
    ctx_.testUnderWay = false;
    if (t) t->testEnded();
    if (k == TutorKind::Arithmetic) endArithmeticTest();
    else endAlgebraTest(k);
}

void TImpostaVerifica::endArithmeticTest() {
    ui::Form* fa = ctx_.arithmetic ? ctx_.arithmetic->form() : nullptr;
    ctx_.app.processMessages();
    ctl::setText(fa, "BtImpostaVerif", "Modality Test");
    for (auto* n : kModeLabels) ctl::setText(fa, n, "Lesson Modality");
    ctl::setEnabled(fa, "BbAutomAd", true);
    ctl::setEnabled(fa, "BbAutomSt", true);
    InizioVer->setFontColor(ui::clBlack);
    // These eight and BtValutazione below are the nine names of kArithmeticHidden; a name added
    // there must be restored here too, or it stays hidden after the test.
    for (auto* n : {"CarLez", "ASCOLTA", "RispondiTu", "RISPONDI", "BtStopLez", "LogosLog", "CompRand", "BtCancella"}) {
        ctl::setVisible(fa, n, true);
        ctl::setEnabled(fa, n, true);
    }
    ctl::setVisible(fa, "BtValutazione", true);
    ctl::setEnabled(fa, "BtValutazione", xValutareNum->checked());
    ctx_.app.processMessages();
    close();
}

void TImpostaVerifica::endAlgebraTest(TutorKind k) {
    Tutor* t = ctx_.tutor(k);
    ui::Form* f = t ? t->form() : nullptr;
    const AlgebraControls c = controlsOf(k);
    // Every button of the list comes back enabled, whatever its state was before the test.
    for (const auto& b : c.buttons()) ctl::setEnabled(f, b, true);
    ctl::setText(f, c.mode(), "Lesson Modality");
    ctl::setEnabled(f, c.evaluation(), xValutareNum->checked());
    if (k != TutorKind::Integer) ctx_.app.processMessages();
    close();
    ctl::setText(f, c.info, k == TutorKind::Integer ? "End Text" : "End Test");
    ctx_.app.processMessages();
}

// The choice takes effect at once, without waiting for End Test. With an algebra tutor in use and
// the arithmetic window visible, both evaluation buttons change.
void TImpostaVerifica::xValutareNumClick() {
    const bool on = xValutareNum->checked();
    const TutorKind k = ctx_.registry.inUse();
    if (k != TutorKind::Arithmetic) {
        Tutor* t = ctx_.tutor(k);
        ctl::setEnabled(t ? t->form() : nullptr, controlsOf(k).evaluation(), on);
    }
    ui::Form* fa = ctx_.arithmetic ? ctx_.arithmetic->form() : nullptr;
    if (fa && fa->visible()) ctl::setEnabled(fa, "BtValutazione", on);
}

void TImpostaVerifica::BitBtn1Click() {
    // A password typed and wrong: the teacher hears so and may try again.
    if (Edit1->visible() && !Edit1->text().empty() && !ctx_.flags.TestAllowed) {
        confirmPassword();
        return;
    }
    // Otherwise OK acts as End Test: after a match it ends the test and restores the tutor, and
    // with nothing typed AnnulVerClick finds TestAllowed at 0 and leaves a running test as it is.
    AnnulVer->click();
    close();
}

}  // namespace nb::app
