#pragma once
// The column tutor driven as a pupil, the whole program headless: lessons of
// one to three tasks in the section "Toutes les opérations" (+ - * / on whole
// numbers, each result typed whole, a wrong one at times first) and in the
// addition and subtraction grids (the result typed digit by digit from the
// units, a wrong digit at times first).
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
    std::unique_ptr<Program> mixed_, additions_, subtractions_;
    std::mt19937& rng_;
    Tally& tally_;
};

}  // namespace soak
