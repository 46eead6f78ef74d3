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
// the kind its message names, and under the kind the pupil's own reading of
// the row gives where it knows one: a sign, a copy or a calculation error).
// Keys and clicks go also where no key belongs:
// cells past the task's last cell, row A during a step, the rows done and the
// row below; nothing may be taken there. Now and then, from the state reached,
// a search over every key a pupil has looks for a way to finish the step; a
// state without one is a dead end. Tasks hold up to as many numbers as row
// A has cells. One line in 25 is one the tutor must refuse (too long, not
// workable, a division that does not come out even, not an expression, a
// fraction or another character no task line of the tutor holds, a blank
// inside a number, another section's task), and so now and then is a task
// with a division that does not come out even: it must be said and skipped,
// and the next line laid. One line in eight is spaced as a teacher spaces
// it, blanks and tabs between its parts: the tutor reads past them.
//
// One task in ten of each tutor is taken as a test (see Teacher.h): begun by
// the teacher on the program's windows, worked without "Reponds", its report
// judged by the pupil's own count; the column tutor's report is judged after
// every lesson too (see ReportCheck.h). A difference is a wrong report.
//
// One task in 40 of each tutor is paced: what the pupil did (on the real
// windows; the fraction tutor's pupil on a model of its window, its keys and
// clicks done again on the real one), with presses of the window's other
// controls mixed in, is played again on fresh real windows at a pupil's pace
// (random gaps of 0 to 600 ms, many while the program speaks) and at rest,
// and the two outcomes must be the same (see Paced.h).
//
// One task in ten of each algebra tutor is a line written from the grammar
// the tutors' task parsers read (Grammar.h) instead, and the pupil does not
// say beforehand whether the tutor lays it: a line refused is counted by
// its reason, a line laid is worked from its start by the search for keys
// that finish each step, every step judged (LineWalk.h). Alone (--grammar,
// --verdicts, --family), a line refused after the fixed rules is walked on
// the tutor's twin too: keys that work it to its value are a fault. A
// family (Family.h) is a class of lines and its neighbours written out whole.
//
//   pupil-soak [SECONDS] [SEED]
//   pupil-soak --tasks N [SEED]
//   pupil-soak --grammar N [SEED]     N grammar lines a tutor, alone
//   pupil-soak --grammar-lines N [SEED]  those lines, printed
//   pupil-soak --verdicts FILE        each line of FILE laid or refused, tutor by tutor
//   pupil-soak --family NAME [K/N]    every line of a family (slice K of N), walked in each of its tutors
//   pupil-soak --family-lines NAME [K/N]  those lines, printed ("list": the families)
//
// Without SECONDS (or with 0) each tutor works 10,000 tasks; otherwise each
// works for its share of SECONDS. With --tasks each tutor works N tasks, so a
// seed gives the same tasks and keys on any machine. One line per tutor:
//   NAME: tasks N, right N, wrong results N, stuck N, loops N, lost lines N,
//   wrong keys taken N, unreduced results N, dead ends N, pace differs N,
//   wrong marks N, wrong rows N, wrong messages N, wrong tallies N, wrong speech N,
//   wrong reports N, refused lines N
// and, on standard error, the shortest reproduction of each fault class met
// (task text and keys). Exits 1 when any fault column is not 0; "refused
// lines" counts the lines refused on purpose and is no fault.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "AlgebraPupil.h"
#include "Oracle.h"
#include "Pupil.h"
#include "Column.h"
#include "DeadEnd.h"
#include "Escapes.h"
#include "Fraction.h"
#include "Family.h"
#include "Grammar.h"
#include "LineWalk.h"
#include "RealWindow.h"
#include "Tally.h"
#include "Tutors.h"

namespace soak {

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
            for (const std::string& s : t->spoken()) std::printf("said: %s\n", s.c_str());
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

// Takes "OPTION N" out of the arguments: one task in N (0: none);
// `otherwise` without it.
int share(int& argc, char** argv, const char* option, int otherwise) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], option) != 0) continue;
        const int n = std::max(0, std::atoi(argv[i + 1]));
        for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
        argc -= 2;
        return n;
    }
    return otherwise;
}

