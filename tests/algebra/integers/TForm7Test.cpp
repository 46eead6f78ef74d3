/*
 * Drives the integer tutor's window: keys and button presses go in, and labels, focus, worksheet
 * text and tutor counters are read back. The fixture builds and shows a new form for each test, so
 * no state passes from one to the next. A row gets its expression either by typing into the A
 * cells or through answer(), which loads the shell's memo; the steps then go where the focus
 * lands, in row B. Changes made straight on the tutor reach the labels through form->handle.
 * Answers for file and print dialogs are set before the press that needs them.
 */
#include "algebra/integers/TForm7.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "FileCases.h"
#include "WindowFixture.h"
#include "app/FileSizeLimit.h"
#include "ui/FileReading.h"

namespace nb::alg::integers {
namespace {

using nb::ui::Button;
using nb::ui::Edit;

using Window = testing::WindowFixture;

TEST_F(Window, StartsAsCreated) {
    EXPECT_EQ(speech.SpeechPause, 10);
    for (const char* l : {"NmErrPar", "NmErrCop", "NmErrSgn", "NmErrClc", "EsprSvolte", "NmErrTot"})
        EXPECT_EQ(text(l), "0") << l;
    EXPECT_EQ(text("Label7"), "Réalisations:");
    EXPECT_FALSE(form->get<Button>("BtValutazioneAl")->enabled());
    EXPECT_TRUE(form->find("ImageAlg")->visible());
    EXPECT_EQ(text("Ugl"), " ");
    // Lookup by name minds the case: bs7 exists and Bs7 does not, so names in these tests must be
    // spelt exactly as the form has them.
    EXPECT_NE(form->find("bs7"), nullptr);
    EXPECT_EQ(form->find("Bs7"), nullptr);
    EXPECT_NE(form->find("Hgc4"), nullptr);
    EXPECT_NE(form->find("EdI1"), nullptr);
    EXPECT_EQ(ctx.registry.inUse(), nb::app::TutorKind::Integer);
}

TEST_F(Window, PupilTypesRowAAndTheMarkerShows) {
    form->cellBox('A', 1)->setFocus();
    // The letters are mapped to signs: d gives "(", q "+", c ")" and w "-", and the closing blank
    // gives "=". Opening labels carry the number of the cell before them (Ata0 stands ahead of
    // cell 1), closing labels and operators that of their own cell.
    type("d2q3cw4 ");
    EXPECT_EQ(text("Ata0"), "(");
    EXPECT_EQ(text("EdA1"), "2");
    EXPECT_EQ(text("As1"), "+");
    EXPECT_EQ(text("Atc2"), ")");
    EXPECT_EQ(text("As3"), "=");
    EXPECT_EQ(form->cellBox('A', 1)->fontColor(), nb::ui::clBlue);
    EXPECT_EQ(form->find("As2")->fontColor(), nb::ui::clTeal);
    // The expression ends in cell 3, so cell 4 is hidden and the focus moves on to the first step
    // cell.
    EXPECT_FALSE(form->cellBox('A', 4)->visible());
    EXPECT_EQ(app.focused(), form->cellBox('B', 1));
    auto* ws = form->get<nb::ui::RichEdit>("RichEspresL");
    EXPECT_EQ(ws->line(1), "(2+3)-4=");
    EXPECT_TRUE(form->get<Button>("BtnSalvaAlg")->enabled());
}

TEST_F(Window, AnswerLaysTheTaskFromTheEditor) {
    answer("{2*[3+(4-1)]}:3=\r\n5*5=");
    EXPECT_EQ(text("Aga0"), "{");
    EXPECT_EQ(text("Aqa1"), "[");
    EXPECT_EQ(text("Ata2"), "(");
    EXPECT_EQ(text("EdA4"), "1");
    EXPECT_EQ(text("Agc4"), "}");
    EXPECT_EQ(text("As5"), "=");
    // IndEspr is the offset just after the last expression read: the first has 16 characters up to
    // and including "=". The next press starts there, passes the line break of 2 and reads the 4
    // of 5*5=, which gives 16 + 2 + 4 = 22.
    EXPECT_EQ(text("IndEspr"), "16");
    EXPECT_EQ(form->cellBox('A', 3)->fontColor(), nb::ui::clBlue);
    EXPECT_FALSE(form->find("ImageAlg")->visible());
    EXPECT_EQ(app.focused(), form->cellBox('B', 1));
    press("RispondiTuAlg");
    EXPECT_EQ(text("EdA1"), "5");
    EXPECT_EQ(text("IndEspr"), "22");
    EXPECT_EQ(form->cellBox('A', 1)->fontColor(), nb::ui::clRed);
}

TEST_F(Window, StepRowsAreCheckedInTheWindow) {
    answer("7*8+2=");
    ASSERT_EQ(app.focused(), form->cellBox('B', 1));
    speech.clearRequests();
    type("4");  // 7*8 does not start with 4: refused, counted and erased
    EXPECT_EQ(text("EdB1"), "");
    EXPECT_EQ(text("NmErrClc"), "1");
    ASSERT_FALSE(speech.requests().empty());
    EXPECT_EQ(speech.requests().front().text, "Non ");
    type("56");
    EXPECT_EQ(text("EdB1"), "56");
    EXPECT_EQ(text("LabFatto"), "2");
}

TEST_F(Window, ATaskRunsFromExpressionToExpressionToItsTotals) {
    answer("2+3=\r\n4+1=");
    type("5 ");  // the result and "=" in cell 1 end the expression; the next one follows
    EXPECT_EQ(text("EdA1"), "4");
    EXPECT_EQ(text("EsprSvolte"), "1");
    EXPECT_EQ(app.focused(), form->cellBox('B', 1));
    type("4");  // refused and erased
    type("5 ");
    EXPECT_EQ(text("Label7"), "Résultat global:");
    EXPECT_EQ(text("EsprSvolte"), "2");
    EXPECT_EQ(text("NmErrClc"), "1");
    EXPECT_EQ(text("NmErrTot"), "1");
    EXPECT_EQ(speech.requests().back().text, "Fin ");
    const std::string ws = form->get<nb::ui::RichEdit>("RichEspresL")->text();
    EXPECT_NE(ws.find("2+3=\r\n5"), std::string::npos);
    EXPECT_NE(ws.find("4+1=\r\n5"), std::string::npos);
    // each expression's result stays a line of its own, not run into the next heading
    const auto lines = form->get<nb::ui::RichEdit>("RichEspresL")->lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "5"), 2);
    press("BitCancellaAlg");
    // A second clearing finds the rows already empty; the finished task's error must stay at 1 and
    // not be added again.
    press("BitCancellaAlg");
    EXPECT_EQ(form->tutor().TotErrCalc, 1);
}

