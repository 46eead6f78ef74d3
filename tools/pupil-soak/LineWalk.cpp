#include "LineWalk.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "DeadEnd.h"
#include "Escapes.h"
#include "Fraction.h"
#include "FractionArithmetic.h"
#include "FractionFixture.h"
#include "Oracle.h"
#include "Pupil.h"
#include "RightStep.h"
#include "Tutors.h"
#include "TypedRowA.h"

namespace soak {
namespace {

// A tutor's refusal of a line, and its reason.
struct Reason {
    const char* message;
    const char* why;
};

// The reason the first refusal said since the line was given gives.
std::string reasonSaid(const std::vector<std::string>& said, const std::vector<Reason>& reasons) {
    for (const std::string& s : said)
        for (const Reason& r : reasons)
            if (s == r.message) return r.why;
    for (const std::string& s : said)
        if (s.find_first_not_of(' ') != std::string::npos) return "said \"" + s + "\"";
    return "nothing said";
}

LineVerdict refused(const std::string& why) {
    LineVerdict v;
    v.why = v.refusal = why;
    return v;
}

// A fault met on the way, counted under its column.
struct Faults {
    Tally& tally;
    const std::string& line;
    std::string keys;  // taken since the line was laid, as a reproduction shows them
    std::string repro(const std::string& where) const {
        return where + (where.empty() ? "" : "; ") + "task \"" + escaped(line) + "\" keys \"" + keys + "\"";
    }
    LineVerdict operator()(long& column, const std::string& what, const std::string& where) {
        const std::string r = repro(where);
        tally.fault(column, what, r);
        return {LineVerdict::Fault, what, r};
    }
};

const char* verdictFault(Verdict v) {
    switch (v) {
        case Verdict::NotReached: return "a search's replay did not reach the pupil's state";
        case Verdict::BudgetSpent: return "no keys finish the step within the search's budget";
        case Verdict::DeadEnd: return "no keys finish the step";
        case Verdict::Finishes: break;
    }
    return nullptr;
}

// The keys of a reproduction as --show reads them back (the fraction
// tutor's `raw`: its blank as itself).
std::string shownKeys(const std::vector<std::string>& keys, bool raw) {
    std::string s;
    for (const std::string& k : keys)
        s += k == kDelete ? std::string()
             : k == "\b" ? std::string("{BS}")
             : raw        ? k
             : k == " "   ? std::string("{=}")
                          : shown(k[0]);
    return s;
}

// A fault with its column, what it is and where.
struct Found {
    long* column = nullptr;
    std::string what, where;
    std::string keys;  // taken in the step up to it
};

// A row a step took, judged by the pupil's own reckoning: the line's value
// kept, and a right step from the row before.
Found judgeRow(Tally& tally, const Toks& before, const std::optional<Toks>& now, const std::optional<mpq_class>& exact) {
    if (!now) return {&tally.stuck, "no row after a step", "row before " + write(before), {}};
    const auto v = evaluate(*now);
    const std::string where = "row " + write(*now) + " taken under " + write(before);
    if (!v || !exact || *v != *exact) return {&tally.wrong, "row of another value taken", where, {}};
    if (!rightStep(before, *now)) return {&tally.wrongRows, "a step that is not a right step", where, {}};
    return {};
}
// The result said at the end of the expression, judged so (the fraction
// tutor's in lowest terms), and as the step it is from the row before.
Found judgeResult(Tally& tally, const Toks& before, const std::string& result, const std::optional<mpq_class>& exact,
                  bool fractions) {
    const auto r = evaluate(result);
    const std::string where = "result \"" + result + "\" said";
    if (!r || !exact || *r != *exact) return {&tally.wrong, "result announced", where, {}};
    if (fractions && !lowestTerms(result)) return {&tally.unreduced, "final result not in lowest terms", where, {}};
    const auto said = parse(result);
    if (!said || !rightStep(before, *said))
        return {&tally.wrongRows, "a last step that is not a right step", where + " under " + write(before), {}};
    return {};
}

// What a key that takes a step did: ended the expression with the result
// said, or laid the next row A.
struct StepTaken {
    bool ended = false;
    std::string result;
    std::optional<Toks> row;
};
using Taken = std::function<void(const StepTaken& step, const std::vector<std::string>& keys)>;

// A tutor a line is walked on: the one the walk stands on, the line laid on
// it and the keys of the way typed, and fresh ones for each search from there.
class LineTutor {
public:
    virtual ~LineTutor() = default;
    virtual bool laid() = 0;              // something shows in row A
    virtual std::string refusal() = 0;    // the reason its message gives, where nothing is laid
    virtual std::optional<Toks> rowA() = 0;  // the row the step in work starts from, as the pupil reads it
    virtual std::string rowAText() = 0;   // the same as it shows
    virtual std::string where() = 0;      // row A and row B, for a reproduction
    // Every state the keys the tutor takes reach from where the walk stands,
    // on fresh tutors: `taken` at each key that takes the step.
    virtual Exploration explore(const Taken& taken) = 0;
    virtual void type(const std::vector<std::string>& keys) = 0;
    virtual bool ended() = 0;  // the expression's result given
    virtual int steps() = 0;   // steps taken
    virtual long errors() = 0; // errors counted
    virtual bool raw() = 0;    // its keys are shown as typed (the fraction tutor's)
    virtual std::vector<std::string> said() = 0;  // what was said since the line was given
    // Keys typed into row A of a fresh tutor of the kind, from its first
    // cell: what row A shows before the last key, what was said, and whether
    // the last key laid the row (the steps work from it).
    struct Typed {
        std::string shown;
        std::vector<std::string> said;
        bool laid = false;
    };
    virtual Typed typeRowA(const std::vector<std::string>& keys) = 0;
};

class DrivenLine : public LineTutor {
public:
    DrivenLine(const TutorKind& kind, bool twin, const std::string& line, const WalkBudget& budget)
        : kind_(kind), make_(twin ? kind.twin : kind.make), line_(line), budget_(budget), t_(make_()) {
        t_->start(line);
    }
    bool laid() override { return t_->above().has_value(); }
    std::string refusal() override {
        std::vector<Reason> reasons = {{kind_.tooLong, "too long"}, {kind_.noNumber, "no number first"},
                                       {kind_.incoherent, "not coherent"}};
        if (std::string(kind_.noNumber) == kind_.incoherent) reasons.erase(reasons.begin() + 1);
        return reasonSaid(t_->spoken(), reasons);
    }
    std::optional<Toks> rowA() override { return t_->above(); }
    std::string rowAText() override {
        const auto a = t_->above();
        return a ? write(*a) : std::string();
    }
    std::string where() override { return "row A " + rowAText() + ", row B \"" + t_->stepRowText() + "\""; }
    Exploration explore(const Taken& taken) override {
        const int done = t_->done();
        const std::size_t said = t_->spokenCount();
        const Search search{make_, line_, budget_.maxKeys, budget_.maxReplays};
        return exploreFrom(search, acts_, stateOf(*t_), [&](Driven& d, const std::vector<std::string>& keys) {
            const bool ended = d.done() > done;
            taken({ended, ended ? d.resultSaidSince(said) : "", ended ? std::nullopt : d.above()}, keys);
        });
    }
    void type(const std::vector<std::string>& keys) override {
        for (const std::string& k : keys) {
            if (k == kDelete) continue;
            acts_.push_back({Act::Key, k, {}});
            perform(*t_, acts_.back());
        }
    }
    bool ended() override { return t_->done() > 0; }
    int steps() override { return t_->steps(); }
    long errors() override { return t_->errors(); }
    bool raw() override { return false; }
    std::vector<std::string> said() override { return t_->spoken(); }
    Typed typeRowA(const std::vector<std::string>& keys) override {
        const std::unique_ptr<Driven> d = kind_.make();
        d->clickBack({'A', 1});
        Typed typed;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (i + 1 == keys.size()) typed.shown = rowAOf(*d);
            d->key(keys[i]);
        }
        typed.laid = d->focus().first == 'B';
        typed.said = d->spoken();
        return typed;
    }

private:
    static std::string rowAOf(Driven& d) {
        const std::string rows = d.rowsText();
        return rows.substr(0, rows.find('|'));
    }
    const TutorKind& kind_;
    const std::function<std::unique_ptr<Driven>()> make_;
    const std::string line_;
    const WalkBudget budget_;
    std::unique_ptr<Driven> t_;
    Acts acts_;
};

class FractionLine : public LineTutor {
public:
    using Fixture = FractionPupil::Fixture;
    using Did = FractionPupil::Did;
    FractionLine(bool twin, const std::string& line, const WalkBudget& budget)
        : twin_(twin), line_(line), budget_(budget) {
        f_.tutor.loadingTwin = twin;
        f_.window.memo = line;
        f_.tutor.loadLesson();
        f_.tutor.answer();
    }
    bool laid() override { return !f_.rowA().empty(); }
    std::string refusal() override {
        return reasonSaid(f_.window.spoken, {{kFractionRefusals[0], "too long"},
                                             {kFractionRefusals[1], "no fraction"},
                                             {kFractionRefusals[2], "not coherent"}});
    }
    std::optional<Toks> rowA() override { return parse(f_.rowA()); }
    std::string rowAText() override { return f_.rowA(); }
    std::string where() override { return "row A " + f_.rowA() + ", row B " + f_.rowBBoxes(); }
    Exploration explore(const Taken& taken) override {
        const int done = f_.tutor.ExprDone;
        const std::size_t said = f_.window.spoken.size();
        FractionPupil::FractionWalk w(line_, did_, f_.tutor.StepLine, done, budget_.maxReplays, twin_);
        if (!w.reach({}) || w.state() != f_.seen()) {
            Exploration e;
            e.verdict = Verdict::NotReached;
            return e;
        }
        // deep enough for a row of twelve cells with a division by the
        // inverse laid out (see the fraction pupil's own search)
        int cells = 0;
        for (const auto& c : f_.tutor.row('A').cells) cells += c.visible && !c.number.text.empty();
        return exploreKeys(w, std::max(budget_.maxKeys, 20 * cells), [&](const std::vector<std::string>& keys) {
            Fixture& g = w.fixture();
            const bool ended = g.tutor.ExprDone > done;
            taken({ended, ended ? g.resultSaidSince(said) : "", ended ? std::nullopt : parse(g.rowA())}, keys);
        });
    }
    void type(const std::vector<std::string>& keys) override {
        for (const std::string& k : keys) {
            if (k == kDelete) continue;
            f_.window.type(k);
            did_.push_back({Did::Key, k, {}});
        }
    }
    bool ended() override { return f_.tutor.ExprDone > 0; }
    int steps() override { return f_.tutor.StepLine; }
    long errors() override { return f_.errors(); }
    bool raw() override { return true; }
    std::vector<std::string> said() override { return f_.window.spoken; }
    Typed typeRowA(const std::vector<std::string>& keys) override {
        Fixture g;
        g.window.focus = nb::alg::fractions::Focus{nb::alg::fractions::Focus::RowCell, 'A', 1, false};
        Typed typed;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (i + 1 == keys.size()) typed.shown = g.rowA();
            g.window.type(keys[i]);
        }
        typed.laid = g.window.focus.row == 'B';
        typed.said = g.window.spoken;
        return typed;
    }

private:
    const bool twin_;
    const std::string line_;
    const WalkBudget budget_;
    Fixture f_;
    std::vector<Did> did_;
};

