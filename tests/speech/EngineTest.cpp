#include "speech/Engine.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <span>
#include <thread>

#include "FileCases.h"
#include "common/FileShapes.h"
#include "ui/FileReading.h"
#include "SpeechTestData.h"
#include "speech/Cp1252.h"

namespace nb::speech {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}

// A device whose plays end from the event loop, as a real one's do.
class LoopOutput : public AudioOutput {
public:
    explicit LoopOutput(ui::Application& app) : app_(app) {}
    void play(const AudioFormat&, std::span<const std::uint8_t> pcm, EndHandler onEnd) override {
        overlapped_ = overlapped_ || busy_;
        busy_ = true;
        ++plays_;
        if (duringNextPlay) {
            auto f = std::move(duringNextPlay);
            duringNextPlay = nullptr;
            app_.post(f);
        }
        const std::size_t n = pcm.size();
        app_.post([this, onEnd, n] {
            busy_ = false;
            onEnd(PlayEnd::Successful, n);
        });
    }
    void stop() override {}
    bool busy() const override { return busy_; }
    std::function<void()> duringNextPlay;
    int plays_ = 0;
    bool overlapped_ = false;

private:
    ui::Application& app_;
    bool busy_ = false;
};

struct Settings : ArithmeticSettings {
    bool voice = true, messages = false, area = false;
    std::vector<std::string> shown;
    ui::Application* app = nullptr;
    std::vector<bool> inputBlockedWhenShown;
    bool voiceOn() const override { return voice; }
    bool withMessages() const override { return messages; }
    bool anyAreaSet() const override { return area; }
    void showReading(const std::string& t) override {
        shown.push_back(t);
        if (app) inputBlockedWhenShown.push_back(app->inputBlocked());
    }
};