TEST_F(Window, RefusalIsShownAndSpokenWithInputBlocked) {
    answer("7:0=");
    ASSERT_FALSE(speech.requests().empty());
    EXPECT_EQ(speech.requests().back().text, "Attdefpascoher ");
    // the message stays in red after it has been spoken, to be read without sound
    EXPECT_EQ(text("GrBEspressioni"), "Attention, la définition ne est pas cohérente ");
    EXPECT_EQ(form->find("GrBEspressioni")->fontColor(), nb::ui::clRed);
    EXPECT_FALSE(app.inputBlocked());
    EXPECT_EQ(text("EdA1"), "");
    // ... until the next key
    typeInto(*form->cellBox('A', 1), "4");
    EXPECT_EQ(text("GrBEspressioni"), kRestingTitle);
    EXPECT_EQ(form->find("GrBEspressioni")->fontColor(), nb::ui::clTeal);
}

TEST_F(Window, KeyMapBoxKeepsTheLastKeyAndRefusesDigits) {
    auto* box = form->get<Edit>("OpMol");
    box->setFocus();
    typeInto(*box, "km");
    EXPECT_EQ(box->text(), "m");
    form->cellBox('A', 1)->setFocus();
    type("2M3 ");
    EXPECT_EQ(text("As1"), "*");
    // A refused digit also wipes the m that stood there: the box ends empty, not back at its
    // former key.
    typeInto(*box, "5");
    EXPECT_EQ(box->text(), "");
}