using MakeLine = std::function<std::unique_ptr<LineTutor>(bool twin)>;

// The steps of one line, each explored before the next: what every step
// taken is judged by, and what the walk found.
struct Steps {
    Tally& tally;
    Faults& fault;
    const std::optional<mpq_class> exact;
    const bool fractions;
    std::set<std::string> rows;  // every row A laid, to see one laid again
    Found first;                 // the first fault a step taken met in the step explored

    // A step taken in the exploration, `keys` from the step's start: judged
    // once per row taken.
    void taken(const Toks& before, bool ended, const std::string& result, const std::optional<Toks>& now,
               std::set<std::string>& seen, const std::vector<std::string>& keys) {
        if (first.column) return;
        Found f = ended ? judgeResult(tally, before, result, exact, fractions) : Found{};
        if (!ended) {
            if (now && !seen.insert(write(*now)).second) return;
            f = judgeRow(tally, before, now, exact);
        }
        if (!f.column) return;
        f.keys = shownKeys(keys, fractions);
        first = f;
    }
    // What the exploration of a step found, as a verdict; none where the
    // walk goes on along its first way.
    std::optional<LineVerdict> explored(const Exploration& e, const std::string& where) {
        if (first.column) {
            fault.keys += first.keys;
            return fault(*first.column, first.what, first.where);
        }
        if (const char* what = verdictFault(e.verdict)) return fault(tally.deadEnds, what, where);
        return std::nullopt;
    }
    std::optional<LineVerdict> stranded(const std::vector<std::string>& keys, const std::string& where) {
        fault.keys += shownKeys(keys, fractions);
        return fault(tally.wrongKeysTaken, "a key taken after which no keys finish the step", where);
    }
    // The row A the first way laid: a row laid again is a loop.
    std::optional<LineVerdict> laid(const std::optional<Toks>& now) {
        if (now && !rows.insert(write(*now)).second) return fault(tally.loops, "row laid again", "row " + write(*now));
        return std::nullopt;
    }
};

