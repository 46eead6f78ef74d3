#include "AlgebraPupil.h"

#include <algorithm>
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
#include "DeadEnd.h"
#include "LineFit.h"
#include "Marks.h"
#include "Tally.h"
#include "Tutors.h"

namespace soak {
namespace {


enum class Outcome { Right, Wrong, Stuck, Loop };

// The character a key writes in a row: its key-map letter's bracket or operator, or itself.
char typedChar(char key) {
    switch (key) {
        case 'a': return '{';
        case 's': return '[';
        case 'd': return '(';
        case 'c': return ')';
        case 'x': return ']';
        case 'z': return '}';
        case 'e': return '*';
        case 'r': return ':';
        case 'q': return '+';
        case 'w': return '-';
        default: return key;
    }
}

// Keys the pupil may spend on one step: a row of 14 numbers with its
// brackets is some 50 keys, typed again after a few Backspaces or a refusal.
constexpr int kKeysPerStep = 400;

}  // namespace

class AlgebraPupil::Work {
public:
    Work(Driven& tutor, const TutorKind& kind, std::mt19937& rng, Tally& tally)
        : t_(tutor), kind_(kind), make_(kind.make), rng_(rng), tally_(tally) {}

    // Works one task of several lines through to its end. `refuse`: the lines
    // mixed in that the tutor must refuse, say and skip.
    void task(const std::vector<std::string>& lines, const std::vector<bool>& refuse) {
        std::string memo;
        for (const std::string& l : lines) memo += (memo.empty() ? "" : "\r\n") + l;
        keys_.clear();
        acts_.clear();
        task_ = memo;
        t_.start(memo);
        own_.restart();
        if (!countersAsTallied("once the task is laid")) return;
        if (chance(5)) {
            // "Efface tous" after a few digits (the wrong ones refused and
            // counted), and the task again
            for (int i = pick(0, 3); i > 0; --i) press(std::string(1, static_cast<char>('0' + pick(0, 9))));
            act({Act::ClearAll, "", {}});
            keys_ += "{Efface tous}";
            if (!countersAsTallied("after \"Efface tous\"")) return;
            act({Act::Start, memo, {}});
            if (!countersAsTallied("once the task is laid again")) return;
        }
        std::size_t next = 0;  // the line expected in row A
        std::size_t spokenAt = 0;
        endDue_ = false;
        int rounds = 0;
        while (next < lines.size()) {
            if (++rounds > 3 * static_cast<int>(lines.size()) + 3) {
                tally_.fault(tally_.loops, "task never ends", repro());
                return;
            }
            const long laid = lineInRowA(lines, next);
            if (laid < 0) {
                // nothing of the task is in row A: the line was skipped, said with its message
                if (!skipped(lines[next], refuse[next], spokenAt)) return;
                // the task's last line, refused after the lines worked: the task ends there
                if (endDue_ && next + 1 == lines.size() && !endedAsDue(true, spokenAt)) return;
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
            for (std::size_t i = next; i < static_cast<std::size_t>(laid); ++i)
                if (!skipped(lines[i], refuse[i], spokenAt)) return;
            if (refuse[static_cast<std::size_t>(laid)] || refusedByOwnReckoning(lines[static_cast<std::size_t>(laid)])) {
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
            spokenAt = saidBeforeAct_;  // the next line may be refused, said, by the key that ended this one
            // A task whose lines after this one are all refused ends with the
            // last of them: at once where it is the only one left.
            bool restRefused = true;
            for (std::size_t i = next; i < lines.size(); ++i)
                restRefused = restRefused && (refuse[i] || refusedByOwnReckoning(lines[i]));
            const bool endsNow = next == lines.size() || (restRefused && next + 1 == lines.size());
            endDue_ = restRefused && !endsNow;
            if (!endedAsDue(endsNow, saidBeforeAct_)) return;
        }
    }

private:
    // The message a tutor gives a line its reckoning refuses; none for a line that fits.
    const char* messageFor(Unfit why) const {
        switch (why) {
            case Unfit::TooLong: return kind_.tooLong;
            case Unfit::Incoherent: return kind_.incoherent;
            case Unfit::NoNumber: return kind_.noNumber;
            default: return nullptr;
        }
    }
    // A line the pupil's own reckoning says the tutor cannot work (the
    // integer tutor's rows too few or too narrow for its steps).
    bool refusedByOwnReckoning(const std::string& line) const { return messageFor(ownUnfit(line, kind_.shape)) != nullptr; }

    // A line said and skipped: right where the pupil's own reckoning says it
    // cannot be worked (a line mixed in to be refused, or one whose steps
    // the rows cannot hold) and the message for that reason was said since
    // the line's turn came (`from`); any other line is lost.
    bool skipped(const std::string& line, bool mustRefuse, std::size_t from) {
        const Unfit why = ownUnfit(line, kind_.shape);
        const char* message = messageFor(why);
        if (!message) {
            tally_.skip(line);
            tally_.fault(tally_.lost, mustRefuse ? "a line to refuse the pupil cannot tell about" : "a line the tutor could show refused",
                         repro());
            return false;
        }
        std::string said;
        bool heard = false;
        for (std::size_t i = from; i < t_.spokenCount(); ++i) {
            said += "[" + t_.spoken()[i] + "]";
            heard = heard || t_.spoken()[i] == message;
        }
        if (!heard) {
            tally_.fault(tally_.lost, said.empty() ? "line lost without a word" : "a line refused without its message",
                         "line \"" + line + "\" due \"" + message + "\" said " + said + "; " + repro());
            return false;
        }
        if (!mustRefuse) tally_.skip(line);
        ++tally_.refusedLines;
        return true;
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
    // reach the same state again on a fresh tutor. Each error counted at a
    // key that does not end the expression goes into the pupil's own tally
    // under the kind counted: the checks at the key judge that it is one,
    // and of the kind the pupil knows where it knows one.
    void act(const Act& a) {
        saidBeforeAct_ = t_.spokenCount();
        acts_.push_back(a);
        const Driven::Kinds before = t_.errorKinds();
        const int done = t_.done();
        perform(t_, a);
        if (a.kind == Act::Start) {
            own_.restart();
            return;
        }
        if (a.kind == Act::ClearAll) {
            own_.cleared();
            return;
        }
        if (t_.done() != done) {
            own_.ended(t_.done() - done);  // the key that ended the expression
            return;
        }
        own_.drew(before, t_.errorKinds());
        if (own_.faulted()) return;
        // the "Reponds" that lays a task's last line, refused, may end the task: task() judges it
        if (a.kind == Act::Answer && endDue_) return;
        // nothing ends the task in the middle of an expression
        for (std::size_t i = saidBeforeAct_; i < t_.spokenCount(); ++i)
            if (t_.spoken()[i] == kind_.endWord) {
                own_.endedEarly(tally_, repro());
                return;
            }
        countersAsTallied("after a key");
    }

    // Every line after the last one worked is refused, more than one: the
    // task ends when its last line is refused.
    bool endDue_ = false;
    bool countersAsTallied(const std::string& when) { return own_.judged(tally_, t_.shown(), when, repro()); }
    // The act that ended an expression, or laid the task's last line and
    // refused it (`last`: the task ends with it), what was said from `from` on.
    bool endedAsDue(bool last, std::size_t from) {
        long said = 0;
        for (std::size_t i = from; i < t_.spokenCount(); ++i) said += t_.spoken()[i] == kind_.endWord;
        return own_.judgedEnd(tally_, last, said, t_.shown(), kind_.totalsHeading, repro());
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

    // From the state reached, no short key sequence finishes the step: a
    // dead end, counted. A search whose replay does not reach the pupil's
    // state proves nothing and is counted too; one whose budget runs out is
    // a dead end on the headless tutors, where the budget takes any row
    // typed again, and on the real windows, where a dozen replays do not, is
    // reported apart (no fault, no proof).
    bool deadEnd() {
        Search search{make_, task_};
        if (kind_.realWindows) {
            // each replay is a whole task on the real windows: a search now
            // and then, and a short one
            if (!chance(20)) return false;
            search.maxReplays = 12;
        }
        const std::string where = "row B \"" + t_.stepRowText() + "\"; " + repro();
        switch (searchFrom(search, acts_, stateOf(t_))) {
            case Verdict::Finishes: return false;
            case Verdict::NotReached:
                tally_.fault(tally_.deadEnds, "a search's replay did not reach the pupil's state", where);
                return true;
            case Verdict::BudgetSpent:
                if (kind_.realWindows) {
                    tally_.unsettledSearch(where);
                    return false;
                }
                tally_.fault(tally_.deadEnds, "no keys finish the step within the search's budget", where);
                return true;
            case Verdict::DeadEnd: break;
        }
        tally_.fault(tally_.deadEnds, "no keys finish the step", where);
        return true;
    }

    void clickBack(std::pair<char, int> cell) {
        keys_ += "{click " + std::to_string(cell.second) + "}";
        act({Act::Click, "", cell});
    }

    // Where a wrong key goes: the cell in work, another cell the task uses in
    // the step row, or a control outside the row in work (a cell past the
    // task's last cell, row A, a row done, the row below).
    enum class Where { InWork, OtherCell, Below, Outside };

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
        // where a closing bracket is due, an operator now and then: a
        // refused operator must not stay in the row
        switch (closerDue_ ? 2 : pick(0, 6)) {
            case 0: k = std::string(1, static_cast<char>('0' + pick(0, 9))); break;       // a digit
            case 1: k = std::string(1, "asdcxz"[pick(0, 5)]); break;                          // a bracket letter
            case 2: k = std::string(1, "eqwr"[pick(0, 3)]); break;                            // an operator letter
            case 3: k = std::string(1, "+-*:()[]{}/"[pick(0, 10)]); break;                   // a typed symbol
            case 4: k = "{=}"; break;                                                          // "=" too early
            case 5: {  // another cell of the step row the task uses
                const int last = std::max(1, std::min(t_.width(), t_.lastTaskCell()));
                // an empty one: a digit into a full cell goes nowhere
                auto other = [&](int n) { return t_.visible(n) && n != cell.second && !t_.cellHolds(cell.first, n); };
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
                // a cell past the task's last one is the step row's like any
                // other; the row below is judged too; row A and the rows done
                // take nothing
                where = to->first == cell.first ? Where::OtherCell : to->first > cell.first ? Where::Below : Where::Outside;
                k = pick(0, 2) ? std::string(1, static_cast<char>('0' + pick(0, 9)))
                               : std::string(1, "asdcxzeqwr-"[pick(0, 10)]);
            }
        }
        if (k == "{=}") {
            keys_ += "{=}";
            const int step = t_.steps(), done = t_.done();
            const std::string typed = t_.stepRowText();
            act({Act::Key, " ", {}});
            if (t_.steps() == step && t_.done() == done) return true;
            acceptedEarly_ = true;
            earlyRow_ = typed.empty() || typed.back() != '=' ? typed + "=" : typed;
            // A row taken at "=" is a right row by its form too, not only
            // by its value: one that leaves out a "+0" or a bracket the step
            // keeps is no step the colours asked for.
            std::string row = typed;
            if (!row.empty() && row.back() == '=') row.pop_back();
            if (!beginsRightRow(row + "=", rights, t_.signedRows())) {
                tally_.fault(tally_.wrongKeysTaken, "a row taken at \"=\" that is no right row",
                             "row B \"" + typed + "\"; " + repro());
                return false;
            }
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
        const bool unchanged = t_.rowsText() == rowsBefore;
        if (where == Where::Outside || where == Where::Below) {
            if (!unchanged) {
                tally_.fault(tally_.wrongKeysTaken, "key taken outside the row in work", repro());
                return false;
            }
            const bool digit = k[0] >= '0' && k[0] <= '9';
            if (where == Where::Below && !refusalHeard(kindsBefore, errorsBefore, saidBefore, !digit)) return false;
            clickBack(cell);
            return true;
        }
        // In the step row, the cell in work or another: the key is refused
        // (said, counted and erased) or taken (the row still begins a right
        // row). Silence is a refusal no one hears, but where the key, had it
        // gone on the row's end, would begin a right row (a right key in the
        // cell in work): there it is no wrong key.
        const std::string after = t_.stepRowText();
        if (unchanged) {
            // A key the rules let the cell drop without a word (a letter no
            // rule maps, an operator or a bracket where none goes) may do
            // nothing; a wrong digit, or a key whose kind the pupil knows
            // (another operator where one is due), must be said and counted.
            // A digit past what the cell holds goes nowhere either.
            const bool digit = k[0] >= '0' && k[0] <= '9';
            const bool known = where == Where::InWork && kindDue(before, k[0], rights, results_).has_value();
            const bool right = (!digit && !known) || (digit && where == Where::InWork && cellFull(before)) ||
                               (where == Where::InWork && beginsRightRow(before + typedChar(k[0]), rights, t_.signedRows()));
            if (!refusalHeard(kindsBefore, errorsBefore, saidBefore, right)) return false;
            if (where == Where::InWork && !countedAsDue(kindDue(before, k[0], rights, results_), kindsBefore, errorsBefore))
                return false;
            if (where == Where::InWork) {
                const std::vector<std::string> said(t_.spoken().begin() + static_cast<long>(saidBefore), t_.spoken().end());
                if (const std::string w = bracketNamedWrongly(before, said, rights, t_.signedRows()); !w.empty()) {
                    tally_.fault(tally_.wrongMessages, "a refusal naming another bracket than the one due",
                                 "row B \"" + before + "\" key " + shown(k[0]) + ": " + w + "; " + repro());
                    return false;
                }
            }
        } else if (!beginsRightRow(after, rights, t_.signedRows()) &&
                   !(where == Where::OtherCell && aheadInItsColumn(after, rights))) {
            tally_.fault(tally_.wrongKeysTaken,
                         t_.errors() != errorsBefore  ? "wrong key refused, not erased"
                         : where == Where::OtherCell ? "wrong key taken in another cell"
                                                     : "wrong key taken",
                         "row B \"" + after + "\"; " + repro());
            return false;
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

    // A key taken in another cell leaves a gap before it: what the row shows
    // then is a right row with characters still to type between (a copy
    // typed ahead in its own column), never a character no right row has there.
    bool aheadInItsColumn(const std::string& row, const std::vector<std::string>& rights) const {
        for (const std::string& r : rights) {
            const std::string whole = r + "=";
            std::size_t at = 0;
            for (char c : row) {
                at = whole.find(c, at);
                if (at == std::string::npos) break;
                ++at;
            }
            if (at != std::string::npos) return true;
        }
        return false;
    }

    // The number at the row's end holds as many characters as a cell shows
    // (its sign among them), or its bracket closes it: a digit goes nowhere.
    bool cellFull(const std::string& row) const {
        if (!row.empty() && std::strchr(")]}", row.back())) return true;  // closed by its bracket
        std::size_t n = 0;
        while (n < row.size() && row[row.size() - 1 - n] >= '0' && row[row.size() - 1 - n] <= '9') ++n;
        if (n == 0) return false;
        const std::size_t at = row.size() - n;
        // a sign, "-" or the "+" a line may begin with, where a number starts
        if (at > 0 && (row[at - 1] == '-' || row[at - 1] == '+') && (at == 1 || std::strchr("([{", row[at - 2]))) ++n;
        return n >= std::to_string(kind_.shape.cellMax).size();
    }

    // A key refused in the cell in work, the row as before: said, and each
    // message counted once under the kind it names (a key may be answered by
    // two messages, each closer that is due named, but never twice by the
    // same one); or neither: a key that does nothing.
    bool refusalHeard(const Driven::Kinds& before, long errorsBefore, std::size_t saidBefore, bool silenceRight = true) {
        std::string message;
        long messages = 0, brackets = 0, copies = 0;
        bool repeated = false;
        for (std::size_t i = saidBefore; i < t_.spokenCount(); ++i) {
            const std::string& said = t_.spoken()[i];
            if (said.find_first_not_of(' ') == std::string::npos) continue;
            for (std::size_t j = saidBefore; j < i && !repeated; ++j) repeated = t_.spoken()[j] == said;
            ++messages;
            if (message.empty()) message = said;
            if (kindNamed(said) == Named::Brackets) ++brackets;
            if (kindNamed(said) == Named::Copy) ++copies;
        }
        const long counted = t_.errors() - errorsBefore;
        if (counted == 0 && messages == 0 && silenceRight) return true;
        const auto now = t_.errorKinds();
        const bool rightKind = now.brackets - before.brackets >= brackets && now.copy - before.copy >= copies;
        const char* fault = counted == 0 && messages == 0 ? "wrong key refused silently, counted nowhere"
                            : messages == 0       ? "wrong key refused without a word"
                            : repeated            ? "wrong key answered twice by the same message"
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
        if (t_.errors() == errorsBefore) return true;
        const std::string fault = notCountedAsDue(due, before, t_.errorKinds());
        if (fault.empty()) return true;
        tally_.fault(tally_.wrongKeysTaken, fault, "row B \"" + t_.stepRowText() + "\"; " + repro());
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

    // The worksheet line of step `stepNo` (after the expression's line 1) is
    // the row taken, character for character.
    bool rowAsTaken(const std::string& row, int stepNo) {
        const auto line = t_.worksheetLine(1 + stepNo);
        if (!line || *line == row) return true;
        tally_.fault(tally_.wrongRows, "a worksheet line other than the row taken",
                     "row " + row + " taken, worksheet line " + std::to_string(1 + stepNo) + " \"" + *line + "\"; " +
                         repro());
        return false;
    }

    // Types the next row; the step's outcome.
    Outcome expression(const std::string& line) {
        const auto exact = evaluate(line, nullptr, Quotient::Whole);
        std::set<std::string> rows{write(*parse(line))};
        const int startDone = t_.done();
        int stepNo = 0;  // steps taken in this expression: each one a worksheet line after line 1
        for (int step = 0; step < 40; ++step) {
            auto above = t_.above();
            if (!above) {
                tally_.fault(tally_.stuck, "no row to work from", repro());
                return Outcome::Stuck;
            }
            // The pupil marks row A itself and works what its own marking asks
            // for: every colour the tutor shows must be the one it gives.
            const Seen shown = t_.labelsAbove();
            const auto own = markOwn(shown, kind_.rule);
            if (!own || write(own->toks) != write(*above)) {
                tally_.fault(tally_.wrongMarks, "row A the pupil cannot read", "row A \"" + textOf(shown) + "\"; " + repro());
                return Outcome::Stuck;
            }
            if (const std::string differs = firstColourDiffering(shown, own->labels); !differs.empty()) {
                tally_.fault(tally_.wrongMarks, "a colour of row A the pupil's marker does not give",
                             "row A " + textOf(shown) + " coloured " + coloursOf(shown) + ", by the pupil " +
                                 coloursOf(own->labels) + " (" + differs + "); " + repro());
                return Outcome::Wrong;
            }
            above = own->toks;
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
            acceptedEarly_ = false;
            noiseBefore_ = false;
            std::string takenRow;  // the row the step took, as the pupil typed it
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
                closerDue_ = !calm && !odd && !sweeping &&
                             std::any_of(next.begin(), next.end(), [](char c) { return c == 'c' || c == 'x' || c == 'z'; }) &&
                             chance(25);
                if (odd || sweeping || closerDue_ || (!calm && chance(8))) {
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
                        // the row as it stands: the one typed, but for a "+" sign the cell may leave out
                        const std::string standing = t_.stepRowText();
                        press(" ");
                        taken = t_.steps() != stepsBefore || t_.done() != startDone;
                        for (const std::string& r : alive) {
                            if (!taken || keysOf(r) + " " != typed + " ") continue;
                            if (!beginsRightRow(standing + "=", {r}, t_.signedRows())) {
                                tally_.fault(tally_.wrongRows, "a step row other than the row typed",
                                             "row " + r + " typed, row B \"" + standing + "\"; " + repro());
                                return Outcome::Wrong;
                            }
                            takenRow = standing + "=";
                        }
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
            if (acceptedEarly_) takenRow = earlyRow_;
            ++stepNo;
            // (the worksheet line of a step that ends the expression shows the result up to its "=")
            if (!takenRow.empty() && t_.done() == startDone && !rowAsTaken(takenRow, stepNo)) return Outcome::Wrong;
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
            // the next row A is the row taken, laid as it was written
            if (const auto expected = parse(takenRow); expected && write(*now) != write(*expected)) {
                tally_.fault(tally_.wrongRows, "row A laid in another form than the row taken",
                             "row " + takenRow + " taken, row A " + write(*now) + "; " + repro());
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
    const TutorKind kind_;
    std::function<std::unique_ptr<Driven>()> make_;  // a fresh tutor of the same kind
    std::mt19937& rng_;
    Tally& tally_;
    std::string task_, keys_;
    Acts acts_;  // what the pupil did since the task was laid
    bool acceptedEarly_ = false;
    std::string earlyRow_;  // the row taken at an "=" typed early, as it stood
    bool retype_ = false;
    std::vector<bool> results_;  // which numbers of the right rows the step computes
    std::size_t saidBeforeAct_ = 0;  // what was said before the pupil's last act (the key that ended a line)
    OwnTally own_;  // the pupil's own tally of the errors its keys drew in the task
    bool clicked_ = false;     // the last mistake was a key in another cell
    bool closerDue_ = false;   // the mistake to make is an operator where a closing bracket is due
    bool noiseBefore_ = false; // a key went into another cell during this step
};

AlgebraPupil::AlgebraPupil(Driven& tutor, const TutorKind& kind, std::mt19937& rng, Tally& tally)
    : work_(std::make_unique<Work>(tutor, kind, rng, tally)) {}
AlgebraPupil::~AlgebraPupil() = default;

void AlgebraPupil::task(const std::vector<std::string>& lines, const std::vector<bool>& refuse) {
    work_->task(lines, refuse);
}

}  // namespace soak
