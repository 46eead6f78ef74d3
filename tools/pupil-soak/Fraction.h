#pragma once
// The fraction tutor driven by a pupil with an arithmetic of its own. It reads
// row A's colours and the box the tutor gives it, and works out with its own
// exact arithmetic what that box must hold: a copy, a power, the common
// denominator of a run and each numerator over it, the sum in the result box,
// a product's denominator and numerator, a division's dividend and inverted
// divisor, the cross-simplified boxes, the reduced result. Those digits it
// types itself. The keys that lay a fraction out (the blank, brackets,
// operators) it finds as a pupil who guesses does: it tries the keys it has
// until the tutor takes one, and takes a key back with Backspace when nothing
// is taken after it.
//
// Every wrong digit it mixes in, or that its guessing tries, where its
// arithmetic knows the box must be refused at the key: said, counted under
// the kind its message names, erased. Where no bracket is named, the pupil
// knows the kind itself: a wrong digit in a copy of row A a copy error, in
// what the step computes a calculation error; another operator than the one
// row A copies after a whole copy (any, where the row ends) a sign error.
// Keys into row A during a step, and into result boxes already accepted,
// change nothing. Every row laid keeps the task's value, every result the
// tutor asked for is in lowest terms, and the result said is the exact one in
// lowest terms. One line in twenty-five it
// writes is one the tutor must refuse (said, skipped, the next laid).
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Paced.h"
#include "Pupil.h"
#include "Tally.h"
#include "Teacher.h"

namespace soak {

class FractionPupil {
public:
    FractionPupil(std::mt19937& rng, Tally& tally);
    ~FractionPupil();
    // A task worked to its end as a lesson; with `test`, the program's
    // window the test is taken on: worked on the model as a test (no
    // "Reponds"), then begun there by the teacher, the pupil's keys and
    // clicks done again, and its report (`box`: "évaluation" ticked) judged.
    void task(const std::vector<std::string>& lines, Desk* test = nullptr, bool box = false);
    // A random task line from the whole range a teacher can write within what
    // the cells show: 2 to 12 terms (+ - * :) of fractions, whole numbers,
    // "(-3)", zero numerators, denominators 1 and above 12, "a^e/b" and powers
    // of fractions in brackets, nested brackets of every kind, a square group
    // inside a curly one with its exponent ("{[1/3+1/2]^2}^2"). Now and then
    // a line the tutor must refuse instead, one in `refuseOneIn` (the writer
    // of workable lines is FractionLines.cpp).
    std::string randomLine(int refuseOneIn = 25);
    // The task started and the keys typed one by one, each one's effect printed.
    void show(const std::string& task, const std::string& keys);
    // What the pupil does in the next task is kept in `to` as it would be
    // done on the program's fraction window, to be played there at pace.
    void recordNextTask(PacedScript* to) { record_ = to; }

    // The pupil's tutor, what it did to it, and the search for keys that
    // finish a step on fresh tutors (FractionFixture.h).
    struct Fixture;
    struct Did;
    class FractionWalk;

private:
    struct Step;
    std::string workableLine();
    std::string refusedLine();
    std::unique_ptr<Fixture> f_;
    std::mt19937& rng_;
    Tally& tally_;
    void work(const std::vector<std::string>& lines, const std::string& memo);
    std::set<std::string> toRefuse_;  // the lines written to be refused
    PacedScript* record_ = nullptr;
    bool test_ = false;    // the task in work is a test
    bool worked_ = false;  // ... worked to its end, with the pupil's own count:
    KindCounts ownErrors_;
    long ownDone_ = 0;
    std::string workedRepro_;
};

}  // namespace soak
