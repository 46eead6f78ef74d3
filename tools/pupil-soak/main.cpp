// pupil-soak: a simulated pupil works random tasks through each algebra tutor,
// headless and in-process, as a pupil types them: it reads the colours of the
// row it works from, types the next row (copies and results) from its own
// arithmetic, and mixes in wrong digits, wrong brackets and operators, typed
// symbols, Backspace, keys in another cell, "=" too early and "Efface tous".
// An exact evaluator written apart from the tutors checks every row a tutor
// takes and every result it announces.
//
// Every wrong key is judged by what the tutor did with it: a key after which
// the row in work is no longer the beginning of any right way of writing it
// must be refused (the row as before, the refusal said and counted once under
// the kind its message names). Keys and clicks go also where no key belongs:
// cells past the task's last cell, row A during a step, the rows done and the
// row below; nothing may be taken there. Now and then, from the state reached,
// a search over every key a pupil has looks for a way to finish the step; a
// state without one is a dead end. Tasks hold up to as many numbers as row
// A has cells, and now and then a division that does not come out even (":"
// the whole quotient, as the tutors divide). One line in 25 is one the tutor must
// refuse (too long, not workable, not an expression, another section's
// task): it must be said and skipped, and the next line laid.
//
//   pupil-soak [SECONDS] [SEED]
//   pupil-soak --tasks N [SEED]
//
// Without SECONDS (or with 0) each tutor works 10,000 tasks; otherwise each
// works for its share of SECONDS. With --tasks each tutor works N tasks, so a
// seed gives the same tasks and keys on any machine. One line per tutor:
//   NAME: tasks N, right N, wrong results N, stuck N, loops N, lost lines N,
//   wrong keys taken N, unreduced results N, dead ends N, refused lines N
// and, on standard error, the shortest reproduction of each fault class met
// (task text and keys). Exits 1 when any fault column is not 0; "refused
// lines" counts the lines refused on purpose and is no fault.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Oracle.h"
#include "Pupil.h"
#include "Column.h"
#include "DeadEnd.h"
#include "Fraction.h"
#include "RealWindow.h"
#include "Tally.h"
#include "Tutors.h"

namespace soak {
namespace {

enum class Outcome { Right, Wrong, Stuck, Loop };

// Keys the pupil may spend on one step: a row of 14 numbers with its
// brackets is some 50 keys, typed again after a few Backspaces or a refusal.
constexpr int kKeysPerStep = 400;

class Pupil {
public:
    Pupil(Driven& tutor, std::function<std::unique_ptr<Driven>()> make, std::mt19937& rng, Tally& tally)
        : t_(tutor), make_(std::move(make)), rng_(rng), tally_(tally) {}

    // Works one task of several lines through to its end. `refuse`: the lines
    // mixed in that the tutor must refuse, say and skip.
    void task(const std::vector<std::string>& lines, const std::vector<bool>& refuse) {
        std::string memo;
        for (const std::string& l : lines) memo += (memo.empty() ? "" : "\r\n") + l;
        keys_.clear();
        acts_.clear();
        task_ = memo;
        t_.start(memo);
        if (chance(5)) {  // "Efface tous" at once, and the task again
            act({Act::ClearAll, "", {}});
            act({Act::Start, memo, {}});
            keys_ += "{Efface tous}";
        }
        std::size_t next = 0;  // the line expected in row A
        std::size_t spokenAt = 0;
        int rounds = 0;
        while (next < lines.size()) {
            if (++rounds > 3 * static_cast<int>(lines.size()) + 3) {
                tally_.fault(tally_.loops, "task never ends", repro());
                return;
            }
            const long laid = lineInRowA(lines, next);
            if (laid < 0) {
                // nothing of the task is in row A: the line was skipped, said once
                const bool said = t_.spokenCount() > spokenAt;
                if (!said) {
                    tally_.fault(tally_.lost, "line lost without a word", repro());
                    return;
                }
                if (!skipped(lines[next], refuse[next])) return;
                ++tally_.tasks;
                ++next;
                spokenAt = t_.spokenCount();
                if (next < lines.size() && !t_.ended()) {
                    keys_ += "{Reponds}";
                    act({Act::Answer, "", {}});
                }
                continue;
            }
            if (static_cast<std::size_t>(laid) < next) {
                tally_.fault(tally_.lost, "an earlier line laid again", repro());
                return;
            }
            if (static_cast<std::size_t>(laid) > next && t_.spokenCount() == spokenAt) {
                tally_.fault(tally_.lost, "a line passed over without a word", repro());
                return;
            }
            for (std::size_t i = next; i < static_cast<std::size_t>(laid); ++i)
                if (!skipped(lines[i], refuse[i])) return;
            if (refuse[static_cast<std::size_t>(laid)]) {
                tally_.fault(tally_.lost, "a line to refuse laid", repro());
                return;
            }
            tally_.tasks += laid - static_cast<long>(next);
            next = static_cast<std::size_t>(laid);
            ++tally_.tasks;
            const Outcome o = expression(lines[next]);
            if (o != Outcome::Right) return;
            ++tally_.right;
            ++next;
            spokenAt = saidBeforeEnd_;  // the next line may be refused, said, by the key that ended this one
        }
    }

private:
    // A line said and skipped: right for a line mixed in to be refused; a
    // line the tutor could show is lost.
    bool skipped(const std::string& line, bool mustRefuse) {
        if (mustRefuse) {
            ++tally_.refusedLines;
            return true;
        }
        tally_.skip(line);
        if (!t_.fits(line)) return true;
        tally_.fault(tally_.lost, "a line the tutor could show refused", repro());
        return false;
    }

