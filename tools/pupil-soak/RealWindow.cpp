#include "RealWindow.h"
#include "Paced.h"

#include <cstdlib>
#include <cstring>

#if NUMBREL_SOAK_REAL_WINDOWS
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QWidget>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "Pupil.h"
#include "QtKeys.h"
#include "Teacher.h"
#include "algebra/integers/TForm7.h"
#include "algebra/powers/TFormPt.h"
#include "algebra/signed/TForm8.h"
#include "app/MainMenu.h"
#include "app/TaskEditor.h"
#include "app/startup/Startup.h"
#include "speech/RecordingSpeech.h"
#include "ui/Headless.h"
#include "ui/qt/QtFrontEnd.h"
#endif

namespace soak {

RealWindows::RealWindows(int& argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--windows") != 0) continue;
        share_ = std::max(0, std::atoi(argv[i + 1]));
        for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
        argc -= 2;
        break;
    }
}

#if !NUMBREL_SOAK_REAL_WINDOWS

struct RealWindows::Programs {};
RealWindows::~RealWindows() = default;
std::unique_ptr<Driven> RealWindows::make(const std::string&, bool, PacedScript*) { return nullptr; }
Desk* RealWindows::desk(const std::string&) { return nullptr; }
Pacer* RealWindows::pacer() { return nullptr; }

#else

namespace {

using nb::app::TutorKind;

// How each tutor is reached and named in its window.
struct WindowKind {
    const char* name;    // the pupil's name of the tutor
    const char* entry;   // its button on the main menu
    const char* prefix;  // of its buttons' and counters' names
    TutorKind kind;
    const char* rows;    // the rows of its grid
    bool signedRows;
};
const WindowKind kWindows[] = {
    {"integer", "PosNumbExt", "", TutorKind::Integer, "ABCDEFGHI", false},
    {"positive", "PosNumbContr", "F", TutorKind::Signed, "AB", false},
    {"signed", "RationalNumb", "F", TutorKind::Signed, "AB", true},
    {"powers", "RationalNumbPot", "F", TutorKind::Power, "AB", true},
    // the fraction tutor's window, where its pupil's tests are played (see Fraction.h)
    {"fractions", "BitBtn1", "F", TutorKind::Fraction, "", true},
};

nb::ui::Edit* cellBoxOf(nb::ui::Form* f, char row, int k) {
    if (auto* t = dynamic_cast<nb::alg::integers::TForm7*>(f)) return t->cellBox(row, k);
    if (auto* t = dynamic_cast<nb::alg::sgn::TForm8*>(f)) return t->cellBox(row, k);
    if (auto* t = dynamic_cast<nb::alg::powers::TFormPt*>(f)) return t->cellBox(row, k);
    return nullptr;
}

// A colour as the pupil names it, from the shade the widget draws (the front
// end darkens or lightens a colour against its background, keeping its hue).
char colourName(const QColor& c) {
    const QColor h = c.toHsv();
    if (h.hsvHue() < 0 || h.hsvSaturation() < 60) return 'T';
    const int hue = h.hsvHue();
    if (hue < 20 || hue >= 340) return 'R';
    if (hue >= 200 && hue < 260) return 'B';
    if (hue >= 280 && hue < 340) return 'F';
    return 'T';
}

// The offscreen platform's notes on what it does not do (raise a window ...)
// say nothing about the program; every other message goes on as usual.
QtMessageHandler qtDefaultHandler = nullptr;
void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QStringLiteral("This plugin does not support")) ||
        message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (qtDefaultHandler) qtDefaultHandler(type, context, message);
}

// The Qt application, on the offscreen platform.
std::unique_ptr<QApplication> offscreenApplication() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qtDefaultHandler = qInstallMessageHandler(quietOffscreen);
    static int argc = 1;
    static char name[] = "pupil-soak";
    static char* argv[] = {name, nullptr};
    auto a = std::make_unique<QApplication>(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    return a;
}

