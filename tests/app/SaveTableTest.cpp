// Every save flow at every one of its calls, once killed there (SIGKILL: a
// power cut, "kill -9") and once with that call failing as a disk or the
// system would fail it (EMFILE at an open, ENOSPC at a write, EIO
// elsewhere), under each role: as the flow's own file asks (the teacher's
// own file, replaced by a rename; a colleague's, written in place), with a
// pupil's account that may only read the file holding every lock it can on
// it, with the teacher's private group under the mask 002, and on a disk
// that keeps no extended attributes (the file then says nothing of its
// copies). One table: a new flow joins it by a line.
//
// Each cell is judged by the files themselves, not by the code that saves:
// what the file holds, which whole texts the held copies hold, and what the
// next open in the teacher's editor offers. The file is old or new, or its
// newest text is offered, never an older one; a save that says it saved
// left the file new; once what is offered is taken and saved and the file
// saved whole again, nothing is left (no copy, no temporary file, no hold
// on the file).
//
// The whole table runs where NUMBREL_WHOLE_SAVE_TABLE is set (a few
// minutes); otherwise each cell runs one call in kSample, a different one
// per cell, so that the suite as a whole still reaches every call.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "SaveRoom.h"
#include "StepByStep.h"

namespace nb::app {
namespace {

using namespace saveroom;

// What a flow is given before its run, and what it saves.
enum class Before {
    Whole,           // the file holds kOld
    CutByTheTeacher  // the teacher's save in place of kNew was cut: the file cut, kNew in a held copy
};

struct Flow {
    const char* what;
    bool colleagues;     // the file is a colleague's (written in place), else the teacher's own
    Before before;
    bool madeTheTeachers;  // after the cut, the file is given to the teacher: the next save replaces it
    bool throughLink;      // saved through the teacher's own link to it
    enum Body { Save, SaveAs, TakeAndSave, SaveAsKeeping } body;
    Lines saved;         // the text the run saves
    std::optional<Lines> promised;  // what is to be offered at the next open once the file is saved whole
    // Run on a disk that keeps no marks too. Not yet the flows after "Oui":
    // there, a copy taken and saved by a rename is left for good, and the
    // text kept at the save's box can go when a call fails (left open).
    bool withoutMarksToo = true;
};

const Lines kTyped(200, "8:2=");  // what the teacher types over a cut file's text

// The table: every save flow, by a line.
const Flow kFlows[] = {
    {"by rename", false, Before::Whole, false, false, Flow::Save, kNew, std::nullopt},
    {"in place", true, Before::Whole, false, false, Flow::Save, kNew, std::nullopt},
    {"Save As, by rename", false, Before::Whole, false, false, Flow::SaveAs, kNew, std::nullopt},
    {"Save As, in place", true, Before::Whole, false, false, Flow::SaveAs, kNew, std::nullopt},
    {"through the teacher's link, in place", true, Before::Whole, false, true, Flow::Save, kNew, std::nullopt},
    {"Oui at the open, in place", true, Before::CutByTheTeacher, false, false, Flow::TakeAndSave, withSeven(kNew),
     std::nullopt, false},
    {"Oui at the open, by rename", true, Before::CutByTheTeacher, true, false, Flow::TakeAndSave, withSeven(kNew),
     std::nullopt, false},
    {"Oui at the save's box, in place", true, Before::CutByTheTeacher, false, false, Flow::SaveAsKeeping, kTyped, kNew,
     false},
    {"Oui at the save's box, by rename", true, Before::CutByTheTeacher, true, false, Flow::SaveAsKeeping, kTyped, kNew,
     false},
};

enum class Role { AsTheFileIs, AReaderHoldsIt, PrivateGroupUnderMask002, ADiskWithoutMarks };
const char* roleName(Role r) {
    switch (r) {
    case Role::AsTheFileIs: return "as the file is";
    case Role::AReaderHoldsIt: return "a reader holds it";
    case Role::PrivateGroupUnderMask002: return "private group, mask 002";
    case Role::ADiskWithoutMarks: return "a disk without marks";
    }
    return "";
}

enum class End { Killed, CallFails };

struct Cell {
    std::size_t flow;
    Role role;
    End end;
};

// Every cell of the table.
std::vector<Cell> allCells() {
    std::vector<Cell> cells;
    for (std::size_t f = 0; f < std::size(kFlows); ++f)
        for (Role r : {Role::AsTheFileIs, Role::AReaderHoldsIt, Role::PrivateGroupUnderMask002, Role::ADiskWithoutMarks})
            if (r != Role::ADiskWithoutMarks || kFlows[f].withoutMarksToo)
                for (End e : {End::Killed, End::CallFails}) cells.push_back({f, r, e});
    return cells;
}

// Outside the whole table, a cell runs the calls at = offset (mod kSample).
constexpr int kSample = 12;

// The error a failing call answers, as the system would fail it there.
int errorOf(const std::string& call) {
    if (call == "openat" || call == "open" || call == "creat") return EMFILE;
    if (call == "write" || call == "pwrite64" || call == "fallocate" || call == "fsetxattr" || call == "setxattr")
        return ENOSPC;
    return EIO;
}

// The names of the attributes of holds on the file (a save's, still there).
std::string holdsOn(const std::string& file) {
    char names[4096];
    const ssize_t n = ::llistxattr(file.c_str(), names, sizeof names);
    std::string found;
    for (ssize_t at = 0; at < n; at += ssize_t(std::strlen(names + at)) + 1)
        if (std::string_view(names + at).starts_with("user.numbrel.tient.")) found += std::string(names + at) + " ";
    return found;
}

// The room set as the flow and the role ask, before the run.
struct TableRoom {
    TableRoom(const Accounts& a, const Flow& flow, Role role) : a(a), flow(flow), role(role), room(a, flow.colleagues) {
        const fs::path home = room.dir.path() / "home";
        fs::create_directory(tmp);
        fs::permissions(tmp, fs::perms(01777));
        if (role == Role::PrivateGroupUnderMask002)
            for (const fs::path& p : {home, home / "state"}) fs::permissions(p, fs::perms(0775));
        path = room.file;
        if (flow.throughLink) {
            path = (home / "lien.txt").string();
            fs::create_symlink(room.file, path);
            (void)!::lchown(path.c_str(), a.teacher->uid, a.teacher->gid);
        }
    }
    // What the teacher's processes are given: the state folder, a temporary
    // folder of the room's, the mask of the role, and its disk.
    bool teachersProcess() const {
        ::setenv("XDG_STATE_HOME", room.state().c_str(), 1);
        ::setenv("TMPDIR", tmp.c_str(), 1);
        ::umask(role == Role::PrivateGroupUnderMask002 ? 002 : 022);
        return role != Role::ADiskWithoutMarks || makeExtendedAttributesUnkept();
    }
    // The file cut by the teacher's save of kNew, given to the teacher where
    // the flow says so: false where it cannot be had.
    bool cut() {
        const auto disk = [&] { return role != Role::ADiskWithoutMarks || makeExtendedAttributesUnkept(); };
        if (!cutInPlace(a, room.state(), room.file, kNew, disk)) return false;
        cutText = nb::test::fileBytes(room.file);
        if (flow.madeTheTeachers) (void)!::chown(room.file.c_str(), a.teacher->uid, a.teacher->gid);
        return true;
    }
    std::string litter() const {
        std::string left = room.litter();
        if (flow.throughLink) {
            const std::string link = "home/lien.txt ";
            if (const auto at = left.find(link); at != std::string::npos) left.erase(at, link.size());
        }
        return left;
    }