// A line the tutor laid, worked from its start along the first way each
// step's exploration finds, every step taken judged.
LineVerdict walkLaid(LineTutor& t, const std::string& line, Tally& tally) {
    Faults fault{tally, line, {}};
    const bool fractions = t.raw();
    const auto written = parse(line);
    const auto shownA = t.rowA();
    if (!written || !shownA || write(*shownA) != write(*written))
        return fault(tally.lost, "a line laid otherwise than it is written", "row A " + t.rowAText());
    Steps steps{tally, fault, evaluate(*written), fractions, {write(*shownA)}, {}};
    for (int step = 0; step < 40; ++step) {
        const auto before = t.rowA();
        if (!before) return fault(tally.stuck, "no row A the pupil can read", "row A " + t.rowAText());
        const std::string where = t.where();
        const int stepsBefore = t.steps();
        std::set<std::string> seen;
        steps.first = {};
        const Exploration e = t.explore([&](const StepTaken& s, const std::vector<std::string>& keys) {
            steps.taken(*before, s.ended, s.result, s.row, seen, keys);
        });
        if (auto v = steps.explored(e, where)) return *v;
        if (!e.stranded.empty()) return *steps.stranded(e.stranded, where);
        t.type(e.way);
        fault.keys += shownKeys(e.way, fractions);
        if (t.ended()) return {LineVerdict::Worked, {}, {}};
        if (t.steps() == stepsBefore) return fault(tally.deadEnds, verdictFault(Verdict::NotReached), where);
        if (auto v = steps.laid(t.rowA())) return *v;
    }
    return fault(tally.loops, "no end after 40 steps", "");
}