// The algebra tutors a grammar line goes to.
const char* const kAlgebraTutors[] = {"integer", "positive", "signed", "powers", "fractions"};

// A grammar line's verdict in a tutor's counts: a task, right where it was
// worked, a line refused where it was refused (no fault, unless keys work it).
void countLine(const LineVerdict& v, Tally& tally, LineCounts& counts) {
    ++tally.tasks;
    if (v.kind == LineVerdict::Worked) ++tally.right;
    if (!v.refusal.empty()) ++tally.refusedLines;
    counts.count(v);
}

// `n` lines from `next` given to the algebra tutor named and walked, refused
// lines too (and typed into row A where `typed`), its line printed; false
// when a fault column is not 0 or, over a run long enough to judge it, the
// share laid falls below `floor`.
bool walkRun(const char* name, long n, const std::function<std::string()>& next, bool typed, double floor) {
    Tally tally;
    tally.name = name;
    LineCounts counts;
    const auto t0 = std::chrono::steady_clock::now();
    WalkBudget budget;
    budget.refusedToo = true;
    budget.typedToo = typed;
    for (long i = 0; i < n; ++i) countLine(walkLine(name, next(), tally, budget), tally, counts);
    std::printf("%s: %s; wrong results %ld, stuck %ld, loops %ld, lost lines %ld, wrong keys taken %ld, "
                "unreduced results %ld, dead ends %ld, wrong rows %ld, refused workable %ld, wrong row A %ld\n",
                name, counts.summary(budget.refusedToo).c_str(), tally.wrong, tally.stuck, tally.loops, tally.lost,
                tally.wrongKeysTaken, tally.unreduced, tally.deadEnds, tally.wrongRows, tally.refusedWorkable,
                tally.wrongRowA);
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %.1f lines/s, %ld walks of refused lines cut short by their budget\n", name,
                 static_cast<double>(n) / std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(),
                 counts.cutShort);
    for (const auto& [what, r] : tally.repro)
        std::fprintf(stderr, "  %s (%ld): %s\n", what.c_str(), tally.times.at(what), r.c_str());
    if (counts.laidBelow(floor))
        std::fprintf(stderr, "  laid share %.1f%% below the tutor's floor of %.1f%%\n", 100 * counts.laidShare(),
                     100 * floor);
    return tally.clean() && !counts.laidBelow(floor);
}

// pupil-soak --grammar N [SEED]: N grammar lines given to each algebra tutor
// chosen, each line typed into row A too; a run long enough to judge the
// share laid holds it to the tutor's floor.
bool grammarRun(long n, unsigned seed, const std::function<bool(const char*)>& chosen) {
    bool clean = true;
    for (const char* name : kAlgebraTutors) {
        if (!chosen(name)) continue;
        std::mt19937 rng(seed);
        const GrammarShape shape = grammarOf(name);
        clean = walkRun(name, n, [&] { return grammarLine(rng, shape); }, true, shape.laidAtLeast) && clean;
    }
    return clean;
}

// The lines of a family's tutor in slice `k` of `n`: every n-th line from
// the k-th, so that n runs side by side walk the whole family once.
std::vector<std::string> familySlice(const LineFamily& family, const std::string& tutor, long k, long n) {
    std::vector<std::string> lines = family.lines(tutor), slice;
    for (std::size_t i = static_cast<std::size_t>(k); i < lines.size(); i += static_cast<std::size_t>(n))
        slice.push_back(std::move(lines[i]));
    return slice;
}

// pupil-soak --family NAME [K/N]: every line of the family (of its slice)
// given to each of its tutors chosen; false when a fault column is not 0.
bool familyRun(const LineFamily& family, long k, long n, const std::function<bool(const char*)>& chosen) {
    bool clean = true;
    for (const std::string& name : family.tutors) {
        if (!chosen(name.c_str())) continue;
        const std::vector<std::string> lines = familySlice(family, name, k, n);
        std::size_t i = 0;
        clean = walkRun(name.c_str(), static_cast<long>(lines.size()), [&] { return lines[i++]; }, false, 0) && clean;
    }
    return clean;
}