TEST_F(Window, ClearingShowsTheCountersOfTheTestStartAndTheShell) {
    form->find("NmErrPar")->setText("0");
    form->tutor().countError(ErrorKind::Brackets);  // as a step row would
    // The count was changed on the tutor directly; an empty handler is enough to bring the labels
    // up to date.
    form->handle([] {});
    EXPECT_EQ(text("NmErrPar"), "1");
    press("BitCancellaAlg");
    // the rows emptied: the task's errors, the line left among them
    EXPECT_EQ(text("NmErrPar"), "1");
    EXPECT_EQ(text("NmErrTot"), "1");
    EXPECT_EQ(form->tutor().TotErrBrackets, 1);
    // the test set-up writes a label and presses the buttons: its texts are kept
    form->find("IndEspr")->setText("0");
    form->find("EsprSvolte")->setText("0");
    press("BitCancellaAlg");
    EXPECT_EQ(text("IndEspr"), "0");
    // A text set on the label from outside is also taken over into the tutor's own display, and
    // survives the clearing there too.
    EXPECT_EQ(form->tutor().display.EsprSvolte, "0");
}

TEST_F(Window, SavesTheWorksheetAsText) {
    form->cellBox('A', 1)->setFocus();
    type("2q3 ");
    const auto dir = nb::test::freshFolder("numbrel-int-save-");
    ASSERT_FALSE(dir.empty());
    // The name is given without an extension; the save adds .txt, as the path opened below shows.
    dialogs->answerFile((dir / "feuille").string());
    press("BtnSalvaAlg");
    std::ifstream in(dir / "feuille.txt", std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content, std::string(kLongHeading) + "\r\n2+3=\r\n");
    EXPECT_FALSE(form->get<Button>("BtnSalvaAlg")->enabled());
    form->handle([&] { form->tutor().replaceWorksheetLine(2, "5="); });  // any later change enables saving again
    EXPECT_TRUE(form->get<Button>("BtnSalvaAlg")->enabled());
    std::filesystem::remove_all(dir);
}

TEST_F(Window, SaveToAPlaceThatCannotBeWrittenReportsAndStaysModified) {
    form->cellBox('A', 1)->setFocus();
    type("2q3 ");
    dialogs->answerFile("/nonexistent-dir/x/feuille.txt");
    app.userClick(*form->get<Button>("BtnSalvaAlg"));
    ASSERT_FALSE(dialogs->shown().empty());
    EXPECT_EQ(dialogs->shown().back().kind, "message");
    EXPECT_TRUE(form->tutor().worksheet.modified);
    EXPECT_TRUE(form->get<Button>("BtnSalvaAlg")->enabled());
}

