#pragma once
// The column tutor's section "Toutes les opérations" driven as a pupil: the
// whole program headless, a lesson of one to three tasks (+ - * / on whole
// numbers), each result typed whole, a wrong one at times first.
#include <memory>
#include <random>

#include "Tally.h"

namespace soak {

class ColumnPupil {
public:
    ColumnPupil(std::mt19937& rng, Tally& tally);
    ~ColumnPupil();
    void lesson();  // one lesson of random tasks, worked to its end

private:
    struct Program;
    std::unique_ptr<Program> p_;
    std::mt19937& rng_;
    Tally& tally_;
};

}  // namespace soak