// The whole program, started as the desktop starts it, its tutor opened from
// the main menu. The teacher uses its windows too, as a desk.
class Program : public Desk {
public:
    explicit Program(const WindowKind& w) : w_(w) {
        nb::ui::installHeadlessServices(app_);  // no desktop dialog waits for an answer
        program_ = nb::app::startProgram(app_, speech_);
        program_->ctx.settings.configDir = teacherConfigFolder();
        app_.setMainForm(program_->mainWindow());
        settle();
        clickOn(control(*program_->mainWindow(), w.entry));
        form_ = program_->ctx.tutor(w.kind)->form();
        activate();
        for (const char* r = w.rows; *r; ++r)
            for (int k = 1;; ++k) {
                nb::ui::Edit* box = cellBoxOf(form_, *r, k);
                QWidget* qw = box ? frontEnd_.widget(*box) : nullptr;
                if (!qw) break;
                cells_[qw] = {*r, k};
                byCell_[{*r, k}] = qw;
                width_[*r] = k;
            }
    }
    ~Program() override {
        program_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    const WindowKind& kind() const { return w_; }
    std::string formName() const { return form_->name(); }
    const std::vector<nb::speech::Speech::Request>& requests() const { return speech_.requests(); }

    // The real event loop's work after an input: Qt's events, then the
    // program's posted tasks and queued keys.
    void settle() {
        frontEnd_.poll();
        QCoreApplication::processEvents();
    }
    void activate() {
        QWidget* win = frontEnd_.window(*form_);
        if (win && !win->isActiveWindow()) {
            if (record_) record_->activate(form_->name());
            win->activateWindow();
            settle();
        }
    }

    // A left click, in the middle of the widget unless told where.
    void click(QWidget* w, std::optional<QPointF> where = std::nullopt) {
        if (!w) return;
        const QPointF at = where ? *where : QRectF(w->rect()).center();
        const QPointF global = w->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
        settle();
    }
    void clickOn(nb::ui::Control* c) {
        if (record_ && c) record_->click(pathOf(*c));
        click(c ? frontEnd_.widget(*c) : nullptr);
    }
    void press(const std::string& button) {
        clickOn(control(*form_, w_.prefix + button));
        activate();
    }
    // A click into a cell's box to type there: right of the number it holds,
    // where the caret goes to its end, as a pupil going on with the number
    // clicks (a click in the middle of the digits would type between them).
    void clickCell(char row, int k) {
        auto it = byCell_.find({row, k});
        if (it == byCell_.end() || !it->second->isVisible()) return;  // a hidden box takes no click
        QWidget* w = it->second;
        if (record_) record_->click(pathOf(*cellBoxOf(form_, row, k)));
        click(w, QPointF(w->width() - 2, w->height() / 2.0));
    }

    // One key of the pupil's, pressed and released where the window system
    // sends it: the keyboard focus, or the active window when no box has it.
    void key(const std::string& k) {
        if (record_) record_->key(k[0]);
        sendKey(keyboardTarget(), k[0]);
        settle();
    }

    // The task editor holds the task, written into its box as a teacher pastes it.
    void writeTask(const std::string& memo) override {
        auto* box = qobject_cast<QPlainTextEdit*>(frontEnd_.widget(*program_->shell.MainForm->Memo));
        if (!box) return;
        if (record_) record_->memo(memo);
        QString text = QString::fromStdString(memo);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        box->setPlainText(text);
        settle();
    }

    // The cell whose box has the keyboard focus; {0, 0} when none of the grid's.
    std::pair<char, int> focus() const {
        auto it = cells_.find(QApplication::focusWidget());
        return it == cells_.end() ? std::pair<char, int>{0, 0} : it->second;
    }
    int width(char row) const {
        auto it = width_.find(row);
        return it == width_.end() ? 0 : it->second;
    }
    bool holds(char row, int k) const {
        auto it = byCell_.find({row, k});
        auto* e = it == byCell_.end() ? nullptr : qobject_cast<QLineEdit*>(it->second);
        return e && !e->text().isEmpty();
    }
    bool visible(char row, int k) const {
        auto it = byCell_.find({row, k});
        return it != byCell_.end() && it->second->isVisible();
    }

    // A whole number shown by a label or box of the window (0 when empty).
    long number(const std::string& name) { return QString::fromStdString(text(w_.prefix + name)).trimmed().toLong(); }
    // What a label or box of the window shows.
    std::string text(const std::string& name) {
        QWidget* w = widgetOf(name);
        QString t;
        if (auto* l = qobject_cast<QLabel*>(w)) t = l->text();
        if (auto* e = qobject_cast<QLineEdit*>(w)) t = e->text();
        return t.toStdString();
    }

    // What a row shows, from left to right: each visible, non-empty label or
    // box in the row's band of the grid, an exponent being one raised over
    // the band: it starts above the row's boxes and ends right above them
    // (a number's) or in the top third of their height (a closer's, at its
    // bracket's upper right).
    struct Seen {
        std::string text;
        char colour;
        bool box;     // a number box
        bool raised;  // an exponent
    };
    std::vector<Seen> row(char letter) {
        std::vector<std::pair<QRect, Seen>> found;
        auto first = byCell_.find({letter, 1});
        if (first == byCell_.end()) return {};
        QWidget* box1 = first->second;
        QWidget* grid = box1->parentWidget();
        const QRect b = box1->geometry();
        // The row ends where a cell after its last box would begin: what lies
        // further right in its band (the integer tutor's values kept under the
        // key-map box, beside row I) is no part of it.
        const QRect last = byCell_.at({letter, width_.at(letter)})->geometry();
        const auto second = byCell_.find({letter, 2});
        const int pitch = second != byCell_.end() ? second->second->geometry().left() - b.left() : 2 * b.width();
        const int end = last.left() + pitch;
        for (QWidget* w : grid->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!w->isVisible()) continue;
            const QRect g = w->geometry();
            const bool raised = g.top() < b.top() && g.bottom() <= b.top() + b.height() / 3 && g.bottom() >= b.top() - 3;
            const bool inBand = g.center().y() >= b.top() && g.center().y() <= b.bottom();
            if ((!raised && !inBand) || g.center().x() < b.left() - 24 || g.left() >= end) continue;
            Seen s{};
            if (auto* e = qobject_cast<QLineEdit*>(w)) {
                s = {e->text().toStdString(), colourName(e->palette().color(QPalette::Text)), true, false};
            } else if (auto* l = qobject_cast<QLabel*>(w)) {
                // an operator label shows a minus as the minus sign, the pupil reads it as "-"
                s = {l->text().replace(QChar(0x2212), QChar('-')).toStdString(),
                     colourName(l->palette().color(QPalette::WindowText)), false, raised};
            } else {
                continue;
            }
            if (s.text.empty()) continue;
            found.push_back({g, s});
        }
        std::stable_sort(found.begin(), found.end(),
                         [](const auto& x, const auto& y) { return x.first.left() < y.first.left(); });
        std::vector<Seen> out;
        for (auto& f : found) out.push_back(f.second);
        return out;
    }