    bool chance(int percent) { return std::uniform_int_distribution<int>(1, 100)(rng_) <= percent; }
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    static std::string colourLine(const Toks& t) {
        std::string c;
        for (const Tok& k : t) c += k.colour;
        return c;
    }
    std::string repro() const { return "task \"" + escape(task_) + "\" keys \"" + keys_ + "\""; }
    static std::string escape(const std::string& s) {
        std::string o;
        for (char c : s) o += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
        return o;
    }

    // Which line of the task (from `from` on, or an earlier one) row A shows; -1 none.
    long lineInRowA(const std::vector<std::string>& lines, std::size_t from) {
        auto a = t_.above();
        if (!a) return -1;
        const std::string shown = write(*a);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            auto l = parse(lines[i]);
            if (l && write(*l) == shown && (i >= from || i + 1 == from)) return static_cast<long>(i);
        }
        return -1;
    }

    // Everything the pupil does goes to the tutor through act(), kept to
    // reach the same state again on a fresh tutor.
    void act(const Act& a) {
        acts_.push_back(a);
        perform(t_, a);
    }
    void press(const std::string& k) {
        keys_ += k == "\b" ? std::string("{BS}") : shown(k[0]);
        act({Act::Key, k, {}});
    }
    // A click on a cell of the step row; on a cell of another row ("{click C3}").
    void clickCell(int k) {
        t_.click(k);
        acts_.push_back({Act::Click, "", t_.focus()});
        keys_ += "{click " + std::to_string(k) + "}";
    }
    void clickOn(std::pair<char, int> cell) {
        keys_ += "{click " + std::string(1, cell.first) + std::to_string(cell.second) + "}";
        act({Act::Click, "", cell});
    }

    // Types one key; true when the tutor took it (no error counted).
    bool key(const std::string& k) {
        const long before = t_.errors();
        press(k);
        return t_.errors() == before;
    }

    // From the state reached, no short key sequence finishes the step: a dead end, counted.
    bool deadEnd() {
        Search search{make_, task_};
        if (canFinish(search, acts_, stateOf(t_))) return false;
        tally_.fault(tally_.deadEnds, "no keys finish the step",
                     "row B \"" + t_.stepRowText() + "\"; " + repro());
        return true;
    }

    void clickBack(std::pair<char, int> cell) {
        keys_ += "{click " + std::to_string(cell.second) + "}";
        act({Act::Click, "", cell});
    }

    // Where a wrong key goes: the cell in work, another cell the task uses in
    // the step row, or a control outside the row in work (a cell past the
    // task's last cell, row A, a row done, the row below).
    enum class Where { InWork, OtherCell, Outside };

    // A cell outside the row in work a pupil can click; nothing when none shows.
    std::optional<std::pair<char, int>> outsideCell(std::pair<char, int> cell) {
        std::vector<std::pair<char, int>> cells;
        const int last = t_.lastTaskCell();
        for (int k = last + 1; k <= t_.width(); ++k)
            if (t_.visible(k)) cells.push_back({cell.first, k});
        for (char r : t_.otherRows())
            for (int k = 1; k <= t_.widthOf(r); ++k)
                if (t_.visibleAt(r, k)) cells.push_back({r, k});
        if (cells.empty()) return std::nullopt;
        return cells[static_cast<std::size_t>(pick(0, static_cast<int>(cells.size()) - 1))];
    }

