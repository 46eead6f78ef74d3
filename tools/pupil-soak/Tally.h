#pragma once
// The soak's counts for one tutor, and the shortest reproduction of each
// fault class it met. With PUPIL_ALL=FILE every fault met is also appended to
// FILE, one line each ("tutor<TAB>class<TAB>reproduction"), to sort a class by
// its causes, and so is every task line the tutor refused and skipped (class
// "skipped by the tutor"), which is no fault.
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string>

#include "Escapes.h"

namespace soak {

struct Tally {
    std::string name;  // the tutor's
    long tasks = 0, right = 0, wrong = 0, stuck = 0, loops = 0, lost = 0, skipped = 0;
    long wrongKeysTaken = 0;  // a key no right way of writing the row begins with, yet taken
    long unreduced = 0;       // a result the tutor accepted or announced not in lowest terms
    long deadEnds = 0;        // a state from which no short key sequence finishes the step
    long paceDiffers = 0;     // a task worked at a pupil's pace ending otherwise than at rest
    long wrongTallies = 0;    // a counter shown otherwise than the pupil's own tally of its refused keys
    long wrongSpeech = 0;     // said otherwise than the pupil's own working says (a prompt, the end word)
    long refusedLines = 0;    // lines mixed in on purpose that the tutor must refuse: no fault
    long wrongMarks = 0;      // a colour of row A other than the pupil's own marker gives
    long wrongRows = 0;       // a worksheet line other than the row taken, or row A laid in another form
    long wrongMessages = 0;   // a refusal that names another bracket than the one due
    long wrongReports = 0;    // an evaluation report other than the pupil's own count of the task or test
    long refusedWorkable = 0; // a line the loading check refused that keys the tutor takes work to its value
    long wrongRowA = 0;       // a line typed into row A taken, said or judged otherwise than row A's rules say
    long tests = 0;           // tasks taken as tests: no fault
    long reopened = 0;        // tutors closed and opened again from the main menu: no fault
    long switched = 0;        // lessons and tests left for another section: no fault
    // Searches for a way out that settled nothing (their budget spent): no
    // fault, but no proof either; reported with the shortest.
    long unsettled = 0;
    std::string unsettledRepro;
    void unsettledSearch(const std::string& what) {
        ++unsettled;
        if (unsettledRepro.empty() || what.size() < unsettledRepro.size()) unsettledRepro = what;
    }
    bool clean() const {
        return !wrong && !stuck && !loops && !lost && !wrongKeysTaken && !unreduced && !deadEnds && !paceDiffers &&
               !wrongMarks && !wrongRows && !wrongMessages && !wrongTallies && !wrongSpeech && !wrongReports &&
               !refusedWorkable && !wrongRowA;
    }
    std::map<std::string, std::string> repro;  // the shortest per class
    std::map<std::string, long> times;         // faults per class
    void fault(long& column, const std::string& kind, const std::string& what) {
        ++column;
        ++times[kind];
        auto it = repro.find(kind);
        if (it == repro.end() || what.size() < it->second.size()) repro[kind] = what;
        if (FILE* f = allFaults()) std::fprintf(f, "%s\t%s\t%s\n", name.c_str(), kind.c_str(), what.c_str());
    }
    // A refused key counted under another kind than the one the pupil's own
    // arithmetic says is due (`due`: "a copy", "a quotient digit" ...): a
    // wrong key taken, the tutor's counters then telling the teacher wrong.
    void countedUnderAnotherKind(const std::string& due, const std::string& what) {
        fault(wrongKeysTaken, notCountedAs(due), what);
    }
    static std::string notCountedAs(const std::string& due) { return "wrong key not counted as " + due + " error"; }
    void skip(const std::string& line) {
        ++skipped;
        if (FILE* f = allFaults()) std::fprintf(f, "%s\tskipped by the tutor\t%s\n", name.c_str(), escaped(line).c_str());
    }

    // The counters a window shows against the pupil's own count of each
    // (`own`, in the order shown): each that differs, "copy shows 2, the
    // pupil's own 1"; empty when all agree. A counter shows a whole number
    // and nothing else.
    struct Counter {
        const char* name;
        const std::string& shown;
        long own;
    };
    static std::string countersDiffer(std::initializer_list<Counter> counters) {
        std::string out;
        for (const Counter& c : counters)
            if (c.shown != std::to_string(c.own))
                out += std::string(out.empty() ? "" : ", ") + c.name + " shows \"" + c.shown + "\", the pupil's own " +
                       std::to_string(c.own);
        return out;
    }

private:
    static FILE* allFaults() {
        static FILE* f = [] {
            const char* path = std::getenv("PUPIL_ALL");
            return path && *path ? std::fopen(path, "a") : nullptr;
        }();
        return f;
    }
};

}  // namespace soak