// A line the tutor refused, `why`: walked on its twins, laid there where the
// fixed rules take it, for a route to its exact value over every row a right
// step reaches, depth first, each row once, the pupil's own rows first (the
// exploration's order). A route is a fault of the refusal. The exploration
// goes on after a key refused where the row stays as it was, so each row
// and each route found is typed again on a fresh twin: keys that count an
// error there are no route.
LineVerdict walkRefused(const MakeLine& make, const std::string& line, const std::string& why, Tally& tally,
                        const WalkBudget& budget) {
    std::unique_ptr<LineTutor> t = make(true);
    const auto written = parse(line);
    const auto shownA = t->laid() ? t->rowA() : std::nullopt;
    if (!written || !shownA || write(*shownA) != write(*written)) return refused(why);
    LineVerdict v = refused(why);
    v.walked = true;
    const bool fractions = t->raw();
    const auto exact = evaluate(*written);
    // keys from the line's start, typed on a fresh twin, none counted
    auto typedClean = [&](const std::vector<std::string>& keys) {
        t = make(true);
        t->type(keys);
        return t->errors() == 0;
    };
    // A row to work from: the keys from the line's start that reach it.
    struct Node {
        std::vector<std::string> keys;
        Toks row;
    };
    std::vector<Node> open = {{{}, *shownA}};
    std::set<std::string> rows = {write(*shownA)};
    for (int n = 0; !open.empty(); ++n) {
        if (n == budget.maxRoutes) {
            v.cutShort = true;
            break;
        }
        const Node node = std::move(open.back());
        open.pop_back();
        if (n > 0) {
            const bool clean = typedClean(node.keys);
            const auto now = t->rowA();
            if (!clean || !now || write(*now) != write(node.row)) {
                v.cutShort = true;  // that row was not reached without an error: nothing settled there
                continue;
            }
        }
        std::vector<std::vector<std::string>> routes;
        std::vector<Node> next;
        const Exploration e = t->explore([&](const StepTaken& s, const std::vector<std::string>& keys) {
            const Found f = s.ended ? judgeResult(tally, node.row, s.result, exact, fractions)
                                    : judgeRow(tally, node.row, s.row, exact);
            if (f.column) return;
            std::vector<std::string> to = node.keys;
            to.insert(to.end(), keys.begin(), keys.end());
            if (s.ended) routes.push_back(to);
            else if (rows.insert(write(*s.row)).second) next.push_back({to, *s.row});
        });
        for (const auto& route : routes) {
            if (!typedClean(route) || !t->ended()) continue;
            Faults fault{tally, line, shownKeys(route, fractions)};
            LineVerdict found = fault(tally.refusedWorkable, "refused, workable", "refused \"" + why + "\"");
            found.walked = true;
            found.refusal = why;
            return found;
        }
        if (e.verdict == Verdict::BudgetSpent || e.verdict == Verdict::NotReached) v.cutShort = true;
        // the first row found is walked first
        open.insert(open.end(), std::make_move_iterator(next.rbegin()), std::make_move_iterator(next.rend()));
    }
    return v;
}