// pupil-soak --verdicts FILE: each line of FILE given to each algebra tutor
// chosen, one verdict a line: TUTOR, what the tutor did with it, the line,
// and the reproduction of a fault.
int verdicts(const char* path, const std::function<bool(const char*)>& chosen) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return 2;
    }
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (!l.empty()) lines.push_back(l);
    }
    for (const char* name : kAlgebraTutors) {
        if (!chosen(name)) continue;
        Tally tally;
        tally.name = name;
        LineCounts counts;
        WalkBudget budget;
        budget.refusedToo = true;
        for (const std::string& line : lines) {
            const LineVerdict v = walkLine(name, line, tally, budget);
            counts.count(v);
            // a line refused that keys work: its fault, "refused, workable"
            const std::string said = v.kind == LineVerdict::Worked    ? "laid, worked"
                                     : v.kind == LineVerdict::Refused ? "refused, " + v.why
                                     : v.refusal.empty()              ? "laid, " + v.why
                                                                      : v.why;
            std::printf("%s\t%s\t%s\t%s\n", name, said.c_str(), escaped(line).c_str(), v.repro.c_str());
        }
        std::fflush(stdout);
        std::fprintf(stderr, "%s: %s\n", name, counts.summary(budget.refusedToo).c_str());
    }
    return 0;
}

}  // namespace soak

namespace {
// One task in this many of each tutor is paced without "--paced N".
constexpr int kPacedShare = 40;
// One task in this many of each tutor is taken as a test without "--tests N".
constexpr int kTestShare = 10;
// One task in this many of each algebra tutor is a grammar line without
// "--grammar-share N".
constexpr int kGrammarShare = 10;
// One task in this many of each tutor holds up to five lines, a third of them
// lines the tutor must refuse: several in a row, first, in the middle, last.
constexpr int kRunsShare = 8;
const char* const kUsage =
    "usage: pupil-soak [SECONDS] [SEED]\n"
    "       pupil-soak --tasks N [SEED]\n"
    "       pupil-soak --show NAME TASK   (PUPIL_KEYS: keys to type and show)\n"
    "       pupil-soak --replay LINE      a paced reproduction played again, both outcomes shown\n"
    "       pupil-soak --grammar N [SEED] N lines a tutor written from the grammar the task parsers\n"
    "       read, alone: per tutor the lines, those laid and their share, those refused by reason,\n"
    "       and the faults of the lines laid, each worked from its start step by step, and of the lines\n"
    "       refused after the fixed rules, each walked on the tutor's twin (keys that work one to its\n"
    "       value: refused, workable); a run of 3,000 lines or more holds each laid share to a floor\n"
    "       pupil-soak --grammar-lines N [SEED]  those lines alone, N a tutor\n"
    "       pupil-soak --family NAME [K/N]  every line of a family (a class of lines and its\n"
    "       neighbours, written out whole; with K/N every N-th line from the K-th) given to each of its\n"
    "       tutors and walked as grammar lines are, refused lines too; --family-lines NAME [K/N]\n"
    "       prints them, NAME \"list\" the families\n"
    "       pupil-soak --verdicts FILE    each line of FILE (one a line) given to every algebra tutor:\n"
    "       TUTOR<TAB>laid, worked | laid, FAULT | refused, REASON | refused, workable<TAB>LINE<TAB>\n"
    "       reproduction\n"
    "       --grammar-share N before any of these: one task in N of every algebra tutor a grammar\n"
    "       line (10 without it; 0 none)\n"
    "       --windows N before any of these: one task in N of the integer, positive, signed and\n"
    "       powers tutors on the program's real windows (10 without it; 1 all, and --show on them)\n"
    "       --only NAME before any of these: that tutor alone (one process a tutor for long runs)\n"
    "       --paced N before any of these: one task in N of every tutor played again on its real\n"
    "       window at a pupil's pace and at rest, the outcomes compared (40 without it; 0 none)\n"
    "       --tests N before any of these: one task in N of every tutor taken as a test, on the\n"
    "       program's windows, its report judged (10 without it; 0 none; with --windows 0 only\n"
    "       the column tutor's)\n"
    "Works random tasks through the integer, positive, signed, powers, fractions and column tutors\n"
    "(10,000 each without SECONDS, N each with --tasks) and prints one line per tutor:\n"
    "  NAME: tasks N, right N, wrong results N, stuck N, loops N, lost lines N, wrong keys taken N,\n"
    "  unreduced results N, dead ends N, pace differs N, wrong marks N, wrong rows N, wrong messages N,\n"
    "  wrong tallies N, wrong speech N, wrong reports N, refused lines N\n"
    "The shortest reproduction of each fault class goes to standard error; PUPIL_ALL=FILE lists\n"
    "every one. Exits 1 when a fault column is not 0 (refused lines are lines refused on purpose).\n";
}  // namespace