// An environment variable set (or unset, with nullptr) for a scope, then put back.
struct ScopedEnv {
    std::string name;
    std::optional<std::string> before;
    ScopedEnv(const char* n, const char* value) : name(n) {
        if (const char* b = std::getenv(n)) before = b;
        if (value) ::setenv(n, value, 1);
        else ::unsetenv(n);
    }
    ~ScopedEnv() {
        if (before) ::setenv(name.c_str(), before->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
};

// The system's temporary folder as every account of the machine shares it
// (mode 1777), named by TMPDIR while it lives.
struct SharedTemp {
    fs::path dir;
    ScopedEnv tmpdir;
    explicit SharedTemp(const fs::path& d) : dir(d), tmpdir("TMPDIR", d.c_str()) {
        fs::create_directories(d);
        ::chmod(d.c_str(), 01777);
    }
    // This account's folder there, by its name.
    fs::path accountFolder() const { return dir / ("numbrel-" + std::to_string(::geteuid())); }
    void empty() const {
        for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    }
};

// What a folder is: "private" for a real folder of this account's own that
// no other account can open, else what is wrong with it.
std::string folderKind(const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return "nothing";
    if (!S_ISDIR(st.st_mode)) return "not a folder";
    if (st.st_uid != ::geteuid()) return "another account's";
    if (st.st_mode & 077) return "open to others";
    return "private";
}

// Whether `name` is a sound file's name of the run `pid`: its id, then six
// characters of its own (letters and digits), as no other run's can be.
bool IsRunsSoundName(const std::string& name, long pid) {
    const std::string head = "Buffer11025x16-" + std::to_string(pid) + "-";
    if (name.size() != head.size() + 6 + 4 || !name.starts_with(head) || !name.ends_with(".wav")) return false;
    for (std::size_t i = head.size(); i < head.size() + 6; ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// The report of `body`, run in a child process as another account of the
// machine (nb::test::asAnotherAccount); nullopt where there is none to run as.
// An engine run there reads a copy of the data in the temporary folder: the
// build's own may lie in a folder no other account can open.
std::optional<std::string> reportAsAnotherAccount(const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    const int got = nb::test::asAnotherAccount([&] {
        ::close(fds[0]);
        const std::string r = body();
        return ::write(fds[1], r.data(), r.size()) == ssize_t(r.size()) ? 0 : 1;
    });
    ::close(fds[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, std::size_t(n));
    ::close(fds[0]);
    if (got < 0) return std::nullopt;
    if (got != 0) return "the other account's run ended badly (" + std::to_string(got) + "): " + text;
    return text;
}

// What a message of damaged data says to do: the data script's command for
// the data folder, run in the project's folder.
std::string RemakeAdvice(const fs::path& data) {
    return " Pour les refaire, lancez dans le dossier du projet \xC2\xAB NUMBREL_DATA=" + data.string() +
           " bash scripts/build-speechdata.sh " + fs::read_symlink("/proc/self/exe").parent_path().string() +
           " \xC2\xBB, puis relancez le programme.";
}

// A copy of the small data, removed with its holder.
struct DataCopy {
    fs::path path;
    explicit DataCopy(const std::string& name) : path(test::CopyOfSmallData(name)) {}
    ~DataCopy() { fs::remove_all(path); }
    DataCopy(const DataCopy&) = delete;
    DataCopy& operator=(const DataCopy&) = delete;
};

struct EngineFixture : ::testing::Test {
    ui::Application app;
    fs::path writeDir = fs::temp_directory_path() / ("numbrel-engine-" + std::to_string(::getpid()));
    std::vector<std::string> fatals;
    SilentOutput* silent = nullptr;

    EngineFixture() {
        app.setClock(std::make_unique<ui::ManualClock>());
        fs::remove_all(writeDir);
    }
    ~EngineFixture() override { fs::remove_all(writeDir); }

    Engine::Options options(const fs::path& data) {
        Engine::Options o;
        o.dataFolder = data;
        o.writeFolder = writeDir;
        o.onFatal = [this](const std::string& m) { fatals.push_back(m); };
        return o;
    }
    std::unique_ptr<Engine> make(const fs::path& data = test::SmallSpeechData()) {
        auto out = std::make_unique<SilentOutput>();
        silent = out.get();
        return std::make_unique<Engine>(app, std::move(out), options(data));
    }
    // One whose own files go to the user's folders (as HOME, XDG_CONFIG_HOME
    // and XDG_CACHE_HOME name them), not the test's.
    std::unique_ptr<Engine> makeInTheUsersFolders(const fs::path& data = test::SmallSpeechData()) {
        Engine::Options o = options(data);
        o.writeFolder.clear();
        auto out = std::make_unique<SilentOutput>();
        silent = out.get();
        return std::make_unique<Engine>(app, std::move(out), o);
    }
};

TEST_F(EngineFixture, StartsUpAndWritesItsConfiguration) {
    // A longer configuration of an earlier start is replaced whole.
    fs::create_directories(writeDir);
    std::ofstream(writeDir / "default.txt") << std::string(2000, 'x');
    auto e = make();
    ASSERT_TRUE(e->ready());
    EXPECT_FALSE(e->window().visible());
    EXPECT_EQ(e->window().caption(), TForm1::kCaption);
    EXPECT_EQ(e->core().pauseUnit(), 10);
    EXPECT_EQ(e->SpeechPause, 10);
    std::ifstream in(writeDir / "default.txt", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string folder = test::SmallSpeechData().string() + "/";
    EXPECT_EQ(text, folder + "\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n" + folder + "\r\n0\r\n0\r\n");
    EXPECT_GT(e->core().syllables().size(), 26u);
    EXPECT_NE(e->core().wordList().find("NONSANSRON"), nullptr);
}

TEST_F(EngineFixture, AStartLeftForTheEventLoopWaitsForItAndNeverOutlivesTheEngine) {
    Engine::Options o = options(test::SmallSpeechData());
    o.startLater = true;
    auto out = std::make_unique<SilentOutput>();
    silent = out.get();
    auto e = std::make_unique<Engine>(app, std::move(out), o);
    EXPECT_FALSE(e->ready());
    // Its hidden window is made with the start, not before the program's first window.
    EXPECT_EQ(app.findForm("Form1"), nullptr);
    e->SpeakText("Nonsansron");  // not ready: nothing is said
    EXPECT_EQ(silent->plays(), 0);
    app.processMessages();
    ASSERT_TRUE(e->ready());
    ASSERT_EQ(app.findForm("Form1"), &e->window());
    EXPECT_FALSE(e->window().visible());
    e->SpeakText("Nonsansron");
    EXPECT_EQ(silent->plays(), 1);
    // An engine gone before the loop ran: its start is dropped.
    auto gone = std::make_unique<Engine>(app, std::make_unique<SilentOutput>(), o);
    gone.reset();
    app.processMessages();
    EXPECT_TRUE(fatals.empty());
}

TEST_F(EngineFixture, SpeaksAListedKeyAndWritesItsWav) {
    auto e = make();
    e->setLogging(true);
    e->SpeakText("Nonsansron");
    ASSERT_EQ(silent->plays(), 1);
    const auto wav = readFile(e->wavPath());
    ASSERT_GT(wav.size(), 44u + 1000u);
    const std::uint32_t n = le32(wav, 40);
    EXPECT_EQ(wav.size(), 44u + n);
    EXPECT_EQ(le32(wav, 4), n + 36);
    EXPECT_EQ(le32(wav, 24), 44100u);
    EXPECT_EQ(le32(wav, 28), 44100u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(wav[22], 1);   // mono
    EXPECT_EQ(wav[34], 8);   // 8-bit
    // Silence first, then the recorded phrase from position 56.
    EXPECT_EQ(wav[44 + 55], SampleStore::kSilence);
    int voiced = 0;
    for (std::size_t i = 44 + 56; i < wav.size(); ++i) voiced += wav[i] != SampleStore::kSilence;
    EXPECT_GT(voiced, 1000);
    EXPECT_EQ(silent->lastBytes(), std::size_t(e->core().utteranceEnd() - 1));
    EXPECT_EQ(e->window().Label1->text(), "finito");
    ASSERT_EQ(e->requests().size(), 1u);
    EXPECT_EQ(e->requests()[0].text, "Nonsansron");
}

// A one-word key whose sample holds 1,000 bytes: gap, sample, gap.
TEST_F(EngineFixture, WorkedExampleGivesAnElevenHundredElevenByteFile) {
    const fs::path copy = test::CopyOfSmallData("worked");
    {
        auto e = make(copy);
        const auto* entry = e->core().wordList().find("NON");
        ASSERT_NE(entry, nullptr);
        std::ofstream(copy / "parlun" / (entry->code + ".PCM"), std::ios::binary) << std::string(1000, '\x40');
    }
    auto e = make(copy);
    e->SpeakText("Non");
    const auto wav = readFile(e->wavPath());
    EXPECT_EQ(wav.size(), 1111u);
    EXPECT_EQ(le32(wav, 40), 1067u);
    EXPECT_EQ(le32(wav, 4), 1103u);
    EXPECT_EQ(e->core().utteranceEnd(), 1056);
    EXPECT_EQ(silent->lastBytes(), 1055u);  // positions 1 to 1055 played
    EXPECT_EQ(wav[44 + 56], 0x40);
    EXPECT_EQ(wav[44 + 1056], SampleStore::kSilence);
    fs::remove_all(copy);
}

TEST_F(EngineFixture, ReadsTextSentenceBySentenceWithInputBlocked) {
    auto e = make();
    bool blockedWhilePlaying = false;
    e->SpeechPause = 40;
    e->ReadAloud("");
    EXPECT_EQ(silent->plays(), 0);
    EXPECT_FALSE(app.inputBlocked());

    // One sentence per comma; numbers read as words; the clock sleeps half
    // the pause before each sentence.
    auto* clock = static_cast<ui::ManualClock*>(&app.clock());
    const double before = clock->nowMs();
    app.post([&] { blockedWhilePlaying = app.inputBlocked(); });
    e->ReadAloud("Non, 21 Nonsansron");
    EXPECT_EQ(silent->plays(), 2);
    EXPECT_DOUBLE_EQ(clock->nowMs() - before, 2 * 20);
    EXPECT_FALSE(app.inputBlocked());
    EXPECT_TRUE(blockedWhilePlaying);
}

TEST_F(EngineFixture, VoiceOffAndMessagesFollowTheArithmeticSettings) {
    auto e = make();
    Settings s;
    e->setArithmeticSettings(&s);
    s.voice = false;
    s.messages = true;
    s.area = true;
    e->ReadAloud("Non, (3+4)");
    EXPECT_EQ(silent->plays(), 3);  // the bracket reads as a comma
    // Code words are silences: nothing but silence was written.
    const auto wav = readFile(e->wavPath());
    for (std::size_t i = 44; i < wav.size(); ++i) ASSERT_EQ(wav[i], SampleStore::kSilence) << i;
    ASSERT_FALSE(s.shown.empty());
    EXPECT_EQ(s.shown.front(), "Non, ,  3+4  ") << s.shown.front();
    // Without an area set nothing is shown.
    s.shown.clear();
    s.area = false;
    e->ReadAloud("Non");
    EXPECT_TRUE(s.shown.empty());
}

TEST_F(EngineFixture, ARequestWhilePlayingWaitsForTheEnd) {
    auto out = std::make_unique<LoopOutput>(app);
    LoopOutput* loop = out.get();
    Engine e(app, std::move(out), options(test::SmallSpeechData()));
    ASSERT_TRUE(e.ready());
    loop->duringNextPlay = [&] { e.SpeakText("Non"); };
    e.SpeakText("Nonsansron");
    EXPECT_EQ(loop->plays_, 2);
    EXPECT_FALSE(loop->overlapped_);
    EXPECT_FALSE(e.playing());
}

// Asked while an utterance is being laid, a reading follows that utterance,
// still with input held off while it is read.
TEST_F(EngineFixture, AReadingAskedDuringABuildFollowsItWithInputBlocked) {
    auto e = make();
    Settings s;
    s.messages = s.area = true;
    s.app = &app;
    e->setArithmeticSettings(&s);
    // The inner task runs at the builder's first look at the message queue.
    app.post([&] { app.post([&] { e->ReadAloud("Non"); }); });
    e->SpeakText("Nonsansron");
    EXPECT_EQ(silent->plays(), 2);
    ASSERT_EQ(s.inputBlockedWhenShown.size(), 1u);
    EXPECT_TRUE(s.inputBlockedWhenShown[0]);
    EXPECT_FALSE(app.inputBlocked());
}

TEST_F(EngineFixture, BrokenDataIsShownAndEndsTheProgram) {
    const fs::path copy = test::CopyOfSmallData("broken");
    fs::remove(copy / "speciali.db");
    auto e = make(copy);
    EXPECT_FALSE(e->ready());
    ASSERT_EQ(fatals.size(), 1u);
    EXPECT_EQ(fatals[0], "Impossible d'ouvrir le fichier " + (copy / "speciali.db").string() +
                             " des donn\xC3\xA9" "es de la voix.");
    EXPECT_EQ(e->window().Edit1->text(), fatals[0]);
    // Speaking after a failed start-up is silent and harmless.
    e->SpeakText("Non");
    e->ReadAloud("Non");
    EXPECT_EQ(silent->plays(), 0);
    EXPECT_FALSE(app.inputBlocked());
    fs::remove_all(copy);
}

// A word table that is missing, cut short or enciphered with another key, a
// data file that is a FIFO (which nobody writes to), or settings of the data
// that are garbled, cut short, lack a folder's key or hold a stray line are
// reported as damaged by the path of the file that failed, at once, and the
// engine stays silent.
TEST_F(EngineFixture, ADamagedWordTableIsReportedAndTheEngineStaysSilent) {
    const auto fifo = [](const char* name) {
        return [name](const fs::path& d) {
            fs::remove(d / name);
            ASSERT_EQ(::mkfifo((d / name).c_str(), 0644), 0);
        };
    };
    const auto ini = [](std::function<void(std::string&)> change) {
        return [change](const fs::path& d) {
            std::string text;
            std::getline(std::ifstream(d / kDataSettingsFile), text, '\0');
            change(text);
            std::ofstream(d / kDataSettingsFile, std::ios::trunc) << text;
        };
    };
    struct Case {
        const char* table;
        std::function<void(const fs::path& data)> damage;
    } cases[] = {
        {"sillabe", fifo("sillabe")},
        {"parole.db", fifo("parole.db")},
        {kDataSettingsFile, fifo(kDataSettingsFile)},
        {kDataSettingsFile, ini([](std::string& t) { t.resize(t.find("tables=") + 20); })},
        {kDataSettingsFile, ini([](std::string& t) { t.resize(t.size() - 3); })},
        {kDataSettingsFile, ini([](std::string& t) { for (std::size_t i = 0; i < t.size(); i += 7) t[i] = char(0xA7 ^ i); })},
        {kDataSettingsFile, ini([](std::string& t) { t.erase(t.find("a2=")); t += "a3=a3key\n"; })},
        // A folder's key line missing, each folder in turn.
        {kDataSettingsFile, ini([](std::string& t) { t.erase(t.find("a1="), t.find('\n', t.find("a1=")) + 1 - t.find("a1=")); })},
        {kDataSettingsFile, ini([](std::string& t) { t.erase(t.find("a2="), t.find('\n', t.find("a2=")) + 1 - t.find("a2=")); })},
        {kDataSettingsFile, ini([](std::string& t) { t.erase(t.find("a3="), t.find('\n', t.find("a3=")) + 1 - t.find("a3=")); })},
        // A stray line: not a name and a value, a name the file never holds,
        // or a name given twice (which key would be the folder's?).
        {kDataSettingsFile, ini([](std::string& t) { t.insert(t.find("a1="), "stray line\n"); })},
        {kDataSettingsFile, ini([](std::string& t) { t += "volume=3\n"; })},
        {kDataSettingsFile, ini([](std::string& t) { t += "a1=0123456789ABCDEF0123456789ABCDEF01234567\n"; })},
        {kDataSettingsFile, ini([](std::string& t) { t += t.substr(t.find("count"), t.find('\n', t.find("count")) + 1 - t.find("count")); })},
        {"finali", [](const fs::path& d) { fs::remove(d / "finali"); }},
        {"sillabe", [](const fs::path& d) { fs::resize_file(d / "sillabe", fs::file_size(d / "sillabe") / 2); }},
        {"sillabe",
         [](const fs::path& d) {
             std::string ini;
             std::getline(std::ifstream(d / kDataSettingsFile), ini, '\0');
             const auto at = ini.find("tables=") + 7;
             ini[at] = ini[at] == '0' ? '1' : '0';
             std::ofstream(d / kDataSettingsFile, std::ios::trunc) << ini;
         }},
    };
    auto* dialogs = static_cast<ui::ScriptedDialogs*>(&app.dialogs());
    for (const auto& c : cases) {
        const fs::path copy = test::CopyOfSmallData("table");
        c.damage(copy);
        dialogs->clearShown();
        ::alarm(60);  // a start-up that waits on a file stops the test here
        auto e = make(copy);
        ::alarm(0);
        EXPECT_FALSE(e->ready()) << c.table;
        EXPECT_EQ(e->damageReport(), "Les donn\xC3\xA9" "es de la voix sont ab\xC3\xAEm\xC3\xA9" "es : le fichier " +
                                         (copy / c.table).string() + " ne peut pas \xC3\xAAtre lu." +
                                         RemakeAdvice(copy) + " Le programme reste muet.");
        EXPECT_EQ(dialogs->shown().size(), 1u) << c.table;
        e->SpeakText("Non");
        EXPECT_EQ(silent->plays(), 0) << c.table;
        EXPECT_TRUE(fatals.empty());
        fs::remove_all(copy);
    }
}

// The sound's header as the data builder writes it: 8-bit mono PCM at
// 44,100 Hz, the sizes left for the engine to fill.
std::string BuilderHeader() {
    const unsigned char h[44] = {'R', 'I', 'F', 'F', 36, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                 16, 0, 0, 0, 1, 0, 1, 0, 0x44, 0xAC, 0, 0, 0x44, 0xAC, 0, 0,
                                 1, 0, 8, 0, 'd', 'a', 't', 'a', 0, 0, 0, 0};
    return std::string(reinterpret_cast<const char*>(h), sizeof h);
}

// The header of the data (head4_16.wav) gives every utterance its format: one
// that is not the builder's own, byte for byte (random bytes, a format
// damaged, another chunk in place of the samples' in its last bytes, cut
// short or lengthened, empty, a FIFO), is damage, reported at
// start naming the file and why, and the engine stays silent rather than
// play the samples in another format.
TEST_F(EngineFixture, AHeaderNotTheBuildersOwnIsReportedAndTheEngineStaysSilent) {
    std::string random(44, '\0');
    std::minstd_rand bytes(72);
    for (auto& c : random) c = char(bytes() & 0xFF);
    std::string manyChannels = BuilderHeader();
    manyChannels[22] = manyChannels[23] = char(0xFF);
    manyChannels[34] = 1;
    std::string stereo = BuilderHeader();
    stereo[22] = 2;
    std::string list = BuilderHeader();
    list.replace(36, 4, "LIST");
    const std::string header = BuilderHeader();
    const std::string notTheBuilders = "son en-t\xC3\xAAte n'est pas celui des donn\xC3\xA9" "es de la voix (PCM 8 bits, mono, 44 100 Hz)";
    struct Case {
        const char* what;
        std::optional<std::string> bytes;  // nullopt: a FIFO
        std::string cause;
    } cases[] = {
        {"random bytes", random, notTheBuilders},
        {"65535 channels of 1 bit", manyChannels, notTheBuilders},
        {"two channels", stereo, notTheBuilders},
        {"a LIST chunk where the samples begin", list, notTheBuilders},
        {"cut short", header.substr(0, 43), "il fait 43 octets au lieu de 44"},
        {"a byte more", header + "x", "il fait 45 octets au lieu de 44"},
        {"empty", std::string(), "il est vide"},
        {"a FIFO", std::nullopt, "c'est un tube (FIFO), pas un fichier ordinaire"},
    };
    auto* dialogs = static_cast<ui::ScriptedDialogs*>(&app.dialogs());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path copy = test::CopyOfSmallData("header");
        const fs::path file = copy / "head4_16.wav";
        fs::remove(file);
        if (c.bytes) std::ofstream(file, std::ios::binary) << *c.bytes;
        else ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
        dialogs->clearShown();
        ::alarm(60);  // a start-up that waits on the file stops the test here
        auto e = make(copy);
        ::alarm(0);
        EXPECT_FALSE(e->ready());
        EXPECT_EQ(e->damageReport(), "Les donn\xC3\xA9" "es de la voix sont ab\xC3\xAEm\xC3\xA9" "es : le fichier " +
                                         file.string() + " ne peut pas \xC3\xAAtre lu (" + c.cause + ")." +
                                         RemakeAdvice(copy) + " Le programme reste muet.");
        EXPECT_EQ(dialogs->shown().size(), 1u);
        e->SpeakText("Non");
        e->ReadAloud("Non");
        EXPECT_EQ(silent->plays(), 0);
        EXPECT_EQ(dialogs->shown().size(), 1u) << "told once";
        EXPECT_TRUE(fatals.empty());
        fs::remove_all(copy);
    }
}

// The header is taken once, at start: whatever its file becomes while the
// program runs (another header, damage, nothing), every utterance keeps the
// builder's format, and the voice goes on.
TEST_F(EngineFixture, TheUtterancesFormatIsTheOneTakenAtStart) {
    const fs::path copy = test::CopyOfSmallData("header-later");
    const fs::path file = copy / "head4_16.wav";
    std::string manyChannels = BuilderHeader();
    manyChannels[22] = manyChannels[23] = char(0xFF);
    manyChannels[34] = 1;
    auto e = make(copy);
    ASSERT_TRUE(e->ready());
    const std::function<void()> changes[] = {
        [] {},
        [&] { std::ofstream(file, std::ios::binary | std::ios::trunc) << manyChannels; },
        [&] { fs::remove(file); },
    };
    auto* dialogs = static_cast<ui::ScriptedDialogs*>(&app.dialogs());
    dialogs->clearShown();
    int said = 0;
    for (const auto& change : changes) {
        change();
        e->SpeakText("Non");
        EXPECT_EQ(silent->plays(), ++said);
        EXPECT_EQ(silent->lastFormat().channels, 1);
        EXPECT_EQ(silent->lastFormat().bitsPerSample, 8);
        EXPECT_EQ(silent->lastFormat().sampleRate, 44100);
        const auto wav = readFile(e->wavPath());
        ASSERT_GT(wav.size(), 44u);
        std::string head(wav.begin(), wav.begin() + 44);
        for (const int at : {4, 40})  // the sizes, the engine's own
            for (int i = 0; i < 4; ++i) head[std::size_t(at + i)] = BuilderHeader()[std::size_t(at + i)];
        EXPECT_EQ(head, BuilderHeader());
    }
    EXPECT_EQ(dialogs->shown().size(), 0u);
    EXPECT_TRUE(fatals.empty());
    e.reset();
    fs::remove_all(copy);
}

// Data never made, or looked for where there are none: the teacher reads that
// they are missing, what is at the path they were looked for in and why
// there, and a command that makes them without removing anything: for the
// path itself where it is absent or an empty folder, else for a folder of
// the teacher's choosing. The engine stays silent.
TEST_F(EngineFixture, MissingDataAreReportedWithWhatIsThereAndACommandThatRemovesNothing) {
    const fs::path program = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path absent = writeDir / "no data", empty = writeDir / "empty", file = writeDir / "notes.txt",
                   dangling = writeDir / "stick";
    const std::string builder = "bash scripts/build-speechdata.sh " + program.string();
    const std::string missing = "Les donn\xC3\xA9" "es de la voix manquent : ";
    const std::string after = " \xC2\xBB, puis relancez le programme. Le programme reste muet.";
    const auto fills = [&](const std::string& folder, const std::string& state, const std::string& command) {
        return missing + "le dossier " + folder + "/" + state +
               ". Pour les faire, lancez dans le dossier du projet \xC2\xAB " + command + after;
    };
    const auto elsewhere = [&](const std::string& path, const std::string& state) {
        return missing + path + state +
               ". Pour les faire, nommez avec NUMBREL_DATA un dossier vide ou qui n'existe pas et lancez dans le "
               "dossier du projet \xC2\xAB NUMBREL_DATA=DOSSIER " + builder +
               " \xC2\xBB, puis relancez le programme avec ce NUMBREL_DATA. Le programme reste muet.";
    };
    struct Case {
        const char* name;
        fs::path setting;
        const char* environment;  // NUMBREL_DATA, or nullptr
        std::string expected;
    } cases[] = {
        {"a setting naming no folder", absent, nullptr,
         fills(absent.string(), " n'existe pas", "NUMBREL_DATA='" + absent.string() + "' " + builder)},
        {"NUMBREL_DATA naming no folder", {}, absent.c_str(),
         fills(absent.string(), " n'existe pas (NUMBREL_DATA le nomme)", "NUMBREL_DATA='" + absent.string() + "' " + builder)},
        {"an empty folder", empty, nullptr, fills(empty.string(), " est vide", "NUMBREL_DATA=" + empty.string() + " " + builder)},
        {"none beside the program", {}, nullptr,
         fills((program / "speechdata").string(),
               " n'existe pas (il est cherch\xC3\xA9 \xC3\xA0 c\xC3\xB4t\xC3\xA9 du programme)", builder)},
        {"NUMBREL_DATA naming a file", {}, file.c_str(),
         elsewhere(file.string(), " est un fichier, pas un dossier (NUMBREL_DATA le nomme)")},
        {"a link to nothing", dangling, nullptr, elsewhere(dangling.string(), " est un lien vers un dossier qui n'existe pas")},
    };
    ASSERT_FALSE(fs::exists(program / "speechdata"));
    auto* dialogs = static_cast<ui::ScriptedDialogs*>(&app.dialogs());
    for (const auto& c : cases) {
        fs::create_directories(empty);
        std::ofstream(file) << "Ada\n";
        if (!fs::is_symlink(dangling)) fs::create_symlink(writeDir / "gone", dangling);
        if (c.environment) ::setenv("NUMBREL_DATA", c.environment, 1);
        else ::unsetenv("NUMBREL_DATA");
        dialogs->clearShown();
        auto e = make(c.setting);
        ::unsetenv("NUMBREL_DATA");
        EXPECT_FALSE(e->ready()) << c.name;
        ASSERT_EQ(dialogs->shown().size(), 1u) << c.name;
        EXPECT_EQ(dialogs->shown()[0].text, c.expected) << c.name;
        EXPECT_EQ(e->damageReport(), c.expected) << c.name;
        e->SpeakText("Non");
        EXPECT_EQ(silent->plays(), 0) << c.name;
        EXPECT_TRUE(fatals.empty()) << c.name;
    }
    // A folder this account cannot search: what it holds cannot be seen.
    const fs::path locked = writeDir / "locked";
    fs::create_directories(locked / "speechdata");
    const std::string expected = "Les donn\xC3\xA9" "es de la voix ne peuvent pas \xC3\xAAtre lues : le dossier " +
                                 (locked / "speechdata").string() +
                                 "/ ne peut pas \xC3\xAAtre lu (l'acc\xC3\xA8s est refus\xC3\xA9). Le programme reste muet.";
    const int got = fuzz::runLockedOut(locked, [&] {
        auto e = make(locked / "speechdata");
        return e->damageReport() == expected && !e->ready() ? 0 : 1;
    });
    if (got < 0) GTEST_SKIP() << "no account here is locked out of a folder";
    EXPECT_EQ(got, 0) << "expected: " << expected;
}

// Samples that are missing or empty, in an enciphered folder or a plain one:
// the rest is spoken, and the damage is told once, in French, at start-up.
TEST_F(EngineFixture, MissingSamplesAreSkippedAndReportedOnceAtStartUp) {
    const fs::path copy = test::CopyOfSmallData("missing");
    std::string nonCode;
    std::vector<Segment> maison;
    {
        auto ok = make(copy);
        EXPECT_EQ(ok->damageReport(), "");
        nonCode = ok->core().wordList().find("NON")->code;
        ok->core().setDryRun(true);
        ok->core().buildUtterance("MAISON");
        maison = ok->core().lastWord();
    }
    ASSERT_GE(maison.size(), 2u);
    ASSERT_TRUE(IsEnciphered(maison[0].folder));
    // Folders dated before the data's record of their counts, as the builder
    // leaves them: removing a file dates its folder anew, so it is listed.
    const auto recorded = fs::last_write_time(copy / kDataSettingsFile);
    for (int code = 1; code <= 15; ++code)
        fs::last_write_time(copy / FolderOfCode(code), recorded - std::chrono::seconds(1));
    const fs::path gone = copy / (FolderOfCode(maison[0].folder) + maison[0].name + ".PCM");
    fs::remove(gone);
    std::ofstream(copy / "parlun" / (nonCode + ".PCM"), std::ios::trunc);  // empty

    auto* dialogs = static_cast<ui::ScriptedDialogs*>(&app.dialogs());
    dialogs->clearShown();
    auto e = make(copy);
    ASSERT_TRUE(e->ready());
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_NE(dialogs->shown()[0].text.find("Les donn\xC3\xA9" "es de la voix sont incompl\xC3\xA8tes : 1 fichier"),
              std::string::npos)
        << dialogs->shown()[0].text;
    EXPECT_NE(dialogs->shown()[0].text.find(gone.string()), std::string::npos);
    // With the command that makes them whole again, as for damaged data.
    EXPECT_TRUE(dialogs->shown()[0].text.ends_with("). Les mots qui en ont besoin seront dits en partie." +
                                                  RemakeAdvice(copy)))
        << dialogs->shown()[0].text;
    EXPECT_EQ(e->damageReport(), dialogs->shown()[0].text);

    e->ReadAloud("Non maison");
    e->SpeakText("Non");
    EXPECT_EQ(silent->plays(), 2);
    EXPECT_TRUE(fatals.empty());
    // Nothing more while speaking but the empty sample, which is there (not
    // counted as missing) and told when first asked for.
    ASSERT_EQ(dialogs->shown().size(), 2u);
    EXPECT_NE(dialogs->shown()[1].text.find((copy / "parlun" / (nonCode + ".PCM")).string() +
                                            " ne peut pas \xC3\xAAtre lu (il est vide)"),
              std::string::npos)
        << dialogs->shown()[1].text;
    // The word lost its first syllable only; the rest was laid.
    e->core().buildUtterance("MAISON");
    EXPECT_GT(e->core().utteranceEnd(), SpeechCore::kStart + 11 + 100);
    fs::remove_all(copy);
}

// A sample that is there but cannot be read (a folder or a link to nothing
// in its place, a FIFO, a device, a file far too big, an empty one): the
// start-up check, which only counts names, does not see it, so the teacher
// hears of it when it is first asked for, once, naming the file and why; the
// rest is still spoken. Every sample made so (data copied with links from a
// stick that is gone, or cut short to nothing on a full one) is told the
// same way rather than leaving the voice silent.
TEST_F(EngineFixture, ASampleThatCannotBeReadIsReportedWhenFirstAskedFor) {
    using fuzz::FileShape;
    struct Case {
        std::optional<FileShape> shape;  // nullopt: an empty file
        bool everySample;
    } cases[] = {
        {FileShape::Folder, false},   {FileShape::DanglingLink, false}, {FileShape::LinkLoop, false},
        {FileShape::Fifo, false},     {FileShape::Device, false},       {FileShape::TooBig, false},
        {std::nullopt, false},        {FileShape::Folder, true},        {FileShape::DanglingLink, true},
        {std::nullopt, true},
    };
    auto* dialogs = static_cast<ui::ScriptedDialogs*>(&app.dialogs());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.shape ? fuzz::shapeName(*c.shape) : "empty") + (c.everySample ? ", every sample" : ""));
        const fs::path copy = test::CopyOfSmallData("unreadable");
        std::string nonCode;
        {
            auto ok = make(copy);
            nonCode = ok->core().wordList().find("NON")->code;
        }
        const fs::path sample = copy / "parlun" / (nonCode + ".PCM");
        std::vector<fs::path> samples;
        for (const auto& e : fs::recursive_directory_iterator(copy))
            if (e.path().extension() == ".PCM" && (c.everySample || e.path() == sample)) samples.push_back(e.path());
        for (const auto& p : samples) {
            if (c.shape) ASSERT_TRUE(fuzz::makeShape(*c.shape, p, "", ui::kSpeechListLimit)) << p;
            else fs::resize_file(p, 0);
        }
        dialogs->clearShown();
        ::alarm(60);  // a sample that waits stops the test here
        auto e = make(copy);
        ASSERT_TRUE(e->ready());
        EXPECT_EQ(dialogs->shown().size(), 0u) << dialogs->shown()[0].text;
        e->SpeakText("Non");
        e->ReadAloud("Non, Non");
        ::alarm(0);
        EXPECT_EQ(silent->plays(), 3);
        EXPECT_TRUE(fatals.empty());
        EXPECT_EQ(dialogs->shown().size(), 1u) << "told once, when first asked for";
        const std::string text = dialogs->shown().empty() ? std::string() : dialogs->shown()[0].text;
        const std::string head = "Les donn\xC3\xA9" "es de la voix sont ab\xC3\xAEm\xC3\xA9" "es : le fichier " +
                                 sample.string() + " ne peut pas \xC3\xAAtre lu (";
        const std::string tail = "). Les mots qui en ont besoin seront dits en partie." + RemakeAdvice(copy);
        EXPECT_EQ(text.substr(0, head.size()), head) << text;
        EXPECT_GT(text.size(), head.size() + tail.size() + 2) << text;  // the cause stands between them
        if (!c.shape) {
            EXPECT_EQ(text, head + "il est vide" + tail);
        }
        EXPECT_EQ(text.substr(text.size() - std::min(text.size(), tail.size())), tail) << text;
        EXPECT_EQ(e->damageReport(), text);
        e.reset();
        fs::remove_all(copy);
    }
}

// The installed data are only read; each running copy writes its own WAV.
// The settings name the data folder twice, each on a line of its own:
// settings that would not read back as they were written are not written,
// and the note says why, instead of a file written that the engine then
// refuses to read (a name so long, past what the system opens, that they
// would pass the 64 KB they are read back at) or reads shifted (a name
// holding a line break: read back as two lines, the samples would be looked
// for in "0", and the voice would be silent). The voice goes on with the
// settings it meant: from a folder whose name holds a line break it speaks
// as from any other.
TEST_F(EngineFixture, SettingsItCouldNotReadBackAreNotWritten) {
    std::string tooLong = "/";
    while (tooLong.size() < ui::kSpeechHeaderLimit / 2) tooLong += "./";
    const DataCopy lineBreak("voix\nde la classe");
    const struct Case {
        const char* what;
        fs::path data;
        const char* cause;
        bool speaks;
    } cases[] = {
        {"a name too long", tooLong + "speechdata",
         "le fichier dépasserait 64 Ko et le programme ne pourrait plus le lire", false},
        {"a name with a line break", lineBreak.path,
         "le nom du dossier des données de la voix contient un saut de ligne, qu'une ligne du fichier ne peut pas "
         "garder",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(writeDir);
        auto e = make(c.data);
        EXPECT_FALSE(fs::exists(writeDir / "default.txt"));
        EXPECT_NE(e->window().Edit1->text().find("default.txt ne peut pas être écrit (" + std::string(c.cause) +
                                                 ") : la voix garde ses réglages sans lui."),
                  std::string::npos)
            << e->window().Edit1->text().substr(0, 300);
        if (!c.speaks) continue;
        ASSERT_TRUE(e->ready());
        EXPECT_EQ(e->damageReport(), "");
        e->SpeakText("Nonsansron");
        const auto wav = readFile(e->wavPath());
        int voiced = 0;
        for (std::size_t i = 44; i < wav.size(); ++i) voiced += wav[i] != SampleStore::kSilence;
        EXPECT_GT(voiced, 1000);
    }
}

TEST_F(EngineFixture, TheDataFolderIsOnlyReadAndTheWavIsPerProcess) {
    const fs::path copy = test::CopyOfSmallData("readonly");
    const auto before = fs::last_write_time(copy);
    const fs::path home = writeDir / "home";
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    fs::path wav;
    {
        auto out = std::make_unique<SilentOutput>();
        Engine::Options o;
        o.dataFolder = copy;
        o.onFatal = [this](const std::string& m) { fatals.push_back(m); };
        Engine e(app, std::move(out), o);
        ASSERT_TRUE(e.ready());
        e.SpeakText("Non");
        wav = e.wavPath();
        EXPECT_EQ(e.configPath(), home / "config" / "numbrel" / "default.txt");
        EXPECT_EQ(wav.parent_path(), home / "cache" / "numbrel");
        EXPECT_TRUE(IsRunsSoundName(wav.filename().string(), ::getpid())) << wav;
        EXPECT_TRUE(fs::exists(e.configPath()));
        EXPECT_TRUE(fs::exists(wav));
    }
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("XDG_CACHE_HOME");
    EXPECT_FALSE(fs::exists(wav));  // removed with its engine
    EXPECT_FALSE(fs::exists(copy / "default.txt"));
    EXPECT_EQ(fs::last_write_time(copy), before);
    fs::remove_all(copy);
}

// A device whose plays last their sound's time on the program's clock, and
// a desktop whose wait for events lets that clock run: the engine's wait
// for the end of play looks at the events every 5 ms of it, where the user's
// click comes in at its moment.
struct TimedDevice : AudioOutput, ui::Platform {
    explicit TimedDevice(ui::ManualClock& c) : clock(c) {}
    void play(const AudioFormat& f, std::span<const std::uint8_t> pcm, EndHandler) override {
        plays.push_back(clock.nowMs());
        until = clock.nowMs() + SilentOutput::Duration(f, pcm.size()).count() / 1000.0;
    }
    void stop() override {
        if (busy()) stoppedAt = clock.nowMs();
        until = clock.nowMs();
    }
    bool busy() const override { return clock.nowMs() < until; }
    void waitForEvents(int ms) override {
        clock.advance(ms);
        if (clickAt && clock.nowMs() >= *clickAt) {
            clickAt.reset();
            clickedAt = clock.nowMs();
            click();
        }
    }
    ui::ManualClock& clock;
    double until = 0;
    std::vector<double> plays;  // when each play started
    std::optional<double> clickAt, clickedAt, stoppedAt;
    std::function<void()> click;
};

// "Stop/Haut" while a sentence of a reading plays with input blocked, in a
// handler that reads until the user stops it: the sound ends at the next look
// at the events (5 ms), the reading's other sentences and what the handler
// then asks are not played. Left alone, the same reading plays whole.
TEST_F(EngineFixture, AStopClickedWhileASentencePlaysSilencesItAtOnce) {
    auto* clock = static_cast<ui::ManualClock*>(&app.clock());
    auto out = std::make_unique<TimedDevice>(*clock);
    TimedDevice& device = *out;
    Engine e(app, std::move(out), options(test::SmallSpeechData()));
    ASSERT_TRUE(e.ready());
    app.setPlatform(&device);
    ui::Form form(app, "Tutor", "Tutor");
    form.show();
    auto* listen = form.add<ui::Button>("Listen");
    auto* stop = form.add<ui::Button>("Stop");
    stop->interrupts = true;
    bool stopped = false;
    stop->onClick = [&] { stopped = true; };
    listen->onClick = [&] {
        ui::Application::UserWait reading(app, [&] { return stopped; });
        e.ReadAloud("Nonsansron, Nonsansron, Nonsansron");
        e.SpeakText("Nonsansron");
    };
    device.click = [&] { app.userClick(*stop); };
    for (const bool clicked : {false, true}) {
        SCOPED_TRACE(clicked ? "stopped" : "left alone");
        stopped = false;
        device.plays.clear();
        device.stoppedAt.reset();
        device.clickedAt.reset();
        if (clicked) device.clickAt = clock->nowMs() + 200;
        app.userClick(*listen);
        app.processMessages();
        EXPECT_FALSE(app.inputBlocked());
        EXPECT_EQ(stopped, clicked);
        if (!clicked) {
            EXPECT_EQ(device.plays.size(), 4u);
            EXPECT_FALSE(device.stoppedAt);
            continue;
        }
        ASSERT_TRUE(device.clickedAt);
        ASSERT_TRUE(device.stoppedAt) << "the sentence played to its end";
        EXPECT_LE(*device.stoppedAt - *device.clickedAt, 5);
        EXPECT_EQ(device.plays.size(), 1u);
        EXPECT_FALSE(e.playing());
    }
    app.setPlatform(nullptr);
}

TEST(SilentDevice, TakesTheUtterancesRealDurationWhenAsked) {
    AudioFormat f;  // 44,100 one-byte samples a second
    EXPECT_EQ(SilentOutput::Duration(f, 44100).count(), 1000000);
    std::vector<std::uint8_t> pcm(4410, 0x80);  // 100 ms
    int ends = 0;
    SilentOutput atOnce;
    atOnce.play(f, pcm, [&](PlayEnd, std::size_t) { ++ends; });
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(atOnce.busy());
    SilentOutput timed(SilentOutput::RealDuration);
    const auto start = std::chrono::steady_clock::now();
    timed.play(f, pcm, [&](PlayEnd, std::size_t) { ++ends; });
    EXPECT_TRUE(timed.busy());
    while (timed.busy()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    timed.play(f, pcm, nullptr);
    timed.stop();
    EXPECT_FALSE(timed.busy());
}

// A sound key is taken only where the text is made of keys: "Multiplie" in
// a sentence is the verb, from its own whole-word recording.
TEST_F(EngineFixture, FreeTextNeverTakesAWordForASoundKey) {
    auto e = make();
    std::vector<std::vector<Segment>> words;
    e->core().setLayHook([&](const std::vector<SpeechCore::LaidSample>& laid) {
        words.emplace_back();
        for (const auto& s : laid) words.back().push_back(s.segment);
    });
    struct Case {
        bool read;
        const char* text;
        int folderOfFirstWord;
    } cases[] = {
        {false, "multiplie", 5},                  // the key: "multiplié par"
        {true, "multiplie ", 5},
        {true, "Non, 21 Nonsansron", 5},          // keys and numbers between them
        {true, "Multiplie le nombre", 4},         // free text: the verb, whole
        {false, "Multiplie par maison", 4},
        {true, "Non, maison", 4},
    };
    for (const auto& c : cases) {
        words.clear();
        c.read ? e->ReadAloud(c.text) : e->SpeakText(c.text);
        ASSERT_FALSE(words.empty()) << c.text;
        ASSERT_FALSE(words[0].empty()) << c.text;
        EXPECT_EQ(words[0][0].folder, c.folderOfFirstWord) << c.text;
    }
}

TEST_F(EngineFixture, AnyFrenchWordIsSpokenFromSyllables) {
    auto e = make();
    e->ReadAloud("maison");
    e->core().setDryRun(true);
    e->core().buildUtterance("MAISON");
    ASSERT_FALSE(e->core().lastWord().empty());
    for (const auto& s : e->core().lastWord()) EXPECT_FALSE(s.name.empty());
    e->core().buildUtterance("FEN\xEATRE");
    for (const auto& s : e->core().lastWord()) EXPECT_FALSE(s.name.empty());
}

// The engine's own files hold only values it makes itself: a folder that
// takes no file (full, read-only, or holding something else by that name)
// never costs the voice. The engine goes on with the values it meant to
// write, writes its WAV file in the system's temporary folder instead, and
// notes the cause in French in its hidden window.
TEST_F(EngineFixture, TheVoiceWorksWhereItsOwnFilesCannotBeWritten) {
    struct Case {
        const char* what;
        bool readOnly;
        bool cacheOnly;  // the cache folder on the small file system, the configuration elsewhere
        std::function<void(const fs::path&)> prepare;
        const char* cause;
        const char* file;
        const char* cacheHome = "";  // XDG_CACHE_HOME under the small file system (cacheOnly)
    };
    const Case cases[] = {
        {"full disk", false, false, [](const fs::path& d) { nb::test::fill(d); }, "le disque est plein", "default.txt"},
        {"read-only folder", true, false, [](const fs::path&) {}, "l'écriture n'est pas permise", "default.txt"},
        {"FIFO in place of the settings", false, false,
         [](const fs::path& d) {
             fs::create_directories(d / "numbrel");
             ::mkfifo((d / "numbrel" / "default.txt").c_str(), 0644);
         },
         "pas un fichier ordinaire", "default.txt"},
        {"full cache folder", false, true, [](const fs::path& d) { nb::test::fill(d); }, "le disque est plein",
         "Buffer11025x16-"},
        // Each file's note gives its own cause, not the other folder's.
        {"settings a folder, the cache folder's holder a file", false, true,
         [](const fs::path& d) {
             fs::create_directories(d.parent_path() / "config" / "numbrel" / "default.txt");
             fs::permissions(d.parent_path() / "config" / "numbrel", fs::perms(0700));
             std::ofstream(d / "home") << "x";
         },
         "default.txt ne peut pas être écrit (ce n'est pas un fichier ordinaire)", "Buffer11025x16-", "home"},
    };
    const fs::path data = test::SmallSpeechData();
    const fs::path disk = writeDir / "disk";
    const SharedTemp shared(writeDir / "tmp");  // where the sound goes instead
    for (const auto& c : cases) {
        fs::create_directories(disk);
        const auto got = nb::test::onSmallFileSystem(disk, 64, c.readOnly, [&] {
            c.prepare(disk);
            Engine::Options o = options(data);
            o.writeFolder = disk / "numbrel";
            if (c.cacheOnly) {
                o.writeFolder.clear();
                ::setenv("XDG_CONFIG_HOME", (writeDir / "config").c_str(), 1);
                ::setenv("XDG_CACHE_HOME", (*c.cacheHome ? disk / c.cacheHome : disk).c_str(), 1);
            }
            auto out = std::make_unique<SilentOutput>();
            SilentOutput* device = out.get();
            Engine e(app, std::move(out), o);
            e.SpeakText("Non");
            std::error_code ec;
            const bool wav = fs::file_size(e.wavPath(), ec) > SampleStore::kHeaderSize && !ec;
            return "ready=" + std::to_string(e.ready()) + " plays=" + std::to_string(device->plays()) +
                   " fatal=" + std::to_string(fatals.size()) + " wav=" + std::to_string(wav) + " damage=" +
                   e.damageReport() + "\nnote=" + e.window().Edit1->text();
        });
        if (!got) GTEST_SKIP() << "no small file system can be mounted here";
        EXPECT_NE(got->find("ready=1 plays=1 fatal=0 wav=1 damage=\n"), std::string::npos) << c.what << ": " << *got;
        EXPECT_NE(got->find(c.cause), std::string::npos) << c.what << ": " << *got;
        EXPECT_NE(got->find(c.file), std::string::npos) << c.what << ": " << *got;
        fs::remove_all(disk);
        fs::remove_all(writeDir / "config");
    }
}

// The WAV files of runs that ended without removing theirs (killed) are
// removed at start, in the cache folder and in the spare sound folder of the
// system's temporary folder alike, by the names of this program's runs and
// of its earlier ones (without the part of their own). A run holds its file
// locked for its life: one no run holds is an ended run's whatever process
// has its id here (pid 1 always lives, and a run killed as pid 1 of a PID
// namespace of its own leaves one so named). Those a run holds locked (a run
// of another PID namespace, whose id means nothing here), those of earlier
// runs whose process runs (they locked nothing), what is not a regular file
// of this account's own by those names (a FIFO, a link, a folder, another
// account's file) and other names stay, and so does everything in a spare
// folder that is not this account's own (another account may have put it
// there).
TEST_F(EngineFixture, TheWavFilesOfEndedRunsAreRemovedAtStart) {
    const SharedTemp shared(writeDir / "tmp");
    const fs::path spare = shared.accountFolder();
    struct Case {
        const char* what;
        fs::path folder;
        fs::perms mode;
        bool removed;
    };
    const Case cases[] = {
        {"the cache folder", writeDir, fs::perms(0755), true},
        {"the spare sound folder", spare, fs::perms(0700), true},
        {"a spare folder open to other accounts", spare, fs::perms(0777), false},
    };
    const std::string ended = std::to_string(nb::test::endedProcessId());
    for (const auto& c : cases) {
        shared.empty();
        fs::create_directories(c.folder);
        fs::permissions(c.folder, c.mode);
        const fs::path left[] = {c.folder / ("Buffer11025x16-" + ended + ".wav"),
                                 c.folder / ("Buffer11025x16-" + ended + "-Ab12Cd.wav"),
                                 c.folder / "Buffer11025x16-1-Ab12Cd.wav"};
        const fs::path held = c.folder / ("Buffer11025x16-" + ended + "-Zz99Yy.wav");
        const fs::path fifo = c.folder / ("Buffer11025x16-" + ended + "-Ff00Ff.wav");
        const fs::path link = c.folder / ("Buffer11025x16-" + ended + "-Ll00Ll.wav");
        const fs::path folder = c.folder / ("Buffer11025x16-" + ended + "-Dd00Dd.wav");
        const fs::path theirs = c.folder / ("Buffer11025x16-" + ended + "-Tt00Tt.wav");
        const fs::path notes = writeDir / "notes.txt";
        const fs::path kept[] = {c.folder / "Buffer11025x16-1.wav",
                                 held,
                                 c.folder / ("Buffer11025x16-" + ended + ".wav.old"),
                                 c.folder / ("Buffer11025x16-" + ended + "x.wav"),
                                 c.folder / ("Buffer11025x16-" + ended + "-Ab12C.wav")};
        for (const auto& l : left) std::ofstream(l) << std::string(4096, 'x');
        for (const auto& k : kept) std::ofstream(k) << "x";
        std::ofstream(notes) << "mes notes";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
        fs::create_symlink(notes, link);
        fs::create_directory(folder);
        std::ofstream(theirs) << "x";
        // Only root gives a file to another account.
        const bool theirsMade = ::chown(theirs.c_str(), 65534, 65534) == 0;
        const int lock = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(::flock(lock, LOCK_EX), 0);
        {
            auto e = make();
            ASSERT_TRUE(e->ready()) << c.what;
            for (const auto& l : left) EXPECT_EQ(fs::exists(l), !c.removed) << c.what << ": " << l;
            for (const auto& k : kept) EXPECT_TRUE(fs::exists(k)) << c.what << ": " << k;
            EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo) << c.what;
            EXPECT_EQ(fs::symlink_status(link).type(), fs::file_type::symlink) << c.what;
            EXPECT_EQ(fs::symlink_status(folder).type(), fs::file_type::directory) << c.what;
            EXPECT_EQ(nb::test::fileBytes(notes), "mes notes") << c.what;
            if (theirsMade) {
                EXPECT_TRUE(fs::exists(theirs)) << c.what << ": another account's file";
            }
        }
        ::close(lock);
        for (const auto& l : left) fs::remove(l);
        for (const auto& k : kept) fs::remove(k);
        for (const auto& p : {fifo, link, folder, theirs, notes}) fs::remove(p);
    }
}

// Where the cache folder takes no file, the sound goes to this account's own
// folder in the system's temporary folder, which every account writes in. A
// folder of that name that another account made, one open to other
// accounts, a link or a file in its place is never written in, and what a
// link there names (the pupil's notes) stays as it was: the sound is written
// in a folder of this account's own beside it, and the voice speaks.
TEST_F(EngineFixture, TheSpareSoundFolderIsThisAccountsOwn) {
    const SharedTemp shared(writeDir / "tmp");
    const fs::path wanted = shared.accountFolder();
    const fs::path pupil = writeDir / "pupil", notes = pupil / "notes.txt";
    const std::string wavName = "Buffer11025x16-" + std::to_string(::getpid()) + ".wav";
    const std::string earlier = wanted.string() + ".Ab12Cd", notesFolder = wanted.string() + ".notes-2025";
    // A folder open to all, holding a link named as the next sound file to the pupil's notes.
    const auto openWithLink = [&] {
        return ::mkdir(wanted.c_str(), 0777) == 0 && ::chmod(wanted.c_str(), 0777) == 0 &&
               ::symlink(notes.c_str(), (wanted / wavName).c_str()) == 0;
    };
    struct Case {
        const char* what;
        std::function<bool()> prepare;  // false: cannot be made here
        std::string folder;             // where the sound goes; empty: a new folder beside the name
        std::string leftAlone = {};     // a folder beside it that stays empty
    };
    const Case cases[] = {
        {"nothing there", [] { return true; }, wanted.string()},
        {"this account's own folder", [&] { return ::mkdir(wanted.c_str(), 0700) == 0; }, wanted.string()},
        {"this account's folder open to others, a link in it", openWithLink, ""},
        {"another account's folder open to all, a link in it",
         [&] { return nb::test::asAnotherAccount([&] { return openWithLink() ? 0 : 1; }) == 0; }, ""},
        {"a link to the pupil's folder in its place", [&] { return ::symlink(pupil.c_str(), wanted.c_str()) == 0; },
         ""},
        {"a file in its place", [&] { return bool(std::ofstream(wanted) << "x"); }, ""},
        {"a folder open to others and this account's own beside it",
         [&] { return openWithLink() && ::mkdir(earlier.c_str(), 0700) == 0; }, earlier},
        // Beside a name taken, only a folder of this account's own of the
        // name's own pattern is taken: not another account's, nor one
        // whose name only begins like it.
        {"a file in its place, another account's folder open to all beside it",
         [&] {
             return bool(std::ofstream(wanted) << "x") &&
                    nb::test::asAnotherAccount([&] { return ::mkdir(earlier.c_str(), 0777) == 0 ? 0 : 1; }) == 0;
         },
         "", earlier},
        {"a file in its place, a folder of this account's own with a longer name beside it",
         [&] { return bool(std::ofstream(wanted) << "x") && ::mkdir(notesFolder.c_str(), 0700) == 0; }, "",
         notesFolder},
    };
    const fs::path notAFolder = writeDir / "cache-file";
    std::ofstream(notAFolder) << "x";
    const ScopedEnv config("XDG_CONFIG_HOME", (writeDir / "config").c_str());
    const ScopedEnv cache("XDG_CACHE_HOME", notAFolder.c_str());  // the cache folder cannot be made
    std::vector<std::string> notMade;
    for (const auto& c : cases) {
        shared.empty();
        fs::remove_all(pupil);
        fs::create_directories(pupil);
        std::ofstream(notes) << "mes notes";
        if (!c.prepare()) {
            notMade.push_back(c.what);
            continue;
        }
        Engine::Options o = options(test::SmallSpeechData());
        o.writeFolder.clear();
        auto out = std::make_unique<SilentOutput>();
        SilentOutput* device = out.get();
        fs::path wav;
        {
            Engine e(app, std::move(out), o);
            ASSERT_TRUE(e.ready()) << c.what;
            e.SpeakText("Non");
            EXPECT_EQ(device->plays(), 1) << c.what;
            wav = e.wavPath();
            EXPECT_EQ(nb::test::fileBytes(wav).substr(0, 4), "RIFF") << c.what << ": " << wav;
            EXPECT_EQ(folderKind(wav.parent_path()), "private") << c.what << ": " << wav;
            if (c.folder.empty()) {
                const std::string at = wav.parent_path().string();
                EXPECT_TRUE(at.size() == wanted.string().size() + 7 && at.starts_with(wanted.string() + "."))
                    << c.what << ": " << wav;
            } else {
                EXPECT_EQ(wav.parent_path(), fs::path(c.folder)) << c.what;
            }
            EXPECT_NE(e.window().Edit1->text().find(wav.string()), std::string::npos)
                << c.what << ": " << e.window().Edit1->text();
            if (!c.leftAlone.empty()) {
                EXPECT_EQ(nb::test::entries(c.leftAlone), 0u) << c.what;
            }
        }
        EXPECT_FALSE(fs::exists(wav)) << c.what;  // removed with its engine
        EXPECT_EQ(nb::test::fileBytes(notes), "mes notes") << c.what;
        EXPECT_EQ(nb::test::entries(pupil), 1u) << c.what;
    }
    if (!notMade.empty()) GTEST_SKIP() << "not made here (no other account to run as): " << notMade.front();
}

// With no home folder, the engine's settings and sound go to one folder per
// account in the system's temporary folder, made by this account and open to
// no other; one that is not its own is never written in.
TEST_F(EngineFixture, WithNoHomeItsFilesGoToAFolderOfThisAccountsOwn) {
    const SharedTemp shared(writeDir / "tmp");
    const fs::path wanted = shared.accountFolder();
    const fs::path notes = writeDir / "notes.txt";
    struct Case {
        const char* what;
        std::function<bool()> prepare;  // false: cannot be made here
        bool wantedUsed;
    };
    const Case cases[] = {
        {"nothing there", [] { return true; }, true},
        {"this account's folder open to others, links in it",
         [&] {
             fs::create_directories(wanted);
             fs::permissions(wanted, fs::perms(0777));
             fs::create_symlink(notes, wanted / "default.txt");
             fs::create_symlink(notes, wanted / ("Buffer11025x16-" + std::to_string(::getpid()) + ".wav"));
             return true;
         },
         false},
        {"this account's folder that others may read",
         [&] { return ::mkdir(wanted.c_str(), 0755) == 0 && ::chmod(wanted.c_str(), 0755) == 0; }, false},
        {"another account's folder closed to others",
         [&] { return nb::test::asAnotherAccount([&] { return ::mkdir(wanted.c_str(), 0700) == 0 ? 0 : 1; }) == 0; },
         false},
    };
    const ScopedEnv home("HOME", nullptr), config("XDG_CONFIG_HOME", nullptr), cache("XDG_CACHE_HOME", nullptr);
    std::vector<std::string> notMade;
    for (const auto& c : cases) {
        shared.empty();
        std::ofstream(notes) << "mes notes";
        if (!c.prepare()) {
            notMade.push_back(c.what);
            continue;
        }
        Engine::Options o = options(test::SmallSpeechData());
        o.writeFolder.clear();
        Engine e(app, std::make_unique<SilentOutput>(), o);
        ASSERT_TRUE(e.ready()) << c.what;
        e.SpeakText("Non");
        const fs::path folder = e.configPath().parent_path();
        EXPECT_EQ(folder == wanted, c.wantedUsed) << c.what << ": " << folder;
        EXPECT_TRUE(folder.string().starts_with(wanted.string())) << c.what << ": " << folder;
        EXPECT_EQ(folderKind(folder), "private") << c.what << ": " << folder;
        EXPECT_EQ(e.wavPath().parent_path(), folder) << c.what;
        EXPECT_TRUE(nb::test::fileBytes(e.configPath()).starts_with(test::SmallSpeechData().string() + "/\r\n"))
            << c.what;
        EXPECT_EQ(nb::test::fileBytes(e.wavPath()).substr(0, 4), "RIFF") << c.what;
        EXPECT_EQ(nb::test::fileBytes(notes), "mes notes") << c.what;
        EXPECT_EQ(e.window().Edit1->text(), "") << c.what;
    }
    if (!notMade.empty()) GTEST_SKIP() << "not made here (no other account to run as): " << notMade.front();
}

// With XDG_CONFIG_HOME and XDG_CACHE_HOME in folders every account writes in
// (0777, no sticky bit), another account may rename away what this
// account's first run made at "numbrel" and put there, before the next run,
// its own folder (open to all, or closed), a link to it, or a link to a
// folder of this account's elsewhere: the next start takes none of them, as
// the spare folder is taken. Its settings and sound go to a folder of this
// account's own beside the name, the voice speaks, and what the other
// account put there gets nothing. The folder a run makes is closed to
// others; one of this account's found open to them is not taken either.
TEST_F(EngineFixture, FoldersFoundAtStartAreTakenOnlyWhenTheyAreThisAccountsOwn) {
    const fs::path config = writeDir / "class-config", cache = writeDir / "class-cache";
    const fs::path elsewhere = writeDir / "open", theirs = elsewhere / "theirs";  // the other account's folder
    const fs::path pupil = writeDir / "pupil", notes = pupil / "notes.txt";
    // Run as the other account: the first run's folder renamed away, then `put` at its name.
    const auto asOther = [](std::function<bool(const fs::path&)> put) {
        return [put](const fs::path& name) {
            return nb::test::asAnotherAccount([&] {
                       const fs::path away = name.string() + "-moved";
                       return ::rename(name.c_str(), away.c_str()) == 0 && put(name) ? 0 : 1;
                   }) == 0;
        };
    };
    struct Case {
        const char* what;
        std::function<bool(const fs::path&)> put;  // false: cannot be made here
        bool taken;                                // the folder at the name is written in
    };
    const Case cases[] = {
        {"this account's folder, as its first run made it", [](const fs::path&) { return true; }, true},
        {"another account's folder open to all",
         asOther([](const fs::path& n) { return ::mkdir(n.c_str(), 0777) == 0 && ::chmod(n.c_str(), 0777) == 0; }),
         false},
        {"another account's folder closed to others",
         asOther([](const fs::path& n) { return ::mkdir(n.c_str(), 0700) == 0; }), false},
        {"a link to another account's folder",
         asOther([&](const fs::path& n) {
             return (::mkdir(theirs.c_str(), 0777) == 0 || errno == EEXIST) && ::chmod(theirs.c_str(), 0777) == 0 &&
                    ::symlink(theirs.c_str(), n.c_str()) == 0;
         }),
         false},
        {"a link to a folder of this account's own",
         asOther([&](const fs::path& n) { return ::symlink(pupil.c_str(), n.c_str()) == 0; }), false},
        {"this account's folder open to others", [](const fs::path& n) { return ::chmod(n.c_str(), 0755) == 0; },
         false},
    };
    const ScopedEnv configHome("XDG_CONFIG_HOME", config.c_str()), cacheHome("XDG_CACHE_HOME", cache.c_str());
    std::vector<std::string> notMade;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const fs::path& d : {config, cache, elsewhere, pupil}) {
            fs::remove_all(d);
            fs::create_directories(d);
            ::chmod(d.c_str(), 0777);
        }
        ::chmod(pupil.c_str(), 0755);
        std::ofstream(notes) << "mes notes";
        {
            auto first = makeInTheUsersFolders();
            first->SpeakText("Non");
            EXPECT_EQ(first->configPath().parent_path(), config / "numbrel");
            EXPECT_EQ(first->wavPath().parent_path(), cache / "numbrel");
        }
        EXPECT_EQ(folderKind(config / "numbrel"), "private");
        EXPECT_EQ(folderKind(cache / "numbrel"), "private");
        if (!c.put(config / "numbrel") || !c.put(cache / "numbrel")) {
            notMade.push_back(c.what);
            continue;
        }
        // What is at the names (through a link too): each file's size and
        // time of its last write, as they were before the start.
        const auto contents = [](const fs::path& dir) {
            std::map<std::string, std::string> files;
            std::error_code ec;
            for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
                files[it->path().filename()] =
                    std::to_string(fs::file_size(it->path(), ec)) + " bytes, written at " +
                    std::to_string(fs::last_write_time(it->path(), ec).time_since_epoch().count());
            return files;
        };
        const auto configBefore = contents(config / "numbrel"), cacheBefore = contents(cache / "numbrel");
        auto e = makeInTheUsersFolders();
        ASSERT_TRUE(e->ready());
        e->SpeakText("Non");
        EXPECT_EQ(silent->plays(), 1);
        for (const auto& [file, home] : {std::pair(e->configPath(), config), std::pair(e->wavPath(), cache)}) {
            const fs::path name = home / "numbrel", at = file.parent_path();
            if (c.taken) {
                EXPECT_EQ(at, name);
            } else {
                const std::string a = at.string(), n = name.string();
                EXPECT_TRUE(a.size() == n.size() + 7 && a.starts_with(n + ".")) << file;
                EXPECT_EQ(folderKind(at), "private") << file;
            }
        }
        // What is at the name gets nothing, nor what a link there leads to.
        if (!c.taken) {
            EXPECT_EQ(contents(config / "numbrel"), configBefore);
            EXPECT_EQ(contents(cache / "numbrel"), cacheBefore);
        }
        EXPECT_TRUE(nb::test::fileBytes(e->configPath()).starts_with(test::SmallSpeechData().string() + "/\r\n"));
        EXPECT_EQ(nb::test::fileBytes(e->wavPath()).substr(0, 4), "RIFF");
        EXPECT_EQ(e->window().Edit1->text(), "");
        EXPECT_EQ(nb::test::entries(pupil), 1u);
        EXPECT_EQ(nb::test::fileBytes(notes), "mes notes");
        if (fs::exists(theirs)) {
            EXPECT_EQ(nb::test::entries(theirs), 0u);
        }
    }
    if (!notMade.empty()) GTEST_SKIP() << "not made here (no other account to run as): " << notMade.front();
}


// In a shared temporary folder without the sticky bit, another account may
// rename this account's folder away once it is in use and put its own
// folder, or a link to it, at the name: the sound still goes to the folder
// that was checked, wherever it now is, and is removed from there at the
// end; the other account's folder gets nothing.
TEST_F(EngineFixture, TheSpareSoundFolderIsWrittenAsItWasChecked) {
    const fs::path dir = writeDir / "tmp-open";  // open to all, no sticky bit
    const fs::path wanted = dir / ("numbrel-" + std::to_string(::geteuid()));
    const fs::path moved = dir / "moved", theirs = dir / "theirs";
    const ScopedEnv tmpdir("TMPDIR", dir.c_str());
    const fs::path notAFolder = writeDir / "cache-file";
    fs::create_directories(writeDir);
    std::ofstream(notAFolder) << "x";
    const ScopedEnv config("XDG_CONFIG_HOME", (writeDir / "config").c_str());
    const ScopedEnv cache("XDG_CACHE_HOME", notAFolder.c_str());  // the sound goes to the spare folder
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "a link to the other account's folder" : "the other account's folder");
        fs::remove_all(dir);
        fs::create_directories(dir);
        ::chmod(dir.c_str(), 0777);
        auto e = makeInTheUsersFolders();
        ASSERT_TRUE(e->ready());
        e->SpeakText("Non");
        const fs::path wav = e->wavPath();
        ASSERT_EQ(wav.parent_path(), wanted);
        const int swapped = nb::test::asAnotherAccount([&] {
            if (::rename(wanted.c_str(), moved.c_str()) != 0) return 1;
            if (link) return ::mkdir(theirs.c_str(), 0777) == 0 && ::symlink(theirs.c_str(), wanted.c_str()) == 0 ? 0 : 2;
            return ::mkdir(wanted.c_str(), 0777) == 0 ? 0 : 3;
        });
        if (swapped < 0) GTEST_SKIP() << "no other account to run as";
        ASSERT_EQ(swapped, 0);
        const fs::path other = link ? theirs : wanted;
        e->SpeakText("Nonsansron");
        EXPECT_EQ(silent->plays(), 2);
        EXPECT_EQ(nb::test::entries(other), 0u);
        const auto bytes = readFile(moved / wav.filename());
        ASSERT_GT(bytes.size(), 44u);
        EXPECT_EQ(bytes.size(), 44u + le32(bytes, 40));
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
        e.reset();
        EXPECT_FALSE(fs::exists(moved / wav.filename())) << "removed with its engine";
        EXPECT_EQ(nb::test::entries(other), 0u);
    }
}

