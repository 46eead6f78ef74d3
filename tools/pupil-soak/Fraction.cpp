#include "Fraction.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

#include "DeadEnd.h"
#include "FractionArithmetic.h"
#include "FractionFixture.h"
#include "LineFit.h"
#include "Oracle.h"
#include "OwnTally.h"
#include "Pupil.h"
#include "ReportCheck.h"
#include "algebra/fractions/FractionWindow.h"
#include "algebra/fractions/steps/TutorSteps.h"
#include "algebra/fractions/Rows.h"
#include "algebra/powers/Rows.h"

namespace soak {

namespace fr = nb::alg::fractions;
using fr::Background;
using fr::Colour;
using fr::Focus;

FractionPupil::FractionPupil(std::mt19937& rng, Tally& tally)
    : f_(std::make_unique<Fixture>()), rng_(rng), tally_(tally) {}
FractionPupil::~FractionPupil() = default;

std::string FractionPupil::randomLine(int refuseOneIn) {
    // one line in `refuseOneIn` (twenty-five, as a rule) one the tutor must refuse
    // now and then spaced as a teacher spaces a line: taken as it reads without its blanks
    if (std::uniform_int_distribution<int>(1, refuseOneIn)(rng_) == 1) {
        std::string l = spacedNowAndThen(rng_, refusedLine());
        toRefuse_.insert(l);
        return l;
    }
    return spacedNowAndThen(rng_, workableLine());
}

std::string FractionPupil::refusedLine() {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); };
    const std::string n = std::to_string(pick(1, 9)), d = std::to_string(pick(2, 9));
    switch (pick(0, 10)) {
        case 0: return n + "+" + std::to_string(pick(1, 9)) + "=";  // no fraction: another section's task
        case 1: {                                                     // thirteen terms: too long
            std::string s = n + "/" + d;
            for (int i = 0; i < 12; ++i) s += "+" + std::to_string(pick(1, 9));
            return s + "=";
        }
        case 2: return n + "/" + d + "+" + n + "/0=";          // a zero denominator
        case 3: return n + "/" + d + ":0/" + d + "=";          // a division by zero
        case 4: return "(0/" + d + ")^0+" + n + "/" + d + "=";  // 0^0
        case 5: return n + "/" + d + "+A/" + d + "=";          // not an expression
        case 6: return n + "=";                                // a lone whole number: no fraction
        case 7: return "9999999/" + d + "*9/" + n + "=";       // a value no box holds
        case 8: return blankInANumber(rng_, workableLine());  // a blank inside a number
        case 9: {
            // A chain of any length whose pairs all fit from the right, while
            // from the left a*a makes six digits and its product with b/a
            // eight: a value no box holds, met only at a later split.
            const std::string a = std::to_string(pick(990, 999)), b = std::to_string(pick(11, 99));
            std::string s;
            for (int i = pick(0, 2); i > 0; --i) s += "1*";
            s += a + "*" + a + "*" + b + "/" + a;
            if (pick(0, 1)) s += "*1";
            return s + "=";
        }
        default: {  // thirteen terms and a character no line holds: not an expression, before too long
            std::string s = n + "/" + d;
            for (int i = 0; i < 12; ++i) s += "+" + std::to_string(pick(1, 9));
            const char stray[] = {'.', ',', '#', 'X'};
            return s.insert(static_cast<std::size_t>(pick(1, static_cast<int>(s.size()))), 1, stray[pick(0, 3)]) + "=";
        }
    }
}

