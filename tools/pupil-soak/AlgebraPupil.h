#pragma once
// The pupil of the integer, positive, signed and power tutors: it reads the
// colours of the row it works from, types the next row from its own
// arithmetic, mixes in mistakes and judges what the tutor does with each key
// (the whole account is at the top of main.cpp).
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Tally.h"
#include "Tutors.h"

namespace soak {

class AlgebraPupil {
public:
    // `kind`: the tutor's shape and messages; its `make` gives the fresh
    // tutors a search for a way out works on, of the same windows as `tutor`.
    AlgebraPupil(Driven& tutor, const TutorKind& kind, std::mt19937& rng, Tally& tally);
    ~AlgebraPupil();
    // Works one task of several lines through to its end. `refuse`: the lines
    // mixed in that the tutor must refuse, say and skip. `test`: taken as a
    // test (the tutor must take tests), its box "évaluation" ticked or not.
    void task(const std::vector<std::string>& lines, const std::vector<bool>& refuse, bool test = false,
              bool box = false);
    // From now on every key it has (but "=") is typed and judged at every
    // point of each row it types, not only now and then.
    void judgeEveryKey();

private:
    class Work;
    std::unique_ptr<Work> work_;
};

}  // namespace soak