    // A wrong key of some kind, typed where the pupil is, judged by what the
    // tutor did with it; then the row set right again. `rights`: every right
    // way of writing the row. False when the tutor took it wrongly (counted).
    bool mistake(const std::vector<std::string>& rights) {
        const auto cell = t_.focus();
        std::string k;
        Where where = Where::InWork;
        switch (pick(0, 6)) {
            case 0: k = std::string(1, static_cast<char>('0' + pick(0, 9))); break;       // a digit
            case 1: k = std::string(1, "asdcxz"[pick(0, 5)]); break;                          // a bracket letter
            case 2: k = std::string(1, "eqwr"[pick(0, 3)]); break;                            // an operator letter
            case 3: k = std::string(1, "+-*:()[]{}/"[pick(0, 10)]); break;                   // a typed symbol
            case 4: k = "{=}"; break;                                                          // "=" too early
            case 5: {  // another cell of the step row the task uses
                const int last = std::max(1, std::min(t_.width(), t_.lastTaskCell()));
                auto other = [&](int n) { return t_.visible(n) && n != cell.second; };
                int cellNo = pick(1, last);
                for (int i = 0; i < 20 && !other(cellNo); ++i) cellNo = pick(1, last);
                if (!other(cellNo)) return true;
                clickCell(cellNo);
                clicked_ = true;
                where = Where::OtherCell;
                k = std::string(1, static_cast<char>('0' + pick(0, 9)));
                break;
            }
            default: {  // outside the row in work
                const auto to = outsideCell(cell);
                if (!to) return true;
                clickOn(*to);
                clicked_ = true;
                where = Where::Outside;
                k = pick(0, 2) ? std::string(1, static_cast<char>('0' + pick(0, 9)))
                               : std::string(1, "asdcxzeqwr-"[pick(0, 10)]);
            }
        }
        if (k == "{=}") {
            keys_ += "{=}";
            const int step = t_.steps();
            act({Act::Key, " ", {}});
            if (t_.steps() != step) acceptedEarly_ = true;
            return true;
        }
        return judged(k, where, cell, rights);
    }

    // Every key a pupil has but "=", one after the other where the pupil is,
    // each judged; stops where a key taken cannot simply be taken back.
    bool sweep(const std::vector<std::string>& rights) {
        const auto cell = t_.focus();
        for (char c : std::string("0123456789asdcxzeqwr+-*:()[]{}/")) {
            if (!judged(std::string(1, c), Where::InWork, cell, rights)) return false;
            if (retype_ || t_.focus() != cell) return true;
        }
        return true;
    }

    // Types wrong key `k` (the focus where `where` says) and judges what the
    // tutor did; then the row set right again, back in `cell`.
    bool judged(const std::string& k, Where where, std::pair<char, int> cell, const std::vector<std::string>& rights) {
        const std::string before = t_.stepRowText();
        const std::string rowsBefore = t_.rowsText();
        const auto kindsBefore = t_.errorKinds();
        const long errorsBefore = t_.errors();
        const std::size_t saidBefore = t_.spokenCount();
        press(k);
        if (where == Where::Outside) {
            if (t_.rowsText() != rowsBefore) {
                tally_.fault(tally_.wrongKeysTaken, "key taken outside the row in work", repro());
                return false;
            }
            clickBack(cell);
            return true;
        }
        if (where == Where::InWork) {
            const std::string after = t_.stepRowText();
            if (t_.rowsText() == rowsBefore) {
                if (!refusalHeard(kindsBefore, errorsBefore, saidBefore)) return false;
                if (!countedAsDue(kindDue(before, k[0], rights, results_), kindsBefore, errorsBefore)) return false;
            } else if (!beginsRightRow(after, rights, t_.signedRows())) {
                tally_.fault(tally_.wrongKeysTaken, t_.errors() != errorsBefore ? "wrong key refused, not erased" : "wrong key taken",
                             "row B \"" + after + "\"; " + repro());
                return false;
            }
        }
        if (t_.focus() != cell) {
            // the pupil undoes what a wrong cell took, then goes back
            for (int i = 0; i < 3 && t_.stepRowText() != before; ++i) press("\b");
            clickBack(cell);
        }
        for (int i = 0; i < 3 && t_.stepRowText() != before; ++i) press("\b");
        if (t_.stepRowText() != before) {
            // Backspace took more than the wrong key: the pupil empties the row and types it again
            emptyRow();
            retype_ = true;
        }
        return true;
    }