void FractionPupil::show(const std::string& task, const std::string& keys) {
    Fixture& f = *f_;
    f.window.memo = task;
    f.tutor.loadLesson();
    f.tutor.answer();
    std::printf("row A: %s\n", f.rowA().c_str());
    for (const std::string& s : f.window.spoken) std::printf("said: %s\n", s.c_str());
    Focus back = f.window.focus;  // where "{back}" returns
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::string k(1, keys[i]);
        // a reproduction's own marks: "{A3}" / "{A3d}" / "{result}" a key
        // elsewhere, "{back}" the focus where it was, "{Reponds}"
        const std::size_t close = keys[i] == '{' ? keys.find('}', i) : std::string::npos;
        const std::string mark = close == std::string::npos ? "" : keys.substr(i + 1, close - i - 1);
        if (mark == "Reponds" || mark == "back" || mark == "result" ||
            (mark.size() >= 2 && mark[0] == 'A' && std::isdigit(static_cast<unsigned char>(mark[1])))) {
            i = close;
            if (mark == "Reponds") f.tutor.answer();
            else if (mark == "back") f.window.focus = back;
            else {
                back = f.window.focus;
                f.window.focus = mark == "result" ? Focus{Focus::ResultNum, 'B', 1, false}
                                                  : Focus{Focus::RowCell, 'A', std::atoi(mark.c_str() + 1), mark.back() == 'd'};
            }
            std::printf("%s: %s\n", mark.c_str(), f.seen().c_str());
            continue;
        }
        if (keys.compare(i, 4, "{BS}") == 0) {
            k = "\b";
            i += 3;
        } else if (keys[i] == '^' && i + 1 < keys.size()) {
            k = keys.substr(i, 2);  // an exponent digit
            ++i;
        } else if (keys.compare(i, 2, "@R") == 0) {  // the focus on the result box's numerator
            f.window.focus = Focus{Focus::ResultNum, 'B', 1, false};
            ++i;
            std::printf("focus: %s\n", f.seen().c_str());
            continue;
        } else if (keys[i] == '@' && i + 3 < keys.size()) {
            // "@Akn" / "@Bkd": the focus on cell k (1..9, a = 10 ...) of row A or B, number or denominator
            const char c = keys[i + 2];
            f.window.focus = Focus{Focus::RowCell, keys[i + 1], c <= '9' ? c - '0' : c - 'a' + 10, keys[i + 3] == 'd'};
            i += 3;
            std::printf("focus: %s\n", f.seen().c_str());
            continue;
        }
        const auto want = expected(f.tutor.board, f.window.focus);
        const std::size_t said = f.window.spoken.size();
        const long errors = f.errors();
        f.window.type(k);
        std::printf("key '%s': %s, %s, errors %d/%d/%d/%d", k == "\b" ? "{BS}" : k.c_str(),
                    f.errors() == errors ? "taken" : "refused", f.seen().c_str(), f.tutor.ErrBrackets, f.tutor.ErrCopy,
                    f.tutor.ErrSign, f.tutor.ErrCalc);
        if (want) std::printf(" (box due: %s)", want->c_str());
        for (std::size_t i = said; i < f.window.spoken.size(); ++i) std::printf(" [%s]", f.window.spoken[i].c_str());
        std::printf("\n");
    }
    // row A's colours: per cell the number's and the operator's
    std::string colours;
    for (const auto& c : f.tutor.row('A').cells)
        if (!c.number.text.empty())
            colours += std::to_string(static_cast<int>(c.number.colour)) + "," + std::to_string(static_cast<int>(c.op.colour)) + " ";
    std::printf("row A colours: %s\n", colours.c_str());
}

// The character a key types in a row: its key-map letter's bracket or operator, or itself.
static char typedChar(char key) {
    static const std::string letters = "asdcxzerqw", chars = "{[()]}*:+-";
    const auto at = letters.find(key);
    return at == std::string::npos ? key : chars[at];
}

// One expression worked by the pupil: its keys, its checks, its faults.
struct FractionPupil::Step {
    FractionPupil& p;
    Fixture& f;
    std::string& keys;
    const std::string& memo;
    std::vector<Did> did;  // what the pupil did since the task was laid