// A run of its own beside the test's, in a child process: as `unshare --pid
// --fork` starts a program when asked (ownPidNamespace: the first process,
// pid 1, of a PID namespace of its own), with the same files, and with every
// lock failing when asked (withoutLocks, nb::test::makeLocksFail). `body`
// runs there and calls its argument with a report while its engine lives;
// the report comes back from start(), and the run waits there until finish()
// lets it end, or kill() kills it (SIGKILL, as a power cut or a closed
// session ends it). start() gives nullopt where no such run can be made.
class RunOfItsOwn {
public:
    struct How {
        bool ownPidNamespace = false;
        bool withoutLocks = false;
    };
    using Body = std::function<void(const std::function<void(const std::string&)>& report)>;
    explicit RunOfItsOwn(How how) : how_(how) {}
    ~RunOfItsOwn() { finish(); }
    RunOfItsOwn(const RunOfItsOwn&) = delete;
    RunOfItsOwn& operator=(const RunOfItsOwn&) = delete;

    std::optional<std::string> start(const Body& body) {
        int report[2], go[2], end[2];
        if (::pipe(report) != 0 || ::pipe(go) != 0 || ::pipe(end) != 0) return std::nullopt;
        std::fflush(nullptr);
        outer_ = ::fork();
        if (outer_ == 0) {
            ::close(report[0]);
            ::close(go[1]);
            ::close(end[1]);
            ::setpgid(0, 0);  // the test ends the whole group if the run hangs
            if (how_.ownPidNamespace && ::unshare(CLONE_NEWPID) != 0) ::_exit(77);
            if (how_.withoutLocks && !nb::test::makeLocksFail()) ::_exit(77);
            const pid_t first = ::fork();
            if (first == 0) {
                ::close(end[0]);
                body([&](const std::string& r) {
                    const std::string line = r + "\n";
                    (void)!::write(report[1], line.data(), line.size());
                    char c;
                    (void)!::read(go[0], &c, 1);
                });
                ::_exit(0);
            }
            // The test's word: 'k' kills the run where it is; any other lets it end.
            char word = 0;
            (void)!::read(end[0], &word, 1);
            if (word == 'k') ::kill(first, SIGKILL);
            int status = 0;
            ::waitpid(first, &status, 0);
            ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : word == 'k' ? 0 : 3);
        }
        ::close(report[1]);
        ::close(go[0]);
        ::close(end[0]);
        go_ = go[1];
        end_ = end[1];
        std::string got;
        pollfd p{report[0], POLLIN, 0};
        while (got.find('\n') == std::string::npos && ::poll(&p, 1, 60000) == 1) {
            char buf[512];
            const ssize_t n = ::read(report[0], buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, std::size_t(n));
        }
        ::close(report[0]);
        if (got.find('\n') == std::string::npos) {
            if (finish() == 77) return std::nullopt;
            return "the run ended without a report: " + got;
        }
        return got.substr(0, got.find('\n'));
    }

    // Lets the run end; its exit status (a run that hung is killed).
    int finish() { return end('x'); }
    // Kills the run (its engine never ends); once this returns, no process of it is left.
    int kill() { return end('k'); }