    // A key refused in the cell in work, the row as before: said, and each
    // message counted once under the kind it names (a key may be answered by
    // two messages, each closer that is due named); or neither: a key that
    // does nothing.
    bool refusalHeard(const Driven::Kinds& before, long errorsBefore, std::size_t saidBefore) {
        std::string message;
        long messages = 0, brackets = 0, copies = 0;
        for (std::size_t i = saidBefore; i < t_.spokenCount(); ++i) {
            const std::string& said = t_.spoken()[i];
            if (said.find_first_not_of(' ') == std::string::npos) continue;
            ++messages;
            if (message.empty()) message = said;
            if (kindNamed(said) == Named::Brackets) ++brackets;
            if (kindNamed(said) == Named::Copy) ++copies;
        }
        const long counted = t_.errors() - errorsBefore;
        if (counted == 0 && messages == 0) return true;
        const auto now = t_.errorKinds();
        const bool rightKind = now.brackets - before.brackets >= brackets && now.copy - before.copy >= copies;
        const char* fault = messages == 0       ? "wrong key refused without a word"
                            : counted != messages ? "wrong key refused, counted not once"
                            : !rightKind          ? "wrong key counted under another kind"
                                                  : nullptr;
        if (!fault) return true;
        tally_.fault(tally_.wrongKeysTaken, fault, "said \"" + message + "\"; " + repro());
        return false;
    }

    // A refusal counted under the kind the pupil itself knows is due (none:
    // no expectation of its own); a key that was counted nowhere is judged
    // by refusalHeard alone.
    bool countedAsDue(std::optional<Counted> due, const Driven::Kinds& before, long errorsBefore) {
        if (!due || t_.errors() == errorsBefore) return true;
        const auto now = t_.errorKinds();
        const long added = *due == Counted::Brackets ? now.brackets - before.brackets
                           : *due == Counted::Copy   ? now.copy - before.copy
                           : *due == Counted::Sign   ? now.sign - before.sign
                                                     : now.calc - before.calc;
        if (added > 0) return true;
        static const char* const names[] = {"a bracket", "a copy", "a sign", "a calculation"};
        tally_.fault(tally_.wrongKeysTaken,
                     std::string("wrong key not counted as ") + names[static_cast<int>(*due)] + " error",
                     "row B \"" + t_.stepRowText() + "\"; " + repro());
        return false;
    }

    // A whole row every key lets through but the step guard must refuse at
    // "=": the right row up to a marked operation's result, then a click past
    // the operation's cells into the task's last cell and its number copied
    // there, whatever the row's value (a copy the cells refuse there, as a
    // later number of a red chain before the chain's first cell, ends the
    // try). The "=" must be refused, said, counted once (a calculation error
    // where the row's value is another, a copy error where the row is not
    // complete, else under the kind its message names) and erased, the row as
    // before "=". Then the pupil empties the row to begin it again. False
    // when the tutor took the "=" wrongly (counted).
    bool rowPastTheOperation(const std::vector<std::string>& rights) {
        const int last = t_.lastTaskCell();
        if (!t_.stepRowText().empty() || t_.focus().second != 1 || last <= 1 || last > t_.width() || !t_.visible(last))
            return true;
        const auto prefixes = prefixesBeforeResults(rights[0], results_);
        if (prefixes.empty()) return true;
        const std::string prefix = prefixes[static_cast<std::size_t>(pick(0, static_cast<int>(prefixes.size()) - 1))];
        const std::string number = lastNumber(rights[0]);
        const int steps = t_.steps(), done = t_.done();
        std::optional<std::pair<char, int>> left;  // the cell the pupil clicked away from
        std::string typed;
        // what went into the last cell taken back there, then the row emptied from where it was left
        auto given = [&] {
            if (left) {
                for (std::size_t i = 0; i <= number.size() && t_.stepRowText() != typed; ++i) press("\b");
                clickBack(*left);
            }
            emptyRow();
            return true;
        };
        for (char c : keysOf(prefix))
            if (!key(std::string(1, c)) || t_.steps() != steps) return given();
        typed = t_.stepRowText();
        left = t_.focus();
        clickCell(last);
        noiseBefore_ = true;
        for (char c : number) press(std::string(1, c));
        const std::string row = t_.stepRowText();
        if (row != prefix + number || beginsRightRow(row + "=", rights, t_.signedRows())) return given();
        const auto value = evaluate(row + "=", nullptr, Quotient::Whole);
        const auto whole = evaluate(rights[0] + "=", nullptr, Quotient::Whole);
        const auto kindsBefore = t_.errorKinds();
        const long errorsBefore = t_.errors();
        const std::size_t saidBefore = t_.spokenCount();
        keys_ += "{=}";
        act({Act::Key, " ", {}});
        const char* fault = t_.steps() != steps || t_.done() != done ? "a row with a gap taken at \"=\""
                            : t_.stepRowText() != row                ? "\"=\" after a row with a gap not erased"
                            : t_.errors() == errorsBefore            ? "\"=\" after a row with a gap not refused"
                                                                     : nullptr;
        if (fault) {
            tally_.fault(tally_.wrongKeysTaken, fault, "row B \"" + t_.stepRowText() + "\"; " + repro());
            return false;
        }
        if (!refusalHeard(kindsBefore, errorsBefore, saidBefore)) return false;
        // the pupil's own reading of the row to its "=", as the guard reads it:
        // not complete, a copy error; of another value (or none, a division
        // by 0), a calculation error
        std::optional<Counted> due;
        const bool complete = evaluate(prefix + "1=").has_value();
        if (!complete) due = Counted::Copy;
        else if (!value || (whole && *value != *whole)) due = Counted::Calc;
        bool bracketNamed = false;
        for (std::size_t i = saidBefore; i < t_.spokenCount(); ++i)
            bracketNamed = bracketNamed || kindNamed(t_.spoken()[i]) == Named::Brackets;
        if (!bracketNamed && !countedAsDue(due, kindsBefore, errorsBefore)) return false;
        return given();
    }

