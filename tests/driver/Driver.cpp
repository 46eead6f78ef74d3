/*
 * Turns each line of a script into a user action on the application and writes what comes of it to
 * one stream. run reads the lines and hands them to runLine, which finds the control by name, acts
 * on it through the application and drains the event queue, so that the next line meets a settled
 * program. Speech requests and dialogs pile up until a print line, or the end of the run, writes
 * and clears them. The helpers throw on a bad line; runLine turns that into an error message and a
 * false result, and run goes on with the next line.
 */
#include "Driver.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "ui/Headless.h"
#include "ui/StateText.h"

namespace nb::driver {

namespace {

// Rounds that drain allows before it gives up: a handler that keeps posting events then fails the
// line instead of hanging the run.
constexpr int kDrainLimit = 10000;

std::string trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    std::size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// First word and the rest (the rest keeps its inner blanks; one separator is dropped).
std::pair<std::string, std::string> split(const std::string& s) {
    std::size_t sp = s.find(' ');
    if (sp == std::string::npos) return {s, {}};
    return {s.substr(0, sp), s.substr(sp + 1)};
}

// The control's name and the text of a line "verb name text": the text runs
// to the end of the line as written, blanks included.
std::pair<std::string, std::string> nameAndText(const std::string& line, const std::string& verb) {
    // The line starts with its verb, blanks aside, so the first match is the verb itself even if
    // the text contains the word again. A line with nothing after the verb makes the second substr
    // throw, which fails the line.
    std::string afterVerb = line.substr(line.find(verb) + verb.size());
    afterVerb = afterVerb.substr(afterVerb.find_first_not_of(' '));
    return split(afterVerb);
}

// \r \n \t \\ escapes of a text written from code.
std::string unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept as it is.
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        char c = s[++i];
        switch (c) {
            case 'r': out += '\r'; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case '\\': out += '\\'; break;
            default: throw std::runtime_error(std::string("unknown escape \\") + c);
        }
    }
    return out;
}

// The stroke for a name written between braces, without the braces. The fixed names are tried
// first, then function keys, Ctrl with a letter and the digit row; a name that fits none of them
// throws. The third field of a stroke is the digit's place in its row, -1 for the other keys built
// here.
ui::KeyStroke named(const std::string& n) {
    using namespace ui;
    auto key = [](int code, char32_t ch = 0, bool shift = false) { return KeyStroke{code, ch, -1, shift, false}; };
    if (n == "BS") return strokeForChar(U'\b');
    if (n == "RET") return strokeForChar(U'\r');
    if (n == "TAB") return strokeForChar(U'\t');
    if (n == "S+TAB") return key(vk::Tab, U'\t', true);
    if (n == "ESC") return key(vk::Escape, 0x1B);
    if (n == "DEL") return key(vk::Delete);
    if (n == "LEFT") return key(vk::Left);
    if (n == "RIGHT") return key(vk::Right);
    if (n == "UP") return key(vk::Up);
    if (n == "DOWN") return key(vk::Down);
    if (n == "HOME") return key(vk::Home);
    if (n == "END") return key(vk::End);
    if (n == "SHIFT") return key(vk::Shift, 0, true);
    if (n == "SPACE") return strokeForChar(U' ');
    if (n == "{" || n == "}") return strokeForChar(char32_t(n[0]));
    // F alone is too short to match, and F0 or F25 passes the pattern but not the range, so these
    // end as unknown keys. F12 gives vk::F1 + 11.
    if (n.size() >= 2 && n[0] == 'F' && n.find_first_not_of("0123456789", 1) == std::string::npos) {
        int f = std::stoi(n.substr(1));
        if (f >= 1 && f <= 24) return key(vk::F1 + f - 1);
    }
    // The character is the control code of the letter: ^A gives 1, ^C gives 3, ^Z gives 26.
    if (n.size() == 2 && n[0] == '^' && n[1] >= 'A' && n[1] <= 'Z')  // Ctrl and a letter
        return KeyStroke{n[1], char32_t(n[1] - 'A' + 1), -1, false, true};
    // Digit-row keys: {S+3} with Shift (types "3" on AZERTY), {3} without (types what AZERTY puts there).
    static const char32_t azerty[10] = {U'à', U'&', U'é', U'"', U'\'', U'(', U'-', U'è', U'_', U'ç'};
    // d stays 0 for a name that is neither a single character nor S+ and one more, so the digit
    // test below fails and the name is refused. {3} gives a double quote and {S+3} gives 3, both
    // with row 3.
    bool shift = n.size() == 3 && n[0] == 'S' && n[1] == '+';
    char d = shift ? n[2] : (n.size() == 1 ? n[0] : 0);
    if (d >= '0' && d <= '9') {
        int row = d - '0';
        return KeyStroke{'0' + row, shift ? char32_t(d) : azerty[row], row, shift, false};
    }
    throw std::runtime_error("unknown key {" + n + "}");
}