    // Each error counted at a key that does not end the expression goes into
    // the pupil's own tally under the kind counted (the checks at the key
    // judge that it is one, and of the kind the pupil knows where it knows
    // one); after each such key the counters shown must agree with it.
    void type(const std::string& k) {
        const KindCounts before = f.kinds();
        const int done = f.tutor.ExprDone;
        const std::size_t said = f.window.spoken.size();
        f.window.type(k);
        did.push_back({Did::Key, k, {}});
        keep(did.back());
        if (f.tutor.ExprDone != done) {
            own.ended(f.tutor.ExprDone - done);  // the key that ended the expression
            return;
        }
        own.drew(before, f.kinds());
        if (own.faulted()) return;
        for (std::size_t i = said; i < f.window.spoken.size(); ++i)
            if (f.window.spoken[i] == kEndWord) {
                own.endedEarly(p.tally_, repro());
                return;
            }
        countersAsTallied("after a key");
    }
    static constexpr const char* kEndWord = "Fine ";
    OwnTally own;  // the pupil's own tally of the errors its keys drew in the task
    ShownCounters shown() const {
        const auto& d = f.tutor.display;
        return {d.FNmErrPar, d.FNmErrCop, d.FNmErrSgn, d.FNmErrClc, d.FNmErrTot, d.FEsprSvolte, d.Label7};
    }
    bool countersAsTallied(const std::string& when) { return own.judged(p.tally_, shown(), when, repro()); }
    // The key that ended an expression (`last`: of the task's last line), what was said from `said` on.
    bool endedAsDue(bool last, std::size_t said, bool nextLaid = true) {
        long times = 0;
        for (std::size_t i = said; i < f.window.spoken.size(); ++i) times += f.window.spoken[i] == kEndWord;
        return own.judgedEnd(p.tally_, last, times, shown(), "Risultati complessivi:", repro(), nextLaid);
    }
    void focusOn(const Focus& at) {
        f.window.focus = at;
        did.push_back({Did::Focus, "", at});
        keep(did.back());
    }
    void answer() {
        f.tutor.answer();
        did.push_back({Did::Answer, "", {}});
        keep(did.back());
    }
    // What the pupil did, as done on the program's fraction window: a key
    // where the focus is, a click into the box it moves to, "Reponds".
    void keep(const Did& d) {
        PacedScript* to = p.record_;
        if (!to) return;
        if (d.kind == Did::Answer) return to->click("FormPotFr.FRispondiTuAlg");
        if (d.kind == Did::Key)
            return to->key(d.key.size() == 2 && d.key[0] == '^' ? exponentKey(d.key[1] - '0') : d.key[0]);
        const Focus& at = d.at;
        to->click(at.where == Focus::ResultNum   ? std::string("FormPotFr.EdRisNmr")
                  : at.where == Focus::ResultDen ? std::string("FormPotFr.EdRisDnm")
                                                 : "FormPotFr.REd" + std::string(1, at.row) + std::to_string(at.k) + (at.den ? "D" : ""));
    }
    // From the state reached, no keys finish the step: a dead end, counted.
    // A test is searched from nowhere: a search lays the task as a lesson.
    bool deadEnd() {
        if (p.test_) return false;
        FractionWalk w(memo, did, f.tutor.StepLine, f.tutor.ExprDone);
        // Deep enough to type the whole row again: a row of twelve cells with a
        // division by the inverse, its cross-simplification and product laid
        // out before the copies after them, runs past a hundred keys (a walk
        // of 80 took such rows for dead ends).
        int cells = 0;
        for (const auto& c : f.tutor.row('A').cells) cells += c.visible && !c.number.text.empty();
        // a search whose replay does not reach the pupil's state, or that
        // runs out of fresh tutors, settles nothing: counted, never taken
        // for a way out
        const std::string where = "row A " + f.rowA() + ", row B " + f.rowBBoxes() + "; " + repro();
        if (!w.reach({}) || w.state() != f.seen()) {
            p.tally_.fault(p.tally_.deadEnds, "a search's replay did not reach the pupil's state", where);
            return true;
        }
        switch (walkKeys(w, std::max(80, 20 * cells))) {
            case Verdict::Finishes: return false;
            case Verdict::NotReached:
                p.tally_.fault(p.tally_.deadEnds, "a search's replay did not reach the pupil's state", where);
                return true;
            case Verdict::BudgetSpent:
                p.tally_.fault(p.tally_.deadEnds, "no keys finish the step within the search's budget", where);
                return true;
            case Verdict::DeadEnd: break;
        }
        p.tally_.fault(p.tally_.deadEnds, "no keys finish the step", where);
        return true;
    }