    // Backspace until the step row is empty; where Backspace takes nothing more
    // and stays (the focus is in front of what is left), the pupil clicks the row's last
    // cell and goes on from there. The row is then begun again where a row
    // begins, in its first cell, which the pupil clicks when the focus is elsewhere.
    void emptyRow() {
        for (int i = 0; i < 80 && !t_.stepRowText().empty(); ++i) {
            const std::string before = t_.stepRowText();
            const auto at = t_.focus();
            press("\b");
            if (t_.stepRowText() == before && t_.focus() == at && t_.visible(t_.width()) && at.second != t_.width())
                clickCell(t_.width());
        }
        if (t_.focus().second != 1) clickCell(1);
    }

    // Types the next row; the step's outcome.
    Outcome expression(const std::string& line) {
        const auto exact = evaluate(line, nullptr, Quotient::Whole);
        std::set<std::string> rows{write(*parse(line))};
        const int startDone = t_.done();
        for (int step = 0; step < 40; ++step) {
            auto above = t_.above();
            if (!above) {
                tally_.fault(tally_.stuck, "no row to work from", repro());
                return Outcome::Stuck;
            }
            std::vector<std::string> options = nextRows(*above, t_.signedRows(), &results_);
            if (options.empty()) {
                tally_.fault(tally_.stuck, "nothing marked", "row A " + write(*above) + "; " + repro());
                return Outcome::Stuck;
            }
            // what the colours ask for must keep the value: else the marking itself is wrong
            const auto marked = evaluate(options[0], nullptr, Quotient::Whole);
            if (!marked || !exact || *marked != *exact) {
                tally_.fault(tally_.wrong, "marked operations change the value",
                             "row A " + write(*above) + " marked " + colourLine(*above) + " gives " + options[0] + "; " + repro());
                return Outcome::Wrong;
            }
            // a lone number is the result: it ends with "="
            const bool last = parse(options[0]) && parse(options[0])->size() == 1;
            const int stepsBefore = t_.steps();
            const std::size_t saidBefore = t_.spokenCount();
            saidBeforeEnd_ = saidBefore;
            acceptedEarly_ = false;
            noiseBefore_ = false;
            std::string typed;  // keys taken so far
            const std::vector<std::string> rights = options;  // every right way, for the keys to refuse
            std::vector<std::string> alive = options;
            for (int guard = 0; guard < kKeysPerStep; ++guard) {
                // the next key of the ways still open
                std::vector<char> next;
                for (const std::string& r : alive) {
                    const std::string rk = keysOf(r) + " ";
                    if (rk.compare(0, typed.size(), typed) == 0 && rk.size() > typed.size()) {
                        const char c = rk[typed.size()];
                        if (std::find(next.begin(), next.end(), c) == next.end()) next.push_back(c);
                    }
                }
                if (next.empty()) {
                    if (deadEnd()) return Outcome::Stuck;
                    tally_.fault(tally_.stuck, "every way of writing the row refused", "row A " + write(*above) + "; " + repro());
                    return Outcome::Stuck;
                }
                // past half its keys the pupil types the row straight: on a long
                // row its own restarts alone could use every key up
                const bool calm = guard >= kKeysPerStep / 2;
                if (!calm && typed.empty() && chance(4)) {
                    // a whole row with a gap, which only the step guard sees
                    if (!rowPastTheOperation(options)) return Outcome::Stuck;
                }
                const bool odd = !calm && !typed.empty() && chance(3);
                const bool sweeping = !calm && !odd && chance(2);
                if (odd || sweeping || (!calm && chance(8))) {
                    retype_ = false;
                    clicked_ = false;
                    if (odd) {
                        // Backspace over right keys, in the middle of the row
                        for (int i = pick(1, 3); i > 0; --i) press("\b");
                        retype_ = true;
                    } else if (!(sweeping ? sweep(rights) : mistake(rights))) {
                        return Outcome::Stuck;
                    }
                    if (acceptedEarly_ || t_.steps() != stepsBefore || t_.done() != startDone) break;
                    // now and then, from the state the keys reached: can the step still be finished?
                    if ((odd || chance(25)) && deadEnd()) return Outcome::Stuck;
                    if (retype_) {
                        if (odd) emptyRow();
                        typed.clear();
                        alive = options;
                        continue;
                    }
                }
                noiseBefore_ = noiseBefore_ || clicked_;
                clicked_ = false;
                bool taken = false;
                for (char c : next) {
                    if (c == ' ') {
                        press(" ");
                        taken = t_.steps() != stepsBefore || t_.done() != startDone;
                    } else {
                        taken = key(std::string(1, c));
                        if (taken && c >= '0' && c <= '9' && chance(5)) {
                            // Backspace over a right digit, typed again
                            press("\b");
                            taken = key(std::string(1, c));
                        }
                    }
                    if (taken) {
                        typed += c;
                        std::vector<std::string> still;
                        for (const std::string& r : alive) {
                            const std::string rk = keysOf(r) + " ";
                            if (rk.compare(0, typed.size(), typed) == 0) still.push_back(r);
                        }
                        alive = still;
                        break;
                    }
                }
                if (!taken) {
                    // the ways begun so are refused: the pupil empties the row and tries another
                    std::vector<std::string> others;
                    for (const std::string& r : options)
                        if ((keysOf(r) + " ").compare(0, typed.size(), typed) != 0) others.push_back(r);
                    if (!typed.empty() && !others.empty()) {
                        emptyRow();
                        options = others;
                        alive = others;
                        typed.clear();
                        continue;
                    }
                    if (deadEnd()) return Outcome::Stuck;
                    // after a key in another cell the step may be stranded there
                    tally_.fault(tally_.stuck, noiseBefore_ ? "right key refused after a key in another cell" : "right key refused",
                                 "row A " + write(*above) + ", after \"" + typed + "\"; " + repro());
                    return Outcome::Stuck;
                }
                if (t_.steps() != stepsBefore || t_.done() != startDone) break;
            }
            if (t_.steps() == stepsBefore && t_.done() == startDone && !acceptedEarly_) {
                // the keys ran out with no step taken: row A is the row it was,
                // which is no row laid again
                tally_.fault(tally_.stuck, "no step after " + std::to_string(kKeysPerStep) + " keys", "row A " + write(*above) + "; " + repro());
                return Outcome::Stuck;
            }
            if (t_.done() != startDone) {
                // the announced result
                const std::string result = t_.resultSaidSince(saidBefore);
                auto said = evaluate(result);
                if (!said || !exact || *said != *exact) {
                    tally_.fault(tally_.wrong, "result announced", "result \"" + result + "\" said; " + repro());
                    return Outcome::Wrong;
                }
                return Outcome::Right;
            }
            if (last && !acceptedEarly_) {
                tally_.fault(tally_.stuck, "the result typed did not end the expression", repro());
                return Outcome::Stuck;
            }
            auto now = t_.above();
            if (!now) {
                tally_.fault(tally_.stuck, "no row after a step", repro());
                return Outcome::Stuck;
            }
            const auto v = evaluate(*now, nullptr, Quotient::Whole);
            if (!v || !exact || *v != *exact) {
                tally_.fault(tally_.wrong, "row of another value taken", "row " + write(*now) + " taken under " + write(*above) + "; " + repro());
                return Outcome::Wrong;
            }
            if (!rows.insert(write(*now)).second) {
                tally_.fault(tally_.loops, "row laid again", "row " + write(*now) + "; " + repro());
                return Outcome::Loop;
            }
        }
        tally_.fault(tally_.loops, "no end after 40 steps", repro());
        return Outcome::Loop;
    }

