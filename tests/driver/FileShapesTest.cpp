// The program as a teacher meets what a school PC holds where a file should
// be: a FIFO, a device, a folder, links, a folder locked away from the
// pupil's account. Each is refused at once with a message that names the
// file; nothing waits and nothing changes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "ProgramRun.h"
#include "common/FileShapes.h"
#include "ui/FileReading.h"

namespace nb::driver {
namespace {

namespace fs = std::filesystem;
using fuzz::FileShape;
using fuzz::ShapeRead;

class FileShapesPath : public ::testing::Test, protected ProgramRun {
protected:
    static void SetUpTestSuite() { startInPicturesFolder(); }
    fs::path dir = fs::temp_directory_path() / ("numbrel-shapes-" + std::to_string(std::random_device{}()));
    FileShapesPath() {
        app.setMainForm(program->mainWindow());
        fs::create_directories(dir / "config" / "numbrel");
        fs::permissions(dir / "config" / "numbrel", fs::perms::owner_all);  // as the program makes it
        // Settings of this test's own: the password file is made odd here.
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        ::alarm(60);  // a program that waits on a file stops the test here
    }
    ~FileShapesPath() override {
        ::alarm(0);
        setenv("XDG_CONFIG_HOME", NUMBREL_TEST_CONFIG, 1);
        fs::remove_all(dir);
    }
    // The message boxes the output shows.
    static std::vector<std::string> messages(const std::string& out) {
        std::vector<std::string> m;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);)
            if (l.find("dialog: message") != std::string::npos) m.push_back(l);
        return m;
    }
    // The test set-up of the column tutor opened, the default password typed.
    std::string openTestSetUp() {
        return run("click Numbrel.BtAddiction\nsettext MainForm.Memo 12+34=\nclick FormNUM.BtImpostaVerif\n"
                   "type ImpostaVerifica.Edit1 pluvok\nprint ImpostaVerifica.InizioVer\n");
    }
    bool testCanStart() {
        ui::Control& c = control("ImpostaVerifica.InizioVer");
        return c.showing() && c.enabled();
    }
};

// "Open file" in the task editor on each shape: a link opens the file it
// names; anything else is said, naming the file, and the memo keeps the
// teacher's tasks.
TEST_F(FileShapesPath, TheTaskEditorOpensOnlyAFile) {
    for (int k = 0; k < fuzz::kFileShapes; ++k) {
        const auto shape = FileShape(k);
        SCOPED_TRACE(fuzz::shapeName(shape));
        const fs::path path = dir / "tasks.txt";
        ASSERT_TRUE(fuzz::makeShape(shape, path, "7+8=\r\n", ui::kTaskFileLimit));
        const std::string out = run("show MainForm\nsettext MainForm.Memo 1+1=\nanswer file " + path.string() +
                                    "\nclick MainForm.FileOpen\nprint MainForm.Memo\n");
        const auto shown = messages(out);
        if (fuzz::expectedRead(shape) == ShapeRead::Bytes) {
            EXPECT_TRUE(shown.empty()) << out;
            EXPECT_EQ(control("MainForm.Memo").text(), "7+8=");
            continue;
        }
        EXPECT_EQ(shown.size(), 1u) << out;
        EXPECT_NE(out.find("dialog: message \"Erreur\" \"Impossible de lire le fichier " + path.string() + " : "),
                  std::string::npos) << out;
        EXPECT_EQ(control("MainForm.Memo").text(), "1+1=");
    }
}

// The test set-up with each shape in place of the password file: only no
// file at all gives the default; anything else is said and starts no test.
TEST_F(FileShapesPath, ThePasswordFileFailsClosed) {
    for (int k = 0; k < fuzz::kFileShapes; ++k) {
        const auto shape = FileShape(k);
        SCOPED_TRACE(fuzz::shapeName(shape));
        const fs::path path = dir / "config" / "numbrel" / "InsertVerif.txt";
        ASSERT_TRUE(fuzz::makeShape(shape, path, "secret\r\n", ui::kPasswordFileLimit));
        const std::string out = openTestSetUp();
        ASSERT_TRUE(control("ImpostaVerifica").showing()) << out;
        ASSERT_EQ(control("ImpostaVerifica.Edit1").text(), "pluvok") << out;
        switch (fuzz::expectedRead(shape)) {
            case ShapeRead::Absent: EXPECT_TRUE(testCanStart()) << out; break;
            case ShapeRead::Bytes:
                EXPECT_FALSE(testCanStart()) << out;
                run("settext ImpostaVerifica.Edit1 \ntype ImpostaVerifica.Edit1 SECRET\n");
                EXPECT_TRUE(testCanStart());
                break;
            case ShapeRead::Refused:
                EXPECT_FALSE(testCanStart()) << out;
                EXPECT_NE(out.find("dialog: message \"Mot de passe\" \"Impossible de lire le fichier InsertVerif.txt\""),
                          std::string::npos) << out;
                break;
        }
        run("click ImpostaVerifica.AnnulVer\nclose FormNUM\n");
    }
}

// The teacher's folder locked away from the pupil's account (another owner,
// mode 0700): the pupil's program reads no password from it, says so, and
// the default password starts no test.
TEST_F(FileShapesPath, APasswordFileThePupilCannotSeeStartsNoTest) {
    const fs::path folder = dir / "config" / "numbrel";
    std::ofstream(folder / "InsertVerif.txt") << "secret\r\n";
    const int got = fuzz::runLockedOut(folder, [&] {
        const std::string out = openTestSetUp();
        const auto shown = messages(out);
        if (testCanStart()) return 1;
        if (shown.empty() || shown[0].find("\"Le mot de passe du test n'est pas lu : le dossier " + folder.string() +
                                           " appartient \xC3\xA0 un autre compte.") == std::string::npos)
            return 2;
        return 0;
    });
    if (got < 0) GTEST_SKIP() << "no other user to run as";
    EXPECT_EQ(got, 0) << "1: the default started the test, 2: nothing was said";
}

}  // namespace
}  // namespace nb::driver
