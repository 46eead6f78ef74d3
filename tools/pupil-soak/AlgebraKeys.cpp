// The wrong keys the algebra pupil mixes in, and what the tutor did with each.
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

#include "AlgebraWork.h"
#include "Oracle.h"
#include "Pupil.h"
#include "DeadEnd.h"
#include "LineFit.h"
#include "Marks.h"
#include "Tally.h"
#include "Tutors.h"

namespace soak {
namespace {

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

}  // namespace

// A cell outside the row in work a pupil can click; nothing when none shows.
std::optional<std::pair<char, int>> AlgebraPupil::Work::outsideCell(std::pair<char, int> cell) {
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
bool AlgebraPupil::Work::mistake(const std::vector<std::string>& rights) {
    const auto cell = t_.focus();
    std::string k;
    Where where = Where::InWork;
    // where a closing bracket is due, an operator now and then: a
    // refused operator must not stay in the row
    // where a number of the signed grid's row begins, a "+" now and then: never written
    const bool plusFirst = kind_.rule == Rule::Signed && numberBegins(t_.stepRowText()) && pick(0, 4) == 0;
    switch (closerDue_ ? 2 : plusFirst ? 7 : pick(0, 6)) {
        case 0: k = std::string(1, static_cast<char>('0' + pick(0, 9))); break;       // a digit
        case 1: k = std::string(1, "asdcxz"[pick(0, 5)]); break;                          // a bracket letter
        case 2: k = std::string(1, "eqwr"[pick(0, 3)]); break;                            // an operator letter
        case 3: k = std::string(1, "+-*:()[]{}/"[pick(0, 10)]); break;                   // a typed symbol
        case 4: k = "{=}"; break;                                                          // "=" too early
        case 7: k = pick(0, 1) ? "q" : "+"; break;                                         // a "+" first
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
// each judged, from key `from` on; stops where a key taken cannot simply be
// taken back, `from` left at the next key to judge.
bool AlgebraPupil::Work::sweep(const std::vector<std::string>& rights, std::size_t& from) {
    const auto cell = t_.focus();
    while (from < kSweptKeys.size()) {
        if (!judged(std::string(1, kSweptKeys[from++]), Where::InWork, cell, rights)) return false;
        if (retype_ || t_.focus() != cell) return true;
    }
    return true;
}

// Types wrong key `k` (the focus where `where` says) and judges what the
// tutor did; then the row set right again, back in `cell`.
bool AlgebraPupil::Work::judged(const std::string& k, Where where, std::pair<char, int> cell, const std::vector<std::string>& rights) {
    const std::string before = t_.stepRowText();
    const std::string rowsBefore = t_.rowsText();
    const auto kindsBefore = t_.errorKinds();
    const long errorsBefore = t_.errors();
    const std::size_t saidBefore = t_.spokenCount();
    // a "+" where a number of the signed grid's row begins, judged by the
    // pupil's own reading of the row
    const bool plusKey = k == "+" || k == "q";
    const PlusFirst plus = where == Where::InWork && plusKey && kind_.rule == Rule::Signed
                               ? plusFirstDue(before, rights, results_)
                               : PlusFirst::NotHere;
    press(k);
    const bool unchanged = t_.rowsText() == rowsBefore;
    if (plus != PlusFirst::NotHere && plus != PlusFirst::Written && !unchanged) {
        tally_.fault(tally_.wrongKeysTaken, "a \"+\" written where a number begins",
                     "row B \"" + t_.stepRowText() + "\"; " + repro());
        return false;
    }
    std::string plusSaid;  // what was said for it, blanks aside
    for (std::size_t i = saidBefore; i < t_.spokenCount(); ++i)
        if (t_.spoken()[i].find_first_not_of(' ') != std::string::npos) plusSaid += "\"" + t_.spoken()[i] + "\" ";
    if (plus == PlusFirst::Nothing && (t_.errors() != errorsBefore || !plusSaid.empty())) {
        tally_.fault(tally_.wrongKeysTaken, "a \"+\" before a worked number that is not negative answered or counted",
                     "row B \"" + before + "\", said " + plusSaid + "counted " + std::to_string(t_.errors() - errorsBefore) +
                         "; " + repro());
        return false;
    }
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
        const std::optional<Counted> due =
            plus == PlusFirst::SignError ? Counted::Sign : kindDue(before, k[0], rights, results_);
        const bool known = where == Where::InWork && due.has_value();
        const bool right = (!digit && !known) || (digit && where == Where::InWork && cellFull(before)) ||
                           (where == Where::InWork && beginsRightRow(before + typedChar(k[0]), rights, t_.signedRows()));
        if (!refusalHeard(kindsBefore, errorsBefore, saidBefore, right)) return false;
        if (where == Where::InWork && !countedAsDue(due, kindsBefore, errorsBefore))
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
bool AlgebraPupil::Work::aheadInItsColumn(const std::string& row, const std::vector<std::string>& rights) const {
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
bool AlgebraPupil::Work::cellFull(const std::string& row) const {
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
bool AlgebraPupil::Work::refusalHeard(const Driven::Kinds& before, long errorsBefore, std::size_t saidBefore, bool silenceRight) {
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
bool AlgebraPupil::Work::countedAsDue(std::optional<Counted> due, const Driven::Kinds& before, long errorsBefore) {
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
bool AlgebraPupil::Work::rowPastTheOperation(const std::vector<std::string>& rights) {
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
    const auto value = evaluate(row + "=");
    const auto whole = evaluate(rights[0] + "=");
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
void AlgebraPupil::Work::emptyRow() {
    for (int i = 0; i < 80 && !t_.stepRowText().empty(); ++i) {
        const std::string before = t_.stepRowText();
        const auto at = t_.focus();
        press("\b");
        if (t_.stepRowText() == before && t_.focus() == at && t_.visible(t_.width()) && at.second != t_.width())
            clickCell(t_.width());
    }
    if (t_.focus().second != 1) clickCell(1);
}

}  // namespace soak