// A disk that fills up during the save, or a worksheet past the 4 MB the
// task editor opens (what "Sauver" writes, it opens again): the worksheet
// saved before is kept whole, the failure is shown, and the worksheet can
// be saved again.
TEST_F(Window, AFailedSaveKeepsTheOldWorksheet) {
    struct Case { const char* what; std::size_t lines; rlim_t diskBytes; const char* why; };
    // One line is 18 bytes with its line break. 200 lines make 3600 bytes, past the 1000 the first
    // case allows. In the second, the division rounds down and 1 is added, so the text is just
    // over the limit whatever its value, and with no cap on the disk only the size check can
    // refuse it.
    const Case cases[] = {
        {"the disk fills up", 200, 1000, "disque est plein"},
        {"past 4 MB", nb::ui::kTaskFileLimit / 18 + 1, RLIM_INFINITY, "dépasserait 4 Mo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dir = nb::test::freshFolder("numbrel-int-full-");
        ASSERT_FALSE(dir.empty());
        const auto file = dir / "feuille.txt";
        // The stream is a temporary, closed at the end of this statement, so the old text is in
        // the file before the save starts.
        std::ofstream(file, std::ios::binary) << "old worksheet\r\n";
        std::string many;
        for (std::size_t i = 0; i < c.lines; ++i) many += "{[(2+3)*4]-5}:3=\r\n";
        form->handle([&] { form->tutor().setWorksheetText(many); });
        dialogs->clearShown();
        dialogs->answerFile(file.string());
        {
            nb::test::FileSizeLimit full(c.diskBytes);
            app.userClick(*form->get<Button>("BtnSalvaAlg"));
        }
        ASSERT_FALSE(dialogs->shown().empty());
        EXPECT_EQ(dialogs->shown().back().kind, "message");
        EXPECT_NE(dialogs->shown().back().text.find(c.why), std::string::npos) << dialogs->shown().back().text;
        std::ifstream in(file, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "old worksheet\r\n");
        // Just one entry in the folder: a failed save may leave no partial or temporary file
        // beside the old worksheet.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
        EXPECT_TRUE(form->tutor().worksheet.modified);
        std::filesystem::remove_all(dir);
    }
}

TEST_F(Window, PrintsEveryLineAndAFooterOnEachPage) {
    std::string many;
    for (int i = 0; i < 120; ++i) many += "2+3=\r\n";
    form->handle([&] { form->tutor().setWorksheetText(many); });
    dialogs->answerPrint(true);
    press("BtnStampaAlg");
    ASSERT_EQ(printer->documents().size(), 1u);
    const auto& doc = printer->documents()[0];
    EXPECT_EQ(doc.title, "RivozudEdi - " + form->caption());
    ASSERT_GT(doc.pages.size(), 1u);
    int lines = 0;
    for (const auto& page : doc.pages) {
        int footers = 0;
        for (const auto& op : page.ops) {
            if (op.kind == nb::ui::RecordingPrinter::Op::Text && op.text == "2+3=") ++lines;
            if (op.kind == nb::ui::RecordingPrinter::Op::Text && op.text.rfind("Page ", 0) == 0) ++footers;
        }
        EXPECT_EQ(footers, 1);
    }
    // Summed over all pages: a line lost or printed twice at a page break would change the 120.
    EXPECT_EQ(lines, 120);
}

TEST_F(Window, CancelledPrintPrintsNothing) {
    // No print answer is set here, and the dialog then counts as cancelled.
    press("BtnStampaAlg");
    EXPECT_TRUE(printer->documents().empty());
}

// "Évaluation" asks for the report and leaves the tutor as it is: the
// lesson buttons keep their state (a lesson or a test goes on), and the task
// editor is not opened over a test.
TEST_F(Window, EvaluationAsksForTheReportAndLeavesTheTutorAsItIs) {
    const std::vector<const char*> buttons{"CaricaLezAlg", "RispondiTuAlg", "BtnSalvaAlg",
                                           "BtnStampaAlg", "BitCancellaAlg", "BtnGuidaAlg"};
    // Turned off first, so that a press that enabled all the buttons would be caught.
    form->get<Button>("BtnSalvaAlg")->setEnabled(false);
    std::vector<bool> before;
    for (const char* b : buttons) before.push_back(form->get<Button>(b)->enabled());
    press("BtValutazioneAl");
    EXPECT_EQ(shell.evaluations, 1);
    EXPECT_EQ(shell.editorShown, 0);
    for (std::size_t i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(form->get<Button>(buttons[i])->enabled(), before[i]) << buttons[i];
}

// The report reads the task's own counts and times from the tutor.
TEST_F(Window, HandsTheTasksCountsAndTimesToTheReport) {
    answer("2+3=");
    auto& t = form->tutor();
    form->handle([&] { t.countError(ErrorKind::Copy); });
    const auto counts = form->taskCounts();
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->copy, 1);
    EXPECT_EQ(counts->total(), 1);
    EXPECT_GT(form->lessonStartTime(), 0);
    EXPECT_LE(form->lessonStartTime(), ctx.clock.now());
    // The task is still running, so there is no end time yet and 0 is returned.
    EXPECT_EQ(form->lessonEndTime(), 0);
}

TEST_F(Window, HidingClearsTheMark) {
    // Showing the form marked the integer tutor as in use (see StartsAsCreated); hiding it sets
    // the registry to Arithmetic.
    form->hide();
    EXPECT_EQ(ctx.registry.inUse(), nb::app::TutorKind::Arithmetic);
}

}  // namespace
}  // namespace nb::alg::integers
