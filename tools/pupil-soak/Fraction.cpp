#include "Fraction.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "Oracle.h"
#include "algebra/fractions/FractionWindow.h"
#include "algebra/fractions/steps/TutorSteps.h"
#include "algebra/fractions/Rows.h"
#include "algebra/powers/Rows.h"

namespace soak {

namespace fr = nb::alg::fractions;

struct FractionPupil::Fixture : fr::testing::FractionFixture {
    Fixture() { tutor.setStepCells(fr::makeStepCells(tutor)); }
    std::string rowA() { return nb::alg::powers::rowToString(tutor.row('A'), {}); }
    std::string rowB() { return fr::rowBToString(tutor.row('B')); }
    // Every box and label of row B the pupil sees, as typed: a box whose
    // number is still empty (a denominator typed first, a cross-simplified
    // slot) shows what it holds, which the row's expression string leaves out.
    std::string rowBBoxes() {
        std::string s;
        for (const auto& c : tutor.row('B').cells) {
            if (!c.visible) {
                s += "~";
                continue;
            }
            for (const auto& l : c.open) s += l.text;
            s += c.number.text;
            for (const auto& e : c.exp)
                if (!e.text.empty()) s += "^" + e.text;
            if (c.denVisible) s += "/" + c.den.text;
            for (const auto& l : c.close) s += l.text;
            s += c.op.text + "|";
        }
        return s;
    }
    // Everything a key can change that the pupil sees.
    std::string seen() {
        const auto& b = tutor.board;
        return rowA() + "|" + rowB() + "|" + b.result.num.text + "/" +
               b.result.den.text + "|" + std::to_string(window.focus.where) + window.focus.row +
               std::to_string(window.focus.k) + (window.focus.den ? "d" : "n") + "|" + rowBBoxes();
    }
    long errors() {
        return tutor.ErrBrackets + tutor.ErrCopy + tutor.ErrSign + tutor.ErrCalc + tutor.TotErrBrackets +
               tutor.TotErrCopy + tutor.TotErrSign + tutor.TotErrCalc;
    }
    // The result said after " Résultats ": its numbers, "moins " and "divisé " read back.
    std::string resultSaidSince(std::size_t from) {
        const auto& s = window.spoken;
        std::string r;
        for (std::size_t i = from; i < s.size(); ++i) {
            if (s[i] != " Résultats " && s[i] != "Resultats ") continue;
            for (std::size_t j = i + 1; j < s.size(); ++j) {
                if (s[j] == "moins ") r += "-";
                else if (s[j] == "divisé ") r += "/";
                else if (!s[j].empty() && s[j].find_first_not_of("+-0123456789") == std::string::npos) r += s[j];
                else break;
            }
            break;
        }
        return r;
    }
};

FractionPupil::FractionPupil(std::mt19937& rng, Tally& tally)
    : f_(std::make_unique<Fixture>()), rng_(rng), tally_(tally) {}
FractionPupil::~FractionPupil() = default;

std::string FractionPupil::randomLine() {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); };
    auto term = [&](bool inRound) {
        const int kind = inRound ? pick(43, 100) : pick(1, 100);  // no round bracket inside a round one
        // a whole number now and then; a fraction with small terms (common
        // factors included), negative in its round bracket, or raised to a
        // power in its round bracket
        if (kind <= 15) return std::to_string(pick(1, 9));
        if (kind <= 30) return "(-" + std::to_string(pick(1, 12)) + "/" + std::to_string(pick(2, 12)) + ")";
        if (kind <= 42)
            return "(" + std::to_string(pick(1, 5)) + "/" + std::to_string(pick(2, 5)) + ")^" + std::to_string(pick(0, 3));
        return std::to_string(pick(1, 12)) + "/" + std::to_string(pick(2, 12));
    };
    for (;;) {
        std::string s;
        const int terms = pick(2, 5);
        // a round bracket round two terms, now and then inside a square one
        // round three, or a curly one round the whole
        const int group = pick(1, 100) <= 40 ? pick(0, terms - 2) : -1;
        const int outer = group >= 0 && pick(1, 100) <= 40 ? pick(1, 2) : 0;
        const int outerFrom = outer == 1 ? std::max(0, group - pick(0, 1)) : 0;
        const int outerTo = outer == 1 ? std::min(terms - 1, std::max(group + 2, outerFrom + 2)) : terms - 1;
        const bool outerFits = outer == 1 && outerTo - outerFrom >= 2 && outerFrom <= group && group + 1 <= outerTo &&
                               !(outerFrom == group && outerTo == group + 1);
        const char* open = outer == 2 ? "{" : "[";
        const char* close = outer == 2 ? "}" : "]";
        const bool withOuter = outer == 2 || outerFits;
        for (int i = 0; i < terms; ++i) {
            if (i > 0) s += "+-*:"[pick(0, 3)];
            if (withOuter && i == (outer == 2 ? 0 : outerFrom)) s += open;
            if (i == group) s += "(";
            s += term(i == group || i == group + 1);
            if (group >= 0 && i == group + 1) s += ")";
            if (withOuter && i == (outer == 2 ? terms - 1 : outerTo)) s += close;
        }
        if (withOuter && outer == 2 && pick(1, 100) <= 30) s += "^" + std::to_string(pick(0, 2));
        Trace t;
        const auto v = evaluate(s, &t);
        if (!v || t.largest > 99 || t.maxDen > 99) continue;
        bool fraction = s.find('/') != std::string::npos;
        if (!fraction) continue;
        return s + "=";
    }
}

