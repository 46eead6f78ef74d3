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

#include "AlgebraWork.h"
#include "Oracle.h"
#include "Pupil.h"
#include "ReportCheck.h"
#include "DeadEnd.h"
#include "LineFit.h"
#include "Marks.h"
#include "Tally.h"
#include "Tutors.h"

namespace soak {
namespace {

// Keys the pupil may spend on one step: a row of 14 numbers with its
// brackets is some 50 keys, typed again after a few Backspaces or a refusal.
constexpr int kKeysPerStep = 400;

}  // namespace

// Works one task of several lines through to its end, as a lesson or as a
// test. `refuse`: the lines mixed in that the tutor must refuse, say and skip.
void AlgebraPupil::Work::task(const std::vector<std::string>& lines, const std::vector<bool>& refuse, bool test,
                              bool box) {
    std::string memo;
    for (const std::string& l : lines) memo += (memo.empty() ? "" : "\r\n") + l;
    keys_.clear();
    acts_.clear();
    reopened_ = false;
    leaves_ = chance(8);
    left_ = false;
    task_ = memo;
    test_ = test;
    box_ = box;
    if (!test) {
        t_.start(memo);
        own_.restart();
        work(lines, refuse);
        return;
    }
    ++tally_.tests;
    const std::string why = t_.startTest(memo, box);
    own_.restart();
    if (!why.empty()) tally_.fault(tally_.stuck, why, repro());
    const bool worked = why.empty() && work(lines, refuse);
    if (!left_) endTest(worked);
}

// The test ended by the teacher, and its report judged by the pupil's own
// count where the test was worked to its end (`judge`).
void AlgebraPupil::Work::endTest(bool judge) {
    std::vector<std::string> report;
    const std::string why = t_.endTest(box_, report);
    if (!judge) return;
    if (!why.empty()) {
        tally_.fault(tally_.wrongReports, why, repro());
        return;
    }
    if (const std::string differs = algebraReportDiffers(report, own_.taskErrors(), own_.done()); !differs.empty())
        tally_.fault(tally_.wrongReports, "a report other than the pupil's own count of the test", differs + "; " + repro());
}

// The task's lines, from the first laid: false on a fault (counted).
bool AlgebraPupil::Work::work(const std::vector<std::string>& lines, const std::vector<bool>& refuse) {
    if (!countersAsTallied("once the task is laid")) return false;
    std::size_t spokenAt = 0;  // what was said before the line expected was laid
    if (!test_ && chance(5)) {
        // "Efface tous" after a few digits (the wrong ones refused and
        // counted), and the task again; a test has no "Efface tous"
        for (int i = pick(0, 3); i > 0; --i) press(std::string(1, static_cast<char>('0' + pick(0, 9))));
        act({Act::ClearAll, "", {}});
        keys_ += "{Efface tous}";
        if (!own_.judgedAtRest(tally_, t_.shown(), "after \"Efface tous\"", repro())) return false;
        act({Act::Start, task_, {}});
        spokenAt = saidBeforeAct_;
        if (!countersAsTallied("once the task is laid again")) return false;
    }
    std::size_t next = 0;  // the line expected in row A
    endDue_ = false;
    int rounds = 0;
    while (next < lines.size()) {
        if (++rounds > 3 * static_cast<int>(lines.size()) + 3) {
            tally_.fault(tally_.loops, "task never ends", repro());
            return false;
        }
        const long laid = lineInRowA(lines, next);
        if (laid < 0 && test_) {
            // Nothing of the test in row A: the lines from here on that
            // cannot be worked were said and skipped at once; a line after
            // them that can be worked nothing lays now ("Reponds" is no
            // button of a test), and the test can go no further.
            std::size_t end = next;
            while (end < lines.size() && (refuse[end] || refusedByOwnReckoning(lines[end]))) ++end;
            // the first of them said once each and the test gone no further: stopped there
            std::size_t stopped = end;
            while (stopped > next + 1 && !saidOnce(lines, next, stopped, spokenAt)) --stopped;
            if (stopped < end && saidOnce(lines, next, stopped, spokenAt)) {
                tally_.fault(tally_.stuck, "nothing lays the next line in a test",
                             "line \"" + escaped(lines[stopped]) + "\"; " + repro());
                return false;
            }
            if (!skipped(lines, refuse, next, end, spokenAt)) return false;
            tally_.tasks += static_cast<long>(end - next);
            // a test of no line that can be worked ends with its last line all the same
            if (end == lines.size()) return own_.done() > 0 || endedAsDue(true, spokenAt);
            tally_.fault(tally_.stuck, "nothing lays the next line in a test", "line \"" + escaped(lines[end]) + "\"; " + repro());
            return false;
        }
        if (laid < 0) {
            // nothing of the task is in row A: the line was skipped, said with its message
            if (!skipped(lines, refuse, next, next + 1, spokenAt)) return false;
            // the task's last line, refused after the lines worked: the task ends there
            if (endDue_ && next + 1 == lines.size() && !endedAsDue(true, spokenAt)) return false;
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
            return false;
        }
        if (!skipped(lines, refuse, next, static_cast<std::size_t>(laid), spokenAt)) return false;
        if (refuse[static_cast<std::size_t>(laid)] || refusedByOwnReckoning(lines[static_cast<std::size_t>(laid)])) {
            tally_.fault(tally_.lost, "a line to refuse laid", repro());
            return false;
        }
        tally_.tasks += laid - static_cast<long>(next);
        next = static_cast<std::size_t>(laid);
        ++tally_.tasks;
        const Outcome o = expression(lines[next]);
        if (o != Outcome::Right) return false;
        ++tally_.right;
        ++next;
        spokenAt = saidBeforeAct_;  // the next line may be refused, said, by the key that ended this one
        // A task whose lines after this one are all refused ends with the
        // last of them: at once where it is the only one left, or in a test,
        // where they are all said at once.
        bool restRefused = true;
        for (std::size_t i = next; i < lines.size(); ++i)
            restRefused = restRefused && (refuse[i] || refusedByOwnReckoning(lines[i]));
        const bool endsNow = next == lines.size() || (restRefused && (test_ || next + 1 == lines.size()));
        endDue_ = restRefused && !endsNow;
        // a lesson's next line refused leaves the rows empty; a test lays the next it can
        const bool nextLaid = endsNow || test_ || !(refuse[next] || refusedByOwnReckoning(lines[next]));
        if (!endedAsDue(endsNow, saidBeforeAct_, nextLaid)) return false;
        // now and then, a lesson ended on this result: keys into its row
        if (next == lines.size() && !test_ && chance(4)) return typedAfterTheEnd();
    }
    return true;
}

// Keys into the result's row once the lesson has ended on it: the lesson is
// over, so a digit, Backspace and a digit again change nothing there, are
// neither said nor counted, and its totals stay the lesson's own.
bool AlgebraPupil::Work::typedAfterTheEnd() {
    const KindCounts before = t_.errorKinds();
    const std::string row = t_.stepRowText();
    const std::size_t said = t_.spokenCount();
    const std::string digit(1, static_cast<char>('0' + pick(0, 9)));
    // typed as any key is, but judged here: the counters after the end
    // show the task's totals, which no key may change
    for (const std::string& k : {digit, std::string("\b"), digit}) {
        keys_ += k == "\b" ? std::string("{BS}") : shown(k[0]);
        acts_.push_back({Act::Key, k, {}});
        perform(t_, acts_.back());
    }
    const KindCounts now = t_.errorKinds();
    std::string why;
    if (now.brackets != before.brackets || now.copy != before.copy || now.sign != before.sign || now.calc != before.calc)
        why = "a key into the result's row after the end counted";
    else if (t_.spokenCount() != said)
        why = "a key into the result's row after the end answered (\"" + t_.spoken()[said] + "\")";
    else if (t_.stepRowText() != row)
        why = "a key into the result's row after the end changed it (\"" + t_.stepRowText() + "\")";
    if (why.empty()) return true;
    tally_.fault(tally_.wrongTallies, why, repro());
    return false;
}

// Whether each of the lines [from, to) has a message for its reason and
// was said once with it since `spokenFrom`, and no such message more.
bool AlgebraPupil::Work::saidOnce(const std::vector<std::string>& lines, std::size_t from, std::size_t to,
                                  std::size_t spokenFrom) {
    std::map<std::string, long> due;
    for (std::size_t i = from; i < to; ++i) {
        const char* message = messageFor(ownUnfit(lines[i], kind_.shape));
        if (!message) return false;
        ++due[message];
    }
    std::map<std::string, long> heard;  // every message a refused line is said with
    for (std::size_t i = spokenFrom; i < t_.spokenCount(); ++i)
        for (const char* m : {kind_.tooLong, kind_.incoherent, kind_.noNumber})
            if (t_.spoken()[i] == m) {
                ++heard[m];
                break;
            }
    return heard == due;
}

// The lines [from, to) said and skipped: right where the pupil's own
// reckoning says none can be worked (a line mixed in to be refused, or one
// whose steps the rows cannot hold) and each was said once with the message
// for its reason since the first one's turn came (`spokenFrom`); any other
// line is lost.
bool AlgebraPupil::Work::skipped(const std::vector<std::string>& lines, const std::vector<bool>& refuse,
                                 std::size_t from, std::size_t to, std::size_t spokenFrom) {
    std::map<std::string, long> due;  // each message, as often as a line needs it
    for (std::size_t i = from; i < to; ++i) {
        const char* message = messageFor(ownUnfit(lines[i], kind_.shape));
        if (!message) {
            tally_.skip(lines[i]);
            tally_.fault(tally_.lost,
                         refuse[i] ? "a line to refuse the pupil cannot tell about" : "a line the tutor could show refused",
                         repro());
            return false;
        }
        ++due[message];
    }
    std::string said;
    std::map<std::string, long> heard;
    for (std::size_t i = spokenFrom; i < t_.spokenCount(); ++i) {
        said += "[" + t_.spoken()[i] + "]";
        ++heard[t_.spoken()[i]];
    }
    for (const auto& [message, times] : due) {
        if (heard[message] == times) continue;
        std::string which;
        for (std::size_t i = from; i < to; ++i) which += (which.empty() ? "\"" : ", \"") + escaped(lines[i]) + "\"";
        tally_.fault(tally_.lost,
                     said.empty()               ? "line lost without a word"
                     : heard[message] < times ? "a line refused without its message"
                                                : "a refused line said more than once",
                     "line " + which + " due \"" + message + "\" " + std::to_string(times) + " times, said " + said +
                         "; " + repro());
        return false;
    }
    for (std::size_t i = from; i < to; ++i) {
        if (!refuse[i]) tally_.skip(lines[i]);
        ++tally_.refusedLines;
    }
    return true;
}

// Which line of the task (from `from` on, or an earlier one) row A shows; -1 none.
long AlgebraPupil::Work::lineInRowA(const std::vector<std::string>& lines, std::size_t from) {
    auto a = t_.above();
    if (!a) return -1;
    const std::string shown = write(*a);
    auto shows = [&](std::size_t i) {
        auto l = parse(lines[i]);
        return l && write(*l) == shown;
    };
    // the lines from here on first: a line written again later in the task
    // (the same but for its blanks) is that later line, not the one before
    for (std::size_t i = from; i < lines.size(); ++i)
        if (shows(i)) return static_cast<long>(i);
    if (from > 0 && from <= lines.size() && shows(from - 1)) return static_cast<long>(from - 1);
    return -1;
}

// Everything the pupil does goes to the tutor through act(), kept to
// reach the same state again on a fresh tutor. Each error counted at a
// key that does not end the expression goes into the pupil's own tally
// under the kind counted: the checks at the key judge that it is one,
// and of the kind the pupil knows where it knows one.
void AlgebraPupil::Work::act(const Act& a) {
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
    // "Reponds" whose line is refused leaves the rows empty: no line in hand
    if (a.kind == Act::Answer && !t_.cellHolds('A', 1)) {
        own_.judgedAtRest(tally_, t_.shown(), "after a \"Reponds\" that lays no line", repro());
        return;
    }
    countersAsTallied("after a key");
}

// The act that ended an expression, or laid the task's last line and
// refused it (`last`: the task ends with it), what was said from `from` on.
bool AlgebraPupil::Work::endedAsDue(bool last, std::size_t from, bool nextLaid) {
    long said = 0;
    for (std::size_t i = from; i < t_.spokenCount(); ++i) said += t_.spoken()[i] == kind_.endWord;
    return own_.judgedEnd(tally_, last, said, t_.shown(), kind_.totalsHeading, repro(), nextLaid);
}

void AlgebraPupil::Work::press(const std::string& k) {
    keys_ += k == "\b" ? std::string("{BS}") : shown(k[0]);
    act({Act::Key, k, {}});
}

// From the state reached, no short key sequence finishes the step: a
// dead end, counted. A search whose replay does not reach the pupil's
// state proves nothing and is counted too; one whose budget runs out is
// a dead end on the headless tutors, where the budget takes any row
// typed again, and on the real windows, where a dozen replays do not, is
// reported apart (no fault, no proof). A test is searched from nowhere: a
// search lays the task as a lesson, which no test's state is reached from.
bool AlgebraPupil::Work::deadEnd() {
    if (test_) return false;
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

// The worksheet line of step `stepNo` (after the expression's line 1) is
// the row taken, character for character.
bool AlgebraPupil::Work::rowAsTaken(const std::string& row, int stepNo) {
    const auto line = t_.worksheetLine(1 + stepNo);
    if (!line || *line == row) return true;
    tally_.fault(tally_.wrongRows, "a worksheet line other than the row taken",
                 "row " + row + " taken, worksheet line " + std::to_string(1 + stepNo) + " \"" + *line + "\"; " +
                     repro());
    return false;
}

// Types the next row; the step's outcome.
AlgebraPupil::Work::Outcome AlgebraPupil::Work::expression(const std::string& line) {
    const auto exact = evaluate(line);
    std::set<std::string> rows{write(*parse(line))};
    const int startDone = t_.done();
    int stepNo = 0;  // steps taken in this expression: each one a worksheet line after line 1
    for (int step = 0; step < 40; ++step) {
        // Now and then, once in a task at most, the window closed by mistake
        // and opened again from the main menu (in a test by any section's
        // button): it must come back as the pupil left it.
        if (!reopened_ && !t_.entry().empty() && chance(12)) {
            static const char* const kAnySection[] = {"MathOper",     "BtAddiction",     "BtSubtraction",
                                                      "BtMoltiplication", "BtDivision", "PosNumbExt",
                                                      "PosNumbContr", "RationalNumb",    "RationalNumbPot", "BitBtn1"};
            const std::string entry = test_ ? kAnySection[pick(0, 9)] : t_.entry();
            if (const auto otherwise = t_.closeAndReopen(entry)) {
                reopened_ = true;
                ++tally_.reopened;
                keys_ += "{closed, then " + entry + "}";
                if (!otherwise->empty()) {
                    tally_.fault(tally_.stuck, "a tutor closed and opened again came back otherwise than left",
                                 *otherwise + "; " + repro());
                    return Outcome::Stuck;
                }
            }
        }
        // Now and then, once in a task at most, the pupil leaves it for
        // another section (a test ended by the teacher first) and comes
        // back: each section opens afresh and reports nothing; the task left
        // is over, unjudged.
        if (leaves_ && !left_ && chance(25)) {
            const std::string other = anotherEntry(t_.entry(), pick(0, 8));
            if (const auto l = t_.leaveSection(other, test_)) {
                left_ = true;
                ++tally_.switched;
                keys_ += std::string("{") + (test_ ? "Fin Test, " : "") + "closed, then " + other + ", then " +
                         t_.entry() + "}";
                if (!l->stuck.empty())
                    tally_.fault(tally_.stuck, "a section left for another did not come up", l->stuck + "; " + repro());
                if (!l->report.empty())
                    tally_.fault(tally_.wrongReports, "a section opened afresh reports work", l->report + "; " + repro());
                return Outcome::Left;
            }
        }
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
        const auto marked = evaluate(options[0]);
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
        // where every key is judged: the next key to judge at each point of the row
        std::map<std::string, std::size_t> sweptAt;
        const int keysPerStep = everyKey_ ? 10 * kKeysPerStep : kKeysPerStep;
        for (int guard = 0; guard < keysPerStep; ++guard) {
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
            const bool calm = guard >= keysPerStep / 2;
            if (!calm && typed.empty() && chance(4)) {
                // a whole row with a gap, which only the step guard sees
                if (!rowPastTheOperation(options)) return Outcome::Stuck;
            }
            // every key judged here, from where the last sweep at this point stopped
            const bool everyHere = everyKey_ && !calm && sweptAt[typed] < kSweptKeys.size();
            std::size_t fromTheFirst = 0;
            std::size_t& sweepFrom = everyHere ? sweptAt[typed] : fromTheFirst;
            const bool odd = !everyHere && !calm && !typed.empty() && chance(3);
            const bool sweeping = everyHere || (!calm && !odd && chance(2));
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
                } else if (!(sweeping ? sweep(rights, sweepFrom) : mistake(rights))) {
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
            tally_.fault(tally_.stuck, "no step after " + std::to_string(keysPerStep) + " keys", "row A " + write(*above) + "; " + repro());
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
        const auto v = evaluate(*now);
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

AlgebraPupil::AlgebraPupil(Driven& tutor, const TutorKind& kind, std::mt19937& rng, Tally& tally)
    : work_(std::make_unique<Work>(tutor, kind, rng, tally)) {}
AlgebraPupil::~AlgebraPupil() = default;

void AlgebraPupil::task(const std::vector<std::string>& lines, const std::vector<bool>& refuse, bool test, bool box) {
    work_->task(lines, refuse, test, box);
}

void AlgebraPupil::judgeEveryKey() { work_->judgeEveryKey(); }

}  // namespace soak
