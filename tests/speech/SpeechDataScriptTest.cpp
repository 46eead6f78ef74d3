// The speech data script as scripts/run.sh runs it, with the real builder
// held to a few phrases (seconds rather than minutes): whatever sits at the
// path NUMBREL_DATA names, the script removes nothing it did not make. It
// fills what is absent or empty, makes its own data again (those of an
// older builder, and over what a killed run left), and refuses anything
// else with the path and the reason, leaving it as it was.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "FileCases.h"
#include "SpeechTestData.h"
#include "speech/Engine.h"

namespace nb::speech {
namespace {

namespace fs = std::filesystem;

struct ScriptRun {
    int status = -1;
    std::string message;  // what it wrote on its error output
};

// Each entry under the path with what it is: a link's target, a file's
// length and a hash of its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& at) {
    std::map<std::string, std::string> out;
    auto one = [&](const fs::path& p, const std::string& name) {
        const auto st = fs::symlink_status(p);
        if (fs::is_symlink(st)) out[name] = "link " + fs::read_symlink(p).string();
        else if (fs::is_directory(st)) out[name] = "folder";
        else {
            const std::string bytes = nb::test::fileBytes(p);
            out[name] = "file of " + std::to_string(bytes.size()) + " bytes, hash " +
                        std::to_string(std::hash<std::string>()(bytes));
        }
    };
    if (!fs::exists(fs::symlink_status(at))) return out;
    one(at, ".");
    if (fs::is_directory(fs::symlink_status(at)))
        for (const auto& e : fs::recursive_directory_iterator(at)) one(e.path(), fs::relative(e.path(), at).string());
    return out;
}

struct SpeechDataScript : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("numbrel-script-" + std::to_string(::getpid()));
    fs::path build = root / "build", source = root / "source", data = root / "data", temp = root / "tmp";
    fs::path script = test::SourceDir() / "scripts" / "build-speechdata.sh";

