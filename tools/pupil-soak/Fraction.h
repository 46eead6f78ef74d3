#pragma once
// The fraction tutor driven by a pupil that finds its way key by key: at each
// point it tries the keys a pupil has (digits, the blank, the operator and
// bracket letters) in a random order until the tutor takes one, as a pupil
// who guesses does. What the tutor takes is checked by the exact evaluator:
// every row laid into row A keeps the task's value and the result said is
// the exact one; a point where no key is taken is a stuck pupil.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Tally.h"

namespace soak {

class FractionPupil {
public:
    FractionPupil(std::mt19937& rng, Tally& tally);
    ~FractionPupil();
    void task(const std::vector<std::string>& lines);
    // A random task line of two to five terms (+ - * :), small ones: fractions,
    // whole numbers, negative fractions and powers of fractions, with nested
    // brackets of every kind.
    std::string randomLine();
    // The task started and the keys typed one by one, each one's effect printed.
    void show(const std::string& task, const std::string& keys);

private:
    struct Fixture;
    std::unique_ptr<Fixture> f_;
    std::mt19937& rng_;
    Tally& tally_;
};

}  // namespace soak