    Driven& t_;
    std::function<std::unique_ptr<Driven>()> make_;  // a fresh tutor of the same kind
    std::mt19937& rng_;
    Tally& tally_;
    std::string task_, keys_;
    Acts acts_;  // what the pupil did since the task was laid
    bool acceptedEarly_ = false;
    bool retype_ = false;
    std::vector<bool> results_;  // which numbers of the right rows the step computes
    std::size_t saidBeforeEnd_ = 0;  // what was said before the step that ended the expression
    bool clicked_ = false;     // the last mistake was a key in another cell
    bool noiseBefore_ = false; // a key went into another cell during this step
};

}  // namespace

// pupil-soak --show NAME TASK: row A of the task as the pupil reads it, and the rows it would type.
int show(const char* name, const std::string& task, RealWindows& windows) {
    for (const TutorKind& kind : tutorKinds()) {
        if (std::string(kind.name) != name) continue;
        auto t = windows.share() == 1 ? windows.make(name) : nullptr;  // --windows 1: on the real windows
        if (!t) t = kind.make();
        t->start(task);
        auto a = t->above();
        if (!a) {
            std::printf("row A: none\n");
            return 1;
        }
        std::string colours;
        for (const Tok& k : *a) colours += k.colour;
        std::printf("row A: %s\ncolours: %s\n", write(*a).c_str(), colours.c_str());
        for (const std::string& r : nextRows(*a, t->signedRows())) std::printf("next: %s\n", r.c_str());
        for (const std::string& s : t->spoken()) std::printf("said: %s\n", s.c_str());
        // keys to try, from the environment: each is typed and what follows is shown
        if (const char* keys = std::getenv("PUPIL_KEYS")) {
            for (const char* p = keys; *p; ++p) {
                std::string k(1, *p);
                if (*p == '^' && p[1]) k = std::string(1, exponentKey(*++p - '0'));
                if (*p == '@' && p[1]) {  // "@k": a click on cell k (1..9, a = 10 ...)
                    const char c = *++p;
                    t->click(c <= '9' ? c - '0' : c - 'a' + 10);
                    std::printf("click: focus %c%d\n", t->focus().first, t->focus().second);
                    continue;
                }
                if (*p == '<') k = "\b";
                if (*p == '{') {
                    // the reproductions' own words: {=} {BS} {click N} {Efface tous} {Reponds}
                    const char* end = std::strchr(p, '}');
                    if (!end) break;
                    const std::string word(p + 1, end);
                    p = end;
                    if (word == "=") {
                        k = " ";
                    } else if (word == "BS") {
                        k = "\b";
                    } else if (word.rfind("click ", 0) == 0) {
                        // "{click N}" in the step row, "{click C3}" in another row
                        if (word.size() > 6 && word[6] >= 'A' && word[6] <= 'I')
                            t->clickBack({word[6], std::atoi(word.c_str() + 7)});
                        else
                            t->click(std::atoi(word.c_str() + 6));
                        std::printf("click: focus %c%d\n", t->focus().first, t->focus().second);
                        continue;
                    } else if (word == "Efface tous") {
                        t->clearAll();
                        t->start(task);
                        std::printf("Efface tous, task again\n");
                        continue;
                    } else if (word == "Reponds") {
                        t->answer();
                        std::printf("Reponds\n");
                        continue;
                    } else {
                        continue;
                    }
                }
                const long e = t->errors();
                const std::size_t said = t->spokenCount();
                t->key(k);
                const auto kinds = t->errorKinds();
                std::printf("key '%s': %s, row B %s, focus %c%d, done %d, step %d, errors %ld/%ld/%ld/%ld, rows %s",
                            shown(k[0]).c_str(), t->errors() == e ? "taken" : "refused", t->stepRowText().c_str(),
                            t->focus().first, t->focus().second, t->done(), t->steps(), kinds.brackets, kinds.copy,
                            kinds.sign, kinds.calc, t->rowsText().c_str());
                for (std::size_t i = said; i < t->spokenCount(); ++i) std::printf(" [%s]", t->spoken()[i].c_str());
                std::printf("\n");
            }
            if (auto a2 = t->above()) std::printf("row A now: %s\n", write(*a2).c_str());
        }
        return 0;
    }
    return 1;
}

}  // namespace soak