private:
    int end(char word) {
        if (outer_ <= 0) return -1;
        // Bytes, not the pipes' ends: a run started later holds a copy of
        // these ends too. The run's own end is closed only once it is over:
        // a run to be killed would otherwise end on its own first.
        if (word != 'k' && go_ >= 0) (void)!::write(go_, &word, 1);
        if (end_ >= 0) {
            (void)!::write(end_, &word, 1);
            ::close(end_);
            end_ = -1;
        }
        int status = 0;
        for (int i = 0; i < 6000 && ::waitpid(outer_, &status, WNOHANG) == 0; ++i) ::usleep(10000);
        if (::waitpid(outer_, &status, WNOHANG) == 0) {
            ::kill(-outer_, SIGKILL);
            ::waitpid(outer_, &status, 0);
        }
        outer_ = -1;
        if (go_ >= 0) ::close(go_);
        go_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 256;
    }

    How how_;
    pid_t outer_ = -1;
    int go_ = -1, end_ = -1;
};

// Runs of PID namespaces of their own (each its namespace's process 1) beside
// a run of this one, all with the same folders: each sound file is its own
// run's (its name no other run's), none is removed while its run lives, and
// each is removed when its run ends.
TEST_F(EngineFixture, RunsOfOtherPidNamespacesKeepTheirOwnSoundFiles) {
    auto here = make();
    here->SpeakText("Non");
    const fs::path mine = here->wavPath();
    ASSERT_TRUE(fs::exists(mine));
    const auto body = [&](const std::function<void(const std::string&)>& report) {
        auto e = make();
        e->SpeakText("Nonsansron");
        report(std::to_string(::getpid()) + " " + e->wavPath().string());
    };
    RunOfItsOwn first({.ownPidNamespace = true}), second({.ownPidNamespace = true});
    const auto one = first.start(body);
    if (!one) GTEST_SKIP() << "no PID namespace can be made here";
    const auto two = second.start(body);
    ASSERT_TRUE(two);
    ASSERT_TRUE(one->starts_with("1 ")) << *one;
    ASSERT_TRUE(two->starts_with("1 ")) << *two;
    const fs::path a = one->substr(2), b = two->substr(2);
    EXPECT_NE(a, b);
    for (const fs::path& p : {a, b}) {
        EXPECT_TRUE(IsRunsSoundName(p.filename().string(), 1)) << p;
        EXPECT_EQ(nb::test::fileBytes(p).substr(0, 4), "RIFF") << p;
    }
    EXPECT_TRUE(fs::exists(mine)) << "removed by a run of another PID namespace";
    EXPECT_EQ(first.finish(), 0);
    EXPECT_EQ(second.finish(), 0);
    EXPECT_FALSE(fs::exists(a));
    EXPECT_FALSE(fs::exists(b));
    EXPECT_TRUE(fs::exists(mine));
    here->SpeakText("Non");
    EXPECT_EQ(nb::test::fileBytes(mine).substr(0, 4), "RIFF");
}