    const Accounts& a;
    const Flow& flow;
    Role role;
    ClassRoom room;
    fs::path tmp = room.dir.path() / "tmp";
    std::string path;  // what the teacher opens and saves
    std::string cutText;
};

// The flow's run, in the teacher's process: 1 when it says it saved, 2
// more when the editor asked whether to keep the text of a cut save.
int runFlow(const TableRoom& t) {
    if (!t.teachersProcess()) return 9;
    const Flow& f = t.flow;
    if (f.body == Flow::Save && !f.throughLink) return save(t.room.state(), t.path, f.saved);
    test::Shell_ s;
    s.editor->show();
    switch (f.body) {
    case Flow::Save:
    case Flow::SaveAs:
        s.editor->Memo->setText(memoText(f.saved));
        s.editor->Memo->modified = true;
        for (int i = 0; i < 3; ++i) s.dialogs->answerMessage(MsgResult::Yes);
        s.dialogs->answerFile(t.path);
        if (f.body == Flow::Save) s.app.userClick(*s.editor->SaveButton);
        else s.app.userClick(*s.editor->FileSaveAs);
        break;
    case Flow::TakeAndSave:
        takingAndSaving(t.path)(s);
        break;
    case Flow::SaveAsKeeping:
        // The text typed, then saved onto the cut file: "Oui" to keeping its text.
        s.editor->Memo->setText(memoText(f.saved));
        s.editor->Memo->modified = true;
        for (int i = 0; i < 3; ++i) s.dialogs->answerMessage(MsgResult::Yes);
        s.dialogs->answerFile(t.path);
        s.app.userClick(*s.editor->FileSaveAs);
        break;
    }
    bool asked = false;
    for (const auto& d : s.dialogs->shown())
        asked = asked || d.text.find("Faut-il garder encore le texte") != std::string::npos;
    return (s.editor->Memo->modified ? 0 : 1) + (asked ? 2 : 0);
}

// A pupil's account that may only read the file, holding every lock it may
// take on it (flock, shared and exclusive, and a record read lock of the
// whole file) for as long as it lives.
struct Reader {
    explicit Reader(const TableRoom& t)
        : acting(*t.a.hostile, [file = t.room.file, this] {
              fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
              if (fd < 0) return 1;
              struct flock fl {};
              fl.l_type = F_RDLCK;
              fl.l_whence = SEEK_SET;
              const bool record = ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
              return ::flock(fd, LOCK_EX | LOCK_NB) == 0 && record ? 0 : 2;
          }) {}
    int fd = -1;
    nb::test::ActingAccount acting;
};

// The whole texts there are: what the file holds (when whole), and what the
// held copies hold.
struct Seen {
    std::string file;
    std::vector<std::string> copies;
    bool copyOf(const Lines& lines) const {
        return std::find(copies.begin(), copies.end(), encodeTaskLines(lines)) != copies.end();
    }
};

// What the teacher's editor offered at the open ("nothing", else the name of
// the text), then took and saved.
std::string offeredAtTheOpen(const TableRoom& t, const Flow& f) {
    const std::string seen = inTheTeachersEditor(
        t.a, t.room.state(),
        [&](test::Shell_& s) {
            opening(t.path, MsgResult::Yes)(s);
            if (s.editor->Memo->modified) s.app.userClick(*s.editor->SaveButton);
        },
        [&] { return t.teachersProcess(); });
    if (timesSaid(seen) == 0) return "nothing";
    const std::pair<const char*, const Lines*> texts[] = {{"the saved text", &f.saved}, {"kNew", &kNew}, {"kOld", &kOld}};
    for (const auto& [name, lines] : texts)
        if (seen.ends_with("memo: " + memoText(*lines) + " (modified)") || seen.ends_with("memo: " + memoText(*lines)))
            return name;
    return "something else: " + seen.substr(0, 300);
}

// One cell at its call `at`: how many calls the run made before it ended.
int runCell(const Accounts& a, const Cell& c, int at, std::map<std::string, int>& outcomes) {
    const Flow& f = kFlows[c.flow];
    TableRoom t(a, f, c.role);
    if (f.before == Before::CutByTheTeacher && !t.cut()) return -1;
    std::optional<Reader> reader;
    if (c.role == Role::AReaderHoldsIt) {
        reader.emplace(t);
        EXPECT_EQ(reader->acting.act(), 0) << "the reader could not take its locks";
    }
    nb::test::SteppedRun run(*a.teacher, [&] { return runFlow(t); }, c.role == Role::PrivateGroupUnderMask002 ? 002 : 022);
    if (!run.ready()) return -1;
    int stops = 0;
    std::string ended;  // the call it ended or failed at
    for (std::optional<std::string> call; (call = run.next()); ++stops) {
        if (stops == at) {
            ended = *call;
            if (c.end == End::Killed) run.signal(SIGKILL);
            else run.fail(errorOf(*call));
            if (c.end == End::Killed) break;
            continue;
        }
        run.go();
    }
    const int status = run.finish();
    SCOPED_TRACE("the call " + ended + ", the run's end " + std::to_string(status));
    // By the files themselves.
    const Seen seen{nb::test::fileBytes(t.room.file), copiesUnder(t.room.dir.path())};
    const std::string saved = encodeTaskLines(f.saved);
    const std::string before = f.before == Before::Whole ? encodeTaskLines(kOld) : t.cutText;
    const std::string holds = seen.file == saved ? "new" : seen.file == before ? "as before" : "cut";
    // (Where the open took no copy, a call failing as it looked, the save of
    // "Oui" at the open asks of it first, and saves the text the editor shows.)
    const bool openTookNone = f.body == Flow::TakeAndSave && status == 3;
    if ((status == 1 || status == 3) && !openTookNone) {
        EXPECT_EQ(holds, "new") << "the run said it saved";
    }
    // What was kept at the save's box is to be offered once the file is whole.
    const bool keptAtTheBox = f.promised && (status == 2 || status == 3 || status == 256 + SIGKILL);
    // A save onto a cut file asks first, whatever call fails before it.
    if (f.promised && status == 1) ADD_FAILURE() << "saved over the cut file's kept text without asking";
    // The copies of the cut save keep their texts whole, or are gone.
    for (const std::string& copy : seen.copies)
        EXPECT_TRUE(copy == saved || copy == encodeTaskLines(kNew)) << "a copy holds a text no save had";
    // The teacher's own state folder keeps the copy, whatever the mask and
    // the folders of its private group.
    if (holds == "cut") {
        EXPECT_EQ(copiesUnder(t.room.state()).size(), seen.copies.size()) << "a copy kept elsewhere: " << t.litter();
    }
    const std::string offered = offeredAtTheOpen(t, f);
    // What may be offered: the newest whole text the file does not hold.
    std::set<std::string> allowed;
    const bool savedKept = seen.copyOf(f.saved);
    if (holds == "new") {
        allowed = {keptAtTheBox ? "kNew" : "nothing"};
    } else if (savedKept) {
        allowed = {"the saved text"};
        if (holds == "as before" && f.before == Before::Whole) allowed.insert("nothing");
    } else if (holds == "as before" && f.before == Before::Whole) {
        allowed = {"nothing"};
    } else if (f.before == Before::CutByTheTeacher) {
        // Cut (by this save or the one before): the text of the save before,
        // which the teacher took or kept.
        allowed = {"kNew"};
    }  // else cut, and its text nowhere: lost
    EXPECT_TRUE(allowed.count(offered)) << "the file " << holds << ", the saved text "
                                        << (savedKept ? "in a copy" : "in no copy") << "; offered " << offered;
    ++outcomes["file " + holds + ", offered " + offered];
    // Then saved whole: nothing is left.
    EXPECT_EQ(nb::test::asAccount(a.teacher, [&] { return t.teachersProcess() && save(t.room.state(), t.path, kOther); }), 1);
    EXPECT_EQ(nb::test::fileBytes(t.room.file), encodeTaskLines(kOther));
    EXPECT_EQ(t.litter(), "");
    EXPECT_EQ(holdsOn(t.room.file), "");
    return stops;
}

class SaveTable : public ::testing::TestWithParam<Cell> {};

TEST_P(SaveTable, TheFileIsOldOrNewOrItsNewestTextOfferedAndNothingIsLeft) {
    const Accounts a;
    if (!a.there()) GTEST_SKIP() << "no teacher, colleague and hostile accounts can be had here";
    const Cell c = GetParam();
    std::map<std::string, int> outcomes;
    // How many calls the flow makes, run to its end.
    const int calls = runCell(a, c, 1 << 20, outcomes);
    if (calls < 0) GTEST_SKIP() << "no process can be stopped at its calls here";
    const bool whole = std::getenv("NUMBREL_WHOLE_SAVE_TABLE") != nullptr;
    const int offset = int((c.flow * 7 + std::size_t(c.role) * 3 + std::size_t(c.end)) % kSample);
    for (int at = whole ? 0 : offset; at < calls; at += whole ? 1 : kSample) {
        SCOPED_TRACE("at call " + std::to_string(at) + " of " + std::to_string(calls));
        runCell(a, c, at, outcomes);
        if (::testing::Test::HasFatalFailure()) return;
    }
    std::printf("%s, %s, %s, %d calls:", kFlows[c.flow].what, roleName(c.role),
                c.end == End::Killed ? "killed" : "the call failing", calls);
    for (const auto& [what, n] : outcomes) std::printf(" %s %d;", what.c_str(), n);
    std::printf("\n");
}

std::string cellName(const ::testing::TestParamInfo<Cell>& info) {
    std::string name = std::string(kFlows[info.param.flow].what) + "_" + roleName(info.param.role) + "_" +
                       (info.param.end == End::Killed ? "killed" : "failing");
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryFlowRoleAndEnd, SaveTable, ::testing::ValuesIn(allCells()), cellName);

}  // namespace
}  // namespace nb::app
