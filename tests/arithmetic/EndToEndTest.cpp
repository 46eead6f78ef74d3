// The whole program, headless: the main menu's addition section, a lesson of
// two additions worked digit by digit, then the teacher's evaluation report.
#include <gtest/gtest.h>

#include <algorithm>

#include "Rig.h"
#include "app/MainMenu.h"
#include "app/ReportWindow.h"
#include "app/TaskEditor.h"
#include "app/startup/Startup.h"

namespace nb::arith::test {
namespace {

TEST(EndToEnd, AdditionLessonFromTheMainMenuToTheReport) {
    ui::Application app;
    app.setClock(std::make_unique<ui::ManualClock>());
    RecordingSpeech speech;
    auto program = app::startProgram(app, speech);
    auto& tutor = dynamic_cast<TFormNUM&>(*program->ctx.arithmetic->form());

    app.userClick(*program->mainWindow()->find("BtAddiction"));
    ASSERT_TRUE(tutor.visible());
    ASSERT_TRUE(tutor.GrBAddizioni->showing());
    program->shell.MainForm->Memo->setText("7+5=\r\n47+85=");
    app.userClick(*tutor.find("AlunnoNum"));
    tutor.AlunnoNum->setText("Lina");

    app.userClick(*tutor.RispondiTu);
    for (char c : std::string("21" "3231")) {  // one wrong digit in the second sum
        ui::Control* target = app.focused();
        ASSERT_NE(target, nullptr);
        app.typeKey(*target, ui::strokeForChar(static_cast<char32_t>(c)));
        app.processMessages();
    }
    EXPECT_EQ(tutor.NumErr->text(), "1");
    EXPECT_EQ(speech.requests().back().text, "Fin ");

    app.userClick(*tutor.BtValutazione);
    // The report has its own window; the task stays in the editor.
    EXPECT_EQ(program->shell.MainForm->Memo->text(), "7+5=\r\n47+85=");
    ASSERT_TRUE(program->shell.ReportForm->visible());
    const auto lines = program->shell.ReportForm->ReportMemo->lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Mathematic  Unity didactic developed: \"Additions\" ");
    EXPECT_EQ(lines[1], "Pupil Lina");
    EXPECT_NE(std::find(lines.begin(), lines.end(), " Errors: 1, on total number complete operations developed 2"),
              lines.end());
    // Five digits right and one corrected: 5 right answers out of 6.
    EXPECT_NE(std::find(lines.begin(), lines.end(), " Vote: DISTINCT (83%)."), lines.end());
}

}  // namespace
}  // namespace nb::arith::test