// A run killed while it was pid 1 of a PID namespace of its own leaves its
// sound file, which no run holds: the next start removes it, whether it runs
// here (where pid 1 is the system's first process, which lives) or as pid 1
// of a namespace of its own (where pid 1 is itself). A live run's file, of
// another namespace, stays all along.
TEST_F(EngineFixture, TheSoundFileOfARunKilledAsPidOneGoesWithTheNextStartInAnyNamespace) {
    const RunOfItsOwn::Body speak = [&](const std::function<void(const std::string&)>& report) {
        auto e = make();
        e->SpeakText("Nonsansron");
        report(e->wavPath().string());
    };
    RunOfItsOwn live({.ownPidNamespace = true});
    const auto liveWav = live.start(speak);
    if (!liveWav) GTEST_SKIP() << "no PID namespace can be made here";
    for (const bool laterInItsOwn : {false, true}) {
        SCOPED_TRACE(laterInItsOwn ? "the next start pid 1 of a namespace of its own" : "the next start here");
        RunOfItsOwn killed({.ownPidNamespace = true});
        const auto wav = killed.start(speak);
        ASSERT_TRUE(wav);
        ASSERT_TRUE(IsRunsSoundName(fs::path(*wav).filename().string(), 1)) << *wav;
        killed.kill();
        ASSERT_TRUE(fs::exists(*wav)) << "not left by the killed run";
        if (laterInItsOwn) {
            RunOfItsOwn later({.ownPidNamespace = true});
            const auto seen = later.start([&](const std::function<void(const std::string&)>& report) {
                const auto e = make();
                report(fs::exists(*wav) ? "kept" : "removed");
            });
            EXPECT_EQ(seen, "removed");
            EXPECT_EQ(later.finish(), 0);
        } else {
            const auto e = make();
            EXPECT_FALSE(fs::exists(*wav));
        }
        EXPECT_TRUE(fs::exists(*liveWav)) << "a live run's file removed";
    }
    EXPECT_EQ(live.finish(), 0);
    EXPECT_FALSE(fs::exists(*liveWav));
}