std::string callName(speech::Speech::Call c) {
    return c == speech::Speech::Call::SpeakText ? "SpeakText" : "ReadAloud";
}

// Why the program would ignore the user's action on a control, or nothing.
std::string whyIgnored(const ui::Application& app, const ui::Control& c, bool wantsFocus) {
    // Blocked input is tested first because fate depends on it: a click on a disabled control is
    // reported as held, not ignored, while input is blocked.
    if (app.inputBlocked()) return "input blocked";
    if (!c.showing()) return "hidden";
    if (!c.enabled()) return "disabled";
    if (wantsFocus && !c.canFocus()) return "takes no focus";
    return {};
}

// What becomes of an action the program does not take at once: a click or a
// key made while input is blocked is held and delivered once it is free.
const char* fate(const std::string& why, const std::string& verb) {
    return why == "input blocked" && verb != "focus" ? "held" : "ignored";
}

// Days since 30 Dec 1899 (the clock's wall-clock date) of "YYYY-MM-DD HH:MM:SS".
double oleDate(const std::string& text) {
    int y, mo, d, h, mi, sec;
    char tail;
    // The seventh field is there to catch trailing text: "18:00:00x" converts seven items, so
    // exactly six are required.
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &y, &mo, &d, &h, &mi, &sec, &tail) != 6 || mo < 1 ||
        mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || sec < 0 || sec > 59)
        throw std::runtime_error("date YYYY-MM-DD HH:MM:SS");
    // Days from the civil date (proleptic Gregorian), counted from 1970-01-01.
    const int yy = y - (mo <= 2);
    // January and February count with the year before, which puts the leap day at the end of the
    // counted year. The division must round down for negative years too, hence the 399: yy = -1
    // gives era -1 and yoe 399.
    const int era = (yy >= 0 ? yy : yy - 399) / 400;
    const int yoe = yy - era * 400;
    // Day of a year that starts on 1 March, from 0. For 2000-02-29, yy is 1999, era 4, yoe 399 and
    // doy 337 + 28 = 365; doe is then 146096 and days1970 is 11016. With the 25569 days below that
    // is 36585, and 12:00:00 adds 0.5.
    const int doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long days1970 = long(era) * 146097 + doe - 719468;
    constexpr long k1899To1970 = 25569;
    return double(days1970 + k1899To1970) + (h * 3600 + mi * 60 + sec) / 86400.0;
}

ui::MsgResult msgResult(const std::string& s) {
    if (s == "ok") return ui::MsgResult::Ok;
    if (s == "cancel") return ui::MsgResult::Cancel;
    if (s == "yes") return ui::MsgResult::Yes;
    if (s == "no") return ui::MsgResult::No;
    throw std::runtime_error("message answer must be ok, cancel, yes or no");
}

}  // namespace

// The application, the speech engine and the stream are held by reference and must outlive the
// driver. The service pointers are plain ones that the driver does not delete. Logging must be on,
// since printSince reads the logged requests.
Driver::Driver(ui::Application& app, speech::Speech& speech, std::ostream& out)
    : app_(app), speech_(speech), out_(out) {
    const ui::HeadlessServices services = ui::installHeadlessServices(app_);
    dialogs_ = services.dialogs;
    clock_ = services.clock;
    printer_ = services.printer;
    speech_.setLogging(true);
}

Driver::~Driver() = default;

// The text is decoded first, so that an accented letter is one stroke and not one for each of its
// bytes. In "{BS}" the closing brace is found at 3, the name is the two characters between, and
// the loop goes on after the brace.
std::vector<ui::KeyStroke> Driver::parseKeys(const std::string& text) {
    std::vector<ui::KeyStroke> keys;
    const std::u32string cps = ui::utf8::decode(text);
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (cps[i] != U'{') {
            keys.push_back(ui::strokeForChar(cps[i]));
            continue;
        }
        std::size_t end = cps.find(U'}', i + 2);  // "{}}" names the brace itself
        if (end == std::u32string::npos) throw std::runtime_error("unclosed { in keys");
        keys.push_back(named(ui::utf8::encode(cps.substr(i + 1, end - i - 1))));
        i = end;
    }
    return keys;
}

// Naming the driver's own form, or a control on it, creates it on first use; a script that never
// names it runs without it.
ui::Control& Driver::control(const std::string& name) {
    if (name == "DriverTest" || name.rfind("DriverTest.", 0) == 0) showTestForm();
    ui::Control* c = app_.findControl(name);
    if (!c) throw std::runtime_error("no control " + name + " (or its name is not unique)");
    return *c;
}

