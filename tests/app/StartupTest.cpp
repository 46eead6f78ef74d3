#include <gtest/gtest.h>

#include <cstdlib>

#include "Support.h"
#include "app/Picture.h"
#include "app/TaskEditor.h"
#include "app/startup/Startup.h"

namespace nb::app {
namespace {

// Runs a block with the current directory moved, then moves it back.
class InDir {
public:
    // old_ is filled in before the body moves the process, so it holds the folder to go back to.
    // The current directory belongs to the whole process: left moved, it would change where later
    // tests run.
    explicit InDir(const std::filesystem::path& p) : old_(std::filesystem::current_path()) { std::filesystem::current_path(p); }
    ~InDir() { std::filesystem::current_path(old_); }

private:
    std::filesystem::path old_;
};

// Without the variable, three parent_path steps climb from tests/app/StartupTest.cpp to tests/app,
// to tests and then to the root.
std::filesystem::path picturesDir() {
    const char* src = std::getenv("NUMBREL_SOURCE_DIR");
    const std::filesystem::path root =
        src ? std::filesystem::path(src) : std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    return root / "src/app/pictures";
}

TEST(Startup, CreatesTheWindowsInOrderAndShowsTheMainMenu) {
    ui::Application app;
    app.setClock(std::make_unique<ui::ManualClock>());
    test::SilentSpeech speech;
    test::TempDir dir;
    std::filesystem::copy(picturesDir() / "griff3", dir.path() / "griff3");
    std::filesystem::copy(picturesDir() / "marchioQK", dir.path() / "marchioQK");
    // Declared outside the block, so the program lives on after the directory is moved back;
    // StartDir must still name the temporary folder then.
    std::unique_ptr<Program> p;
    {
        InDir in(dir.path());
        p = startProgram(app, speech);
    }
    std::vector<std::string> names;
    for (const auto& w : p->windows()) names.push_back(w->name());
    const std::vector<std::string> want{"Numbrel", "FormNUM",   "MainForm", "Form7",  "ImpostaVerifica",
                                        "Form8",   "GuidaAlg",  "GuidaOpMat", "FormRand", "Form1",
                                        "AboutBox", "FormPt",   "FormPotFr", "FrazFunz", "ReportForm"};
    EXPECT_EQ(names, want);
    EXPECT_TRUE(p->mainWindow()->visible());
    // Index 13 is "FrazFunz" in the list above, counted from 0; a window created ahead of it
    // shifts the number.
    EXPECT_FALSE(p->windows()[13]->visible());  // the fraction tutor's scratch window is never shown
    EXPECT_EQ(p->mainWindow()->StartDir, dir.path().string());
    EXPECT_EQ(p->mainWindow()->width(), 688);
    EXPECT_EQ(p->mainWindow()->height(), 475);
    EXPECT_EQ(p->mainWindow()->Image1->picture().width, 85);
    EXPECT_EQ(p->mainWindow()->Image2->picture().width, 235);
    EXPECT_EQ(p->shell.AboutBox->ProgramIcon->picture().width, 85);
    for (Tutor* t : {p->ctx.arithmetic, p->ctx.integer, p->ctx.signedTutor, p->ctx.power, p->ctx.fraction})
        ASSERT_NE(t, nullptr);
    EXPECT_EQ(p->ctx.shell, &p->shell);
}

TEST(Startup, PicturesUnscrambleWithOneSequenceAndBadOnesStayEmpty) {
    test::Shell_ s;
    test::TempDir dir;
    // Both files are read with the sequence from its start.
    std::vector<unsigned char> zeros(64, 0), a = zeros, b(16, 0);
    // Both calls share one generator. Had the second gone on where the first stopped, b would not
    // match the first 16 bytes of a.
    scrambleBytes(s.ctx.random, a);
    scrambleBytes(s.ctx.random, b);
    EXPECT_TRUE(std::equal(b.begin(), b.end(), a.begin()));
    // Rules out a scramble that changes nothing, which would pass the checks before and after this
    // one.
    EXPECT_NE(a, zeros);
    // A second pass over the same bytes gives the zeros back, so one function both scrambles and
    // unscrambles.
    scrambleBytes(s.ctx.random, a);
    EXPECT_EQ(a, zeros);

    dir.file("bad", "not a picture at all");
    // Content that yields no picture leaves the image empty without an exception, while a file
    // that is not there throws.
    s.menu->LoadScrambledPicture((dir.path() / "bad").string(), s.menu->Image1);
    EXPECT_TRUE(s.menu->Image1->picture().empty());
    EXPECT_THROW(s.menu->LoadScrambledPicture((dir.path() / "none").string(), s.menu->Image1), std::runtime_error);
    s.menu->LoadScrambledPicture((picturesDir() / "griff3").string(), s.menu->Image1);
    EXPECT_EQ(s.menu->Image1->picture().height, 86);
}

TEST(Startup, MissingPicturesAreReportedAndStartUpGoesOn) {
    ui::Application app;
    auto d = std::make_unique<ui::ScriptedDialogs>();
    // The application takes over the dialogs on the next line; this plain pointer is kept to read
    // what they showed.
    auto* dialogs = d.get();
    app.setDialogs(std::move(d));
    test::SilentSpeech speech;
    test::TempDir dir;
    std::unique_ptr<Program> p;
    {
        InDir in(dir.path());
        p = startProgram(app, speech);
    }
    // The folder holds neither picture, yet the whole start shows a single dialog.
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(p->windows().size(), 15u);
    EXPECT_EQ(p->mainWindow()->width(), 688);
}

}  // namespace
}  // namespace nb::app