namespace {
const char* const kUsage =
    "usage: pupil-soak [SECONDS] [SEED]\n"
    "       pupil-soak --tasks N [SEED]\n"
    "       pupil-soak --show NAME TASK   (PUPIL_KEYS: keys to type and show)\n"
    "       --windows N before any of these: one task in N of the integer, positive, signed and\n"
    "       powers tutors on the program's real windows (10 without it; 1 all, and --show on them)\n"
    "       --only NAME before any of these: that tutor alone (one process a tutor for long runs)\n"
    "Works random tasks through the integer, positive, signed, powers, fractions and column tutors\n"
    "(10,000 each without SECONDS, N each with --tasks) and prints one line per tutor:\n"
    "  NAME: tasks N, right N, wrong results N, stuck N, loops N, lost lines N, wrong keys taken N,\n"
    "  unreduced results N, dead ends N, refused lines N\n"
    "The shortest reproduction of each fault class goes to standard error; PUPIL_ALL=FILE lists\n"
    "every one. Exits 1 when a fault column is not 0 (refused lines are lines refused on purpose).\n";
}  // namespace

int main(int argc, char** argv) {
    using namespace soak;
    RealWindows windows(argc, argv);
    // --only NAME: one tutor, so that long runs can share the cores
    std::string only;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) != "--only") continue;
        only = argv[i + 1];
        for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
        argc -= 2;
        break;
    }
    auto chosen = [&](const char* name) { return only.empty() || only == name; };
    if (!only.empty() && only != "fractions" && only != "column" &&
        std::none_of(tutorKinds().begin(), tutorKinds().end(), [&](const TutorKind& k) { return only == k.name; })) {
        std::fprintf(stderr, "%s(no tutor named %s)\n", kUsage, only.c_str());
        return 2;
    }
    if (argc > 1 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "--show" && std::string(argv[2]) == "fractions") {
        std::mt19937 rng(0);
        Tally tally;
        FractionPupil(rng, tally).show(argv[3], std::getenv("PUPIL_KEYS") ? std::getenv("PUPIL_KEYS") : "");
        return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "--show") return show(argv[2], argv[3], windows);
    // --tasks N: a fixed count per tutor instead of a time
    const bool counted = argc > 2 && std::string(argv[1]) == "--tasks";
    const long minimum = counted ? std::atol(argv[2]) : 10000;
    if (counted && minimum < 1) {
        std::fprintf(stderr, "%s(N at least 1)\n", kUsage);
        return 2;
    }
    const int seedArg = counted ? 3 : 2;
    const double seconds = !counted && argc > 1 ? std::atof(argv[1]) : 0;
    const unsigned seed =
        argc > seedArg ? static_cast<unsigned>(std::strtoul(argv[seedArg], nullptr, 10)) : std::random_device{}();
    std::fprintf(stderr, "seed %u\n", seed);
    const double share = seconds / static_cast<double>(tutorKinds().size() + 2);
    bool clean = true;
    // Works tasks through one tutor for its share of the time (or the minimum
    // count) and prints its line.
    auto soakOne = [&](const char* name, Tally& tally, const std::function<void()>& one) {
        const auto t0 = std::chrono::steady_clock::now();
        tally.name = name;
        auto spent = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(); };
        while (seconds > 0 ? spent() < share : tally.tasks < minimum) one();
        std::printf(
            "%s: tasks %ld, right %ld, wrong results %ld, stuck %ld, loops %ld, lost lines %ld, wrong keys taken %ld, "
            "unreduced results %ld, dead ends %ld, refused lines %ld\n",
            name, tally.tasks, tally.right, tally.wrong, tally.stuck, tally.loops, tally.lost, tally.wrongKeysTaken,
            tally.unreduced, tally.deadEnds, tally.refusedLines);
        std::fflush(stdout);
        std::fprintf(stderr, "%s: %.0f tasks/s, %ld lines skipped by the tutor\n", name, tally.tasks / spent(),
                     tally.skipped);
        for (const auto& [what, r] : tally.repro)
            std::fprintf(stderr, "  %s (%ld): %s\n", what.c_str(), tally.times.at(what), r.c_str());
        if (!tally.clean()) clean = false;
    };
    for (const TutorKind& kind : tutorKinds()) {
        if (!chosen(kind.name)) continue;
        std::mt19937 rng(seed);
        Tally tally;
        long given = 0;
        soakOne(kind.name, tally, [&] {
            // each task on a tutor of its own: its reproduction is the task and its keys;
            // one in windows.share() on the program's real windows
            auto tutor = windows.share() > 0 && ++given % windows.share() == 0 ? windows.make(kind.name) : nullptr;
            if (!tutor) tutor = kind.make();
            Pupil pupil(*tutor, kind.make, rng, tally);
            std::vector<std::string> lines;
            std::vector<bool> refuse;
            const int n = std::uniform_int_distribution<int>(1, 3)(rng);
            while (static_cast<int>(lines.size()) < n) {
                // one line in 25 one the tutor must refuse
                const bool bad = std::uniform_int_distribution<int>(1, 25)(rng) == 1;
                std::string l = bad ? refusedLine(rng, kind.shape) : randomTask(rng, kind.shape);
                if (std::find(lines.begin(), lines.end(), l) != lines.end()) continue;
                lines.push_back(l);
                refuse.push_back(bad);
            }
            pupil.task(lines, refuse);
        });
    }
    if (chosen("fractions")) {
        std::mt19937 rng(seed);
        Tally tally;
        FractionPupil pupil(rng, tally);
        soakOne("fractions", tally, [&] {
            std::vector<std::string> lines;
            const int n = std::uniform_int_distribution<int>(1, 3)(rng);
            while (static_cast<int>(lines.size()) < n) {
                std::string l = pupil.randomLine();
                if (std::find(lines.begin(), lines.end(), l) == lines.end()) lines.push_back(l);
            }
            pupil.task(lines);
        });
    }
    if (chosen("column")) {
        std::mt19937 rng(seed);
        Tally tally;
        ColumnPupil column(rng, tally);
        soakOne("column", tally, [&] { column.lesson(); });
    }
    return clean ? 0 : 1;
}
