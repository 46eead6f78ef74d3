#pragma once
// The pupil of the integer, positive, signed and power tutors at work on one
// tutor: the task's lines laid, refused or worked and the task's end, and
// each expression's rows typed (AlgebraPupil.cpp); the wrong keys it mixes
// in and what the tutor did with each (AlgebraKeys.cpp).
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "AlgebraPupil.h"
#include "DeadEnd.h"
#include "LineFit.h"
#include "Oracle.h"
#include "OwnTally.h"
#include "Pupil.h"
#include "Tally.h"
#include "Tutors.h"

namespace soak {

class AlgebraPupil::Work {
public:
    Work(Driven& tutor, const TutorKind& kind, std::mt19937& rng, Tally& tally)
        : t_(tutor), kind_(kind), make_(kind.make), rng_(rng), tally_(tally) {}

    // Works one task of several lines through to its end, as a lesson or, on
    // a tutor that takes tests, as a test (`box`: "évaluation" ticked).
    // `refuse`: the lines mixed in that the tutor must refuse, say and skip.
    void task(const std::vector<std::string>& lines, const std::vector<bool>& refuse, bool test, bool box);
    void judgeEveryKey() { everyKey_ = true; }

private:
    enum class Outcome { Right, Wrong, Stuck, Loop, Left };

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

    // The lines [from, to) said and skipped (see AlgebraPupil.cpp).
    bool skipped(const std::vector<std::string>& lines, const std::vector<bool>& refuse, std::size_t from,
                 std::size_t to, std::size_t spokenFrom);
    bool saidOnce(const std::vector<std::string>& lines, std::size_t from, std::size_t to, std::size_t spokenFrom);
    bool work(const std::vector<std::string>& lines, const std::vector<bool>& refuse);
    void endTest(bool judge);

    bool chance(int percent) { return std::uniform_int_distribution<int>(1, 100)(rng_) <= percent; }
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    static std::string colourLine(const Toks& t) {
        std::string c;
        for (const Tok& k : t) c += k.colour;
        return c;
    }
    std::string repro() const {
        return std::string(!test_ ? "" : box_ ? "test with \"évaluation\", " : "test, ") + "task \"" + escaped(task_) +
               "\" keys \"" + keys_ + "\"";
    }

    // Which line of the task (from `from` on, or an earlier one) row A shows; -1 none.
    long lineInRowA(const std::vector<std::string>& lines, std::size_t from);

    // Everything the pupil does goes to the tutor through act(), kept to
    // reach the same state again on a fresh tutor. Each error counted at a
    // key that does not end the expression goes into the pupil's own tally
    // under the kind counted: the checks at the key judge that it is one,
    // and of the kind the pupil knows where it knows one.
    void act(const Act& a);

    // Every line after the last one worked is refused, more than one: the
    // task ends when its last line is refused.
    bool endDue_ = false;
    bool countersAsTallied(const std::string& when) { return own_.judged(tally_, t_.shown(), when, repro()); }
    // The act that ended an expression, or laid the task's last line and
    // refused it (`last`: the task ends with it), what was said from `from` on.
    bool endedAsDue(bool last, std::size_t from, bool nextLaid = true);
    // One key, kept in the reproduction.
    void press(const std::string& k);
    bool typedAfterTheEnd();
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
    bool deadEnd();

    void clickBack(std::pair<char, int> cell) {
        keys_ += "{click " + std::to_string(cell.second) + "}";
        act({Act::Click, "", cell});
    }

    // Where a wrong key goes: the cell in work, another cell the task uses in
    // the step row, or a control outside the row in work (a cell past the
    // task's last cell, row A, a row done, the row below).
    enum class Where { InWork, OtherCell, Below, Outside };

    // A cell outside the row in work a pupil can click; nothing when none shows.
    std::optional<std::pair<char, int>> outsideCell(std::pair<char, int> cell);

    // A wrong key of some kind, typed where the pupil is, judged by what the
    // tutor did with it; then the row set right again. `rights`: every right
    // way of writing the row. False when the tutor took it wrongly (counted).
    bool mistake(const std::vector<std::string>& rights);

    // Every key a pupil has but "=", one after the other where the pupil is,
    // each judged, from key `from` on; stops where a key taken cannot simply
    // be taken back, `from` left at the next key to judge.
    static constexpr std::string_view kSweptKeys = "0123456789asdcxzeqwr+-*:()[]{}/";
    bool sweep(const std::vector<std::string>& rights, std::size_t& from);

    // Types wrong key `k` (the focus where `where` says) and judges what the
    // tutor did; then the row set right again, back in `cell`.
    bool judged(const std::string& k, Where where, std::pair<char, int> cell, const std::vector<std::string>& rights);

    // A key taken in another cell leaves a gap before it: what the row shows
    // then is a right row with characters still to type between (a copy
    // typed ahead in its own column), never a character no right row has there.
    bool aheadInItsColumn(const std::string& row, const std::vector<std::string>& rights) const;

    // The number at the row's end holds as many characters as a cell shows
    // (its sign among them), or its bracket closes it: a digit goes nowhere.
    bool cellFull(const std::string& row) const;

    // A key refused in the cell in work, the row as before: said, and each
    // message counted once under the kind it names (a key may be answered by
    // two messages, each closer that is due named, but never twice by the
    // same one); or neither: a key that does nothing.
    bool refusalHeard(const Driven::Kinds& before, long errorsBefore, std::size_t saidBefore, bool silenceRight = true);

    // A refusal counted under the kind the pupil itself knows is due (none:
    // no expectation of its own); a key that was counted nowhere is judged
    // by refusalHeard alone.
    bool countedAsDue(std::optional<Counted> due, const Driven::Kinds& before, long errorsBefore);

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
    bool rowPastTheOperation(const std::vector<std::string>& rights);

    // Backspace until the step row is empty; where Backspace takes nothing more
    // and stays (the focus is in front of what is left), the pupil clicks the row's last
    // cell and goes on from there. The row is then begun again where a row
    // begins, in its first cell, which the pupil clicks when the focus is elsewhere.
    void emptyRow();

    // The worksheet line of step `stepNo` (after the expression's line 1) is
    // the row taken, character for character.
    bool rowAsTaken(const std::string& row, int stepNo);

    // Types the next row; the step's outcome.
    Outcome expression(const std::string& line);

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
    bool test_ = false;        // the task is taken as a test
    bool box_ = false;         // ... its box "évaluation" ticked
    bool reopened_ = false;    // its window was closed and opened again
    bool leaves_ = false;      // the pupil leaves the task for another section, somewhere in it
    bool left_ = false;        // ... and did: the task is over, unjudged
    bool everyKey_ = false;    // every key it has judged at every point of each row it types
};

}  // namespace soak
