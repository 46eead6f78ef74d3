#include "Column.h"
#include "ColumnKeys.h"
#include "ReportCheck.h"
#include "Sections.h"
#include "Teacher.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/MainMenu.h"
#include "app/RandomTasks.h"
#include "app/TaskEditor.h"
#include "app/startup/Startup.h"
#include "arithmetic/FormNUM.h"
#include "speech/RecordingSpeech.h"
#include "ui/Headless.h"

namespace soak {

using namespace column;

namespace {

// The main menu's entry of each section, its own operator, the group box of
// its grid and what it says when it refuses a line.
const char* const kEntry[kSections] = {"MathOper", "BtAddiction", "BtSubtraction", "BtMoltiplication", "BtDivision"};
const char kOperator[kSections] = {0, '+', '-', '*', '/'};
const char* const kRefusal[kSections] = {"Non ", "noloadadd ", "noloadsub ", "noloadmul ", "noloaddiv "};

constexpr std::int64_t kMaxInt = std::numeric_limits<std::int32_t>::max();

// A cell of the window as the pupil sees it: its row and its place, counted
// from the units by where it stands under the grid's full rows.
struct Spot {
    std::string row;  // "Ad3", "Mo4", "Dv2", "Qzn", "RichProdot" ...: the row's cells share the prefix
    int place = -1;   // -1: no place of the grid (past the units, or a field)
    bool operator==(const Spot&) const = default;
    std::string shown() const { return row + (place < 0 ? "" : " place " + std::to_string(place)); }
};
// Where the pupil's own arithmetic puts a key.
Spot spotOf(const Key& k) {
    switch (k.role) {
        case Role::Result: return {"RichProdot", -1};
        case Role::Sum: return {"Ad3", k.place};
        case Role::Difference: return {"St3", k.place};
        case Role::PartialProduct: return {"Mo" + std::to_string(k.row + 3), k.place};
        case Role::Product: return {"RSMo9", k.place};
        case Role::Quotient: return {"Qzn", 0};  // each quotient digit enters at the units
        case Role::Remainder:
        case Role::BroughtDown: return {"Dv" + std::to_string(k.row), k.place};
    }
    return {};
}

struct Line {
    std::string text;
    bool refused = false;  // a line the section must refuse
    char op = 0;
    std::int64_t a = 0, b = 0;
    // The message box a refused line is answered with; none: the section's
    // refusal is said.
    const char* box = nullptr;
};

constexpr const char* kTooLarge = "    Le nombre est trop grand";
constexpr const char* kNegative =
    "    Le premier nombre est plus petit que le second: on ne peut pas soustraire";

}  // namespace

// The tutor's voice, and a look at the window as it speaks: a refusal's red
// cell may show only while its "Non " is said.
class WatchedSpeech : public nb::speech::RecordingSpeech {
public:
    std::function<void(std::string_view)> onSpeak;

protected:
    void speakText(std::string_view t) override {
        if (onSpeak) onSpeak(t);
    }
};

struct ColumnPupil::Program : Desk {
    nb::ui::Application app;
    nb::ui::ScriptedDialogs* dialogs = nullptr;
    WatchedSpeech speech;
    std::unique_ptr<nb::app::Program> program;
    nb::arith::TFormNUM* tutor = nullptr;
    const Section section;
    // The cells red as the last "Non " was said.
    std::vector<Spot> redAtRefusal;
    PacedScript* record = nullptr;  // what the pupil does is kept there