void FractionPupil::show(const std::string& task, const std::string& keys) {
    Fixture& f = *f_;
    f.window.memo = task;
    f.tutor.loadLesson();
    f.tutor.answer();
    std::printf("row A: %s\n", f.rowA().c_str());
    for (const std::string& s : f.window.spoken) std::printf("said: %s\n", s.c_str());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::string k(1, keys[i]);
        if (keys.compare(i, 4, "{BS}") == 0) {
            k = "\b";
            i += 3;
        } else if (keys[i] == '^' && i + 1 < keys.size()) {
            k = keys.substr(i, 2);  // an exponent digit
            ++i;
        }
        const std::size_t said = f.window.spoken.size();
        const long errors = f.errors();
        f.window.type(k);
        std::printf("key '%s': %s, %s", k == "\b" ? "{BS}" : k.c_str(), f.errors() == errors ? "taken" : "refused", f.seen().c_str());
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

void FractionPupil::task(const std::vector<std::string>& lines) {
    f_ = std::make_unique<Fixture>();  // each task on a tutor of its own: its reproduction is the task and its keys
    Fixture& f = *f_;
    std::string memo, keys;
    for (const std::string& l : lines) memo += (memo.empty() ? "" : "\r\n") + l;
    auto repro = [&] {
        std::string shown;
        for (char c : memo) shown += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
        return "task \"" + shown + "\" keys \"" + keys + "\"";
    };
    f.window.memo = memo;
    f.tutor.loadLesson();
    f.tutor.answer();
    std::size_t spokenAt = 0;  // what was said before the line in work was laid
    static const std::vector<std::string> kKeys = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", " ",
                                                   "e", "q", "w", "r", "-", "a", "s", "d", "c", "x", "z",
                                                   "^0", "^1", "^2", "^3"};
    constexpr int kBacks = 6;  // keys taken back in one expression before the pupil is stuck
    for (std::size_t line = 0; line < lines.size(); ++line) {
        ++tally_.tasks;
        const auto exact = evaluate(lines[line]);
        const auto shown = parse(f.rowA());
        if (!shown || write(*shown) != write(*parse(lines[line]))) {
            // a line the tutor cannot work is said once and skipped: "Reponds" lays the next
            if (f.rowA().empty() && f.window.spoken.size() > spokenAt) {
                tally_.skip(lines[line]);
                spokenAt = f.window.spoken.size();
                keys += "{Reponds}";
                f.tutor.answer();
                continue;
            }
            tally_.fault(tally_.lost, "the line is not in row A", "row A " + f.rowA() + "; " + repro());
            return;
        }
        const int done = f.tutor.ExprDone;
        std::vector<std::string> rows{f.rowA()};
        // The keys taken since row A was laid, each with what the pupil saw
        // before it, and the keys that led where no key was taken, by what
        // the pupil saw before them: a pupil who finds nothing more taken
        // takes its last key back with Backspace and tries another.
        std::vector<std::pair<std::string, std::string>> path;
        std::map<std::string, std::string> deadEnds;
        int backs = 0;
        int taken = 0;
        for (;;) {
            if (++taken > 200) {
                tally_.fault(tally_.loops, "no end after 200 keys", repro());
                return;
            }
            std::vector<std::string> order = kKeys;
            std::shuffle(order.begin(), order.end(), rng_);
            bool moved = false;
            const std::size_t said = f.window.spoken.size();
            const std::string before = f.seen();
            const std::string& dead = deadEnds[before];
            for (const std::string& k : order) {
                if (dead.find("|" + k + "|") != std::string::npos) continue;
                f.window.type(k);
                keys += k;  // every key typed, so that the reproduction replays what the tutor saw
                if (f.tutor.ExprDone != done || f.seen() != before) {
                    // taken, or refused with a change the pupil sees: it looks again from there
                    path.emplace_back(before, k);
                    moved = true;
                    break;
                }
            }
            if (!moved && !path.empty() && backs < kBacks) {
                const auto [from, k] = path.back();
                path.pop_back();
                f.window.type("\b");
                keys += "{BS}";
                if (f.seen() == from) {
                    deadEnds[from] += "|" + k + "|";
                    ++backs;
                    continue;
                }
            }
            if (!moved) {
                tally_.fault(tally_.stuck, "no key taken", "row A " + f.rowA() + ", row B " + f.rowB() + "; " + repro());
                return;
            }
            if (f.tutor.ExprDone != done) {
                const std::string result = f.resultSaidSince(said);
                const auto v = evaluate(result);
                if (!v || !exact || *v != *exact) {
                    tally_.fault(tally_.wrong, "result announced", "result \"" + result + "\" said; " + repro());
                    return;
                }
                ++tally_.right;
                spokenAt = said;  // the next line may be refused, said, by the key that ended this one
                break;
            }
            if (f.rowA() != rows.back()) {
                const auto v = evaluate(f.rowA());
                if (!v || !exact || *v != *exact) {
                    tally_.fault(tally_.wrong, "row of another value taken", "row A " + f.rowA() + "; " + repro());
                    return;
                }
                if (std::find(rows.begin(), rows.end(), f.rowA()) != rows.end()) {
                    tally_.fault(tally_.loops, "row laid again", "row A " + f.rowA() + "; " + repro());
                    return;
                }
                rows.push_back(f.rowA());
                path.clear();  // a step taken is not taken back
            }
        }
    }
}

}  // namespace soak