    bool chance(int percent) { return std::uniform_int_distribution<int>(1, 100)(p.rng_) <= percent; }
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(p.rng_); }
    std::size_t lineFrom = 0;  // where the keys of the line in work begin
    std::string repro() const {
        return std::string(p.test_ ? "test, " : "") + "task \"" + escaped(memo) + "\" keys \"" + keys + "\" (the line's own: \"" +
               keys.substr(std::min(lineFrom, keys.size())) + "\")";
    }

    // The box in focus, what it holds and what the pupil's arithmetic says it must hold.
    struct Plan {
        Focus at;
        std::string holds, due;
        bool known = false;
        std::optional<Counted> kind;  // what a wrong digit in the box is counted under
        char op = 0;                  // the operator due after the box, once it is whole
        // The next character of the box; 0 when it is complete.
        char next() const { return known && holds.size() < due.size() ? due[holds.size()] : 0; }
        // A digit no right way of writing the box begins with.
        bool wrong(const std::string& k) const {
            return known && k.size() == 1 && k[0] >= '0' && k[0] <= '9' && due.compare(0, holds.size() + 1, holds + k) != 0;
        }
    };
    Plan plan() {
        Plan p;
        p.at = f.window.focus;
        if (p.at.where == Focus::RowCell && p.at.row != 'B') return p;
        p.holds = f.window.textOf(p.at);
        p.op = operatorDue(f.tutor.board, p.at);
        const auto due = expected(f.tutor.board, p.at);
        p.known = due && due->compare(0, p.holds.size(), p.holds) == 0;
        if (p.known) {
            p.due = *due;
            p.kind = digitKind(f.tutor.board, p.at);
        }
        return p;
    }

    // One key, and the check that a refusal is said, counted once under the
    // kind its message names and erased: for a wrong digit where the pupil's
    // arithmetic knows the box, a refusal it must have; for any other key, the
    // refusal it drew, if any (a key taken is judged by what can follow it).
    // False on a fault.
    bool press(const std::string& k) {
        const Plan before = plan();
        const std::string rowA = f.rowA(), held = f.held();
        const long errors = f.errors(), copy = f.copyErrors(), brackets = f.bracketErrors();
        const KindCounts kinds = f.kinds();
        const std::size_t said = f.window.spoken.size();
        const std::string boxesBefore = f.rowBBoxes();
        const std::string seenBefore = f.seen();
        type(k);
        keys += k == "\b" ? "{BS}" : k;
        const bool wrongDigit = before.wrong(k);
        const char op = k.size() == 1 ? operatorOf(k[0]) : 0;
        const bool wrongOperator = before.op && op && op != before.op;
        const bool digit = k.size() == 1 && k[0] >= '0' && k[0] <= '9';
        if (digit && before.next() == k[0] && f.errors() == errors && f.seen() == seenBefore) {
            // the digit the pupil's arithmetic gives for the box, and nothing
            // takes, says or counts it: a refusal no one hears
            bool heard = false;
            for (std::size_t i = said; i < f.window.spoken.size(); ++i)
                heard = heard || f.window.spoken[i].find_first_not_of(' ') != std::string::npos;
            if (!heard) {
                p.tally_.fault(p.tally_.wrongKeysTaken, "right digit refused silently, counted nowhere",
                               "key \"" + k + "\", box due \"" + before.due + "\" held \"" + before.holds + "\", row A " +
                                   rowA + ", row B " + f.rowBBoxes() + "; " + repro());
                return false;
            }
        }
        if (!wrongDigit && !wrongOperator && f.errors() == errors) return true;
        std::string message;
        for (std::size_t i = said; i < f.window.spoken.size() && message.empty(); ++i)
            if (f.window.spoken[i].find_first_not_of(' ') != std::string::npos) message = f.window.spoken[i];
        const Named kind = kindNamed(message);
        // A refusal naming an opening bracket still to type clears the number
        // begun behind it, to be typed again after the bracket, and may lay
        // the row's boxes out again: erased there is what row B shows, the
        // character the key types no more often in it than before the key.
        // A key typed once the box holds digits stands behind its number, not
        // in front of it: row B stays as it was, that number with it.
        const char typed = k.size() == 1 ? typedChar(k[0]) : 0;
        auto times = [&](const std::string& boxes) { return std::count(boxes.begin(), boxes.end(), typed); };
        const bool numberBegun = std::any_of(before.holds.begin(), before.holds.end(),
                                             [](char ch) { return ch >= '0' && ch <= '9'; });
        const bool erased = wrongDigit ? f.window.textOf(before.at) == before.holds && f.rowA() == rowA
                                       : f.held() == held || (kind == Named::Brackets && !numberBegun &&
                                                              f.rowA() == rowA && typed &&
                                                              times(f.rowBBoxes()) <= times(boxesBefore));
        const bool rightKind = kind == Named::Copy       ? f.copyErrors() > copy
                               : kind == Named::Brackets ? f.bracketErrors() > brackets
                                                         : true;
        // A wrong digit inside the box's length, refused by the box's own
        // check (no bracket named before it), goes to the kind the pupil's
        // reading of the box gives; past it, what follows decides.
        // Another operator than the one due after a whole copy (any, where
        // the row ends): a sign error.
        const std::string ownKind =
            kind == Named::Brackets ? ""
            : wrongDigit && before.holds.size() < before.due.size() ? notCountedAsDue(before.kind, kinds, f.kinds())
            : wrongOperator ? notCountedAsDue(Counted::Sign, kinds, f.kinds())
                            : "";
        const char* fault = !erased ? (wrongDigit      ? "wrong digit taken"
                                       : wrongOperator ? "wrong operator taken"
                                                       : "wrong key refused, not erased")
                            : wrongDigit && message.empty() && before.holds.size() >= 7 ? nullptr  // a full box takes nothing more
                            : wrongDigit && message.empty() && before.due.empty() ? nullptr  // before a layout: swallowed, a hint shown
                            : message.empty()        ? "wrong key refused without a word"
                            : f.errors() != errors + 1 ? "wrong key refused, counted not once"
                            : !rightKind             ? "wrong key counted under another kind"
                            : !ownKind.empty()       ? ownKind.c_str()
                                                     : nullptr;
        if (!fault) return true;
        p.tally_.fault(p.tally_.wrongKeysTaken, fault,
                       "key \"" + std::string(k == "\b" ? "{BS}" : k) + "\", box due \"" + before.due + "\" held \"" +
                           before.holds + "\", said \"" + message + "\", row A " + rowA + ", row B " + f.rowBBoxes() + "; " +
                           repro());
        return false;
    }

    // A key into row A during the step, or into a result box already
    // accepted: nothing is taken. False on a fault.
    bool keyElsewhere() {
        const Focus back = f.window.focus;
        std::vector<Focus> places;
        for (int k = 1; k <= fr::kWidth; ++k) {
            const fr::Cell& c = f.tutor.row('A').cell(k);
            if (!c.visible) continue;
            places.push_back(Focus{Focus::RowCell, 'A', k, false});
            if (c.denVisible) places.push_back(Focus{Focus::RowCell, 'A', k, true});
        }
        const auto& r = f.tutor.board.result;
        if (back.where == Focus::RowCell && r.numVisible && !r.num.text.empty())
            places.push_back(Focus{Focus::ResultNum, 'B', 1, false});
        if (places.empty()) return true;
        const Focus at = places[static_cast<std::size_t>(pick(0, static_cast<int>(places.size()) - 1))];
        const std::string before = f.held();
        const std::string k = std::string(1, static_cast<char>('0' + pick(0, 9)));
        focusOn(at);
        type(k);
        keys += "{" + std::string(at.where == Focus::ResultNum ? "result" : std::string("A") + std::to_string(at.k) + (at.den ? "d" : "")) +
                "}" + k;
        const bool kept = f.held() == before;
        focusOn(back);
        keys += "{back}";
        if (kept) return true;
        p.tally_.fault(p.tally_.wrongKeysTaken,
                       at.where == Focus::ResultNum ? "key into an accepted result box taken" : "key into row A taken during a step",
                       repro());
        return false;
    }
};