// A small form of the driver's own, for scenarios about the toolkit itself.
void Driver::showTestForm() {
    // Created once and kept with the driver, so later lines find the texts and the colour that
    // earlier lines left there.
    if (testForm_) return;
    testForm_ = std::make_unique<ui::Form>(app_, "DriverTest", "DriverTest");
    auto* f = testForm_.get();
    auto* edit = f->add<ui::Edit>("Edit1");
    auto* memo = f->add<ui::Memo>("Memo1");
    auto* label = f->add<ui::Label>("Label1");
    auto* button = f->add<ui::Button>("Button1");
    auto* check = f->add<ui::CheckBox>("CheckBox1");
    edit->setBounds(8, 8, 120, 21);
    memo->setBounds(8, 40, 200, 80);
    label->setBounds(8, 130, 200, 13);
    button->setBounds(8, 150, 75, 25);
    check->setBounds(8, 180, 120, 17);
    button->setCaption("Lire");
    check->setCaption("Rouge");
    // The handlers hold plain pointers to the form's other controls, so these must stay on the
    // form as long as the handlers can run.
    edit->onChange = [label, edit] { label->setCaption(edit->text()); };
    button->onClick = [this, edit] { speech_.SpeakText(edit->text()); };
    check->onClick = [check, edit] { edit->setFontColor(check->checked() ? ui::clRed : ui::clWindowText); };
    f->show();
    edit->setFocus();
}

// Handles events until the application reports itself idle. At least one round runs, even if
// nothing is waiting.
void Driver::drain() {
    for (int i = 0; i < kDrainLimit; ++i) {
        app_.processMessages();
        if (app_.idle()) return;
    }
    throw std::runtime_error("the event queue never drained");
}

// Writes the speech requests, then the dialogs, so the output does not show how the two were
// interleaved. Both logs are cleared, so each entry is written once.
void Driver::printSince() {
    for (const auto& r : speech_.requests()) out_ << "speech: " << callName(r.call) << ' ' << ui::quoteText(r.text) << '\n';
    speech_.clearRequests();
    for (const auto& d : dialogs_->shown()) {
        out_ << "dialog: " << d.kind;
        if (!d.caption.empty()) out_ << ' ' << ui::quoteText(d.caption);
        out_ << ' ' << ui::quoteText(d.text) << '\n';
    }
    dialogs_->clearShown();
}