int main(int argc, char** argv) {
    using namespace soak;
    RealWindows windows(argc, argv);
    const int pacedShareOf = share(argc, argv, "--paced", kPacedShare);  // --paced N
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
    // --tests N: one task in N of every tutor taken as a test
    const int testShare = share(argc, argv, "--tests", kTestShare);
    // --grammar-share N: one task in N of every algebra tutor a grammar line
    const int grammarShare = share(argc, argv, "--grammar-share", kGrammarShare);
    // Whether the next task of a tutor (counted in `given`) is taken as a test.
    auto testNext = [&](long& given) { return testShare > 0 && ++given % testShare == testShare / 2; };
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
        FractionPupil(rng, tally).show(unescaped(argv[3]), std::getenv("PUPIL_KEYS") ? std::getenv("PUPIL_KEYS") : "");
        return 0;
    }
    // the task as a reproduction prints it, its line ends and tabs escaped
    if (argc == 4 && std::string(argv[1]) == "--show") return show(argv[2], unescaped(argv[3]), windows);
    if (argc == 3 && std::string(argv[1]) == "--replay") {
        if (!windows.pacer()) return 2;  // brings the windows' application up
        const std::string difference = replayPaced(argv[2]);
        std::printf("%s\n", difference.empty() ? "the same at pace and at rest" : difference.c_str());
        return difference.empty() ? 0 : 1;
    }
    // --grammar N [SEED]: grammar lines alone; --verdicts FILE: a corpus's lines, laid or refused
    if (argc > 2 && std::string(argv[1]) == "--grammar") {
        const long n = std::atol(argv[2]);
        if (n < 1) {
            std::fprintf(stderr, "%s(N at least 1)\n", kUsage);
            return 2;
        }
        const unsigned seed = argc > 3 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : std::random_device{}();
        std::fprintf(stderr, "seed %u\n", seed);
        return grammarRun(n, seed, chosen) ? 0 : 1;
    }
    // --grammar-lines N [SEED]: the lines alone, N a tutor, as --grammar gives them
    if (argc > 2 && std::string(argv[1]) == "--grammar-lines") {
        const unsigned seed = argc > 3 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : std::random_device{}();
        for (const char* name : kAlgebraTutors) {
            if (!chosen(name)) continue;
            std::mt19937 rng(seed);
            for (long i = std::atol(argv[2]); i > 0; --i) std::printf("%s\n", grammarLine(rng, grammarOf(name)).c_str());
        }
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--verdicts") return verdicts(argv[2], chosen);
    // --family NAME [K/N]: a family's lines (a slice of them) walked;
    // --family-lines NAME [K/N]: printed; "list": the families
    if ((argc == 3 || argc == 4) && (std::string(argv[1]) == "--family" || std::string(argv[1]) == "--family-lines")) {
        if (argc == 3 && std::string(argv[2]) == "list") {
            for (const LineFamily& f : lineFamilies()) std::printf("%s\t%s\n", f.name, f.what);
            return 0;
        }
        const LineFamily* family = familyNamed(argv[2]);
        if (!family) {
            std::fprintf(stderr, "%s(no family named %s)\n", kUsage, argv[2]);
            return 2;
        }
        long k = 0, n = 1;
        if (argc == 4) {
            char* end = nullptr;
            k = std::strtol(argv[3], &end, 10);
            n = *end == '/' ? std::strtol(end + 1, &end, 10) : 0;
            if (*end || n < 1 || k < 0 || k >= n) {
                std::fprintf(stderr, "%s(a slice is K/N, 0 <= K < N)\n", kUsage);
                return 2;
            }
        }
        if (std::string(argv[1]) == "--family") return familyRun(*family, k, n, chosen) ? 0 : 1;
        for (const std::string& name : family->tutors)
            if (chosen(name.c_str()))
                for (const std::string& l : familySlice(*family, name, k, n)) std::printf("%s\n", l.c_str());
        return 0;
    }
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
    // SECONDS is the whole run's time: shared by the tutors, or the one tutor's own with --only
    const double share = seconds / static_cast<double>(only.empty() ? tutorKinds().size() + 2 : 1);
    PacedShare paced(pacedShareOf > 0 ? windows.pacer() : nullptr, pacedShareOf, seed);
    bool clean = true;
    std::map<std::string, LineCounts> grammarCounts;  // the grammar lines mixed in, tutor by tutor
    // Works tasks through one tutor for its share of the time (or the minimum
    // count) and prints its line.
    auto soakOne = [&](const char* name, Tally& tally, const std::function<void()>& one) {
        const auto t0 = std::chrono::steady_clock::now();
        tally.name = name;
        paced.restart();
        auto spent = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(); };
        while (seconds > 0 ? spent() < share : tally.tasks < minimum) one();
        std::printf(
            "%s: tasks %ld, right %ld, wrong results %ld, stuck %ld, loops %ld, lost lines %ld, wrong keys taken %ld, "
            "unreduced results %ld, dead ends %ld, pace differs %ld, wrong marks %ld, wrong rows %ld, "
            "wrong messages %ld, wrong tallies %ld, wrong speech %ld, wrong reports %ld, refused lines %ld\n",
            name, tally.tasks, tally.right, tally.wrong, tally.stuck, tally.loops, tally.lost, tally.wrongKeysTaken,
            tally.unreduced, tally.deadEnds, tally.paceDiffers, tally.wrongMarks, tally.wrongRows, tally.wrongMessages,
            tally.wrongTallies, tally.wrongSpeech, tally.wrongReports, tally.refusedLines);
        std::fflush(stdout);
        std::fprintf(stderr,
                     "%s: %.0f tasks/s, %ld lines skipped by the tutor, %s, %ld taken as tests, %ld closed and opened "
                     "again, %ld left for another section\n",
                     name, tally.tasks / spent(), tally.skipped, paced.summary().c_str(), tally.tests, tally.reopened,
                     tally.switched);
        if (auto g = grammarCounts.find(name); g != grammarCounts.end())
            std::fprintf(stderr, "  grammar lines mixed in: %s\n", g->second.summary().c_str());
        for (const auto& [what, r] : tally.repro)
            std::fprintf(stderr, "  %s (%ld): %s\n", what.c_str(), tally.times.at(what), r.c_str());
        if (tally.unsettled)
            std::fprintf(stderr, "  searches for a way out that settled nothing, their budget spent (%ld, no fault): %s\n",
                         tally.unsettled, tally.unsettledRepro.c_str());
        if (!tally.clean()) clean = false;
    };
    // One task in grammarShare a grammar line, from a generator of its own:
    // the other tasks are the ones the seed gives without them.
    WalkBudget typing;
    typing.typedToo = true;  // each line typed into row A too
    auto grammarNext = [&](const char* name, std::mt19937& grammarRng, long& given, Tally& tally) {
        if (grammarShare <= 0 || ++given % grammarShare != 0) return false;
        countLine(walkLine(name, grammarLine(grammarRng, grammarOf(name)), tally, typing), tally, grammarCounts[name]);
        return true;
    };
    for (const TutorKind& kind : tutorKinds()) {
        if (!chosen(kind.name)) continue;
        std::mt19937 rng(seed), grammarRng(seed);
        Tally tally;
        long given = 0, tested = 0, grammarGiven = 0;
        soakOne(kind.name, tally, [&] {
            if (grammarNext(kind.name, grammarRng, grammarGiven, tally)) return;
            // each task on a tutor of its own: its reproduction is the task and its keys;
            // one in windows.share() on the program's real windows, and so is
            // each task taken as a test (never one played at pace)
            PacedScript* script = paced.next();
            const bool test = !script && windows.share() > 0 && testNext(tested);
            auto tutor = script || test || (windows.share() > 0 && ++given % windows.share() == 0)
                             ? windows.make(kind.name, false, script)
                             : nullptr;
            // a search for a way out works on windows like the pupil's own: on the real windows, a second program
            TutorKind searched = kind;
            if (tutor) {
                searched.make = [&windows, &kind] { return windows.make(kind.name, true); };
                searched.realWindows = true;
            }
            if (!tutor) tutor = kind.make();
            AlgebraPupil pupil(*tutor, searched, rng, tally);
            std::vector<std::string> lines;
            std::vector<bool> refuse;
            // now and then a task of up to five lines, a third of them ones to refuse
            const bool runs = std::uniform_int_distribution<int>(1, kRunsShare)(rng) == 1;
            const int n = std::uniform_int_distribution<int>(runs ? 2 : 1, runs ? 5 : 3)(rng);
            while (static_cast<int>(lines.size()) < n) {
                // one line in 25 one the tutor must refuse
                const bool bad = std::uniform_int_distribution<int>(1, runs ? 3 : 25)(rng) == 1;
                // now and then spaced as a teacher spaces a line: taken as it reads without its blanks
                std::string l = spacedNowAndThen(rng, bad ? refusedLine(rng, kind.shape) : randomTask(rng, kind.shape));
                if (std::find(lines.begin(), lines.end(), l) != lines.end()) continue;
                lines.push_back(l);
                refuse.push_back(bad);
            }
            pupil.task(lines, refuse, test && tutor->takesTests(), test && std::uniform_int_distribution<int>(0, 1)(rng));
            paced.check(tally);
        });
    }
    if (chosen("fractions")) {
        std::mt19937 rng(seed), grammarRng(seed);
        Tally tally;
        FractionPupil pupil(rng, tally);
        long tested = 0, grammarGiven = 0;
        soakOne("fractions", tally, [&] {
            if (grammarNext("fractions", grammarRng, grammarGiven, tally)) return;
            std::vector<std::string> lines;
            // now and then a task of up to five lines, a third of them ones to refuse
            const bool runs = std::uniform_int_distribution<int>(1, kRunsShare)(rng) == 1;
            const int n = std::uniform_int_distribution<int>(runs ? 2 : 1, runs ? 5 : 3)(rng);
            while (static_cast<int>(lines.size()) < n) {
                std::string l = pupil.randomLine(runs ? 3 : 25);
                if (std::find(lines.begin(), lines.end(), l) == lines.end()) lines.push_back(l);
            }
            PacedScript* script = paced.next();
            pupil.recordNextTask(script);
            // a test on the program's fraction window (never a task played at pace)
            Desk* test = !script && windows.share() > 0 && testNext(tested) ? windows.desk("fractions") : nullptr;
            pupil.task(lines, test, test && std::uniform_int_distribution<int>(0, 1)(rng));
            paced.check(tally);
        });
    }
    if (chosen("column")) {
        std::mt19937 rng(seed);
        Tally tally;
        ColumnPupil column(rng, tally);
        long tested = 0;
        soakOne("column", tally, [&] {
            // a lesson taken as a test is never one played at pace
            PacedScript* script = paced.next();
            column.recordNextLesson(script);
            column.lesson(!script && testNext(tested));
            paced.check(tally);
        });
    }
    return clean ? 0 : 1;
}
