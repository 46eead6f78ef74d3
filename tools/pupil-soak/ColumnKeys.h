#pragma once
// The column pupil's own arithmetic: the sections, and the keys of a task in
// each grid as the pupil was taught to work it, what each digit is and what
// the tutor must say of its column before it.
#include <cstdint>
#include <string>
#include <vector>

namespace soak::column {

enum Section { Mixed, Add, Sub, Mul, Div, kSections };

std::string text(std::int64_t v);
int digits(std::int64_t v);
int digitAt(std::int64_t v, int place);
// The digits of v from the units, exactly n of them (zeros in front when v is shorter).
std::string fromUnits(std::int64_t v, int n);

// What a digit the pupil types is, from its own arithmetic: the result of
// "Toutes les opérations", or a digit of one of the grid's rows.
enum class Role { Result, Sum, Difference, PartialProduct, Product, Quotient, Remainder, BroughtDown };
inline const char* const kRoleNoun[] = {"result",         "sum digit",      "difference digit", "partial product digit",
                                        "product digit",  "quotient digit", "remainder digit",  "digit brought down"};

// One key the pupil types, what it is, where it goes, and how often (in
// percent) a wrong one comes first. The column tutor counts every refused
// digit in its one counter ("N° fautes"); what tells its kind is where it is
// refused: the cell the right digit goes in, red while "Non " is said.
struct Key {
    char digit;
    Role role;
    int row = 0;    // a partial product's multiplier digit (0: the units), a division's step (1: the first)
    int place = 0;  // the digit's place, 0 the units (the dividend's places in the division grid)
    int wrongPercent = 12;
    // What the tutor must have said of the column before the digit is
    // typed, request by request in a row, from the pupil's own working;
    // nothing to check when empty.
    std::vector<std::string> said = {};
};

// A digit as the column prompts say it in words.
std::string word(int d);
// The keys of a task in a grid, worked as the pupil was taught.
std::vector<Key> gridKeys(Section s, std::int64_t a, std::int64_t b);
// What the tutor says once a task's last digit is in (request by request in
// a row): a division's remainder and the word before its quotient.
std::vector<std::string> endSaid(Section s, std::int64_t a, std::int64_t b);

}  // namespace soak::column