bool Driver::runLine(const std::string& raw, int number) {
    std::string line = raw;
    // A script with CRLF line ends leaves the \r on the line. type and settext take their text
    // from line, not from the trimmed t, and would pass it on as part of the text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string t = trim(line);
    if (t.empty() || t[0] == '#') return true;
    try {
        auto [verb, rest] = split(t);
        if (verb == "press") {
            ui::Control& c = control(trim(rest));
            // Calls the control's click directly: unlike the click verb, it neither asks
            // whyIgnored nor goes through userClick.
            app_.dispatch([&] { c.click(); });
            drain();
        } else if (verb == "click" || verb == "focus") {
            ui::Control& c = control(trim(rest));
            // Asked before the action, because the action itself may hide or disable the control.
            // The reason is only reported: the action still goes to the application, which decides
            // whether to drop it or hold it.
            const std::string why = whyIgnored(app_, c, verb == "focus");
            if (!why.empty()) out_ << fate(why, verb) << ": " << verb << ' ' << trim(rest) << " (" << why << ")\n";
            if (verb == "click") app_.userClick(c);
            else app_.userFocus(c);
            drain();
        } else if (verb == "type") {
            auto [name, text] = nameAndText(line, verb);
            ui::Control& c = control(name);
            // All keys are parsed before the first is typed, so an unknown name fails the line
            // with nothing typed.
            const std::vector<ui::KeyStroke> keys = parseKeys(text);
            std::size_t ignored = 0;
            std::string firstWhy;
            for (const ui::KeyStroke& k : keys) {
                // Asked again for each key, after the drain of the one before: a key may hide or
                // disable the control, and then only the keys after it are counted. The message
                // gives the first reason.
                const std::string why = whyIgnored(app_, c, false);
                if (!why.empty() && ignored++ == 0) firstWhy = why;
                app_.typeKey(c, k);
                drain();
            }
            if (ignored)
                out_ << fate(firstWhy, verb) << ": type " << name << ": " << ignored << " of " << keys.size() << " keys (" << firstWhy
                     << ")\n";
        } else if (verb == "close") {
            ui::Control& c = control(trim(rest));
            // The kind must be checked before the static_cast below, which would not notice a
            // control that is no form.
            if (c.kind() != ui::Kind::Form) throw std::runtime_error(trim(rest) + " is not a window");
            app_.dispatch([&] { static_cast<ui::Form&>(c).close(); });  // as the window's close box does
            drain();
        } else if (verb == "activate") {
            ui::Control& c = control(trim(rest));
            if (c.kind() != ui::Kind::Form) throw std::runtime_error(trim(rest) + " is not a window");
            // As the window manager does on a click on the title bar: the
            // window's controls see no click, the window becomes the active one.
            if (!c.visible()) out_ << "ignored: activate " << trim(rest) << " (hidden)\n";
            else app_.dispatch([&] { app_.activate(static_cast<ui::Form*>(&c)); });
            drain();
        } else if (verb == "date") {
            clock_->setOle(oleDate(trim(rest)));
        } else if (verb == "settext") {
            auto [name, text] = nameAndText(line, verb);
            ui::Control& c = control(name);
            // Without a text after the name, value is empty and the control is cleared.
            const std::string value = unescape(text);
            app_.dispatch([&] { c.setText(value); });
            drain();
        } else if (verb == "show") {
            ui::Control& c = control(trim(rest));
            if (c.kind() != ui::Kind::Form) throw std::runtime_error(trim(rest) + " is not a window");
            app_.dispatch([&] { static_cast<ui::Form&>(c).show(); });
            drain();
        } else if (verb == "answer") {
            // Answers are queued for dialogs still to come, so this line stands before the action
            // that opens the dialog. For a file or an input the word cancel means no answer, so it
            // cannot be given as a text; for print, only ok confirms.
            auto [what, value] = split(trim(rest));
            if (what == "message") dialogs_->answerMessage(msgResult(value));
            else if (what == "file") dialogs_->answerFile(value == "cancel" ? std::nullopt : std::optional(value));
            else if (what == "input") dialogs_->answerInput(value == "cancel" ? std::nullopt : std::optional(value));
            else if (what == "print") dialogs_->answerPrint(value == "ok");
            else throw std::runtime_error("answer message, file, input or print");
        } else if (verb == "wait") {
            drain();
        } else if (verb == "advance") {
            const int ms = std::stoi(trim(rest));
            if (ms < 0) throw std::runtime_error("advance takes milliseconds, not less than 0");
            // From one due timer to the next, so every timer runs at its time
            // and in order, without stepping through the idle milliseconds.
            const double end = clock_->nowMs() + ms;
            // Events already waiting may start or stop timers, so they are handled before the
            // first due time is read.
            drain();
            for (;;) {
                const std::optional<double> due = app_.nextTimerDue();
                // A timer still due after the drain ran would never leave the loop.
                if (!due || *due > end || *due <= clock_->nowMs()) break;
                clock_->advance(*due - clock_->nowMs());
                drain();
            }
            // Covers what is left after the last timer: with one every 300 ms and an advance of
            // 1000, the loop stops at 300, 600 and 900, and this adds the last 100.
            if (end > clock_->nowMs()) clock_->advance(end - clock_->nowMs());
            drain();
        } else if (verb == "print") {
            // With no names, only the header and the speech and dialogs since the last print are
            // written.
            std::istringstream names(rest);
            out_ << "-- line " << number << '\n';
            for (std::string n; names >> n;) out_ << ui::controlState(n, control(n)) << '\n';
            printSince();
        } else if (verb == "printed") {
            const auto& docs = printer_->documents();
            // printedDocs_ lasts from one printed line to the next, so each document is listed
            // once.
            for (; printedDocs_ < docs.size(); ++printedDocs_) {
                const auto& d = docs[printedDocs_];
                out_ << "document: " << ui::quoteText(d.title) << " pages=" << d.pages.size() << '\n';
                for (std::size_t p = 0; p < d.pages.size(); ++p)
                    for (const auto& text : d.pages[p].texts()) out_ << "  page " << p + 1 << ": " << ui::quoteText(text) << '\n';
            }
        } else {
            throw std::runtime_error("unknown action " + verb);
        }
        return true;
    } catch (const std::exception& e) {
        out_ << "error: line " << number << ": " << e.what() << '\n';
        return false;
    }
}

// Blank and comment lines are numbered too, so the messages match the lines of the script. Numbers
// restart at 1 on every call, while the clock, the test form and the count of listed documents
// carry on.
int Driver::run(std::istream& script) {
    int failures = 0, number = 0;
    for (std::string line; std::getline(script, line);) {
        if (!runLine(line, ++number)) ++failures;
        // Once the program has ended, the remaining lines are not run and do not count as
        // failures.
        if (app_.terminated()) {
            out_ << "-- the program ended at line " << number << '\n';
            break;
        }
    }
    printSince();
    // An answer left over means that an expected dialog did not open. It counts as one failure,
    // however many are left.
    if (dialogs_->pendingAnswers()) {
        out_ << "error: answers given that no dialog took\n";
        ++failures;
    }
    return failures;
}

}  // namespace nb::driver