    SpeechDataScript() {
        fs::remove_all(root);
        fs::create_directories(build / "tools");
        fs::create_directories(temp);
        fs::create_directories(source);
        const fs::path lists = test::SourceDir() / "tools" / "speechdata";
        fs::copy_file(lists / "symbols.txt", source / "symbols.txt");
        fs::copy_file(lists / "letters.txt", source / "letters.txt");
        test::WriteTestPhrases(source / "phrases.txt");
        std::ofstream(source / "vocabulary.txt") << "multiplie par\n";
        // The script's builder: the real one, on the small lists.
        const fs::path tool = build / "tools" / "numbrel-speechdata";
        std::ofstream(tool) << "#!/bin/sh\nexec '" NUMBREL_SPEECHDATA_TOOL "' \"$@\" --source '" << source.string()
                            << "' --phrases '" << (source / "phrases.txt").string() << "' --phrases '"
                            << (source / "letters.txt").string() << "'\n";
        fs::permissions(tool, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    }
    ~SpeechDataScript() override { fs::remove_all(root); }

    // The script's command line; its builder's scratch folders go to a
    // temporary folder of the test's own.
    std::string command(const std::vector<std::string>& options) const { return commandFor(data, options); }
    std::string commandFor(const fs::path& folder, const std::vector<std::string>& options) const {
        std::string c = "TMPDIR='" + temp.string() + "' NUMBREL_DATA='" + folder.string() + "' bash '" +
                        script.string() + "' '" + build.string() + "'";
        for (const auto& o : options) c += " " + o;
        return c;
    }

    ScriptRun run(const std::vector<std::string>& options) { return runIn(options, root); }
    ScriptRun runFor(const fs::path& folder, const std::vector<std::string>& options) {
        return runIn(options, root, folder);
    }

    // A run whose error output goes to a file in `folder`.
    ScriptRun runIn(const std::vector<std::string>& options, const fs::path& folder) {
        return runIn(options, folder, data);
    }
    // A run on the data folder `dataFolder`.
    ScriptRun runIn(const std::vector<std::string>& options, const fs::path& folder, const fs::path& dataFolder) {
        const fs::path err = folder / "script-err.txt";
        const std::string line = commandFor(dataFolder, options) + " >/dev/null 2>'" + err.string() + "' </dev/null";
        const int status = std::system(line.c_str());
        ScriptRun r;
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.message = nb::test::fileBytes(err);
        return r;
    }

    // A run started while this test holds the data folder's lock, as a
    // build at work holds it: once the run says it waits, `whileWaiting`
    // runs, then the lock is let go. Returns the run, its error output
    // with its output.
    ScriptRun runWhileHeld(const std::function<void()>& whileWaiting) {
        ScriptRun r;
        const int held = ::open(data.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        EXPECT_GE(held, 0);
        EXPECT_EQ(::flock(held, LOCK_EX), 0);
        FILE* out = ::popen((command({"--no-words"}) + " 2>&1 </dev/null").c_str(), "r");
        EXPECT_NE(out, nullptr);
        if (!out) return r;
        char line[4096];
        bool waiting = false;
        while (!waiting && std::fgets(line, sizeof line, out)) {
            r.message += line;
            waiting = r.message.find("another run is making the speech data in " + data.string()) != std::string::npos;
        }
        EXPECT_TRUE(waiting) << r.message;
        whileWaiting();
        ::close(held);
        while (std::fgets(line, sizeof line, out)) r.message += line;
        const int status = ::pclose(out);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }

    // The data at the path are whole: the engine starts on them with no
    // word of damage, and speaks.
    std::string engineOn(const fs::path& folder) {
        ui::Application app;
        app.setClock(std::make_unique<ui::ManualClock>());
        Engine::Options o;
        o.dataFolder = folder;
        o.writeFolder = root / "engine";
        std::string fatal;
        o.onFatal = [&](const std::string& m) { fatal = m; };
        auto out = std::make_unique<SilentOutput>();
        SilentOutput* device = out.get();
        Engine e(app, std::move(out), o);
        e.SpeakText("Nonsansron");
        return "ready=" + std::to_string(e.ready()) + " plays=" + std::to_string(device->plays()) + " damage=" +
               e.damageReport() + " fatal=" + fatal;
    }
};

// The folder a run makes its new data in, as a run killed with kill -9
// leaves it: the name mktemp gives, inside the data folder.
constexpr const char* kKilledRunsFolder = ".speechdata-new.k1LL3d";

TEST_F(SpeechDataScript, RemovesNothingItDidNotMake) {
    const auto ownData = [this](const fs::path&) {
        const ScriptRun first = run({"--no-words"});
        ASSERT_EQ(first.status, 0) << first.message;
    };
    // Own data, then the names that `moved` picks out of them put in a
    // killed run's folder: what that run had written, or not yet moved in.
    const auto killedRun = [&](const fs::path& d, const std::function<bool(const std::string&)>& moved) {
        ownData(d);
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(d)) names.push_back(e.path().filename().string());
        fs::create_directory(d / kKilledRunsFolder);
        for (const auto& name : names)
            if (moved(name)) fs::rename(d / name, d / kKilledRunsFolder / name);
    };
    // Data made by a builder that kept no record of its samples.
    const auto oldData = [&](const fs::path& d) {
        ownData(d);
        fs::remove(d / "pieces.txt");
    };
    // What a run says of data whose record is damaged.
    static constexpr const char* kTornRecord =
        " is damaged (cut short, a line gone or its first line changed); making them again.";
    // Own data, their record's lines then changed by `edit`.
    const auto editedRecord = [&](const std::function<void(const fs::path&, std::vector<std::string>&)>& edit) {
        return [&, edit](const fs::path& d) {
            ownData(d);
            std::vector<std::string> lines;
            {
                std::ifstream in(d / "pieces.txt");
                for (std::string l; std::getline(in, l);) lines.push_back(l);
            }
            edit(d, lines);
            std::ofstream out(d / "pieces.txt", std::ios::trunc);
            for (const auto& l : lines) out << l << "\n";
        };
    };
    const auto cutInHalf = [&](const fs::path& d) {
        ownData(d);
        fs::resize_file(d / "pieces.txt", fs::file_size(d / "pieces.txt") / 2);
    };
    const auto aLineGone = editedRecord([](const fs::path&, std::vector<std::string>& l) { l.erase(l.begin() + 1); });
    const auto aLineAndItsSampleGone = editedRecord([](const fs::path& d, std::vector<std::string>& l) {
        fs::remove(d / (l[1].substr(0, l[1].find('\t')) + ".PCM"));
        l.erase(l.begin() + 1);
    });
    const auto firstLineChanged =
        editedRecord([](const fs::path&, std::vector<std::string>& l) { l[0] = "# pieces of the voice"; });
    struct Case {
        const char* name;
        std::function<void(const fs::path& data)> before;
        const char* option;  // besides --no-words
        const char* refusal;  // nullptr: the data are made there
        const char* said = nullptr;  // what the run says of them, then
    } cases[] = {
        {"nothing there", [](const fs::path&) {}, "", nullptr},
        {"an empty folder", [](const fs::path& d) { fs::create_directories(d); }, "", nullptr},
        {"its own data, made again", ownData, "--force", nullptr},
        {"a class folder",
         [](const fs::path& d) {
             fs::create_directories(d / "notes");
             std::ofstream(d / "eleves.txt") << "Ada\nBen\n";
             std::ofstream(d / "notes" / "devoir.txt") << "12/20\n";
         },
         "", "holds files that the speech data builder did not make (eleves.txt, notes"},
        {"a file", [](const fs::path& d) { std::ofstream(d) << "Ada\nBen\n"; }, "", "is a file, not a folder"},
        {"a link to nothing", [](const fs::path& d) { fs::create_symlink(d.parent_path() / "gone", d); }, "",
         "is a link to nothing"},
        {"its own data with a teacher's file beside them",
         [&](const fs::path& d) {
             ownData(d);
             std::ofstream(d / "eleves.txt") << "Ada\n";
         },
         "--force", "holds files that the speech data builder did not make (eleves.txt)"},
        {"its own settings beside a teacher's pieces.txt",
         [&](const fs::path& d) {
             ownData(d);
             for (const auto& e : fs::directory_iterator(d))
                 if (e.path().filename() != "speechdata.ini") fs::remove_all(e.path());
             std::ofstream(d / "pieces.txt") << "Ada\tpiano\nBen\tviolon\n";
         },
         "", "holds files that the speech data builder did not make (pieces.txt)"},
        {"its own data with a teacher's pieces.txt in place of the record",
         [&](const fs::path& d) {
             ownData(d);
             std::ofstream(d / "pieces.txt") << "Ada\tpiano\n";
         },
         "--force", "holds files that the speech data builder did not make (pieces.txt)"},
        {"its own data with a teacher's speechdata.ini in place of the settings",
         [&](const fs::path& d) {
             ownData(d);
             std::ofstream(d / "speechdata.ini") << "[classe]\neleves=24\n";
         },
         "--force", "holds files that the speech data builder did not make (speechdata.ini)"},
        // Cut to nothing (a power cut before the disk was written): nothing
        // of anyone's is in them, and the data are made again.
        {"its own data with the record cut to nothing",
         [&](const fs::path& d) {
             ownData(d);
             std::ofstream(d / "pieces.txt", std::ios::trunc).close();
         },
         "", nullptr},
        {"its own data with the settings cut to nothing",
         [&](const fs::path& d) {
             ownData(d);
             std::ofstream(d / "speechdata.ini", std::ios::trunc).close();
         },
         "", nullptr},
        {"its own data with a recording it never made",
         [&](const fs::path& d) {
             ownData(d);
             std::ofstream(d / "utente" / "MAISON.PCM") << std::string(100, '\x80');
         },
         "--force", "holds files that the speech data builder did not make (utente/MAISON.PCM)"},
        {"a first run killed while its builder wrote",
         [&](const fs::path& d) {
             killedRun(d, [](const std::string&) { return true; });
             fs::remove(d / kKilledRunsFolder / "pieces.txt");
             fs::remove_all(d / kKilledRunsFolder / "utente");
         },
         "", nullptr},
        {"its own data beside a killed run's partial data",
         [&](const fs::path& d) {
             ownData(d);
             fs::create_directory(d / kKilledRunsFolder);
             fs::copy(d / "a1", d / kKilledRunsFolder / "a1");
             fs::copy_file(d / "speechdata.ini", d / kKilledRunsFolder / "speechdata.ini");
         },
         "", nullptr},
        {"a run killed while it moved its new data in: records and all after them not moved yet",
         [&](const fs::path& d) { killedRun(d, [](const std::string& n) { return n >= "parole.db"; }); }, "",
         nullptr},
        {"a killed run's folder holding a teacher's file",
         [&](const fs::path& d) {
             killedRun(d, [](const std::string& n) { return n == "a1" || n == "parole.db"; });
             std::ofstream(d / kKilledRunsFolder / "eleves.txt") << "Ada\n";
         },
         "", "holds files that the speech data builder did not make (.speechdata-new.k1LL3d/eleves.txt)"},
        {"a link named like a killed run's folder",
         [&](const fs::path& d) {
             ownData(d);
             fs::create_directory(root / "elsewhere");
             fs::copy(d / "a1", root / "elsewhere" / "a1");
             fs::create_directory_symlink(root / "elsewhere", d / kKilledRunsFolder);
         },
         "", "holds files that the speech data builder did not make (.speechdata-new.k1LL3d)"},
        // Its record damaged itself no longer tells its own samples from
        // others': data that are its own in every other way (its settings'
        // first line, its folders, its samples' names) are made again, a
        // sample that went missing among them too.
        {"its own data with the record cut in half", cutInHalf, "", nullptr, kTornRecord},
        {"its own data with the record cut in half, made again on demand", cutInHalf, "--force", nullptr, kTornRecord},
        {"its own data with a line of the record gone", aLineGone, "", nullptr, kTornRecord},
        {"its own data with a line of the record gone, made again on demand", aLineGone, "--force", nullptr,
         kTornRecord},
        {"its own data with a line of the record and its sample gone", aLineAndItsSampleGone, "", nullptr,
         kTornRecord},
        {"its own data with the record's first line changed", firstLineChanged, "", nullptr, kTornRecord},
        {"its own data with the record's first line changed, made again on demand", firstLineChanged, "--force",
         nullptr, kTornRecord},
        {"data of an older builder, with no record of their samples", oldData, "", nullptr},
        {"data of an older builder, made again on demand", oldData, "--force", nullptr},
        {"data of an older builder with a teacher's file among the samples",
         [&](const fs::path& d) {
             oldData(d);
             std::ofstream(d / "a1" / "notes.txt") << "12/20\n";
         },
         "", "holds files that the speech data builder did not make (a1/notes.txt)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        c.before(data);
        const auto before = Snapshot(data);
        struct stat was {};
        const bool folderWasThere = ::stat(data.c_str(), &was) == 0 && S_ISDIR(was.st_mode);
        std::vector<std::string> options = {"--no-words"};
        if (*c.option) options.push_back(c.option);
        const ScriptRun r = run(options);
        if (c.refusal) {
            EXPECT_NE(r.status, 0);
            EXPECT_NE(r.message.find(data.string() + " " + c.refusal), std::string::npos) << r.message;
            EXPECT_NE(r.message.find("nothing was removed"), std::string::npos) << r.message;
            EXPECT_EQ(Snapshot(data), before) << "the path was changed";
            continue;
        }
        EXPECT_EQ(r.status, 0) << r.message;
        if (r.status != 0) continue;
        EXPECT_EQ(r.message.find("did not make"), std::string::npos) << r.message;
        if (c.said) {
            EXPECT_NE(r.message.find(data.string() + c.said), std::string::npos) << r.message;
        }
        EXPECT_EQ(engineOn(data), "ready=1 plays=1 damage= fatal=");
        // The folder that was there is filled, not replaced; the new data
        // were moved in whole, nothing of their making left beside them.
        struct stat now {};
        ASSERT_EQ(::stat(data.c_str(), &now), 0);
        if (folderWasThere) {
            EXPECT_EQ(now.st_ino, was.st_ino);
        }
        for (const auto& e : fs::directory_iterator(data)) {
            EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
        }
        EXPECT_TRUE(fs::is_regular_file(data / "pieces.txt"));
        if (before.count("speechdata.ini")) {
            EXPECT_NE(Snapshot(data).at("speechdata.ini"), before.at("speechdata.ini"));
        }
    }
}

// Its own data damaged since they were made (the header cut short or
// changed, a sample emptied, changed or gone, the settings cut short) are
// made again by the plain command, which names what it found, and are then
// whole; whole data are left as they are. Data of an older builder's record
// (without the files' lengths and sums) are made again.
TEST_F(SpeechDataScript, MakesItsDamagedDataAgain) {
    // The first sample of the record, as a path in the data folder.
    const auto aSample = [](const fs::path& d) {
        std::ifstream in(d / "pieces.txt");
        std::string line;
        std::getline(in, line);
        std::getline(in, line);
        return line.substr(0, line.find('\t')) + ".PCM";
    };
    const auto changeByte = [](const fs::path& file, std::size_t at) {
        std::string bytes = nb::test::fileBytes(file);
        bytes[at] = char(bytes[at] ^ 0x40);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    };
    struct Case {
        const char* name;
        std::function<std::string(const fs::path& data)> damage;  // the damaged file named, or "" when none
    } cases[] = {
        {"whole data", [](const fs::path&) { return std::string(); }},
        {"the header cut to 40 bytes",
         [](const fs::path& d) {
             fs::resize_file(d / "head4_16.wav", 40);
             return std::string("head4_16.wav");
         }},
        {"a byte of the header changed",
         [&](const fs::path& d) {
             changeByte(d / "head4_16.wav", 22);
             return std::string("head4_16.wav");
         }},
        {"a sample emptied",
         [&](const fs::path& d) {
             fs::resize_file(d / aSample(d), 0);
             return aSample(d);
         }},
        {"a byte of a sample changed",
         [&](const fs::path& d) {
             changeByte(d / aSample(d), 0);
             return aSample(d);
         }},
        {"a sample gone",
         [&](const fs::path& d) {
             fs::remove(d / aSample(d));
             return aSample(d);
         }},
        {"the settings cut short",
         [](const fs::path& d) {
             fs::resize_file(d / "speechdata.ini", fs::file_size(d / "speechdata.ini") - 3);
             return std::string("speechdata.ini");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        ASSERT_EQ(run({"--no-words"}).status, 0);
        const auto whole = Snapshot(data);
        const std::string damaged = c.damage(data);
        const auto before = Snapshot(data);
        const ScriptRun r = run({"--no-words"});
        EXPECT_EQ(r.status, 0) << r.message;
        if (damaged.empty()) {
            EXPECT_EQ(Snapshot(data), whole) << "whole data were made again";
            EXPECT_EQ(r.message, "");
            continue;
        }
        EXPECT_NE(r.message.find("the speech data in " + data.string() + " are damaged (" + damaged +
                                 ": not as their record pieces.txt has them); making them again."),
                  std::string::npos)
            << r.message;
        EXPECT_NE(Snapshot(data).at("speechdata.ini"), before.at("speechdata.ini")) << "not made again";
        EXPECT_EQ(engineOn(data), "ready=1 plays=1 damage= fatal=");
        const auto remade = Snapshot(data);
        EXPECT_EQ(run({"--no-words"}).status, 0);
        EXPECT_EQ(Snapshot(data), remade) << "data made again are whole";
    }
    // An older builder's record: the same samples, without lengths and sums.
    fs::remove_all(data);
    ASSERT_EQ(run({"--no-words"}).status, 0);
    {
        std::ifstream in(data / "pieces.txt");
        std::string line, older = "# folder/sample<TAB>phonemes (IPA)<TAB>text synthesised\n";
        std::getline(in, line);
        while (std::getline(in, line))
            if (line.find('/') < line.find('\t')) older += line.substr(0, line.rfind('\t', line.rfind('\t') - 1)) + "\n";
        in.close();
        std::ofstream(data / "pieces.txt", std::ios::trunc) << older;
    }
    const auto older = Snapshot(data);
    EXPECT_EQ(run({"--no-words"}).status, 0);
    EXPECT_NE(Snapshot(data).at("speechdata.ini"), older.at("speechdata.ini")) << "an older builder's data kept";
    EXPECT_EQ(engineOn(data), "ready=1 plays=1 damage= fatal=");
}

// A sample that the account running the script cannot read ("nobody", on
// data of its own but for that sample's mode) is damaged too: the data are
// made again, not a silent failure. The builder is copied where that
// account may run it, wherever the tree is.
TEST_F(SpeechDataScript, MakesDataAgainWithASampleItsAccountCannotRead) {
    ASSERT_EQ(run({"--no-words"}).status, 0);
    std::string unreadable;
    {
        std::ifstream in(data / "pieces.txt");
        std::getline(in, unreadable);
        std::getline(in, unreadable);
        unreadable = unreadable.substr(0, unreadable.find('\t')) + ".PCM";
    }
    ::chown(data.c_str(), 65534, 65534);
    for (const auto& e : fs::recursive_directory_iterator(data)) ::lchown(e.path().c_str(), 65534, 65534);
    ::chmod((data / unreadable).c_str(), 0);
    const fs::path errors = root / "errors", tool = build / "tools" / "numbrel-speechdata";
    fs::create_directories(errors);
    fs::permissions(errors, fs::perms(0777));
    fs::permissions(temp, fs::perms(01777));
    fs::copy_file(NUMBREL_SPEECHDATA_TOOL, build / "tools" / "builder");
    std::ofstream(tool, std::ios::trunc) << "#!/bin/sh\nexec '" << (build / "tools" / "builder").string()
                                         << "' \"$@\" --source '" << source.string() << "' --phrases '"
                                         << (source / "phrases.txt").string() << "' --phrases '"
                                         << (source / "letters.txt").string() << "'\n";
    fs::permissions(tool, fs::perms(0755));
    fs::create_directories(root / "scripts");
    fs::copy_file(script, root / "scripts" / script.filename());
    script = root / "scripts" / script.filename();
    const int status = nb::test::asAnotherAccount([&] { return runIn({"--no-words"}, errors).status; });
    if (status < 0) GTEST_SKIP() << "no second account to run the script as";
    const std::string message = nb::test::fileBytes(errors / "script-err.txt");
    EXPECT_EQ(status, 0) << message;
    EXPECT_NE(message.find("are damaged (" + unreadable + ": not as their record"), std::string::npos) << message;
    EXPECT_EQ(engineOn(data), "ready=1 plays=1 damage= fatal=");
}

// The builder's scratch folders in the temporary folder, one per worker.
std::vector<std::string> ScratchFolders(const fs::path& temp) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(temp))
        if (e.path().filename().string().starts_with("numbrel-speechdata-")) out.push_back(e.path().filename());
    return out;
}

// Whether a process of the group is still at work (not yet ended): the
// shell is reaped first, the builder and its tools it started end a moment
// later, and only then are their locks let go.
bool groupAtWork(pid_t group) {
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(it->path() / "stat");
        std::string line;
        std::getline(in, line);
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        long parent = 0, pgrp = 0;
        if (rest >> state >> parent >> pgrp && pgrp == group && state != 'Z' && state != 'X') return true;
    }
    return false;
}

// Builds killed as a closed terminal or a power cut kills them (SIGKILL to
// the whole process group, at a random moment of the builder's work) leave
// their workers' scratch folders; the next run of the script removes them,
// even one that finds its data whole and builds nothing, and a run on the
// killed builds' folder makes the data whole.
TEST_F(SpeechDataScript, ScratchFoldersOfKilledBuildsAreRemovedByTheNext) {
    const unsigned seed = unsigned(std::random_device()());
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    ASSERT_EQ(run({"--no-words"}).status, 0);
    const auto whole = Snapshot(data);
    const fs::path killed = root / "killed";
    std::size_t left = 0;
    for (int kill = 0; kill < 3; ++kill) {
        const std::vector<std::string> before = ScratchFolders(temp);
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::setpgid(0, 0);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execl("/bin/sh", "sh", "-c", commandFor(killed, {"--no-words", "--force"}).c_str(), nullptr);
            ::_exit(127);
        }
        ::setpgid(pid, pid);
        // Once this build's builder is at work (a scratch folder of its own:
        // the run sweeps those the last killed build left), a little later.
        const auto newFolder = [&] {
            for (const auto& name : ScratchFolders(temp))
                if (std::find(before.begin(), before.end(), name) == before.end()) return true;
            return false;
        };
        for (int i = 0; i < 3000 && !newFolder(); ++i) ::usleep(10000);
        ::usleep(std::uniform_int_distribution<unsigned>(0, 300000)(random));
        ::kill(-pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        for (int i = 0; i < 3000 && groupAtWork(pid); ++i) ::usleep(10000);
        left = ScratchFolders(temp).size();
    }
    EXPECT_GT(left, 0u) << "no build was killed at work";
    const ScriptRun r = run({"--no-words"});
    ASSERT_EQ(r.status, 0) << r.message;
    EXPECT_EQ(Snapshot(data), whole) << "whole data were made again";
    EXPECT_EQ(ScratchFolders(temp), std::vector<std::string>());
    ASSERT_EQ(runFor(killed, {"--no-words"}).status, 0);
    EXPECT_EQ(engineOn(killed), "ready=1 plays=1 damage= fatal=");
}

// Every run of the script sweeps the scratch folders of killed builds by the
// builder's own rules, whatever it then does with its data folder: a killed
// worker's folder goes, and a live build's, another account's, or one holding
// a file the builder never writes there stays.
TEST_F(SpeechDataScript, EveryRunSweepsTheScratchOfKilledBuildsByTheBuildersRules) {
    ASSERT_EQ(run({"--no-words"}).status, 0);
    fs::permissions(temp, fs::perms(01777));  // as the system's is: every account's
    const fs::path classFolder = root / "classe";
    fs::create_directories(classFolder);
    std::ofstream(classFolder / "eleves.txt") << "Ada\n";
    const auto worker = [&](const std::string& name, std::vector<std::string> files) {
        const fs::path d = temp / ("numbrel-speechdata-" + name);
        fs::create_directory(d);
        fs::permissions(d, fs::perms(0700));
        for (const auto& f : files) std::ofstream(d / f) << "RIFF";
        return d;
    };
    struct Run {
        const char* name;
        fs::path folder;
        int status;
    } runs[] = {{"a run that finds its data whole", data, 0}, {"a run that refuses a class folder", classFolder, 1}};
    for (const auto& r : runs) {
        SCOPED_TRACE(r.name);
        const fs::path gone = worker("kiLLed", {"t.txt", "t.wav"}), live = worker("LiVe01", {"t.raw"}),
                       other = worker("0thers", {"w.txt"}), theirs = temp / "numbrel-speechdata-Th31rs";
        std::ofstream(other / "notes.txt") << "mes notes";
        const int held = ::open(live.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        const bool another =
            nb::test::asAnotherAccount([&] { return ::mkdir(theirs.c_str(), 0700) == 0 ? 0 : 1; }) == 0;
        EXPECT_EQ(runFor(r.folder, {"--no-words"}).status, r.status);
        ::close(held);
        EXPECT_FALSE(fs::exists(gone));
        EXPECT_TRUE(fs::exists(live / "t.raw"));
        EXPECT_TRUE(fs::exists(other / "notes.txt"));
        if (another) {
            EXPECT_TRUE(fs::is_directory(theirs));
        }
        for (const auto& p : {live, other, theirs}) fs::remove_all(p);
    }
}

// While another run holds the data folder, its folder of new data is not
// litter: a second run waits, touching nothing, and goes on once the first
// is gone (here it never finished, so its folder is then litter).
TEST_F(SpeechDataScript, WaitsWhileAnotherRunHoldsTheFolder) {
    ASSERT_EQ(run({"--no-words"}).status, 0);
    fs::create_directory(data / kKilledRunsFolder);
    fs::copy(data / "a1", data / kKilledRunsFolder / "a1");
    const auto before = Snapshot(data);
    const ScriptRun r =
        runWhileHeld([&] { EXPECT_EQ(Snapshot(data), before) << "the folder was changed while another run held it"; });
    ASSERT_EQ(r.status, 0) << r.message;
    EXPECT_FALSE(fs::exists(data / kKilledRunsFolder));
    EXPECT_NE(Snapshot(data).at("speechdata.ini"), before.at("speechdata.ini"));
    EXPECT_EQ(engineOn(data), "ready=1 plays=1 damage= fatal=");
}

// The lock a waiting run is given is the folder's it opened: a folder put
// at the path meanwhile is not under it, and is left as it is, the run
// asking to be started again.
TEST_F(SpeechDataScript, LeavesAFolderReplacedWhileItWaited) {
    const fs::path moved = root / "moved", other = root / "other";
    struct Case {
        const char* name;
        std::function<void()> meanwhile;  // what is done at the path while the run waits
    } cases[] = {
        {"the folder removed", [&] { fs::rename(data, moved); }},
        {"an empty folder in its place",
         [&] {
             fs::rename(data, moved);
             fs::create_directory(data);
         }},
        {"a link to an empty folder in its place",
         [&] {
             fs::rename(data, moved);
             fs::create_directory(other);
             fs::create_directory_symlink(other, data);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& p : {data, moved, other}) fs::remove_all(p);
        ASSERT_EQ(run({"--no-words"}).status, 0);
        std::map<std::string, std::string> there, old;
        const ScriptRun r = runWhileHeld([&] {
            c.meanwhile();
            there = Snapshot(data);
            old = Snapshot(moved);
        });
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.message.find(data.string() + " was removed or replaced while this run waited for another"),
                  std::string::npos)
            << r.message;
        EXPECT_EQ(Snapshot(data), there) << "the path was changed";
        if (fs::exists(other)) {
            EXPECT_EQ(nb::test::entries(other), 0u) << "the folder the link leads to was built into";
        }
        EXPECT_EQ(Snapshot(moved), old) << "the folder that was there was changed";
    }
}

// A folder that this account cannot read is refused as such, whether it is
// the data folder itself or a folder in it, and left as it was: the
// script runs as a second account on folders of root's.
TEST_F(SpeechDataScript, RefusesAFolderItCannotRead) {
    const fs::path errors = root / "errors";  // where the second account writes
    struct Case {
        const char* name;
        std::function<void()> close;
        const char* refusal;
    } cases[] = {
        {"the folder closed to it", [&] { fs::permissions(data, fs::perms(0700)); }, "is a folder that cannot be read"},
        {"the folder searched but not listed", [&] { fs::permissions(data, fs::perms(0711)); },
         "is a folder that cannot be read"},
        {"the folder listed but not searched", [&] { fs::permissions(data, fs::perms(0744)); },
         "is a folder that cannot be read"},
        {"a sample folder closed to it", [&] { fs::permissions(data / "a1", fs::perms(0700)); },
         "holds a folder that cannot be read (a1)"},
        {"a folder in a killed run's folder closed to it",
         [&] {
             fs::create_directory(data / kKilledRunsFolder);
             fs::copy(data / "a2", data / kKilledRunsFolder / "a2");
             fs::permissions(data / kKilledRunsFolder / "a2", fs::perms(0700));
         },
         "holds a folder that cannot be read (.speechdata-new.k1LL3d/a2)"},
    };
    fs::create_directories(errors);
    fs::permissions(errors, fs::perms(0777));
    // A copy that account can read wherever the tree is (a scratch copy of
    // it may be closed to others).
    fs::create_directories(root / "scripts");
    fs::copy_file(script, root / "scripts" / script.filename());
    script = root / "scripts" / script.filename();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        ASSERT_EQ(run({"--no-words"}).status, 0);
        c.close();
        const auto before = Snapshot(data);
        ScriptRun r;
        r.status = nb::test::asAnotherAccount([&] { return runIn({"--no-words"}, errors).status; });
        if (r.status < 0) GTEST_SKIP() << "no second account to run the script as";
        r.message = nb::test::fileBytes(errors / "script-err.txt");
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.message.find(data.string() + " " + c.refusal + "; nothing was removed"), std::string::npos)
            << r.message;
        EXPECT_EQ(Snapshot(data), before) << "the path was changed";
    }
}

}  // namespace
}  // namespace nb::speech
