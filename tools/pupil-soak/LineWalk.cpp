#include "LineWalk.h"

#include <algorithm>
#include <cstdio>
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

LineVerdict refused(const std::string& why) { return {LineVerdict::Refused, why, {}}; }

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
// The result said at the end of the expression, judged so; the fraction
// tutor's in lowest terms.
Found judgeResult(Tally& tally, const std::string& result, const std::optional<mpq_class>& exact, bool fractions) {
    const auto r = evaluate(result);
    if (!r || !exact || *r != *exact) return {&tally.wrong, "result announced", "result \"" + result + "\" said", {}};
    if (fractions && !lowestTerms(result))
        return {&tally.unreduced, "final result not in lowest terms", "result \"" + result + "\" said", {}};
    return {};
}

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
        Found f = ended ? judgeResult(tally, result, exact, fractions) : Found{};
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

LineVerdict walkDriven(const TutorKind& kind, const std::string& line, Tally& tally, const WalkBudget& budget) {
    auto t = kind.make();
    t->start(line);
    auto above = t->above();
    if (!above) {
        std::vector<Reason> reasons = {{kind.tooLong, "too long"}, {kind.noNumber, "no number first"},
                                       {kind.incoherent, "not coherent"}};
        if (std::string(kind.noNumber) == kind.incoherent) reasons.erase(reasons.begin() + 1);
        return refused(reasonSaid(t->spoken(), reasons));
    }
    Faults fault{tally, line, {}};
    const auto written = parse(line);
    if (!written || write(*above) != write(*written))
        return fault(tally.lost, "a line laid otherwise than it is written", "row A " + write(*above));
    Steps steps{tally, fault, evaluate(*written), false, {write(*above)}, {}};
    const Search search{kind.make, line, budget.maxKeys, budget.maxReplays};
    Acts acts;
    auto asActs = [](const std::vector<std::string>& keys) {
        Acts out;
        for (const std::string& k : keys)
            if (k != kDelete) out.push_back({Act::Key, k, {}});
        return out;
    };
    for (int step = 0; step < 40; ++step) {
        above = t->above();
        if (!above) return fault(tally.stuck, "no row to work from", "");
        const int stepsBefore = t->steps(), done = t->done();
        const std::size_t said = t->spokenCount();
        const std::string where = "row A " + write(*above) + ", row B \"" + t->stepRowText() + "\"";
        std::set<std::string> seen;
        const Toks before = *above;
        steps.first = {};
        const Exploration e =
            exploreFrom(search, acts, stateOf(*t), [&](Driven& d, const std::vector<std::string>& keys) {
                const bool ended = d.done() > done;
                steps.taken(before, ended, ended ? d.resultSaidSince(said) : "", ended ? std::nullopt : d.above(), seen,
                            keys);
            });
        if (auto v = steps.explored(e, where)) return *v;
        if (!e.stranded.empty()) return *steps.stranded(e.stranded, where);
        for (const Act& a : asActs(e.way)) {
            perform(*t, a);
            acts.push_back(a);
        }
        fault.keys += shownKeys(e.way, steps.fractions);
        if (t->done() > done) return {LineVerdict::Worked, {}, {}};
        if (t->steps() == stepsBefore) return fault(tally.deadEnds, verdictFault(Verdict::NotReached), where);
        if (auto v = steps.laid(t->above())) return *v;
    }
    return fault(tally.loops, "no end after 40 steps", "");
}

LineVerdict walkFraction(const std::string& line, Tally& tally, const WalkBudget& budget) {
    using Fixture = FractionPupil::Fixture;
    using Did = FractionPupil::Did;
    Fixture f;
    f.window.memo = line;
    f.tutor.loadLesson();
    f.tutor.answer();
    if (f.rowA().empty())
        return refused(reasonSaid(f.window.spoken, {{kFractionRefusals[0], "too long"},
                                                    {kFractionRefusals[1], "no fraction"},
                                                    {kFractionRefusals[2], "not coherent"}}));
    Faults fault{tally, line, {}};
    const auto written = parse(line);
    const auto shownA = parse(f.rowA());
    if (!written || !shownA || write(*shownA) != write(*written))
        return fault(tally.lost, "a line laid otherwise than it is written", "row A " + f.rowA());
    Steps steps{tally, fault, evaluate(*written), true, {write(*shownA)}, {}};
    std::vector<Did> did;
    for (int step = 0; step < 40; ++step) {
        const auto before = parse(f.rowA());
        if (!before) return fault(tally.stuck, "row A the pupil cannot read", "row A " + f.rowA());
        const std::string where = "row A " + f.rowA() + ", row B " + f.rowBBoxes();
        const int stepLine = f.tutor.StepLine, done = f.tutor.ExprDone;
        const std::size_t said = f.window.spoken.size();
        FractionPupil::FractionWalk w(line, did, stepLine, done, budget.maxReplays);
        if (!w.reach({}) || w.state() != f.seen()) return fault(tally.deadEnds, verdictFault(Verdict::NotReached), where);
        // deep enough for a row of twelve cells with a division by the
        // inverse laid out (see the fraction pupil's own search)
        int cells = 0;
        for (const auto& c : f.tutor.row('A').cells) cells += c.visible && !c.number.text.empty();
        std::set<std::string> seen;
        steps.first = {};
        const Exploration e = exploreKeys(w, std::max(budget.maxKeys, 20 * cells), [&](const std::vector<std::string>& keys) {
            Fixture& g = w.fixture();
            const bool ended = g.tutor.ExprDone > done;
            steps.taken(*before, ended, ended ? g.resultSaidSince(said) : "", ended ? std::nullopt : parse(g.rowA()), seen,
                        keys);
        });
        if (auto v = steps.explored(e, where)) return *v;
        if (!e.stranded.empty()) return *steps.stranded(e.stranded, where);
        for (const std::string& k : e.way) {
            if (k == kDelete) continue;
            f.window.type(k);
            did.push_back({Did::Key, k, {}});
        }
        fault.keys += shownKeys(e.way, steps.fractions);
        if (f.tutor.ExprDone > done) return {LineVerdict::Worked, {}, {}};
        if (f.tutor.StepLine == stepLine) return fault(tally.deadEnds, verdictFault(Verdict::NotReached), where);
        if (auto v = steps.laid(parse(f.rowA()))) return *v;
    }
    return fault(tally.loops, "no end after 40 steps", "");
}

}  // namespace

LineVerdict walkLine(const std::string& tutor, const std::string& line, Tally& tally, const WalkBudget& budget) {
    if (tutor == "fractions") return walkFraction(line, tally, budget);
    for (const TutorKind& kind : tutorKinds())
        if (tutor == kind.name) return walkDriven(kind, line, tally, budget);
    return refused("no tutor named " + tutor);
}

void LineCounts::count(const LineVerdict& v) {
    ++lines;
    if (v.kind == LineVerdict::Refused) {
        ++refused[v.why];
        return;
    }
    ++laid;
    if (v.kind == LineVerdict::Worked) ++worked;
}

std::string LineCounts::summary() const {
    char share[32];
    std::snprintf(share, sizeof share, "%.1f%%", lines ? 100.0 * static_cast<double>(laid) / static_cast<double>(lines) : 0.0);
    std::string s = "lines " + std::to_string(lines) + ", laid " + std::to_string(laid) + " (" + share + "), worked " +
                    std::to_string(worked) + ", refused " + std::to_string(lines - laid);
    std::string why;
    for (const auto& [reason, n] : refused) why += (why.empty() ? "" : ", ") + reason + " " + std::to_string(n);
    return s + (why.empty() ? "" : " (" + why + ")");
}

}  // namespace soak