// Where a tutor is looked for a line of its own: the line the row a pupil
// typed shows.
using MakeFor = std::function<std::unique_ptr<LineTutor>(const std::string& line)>;

// The same on every machine for a line: the order the pupil types the first
// cell's openers in, and where it uses letters.
unsigned seedOf(const std::string& line) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : line) h = (h ^ c) * 16777619u;
    return h;
}

// The line typed into row A of a fresh tutor as row A's rules let the pupil
// type it (TypedRowA.h), `asTask` the tutor the line was given to as a task
// line: row A shows what the pupil's own reading of the rules says each key
// took, nothing is said but the sign rule's message, and the "=" lays the row
// where the task line it shows is laid, else is refused with that line's
// message. Faults go to `wrong row A`.
void typeLine(const std::string& tutor, const std::string& line, LineTutor& asTask, const MakeFor& makeFor,
              Tally& tally, LineVerdict& v) {
    std::mt19937 rng(seedOf(line));
    const auto typed = typeIntoRowA(line, rowARulesOf(tutor), rng);
    if (!typed) return;
    v.typed = true;
    const LineTutor::Typed got = asTask.typeRowA(typed->keys);
    v.typedLaid = got.laid;
    // the keys as --show reads them back (shownKeys), an exponent key one
    // key of its own but where the keys are shown as typed
    const bool raw = asTask.raw();
    std::vector<std::string> pressed;
    for (const std::string& k : typed->keys)
        pressed.push_back(!raw && k.size() == 2 && k[0] == '^' ? std::string(1, exponentKey(k[1] - '0')) : k);
    Faults fault{tally, line, shownKeys(pressed, raw)};
    if (got.shown != typed->shown) {
        fault(tally.wrongRowA, "row A typed shows otherwise than its keys take",
              "row A " + got.shown + ", by the pupil's own reading " + typed->shown);
        return;
    }
    // What the "=" finds: the task line the row shows, the line itself where
    // every key was taken.
    std::vector<std::string> due(static_cast<std::size_t>(typed->said), "Ouvreparenth ");
    bool laid = false;
    if (typed->ends) {
        const std::string shownLine = typed->shown + "=";
        std::unique_ptr<LineTutor> other = shownLine == line ? nullptr : makeFor(shownLine);
        LineTutor& judge = other ? *other : asTask;
        laid = judge.laid();
        if (!laid) {
            const auto said = judge.said();
            due.insert(due.end(), said.begin(), said.end());
        }
    }
    auto list = [](const std::vector<std::string>& said) {
        std::string s;
        for (const std::string& t : said) s += "[" + t + "]";
        return s.empty() ? std::string("nothing") : s;
    };
    if (got.said != due)
        fault(tally.wrongRowA, "row A typed says otherwise than its rules and its task line",
              "said " + list(got.said) + ", due " + list(due) + ", row A " + typed->shown);
    else if (got.laid != laid)
        fault(tally.wrongRowA, laid ? "row A typed not laid where its task line is" : "row A typed laid where its task line is not",
              "row A " + typed->shown);
}

