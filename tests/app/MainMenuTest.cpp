#include <gtest/gtest.h>

#include "Support.h"
#include "app/Controls.h"

namespace nb::app {
namespace {

using test::Shell_;

// The fields are filled by position, both in flagsOf and in the rows of the case table, so a
// change of order here has to be made in all three places.
struct FlagState {
    Byte add, sub, mul, div, mixed, gridOpen, intExt, ratPow, fracPow;
    bool operator==(const FlagState&) const = default;
};
FlagState flagsOf(const Flags& f) {
    return {f.AdditionArea,  f.SubtractionArea, f.MultiplicationArea, f.DivisionArea, f.MixedOperations,
            f.GridOperationOpen, f.SectionIntExt, f.SectionRatPow, f.SectionFracPow};
}

// Gives one digit per name, in the order of the names, so a single comparison checks a whole group
// and a failure shows which control differs: "0100" means only the second is visible.
std::string visibleOf(ui::Form* f, std::initializer_list<const char*> names) {
    std::string s;
    for (auto* n : names) s += ctl::visible(f, n) ? '1' : '0';
    return s;
}

TEST(MainMenu, EachSectionEntrySetsItsFlagsWindowsAndTutorInUse) {
    struct Case {
        const char* button;
        FlagState flags;
        TutorKind inUse;
        const char* grids;    // addition, subtraction, multiplication, division box shown
        const char* buttons;  // the four operation buttons shown
        const char* pressed;  // operation button pressed, "" for none
    };
    // Only addition and subtraction set gridOpen. MathOper shows all four operation buttons but
    // opens no grid and presses none. PosNumbContr and RationalNumb have equal rows because they
    // share a tutor; their grids are told apart in SignedEntriesSwapTheGridsOfOneWindow.
    const Case cases[] = {
        {"BtAddiction", {1, 0, 0, 0, 0, 1, 0, 0, 0}, TutorKind::Arithmetic, "1000", "1000", "BtAddizione"},
        {"BtSubtraction", {0, 1, 0, 0, 0, 1, 0, 0, 0}, TutorKind::Arithmetic, "0100", "0100", "BtSottrazione"},
        {"BtMoltiplication", {0, 0, 1, 0, 0, 0, 0, 0, 0}, TutorKind::Arithmetic, "0010", "0010", "BtMoltiplicazione"},
        {"BtDivision", {0, 0, 0, 1, 0, 0, 0, 0, 0}, TutorKind::Arithmetic, "0001", "0001", "BtDivisione"},
        {"MathOper", {0, 0, 0, 0, 1, 0, 0, 0, 0}, TutorKind::Arithmetic, "0000", "1111", ""},
        {"PosNumbExt", {0, 0, 0, 0, 0, 0, 1, 0, 0}, TutorKind::Integer, "0000", "0000", ""},
        {"PosNumbContr", {0, 0, 0, 0, 0, 0, 0, 0, 0}, TutorKind::Signed, "0000", "0000", ""},
        {"RationalNumb", {0, 0, 0, 0, 0, 0, 0, 0, 0}, TutorKind::Signed, "0000", "0000", ""},
        {"RationalNumbPot", {0, 0, 0, 0, 0, 0, 0, 1, 0}, TutorKind::Power, "0000", "0000", ""},
        {"BitBtn1", {0, 0, 0, 0, 0, 0, 0, 0, 1}, TutorKind::Fraction, "0000", "0000", ""},
    };
    for (const auto& c : cases) {
        Shell_ s;
        // Something else opened before, so every entry has state to overwrite.
        s.ctx.flags.SectionIntExt = s.ctx.flags.SectionRatPow = 1;
        // Set beforehand so that both outcomes can be seen: an algebra entry has to bring it back
        // to 0, an arithmetic one has to leave it at 1.
        s.ctx.flags.ReaderVoiceOff = 1;
        s.menu->get<ui::Button>(c.button)->click();
        const Flags& f = s.ctx.flags;
        ui::Form* fa = s.arith.get();
        SCOPED_TRACE(c.button);
        FlagState want = c.flags;
        // For BtAddiction the expected flags become {1, 0, 0, 0, 0, 1, 1, 1, 0}. The algebra rows
        // stay as written, so PosNumbContr, for one, has to clear both flags set above.
        if (c.inUse == TutorKind::Arithmetic) want.intExt = want.ratPow = 1;  // arithmetic entries leave them
        EXPECT_EQ(flagsOf(f), want);
        EXPECT_EQ(f.SectionOpened, 1);
        EXPECT_EQ(f.ReaderVoiceOff, c.inUse == TutorKind::Arithmetic ? 1 : 0);
        // Arithmetic is expected here only because no algebra tutor was opened earlier in this
        // shell; an arithmetic entry does not take over from one that is in use.
        EXPECT_EQ(s.ctx.registry.inUse(), c.inUse);
        EXPECT_EQ(visibleOf(fa, {"GrBAddizioni", "GrBSottrazioni", "GrBMoltiplicazioni", "GrBDivisioni"}), c.grids);
        EXPECT_EQ(visibleOf(fa, {"BtAddizione", "BtSottrazione", "BtMoltiplicazione", "BtDivisione"}), c.buttons);
        // An empty name stands for an empty list, not for a list holding one empty string.
        // Otherwise exactly one press is expected, so a button pressed twice fails too.
        EXPECT_EQ(s.arith->presses, std::string(c.pressed).empty() ? std::vector<std::string>{}
                                                                   : std::vector<std::string>{c.pressed});
        // These four hold after algebra entries as well, although the arithmetic window is then
        // not on show.
        EXPECT_EQ(ctl::text(fa, "NumErr"), "");
        EXPECT_TRUE(fa->find("CarLez")->enabled());
        EXPECT_FALSE(fa->find("BtValutazione")->enabled());
        EXPECT_FALSE(fa->find("BtAiuto")->enabled());
        EXPECT_EQ(fa->visible(), c.inUse == TutorKind::Arithmetic);
        if (c.inUse != TutorKind::Arithmetic) {
            ui::Form* ft = s.tutor(c.inUse);
            EXPECT_TRUE(ft->visible());
            EXPECT_EQ(ft->top(), 0);
            // The position label has a different name in the integer and signed windows, while the
            // power and fraction windows share PtIndEspr.
            const char* pos = c.inUse == TutorKind::Integer ? "IndEspr" : c.inUse == TutorKind::Signed ? "FIndEspr" : "PtIndEspr";
            EXPECT_EQ(ctl::text(ft, pos), "0");
            EXPECT_FALSE(ctl::text(ft, c.inUse == TutorKind::Integer ? "LabInfo7" : "LabInfo8").empty());
        }
    }
}

TEST(MainMenu, ArithmeticEntriesChooseTheRandomWritersOperation) {
    Shell_ s;
    // A starting value that neither entry writes, so the 4 and the 6 below can only come from the
    // clicks.
    s.rand->Edit5->setText("2");
    s.menu->BtMoltiplication->click();
    EXPECT_TRUE(s.rand->RadioButtonMolt->checked());
    EXPECT_EQ(s.rand->LabSegno->caption(), "*");
    EXPECT_EQ(s.rand->Edit5->text(), "4");
    s.menu->BtDivision->click();
    EXPECT_EQ(s.rand->Edit5->text(), "6");
    // Already on division: the first digit count is still set to 6.
    s.rand->Edit5->setText("3");
    // An entry that wrote the count only when the operation changed would leave the 3 here.
    s.menu->BtDivision->click();
    EXPECT_EQ(s.rand->Edit5->text(), "6");
    EXPECT_EQ(s.arith->find("GrBDivisioni")->caption(), kGridInvitation);
}

TEST(MainMenu, ArithmeticEntriesOpenWithTheCalculatorsOperandFieldsEmpty) {
    // The operands typed in one section are gone when the next opens: the
    // division's fields never show the multiplication's factors.
    for (const char* next : {"BtDivision", "BtAddiction", "MathOper"}) {
        Shell_ s;
        s.menu->BtMoltiplication->click();
        // Filled after the multiplication section has opened, so only the next entry's click can
        // empty them.
        s.arith->find("RichOperat")->setText("56");
        s.arith->find("RichDivMol")->setText("203");
        s.menu->get<ui::Button>(next)->click();
        SCOPED_TRACE(next);
        EXPECT_EQ(s.arith->find("RichOperat")->text(), "");
        EXPECT_EQ(s.arith->find("RichDivMol")->text(), "");
    }
}

// Both entries lead to the same window and the same TutorKind, so the registry cannot tell them
// apart; the visible grid, the caption and the hint have to change together.
TEST(MainMenu, SignedEntriesSwapTheGridsOfOneWindow) {
    Shell_ s;
    s.menu->PosNumbContr->click();
    EXPECT_TRUE(ctl::visible(s.signedT.get(), "GrBxNumPos"));
    EXPECT_FALSE(ctl::visible(s.signedT.get(), "GrBxNumPosNeg"));
    EXPECT_EQ(s.signedT->caption(), "Form for algebraic expressions with positive numbers");
    s.menu->RationalNumb->click();
    EXPECT_FALSE(ctl::visible(s.signedT.get(), "GrBxNumPos"));
    EXPECT_TRUE(ctl::visible(s.signedT.get(), "GrBxNumPosNeg"));
    EXPECT_EQ(ctl::text(s.signedT.get(), "LabInfo8"), "Write directly, or, loads a Task with relative rational numbers");
    EXPECT_EQ(s.ctx.registry.inUse(), TutorKind::Signed);
}

TEST(MainMenu, AlgebraEntryAfterArithmeticLeavesItsWindowWithNothingShown) {
    Shell_ s;
    s.menu->BtAddiction->click();
    s.menu->RationalNumbPot->click();
    EXPECT_TRUE(s.arith->visible());
    // The window itself stays open, so its grid and operation button have to be hidden one by one.
    EXPECT_EQ(visibleOf(s.arith.get(), {"GrBAddizioni", "BtAddizione"}), "00");
    // The fraction entry closes the power tutor.
    s.menu->BitBtn1->click();
    EXPECT_FALSE(s.power->visible());
    // The registry's marks have to follow the windows: the power tutor's is cleared as the
    // fraction tutor's is set.
    EXPECT_EQ(s.ctx.registry.FormPtActive, 0);
    EXPECT_EQ(s.ctx.registry.FormPotFrActive, 1);
    // An arithmetic entry leaves the algebra tutor in use.
    s.menu->BtSubtraction->click();
    EXPECT_EQ(s.ctx.registry.inUse(), TutorKind::Fraction);
}

TEST(MainMenu, AlgebraEntryUnticksTheEvaluationBox) {
    Shell_ s;
    s.menu->PosNumbExt->click();
    // Ticking the box acts on the tutor in use, which is why the integer section is opened first.
    s.testSetup->xValutareNum->setChecked(true);
    EXPECT_TRUE(s.integer->find("BtValutazioneAl")->enabled());
    // Order matters within this click: the box has to be unticked before the signed tutor takes
    // over, or the integer window's button would stay enabled.
    s.menu->RationalNumb->click();
    EXPECT_FALSE(s.testSetup->xValutareNum->checked());
    // The box's handler ran with the integer tutor still in use.
    EXPECT_FALSE(s.integer->find("BtValutazioneAl")->enabled());
}

TEST(MainMenu, MenusOpenOnlyTheirKindOfAddress) {
    // Takes the platform's place, so no address is really opened; each one is noted and reported
    // as opened.
    struct Recorder : ui::Platform {
        std::vector<std::string> urls;
        bool openUrl(const std::string& u) override {
            urls.push_back(u);
            return true;
        }
    } platform;
    Shell_ s;
    s.app.setPlatform(&platform);
    s.menu->Guida1->click();
    s.menu->SonavelWeb1->click();
    // Each setting now holds an address of a kind its entry does not open, so the next two clicks
    // must reach the platform with nothing.
    s.ctx.settings.makerMail = "https://not-a-mail.example/";
    s.ctx.settings.makerWeb = "file:///etc/passwd";
    s.menu->Guida1->click();
    s.menu->SonavelWeb1->click();
    // Exactly two addresses, in click order: the defaults used before the settings were changed.
    EXPECT_EQ(platform.urls, (std::vector<std::string>{Settings{}.makerMail, Settings{}.makerWeb}));
    // The recorder is a local object, so it is detached before the test ends.
    s.app.setPlatform(nullptr);
}

TEST(MainMenu, HelpAndInfoShowTheirWindowsAndExitEndsTheProgram) {
    Shell_ s;
    s.menu->GuidaOpMath1->click();
    s.menu->GuidaAlgebra1->click();
    s.menu->SonavelAbout3->click();
    EXPECT_TRUE(s.guideOp->visible());
    EXPECT_TRUE(s.guideAlg->visible());
    EXPECT_TRUE(s.about->visible());
    s.menu->BtAddiction->click();  // closes the arithmetic guide
    EXPECT_FALSE(s.guideOp->visible());
    s.guideAlg->Button1->click();
    EXPECT_FALSE(s.guideAlg->visible());
    // Checked just before the click, so the end of the program can only be due to Exit.
    EXPECT_FALSE(s.app.terminated());
    s.menu->Exit->click();
    EXPECT_TRUE(s.app.terminated());
}

// Ending the program with unsaved task text asks as New and Open do, by
// every way out of the main window.
TEST(MainMenu, EndingWithUnsavedTaskTextAsksFirst) {
    struct Case {
        const char* name;
        bool typed;                               // the teacher typed the task (not saved)
        std::optional<ui::MsgResult> answer;      // to the unsaved-changes prompt
        std::optional<std::string> file;          // the save dialog's answer ("@" = in the temp folder)
        bool ends;
        bool saved;
    };
    // Only "No" and a save that succeeds let the program end once text was typed. A cancelled
    // prompt, a cancelled file dialog and a failed save all keep it running.
    const Case cases[] = {
        {"nothing typed", false, {}, {}, true, false},
        {"no gives the text up", true, ui::MsgResult::No, {}, true, false},
        {"cancel stays", true, ui::MsgResult::Cancel, {}, false, false},
        {"yes saves, then ends", true, ui::MsgResult::Yes, "@saved.txt", true, true},
        {"yes, save dialog cancelled: stays", true, ui::MsgResult::Yes, {}, false, false},
        {"yes, save fails: stays", true, ui::MsgResult::Yes, "@missing/saved.txt", false, false},
    };
    for (int way = 0; way < 3; ++way) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " / way " + std::to_string(way));
            Shell_ s;
            // A new folder for each run, so a saved.txt found later was written by this run.
            test::TempDir dir;
            s.menu->show();
            s.editor->show();
            if (c.typed) {
                // Typed as a real key, because that marks the memo as modified, while setTaskLines
                // below leaves it unmarked.
                s.app.typeKey(*s.editor->Memo, ui::strokeForChar('7'));
                ASSERT_TRUE(s.editor->Memo->modified);
            } else {
                s.editor->setTaskLines({"1+2="});  // opened from a file: nothing to lose
            }
            if (c.answer) s.dialogs->answerMessage(*c.answer);
            // Answers are laid ready before the click, since the prompts come up while it is being
            // handled. The leading "@" is cut off and the rest joined to the temp folder;
            // "@missing/saved.txt" names a folder nobody created, which makes the save fail. No
            // file name means the dialog was cancelled.
            if (c.answer == ui::MsgResult::Yes)
                s.dialogs->answerFile(c.file ? std::optional<std::string>((dir.path() / c.file->substr(1)).string())
                                             : std::nullopt);
            s.app.dispatch([&] {  // as the event loop runs a handler: a failed save is shown
                if (way == 0) s.menu->Exit->click();
                else if (way == 1) s.menu->Exit2->click();
                else s.menu->close();  // the window's own close box
            });
            EXPECT_EQ(s.app.terminated(), c.ends);
            EXPECT_EQ(s.menu->visible(), !c.ends);
            EXPECT_EQ(std::filesystem::exists(dir.path() / "saved.txt"), c.saved);
            // The list is tested for being empty before its first entry is read. Only that entry
            // is compared, so the prompt has to come before any message about a failed save.
            EXPECT_EQ(!s.dialogs->shown().empty() && s.dialogs->shown()[0].text == TMainForm::kModifiedPrompt,
                      c.typed);
            // Whenever the program stays, the typed text has to be there still.
            if (!c.ends) { EXPECT_EQ(s.editor->Memo->text(), "7"); }
        }
    }
}

}  // namespace
}  // namespace nb::app