    // The window closed with its close box and `entry` clicked in the main menu.
    void closeAndReopen(const std::string& entry) {
        if (QWidget* win = frontEnd_.window(*form_)) win->close();
        settle();
        click(program_->mainWindow()->name() + "." + entry);
    }
    bool shown() const {
        QWidget* win = frontEnd_.window(*form_);
        return win && win->isVisible();
    }
    bool recording() const { return record_ != nullptr; }

    // What the pupil does from now on is kept in `to` (none: nothing is kept).
    void record(PacedScript* to) {
        record_ = to;
        if (to) to->entry = w_.entry;
    }

    // The desk: a click on a control of any window, that window brought to
    // the front first (a box clicked right of what it holds, where the caret
    // goes to its end); keys where the window system sends them.
    void click(const std::string& path) override {
        nb::ui::Control* c = controlAt(path);
        QWidget* w = c ? frontEnd_.widget(*c) : nullptr;
        if (!w) return;
        if (record_) record_->click(path);
        if (QWidget* win = w->window(); win && !win->isActiveWindow()) {
            win->activateWindow();
            settle();
        }
        if (qobject_cast<QLineEdit*>(w)) click(w, QPointF(w->width() - 2, w->height() / 2.0));
        else click(w);
    }
    void type(const std::string& keys) override {
        for (char k : keys) key(std::string(1, k));
    }
    bool usable(const std::string& path) override {
        nb::ui::Control* c = controlAt(path);
        QWidget* w = c ? frontEnd_.widget(*c) : nullptr;
        return w && w->isVisible() && w->isEnabled();
    }
    bool ticked(const std::string& path) override {
        nb::ui::Control* c = controlAt(path);
        auto* box = c ? qobject_cast<QCheckBox*>(frontEnd_.widget(*c)) : nullptr;
        return box && box->isChecked();
    }
    std::vector<std::string> lines(const std::string& path) override {
        nb::ui::Control* c = controlAt(path);
        auto* box = c ? qobject_cast<QPlainTextEdit*>(frontEnd_.widget(*c)) : nullptr;
        std::vector<std::string> out;
        if (!box || box->toPlainText().isEmpty()) return out;
        for (const QString& l : box->toPlainText().split(QChar('\n'))) out.push_back(l.toStdString());
        return out;
    }
    void closeWindow(const std::string& form) override {
        auto* f = dynamic_cast<nb::ui::Form*>(controlAt(form));
        if (QWidget* win = f ? frontEnd_.window(*f) : nullptr) win->close();
        settle();
    }
    bool shows(const std::string& form) override {
        auto* f = dynamic_cast<nb::ui::Form*>(controlAt(form));
        QWidget* win = f ? frontEnd_.window(*f) : nullptr;
        return win && win->isVisible();
    }

private:
    static std::string pathOf(const nb::ui::Control& c) { return (c.form() ? c.form()->name() : "") + "." + c.name(); }
    // The control named "Form.Control", of any window of the program.
    nb::ui::Control* controlAt(const std::string& path) const {
        const auto dot = path.find('.');
        for (const auto& f : program_->windows())
            if (f->name() == path.substr(0, dot)) return dot == std::string::npos ? f.get() : f->find(path.substr(dot + 1));
        return nullptr;
    }
    static nb::ui::Control* control(nb::ui::Form& f, const std::string& name) { return f.find(name); }
    QWidget* widgetOf(const std::string& name) {
        nb::ui::Control* c = control(*form_, name);
        return c ? frontEnd_.widget(*c) : nullptr;
    }

