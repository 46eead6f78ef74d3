// Saves from the task editor, as a school PC has its files: long names,
// chains of links, a file the teacher made read-only, and saves killed
// before their end.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <thread>

#include "FileCases.h"
#include "ProgramRun.h"
#include "app/TaskFile.h"

namespace nb::driver {
namespace {

namespace fs = std::filesystem;

const std::string kOld = "\xEF\xBB\xBF" "1+1=\r\n";
const std::string kNew = "\xEF\xBB\xBF" "12+3=\r\n4*5=\r\n";

// A link at `at` to `to`, made by another account (the user "nobody").
void putThereByAnotherAccount(const fs::path& at, const fs::path& to) {
    fs::create_symlink(to, at);
    ASSERT_EQ(::lchown(at.c_str(), 65534, 65534), 0);
}

class SavePath : public ::testing::Test, protected ProgramRun {
protected:
    static void SetUpTestSuite() { startInPicturesFolder(); }
    fs::path dir = fs::temp_directory_path() / ("numbrel-saves-" + std::to_string(std::random_device{}()));
    SavePath() {
        fs::create_directories(dir);
        app.setMainForm(program->mainWindow());
    }
    ~SavePath() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The editor's "Save as" to the name, with the two lines typed in; what it printed.
    std::string saveAs(const fs::path& named) {
        return run("click Numbrel.PosNumbExt\nshow MainForm\nsettext MainForm.Memo 12+3=\\r\\n4*5=\n"
                   "type MainForm.Memo {END}\nanswer file " + named.string() + "\nclick MainForm.FileSaveAs\n");
    }
};

// Each case: the files as the teacher left them, the name chosen, the file
// that should end with the new lines (or keep its old ones), and the words
// the editor should say, if any.
TEST_F(SavePath, SaveAsReachesTheFileOrSaysWhyNot) {
    struct Case {
        const char* what;
        std::function<fs::path(const fs::path&)> make;  // gives the name chosen
        const char* file;   // the file to look at
        bool replaced;
        const char* said;   // in the dialog; empty: no dialog
    };
    const Case cases[] = {
        {"name of 255 bytes", [](const fs::path& d) { return d / nb::test::nameOfLength(255); },
         nullptr, true, ""},
        {"two links", [](const fs::path& d) {
             fs::create_directory(d / "real");
             std::ofstream(d / "real" / "tasks.txt", std::ios::binary) << kOld;
             nb::test::linkChain(d / "link1.txt", d / "real" / "tasks.txt", 2);
             return d / "link1.txt";
         }, "real/tasks.txt", true, ""},
        {"read-only file", [](const fs::path& d) {
             std::ofstream(d / "tasks.txt", std::ios::binary) << kOld;
             fs::permissions(d / "tasks.txt", fs::perms(0444));
             return d / "tasks.txt";
         }, "tasks.txt", false, "le fichier est en lecture seule"},
        {"a link another account put in a class folder open to all", [](const fs::path& d) {
             fs::create_directory(d / "real");
             std::ofstream(d / "real" / "tasks.txt", std::ios::binary) << kOld;
             fs::permissions(d, fs::perms(0777));
             putThereByAnotherAccount(d / "tasks.txt", d / "real" / "tasks.txt");
             return d / "tasks.txt";
         }, "real/tasks.txt", false, "a été mis là par un autre compte"},
    };
    for (const auto& c : cases) {
        const fs::path named = c.make(dir);
        const fs::path file = c.file ? dir / c.file : named;
        const std::string out = saveAs(named);
        EXPECT_EQ(nb::test::fileBytes(file), c.replaced ? kNew : kOld) << c.what;
        if (*c.said) {
            EXPECT_NE(out.find("dialog: message"), std::string::npos) << c.what << ": " << out;
            EXPECT_NE(out.find(c.said), std::string::npos) << c.what << ": " << out;
            EXPECT_NE(out.find(named.string()), std::string::npos) << c.what << ": " << out;
        } else {
            EXPECT_EQ(out.find("dialog: message"), std::string::npos) << c.what << ": " << out;
        }
        for (const auto& e : fs::recursive_directory_iterator(dir))
            EXPECT_EQ(e.path().filename().string().rfind(".numbrel-save-", 0), std::string::npos) << c.what;
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
}

// The teacher's open task file, in a class folder open to all, swapped by
// another account for a link to a file of the teacher's elsewhere: "Save"
// refuses, naming the link, that file stays whole, and the editor keeps its
// text, still to be saved.
TEST_F(SavePath, ASaveOntoALinkAnotherAccountPutInPlaceOfTheFileKeepsTheText) {
    fs::create_directory(dir / "own");
    std::ofstream(dir / "own" / "notes.txt", std::ios::binary) << kOld;
    fs::create_directory(dir / "classe");
    fs::permissions(dir / "classe", fs::perms(0777));
    const fs::path open = dir / "classe" / "tasks.txt";
    saveAs(open);
    ASSERT_EQ(nb::test::fileBytes(open), kNew);
    fs::remove(open);
    putThereByAnotherAccount(open, dir / "own" / "notes.txt");
    const std::string out = run("settext MainForm.Memo 7+8=\ntype MainForm.Memo {END}\nclick MainForm.FileSave\n"
                                "print MainForm.Memo MainForm.FileSave\n");
    EXPECT_NE(out.find("dialog: message \"Erreur\" \"Impossible d'enregistrer le fichier " + open.string() + " (le lien " +
                       open.string() + " a été mis là par un autre compte). L'ancien fichier n'a pas été modifié.\""),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("MainForm.Memo: text=\"7+8=\""), std::string::npos) << out;
    EXPECT_EQ(nb::test::fileBytes(dir / "own" / "notes.txt"), kOld);
    EXPECT_TRUE(fs::is_symlink(open));
    // Still to be saved: "Save" and "Save as" stay offered.
    const std::size_t save = out.find("MainForm.FileSave:");
    ASSERT_NE(save, std::string::npos) << out;
    EXPECT_NE(out.substr(save, out.find('\n', save) - save).find(" enabled=1 "), std::string::npos) << out;
}

// Saves of a big task file killed with SIGKILL at any moment of their run:
// the file is always whole, the old bytes or the new, and what the killed
// saves left goes with the next save. The count of saves and the file's
// size may be raised (NUMBREL_KILLED_SAVES, NUMBREL_KILLED_SAVE_MB) for a
// longer run; the counts are printed.
TEST(KilledSaves, LeaveTheFileWholeAndNoLitter) {
    auto number = [](const char* name, int fallback) {
        const char* v = std::getenv(name);
        return v && *v ? std::atoi(v) : fallback;
    };
    const int saves = number("NUMBREL_KILLED_SAVES", 30);
    const std::size_t bytes = std::size_t(number("NUMBREL_KILLED_SAVE_MB", 2)) << 20;
    const fs::path dir = fs::temp_directory_path() / ("numbrel-killed-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    const std::string path = (dir / "tasks.txt").string();
    std::string versions[2];
    for (int v = 0; v < 2; ++v) {
        versions[v] = "\xEF\xBB\xBF";
        while (versions[v].size() < bytes) versions[v] += std::to_string(v + 1) + "23+456=\r\n";
    }
    // The size limit lifted: a longer run saves files bigger than a task file.
    auto write = [&](const std::string& bytes) { app::writeFileAtomically(path, bytes, bytes.size()); };
    // A save by a process of its own, to the end or killed after `after`.
    auto save = [&](const std::string& bytes, std::optional<std::chrono::nanoseconds> after) {
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            try {
                write(bytes);
            } catch (...) {
                ::_exit(2);
            }
            ::_exit(0);
        }
        if (after) {
            std::this_thread::sleep_for(*after);
            ::kill(pid, SIGKILL);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    write(versions[0]);
    // One whole save's time, so that the kills fall all over it.
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(save(versions[1], std::nullopt));
    ASSERT_TRUE(save(versions[0], std::nullopt));
    const auto oneSave = (std::chrono::steady_clock::now() - t0) / 2;
    std::mt19937 rng(20261229);
    int old = 0, replaced = 0, broken = 0, finished = 0;
    int current = 0;
    for (int i = 0; i < saves; ++i) {
        const int next = 1 - current;
        const auto after = std::chrono::duration_cast<std::chrono::nanoseconds>(
            oneSave * std::uniform_real_distribution<double>(0.0, 1.1)(rng));
        finished += save(versions[next], after);
        const std::string now = nb::test::fileBytes(path);
        if (now == versions[current]) ++old;
        else if (now == versions[next]) ++replaced, current = next;
        else ++broken;
    }
    std::printf("%d saves of %zu bytes killed: %d left the old file, %d the new, %d broken (%d ended before the kill)\n",
                saves, bytes, old, replaced, broken, finished);
    EXPECT_EQ(broken, 0);
    EXPECT_EQ(old + replaced, saves);
    write(versions[0]);
    EXPECT_EQ(nb::test::entries(dir), 1u);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace nb::driver
