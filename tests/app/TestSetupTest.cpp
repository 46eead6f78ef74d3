#include <gtest/gtest.h>

#include "Support.h"
#include "app/Controls.h"
#include "app/Password.h"

#include <filesystem>
#include <string>

namespace nb::app {
namespace {

using test::Shell_;
using test::StandInTutor;
using test::TempDir;

// Gives each test its own shell and its own password folder, so flags, dialogs and recorded
// presses start afresh. Tests that want another file or task overwrite the defaults set here
// before they open the window.
struct Fixture {
    Fixture() {
        std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);  // as the program makes it
        s.ctx.settings.configDir = dir.path().string();
        // The capital S and the line ending are deliberate test data: unlock() types "secret", so
        // a match shows that case and the trailing "\r\n" are ignored.
        dir.file(kPasswordFileName, "Secret\r\n");
        // A task that isn't blank is needed for the password box to appear; with a blank one the
        // window asks for a task instead.
        s.editor->setTaskLines({"1+2="});
    }
    void open() { s.shell.showTestSetup(); }
    // Sends one key stroke per character, so handlers run after each letter as they would for a
    // pupil. The cast keeps a char above 127 from turning negative where char is signed.
    void type(const std::string& text) {
        for (char c : text) s.app.typeKey(*s.testSetup->Edit1, ui::strokeForChar(static_cast<unsigned char>(c)));
    }
    // Leaves the window open with the password accepted; no Return or "OK" is needed, as the last
    // letter completes the match.
    void unlock() {
        open();
        type("secret");
    }
    Shell_ s;
    TempDir dir;
};

// The label search looks for "ecret", without the first letter, so it would catch the file's
// "Secret" as well as the typed "secret".
TEST(TestSetup, PasswordGatesTheStartAndEveryShowingAsksAgain) {
    Fixture f;
    auto& w = *f.s.testSetup;
    f.open();
    EXPECT_EQ(w.Edit1->passwordChar, U'*');
    EXPECT_TRUE(w.Edit1->visible());
    EXPECT_EQ(w.Label1->caption(), "Write the Password");
    f.type("secre");
    EXPECT_FALSE(w.InizioVer->enabled());
    EXPECT_EQ(f.s.ctx.flags.TestAllowed, 0);
    // The sixth letter alone flips the state: five letters leave the start button disabled and
    // TestAllowed at 0.
    f.type("t");
    EXPECT_TRUE(w.InizioVer->enabled());
    EXPECT_TRUE(w.xValutareNum->enabled());
    EXPECT_FALSE(w.Edit1->visible());
    EXPECT_EQ(w.Label1->caption(), "      OK");
    EXPECT_EQ(f.s.ctx.flags.TestAllowed, 1);
    // The typed password shows nowhere but in the masked box.
    for (auto* l : {w.Label1, w.Label4, w.Label5, w.Label6, w.Label7, w.Label8, w.Label9})
        EXPECT_EQ(l->caption().find("ecret"), std::string::npos);
    // Permission lasts for one showing. Reopening empties the box, disables the start button and
    // puts TestAllowed back to 0.
    w.close();
    f.open();
    EXPECT_EQ(w.Edit1->text(), "");
    EXPECT_FALSE(w.InizioVer->enabled());
    EXPECT_EQ(f.s.ctx.flags.TestAllowed, 0);
}

TEST(TestSetup, EmptyTaskAsksForATaskFirst) {
    Fixture f;
    // Two spaces count as no task, so a line that is present but blank is treated like an empty
    // one.
    f.s.editor->setTaskLines({"  "});
    f.open();
    auto& w = *f.s.testSetup;
    EXPECT_FALSE(w.Edit1->visible());
    EXPECT_EQ(w.Label4->caption(), "      Attention!");
    EXPECT_EQ(w.Label1->caption(), "Select first the task from to develop with \"Load Lesson\"");
    EXPECT_FALSE(w.InizioVer->enabled());
    w.InizioVer->click();  // pressed from code anyway: no password, no test
    EXPECT_EQ(f.s.ctx.flags.TestRunning, 0);
}

// A password file that gives no password is reported to the teacher once
// when the window shows (not at every key), and again when a password is
// confirmed; nothing matches it.
TEST(TestSetup, PasswordFileWithoutAPasswordIsReported) {
    // One way for the file to yield no password. directory puts a folder in the file's place,
    // content is what is written otherwise, and openFolder loosens the rights of the enclosing
    // folder. "DIR" in message stands for the temporary path, known only at run time.
    struct Case { const char* name; bool directory; const char* content; bool openFolder; std::string message; };
    const Case cases[] = {
        {"unreadable", true, "", false, "Impossible de lire le fichier InsertVerif.txt"},
        {"empty", false, "", false, kNoPasswordInFile},
        {"blanks only", false, "  \r\n\t\r\n", false, kNoPasswordInFile},
        // Where other accounts may read (and pupils learn) the password:
        // the teacher is told why the password is not taken.
        {"in a folder open to others", false, "secret\r\n", true,
         "Le mot de passe du test n'est pas lu : le dossier DIR est ouvert aux autres comptes. Il n'est lu que "
         "d'un dossier \xC3\xA0 vous, ferm\xC3\xA9 aux autres comptes."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        const auto file = f.dir.path() / kPasswordFileName;
        // The fixture has already written a good password file, and a directory can't take that
        // name while the file holds it.
        std::filesystem::remove(file);
        if (c.directory) std::filesystem::create_directory(file);  // exists, cannot be read as a file
        else f.dir.file(kPasswordFileName, c.content);
        // 0755 lets group and others read and enter the folder, unlike the fixture's owner-only
        // rights. The content of this case is a good password, so the folder is the sole reason
        // for refusal.
        if (c.openFolder) std::filesystem::permissions(f.dir.path(), std::filesystem::perms(0755));
        std::string message = c.message;
        if (const auto at = message.find("DIR"); at != std::string::npos) message.replace(at, 3, f.dir.path().string());
        f.unlock();
        EXPECT_FALSE(f.s.testSetup->InizioVer->enabled());
        // Six keys have been typed by now, so a count of one shows that typing adds no messages.
        // ASSERT stops the test here because the next lines index into the list.
        ASSERT_EQ(f.s.dialogs->shown().size(), 1u);
        EXPECT_EQ(f.s.dialogs->shown()[0].text, message);
        EXPECT_EQ(f.s.dialogs->shown()[0].caption, kPasswordCaption);
        f.s.app.typeKey(*f.s.testSetup->Edit1, ui::strokeForChar('\r'));
        ASSERT_EQ(f.s.dialogs->shown().size(), 2u);
        EXPECT_EQ(f.s.dialogs->shown()[1].text, message);
    }
}

// A wrong password confirmed with Return or "OK" is said to be wrong, in
// French; the window stays open with the box emptied, and the right
// password still opens the test. "OK" with nothing typed only closes.
TEST(TestSetup, AWrongPasswordIsSaidToBeWrong) {
    for (bool withOk : {false, true}) {
        SCOPED_TRACE(withOk ? "OK" : "Return");
        Fixture f;
        auto& w = *f.s.testSetup;
        f.open();
        // Same length and same letters as the right password, with two swapped, so neither length
        // nor letters alone can pass.
        f.type("secert");
        if (withOk) w.BitBtn1->click();
        else f.s.app.typeKey(*w.Edit1, ui::strokeForChar('\r'));
        ASSERT_EQ(f.s.dialogs->shown().size(), 1u);
        EXPECT_EQ(f.s.dialogs->shown()[0].kind, "message");
        EXPECT_EQ(f.s.dialogs->shown()[0].text, "Le mot de passe est erroné. Tapez-le de nouveau.");
        EXPECT_TRUE(w.visible());
        EXPECT_EQ(w.Edit1->text(), "");
        EXPECT_EQ(f.s.app.focused(), w.Edit1);
        f.type("secret");
        EXPECT_TRUE(w.InizioVer->enabled());
        EXPECT_EQ(f.s.dialogs->shown().size(), 1u);
    }
    // A fresh fixture, so that the box is untouched and the dialog list starts empty.
    Fixture f;
    f.open();
    f.s.testSetup->BitBtn1->click();
    EXPECT_TRUE(f.s.dialogs->shown().empty());
    EXPECT_FALSE(f.s.testSetup->visible());
}

TEST(TestSetup, ArithmeticTestStartsAndEndsOnlyWithThePassword) {
    Fixture f;
    auto& a = *f.s.arith;
    f.s.menu->BtAddiction->click();
    // Drops whatever opening the addition window recorded, leaving just the presses made by
    // starting the test, which are compared in order.
    a.presses.clear();
    f.unlock();
    f.s.testSetup->InizioVer->click();
    EXPECT_EQ(a.presses, (std::vector<std::string>{"BtStopLez", "RispondiTu"}));
    EXPECT_EQ(ctl::text(&a, "BtImpostaVerif"), "Close Test");
    EXPECT_EQ(ctl::text(&a, "LabModalita3"), "Test Modality");
    EXPECT_FALSE(ctl::visible(&a, "RispondiTu"));
    EXPECT_FALSE(ctl::visible(&a, "CompRand"));
    EXPECT_FALSE(a.find("BbAutomAd")->enabled());
    EXPECT_FALSE(f.s.testSetup->visible());
    EXPECT_EQ(f.s.ctx.flags.TestRunning, 1);

    // The pupil opens the set-up and presses "Fin Test" (or "OK") without the password.
    f.open();
    // The same button ends the test further down; here nothing was typed in this showing, so
    // TestRunning stays 1 although the password was given when the test was started.
    f.s.testSetup->AnnulVer->click();
    f.open();
    f.s.testSetup->BitBtn1->click();
    EXPECT_EQ(ctl::text(&a, "LabModalita"), "Test Modality");
    EXPECT_FALSE(ctl::visible(&a, "RispondiTu"));
    EXPECT_EQ(f.s.ctx.flags.TestRunning, 1);

    f.unlock();
    f.s.testSetup->AnnulVer->click();
    EXPECT_EQ(ctl::text(&a, "BtImpostaVerif"), "Modality Test");
    EXPECT_EQ(ctl::text(&a, "LabModalita4"), "Lesson Modality");
    EXPECT_TRUE(ctl::visible(&a, "RispondiTu"));
    EXPECT_TRUE(a.find("BbAutomSt")->enabled());
    EXPECT_FALSE(a.find("BtValutazione")->enabled());  // the evaluation box is not ticked
    EXPECT_EQ(f.s.ctx.flags.TestRunning, 0);
    EXPECT_FALSE(f.s.testSetup->visible());
}

TEST(TestSetup, AlgebraTestOfEachTutor) {
    // What one tutor should do: the menu button that opens it, the presses expected at the start,
    // in order, and the exact texts for the test mode and for the end, which differ between
    // tutors.
    struct Case {
        const char* entry;
        TutorKind k;
        std::vector<std::string> presses;
        const char* mode;
        const char* endInfo;
    };
    const Case cases[] = {
        {"PosNumbExt", TutorKind::Integer, {"BitCancellaAlg", "BitCancellaAlg", "RispondiTuAlg"}, "Test Modality", "End Text"},
        {"RationalNumb", TutorKind::Signed, {"FBitCancellaAlg", "FRispondiTuAlg"}, "Test Modality", "End Test"},
        {"RationalNumbPot", TutorKind::Power, {"FBitCancellaAlg", "FBitCancellaAlg", "FRispondiTuAlg"},
         "Modalità verifica", "End Test"},
        {"BitBtn1", TutorKind::Fraction, {"FBitCancellaAlg", "FRispondiTuAlg"}, "Test Modality", "End Test"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        Fixture f;
        f.s.menu->get<ui::Button>(c.entry)->click();
        StandInTutor& t = *f.s.tutor(c.k);
        // Control names follow the tutor: the error count is "NmErrCop" for Integer and
        // "FNmErrCop" for the others. The info label differs by number instead.
        const std::string p = c.k == TutorKind::Integer ? "" : "F";
        const std::string info = c.k == TutorKind::Integer ? "LabInfo7" : "LabInfo8";
        // Values other than zero, so that the zeros read after the start prove a reset.
        ctl::setText(&t, p + "NmErrCop", "3");
        ctl::setText(&t, p + "EsprSvolte", "2");
        f.unlock();
        f.s.testSetup->InizioVer->click();
        EXPECT_EQ(t.presses, c.presses);
        EXPECT_EQ(t.exprDone, 0);
        EXPECT_EQ(t.taskPos, 0);
        EXPECT_EQ(ctl::text(&t, p + "AlgModalita"), c.mode);
        EXPECT_EQ(ctl::text(&t, p + "NmErrCop"), "0");
        EXPECT_EQ(ctl::text(&t, p + "EsprSvolte"), "0");
        for (const char* b : {"BtnSalvaAlg", "CaricaLezAlg", "BtnGuidaAlg", "BtnStampaAlg", "BitCancellaAlg", "UDidAlg"})
            EXPECT_FALSE(t.find(p + b)->enabled()) << b;
        EXPECT_FALSE(t.find(p + "RispondiTuAlg")->enabled());
        EXPECT_EQ(ctl::text(&t, info), "Use: the keys function, the numbers, the key Backspace.");
        EXPECT_FALSE(f.s.testSetup->visible());

        f.open();
        f.s.testSetup->AnnulVer->click();  // no password: the test goes on
        EXPECT_EQ(ctl::text(&t, p + "AlgModalita"), c.mode);

        f.unlock();
        // Ticked before ending the test, so the evaluation button comes back enabled; the
        // arithmetic test leaves the box alone and finds its button disabled.
        f.s.testSetup->xValutareNum->setChecked(true);
        f.s.testSetup->AnnulVer->click();
        EXPECT_EQ(ctl::text(&t, p + "AlgModalita"), "Lesson Modality");
        EXPECT_TRUE(t.find(p + "RispondiTuAlg")->enabled());
        EXPECT_TRUE(t.find(p + "BtValutazioneAl")->enabled());
        EXPECT_EQ(ctl::text(&t, info), c.endInfo);
    }
}

// The box acts as soon as it changes, with no test started. Both windows are opened first, and
// unlock() comes before the tick because the password is what enables the box.
TEST(TestSetup, EvaluationBoxSwitchesTheTutorInUseAndAShownArithmeticWindow) {
    Fixture f;
    f.s.menu->BtAddiction->click();
    f.s.menu->PosNumbContr->click();
    f.unlock();
    f.s.testSetup->xValutareNum->setChecked(true);
    EXPECT_TRUE(f.s.signedT->find("FBtValutazioneAl")->enabled());
    EXPECT_TRUE(f.s.arith->find("BtValutazione")->enabled());
    f.s.testSetup->xValutareNum->setChecked(false);
    EXPECT_FALSE(f.s.signedT->find("FBtValutazioneAl")->enabled());
    EXPECT_FALSE(f.s.arith->find("BtValutazione")->enabled());
}

}  // namespace
}  // namespace nb::app