// Where locks fail (flock answers ENOLCK, as on some network file systems),
// each run that speaks has one sound file, its own, removed when it ends,
// three runs one after another alike. A run killed there leaves its file,
// which the next start removes by its process id, which no process has any
// more; the file of a process that runs (unlocked, as every file is there)
// stays.
TEST_F(EngineFixture, WhereLocksFailEachRunHasOneSoundFileAndThoseOfEndedRunsGo) {
    const SharedTemp shared(writeDir / "tmp");  // where the sound would go in its place
    (void)test::SmallSpeechData();              // made here, where locks work
    const auto soundFiles = [&](const fs::path& dir) {
        std::size_t n = 0;
        for (const auto& f : fs::directory_iterator(dir))
            n += f.path().filename().string().starts_with("Buffer11025x16-");
        return n;
    };
    fs::create_directories(writeDir);
    const fs::path living = writeDir / ("Buffer11025x16-" + std::to_string(::getpid()) + "-Lv00Lv.wav");
    std::ofstream(living) << "x";
    const RunOfItsOwn::Body speak = [&](const std::function<void(const std::string&)>& report) {
        auto e = make();
        e->SpeakText("Non");
        e->SpeakText("Nonsansron");
        const bool own = IsRunsSoundName(e->wavPath().filename(), ::getpid());
        report(std::to_string(soundFiles(writeDir)) + " " + std::to_string(own) + " " +
               std::to_string(silent->plays()) + " note=" + e->window().Edit1->text() + "|" + e->wavPath().string());
    };
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        RunOfItsOwn r({.withoutLocks = true});
        const auto got = r.start(speak);
        if (!got) GTEST_SKIP() << "locks cannot be made to fail here";
        EXPECT_EQ(got->substr(0, got->find('|')), "2 1 2 note=");  // its own and the living process's
        EXPECT_EQ(r.finish(), 0);
        EXPECT_EQ(soundFiles(writeDir), 1u);
    }
    RunOfItsOwn killed({.withoutLocks = true});
    const auto got = killed.start(speak);
    ASSERT_TRUE(got);
    const fs::path wav = got->substr(got->find('|') + 1);
    killed.kill();
    ASSERT_TRUE(fs::exists(wav)) << "not left by the killed run";
    const auto seen = nb::test::inChildProcess(nb::test::makeLocksFail, [&] {
        const auto e = make();
        return std::string(fs::exists(wav) ? "kept" : "removed");
    });
    EXPECT_EQ(seen, "removed");
    EXPECT_TRUE(fs::exists(living));
    EXPECT_EQ(soundFiles(writeDir), 1u);
    EXPECT_FALSE(fs::exists(shared.accountFolder())) << "the sound went to the spare folder";
}