void FractionPupil::task(const std::vector<std::string>& lines, Desk* test, bool box) {
    std::string memo;
    for (const std::string& l : lines) memo += (memo.empty() ? "" : "\r\n") + l;
    test_ = test != nullptr;
    worked_ = false;
    if (!test) return work(lines, memo);
    // worked on the model as a test is, then done again on the program's window
    ++tally_.tests;
    PacedScript acts;
    record_ = &acts;
    work(lines, memo);
    record_ = nullptr;
    if (!worked_) return;
    std::vector<std::string> report;
    const std::string why = replayTest(*test, algebraButtons("FormPotFr", "F"), memo, box, acts, report);
    const std::string repro = std::string(box ? "test with \"évaluation\", " : "test, ") + workedRepro_;
    if (!why.empty()) tally_.fault(tally_.wrongReports, why, repro);
    else if (const std::string differs = algebraReportDiffers(report, ownErrors_, ownDone_); !differs.empty())
        tally_.fault(tally_.wrongReports, "a report other than the pupil's own count of the test", differs + "; " + repro);
}

void FractionPupil::work(const std::vector<std::string>& lines, const std::string& memo) {
    f_ = std::make_unique<Fixture>();  // each task on a tutor of its own: its reproduction is the task and its keys
    Fixture& f = *f_;
    // a test as the program holds it while one runs
    f.flags.TestRunning = f.flags.TestAllowed = test_;
    std::string keys;
    Step s{*this, f, keys, memo, {}, {}};
    auto repro = [&] { return s.repro(); };
    f.window.memo = memo;
    f.tutor.loadLesson();
    f.tutor.answer();
    if (record_ && !test_) {
        record_->entry = "BitBtn1";  // the main menu's fraction tutor
        record_->memo(memo);
        record_->click("FormPotFr.FCaricaLezAlg");
        record_->click("FormPotFr.FRispondiTuAlg");
    }
    if (!s.countersAsTallied("once the task is laid")) return;
    std::size_t spokenAt = 0;  // what was said before the line in work was laid
    // (every exponent digit a label holds, 0 to 9, as the lines carry them)
    static const std::vector<std::string> kKeys = {"0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                                   "9",  " ",  "e",  "q",  "w",  "r",  "-",  "a",  "s",
                                                   "d",  "c",  "x",  "z",  "^0", "^1", "^2", "^3", "^4",
                                                   "^5", "^6", "^7", "^8", "^9"};
    // The last key taken closed a bracket or copied an exponent.
    auto closedOrRaised = [](const auto& path) {
        if (path.empty() || path.back().refused) return false;
        const std::string& k = path.back().key;
        return k == "c" || k == "x" || k == "z" || (k.size() == 2 && k[0] == '^');
    };
    // the wrong keys mixed in: operators, brackets and signs, as key-map letters and as typed
    static const std::vector<std::string> kStray = {"e", "q", "w", "r", "a", "s", "d", "c", "x", "z", "-",
                                                    "+", "*", ":", "(", ")", "[", "]", "{", "}", "/"};
    // Every line after the last one worked is refused, more than one: the
    // task ends when its last line is refused.
    bool endDue = false;
    auto refusedAhead = [&](std::size_t i) { return toRefuse_.count(lines[i]) > 0 || fractionUnfit(lines[i]) != Unfit::None; };
    // the pupil's own reckoning of a line: why the tutor cannot work it, and what it then says
    const auto& kRefusals = kFractionRefusals;
    auto dueOf = [&](std::size_t i) -> const char* {
        const Unfit why = fractionUnfit(lines[i]);
        return why == Unfit::TooLong ? kRefusals[0] : why == Unfit::NoFraction ? kRefusals[1] : why == Unfit::None ? nullptr : kRefusals[2];
    };
    for (std::size_t line = 0; line < lines.size(); ++line) {
        ++tally_.tasks;
        const char* const due = dueOf(line);
        const auto exact = evaluate(lines[line]);
        const auto shown = parse(f.rowA());
        const auto written = parse(lines[line]);
        if (!shown || !written || due || write(*shown) != write(*written)) {
            // a line the tutor cannot work is said once, with the message for
            // its reason, and skipped: "Reponds" lays the next (in a test the
            // lines after it that cannot be worked are said with it, and the
            // next one laid at once); any other is lost
            std::size_t end = line + 1;
            while (test_ && due && end < lines.size() && dueOf(end)) ++end;
            const bool nextLaid = test_ && due && end < lines.size() && parse(lines[end]) && shown &&
                                  write(*shown) == write(*parse(lines[end]));
            if (f.rowA().empty() || nextLaid) {
                std::map<std::string, int> times, owed;
                std::string said;
                for (std::size_t i = spokenAt; i < f.window.spoken.size(); ++i) {
                    said += "[" + f.window.spoken[i] + "]";
                    ++times[f.window.spoken[i]];
                }
                if (test_ && !due && said.empty()) {
                    tally_.fault(tally_.stuck, "nothing lays the next line in a test", "line \"" + escaped(lines[line]) + "\"; " + repro());
                    return;
                }
                // each of the lines [line, upTo) said once with its message, and no such message more
                auto saidOnce = [&](std::size_t upTo) {
                    std::map<std::string, int> owed;
                    for (std::size_t i = line; i < upTo; ++i) ++owed[dueOf(i)];
                    for (const char* m : kRefusals)
                        if (times[m] != (owed.count(m) ? owed[m] : 0)) return false;
                    return true;
                };
                const bool once = due && saidOnce(end);
                for (std::size_t i = line; due && i < end; ++i) ++owed[dueOf(i)];
                if (!once && test_) {
                    // the first of them said and the test gone no further: stopped there
                    std::size_t stopped = end - 1;
                    while (stopped > line && !saidOnce(stopped)) --stopped;
                    if (stopped > line) {
                        tally_.fault(tally_.stuck, "nothing lays the next line in a test",
                                     "line \"" + escaped(lines[stopped]) + "\"; " + repro());
                        return;
                    }
                }
                if (!once) {
                    if (!toRefuse_.count(lines[line])) tally_.skip(lines[line]);
                    tally_.fault(tally_.lost,
                                 !due                      ? "a line the tutor could show refused"
                                 : times[due] < owed[due] ? "a refused line not said with its message"
                                                           : "a refused line said more than once",
                                 "line \"" + escaped(lines[line]) + "\" said " + said + "; " + repro());
                    return;
                }
                for (std::size_t i = line; i < end; ++i) {
                    if (!toRefuse_.count(lines[i])) tally_.skip(lines[i]);
                    ++tally_.refusedLines;
                }
                tally_.tasks += static_cast<long>(end - line - 1);
                line = end - 1;
                // the task's last line, refused after the lines worked (in a
                // test, after none too): the task ends there
                if ((endDue || (test_ && s.own.done() == 0)) && line + 1 == lines.size() && !s.endedAsDue(true, spokenAt))
                    return;
                spokenAt = f.window.spoken.size();
                if (!test_) {
                    keys += "{Reponds}";
                    s.answer();
                }
                continue;
            }
            tally_.fault(tally_.lost, due ? "a line to refuse laid" : "the line is not in row A",
                         "row A " + f.rowA() + "; " + repro());
            return;
        }
        const int done = f.tutor.ExprDone;
        s.lineFrom = keys.size();
        std::vector<std::string> rows{f.rowA()};
        // The keys that changed what the pupil sees since row A was laid: a
        // key taken must begin a right row, so some key is taken after it; a
        // refusal or a Backspace must leave a state some key goes on from.
        struct Move {
            std::string key;
            bool refused;
        };
        std::vector<Move> path;
        int moves = 0;
        // every cell's keys, at every step, and the keys a guess tries
        const int keyBudget = 200 + 80 * static_cast<int>(std::count_if(lines[line].begin(), lines[line].end(), [](char c) {
                                  return c == '+' || c == '-' || c == '*' || c == ':';
                              }));
        for (;;) {
            if (++moves > keyBudget) {
                tally_.fault(tally_.loops, "no end after " + std::to_string(keyBudget) + " keys", repro());
                return;
            }
            const std::size_t said = f.window.spoken.size();
            const std::string before = f.seen();
            const std::string rowABefore = f.rowA();
            const int stepLine = f.tutor.StepLine;
            const auto fractionsBefore = f.fractionsOfRowA();
            const auto powersBefore = f.powersOfRowA();
            bool moved = false;
            const Step::Plan plan = s.plan();
            // What a key did: taken or refused with a change the pupil sees, it
            // looks again from there.
            auto went = [&](const std::string& k, long errorsBefore) {
                if (f.tutor.ExprDone == done && f.seen() == before) return false;
                path.push_back({k, f.errors() != errorsBefore});
                return true;
            };
            const long errors = f.errors();
            bool oddKey = false;
            if (plan.known && s.chance(12)) {
                // A wrong digit where the pupil's arithmetic knows the box.
                std::vector<std::string> wrong;
                for (char d = '0'; d <= '9'; ++d)
                    if (plan.wrong(std::string(1, d))) wrong.emplace_back(1, d);
                if (!wrong.empty()) {
                    const std::string& k = wrong[static_cast<std::size_t>(s.pick(0, static_cast<int>(wrong.size()) - 1))];
                    if (!s.press(k)) return;
                    moved = went(k, errors);
                    oddKey = true;
                }
            } else if (s.chance(8)) {
                // A wrong operator, bracket, sign or key-map letter: refused, or
                // taken where it can still begin a right row.
                const std::string& k = kStray[static_cast<std::size_t>(s.pick(0, static_cast<int>(kStray.size()) - 1))];
                if (!s.press(k)) return;
                moved = went(k, errors);
                oddKey = true;
            } else if (const bool afterCloser = closedOrRaised(path);
                       (!path.empty() && !path.back().refused && s.chance(3)) || (afterCloser && s.chance(10))) {
                // The last key taken back, and now and then the last few: most
                // often right after a closer or its exponent, so that the
                // closers behind a result of any width go first and then its
                // digits (the pupil types on from where that leaves it).
                for (int n = afterCloser || s.chance(30) ? s.pick(2, 6) : 1; n > 0; --n) {
                    const long e = f.errors();
                    if (!s.press("\b")) return;
                    moved = went("\b", e) || moved;
                }
                oddKey = true;
            }
            if (!moved && s.chance(3)) {
                if (!s.keyElsewhere()) return;
                oddKey = true;
            }
            // Now and then, from a state a wrong key, a key elsewhere or a
            // Backspace reached: some keys must still finish the step.
            if (oddKey && s.chance(4) && s.deadEnd()) return;
            // The digit the pupil's arithmetic gives, typed first.
            if (const char c = plan.next(); !moved && c >= '0' && c <= '9' && s.plan().next() == c) {
                if (!s.press(std::string(1, c))) return;
                moved = went(std::string(1, c), errors);
            }
            if (!moved) {
                std::vector<std::string> order = kKeys;
                std::shuffle(order.begin(), order.end(), rng_);
                for (const std::string& k : order) {
                    const long e = f.errors();
                    if (!s.press(k)) return;
                    if ((moved = went(k, e))) break;
                }
            }
            if (!moved) {
                // Every key tried, none taken: the key before should not have
                // been taken, or what it left is a dead end.
                const std::string where = "row A " + f.rowA() + ", row B " + f.rowBBoxes() + "; " + repro();
                if (path.empty()) tally_.fault(tally_.stuck, "no key taken", where);
                else if (path.back().key == "\b") tally_.fault(tally_.deadEnds, "no key taken after a Backspace", where);
                else if (path.back().refused) tally_.fault(tally_.deadEnds, "no key taken after a refusal", where);
                else
                    tally_.fault(tally_.wrongKeysTaken, "a key taken that begins no right row",
                                 "key \"" + path.back().key + "\", " + where);
                return;
            }
            if (f.tutor.ExprDone != done) {
                const std::string result = f.resultSaidSince(said);
                const auto v = evaluate(result);
                if (!v || !exact || *v != *exact) {
                    tally_.fault(tally_.wrong, "result announced", "result \"" + result + "\" said; " + repro());
                    return;
                }
                if (!lowestTerms(result)) {
                    tally_.fault(tally_.unreduced, "final result not in lowest terms",
                                 "result \"" + result + "\" said; " + repro());
                    return;
                }
                ++tally_.right;
                spokenAt = said;  // the next line may be refused, said, by the key that ended this one
                // A task whose lines after this one are all refused ends with
                // the last of them: at once where it is the only one left.
                bool restRefused = true;
                for (std::size_t i = line + 1; i < lines.size(); ++i) restRefused = restRefused && refusedAhead(i);
                const bool endsNow = line + 1 == lines.size() || (restRefused && (test_ || line + 2 == lines.size()));
                endDue = restRefused && !endsNow;
                // a lesson's next line refused leaves the rows empty; a test lays the next it can
                const bool nextLaid = endsNow || test_ || !refusedAhead(line + 1);
                if (!s.endedAsDue(endsNow, said, nextLaid)) return;
                break;
            }
            if (f.rowA() != rowABefore) {
                const auto v = evaluate(f.rowA());
                if (!v || !exact || *v != *exact) {
                    tally_.fault(tally_.wrong, "row of another value taken", "row A " + f.rowA() + "; " + repro());
                    return;
                }
                if (f.tutor.StepLine != stepLine) {
                    // A step laid: each fraction it computed (none a copy, none a
                    // power) is a result the tutor asked in lowest terms.
                    auto copies = fractionsBefore;
                    copies.insert(powersBefore.begin(), powersBefore.end());
                    for (const std::string& q : f.fractionsOfRowA()) {
                        if (auto it = copies.find(q); it != copies.end()) {
                            copies.erase(it);
                            continue;
                        }
                        if (!lowestTerms(q) && q.substr(q.find('/')) != "/1") {
                            tally_.fault(tally_.unreduced, "a step result not in lowest terms",
                                         "row A " + f.rowA() + " after " + rowABefore + "; " + repro());
                            return;
                        }
                    }
                    if (std::find(rows.begin(), rows.end(), f.rowA()) != rows.end()) {
                        tally_.fault(tally_.loops, "row laid again", "row A " + f.rowA() + "; " + repro());
                        return;
                    }
                    rows.push_back(f.rowA());
                }
                path.clear();  // a step taken, or row A laid anew inside it, is not taken back
            }
        }
    }
    worked_ = true;
    ownErrors_ = s.own.taskErrors();
    ownDone_ = s.own.done();
    workedRepro_ = s.repro();
}

}  // namespace soak
