#pragma once
// Each algebra tutor as the simulated pupil drives it: its logic on a headless
// window of the tests, keys typed into the focused box as the box takes them,
// and what the pupil reads back (the coloured row it works from, the counters,
// the worksheet, what was said).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Marks.h"
#include "Oracle.h"
#include "OwnTally.h"
#include "Pupil.h"
#include "Sections.h"

namespace soak {

class Driven {
public:
    virtual ~Driven() = default;
    virtual void start(const std::string& memo) = 0;  // the task in the editor, "Reponds" from its start
    virtual void answer() = 0;                        // "Reponds"
    virtual void clearAll() = 0;                      // "Efface tous"
    // One key into the focused box: a character, "\b" Backspace, "^d" the exponent key d.
    virtual void key(const std::string& k) = 0;
    virtual std::optional<Toks> above() = 0;  // the row the next step works from, with its colours
    // The same row's labels as they show, left to right, each with its colour.
    virtual Seen labelsAbove() = 0;
    // Line i of the worksheet (0 its heading, 1 the expression, then a line a
    // step); nothing where the pupil has no way to read it.
    virtual std::optional<std::string> worksheetLine(int) { return std::nullopt; }
    virtual std::string stepRowText() = 0;    // what the step row holds
    virtual std::pair<char, int> focus() = 0;
    virtual void click(int k) = 0;  // a click on cell k of the step row
    virtual void clickBack(std::pair<char, int> cell) = 0;
    virtual int width() = 0;       // cells of the step row
    virtual bool visible(int k) = 0;  // cell k of the step row shows (a hidden one takes no click)
    virtual long errors() = 0;     // errors counted so far
    // The errors counted so far by kind, as the counters show them.
    using Kinds = KindCounts;
    virtual Kinds errorKinds() = 0;
    // Every row's text, one after the other: a key anywhere shows in it.
    virtual std::string rowsText() = 0;
    // The rows a pupil can click besides the row in work (row A, rows done,
    // the row below), with their cells and which of them show.
    virtual std::vector<char> otherRows() = 0;
    virtual int widthOf(char row) = 0;
    virtual bool visibleAt(char row, int k) = 0;
    virtual int steps() = 0;       // steps taken so far
    virtual int done() = 0;        // expressions finished
    virtual bool ended() = 0;      // the task's last expression is finished
    virtual const std::vector<std::string>& spoken() = 0;  // what was said, in order
    std::size_t spokenCount() { return spoken().size(); }
    // The result said after "Resultats " since said item `from`; empty when none.
    std::string resultSaidSince(std::size_t from) {
        const auto& s = spoken();
        // a number may be said in pieces: "moins " and its digits
        std::string r;
        for (std::size_t i = from; i < s.size(); ++i) {
            if (s[i] != "Resultats ") continue;
            for (std::size_t j = i + 1; j < s.size(); ++j) {
                if (s[j] == "moins " || s[j] == "moins") {
                    r += "-";
                } else if (!r.empty() && !s[j].empty() && s[j][0] == '-') {
                    r += s[j].substr(1);  // the sign said, then the number with it
                } else if (r.empty() && s[j].size() > 1 && s[j][0] == '+' &&
                           s[j].find_first_not_of("0123456789/", 1) == std::string::npos) {
                    r += s[j].substr(1);  // a positive result read with its sign, (+1) giving +1
                } else if (!s[j].empty() && s[j].find_first_not_of("-0123456789/") == std::string::npos) {
                    r += s[j];
                } else {
                    break;
                }
            }
            break;
        }
        return r;
    }
    virtual bool signedRows() = 0;  // a negative result may need its own bracket
    // The tutor's window closed with its close box, as a pupil does by
    // mistake, and `entry` pressed in the main menu (the section's own
    // button; in a test any section's): what came back otherwise than the
    // pupil left it, empty when nothing did; none where the tutor is no
    // window of the program's, or the task is kept to be played again.
    virtual std::optional<std::string> closeAndReopen(const std::string& entry) { return std::nullopt; }
    virtual std::string entry() const { return {}; }  // its section's button on the main menu
    // The pupil leaves the section for `other` (another section's button),
    // the test ended first where `test`, and comes back (see Sections.h):
    // what went otherwise than due; none where the tutor is no window of the
    // program's, or the task is kept to be played again.
    virtual std::optional<SectionLeft> leaveSection(const std::string& other, bool test) { return std::nullopt; }
    // Row A's last cell holding a number (the task's last cell); 0 when none.
    int lastTaskCell() {
        for (int k = widthOf('A'); k >= 1; --k)
            if (cellHolds('A', k)) return k;
        return 0;
    }
    virtual bool cellHolds(char row, int k) = 0;  // cell k of the row holds a number
    // The counters as the window shows them.
    using Shown = ShownCounters;
    virtual Shown shown() = 0;
    // A task taken as a test: begun by the teacher (the task written, "Modalité
    // Test", the password, the box "évaluation" ticked or not, "Commencer le
    // test") in place of "Charge  Leçon" and "Reponds", and ended by the
    // teacher with its report read (see Teacher.h); each returns what the
    // teacher could not do, empty when all went so. The headless tutors take
    // no tests: there is no program around them.
    virtual bool takesTests() { return false; }
    virtual std::string startTest(const std::string&, bool) { return "this tutor takes no tests"; }
    virtual std::string endTest(bool, std::vector<std::string>&) { return "this tutor takes no tests"; }
};

struct TutorKind {
    const char* name;
    TaskShape shape;
    std::function<std::unique_ptr<Driven>()> make;
    // What the tutor says when it refuses a line: too many numbers for row A;
    // not workable (a value outside a cell, a division by 0, brackets out of
    // order, more steps than the rows hold); row A's first cell without a number.
    const char* tooLong = "Attexpreserrlong ";
    const char* incoherent = "Attdefpascoher ";
    const char* noNumber = "Attdefpascoher ";
    // Said when the task's last expression ends, and the heading over the
    // counters once they show the task's totals (none: the same heading as
    // during the task).
    const char* endWord = "Fin ";
    const char* totalsHeading = "Résultat global:";
    // Whose marking rule colours row A.
    Rule rule = Rule::Integer;
    // On the program's real windows: a search replays the pupil's keys there,
    // each replay a whole task of Qt events.
    bool realWindows = false;
    // The same tutor as its loading check's twin (its `loadingTwin` flag
    // set): it lays a line its fixed rules take without working it first.
    std::function<std::unique_ptr<Driven>()> twin{};
};
const std::vector<TutorKind>& tutorKinds();

}  // namespace soak