// Under a mask that takes the owner's own rights (umask 0277), the folders
// the engine makes and the files it writes there stay its own to write: a
// second start writes its settings again, and every utterance its sound, as
// an account of the machine (not root, whom no right stops) runs it, with a
// home folder and without.
TEST_F(EngineFixture, UnderAMaskThatTakesTheOwnersRightsItsFilesStayWritable) {
    const DataCopy copy("other-account");  // readable by the other account
    const fs::path& data = copy.path;
    const fs::path home = writeDir / "home";
    const SharedTemp shared(writeDir / "tmp");
    for (const bool withHome : {true, false}) {
        SCOPED_TRACE(withHome ? "with a home folder" : "without a home folder");
        shared.empty();
        fs::remove_all(home);
        fs::create_directories(home);
        ::chown(home.c_str(), 65534, 65534);
        const ScopedEnv h("HOME", withHome ? home.c_str() : nullptr);
        const ScopedEnv config("XDG_CONFIG_HOME", nullptr), cache("XDG_CACHE_HOME", nullptr);
        const auto got = reportAsAnotherAccount([&] {
            ::umask(0277);
            std::string r;
            for (int start = 1; start <= 2; ++start) {
                const auto e = makeInTheUsersFolders(data);
                e->SpeakText("Non");
                e->SpeakText("Nonsansron");
                const auto wav = readFile(e->wavPath());
                const bool whole = wav.size() > 44 && wav.size() == 44 + le32(wav, 40);
                r += "start " + std::to_string(start) + ": ready=" + std::to_string(e->ready()) +
                     " plays=" + std::to_string(silent->plays()) + " wav=" + std::to_string(whole) + " settings=" +
                     std::to_string(nb::test::fileBytes(e->configPath()).starts_with(data.string() + "/\r\n")) +
                     " note=" + e->window().Edit1->text() + "\n";
            }
            return r;
        });
        if (!got) GTEST_SKIP() << "no other account to run as";
        EXPECT_EQ(*got, "start 1: ready=1 plays=2 wav=1 settings=1 note=\n"
                        "start 2: ready=1 plays=2 wav=1 settings=1 note=\n");
    }
}

