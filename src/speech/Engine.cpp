#include "speech/Engine.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sstream>
#include <unistd.h>

#include <utility>

#include "speech/Cp1252.h"
#include "speech/DataFolder.h"
#include "speech/NumberWords.h"
#include "speech/TextPasses.h"
#include "ui/FileReading.h"
#include "ui/FileWrites.h"

namespace nb::speech {

namespace fs = std::filesystem;

TForm1::TForm1(ui::Application& app) : ui::Form(app, "Form1", kCaption) {
    Label1 = add<ui::Label>("Label1");
    Label4 = add<ui::Label>("Label4");
    Edit1 = add<ui::Edit>("Edit1");
    Label1->setText("");
    Label4->setText("");
}

namespace {
struct Counter {
    int& n;
    explicit Counter(int& x) : n(x) { ++n; }
    ~Counter() { --n; }
    Counter(const Counter&) = delete;
    Counter& operator=(const Counter&) = delete;
};

std::string folderText(const fs::path& p) {
    std::string s = p.string();
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

// A path as the shell reads it: quoted when it holds more than plain characters.
std::string shellWord(const std::string& s) {
    bool plain = !s.empty();
    for (unsigned char c : s)
        if (!std::isalnum(c) && !std::strchr("/._-+,=:", c)) plain = false;
    if (plain) return s;
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The command that makes the data at `data` (run in the project's folder),
// as scripts/run.sh runs it for the data beside the program; data found
// elsewhere are named to it by NUMBREL_DATA.
std::string dataCommand(DataFolderFrom from, const fs::path& data, const fs::path& program) {
    const std::string script = "bash scripts/build-speechdata.sh " + shellWord(program.string());
    return from == DataFolderFrom::Program ? script : "NUMBREL_DATA=" + shellWord(data.string()) + " " + script;
}

// What to do about damaged data (UTF-8): the data script makes again the
// data it made when one of their files is not as its record has it.
std::string remakeAdvice(DataFolderFrom from, const fs::path& data, const fs::path& program) {
    return Cp1252ToUtf8(" Pour les refaire, lancez dans le dossier du projet \xAB ") + dataCommand(from, data, program) +
           Cp1252ToUtf8(" \xBB, puis relancez le programme.");
}

// The long time text of the clock's wall time (HH:MM:SS).
std::string longTimeText(double ole) {
    double frac = ole - std::floor(ole);
    long secs = std::lround(frac * 86400.0) % 86400;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", secs / 3600, (secs / 60) % 60, secs % 60);
    return buf;
}
}  // namespace

Engine::Engine(ui::Application& app, std::unique_ptr<AudioOutput> output, Options options)
    : app_(app),
      output_(output ? std::move(output) : std::make_unique<SilentOutput>()),
      options_(std::move(options)),
      core_(options_.storeSize) {
    random_ = [this](int n) { return int(rng_() % unsigned(n)); };
    SpeechCore::Hooks hooks;
    hooks.pump = [this] { app_.processMessages(); };
    hooks.status = [this](const std::string& s) { setStatus(window().Label1, s); };
    hooks.status2 = [this](const std::string& s) { setStatus(window().Label4, s); };
    core_.setHooks(std::move(hooks));
    if (options_.startLater)
        app_.post([this, alive = std::weak_ptr<int>(alive_)] {
            if (!alive.expired()) principale();
        });
    else principale();
}

Engine::~Engine() {
    // The WAV file is this run's own: wav_ removes it, since nothing else
    // reads it afterwards.
    if (output_) output_->stop();
}

TForm1& Engine::window() {
    // Made when the engine starts (or at an earlier use): a program that
    // starts it later shows its first window without waiting for this one.
    if (!form_) form_ = std::make_unique<TForm1>(app_);
    return *form_;
}

void Engine::setStatus(ui::Label* l, const std::string& cpText) { l->setText(Cp1252ToUtf8(cpText)); }

std::string Engine::NumberToWords(long long n) { return FrenchNumberWords(n); }

void Engine::fatal(const std::string& message) {
    ready_ = false;
    const std::string text = Cp1252ToUtf8(message);
    window().Edit1->setText(text);
    if (options_.onFatal) {
        options_.onFatal(text);
        return;
    }
    app_.messageBox(text, "Numbrel", ui::MsgButtons::Ok, ui::MsgIcon::Error);
    std::exit(EXIT_FAILURE);
}

// ---------------------------------------------------------------- start-up

void Engine::principale() {
    window();
    try {
        writeEngineConfig();
        readEngineConfig();
        SpeechPause = 10;
        if (reportMissingData()) return;
        engineStartup();
    } catch (const SpeechFatalError& e) {
        fatal(e.what());
    } catch (const SpeechIoError& e) {
        // The engine stays silent; the user sees why. The path and the
        // cause are UTF-8 already.
        ready_ = false;
        showDamage(Cp1252ToUtf8("Les donn\xE9" "es de la voix sont ab\xEEm\xE9" "es : le fichier ") + e.what() +
                   Cp1252ToUtf8(" ne peut pas \xEAtre lu") + (e.cause().empty() ? "" : " (" + e.cause() + ")") + "." +
                   remakeAdvice(dataFrom_, dataFolder_, programFolder_) + " Le programme reste muet.");
    } catch (const std::exception& e) {
        ready_ = false;
        reportDamage("La voix ne peut pas d\xE9marrer : " + std::string(e.what()) + ". Le programme reste muet.");
    }
}

void Engine::reportDamage(const std::string& cpText) { showDamage(Cp1252ToUtf8(cpText)); }

void Engine::showDamage(const std::string& utf8Text) {
    damage_ = utf8Text;
    app_.messageBox(damage_, "Numbrel", ui::MsgButtons::Ok, ui::MsgIcon::Warning);
}

void Engine::noteSampleFault() {
    if (auto f = core_.takeSampleFault())
        sampleDamage_ = Cp1252ToUtf8("Les donn\xE9" "es de la voix sont ab\xEEm\xE9" "es : le fichier ") + f->path +
                        Cp1252ToUtf8(" ne peut pas \xEAtre lu (") + f->cause +
                        Cp1252ToUtf8("). Les mots qui en ont besoin seront dits en partie.") +
                        remakeAdvice(dataFrom_, dataFolder_, programFolder_);
}

// Shown when the outermost request is done, with input free again: never in
// the middle of an utterance or of a reading that holds input off.
void Engine::showSampleFault() {
    if (depth_ != 0 || sampleDamage_.empty()) return;
    showDamage(std::exchange(sampleDamage_, std::string()));
}

// Data never made (the program started before them), or looked for where
// there are none: the teacher reads what is at the path where they were
// looked for and why there. Where the script can fill the path (nothing
// there, an empty folder), the command that makes them there, as
// scripts/run.sh runs it; elsewhere (a file, a link to nothing), the same
// command for a folder of the teacher's choosing, since the script never
// removes what it did not make. The paths are the system's own bytes, put in
// as they are.
bool Engine::reportMissingData() {
    enum class At { Data, Absent, Empty, File, NotAFolder, DanglingLink, Unreadable } at = At::Data;
    std::error_code ec, linkEc;
    const fs::file_status st = fs::status(dataFolder_, ec);
    int cause = 0;
    if (st.type() == fs::file_type::not_found) {
        at = fs::is_symlink(fs::symlink_status(dataFolder_, linkEc)) ? At::DanglingLink : At::Absent;
    } else if (ec) {
        at = At::Unreadable;
        cause = ec.value();
    } else if (st.type() == fs::file_type::regular) {
        at = At::File;
    } else if (st.type() != fs::file_type::directory) {
        at = At::NotAFolder;
    } else {
        fs::directory_iterator entries(dataFolder_, ec);
        if (ec) {
            at = At::Unreadable;
            cause = ec.value();
        } else if (entries == fs::directory_iterator()) {
            at = At::Empty;
        }
    }
    if (at == At::Data) return false;
    ready_ = false;
    const std::string where = dataFrom_ == DataFolderFrom::Environment ? " (NUMBREL_DATA le nomme)"
                              : dataFrom_ == DataFolderFrom::Program   ? " (il est cherch\xE9 \xE0 c\xF4t\xE9 du programme)"
                                                                       : "";
    const std::string script = "bash scripts/build-speechdata.sh " + shellWord(programFolder_.string());
    const std::string end = " \xBB, puis relancez le programme. Le programme reste muet.";
    std::string text;
    if (at == At::Absent || at == At::Empty) {
        const std::string command = dataCommand(dataFrom_, dataFolder_, programFolder_);
        text = Cp1252ToUtf8("Les donn\xE9" "es de la voix manquent : le dossier ") + folderText(dataFolder_) +
               Cp1252ToUtf8(std::string(at == At::Empty ? " est vide" : " n'existe pas") + where +
                            ". Pour les faire, lancez dans le dossier du projet \xAB ") +
               command + Cp1252ToUtf8(end);
    } else if (at == At::Unreadable) {
        const std::string why = cause == EACCES || cause == EPERM ? "l'acc\xE8s est refus\xE9"
                                                                   : "erreur de lecture (code " + std::to_string(cause) + ")";
        text = Cp1252ToUtf8("Les donn\xE9" "es de la voix ne peuvent pas \xEAtre lues : le dossier ") +
               folderText(dataFolder_) + Cp1252ToUtf8(" ne peut pas \xEAtre lu (" + why + ")" + where +
                                                      ". Le programme reste muet.");
    } else {
        const std::string what = at == At::File           ? " est un fichier, pas un dossier"
                                 : at == At::DanglingLink ? " est un lien vers un dossier qui n'existe pas"
                                                          : " n'est pas un dossier";
        text = Cp1252ToUtf8("Les donn\xE9" "es de la voix manquent : ") + dataFolder_.string() +
               Cp1252ToUtf8(what + where +
                            ". Pour les faire, nommez avec NUMBREL_DATA un dossier vide ou qui n'existe pas et "
                            "lancez dans le dossier du projet \xAB NUMBREL_DATA=DOSSIER ") +
               script + Cp1252ToUtf8(" \xBB, puis relancez le programme avec ce NUMBREL_DATA. Le programme reste muet.");
    }
    showDamage(text);
    return true;
}

void Engine::writeEngineConfig() {
    programFolder_ = ProgramFolder();
    dataFolder_ = ResolveDataFolder(options_.dataFolder, &dataFrom_);
    core_.setBaseFolder(dataFolder_);
    core_.setSampleFolder(dataFolder_);
    // The installed data are only read; two running copies never share a WAV.
    // The folders are held as they were had: their files are written there
    // whatever is put at their names later.
    const bool given = !options_.writeFolder.empty();
    configFolder_ = given ? MadeFolder(options_.writeFolder) : UserConfigFolder();
    wavFolder_ = given ? configFolder_ : UserCacheFolder();
    configPath_ = configFolder_.path / kConfigFile;
    // What killed runs left grows with every one of them, in the spare
    // folder too when a run had to write there.
    removeEndedRunsWavs(wavFolder_);
    if (const ui::OwnFolder spare = ExistingAccountTempFolder(); !spare.error && spare.path != wavFolder_.path)
        removeEndedRunsWavs(spare);
    const std::string folder = folderText(dataFolder_);
    configLines_ = {folder, "0", "0", "0", "0", "0", "0", folder, "0", "0"};
    std::string text;
    for (const auto& l : configLines_) text += l + "\r\n";
    // A folder that could not be had gives its own error, not the missing
    // file's: FileRewrite writes nothing there, nor in a folder that is not
    // the account's own. Settings longer than it reads back (a data folder's
    // name of tens of kilobytes) are not written, nor a data folder's name
    // that holds a line break: read back, its line would be two, every line
    // after it would shift, and the samples would be looked for in "0".
    std::string whyNot;
    if (text.size() > ui::kSpeechHeaderLimit) {
        whyNot = ui::whyTooBigToReadBack(ui::kSpeechHeaderLimit);
    } else if (folder.find('\n') != std::string::npos) {
        whyNot = "le nom du dossier des données de la voix contient un saut de ligne, qu'une ligne du fichier ne "
                 "peut pas garder";
    } else {
        FileRewrite out(configFolder_, kConfigFile);
        out.write(text.data(), text.size());
        const int err = out.finish();
        if (err) whyNot = ui::whyNotWritten(err);
    }
    configWritten_ = whyNot.empty();
    if (!configWritten_)
        note("Le fichier " + configPath().string() + " ne peut pas être écrit (" + whyNot +
             ") : la voix garde ses réglages sans lui.");
}

void Engine::readEngineConfig() {
    // The file holds only the values just written: when it cannot be read
    // back, those values are taken as they are, and the voice goes on.
    std::array<std::string, 10> lines = configLines_;
    if (configWritten_) {
        const ui::FileRead r = ui::readRegularFile(kConfigFile, ui::kSpeechHeaderLimit, configFolder_.fd());
        if (r.read()) {
            std::istringstream in(r.bytes);
            lines = {};
            for (auto& l : lines) {
                if (!std::getline(in, l)) break;
                if (!l.empty() && l.back() == '\r') l.pop_back();
            }
        } else {
            note("Le fichier " + configPath().string() + " ne peut pas être relu (" + r.cause +
                 ") : la voix garde ses réglages sans lui.");
        }
    }
    auto num = [](const std::string& s) { return std::atoi(s.c_str()); };
    if (!lines[1].empty()) core_.setPauseUnit(num(lines[1]));
    configInts_[0] = num(lines[2]);
    configInts_[1] = num(lines[3]);
    if (!lines[7].empty()) core_.setSampleFolder(fs::path(lines[7]));
    configModes_[0] = static_cast<unsigned char>(num(lines[8]));
    configModes_[1] = static_cast<unsigned char>(num(lines[9]));
}

void Engine::note(const std::string& utf8Text) {
    auto* edit = window().Edit1;
    edit->setText(edit->text().empty() ? utf8Text : edit->text() + "\n" + utf8Text);
}

void Engine::removeEndedRunsWavs(const ui::OwnFolder& folder) {
    // A run holds its sound file locked for its whole life; earlier runs,
    // which locked nothing, are told by their process id.
    ui::removeFilesOfEndedRuns(folder, {kWavPattern}, ui::LockedFor::RunsLife);
    ui::removeFilesOfEndedRuns(folder, {kOldWavPattern});
}

int Engine::writeWav(const std::uint8_t* data, std::size_t n) {
    if (wav_.fd() < 0) {
        wav_ = ui::RunFile(wavFolder_, kWavPrefix, kWavSuffix);
        wavPath_ = wav_.path();
    }
    setStatus(window().Label1, "errore nel file " + std::to_string(wav_.error()));
    app_.processMessages();
    if (wav_.error()) return wav_.error();
    FileRewrite out(wav_.fd());
    out.write(core_.store().header().data(), SampleStore::kHeaderSize);
    out.write(data, n);
    app_.processMessages();
    const int err = out.finish();
    if (err == 0) setStatus(window().Label1, "");
    else setStatus(window().Label1, "errore nel file " + std::to_string(err));
    return err;
}

void Engine::engineStartup() {
    // The configuration was read once, just after it was written.
    window().setCaption(TForm1::kCaption);
    app_.processMessages();
    core_.setSampleRate(44100);
    core_.clearStore(44);
    core_.loadWavHeader(std::uint32_t(core_.store().capacity()));
    core_.setPauseUnit(10);
    core_.setPositions(SpeechCore::kStart, 0);
    playing_ = false;
    core_.clearLists();
    core_.loadLists();
    app_.processMessages();
    core_.setLookupFound(true);
    core_.setKeys(ReadDataKeys(dataFolder_ / kDataSettingsFile));
    core_.loadWordTables();
    app_.processMessages();
    window().hide();
    ready_ = true;
    // Missing samples are skipped when spoken; the user hears of them once,
    // with the command that makes the data whole again.
    if (const auto missing = core_.checkData(); !missing.empty())
        showDamage(Cp1252ToUtf8("Les donn\xE9" "es de la voix sont incompl\xE8tes : " + std::to_string(missing.size()) +
                                " fichier(s) de voix manquent (" + missing.front() +
                                "). Les mots qui en ont besoin seront dits en partie.") +
                   remakeAdvice(dataFrom_, dataFolder_, programFolder_));
}

// ---------------------------------------------------------------- playing

void Engine::stacco(PlayEnd how, std::size_t bytesPlayed) {
    const long long position = 1 + static_cast<long long>(bytesPlayed);
    if (position >= core_.utteranceEnd() || how == PlayEnd::Successful) playing_ = false;
}

void Engine::waitForPlayEnd() {
    while (playing_) {
        app_.processMessages();
        if (!playing_) break;
        // The user has stopped what is being read ("Stop/Haut"): the sound
        // ends now, not at the end of its sentence.
        if (app_.userStopped()) {
            output_->stop();
            playing_ = false;
            break;
        }
        // A play that ended short (stopped, or the device failed) releases
        // the wait rather than hang the program.
        if (!output_->busy()) {
            playing_ = false;
            break;
        }
        app_.platform().waitForEvents(5);
    }
}

void Engine::playUtterance(long long doubledLength) {
    long long n = doubledLength / 2;
    const long long cap = static_cast<long long>(core_.store().capacity());
    if (n > cap) n = cap;
    if (n < 0) n = 0;
    // The header taken at start, never read again: what its file becomes
    // while the program runs never sets an utterance's format.
    core_.store().setHeaderFields(std::uint32_t(n), core_.sampleRate());
    const std::uint8_t* data = core_.store().dataFor(std::size_t(n));

    // A file that could not be written is reported; the utterance is still
    // played from memory. A cache folder that takes no file gives its place
    // to this account's own folder of the system's temporary files, once.
    // A folder that could not be had is never written in.
    if (const int err = writeWav(data, std::size_t(n)); err && !wavMoved_) {
        wavMoved_ = true;
        const std::string why =
            "Le fichier " + wavPath_.string() + " ne peut pas être écrit (" + ui::whyNotWritten(err);
        wav_ = ui::RunFile();
        const ui::OwnFolder spare = AccountTempFolder();
        if (spare.error || spare.path == wavFolder_.path) {
            note(why + ") : la voix parle sans lui.");
        } else {
            removeEndedRunsWavs(spare);
            wavFolder_ = spare;
            writeWav(data, std::size_t(n));
            note(why + ") : la voix écrit " + wavPath_.string() + " à sa place.");
        }
    }

    long long end = std::min(core_.utteranceEnd(), n);
    AudioFormat fmt;
    fmt.sampleRate = core_.sampleRate();
    fmt.channels = core_.store().channels() ? core_.store().channels() : 1;
    fmt.bitsPerSample = core_.store().bitsPerSample() ? core_.store().bitsPerSample() : 8;
    std::span<const std::uint8_t> pcm;
    if (end > 1) pcm = std::span<const std::uint8_t>(data + 1, std::size_t(end - 1));
    if (app_.userStopped()) return;  // stopped while the file was written
    playing_ = true;
    output_->play(fmt, pcm, [this](PlayEnd how, std::size_t played) { stacco(how, played); });
    waitForPlayEnd();
    setStatus(window().Label1, "finito");
}

// ---------------------------------------------------------------- speaking

template <class F>
void Engine::guarded(F&& f) {
    try {
        f();
    } catch (const SpeechFatalError& e) {
        fatal(e.what());
    }
}

void Engine::drainDeferred() {
    while (depth_ == 0 && !deferred_.empty()) {
        Request r = deferred_.front();
        deferred_.erase(deferred_.begin());
        if (r.call == Call::SpeakText) {
            speakNow(r.text);
        } else {
            // Its caller has gone on, but a reading still holds input off.
            ui::Application::InputBlock block(app_);
            readNow(r.text);
        }
    }
}

void Engine::speakText(std::string_view text) {
    if (!ready_) return;
    if (building_) {  // asked while an utterance is being laid: it follows that one
        deferred_.push_back({Call::SpeakText, std::string(text)});
        return;
    }
    speakNow(text);
    drainDeferred();
    showSampleFault();
}

void Engine::readAloud(std::string_view text) {
    {
        ui::Application::InputBlock block(app_);
        if (!ready_) return;
        if (building_) {
            deferred_.push_back({Call::ReadAloud, std::string(text)});
            return;
        }
        readNow(text);
        drainDeferred();
    }
    showSampleFault();
}

void Engine::speakNow(std::string_view utf8) {
    Counter depth(depth_);
    waitForPlayEnd();  // a request made while another utterance plays waits for its end
    app_.processMessages();
    if (app_.userStopped()) return;  // stopped by the user: nothing more is said
    std::string t = Utf8ToCp1252(utf8);
    if (t.empty() || t == " ") t = "lll ";
    t = UpperAscii(t);
    guarded([&] {
        long long n = 0;
        {
            Counter building(building_);
            core_.setSoundKeys(core_.isKeyText(t));
            n = core_.buildUtterance(t);
        }
        noteSampleFault();
        playUtterance(2 * n);
    });
    if (ready_ && !app_.userStopped()) app_.sleep(SpeechPause);
}

void Engine::readNow(std::string_view utf8) {
    Counter depth(depth_);
    if (utf8.empty()) return;
    waitForPlayEnd();
    std::string working = CharacterPass(Utf8ToCp1252(utf8));
    output_->stop();
    const auto sentences = WordPass(working, [this](char c) { return core_.symbolWord(c); });
    // Sound keys only where the whole text is made of them.
    std::string all;
    for (const auto& s : sentences) all += UpperAscii(SpacePunctuation(s)) + " ";
    const bool keys = core_.isKeyText(all);
    int digit = 0;
    for (const auto& s : sentences) {
        // Stopped by the user: the reading ends where it is.
        if (!ready_ || app_.userStopped()) return;
        const std::string t = SpacePunctuation(s);
        if (t.empty()) continue;
        std::string u = UpperAscii(t);
        ArithmeticSettings* settings = arithmeticSettings();
        if (settings && settings->withMessages() && settings->anyAreaSet()) settings->showReading(Cp1252ToUtf8(working));
        if (u == " CARRIED OVER ONE " || u == "CARRIED OVER ONE " || u == "CARRIED OVER ONE" || u == " CARRIED OVER ONE")
            u = "CARRIEDOVERONE ";
        app_.sleep(SpeechPause / 2);
        if (app_.userStopped()) return;
        bool codeWord = false;
        if ((settings && !settings->voiceOn()) || u == " ") {
            digit = CodeWordDigit(longTimeText(app_.clock().oleNow()), digit);
            u = CodeWord(digit, [this] { return random_(24); });
            codeWord = true;
        }
        guarded([&] {
            {
                Counter building(building_);
                core_.setSoundKeys(keys || codeWord);
                core_.buildUtterance(u);
            }
            noteSampleFault();
            playUtterance(core_.utteranceEnd() + core_.writePosition());
        });
    }
}

}  // namespace nb::speech