LineVerdict walkOn(const MakeLine& make, const std::string& line, Tally& tally, const WalkBudget& budget,
                   const std::string& tutor = {}, const MakeFor& makeFor = {}) {
    std::unique_ptr<LineTutor> t = make(false);
    LineVerdict typed;
    if (budget.typedToo && makeFor) typeLine(tutor, line, *t, makeFor, tally, typed);
    LineVerdict v;
    if (t->laid()) {
        v = walkLaid(*t, line, tally);
    } else {
        const std::string why = t->refusal();
        v = budget.refusedToo ? walkRefused(make, line, why, tally, budget) : refused(why);
    }
    v.typed = typed.typed;
    v.typedLaid = typed.typedLaid;
    return v;
}

}  // namespace

LineVerdict walkLine(const TutorKind& kind, const std::string& line, Tally& tally, const WalkBudget& budget) {
    const MakeFor makeFor = [&](const std::string& other) -> std::unique_ptr<LineTutor> {
        return std::make_unique<DrivenLine>(kind, false, other, budget);
    };
    return walkOn([&](bool twin) { return std::make_unique<DrivenLine>(kind, twin, line, budget); }, line, tally,
                  budget, kind.name, makeFor);
}

namespace {
// The tutor named as the line walk drives it (the line and the budget must
// outlive it); none for a name no tutor has.
MakeLine lineTutor(const std::string& tutor, const std::string& line, const WalkBudget& budget) {
    const std::string* l = &line;
    const WalkBudget* b = &budget;
    if (tutor == "fractions") return [l, b](bool twin) { return std::make_unique<FractionLine>(twin, *l, *b); };
    for (const TutorKind& kind : tutorKinds())
        if (tutor == kind.name)
            return [k = &kind, l, b](bool twin) { return std::make_unique<DrivenLine>(*k, twin, *l, *b); };
    return {};
}
}  // namespace

LineVerdict walkLine(const std::string& tutor, const std::string& line, Tally& tally, const WalkBudget& budget) {
    const MakeLine make = lineTutor(tutor, line, budget);
    if (!make) return refused("no tutor named " + tutor);
    const MakeFor makeFor = [&](const std::string& other) { return lineTutor(tutor, other, budget)(false); };
    return walkOn(make, line, tally, budget, tutor, makeFor);
}

bool lays(const std::string& tutor, const std::string& line) {
    const WalkBudget budget;
    const MakeLine make = lineTutor(tutor, line, budget);
    return make && make(false)->laid();
}

void LineCounts::count(const LineVerdict& v) {
    ++lines;
    walked += v.walked;
    cutShort += v.cutShort;
    typed += v.typed;
    typedLaid += v.typedLaid;
    if (!v.refusal.empty()) {
        ++refused[v.refusal];
        return;
    }
    ++laid;
    if (v.kind == LineVerdict::Worked) ++worked;
}

std::string LineCounts::summary(bool walking) const {
    char share[32];
    std::snprintf(share, sizeof share, "%.1f%%", 100.0 * laidShare());
    std::string s = "lines " + std::to_string(lines) + ", laid " + std::to_string(laid) + " (" + share + "), worked " +
                    std::to_string(worked) + ", refused " + std::to_string(lines - laid);
    std::string why;
    for (const auto& [reason, n] : refused) why += (why.empty() ? "" : ", ") + reason + " " + std::to_string(n);
    s += why.empty() ? "" : " (" + why + ")";
    // the lines refused after the fixed rules, where the run walks them
    if (walking) s += ", refused lines walked " + std::to_string(walked);
    if (typed) s += ", typed into row A " + std::to_string(typed) + " (laid " + std::to_string(typedLaid) + ")";
    return s;
}

}  // namespace soak
