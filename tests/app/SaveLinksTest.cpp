// Saves through links: a link is followed only where no other account can
// have put it at its name, as the accounts of a school PC have them (a
// teacher, a colleague, a hostile account; tests/FileCases.h).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FileCases.h"
#include "SaveCases.h"
#include "StepByStep.h"
#include "Support.h"

namespace nb::app {
namespace {

// A link on the way to the file is followed only when no other account can
// have put it at its name: in a folder of the teacher's own or root's that no
// other account may write in, whoever made it, or the teacher's own or root's
// in such a folder with the sticky bit. In a class folder open to all (0777)
// or sticky (1777), a link another account made (in place of the teacher's
// file, of a folder on the path, or down a chain of the teacher's own links)
// is refused, named, and so is a colleague's in a folder of the teacher's
// that only its group may write in (0775), and another account's in a folder
// of that account's own, open to no other for writing (0755, whose owner may
// put anything there); in a class folder open to all, the teacher's own link
// is refused too, said so (another account may have moved it there). The
// teacher's file it leads to, in the teacher's own folder, stays whole. The
// teacher saves; the other account made the link.
TEST(TaskFile, ASaveFollowsNoLinkAnotherAccountCanHavePut) {
    namespace fs = std::filesystem;
    using nb::test::Role;
    const auto teacher = nb::test::account(Role::Teacher), hostile = nb::test::account(Role::Hostile),
               colleague = nb::test::account(Role::Colleague);
    if (::geteuid() != 0 || !teacher || !hostile || !colleague)
        GTEST_SKIP() << "no teacher, colleague and hostile accounts can be had here";
    struct Link { const char* at; const char* to; Role maker; };
    enum Why { Followed, ByAnother, MovableThere };
    struct Case {
        const char* what;
        mode_t classMode;
        std::vector<Link> links;
        const char* named;
        const char* refused;  // the link named
        Why why;
        bool teachersGroupFolder = false;  // the class folder the teacher's, of the group staff
        bool hostilesFolder = false;       // the class folder the hostile account's
    };
    // home/notes.txt is the teacher's file, in the teacher's folder (0700).
    const Case cases[] = {
        {"another account's link at the name, class folder open to all", 0777,
         {{"classe/taches.txt", "home/notes.txt", Role::Hostile}}, "classe/taches.txt", "classe/taches.txt", ByAnother},
        {"another account's link at the name, sticky class folder", 01777,
         {{"classe/taches.txt", "home/notes.txt", Role::Hostile}}, "classe/taches.txt", "classe/taches.txt", ByAnother},
        {"another account's link down a chain of the teacher's", 0777,
         {{"home/mien.txt", "classe/taches.txt", Role::Teacher}, {"classe/taches.txt", "home/notes.txt", Role::Hostile}},
         "home/mien.txt", "classe/taches.txt", ByAnother},
        {"a folder on the path swapped for another account's link", 0777,
         {{"classe/sous", "home", Role::Hostile}}, "classe/sous/notes.txt", "classe/sous", ByAnother},
        {"a colleague's link in a folder of the teacher's only its group may write", 0775,
         {{"classe/taches.txt", "home/notes.txt", Role::Colleague}}, "classe/taches.txt", "classe/taches.txt", ByAnother,
         true},
        {"the teacher's own link, class folder open to all", 0777,
         {{"classe/taches.txt", "home/notes.txt", Role::Teacher}}, "classe/taches.txt", "classe/taches.txt",
         MovableThere},
        {"the teacher's own link, sticky class folder", 01777,
         {{"classe/taches.txt", "home/notes.txt", Role::Teacher}}, "classe/taches.txt", nullptr, Followed},
        {"root's link, sticky class folder", 01777,
         {{"classe/taches.txt", "home/notes.txt", Role(-1)}}, "classe/taches.txt", nullptr, Followed},
        {"another account's link in a folder no other account may write", 0777,
         {{"home/lien.txt", "home/notes.txt", Role::Hostile}}, "home/lien.txt", nullptr, Followed},
        {"another account's link in a folder of its own that no other account may write", 0755,
         {{"classe/taches.txt", "home/notes.txt", Role::Hostile}}, "classe/taches.txt", "classe/taches.txt", ByAnother,
         false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const fs::path home = dir.path() / "home", classe = dir.path() / "classe";
        fs::create_directory(home);
        fs::create_directory(classe);
        if (c.teachersGroupFolder) {
            ASSERT_EQ(::chown(classe.c_str(), teacher->uid, colleague->groups.at(0)), 0);
        }
        if (c.hostilesFolder) {
            ASSERT_EQ(::chown(classe.c_str(), hostile->uid, hostile->gid), 0);
        }
        fs::permissions(classe, fs::perms(c.classMode));
        const std::string notes = dir.file("home/notes.txt", "notes\r\n");
        ASSERT_EQ(::chown(notes.c_str(), teacher->uid, teacher->gid), 0);
        ASSERT_EQ(::chown(home.c_str(), teacher->uid, teacher->gid), 0);
        fs::permissions(home, fs::perms(0700));
        for (const Link& l : c.links) {
            const fs::path at = dir.path() / l.at;
            fs::create_symlink(dir.path() / l.to, at);
            const auto& maker = l.maker == Role::Teacher ? teacher : l.maker == Role::Colleague ? colleague : hostile;
            if (int(l.maker) >= 0) ownedBy(at, maker->uid);
        }
        const std::string named = (dir.path() / c.named).string(), link = c.refused ? (dir.path() / c.refused).string() : "";
        const std::string refusal =
            c.why == Followed ? ""
            : "Impossible d'enregistrer le fichier " + named + " (le lien " + link +
                  (c.why == ByAnother ? " a été mis là par un autre compte"
                                      : " est dans un dossier où d'autres comptes peuvent écrire : l'un d'eux a pu le "
                                        "mettre à ce nom") +
                  "). L'ancien fichier n'a pas été modifié.";
        EXPECT_EQ(saveAs(teacher, named, refusal), c.why == Followed ? 1 : 0);
        EXPECT_EQ(nb::test::fileBytes(notes), c.why == Followed ? "\xEF\xBB\xBFnew\r\n" : "notes\r\n");
        for (const Link& l : c.links) EXPECT_TRUE(fs::is_symlink(dir.path() / l.at)) << l.at;
        EXPECT_EQ(saveLitter(dir.path()), "");
    }
}

// A link in a folder another account may write in, and that is not sticky,
// is steered by that account whoever made it: the hostile account moves the
// teacher's own link there ("mes-notes", to the teacher's notes) onto the
// name of the teacher's task, in a class folder open to all, in a group
// folder of a group it shares with the teacher (2770), and in the class
// folder open to all in the middle of a chain of the teacher's own links.
// "Save" refuses the link, naming it, and the notes stay whole. In a sticky
// class folder it cannot move the teacher's link, which is followed. The
// accounts move and save themselves.
TEST(TaskFile, ASaveFollowsNoLinkAnotherAccountCouldMoveOntoItsName) {
    namespace fs = std::filesystem;
    using nb::test::Role;
    const auto hostile = nb::test::account(Role::Hostile);
    auto teacher = nb::test::account(Role::Teacher);
    if (::geteuid() != 0 || !teacher || !hostile) GTEST_SKIP() << "no teacher and hostile accounts can be had here";
    teacher->groups.push_back(hostile->gid);  // the group the two share
    struct Case { const char* what; mode_t mode; bool sharedGroup; bool chain; bool moved; };
    const Case cases[] = {
        {"class folder open to all", 0777, false, false, true},
        {"a group folder of a group the hostile account shares", 02770, true, false, true},
        {"the class folder open to all in the middle of a chain of the teacher's links", 0777, false, true, true},
        {"sticky class folder", 01777, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const fs::path home = dir.path() / "home", classe = dir.path() / "classe";
        fs::create_directory(home);
        fs::create_directory(classe);
        if (c.sharedGroup) {
            ASSERT_EQ(::chown(classe.c_str(), 0, hostile->gid), 0);
        }
        fs::permissions(classe, fs::perms(c.mode));
        ASSERT_EQ(::chown(home.c_str(), teacher->uid, teacher->gid), 0);
        fs::permissions(home, fs::perms(0755));
        // The teacher's notes, task and links, made by the teacher.
        const fs::path notes = home / "notes.txt", task = c.chain ? home / "vrai.txt" : classe / "taches.txt";
        const fs::path target = c.chain ? classe / "lien.txt" : task;
        ASSERT_EQ(nb::test::asAccount(teacher, [&] {
                      std::ofstream(notes, std::ios::binary) << "notes\r\n";
                      std::ofstream(task, std::ios::binary) << "old\r\n";
                      bool made = ::symlink(notes.c_str(), (classe / "mes-notes").c_str()) == 0;
                      if (c.chain)
                          made = made && ::symlink(task.c_str(), target.c_str()) == 0 &&
                                 ::symlink(target.c_str(), (home / "tache.txt").c_str()) == 0;
                      return made ? 0 : 1;
                  }),
                  0);
        // The hostile account moves the teacher's link onto the name.
        const int moved = nb::test::asAccount(hostile, [&] {
            return ::rename((classe / "mes-notes").c_str(), target.c_str()) == 0 ? 0 : errno == EPERM ? 1 : 2;
        });
        EXPECT_EQ(moved, c.moved ? 0 : 1) << "0: moved, 1: refused by the sticky bit";
        const std::string named = (c.chain ? home / "tache.txt" : task).string();
        const std::string refusal = "Impossible d'enregistrer le fichier " + named + " (le lien " + target.string() +
                                    " est dans un dossier où d'autres comptes peuvent écrire : l'un d'eux a pu le "
                                    "mettre à ce nom). L'ancien fichier n'a pas été modifié.";
        EXPECT_EQ(saveAs(teacher, named, c.moved ? refusal : ""), c.moved ? 0 : 1);
        EXPECT_EQ(nb::test::fileBytes(notes), "notes\r\n");
        // (Moved onto it, the link took the task file's place.)
        if (c.chain || !c.moved) {
            EXPECT_EQ(nb::test::fileBytes(task), c.moved ? "old\r\n" : "\xEF\xBB\xBFnew\r\n");
        }
        if (!c.moved) {
            // The teacher's own link where no other account can move it is followed.
            EXPECT_EQ(saveAs(teacher, (classe / "mes-notes").string(), ""), 1);
            EXPECT_EQ(nb::test::fileBytes(notes), "\xEF\xBB\xBFnew\r\n");
        }
        EXPECT_EQ(saveLitter(dir.path()), "");
    }
}

// While the teacher edits "prof/devoir.txt" in a class folder open to all,
// another account renames "prof" away and the teacher's "archives" onto its
// name: "Save" writes into the folder the file was opened from, or saved to
// last ("Save As..."), or nowhere, and says so; the archives and the task
// stay as they were, and the text in the editor, still to be saved. The
// teacher's editor runs in a process of the teacher's own; the other
// account acts between the editor's Open (or "Save As...") and its "Save".
TEST(TaskEditor, ASaveGoesOnlyIntoTheFolderTheFileWasOpenedFrom) {
    namespace fs = std::filesystem;
    using nb::test::Role;
    const auto teacher = nb::test::account(Role::Teacher), hostile = nb::test::account(Role::Hostile);
    if (::geteuid() != 0 || !teacher || !hostile) GTEST_SKIP() << "no teacher and hostile accounts can be had here";
    struct Case { const char* what; bool savedAsFirst; bool swapped; };
    const Case cases[] = {
        {"opened, nothing moved", false, false},
        {"opened, its folder swapped for the teacher's archives", false, true},
        {"saved under a new name there, then the folder swapped", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const fs::path classe = dir.path() / "classe", prof = classe / "prof", archives = classe / "archives";
        fs::create_directory(classe);
        fs::permissions(classe, fs::perms(0777));
        ASSERT_EQ(nb::test::asAccount(teacher, [&] {
                      const bool made = ::mkdir(prof.c_str(), 0755) == 0 && ::mkdir(archives.c_str(), 0700) == 0;
                      std::ofstream(prof / "devoir.txt", std::ios::binary) << "old\r\n";
                      std::ofstream(archives / "devoir.txt", std::ios::binary) << "archive\r\n";
                      return made ? 0 : 1;
                  }),
                  0);
        nb::test::ActingAccount other(*hostile, [&] {
            return ::rename(prof.c_str(), (classe / "vieux").c_str()) == 0 && ::rename(archives.c_str(), prof.c_str()) == 0
                       ? 0
                       : 1;
        });
        const std::string task = (prof / "devoir.txt").string();
        const std::string named = c.savedAsFirst ? (prof / "nouveau.txt").string() : task;
        const std::string refusal = "Impossible d'enregistrer le fichier " + named + " (le dossier " + prof.string() +
                                    " n'est plus celui où le fichier a été ouvert ou enregistré : un autre compte a pu "
                                    "le déplacer et mettre un autre dossier à son nom). L'ancien fichier n'a pas été "
                                    "modifié.";
        // 1: saved without a word; 0: refused with the refusal, the text
        // kept and still to be saved; 2: said otherwise (on stderr).
        const int got = nb::test::asAccount(teacher, [&]() -> int {
            test::Shell_ s;
            s.editor->show();
            s.dialogs->answerFile(task);
            s.app.userClick(*s.editor->FileOpen);
            if (c.savedAsFirst) {
                s.dialogs->answerFile(named);
                s.app.userClick(*s.editor->FileSaveAs);
            }
            s.editor->Memo->setText("1+7=");
            s.editor->Memo->modified = true;
            if (c.swapped && other.act() != 0) return 3;
            s.dialogs->clearShown();
            s.app.userClick(*s.editor->SaveButton);
            if (s.dialogs->shown().empty()) return s.editor->Memo->modified ? 4 : 1;
            const bool kept = s.editor->Memo->modified && s.editor->Memo->text() == "1+7=";
            if (s.dialogs->shown().back().text == refusal && kept) return 0;
            std::fprintf(stderr, "said: %s\n", s.dialogs->shown().back().text.c_str());
            return 2;
        });
        EXPECT_EQ(got, c.swapped ? 0 : 1) << "0: refused and said, 1: saved without a word, 2: said otherwise";
        // Where the teacher's task and its archives are now.
        const fs::path taskNow = c.swapped ? classe / "vieux" : prof, archivesNow = c.swapped ? prof : archives;
        EXPECT_EQ(nb::test::fileBytes(archivesNow / "devoir.txt"), "archive\r\n");
        EXPECT_EQ(nb::test::entries(archivesNow), 1u);
        EXPECT_EQ(nb::test::fileBytes(taskNow / "devoir.txt"), c.swapped ? "old\r\n" : "\xEF\xBB\xBF" "1+7=\r\n");
        if (c.savedAsFirst) {
            EXPECT_EQ(nb::test::fileBytes(taskNow / "nouveau.txt"), "\xEF\xBB\xBFold\r\n");
        }
        EXPECT_EQ(saveLitter(dir.path()), "");
    }
}

}  // namespace
}  // namespace nb::app