namespace nb::app {
namespace {

TEST(Startup, HintsUnderTheMouseShowInTheEditorsStatusBar) {
    ui::Application app;
    app.setClock(std::make_unique<ui::ManualClock>());
    test::SilentSpeech speech;
    auto p = startProgram(app, speech);
    TMainForm* editor = p->shell.MainForm;
    app.showHint(*editor->NewButton);
    EXPECT_EQ(editor->StatusBar->text(), "Crea un nuovo file");
    // The application outlives the program here, so the hint handler has to go with the windows it
    // writes to.
    p.reset();
    EXPECT_FALSE(app.onHint);
}

TEST(Startup, SpeechCodeWordsDrawFromTheProgramsGenerator) {
    test::Shell_ s;
    s.ctx.random.seed(pictureSeed());
    // A second generator with the same seed predicts each draw; both must be asked for the same
    // bounds in the same order to stay in step.
    Random copy;
    copy.seed(pictureSeed());
    auto draw = sharedDraw(s.ctx);
    for (int n : {24, 24, 7, 1}) EXPECT_EQ(draw(n), copy.next(n)) << n;
    // The shared generator moved on: the random task writer sees the same sequence after it.
    EXPECT_EQ(s.ctx.random.next(1000), copy.next(1000));
}

TEST(Startup, PicturesComeFromTheStartFolderElseFromTheProgramsFolder) {
    test::TempDir start, program, empty;
    std::filesystem::copy(picturesDir() / "griff3", start.path() / "griff3");
    std::filesystem::copy(picturesDir() / "griff3", program.path() / "griff3");
    EXPECT_EQ(pictureFolder(start.path(), program.path()), start.path());
    EXPECT_EQ(pictureFolder(empty.path(), program.path()), program.path());
    // Neither holds them: the start folder is named, so the teacher is told where they were looked for.
    EXPECT_EQ(pictureFolder(empty.path(), empty.path() / "none"), empty.path());
    // An empty program path counts as a folder without pictures, so the start folder is named
    // again.
    EXPECT_EQ(pictureFolder(empty.path(), {}), empty.path());
}

}  // namespace
}  // namespace nb::app