    // The program started and the main menu's section entry clicked.
    explicit Program(Section s) : section(s) {
        app.setClock(std::make_unique<nb::ui::ManualClock>());
        dialogs = nb::ui::installHeadlessServices(app).dialogs;
        program = nb::app::startProgram(app, speech);
        program->ctx.settings.configDir = teacherConfigFolder();
        tutor = dynamic_cast<nb::arith::TFormNUM*>(program->ctx.arithmetic->form());
        speech.onSpeak = [this](std::string_view t) {
            if (t == "Non ") redAtRefusal = redSpots();
        };
        app.userClick(*program->mainWindow()->find(kEntry[s]));
        app.processMessages();
    }
    nb::ui::GroupBox* grid() const {
        return section == Add   ? tutor->GrBAddizioni
               : section == Sub ? tutor->GrBSottrazioni
               : section == Mul ? tutor->GrBMoltiplicazioni
               : section == Div ? tutor->GrBDivisioni
                                : nullptr;
    }
    void start(const std::string& memo) {
        if (record) record->memo(memo);
        program->shell.MainForm->Memo->setText(memo);
        reponds();
    }
    void reponds() { click(*tutor->RispondiTu); }
    void click(nb::ui::Control& c) {
        if (record) record->click(c.form()->name() + "." + c.name());
        app.userClick(c);
        app.processMessages();
    }
    void typeKeys(const std::string& keys) {
        for (char c : keys) {
            nb::ui::Control* target = app.focused();
            if (!target) return;
            if (record) record->key(c);
            app.typeKey(*target, nb::ui::strokeForChar(static_cast<char32_t>(c)));
            app.processMessages();
        }
    }
    // The desk: the controls of any window of the program, by "Form.Control".
    nb::ui::Control* controlAt(const std::string& path) const {
        const auto dot = path.find('.');
        for (const auto& w : program->windows())
            if (w->name() == path.substr(0, dot)) return dot == std::string::npos ? w.get() : w->find(path.substr(dot + 1));
        return nullptr;
    }
    void click(const std::string& path) override {
        if (nb::ui::Control* c = controlAt(path)) click(*c);
    }
    void type(const std::string& keys) override { Program::typeKeys(keys); }
    bool usable(const std::string& path) override {
        const nb::ui::Control* c = controlAt(path);
        return c && c->showing() && c->enabled();
    }
    bool ticked(const std::string& path) override {
        const auto* box = dynamic_cast<const nb::ui::CheckBox*>(controlAt(path));
        return box && box->checked();
    }
    void writeTask(const std::string& memo) override { program->shell.MainForm->Memo->setText(memo); }
    std::vector<std::string> lines(const std::string& path) override {
        const auto* box = dynamic_cast<const nb::ui::Memo*>(controlAt(path));
        return box ? box->lines() : std::vector<std::string>{};
    }
    void closeWindow(const std::string& form) override {
        if (auto* w = dynamic_cast<nb::ui::Form*>(controlAt(form))) w->close();
        app.processMessages();
    }
    bool shows(const std::string& form) override {
        const nb::ui::Control* w = controlAt(form);
        return w && w->visible();
    }
    int errors() const {
        const std::string t = tutor->NumErr->text();
        return t.empty() ? 0 : std::stoi(t);
    }
    std::size_t said() const { return speech.requests().size(); }
    // Whether `pieces` were said one request after the other since request `from`.
    bool saidInOrder(std::size_t from, const std::vector<std::string>& pieces) const {
        const auto& r = speech.requests();
        for (std::size_t i = from; i + pieces.size() <= r.size(); ++i) {
            std::size_t j = 0;
            while (j < pieces.size() && r[i + j].text == pieces[j]) ++j;
            if (j == pieces.size()) return true;
        }
        return false;
    }
    std::string saidText(std::size_t from) const {
        std::string out;
        const auto& r = speech.requests();
        for (std::size_t i = from; i < r.size(); ++i) out += "[" + r[i].text + "]";
        return out;
    }
    long saidSince(std::size_t from, const std::string& what) const {
        const auto& r = speech.requests();
        long n = 0;
        for (std::size_t i = from; i < r.size(); ++i) n += r[i].text == what;
        return n;
    }
    // Where the window shows a refusal now: the grid's cells marked red (in
    // "Toutes les opérations" the result field, its digits red).
    std::vector<Spot> redSpots() const {
        std::vector<Spot> out;
        if (!grid()) {
            if (tutor->RichProdot->fontColor() == nb::ui::clRed) out.push_back({tutor->RichProdot->name(), -1});
            return out;
        }
        for (const nb::ui::Control* c : grid()->children())
            if (dynamic_cast<const nb::ui::Edit*>(c) && c->visible() && c->color() == nb::ui::clRed) out.push_back(spotOfCell(*c));
        return out;
    }
    // What the cell at a spot shows (the quotient's digits so far at its
    // units: each enters there, the ones before it moving left); nothing
    // where no cell stands there.
    std::optional<std::string> textAt(const Spot& s) const {
        if (s.row == "RichProdot") return tutor->RichProdot->text();
        if (!grid()) return std::nullopt;
        for (const nb::ui::Control* c : grid()->children())
            if (auto* e = dynamic_cast<const nb::ui::Edit*>(c); e && c->visible() && spotOfCell(*c) == s) return e->text();
        return std::nullopt;
    }
    // Every cell of the open grid and the calculator's fields, as they show.
    std::string everything() const {
        std::string out;
        if (grid())
            for (const nb::ui::Control* c : grid()->children())
                if (auto* e = dynamic_cast<const nb::ui::Edit*>(c)) out += e->name() + "=" + e->text() + ";";
        out += tutor->RichOperat->text() + ";" + tutor->RichDivMol->text() + ";" + tutor->RichProdot->text() + ";" +
               tutor->Rimanenza->text();
        return out;
    }
    // A grid cell's row and place as the pupil sees them.
    Spot spotOfCell(const nb::ui::Control& c) const {
        const std::string& n = c.name();
        // the row: its cells' common prefix
        std::string row = n;
        for (const char* prefix : {"Ad3", "St3", "RSMo9", "Qzn"})
            if (n.rfind(prefix, 0) == 0) row = prefix;
        if (n.size() > 2 && (n[0] == 'M' || n[0] == 'D') && n[1] == (n[0] == 'M' ? 'o' : 'v') && n[2] >= '1' && n[2] <= '9')
            row = n.substr(0, 3);  // "Mo3".."Mo8", "Dv1".."Dv6"
        // the place: the column it stands in, counted from the right of a
        // row that holds every place (the product's, the dividend's)
        const std::string full = row[0] == 'M' ? "RSMo9" : row[0] == 'D' ? "Dvd" : row;
        std::vector<int> columns;
        for (const nb::ui::Control* x : grid()->children())
            if (dynamic_cast<const nb::ui::Edit*>(x) && x->name().rfind(full, 0) == 0) columns.push_back(x->left());
        std::sort(columns.rbegin(), columns.rend());
        const auto at = std::find(columns.begin(), columns.end(), c.left());
        return {row, at == columns.end() ? -1 : static_cast<int>(at - columns.begin())};
    }
    // What a pupil can click and type into besides the cell awaited: the
    // open grid's boxes and buttons, and the calculator's fields.
    std::vector<nb::ui::Control*> reachable(Section s) const {
        std::vector<nb::ui::Control*> out;
        if (s != Mixed) {
            nb::ui::GroupBox* box = s == Add   ? tutor->GrBAddizioni
                                    : s == Sub ? tutor->GrBSottrazioni
                                    : s == Mul ? tutor->GrBMoltiplicazioni
                                               : tutor->GrBDivisioni;
            for (nb::ui::Control* c : box->children())
                if ((dynamic_cast<nb::ui::Edit*>(c) || dynamic_cast<nb::ui::Button*>(c)) && c->visible() && c->enabled())
                    out.push_back(c);
        }
        for (nb::ui::Control* c : {static_cast<nb::ui::Control*>(tutor->RichOperat), static_cast<nb::ui::Control*>(tutor->RichDivMol),
                                   static_cast<nb::ui::Control*>(tutor->RichProdot), static_cast<nb::ui::Control*>(tutor->Rimanenza)})
            out.push_back(c);
        return out;
    }
};

ColumnPupil::ColumnPupil(std::mt19937& rng, Tally& tally) : rng_(rng), tally_(tally) {
    for (int s = 0; s < kSections; ++s) programs_[s] = std::make_unique<Program>(static_cast<Section>(s));
}
ColumnPupil::~ColumnPupil() = default;

void ColumnPupil::lesson(bool test) {
    auto pick = [&](long lo, long hi) { return std::uniform_int_distribution<long>(lo, hi)(rng_); };
    auto chance = [&](int percent) { return pick(1, 100) <= percent; };
    auto number = [&](int n) {  // a number of exactly n digits (0 among the one-digit ones)
        std::int64_t lo = 1;
        for (int i = 1; i < n; ++i) lo *= 10;
        return static_cast<std::int64_t>(pick(n == 1 ? 0 : lo, lo * 10 - 1));
    };
    const auto section = static_cast<Section>(pick(0, kSections - 1));
    Program& p = *programs_[section];

    // Whether the section's grid can show the task (the calculator of
    // "Toutes les opérations" holds 32-bit values).
    auto fits = [&](char op, std::int64_t a, std::int64_t b) {
        if (a > kMaxInt || b > kMaxInt) return false;
        switch (op) {
            case '+': return a + b <= kMaxInt;
            case '-': return a >= b;
            case '*': return (section == Mixed || (digits(a) <= 9 && digits(b) <= 6)) && a * b <= kMaxInt;
            case '/':
                return b > 0 && (section == Mixed || (a >= b && digits(b) <= 5 && digits(a / b) <= 6));
            default: return false;
        }
    };
    auto task = [&](char op, std::int64_t a, std::int64_t b) {
        return Line{text(a) + op + text(b) + "=", false, op, a, b};
    };
    auto goodLine = [&]() -> Line {
        const char op = section == Mixed ? "+-*/"[pick(0, 3)] : kOperator[section];
        if (chance(30)) {
            // from the random task writer, its digit counts within the grid
            nb::app::Random r;
            r.seed(static_cast<std::uint32_t>(rng_()));
            const int da = static_cast<int>(pick(1, 9));
            const int db = static_cast<int>(op == '*' ? pick(1, std::min(6, 10 - da)) : pick(1, std::min(da, 5)));
            const auto opCode = op == '+'   ? nb::app::Operation::Add
                                : op == '-' ? nb::app::Operation::Sub
                                : op == '*' ? nb::app::Operation::Mul
                                            : nb::app::Operation::Div;
            const auto got = nb::app::generateTasks(r, opCode, da, db, 1);
            if (!got.impossible && !got.lastFirst.empty()) {
                const std::int64_t a = std::stoll(got.lastFirst), b = std::stoll(got.lastSecond);
                if (fits(op, a, b)) return Line{got.lines.back(), false, op, a, b};
            }
        }
        for (;;) {
            const int da = static_cast<int>(pick(1, 9));
            std::int64_t a = number(da);
            std::int64_t b = number(static_cast<int>(op == '/' ? pick(1, std::min(da, 5)) : pick(1, op == '*' ? 6 : 9)));
            if (op == '-' && b > a) std::swap(a, b);
            if (fits(op, a, b)) return task(op, a, b);
        }
    };
    // A line the section must refuse: another section's task, an expression
    // with brackets or three numbers, or a line that is no task at all.
    auto refusedLine = [&]() -> Line {
        const std::string x = text(pick(1, 99)), y = text(pick(1, 99)), z = text(pick(1, 9));
        std::vector<std::string> lines = {
            "(" + x + "+" + y + ")*" + z + "=", "{[(" + x + "+" + y + ")*" + z + "]-" + z + "}:" + z + "=",
            z + "*(" + x + "+" + y + ")=",      x + "+" + y + "*" + z + "=",
            x + "+" + y,                        x + "=",
            "bonjour",                          x + "+=",
            "-" + x + "+" + y + "="};
        if (section != Mixed) {
            char other = kOperator[section];
            while (other == kOperator[section]) other = "+-*/"[pick(0, 3)];
            lines.push_back(text(pick(10, 99)) + other + text(pick(1, 9)) + "=");
        }
        Line l;
        l.refused = true;
        // a task of the section whose second number is too long for any grid
        if (chance(10)) {
            const char op = section == Mixed ? "+-*/"[pick(0, 3)] : kOperator[section];
            return {text(pick(1, 99)) + op + text(pick(100000000000L, 999999999999999L)) + "=", true, 0, 0, 0, kTooLarge};
        }
        // a task of the section its grid cannot show, answered by a message box
        if (chance(30)) {
            switch (section) {
                case Sub: l = {text(pick(0, 98)) + "-" + text(pick(100, 999)) + "=", true, 0, 0, 0, kNegative}; break;
                case Mul: l = {text(pick(50000, 99999)) + "*" + text(pick(50000, 99999)) + "=", true, 0, 0, 0, kTooLarge}; break;
                case Div: l = {text(pick(100000000, 999999999)) + "/" + text(pick(2, 9)) + "=", true, 0, 0, 0, kTooLarge}; break;
                default: l = {text(pick(2147483648L, 9999999999L)) + (section == Sub ? "-" : "+") + "1=", true, 0, 0, 0, kTooLarge}; break;
            }
            return l;
        }
        l.text = lines[static_cast<std::size_t>(pick(0, static_cast<long>(lines.size()) - 1))];
        return l;
    };

    std::vector<Line> lines;
    // now and then a lesson of up to five lines, a third of them ones to
    // refuse, and now and then one none of whose lines can be worked
    const bool runs = chance(12);
    const bool noneWorks = chance(4);
    const long n = runs ? pick(2, 5) : pick(1, 3);
    while (static_cast<long>(lines.size()) < n) {
        Line l = noneWorks || chance(runs ? 33 : 10) ? refusedLine() : goodLine();
        bool again = false;
        for (const Line& o : lines) again = again || o.text == l.text;
        if (!again) lines.push_back(l);
    }
    std::string memo, keys;
    for (const Line& l : lines) memo += (memo.empty() ? "" : "\r\n") + l.text;
    const bool box = test && chance(50);  // a test's box "évaluation" ticked
    auto repro = [&] {
        return std::string(!test ? "lesson" : box ? "test with \"évaluation\"," : "test,") + " \"" + escaped(memo) +
               "\" keys \"" + keys + "\"";
    };
    auto& f = *p.tutor;

    // Wrong first, then right: false when the tutor took the wrong one or refused the right one.
    std::size_t lineMark = 0;  // the requests before the key that may lay the next line
    std::size_t boxMark = 0;   // the message boxes shown before it
    // The pupil's own count of the digits refused in the lesson: each wrong one
    // it typed; and of its answers judged right: each right digit of a grid,
    // each whole result of "Toutes les opérations".
    long ownErrors = 0, ownRight = 0;
    // Keys the pupil knows to be wrong, or to add nothing: each of the
    // `counted` wrong answers among them said "Non" and counted (the same
    // wrong digit typed again too), shown red where its own arithmetic puts
    // it; with none, nothing said or counted. False when the tutor did
    // otherwise.
    auto refusedKeys = [&](const std::string& wrongKeys, int counted, const Key& due, bool again = false) {
        // the column as the tutor prompted it, since the last digit
        if (!due.said.empty() && !p.saidInOrder(lineMark, due.said)) {
            std::string want;
            for (const std::string& piece : due.said) want += "[" + piece + "]";
            tally_.fault(tally_.wrongSpeech, std::string("a column prompted otherwise than worked (") + kRoleNoun[static_cast<int>(due.role)] + ")",
                         spotOf(due).shown() + " due " + want + " said " + p.saidText(lineMark) + "; " + repro());
            return false;
        }
        ownErrors += counted;
        const int errors = p.errors();
        const std::size_t said = p.said();
        keys += wrongKeys;
        p.redAtRefusal.clear();
        p.type(wrongKeys);
        const std::string noun = kRoleNoun[static_cast<int>(due.role)];
        if (p.errors() != errors + counted || p.saidSince(said, "Non ") != counted) {
            tally_.fault(counted == 0 ? tally_.wrongTallies : tally_.wrongKeysTaken,
                         counted == 0 ? "a key that adds no answer counted or answered \"Non\""
                         : again ? "a wrong " + noun + " typed again neither answered nor counted"
                                       : "wrong " + noun + " taken",
                         "counted " + std::to_string(p.errors() - errors) + ", \"Non \" said " +
                             std::to_string(p.saidSince(said, "Non ")) + ", due " + std::to_string(counted) + "; " +
                             repro());
            return false;
        }
        if (counted == 0) return true;
        // refused as what the pupil knows it is: in the cell of its row
        // and place, not in another row's
        const Spot dueAt = spotOf(due);
        if (p.redAtRefusal.size() != 1 || !(p.redAtRefusal.front() == dueAt)) {
            std::string at;
            for (const Spot& r : p.redAtRefusal) at += (at.empty() ? "" : ", ") + r.shown();
            tally_.countedUnderAnotherKind("a " + noun, "refused in " + (at.empty() ? "no red cell" : at) + ", due in " +
                                                            dueAt.shown() + "; " + repro());
            return false;
        }
        return true;
    };
    // The right digits of the key, each read back where it shows.
    auto rightKeys = [&](const std::string& right, const Key& due) {
        const int errors = p.errors();
        lineMark = p.said();
        boxMark = p.dialogs->shown().size();
        keys += right;
        // What the cell shows once each key is in: the digit typed (the
        // calculator's field: the result so far). The key that ends the task
        // clears the grid for the next line, and is not read back.
        const Spot at = spotOf(due);
        const bool readable = p.textAt(at).has_value();
        const int given = f.state.TasksGiven;
        for (std::size_t n = 1; n <= right.size(); ++n) {
            p.type(right.substr(n - 1, 1));
            if (p.errors() != errors) {
                tally_.fault(tally_.stuck, "right digit refused", repro());
                return false;
            }
            const bool ended = f.state.TasksGiven != given || p.saidSince(lineMark, "Fin ") > 0 ||
                               p.saidSince(lineMark, "Reponds ") > 0 || p.saidSince(lineMark, kRefusal[section]) > 0 ||
                               p.dialogs->shown().size() != boxMark;
            const std::string want = due.role == Role::Result ? right.substr(0, n) : right;
            if (readable && !ended && p.textAt(at) != want) {
                tally_.fault(tally_.wrong, "a result shows otherwise than typed",
                             at.shown() + " shows \"" + p.textAt(at).value_or("(none)") + "\" after \"" + want + "\"; " +
                                 repro());
                return false;
            }
        }
        ownRight += due.role == Role::Result ? 1 : static_cast<long>(right.size());
        return true;
    };
    // Return in the result field, or "Rispondi" where the pupil can press it
    // (a lesson over), on the answer judged as it stands (after a right one
    // that lays the next task: on that task's empty field): nothing is judged
    // again. Nothing said, the errors and the right answers where the pupil's
    // own tally has them.
    auto judgedAgain = [&]() {
        const std::size_t said = p.said();
        const bool button = f.RISPONDI->showing() && f.RISPONDI->enabled() && chance(50);
        keys += button ? "{Rispondi}" : "\r";
        if (button) p.click(*f.RISPONDI);
        else p.type("\r");
        if (button) p.click(*f.RichProdot);  // back in the field the keys go into
        if (p.errors() == ownErrors && f.state.AnswersRight == ownRight && p.said() == said) return true;
        tally_.fault(tally_.wrongTallies,
                     std::string("an answer judged again at ") + (button ? "\"Rispondi\"" : "Return"),
                     "errors " + std::to_string(p.errors()) + ", right answers " + std::to_string(f.state.AnswersRight) +
                         ", the pupil's own " + std::to_string(ownErrors) + " and " + std::to_string(ownRight) + ", " +
                         std::to_string(p.said() - said) + " said; " + repro());
        return false;
    };
    // A click into a cell of the grid that is not awaited and a digit typed
    // there: refused or nothing, the task as it was; then back to the cell
    // awaited.
    auto strayKey = [&](const Line& l) {
        nb::ui::Control* awaited = p.app.focused();
        std::vector<nb::ui::Control*> cells;
        for (nb::ui::Control* c : p.reachable(section))
            if (c != awaited) cells.push_back(c);
        if (!awaited || cells.empty()) return true;
        nb::ui::Control& cell = *cells[static_cast<std::size_t>(pick(0, static_cast<long>(cells.size()) - 1))];
        const char digit = static_cast<char>('0' + pick(0, 9));
        const std::string before = p.everything();
        keys += "{click " + cell.name() + "}";
        p.click(cell);
        // a click that sends the focus back where the digit is awaited leaves
        // nothing to try there
        if (p.app.focused() != awaited) {
            keys += digit;
            p.type(std::string(1, digit));
        }
        if (f.RichOperat->text() != text(l.a) || f.RichDivMol->text() != text(l.b)) {
            tally_.fault(tally_.wrongKeysTaken, "a key out of turn changed the task", repro());
            return false;
        }
        // nor any cell of the grid: what a key out of turn wrote, or erased, stays nowhere
        if (p.everything() != before) {
            tally_.fault(tally_.wrongKeysTaken, "a key out of turn changed the grid", repro());
            return false;
        }
        keys += "{click back}";
        p.click(*awaited);
        return true;
    };

    // Now and then, once in a lesson or a test at most, the pupil closes the
    // tutor's window by mistake (its close box) and opens its section again
    // from the main menu (in a test, any section's button, which brings the
    // test back). The window must come back as the pupil left it: every cell
    // and field, the counter, the caret in the cell awaited, the voice and
    // the messages as they were, the pointer held where it was; the rest of
    // the lesson, its end and its report are judged as ever after it. A
    // lesson played again at pace closes nothing.
    bool reopened = false;
    auto closeAndReopen = [&]() -> bool {
        if (reopened || p.record || !chance(3)) return true;
        reopened = true;
        ++tally_.reopened;
        static const char* const kAnySection[] = {"MathOper",     "BtAddiction",  "BtSubtraction", "BtMoltiplication",
                                                  "BtDivision",   "PosNumbExt",   "PosNumbContr",  "RationalNumb",
                                                  "RationalNumbPot", "BitBtn1"};
        const std::string entry = test ? kAnySection[pick(0, 9)] : kEntry[section];
        nb::ui::Control* caret = p.app.focused();
        const std::string cells = p.everything();
        const int errors = p.errors();
        const bool voice = f.ChLeggiNumeri->checked(), messages = f.ChMostraOper->checked();
        const bool held = f.TimerDivMouse->enabled();
        keys += "{closed, then " + entry + "}";
        f.close();
        p.app.processMessages();
        p.app.userClick(*p.program->mainWindow()->find(entry));
        p.app.processMessages();
        std::string otherwise;
        if (!f.visible()) otherwise = "the window not shown";
        else if (p.everything() != cells) otherwise = "the grid \"" + p.everything() + "\", left \"" + cells + "\"";
        else if (p.app.focused() != caret) otherwise = "the caret elsewhere";
        else if (f.ChLeggiNumeri->checked() != voice || f.ChMostraOper->checked() != messages) otherwise = "a setting changed";
        else if (f.TimerDivMouse->enabled() != held) otherwise = held ? "the pointer no longer held" : "the pointer held";
        if (!otherwise.empty()) {
            tally_.fault(tally_.stuck, "a tutor closed and opened again came back otherwise than left",
                         otherwise + "; " + repro());
            return false;
        }
        if (p.errors() != errors) {
            tally_.fault(tally_.wrongTallies, "a tutor closed and opened again shows other errors",
                         "shows " + std::to_string(p.errors()) + ", left " + std::to_string(errors) + "; " + repro());
            return false;
        }
        return true;
    };

    // what the pupil does is kept, from the lesson's start to its end
    if (record_) {
        record_->clear();
        record_->entry = kEntry[section];
    }
    p.record = record_;
    record_ = nullptr;
    struct Unrecord {
        Program& p;
        ~Unrecord() { p.record = nullptr; }
    } unrecord{p};
    // a lesson left half-way by a fault is stopped first
    if (f.BtStopLez->enabled()) p.click(*f.BtStopLez);
    // the pupil's name, for the report
    static const char* const kPupils[] = {"Lina", "Noah", "Zoe Martin", "Ali"};
    const std::string pupil = kPupils[pick(0, 3)];
    f.AlunnoNum->setText(pupil);
    lineMark = p.said();
    boxMark = p.dialogs->shown().size();
    std::string began;  // what the teacher could not do to begin a test
    if (test) {
        ++tally_.tests;
        began = beginTest(p, columnButtons(), memo, box);
        if (!began.empty()) tally_.fault(tally_.stuck, began, repro());
    } else {
        p.start(memo);
    }
    // Now and then, once in a lesson or a test at most (never in one kept to
    // be played again), the pupil leaves for another section (a test ended
    // by the teacher first) and comes back: each section opens afresh, and
    // its report counts nothing; the lesson left is over, unjudged.
    const bool leaves = !p.record && chance(8);
    bool left = false;
    auto leaveSection = [&]() -> bool {
        if (!leaves || left || !chance(25)) return true;
        left = true;
        ++tally_.switched;
        const std::string other = anotherEntry(kEntry[section], pick(0, 8));
        keys += std::string("{") + (test ? "Fin Test, " : "") + "closed, then " + other + ", then " + kEntry[section] + "}";
        const SectionLeft l = leaveForAnotherSection(p, kEntry[section], other, test, pupil);
        if (!l.stuck.empty()) tally_.fault(tally_.stuck, "a section left for another did not come up", l.stuck + "; " + repro());
        if (!l.report.empty()) tally_.fault(tally_.wrongReports, "a section opened afresh reports work", l.report + "; " + repro());
        return false;
    };
    long worked = 0;  // the tasks worked to their end
    // False on a fault (counted) that leaves the report unjudged.
    auto lessonWorked = [&]() -> bool {
        int given = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Line& l = lines[i];
            if (l.refused) {
                // Said once, nothing laid; the next "Reponds" lays the line
                // after it. In a test, which has no "Reponds", the lines after
                // it that are refused too are said with it, the next task laid
                // at once.
                std::size_t end = i + 1;
                while (test && end < lines.size() && lines[end].refused) ++end;
                if (f.state.TasksGiven > given + (test && end < lines.size() ? 1 : 0)) {
                    tally_.fault(tally_.lost, "a line that is no task of the section was laid", repro());
                    return false;
                }
                // how many of those lines, from the first, were said once each, and nothing more
                auto saidOnce = [&](std::size_t upTo) {
                    const auto& shown = p.dialogs->shown();
                    std::size_t boxes = boxMark;
                    long said = 0;
                    bool once = true;
                    for (std::size_t k = i; k < upTo; ++k) {
                        if (!lines[k].box) ++said;
                        else once = once && boxes < shown.size() && shown[boxes++].text == lines[k].box;
                    }
                    return once && boxes == shown.size() && p.saidSince(lineMark, kRefusal[section]) == said;
                };
                if (!saidOnce(end)) {
                    // in a test, the first of them said and the test gone no further
                    std::size_t stopped = end - 1;
                    while (stopped > i && !saidOnce(stopped)) --stopped;
                    const bool stuck = stopped > i;
                    tally_.fault(stuck ? tally_.stuck : tally_.lost,
                                 stuck ? "nothing lays the next line in a test" : "a refused line not said once", repro());
                    return false;
                }
                tally_.refusedLines += static_cast<long>(end - i);
                i = end - 1;
                // after the lesson's last line nothing is left to lay
                if (test || end == lines.size()) continue;
                lineMark = p.said();
                boxMark = p.dialogs->shown().size();
                keys += "{Reponds}";
                p.reponds();
                continue;
            }
            ++tally_.tasks;
            const std::size_t laidFrom = lineMark;  // what was said from the key that laid the task on
            if (f.state.TasksGiven != ++given) {
                tally_.fault(f.state.TasksGiven < given && test ? tally_.stuck : tally_.lost,
                             f.state.TasksGiven >= given ? "task given out of turn"
                             : test                      ? "nothing lays the next line in a test"
                                                         : "a task of the section refused",
                             repro());
                return false;
            }
            if (section == Mixed) {
                // the whole result, now and then a wrong one of the same length first
                const std::string result = text(l.op == '+'   ? l.a + l.b
                                                : l.op == '-' ? l.a - l.b
                                                : l.op == '*' ? l.a * l.b
                                                              : l.a / l.b);
                const Key due{0, Role::Result};
                const std::string takeBack = std::string(result.size(), '\b');
                if (chance(10) && !strayKey(l)) return false;
                if (!closeAndReopen() || !leaveSection()) return false;
                std::string wrong = result;
                const auto at = static_cast<std::size_t>(pick(0, static_cast<long>(result.size()) - 1));
                wrong[at] = static_cast<char>('0' + (wrong[at] - '0' + pick(1, 9)) % 10);
                if (wrong.size() > 1 && wrong[0] == '0') wrong[0] = '1';
                if (chance(25) && wrong != result) {
                    // judged at its last digit; a Return on it then judges nothing more
                    if (!refusedKeys(wrong, 1, due)) return false;
                    if (chance(30) && !judgedAgain()) return false;
                    switch (pick(1, 3)) {
                        case 1:
                            f.RichProdot->selectAll();
                            if (p.record) p.record->selectAll(f.name() + "." + f.RichProdot->name());
                            keys += "{select all}";
                            break;
                        case 2:
                            // the same wrong answer again: its last digit taken back and typed again
                            if (!refusedKeys(std::string("\b") + wrong.back(), 1, due, true)) return false;
                            [[fallthrough]];
                        default:
                            if (!refusedKeys(takeBack, 0, due)) return false;
                    }
                } else if (chance(8) && result.size() > 1) {
                    // a result a digit short, judged at Return, then taken back
                    if (!refusedKeys(result.substr(0, result.size() - 1) + "\r", 1, due)) return false;
                    if (!refusedKeys(takeBack.substr(1), 0, due)) return false;
                }
                if (!rightKeys(result, due)) return false;
                if (chance(25) && !judgedAgain()) return false;
            } else {
                for (const Key& k : gridKeys(section, l.a, l.b)) {
                    if (chance(4) && !strayKey(l)) return false;
                    if (!closeAndReopen() || !leaveSection()) return false;
                    // a wrong digit now and then, most often one off the right one, and
                    // now and then typed twice
                    const long off = chance(50) ? (chance(50) ? 1 : 9) : pick(1, 9);
                    if (chance(k.wrongPercent)) {
                        const std::string wrong(1, static_cast<char>('0' + (k.digit - '0' + off) % 10));
                        if (!refusedKeys(wrong, 1, k)) return false;
                        if (chance(15) && !refusedKeys(wrong, 1, k, true)) return false;
                    }
                    if (!rightKeys(std::string(1, k.digit), k)) return false;
                }
            }
            // The task ended: the next line is laid (or refused), or the
            // lesson ends, "Fin " said then and only then: by this task's last
            // key where the lines after it are all refused and said with it
            // (one alone, or any in a test), judged once they are.
            bool restRefused = true;
            for (std::size_t k = i + 1; k < lines.size(); ++k) restRefused = restRefused && lines[k].refused;
            const bool endsNow = i + 1 == lines.size() || (restRefused && (test || i + 2 == lines.size()));
            const long fin = p.saidSince(laidFrom, "Fin ");
            const bool ended = i + 1 < lines.size() ? f.state.TasksGiven == given + (lines[i + 1].refused ? 0 : 1) ||
                                                          p.saidSince(lineMark, kRefusal[section]) > 0 ||
                                                          p.dialogs->shown().size() > boxMark
                                                    : fin > 0;
            if (!ended) {
                tally_.fault(tally_.stuck, "the result did not end the task", repro());
                return false;
            }
            if (fin > (endsNow ? 1 : 0)) {
                tally_.fault(tally_.wrongSpeech,
                             fin > 1 ? "\"Fin \" said more than once" : "\"Fin \" said before the lesson's last task", repro());
                return false;
            }
            if (const auto end = endSaid(section, l.a, l.b); !end.empty() && !p.saidInOrder(lineMark, end)) {
                std::string want;
                for (const std::string& piece : end) want += "[" + piece + "]";
                tally_.fault(tally_.wrongSpeech, "a division's end said otherwise than worked",
                             "due " + want + " said " + p.saidText(lineMark) + "; " + repro());
                return false;
            }
            if (p.errors() != ownErrors) {
                tally_.fault(tally_.wrongTallies, "\"N° fautes\" shown otherwise than tallied",
                             "shows " + std::to_string(p.errors()) + ", the pupil's own " + std::to_string(ownErrors) +
                                 "; " + repro());
                return false;
            }
            ++tally_.right;
            ++worked;
        }
        if (!lines.back().refused) return true;
        // The lesson's last line refused: its end said once, from the act that
        // laid that line on, where it laid a task (a test ends so even after
        // none); the lesson is over all the same, its report is judged.
        if (p.saidSince(lineMark, "Fin ") != (test || worked > 0 ? 1 : 0)) {
            tally_.fault(tally_.stuck, "no end after a refused last line", repro());
            return true;
        }
        if (p.errors() != ownErrors) {
            tally_.fault(tally_.wrongTallies, "\"N° fautes\" shown otherwise than tallied at the lesson's end",
                         "shows " + std::to_string(p.errors()) + ", the pupil's own " + std::to_string(ownErrors) + "; " +
                             repro());
            return false;
        }
        return true;
    };
    const bool judge = began.empty() && lessonWorked();
    if (left) return;
    // The report "Évaluation" shows, as the lesson or the test ends (the
    // teacher's end of a test with it), judged by the pupil's own count.
    p.record = nullptr;
    std::vector<std::string> report;
    const std::string read = test ? endTest(p, columnButtons(), box, report) : judge ? lessonReport(p, columnButtons(), report) : "";
    if (!judge) return;
    if (!read.empty()) {
        tally_.fault(tally_.wrongReports, read, repro());
        return;
    }
    if (const std::string differs = arithmeticReportDiffers(report, worked, ownErrors, ownRight, pupil); !differs.empty())
        tally_.fault(tally_.wrongReports, "a report other than the pupil's own count", differs + "; " + repro());
}

}  // namespace soak