    const WindowKind& w_;
    nb::ui::Application app_;
    nb::ui::qt::QtFrontEnd frontEnd_{app_};
    nb::speech::RecordingSpeech speech_;
    std::unique_ptr<nb::app::Program> program_;
    nb::ui::Form* form_ = nullptr;
    std::map<QWidget*, std::pair<char, int>> cells_;
    std::map<std::pair<char, int>, QWidget*> byCell_;
    std::map<char, int> width_;
    PacedScript* record_ = nullptr;
};

}  // namespace

// The programs, one per tutor, freed before the Qt application they use.
struct RealWindows::Programs {
    std::unique_ptr<QApplication> qt = offscreenApplication();
    std::map<std::string, std::unique_ptr<Program>> byName;
    std::unique_ptr<Pacer> pacer;
    ~Programs() {
        pacer.reset();
        byName.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Program& of(const WindowKind& w, bool apart) {
        auto& p = byName[std::string(w.name) + (apart ? "#apart" : "")];
        if (!p) p = std::make_unique<Program>(w);
        return *p;
    }
};

namespace {

// One task's pupil on the program's tutor. Only what was said since the task
// began is the task's.
class RealDriven : public Driven {
public:
    RealDriven(Program& p, PacedScript* record) : p_(p), from_(p.requests().size()) { p_.record(record); }
    ~RealDriven() override { p_.record(nullptr); }

    void start(const std::string& memo) override {
        p_.activate();
        p_.writeTask(memo);
        p_.press("CaricaLezAlg");  // "Charge  Leçon": the task from its first line
        p_.press("RispondiTuAlg");
        begun();
    }
    bool takesTests() override { return true; }
    std::string startTest(const std::string& memo, bool box) override {
        p_.activate();
        const std::string why = beginTest(p_, buttons(), memo, box);
        begun();
        return why;
    }
    std::string endTest(bool box, std::vector<std::string>& report) override {
        return soak::endTest(p_, buttons(), box, report);
    }
    void answer() override {
        p_.activate();
        p_.press("RispondiTuAlg");
        follow();
    }
    void clearAll() override {
        p_.activate();
        p_.press("BitCancellaAlg");
        follow();
    }
    void key(const std::string& k) override {
        // a key into another row leaves the row in work where it is
        p_.activate();
        const bool inWork = p_.focus().first == work_;
        p_.key(k);
        if (inWork) follow();
    }