// With no folder of its own to be had (the temporary folder closed to this
// account, another account's folder open to all at its name, no home), the
// engine writes nothing anywhere, not even in the folder open to all that
// holds its name, notes why, and speaks.
TEST_F(EngineFixture, WithNoFolderOfItsOwnItWritesNothing) {
    const fs::path tmp = writeDir / "closed-tmp";  // this test's, closed to the other account
    const fs::path theirs = tmp / "numbrel-65534";
    fs::create_directories(theirs);
    ::chmod(tmp.c_str(), 0755);
    ::chmod(theirs.c_str(), 0777);
    const DataCopy copy("other-account");  // readable by the other account
    const fs::path& data = copy.path;
    const ScopedEnv tmpdir("TMPDIR", tmp.c_str());
    const ScopedEnv home("HOME", nullptr), config("XDG_CONFIG_HOME", nullptr), cache("XDG_CACHE_HOME", nullptr);
    const auto got = reportAsAnotherAccount([&] {
        const auto e = makeInTheUsersFolders(data);
        e->SpeakText("Non");
        return "ready=" + std::to_string(e->ready()) + " plays=" + std::to_string(silent->plays()) +
               "\nnote=" + e->window().Edit1->text();
    });
    if (!got) GTEST_SKIP() << "no other account to run as";
    EXPECT_TRUE(got->starts_with("ready=1 plays=1\n")) << *got;
    EXPECT_NE(got->find("Le fichier " + (theirs / "default.txt").string() +
                        " ne peut pas être écrit (l'écriture n'est pas permise dans ce dossier)"),
              std::string::npos)
        << *got;
    EXPECT_NE(got->find("Le fichier " + (theirs / "Buffer11025x16-").string()), std::string::npos) << *got;
    EXPECT_NE(got->find("la voix parle sans lui"), std::string::npos) << *got;
    EXPECT_EQ(nb::test::entries(theirs), 0u);
    EXPECT_EQ(nb::test::entries(tmp), 1u);
}

}  // namespace
}  // namespace nb::speech