    std::optional<Toks> above() override {
        const char r = stepRow();
        if (r <= 'A') return std::nullopt;
        return tokens(static_cast<char>(r - 1));
    }
    Seen labelsAbove() override {
        const char r = stepRow();
        if (r <= 'A') return {};
        Seen s;
        for (const auto& l : p_.row(static_cast<char>(r - 1))) s.push_back({l.text, l.colour, l.box, l.raised});
        return s;
    }
    std::string stepRowText() override { return rowText(stepRow()); }
    std::pair<char, int> focus() override {
        p_.activate();
        return p_.focus();
    }
    void click(int k) override {
        p_.activate();
        p_.clickCell(stepRow(), k);
    }
    void clickBack(std::pair<char, int> cell) override {
        p_.activate();
        p_.clickCell(cell.first, cell.second);
    }
    int width() override { return p_.width(stepRow()); }
    bool visible(int k) override { return p_.visible(stepRow(), k); }
    long errors() override {
        long n = 0;
        for (const char* c : {"NmErrPar", "NmErrCop", "NmErrSgn", "NmErrClc", "NmErrTot"}) n += p_.number(c);
        return n;
    }
    // The counters by kind show the expression's errors and go back to 0 for
    // the next one: what they held before is kept, as the task's so far.
    Kinds errorKinds() override {
        const char* names[4] = {"NmErrPar", "NmErrCop", "NmErrSgn", "NmErrClc"};
        long now[4];
        for (int i = 0; i < 4; ++i) {
            now[i] = p_.number(names[i]);
            if (now[i] < shown_[i]) before_[i] += shown_[i];
            shown_[i] = now[i];
        }
        return {before_[0] + now[0], before_[1] + now[1], before_[2] + now[2], before_[3] + now[3]};
    }
    std::string rowsText() override {
        std::string s;
        for (const char* r = p_.kind().rows; *r; ++r) s += rowText(*r) + "|";
        return s;
    }
    std::vector<char> otherRows() override {
        std::vector<char> rows;
        for (const char* r = p_.kind().rows; *r; ++r)
            if (*r != stepRow() && *r <= stepRow() + 1) rows.push_back(*r);
        return rows;
    }
    int widthOf(char r) override { return p_.width(r); }
    bool visibleAt(char r, int k) override { return p_.visible(r, k); }
    bool cellHolds(char r, int k) override { return p_.holds(r, k); }
    int steps() override {
        if (integer()) return stepRow();
        // each step taken comes back into row A
        const std::string a = rowText('A');
        if (a != lastRowA_) {
            lastRowA_ = a;
            ++steps_;
        }
        return steps_;
    }
    int done() override { return static_cast<int>(p_.number("EsprSvolte")); }
    Shown shown() override {
        const std::string f = p_.kind().prefix;
        return {p_.text(f + "NmErrPar"), p_.text(f + "NmErrCop"), p_.text(f + "NmErrSgn"), p_.text(f + "NmErrClc"),
                p_.text(f + "NmErrTot"), p_.text(f + "EsprSvolte"), p_.text("Label7")};
    }
    bool ended() override {
        const auto& s = spoken();
        return std::find(s.begin() + static_cast<long>(std::min(startedAt_, s.size())), s.end(), "Fin ") != s.end();
    }
    const std::vector<std::string>& spoken() override {
        const auto& r = p_.requests();
        for (std::size_t i = from_ + said_.size(); i < r.size(); ++i) said_.push_back(r[i].text);
        return said_;
    }
    bool signedRows() override { return p_.kind().signedRows; }
    std::string entry() const override { return p_.kind().entry; }
    std::optional<SectionLeft> leaveSection(const std::string& other, bool test) override {
        if (p_.recording()) return std::nullopt;
        p_.activate();
        return leaveForAnotherSection(p_, entry(), other, test, "");
    }
    std::optional<std::string> closeAndReopen(const std::string& entry) override {
        if (p_.recording()) return std::nullopt;
        p_.activate();
        const std::string rows = rowsText();
        const Shown counters = shown();
        const auto caret = p_.focus();
        p_.closeAndReopen(entry);
        if (!p_.shown()) return "the window not shown";
        if (rowsText() != rows) return "the rows \"" + rowsText() + "\", left \"" + rows + "\"";
        const Shown now = shown();
        if (now.brackets != counters.brackets || now.copy != counters.copy || now.sign != counters.sign ||
            now.calc != counters.calc || now.total != counters.total || now.done != counters.done)
            return "the counters " + now.total + " errors " + now.done + " done, left " + counters.total + " errors " +
                   counters.done + " done";
        if (const auto now = p_.focus(); now != caret)
            return std::string("the caret in ") + (now.first ? std::string(1, now.first) + std::to_string(now.second) : "no cell") +
                   ", left in " + (caret.first ? std::string(1, caret.first) + std::to_string(caret.second) : "no cell");
        return "";
    }

private:
    bool integer() const { return p_.kind().kind == TutorKind::Integer; }
    TestButtons buttons() const { return algebraButtons(p_.formName(), p_.kind().prefix); }
    // The task laid from its first line: what is said and shown from here on is the task's.
    void begun() {
        startedAt_ = spoken().size();
        lastRowA_ = rowText('A');
        follow();
    }
    // The row the pupil types into: the integer tutor's caret row (B at the
    // least), the other tutors' row B.
    char stepRow() const { return integer() ? work_ : 'B'; }
    // where the tutor put the caret, row B at the least; a click into another row does not move it
    void follow() { work_ = std::max('B', p_.focus().first); }
    std::string rowText(char r) {
        std::string t;
        for (const auto& s : p_.row(r)) t += (s.raised ? "^" : "") + s.text;
        return t;
    }
    // The tokens of a row with their colours, as the pupil reads them.
    std::optional<Toks> tokens(char r) {
        Toks t;
        char numberColour = 'T';  // of the last number, whose bracket a power may close
        for (const auto& s : p_.row(r)) {
            if (s.raised) {
                if (t.empty() || s.text.size() != 1 || s.text[0] < '0' || s.text[0] > '9') return std::nullopt;
                Tok& k = t.back();
                if (k.type == Tok::Num) {
                    k.exp = s.text[0] - '0';
                    if (s.colour == 'F') k.colour = 'F';
                } else if (k.type == Tok::Close) {
                    k.exp = s.text[0] - '0';
                    // a fuchsia exponent over a teal number is one left from an earlier pass
                    k.colour = s.colour == 'F' && numberColour == 'F' ? 'F' : 'T';
                } else {
                    return std::nullopt;
                }
                continue;
            }
            if (s.box) {
                auto n = parse(s.text);
                if (!n || n->size() != 1 || (*n)[0].type != Tok::Num) return std::nullopt;
                Tok num = (*n)[0];
                num.colour = numberColour = s.colour;
                t.push_back(num);
                continue;
            }
            if (s.text.size() != 1) return std::nullopt;
            const char c = s.text[0];
            Tok k;
            k.ch = c;
            if (std::strchr("([{", c)) {
                k.type = Tok::Open;
            } else if (std::strchr(")]}", c)) {
                k.type = Tok::Close;
            } else if (std::strchr("+-*:", c)) {
                k.type = Tok::Op;
                k.colour = s.colour;
            } else if (c == '=') {
                continue;
            } else {
                return std::nullopt;
            }
            t.push_back(k);
        }
        if (t.empty()) return std::nullopt;
        return t;
    }

    Program& p_;
    std::size_t from_;
    std::size_t startedAt_ = 0;
    std::vector<std::string> said_;
    std::string lastRowA_;
    int steps_ = 0;
    char work_ = 'B';
    long shown_[4] = {}, before_[4] = {};
};

}  // namespace

RealWindows::~RealWindows() = default;

Pacer* RealWindows::pacer() {
    if (!programs_) programs_ = std::make_unique<Programs>();
    if (!programs_->pacer) programs_->pacer = makePacer();
    return programs_->pacer.get();
}

Desk* RealWindows::desk(const std::string& name) {
    for (const WindowKind& w : kWindows) {
        if (name != w.name) continue;
        if (!programs_) programs_ = std::make_unique<Programs>();
        return &programs_->of(w, false);
    }
    return nullptr;
}

std::unique_ptr<Driven> RealWindows::make(const std::string& name, bool apart, PacedScript* record) {
    for (const WindowKind& w : kWindows) {
        if (name != w.name || !*w.rows) continue;
        if (!programs_) programs_ = std::make_unique<Programs>();
        return std::make_unique<RealDriven>(programs_->of(w, apart), record);
    }
    return nullptr;
}

#endif

}  // namespace soak
